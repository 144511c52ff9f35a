#include "WalkChecks.h"

#include "DemoScreens.h"

#include "AppController.h"
#include "InputGrab.h"
#include "KeyTimer.h"
#include "MenuBar.h"
#include "PooledWindowFactory.h"
#include "WindowBase.h"
#include "WindowBaseController.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QWindow>

namespace walk {

namespace {
QString g_noDisplay;

QString lastScreen(DemoScreens& demo)
{
    return demo.app() && demo.app()->pool() ? demo.app()->pool()->getLastHistoryName() : QString();
}

// The item of the screen's Help menu.
QAction* helpItem(WindowBase* screen)
{
    MenuBar* bar = screen ? screen->getMenuBar() : nullptr;
    if (!bar)
        return nullptr;
    for (int id : bar->ids()) {
        QMenu* menu = bar->popup(id);
        if (!menu)
            continue;
        const bool help = menu->objectName() == QLatin1String("MN500") || menu->title().contains(QStringLiteral("ヘルプ"))
                          || menu->title().contains(QLatin1String("Help"));
        if (help)
            return menu->actions().value(0);
    }
    return nullptr;
}
} // namespace

void setNoDisplay(const QString& why) { g_noDisplay = why; }
QString noDisplay() { return g_noDisplay; }

QString describe(const QWidget* w)
{
    if (!w)
        return QStringLiteral("no widget");
    return QLatin1String(w->metaObject()->className()) + QLatin1Char(' ')
           + (w->objectName().isEmpty() ? QStringLiteral("(unnamed)") : w->objectName()) + QStringLiteral(" of ")
           + (w->window() ? w->window()->windowTitle().section(QLatin1Char('['), 1, 1).section(QLatin1Char(']'), 0, 0)
                          : QString());
}

bool waitFront(DemoScreens& demo, const QString& id, int ms)
{
    return QTest::qWaitFor([&] { return lastScreen(demo) == id && !InputGrab::isActive(); }, ms);
}

QWidget* keyboardOn(WindowBase* screen, QString* why)
{
    QWidget* window = screen ? screen->getWindow() : nullptr;
    if (!window) {
        *why = QStringLiteral("no window");
        return nullptr;
    }
    if (!QTest::qWaitForWindowActive(window, 3000)) {
        *why = QStringLiteral("its window is not the active one (active: %1)").arg(describe(QApplication::activeWindow()));
        return nullptr;
    }
    QCoreApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    // A screen without a widget that takes the focus (an empty form) has
    // the keys on its window.
    QWidget* form = screen->getForm();
    bool takesFocus = false;
    if (form)
        for (const QWidget* c : form->findChildren<QWidget*>())
            takesFocus = takesFocus || (c->focusPolicy() != Qt::NoFocus && c->isVisible() && c->isEnabled());
    if (!takesFocus && (!focus || focus->window() == window))
        return window;
    if (!focus || focus == window || focus->window() != window) {
        int focusable = 0;
        for (const QWidget* c : window->findChildren<QWidget*>())
            if (c->focusPolicy() != Qt::NoFocus && c->isVisible() && c->isEnabled())
                ++focusable;
        *why = QStringLiteral("the keyboard is on %1 (%2 widgets take the focus)")
                   .arg(focus == window ? QStringLiteral("the bare window") : describe(focus))
                   .arg(focusable);
        return nullptr;
    }
    return focus;
}

void press(Qt::Key key)
{
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        (void)QTest::qWaitFor([] { return keyTimerAllowsKey(); }, 1000);
    QWidget* active = QApplication::activeWindow();
    if (!active || !active->windowHandle())
        return;
    QTest::keyClick(active->windowHandle(), key);
    // The key bar answers a function key by an animated click of its button.
    (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 100);
}

QStringList checkScreen(DemoScreens& demo, const QString& id, HelpClosing closing, bool shown)
{
    QStringList faults;
    WindowBase* screen = demo.screen(id);
    QString why;
    if (shown && !keyboardOn(screen, &why))
        faults << QStringLiteral("as it shows: ") + why;
    if (MenuBar* bar = screen ? screen->getMenuBar() : nullptr)
        for (int m : bar->ids())
            if (QMenu* menu = bar->popup(m); menu && menu->actions().isEmpty())
                faults << QStringLiteral("the menu \"%1\" has no item").arg(menu->title());
    if (closing == NoHelp)
        return faults;
    // A screen without menus (one without behaviour) has no help.
    if (!screen || !screen->getMenuBar() || screen->getMenuBar()->ids().isEmpty())
        return faults;
    QAction* item = helpItem(screen);
    if (!item) {
        faults << QStringLiteral("no Help item");
        return faults;
    }
    const QString help = QStringLiteral("G80400");
    QList<Qt::Key> closers{Qt::Key_F8, Qt::Key_Escape};
    if (closing == CloseByF8)
        closers = {Qt::Key_F8};
    else if (closing == CloseByEscape)
        closers = {Qt::Key_Escape};
    for (Qt::Key closer : closers) {
        const QString name = closer == Qt::Key_F8 ? QStringLiteral("F8") : QStringLiteral("Escape");
        item = helpItem(screen);
        if (!item)
            break;
        item->trigger();
        if (!waitFront(demo, help)) {
            faults << QStringLiteral("its Help item opens no help (in front: %1)").arg(lastScreen(demo));
            return faults;
        }
        if (!keyboardOn(demo.screen(help), &why))
            faults << QStringLiteral("the help: ") + why;
        press(closer);
        if (!waitFront(demo, id, 2000)) {
            faults << QStringLiteral("the help is not closed by %1 (in front: %2)").arg(name, lastScreen(demo));
            if (WindowBaseController* c = demo.controller(help))
                c->escapePressed();
            if (!waitFront(demo, id))
                return faults;
        }
        if (!keyboardOn(screen, &why))
            faults << QStringLiteral("after the help closed by %1: ").arg(name) + why;
    }
    return faults;
}

} // namespace walk
