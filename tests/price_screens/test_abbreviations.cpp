// The abbreviation search G80100 on the demonstration abbreviation files:
// the hand-over scan, the manual look-up, the 99-row limit and the rules
// of key narrowing, half-width conversion and meaning wrap.
#include "ScreenFixture.h"

#include "G80100.h"
#include "G80100Ctrl.h"

#include "Table2.h"

#include "CommonData.h"

#include <QFont>

namespace {

// Each test calls open() first: until then ctrl and ui are null, and type() and row() work through
// ui.
class G80100Test : public ScreenFixture {
protected:
    // The remarks go into CommonData before gotoscreen(), because the screen scans them while it
    // opens; set later, they would list nothing. An empty string stands for opening without a
    // hand-over.
    void open(DemoInstall::Area area, const QString& remarks = QString())
    {
        install(area);
        CommonData::instance()->remarksText = remarks;
        menu->getController()->gotoscreen(QStringLiteral("G80100"), 0, 0);
        window = app->getScreen(QStringLiteral("G80100"));
        ASSERT_NE(window, nullptr);
        InputGrab::end();
        ctrl = qobject_cast<G80100Ctrl*>(window->getController());
        ASSERT_NE(ctrl, nullptr);
        ui = qobject_cast<G80100*>(ctrl->form());
    }
    // click() runs the search before it returns, so a test can check rows and message straight
    // afterwards.
    void type(const char* abbreviation)
    {
        ui->IN001->clear();
        ui->IN001->setText(QLatin1String(abbreviation));
        ui->BT001->click();
    }
    // Row number, abbreviation and meaning, in column order.
    QStringList row(int r) const
    {
        return {ui->table1->text(r, 0), ui->table1->text(r, 1), ui->table1->text(r, 2)};
    }

    G80100Ctrl* ctrl = nullptr;
    G80100* ui = nullptr;
};

} // namespace

TEST(AbbreviationRules, NarrowingHalfWidthAndWrap)
{
    // The order of the keys decides. "ABS" leaves both ABS and ABSX as candidates, the next
    // character fits neither, and the first one in the list is expected: ABS here, ABSX in the
    // reversed list.
    const QVector<QString> ordered{QStringLiteral("AB"), QStringLiteral("ABS"), QStringLiteral("ABSX")};
    EXPECT_EQ(G80100Ctrl::narrowByPrefix(QStringLiteral("ABS装着"), ordered), QStringLiteral("ABS"));
    const QVector<QString> reversed{QStringLiteral("ABSX"), QStringLiteral("ABS")};
    EXPECT_EQ(G80100Ctrl::narrowByPrefix(QStringLiteral("ABS装着"), reversed), QStringLiteral("ABSX"));
    EXPECT_EQ(G80100Ctrl::narrowByPrefix(QStringLiteral("ZZ"), ordered), QString());
    // The result need not be a prefix of the text: "A" fits all three keys, "AC" none, so the
    // first key, AB, remains.
    EXPECT_EQ(G80100Ctrl::narrowByPrefix(QStringLiteral("AC"), ordered), QStringLiteral("AB"));

    // The wide blank becomes a plain one, while 付, which has no half-width form, stays.
    EXPECT_EQ(G80100Ctrl::toHalfWidth(QStringLiteral("＊ＡＢＳ　付！～")), QStringLiteral("*ABS 付!~"));

    const QFont font(QStringLiteral("ＭＳ ゴシック"), 12);
    EXPECT_EQ(G80100Ctrl::wrapMeaning(QStringLiteral("ONE;TWO"), 41, 310, font, true), QStringLiteral("ONE\nTWO"));
    // Empty parts between or after semicolons give no blank lines.
    EXPECT_EQ(G80100Ctrl::wrapMeaning(QStringLiteral("A;;B;"), 41, 310, font, true), QStringLiteral("A\nB"));
    // By bytes: at a blank with the flag, before the overflowing character without.
    EXPECT_EQ(G80100Ctrl::wrapMeaning(QStringLiteral("AAAA BBBB"), 6, 1000, font, true), QStringLiteral("AAAA\nBBBB"));
    EXPECT_EQ(G80100Ctrl::wrapMeaning(QStringLiteral("AAAA BBBB"), 6, 1000, font, false),
              QStringLiteral("AAAA B\nBBB"));
    // A double-byte character counts two bytes.
    EXPECT_EQ(G80100Ctrl::wrapMeaning(QStringLiteral("四輪駆動車"), 4, 1000, font, false),
              QStringLiteral("四輪\n駆動\n車"));
}

TEST_F(G80100Test, HandOverListsEachAbbreviationOnce)
{
    // ABS arrives in full-width form and again as *abs but gets one row. The 12V- and 24V-
    // entries, written with different hyphens, add none, nor does the unknown ZZZ.
    open(DemoInstall::Area::JP,
         QStringLiteral("＊ＡＢＳ付車 *4WD; *abs *12V-A/T *24V‐M/T *ZZZ"));
    // The hand-over is used up by the scan.
    EXPECT_TRUE(CommonData::instance()->remarksText.isEmpty());
    ASSERT_EQ(ui->table1->numRows(), 2);
    EXPECT_EQ(row(0), QStringList({"01", "ABS", "アンチロックブレーキシステム付車"}));
    EXPECT_EQ(row(1), QStringList({"02", "4WD", "四輪駆動車"}));
    EXPECT_EQ(message(), text("MG801002"));
    EXPECT_TRUE(ui->table1->isEnabled());
    shot("G80100");

    // Manual look-ups add rows; typing is upper-cased; "*" is dropped.
    type("*a/t");
    ASSERT_EQ(ui->table1->numRows(), 3);
    EXPECT_EQ(row(2), QStringList({"03", "A/T", "オートマチックトランスミッション車"}));
    EXPECT_TRUE(ui->IN001->text().isEmpty());
    type("m/t");
    EXPECT_EQ(row(3).at(1), QStringLiteral("M/T"));
    type("QQQ");
    EXPECT_EQ(message(), text("ME801002"));
    EXPECT_EQ(ui->IN001->text(), QStringLiteral("QQQ"));
    // A failed look-up keeps its text, so the field must be emptied to reach the message for
    // missing input.
    ui->IN001->clear();
    ctrl->fkeyEvent(6);
    EXPECT_EQ(message(), text("ME801001"));

    ctrl->fkeyEvent(1);
    EXPECT_EQ(ui->table1->numRows(), 0);
    EXPECT_FALSE(ui->table1->isEnabled());
    EXPECT_TRUE(ctrl->found().isEmpty());
}

TEST_F(G80100Test, NoHandOverAndTheRowLimit)
{
    open(DemoInstall::Area::EU);
    EXPECT_EQ(ui->table1->numRows(), 0);
    EXPECT_EQ(message(), text("MG801001"));
    EXPECT_EQ(ctrl->keys(), QVector<QString>({"4WD", "A/T", "ABS", "LHD"}));
    type("lhd");
    ASSERT_EQ(ui->table1->numRows(), 1);
    EXPECT_EQ(row(0), QStringList({"01", "LHD", "LEFT HAND DRIVE"}));
    // The LHD row counts as the first, so 98 more make 99. Unlike the hand-over, manual look-ups
    // may repeat an abbreviation.
    for (int i = 1; i < G80100Ctrl::maxRows; ++i)
        type("4WD");
    EXPECT_EQ(ui->table1->numRows(), 99);
    EXPECT_EQ(ui->table1->text(98, 0), QStringLiteral("99"));
    // ABS is a known key, so only the full table can cause the refusal.
    type("ABS");
    EXPECT_EQ(message(), text("ME801003"));
    EXPECT_EQ(ui->table1->numRows(), 99);
}
