// The tour's actions on the screens: keys, typing and clicks as a clerk
// gives them, each followed by the settling of the screen.
#include "Tour.h"

#include "AppController.h"
#include "InputGrab.h"
#include "KeyTimer.h"
#include "PooledWindowFactory.h"
#include "WindowBase.h"
#include "WindowBaseController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <cstdio>

namespace {
bool g_quick = false;
std::function<void()> g_beforeFreshStart;
} // namespace

void Tour::key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    m_acted = true;
    // A function key within 100 ms of the one before is dropped, as a key
    // bounce: the tour presses its keys no faster than a clerk.
    (void)QTest::qWaitFor([] { return keyTimerAllowsKey(); }, 1000);
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : keyboard();
    if (!target) {
        std::fprintf(stderr, "tour: no widget has the keyboard focus; the key goes to the active window\n");
        target = QApplication::activeWindow() ? QApplication::activeWindow() : m_demo.mainWindow();
    }
    if (target)
        QTest::keyClick(target, key, modifiers);
    // The function-key bar answers a key by an animated click of its
    // button, which comes 100 ms later.
    if (g_quick && key >= Qt::Key_F1 && key <= Qt::Key_F12)
        awaitKeyBar();
    settle();
}

void Tour::awaitKeyBar()
{
    // The buttons pressed, taken before the wait: their click may close
    // their screen and delete widgets.
    QList<QPointer<QAbstractButton>> down;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isDown())
            down << b;
    for (const QPointer<QAbstractButton>& b : down)
        (void)QTest::qWaitFor([b] { return !b || !b->isDown(); }, 1000);
}

QWidget* Tour::keyboard()
{
    // A program just started (or a window just closed) may not have been
    // activated by the window system yet: the clerk's click on the screen
    // in front brings it to the front and its first field takes the keys.
    WindowBase* screen = m_demo.app() && m_demo.app()->pool()
                             ? m_demo.screen(m_demo.app()->pool()->getLastHistoryName())
                             : nullptr;
    QWidget* window = screen && screen->getWindow() ? static_cast<QWidget*>(screen->getWindow()) : m_demo.mainWindow();
    if (!window)
        return nullptr;
    if (!window->isActiveWindow()) {
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window, 2000);
    }
    if (!QApplication::focusWidget() && screen)
        screen->focusFirstWidget();
    return QApplication::focusWidget();
}

void Tour::type(const QString& screen, const char* widget, const QString& text)
{
    m_acted = true;
    QWidget* w = m_demo.widget(screen, widget);
    if (!w) {
        std::fprintf(stderr, "tour: %s has no %s\n", qPrintable(screen), widget);
        return;
    }
    settle(0);
    // The clerk's click into the field brings its window to the front.
    if (!w->window()->isActiveWindow()) {
        w->window()->activateWindow();
        (void)QTest::qWaitForWindowActive(w->window(), 1000);
    }
    w->setFocus();
    QTest::keyClicks(w, text);
    settle(50);
}

void Tour::click(const QString& screen, const char* widget)
{
    m_acted = true;
    if (QWidget* w = m_demo.widget(screen, widget))
        QTest::mouseClick(w, Qt::LeftButton);
    settle();
}

void Tour::home()
{
    if (!m_acted && g_beforeFreshStart)
        g_beforeFreshStart();
    m_acted = true;
    if (WindowBaseController* menu = m_demo.controller(QStringLiteral("G10100")))
        menu->gotoStartScreen();
    settle();
    // The keys of the next step go to the menu, as after the clerk's click on it.
    WindowBase* menu = m_demo.screen(QStringLiteral("G10100"));
    if (!QApplication::focusWidget() && menu && menu->getWindow()) {
        QWidget* window = menu->getWindow();
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window, 2000);
        if (!QApplication::focusWidget())
            menu->focusFirstWidget();
    }
}

bool Tour::reaches(const QString& id, int ms)
{
    const bool reached = QTest::qWaitFor(
        [&] { return m_demo.app() && m_demo.app()->pool() && m_demo.app()->pool()->getLastHistoryName() == id; }, ms);
    settle(0);
    return reached;
}

void Tour::showInstead(const QString& id, QWidget* picture)
{
    m_pictureOf = id;
    m_picture.reset(picture);
    m_picture->adjustSize();
}

bool Tour::quick() { return g_quick; }
void Tour::setBeforeFreshStart(std::function<void()> call) { g_beforeFreshStart = std::move(call); }
void Tour::setQuick(bool on) { g_quick = on; }

void Tour::settle(int ms)
{
    // A screen change holds keys and clicks until it is over.
    (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 5000);
    if (!g_quick) {
        QTest::qWait(ms);
        return;
    }
    // Quick: what the change posted (repaints, layouts, deferred work and the
    // timers it started at once) is run, without waiting out the clock.
    for (int i = 0; i < 3; ++i)
        QTest::qWait(0);
}
