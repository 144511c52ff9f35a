/*
 * Turns the link-order lines of the common data into fixed-width text, encodes it and writes it to
 * the work folder. The list of part numbers sets how many records there are; the other lists are
 * read by the same index. INTFACE.FIL is written first, and a failure there ends the run before
 * INTFACE.RMK is considered.
 */
#include "OrderLinkFiles.h"

#include "CommonData.h"
#include "PriceScreens.h"

#include "Codec.h"
#include "Paths.h"

#include <QFile>

namespace orderlink {

namespace {

QString padRight(const QString& s, int width) { return s.left(width).leftJustified(width, QLatin1Char(' ')); }

// With width 5, "1234567" becomes "34567" and "12" becomes three blanks and "12".
QString padLeftTail(const QString& s, int width)
{
    return (s.size() > width ? s.right(width) : s).rightJustified(width, QLatin1Char(' '));
}

bool writeWork(const QString& name, const QByteArray& content)
{
    return pricescreens::writeWhole(QStringLiteral("../WORK/") + name, content);
}

// A list shorter than the part numbers yields empty texts instead of an index error.
QString at(const QStringList& list, int i) { return i < list.size() ? list.at(i) : QString(); }

} // namespace

// A line with an empty mark, part "12345-67890" and quantity "2" gives one blank, "1234567890"
// with four blanks, then four blanks and "2": 1 + 14 + 5 characters.
QByteArray intfaceRecords(const CommonData& data)
{
    QString text;
    for (int i = 0; i < data.orderPartNumbers.size(); ++i) {
        const QString kind = at(data.orderMarks, i);
        const bool plain = kind.isEmpty() || kind == QLatin1String(" ");
        QString partNo = data.orderPartNumbers.at(i);
        if (plain)
            partNo.remove(QLatin1Char('-'));
        text += (plain ? QStringLiteral(" ") : QStringLiteral("X")) + padRight(partNo, 14)
                + padLeftTail(at(data.orderQuantities, i), 5);
    }
    qDebug("[WEX連携]書き込み行=%s", qUtf8Printable(text));
    return kaldor::encode8(text);
}

QByteArray remarkRecords(const CommonData& data)
{
    QString text;
    for (int i = 0; i < data.orderPartNumbers.size(); ++i)
        text += padRight(at(data.orderTexts, i), 10) + at(data.orderGroupNumbers, i);
    return kaldor::encode8(text);
}

bool writeIntfaceFile(const CommonData& data)
{
    return writeWork(QStringLiteral("INTFACE.FIL"), intfaceRecords(data));
}

bool writeLinkFiles(const CommonData& data)
{
    if (!writeIntfaceFile(data))
        return false;
    QFile setup(kaldor::resolvePath(QStringLiteral("../SETFIL/SETUP.FIL")));
    if (setup.open(QIODevice::ReadOnly)) {
        // Reading 669 bytes just reaches offset 668. If the file cannot be opened or is shorter,
        // INTFACE.RMK is written.
        const QByteArray b = setup.read(669);
        if (b.size() >= 669 && b.at(668) == '0')
            return true;
    }
    return writeWork(QStringLiteral("INTFACE.RMK"), remarkRecords(data));
}

} // namespace orderlink
