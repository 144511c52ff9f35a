#include "FormPrinter.h"

#include <QFile>
#include <QFontMetrics>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QtMath>

#include "PrintFonts.h"
#include "PrinterOutput.h"

namespace {

// The resolution both back ends work at.
constexpr int kFormDpi = 300;

int microns(qreal millimetres)
{
    return qRound(millimetres * 1000.0);
}

// The printer's own form that serves as the continuous form, or the
// continuous form as a custom size.
QPageSize continuousPageSize(const QPrinter& printer)
{
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        const QPrinterInfo info(printer);
        const QList<QPageSize> sizes = info.supportedPageSizes();
        for (const QPageSize& size : sizes) {
            const QSizeF mm = size.size(QPageSize::Millimeter);
            if (ContinuousForm::fits(microns(mm.width()), microns(mm.height())))
                return size;
        }
    }
    return QPageSize(QSizeF(ContinuousForm::widthMicrons / 1000.0, ContinuousForm::heightMicrons / 1000.0),
                     QPageSize::Millimeter, ContinuousForm::name(), QPageSize::ExactMatch);
}

} // namespace

QString ContinuousForm::name()
{
    return QString::fromUtf8("ﾕｰｻﾞ設定用紙");
}

bool ContinuousForm::fits(int width, int height)
{
    return width >= widthMicrons && height == heightMicrons;
}

FormPrinter::~FormPrinter() = default;

std::unique_ptr<FormPrinter> FormPrinter::create()
{
    const QString trace = qEnvironmentVariable("KALDOR_FORM_TRACE");
    if (!trace.isEmpty())
        return std::make_unique<TraceFormPrinter>(trace);
    return std::make_unique<QtFormPrinter>();
}

// ---- trace ------------------------------------------------------------

struct TraceFormPrinter::Data {
    QFile file;
    int height = 1;
    int form = 0;
    bool open = false;
};

TraceFormPrinter::TraceFormPrinter(const QString& traceFile)
    : d(std::make_unique<Data>())
{
    d->file.setFileName(traceFile);
}

TraceFormPrinter::~TraceFormPrinter() = default;

bool TraceFormPrinter::write(const QString& record)
{
    if (!d->open)
        return false;
    const QByteArray bytes = record.toUtf8() + '\n';
    return d->file.write(bytes) == bytes.size() && d->file.flush();
}

bool TraceFormPrinter::begin(const QString& documentName)
{
    if (!d->file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    d->open = true;
    d->form = 1;
    return write(QStringLiteral("begin|%1|%2|%3x%4mm")
                     .arg(documentName, ContinuousForm::name())
                     .arg(ContinuousForm::widthMicrons / 1000.0)
                     .arg(ContinuousForm::heightMicrons / 1000.0))
        && write(QStringLiteral("form|1"));
}

int TraceFormPrinter::verticalDpi() const
{
    return kFormDpi;
}

bool TraceFormPrinter::selectFont(const QString& face, int height, int charWidth)
{
    if (height <= 0)
        return false;
    d->height = height;
    return write(QStringLiteral("font|%1|%2|%3").arg(face).arg(height).arg(charWidth));
}

bool TraceFormPrinter::textOut(int x, int y, const QString& text)
{
    Q_UNUSED(x);
    return write(QStringLiteral("line|%1|%2").arg(y / d->height).arg(text));
}

bool TraceFormPrinter::nextForm()
{
    return write(QStringLiteral("form|%1").arg(++d->form));
}

bool TraceFormPrinter::end()
{
    const bool ok = write(QStringLiteral("end"));
    d->file.close();
    d->open = false;
    return ok;
}

// ---- Qt printer -------------------------------------------------------

struct QtFormPrinter::Data {
    std::unique_ptr<QPrinter> printer;
    QPainter painter;
    int ascent = 0;
};

QtFormPrinter::QtFormPrinter()
    : d(std::make_unique<Data>())
{
}

QtFormPrinter::~QtFormPrinter()
{
    if (d->painter.isActive())
        d->painter.end();
}

bool QtFormPrinter::begin(const QString& documentName)
{
    d->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!selectPrinterOutput(*d->printer, documentName))
        return false;
    d->printer->setResolution(kFormDpi);
    d->printer->setFullPage(true);
    d->printer->setPageOrientation(QPageLayout::Portrait);
    if (!d->printer->setPageSize(continuousPageSize(*d->printer)))
        return false;
    d->printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    return d->painter.begin(d->printer.get());
}

int QtFormPrinter::verticalDpi() const
{
    return d->printer ? d->printer->logicalDpiY() : kFormDpi;
}

bool QtFormPrinter::selectFont(const QString& face, int height, int charWidth)
{
    if (!d->painter.isActive() || height <= 0)
        return false;
    QFont font = printFont(face, 1);
    font.setPixelSize(height);
    if (charWidth > 0) {
        // The width of a half-width cell becomes the width asked for.
        const int natural = QFontMetrics(font, d->printer.get()).horizontalAdvance(QLatin1Char('@'));
        if (natural > 0)
            font.setStretch(qBound(1, qRound(100.0 * charWidth / natural), 4000));
    }
    d->painter.setFont(font);
    d->ascent = d->painter.fontMetrics().ascent();
    return true;
}

bool QtFormPrinter::textOut(int x, int y, const QString& text)
{
    if (!d->painter.isActive())
        return false;
    d->painter.drawText(x, y + d->ascent, text);
    return true;
}

bool QtFormPrinter::nextForm()
{
    return d->painter.isActive() && d->printer->newPage();
}

bool QtFormPrinter::end()
{
    return d->painter.isActive() && d->painter.end();
}
