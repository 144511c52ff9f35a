/*
 * Adds a fixed offset per era to the typed number, so 5 gives 1993 and 40 gives 1965; unreadable
 * text counts as 0 and ends empty.
 */
#include "EraYear.h"

QString eraYearToYear(const QString& text, bool domesticPackage)
{
    bool ok = false;
    int n = text.trimmed().toInt(&ok);
    if (!ok)
        n = 0;
    if (domesticPackage) {
        if (n >= 1 && n <= 29)
            n += 1988;
        else if (n >= 30 && n <= 64)
            n += 1925;
        else if (n >= 65 && n <= 999)
            return QStringLiteral("ERR");
    } else if (n >= 1 && n <= 999) {
        return QStringLiteral("ERR");
    }
    return n == 0 ? QString() : QString::number(n);
}
