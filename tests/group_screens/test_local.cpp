// The LOCAL figure list G40300 and the LOCAL illustration G40400 on the
// overseas route: the catalogue's LOCAL figures 1A01 (a part listed twice,
// valid-from years 30 and 31), 1A02 (a part without valid-from) and 2B05
// (its picture is missing).
#include "GroupFixture.h"
#include "../common/LiveWindow.h"

#include "G40300Ctrl.h"
#include "G40400Ctrl.h"

#include "G501310Record.h"

#include <QLineEdit>

#include <iterator>

namespace {

G40300Ctrl* openList(Screens& v)
{
    if (!v.openRoute())
        return nullptr;
    v.click(v.r<QPushButton>("BT006"));
    return v.top<G40300Ctrl>("G40300");
}

// The illustration of the first figure, opened from the list.
G40400Ctrl* openIllustration(Screens& v)
{
    G40300Ctrl* list = openList(v);
    if (!list)
        return nullptr;
    Screens::key(list, 2);
    Screens::key(list, 10);
    return v.top<G40400Ctrl>("G40400");
}

int rowOf(Table2* t, const char* partNo)
{
    for (int r = 0; r < t->numRows(); ++r)
        if (!t->isRowHidden(r) && t->text(r, G40400Ctrl::ColPartNo).trimmed() == QLatin1String(partNo))
            return r;
    return -1;
}

} // namespace

TEST(LocalFigures, TheListHandsOverTheFiguresOfTheSelectedRows)
{
    Screens v(DemoScreens::Area::EU);
    G40300Ctrl* list = openList(v);
    ASSERT_NE(list, nullptr);
    CommonData* data = CommonData::instance();
    Table2* t = Screens::table(list);
    EXPECT_EQ(Screens::column(t, 0), QStringList({"1A-01", "1A-02", "2B-05"}));
    EXPECT_EQ(Screens::column(t, 1), QStringList({"FRONT BRAKE (LOCAL)", "REAR BRAKE (LOCAL)", "ENGINE MOUNT (LOCAL)"}));
    EXPECT_EQ(data->localFigureCount, 3);
    EXPECT_EQ(data->localCatalogCode, data->catalogCDList.value(0));
    EXPECT_EQ(Screens::messageOf(list), Route::text("MG403000"));

    Screens::key(list, 2);
    Screens::key(list, 1);
    Screens::key(list, 10);
    EXPECT_EQ(Screens::messageOf(list), Route::text("ME403001"));
    EXPECT_TRUE(data->localFigureNumbers.isEmpty());

    // The figure number comes from each selected row.
    Screens::clickRow(list, 2);
    Screens::clickRow(list, 0);
    Screens::key(list, 10);
    ASSERT_NE(v.top<G40400Ctrl>("G40400"), nullptr);
    EXPECT_EQ(data->localFigureNumbers, QStringList({"1A01", "2B05"}));

    // Back on the list: the selection stays, the hand-over is emptied.
    Route::pressKey(Qt::Key_Escape);
    ASSERT_NE(v.top<G40300Ctrl>("G40300"), nullptr);
    EXPECT_TRUE(data->localFigureNumbers.isEmpty());
    EXPECT_EQ(Screens::column(t, 0).size(), 3);
    EXPECT_EQ(list->getSpecialTableHandler(t)->selectedRows.size(), 2);
}

TEST(LocalFigures, ACatalogueWithoutLocalFiguresReturnsAtOnce)
{
    Screens v(DemoScreens::Area::EU);
    ASSERT_TRUE(v.openRoute());
    CommonData* data = CommonData::instance();
    const QStringList kept = data->catalogCDList;
    data->catalogCDList = QStringList{QStringLiteral("5602E1")};
    data->localFigureCount = 5;
    openKmainScreen(v.route, QStringLiteral("G40300"), 1, 0);
    QCoreApplication::processEvents();
    data->catalogCDList = kept;
    EXPECT_EQ(v.lastScreen(), QStringLiteral("G30200"));
    EXPECT_EQ(data->localFigureCount, 0);
    EXPECT_EQ(v.routeMessage(), Route::text("ME302010"));
}

TEST(LocalFigures, TheIllustrationStepsThroughTheFiguresAndWritesThePartList)
{
    Screens v(DemoScreens::Area::EU);
    auto* ill = openIllustration(v);
    ASSERT_NE(ill, nullptr);
    Table2* t = Screens::table(ill);
    ButtonBar* bar = ill->getButtonBar();
    EXPECT_EQ(ill->figures(), QStringList({"1A01", "1A02", "2B05"}));

    // The first figure: the part listed twice shows once.
    EXPECT_EQ(Screens::column(t, G40400Ctrl::ColPartNo, true),
              QStringList({"435120L010", "044650L001", "477750L020"}));
    EXPECT_EQ(Screens::on<QLabel>(ill, "LB003_NOBG")->text(), QStringLiteral("1A-01"));
    EXPECT_EQ(Screens::on<QLabel>(ill, "LB004_NOBG")->text().trimmed(), QStringLiteral("FRONT BRAKE (LOCAL)"));
    EXPECT_EQ(Screens::messageOf(ill), Route::text("MG404000"));
    EXPECT_FALSE(bar->getButton(7)->isEnabled());
    EXPECT_TRUE(bar->getButton(8)->isEnabled());
    Screens::key(ill, 10);
    EXPECT_EQ(Screens::messageOf(ill), Route::text("ME404002"));

    Screens::key(ill, 8);
    EXPECT_EQ(Screens::column(t, G40400Ctrl::ColPartNo, true), QStringList({"440100L110", "440500L020"}));
    EXPECT_TRUE(bar->getButton(7)->isEnabled());
    Screens::key(ill, 8);
    EXPECT_EQ(ill->currentFigure(), 2);
    EXPECT_EQ(Screens::messageOf(ill), Route::text("ME404001"));   // no picture
    EXPECT_FALSE(bar->getButton(8)->isEnabled());
    Screens::key(ill, 8);
    EXPECT_EQ(ill->currentFigure(), 2);
    Screens::key(ill, 7);
    Screens::key(ill, 7);
    EXPECT_EQ(ill->currentFigure(), 0);

    // Typing 5 into a quantity shows 05.
    const int pad = rowOf(t, "044650L001");
    ASSERT_GE(pad, 0);
    t->setCurrentCell(pad, G40400Ctrl::ColQuantity);
    SpecialTableHandler* h = ill->getSpecialTableHandler(t);
    h->startInput(pad);
    ASSERT_NE(h->currentEditor, nullptr);
    h->currentEditor->setText(QString());
    QTest::keyClicks(h->currentEditor, QStringLiteral("5"));
    h->endInput(true);
    QCoreApplication::processEvents();
    EXPECT_EQ(t->text(pad, G40400Ctrl::ColQuantity), QStringLiteral("05"));

    // Every part of 1A01 and the drum of 1A02.
    Screens::key(ill, 2);
    Screens::key(ill, 8);
    Screens::clickRow(ill, rowOf(t, "440100L110"));
    QFile::remove(v.demo.path(QStringLiteral("../TEMP/FW41.csv")));
    Screens::key(ill, 10);
    ASSERT_EQ(v.lastScreen(), QStringLiteral("G50100"));

    CG501310 saved;
    saved.setPartsFilePath(v.demo.path(QStringLiteral("../TEMP/FW41.csv")));
    ASSERT_TRUE(saved.load(false));
    struct Expected {
        const char* partNo;
        const char* quantity;
        const char* from;   // as written: the two-digit year before 31 is 20xx
        const char* to;
        const char* remarks;
    };
    const Expected expected[] = {
        {"435120L010", "01", "202101", "199999", ""},
        {"044650L001", "05", "203001", "199999", "WITH SHIMS"},
        {"477750L020", "01", "193101", "199999", "LEFT"},
        {"477750L020", "01", "193101", "199999", "RIGHT"},   // the hidden duplicate, same quantity
        {"440100L110", "01", "      ", "202712", ""},
    };
    ASSERT_EQ(saved.partList().size(), int(std::size(expected)));
    for (int i = 0; i < saved.partList().size(); ++i) {
        SCOPED_TRACE(i);
        const QEM_PartNoInfo& e = saved.partList().at(i);
        const QByteArray line(e.partRecord, QEM_PartNoInfo::PartRecordBytes);
        EXPECT_EQ(line.mid(10, 12).trimmed(), QByteArray(expected[i].partNo));
        EXPECT_EQ(line.mid(24, 6), QByteArray(expected[i].from));
        EXPECT_EQ(line.mid(30, 6), QByteArray(expected[i].to));
        EXPECT_EQ(e.quantity, QLatin1String(expected[i].quantity));
        EXPECT_EQ(e.remarksText1, QLatin1String(expected[i].remarks));
        EXPECT_EQ(e.entryKind, 5);
    }
}

// A quantity as a clerk types it, the window shown and active: a click opens
// the row's quantity, the key goes there, Return confirms it; the row shows
// 05, the input stays open and the screen rests.
TEST(LocalFigures, AQuantityTypedInTheShownIllustrationStaysAndTheScreenRests)
{
    using namespace livewindow;
    Screens v(DemoScreens::Area::EU);
    auto* ill = openIllustration(v);
    ASSERT_NE(ill, nullptr);
    ASSERT_TRUE(showActive(ill->getWindowBase()->getWindow()));
    ASSERT_TRUE(QTest::qWaitFor([] { return !InputGrab::isActive(); }, 2000));
    Table2* t = Screens::table(ill);
    SpecialTableHandler* h = ill->getSpecialTableHandler(t);
    const int pad = rowOf(t, "044650L001");
    ASSERT_GE(pad, 0);
    Screens::clickRow(ill, pad, G40400Ctrl::ColPartNo);
    ASSERT_TRUE(overwriteInCellEditor(h, QStringLiteral("5"))) << focusName().toStdString();
    EXPECT_EQ(t->currentRow(), pad);
    QLineEdit* typed = h->currentEditor;
    QTest::keyClick(typed, Qt::Key_Return);
    EXPECT_EQ(restlessFor(400), 0);
    EXPECT_EQ(t->text(pad, G40400Ctrl::ColQuantity), QStringLiteral("05"));
    EXPECT_TRUE(typed->hasFocus()) << focusName().toStdString();
}

// The Help menu of the LOCAL screens holds its item, which opens the help
// of the screen it is chosen on.
TEST(LocalFigures, HelpMenuOpensTheHelpOfTheScreen)
{
    Screens v(DemoScreens::Area::EU);
    G40400Ctrl* illustration = openIllustration(v);
    ASSERT_NE(illustration, nullptr);
    QString file = v.helpFromMenu(illustration);
    EXPECT_TRUE(file.startsWith(QLatin1String("G40400"))) << qPrintable(file);
    ASSERT_EQ(v.lastScreen(), QStringLiteral("G40400"));
    illustration->escapePressed();
    auto* list = v.top<G40300Ctrl>("G40300");
    ASSERT_NE(list, nullptr);
    file = v.helpFromMenu(list);
    EXPECT_TRUE(file.startsWith(QLatin1String("G40300"))) << qPrintable(file);
}
