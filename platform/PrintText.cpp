#include "PrintText.h"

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

} // namespace kaldor
