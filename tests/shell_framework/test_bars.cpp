// The function-key bar with the shared key clock, the menu bar and the
// message line.
#include "FrameworkFixture.h"

#include "ButtonBar.h"
#include "KeyTimer.h"
#include "MenuBar.h"
#include "WindowBase.h"

#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QFontMetricsF>
#include <QTest>

// The search starts at index 1, so the leading letter never gets the break before it. In F12終了
// indexes 1 and 2 are digits and the break goes before index 3. In FX index 1 is already a
// non-digit, so the break follows the F at once. A caption with nothing but digits after its first
// character stays as it is.
TEST(ButtonBarCaption, LineBreakBeforeTheFirstNonDigitFromPositionOne)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"F8確認", "F8\n確認"},     {"F12終了", "F12\n終了"}, {"12", "12"},
                 {"F1", "F1"},                {"", ""},                 {"F10SetupMenu", "F10\nSetupMenu"},
                 {"F", "F"},                  {"FX", "F\nX"}};
    for (const Case& c : cases)
        EXPECT_EQ(ButtonBar::splitCaption(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

// A bar of twelve keys in a plain window. The key clock reads now, so tests move time forward by
// adding to it instead of waiting.
class BarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(800, 100);
        bar = new ButtonBar(12, QFont(), window.statusBar());
        setKeyTimerSource([this] { return now; });
    }
    void TearDown() override
    {
        // Deleting the bar takes it out of the status bar, so the window does not delete it a
        // second time.
        delete bar;
        // The clock source captures this fixture and must not outlive it.
        setKeyTimerSource({});
    }
    // k counts from 1: press(5) sends Key_F1 + 4, which is F5. Without a target the event goes to
    // the first button, so the key pressed and the button receiving it are independent.
    void press(int k, QWidget* on = nullptr)
    {
        QTest::keyClick(on ? on : bar->getButton(1), Qt::Key(Qt::Key_F1 + k - 1));
    }
    QMainWindow window;
    ButtonBar* bar = nullptr;
    qint64 now = 1000;
};

TEST_F(BarTest, ShortListChangesOnlyTheFirstKeys)
{
    bar->setButtonTexts({"F1A", "F2B", "F3C"});
    bar->setButtonText(5, "F5E", false);
    // Two entries touch only keys 1 and 2. Key 3 keeps its caption and stays enabled, while the
    // empty entry disables key 2.
    bar->setButtonTexts({"F1X", ""});
    EXPECT_EQ(bar->getButton(1)->text(), "F1\nX");
    EXPECT_FALSE(bar->getButton(2)->isEnabled());
    EXPECT_EQ(bar->getButton(3)->text(), "F3\nC");
    EXPECT_TRUE(bar->getButton(3)->isEnabled());
    EXPECT_EQ(bar->getButton(5)->text(), "F5E");
    EXPECT_EQ(bar->getButton(0), nullptr);
    EXPECT_EQ(bar->getButton(13), nullptr);
    bar->setButtonEnabled(13, false);   // ignored
    bar->setButtonText(0, "x", true);   // ignored
}

TEST_F(BarTest, ClickOnAnEmptyCaptionEmitsNothing)
{
    QSignalSpy spy(bar, &ButtonBar::functionKeyClicked);
    bar->setButtonTexts({"F1A", ""});
    // The empty caption has disabled the key, and click() does nothing on a disabled button.
    // Enabling it by hand proves that the missing caption alone holds the signal back.
    bar->getButton(2)->setEnabled(true);
    bar->getButton(2)->click();
    EXPECT_EQ(spy.count(), 0);
    bar->getButton(1)->click();
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
}

// The presses fall at 1000, 1050, 1200, 1300 and 1401, and the first, third and last fire. The gap
// has to exceed 100, so 1300 after 1200 is refused. At 1401 more than 100 have passed since both
// the refused press and the last accepted one, so this test does not settle which of them the gap
// is counted from.
TEST_F(BarTest, FunctionKeysAreDampedBy100ms)
{
    QStringList captions;
    for (int k = 1; k <= 12; ++k)
        captions << QStringLiteral("F%1機能").arg(k);
    bar->setButtonTexts(captions);
    QSignalSpy spy(bar, &ButtonBar::functionKeyClicked);
    press(5);
    now += 50;
    press(5);   // held down: the repeat is swallowed
    EXPECT_EQ(spy.count(), 1);
    now += 150;
    press(5);
    EXPECT_EQ(spy.count(), 2);
    now += 100;   // exactly 100 ms is not enough
    press(5);
    EXPECT_EQ(spy.count(), 2);
    now += 101;
    press(5);
    EXPECT_EQ(spy.count(), 3);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 5);
}

TEST_F(BarTest, KeyBeyondTheBarIsConsumedAndFiresNothing)
{
    ButtonBar four(4, QFont(), window.statusBar());
    four.setButtonTexts({"F1戻る", "F2売上", "F3見積", "F4在庫"});
    QSignalSpy spy(&four, &ButtonBar::functionKeyClicked);
    // Sent by hand because keyClick() returns nothing that would show whether the event was
    // consumed.
    QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    EXPECT_TRUE(QCoreApplication::sendEvent(four.getButton(1), &f5) && f5.isAccepted());
    EXPECT_EQ(spy.count(), 0);
    // now stands still during this test, so a clock restarted by the press reads far below this
    // limit.
    EXPECT_LT(keyTimerElapsed(), 50000);   // the clock restarted all the same
}

TEST_F(BarTest, ReturnEscapeAndHome)
{
    QSignalSpy keys(bar, &ButtonBar::functionKeyClicked);
    QSignalSpy esc(bar, &ButtonBar::escapePressed);
    QSignalSpy home(bar, &ButtonBar::homePressed);
    // Return reports the number of the button that received it, here 3. Unlike a mouse click it is
    // not held back by an empty caption.
    QTest::keyClick(bar->getButton(3), Qt::Key_Return);   // empty caption, still reported
    QTest::keyClick(bar->getButton(1), Qt::Key_Escape);
    QTest::keyClick(bar->getButton(1), Qt::Key_Home);
    ASSERT_EQ(keys.count(), 1);
    EXPECT_EQ(keys.at(0).at(0).toInt(), 3);
    EXPECT_EQ(esc.count(), 1);
    EXPECT_EQ(home.count(), 1);
}

TEST_F(BarTest, ButtonWidthsFollowTheWindowMode)
{
    const int screen = QGuiApplication::primaryScreen()->geometry().width();
    ButtonBar eight(8, QFont(), window.statusBar());
    // The limit is a whole-number share of the screen width: on a screen 1280 wide, eight keys get
    // 160 each, and mode 3 divides by twelve and gives 106. Mode 0 goes back to the bar's own
    // count.
    EXPECT_EQ(eight.getButton(1)->maximumWidth(), screen / 8);
    eight.adjustButtonWidths(3);
    EXPECT_EQ(eight.getButton(1)->maximumWidth(), screen / 12);
    eight.adjustButtonWidths(0);
    EXPECT_EQ(eight.getButton(8)->maximumWidth(), screen / 8);
    // The index is one lower than the number getButton() takes. A widget that is not a key gives
    // 0, not -1, so a result of 0 does not prove that the widget is in the bar.
    EXPECT_EQ(eight.indexOfButton(eight.getButton(4)), 3);
    EXPECT_EQ(eight.indexOfButton(&window), 0);
}

// The keys are 30 pixels high where the two lines of a caption fit inside
// the bevel in the key font; in a font whose two lines need more, the
// key is as high as they need.
TEST_F(BarTest, KeysAreThirtyPixelsHighUnlessTheirTwoLinesNeedMore)
{
    const int bevel = window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    for (const int points : {6, 8, 12}) {
        SCOPED_TRACE(points);
        QFont font = window.font();
        font.setPointSize(points);
        const qreal lines = 2 * QFontMetricsF(font).lineSpacing();
        ButtonBar keys(4, font, window.statusBar());
        keys.setButtonTexts({QString::fromUtf8("F12終了")});
        // The heights checked below come from the layout, which needs the window shown and its
        // events processed.
        window.show();
        QCoreApplication::processEvents();
        QPushButton* key = keys.getButton(1);
        // Laid out as high as the bar lets it: the caption's two lines
        // inside the bevel, and no higher than 30 where they fit in that.
        EXPECT_GE(key->height() - 2 * bevel, lines);
        // Both sides are truth values: the limit may be 30 or less exactly when two lines and both
        // bevel edges fit in 30. Line spacing 13 with bevel 2 gives 26 + 4 = 30 and fits; spacing
        // 14 gives 32, so the key must be higher. Together with the next check the limit is
        // exactly 30 in the first case.
        EXPECT_EQ(key->maximumHeight() <= 30, lines + 2 * bevel <= 30);
        EXPECT_GE(key->maximumHeight(), 30);
    }
}

// Opens the start screen before each test, so go() changes away from an existing screen. The base
// SetUp() has to run first, because it makes the program folder current before the controller is
// built.
class MenuTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        startApp();
        ASSERT_NE(app->showStartScreen(), nullptr);
    }
};

// Reads the captions from the Qt menu bar itself, so the tests compare what is on show and not
// what MenuBar has recorded.
static QStringList menuBarTitles(WindowBase* w)
{
    QStringList titles;
    for (QAction* a : w->getWindowMenuBar()->actions())
        titles << a->text();
    return titles;
}

TEST_F(MenuTest, CaptionsCutTo16AndOrderKeptAcrossAReturn)
{
    texts.menus.insert("G30100*MN200", "１２３４５６７８９０１２３４５６７８９０");
    texts.menus.insert("G30100*MN201", "ABCDEFGHIJKLMNOPQRST");
    WindowBase* page = go("G30100");
    MenuBar* menus = page->getMenuBar();
    EXPECT_EQ(menus->addMenu("G30100", "MN200", 9), 0);
    EXPECT_EQ(menus->addSubmenu("G30100", "MN201", 9, 54), 0);
    // The cut counts characters, not bytes: 16 of the 20 double-width digits remain. It applies to
    // menu titles only, as the 20 letters of the item below stay whole.
    EXPECT_EQ(menus->captions().last(), "１２３４５６７８９０１２３４５６");
    EXPECT_EQ(menus->itemAction(9, 54)->text(), "ABCDEFGHIJKLMNOPQRST");
    // Menu 11 was never added on this screen, so neither a new item nor a new text finds a place.
    EXPECT_EQ(menus->addSubmenu("G30100", "MN201", 11, 94), -2);
    EXPECT_FALSE(menus->setItemText(11, 94, "x"));
    EXPECT_TRUE(menus->setItemText(9, 54, "印刷"));
    menus->setItemVisible(7, 14, false);

    const QStringList before = menuBarTitles(page);
    EXPECT_EQ(before, QStringList({"メニューMN100", "メニューMN102", "１２３４５６７８９０１２３４５６"}));
    go("G30200");
    // The other page has put its own menus on show, so the return below has to bring back the
    // titles, their order, the hidden item and the changed text.
    EXPECT_NE(menuBarTitles(page), before);
    app->prevscreen(0);
    EXPECT_EQ(menuBarTitles(page), before);
    EXPECT_EQ(menus->ids(), QList<int>({7, 8, 9}));
    EXPECT_FALSE(menus->itemAction(7, 14)->isVisible());
    EXPECT_EQ(menus->itemAction(9, 54)->text(), "印刷");
}

TEST_F(MenuTest, ChosenItemReachesTheController)
{
    WindowBase* page = go("G30100");
    // Drops what the screen change itself may have logged, so the comparison sees the menu choice
    // alone.
    TestCtrl::log.clear();
    page->getMenuBar()->itemAction(8, 34)->trigger();
    EXPECT_EQ(TestCtrl::log, QStringList({"G30100:menu:34"}));
}

TEST_F(MenuTest, PlaceholderUntilTheFirstMenu)
{
    // The hook runs after the controller has added its default menus, so clear(true) has something
    // to remove. It must be registered before go(), which builds the controller.
    TestCtrl::onConstruct.insert("G30300", [](TestCtrl* c) {
        c->screenMenuBar()->clear(true);
        c->screenMenuBar()->setPlaceholder(true);
    });
    WindowBase* page = go("G30300");
    EXPECT_TRUE(page->getMenuBar()->placeholderShown());
    page->getMenuBar()->addMenu("G30300", "MN100", 7);
    EXPECT_FALSE(page->getMenuBar()->placeholderShown());
    EXPECT_EQ(menuBarTitles(page), QStringList({"メニューMN100"}));
}

TEST_F(MenuTest, FunctionKeyOnTheMenuBarClicksTheKey)
{
    qint64 now = 1000;
    setKeyTimerSource([&now] { return now; });
    WindowBase* page = go("G30100");
    TestCtrl::log.clear();
    QMenuBar* mb = page->getWindowMenuBar();
    QTest::keyClick(mb, Qt::Key_F2);
    // Only 20 ms after the first press, so the damping swallows this one and the log holds a
    // single entry.
    now += 20;
    QTest::keyClick(mb, Qt::Key_F2);
    // The key is clicked with an animation that ends on a timer, so the event loop has to run
    // before the log is read. Escape and Home below are logged without any wait.
    wait(250);   // animated click
    EXPECT_EQ(TestCtrl::log, QStringList({"G30100:fkey:2"}));
    TestCtrl::log.clear();
    QTest::keyClick(mb, Qt::Key_Escape);
    QTest::keyClick(mb, Qt::Key_Home);
    EXPECT_EQ(TestCtrl::log, QStringList({"G30100:escape", "G30100:home"}));
}

TEST(MessageBarLine, StripsBlanksAtBothEnds)
{
    QMainWindow w;
    MessageBar bar(QFont(), &w);
    bar.setMessage("   品番を入力してください  ");
    EXPECT_EQ(bar.messageText(), "品番を入力してください");
    bar.setMessageBackground(QColor("#FFFFC0"));
    EXPECT_EQ(bar.label()->palette().color(QPalette::Window), QColor("#FFFFC0"));
}

TEST(FormattedButtonCaption, DrawsItsOwnTextLeftAligned)
{
    FormattedButton b(nullptr, "fb1");
    EXPECT_EQ(b.objectName(), "fb1");
    EXPECT_EQ(b.alignment(), int(Qt::AlignLeft | Qt::AlignVCenter));
    b.setText("old");
    // The button's ordinary text is emptied, so the old caption is not drawn along with the
    // formatted one.
    b.setFormattedText("12345-67890  ボルト");
    EXPECT_EQ(b.text(), "");
    EXPECT_EQ(b.formattedText(), "12345-67890  ボルト");
    b.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(b.alignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    b.resize(200, 30);
    const QImage shot = b.grab().toImage();
    // Aligned right, the caption leaves the left end of the button bare.
    int inkLeft = 0, inkRight = 0;
    for (int y = 8; y < 22; ++y) {
        // Each row takes its own background colour from near the left edge, so a vertical shading
        // of the button does not count as ink. The rows 8 to 21 keep clear of the top and bottom
        // frame of the 30-pixel button.
        const QRgb background = shot.pixel(3, y);
        for (int x = 5; x < 40; ++x)
            inkLeft += shot.pixel(x, y) != background;
        for (int x = 160; x < 195; ++x)
            inkRight += shot.pixel(x, y) != background;
    }
    EXPECT_GT(inkRight, 0);
    EXPECT_EQ(inkLeft, 0);
}
