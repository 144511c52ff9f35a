// Part entries and side files for the result-list rows of QEM_ListHinban2:
// the installation of the part-name tests (stand-alone, area 1, data set A1
// on D:), the local parts files on drive E: ([DataFile] LocalFileDrv), the
// dealer parts file in C:/kaldor/braxi/ and the switch-over file of the
// catalogue.
#pragma once

#include "CatalogueFixture.h"

#include "G501310Record.h"
#include "qem_src8.h"

#include <cstring>

// The defaults give an entry that passes Call's default threshold of 3: level '3', an open end
// month of 999999 and no switch-over keys. A test sets only the fields it is about.
struct Entry {
    QString code = QStringLiteral("H01001");
    QString partNo;
    QString unit = QStringLiteral("01");
    QString from = QStringLiteral("202001");
    QString to = QStringLiteral("999999");
    QString key1, key2;
    QString group;
    int kind = 1;
    char level = '3';
    QString name = QString::fromUtf8("ブレーキパッド");
    QString quantity = QStringLiteral("01");
};

inline QEM_PartNoInfo makeEntry(const Entry& x)
{
    QEM_PartNoInfo e;
    kaldor::catw::RecordBuilder b(122);
    // Field widths in the 122-byte record are code 6, group 4, part number 12, unit 2, both months
    // 6 and both keys 4. The Japanese name has no place in these bytes and travels in partName.
    b.putText(0, 6, x.code.toLatin1()).putText(6, 4, x.group.toLatin1()).putText(10, 12, x.partNo.toLatin1());
    b.putText(22, 2, x.unit.toLatin1()).putText(24, 6, x.from.toLatin1()).putText(30, 6, x.to.toLatin1());
    b.put(36, "1").putText(47, 4, x.key1.toLatin1()).putText(51, 4, x.key2.toLatin1());
    std::memcpy(e.partRecord, b.bytes().constData(), 122);
    e.entryKind = x.kind;
    e.matchLevel = x.level;
    e.partName = x.name;
    e.quantity = x.quantity;
    return e;
}

inline const QString kCat = QStringLiteral("ABCDEF");

// The texts of a call, as the result list passes them.
struct Texts {
    QString noPart = QString::fromUtf8("該当品番無し");
    QString local = QStringLiteral("(LOCAL)");
    QString directLocal = QString(28, QLatin1Char(' '));
    QString braxi = QStringLiteral("(BRAXI)");
    QString direct = QString::fromUtf8("ﾀﾞｲﾚｸﾄ品番");
    QString input = QString::fromUtf8("入力品番");
    QString frame = QString::fromUtf8("ﾌﾚｰﾑNo.確認");
    QString heading = QStringLiteral("** Rev.Ref.No **");
    QString key1 = QStringLiteral("From"), key2 = QStringLiteral("To");
    // Both notes are padded to five characters, so the vehicles after them line up. key1 and key2
    // go without padding because a hyphen follows them, as in "(From-K000, To-K002)".
    QString note1 = QStringLiteral("From "), note2 = QStringLiteral("To   ");
    QString subNone = QString::fromUtf8("特殊代"), sub01 = QString::fromUtf8("代替新");
    QString sub02a = QString::fromUtf8("メイン"), sub02b = QString::fromUtf8("子部品");
    QString sub04 = QString::fromUtf8("素地品");
};

struct Call {
    QString serial;           // parameter 3
    // Compared with the digit in an entry's matchLevel: at 3, an entry of level '1' is hidden
    // unless it is selected.
    int threshold = 3;
    bool braxiMode = false, readBraxi = false, insertSets = false, readLocal = false;
    // The set key and an entry's code together form the 12-byte key of a local part set: ABCDEF
    // and H01001 give ABCDEFH01001.
    QString setKey = kCat, component, selection = QStringLiteral("KA10");
    // Each range is two seven-digit serials run together: 10000011004000 means 1000001 to 1004000.
    QStringList ranges;
};

class ListFixture : public CatalogueFixture {
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        // The drive has to exist before a test writes LOCALP1 or LOCALP2 to it, and the setting
        // below leads the library there. Without that setting a listing that reads local files
        // fails with 1000.
        fx.drive('E');
        writeIni(QStringLiteral("02"), QStringLiteral("[DataFile]\nLocalFileDrv=E:\n"));
    }

    // FL41 / FL42: key, local part number, period (yymm), text.
    static QByteArray local(const QString& key, const QString& partNo, const QString& from, const QString& to,
                            const QString& text)
    {
        // The months have two-digit years: 3012 is listed as 203012 but 3101 as 193101. An end of
        // 9999 leaves the period open.
        return rec(62, {{0, key}, {12, partNo}, {24, from}, {28, to}, {32, text}});
    }
    void localParts(const QList<QByteArray>& r) { localTable("E:/LOCALP1", r); }
    void localSets(const QList<QByteArray>& r) { localTable("E:/LOCALP2", r); }
    void localTable(const QString& stem, const QList<QByteArray>& r)
    {
        Layout layout;
        layout.recordLength = 62;
        layout.keyLength = 12;
        QString error;
        // A failed ASSERT leaves only this helper, so the calling test still runs on and may
        // report further failures.
        ASSERT_TRUE(kaldor::catw::writeTable(Form::Dbl, stem + ".D", stem + ".IA", r, layout, {}, &error))
            << error.toStdString();
    }
    // F037: key, kind, first range field (value 8-14, limit 16-22), second, note.
    static QByteArray switchOver(const QString& key, char kind, const QString& value1, const QString& lower,
                                 const QString& value2, const QString& upper, const QString& note)
    {
        return rec(68, {{0, key}, {4, QString(QLatin1Char(kind))}, {8, value1}, {16, lower}, {28, value2},
                        {36, upper}, {48, note}});
    }
    void switchOvers(const QList<QByteArray>& r) { table(catalogueFile(kCat, "KRK"), r, 68, 0, 4); }
    // FL31 in the second engine's form with a primary index of type 'A'.
    void braxi(const QList<QByteArray>& records)
    {
        const QString data = braxiFile();
        mkFolderOf(data);
        QString error;
        ASSERT_TRUE(kaldor::catw::writeData(Form::Dbl2, data, records, 204, &error)) << error.toStdString();
        Layout layout;
        layout.recordLength = 204;
        layout.keyLength = 14;
        layout.indexType = 'A';
        // The index gets the same records in the same order as the data file written above, since
        // it has to describe that file.
        ASSERT_TRUE(kaldor::catw::writeIndex(Form::Dbl2, stemOf(data), records, layout, {}, &error))
            << error.toStdString();
    }

    // The rows, 14 texts each.
    QList<QStringList> list(CG501310& record, const Call& c = Call(), bool expectOk = true)
    {
        QStringList flat;
        const Texts t;
        // The ranges go in through a non-const pointer, so the call gets a copy and c can be used
        // again. The record itself is passed on: what one listing looks up stays in it, and the
        // tests that list twice depend on that.
        QStringList ranges = c.ranges;
        const bool ok = QEM_ListHinban2(&flat, &record, c.serial, c.threshold, c.braxiMode, c.readBraxi, false,
                                        c.insertSets, c.readLocal, c.setKey, c.component, c.selection, t.noPart,
                                        t.local, t.directLocal, t.braxi, t.direct, t.input, t.frame, t.heading,
                                        t.key1, t.key2, t.note1, t.note2, t.subNone, t.sub01, t.sub02a, t.sub02b,
                                        t.sub04, &ranges);
        EXPECT_EQ(ok, expectOk);
        EXPECT_EQ(flat.size() % 14, 0);
        QList<QStringList> rows;
        // An incomplete last row is left out here; the check above has already reported it.
        for (int i = 0; i + 14 <= flat.size(); i += 14)
            rows << flat.mid(i, 14);
        return rows;
    }

    static QStringList separatorRow(const QString& code = QString())
    {
        // Cell 3 holds the code, 11 the number of text lines, 12 the selected mark and 13 the tag
        // of the entry, which a separator lacks. With a code the row heads a group that starts
        // with a local row; without one it closes a block.
        return {"FALSE", "TRUE", "", code, "", "", "", "", "", "", "", "1", "0", ""};
    }

};
