// Reading back what the print program wrote into a PDF folder (the
// KALDOR_PRINT_TO_PDF seam): waits, within bounds, for the first file and for
// its text (pdftotext -layout) to hold an expected line.
#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QTest>

namespace testpdf {

struct PdfText {
    QString path;   // empty when no PDF came
    QString text;   // the text of the last read
};

inline PdfText waitForPdfText(const QString& folder, const QString& needle)
{
    PdfText out;
    const auto pdfs = [&] { return QDir(folder).entryList({QStringLiteral("*.pdf")}, QDir::Files); };
    if (!QTest::qWaitFor([&] { return !pdfs().isEmpty(); }, 60000))
        return out;
    out.path = folder + QLatin1Char('/') + pdfs().first();
    static_cast<void>(QTest::qWaitFor(
        [&] {
            QProcess p;
            p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), out.path, QStringLiteral("-")});
            p.waitForFinished(30000);
            out.text = QString::fromUtf8(p.readAllStandardOutput());
            return out.text.contains(needle);
        },
        30000));
    return out;
}

} // namespace testpdf
