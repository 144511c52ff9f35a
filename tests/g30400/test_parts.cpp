// The part lists of the exploded diagram: rows and hot spots in step, the
// quantities, the pre-selection, the hand-overs of F10 and F11, and the
// figure print of F1.
#include "DiagramFixture.h"
#include "../common/LiveWindow.h"
#include "../qemsetup/SmallDisk.h"

#include "IOCABunkaizuCanvas.h"
#include "KeyTimer.h"
#include "IOCAElement.h"
#include "SpecialTableHandler.h"
#include "SVGBook.h"
#include "SVGCanvas.h"
#include "SVGWidget.h"

#include <QDataStream>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSettings>
#include <QStackedWidget>

namespace {

class G30400PartsTest : public DiagramFixture {
protected:
    explicit G30400PartsTest(DemoInstall::Area area = DemoInstall::Area::JP) : DiagramFixture(area) {}

    void openWithList(const Hand& h = jpHand())
    {
        fx.ini(iniWith("ListMode=0"));
        open(h);
    }

    // The demonstration DOZIRO.INI with one more [ENVSET] line.
    QByteArray iniWith(const QByteArray& line) const
    {
        QFile f(fx.dovo() + QStringLiteral("/DOZIRO.INI"));
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray();
        QByteArray content = f.readAll();
        content.replace("[ENVSET]\r\n", "[ENVSET]\r\n" + line + "\r\n");
        content.replace("[ENVSET]\n", "[ENVSET]\n" + line + "\n");
        return content;
    }

    QByteArray iniFile() const
    {
        QFile f(fx.dovo() + QStringLiteral("/DOZIRO.INI"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void clickRow(int row)
    {
        Table2* t = table1();
        ASSERT_NE(t, nullptr);
        const bool before = t->sptHandler()->isSelected(row);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, t->visualItemRect(t->item(row, 0)).center());
        QTRY_VERIFY_WITH_TIMEOUT(t->sptHandler()->isSelected(row) != before, 3000);
        QCoreApplication::processEvents();
    }

    // A quantity typed into the row's editor, closed with Tab (which takes
    // the focus to F1).
    void typeQuantity(int row, const char* text)
    {
        Table2* t = table1();
        t->setFocus();
        t->setCurrentCell(row, 1);
        SpecialTableHandler* h = t->sptHandler();
        h->startInput(row);
        ASSERT_NE(h->currentEditor, nullptr);
        h->currentEditor->setText(QLatin1String(text));
        key(h->currentEditor, Qt::Key_Tab);
    }

    QStringList selectedKeys() const
    {
        QStringList keys;
        for (const SelectedElement& e : ctrl()->selectedElements())
            keys << e.key;
        return keys;
    }
};

TEST_F(G30400PartsTest, RowsAndHotSpotsStayInStep)
{
    openWithList();
    ASSERT_TRUE(widget<QStackedWidget>("widgetStack1")->isVisibleTo(widget<QWidget>("G30400")));
    SVGBook* book = ctrl()->illustrationBook();
    const int row = rowOf(QStringLiteral("11041"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(table1()->text(row, 1), QStringLiteral("01"));

    // A row picked in the list selects its hot spot and becomes a part of
    // the selection, with its figure.
    clickRow(row);
    EXPECT_TRUE(book->GetSelectionMap().count(QStringLiteral("11041")));
    ASSERT_EQ(ctrl()->selectedElements().size(), 1);
    EXPECT_EQ(ctrl()->selectedElements().first().prefix, QStringLiteral("0101"));
    EXPECT_EQ(ctrl()->selectedElements().first().kind, int(SVGElement::PartNameCode));

    // A hot spot picked on the illustration selects its row: here a
    // standard part, whose row shows its number.
    const int standard = rowOf(QStringLiteral("11001-54G00"));
    ASSERT_GE(standard, 0);
    book->SelectElement(QStringLiteral("1100154G00"), false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(table1()->sptHandler()->isSelected(standard));
    EXPECT_EQ(selectedKeys(), QStringList({"11041", "1100154G00"}));
    EXPECT_EQ(ctrl()->selectedElements().last().kind, int(SVGElement::StandardPart));

    // Unselected on the illustration: the row lets go and the part leaves.
    book->DeselectElement(QStringLiteral("1100154G00"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(table1()->sptHandler()->isSelected(standard));
    EXPECT_EQ(selectedKeys(), QStringList({"11041"}));

    // Unselected in the list: the hot spot lets go.
    clickRow(row);
    EXPECT_FALSE(book->GetSelectionMap().count(QStringLiteral("11041")));
    EXPECT_TRUE(selectedKeys().isEmpty());

    // A reference row is never selected.
    const int ref = rowOf(QStringLiteral("02-01"));
    ASSERT_GE(ref, 0);
    EXPECT_TRUE(table1()->isRowReadOnly(ref));
}

TEST_F(G30400PartsTest, PartsTakenOffTogetherLeaveTheSelection)
{
    // The list pane hidden: the illustration alone changes the selection.
    open();
    SVGBook* book = ctrl()->illustrationBook();
    SVGBookOwner* owner = ctrl();
    for (const char* k : {"11001", "11041", "0890110125"})
        book->SelectElement(QLatin1String(k), false);
    EXPECT_EQ(selectedKeys(), QStringList({"11001", "11041", "0890110125"}));
    EXPECT_EQ(table1()->sptHandler()->selectedRows.size(), 0);
    owner->keysSelected(0, {QStringLiteral("11001"), QStringLiteral("0890110125")});
    EXPECT_EQ(selectedKeys(), QStringList({"11041"}));
}

// The 999th part name can be picked on the drawing as in the list; the
// next one is refused with ME304002, while standard parts can still be
// picked. The parts picked on other figures are put into the book here.
TEST_F(G30400PartsTest, TheLastPartNameAllowedIsPickedOnTheDrawing)
{
    openWithList();
    QWidget* window = table1()->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    SVGBook* book = ctrl()->illustrationBook();
    SVGCanvas* canvas = ctrl()->illustrationView()->canvas();
    QTRY_VERIFY_WITH_TIMEOUT(canvas->hasModelAndView() && canvas->isFitted(), 3000);
    for (int i = 1; i <= 998; ++i) {
        const QString key = QStringLiteral("Z%1").arg(i, 5, 10, QLatin1Char('0'));
        book->SetElement(SVGElement(SVGElement::PartNameCode, key));
        book->AddSelection(key, QStringLiteral("01"));
    }
    ASSERT_EQ(book->GetSelectCount(), 998);

    // A click on the callout label of a part (drawing units).
    auto clickDrawing = [&](const QPoint& at, const char* key) {
        const QPoint p = canvas->toWidget(at);
        QTest::mouseMove(canvas, p);
        QMouseEvent move(QEvent::MouseMove, p, canvas->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(canvas, &move);
        ASSERT_EQ(canvas->hoverKey(), QLatin1String(key));
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, p);
        settle();
        QCoreApplication::processEvents();
    };
    struct Case {
        QPoint at;
        const char* key;
        const char* row;
        bool taken;
    };
    for (const Case& c : {Case{{575, 296}, "11041", "11041", true}, Case{{535, 116}, "11001", "11001", false},
                          Case{{590, 426}, "1100154G00", "11001-54G00", true}}) {
        ASSERT_NO_FATAL_FAILURE(clickDrawing(c.at, c.key));
        const int row = rowOf(QLatin1String(c.row));
        ASSERT_GE(row, 0) << c.row;
        EXPECT_EQ(table1()->sptHandler()->isSelected(row), c.taken) << c.key;
        EXPECT_EQ(table1()->isRowSelected(row), c.taken) << c.key;
        EXPECT_EQ(book->GetSelectionMap().count(QLatin1String(c.key)) > 0, c.taken) << c.key;
        EXPECT_EQ(selectedKeys().contains(QLatin1String(c.key)), c.taken) << c.key;
        EXPECT_EQ(message() == messageOf("ME304002"), !c.taken) << c.key << " " << message().toStdString();
    }
    EXPECT_EQ(book->GetSelectCount(), 999);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(',').toStdString();
}

TEST_F(G30400PartsTest, QuantitiesAreTwoDigitsFromOneTo99)
{
    openWithList();
    Table2* t = table1();
    const int row = rowOf(QStringLiteral("11041"));
    ASSERT_GE(row, 0);
    clickRow(row);
    struct Case {
        const char* typed;
        const char* shown;
        bool refused;
    };
    for (const Case& c : {Case{"5", "05", false}, Case{"12", "12", false}, Case{"0", "", true}, Case{"00", "", true},
                          Case{"99", "99", false}}) {
        typeQuantity(row, c.typed);
        EXPECT_EQ(t->text(row, 1), QLatin1String(c.shown)) << c.typed;
        EXPECT_EQ(message() == messageOf("ME304003"), c.refused) << c.typed << " " << message().toStdString();
        if (c.refused) {
            // The screen does not leave while a quantity is refused.
            fkey(10);
            EXPECT_EQ(current(), QStringLiteral("G30400"));
        }
    }
    // Unselecting a row whose quantity is empty puts "01" back.
    typeQuantity(row, "0");
    clickRow(row);
    EXPECT_EQ(t->text(row, 1), QStringLiteral("01"));
}

TEST_F(G30400PartsTest, F10HandsTheSelectionToTheResultList)
{
    openWithList();
    fkey(10);
    EXPECT_EQ(message(), messageOf("ME304001"));

    // Part names go on as their codes, standard parts as their numbers.
    clickRow(rowOf(QStringLiteral("11041")));
    clickRow(0);
    typeQuantity(0, "5");
    clickRow(rowOf(QStringLiteral("08901-10125")));
    fkey(10);
    CommonData* d = CommonData::instance();
    EXPECT_EQ(d->partNameCodeList, QStringList({"11041", "11001", "0890110125"}));
    EXPECT_EQ(d->partQuantityList, QStringList({"01", "05", "01"}));
    EXPECT_TRUE(d->figureNameList.isEmpty());
    EXPECT_TRUE(d->figureKeyList.isEmpty());
    EXPECT_TRUE(iniFile().contains("ListMode=0"));
    // The result list is not part of this build yet: the framework says so.
    if (!kmainScreenAvailable(QStringLiteral("G50100")))
        EXPECT_EQ(message(), messageOf("MG101001", QStringLiteral("G50100")));
    else
        EXPECT_EQ(current(), QStringLiteral("G50100"));
}

TEST_F(G30400PartsTest, HiddenListIsStoredAndF6ShowsTheSelectedParts)
{
    open();
    fkey(7);   // shown
    clickRow(rowOf(QStringLiteral("11041")));
    fkey(6);
    EXPECT_EQ(widget<QStackedWidget>("widgetStack1")->currentIndex(), 1);
    ASSERT_EQ(table3()->numRows(), 1);
    EXPECT_EQ(table3()->text(0, 0), QStringLiteral("11041"));
    EXPECT_EQ(table3()->text(0, 1), QStringLiteral("01"));
    fkey(6);
    EXPECT_EQ(widget<QStackedWidget>("widgetStack1")->currentIndex(), 0);
    fkey(7);   // hidden again
    fkey(10);
    EXPECT_TRUE(iniFile().contains("ListMode=1"));
}

// The program folder read-only (bind-mounted): a part picked, the list
// hidden with F7, F10: the message line says that the list setting was not
// saved, the diagram stays with its picks and DOZIRO.INI and the setting in
// memory are as they were. F7 puts the list back, and F10 then needs no
// write and goes on. Keys go to the focused widget.
TEST_F(G30400PartsTest, AListSettingThatCannotBeSavedIsToldAndTheDiagramStays)
{
    openWithList();
    ASSERT_TRUE(livewindow::showActive(screen("G30400")->getWindow()));
    clickRow(rowOf(QStringLiteral("11041")));
    const QByteArray before = iniFile();
    SmallDisk disk;
    const QString why = disk.makeReadOnly(fx.dovo());
    if (!why.isEmpty())
        GTEST_SKIP() << qPrintable(why);
    const auto press = [this](Qt::Key k) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        ASSERT_EQ(focus->window(), screen("G30400")->getWindow()) << qPrintable(livewindow::focusName());
        resetKeyTimer();   // keys a clerk presses apart, not within the repeat guard
        key(focus, k);
    };
    press(Qt::Key_F7);
    ASSERT_FALSE(widget("widgetStack1")->isVisible());
    press(Qt::Key_F10);
    EXPECT_EQ(message(), messageOf("ME304006"));
    EXPECT_EQ(current(), QStringLiteral("G30400"));
    EXPECT_EQ(selectedKeys(), QStringList{QStringLiteral("11041")});
    EXPECT_EQ(iniFile(), before);
    EXPECT_EQ(ShellEnv::settings()->getListMode(), QStringLiteral("0"));
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(',').toStdString();
    EXPECT_TRUE(button(10)->isEnabled());

    press(Qt::Key_F7);
    ASSERT_TRUE(widget("widgetStack1")->isVisible());
    press(Qt::Key_F10);
    EXPECT_EQ(CommonData::instance()->partNameCodeList, QStringList{QStringLiteral("11041")});
    EXPECT_EQ(iniFile(), before);
    if (!kmainScreenAvailable(QStringLiteral("G50100")))
        EXPECT_EQ(message(), messageOf("MG101001", QStringLiteral("G50100")));
    else
        EXPECT_EQ(current(), QStringLiteral("G50100"));
}

TEST_F(G30400PartsTest, ThePreselectionMarksItsParts)
{
    CommonData* d = CommonData::instance();
    preCodes = {QStringLiteral("11001"), QStringLiteral(" 11041 "), QStringLiteral("43511"),
                QStringLiteral("1100154G00")};
    preQuantities = {QStringLiteral("3"), QStringLiteral("x")};
    SelectedElement saved;
    saved.prefix = QStringLiteral("0201");
    saved.key = QStringLiteral("43511");
    preSaved = {saved};
    openWithList();
    const QList<SelectedElement>& s = ctrl()->selectedElements();
    ASSERT_EQ(s.size(), 4);
    EXPECT_EQ(s.at(0).kind, int(SVGElement::PartNameCode));
    EXPECT_EQ(s.at(0).quantity, 3);
    EXPECT_EQ(s.at(1).key, QStringLiteral("11041"));
    EXPECT_EQ(s.at(1).quantity, 1);
    EXPECT_EQ(s.at(2).prefix, QStringLiteral("0201"));
    // Keys of more than six characters are standard parts.
    EXPECT_EQ(s.at(3).kind, int(SVGElement::StandardPart));
    // The parts of the figure shown are marked on it and in its list; a
    // part name takes its quantity along.
    EXPECT_TRUE(ctrl()->illustrationBook()->GetSelectionMap().count(QStringLiteral("11001")));
    EXPECT_TRUE(table1()->sptHandler()->isSelected(0));
    EXPECT_EQ(table1()->text(0, 1), QStringLiteral("03"));
    const int standard = rowOf(QStringLiteral("11001-54G00"));
    ASSERT_GE(standard, 0);
    EXPECT_TRUE(table1()->sptHandler()->isSelected(standard));

    // F11 keeps the selection for the part-name input.
    fkey(11);
    ASSERT_EQ(d->savedSelection.size(), 4);
    EXPECT_EQ(d->savedSelection.at(0).key, QStringLiteral("11001"));
}

TEST_F(G30400PartsTest, F1WritesTheBitmapAndTheJobAndStartsThePrintProgram)
{
    open();
    QTRY_VERIFY_WITH_TIMEOUT(button(1)->isEnabled(), 3000);
    answer = kaldor::Dialogs::Answer::No;
    fkey(1);
    EXPECT_TRUE(boxes.contains(QStringLiteral("MB304001")));
    EXPECT_FALSE(QFile::exists(fx.path(QStringLiteral("kaldor/TEMP/G30400.PRN"))));

    answer = kaldor::Dialogs::Answer::Yes;
    fkey(1);
    QFile bmp(fx.path(QStringLiteral("kaldor/TEMP/G30400.BMP")));
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    const QByteArray head = bmp.read(64);
    ASSERT_GE(head.size(), 30);
    EXPECT_TRUE(head.startsWith("BM"));
    EXPECT_EQ(quint8(head.at(28)), 8);   // bits per pixel
    QFile job(fx.path(QStringLiteral("kaldor/TEMP/G30400.PRN")));
    ASSERT_TRUE(job.open(QIODevice::ReadOnly));
    EXPECT_EQ(job.readAll(), QByteArray("encoding=Shift-JIS\nprintsize=1\n<list>\n</list>"));
    EXPECT_EQ(ctrl()->lastWaitMode(), 2);
}

TEST_F(G30400PartsTest, AJobThatCannotBeWrittenStartsNothing)
{
    open();
    QTRY_VERIFY_WITH_TIMEOUT(button(1)->isEnabled(), 3000);
    // A folder where the job file must go.
    ASSERT_TRUE(QDir().mkpath(fx.path(QStringLiteral("kaldor/TEMP/G30400.PRN"))));
    fkey(1);
    EXPECT_EQ(message(), messageOf("ME304004"));
    EXPECT_NE(ctrl()->lastWaitMode(), 2);
}

} // namespace

// The list as a clerk uses it, the window shown and active: a click on a
// row opens its quantity, the keys type there and Tab takes the focus to
// F1; then the screen rests.
TEST_F(G30400PartsTest, AQuantityTypedInTheShownListStaysAndTheScreenRests)
{
    using namespace livewindow;
    openWithList();
    ASSERT_TRUE(showActive(screen("G30400")->getWindow()));
    settle();
    Table2* t = table1();
    SpecialTableHandler* h = t->sptHandler();
    const int row = rowOf(QStringLiteral("11041"));
    ASSERT_GE(row, 0);
    clickRow(row);
    ASSERT_TRUE(overwriteInCellEditor(h, QStringLiteral("7"))) << focusName().toStdString();
    EXPECT_EQ(t->currentRow(), row);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(QTest::qWaitFor([&] { return button(1)->hasFocus(); }, 2000)) << focusName().toStdString();
    EXPECT_EQ(restlessFor(400), 0);
    EXPECT_TRUE(button(1)->hasFocus()) << focusName().toStdString();
    EXPECT_EQ(t->text(row, 1), QStringLiteral("07"));
}

namespace {

// One part list over both canvases: a click on a part's row, the window
// shown and active, picks the part as a click on its callout does: the
// row is selected, the part joins the selection and is marked on the
// drawing; a second click lets it go everywhere. The clicks land where
// the pane shows the row.
struct RowPick {
    const char* name;
    DemoInstall::Area area;
    Hand hand;
    const char* key;   // a part name of the first figure
};

void PrintTo(const RowPick& p, std::ostream* os) { *os << p.name; }

class G30400RowPickTest : public G30400PartsTest, public ::testing::WithParamInterface<RowPick> {
protected:
    G30400RowPickTest() : G30400PartsTest(GetParam().area) {}

    // The part drawn with its selection mark: a marked callout of the
    // raster drawing, a selected element of the vector one.
    bool markedOnCanvas(const QString& key) const
    {
        SVGCanvas* c = ctrl()->illustrationView()->canvas();
        if (auto* raster = qobject_cast<IOCADiagramCanvas*>(c)) {
            for (const IOCAElement* a : raster->selectedAreas())
                if (a->name() == key)
                    return true;
            return false;
        }
        ZRLayerList all;
        c->searchAll(all);
        bool marked = false;
        for (ZRLayer* layer : std::as_const(all))
            marked = marked || (layer->key() == key && layer->isSelected());
        deleteLayers(all);
        return marked;
    }
};

TEST_P(G30400RowPickTest, ARowClickPicksThePartAndMarksIt)
{
    const RowPick& p = GetParam();
    const QString key = QLatin1String(p.key);
    openWithList(p.hand);
    ASSERT_TRUE(livewindow::showActive(screen("G30400")->getWindow()));
    SVGCanvas* canvas = ctrl()->illustrationView()->canvas();
    QTRY_VERIFY_WITH_TIMEOUT(canvas->isFitted() && canvas->isPainted(), 3000);
    settle();
    QCoreApplication::processEvents();
    Table2* t = table1();
    const int row = rowOf(key);
    ASSERT_GE(row, 0) << ctrl()->partRowKeys().join(' ').toStdString();

    // Picked on its code, let go on the part of its name the pane shows.
    const struct {
        int column;
        bool picked;
    } clicks[] = {{0, true}, {2, false}};
    for (const auto& c : clicks) {
        const bool picked = c.picked;
        SCOPED_TRACE(picked ? "picked" : "let go");
        const QRect shown = t->visualItemRect(t->item(row, c.column)) & t->viewport()->rect();
        ASSERT_FALSE(shown.isEmpty()) << c.column;
        const QPoint at = shown.center();
        QTest::mouseMove(t->viewport(), at);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        settle();
        QCoreApplication::processEvents();
        EXPECT_TRUE(QTest::qWaitFor([&] { return t->sptHandler()->isSelected(row) == picked; }, 2000));
        EXPECT_EQ(t->isRowSelected(row), picked);
        EXPECT_EQ(selectedKeys().contains(key), picked) << selectedKeys().join(' ').toStdString();
        EXPECT_EQ(ctrl()->illustrationBook()->GetSelectionMap().count(key) > 0, picked);
        EXPECT_EQ(markedOnCanvas(key), picked);
    }
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(',').toStdString();
}

const RowPick kRowPicks[] = {
    {"Vector", DemoInstall::Area::JP, jpHand(), "11041"},
    {"Raster", DemoInstall::Area::EU, euHand(), "43512"},
};

INSTANTIATE_TEST_SUITE_P(Canvases, G30400RowPickTest, ::testing::ValuesIn(kRowPicks),
                         [](const ::testing::TestParamInfo<RowPick>& i) { return std::string(i.param.name); });

} // namespace
