// Prices and abbreviations of the demonstration catalogue: the domestic price
// file of the JP data set, PRICE3.D and KAKAKU.D of the overseas one.
#include "DemoInstall.h"

#include "qem_src4.h"

namespace {

TEST(Src4Demo, DomesticPricesAndAbbreviations)
{
    DemoInstall fx;
    ASSERT_TRUE(fx.ok) << "demonstration catalogue missing: " KALDOR_DEMO_DIR;
    QList<PriceRow> rows;
    ASSERT_TRUE(QEM_GetPriceList(QStringLiteral("1100154G00"), 1, rows, 4));
    EXPECT_EQ(errorCode(), 0);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].listPrice, QStringLiteral("00245000"));

    QList<QEM_PriceRec> lines;
    ASSERT_TRUE(QEM_GetPriceList2(QStringLiteral("0901F1"), QStringLiteral("44122 4412254G00  "), lines, QString()));
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].s2, QStringLiteral("00008800"));

    QString meaning;
    EXPECT_TRUE(QEM_GetRyakugo(QStringLiteral("*ABS"), &meaning));
    EXPECT_EQ(meaning, QStringLiteral("アンチロックブレーキシステム付車"));
}

TEST(Src4Demo, OverseasPricesFromBothFileForms)
{
    DemoInstall fx(DemoInstall::Area::EU);
    ASSERT_TRUE(fx.ok) << "demonstration catalogue missing: " KALDOR_DEMO_DIR;
    QList<PriceRow> rows;
    ASSERT_TRUE(QEM_GetPriceList(QStringLiteral("435120K010"), 3, rows, 1));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].listPrice.trimmed(), QStringLiteral("96.00"));
    EXPECT_EQ(rows[0].tradePrice.trimmed(), QStringLiteral("76.80"));
    EXPECT_EQ(rows[0].costPrice.trimmed(), QStringLiteral("57.60"));

    // The one-price form in the folder beside it.
    fx.editIni("PriceFileDrv=C:/VEDAZUV3/PRICE\r\n", "PriceFileDrv=C:/VEDAZUV3/PRICE1\r\n");
    rows.clear();
    ASSERT_TRUE(QEM_GetPriceList(QStringLiteral("435120K010"), 2, rows, 1));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].listPrice.trimmed(), QStringLiteral("96.00"));
    EXPECT_TRUE(rows[0].tradePrice.isEmpty());
    // PRICE3.D does not lie in that folder.
    EXPECT_FALSE(QEM_GetPriceList(QStringLiteral("435120K010"), 3, rows, 1));
    EXPECT_EQ(errorCode(), 1000);

    QString meaning;
    EXPECT_TRUE(QEM_GetRyakugo(QStringLiteral("LHD"), &meaning));
    EXPECT_EQ(meaning, QStringLiteral("LEFT HAND DRIVE"));
}

} // namespace
