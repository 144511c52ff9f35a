// qem_src8 on the demonstration catalogue: the parts of every figure, ZZZZ
// entries, the three list modes, the narrowing for real vehicles of the
// catalogue 1201A1 and its model-code tables.
#include "DemoInstall.h"

#include "CatWriter.h"
#include "qem_src2.h"
#include "qem_src8.h"

#include <QRegularExpression>

namespace {

// Runs the part search, the list modes, the vehicle narrowing and the model-code listing against
// an installed demonstration catalogue and compares the results with known parts. Tests search
// first and then pass the same list to the narrowing, which writes a match level into each entry.
// numbers and levels flatten such a list into one value, in list order, so that a single
// comparison covers content and order. The Japanese tests share a fixture that checks the
// installation first; the European one sets up its own.
QStringList numbers(const QEM_PartNoInfoList& list)
{
    QStringList out;
    for (const QEM_PartNoInfo& e : list)
        out << QString::fromLatin1(e.partRecord + 10, 12).trimmed();
    return out;
}

// Gives one character per entry, so position in the string is the only link to the part: check the
// order with numbers before reading it.
QString levels(const QEM_PartNoInfoList& list)
{
    QString s;
    for (const QEM_PartNoInfo& e : list)
        s += QLatin1Char(e.matchLevel);
    return s;
}

class Src8Demo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so a missing catalogue is
        // reported once here and not as a series of wrong results.
        ASSERT_TRUE(fx.ok) << "demonstration catalogue missing: " KALDOR_DEMO_DIR;
        QEM_GetHinmeiClear();
    }

    // inputs is taken by value because the search wants a modifiable list. EXPECT is used since
    // ASSERT cannot stand in a function that returns a value; after a failed search the caller
    // still gets the list, possibly empty.
    static QEM_PartNoInfoList search(const QString& catalogue, QStringList inputs, bool zzzzOnly, bool details)
    {
        QStringList names, quantities;
        QEM_PartNoInfoList result;
        EXPECT_TRUE(QEM_HinbanKensaku2(catalogue, "", "", &inputs, &names, &quantities, &result, zzzzOnly, details));
        return result;
    }

    // The part-name codes of a catalogue's figures, from its code file.
    QStringList figureCodes(const QString& area, const QString& catalogue) const
    {
        QList<QByteArray> records;
        const QString folder = area == QLatin1String("JP") ? QStringLiteral("kaldor/qemdata/JP/")
                                                            : QStringLiteral("VEDAZUV3/qemdata/EU/");
        // The file name carries the first five characters of the catalogue: 1201A1 is read from
        // 1201A1/HCD1201A.DAT. Each record has ten bytes, and the code is the last six of them.
        EXPECT_TRUE(kaldor::catw::readData(kaldor::catw::Form::Dbl,
                                           fx.path(folder + catalogue + "/HCD" + catalogue.left(5) + ".DAT"), 10,
                                           &records));
        QStringList codes;
        for (const QByteArray& r : records)
            codes << QString::fromLatin1(r.mid(4, 6));
        return codes;
    }

    DemoInstall fx;
};

TEST_F(Src8Demo, EveryFigurePartHasANumberANameAndAPeriod)
{
    for (const char* catalogue : {"1201A1", "1305B2", "1410C1", "1999Z9"}) {
        const QStringList codes = figureCodes("JP", catalogue);
        // With no codes the checks below could pass without looking at a single part.
        ASSERT_FALSE(codes.isEmpty());
        const QEM_PartNoInfoList parts = search(catalogue, codes, false, true);
        // A code can yield several entries, so the number of codes is a lower bound and not the
        // exact size.
        ASSERT_GE(parts.size(), codes.size());
        for (const QEM_PartNoInfo& e : parts) {
            const QString no = QString::fromLatin1(e.partRecord + 10, 12).trimmed();
            EXPECT_EQ(e.entryKind, 1) << catalogue << " " << no.toStdString();
            EXPECT_FALSE(no.isEmpty());
            EXPECT_FALSE(e.partName.isEmpty()) << no.toStdString();
            // Start and end month lie side by side at 24 and 30, so twelve digits such as
            // 200001999999 prove both at once; a blank end month would fail.
            EXPECT_TRUE(QString::fromLatin1(e.partRecord + 24, 12).contains(QRegularExpression("^[0-9]{12}$")));
        }
    }
}

TEST_F(Src8Demo, ZzzzEntriesAndTexts)
{
    // The same code gives one entry here and two below: the flag for ZZZZ entries leaves out
    // 0890110125.
    EXPECT_EQ(numbers(search("1201A1", {"08901"}, true, false)), QStringList({"0890110199"}));
    const QEM_PartNoInfoList both = search("1201A1", {"08901"}, false, true);
    ASSERT_EQ(numbers(both), QStringList({"0890110125", "0890110199"}));
    EXPECT_EQ(both[0].partName, QString::fromUtf8("ボルト,フランジ"));
    EXPECT_EQ(both[0].quantity, QString("01"));
    EXPECT_EQ(both[0].remarksText1, QString::fromUtf8("Ｍ１０×１．２５　Ｌ＝２５"));
    // A missing second text comes back as one blank, not as an empty string.
    EXPECT_EQ(both[0].remarksText2, QString(" "));
    EXPECT_EQ(both[0].linkedPartNo[0], QString("9020110010"));
    EXPECT_EQ(both[0].linkedQuantity[0], QString("10"));
    EXPECT_EQ(both[1].remarksText1, QString::fromUtf8("共通ボルト"));
    EXPECT_EQ(both[1].remarksText2, QString::fromUtf8("単品設定なし"));
    // The mark belongs to the whole code: the first entry is the normal one and carries it because
    // its neighbour is a ZZZZ entry.
    EXPECT_EQ(both[0].hasZzzzEntries, 1);
    EXPECT_EQ(search("1201A1", {"11001"}, false, false).at(0).hasZzzzEntries, 0);
}

TEST_F(Src8Demo, ListModesAndPaging)
{
    QEM_PartNoInfoList r;
    ASSERT_TRUE(QEM_GetHinbanList2("1201A1", "08901", 1, "", &r, "", false, -1, nullptr, nullptr));
    EXPECT_EQ(numbers(r), QStringList({"0890110199"}));

    r.clear();
    // The part number is padded with blanks to twelve characters, the width of its field in the
    // record.
    ASSERT_TRUE(QEM_GetHinbanList2("1201A1", "11041", 2, "1104154G11  ", &r, "", true, -1, nullptr, nullptr));
    ASSERT_EQ(numbers(r), QStringList({"1104154G11"}));

    // From 2023-07 only the new head gasket has begun.
    r.clear();
    int position = 0;
    PartFileRecordList page;
    ASSERT_TRUE(QEM_GetHinbanList2("1201A1", "", 3, "202307", &r, "", false, 100, &position, &page));
    EXPECT_EQ(numbers(r), QStringList({"1104154G11"}));

    // The whole file in pages of five main records, read on to the end,
    // gives what the indexed listing of the whole file gives.
    QEM_PartNoInfoList whole;
    ASSERT_TRUE(QEM_GetHinbanList2("1201A1", "", 1, "", &whole, "", true, -1, nullptr, nullptr));
    r.clear();
    // Stopping at the limit of five still counts as success, but no entries are delivered yet.
    // What was read waits in page, and position tells where to go on, so both must reach the next
    // call unchanged.
    ASSERT_TRUE(QEM_GetHinbanList2("1201A1", "", 3, "000000", &r, "", true, 5, &position, &page));
    EXPECT_TRUE(r.isEmpty());
    ASSERT_GT(position, 0);
    int mains = 0;
    // A page also holds text and link records, so the main records are counted by the '1' at
    // offset 36 and not by the page's size.
    for (const PartFileRecord& p : page)
        mains += p.data[36] == '1';
    EXPECT_EQ(mains, 5);
    // A limit of 0 reads to the end. The result covers the five main records of the first call as
    // well, and position returns to 0.
    ASSERT_TRUE(QEM_GetHinbanList2("1201A1", "", 3, "000000", &r, "", true, 0, &position, &page));
    EXPECT_EQ(position, 0);
    EXPECT_EQ(numbers(r), numbers(whole));
    // This must stop the test on a difference, because the loop indexes both lists with the size
    // of one.
    ASSERT_EQ(r.size(), whole.size());
    for (int i = 0; i < r.size(); ++i)
        EXPECT_EQ(r[i].remarksText1, whole[i].remarksText1);
}

struct Vehicle {
    const char* frameNo;
    const char* year;
    const char* month;
    const char* optionKey;
    const char* expected;   // levels of the parts of the codes 11041, 11101, 44101
};

TEST_F(Src8Demo, NarrowingForVehiclesOfTheCatalogue)
{
    const Vehicle vehicles[] = {
        // After the head gasket's switch-over, and before it; the standard
        // caliper only for the standard option key.
        {"1026010", "2024", "02", "STD1", "133132"},
        {"1004567", "2023", "03", "STD1", "313132"},
        // The month of the switch-over, a frame number still before it (no
        // option key: the options test would take the partial fit back).
        {"1011000", "2023", "07", "", "123133"},
    };
    for (const Vehicle& v : vehicles) {
        // The list is searched afresh for every vehicle, since narrowing changes its entries.
        QEM_PartNoInfoList parts = search("1201A1", {"11041", "11101", "44101"}, false, true);
        ASSERT_EQ(numbers(parts), QStringList({"1104154G10", "1104154G11", "1110154G00", "1110154G10", "4410154G20",
                                               "4410154G30"}));
        QStringList models = {"ABC"}, options = {"OP01"};
        QEM_HinbanSiborikomi2(&parts, "1201A1", "", "KA10", v.frameNo, v.year, v.month, "", "", v.optionKey, "0", &models,
                              &options, 0, 0, 0);
        // Two digits belong to each code. In 133132 the gasket 1104154G10 has 1 and 1104154G11 has
        // 3, the parts of 11101 have 3 and 1, and the second caliper has 2. Without an option key,
        // as in 123133, both calipers keep 3.
        EXPECT_EQ(levels(parts), QString(v.expected)) << v.frameNo;
    }
}

TEST_F(Src8Demo, ModelCodeTablesOfACatalogue)
{
    QStringList codes = {"ABC", "XYZ", "GAM"};
    ModelCodeTableList tables;
    ASSERT_TRUE(QEM_GetKatashikiNoAll3("1201A1", &codes, "", &tables));
    // The catalogue has no records for GAM, and a code without records adds no table. The tables
    // follow the order of the codes.
    ASSERT_EQ(tables.size(), 2);
    EXPECT_EQ(tables[0].prefix, QString("ABC"));
    // Each record is the six-character group code followed by the three-character prefix.
    EXPECT_EQ(tables[0].records, QList<QByteArray>({"MG0001ABC", "MGA001ABC"}));
    EXPECT_EQ(tables[1].prefix, QString("XYZ"));
    EXPECT_EQ(tables[1].records, QList<QByteArray>({"MG0001XYZ", "MGA002XYZ"}));
    tables.clear();
    ASSERT_TRUE(QEM_GetKatashikiNoAll3("1410C1", &codes, "", &tables));
    ASSERT_EQ(tables.size(), 1);
    EXPECT_EQ(tables[0].prefix, QString("GAM"));
}

TEST(Src8DemoEu, SwitchOverInTheProductionMonth)
{
    // This test stands outside the fixture because it needs the European area, which the fixture's
    // own installation does not select.
    DemoInstall fx(DemoInstall::Area::EU);
    ASSERT_TRUE(fx.ok);
    QEM_GetHinmeiClear();
    QStringList inputs = {"90119"}, names, quantities;
    QEM_PartNoInfoList parts;
    ASSERT_TRUE(QEM_HinbanKensaku2("5501E1", "", "", &inputs, &names, &quantities, &parts, false, true));
    ASSERT_EQ(numbers(parts), QStringList({"901190A010", "901190A012"}));
    EXPECT_EQ(parts[0].partName, QString("BOLT"));
    QStringList models, options;
    // Built in the month of the change, after it: the new bolt only.
    QEM_HinbanSiborikomi2(&parts, "5501E1", "", "KE30", "3005678", "2021", "06", "", "", "", "0", &models, &options,
                          0, 0, 0);
    // The old bolt 901190A010 drops to 2, a partial fit, and 901190A012 keeps 3.
    EXPECT_EQ(levels(parts), QString("23"));
    // A failed ASSERT above returns before this line; the fixture tests do not depend on it, as
    // they make the same call in SetUp.
    QEM_GetHinmeiClear();
}

} // namespace
