/*
 * Walks through the application's screens with the keyboard alone and reports what is wrong as
 * sentences; an empty list means that no fault was found. checkScreen() looks at one screen and
 * its help, while walkKeys() presses the function keys of a screen and lets checkFront() judge
 * whatever is in front afterwards. Screen changes run through the event loop, so the code waits
 * until the window history ends with the expected screen and InputGrab holds no input before it
 * goes on. Dialogs that come up during walkKeys() are answered by the handler it puts into
 * demo.answer.
 */
#include "WalkChecks.h"

#include "DemoScreens.h"
#include "Tour.h"

#include "AppController.h"
#include "InputGrab.h"
#include "KeyTimer.h"
#include "MenuBar.h"
#include "PooledWindowFactory.h"
#include "WindowBase.h"
#include "WindowBaseController.h"

#include "ButtonBar.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <cstdio>

namespace walk {

namespace {
QString g_noDisplay;

// Gives the name of the screen in front, or an empty string when there is no application or pool.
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
        // The menu is known by its object name or by its title in either language. The first match
        // decides, and an empty one gives a null action through value(0).
        const bool help = menu->objectName() == QLatin1String("MN500") || menu->title().contains(QStringLiteral("ヘルプ"))
                          || menu->title().contains(QLatin1String("Help"));
        if (help)
            return menu->actions().value(0);
    }
    return nullptr;
}
// Catches a key where it reaches a widget (the shortcut check asks the
// widget that has the keyboard first), so that nothing acts on it.
class KeyCatcher : public QObject {
public:
    explicit KeyCatcher(Qt::Key key) : m_key(key) { qApp->installEventFilter(this); }
    ~KeyCatcher() override { qApp->removeEventFilter(this); }
    // The widget may be deleted before the result is read; the guarded pointer then turns null.
    QPointer<QWidget> reached;
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type t = event->type();
        // These three types all arrive as QKeyEvent, which makes the cast below valid; every other
        // event passes untouched.
        if (t != QEvent::ShortcutOverride && t != QEvent::KeyPress && t != QEvent::KeyRelease)
            return false;
        if (static_cast<QKeyEvent*>(event)->key() != m_key)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;   // the window system's window hands it on to its widget
        // Only the first widget reached is remembered, but the later events of the same key are
        // swallowed as well, so a parent or the key's release sets nothing off.
        if (!seen) {
            seen = true;
            reached = widget;
        }
        return true;
    }

private:
    Qt::Key m_key;
};

// Brings the screen to the front again: the screens above it in the
// history go back. False when it is no longer in the history.
bool bringBack(DemoScreens& demo, const QString& id)
{
    // Goes back at most eight times, which bounds the loop if a screen refuses to close. Without a
    // pool the loop does not run at all.
    CPooledWindowFactoryBase* pool = demo.app() ? demo.app()->pool() : nullptr;
    for (int i = 0; pool && i < 8; ++i) {
        if (lastScreen(demo) == id)
            return waitFront(demo, id, 2000);
        // Looked up again in each round, since going back may have taken the wanted screen itself
        // out of the history.
        if (pool->findInHistory(id) < 0)
            return false;
        WindowBaseController* above = demo.controller(lastScreen(demo));
        if (!above)
            return false;
        above->prevscreen(0);
        (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 3000);
    }
    return lastScreen(demo) == id;
}

// Keys that end the program: pressed, they would end the walk too.
bool endsTheProgram(const QString& id, int key)
{
    return (id == QLatin1String("G10100") && key == 12);
}
} // namespace

void setNoDisplay(const QString& why) { g_noDisplay = why; }
QString noDisplay() { return g_noDisplay; }

QString describe(const QWidget* w)
{
    if (!w)
        return QStringLiteral("no widget");
    // The last part is what the window title has between its first pair of brackets: a title "Menu
    // [G10100] x" gives G10100, one without brackets gives nothing.
    return QLatin1String(w->metaObject()->className()) + QLatin1Char(' ')
           + (w->objectName().isEmpty() ? QStringLiteral("(unnamed)") : w->objectName()) + QStringLiteral(" of ")
           + (w->window() ? w->window()->windowTitle().section(QLatin1Char('['), 1, 1).section(QLatin1Char(']'), 0, 0)
                          : QString());
}

bool waitFront(DemoScreens& demo, const QString& id, int ms)
{
    // The history may name the new screen while the change still holds the input, so both
    // conditions have to be met before a key is sent.
    return QTest::qWaitFor([&] { return lastScreen(demo) == id && !InputGrab::isActive(); }, ms);
}

// Returns the widget that has the keyboard, or null with the reason in why. The reason is written
// only on failure, so a caller may use the same string for several calls, but the pointer must be
// valid.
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
    // Focus changes that are still queued take effect before the focus is read.
    QCoreApplication::processEvents();
    QWidget* focus = QApplication::focusWidget();
    // A screen without a widget that takes the focus (an empty form) has
    // the keys on its window.
    QWidget* form = screen->getForm();
    bool takesFocus = false;
    if (form)
        for (const QWidget* c : form->findChildren<QWidget*>())
            takesFocus = takesFocus || (c->focusPolicy() != Qt::NoFocus && c->isVisible() && c->isEnabled());
    // With nothing to take the focus, the window itself is the answer, unless the focus sits in
    // some other window.
    if (!takesFocus && (!focus || focus->window() == window))
        return window;
    // From here on the screen has a widget that could take the focus, so the bare window no longer
    // counts as a good place for it.
    if (!focus || focus == window || focus->window() != window) {
        // Counted only for the message, to show how many widgets could have had the keyboard.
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

// Sends one key as a user would and returns when its effects have settled. Without an active
// window it does nothing, so callers judge by the screen in front.
void press(Qt::Key key)
{
    // Function keys wait up to a second for the key timer to allow them; Escape is sent without
    // this wait.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        (void)QTest::qWaitFor([] { return keyTimerAllowsKey(); }, 1000);
    QWidget* active = QApplication::activeWindow();
    if (!active || !active->windowHandle())
        return;
    // The key goes to the window and not to a widget, so that shortcuts and the focus decide who
    // gets it.
    QTest::keyClick(active->windowHandle(), key);
    Tour::awaitKeyBar();
    (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 3000);
    // Three more turns of the event loop let queued follow-ups run, including those that queue
    // another one.
    for (int i = 0; i < 3; ++i)
        QTest::qWait(0);
}

// Checks the focus, then the menus, then the help, which is opened once for each closing key.
// Faults are gathered and the check goes on, except where a later step could not work, as when the
// help does not open.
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
    // Read before the help opens, because barKeys() takes only buttons that are visible at that
    // moment.
    const QList<BarKey> bar = barKeys(screen);
    // Unless one of them is asked for, both keys are tried, each on a newly opened help.
    QList<Qt::Key> closers{Qt::Key_F8, Qt::Key_Escape};
    if (closing == CloseByF8)
        closers = {Qt::Key_F8};
    else if (closing == CloseByEscape)
        closers = {Qt::Key_Escape};
    for (Qt::Key closer : closers) {
        const QString name = closer == Qt::Key_F8 ? QStringLiteral("F8") : QStringLiteral("Escape");
        // Looked up again in each round, as the event loop has run since and the old pointer may
        // no longer hold.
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
        // The text is the same in each round, so it is compared with the bar only once.
        if (closer == closers.first())
            if (auto* view = qobject_cast<QTextEdit*>(demo.widget(help, "LB001_NOBG")))
                for (const QString& f : checkHelp(bar, view->toPlainText()))
                    faults << QStringLiteral("the help: ") + f;
        press(closer);
        if (!waitFront(demo, id, 2000)) {
            faults << QStringLiteral("the help is not closed by %1 (in front: %2)").arg(name, lastScreen(demo));
            // After the fault is noted the help is closed through its controller, so that the next
            // key can still be tried; if that fails too, the check ends.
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

QList<BarKey> barKeys(WindowBase* screen) { return barKeys(screen ? screen->getButtonBar() : nullptr); }

// Lists the visible keys with their captions, disabled ones included. Button k belongs to key Fk,
// counted from 1, and a null bar gives an empty list.
QList<BarKey> barKeys(ButtonBar* bar)
{
    QList<BarKey> keys;
    for (int k = 1; bar && k <= bar->count(); ++k) {
        QPushButton* b = bar->getButton(k);
        if (!b || !b->isVisible())
            continue;
        QString caption = b->text();
        // A caption "F3", line break, "Search" becomes "F3Search" and, without its key name,
        // "Search".
        caption.remove(QLatin1Char('\n'));
        const QString name = QStringLiteral("F%1").arg(k);
        if (caption.startsWith(name))
            caption = caption.mid(name.size());
        caption = caption.trimmed();
        // Blank buttons are left out, so a caption in the result is not empty; checkHelp() depends
        // on that.
        if (!caption.isEmpty() && caption != QStringLiteral("\u3000"))
            keys << BarKey{k, caption, b->isEnabled()};
    }
    return keys;
}

// Sorts the keys named in a help text into two groups: those with a list line of their own, and
// those mentioned in running text together with the words that follow them.
HelpKeys helpKeys(const QString& text)
{
    HelpKeys keys;
    // A list line starts with exactly two blanks: "  F3  Search" gives listed[3] = "Search". If a
    // key is listed twice, the later line stays.
    static const QRegularExpression listLine(QStringLiteral("^  F(\\d+)\\s+(\\S.*)$"));
    // A letter or digit before the F rules a match out, so "PF3" does not count as F3.
    static const QRegularExpression named(QStringLiteral("(?<![A-Za-z0-9])F(\\d+)(?!\\d)"));
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch m = listLine.match(line); m.hasMatch()) {
            keys.listed.insert(m.captured(1).toInt(), m.captured(2).trimmed());
            continue;
        }
        QList<QRegularExpressionMatch> found;
        for (auto it = named.globalMatch(line); it.hasNext();)
            found << it.next();
        for (int i = 0; i < found.size(); ++i) {
            const int from = found.at(i).capturedEnd();
            // The words of a mention reach to the next key or to the line's end: "press F3 to
            // search, F12 ends" gives " to search, " for 3 and " ends" for 12.
            const int to = i + 1 < found.size() ? found.at(i + 1).capturedStart() : int(line.size());
            keys.elsewhere[found.at(i).captured(1).toInt()] << line.mid(from, to - from);
        }
    }
    return keys;
}

// Compares in both directions: the keys on the bar must be named in the help, and the keys listed
// in the help must be on the bar with the same caption.
QStringList checkHelp(const QList<BarKey>& bar, const QString& text)
{
    QStringList faults;
    const HelpKeys help = helpKeys(text);
    // White space is ignored, so "Parts List" and "PartsList" are equal.
    const auto bare = [](QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); };
    for (const BarKey& b : bar) {
        // A list line must equal the caption, while a mention in running text only has to contain
        // it. A key that is not listed gives an empty string here, which no caption from barKeys()
        // equals.
        bool named = bare(help.listed.value(b.key)) == bare(b.caption);
        for (const QString& said : help.elsewhere.value(b.key))
            named = named || bare(said).contains(bare(b.caption));
        if (!named)
            faults << QStringLiteral("the bar shows F%1 %2, the help names it not").arg(b.key).arg(b.caption);
    }
    for (auto it = help.listed.cbegin(); it != help.listed.cend(); ++it) {
        // A key that also appears in running text is not held against the bar in this direction.
        if (help.elsewhere.contains(it.key()))
            continue;
        const auto on = std::find_if(bar.cbegin(), bar.cend(), [&it](const BarKey& b) { return b.key == it.key(); });
        if (on == bar.cend())
            faults << QStringLiteral("the help names F%1 %2, the bar does not show F%1").arg(it.key()).arg(it.value());
        else if (bare(on->caption) != bare(it.value()))
            faults << QStringLiteral("the help names F%1 %2, the bar shows F%1 %3").arg(it.key()).arg(it.value(), on->caption);
    }
    return faults;
}

// The short form of checkScreen(): it compares only the help's text with the bar. A screen without
// a Help item gives no fault, and the focus is not looked at.
QStringList checkHelpOf(DemoScreens& demo, const QString& id)
{
    WindowBase* screen = demo.screen(id);
    QAction* item = helpItem(screen);
    if (!item)
        return {};
    const QList<BarKey> bar = barKeys(screen);
    const QString help = QStringLiteral("G80400");
    item->trigger();
    if (!waitFront(demo, help))
        return {QStringLiteral("its Help item opens no help (in front: %1)").arg(lastScreen(demo))};
    QStringList faults;
    if (auto* view = qobject_cast<QTextEdit*>(demo.widget(help, "LB001_NOBG")))
        for (const QString& f : checkHelp(bar, view->toPlainText()))
            faults << QStringLiteral("the help: ") + f;
    press(Qt::Key_F8);
    if (!waitFront(demo, id, 2000)) {
        // If F8 did not close the help, the controller closes it without a fault being noted;
        // checkScreen() is the one that reports this.
        if (WindowBaseController* c = demo.controller(help))
            c->escapePressed();
        (void)waitFront(demo, id);
    }
    return faults;
}

// Tells which widget a key would go to without letting it act. The result is null when no window
// is active or no widget was reached.
QWidget* keyReaches(Qt::Key key)
{
    KeyCatcher catcher(key);
    QWidget* active = QApplication::activeWindow();
    if (!active || !active->windowHandle())
        return nullptr;
    QTest::keyClick(active->windowHandle(), key);
    // Runs while the catcher is still installed, so events of the key that are still queued are
    // caught too.
    QCoreApplication::processEvents();
    return catcher.reached;
}

// Judges the screen in front, whichever it is; after says what was done before and opens the
// fault's text. It stops at the first fault, as the later steps need the earlier ones to hold.
QStringList checkFront(DemoScreens& demo, const QString& after)
{
    (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 3000);
    const QString front = lastScreen(demo);
    WindowBase* screen = demo.screen(front);
    QString why;
    QWidget* keys = keyboardOn(screen, &why);
    if (!keys)
        return {after + QStringLiteral(", ") + front + QStringLiteral(" in front: ") + why};
    if (!keys->isEnabled())
        return {after + QStringLiteral(", ") + front + QStringLiteral(" in front: the keyboard is on the disabled ")
                + describe(keys)};
    (void)QTest::qWaitFor([] { return !InputGrab::isActive(); }, 3000);
    // Still true here means that the wait above ran out, which the message then adds as the likely
    // reason.
    const bool grab = InputGrab::isActive();
    // Escape serves as a probe: the catcher swallows it, so the screen does not close.
    QWidget* reached = keyReaches(Qt::Key_Escape);
    // A screen whose form takes no keyboard has it on its window or its key
    // bar.
    const bool ownWindow = keys == screen->getWindow() && reached && reached->window() == keys && reached->isEnabled();
    if (reached != keys && !ownWindow)
        return {after + QStringLiteral(", ") + front + QStringLiteral(" in front: Escape reaches %1, not %2%3")
                            .arg(describe(reached), describe(keys), grab ? QStringLiteral(" (a screen change holds the keys)") : QString())};
    return {};
}

// Presses the keys of one screen and checks what is in front after each. On entry keys holds the
// keys to walk, or nothing for all the enabled ones; on return it holds those still to do because
// the screen was left for good. With 3, 5, 7 to do, if F5 answered "no" leaves for good, -5 and 7
// come back: F5 still lacks its "yes".
QStringList walkKeys(DemoScreens& demo, const QString& id, QList<int>* keys, int* pressed)
{
    QStringList faults;
    // Copied, because the caller's list is emptied below and then takes the keys that are left
    // over.
    QList<int> todo = *keys;
    if (todo.isEmpty())
        for (const BarKey& k : barKeys(demo.screen(id)))
            if (k.enabled && !endsTheProgram(id, k.key))
                todo << k.key;
    keys->clear();
    using Answer = kaldor::Dialogs::Answer;
    for (int n = 0; n < todo.size(); ++n) {
        // A key written negative is pressed with "yes" only.
        const int k = std::abs(todo.at(n));
        // "No" comes first, as it is more likely to leave the screen where it is for the second
        // round.
        const QList<Answer> answers =
            todo.at(n) < 0 ? QList<Answer>{Answer::Yes} : QList<Answer>{Answer::No, Answer::Yes};
        for (Answer answer : answers) {
            if (!bringBack(demo, id)) {
                // The key before left the screen for good: the rest of its
                // keys are walked on another way to it.
                if (answer == Answer::Yes)
                    *keys << -k;
                *keys << todo.mid(n + (answer == Answer::Yes ? 1 : 0));
                return faults;
            }
            // Read anew each time, since an earlier key may have changed the bar; a key that is no
            // longer enabled is dropped and not handed back.
            const QList<BarKey> shown = barKeys(demo.screen(id));
            const bool stillShown = std::any_of(shown.cbegin(), shown.cend(),
                                                [k](const BarKey& b) { return b.key == k && b.enabled; });
            if (!stillShown)
                break;
            bool asked = false;
            int questions = 0;
            // The handler refers to variables of this round, so it has to be removed before they
            // go out of scope.
            demo.answer = [&asked, &questions, answer](const kaldor::Dialogs::Request& r) {
                kaldor::Dialogs::Reply reply;
                if (r.kind == kaldor::Dialogs::Kind::Question) {
                    asked = true;
                    // A question asked again and again ("retry" while a
                    // file is missing) is given its first button at last.
                    reply.answer = ++questions > 3 ? Answer::Yes : answer;
                } else if (r.kind == kaldor::Dialogs::Kind::OpenFile || r.kind == kaldor::Dialogs::Kind::SaveFile
                           || r.kind == kaldor::Dialogs::Kind::ExistingDirectory) {
                    // File dialogs are cancelled, so the walk chooses no file or folder.
                    reply.answer = Answer::Cancel;
                } else {
                    reply.answer = Answer::Ok;
                }
                return reply;
            };
            // Taken before the key is pressed, because the press may move the focus; only the
            // trace uses it.
            const QString before = describe(QApplication::focusWidget());
            // Qt numbers the function keys in sequence, so k = 1 gives F1 and k = 12 gives F12.
            press(Qt::Key(Qt::Key_F1 + k - 1));
            if (qEnvironmentVariableIsSet("KALDOR_WALK_TRACE"))
                std::fprintf(stderr, "walk %s F%d%s: %s -> %s (%s)\n", qPrintable(id), k,
                             asked ? (answer == Answer::No ? " no" : " yes") : "", qPrintable(before),
                             qPrintable(describe(QApplication::focusWidget())), qPrintable(lastScreen(demo)));
            // Counts presses, not keys: a key that asks a question is pressed twice and counts as
            // two.
            if (pressed)
                ++*pressed;
            faults << checkFront(demo, QStringLiteral("F%1%2").arg(k).arg(
                                           !asked ? QString()
                                                  : answer == Answer::No ? QStringLiteral(" answered no")
                                                                         : QStringLiteral(" answered yes")));
            demo.answer = nullptr;
            // Without a question the second answer would only repeat the same press.
            if (!asked)
                break;
        }
    }
    (void)bringBack(demo, id);
    return faults;
}

} // namespace walk
