// Records of the part-number file for the qem_src8 tests.
#pragma once

#include "CatalogueFixture.h"

#include "PartNoInfo.h"

#include <cstring>

// Builds the 122-byte records of a part-number file for tests: a main record from a Part, and text
// and link records, told apart by the digit '1', '2' or '3' at offset 36. entryOf wraps a main
// record in the kind of entry that the narrowing works on, and partNoOf and recordText read fields
// back from it by offset. A change to the layout in mainRec must therefore be carried into the
// readers and the other two builders.
struct Part {
    Part(const QString& code = QString(), const QString& group = QString(), const QString& partNo = QString())
        : code(code), group(group), partNo(partNo)
    {
    }
    QString code;
    QString group;
    QString partNo;
    QString quantity = QStringLiteral("01");
    QString start = QStringLiteral("200001");
    QString end = QStringLiteral("999999");
    QString option;
    QString modelGroup;
    QString key1;
    QString key2;
    QString ten;       // up to 20 characters
    QString fifteen;   // up to 45 characters
    char order = ' ';
    char exclusion = ' ';
};

inline QByteArray mainRec(const Part& p)
{
    kaldor::catw::RecordBuilder b(122);
    b.putText(0, 6, p.code.toLatin1()).putText(6, 4, p.group.toLatin1()).putText(10, 12, p.partNo.toLatin1());
    b.putText(22, 2, p.quantity.toLatin1()).putText(24, 6, p.start.toLatin1()).putText(30, 6, p.end.toLatin1());
    b.put(36, "1").putText(37, 4, p.option.toLatin1()).putText(41, 6, p.modelGroup.toLatin1());
    b.putText(47, 4, p.key1.toLatin1()).putText(51, 4, p.key2.toLatin1());
    b.putText(55, 20, p.ten.toLatin1()).putText(75, 45, p.fifteen.toLatin1());
    b.put(120, QByteArray(1, p.order)).put(121, QByteArray(1, p.exclusion));
    return b.bytes();
}

// A text record: text kind '1' (first text) or another. Every record kind
// carries the period of its main record.
inline QByteArray textRec(const QString& code, char textKind, const QString& text,
                          const QString& start = QStringLiteral("200001"))
{
    // The text gets the 82 bytes from offset 40 to the record's end, counted after conversion, so
    // a double-byte character uses two of them.
    kaldor::catw::RecordBuilder b(122);
    b.putText(0, 6, code.toLatin1()).putText(24, 6, start.toLatin1()).put(30, "999999");
    b.put(36, "2").put(37, QByteArray(1, textKind));
    b.putText(40, 82, kaldor::toSjis(text));
    return b.bytes();
}

inline QByteArray linkRec(const QString& code, const QStringList& partsAndQuantities,
                          const QString& start = QStringLiteral("200001"))
{
    kaldor::catw::RecordBuilder b(122);
    b.putText(0, 6, code.toLatin1()).putText(24, 6, start.toLatin1()).put(30, "999999").put(36, "3");
    // Up to four pairs are written, 14 bytes apart, so the second part number lies at 51 and its
    // quantity at 63. A part number without a quantity is dropped: five strings give two pairs.
    for (int t = 0; t < 4 && 2 * t + 1 < partsAndQuantities.size(); ++t) {
        b.putText(37 + 14 * t, 12, partsAndQuantities[2 * t].toLatin1());
        b.putText(49 + 14 * t, 2, partsAndQuantities[2 * t + 1].toLatin1());
    }
    return b.bytes();
}

// An entry of kind 1 as the search makes it.
inline QEM_PartNoInfo entryOf(const Part& p, quint8 hasZzzz = 1)
{
    QEM_PartNoInfo e;
    e.entryKind = 1;
    e.hasZzzzEntries = hasZzzz;
    const QByteArray r = mainRec(p);
    // The copy length is fixed, so mainRec must keep giving the full 122 bytes.
    std::memcpy(e.partRecord, r.constData(), 122);
    return e;
}

inline QString partNoOf(const QEM_PartNoInfo& e)
{
    return QString::fromLatin1(e.partRecord + 10, 12).trimmed();
}

inline QString recordText(const QEM_PartNoInfo& e, int offset, int length)
{
    return QString::fromLatin1(e.partRecord + offset, length);
}
