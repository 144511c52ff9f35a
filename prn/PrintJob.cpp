#include "PrintJob.h"

#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include "DirectFormPrinter.h"
#include "FormPrinter.h"
#include "JobFile.h"
#include "Paths.h"
#include "PrintError.h"
#include "PrintFonts.h"
#include "PrintGlobals.h"
#include "PrinterOutput.h"

namespace {

constexpr int kPrinterDpi = 300;

[[noreturn]] void printerFailed()
{
    throw Error(PrnNoPrinter, QStringLiteral("MBPrint08"));
}

// Prints the rest of the list file on the continuous form.
void printOnContinuousForm(JobFileReader& stream, int charsPerLine, const QString& documentName)
{
    std::unique_ptr<FormPrinter> device = FormPrinter::create();
    DirectFormPrinter form(stream, *device, charsPerLine, g_bResultList);
    if (!form.open(documentName, g_bResultList ? 10 : 9, minchoFace()))
        printerFailed();
    form.setMode(1);
    form.readHead();
    form.readAndPrintList();
    if (!form.close())
        printerFailed();
}

} // namespace

PrintJob::PrintJob() = default;

PrintJob::~PrintJob() = default;

void PrintJob::open()
{
    const QString path = kaldor::resolvePath(m_fileName);
    m_file = std::make_unique<QFile>(path);
    if (!m_file->open(QIODevice::ReadOnly)) {
        const QString absolute = QFileInfo(path).absoluteFilePath();
        m_file.reset();
        throw Error(PrnCannotOpenFile, QStringLiteral("MBPrint07 ") + absolute);
    }
    m_stream = std::make_unique<JobFileReader>(m_file.get());
}

void PrintJob::close()
{
    m_stream.reset();
    if (m_file)
        m_file->close();
    m_file.reset();
}

bool PrintJob::setupPrinter()
{
    if (m_pageSize == PageSize::Custom && g_bDirectPrint) {
        printOnContinuousForm(*m_stream, m_charsPerLine, m_documentName);
        return false;
    }

    m_printer = std::make_unique<QPrinter>(QPrinter::ScreenResolution);
    if (!selectPrinterOutput(*m_printer, m_documentName))
        printerFailed();
    m_printer->setResolution(kPrinterDpi);
    m_printer->setPageOrientation(m_orientation);
    // The continuous form on the Qt printer: 15 x 11 inch fan-fold paper.
    m_printer->setPageSize(QPageSize(m_pageSize == PageSize::Custom ? QPageSize::Imperial15x11 : QPageSize::A4));

    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_printer.get()))
        printerFailed();

    m_baseFace = listFace();
    m_basePointSize = listPointSize();
    m_painter->setFont(printFont(m_baseFace, m_basePointSize));

    // Margins from the paper edge, measured from the printable area's origin.
    const QRectF printable = m_printer->pageRect(QPrinter::DevicePixel);
    const int leftMm = m_encodingLine ? 15 : 10;
    m_leftMargin = int(m_printer->logicalDpiX() * leftMm / 25.4) - int(printable.left());
    m_topMargin = int(m_printer->logicalDpiY() * 15 / 25.4) - int(printable.top());
    return true;
}

int PrintJob::lineSpacing() const
{
    return printLineSpacing(m_baseFace, m_basePointSize, dpiY());
}

int PrintJob::pageWidth() const
{
    return m_printer ? m_printer->width() : 0;
}

int PrintJob::pageHeight() const
{
    return m_printer ? m_printer->height() : 0;
}

int PrintJob::dpiY() const
{
    return m_printer ? m_printer->logicalDpiY() : kPrinterDpi;
}
