// The first-generation catalogue 0901F1 of the demonstration catalogue: its
// part lines and part list with remarks, switch-overs, prices and dealer parts.
#include "DemoInstall.h"

#include "FirstGen.h"
#include "qem_src2.h"

namespace {

const QString kCat = QStringLiteral("0901F1");

class FirstGenDemo : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fx.ok) << "demonstration catalogue missing: " KALDOR_DEMO_DIR;
        QEM_GetHinmeiClear();
    }
    DemoInstall fx;
};

TEST_F(FirstGenDemo, PartLinesAndTheirTable)
{
    QStringList inputs{QStringLiteral("11001"), QStringLiteral("11041"), QStringLiteral("44122"),
                       QStringLiteral("4412254G90")};
    QStringList quantities{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("  "), QStringLiteral("1")};
    QEM_PartLineList input;
    ASSERT_TRUE(QEM_HinbanKensaku(kCat, QString(), QString(), &inputs, &quantities, &input.lines, false));
    EXPECT_EQ(errorCode(), 0);
    ASSERT_EQ(input.lines.size(), 5);
    for (const QEM_PartLineRec& l : input.lines)
        EXPECT_EQ(l.bytes(218, 3), QByteArray("130"));
    EXPECT_EQ(input.lines[0].text(126, 60).trimmed(), QStringLiteral("シリンダブロックASSY"));
    EXPECT_EQ(input.lines[1].bytes(25, 12), QByteArray("201001201212"));
    EXPECT_EQ(input.lines[2].bytes(25, 12), QByteArray("201301999999"));

    QStringList flat;
    QEM_PartLineList records;
    ASSERT_TRUE(QEM_ListHinban(flat, input, records, QStringLiteral("1"), 3, true, true, true, false, 0, false,
                               false, 0, kCat, QString(), QStringLiteral("G30400"), QStringLiteral("KA10"),
                               QString(), QStringLiteral("補"), QStringLiteral("〃"), QStringLiteral("BRAXI"),
                               QStringLiteral("品番指定"), QString(), QStringLiteral("切替なし"),
                               QStringLiteral("新:"), QStringLiteral("旧:"), QStringLiteral("価格設定"),
                               QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")));
    EXPECT_EQ(errorCode(), 0);
    ASSERT_EQ(flat.size() % 13, 0);
    QList<QStringList> rows;
    for (int i = 0; i < flat.size(); i += 13)
        rows << flat.mid(i, 13);
    QStringList types;
    for (const QStringList& r : rows)
        types << r[0];
    // Dealer parts follow the cylinder block and the pad kit.
    EXPECT_EQ(types, (QStringList{"1", "3", "1", "1", "1", "3", "4"}));

    EXPECT_EQ(rows[0][6], QStringLiteral("11001-54G00"));
    EXPECT_EQ(rows[0][4], QStringLiteral("11001 \n価格設定"));   // a price of its own
    EXPECT_EQ(rows[0][10], QStringLiteral("エンジン本体"));
    EXPECT_EQ(rows[1][6], QStringLiteral("DLR-A001"));
    EXPECT_TRUE(rows[1][10].startsWith(QStringLiteral("シリンダブロック")));
    // The gaskets: the old one until 2012-12 with the note of the second key,
    // the new one with the note of the first; both with the two paragraphs of
    // their remark.
    EXPECT_EQ(rows[2][8], QStringLiteral("201001-\n 201212"));
    EXPECT_TRUE(rows[2][9].contains(QStringLiteral("\n旧:KA10    - 1012000 -KA10-101200\n0"))) << rows[2][9].toStdString();
    EXPECT_TRUE(rows[3][9].contains(QStringLiteral("\n新:KA10    - 1012001 KA10-1012001"))) << rows[3][9].toStdString();
    EXPECT_EQ(rows[2][10], QStringLiteral("フレームNo.による切替あり\n*ABS 付車は別設定"));
    EXPECT_EQ(rows[6][9], QStringLiteral("品番指定"));

    // The table again from the line records.
    QStringList again;
    QEM_PartLineList copies, out;
    ASSERT_TRUE(QEM_LoadHinbanData(again, records, copies, out, QStringLiteral("1"), true, true, true, false, 0,
                                   false, false, kCat, QString(), QStringLiteral("KA10"), QString(),
                                   QStringLiteral("補"), QStringLiteral("〃"), QStringLiteral("BRAXI"),
                                   QStringLiteral("品番指定"), QString(), QStringLiteral("切替なし"),
                                   QStringLiteral("新:"), QStringLiteral("旧:"), QStringLiteral("価格設定"),
                                   QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), false));
    ASSERT_EQ(again.size(), flat.size());
    // Rebuilt dealer-parts rows take their texts from the first record of
    // their dealer number (DLR-B001 serves two parts): only the other
    // columns are compared for them.
    for (int r = 0; r < rows.size(); ++r) {
        const int n = rows[r][0] == QLatin1String("3") ? 3 : 6;
        EXPECT_EQ(again.mid(r * 13 + 7, n), flat.mid(r * 13 + 7, n)) << "row " << r;
    }
    EXPECT_TRUE(copies.lines.isEmpty());
    EXPECT_EQ(out.lines.size(), records.lines.size());
}

TEST_F(FirstGenDemo, PartNumbersFromAStartMonth)
{
    QList<QEM_HinbanListRec> out;
    ASSERT_TRUE(QEM_GetHinbanList(kCat, QString(), 3, QStringLiteral("201301"), &out, QString()));
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].hinban().trimmed(), QStringLiteral("1104154G10"));
    EXPECT_EQ(out[0].kirikaeKey1(), QStringLiteral("K001"));
}

} // namespace
