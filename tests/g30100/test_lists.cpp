// The vehicle input's side screens on the demonstration catalogue: the
// catalogue list G30110, the feature-symbol list G30120 and the model list
// G30130, and what the vehicle input makes of their outcome when the user
// comes back (or when it is rebuilt to replay the return).
#include "VehicleInputFixture.h"

#include "G30110Ctrl.h"
#include "G30120Ctrl.h"
#include "G30130Ctrl.h"

#include "AppController.h"
#include "CommonData.h"
#include "PelApplication.h"
#include "PooledWindowFactory.h"
#include "QSpecialTableWidget.h"
#include "SpecialTableHandler.h"
#include "Table2.h"

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>

namespace {

using Area = DemoScreens::Area;

// Waits for the end of the input grab and then handles the events still queued. A grab that
// outlasts the 5000 ms is not reported here but shows up in the caller's next check.
void settle()
{
    (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
    QCoreApplication::processEvents();
}

// The click may lead to another screen. Since the function settles before it returns, callers can
// ask for current() right after it.
void click(VehicleInput& v, const char* button)
{
    QTest::mouseClick(v.w<QPushButton>(button), Qt::LeftButton);
    settle();
}

// The vehicle input, with the screen definitions that kmain loads after
// its first screen (the side screens' keys and menus among them).
bool openAll(VehicleInput& v)
{
    if (!v.open())
        return false;
    // The event is posted and then delivered at once, so the deferred load is handled before the
    // function returns and not at some later turn of the event loop. The event queue owns the
    // event, hence no delete.
    QCoreApplication::postEvent(qApp, new QEvent(PelApplication::DeferredLoadEvent));
    QCoreApplication::sendPostedEvents(qApp, PelApplication::DeferredLoadEvent);
    QCoreApplication::processEvents();
    return true;
}

QString current(VehicleInput& v) { return v.demo.app()->pool()->currentName(); }

// The result is null when the widget is missing and also when it is not a T, since the cast of a
// null pointer is null too. Callers that are unsure of the screen have to check it.
template <class T = QWidget>
T* on(VehicleInput& v, const char* screen, const char* name)
{
    return qobject_cast<T*>(v.demo.widget(QLatin1String(screen), name));
}

// A cell without an item gives an empty string, so the list has one entry per row and an index in
// it is the row number. The tests below rely on this when they click the row found with indexOf().
QStringList column(QTableWidget* t, int col)
{
    QStringList out;
    for (int r = 0; r < t->rowCount(); ++r)
        out << (t->item(r, col) ? t->item(r, col)->text().trimmed() : QString());
    return out;
}

// The row made current with the keyboard, then Enter.
void takeRow(QTableWidget* table, int row)
{
    table->setFocus();
    // The walk goes downwards only; a current row beyond the wanted one is left as it is. With no
    // current row the number is -1, and the first Down starts the walk.
    while (table->currentRow() < row) {
        const int before = table->currentRow();
        QTest::keyClick(table, Qt::Key_Down);
        // If the key moved nothing, as on the last row, the loop ends instead of running forever.
        // Enter then takes the row that was reached.
        if (table->currentRow() == before)
            break;
    }
    QTest::keyClick(table, Qt::Key_Return);
    settle();
}

// Clicks the middle of the cell in the coordinates of the viewport, so the cell needs an item and
// must be scrolled into view. The condition of the wait stays false, which means that each call
// takes the full 900 ms while events are handled.
void clickRow(QTableWidget* table, int row, int col)
{
    const QRect cell = table->visualItemRect(table->item(row, col));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    // A click waits whether a double click follows.
    (void)QTest::qWaitFor([] { return false; }, 900);
    settle();
}

// The texts are set at once and not typed key by key. BT001 is the button of the vehicle input
// here, not the one of the same name on the business menu.
void searchFrame(VehicleInput& v, const char* model, const char* serial)
{
    v.edit("IN001")->setText(QLatin1String(model));
    v.edit("IN002")->setText(QLatin1String(serial));
    click(v, "BT001");
}

// The form of the code decides where the search leads: in the tests below KB20-# opens the model
// list, whereas the prefix KA1 opens the catalogue list with three catalogues.
void searchModel(VehicleInput& v, const char* code)
{
    v.edit("IN006")->setText(QLatin1String(code));
    click(v, "BT004");
}

// A file that cannot be opened gives the same empty array as an empty file, so callers that care
// have to check for it.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Compares byte by byte. On a difference the printed bytes are saved under the golden name with
// .actual added, before the checks report it, so that the two files can be compared afterwards.
void expectGolden(const QString& printed, const char* golden)
{
    const QByteArray actual = readAll(printed);
    const QByteArray expected = readAll(QStringLiteral(KALDOR_TEST_DATA_DIR "/g30100/") + QLatin1String(golden));
    if (actual != expected) {
        QFile out(QStringLiteral(KALDOR_BINARY_DIR "/tests/") + QLatin1String(golden) + QStringLiteral(".actual"));
        if (out.open(QIODevice::WriteOnly))
            out.write(actual);
    }
    // Two files that cannot be read would both be empty and thus equal; this check keeps that from
    // passing. It ends the helper, not the test that called it.
    ASSERT_FALSE(expected.isEmpty()) << golden;
    EXPECT_EQ(actual, expected) << golden;
}

} // namespace

// The frame number occurs in two catalogues, so the search cannot settle the vehicle and stops at
// the list. The row taken then supplies the catalogue, the model and the production month
// together.
TEST(CatalogueList, AFrameNumberInSeveralCataloguesIsSettledByTheRowTaken)
{
    VehicleInput v(Area::JP);
    ASSERT_TRUE(openAll(v));
    searchFrame(v, "KD50", "4001234");
    ASSERT_EQ(current(v), QStringLiteral("G30110"));
    auto* table = on<Table2>(v, "G30110", "table1");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(column(table, 0), QStringList({"1201A1", "1410C1"}));
    EXPECT_EQ(column(table, 2), QStringList({"202001-999999", "202201-999999"}));
    WindowBaseController* list = v.demo.controller(QStringLiteral("G30110"));
    // Only the catalogue can be chosen here: no side screens, no way back.
    EXPECT_FALSE(list->getButtonBar()->getButton(3)->isEnabled());
    EXPECT_FALSE(list->getButtonBar()->getButton(4)->isEnabled());
    QTest::keyClick(table, Qt::Key_Escape);
    settle();
    EXPECT_EQ(current(v), QStringLiteral("G30110"));

    // The second row is taken on purpose: a return that ignored the choice and used the first hit
    // would show 1201A1.
    takeRow(table, 1);
    ASSERT_EQ(current(v), v.id);
    EXPECT_EQ(v.edit("IN004")->text().trimmed(), QStringLiteral("1410C1"));
    EXPECT_EQ(v.edit("IN006")->text().trimmed(), QStringLiteral("KD50-TWN"));
    EXPECT_EQ(v.edit("IN002")->text(), QStringLiteral("4001234"));
    for (const char* n : {"IN001", "IN002", "IN004", "IN006"})
        EXPECT_TRUE(G3010XCtrl::isFixedInput(v.edit(n))) << n;
    EXPECT_EQ(v.w<QSpinBox>("LS003")->value(), 2023);
    EXPECT_EQ(v.w<QSpinBox>("LS004")->value(), 4);
    EXPECT_EQ(v.w<QLabel>("LB030_NOBG")->text().trimmed(), QString::fromUtf8("ガンマ"));
    const CommonData* data = CommonData::instance();
    // The list must be cut down to the one model of the catalogue taken, because the side screens
    // go on working with these candidates.
    ASSERT_EQ(data->modelCandidates.size(), 1);
    EXPECT_EQ(data->modelCandidates.first().catalogCode, QStringLiteral("1410C1"));
    EXPECT_EQ(data->catalogCodeList, QStringList{QStringLiteral("1410C1")});
}

TEST(CatalogueList, TheReturnIsReplayedWhenTheVehicleInputIsRebuilt)
{
    VehicleInput v(Area::JP);
    ASSERT_TRUE(openAll(v));
    searchFrame(v, "KD50", "4001234");
    ASSERT_EQ(current(v), QStringLiteral("G30110"));
    // As during a dealer call: the vehicle input was asked to replay the
    // return from the catalogue list in the state of the search.
    CommonData* data = CommonData::instance();
    // Both values are set after the search has opened the list, so they affect the return alone
    // and not the search itself.
    data->vehicleInputText = QStringLiteral("G30110");
    data->selectedModelIndex = 4;
    takeRow(on<Table2>(v, "G30110", "table1"), 0);
    ASSERT_EQ(current(v), v.id);
    // The controller is asked for again by its id, and the fields are found through its form.
    // Nothing below leans on v.ctrl, which was set before the rebuild.
    auto* rebuilt = qobject_cast<G3010XCtrl*>(v.demo.controller(v.id));
    ASSERT_NE(rebuilt, nullptr);
    // The list has to be gone from the demonstration altogether, not merely hidden behind the
    // vehicle input.
    EXPECT_EQ(v.demo.screen(QStringLiteral("G30110")), nullptr);
    QLineEdit* catalogue = rebuilt->form()->findChild<QLineEdit*>(QStringLiteral("IN004"));
    QLineEdit* model = rebuilt->form()->findChild<QLineEdit*>(QStringLiteral("IN006"));
    QLineEdit* serial = rebuilt->form()->findChild<QLineEdit*>(QStringLiteral("IN002"));
    EXPECT_EQ(catalogue->text().trimmed(), QStringLiteral("1201A1"));
    EXPECT_TRUE(G3010XCtrl::isFixedInput(catalogue));
    EXPECT_EQ(model->text().trimmed(), QStringLiteral("KD50-TWN"));
    EXPECT_EQ(serial->text(), QStringLiteral("4001234"));
    // The replay uses up its request; a text left here would ask for the same replay again.
    EXPECT_TRUE(data->vehicleInputText.isEmpty());
}

// A code that names one catalogue fills IN004 without showing the list. A blank one lists all
// four, and the row taken fills the field.
TEST(CatalogueList, ACatalogueSearchListsTheCataloguesOrTakesTheOneFound)
{
    struct Case {
        const char* typed;
        QStringList shown;       // rows of G30110; empty: it left at once
        const char* catalogue;   // IN004 afterwards
    };
    const Case cases[] = {
        {"1305B2", {}, "1305B2"},
        {"", {"1201A1", "1305B2", "1410C1", "1999Z9"}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        VehicleInput v(Area::JP);
        ASSERT_TRUE(openAll(v));
        v.edit("IN004")->setText(QLatin1String(c.typed));
        click(v, "BT003");
        // An empty list of expected rows doubles as the sign that G30110 must not stay open.
        if (c.shown.isEmpty()) {
            ASSERT_EQ(current(v), v.id);
        } else {
            ASSERT_EQ(current(v), QStringLiteral("G30110"));
            auto* table = on<Table2>(v, "G30110", "table1");
            EXPECT_EQ(column(table, 0), c.shown);
            // The colour class of the catalogue marks its code cell.
            EXPECT_EQ(table->item(1, 0)->background().color(), QColor(Qt::yellow));
            EXPECT_EQ(table->item(0, 0)->background().color(), QColor(Qt::white));
            takeRow(table, 2);
            ASSERT_EQ(current(v), v.id);
        }
        // When the list was shown, the expected code is that of row 2, the one taken above, which
        // is 1410C1. Otherwise it is the catalogue of the table.
        const QString expected = c.shown.isEmpty() ? QLatin1String(c.catalogue) : c.shown.at(2);
        EXPECT_EQ(v.edit("IN004")->text().trimmed(), expected);
        EXPECT_TRUE(G3010XCtrl::isFixedInput(v.edit("IN004")));
        EXPECT_EQ(CommonData::instance()->catalogCodeList, QStringList{expected});
    }
}

TEST(ModelList, SeveralModelsAreListedAndTheRowTakenIsTheVehicle)
{
    VehicleInput v(Area::JP);
    ASSERT_TRUE(openAll(v));
    searchModel(v, "KB20-#");
    ASSERT_EQ(current(v), QStringLiteral("G30130"));
    auto* models = on<Table2>(v, "G30130", "table1");
    auto* symbols = on<Table2>(v, "G30130", "table2");
    ASSERT_NE(models, nullptr);
    // The first two rows have the same model code and the same period. They differ in the
    // transmission, 5MT against 4AT, so the code alone does not tell which row is meant.
    EXPECT_EQ(column(models, 1), QStringList({"KB20-LMN", "KB20-LMN", "KB20-LMP"}));
    // Designations are not shown while the model is what counts.
    EXPECT_EQ(column(models, 0), QStringList({"", "", ""}));
    EXPECT_EQ(column(models, 3), QStringList({"201801-202312", "201801-202312", "201901-202312"}));
    // The transmission stands in slot 5 (ATM/MTM), the third of the 21.
    EXPECT_EQ(column(symbols, 0), QStringList({"", "", ""}));
    EXPECT_EQ(column(symbols, 2), QStringList({"5MT", "4AT", "4AT"}));
    // The table has 21 columns against the 23 slots of featureCodeList, so a column number must
    // not be used as a slot number.
    EXPECT_EQ(symbols->columnCount(), 21);

    // Row 2 is the only one with KB20-LMP, so the code that arrives in IN006 shows which row was
    // taken.
    takeRow(models, 2);
    ASSERT_EQ(current(v), v.id);
    EXPECT_EQ(v.edit("IN006")->text().trimmed(), QStringLiteral("KB20-LMP"));
    EXPECT_EQ(v.edit("IN004")->text().trimmed(), QStringLiteral("1305B2"));
    EXPECT_TRUE(G3010XCtrl::isFixedInput(v.edit("IN006")));
    EXPECT_EQ(v.w<QLabel>("LB003_NOBG")->text().trimmed(), QStringLiteral("2C-T"));
    const CommonData* data = CommonData::instance();
    ASSERT_EQ(data->modelCandidates.size(), 1);
    EXPECT_EQ(data->modelCodeList.value(0).trimmed(), QStringLiteral("KB20-LMP"));
    EXPECT_EQ(data->featureCodeList.size(), 23);
}

// The clicks and the scrolling are both tried in each direction, since either table can be the one
// that leads.
TEST(ModelList, TheTwoTablesKeepOneRowAndOneScrollPosition)
{
    VehicleInput v(Area::JP);
    ASSERT_TRUE(openAll(v));
    searchModel(v, "KB20-#");
    ASSERT_EQ(current(v), QStringLiteral("G30130"));
    auto* models = on<Table2>(v, "G30130", "table1");
    auto* symbols = on<Table2>(v, "G30130", "table2");
    // A row clicked in either table becomes the current row of both.
    clickRow(symbols, 1, 3);
    EXPECT_EQ(models->currentRow(), 1);
    clickRow(models, 2, 1);
    EXPECT_EQ(symbols->currentRow(), 2);
    WindowBaseController* list = v.demo.controller(QStringLiteral("G30130"));
    // The handler keeps a selection besides the current row of the table, so both tables are asked
    // for it as well.
    EXPECT_TRUE(list->getSpecialTableHandler(models)->isSelected(2));
    EXPECT_TRUE(list->getSpecialTableHandler(symbols)->isSelected(2));

    // Short tables scroll: each follows the other, as far as it reaches.
    for (Table2* t : {models, symbols})
        t->setFixedHeight(t->horizontalHeader()->height() + models->rowHeight(0) + 6);
    QCoreApplication::processEvents();
    // Without a range to scroll, the comparisons below would say nothing about how the tables
    // follow each other.
    ASSERT_GT(symbols->verticalScrollBar()->maximum(), 0);
    symbols->verticalScrollBar()->setValue(symbols->verticalScrollBar()->maximum());
    EXPECT_GT(models->verticalScrollBar()->value(), 0);
    // The two ranges can differ, so the table that follows stops at its own maximum; qMin() allows
    // for that.
    EXPECT_EQ(models->verticalScrollBar()->value(),
              qMin(symbols->verticalScrollBar()->value(), models->verticalScrollBar()->maximum()));
    models->verticalScrollBar()->setValue(0);
    EXPECT_EQ(symbols->verticalScrollBar()->value(), 0);
}

TEST(FeatureSymbolList, APickNarrowsTheCandidatesOfTheCatalogueChosen)
{
    VehicleInput v(Area::JP);
    ASSERT_TRUE(openAll(v));
    searchModel(v, "KA1");
    ASSERT_EQ(current(v), QStringLiteral("G30110"));
    auto* catalogues = on<Table2>(v, "G30110", "table1");
    EXPECT_EQ(column(catalogues, 0), QStringList({"1201A1", "1410C1", "1999Z9"}));
    // A click makes the catalogue the current row without taking it, as Enter would. F3 then opens
    // the symbols for just this catalogue.
    clickRow(catalogues, 0, 1);
    VehicleInput::pressKey(Qt::Key_F3);
    ASSERT_EQ(current(v), QStringLiteral("G30120"));
    // Only the models of the catalogue taken are left to narrow.
    CommonData* data = CommonData::instance();
    // qAsConst() keeps the loop from detaching the shared list.
    for (const QEM_ShakataJohoRec& m : qAsConst(data->modelCandidates))
        EXPECT_EQ(m.catalogCode, QStringLiteral("1201A1"));
    EXPECT_EQ(data->modelCandidates.size(), 3);

    auto* table = on<QSpecialTableWidget>(v, "G30120", "table1");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->text(0, 0), QString::fromUtf8("エンジン"));
    const QStringList symbols = column(table, 1);
    const int automatic = int(symbols.indexOf(QStringLiteral("4AT")));
    const int manual = int(symbols.indexOf(QStringLiteral("5MT")));
    // A missing symbol would give -1. The row is used for clicks further down, also with 2
    // subtracted for the heading, so the test must not go on without it.
    ASSERT_GT(automatic, 0);
    // One symbol per class: the second pick of the class moves the choice,
    // a click on the class heading changes nothing.
    clickRow(table, manual, 1);
    clickRow(table, automatic, 1);
    clickRow(table, automatic - 2, 0);
    EXPECT_FALSE(table->isSelected(manual, 1));
    EXPECT_TRUE(table->isSelected(automatic, 1));
    VehicleInput::pressKey(Qt::Key_F10);

    ASSERT_EQ(current(v), v.id);
    // The pick of 4AT cuts the three candidates of the catalogue down to one, and that one
    // supplies the model code.
    ASSERT_EQ(data->modelCandidates.size(), 1);
    EXPECT_EQ(data->modelCandidates.first().modelCode.trimmed(), QStringLiteral("KA10-ABCDF"));
    // The transmission is at index 4 of the slots and LB007 shows it. LB005 shows another class,
    // which has no symbol here and must stay blank.
    EXPECT_EQ(data->featureCodeList.value(4), QStringLiteral("4AT"));
    EXPECT_EQ(v.w<QLabel>("LB007_NOBG")->text().trimmed(), QStringLiteral("4AT"));
    EXPECT_TRUE(v.w<QLabel>("LB005_NOBG")->text().trimmed().isEmpty());
    EXPECT_EQ(v.edit("IN004")->text().trimmed(), QStringLiteral("1201A1"));
    // isReadOnly() is asked and not isFixedInput(), because a field that is locked but blank has
    // to pass too: no serial number was entered in this search.
    for (const char* n : {"IN001", "IN002", "IN003", "IN004", "IN006"})
        EXPECT_TRUE(v.edit(n)->isReadOnly()) << n;
}

TEST(FeatureSymbolList, TheVehicleSymbolsAreMarkedAndAChangedPickSearchesAgain)
{
    VehicleInput v(Area::JP);
    ASSERT_TRUE(openAll(v));
    v.edit("IN004")->setText(QStringLiteral("1201A1"));
    click(v, "BT003");
    ASSERT_TRUE(G3010XCtrl::isFixedInput(v.edit("IN004")));
    click(v, "BT006");
    ASSERT_EQ(current(v), QStringLiteral("G30120"));
    auto* table = on<QSpecialTableWidget>(v, "G30120", "table1");
    const QStringList symbols = column(table, 1);
    const int cvt = int(symbols.indexOf(QStringLiteral("CVT")));
    const int engine = int(symbols.indexOf(QStringLiteral("4G18")));
    // Escape hands back what was shown and searches nothing.
    clickRow(table, cvt, 1);
    QTest::keyClick(table, Qt::Key_Escape);
    settle();
    ASSERT_EQ(current(v), v.id);
    EXPECT_TRUE(v.edit("IN006")->text().trimmed().isEmpty());
    EXPECT_TRUE(CommonData::instance()->featureListEscaped);

    click(v, "BT006");
    ASSERT_EQ(current(v), QStringLiteral("G30120"));
    // The table is looked up again because the list has been left and reopened. The row numbers
    // from the first visit still hold, as the catalogue is the same.
    table = on<QSpecialTableWidget>(v, "G30120", "table1");
    clickRow(table, engine, 1);
    clickRow(table, int(symbols.indexOf(QStringLiteral("5MT"))), 1);
    // A pick that fits no model of the catalogue stays with its message.
    VehicleInput::pressKey(Qt::Key_F10);
    ASSERT_EQ(current(v), QStringLiteral("G30120"));
    EXPECT_EQ(v.demo.controller(QStringLiteral("G30120"))->getWindowBase()->messageText(),
              VehicleInput::text("ME301201"));
    // A second pick in the same class replaces the first, so 4AT takes the place of 5MT. Together
    // with the engine 4G18 this fits one model, and F10 now leaves the list.
    clickRow(table, int(symbols.indexOf(QStringLiteral("4AT"))), 1);
    VehicleInput::pressKey(Qt::Key_F10);
    ASSERT_EQ(current(v), v.id);
    EXPECT_EQ(v.edit("IN006")->text().trimmed(), QStringLiteral("KA10-ABCDF"));
    EXPECT_TRUE(G3010XCtrl::isFixedInput(v.edit("IN006")));
    EXPECT_EQ(v.w<QLabel>("LB003_NOBG")->text().trimmed(), QStringLiteral("4G18"));

}

TEST(FeatureSymbolList, TheVehicleSymbolsAreFixedAndF1SelectsEachOfTheirRowsOnce)
{
    VehicleInput v(Area::JP);
    ASSERT_TRUE(openAll(v));
    v.edit("IN004")->setText(QStringLiteral("1201A1"));
    click(v, "BT003");
    // The symbols the vehicle already has (engine and transmission).
    QStringList known(23);
    known[0] = QStringLiteral("4G18");
    known[4] = QStringLiteral("4AT");
    CommonData::instance()->featureCodeList = known;
    click(v, "BT006");
    ASSERT_EQ(current(v), QStringLiteral("G30120"));
    auto* table = on<QSpecialTableWidget>(v, "G30120", "table1");
    auto* ctrl = qobject_cast<G30120Ctrl*>(v.demo.controller(QStringLiteral("G30120")));
    const QStringList symbols = column(table, 1);
    const int engine = int(symbols.indexOf(QStringLiteral("4G18")));
    const int automatic = int(symbols.indexOf(QStringLiteral("4AT")));
    const int cvt = int(symbols.indexOf(QStringLiteral("CVT")));
    EXPECT_TRUE(table->isSelected(engine, 1));
    EXPECT_TRUE(table->isSelected(automatic, 1));
    // A class the vehicle fixed does not change by clicks.
    clickRow(table, cvt, 1);
    EXPECT_TRUE(table->isSelected(automatic, 1));
    EXPECT_FALSE(table->isSelected(cvt, 1));
    // The key is pressed three times because repeated presses must not add the rows again. The
    // list has to end with two entries, the engine before the transmission.
    for (int i = 0; i < 3; ++i)
        VehicleInput::pressKey(Qt::Key_F1);
    EXPECT_EQ(ctrl->vehicleRows(), QList<int>({engine, automatic}));
    EXPECT_TRUE(table->isSelected(engine, 1));
    EXPECT_TRUE(table->isSelected(automatic, 1));
    EXPECT_EQ(ctrl->getWindowBase()->messageText(), VehicleInput::text("MG301200"));
}

// Each case has a block of its own, so its VehicleInput is destroyed before the next one is built.
TEST(SideScreens, EscapeGoesBackOnlyWhereTheSearchAllowsIt)
{
    {
        SCOPED_TRACE("model list after a model-code range");
        VehicleInput v(Area::JP);
        ASSERT_TRUE(openAll(v));
        searchModel(v, "KB20-#");
        ASSERT_EQ(current(v), QStringLiteral("G30130"));
        auto* ctrl = qobject_cast<G30130Ctrl*>(v.demo.controller(QStringLiteral("G30130")));
        EXPECT_TRUE(ctrl->isBackAllowed());
        QTest::keyClick(on<Table2>(v, "G30130", "table1"), Qt::Key_Escape);
        settle();
        ASSERT_EQ(current(v), v.id);
        EXPECT_TRUE(CommonData::instance()->modelListEscaped);
        // The models still differ: the model code is asked for.
        EXPECT_EQ(v.message(), VehicleInput::text("MG301000"));
        // The focus shows which input is asked for, because the message is the same one that
        // appears when the screen is opened.
        EXPECT_EQ(QApplication::focusWidget(), v.edit("IN006"));
    }
    {
        SCOPED_TRACE("catalogue list after a model-code prefix");
        VehicleInput v(Area::JP);
        ASSERT_TRUE(openAll(v));
        searchModel(v, "KA1");
        ASSERT_EQ(current(v), QStringLiteral("G30110"));
        // The list came from a search for a model code, and its catalogue is still open, so Escape
        // must do nothing. In the next case the same screen lists every catalogue and may be left
        // without a choice.
        QTest::keyClick(on<Table2>(v, "G30110", "table1"), Qt::Key_Escape);
        settle();
        EXPECT_EQ(current(v), QStringLiteral("G30110"));
    }
    {
        SCOPED_TRACE("catalogue list of every catalogue");
        VehicleInput v(Area::JP);
        ASSERT_TRUE(openAll(v));
        // IN004 is blank here, so the search lists every catalogue.
        click(v, "BT003");
        ASSERT_EQ(current(v), QStringLiteral("G30110"));
        QTest::keyClick(on<Table2>(v, "G30110", "table1"), Qt::Key_Escape);
        settle();
        ASSERT_EQ(current(v), v.id);
        EXPECT_TRUE(CommonData::instance()->catalogListEscaped);
        EXPECT_TRUE(v.edit("IN004")->text().trimmed().isEmpty());
        EXPECT_FALSE(v.edit("IN004")->isReadOnly());
    }
}

TEST(ListPrints, TheListFilesMatchTheirGoldenFilesAndAFileThatCannotBeWrittenStartsNothing)
{
    // A fixed date keeps the printed files the same on every day. The variable belongs to the
    // whole process, so it is removed at the end; tests that compare with today's date would see
    // it otherwise.
    qputenv("KALDOR_TODAY", "20240615");
    struct Case {
        const char* screen;
        const char* golden;
        // How to reach the list from the vehicle input. The lambdas capture nothing, which lets
        // them convert to a plain function pointer.
        void (*open)(VehicleInput&);
    };
    const Case cases[] = {
        {"G30110", "G30110.PRN", [](VehicleInput& v) { click(v, "BT003"); }},
        {"G30130", "G30130.PRN", [](VehicleInput& v) { searchModel(v, "KB20-#"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        VehicleInput v(Area::JP);
        ASSERT_TRUE(openAll(v));
        c.open(v);
        ASSERT_EQ(current(v), QLatin1String(c.screen));
        WindowBaseController* list = v.demo.controller(QLatin1String(c.screen));
        const QString printed = v.demo.path(QStringLiteral("../TEMP/") + QLatin1String(c.golden));
        // In the place of the file a folder: the file cannot be written.
        QFile::remove(printed);
        // A print from an earlier run is removed first, because mkpath() cannot create a folder
        // where a file of that name exists.
        ASSERT_TRUE(QDir().mkpath(printed));
        list->menuEvent(54);
        // A print that was started leaves wait mode 2, as the second attempt shows. Any other
        // value here means that nothing was started for the file that could not be written.
        EXPECT_NE(list->lastWaitMode(), 2);
        EXPECT_EQ(list->getWindowBase()->messageText(),
                  VehicleInput::text(QByteArray(c.screen) == "G30110" ? "ME301102" : "ME301302"));
        // With the folder gone the name is free again. The same event on the same screen must now
        // succeed, so the failed attempt may leave nothing behind that blocks the next one.
        ASSERT_TRUE(QDir(printed).removeRecursively());
        list->menuEvent(54);
        EXPECT_EQ(list->lastWaitMode(), 2);
        expectGolden(printed, c.golden);
    }
    qunsetenv("KALDOR_TODAY");
}
