#include "PrinterOutput.h"

#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

#include "Paths.h"

QString pdfOutputFolder()
{
    const QString folder = qEnvironmentVariable("KALDOR_PRINT_TO_PDF");
    return folder.isEmpty() ? QString() : kaldor::resolvePath(folder);
}

QString nextPdfFileName(const QString& folder, const QString& documentName)
{
    QString base = documentName;
    for (QChar& c : base) {
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-')))
            c = QLatin1Char('_');
    }
    if (base.isEmpty())
        base = QStringLiteral("print");
    QString name = base + QStringLiteral(".pdf");
    for (int n = 2; QFileInfo::exists(QDir(folder).filePath(name)); ++n)
        name = QStringLiteral("%1-%2.pdf").arg(base).arg(n);
    return QDir(folder).filePath(name);
}

bool selectPrinterOutput(QPrinter& printer, const QString& documentName)
{
    printer.setDocName(documentName);
    const QString folder = pdfOutputFolder();
    if (!folder.isEmpty()) {
        if (!QDir().mkpath(folder))
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(nextPdfFileName(folder, documentName));
        return true;
    }
    // The system's default printer: on Linux CUPS' default destination
    // (PRINTER, the user's lpoptions, the server's default). A stopped queue
    // would hold the job without a word, so it counts as no printer.
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull() || info.state() == QPrinter::Error || info.state() == QPrinter::Aborted)
        return false;
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setPrinterName(info.printerName());
    return true;
}
