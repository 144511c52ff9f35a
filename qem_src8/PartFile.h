// Fields of the part-number file's records (layout in qem_src8.h) and the
// parts of an entry that the search and the list build alike.
#pragma once

#include "PartNoInfo.h"

#include <Codec.h>

#include <QByteArray>
#include <QString>

#include <cstring>

namespace qem8 {

constexpr int kRecord = 122;
constexpr int kCodeOffset = 0;
constexpr int kCodeBytes = 6;
constexpr int kGroupOffset = 6;
constexpr int kGroupBytes = 4;
constexpr int kPartNoOffset = 10;
constexpr int kPartNoBytes = 12;
constexpr int kStartOffset = 24;
constexpr int kEndOffset = 30;
constexpr int kMonthBytes = 6;
constexpr int kKindOffset = 36;
constexpr int kOptionOffset = 37;
constexpr int kOptionBytes = 4;
constexpr int kModelGroupOffset = 41;
constexpr int kModelGroupBytes = 6;
constexpr int kSwitchKey1Offset = 47;
constexpr int kSwitchKey2Offset = 51;
constexpr int kSwitchKeyBytes = 4;
constexpr int kTenCodesOffset = 55;
constexpr int kFifteenCodesOffset = 75;
constexpr int kAllCodesMark = 117;
constexpr int kOrderMark = 120;
constexpr int kExclusionMark = 121;
constexpr int kTextKindOffset = 37;
constexpr int kTextOffset = 40;
constexpr int kTextBytes = 82;

inline QString field(const char* record, int offset, int length)
{
    return kaldor::decode8(QByteArray(record + offset, length));
}

inline QString groupMark(const char* record)
{
    return field(record, kGroupOffset, kGroupBytes).trimmed();
}

inline bool isZzzz(const char* record)
{
    return groupMark(record) == QLatin1String("ZZZZ");
}

// "0" or a blank: not marked.
inline bool marked(const char* record, int offset)
{
    return record[offset] != '0' && record[offset] != ' ';
}

inline bool allBlank(const char* record, int offset, int length)
{
    for (int i = 0; i < length; ++i) {
        if (record[offset + i] != ' ')
            return false;
    }
    return true;
}

// The linked part numbers and quantities of a kind-3 record.
inline void takeLinkedParts(QEM_PartNoInfo& entry, const char* record)
{
    for (int t = 0; t < 4; ++t) {
        entry.linkedPartNo[t] = field(record, 37 + 14 * t, 12).trimmed();
        entry.linkedQuantity[t] = field(record, 49 + 14 * t, 2).trimmed();
    }
}

// The line of a kind-2 record, up to a NUL.
inline QByteArray textLine(const char* record)
{
    int n = 0;
    while (n < kTextBytes && record[kTextOffset + n] != '\0')
        ++n;
    return QByteArray(record + kTextOffset, n);
}

inline void setRecord(QEM_PartNoInfo& entry, const char* record)
{
    std::memcpy(entry.partRecord, record, kRecord);
}

// A record of blanks with text put at offset, cut to length bytes.
inline void setBlankRecord(QEM_PartNoInfo& entry, int offset, const QString& text, int length)
{
    std::memset(entry.partRecord, ' ', kRecord);
    const QByteArray bytes = kaldor::encode8(text).left(length);
    std::memcpy(entry.partRecord + offset, bytes.constData(), size_t(bytes.size()));
}

// A quantity taken left-justified to two characters, "  " becoming "01".
inline QString quantityOf(const QString& text)
{
    const QString q = text.leftJustified(2, QLatin1Char(' '), true);
    return q == QLatin1String("  ") ? QStringLiteral("01") : q;
}

} // namespace qem8
