#include "PrintText.h"

#include "FileWrite.h"

#include <QFile>
#include <QFileInfo>
#include <QStringView>

namespace kaldor {

namespace {

const char* const kMarks[] = {"<head>", "</head>", "<list>", "</list>", "<next>", "<hr>",
                              "<font=", "</font>", "<b>", "</b>"};

} // namespace

QByteArray listJobReadingCodec(const QString& screenLanguage)
{
    const bool japanese = screenLanguage.isEmpty() || screenLanguage == QLatin1String("02");
    return japanese ? QByteArrayLiteral("Shift-JIS") : QByteArrayLiteral("ISO-8859-1");
}

QString withoutPrintMarks(const QString& text)
{
    QString out = text;
    for (qsizetype i = out.indexOf(QLatin1Char('<')); i >= 0; i = out.indexOf(QLatin1Char('<'), i + 1)) {
        const QStringView rest = QStringView(out).mid(i);
        for (const char* mark : kMarks) {
            if (rest.startsWith(QLatin1String(mark))) {
                out[i] = QChar(0xFF1C);
                break;
            }
        }
    }
    return out;
}

bool writePrintJob(const QString& path, const QByteArray& bytes)
{
    // A job that cannot be written whole leaves no file: the print program
    // never reads half a job, nor the job of an earlier print.
    FileReplacement f(path, FileReplacement::Flush::NotFlushed);
    const bool written = f.write(bytes) && f.commit();
    if (!written && QFileInfo(path).isFile())
        QFile::remove(path);
    return written;
}

} // namespace kaldor
