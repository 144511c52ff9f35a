// qem_src3 on the demonstration catalogue: switch-over records of every key
// the parts name, model numbers, and the dealer parts file of both areas.
#include "DemoInstall.h"

#include "CatWriter.h"
#include "qem_src3.h"

namespace {

// Googletest builds a new fixture object for each test, so every test of this class works on its
// own DemoInstall.
class Src3Demo : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so the tests use fx without
    // checking it again.
    void SetUp() override { ASSERT_TRUE(fx.ok) << "demonstration catalogue missing: " KALDOR_DEMO_DIR; }
    DemoInstall fx;
};

TEST_F(Src3Demo, SwitchOverRecords)
{
    QEM_KirikaeList out;
    ASSERT_TRUE(QEM_GetKirikaeList("1201A1", "K001", "K002", "KA10", "", out));
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0].key, QString("K001"));
    EXPECT_EQ(out[0].kind, QString("0"));
    EXPECT_EQ(out[0].field1, QString("KA10    1012001     "));
    EXPECT_EQ(out[0].field2, QString("KA10    9999999     "));
    // The first eight characters hold the selection value, so mid(8) leaves the number: this range
    // ends at 1012000, just before the 1012001 at which out[0] starts.
    EXPECT_EQ(out[1].field2.mid(8).trimmed(), QString("1012000"));

    // The query functions append to the list they are given, so it must be emptied before the next
    // count.
    out.clear();
    ASSERT_TRUE(QEM_GetKirikaeList("1201A1", "K003", "", "", "", out));   // the general record
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].kind, QString("1"));
}

// The switch-over keys that the main records of a catalogue's part-number
// file name; each must have records for the catalogue's frame model, or a
// general record.
int checkKeys(const DemoInstall& fx, const QString& folder, const QString& cat, const QString& value)
{
    QList<QByteArray> records;
    // EXPECT is used because the ASSERT macros need a function returning void. For "1201A1" the
    // name becomes HNB1201A.DAT, read as records of 122 bytes.
    EXPECT_TRUE(kaldor::catw::readData(kaldor::catw::Form::Dbl, fx.path(folder + cat + "/HNB" + cat.left(5) + ".DAT"),
                                       122, &records));
    int keys = 0;
    for (const QByteArray& r : records) {
        if (r.at(36) != '1')
            continue;
        for (int offset : {47, 51}) {
            const QString key = QString::fromLatin1(r.mid(offset, 4));
            if (key.trimmed().isEmpty())
                continue;
            // Fresh lists for each key, since appended results of an earlier key would hide a key
            // that has no records.
            QEM_KirikaeList ranges, general;
            // The same key as first and last limits the search to that key. The second call, with
            // an empty value, takes the records whose selection value is blank.
            EXPECT_TRUE(QEM_GetKirikaeList(cat, key, key, value, "", ranges));
            EXPECT_TRUE(QEM_GetKirikaeList(cat, key, key, "", "", general));
            EXPECT_FALSE(ranges.isEmpty() && general.isEmpty()) << cat.toStdString() << " " << key.toStdString();
            // Counts uses, not distinct keys: a key named by two records counts twice.
            ++keys;
        }
    }
    return keys;
}

TEST_F(Src3Demo, EveryKeyOfThePartsHasRecords)
{
    // Every main record has a start key (the production key K000 where it
    // names none); the gasket of the first series an end key as well.
    EXPECT_EQ(checkKeys(fx, "kaldor/qemdata/JP/", "1201A1", "KA10"), 19);
    EXPECT_EQ(checkKeys(fx, "kaldor/qemdata/JP/", "1410C1", "KC30"), 9);
    // SetUp checks only fx, so this second installation needs a check of its own.
    DemoInstall eu(DemoInstall::Area::EU);
    ASSERT_TRUE(eu.ok);
    EXPECT_EQ(checkKeys(eu, "VEDAZUV3/qemdata/EU/", "5501E1", "KE30"), 15);
}

TEST_F(Src3Demo, ModelNumbers)
{
    QStringList numbers;
    ASSERT_TRUE(QEM_GetKatashikiNo("1201A1", "MG0001", "", numbers));
    EXPECT_EQ(numbers, QStringList({"ABC", "TWN", "XYZ"}));
    ASSERT_TRUE(QEM_GetKatashikiNo("1201A1", "MGA002", "", numbers));
    EXPECT_EQ(numbers.last(), QString("XYZ"));

    QEM_KatashikiNoGroupList groups;
    // Three characters of a model number count: "ABCDE" is looked up as ABC.
    ASSERT_TRUE(QEM_GetKatashikiNoAll2("1201A1", {"ABCDE", "XYZ"}, "", groups));
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(groups[0].records.size(), 2);
    EXPECT_EQ(groups[1].records.size(), 2);
    EXPECT_EQ(groups[1].records[1].bytes(), QByteArray("MGA002XYZ"));
}

TEST_F(Src3Demo, DealerPartsByPrimaryAndSecondaryIndex)
{
    QEM_BraxiHinbanList out;
    ASSERT_TRUE(QEM_GetBraxiHinbanList("1100154G00", 'A', out));
    ASSERT_EQ(out.size(), 2);
    const QByteArray main = out[0].bytes();
    EXPECT_EQ(main.at(20), '1');
    // Ten double-byte characters fill the 20 bytes, eight of the name and two full-width blanks.
    EXPECT_EQ(kaldor::fromSjis(main.mid(49, 20)), QString::fromUtf8("シリンダブロック　　"));
    EXPECT_EQ(kaldor::fromSjis(main.mid(120, 60)).trimmed(), QString::fromUtf8("在庫あり"));
    EXPECT_EQ(main.mid(180, 7), QByteArray("0012000"));
    EXPECT_EQ(out[1].bytes().at(20), '2');
    EXPECT_EQ(kaldor::fromSjis(out[1].bytes().mid(35, 60)).trimmed(), QString::fromUtf8("取寄せ　３日"));

    out.clear();
    // 'B' searches by the dealer number, which two different parts share here.
    ASSERT_TRUE(QEM_GetBraxiHinbanList("DLR-B001", 'B', out));
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0].bytes().left(10), QByteArray("4410154G20"));
    EXPECT_EQ(out[1].bytes().left(10), QByteArray("4412254G00"));
    EXPECT_EQ(kaldor::fromSjis(out[1].bytes().mid(49, 20)).trimmed(), QString::fromUtf8("パッド"));
}

TEST(Src3DemoEu, DealerPartsOfTheOverseasArea)
{
    DemoInstall fx(DemoInstall::Area::EU);
    ASSERT_TRUE(fx.ok);
    QEM_BraxiHinbanList out;
    ASSERT_TRUE(QEM_GetBraxiHinbanList("DLR-E001", 'B', out));
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(kaldor::fromSjis(out[0].bytes().mid(49, 20)).trimmed(), QString::fromUtf8("ＤＩＳＣ"));
    EXPECT_EQ(kaldor::fromSjis(out[1].bytes().mid(49, 20)).trimmed(), QString::fromUtf8("ＰＡＤ　ＫＩＴ"));
}

} // namespace
