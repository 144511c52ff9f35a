// The printer kind screen G91500.
#include "G91500Ctrl.h"

#include "SetupFixture.h"

#include "../common/LiveWindow.h"

#include <QRadioButton>
#include <QScreen>

namespace {

// Each test writes its own settings file, starts the program on it, and reads the outcome from the
// two radio buttons or back from the file.
class G91500Test : public SetupFixture {
protected:
    // printerLine lands at the end of the ENVSET section, so it carries its own newline; an empty
    // one leaves the Printer key out. An empty args list starts on the set-up menu instead of this
    // screen.
    void startWith(const QByteArray& printerLine, const QStringList& args = {QStringLiteral("G91500")})
    {
        write(QStringLiteral("DOZIRO.INI"), "[ENVSET]\nPkgKBN=0\nSystemENV=1\nAreaLang=0\n" + printerLine);
        start(args);
    }
    // Ends the running program so that the next startWith begins afresh; both pointers are nulled
    // because they would otherwise dangle.
    void restart() { delete app; app = nullptr; delete language; language = nullptr; }
    bool laser() const { return widget<QRadioButton>("OP001")->isChecked(); }
    bool dot() const { return widget<QRadioButton>("OP002")->isChecked(); }
};

} // namespace

TEST_F(G91500Test, PrinterValueSelectsTheButton)
{
    const struct {
        const char* line;
        // Only the value 0 selects OP001. 1, the unlisted 2, an empty value and a missing key all
        // fall to OP002.
        bool laser;
    } cases[] = {{"Printer=0\n", true}, {"Printer=1\n", false}, {"Printer=2\n", false}, {"Printer=\n", false}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        startWith(c.line);
        EXPECT_EQ(laser(), c.laser);
        // Checked as the opposite of OP001, so a state with both or neither button set fails too.
        EXPECT_EQ(dot(), !c.laser);
        restart();
    }
    startWith("Printer=0\n");
    EXPECT_EQ(message(), messageOf(QStringLiteral("MG915000")));
    EXPECT_EQ(items(7), QStringList({QStringLiteral("メニュー(F2)"), QStringLiteral("設定完了(F8)")}));
    EXPECT_EQ(items(9), QStringList{QStringLiteral("画面ハードコピー")});
    // The keys share the width of the desktop.
    ButtonBar* bar = front()->getButtonBar();
    // One eighth by integer division: a desktop 1366 pixels wide gives 170.
    EXPECT_EQ(bar->getButton(1)->maximumWidth(), QGuiApplication::primaryScreen()->geometry().width() / 8);
}

TEST_F(G91500Test, CompleteWritesTheKindAndEndsAProgramStartedOnIt)
{
    startWith("Printer=0\n");
    QTest::mouseClick(widget("OP002"), Qt::LeftButton);
    EXPECT_TRUE(widget("OP002")->hasFocus());
    // Status 0 means the event loop ended, but the screen object lives on, so the steps below keep
    // using it without a restart.
    EXPECT_EQ(loopStatusAfter([this] { QTest::mouseClick(front()->getButtonBar()->getButton(8), Qt::LeftButton); }), 0);
    EXPECT_EQ(envValue(QStringLiteral("Printer")), QStringLiteral("1"));
    QTest::mouseClick(widget("OP001"), Qt::LeftButton);
    EXPECT_EQ(loopStatusAfter([this] { ctrl()->menuEvent(SetupScreenCtrl::itemId(102)); }), 0);
    EXPECT_EQ(envValue(QStringLiteral("Printer")), QStringLiteral("0"));
    // Esc and F2 end it too, without writing.
    write(QStringLiteral("DOZIRO.INI"), "[ENVSET]\nPrinter=7\n");
    EXPECT_EQ(loopStatusAfter([this] { QTest::keyClick(widget("OP001"), Qt::Key_Escape); }), 0);
    EXPECT_EQ(loopStatusAfter([this] { ctrl()->fkeyEvent(2); }), 0);
    EXPECT_EQ(envValue(QStringLiteral("Printer")), QStringLiteral("7"));
}

TEST_F(G91500Test, OpenedFromTheMenuItGoesBackThere)
{
    startWith("Printer=1\n", {});
    // On the menu F8 opens the printer kind screen; the second F8, sent to that screen, is
    // Complete.
    ctrl()->fkeyEvent(8);
    settle();
    ASSERT_EQ(frontName(), QStringLiteral("G91500"));
    ctrl()->fkeyEvent(8);
    settle();
    EXPECT_EQ(frontName(), QStringLiteral("G90100"));
    EXPECT_EQ(envValue(QStringLiteral("Printer")), QStringLiteral("1"));

    // After the help display, F2 goes back through the history also on a
    // printer kind screen that was the first screen.
    restart();
    ensureHelpDisplay();
    startWith("Printer=1\n");
    ctrl()->menuEvent(SetupScreenCtrl::itemId(401));
    settle();
    ASSERT_EQ(frontName(), QStringLiteral("G80400"));
    ctrl()->escapePressed();
    settle();
    ASSERT_EQ(frontName(), QStringLiteral("G91500"));
    // Esc brought G91500 to the front, yet the program still names the help display as current, so
    // the two names differ here.
    EXPECT_EQ(app->currentScreenName(), QStringLiteral("G80400"));
}

// The program folder read-only (bind-mounted), OP002 chosen with the
// arrow key, F8: the box says that DOZIRO.INI was not written, the screen
// stays with the choice, file and memory keep the laser printer.
TEST_F(G91500Test, CompleteOnAReadOnlyProgramFolderSaysSoAndStays)
{
    startWith("Printer=0\n");
    const QByteArray before = read(QStringLiteral("DOZIRO.INI"));
    SmallDisk disk;
    const QString why = programFolderReadOnly(disk);
    if (!why.isEmpty())
        GTEST_SKIP() << qPrintable(why);
    ASSERT_TRUE(livewindow::showActive(front()->getWindow()));
    widget("OP001")->setFocus();
    // Focus arrives through the event loop, and the arrow key below goes to whichever widget holds
    // it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return widget("OP001")->hasFocus(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(livewindow::focusName(), QStringLiteral("OP002"));
    ASSERT_TRUE(dot());

    const auto f8 = [this] { return statusOfKey(Qt::Key_F8); };
    EXPECT_EQ(f8(), kStayed);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().startsWith(QStringLiteral("ME902106:"))) << qPrintable(boxes.first());
    EXPECT_EQ(frontName(), QStringLiteral("G91500"));
    EXPECT_TRUE(dot());
    EXPECT_EQ(livewindow::focusName(), QStringLiteral("OP002"));
    EXPECT_EQ(read(QStringLiteral("DOZIRO.INI")), before);
    // The button shows 1 while file and memory both hold 0: a failed write must not leave the
    // settings in memory ahead of the file.
    EXPECT_EQ(ctrl()->getValue(QStringLiteral("Printer"), QStringLiteral("ENVSET")), QStringLiteral("0"));

    // Writable again, the same F8 stores the kind and ends the program.
    programFolderWritable(disk);
    // Emptied so that the check below sees only boxes from the second F8. OP002 is not chosen
    // again; the kept choice is what gets stored.
    boxes.clear();
    EXPECT_EQ(f8(), 0);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(envValue(QStringLiteral("Printer")), QStringLiteral("1"));
}
