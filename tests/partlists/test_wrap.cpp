// Row numbers and the wrapping of long texts for cells and print columns.
#include "PartListCommon.h"

#include "G20200Ctrl.h"
#include "G20300Ctrl.h"

#include <QFont>
#include <gtest/gtest.h>

namespace {

// Pins down the text helpers of the part lists by comparing fixed inputs with the exact strings
// expected. The first three tests cover row numbers and the two wrapping functions, which treat
// the overflowing character differently: the print wrap keeps it on the line, the cell wrap moves
// it to the next. The last two call static functions of the G20200 and G20300 controllers, so no
// screen is opened. The tests share no state and can run in any order.
TEST(PartLists, RowNumbersRunFrom01To99ThenWrap)
{
    EXPECT_EQ(partlists::rowNumberText(0), QStringLiteral("01"));
    EXPECT_EQ(partlists::rowNumberText(98), QStringLiteral("99"));
    // The number is index plus one, cut to two digits: index 99 gives 100 and shows as 00, index
    // 100 starts again at 01.
    EXPECT_EQ(partlists::rowNumberText(99), QStringLiteral("00"));
    EXPECT_EQ(partlists::rowNumberText(100), QStringLiteral("01"));
}

TEST(PartLists, PrintWrapBreaksAfterTheOverflowingCharacterOrAfterTheLastBlank)
{
    const QString letters80(80, QLatin1Char('X'));
    // The limit counts half-width columns, and a full-width letter takes two. With limit 4, the
    // third full-width letter brings the line to 6 and the break follows it; with only three
    // letters nothing is left to move down, so no newline is added. In the last case the empty
    // line and the closing newline disappear.
    struct Case {
        QString text;
        int limit;
        bool blanks;
        QString wrapped;
    } cases[] = {
        {QStringLiteral("ABCDEFGHIJ"), 4, false, QStringLiteral("ABCDE\nFGHIJ")},
        {QStringLiteral("AB CDEFG"), 4, false, QStringLiteral("AB CD\nEFG")},
        {QStringLiteral("AB CDEFG"), 4, true, QStringLiteral("AB \nCDEFG")},
        // A blank early, then 80 letters: once after the blank, then after
        // every 70th letter; the blank of the earlier line is not used again.
        {QStringLiteral("AB ") + letters80, 69, true,
         QStringLiteral("AB \n") + QString(70, QLatin1Char('X')) + QStringLiteral("\n") + QString(10, QLatin1Char('X'))},
        {QStringLiteral("ＡＢＣ"), 4, false, QStringLiteral("ＡＢＣ")},
        {QStringLiteral("ＡＢＣＤ"), 4, false, QStringLiteral("ＡＢＣ\nＤ")},
        {QStringLiteral("one\n\ntwo\n"), 10, false, QStringLiteral("one\ntwo")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(partlists::wrapPrint(c.text, c.limit, c.blanks), c.wrapped) << c.text.toStdString();
    EXPECT_EQ(partlists::splitLines(QStringLiteral("a\nb\n")), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
}

TEST(PartLists, CellWrapBreaksBeforeTheOverflowingCharacterOrAtABlank)
{
    // The width of 10000 leaves room for these short texts, so the character limit alone decides.
    // Breaking at a blank drops the blank, while a comma, allowed by the last flag, stays at the
    // end of its line.
    const QFont font;
    EXPECT_EQ(partlists::wrapCell(QStringLiteral("ABCDEFGH"), font, 10000, 4, false), QStringLiteral("ABCD\nEFGH"));
    EXPECT_EQ(partlists::wrapCell(QStringLiteral("AB CDEFG"), font, 10000, 4, true), QStringLiteral("AB\nCDEF\nG"));
    EXPECT_EQ(partlists::wrapCell(QStringLiteral("AB,CDEFG"), font, 10000, 4, true, true), QStringLiteral("AB,\nCDEF\nG"));
    EXPECT_EQ(partlists::wrapCell(QStringLiteral("short"), font, 10000, 65536, false), QStringLiteral("short"));
}

TEST(PartLists, PartNumbersAndPeriodsInDisplayForm)
{
    // A dash appears only when characters follow it: trailing blanks are dropped first, and five
    // characters alone get none.
    EXPECT_EQ(G20200Ctrl::displayPartNo(QStringLiteral("1104154G10AB")), QStringLiteral("11041-54G10-AB"));
    EXPECT_EQ(G20200Ctrl::displayPartNo(QStringLiteral("1234567     ")), QStringLiteral("12345-67"));
    EXPECT_EQ(G20200Ctrl::displayPartNo(QStringLiteral("12345")), QStringLiteral("12345"));
    // An end of 999999 is left out, so that the period stays open after the dash.
    EXPECT_EQ(G20200Ctrl::displayPeriod(QStringLiteral("202301"), QStringLiteral("999999")), QStringLiteral("202301-"));
    EXPECT_EQ(G20200Ctrl::displayPeriod(QStringLiteral("202301"), QStringLiteral("202306")),
              QStringLiteral("202301-\n 202306"));
}

TEST(PartLists, PartNameCodesNeedFiveCharactersOrFourEndingInAStar)
{
    // The star lowers the minimum by one: ABC* passes with four characters, ABCD does not.
    for (const char* ok : {"ABC*", "ABCDE", "ABCD*"})
        EXPECT_TRUE(G20300Ctrl::isAcceptedCode(QLatin1String(ok))) << ok;
    for (const char* refused : {"AB*", "ABCD", "A"})
        EXPECT_FALSE(G20300Ctrl::isAcceptedCode(QLatin1String(refused))) << refused;
}

} // namespace
