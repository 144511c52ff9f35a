// Every screen of the programs, right after it shows and with no click:
// its window is active, a widget of its own has the keyboard, its menus
// hold their items, its help opens from the Help item and closes by F8 and
// by Escape, and the screen takes the keyboard again. The way to each
// screen is the screenshot tour's walk. Then the business menu after each
// kind of start.
#include "WalkChecks.h"

#include "DemoScreens.h"
#include "ProgramTour.h"
#include "Tour.h"

#include "AppController.h"
#include "ButtonBar.h"
#include "CommonData.h"
#include "MiscUtil.h"
#include "PelApplication.h"
#include "PooledWindowFactory.h"
#include "WindowBase.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QElapsedTimer>
#include <QMap>
#include <QPair>
#include <QMainWindow>
#include <QEvent>
#include <QSet>
#include <QTextEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Area = DemoScreens::Area;

std::unique_ptr<DemoScreens> startDemo(Area area)
{
    auto demo = std::make_unique<DemoScreens>(area, QStringLiteral(KALDOR_DEMO_DIR), QStringLiteral(KALDOR_PROGRAM_DIR));
    if (!demo->start())
        return nullptr;
    // The screen definitions beyond the start group load after the first
    // screen shows, as in the program.
    QCoreApplication::postEvent(qApp, new QEvent(PelApplication::DeferredLoadEvent));
    QTest::qWait(50);
    return demo;
}

QString name(const QWidget* w) { return w ? w->objectName() : QString(); }

} // namespace

// The walk of one program and package: the tour's steps of that area, each
// run of consecutive steps on a program started afresh, as the tour does.
class KeyboardWalkOf : public ::testing::TestWithParam<Area> {};

TEST_P(KeyboardWalkOf, EveryScreenTakesTheKeyboardAfterEachStepKeyAndAnswer)
{
    if (!walk::noDisplay().isEmpty())
        GTEST_SKIP() << qPrintable(walk::noDisplay());
    const Area area = GetParam();
    const bool quick = Tour::quick();
    Tour::setQuick(true);
    QElapsedTimer clock;
    clock.start();
    QStringList faults;
    QSet<QString> checked, walked;
    QStringList notInFront;
    int presses = 0;
    const auto report = [&faults](const QString& id, const QStringList& found) {
        for (const QString& f : found)
            faults << id + QStringLiteral(": ") + f;
    };

    const QSet<QString> closedByBoth = {"G10100", "G20100", "G30100", "G30101", "G30200", "G40100", "G40200",
                                        "G40300", "G40400", "G60210", "G60410", "G90100"};
    std::unique_ptr<DemoScreens> demo;
    // The function keys of the screen in front, where no step goes on from
    // its state: before a step that starts from the business menu, and at
    // the end of each run.
    // A screen in one of its states: its id and the captions its bar shows
    // (the result list in its re-search, the feature symbols opened from
    // the model list ...).
    const auto stateOf = [&demo](const QString& id) {
        QString state = id;
        for (const walk::BarKey& k : walk::barKeys(demo->screen(id)))
            state += QStringLiteral(" F%1 %2").arg(k.key).arg(k.caption);
        return state;
    };
    // The keys still to press on a screen that a key left for good.
    QMap<QString, QList<int>> keysLeft;
    const auto walkFront = [&] {
        if (!demo || !demo->app() || !demo->app()->pool())
            return;
        const QString id = demo->app()->pool()->getLastHistoryName();
        if (id.isEmpty() || id == QLatin1String("G80400"))
            return;
        const QString state = stateOf(id);
        if (walked.contains(state))
            return;
        walked.insert(state);
        QList<int> keys;
        report(id, walk::walkKeys(*demo, id, &keys, &presses));
        if (!keys.isEmpty())
            keysLeft.insert(state, keys);
    };
    // The step each step's way starts from: the first of its run, or the
    // last before it that started from the business menu.
    bool freshStart = false, replaying = false;
    QMap<QString, QPair<int, int>> wayTo;   // screen: first and last step of the way to it
    Tour::setBeforeFreshStart([&] {
        if (replaying)
            return;
        walkFront();
        freshStart = true;
    });
    const QList<TourStep>& steps = tourSteps();
    int start = -1;
    for (int i = 0; i < steps.size(); ++i) {
        const TourStep& step = steps.at(i);
        if (step.area != area)
            continue;
        if (!demo || i == 0 || steps.at(i - 1).area != area) {
            walkFront();
            demo.reset();
            demo = startDemo(area);
            ASSERT_TRUE(demo) << "the program does not start on the demonstration catalogue";
            start = i;
        }
        Tour tour(*demo);
        freshStart = false;
        step.walk(tour);
        if (freshStart)
            start = i;
        const QString id = QString::fromLatin1(step.shot).section(QLatin1Char('_'), 0, 0);
        if (!walk::waitFront(*demo, id, 1000)) {
            // A screen that goes back as it is built, or a later state.
            notInFront << QLatin1String(step.shot);
            continue;
        }
        // After the step's keys, typing and searches.
        report(QLatin1String(step.shot), walk::checkFront(*demo, QStringLiteral("the step")));
        // The help against the bar, once for each state of the screen.
        const QString state = stateOf(id);
        const bool newState = !wayTo.contains(state);
        if (newState)
            wayTo.insert(state, {start, i});
        if (checked.contains(id)) {
            if (newState && id != QLatin1String("G80400"))
                report(QLatin1String(step.shot), walk::checkHelpOf(*demo, id));
            continue;
        }
        checked.insert(id);
        const bool isHelp = id == QLatin1String("G80400");
        // The help is closed by F8 and by Escape on the screens whose
        // keyboard was found wanting, by one of them in turn on the others
        // (the walk stays short).
        walk::HelpClosing closing = (checked.size() % 2) ? walk::CloseByF8 : walk::CloseByEscape;
        if (isHelp)
            closing = walk::NoHelp;
        else if (closedByBoth.contains(id))
            closing = walk::CloseByBoth;
        report(id, walk::checkScreen(*demo, id, closing));
        QString why;
        if (id == QLatin1String("G10100")) {
            // Right after the start the menu's first button has the keyboard.
            const QWidget* focus = walk::keyboardOn(demo->screen(id), &why);
            const char* first = area == Area::JP ? "BT001" : "BT002_1";
            if (name(focus) != QLatin1String(first))
                faults << QStringLiteral("G10100: the keyboard is on %1, not %2").arg(walk::describe(focus), first);
        } else if (isHelp) {
            walk::press(Qt::Key_F8);
            if (!QTest::qWaitFor([&] { return !demo->screen(id); }, 2000))
                faults << QStringLiteral("G80400: F8 does not close it");
        } else if (id == QLatin1String("G80100") || id == QLatin1String("G20110")) {
            // The side screens of the where-used list go back by Escape.
            walk::press(Qt::Key_Escape);
            if (!walk::waitFront(*demo, QStringLiteral("G20100"), 2000)) {
                faults << id + QStringLiteral(": Escape does not go back to G20100");
                continue;
            }
            if (!walk::keyboardOn(demo->screen(QStringLiteral("G20100")), &why))
                faults << QStringLiteral("G20100 after %1: ").arg(id) + why;
            if (id == QLatin1String("G20110"))
                continue;
            // With the row still chosen the list's F12 and F11 open them
            // again, and each takes its keys at once.
            for (const auto& [key, side] : {std::pair{Qt::Key_F12, "G20110"}, std::pair{Qt::Key_F11, "G80100"}}) {
                walk::press(key);
                if (!walk::waitFront(*demo, QLatin1String(side), 2000)) {
                    faults << QStringLiteral("G20100: its function key does not open %1").arg(QLatin1String(side));
                    continue;
                }
                report(QLatin1String(side), walk::checkScreen(*demo, QLatin1String(side), walk::NoHelp));
                if (QLatin1String(side) == QLatin1String("G20110")) {
                    walk::press(Qt::Key_Escape);
                    if (!walk::waitFront(*demo, QStringLiteral("G20100"), 2000))
                        faults << QStringLiteral("G20110: Escape does not go back to G20100");
                }
            }
        }
    }
    walkFront();
    // The keys of the screens that the steps after them went on from: the
    // program started afresh, the way to the screen walked again.
    replaying = true;
    const auto walkAgain = [&](const QString& state) {
        demo.reset();
        demo = startDemo(area);
        if (!demo)
            return false;
        for (int i = wayTo.value(state).first; i <= wayTo.value(state).second; ++i) {
            Tour tour(*demo);
            steps.at(i).walk(tour);
        }
        const QString id = state.section(QLatin1Char(' '), 0, 0);
        return walk::waitFront(*demo, id, 1000) && stateOf(id) == state;
    };
    for (auto it = wayTo.cbegin(); it != wayTo.cend(); ++it) {
        if (walked.contains(it.key()) || it.key().startsWith(QLatin1String("G80400")))
            continue;
        if (walkAgain(it.key()))
            walkFront();
    }
    // Each way walks at least one of the keys left.
    while (!keysLeft.isEmpty()) {
        const QString state = keysLeft.firstKey();
        QList<int> keys = keysLeft.take(state);
        if (!walkAgain(state))
            continue;
        const QString id = state.section(QLatin1Char(' '), 0, 0);
        report(id, walk::walkKeys(*demo, id, &keys, &presses));
        if (!keys.isEmpty())
            keysLeft.insert(state, keys);
    }
    Tour::setBeforeFreshStart({});
    demo.reset();
    Tour::setQuick(quick);
    QStringList notWalked;
    for (auto it = wayTo.cbegin(); it != wayTo.cend(); ++it)
        if (!walked.contains(it.key()) && !it.key().startsWith(QLatin1String("G80400")))
            notWalked << it.key().section(QLatin1Char(' '), 0, 0);
    notWalked.sort();
    std::fprintf(stderr,
                 "keyboard walk: %d screens in %d states, the keys of %d states (%d presses), in %.1f s; not in front after "
                 "their step: %s; keys not walked: %s\n",
                 int(checked.size()), int(wayTo.size()), int(walked.size()), presses, clock.elapsed() / 1000.0,
                 qPrintable(notInFront.join(QLatin1Char(' '))), qPrintable(notWalked.join(QLatin1Char(' '))));
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QLatin1Char('\n')));
}

INSTANTIATE_TEST_SUITE_P(Programs, KeyboardWalkOf,
                         ::testing::Values(Area::JP, Area::EU, Area::SetupJP, Area::SetupEU),
                         [](const ::testing::TestParamInfo<Area>& info) {
                             switch (info.param) {
                             case Area::JP: return std::string("ViewerDomestic");
                             case Area::EU: return std::string("ViewerOverseas");
                             case Area::SetupJP: return std::string("SetupDomestic");
                             case Area::SetupEU: return std::string("SetupOverseas");
                             }
                             return std::string();
                         });

// The business menu takes its function keys at once: right after a plain
// start, and back from the vehicle input that a dealer system's start
// ("-r3" domestic, "-r" overseas) shows first.
TEST(KeyboardWalk, BusinessMenuTakesTheKeyboardAfterEveryStart)
{
    if (!walk::noDisplay().isEmpty())
        GTEST_SKIP() << qPrintable(walk::noDisplay());
    struct Case {
        const char* start;
        Area area;
        int startMode;          // 0: a plain start
        const char* first;      // the button that has the keyboard
        const char* vehicleInput;
    } cases[] = {
        {"plain, domestic", Area::JP, 0, "BT001", "G30100"},
        {"plain, overseas", Area::EU, 0, "BT002_1", "G30101"},
        {"-r3", Area::JP, MiscUtil::StartFromKp58, "BT001", "G30100"},
        {"-r", Area::EU, MiscUtil::StartOverseas, "BT002_1", "G30101"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        DemoScreens demo(c.area, QStringLiteral(KALDOR_DEMO_DIR), QStringLiteral(KALDOR_PROGRAM_DIR));
        const QString input = QLatin1String(c.vehicleInput);
        if (c.startMode) {
            // As the program starts for a dealer system: the menu, then at
            // once the screen its vehicle file leads to.
            MiscUtil::setStartMode(c.startMode);
            CommonData::instance()->startedWithArguments = true;
            ASSERT_NE(demo.start(), nullptr);
            CommonData::instance()->startedWithArguments = false;
            QCoreApplication::postEvent(qApp, new QEvent(PelApplication::DeferredLoadEvent));
            ASSERT_NE(demo.app()->showScreen(input, 1), nullptr);
            QString why;
            EXPECT_NE(walk::keyboardOn(demo.screen(input), &why), nullptr) << qPrintable(why);
            walk::press(Qt::Key_Escape);
        } else {
            ASSERT_NE(demo.start(), nullptr);
            QCoreApplication::postEvent(qApp, new QEvent(PelApplication::DeferredLoadEvent));
        }
        ASSERT_TRUE(walk::waitFront(demo, QStringLiteral("G10100")));
        QString why;
        const QWidget* focus = walk::keyboardOn(demo.screen(QStringLiteral("G10100")), &why);
        EXPECT_EQ(name(focus), QLatin1String(c.first)) << qPrintable(why);
        walk::press(Qt::Key_F2);
        EXPECT_TRUE(walk::waitFront(demo, input, 3000)) << "F2 opens no vehicle input; in front: "
                                                        << qPrintable(demo.app()->pool()->getLastHistoryName());
        MiscUtil::setStartMode(0);
    }
}

// The reception program's and the restore program's screens, on the
// tour's small installations, in both packages' languages: each window is
// active with the keyboard on a widget of its own as it shows; their help,
// opened by the Help item of the screen before it, closes by the real F8.
TEST(KeyboardWalk, ReceptionAndRestoreScreensTakeTheKeyboard)
{
    if (!walk::noDisplay().isEmpty())
        GTEST_SKIP() << qPrintable(walk::noDisplay());
    const bool quick = Tour::quick();
    Tour::setQuick(true);
    QStringList faults;
    int visited = 0;
    // The keys of the screen the help opens from, and which it was.
    QList<walk::BarKey> bar;
    QString below;
    const auto visit = [&](const QString& id, QWidget* window) {
        ++visited;
        if (id != QLatin1String("G80400")) {
            bar = walk::barKeys(window->findChild<ButtonBar*>());
            below = id;
        } else if (auto* view = window->findChild<QTextEdit*>(QStringLiteral("LB001_NOBG"))) {
            for (const QString& f : walk::checkHelp(bar, view->toPlainText()))
                faults << below + QStringLiteral(": the help: ") + f;
        }
        if (!QTest::qWaitForWindowActive(window, 3000)) {
            faults << id + QStringLiteral(": its window is not the active one (active: %1)")
                               .arg(walk::describe(QApplication::activeWindow()));
            return true;
        }
        QCoreApplication::processEvents();
        const QWidget* focus = QApplication::focusWidget();
        // A form without a widget that takes the focus (the automatic
        // reception) has the keys on its window.
        bool takesFocus = false;
        if (auto* main = qobject_cast<QMainWindow*>(window); main && main->centralWidget())
            for (const QWidget* c : main->centralWidget()->findChildren<QWidget*>())
                takesFocus = takesFocus || (c->focusPolicy() != Qt::NoFocus && c->isVisible() && c->isEnabled());
        if (takesFocus && (!focus || focus == window || focus->window() != window))
            faults << id + QStringLiteral(": the keyboard is on %1").arg(focus == window ? QStringLiteral("the bare window")
                                                                                          : walk::describe(focus));
        if (id == QLatin1String("G80400")) {
            QPointer<QWidget> help = window;
            walk::press(Qt::Key_F8);
            if (!QTest::qWaitFor([&] { return !help || !help->isVisible(); }, 2000))
                faults << QStringLiteral("G80400: F8 does not close it");
        }
        return true;
    };
    const QString out = QDir::temp().filePath(QStringLiteral("keyboard-walk"));
    for (const QString& language : {QStringLiteral("02"), QStringLiteral("01")}) {
        SCOPED_TRACE(qPrintable(language));
        tourReceptionPrograms(out, {}, language, visit);
    }
    Tour::setQuick(quick);
    EXPECT_EQ(visited, 12);
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QLatin1Char('\n')));
}
