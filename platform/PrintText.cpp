#include "PrintText.h"

#include <QFile>
#include <QFileInfo>
#include <QStringView>

namespace kaldor {

namespace {

const char* const kMarks[] = {"<head>", "</head>", "<list>", "</list>", "<next>", "<hr>",
                              "<font=", "</font>", "<b>", "</b>"};

} // namespace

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
    QFile f(path);
    bool written = f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (written) {
        written = f.write(bytes) == bytes.size();
        f.close();
        written = written && f.error() == QFileDevice::NoError;
    }
    if (!written && QFileInfo(path).isFile())
        QFile::remove(path);
    return written;
}

} // namespace kaldor
