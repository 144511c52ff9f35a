// The accessory part numbers G70500: reached from the accessory selection
// through the selected accessories on the demonstration car PKA10A, and
// opened on hand-overs of its own for the awkward part numbers of GAMMA
// (PKC30G), the order list, the dealer links and the component requests.
#include "AccessoryFixture.h"

#include "AccessoryParts.h"
#include "AccessoryScreens.h"
#include "G70300Ctrl.h"
#include "G70500Ctrl.h"
#include "YouhinCellWidget.h"
#include "YouhinTable.h"

#include "ButtonBar.h"
#include "Fonts.h"
#include "MenuBar.h"
#include "Qt3Table.h"
#include "ShellEnv.h"

#include "CSVReader.h"
#include "EnvSettings.h"

#include <QAction>
#include <QFile>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

void chooseCar(const char* code, const char* model = "")
{
    CommonData* d = CommonData::instance();
    d->accessoryCarList.clear();
    TextRecord<4> car;
    car.text[0] = QLatin1String(code);
    car.text[1] = qstrcmp(code, "PKC30G") == 0 ? u("ガンマ") : u("アルファ");
    car.text[2] = QStringLiteral("202101");
    car.text[3] = QStringLiteral("-");
    d->accessoryCarList << car;
    d->accessoryDataset = QStringLiteral("Y1");
    d->accessoryGradeList.clear();
    d->accessoryModelKey = QLatin1String(model);
    d->accessoryOrderList.clear();
    d->componentRequestList.clear();
    d->componentResultList.clear();
}

AccessoryOrderLine componentLine(const char* partNo, const char* component, const char* quantity)
{
    AccessoryOrderLine l;
    l.partNumber = QLatin1String(partNo);
    l.partName = u("ナビゲーション");
    l.kind = u("メモリー");
    l.componentNumber = QLatin1String(component);
    l.componentName = u("取付ブラケット");
    l.quantity = QLatin1String(quantity);
    return l;
}

QStringList orderLines()
{
    QStringList out;
    for (const AccessoryOrderLine& l : CommonData::instance()->accessoryOrderList)
        out << QStringList{l.partNumber, l.partName, l.kind, l.componentNumber, l.componentName, l.tsuikoCode,
                           l.price, l.quantity}
                   .join(QLatin1Char('|'));
    return out;
}

class PartNumbers : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(a.started); }
    // Opens the list on accessories made here (the selection screen's table
    // owns them otherwise): (number, single-item flag) each.
    G70500Ctrl* openOn(std::initializer_list<std::pair<const char*, const char*>> entries)
    {
        CommonData* d = CommonData::instance();
        d->selectedAccessories.clear();
        for (const auto& e : entries) {
            auto def = std::make_unique<CYouhinImageDef>();
            def->no = QLatin1String(e.first);
            def->tanpin = QLatin1String(e.second);
            owned.push_back(std::move(def));
            d->selectedAccessories << owned.back().get();
        }
        c = qobject_cast<G70500Ctrl*>(a.open("G70500"));
        t = c ? c->table() : nullptr;
        return c;
    }
    // The system kind of the environment: SystemKBN 2 the RUX link (kind
    // 1), 3 the WEX link (kind 2).
    static void systemKbn(const char* value)
    {
        ShellEnv::settings()->setValue(QStringLiteral("SystemKBN"), QLatin1String(value), QStringLiteral("ENVSET"), true);
    }
    void clickRow(int row)
    {
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(t->item(row, 2)).center());
        AccessoryScreens::settle();
    }
    QList<int> marked() const
    {
        QList<int> rows = c->getSpecialTableHandler(t)->selectedRows;
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    QByteArray work(const char* name) const
    {
        QFile f(a.demo.path(QStringLiteral("../WORK/") + QLatin1String(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void writeWork(const char* name, const QByteArray& bytes) const
    {
        QFile f(a.demo.path(QStringLiteral("../WORK/") + QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static int lineHeight() { return QFontMetrics(Fonts::listFont()).height(); }
    // A designed column width as it shows: the framework scales the forms
    // of a small screen (the offscreen one is) down by 25/32.
    static int shown(int width) { return Fonts::isSmallScreen() ? int(width * 0.78125) : width; }
    QStringList heads() const
    {
        QStringList out;
        for (int col = 0; col < t->columnCount(); ++col)
            out << t->horizontalHeaderItem(col)->text();
        return out;
    }
    QString guidance() const { return AccessoryScreens::text("MG705000"); }
    QString notAvailable(const char* id) const
    {
        return WindowBase::fillMessage(AccessoryScreens::text("MG101001"), QLatin1String(id), QString(), QString(),
                                       QString());
    }

    AccessoryScreens a;
    std::vector<std::unique_ptr<CYouhinImageDef>> owned;
    G70500Ctrl* c = nullptr;
    Table2* t = nullptr;
};

QByteArray golden(const char* name)
{
    QFile f(QStringLiteral(KALDOR_TEST_DATA_DIR "/accessory/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no golden file>");
}

} // namespace

// The clerk's way: two pictures and a set marked on the selection, F9 to
// the selected accessories, F10 to the part numbers.
TEST_F(PartNumbers, TheMarkedAccessoriesListTheirPartNumbersWithTheGradeOfTheModel)
{
    chooseCar("PKA10A", "KA10-ABCDF");
    auto* sel = qobject_cast<G70300Ctrl*>(a.open("G70300"));
    ASSERT_NE(sel, nullptr);
    for (int k : {0, 2})
        QTest::mouseClick(sel->pictureTable()->cell(k)->widget(), Qt::LeftButton);
    AccessoryScreens::settle();
    a.fkey("G70300", 3);
    QTest::mouseClick(sel->pictureTable()->cell(0)->widget(), Qt::LeftButton);
    AccessoryScreens::settle();
    a.fkey("G70300", 9);
    ASSERT_EQ(a.front(), QStringLiteral("G70400"));
    a.fkey("G70400", 10);
    ASSERT_EQ(a.front(), QStringLiteral("G70500"));
    c = qobject_cast<G70500Ctrl*>(a.demo.controller(QStringLiteral("G70500")));
    ASSERT_NE(c, nullptr);
    t = c->table();

    EXPECT_EQ(a.w<QLabel>("G70500", "LB001_NOBG")->text(), u("<　アルファ　202101　～　-　>"));
    EXPECT_EQ(a.message("G70500"), guidance());
    EXPECT_EQ(heads(), QStringList({u("区\n分"), u("No."), u("品目名"), u("種類"), u("品番"), u("色"),
                                    u("追工\n価格\n取付時間"), u("　"), u("構成\n部品"), "X", "G", "Z", u("備考")}));
    // The single items in the list's order, then the set.
    EXPECT_EQ(AccessoryScreens::column(t, 0), QStringList({"", "", "", u("セ")}));
    EXPECT_EQ(AccessoryScreens::column(t, 4),
              QStringList({"08210-54G10", "08210-54G20", "08545-54G30", "08200-54G00"}));
    EXPECT_EQ(t->text(0, 6), QStringLiteral("T101    \n24000\n0.2"));
    EXPECT_EQ(AccessoryScreens::column(t, 9), QStringList({u("○"), u("○"), "", u("○")}));
    EXPECT_EQ(t->text(2, 12), u("取付キット別"));
    // Only the part with a component list has the button.
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(t->cellWidget(r, 8) != nullptr, r == 2) << r;
    EXPECT_EQ(t->cellWidget(2, 8)->objectName(), QStringLiteral("BT2"));
    EXPECT_EQ(t->rowHeight(0), lineHeight() * 3 + 5);
    // The kind column is as designed, or as wide as its two-line heading
    // needs where the design is narrower.
    EXPECT_EQ(t->columnWidth(0), std::max(shown(18), Qt3Table::headingWidth(t->horizontalHeader(), 0)));
    EXPECT_EQ(t->columnWidth(9), shown(21));
    EXPECT_EQ(t->columnWidth(12), shown(Fonts::isSmallScreen() ? 149 + 241 - 60 : 149 + 9 * 21));

    // The model's grade G (the second grade column) is the highlighted one.
    ASSERT_EQ(CommonData::instance()->accessoryGradeList.size(), 1);
    EXPECT_EQ(CommonData::instance()->accessoryGradeList.first().text[0], QStringLiteral("G"));
    EXPECT_EQ(t->item(0, 10)->background().color(), QColor(Qt::yellow));
    EXPECT_NE(t->item(0, 9)->background().color(), QColor(Qt::yellow));
    // Two head lines: 2WD over the first two grades, then CVT, MT and AT.
    EXPECT_EQ(c->headLines(), 2);
    EXPECT_EQ(c->gradeTips(), QStringList({"2WD CVT ", "2WD MT ", "4WD AT "}));
    ASSERT_NE(c->gradeTooltip(), nullptr);
    const QRect grade = t->visualItemRect(t->item(1, 11));
    EXPECT_TRUE(c->gradeTooltip()->maybeTip(grade.center()));
    EXPECT_EQ(c->gradeTooltip()->lastTipText(), QStringLiteral("4WD AT "));
    EXPECT_FALSE(c->gradeTooltip()->maybeTip(t->visualItemRect(t->item(1, 4)).center()));

    // Without a WEX or RUX set-up F5 has no label and does nothing.
    ButtonBar* bar = a.demo.screen(QStringLiteral("G70500"))->getButtonBar();
    EXPECT_FALSE(bar->getButton(5)->isEnabled());
    EXPECT_EQ(c->getMenuBar()->itemAction(7, 16), nullptr);

    // F11: another full model code; its grade Z is highlighted on return.
    a.fkey("G70500", 11);
    ASSERT_EQ(a.front(), QStringLiteral("G70110"));
    Table2* models = a.w<Table2>("G70110", "table1");
    SpecialTableHandler* h = a.demo.controller(QStringLiteral("G70110"))->getSpecialTableHandler(models);
    h->unselectRow(1);
    h->selectRow(2);
    a.fkey("G70110", 10);
    ASSERT_EQ(a.front(), QStringLiteral("G70500"));
    EXPECT_EQ(t->item(3, 11)->background().color(), QColor(Qt::yellow));
    EXPECT_NE(t->item(3, 10)->background().color(), QColor(Qt::yellow));
    // From the first highlight on, a mark aligns by whether it reads as a number.
    EXPECT_EQ(t->item(0, 9)->data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));

    // Escape empties the order list on the way back.
    CommonData::instance()->accessoryOrderList.append(componentLine("08545-54G30", "08545-54G32", "2"));
    QTest::keyClick(t, Qt::Key_Escape);
    AccessoryScreens::settle();
    EXPECT_EQ(a.front(), QStringLiteral("G70400"));
    EXPECT_TRUE(CommonData::instance()->accessoryOrderList.isEmpty());
}

// GAMMA's grade marks of two characters widen both grade columns; the
// remarks give the width back, and each row grows only when its own remarks
// need more lines than it had.
TEST_F(PartNumbers, WideGradeMarksNarrowTheRemarksAndEachRowKeepsItsOwnHeight)
{
    chooseCar("PKC30G", "KC30-GH2");
    ASSERT_NE(openOn({{"1", "1"}, {"2", "1"}}), nullptr);
    ASSERT_EQ(t->rowCount(), 3);   // the roof rack has no part numbers
    EXPECT_EQ(c->gradeCount(), 2);
    EXPECT_EQ(t->columnWidth(9), shown(35));
    EXPECT_EQ(t->columnWidth(10), shown(35));
    const int remarks = (Fonts::isSmallScreen() ? 149 + 241 - 40 : 149 + 10 * 21) + 42 - 70;
    EXPECT_EQ(t->columnWidth(11), shown(remarks));
    // Broken at 38 characters the first remark took four lines, at 37 it
    // takes five: that row grows. The last row has six lines of its own.
    EXPECT_EQ(t->text(0, 11).count(QLatin1Char('\n')) + 1, 5);
    EXPECT_EQ(t->rowHeight(0), lineHeight() * 5 + 5);
    EXPECT_EQ(t->rowHeight(2), lineHeight() * 6 + 5);
    // The second row's ten-digit price may be wider than its column in the
    // table's font: then it shows broken further, and the row is high
    // enough for every line it shows.
    EXPECT_EQ(t->text(1, 6), QStringLiteral("G102    \n1234567890\n0.2"));
    int shownLines = 0;
    for (int col = 0; col < t->columnCount(); ++col)
        shownLines = qMax(shownLines, int(t->shownText(1, col).count(QLatin1Char('\n'))) + 1);
    EXPECT_GE(t->rowHeight(1), lineHeight() * 3 + 5);
    EXPECT_GE(t->rowHeight(1) - 1, shownLines * QFontMetrics(t->font()).lineSpacing());

    // The head cells that do not fit the one head line are dropped.
    EXPECT_EQ(c->headLines(), 1);
    EXPECT_EQ(c->gradeTips(), QStringList({u("バケット "), "4WD "}));
    EXPECT_EQ(t->item(0, 10)->background().color(), QColor(Qt::yellow));
}

TEST_F(PartNumbers, ATenDigitPriceIsRefusedAndNothingIsOrdered)
{
    chooseCar("PKC30G");
    ASSERT_NE(openOn({{"1", "1"}}), nullptr);
    clickRow(0);
    clickRow(1);
    a.fkey("G70500", 3);
    EXPECT_EQ(a.message("G70500"), WindowBase::fillMessage(AccessoryScreens::text("ME705001"),
                                                            QStringLiteral("08210-66G20"),
                                                            QStringLiteral("1234567890"), QString(), QString()));
    EXPECT_TRUE(CommonData::instance()->accessoryOrderList.isEmpty());
    EXPECT_EQ(a.front(), QStringLiteral("G70500"));
    // Without that row the order goes on (to the memo, not in this build).
    clickRow(1);
    a.fkey("G70500", 3);
    EXPECT_EQ(orderLines(), QStringList{u("08210-66G10|フロアマット||||G101|21,000|1")});
}

// F3 makes part lines of the marked rows; the return from the memo takes
// them away again, the component lines stay.
TEST_F(PartNumbers, TheOrderMemoGetsEachMarkedPartOnceAndTheComponentLinesStay)
{
    chooseCar("PKA10A");
    ASSERT_NE(openOn({{"1", "1"}, {"4", "1"}, {"10", "1"}}), nullptr);
    a.fkey("G70500", 3);
    EXPECT_EQ(a.message("G70500"), AccessoryScreens::text("ME600001"));

    CommonData* d = CommonData::instance();
    d->accessoryOrderList.append(componentLine("08545-54G30", "08545-54G32", "2"));
    clickRow(3);
    clickRow(0);
    clickRow(2);
    EXPECT_EQ(marked(), QList<int>({0, 2, 3}));
    const QStringList expected = {
        u("08545-54G30|ナビゲーション|メモリー|08545-54G32|取付ブラケット|||2"),
        u("08210-54G10|フロアマット|デラックス|||T101|24,000|1"),
        u("08800-54G15|アルミホイール|15インチ|||T401|1,234,567|1"),
        u("08290-54G00|ラゲッジネット|||||0|1"),
    };
    for (int round = 0; round < 2; ++round) {
        // The menu item does what F3 does.
        c->menuEvent(15);
        AccessoryScreens::settle();
        EXPECT_EQ(orderLines(), expected) << round;
        if (a.front() == QStringLiteral("G70900"))
            a.demo.app()->prevscreen(0);
        else
            c->screenRestored(QStringLiteral("G70900"));
        AccessoryScreens::settle();
        EXPECT_EQ(orderLines(), expected.mid(0, 1)) << round;
        EXPECT_EQ(marked(), QList<int>({0, 2, 3})) << round;
    }

    // F1 clears the marks, the order list and the component marks.
    ComponentResult ordered;
    ordered.row = QStringLiteral("1");
    ordered.flag = QStringLiteral("TRUE");
    d->componentResultList << ordered;
    c->screenRestored(QStringLiteral("G70600"));
    ASSERT_EQ(t->text(1, 7), u("●"));
    a.fkey("G70500", 1);
    EXPECT_TRUE(marked().isEmpty());
    EXPECT_TRUE(d->accessoryOrderList.isEmpty());
    EXPECT_EQ(AccessoryScreens::column(t, 7), QStringList({"", "", "", ""}));
    EXPECT_EQ(a.message("G70500"), guidance());
}

// The component button asks G70600 for the part's components; its answer
// sets or clears the row's mark.
TEST_F(PartNumbers, TheComponentButtonAsksForThePartAndTheAnswerMarksTheRow)
{
    chooseCar("PKA10A");
    ASSERT_NE(openOn({{"1", "1"}, {"3", "1"}, {"8", "1"}}), nullptr);
    ASSERT_EQ(AccessoryScreens::column(t, 4), QStringList({"08210-54G10", "08210-54G20", "08545-54G30", "08686-54G00"}));
    ASSERT_NE(t->cellWidget(3, 8), nullptr);   // component list without pictures: "0"
    CommonData* d = CommonData::instance();
    for (int round = 0; round < 2; ++round) {
        QTest::mouseClick(qobject_cast<QPushButton*>(t->cellWidget(2, 8)), Qt::LeftButton);
        AccessoryScreens::settle();
        if (a.front() == QStringLiteral("G70600")) {   // it took the request
            a.demo.app()->prevscreen(0);
            AccessoryScreens::settle();
            continue;
        }
        EXPECT_EQ(a.message("G70500"), notAvailable("G70600"));
        // One request, even when the component selection did not take it.
        ASSERT_EQ(d->componentRequestList.size(), 1);
        const ComponentRequest& r = d->componentRequestList.first();
        EXPECT_EQ(QStringList({r.row, r.itemName, r.kind, r.partNumber, r.componentFlag}),
                  QStringList({"2", u("ナビゲーション"), u("メモリー"), "08545-54G30", "2"}));
    }
    QTest::mouseClick(qobject_cast<QPushButton*>(t->cellWidget(3, 8)), Qt::LeftButton);
    AccessoryScreens::settle();
    if (a.front() == QStringLiteral("G70600")) {
        a.demo.app()->prevscreen(0);
        AccessoryScreens::settle();
    } else {
        ASSERT_EQ(d->componentRequestList.size(), 1);
        EXPECT_EQ(d->componentRequestList.first().componentFlag, QStringLiteral("0"));
    }

    // The answers as the component selection leaves them.
    const struct {
        const char* flag;
        const char* mark;       // cell (2, 7) afterwards
        bool cleared;           // the answer was taken
    } answers[] = {{"TRUE", "●", true}, {"MAYBE", "●", false}, {"FALSE", "　", true}};
    for (const auto& ans : answers) {
        d->componentResultList.clear();
        ComponentResult result;
        result.row = QStringLiteral("2");
        result.flag = QLatin1String(ans.flag);
        d->componentResultList << result;
        c->screenRestored(QStringLiteral("G70600"));
        EXPECT_EQ(t->text(2, 7), u(ans.mark)) << ans.flag;
        EXPECT_EQ(d->componentResultList.isEmpty(), ans.cleared) << ans.flag;
        EXPECT_EQ(a.message("G70500"), guidance());
    }
}

// F5 writes the order interface file afresh for every hand-over, over any
// file an earlier one left, and opens the link screen of the system kind.
TEST_F(PartNumbers, F5HandsTheMarkedPartsAndComponentsToTheWexOrRuxLink)
{
    const struct {
        const char* kbn;
        const char* screen;
        const char* label;
        const char* item;
    } cases[] = {{"3", "G91020", "F5WEX", "WEX(F5)"}, {"2", "G91030", "F5RUX", "RUX(F5)"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.screen);
        systemKbn(k.kbn);
        chooseCar("PKA10A");
        ASSERT_NE(openOn({{"1", "1"}, {"3", "1"}}), nullptr);
        ButtonBar* bar = a.demo.screen(QStringLiteral("G70500"))->getButtonBar();
        EXPECT_TRUE(bar->getButton(5)->isEnabled());
        EXPECT_EQ(bar->getButton(5)->text().remove(QLatin1Char('\n')), QLatin1String(k.label));
        ASSERT_NE(c->getMenuBar()->itemAction(7, 16), nullptr);
        EXPECT_EQ(c->getMenuBar()->itemAction(7, 16)->text(), QLatin1String(k.item));

        a.fkey("G70500", 5);
        EXPECT_EQ(a.message("G70500"), AccessoryScreens::text("ME600001"));

        writeWork("INTFACE.FIL", "XSTALE-ORDER       99");
        QFile::remove(a.demo.path(QStringLiteral("../WORK/INTFACE.RMK")));
        CommonData::instance()->accessoryOrderList.append(componentLine("08545-54G30", "08545-54G32", "2"));
        clickRow(2);
        clickRow(0);
        a.fkey("G70500", 5);
        EXPECT_EQ(a.front(), QLatin1String(k.screen));
        EXPECT_EQ(work("INTFACE.FIL"), golden("INTFACE.FIL"));
        EXPECT_EQ(work("INTFACE.RMK"), QByteArray("<missing>"));
        const CommonData* d = CommonData::instance();
        EXPECT_EQ(d->linkOrderQuantities, QStringList({"01", "01", "2"}));
        EXPECT_EQ(d->linkOrderFlags, QStringList({"", "", ""}));

        // Back, one mark less: the next hand-over has only what is marked now.
        a.demo.app()->prevscreen(0);
        AccessoryScreens::settle();
        ASSERT_EQ(a.front(), QStringLiteral("G70500"));
        CommonData::instance()->accessoryOrderList.clear();
        clickRow(2);
        c->menuEvent(16);
        AccessoryScreens::settle();
        EXPECT_EQ(work("INTFACE.FIL"), golden("INTFACE.FIL").left(20));
        // Back to the start, so that the next kind builds the list anew.
        for (int i = 0; i < 2; ++i)
            a.demo.app()->prevscreen(0);
        AccessoryScreens::settle();
        ASSERT_EQ(a.front(), QStringLiteral("G10100"));
    }
}

TEST_F(PartNumbers, ACarWhoseDataSetIsNotInstalledGoesBackAtOnce)
{
    chooseCar("PKA10A");
    a.open("G70400");
    CommonData::instance()->accessoryDataset = QStringLiteral("Y2");
    openOn({{"1", "1"}});
    EXPECT_EQ(a.front(), QStringLiteral("G70400"));
}

// The head grid of tag.csv on its own: the cases of the line and column
// spans, and head cells past the grid, which are dropped.
TEST(AccessoryGradeHeads, TheHeadCellsFillTheGridLineByLine)
{
    QTemporaryDir dir;
    const struct {
        const char* name;
        QByteArray tag;
        int lines;
        QStringList tips;
    } cases[] = {
        {"down and across", "h\n,1,2,4WD\n,0,,2WD\n2,0,,AT\nK,,,A\nK,,,B\n", 2, {"4WD   ", "2WD AT "}},
        {"a right span of two", "h\n,2,2,2WD\n,0,,X\n2,0,,Y\nK,,,A\nK,,,B\n", 2, {"2WD X ", "2WD Y "}},
        {"other kinds skipped", "h\n,9,1,NO\n,0,,P\n1,0,,Q\nK,,,A\nK,,,B\n", 1, {"P ", "Q "}},
        {"too many cells", "h\n,0,,P\n,0,,Q\n1,0,,R\nK,,,A\n", 1, {"P "}},
        {"a down span past the last line", "h\n,1,5,LONG\n,0,,Q\n2,2,3,WIDE\nK,,,A\nK,,,B\n", 2, {"LONG   ", "Q WIDE "}},
        {"no head lines", "h\n,0,,P\n0,0,,Q\nK,,,A\n", 0, {""}},
        {"an empty file", "", 0, {}},
    };
    for (const auto& k : cases) {
        const QString path = dir.filePath(QStringLiteral("tag.csv"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(k.tag);
        f.close();
        const CCSVReader tag(path, 0, QStringList(), true, 0);
        const accessoryparts::GradeRows rows = accessoryparts::gradeRows(tag);
        const int g = int(rows.names.size());
        const int lines = accessoryparts::headLines(tag, g);
        EXPECT_EQ(lines, k.lines) << k.name;
        EXPECT_EQ(accessoryparts::gradeHeadTips(tag, g, lines), k.tips) << k.name;
    }
}

// The memo's price field keeps a blank before the quantity: a price is
// printed grouped where that fits, else without its separators.
TEST(AccessoryMemoPrices, GroupedWhereItFitsElseItsDigitsElseRefused)
{
    const struct {
        const char* shown;
        const char* printed;   // nullptr: refused
    } cases[] = {{"999,999", "999,999"}, {"1,234,567", "1234567"}, {"9,999,999", "9999999"}, {"0", "0"},
                 {"", ""},           {"12,345,678", nullptr},   {"1,234,567,890", nullptr},
                 {"OPEN", nullptr},  {"1,5O0", nullptr}};
    for (const auto& k : cases) {
        QString printed = QStringLiteral("?");
        EXPECT_EQ(accessory::memoPrice(QLatin1String(k.shown), &printed), k.printed != nullptr) << k.shown;
        if (k.printed) {
            EXPECT_EQ(printed, QLatin1String(k.printed)) << k.shown;
        }
    }
}
