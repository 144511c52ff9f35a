// The accessory selection G70300 with its picture table and name list, on
// the demonstration car PKA10A, and the picture table and the name list on
// their own.
#include "AccessoryFixture.h"

#include "AccessoryScreens.h"
#include "G70300Ctrl.h"
#include "YohinListBox.h"
#include "YouhinCellWidget.h"
#include "YouhinTable.h"

#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

void chooseCar(const char* code)
{
    CommonData* d = CommonData::instance();
    d->accessoryCarList.clear();
    TextRecord<4> car;
    car.text[0] = QLatin1String(code);
    car.text[1] = u("アルファ");
    car.text[2] = QStringLiteral("202101");
    car.text[3] = QStringLiteral("-");
    d->accessoryCarList << car;
    d->accessoryDataset = QStringLiteral("Y1");
}

QStringList shownNumbers(const YouhinTable* t)
{
    QStringList out;
    for (const CYouhinImageDef* e : t->shown())
        out << e->no;
    return out;
}

QStringList listRows(const QListWidget* l, bool selectedOnly = false)
{
    QStringList out;
    for (int r = 0; r < l->count(); ++r)
        if (!selectedOnly || l->item(r)->isSelected())
            out << l->item(r)->text();
    return out;
}

void clickRow(QListWidget* l, int row, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(l->viewport(), button, {}, l->visualItemRect(l->item(row)).center());
    AccessoryScreens::settle();
}

class Selection : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(a.started);
        chooseCar("PKA10A");
        ctrl = qobject_cast<G70300Ctrl*>(a.open("G70300"));
        ASSERT_NE(ctrl, nullptr);
        table = ctrl->pictureTable();
        names = ctrl->nameList();
        ranges = ctrl->rangeList();
        ASSERT_TRUE(table && names && ranges);
    }
    YouhinCellWidget* cellWidget(int k) const { return table->cell(k)->widget(); }

    AccessoryScreens a;
    G70300Ctrl* ctrl = nullptr;
    YouhinTable* table = nullptr;
    CYohinListBox* names = nullptr;
    QListWidget* ranges = nullptr;
};

} // namespace

// The one price formatter of the accessory screens: digits are grouped,
// anything else stands as it is (and no order line takes it).
TEST(AccessoryPrices, DigitsAreGroupedByThreeAnyOtherTextStandsAsItIs)
{
    const struct {
        const char* price;
        const char* shown;
        bool plain;
    } cases[] = {{"1234567", "1,234,567", true}, {"500", "500", true}, {"", "0", true}, {"0", "0", true},
                 {"1000", "1,000", true}, {"0012500", "12,500", true}, {"999999999", "999,999,999", true},
                 // Longer prices are shown whole, never cut to their last digits.
                 {"1234567890", "1,234,567,890", true},
                 // Already grouped, broken or no number at all: never grouped again.
                 {"1,500", "1,500", false}, {"9800,", "9800,", false}, {"OPEN", "OPEN", false},
                 {"-500", "-500", false}, {"１５００", "１５００", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(accessory::formatPrice(QString::fromUtf8(c.price)), QString::fromUtf8(c.shown)) << c.price;
        EXPECT_EQ(accessory::isPlainPrice(QString::fromUtf8(c.price)), c.plain) << c.price;
    }
}

TEST(AccessoryNumberRanges, FiveNumbersARangeUpTo999)
{
    EXPECT_EQ(G70300Ctrl::numberRanges(12), QStringList({u("001～005"), u("006～010"), u("011～015")}));
    EXPECT_EQ(G70300Ctrl::numberRanges(5), QStringList{u("001～005")});
    EXPECT_TRUE(G70300Ctrl::numberRanges(0).isEmpty());
    const QStringList many = G70300Ctrl::numberRanges(1200);
    ASSERT_EQ(many.size(), 200);
    EXPECT_EQ(many.last(), u("996～999"));
}

TEST_F(Selection, TheCarsAccessoriesFillTheTableTheListAndTheRanges)
{
    EXPECT_EQ(table->all().size(), 15);
    EXPECT_EQ(shownNumbers(table), QStringList({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "12", "13"}));
    EXPECT_EQ(names->count(), 12);
    EXPECT_EQ(listRows(ranges), QStringList({u("001～005"), u("006～010"), u("011～015")}));
    EXPECT_EQ(a.w<QLabel>("G70300", "LB003_NOBG")->text(), u("用品品目一覧（単品）"));
    EXPECT_EQ(a.w<QLabel>("G70300", "LB001_NOBG")->text(), u("<　アルファ　202101　～　-　>"));
    EXPECT_EQ(a.message("G70300"), AccessoryScreens::text("MG703000"));

    // The pictures: two folder names and one give the file; three folder
    // names, a bare name and a missing file show "<No image>"; no reference
    // shows nothing.
    const CYouhinImageDef* e = table->all().at(0);
    EXPECT_FALSE(e->picture.isNull());
    EXPECT_TRUE(e->imgfname.endsWith(QStringLiteral("/PKA10A/A0001.jpg"))) << e->imgfname.toStdString();
    EXPECT_FALSE(table->all().at(2)->picture.isNull());
    EXPECT_TRUE(table->all().at(3)->picture.isNull());
    EXPECT_TRUE(table->all().at(8)->imgfname.endsWith(QStringLiteral("/PKA10A/")));
    EXPECT_TRUE(table->all().at(9)->imgfname.isEmpty());
    EXPECT_EQ(cellWidget(3)->pixLabel()->text(), QStringLiteral("<No image>"));
    EXPECT_FALSE(cellWidget(0)->pixLabel()->pixmap().isNull());
    // Prices as shown; the accessory without a dat.csv code keeps its empty
    // fields.
    EXPECT_EQ(table->all().at(3)->price, QStringLiteral("1,234,567"));
    EXPECT_EQ(table->all().at(8)->price, QStringLiteral("500"));
    EXPECT_EQ(table->all().at(9)->price, QStringLiteral("0"));
    EXPECT_EQ(table->all().at(9)->code, QString());
    EXPECT_EQ(cellWidget(3)->priceLabel()->text(), QStringLiteral("1,234,567"));
    EXPECT_EQ(cellWidget(0)->codeLabel()->text(), QStringLiteral("T101"));
    // Twelve single items: two pages of four lines.
    EXPECT_EQ(table->pageCount(), 2);
    EXPECT_EQ(table->lineCount(), 4);
    EXPECT_EQ(table->scrollBar1()->maximum(), 1);
}

// A picture is read when its cell first shows it: the second page's
// pictures wait until the clerk scrolls to them, and then show.
TEST_F(Selection, APictureIsReadWhenItsCellFirstShowsIt)
{
    ASSERT_EQ(table->shown().size(), 12);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(table->shown().at(k)->pictureRead, k < 9 && !table->shown().at(k)->imgfname.isEmpty()) << k;
    ASSERT_TRUE(table->focusCellNum(7));
    QTest::keyClick(table->cell(7)->widget(), Qt::Key_Down);
    ASSERT_EQ(table->topLine(), 1);
    int pictures = 0;
    for (int k = 9; k < 12; ++k) {
        const CYouhinImageDef* e = table->shown().at(k);
        EXPECT_EQ(e->pictureRead, !e->imgfname.isEmpty()) << k;
        EXPECT_EQ(cellWidget(k - 3)->pixLabel()->pixmap().isNull(), e->picture.isNull()) << k;
        pictures += e->picture.isNull() ? 0 : 1;
    }
    EXPECT_GT(pictures, 0);
}

TEST_F(Selection, MarksMadeOnThePicturesOrTheNamesShowOnBothAndSurviveTheModes)
{
    // A click on the second picture marks it and its name.
    QTest::mouseClick(cellWidget(1), Qt::LeftButton);
    AccessoryScreens::settle();
    EXPECT_TRUE(table->all().at(1)->selected);
    EXPECT_EQ(listRows(names, true), QStringList{u("ドアバイザー")});
    // A press on the fifth name marks its picture.
    clickRow(names, 4);
    EXPECT_TRUE(table->all().at(4)->selected);
    EXPECT_TRUE(table->cell(4)->isSelected());
    EXPECT_EQ(listRows(names, true), QStringList({u("ドアバイザー"), u("カーゴトレイ")}));
    // Enter on the list unmarks the row it stands on.
    names->setFocus();
    QTest::keyClick(names, Qt::Key_Return);
    AccessoryScreens::settle();
    EXPECT_FALSE(table->all().at(4)->selected);

    // The sets share the numbers of the single items: the set's name marks
    // the set, not the single item of the same number.
    a.fkey("G70300", 3);
    EXPECT_FALSE(ctrl->singleItemMode());
    EXPECT_EQ(a.w<QLabel>("G70300", "LB003_NOBG")->text(), u("用品品目一覧（セット品）"));
    EXPECT_EQ(listRows(names), QStringList({u("コンフォートセット"), u("スポーツセット"), u("ナイトドライブセット")}));
    clickRow(names, 0);
    EXPECT_TRUE(table->all().at(12)->selected);
    EXPECT_FALSE(table->all().at(0)->selected);
    // F3 is off in set mode, F2 back to the single items keeps both marks.
    EXPECT_FALSE(a.demo.screen(QStringLiteral("G70300"))->getButtonBar()->getButton(3)->isEnabled());
    a.fkey("G70300", 2);
    EXPECT_EQ(listRows(names, true), QStringList{u("ドアバイザー")});

    // F9 hands both marks on, in the order of the list file.
    a.fkey("G70300", 9);
    const CommonData* d = CommonData::instance();
    ASSERT_EQ(d->selectedAccessories.size(), 2);
    EXPECT_EQ(d->selectedAccessories.at(0)->name, u("ドアバイザー"));
    EXPECT_EQ(d->selectedAccessories.at(1)->name, u("コンフォートセット"));
    ASSERT_EQ(a.front(), QStringLiteral("G70400"));
    a.demo.app()->prevscreen(0);
    AccessoryScreens::settle();
    ASSERT_EQ(a.front(), QStringLiteral("G70300"));

    // F1 unmarks the mode shown only.
    a.fkey("G70300", 1);
    EXPECT_FALSE(table->all().at(1)->selected);
    EXPECT_TRUE(table->all().at(12)->selected);
    EXPECT_TRUE(listRows(names, true).isEmpty());
}

TEST_F(Selection, NothingMarkedKeepsTheScreen)
{
    for (int key : {9, 10}) {
        a.fkey("G70300", key);
        EXPECT_EQ(a.message("G70300"), AccessoryScreens::text("ME703002"));
        EXPECT_EQ(a.front(), QStringLiteral("G70300"));
    }
}

TEST_F(Selection, KanaRowsAndNumberRangesNarrowThePictures)
{
    const struct {
        const char* button;
        QStringList numbers;
        const char* message;
    } cases[] = {
        {"BT002", {"4"}, "MG703000"},             // アルミホイール; ヴィンテージ is no ア
        {"BT003", {"5"}, "MG703000"},
        {"BT004", {"6"}, "MG703000"},
        {"BT005", {"2"}, "MG703000"},             // ドアバイザー
        {"BT006", {"3"}, "MG703000"},
        {"BT007", {"1", "13"}, "MG703000"},       // フロアマット, ハイマウントランプ
        {"BT008", {"9"}, "MG703000"},
        {"BT009", {}, "ME703001"},
        {"BT010", {"10"}, "MG703000"},
        {"BT011", {"12"}, "MG703000"},
        {"BT012", {"7", "8"}, "MG703000"},        // ヴィンテージ..., ＥＴＣ車載器
        {"BT001", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "12", "13"}, "MG703000"},
    };
    for (const auto& c : cases) {
        a.click("G70300", c.button);
        EXPECT_EQ(shownNumbers(table), c.numbers) << c.button;
        EXPECT_EQ(a.message("G70300"), AccessoryScreens::text(c.message)) << c.button;
    }

    // 011～015 over the numbers 10, 12, 13 shows 12 and 13; pressed again
    // it lets go.
    clickRow(ranges, 2);
    EXPECT_EQ(shownNumbers(table), QStringList({"12", "13"}));
    EXPECT_EQ(listRows(ranges, true), QStringList{u("011～015")});
    clickRow(ranges, 1);
    EXPECT_EQ(shownNumbers(table), QStringList({"6", "7", "8", "9", "10"}));
    EXPECT_EQ(listRows(ranges, true), QStringList{u("006～010")});
    clickRow(ranges, 1);
    EXPECT_EQ(shownNumbers(table).size(), 12);
    EXPECT_TRUE(listRows(ranges, true).isEmpty());
    // A kana button drops the range mark.
    clickRow(ranges, 0);
    a.click("G70300", "BT003");
    EXPECT_TRUE(listRows(ranges, true).isEmpty());
    EXPECT_EQ(shownNumbers(table), QStringList{"5"});
}

TEST(AccessorySelection, ACarWithoutAccessoriesShowsNothingFoundAndTheModesStillSwitch)
{
    AccessoryScreens a;
    ASSERT_TRUE(a.started);
    chooseCar("PKA10X");
    auto* ctrl = qobject_cast<G70300Ctrl*>(a.open("G70300"));
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(a.message("G70300"), AccessoryScreens::text("ME703001"));
    EXPECT_EQ(ctrl->nameList()->count(), 0);
    a.fkey("G70300", 3);
    EXPECT_FALSE(ctrl->singleItemMode());
    a.fkey("G70300", 2);
    EXPECT_TRUE(ctrl->singleItemMode());
}

// ---- the picture table on its own -------------------------------------------------------

namespace {

struct Table {
    Table()
    {
        frame.resize(900, 700);
        table = new YouhinTable(3, 3, &frame);
        frame.show();
    }
    void add(const QStringList& numbers, const QString& mode = QStringLiteral("1"))
    {
        for (const QString& n : numbers)
            table->addImage(mode, n, u("アクセサリー") + n, QString(), QString(), QString(), QString());
    }
    QWidget frame;
    YouhinTable* table;
};

} // namespace

TEST(PictureTable, TenEntriesMakeTwoPagesOfFourLines)
{
    Table t;
    QStringList numbers;
    for (int i = 1; i <= 10; ++i)
        numbers << QString::number(i);
    t.add(numbers);
    EXPECT_EQ(t.table->setTanpinMode(QStringLiteral("1")), 10);
    EXPECT_EQ(t.table->pageCount(), 2);
    EXPECT_EQ(t.table->lineCount(), 4);
    QScrollBar* bar = t.table->scrollBar1();
    EXPECT_EQ(bar->maximum(), 1);
    // The tenth entry alone in the first column of line 3: at the slider's
    // end it stands in the bottom row's first cell.
    bar->setValue(1);
    EXPECT_EQ(t.table->topLine(), 1);
    EXPECT_EQ(t.table->cell(6)->widget()->noLabel()->text(), QStringLiteral("10"));
    EXPECT_TRUE(t.table->cell(7)->isEmpty());
    EXPECT_FALSE(t.table->cell(7)->widget()->isEnabled());
    emit bar->sliderPressed();
    EXPECT_TRUE(t.table->pageLabel()->isVisible());
    EXPECT_EQ(t.table->pageLabel()->text(), QStringLiteral("2/4"));
    emit bar->sliderReleased();
    EXPECT_FALSE(t.table->pageLabel()->isVisible());

    // Enter on a cell past the end changes nothing; on a picture it marks it.
    QSignalSpy marks(t.table, &YouhinTable::selected);
    QTest::keyClick(t.table->cell(7)->widget(), Qt::Key_Return);
    EXPECT_EQ(marks.count(), 0);
    QTest::keyClick(t.table->cell(6)->widget(), Qt::Key_Return);
    ASSERT_EQ(marks.count(), 1);
    EXPECT_TRUE(t.table->all().at(9)->selected);
}

TEST(PictureTable, EightEntriesFitOnePage)
{
    Table t;
    t.add({"1", "2", "3", "4", "5", "6", "7", "8"});
    t.table->setTanpinMode(QStringLiteral("1"));
    EXPECT_EQ(t.table->lineCount(), 3);
    EXPECT_EQ(t.table->scrollBar1()->maximum(), 0);
    EXPECT_TRUE(t.table->cell(8)->isEmpty());
}

TEST(PictureTable, NumberRangesOverGapsAndModesKeepMarks)
{
    Table t;
    t.add({"1", "3", "7", "8", "12"});
    t.add({"1", "2"}, QStringLiteral("0"));
    t.table->setTanpinMode(QStringLiteral("1"));
    EXPECT_EQ(t.table->filterByPicNum(6, 5), 2);
    EXPECT_EQ(shownNumbers(t.table), QStringList({"7", "8"}));
    EXPECT_TRUE(t.table->filterActive());
    EXPECT_EQ(t.table->resetFilter(true), 5);

    t.table->selectByNumber(QStringLiteral("3"), true, true);
    t.table->setTanpinMode(QStringLiteral("0"));
    t.table->selectByNumber(QStringLiteral("1"), true, true);
    QList<CYouhinImageDef*> marked;
    t.table->getSelected(marked);
    ASSERT_EQ(marked.size(), 2);
    EXPECT_EQ(marked.at(0)->no, QStringLiteral("3"));
    EXPECT_EQ(marked.at(0)->tanpin, QStringLiteral("1"));
    EXPECT_EQ(marked.at(1)->no, QStringLiteral("1"));
    EXPECT_EQ(marked.at(1)->tanpin, QStringLiteral("0"));
}

TEST(PictureTable, ArrowKeysMoveThroughTheLines)
{
    Table t;
    QStringList numbers;
    for (int i = 1; i <= 10; ++i)
        numbers << QString::number(i);
    t.add(numbers);
    t.table->setTanpinMode(QStringLiteral("1"));
    t.frame.activateWindow();
    ASSERT_TRUE(t.table->focusCellNum(7));
    // Down in the bottom row scrolls one line; the last line holds one
    // entry, so the focus goes to its column.
    QTest::keyClick(t.table->cell(7)->widget(), Qt::Key_Down);
    EXPECT_EQ(t.table->topLine(), 1);
    EXPECT_EQ(t.table->scrollBar1()->value(), 1);
    EXPECT_EQ(t.table->focusProxy(), t.table->cell(6)->widget());
    // Up in the top row scrolls back.
    ASSERT_TRUE(t.table->focusCellNum(1));
    QTest::keyClick(t.table->cell(1)->widget(), Qt::Key_Up);
    EXPECT_EQ(t.table->topLine(), 0);
    QSignalSpy keys(t.table, &YouhinTable::fkeyEvent);
    QTest::keyClick(t.table->cell(0)->widget(), Qt::Key_F9);
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys.at(0).at(0).toInt(), 9);
}

// ---- the name list on its own ------------------------------------------------------------

TEST(NameList, ReportsWhatTheClerkAsksAndSelectsNothingItself)
{
    QWidget frame;
    frame.resize(300, 300);
    auto* list = new CYohinListBox(&frame, "listBox2");
    list->resize(280, 280);
    list->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    frame.show();
    QSignalSpy asked(list, &CYohinListBox::yohinListBoxSelected);
    QSignalSpy keys(list, &CYohinListBox::fkeyEvent);

    list->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    QTest::keyClick(list, Qt::Key_F1);
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys.at(0).at(0).toInt(), 1);
    EXPECT_EQ(list->currentRow(), 1);

    // A right click below the rows asks nothing.
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(10, 270));
    EXPECT_EQ(asked.count(), 0);
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, list->visualItemRect(list->item(2)).center());
    ASSERT_EQ(asked.count(), 1);
    EXPECT_EQ(asked.at(0), QVariantList({2, true, false}));
    EXPECT_FALSE(list->item(2)->isSelected());
    list->item(2)->setSelected(true);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    ASSERT_EQ(asked.count(), 2);
    EXPECT_EQ(asked.at(1), QVariantList({2, false, false}));
    EXPECT_TRUE(list->item(2)->isSelected());
    list->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_EQ(asked.count(), 3);
    EXPECT_EQ(asked.at(2), QVariantList({0, true, true}));
    EXPECT_FALSE(list->item(0)->isSelected());
}
