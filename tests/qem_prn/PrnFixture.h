// An installation tree for runs of qem_prn and readers of the PDF files it
// writes (poppler-utils).
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <ostream>

// How a failed check prints a QString (one definition for every test).
#include "../platform/QtPrint.h"

struct PrnRun {
    int exitCode = -1;
    QString err;            // standard error (the dialog seam reports its box here)
    QStringList pdfs;       // PDF files written, sorted
};

// <tmp>/kaldor/dovo (working folder with DOZIRO.INI and translations/),
// <tmp>/kaldor/TEMP (job files) and <tmp>/pdf (KALDOR_PRINT_TO_PDF).
class PrnTree {
public:
    // An empty screenLang or prtMode leaves the key out of DOZIRO.INI.
    explicit PrnTree(const QString& screenLang = QStringLiteral("02"), const QString& prtMode = QStringLiteral("1"));

    QString dovo() const;
    QString temp() const;
    QString pdfFolder() const;
    QString path(const QString& relative) const;

    // Writes a job file into TEMP: the lines joined by line feeds, Shift-JIS.
    void putJob(const QString& name, const QStringList& lines);
    void putBytes(const QString& name, const QByteArray& bytes);
    // Copies a fixture of tests/data/prn into TEMP.
    void putFixture(const QString& fixture, const QString& name = QString());
    // Saves a picture into TEMP under the name in the format.
    void putImage(const QString& name, const QImage& image, const char* format);

    // Runs qem_prn with the arguments; env holds extra variables "K=V".
    // KALDOR_PRINT_TO_PDF points at pdfFolder() unless env sets it ("" removes
    // it). The PDF files of earlier runs are removed first.
    PrnRun run(const QStringList& arguments, const QStringList& env = QStringList()) const;

private:
    QTemporaryDir m_dir;
};

// The text of a message id in the source message file of the language.
QString messageText(const QString& language, const QString& id);
// What the error box of the code shows (the dialog seam's form of the text).
QString errorBoxText(int code, const QString& language = QStringLiteral("02"));

// pdftotext -layout, pages split at form feeds.
QStringList pdfPages(const QString& pdf);
// The text with every run of white space made one blank, trimmed.
QString simplified(const QString& text);
// The page's lines, each simplified, empty ones dropped.
QStringList pageLines(const QString& pageText);
// pdfinfo's fields ("Pages", "Page size", ...).
QMap<QString, QString> pdfInfo(const QString& pdf);
// pdffonts' output.
QString pdfFonts(const QString& pdf);
// A page rendered in grey at the resolution.
QImage pdfPageImage(const QString& pdf, int page, int dpi);
// The box of pixels darker than the threshold; empty when there are none.
QRect darkBox(const QImage& image, int threshold = 128, const QRect& area = QRect());
// Words with their boxes in points (pdftotext -bbox), in page order.
QList<QPair<QString, QRectF>> pdfWords(const QString& pdf);
