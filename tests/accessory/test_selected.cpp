// The selected accessories G70400: reached from the accessory selection on
// the demonstration car PKA10A, and opened on hand-overs of its own for the
// pictures and the search of the clicked accessory.
#include "AccessoryFixture.h"

#include "BitmapImgCell.h"
#include "Fonts.h"
#include "G70300Ctrl.h"
#include "G70400Ctrl.h"
#include "ImgTableWidget.h"
#include "YouhinTable.h"

#include <QImage>
#include <QLabel>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

// The Japanese literals here are UTF-8 bytes; QLatin1String would turn each byte into a character
// of its own, so they come through this helper.
QString u(const char* s) { return QString::fromUtf8(s); }

void chooseCar()
{
    CommonData* d = CommonData::instance();
    d->accessoryCarList.clear();
    TextRecord<4> car;
    car.text[0] = QStringLiteral("PKA10A");
    car.text[1] = u("アルファ");
    car.text[2] = QStringLiteral("202101");
    car.text[3] = QStringLiteral("-");
    d->accessoryCarList << car;
    d->accessoryDataset = QStringLiteral("Y1");
}

class Selected : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on an
        // application that did not start.
        ASSERT_TRUE(a.started);
        chooseCar();
    }
    // Opens the screen on the accessories made here (the selection screen's
    // table owns them otherwise).
    G70400Ctrl* openOn(std::initializer_list<CYouhinImageDef> entries)
    {
        CommonData* d = CommonData::instance();
        // The list holds plain pointers and outlives the fixture, so entries of an earlier test
        // must go before new ones are added.
        d->selectedAccessories.clear();
        for (const CYouhinImageDef& e : entries) {
            // Each entry is allocated on its own: when the vector grows only the unique_ptrs move,
            // and the addresses handed to the screen stay good.
            owned.push_back(std::make_unique<CYouhinImageDef>(e));
            d->selectedAccessories << owned.back().get();
        }
        // Gives null when the opened controller is of another type, so callers check it before
        // use.
        return qobject_cast<G70400Ctrl*>(a.open("G70400"));
    }
    // Derives the values from the number so that a mix-up shows: "2" gives code "08P2", price
    // "2,500" and time "0.2".
    static CYouhinImageDef entry(const char* no, const QString& name, const QString& picture)
    {
        CYouhinImageDef e;
        e.tanpin = QStringLiteral("1");
        e.no = QLatin1String(no);
        e.name = name;
        e.code = QStringLiteral("08P%1").arg(QLatin1String(no));
        e.price = QLatin1String(no) + QStringLiteral(",500");
        e.time = QStringLiteral("0.%1").arg(QLatin1String(no));
        e.imgfname = picture;
        return e;
    }
    QString label(const char* name) const { return a.w<QLabel>("G70400", name)->text(); }
    // The order is number, name, code, price, time; the expected lists must keep it.
    QStringList details() const
    {
        return {label("LB003_NOBG"), label("LB005_NOBG"), label("LB007_NOBG"), label("LB009_NOBG"),
                label("LB011_NOBG")};
    }
    BitmapImgCell* cell(G70400Ctrl* c, int k) const { return qobject_cast<BitmapImgCell*>(c->pictureTable()->cell(k)); }
    // Writes a plain picture of the given size into the temporary directory, which is removed with
    // the fixture. The suffix of the name picks the file format.
    QString picture(const char* name, int width, int height)
    {
        const QString path = dir.filePath(QLatin1String(name));
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        // ASSERT_TRUE would not compile here, as it returns without a value; the test goes on
        // after a failed save.
        EXPECT_TRUE(image.save(path));
        return path;
    }

    AccessoryScreens a;
    QTemporaryDir dir;
    std::vector<std::unique_ptr<CYouhinImageDef>> owned;
};

} // namespace

TEST_F(Selected, FiveMarkedAccessoriesMakeTwoPagesAndTheFirstIsCurrent)
{
    auto* sel = qobject_cast<G70300Ctrl*>(a.open("G70300"));
    ASSERT_NE(sel, nullptr);
    // These entries belong to the table of G70300; the checks below read them after the screen has
    // changed, so that table has to live on.
    const QList<CYouhinImageDef*>& all = sel->pictureTable()->all();
    for (int i = 0; i < 5; ++i)
        all.at(i)->selected = true;
    // F9 hands the marked entries on and opens G70400 itself, which is why the controller is then
    // looked up instead of opened.
    a.fkey("G70300", 9);
    ASSERT_EQ(a.front(), QStringLiteral("G70400"));
    auto* c = qobject_cast<G70400Ctrl*>(a.demo.controller(QStringLiteral("G70400")));
    ASSERT_NE(c, nullptr);
    ImgTableWidget* t = c->pictureTable();
    EXPECT_EQ(t->count(), 5);
    EXPECT_EQ(t->pages(), 2);
    // The current picture is counted apart from the marks of the selection screen: five entries
    // are marked there, yet one is selected here.
    EXPECT_EQ(t->selectedCount(), 1);
    EXPECT_EQ(t->firstSelected(), 0);
    EXPECT_EQ(label("LB001_NOBG"), u("<　アルファ　202101　～　-　>"));
    EXPECT_EQ(a.message("G70400"), AccessoryScreens::text("MG704000"));
    const CYouhinImageDef* first = all.at(0);
    EXPECT_EQ(details(), QStringList({first->no, first->name, first->code, first->price, first->time}));
    EXPECT_FALSE(a.w<QLabel>("G70400", "IM001_NOBG")->pixmap().isNull());

    // A click on the third picture makes it the current one and the only
    // one selected; the fourth accessory has no loadable picture.
    QTest::mouseClick(t->cell(2), Qt::LeftButton);
    AccessoryScreens::settle();
    const CYouhinImageDef* third = all.at(2);
    EXPECT_EQ(details(), QStringList({third->no, third->name, third->code, third->price, third->time}));
    EXPECT_EQ(t->selectedCount(), 1);
    EXPECT_EQ(t->firstSelected(), 2);
    EXPECT_EQ(cell(c, 3)->pictureLabel()->text(), QStringLiteral("<No image>"));
    QTest::mouseClick(t->cell(3), Qt::LeftButton);
    AccessoryScreens::settle();
    EXPECT_EQ(a.w<QLabel>("G70400", "IM001_NOBG")->text(), QStringLiteral("<No image>"));

    // Escape goes back to the selection with its marks.
    QTest::keyClick(t->cell(3), Qt::Key_Escape);
    AccessoryScreens::settle();
    EXPECT_EQ(a.front(), QStringLiteral("G70300"));
    EXPECT_TRUE(all.at(4)->selected);
}

TEST_F(Selected, TheSamePictureAndNameShowTheLastOfThem)
{
    const QString shared = picture("same.png", 300, 200);
    G70400Ctrl* c = openOn({entry("1", u("マット"), shared), entry("2", u("マット"), shared)});
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(label("LB003_NOBG"), QStringLiteral("1"));
    // The click lands on the first cell, yet the values of the second entry appear: both match by
    // picture and name, and the last match stands. Before the click the first entry was shown.
    QTest::mouseClick(c->pictureTable()->cell(0), Qt::LeftButton);
    AccessoryScreens::settle();
    EXPECT_EQ(details(), QStringList({"2", u("マット"), "08P2", "2,500", "0.2"}));
}

TEST_F(Selected, LargePicturesAreScaledDownInTheViewAndTheCell)
{
    G70400Ctrl* c = openOn({entry("1", u("ワイド"), picture("wide.png", 800, 300)),
                            entry("2", u("小さい"), picture("small.png", 100, 50))});
    ASSERT_NE(c, nullptr);
    QLabel* view = a.w<QLabel>("G70400", "IM001_NOBG");
    // The offscreen test screen may count as a small one.
    if (Fonts::isSmallScreen()) {
        // The proportions are kept and the fraction dropped: 300 * 465 / 800 = 174.375 gives 174.
        EXPECT_EQ(view->pixmap().size(), QSize(465, 174));
        EXPECT_EQ(cell(c, 0)->pictureLabel()->pixmap().width(), 100);
    } else {
        // The same sum for the larger view: 300 * 635 / 800 = 238.125 gives 238.
        EXPECT_EQ(view->pixmap().size(), QSize(635, 238));
        EXPECT_EQ(view->size(), QSize(635, 238));
        EXPECT_EQ(cell(c, 0)->pictureLabel()->pixmap().width(), 170);
    }
    // A small picture keeps its size in the view.
    QTest::mouseClick(c->pictureTable()->cell(1), Qt::LeftButton);
    AccessoryScreens::settle();
    EXPECT_EQ(view->pixmap().size(), QSize(100, 50));
}

TEST_F(Selected, WithoutAccessoriesTheTableAndTheValuesStayEmpty)
{
    G70400Ctrl* c = openOn({});
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->pictureTable()->count(), 0);
    EXPECT_EQ(details(), QStringList({"", "", "", "", ""}));
}

TEST_F(Selected, HomeOnThePicturesGoesToTheStartScreen)
{
    G70400Ctrl* c = openOn({entry("1", u("マット"), QString())});
    ASSERT_NE(c, nullptr);
    // An entry without a picture name leaves the cell blank; "<No image>" is kept for a picture
    // that is named but cannot be loaded.
    EXPECT_TRUE(cell(c, 0)->pictureLabel()->text().isEmpty());
    QTest::keyClick(c->pictureTable()->cell(0), Qt::Key_Home);
    AccessoryScreens::settle();
    EXPECT_EQ(a.front(), QStringLiteral("G10100"));
}

TEST_F(Selected, ConfirmGoesOnToThePartNumbers)
{
    G70400Ctrl* c = openOn({entry("1", u("マット"), QString())});
    ASSERT_NE(c, nullptr);
    // Enter, F10 and the menu item lead to the part numbers.
    for (int way = 0; way < 3; ++way) {
        if (way == 0)
            QTest::keyClick(c->pictureTable()->cell(0), Qt::Key_Return);
        else if (way == 1)
            a.fkey("G70400", 10);
        else
            c->menuEvent(14);
        AccessoryScreens::settle();
        EXPECT_EQ(a.front(), QStringLiteral("G70500")) << way;
        // Each way must start from G70400 again, and the same controller serves all three passes.
        // The fatal check after it ends the test if the return fails, since later passes would
        // press keys on the wrong screen.
        a.demo.app()->prevscreen(0);
        AccessoryScreens::settle();
        ASSERT_EQ(a.front(), QStringLiteral("G70400")) << way;
    }
}
