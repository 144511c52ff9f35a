// Reading back what the print program wrote into a PDF folder (the
// KALDOR_PRINT_TO_PDF seam): waits, within bounds, for the first file and for
// its text (pdftotext -layout) to hold an expected line.
#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QTest>

namespace testpdf {

// A PDF's text read as the characters printed where the Japanese print
// fonts draw two with one glyph: the radicals pdftotext gives for some
// ideographs (U+2F65 for 田) as those ideographs, the wave dash (U+301C)
// as the full-width tilde (U+FF5E), the one of the two that the print takes.
inline QString asPrinted(QString t)
{
    for (QChar& c : t) {
        if ((c.unicode() >= 0x2e80 && c.unicode() <= 0x2eff) || (c.unicode() >= 0x2f00 && c.unicode() <= 0x2fdf))
            c = QString(c).normalized(QString::NormalizationForm_KC).at(0);
        else if (c.unicode() == 0x301c)
            c = QChar(0xff5e);
    }
    return t;
}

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
