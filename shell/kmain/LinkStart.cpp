/*
 * Chooses the first screen by a plain switch on the start mode, logging the three known modes;
 * others return empty silently.
 */
#include "LinkStart.h"

#include "MiscUtil.h"

QString linkFirstScreen(int startMode)
{
    switch (startMode) {
    case MiscUtil::StartFromKp58:
        qDebug("JQ処理開始");
        return QStringLiteral("G10100");
    case MiscUtil::StartOverseas:
        qDebug("海外処理開始");
        return QStringLiteral("G10100");
    case MiscUtil::StartNormal:
        qDebug("通常処理開始");
        return QString();
    default:
        return QString();
    }
}
