// A first-generation catalogue "FG0001" in the data set of DataFixture:
// part numbers (F035, 125-byte records), remarks (F036), switch-over
// records (F037), part names (F008), domestic prices (F009), local parts
// (FL41, FL42 on drive E:) and the dealer parts file (FL31, second engine).
#pragma once

#include "DataFixture.h"

#include "FirstGen.h"
#include "qem_src2.h"

#include <QtEndian>

namespace fgtest {

// A const at namespace scope has internal linkage, so several test sources can include this header
// without a duplicate definition.
const QString kCat = QStringLiteral("FG0001");

// A part-number record of the first generation.
inline QByteArray hnb(const char* code, const char* partNo, const char* partCode, const char* start, const char* end,
                      const char* key1, const char* orderMark, int remark, const char* mark = "A1  ")
{
    QByteArray r = DataFixture::rec(125, {{0, code}, {6, mark}, {10, partNo}, {22, partCode}, {24, start}, {30, end},
                                          {36, "F6  "}, {40, "F7    "}, {46, key1}, {54, "FIELD10"}, {74, "FIELD11"},
                                          {119, orderMark}, {120, "Z"}});
    // The remark number is binary, not text: four little-endian bytes at 121 to 124, the end of
    // the 125-byte record. They are written last, over the blanks that rec leaves there.
    qToLittleEndian<qint32>(remark, r.data() + 121);
    return r;
}

inline QByteArray hbk(int number, const char* paragraph, const char* sequence, const QString& text)
{
    QByteArray r = DataFixture::rec(57, {{4, paragraph}, {5, sequence}, {7, text}});
    // The number fills bytes 0 to 3 in binary form, which is the key that remarks() indexes.
    qToLittleEndian<qint32>(number, r.data());
    return r;
}

// A dealer parts record; name: JIS X 0208 pairs of a main record.
inline QByteArray braxiRec(const char* partNo, char kind, const char* second, const QByteArray& name,
                           const char* code = "  ", const QString& text120 = QString(),
                           const QString& text35 = QString())
{
    QByteArray r = DataFixture::rec(204, {{0, partNo}, {20, QString(QLatin1Char(kind))}, {21, second}});
    if (kind == '1') {
        // The code must be exactly two characters: a longer or shorter one would shift every later
        // field and change the record length.
        r.replace(47, 2, code);
        r.replace(49, name.size(), name);
        r.replace(120, 60, kaldor::encodeFixed(text120, 60));
        r.replace(180, 7, "0001234");
    } else {
        // A continuation has one text from byte 35 to the end, 35 + 169 = 204, so the name, code
        // and text120 arguments are ignored for it.
        r.replace(35, 169, kaldor::encodeFixed(text35, 169));
    }
    return r;
}

class FirstGenFixture : public DataFixture {
protected:
    void partNumbers(const QList<QByteArray>& records) { table(catalogueFile(kCat, "HNB"), records, 125, 0, 6); }
    // Key type 'l' goes with the binary number at the start of the record; the other tables here
    // have text keys and leave the type at its default.
    void remarks(const QList<QByteArray>& records) { table(catalogueFile(kCat, "HBK"), records, 57, 0, 4, 'l'); }
    void switchOvers(const QList<QByteArray>& records) { table(catalogueFile(kCat, "KRK"), records, 68, 0, 4); }
    void names(const QList<QPair<const char*, QString>>& names)
    {
        QList<QByteArray> records;
        for (const auto& n : names)
            records << rec(66, {{0, n.first}, {6, n.second}});
        table(dataFile(QStringLiteral("HINMEI02.DAT")), records, 66, 0, 6);
        // Clears the part names held from earlier reads, so that lookups after this call see the
        // table just written.
        QEM_GetHinmeiClear();
    }
    void prices(const QList<QByteArray>& records) { table(dataFile(QStringLiteral("KAKAKU.DAT")), records, 50, 0, 12); }
    void localParts(const char* file, const QList<QByteArray>& records)
    {
        table(driveFile(QString::fromLatin1(file)), records, 62, 0, 12);
    }
    static QByteArray local(const QString& key, const char* localNo, const char* start, const char* end,
                            const QString& text)
    {
        // The fields follow one another: key and local number of 12 bytes each, start and end of 4
        // each, then 30 bytes of text up to 62.
        return rec(62, {{0, key}, {12, localNo}, {24, start}, {28, end}, {32, text}});
    }

    void braxi(const QList<QByteArray>& records)
    {
        const QString data = QStringLiteral("C:/kaldor/braxi/BRAXI.DAT");
        fx.file(QStringLiteral("C:/kaldor/braxi/"));
        QString error;
        ASSERT_TRUE(kaldor::catw::writeData(kaldor::catw::Form::Dbl2, data, records, 204, &error))
            << error.toStdString();
        // The key offset is left at its default for the first index, on the part number, and set
        // to 21 only for the second. The order matters because both calls share this one layout.
        Layout layout;
        layout.recordLength = 204;
        layout.keyLength = 14;
        layout.indexType = 'A';
        ASSERT_TRUE(kaldor::catw::writeIndex(kaldor::catw::Form::Dbl2, QStringLiteral("C:/kaldor/braxi/BRAXI.IA"),
                                             records, layout, {}, &error));
        layout.keyOffset = 21;
        ASSERT_TRUE(kaldor::catw::writeIndex(kaldor::catw::Form::Dbl2, QStringLiteral("C:/kaldor/braxi/BRAXI.IS"),
                                             records, layout, {}, &error));
    }

    // A part line built by hand: 221 blanks with the fields given.
    static QEM_PartLineRec line(const char* group, char kind, const char* partNo, const char* attributes = "130",
                                const char* quantity = "01", int remark = 0)
    {
        // The default arguments give a line with quantity 01, attributes 130 and remark number 0,
        // so a test names just the fields it is about.
        QEM_PartLineRec l;
        l.putText(QEM_PartLineRec::GroupCode, 6, QString::fromLatin1(group));
        l.setKind(kind);
        l.putText(QEM_PartLineRec::PartNo, 12, QString::fromLatin1(partNo));
        l.putText(QEM_PartLineRec::Quantity, 2, QString::fromLatin1(quantity));
        l.putText(QEM_PartLineRec::Attributes, 3, QString::fromLatin1(attributes));
        l.setRemarkNo(remark);
        return l;
    }
};

} // namespace fgtest
