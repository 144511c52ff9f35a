// The keyboard reaches the screen in front as soon as it shows: a screen in
// a window of its own is the active window with its focus on a widget of its
// own, the widget a screen chose stays chosen, and a screen that comes back
// to the front takes its keys again. Keys go in through the window, as the
// window system gives them.
#include "FrameworkFixture.h"

#include "WindowBase.h"

#include <QApplication>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

namespace {

// Where the keyboard is once the window of the screen is active.
QWidget* focusOnceActive(WindowBase* screen)
{
    if (!screen || !screen->getWindow() || !QTest::qWaitForWindowActive(screen->getWindow(), 2000))
        return nullptr;
    QCoreApplication::processEvents();
    return QApplication::focusWidget();
}

// A key pressed on the active window.
void press(Qt::Key key)
{
    QWidget* active = QApplication::activeWindow();
    ASSERT_NE(active, nullptr);
    QTest::keyClick(active->windowHandle(), key);
    QCoreApplication::processEvents();
}

bool inWindowOf(const QWidget* w, WindowBase* screen)
{
    return w && screen && w != screen->getWindow() && w->window() == screen->getWindow();
}

} // namespace

class FocusTest : public FrameworkTest {
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        startApp();
        menu = app->showStartScreen();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(inWindowOf(focusOnceActive(menu), menu));
        TestCtrl::log.clear();
    }
    static TestForm* formOf(TestCtrl* c) { return c ? qobject_cast<TestForm*>(c->form()) : nullptr; }
    WindowBase* menu = nullptr;
};

// The caller's widget still has the focus when the own window is built: the
// new screen is given its first widget all the same, and Escape reaches it.
TEST_F(FocusTest, OwnWindowScreenTakesTheKeysAtOnce)
{
    struct Case {
        const char* page;     // a page shown first, or none
        const char* screen;   // the own-window screen opened over it
    } cases[] = {{nullptr, "G80400"}, {"G30100", "G20110"}, {"G30100", "G80200"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        go(QStringLiteral("G10100"));
        if (c.page)
            go(QLatin1String(c.page));
        WindowBase* front = pool().entryWindow(1);
        ASSERT_NE(front, nullptr);
        formOf(ctrl(front->getScreenName()))->edit->setFocus();
        ASSERT_TRUE(QApplication::focusWidget() == formOf(ctrl(front->getScreenName()))->edit);

        WindowBase* own = go(QLatin1String(c.screen), 0);
        QWidget* focus = focusOnceActive(own);
        EXPECT_TRUE(inWindowOf(focus, own)) << (focus ? qPrintable(focus->objectName()) : "no focus");
        TestCtrl::log.clear();
        press(Qt::Key_Escape);
        EXPECT_TRUE(TestCtrl::log.contains(QLatin1String(c.screen) + QStringLiteral(":escape"))) << qPrintable(TestCtrl::log.join(' '));

        // Back on the screen below: its remembered edit has the keys again.
        EXPECT_EQ(app->prevscreen(0), 1);
        EXPECT_EQ(focusOnceActive(front), formOf(ctrl(front->getScreenName()))->edit);
        app->gotoStartScreen();
    }
}

// A screen that never had the focus before a help went over it (it had no
// remembered widget) gets its first widget back, not the bare window.
TEST_F(FocusTest, ScreenWithoutRememberedWidgetTakesItsFirstWidgetBack)
{
    WindowBase* list = go(QStringLiteral("G20110"), 0);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(inWindowOf(focusOnceActive(list), list));
    // The keyboard left on the bare window, and the remembered widget gone,
    // as a screen had it that was shown without a widget taking the focus.
    auto* gone = new QLineEdit(list->getForm());
    gone->show();
    gone->setFocus();
    list->setLastFocusWidget(gone);
    delete gone;
    list->getWindow()->setFocus();
    WindowBase* help = go(QStringLiteral("G80400"), 0);
    ASSERT_TRUE(inWindowOf(focusOnceActive(help), help));
    ASSERT_EQ(list->getLastFocusWidget(), nullptr);
    EXPECT_EQ(app->prevscreen(0), 1);
    QWidget* focus = focusOnceActive(list);
    EXPECT_TRUE(inWindowOf(focus, list)) << (focus ? qPrintable(focus->objectName()) : "no focus");
    TestCtrl::log.clear();
    press(Qt::Key_F5);
    wait(200);   // the key bar clicks its button a moment later
    EXPECT_TRUE(TestCtrl::log.contains(QStringLiteral("G20110:fkey:5"))) << qPrintable(TestCtrl::log.join(' '));
}

// The widget a screen's controller chose while it was built keeps the focus
// once the window is in front, in a window of its own and on the start screen.
TEST_F(FocusTest, WidgetChosenByTheScreenKeepsTheFocus)
{
    TestCtrl::onConstruct.insert(QStringLiteral("G20110"), [](TestCtrl* c) { formOf(c)->button->setFocus(); });
    WindowBase* list = go(QStringLiteral("G20110"), 0);
    EXPECT_EQ(focusOnceActive(list), formOf(ctrl(QStringLiteral("G20110")))->button);

    stopApp();
    TestCtrl::onConstruct.insert(QStringLiteral("G10100"), [](TestCtrl* c) { formOf(c)->button->setFocus(); });
    startApp();
    WindowBase* start = app->showStartScreen();
    EXPECT_EQ(focusOnceActive(start), formOf(ctrl(QStringLiteral("G10100")))->button);
}
