/*
 * Works out the current day and time by falling back in steps: a fixed moment, then a fixed day,
 * then the system clock. The environment is read on each call, and a value that is empty or does
 * not parse gives an invalid date, which counts as not set.
 */
#include "Clock.h"

#include <QByteArray>
#include <QString>

namespace kaldor {

namespace {

QDateTime fixedNow()
{
    const QByteArray v = qgetenv("KALDOR_NOW").trimmed();
    if (v.isEmpty())
        return QDateTime();
    return QDateTime::fromString(QString::fromLatin1(v), QStringLiteral("yyyyMMddHHmmss"));
}

QDate fixedToday()
{
    const QByteArray v = qgetenv("KALDOR_TODAY").trimmed();
    if (v.isEmpty())
        return QDate();
    return QDate::fromString(QString::fromLatin1(v), QStringLiteral("yyyyMMdd"));
}

} // namespace

QDate today()
{
    const QDateTime n = fixedNow();
    if (n.isValid())
        return n.date();
    const QDate t = fixedToday();
    if (t.isValid())
        return t;
    return QDate::currentDate();
}

QDateTime now()
{
    const QDateTime n = fixedNow();
    if (n.isValid())
        return n;
    const QDate t = fixedToday();
    // With 20240131 at 09:30 real time: 09:30 on 31 January 2024.
    if (t.isValid())
        return QDateTime(t, QTime::currentTime());
    return QDateTime::currentDateTime();
}

} // namespace kaldor
