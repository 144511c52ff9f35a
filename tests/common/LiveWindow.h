// A screen's window as a clerk has it: shown and active, keys typed into
// whatever widget has the focus, and the event loop let run afterwards.
// Header-only; a test module includes it by path ("../common/LiveWindow.h").
#pragma once

#include "SpecialTableHandler.h"

#include <QApplication>
#include <QChildEvent>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

namespace livewindow {

// Shows the window, raises it and waits until it is the active window.
inline bool showActive(QWidget* top)
{
    if (!top)
        return false;
    top->show();
    top->raise();
    top->activateWindow();
    return QTest::qWaitForWindowActive(top);
}

// The object name of the widget with the keyboard focus (its class when
// it has none), for the messages of failed checks.
inline QString focusName()
{
    const QWidget* f = QApplication::focusWidget();
    if (!f)
        return QStringLiteral("<none>");
    return f->objectName().isEmpty() ? QLatin1String(f->metaObject()->className()) : f->objectName();
}

// Each character goes to the widget that has the focus at that moment, as
// typing does when a full field moves the focus on.
inline void typeIntoFocus(const QString& text)
{
    for (const QChar c : text) {
        QWidget* f = QApplication::focusWidget();
        if (!f)
            return;
        QTest::keyClick(f, c.toLatin1());
    }
}

// Waits until the table handler's cell editor has the focus, then types
// over what it holds as a clerk does: End, Backspace over each character,
// then text. False when no editor takes the focus.
inline bool overwriteInCellEditor(const SpecialTableHandler* h, const QString& text)
{
    if (!QTest::qWaitFor([h] { return h->currentEditor && h->currentEditor->hasFocus(); }, 2000))
        return false;
    QLineEdit* editor = h->currentEditor;
    QTest::keyClick(editor, Qt::Key_End);
    for (qsizetype i = editor->text().size(); i > 0; --i)
        QTest::keyClick(editor, Qt::Key_Backspace);
    typeIntoFocus(text);
    return true;
}

// Counts what a restless screen keeps doing once it should be idle: focus
// moves and line editors made anew (shown in a cell).
class Restlessness : public QObject {
public:
    Restlessness() { qApp->installEventFilter(this); }
    ~Restlessness() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            ++count;
            break;
        case QEvent::ChildPolished:   // the child is whole by then
            if (qobject_cast<QLineEdit*>(static_cast<QChildEvent*>(e)->child()))
                ++count;
            break;
        default:
            break;
        }
        return false;
    }
};

// Lets the event loop run for ms milliseconds and answers how many of the
// events above came in that time (0 for a screen at rest).
inline int restlessFor(int ms)
{
    Restlessness r;
    QTest::qWait(ms);
    return r.count;
}

} // namespace livewindow
