// The controller base: key catcher, message line and question boxes,
// navigation through the base, environment answers.
#include "FrameworkFixture.h"

#include "ButtonBar.h"
#include "EnvSettings.h"
#include "FileSettings.h"
#include "KeyGrabberWidget.h"
#include "KeyTimer.h"
#include "MenuBar.h"
#include "ShellEnv.h"
#include "WindowBase.h"

#include "Dialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Drives the controller of one screen, G30100, with key events, mouse clicks and direct calls, and
// reads the outcome from the log of strings the test controllers write, from the widgets and from
// the screen history. SetUp starts the application, opens G30100 over the start screen and empties
// the log, so a test compares against entries its own steps caused. page, form and c point into
// that live screen and may not be used once it is left or the application is stopped. Handlers
// installed by a test often refer to its local variables. StartTest at the end covers a start that
// fails, in a child process.
class ControllerTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        startApp();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use page and
        // form without a check of their own.
        ASSERT_NE(app->showStartScreen(), nullptr);
        page = go("G30100");
        ASSERT_NE(page, nullptr);
        form = static_cast<TestForm*>(page->getForm());
        c = ctrl("G30100");
        TestCtrl::log.clear();
    }
    void TearDown() override
    {
        // The question box handler holds references to locals of a test that has already returned,
        // so it goes before the rest is torn down.
        kaldor::Dialogs::clearHandler();
        FrameworkTest::TearDown();
    }
    WindowBase* page = nullptr;
    TestForm* form = nullptr;
    TestCtrl* c = nullptr;
};

TEST_F(ControllerTest, EscapeInALineEditReachesTheScreenOnce)
{
    form->edit->setFocus();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // sendEvent hands over one press without a release and returns whether it was handled, which a
    // simulated key click would not report.
    EXPECT_TRUE(QCoreApplication::sendEvent(form->edit, &esc));
    // The whole list is compared: a second delivery of the same key would add a second entry and
    // fail.
    EXPECT_EQ(TestCtrl::log, QStringList({"G30100:escape"}));
    EXPECT_TRUE(form->isVisible());   // the dialog did not take it
}

TEST_F(ControllerTest, EnterClicksAPushButtonAndGoesOnFromALineEdit)
{
    QTest::keyClick(form->button, Qt::Key_Return);
    // The log is read after 250 ms, so a click that arrives through a timer is counted as well as
    // an immediate one.
    wait(250);
    EXPECT_EQ(TestCtrl::log, QStringList({"G30100:button:button1"}));
    // A push button in a QDialog is auto-default unless this is switched off, and Return in a line
    // edit would then click it instead of reaching the screen as "enter".
    EXPECT_FALSE(form->button->autoDefault());
    TestCtrl::log.clear();
    QTest::keyClick(form->edit, Qt::Key_Return);
    EXPECT_EQ(TestCtrl::log, QStringList({"G30100:enter"}));
    QTest::keyClick(form->edit, Qt::Key_Home);
    // The log was not cleared after Return, so its entry still stands before the one for Home.
    EXPECT_EQ(TestCtrl::log, QStringList({"G30100:enter", "G30100:home"}));
}

TEST_F(ControllerTest, FunctionKeyOnTheFormClicksTheKeyBar)
{
    qint64 now = 5000;
    // The key timer reads a clock the test moves by hand. F4 comes at 5000 and 5030 and counts
    // once; F3 comes at 5230, far enough from the last key that its missing entry is due to the
    // disabled key and not to the timer.
    setKeyTimerSource([&now] { return now; });
    QTest::keyClick(form->edit, Qt::Key_F4);
    now += 30;
    QTest::keyClick(form->edit, Qt::Key_F4);
    now += 200;
    QTest::keyClick(form->edit, Qt::Key_F3);   // F3 has no caption: disabled
    wait(250);
    EXPECT_EQ(TestCtrl::log, QStringList({"G30100:fkey:4"}));
}

TEST_F(ControllerTest, KeysAreDroppedWhileTheScreenChangeGrabsInput)
{
    KeyGrabberWidget::startGrab();
    QTest::keyClick(form->edit, Qt::Key_Escape);
    QTest::keyClick(form->edit, Qt::Key_Home);
    EXPECT_TRUE(TestCtrl::log.isEmpty());
    releaseGrab();
    QTest::keyClick(form->edit, Qt::Key_Home);
    // Keys pressed during the grab are lost, not queued: one Home is logged, and neither the
    // Escape nor the first Home turns up later.
    EXPECT_EQ(TestCtrl::log, QStringList({"G30100:home"}));
}

TEST_F(ControllerTest, ScreenChangeSwallowsInputEverywhereUntilReleased)
{
    // A widget of the form that the key catcher does not watch.
    QLineEdit outside;
    outside.show();
    c->gotoscreen("G30200", 0, 0);   // input grab held for 200 ms after the change
    ASSERT_TRUE(KeyGrabberWidget::grabBusy());
    QTest::keyClicks(&outside, "abc");
    EXPECT_EQ(outside.text(), "");
    releaseGrab();
    QTest::keyClicks(&outside, "abc");
    // The text is "abc" and not "abcabc", so the first three letters were discarded and not held
    // back until the release.
    EXPECT_EQ(outside.text(), "abc");
}

TEST_F(ControllerTest, ArrowsLeavingATableWithoutSelectionAreSwallowed)
{
    form->table->setFocus();
    form->table->setCurrentCell(0, 0);
    // Consumed is expected where the arrow points off the table: Up from row 0, Left from column
    // 0, Down from row 2, Right from column 2. From 1,1 both Up (to 0,1) and Right (to 1,2) stay
    // inside and are left to the table.
    struct Case {
        int row, col;
        Qt::Key key;
        bool consumed;
    } cases[] = {{0, 0, Qt::Key_Up, true},    {0, 0, Qt::Key_Left, true},   {0, 0, Qt::Key_Down, false},
                 {2, 1, Qt::Key_Down, true},  {2, 2, Qt::Key_Right, true},  {1, 1, Qt::Key_Up, false},
                 {1, 1, Qt::Key_Right, false}};
    for (const Case& k : cases) {
        form->table->setCurrentCell(k.row, k.col);
        QKeyEvent e(QEvent::KeyPress, k.key, Qt::NoModifier);
        // The filter is called directly here, so the loop checks its verdict alone; the key click
        // after the loop takes the full way through event delivery.
        EXPECT_EQ(c->keyCatcher()->checkNoselTableKeypressFilter(form->table, &e), k.consumed)
            << k.row << "," << k.col << " key " << k.key;
    }
    form->table->setCurrentCell(0, 0);
    QTest::keyClick(form->table, Qt::Key_Up);
    EXPECT_EQ(form->table->currentRow(), 0);
    EXPECT_EQ(form->table, QApplication::focusWidget());
}

TEST_F(ControllerTest, ClicksOnATableReachTheScreenAndEmptyAreasAreSwallowed)
{
    // Item views get their mouse events on the viewport, and visualRect is given in the same
    // coordinates.
    QWidget* vp = form->table->viewport();
    const QRect cell = form->table->visualRect(form->table->model()->index(1, 2));
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, cell.center());
    EXPECT_EQ(TestCtrl::log, QStringList({"G30100:table:table1:1:2"}));
    TestCtrl::log.clear();
    const int bottom = form->table->rowViewportPosition(2) + form->table->rowHeight(2);
    // The click goes 3 pixels below row 2. Where the rows leave 5 pixels or less, there is no
    // empty area to hit and this half is passed over.
    if (bottom + 5 < vp->height()) {
        form->table->setCurrentCell(1, 1);
        QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, QPoint(10, bottom + 3));
        EXPECT_TRUE(TestCtrl::log.isEmpty());
        // The current cell was put at 1,1 beforehand, so a click that got through and changed the
        // row would show.
        EXPECT_EQ(form->table->currentRow(), 1);
    }
}

TEST_F(ControllerTest, MessageLineRules)
{
    int beeps = 0;
    WindowBase::setBeepHandler([&beeps] { ++beeps; });
    // The MG text shown first leaves the beep count at 0, while the ME text adds one for each
    // call, even when the line already shows it.
    texts.messages.insert("MG301000", "フレーム番号を入力してください");
    texts.messages.insert("ME501007", "品番 %1 は %2 にありません");
    texts.messages.insert("MG301001", "%1-%2-%3");

    c->showMessage("MG301000");
    EXPECT_EQ(page->messageText(), "フレーム番号を入力してください");
    EXPECT_EQ(beeps, 0);
    c->showMessage("ME501007", "12345-67890", "G30400");
    EXPECT_EQ(page->messageText(), "品番 12345-67890 は G30400 にありません");
    EXPECT_EQ(beeps, 1);
    c->showMessage("ME501007", "12345-67890", "G30400");   // same text: beeps again
    EXPECT_EQ(beeps, 2);
    c->showMessage("MG999999");   // no text: the id itself
    EXPECT_EQ(page->messageText(), "MG999999");
    // The highest non-empty argument decides how many markers are filled.
    c->showMessage("MG301001", "a", "", "c");
    // The third argument is the highest one given, so three markers are filled and the empty
    // second leaves nothing between the dashes.
    EXPECT_EQ(page->messageText(), "a--c");
    c->showMessage("MG301001", "a");
    EXPECT_EQ(page->messageText(), "a-%2-%3");
    c->showMessage("MG301001");
    EXPECT_EQ(page->messageText(), "%1-%2-%3");
    // An argument holding a marker is not filled again.
    c->showMessage("MG301001", "%2", "b", "c");
    // Filling one marker after the other would turn "%2-%2-%3" into "b-b-c"; the markers have to
    // be replaced in a single pass.
    EXPECT_EQ(page->messageText(), "%2-b-c");
}

TEST_F(ControllerTest, QuestionBoxAnswersButtonNumbers)
{
    texts.messages.insert("MB301005", "%1 を保存しますか？");
    QList<kaldor::Dialogs::Request> asked;
    kaldor::Dialogs::Answer answer = kaldor::Dialogs::Answer::No;
    // answer is captured by reference, so assigning it later changes the next reply without a new
    // handler.
    kaldor::Dialogs::setHandler([&](const kaldor::Dialogs::Request& r) {
        asked << r;
        kaldor::Dialogs::Reply reply;
        reply.answer = answer;
        return reply;
    });
    // The result is the position of the button, whatever its caption says: Yes gives 0, No 1 and
    // Cancel 2. The last argument fills %1 of the text.
    EXPECT_EQ(c->showMessageBox("確認", "MB301005", "はい", "いいえ", QString(), 0, "G50100.swk"), 1);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0].id, "MB301005");
    EXPECT_EQ(asked[0].title, "確認");
    EXPECT_EQ(asked[0].text, "G50100.swk を保存しますか？");
    answer = kaldor::Dialogs::Answer::Yes;
    EXPECT_EQ(c->showMessageBox("確認", "MB301005", "はい", "いいえ"), 0);
    answer = kaldor::Dialogs::Answer::Cancel;
    EXPECT_EQ(c->showMessageBox("確認", "MB301005", "保存", "破棄", "取消"), 2);
    answer = kaldor::Dialogs::Answer::Ok;
    EXPECT_EQ(c->showMessageBox("確認", "MB301005", "OK"), 0);
    // With a single caption the box is an information box, and its Ok counts as button 0.
    EXPECT_EQ(asked.last().kind, kaldor::Dialogs::Kind::Information);
}

TEST_F(ControllerTest, NavigationThroughTheBase)
{
    // Both names are G10100 although G30100 is in front, so currentScreenName must not be read as
    // the screen on display.
    EXPECT_EQ(c->currentScreenName(), "G10100");
    EXPECT_EQ(c->previousScreenName(), "G10100");
    c->gotoscreen("G30200", 1, 0);
    EXPECT_TRUE(KeyGrabberWidget::grabBusy());   // released 200 ms after the change
    EXPECT_EQ(pool().historyText(), "G10100(0) -> G30100(0) -> G30200(0)");
    EXPECT_EQ(c->getHistoryName(1), "G30200");
    EXPECT_EQ(c->getScreenWindow("G30200"), pool().getScreen("G30200"));
    TestCtrl* second = ctrl("G30200");
    // This takes G30100 and G30200 out of the history; neither c nor second is used afterwards.
    second->gotoStartScreen();
    EXPECT_EQ(pool().historyText(), "G10100(0)");
    releaseGrab();
}

TEST_F(ControllerTest, SettingsAndDistributorNumber)
{
    EXPECT_EQ(c->getValue("CDAreaVer", "ENVSET"), "1");
    EXPECT_EQ(c->getValue("NoSuchKey", "ENVSET"), "");
    ASSERT_NE(c->getDOZIroSettings(), nullptr);
    // The number is the three characters after the first: 71234 gives 123, A9876 gives 987. 85000
    // is an exception, giving 001 where the cut would give 500. An empty code gives an empty
    // number.
    struct Case {
        const char* code;
        const char* distributor;
    } cases[] = {{"85000", "001"}, {"71234", "123"}, {"A9876", "987"}, {"", ""}};
    for (const Case& k : cases) {
        c->getDOZIroSettings()->setValue("HanbaiCode", k.code, "ENVSET", true);
        EXPECT_EQ(c->getDistributorNo(), QString::fromLatin1(k.distributor)) << k.code;
    }
    EXPECT_TRUE(c->isDomesticPackage());
    EXPECT_FALSE(c->isEuroCarLinkAvailable());
    EXPECT_EQ(c->getScreenTitle(), "TG30100");
}

// The shell owns its settings object: one that is replaced goes (the same
// object set again stays), the data-file table reads the one of the moment,
// and the controller's end deletes the last one.
TEST_F(ControllerTest, SettingsObjectIsDeletedWhenReplacedAndAtTheEnd)
{
    // Counts deletions through a pointer to a local of the test, so the last object has to die
    // before the test returns; stopApp is therefore called in the body.
    struct Counted : CEnvSettings {
        Counted(const QString& path, int* deleted) : CEnvSettings(path), deleted(deleted) {}
        ~Counted() override { ++*deleted; }
        int* deleted;
    };
    int deleted = 0;
    writeFile(QStringLiteral("OTHER.INI"), "[ENVSET]\nCDAreaVer=3\n");
    auto* first = new Counted(dir.filePath(QStringLiteral("DOZIRO.INI")), &deleted);
    ShellEnv::setSettings(first);
    ShellEnv::setSettings(first);
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(c->getDOZIroSettings(), first);

    // From here first points to a deleted object. OTHER.INI holds CDAreaVer=3, which the folder
    // US/ below reflects.
    ShellEnv::setSettings(new Counted(dir.filePath(QStringLiteral("OTHER.INI")), &deleted));
    EXPECT_EQ(deleted, 1);
    QString folder;
    ShellEnv::fileSettings()->cdRequestMessage(nullptr, &folder);
    EXPECT_EQ(folder, "US/");

    stopApp();
    EXPECT_EQ(deleted, 2);
    EXPECT_EQ(ShellEnv::settings(), nullptr);
}


// Leaves out startApp, because the test builds the application controller itself.
class StartTest : public FrameworkTest {};

TEST_F(StartTest, MissingDoziroIniEndsTheProgramWithStatus1)
{
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // EXPECT_EXIT runs the block in a child process, so the exit inside the constructor does not
    // end the test run. It matches its pattern against stderr, which is why the handler prints the
    // box text there. If the constructor returned, the test would fail.
    EXPECT_EXIT(
        {
            kaldor::Dialogs::setHandler([](const kaldor::Dialogs::Request& r) {
                fprintf(stderr, "box:%s\n", qPrintable(r.text));
                return kaldor::Dialogs::Reply();
            });
            AppController<TestFactory> a("G10100");
        },
        ::testing::ExitedWithCode(1), "box:File DOZIRO.INI not found. Aborting.");
}
