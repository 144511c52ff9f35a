// The car-name list G70100, the full-model-code list G70110 and the cover
// G70200, entered from the vehicle input's F5 and from a seeded hand-over.
#include "AccessoryFixture.h"

#include "G70100Ctrl.h"

#include "MiscUtil.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>

namespace {

Table2* carTable(AccessoryScreens& a) { return a.w<Table2>("G70100", "table1"); }

void seed(const char* model, const char* month)
{
    CommonData* d = CommonData::instance();
    d->accessoryModelKey = QString::fromUtf8(model);
    d->accessoryProductionMonth = QString::fromUtf8(month);
}

QString u(const char* s) { return QString::fromUtf8(s); }

// The car that G70100 hands to the model list: PKA10A of the data set Y1.
void handOverAlpha()
{
    CommonData* d = CommonData::instance();
    TextRecord<4> car;
    car.text[0] = QStringLiteral("PKA10A");
    d->accessoryCarList << car;
    d->accessoryDataset = QStringLiteral("Y1");
}

} // namespace

TEST(AccessoryRoute, TheVehicleInputsF5OpensTheCoverOfItsOnlyCarAndEscapeReturnsToAnEmptyList)
{
    VehicleInput v(DemoScreens::Area::JP);
    ASSERT_TRUE(v.open());
    v.edit("IN001")->setText(QStringLiteral("KA10"));
    v.edit("IN002")->setText(QStringLiteral("1004567"));
    QTest::mouseClick(v.w<QPushButton>("BT001"), Qt::LeftButton);
    AccessoryScreens::settle();
    v.fkey(5);
    AccessoryScreens::settle();
    // KA10-ABCDF of March 2023 is the car PKA10A alone.
    ASSERT_NE(v.demo.screen(QStringLiteral("G70100")), nullptr);
    ASSERT_NE(v.demo.screen(QStringLiteral("G70200")), nullptr);
    const CommonData* d = CommonData::instance();
    ASSERT_EQ(d->accessoryCarList.size(), 1);
    EXPECT_EQ(d->accessoryCarList.first().text[0], QStringLiteral("PKA10A"));
    EXPECT_EQ(d->accessoryDataset, QStringLiteral("Y1"));
    auto* title = v.demo.widget(QStringLiteral("G70200"), "LB001_NOBG");
    EXPECT_EQ(static_cast<QLabel*>(title)->text(), u("<　アルファ　202101　～　-　>"));

    v.demo.controller(QStringLiteral("G70200"))->escapePressed();
    AccessoryScreens::settle();
    EXPECT_EQ(v.demo.screen(QStringLiteral("G70200")), nullptr);
    auto* table = static_cast<Table2*>(v.demo.widget(QStringLiteral("G70100"), "table1"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->numRows(), 0);
    EXPECT_TRUE(d->accessoryCarList.isEmpty());
    EXPECT_EQ(v.demo.screen(QStringLiteral("G70100"))->messageText(), AccessoryScreens::text("MG701000"));
}

TEST(CarList, WithoutAModelEveryCarOfAnInstalledDataSetIsListed)
{
    AccessoryScreens a;
    ASSERT_TRUE(a.started);
    ASSERT_NE(a.open("G70100"), nullptr);
    Table2* t = carTable(a);
    // ベータ lies in Y2, which is not installed; the long name takes two lines.
    EXPECT_EQ(AccessoryScreens::column(t, 0),
              QStringList({u("アルファ"), u("アルファ"), u("ガンマ"), u("ヴィオラ"), u("ツヅキ"), u("Ｚスポーツ"),
                           u("ロングボディワゴンカスタム\nエディション")}));
    const int normal = t->verticalHeader()->defaultSectionSize();
    EXPECT_EQ(t->rowHeight(6), 2 * normal);
    EXPECT_EQ(t->rowHeight(0), normal);
    EXPECT_EQ(a.message("G70100"), AccessoryScreens::text("MG701000"));

    // Nothing chosen yet.
    a.fkey("G70100", 10);
    EXPECT_EQ(a.message("G70100"), AccessoryScreens::text("ME701002"));
    EXPECT_EQ(a.front(), QStringLiteral("G70100"));

    // The wrapped row still finds its car: line breaks go before comparing.
    {
        SpecialTableHandler* h = a.demo.controller(QStringLiteral("G70100"))->getSpecialTableHandler(t);
        ASSERT_NE(h, nullptr);
        t->setCurrentCell(6, 0);
        h->selectRow(6);
    }
    a.fkey("G70100", 10);
    EXPECT_EQ(a.front(), QStringLiteral("G70200"));
    const CommonData* d = CommonData::instance();
    ASSERT_EQ(d->accessoryCarList.size(), 1);
    EXPECT_EQ(d->accessoryCarList.first().text[0], QStringLiteral("PKL80W"));
    EXPECT_EQ(d->accessoryCarList.first().text[1], u("ロングボディワゴンカスタムエディション"));
}

TEST(CarList, KanaClassesByTheFirstCharacter)
{
    const struct {
        const char* name;
        int kana;
    } cases[] = {{"アルファ", 2}, {"ヴィオラ", 2}, {"ガンマ", 3}, {"ツヅキ", 5}, {"ヅーム", 5}, {"パレット", 7},
                 {"ワゴン", 11}, {"ンガ", 11}, {"ALPHA", 12}, {"Ｚスポーツ", 12}, {"1000", 12},
                 {"あるふぁ", 12}, {"", 12}};
    for (const auto& c : cases)
        EXPECT_EQ(G70100Ctrl::kanaClass(u(c.name)), c.kana) << c.name;
}

TEST(CarList, KanaButtonsNarrowAndTheRememberedCarIsSelectedAgain)
{
    AccessoryScreens a;
    ASSERT_TRUE(a.started);
    ASSERT_NE(a.open("G70100"), nullptr);
    Table2* t = carTable(a);
    const struct {
        const char* button;
        QStringList names;
        const char* message;
    } cases[] = {
        {"BT002", {u("アルファ"), u("アルファ"), u("ヴィオラ")}, "MG701000"},
        {"BT005", {u("ツヅキ")}, "MG701000"},
        {"BT012", {u("Ｚスポーツ")}, "MG701000"},
        {"BT010", {u("ロングボディワゴンカスタム\nエディション")}, "MG701000"},
        {"BT003", {u("ガンマ")}, "MG701000"},
        {"BT004", {}, "ME701001"},
        {"BT001", {u("アルファ"), u("アルファ"), u("ガンマ"), u("ヴィオラ"), u("ツヅキ"), u("Ｚスポーツ"),
                   u("ロングボディワゴンカスタム\nエディション")},
         "MG701000"},
    };
    for (const auto& c : cases) {
        a.click("G70100", c.button);
        EXPECT_EQ(AccessoryScreens::column(t, 0), c.names) << c.button;
        EXPECT_EQ(a.message("G70100"), AccessoryScreens::text(c.message)) << c.button;
    }

    // ガンマ selected, then a row without it, then every car: selected again.
    SpecialTableHandler* h = a.demo.controller(QStringLiteral("G70100"))->getSpecialTableHandler(t);
    h->selectRow(2);
    a.click("G70100", "BT002");
    EXPECT_TRUE(h->selectedRows.isEmpty());
    a.click("G70100", "BT001");
    EXPECT_EQ(h->selectedRows, QList<int>{2});
    // F11 hands the selected car to the model list.
    a.fkey("G70100", 11);
    EXPECT_EQ(a.front(), QStringLiteral("G70110"));
    EXPECT_EQ(CommonData::instance()->accessoryCarList.first().text[0], QStringLiteral("PKC30G"));
}

TEST(CarList, TheSearchedModelAndMonthNarrowTheCars)
{
    const struct {
        const char* model;
        const char* month;
        QStringList codes;      // the cars listed
        const char* cover;      // the one car whose cover opened at once
        const char* message;
    } cases[] = {
        // Both ALPHA lines fit May 2023; the open end counts as 9999/12.
        {"KA10", "202305", {u("アルファ"), u("アルファ")}, "", "MG701000"},
        {"KA10", "", {u("アルファ"), u("アルファ")}, "", "MG701000"},
        {"KA10", "202401", {}, "PKA10A", ""},
        {"KA10", "202012", {}, "", "ME701001"},
        // A model code that MODEL.csv does not know.
        {"ZZ99", "", {}, "", "ME701001"},
        // The only car lies in the data set Y2, which is not installed: no
        // cover of a data set that cannot be read.
        {"KB20", "202001", {}, "", "ME701001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + "/" + c.month);
        AccessoryScreens a;
        ASSERT_TRUE(a.started);
        seed(c.model, c.month);
        a.open("G70100");
        if (*c.cover) {
            EXPECT_EQ(a.front(), QStringLiteral("G70200"));
            EXPECT_EQ(CommonData::instance()->accessoryCarList.value(0).text[0], QLatin1String(c.cover));
            continue;
        }
        EXPECT_EQ(a.front(), QStringLiteral("G70100"));
        EXPECT_EQ(AccessoryScreens::column(carTable(a), 0), c.codes);
        EXPECT_EQ(a.message("G70100"), AccessoryScreens::text(c.message));
        EXPECT_EQ(carTable(a)->isEnabled(), !c.codes.isEmpty());
    }
}

TEST(FullModelCodes, TheSearchedModelIsPreselectedAndTheChoiceGoesOnToTheCover)
{
    AccessoryScreens a;
    ASSERT_TRUE(a.started);
    seed("KA10", "202305");
    a.open("G70100");
    Table2* cars = carTable(a);
    SpecialTableHandler* h = a.demo.controller(QStringLiteral("G70100"))->getSpecialTableHandler(cars);
    h->selectRow(0);
    CommonData::instance()->accessoryModelKey = QStringLiteral("KA10-ABCDF");
    a.fkey("G70100", 11);
    ASSERT_EQ(a.front(), QStringLiteral("G70110"));
    auto* t = a.w<Table2>("G70110", "table1");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->numCols(), 5);
    EXPECT_EQ(t->horizontalHeaderItem(1)->text(), u("グレード"));
    EXPECT_EQ(AccessoryScreens::column(t, 0),
              QStringList({QStringLiteral("KA10-ABCDE"), QStringLiteral("KA10-ABCDF"), QStringLiteral("KA10-ABCDZ")}));
    // The remark of 22 bytes wraps behind the part longer than 16 bytes.
    EXPECT_EQ(t->text(1, 4), u("寒冷地仕様車を含み\nます"));
    SpecialTableHandler* models = a.demo.controller(QStringLiteral("G70110"))->getSpecialTableHandler(t);
    EXPECT_EQ(models->selectedRows, QList<int>{1});
    const CommonData* d = CommonData::instance();
    ASSERT_EQ(d->accessoryGradeList.size(), 1);
    EXPECT_EQ(d->accessoryGradeList.first().text[0], QStringLiteral("G"));
    EXPECT_EQ(d->accessoryGradeList.first().text[1], QStringLiteral("1"));

    // F1 clears; F10 then asks for a line.
    a.fkey("G70110", 1);
    a.fkey("G70110", 10);
    EXPECT_EQ(a.message("G70110"), AccessoryScreens::text("ME701101"));
    models->selectRow(2);
    a.fkey("G70110", 10);
    EXPECT_EQ(a.front(), QStringLiteral("G70200"));
    EXPECT_EQ(d->accessoryGradeList.first().text[0], QStringLiteral("Z"));
    EXPECT_EQ(d->accessoryGradeList.first().text[1], QStringLiteral("2"));
}

TEST(FullModelCodes, AChosenGradeIsSelectedAgainWhateverTheModelKeySays)
{
    AccessoryScreens a;
    ASSERT_TRUE(a.started);
    handOverAlpha();
    CommonData* d = CommonData::instance();
    d->accessoryModelKey = QStringLiteral("KA10-ABCDF");
    TextRecord<2> grade;
    grade.text[0] = QStringLiteral("X");
    grade.text[1] = QStringLiteral("0");
    d->accessoryGradeList << grade;
    a.open("G70110");
    auto* t = a.w<Table2>("G70110", "table1");
    SpecialTableHandler* h = a.demo.controller(QStringLiteral("G70110"))->getSpecialTableHandler(t);
    EXPECT_EQ(h->selectedRows, QList<int>{0});
    EXPECT_EQ(t->currentRow(), 0);
}

// The remark "寒冷地仕様車を含みます" keeps its break by bytes; in the list
// font of a normal screen (12 points) its first line is still wider than
// the cell, and shows broken further, whole, in a row grown for it.
TEST(FullModelCodes, ARemarkWiderThanItsCellShowsWhole)
{
    AccessoryScreens a;
    ASSERT_TRUE(a.started);
    handOverAlpha();
    a.open("G70110");
    auto* t = a.w<Table2>("G70110", "table1");
    ASSERT_NE(t, nullptr);
    QFont font = t->font();
    font.setPointSize(12);
    t->setFont(font);
    AccessoryScreens::settle();

    const QString remark = u("寒冷地仕様車を含みます");
    EXPECT_EQ(t->text(1, 4), u("寒冷地仕様車を含み\nます"));
    const QStringList shown = t->shownText(1, 4).split(QLatin1Char('\n'));
    EXPECT_EQ(shown.join(QString()), remark);
    // Every line within the cell's text area as the style lays it out.
    const QFontMetrics fm(font);
    const int room = t->columnWidth(4) - 1 - 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
    for (const QString& line : shown)
        EXPECT_EQ(fm.elidedText(line, Qt::ElideRight, room), line) << line.toStdString();
    EXPECT_GT(shown.size(), 2);
    EXPECT_GE(t->rowHeight(1) - 1, int(shown.size()) * fm.lineSpacing());
}

TEST(Cover, ShowsTheCarsPictureAndLeavingItBackwardsDropsTheCar)
{
    AccessoryScreens a;
    ASSERT_TRUE(a.started);
    CommonData* d = CommonData::instance();
    for (const char* code : {"PKA10A", "NOSUCH"}) {
        SCOPED_TRACE(code);
        d->accessoryCarList.clear();
        TextRecord<4> car;
        car.text[0] = QLatin1String(code);
        car.text[1] = u("アルファ");
        d->accessoryCarList << car;
        d->accessoryDataset = QStringLiteral("Y1");
        a.open("G70200");
        auto* picture = a.w<QLabel>("G70200", "IM001");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->text(), qstrcmp(code, "NOSUCH") == 0 ? QStringLiteral("<No image>") : QString());
        EXPECT_EQ(a.message("G70200"), AccessoryScreens::text("MG702000"));
        a.demo.controller(QStringLiteral("G70200"))->escapePressed();
        AccessoryScreens::settle();
        EXPECT_TRUE(d->accessoryCarList.isEmpty());
    }
}

TEST(CellWrap, BreaksByBytesAndDropsEmptyLines)
{
    const struct {
        const char* text;
        int limit;
        const char* wrapped;
    } cases[] = {
        {"ABCDEFGHIJKLMNO", 14, "ABCDEFGHIJKLMNO"},     // 15 single-byte characters stay on one line
        {"ABCDEFGHIJKLMNOP", 14, "ABCDEFGHIJKLMNO\nP"},
        {"アイウエオ", 4, "アイウ\nエオ"},          // two bytes each
        {"AB\n\nCD\n", 8, "AB\nCD"},
        {"A", 0, "A"},
        {"", 3, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wrapCellText(u(c.text), c.limit), u(c.wrapped)) << c.text;
}
