/*
 * Starts programs through the screen controller's runProgram and checks the window, the focus, the
 * event loop and the language in wait modes 0 to 3. The command line cases need no window and only
 * compare the list that commandLine builds. The fixture shows a window with a controller on it,
 * and the child program writes its text and then "done" to a file that the tests read back. The
 * reload counter lives outside the fixture, so each set-up has to clear it.
 */
#include "ProgramFolder.h"

#include "LanguageSwitch.h"
#include "ProgramRunner.h"
#include "ShellEnv.h"
#include "WindowBase.h"
#include "WindowBaseController.h"

#include "EnvSettings.h"
#include "ScreensDefinition.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMainWindow>
#include <QTimer>
#include <QtTest/QTest>

namespace {

// The name becomes the suffix of the test's name, so it must be unique and hold only letters,
// digits and underscores. The program stands first in the expected list.
struct CommandCase {
    const char* name;
    QString command;
    QStringList args;
    QStringList expected;
};

class CommandLines : public ::testing::TestWithParam<CommandCase> {};

TEST_P(CommandLines, ArgumentsFillTheMarkersOrFollowTheCommand)
{
    const CommandCase& c = GetParam();
    EXPECT_EQ(ProgramRunner::commandLine(ProgramRequest(c.command, 2, c.args)), c.expected);
}

// Markers are served by rank, not by their number: "%1 %10" has two markers, so %10 takes the
// second argument, "2", and the other eight are dropped. Without markers the arguments are
// appended and empty ones left out. An empty argument removes a marker that stands alone, while
// "--file=%1" stays as "--file=".
INSTANTIATE_TEST_SUITE_P(
    Runner, CommandLines,
    ::testing::Values(
        CommandCase{"markers", "qem_prn.exe %1 %2", {"1", "G50100"}, {"qem_prn.exe", "1", "G50100"}},
        CommandCase{"appended", "qem_prn.exe 3", {"a", "", "b"}, {"qem_prn.exe", "3", "a", "b"}},
        CommandCase{"no_arguments", "binrefresh.exe", {}, {"binrefresh.exe"}},
        CommandCase{"blanks_and_semicolons_stay_one_argument", "prog %1 -x %2", {"a b; rm -rf /", "c\"d"},
                    {"prog", "a b; rm -rf /", "-x", "c\"d"}},
        CommandCase{"empty_argument_removes_its_marker", "prog --file=%1 %2 end", {"", ""}, {"prog", "--file=", "end"}},
        CommandCase{"lowest_marker_first", "prog %3 %1", {"one", "three"}, {"prog", "three", "one"}},
        CommandCase{"ten_is_not_one", "prog %1 %10", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"},
                    {"prog", "1", "2"}},
        CommandCase{"argument_text_is_not_filled_again", "prog %1 %2", {"%2", "x"}, {"prog", "%2", "x"}},
        CommandCase{"more_arguments_than_markers", "prog %1", {"a", "b"}, {"prog", "a"}},
        CommandCase{"quoted_program", "\"c:/kaldor/dovo/wex main.exe\" -r", {}, {"c:/kaldor/dovo/wex main.exe", "-r"}}),
    [](const ::testing::TestParamInfo<CommandCase>& i) { return std::string(i.param.name); });

class RunnerCtrl : public WindowBaseController {
public:
    using WindowBaseController::WindowBaseController;
};

// The reload hook is a plain function with no object to count in, hence a counter at namespace
// scope.
int g_reloads = 0;
void countReload() { ++g_reloads; }

class RunnerTest : public ProgramFolder {
protected:
    void SetUp() override
    {
        ProgramFolder::SetUp();
        writeFile(program + "/DOZIRO.INI", "[ENVSET]\nScreenLANG=02\n");
        settings = new CEnvSettings(program + "/DOZIRO.INI");
        ShellEnv::setSettings(settings);
        form = new QDialog;
        edit = new QLineEdit(form);
        window = new WindowBase(form, 12, QStringLiteral("G50100"), nullptr, nullptr, Qt::WindowFlags());
        ctrl = new RunnerCtrl(window);
        window->setController(ctrl);
        window->getWindow()->show();
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window->getWindow()));
        // The tests expect this field back as the last focus widget after a run.
        edit->setFocus();
        g_reloads = 0;
        ProgramRunner::setSearchSettingsReload(&countReload);
        out = root.filePath("child.txt");
    }
    void TearDown() override
    {
        // Take the hook out first, so that nothing counts reloads while the window goes down.
        ProgramRunner::setSearchSettingsReload(nullptr);
        delete ctrl;
        delete window;
        ShellEnv::setSettings(nullptr);
        settings = nullptr;
        ProgramFolder::TearDown();
    }
    // The quotes keep a path with blanks together as one program name.
    static QString child() { return QStringLiteral("\"" CHILD_PATH "\""); }
    // A file that cannot be opened gives an empty list, so a child that never wrote fails the
    // comparison.
    QStringList childLines() const
    {
        QFile f(out);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // Waits while still handling events, which a plain sleep would hold up.
    static void wait(int ms)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    QMainWindow* mainWindow() const { return window->getWindow(); }

    CEnvSettings* settings = nullptr;   // owned by ShellEnv
    QDialog* form = nullptr;
    QLineEdit* edit = nullptr;
    WindowBase* window = nullptr;
    RunnerCtrl* ctrl = nullptr;
    QString out;
};

} // namespace

TEST_F(RunnerTest, ShownAndWaitingKeepsTheEventLoopRunning)
{
    int ticks = 0;
    // One tick that finds the window enabled or hidden turns this false for good. Without any tick
    // it would stay true, so the tick count is checked as well.
    bool disabledMeanwhile = true;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&]() {
        ++ticks;
        disabledMeanwhile = disabledMeanwhile && !mainWindow()->isEnabled() && mainWindow()->isVisible();
    });
    tick.start(50);
    QElapsedTimer clock;
    clock.start();
    ctrl->runProgram(ProgramRequest(child() + " %1 400 %2", 3, {out, "two words; and more"}));
    EXPECT_GE(clock.elapsed(), 400);
    EXPECT_GE(ticks, 3);
    EXPECT_TRUE(disabledMeanwhile);
    EXPECT_EQ(childLines(), (QStringList{"two words; and more", "done"}));
    EXPECT_TRUE(mainWindow()->isEnabled());
    EXPECT_TRUE(mainWindow()->isVisible());
    EXPECT_EQ(window->getLastFocusWidget(), edit);
    EXPECT_EQ(ctrl->lastWaitMode(), 3);
    EXPECT_EQ(g_reloads, 1);
}

TEST_F(RunnerTest, HiddenAndWaiting)
{
    int ticks = 0;
    bool hiddenMeanwhile = true;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&]() {
        ++ticks;
        hiddenMeanwhile = hiddenMeanwhile && !mainWindow()->isVisible();
    });
    tick.start(50);
    // The command has no markers, so file, delay and text are appended in this order.
    ctrl->runProgram(ProgramRequest(child(), 1, {out, "300", "x"}));
    EXPECT_GE(ticks, 2);
    EXPECT_TRUE(hiddenMeanwhile);
    EXPECT_EQ(childLines(), (QStringList{"x", "done"}));
    EXPECT_TRUE(mainWindow()->isVisible());
    EXPECT_TRUE(mainWindow()->isEnabled());
}

TEST_F(RunnerTest, StartAndGoOnComesBackAtOnce)
{
    QElapsedTimer clock;
    clock.start();
    ctrl->runProgram(ProgramRequest(child() + " %1 600", 2, {out}));
    // The child takes 600 ms, so coming back within 400 shows that nobody waited for it.
    EXPECT_LT(clock.elapsed(), 400);
    EXPECT_TRUE(mainWindow()->isEnabled());
    EXPECT_EQ(window->getLastFocusWidget(), edit);
    EXPECT_EQ(g_reloads, 1);
    wait(900);
    EXPECT_EQ(childLines(), QStringList{"done"});
}

TEST_F(RunnerTest, StartAndQuitLeavesTheEventLoop)
{
    // Queued, so that the event loop is already running when mode 0 asks it to end.
    QTimer::singleShot(0, [this]() { ctrl->runProgram(ProgramRequest(child() + " %1 0 quit", 0, {out})); });
    // Ends a loop that was not left with code 5, which the expected 0 tells apart.
    QTimer::singleShot(5000, []() { QCoreApplication::exit(5); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    wait(300);
    EXPECT_EQ(childLines(), (QStringList{"quit", "done"}));
}

TEST_F(RunnerTest, ProgramThatDoesNotStartGivesTheScreenBack)
{
    // Modes 1 and 3 hide or disable the window before the start, and a failed start must undo that
    // too.
    for (int mode : {1, 2, 3}) {
        ctrl->runProgram(ProgramRequest("no_such_program.exe %1", mode, {"x"}));
        EXPECT_TRUE(mainWindow()->isEnabled()) << mode;
        EXPECT_TRUE(mainWindow()->isVisible()) << mode;
    }
}

TEST_F(RunnerTest, HardCopyBeforeThePrintProgram)
{
    const QString shot = root.filePath("kaldor/TEMP/hardcopy.jpeg");
    QFile::remove(shot);
    ctrl->runProgram(ProgramRequest("qem_prn.exe 3", 3));
    EXPECT_TRUE(QFileInfo::exists(shot));
    EXPECT_TRUE(mainWindow()->isEnabled());
    QFile::remove(shot);
    ctrl->runProgram(ProgramRequest("qem_prn.exe 1 G50100", 2));
    EXPECT_FALSE(QFileInfo::exists(shot));
}

TEST_F(RunnerTest, ScreenLanguageChangedMeanwhileIsSwitched)
{
    CLanguageSwitch languages(qobject_cast<QApplication*>(QCoreApplication::instance()), "pelkora");
    // Differs from the 02 in the settings on purpose: a runner that applied ScreenLANG after every
    // run would switch to 02 here.
    languages.set("03");
    // Unchanged ScreenLANG: no language switch.
    ctrl->runProgram(ProgramRequest(child() + " %1 100", 3, {out}));
    EXPECT_EQ(languages.language(), "03");

    // The settings program writes ScreenLANG while it runs.
    QTimer::singleShot(50, [this]() { writeFile(program + "/DOZIRO.INI", "[ENVSET]\nScreenLANG=01\n"); });
    // The file changes at 50 ms, well within the 300 ms run. The timer can fire only because the
    // wait handles events.
    ctrl->runProgram(ProgramRequest(child() + " %1 300", 1, {out}));
    EXPECT_EQ(settings->getValue("ScreenLANG", "ENVSET"), "01");
    EXPECT_EQ(languages.language(), "01");
    EXPECT_EQ(ProgramRunner::languageAtStart(), "02");
    CScreensDefinition::deleteInstance();
}
