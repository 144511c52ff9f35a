// What a clerk who works by the keyboard finds on a screen as soon as it
// shows: its window is the active one, a widget of its own has the focus,
// and keys pressed on the window (through the window system, as the
// keyboard gives them) reach it.
#pragma once

#include <Qt>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class ButtonBar;
class DemoScreens;
class QWidget;
class WindowBase;

namespace walk {

void setNoDisplay(const QString& why);
// Why the walk cannot run (no X display), or empty.
QString noDisplay();

// The class and object name of a widget, for a report.
QString describe(const QWidget* w);

// Waits until the screen id is the last of the history, then ends the
// input grab of the screen change.
bool waitFront(DemoScreens& demo, const QString& id, int ms = 5000);

// The widget that has the keyboard once the screen's window is active;
// null, with the reason, when the window does not become active or the
// keyboard is elsewhere (on the bare window, on another window, nowhere).
QWidget* keyboardOn(WindowBase* screen, QString* why);

// A key pressed on the active window, as the keyboard gives it; a function
// key no sooner than the key bar takes one after the other.
void press(Qt::Key key);

// How the help is closed in the check of a screen: by F8 and by Escape
// (opened twice), by one of them, or not opened at all.
enum HelpClosing { NoHelp, CloseByF8, CloseByEscape, CloseByBoth };

// The faults found on one screen as it stands in front: the keyboard, the
// menus without items, the help opened by its Help item and closed by the
// keys, with the screen taking the keyboard again. shown: false for a
// screen that its step worked on after it showed (its keyboard as it
// showed is not what the step left).
QStringList checkScreen(DemoScreens& demo, const QString& id, HelpClosing closing = CloseByBoth, bool shown = true);

// A function key as a screen's bar shows it: its number, its caption with
// the key name and the line breaks taken out, and whether it takes a press.
struct BarKey {
    int key;
    QString caption;
    bool enabled;
};
QList<BarKey> barKeys(WindowBase* screen);
QList<BarKey> barKeys(ButtonBar* bar);

// What a help text says of the function keys: the lines of its key list
// ("  F10 Done"), and what its other lines say after each key they name,
// up to the next key ("On the overseas package F9 is Area/Lang, F10
// SetupMenu": F9 " is Area/Lang, ", F10 " SetupMenu").
struct HelpKeys {
    QMap<int, QString> listed;
    QMap<int, QStringList> elsewhere;
};
HelpKeys helpKeys(const QString& text);

// A help text against the bar of the screen it was opened from: each key
// the bar shows is named with the bar's caption, in the key list or beside
// the key in another line (a key that shows only on one package or one
// way of opening); each key of the key list that no other line names is
// on the bar with that caption.
QStringList checkHelp(const QList<BarKey>& bar, const QString& text);

// Opens the help of the screen in front by its Help item, checks it
// against the screen's bar as it stands (checkHelp), and closes it again.
QStringList checkHelpOf(DemoScreens& demo, const QString& id);

// The widget that a key pressed on the active window reaches (through the
// window system, as the keyboard gives it), caught there before anything
// acts on it; null when it reaches no widget.
QWidget* keyReaches(Qt::Key key);

// The faults of the screen in front after a key, a search or an answer to
// a box: one of its own enabled widgets has the keyboard, and a real Escape
// reaches that widget. after names what came before, for the report.
QStringList checkFront(DemoScreens& demo, const QString& after);

// Presses function keys of the screen in front, one after the other, as
// the keyboard gives them, and checks the screen in front after each
// (checkFront). keys: the keys to press, every key the bar shows enabled
// when empty (a key written negative is pressed with "yes" only); every
// question a key asks is answered "no", and a key that asked is pressed
// again with "yes". Before each press the screen is brought to the front
// again (the screens a key opened go back). When a key leaves it for
// good, keys is left with the keys still to press. pressed counts the
// presses.
QStringList walkKeys(DemoScreens& demo, const QString& id, QList<int>* keys, int* pressed = nullptr);

} // namespace walk
