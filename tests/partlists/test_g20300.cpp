// The part-number list G20300 opened from the business menu (F5).
#include "PartListsFixture.h"

#include "Table2.h"

#include <QFile>
#include <QLineEdit>

namespace {

// Exercises the search for part numbers by name code: the checks on the typed input, the hand-over
// from the part-name list, and the result table with its print file. Codes and names come back in
// two CommonData lists, and screenRestored reads them as a pair. The tests vary which of the two
// is empty to reach the different messages. F10 starts the look-up and F1 clears the screen for a
// new one.
class G20300Test : public PartListsFixture {
protected:
    void open()
    {
        startMenu();
        fkey("G10100", 5);
        ASSERT_EQ(current(), QStringLiteral("G20300"));
    }

    // The part-name list hands back as it does: a choice, nothing chosen or
    // nothing matched.
    void returnFromPartNames(const QStringList& codes, const QStringList& names)
    {
        CommonData::instance()->selectedNameCodes = codes;
        CommonData::instance()->selectedPartNames = names;
        screen("G20300")->getController()->screenRestored(QStringLiteral("G30710"));
        settle();
    }

    QLineEdit* edit(const char* name) const { return widget<QLineEdit>("G20300", name); }
};

TEST_F(G20300Test, TheInputIsCheckedBeforeThePartNameList)
{
    open();
    fkey("G20300", 10);
    EXPECT_EQ(message("G20300"), messageOf("ME203003"));
    // Two characters before the asterisk are refused with ME203002, while the three in ABC*
    // further down get past this check and reach the part-name list.
    QTest::keyClicks(edit("IN001"), "ab*");
    EXPECT_EQ(edit("IN001")->text(), QStringLiteral("AB*"));
    fkey("G20300", 10);
    EXPECT_EQ(message("G20300"), messageOf("ME203002"));

    edit("IN001")->setText(QStringLiteral("ABC*"));
    edit("IN002")->setText(QStringLiteral("ﾌﾞﾚｰｷ"));
    fkey("G20300", 10);
    EXPECT_TRUE(edit("IN002")->text().isEmpty());
    // No part-name code matches: the part-name list answers at once, empty.
    EXPECT_TRUE(CommonData::instance()->selectedNameCodes.isEmpty());
    EXPECT_TRUE(CommonData::instance()->selectedPartNames.isEmpty());
    EXPECT_EQ(message("G20300"), messageOf("ME203001"));
}

TEST_F(G20300Test, AChosenPartNameIsSearchedInEveryDataSet)
{
    open();
    returnFromPartNames({QStringLiteral("11041")}, {QStringLiteral("ｶﾞｽｹｯﾄ")});
    EXPECT_EQ(edit("IN001")->text(), QStringLiteral("11041"));
    Table2* t = widget<Table2>("G20300", "table1");
    ASSERT_GT(t->numRows(), 0) << message("G20300").toStdString();
    EXPECT_EQ(message("G20300"), messageOf("MG203002"));
    EXPECT_EQ(t->text(0, 0), QStringLiteral("01"));
    EXPECT_FALSE(t->text(0, 3).isEmpty());
    EXPECT_FALSE(edit("IN001")->isEnabled());

    screen("G20300")->getController()->menuEvent(54);
    QFile prn(fx.path(QStringLiteral("kaldor/TEMP/G20300.PRN")));
    ASSERT_TRUE(prn.open(QIODevice::ReadOnly));
    const QByteArray content = prn.readAll();
    // The first line after the list tag begins with the code that was searched for.
    EXPECT_TRUE(content.contains("<list>\n11041"));
    EXPECT_TRUE(content.endsWith("</list>"));

    // F1 empties the table and unlocks the code field that the search had locked.
    fkey("G20300", 1);
    EXPECT_EQ(t->numRows(), 0);
    EXPECT_TRUE(edit("IN001")->isEnabled());
}

TEST_F(G20300Test, NothingChosenOrNothingMatched)
{
    open();
    edit("IN002")->setText(QStringLiteral("ﾌﾞﾚｰｷ"));
    returnFromPartNames({}, {});
    EXPECT_EQ(message("G20300"), messageOf("ME203001"));
    // A code without any name gives MG203000, unlike two empty lists, which give ME203001.
    returnFromPartNames({QStringLiteral("ZZZZZ")}, {});
    EXPECT_EQ(message("G20300"), messageOf("MG203000"));
    // With both code and name present the search really runs, finds no part numbers and ends in
    // ME203001.
    returnFromPartNames({QStringLiteral("ZZZZZ")}, {QStringLiteral("ﾅｲ")});
    EXPECT_EQ(widget<Table2>("G20300", "table1")->numRows(), 0);
    EXPECT_EQ(message("G20300"), messageOf("ME203001"));
}

TEST_F(G20300Test, ThePartNameIsCutTo60Bytes)
{
    open();
    // Katakana U+30A2 takes two bytes in Shift-JIS, so 31 of them make 62 bytes and the field
    // keeps 30, which is exactly 60.
    edit("IN002")->setText(QString(31, QChar(0x30A2)));
    EXPECT_EQ(edit("IN002")->text(), QString(30, QChar(0x30A2)));
}

} // namespace
