// qem_src6 on the demonstration catalogue (JP, "today" 2024-06-15): the
// distributor filters of the substitutes and procurement parts, colours, and
// the where-used rows of part numbers over several catalogues with today's
// replacement.
#include "DemoInstall.h"

#include "qem_src2.h"
#include "qem_src6.h"

namespace {

// The caller passes these words in and gets them back as replacementKind, so the tests build their
// expected rows from them. Of two kind 02 substitutes the first carries k02First and the second
// k02Next.
const QString kOther = QString::fromUtf8("特殊代");
const QString k01 = QString::fromUtf8("代替新");
const QString k02First = QString::fromUtf8("メイン");
const QString k02Next = QString::fromUtf8("子部品");

class Src6Demo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so the tests need not check
        // the installation again.
        ASSERT_TRUE(fx.ok) << "demonstration catalogue missing: " KALDOR_DEMO_DIR;
        qputenv("KALDOR_TODAY", "20240615");
        QEM_GetHinmeiClear();
    }
    // The environment belongs to the whole process, so a fixed date left behind would reach later
    // tests, including the 20230630 that one test sets.
    void TearDown() override { qunsetenv("KALDOR_TODAY"); }

    static QList<TekiyouRowList> whereUsed(const QStringList& partNos, char hidden = 0)
    {
        const QStringList components{"A1", "A2"};
        // The call gets only a bare pointer and fills one list per part number, so the lists must
        // exist beforehand: three numbers need three lists, in the same order.
        QList<TekiyouRowList> lists(partNos.size());
        // The distributor of the demonstration: HanbaiCode 1000, number 000.
        EXPECT_TRUE(QEM_Hinbantekiyou(&components, &partNos, "", kOther, k01, k02First, k02Next, "1000", "000", "0",
                                      0, hidden, lists.data()));
        // A function that returns a value cannot use the ASSERT macros, so a failure here is
        // recorded and the rows still go back.
        EXPECT_EQ(errorCode(), 0);
        return lists;
    }
    static QStringList briefs(const TekiyouRowList& rows)
    {
        QStringList out;
        // Bars separate the fields because quantity, replacement number and kind can hold line
        // breaks themselves: 01, 01 and 02 are the part's own quantity followed by those of its
        // two substitutes.
        for (const TekiyouRow& r : rows)
            out << QStringList{r.catalogCode, r.fromYm, r.toYm, r.quantity, r.replacementPartNo, r.replacementKind}
                       .join('|');
        return out;
    }

    DemoInstall fx;
};

TEST_F(Src6Demo, DistributorFilters)
{
    struct Case {
        const char* partNo;
        const char* distributor;
        QStringList substitutes;
    };
    // The same part gives 1000 and 3000 different substitutes and 2000 none, and an empty list
    // still counts as success.
    const Case cases[] = {{"0890110125", "1000", {"0890110126"}},
                          {"0890110125", "3000", {"0890110127"}},
                          {"0890110125", "2000", {}},
                          {"4412254G00", "2000", {"4412254G01", "4412254G90"}}};   // 99999: every distributor
    for (const Case& c : cases) {
        QEM_DaihinList out;
        ASSERT_TRUE(QEM_GetDaihinAList(c.partNo, c.distributor, 0, out));
        QStringList got;
        for (const QEM_DaihinRec& r : out)
            got << r.substitutePartNo;
        EXPECT_EQ(got, c.substitutes) << c.partNo << " " << c.distributor;
    }
    QEM_ChohinList own, other;
    ASSERT_TRUE(QEM_GetChohinList("1430054G30", "000", own));
    ASSERT_TRUE(QEM_GetChohinList("1430054G30", "010", other));
    EXPECT_EQ(own.size(), 2);
    ASSERT_EQ(other.size(), 1);
    EXPECT_EQ(other[0].procurementPartNo, QString("1430054G39"));

    QEM_DaiColorList colours;
    ASSERT_TRUE(QEM_GetDaiColorList("6700554G00", colours));
    ASSERT_EQ(colours.size(), 2);
    EXPECT_EQ(colours[0].colour, QString::fromUtf8("ホワイトパール 070"));
    EXPECT_EQ(colours[1].colour, QString::fromUtf8("ブラック 202"));
}

TEST_F(Src6Demo, WhereUsedWithTodaysReplacement)
{
    const QList<TekiyouRowList> lists = whereUsed({"1104154G10", "4412254G00", "1430054G30"});
    // The head gasket: every catalogue of A1 and A2 but the hidden one, the
    // second series as today's substitute.
    EXPECT_EQ(briefs(lists[0]), QStringList({"1201A1|202001|202306|01\n01|11041-54G11|" + k01,
                                             "1410C1|202201||01\n01|11041-54G11|" + k01,
                                             "1305B2|201801|202312|01\n01|11041-54G11|" + k01}));
    // EXPECT lets the test go on after a mismatch, so this stops it before lists[0][0] is read
    // from an empty list.
    ASSERT_FALSE(lists[0].isEmpty());
    EXPECT_EQ(lists[0][0].hinmei.trimmed(), QString::fromUtf8("ガスケット,シリンダヘッド"));
    EXPECT_EQ(lists[0][0].carName.trimmed(), QString::fromUtf8("アルファ"));
    // The pad kit: its two substitutes of kind 02 together.
    EXPECT_EQ(briefs(lists[1]), QStringList({"1201A1|202001||01\n01\n02|44122-54G01\n44122-54G90|" + k02First + "\n" + k02Next,
                                             "1305B2|201801|202312|01\n01\n02|44122-54G01\n44122-54G90|" + k02First
                                                 + "\n" + k02Next}));
    // The muffler: the current procurement part, not the one that ended in 2022.
    EXPECT_EQ(briefs(lists[2]), QStringList({"1201A1|202001||01\n01|14300-54G31|", "1410C1|202201||01\n01|14300-54G31|"}));

    // With the hidden catalogue; and before the gasket's substitute applied.
    EXPECT_EQ(whereUsed({"1104154G10"}, 1)[0].size(), 4);
    // The next call picks up the new date without a reset; the substitute found for 15 June 2024
    // does not yet apply on this day.
    qputenv("KALDOR_TODAY", "20230630");
    EXPECT_EQ(whereUsed({"1104154G10"})[0][0].replacementPartNo, QString());
}

TEST_F(Src6Demo, PartNumberListOfACode)
{
    const QStringList components{"A1", "A2"};
    HinbanItiranRowList rows;
    RemarksPairList remarks;
    ASSERT_TRUE(QEM_Hinbanitichan(&components, "44122", kOther, k01, k02First, k02Next, "1000", "000", "0", 0, false,
                                  &rows, &remarks));
    ASSERT_EQ(rows.size(), 2);
    ASSERT_EQ(remarks.size(), 2);
    EXPECT_EQ(rows[0].catalogCode, QString("1201A1"));
    EXPECT_EQ(rows[1].catalogCode, QString("1305B2"));
    // The cells are read across line by line: the third lines give k02Next, 44122-54G90 and
    // quantity 02, which is why lineCount is 3.
    EXPECT_EQ(rows[0].hinmeiCodeText, "44122 \n" + k02First + "\n" + k02Next);
    EXPECT_EQ(rows[0].partNoText, QString("44122-54G00\n44122-54G01\n44122-54G90"));
    EXPECT_EQ(rows[0].quantity, QString("01\n01\n02"));
    EXPECT_EQ(rows[0].period, QString("202001-"));
    // An end month goes on a second line behind a blank; without one the text stops at the dash,
    // as in rows[0].
    EXPECT_EQ(rows[1].period, QString("201801-\n 202312"));
    EXPECT_EQ(rows[0].lineCount, 3);
    EXPECT_EQ(rows[0].remarks, QString::fromUtf8("純正パッド　左右セット"));
    EXPECT_EQ(remarks[0].remarks1, QString::fromUtf8("純正パッド　左右セット"));
}

} // namespace
