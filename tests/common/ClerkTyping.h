// Text typed into the focused widget as a clerk types it: on a Japanese
// desk each run of characters beyond the Western set as the input method
// commits it (the preedit, then the commit), every other character as the
// key of a keyboard that sends it. Header-only; a test module includes it
// by path ("../common/ClerkTyping.h").
#pragma once

#include <QApplication>
#include <QInputMethodEvent>
#include <QTest>
#include <QWidget>

#include <functional>

namespace clerktyping {

// One character as its key sends it: ASCII as its key, a letter beyond it
// as a keyboard of its language sends it, the key of the Latin-1 letter (or
// no key) with the text ("ü" from a German keyboard, "Ł" from a Polish one).
inline void keyOf(QWidget* w, QChar c)
{
    if (c.unicode() < 0x80) {
        QTest::keyClick(w, char(c.unicode()));
        return;
    }
    const QChar upper = c.toUpper();
    const Qt::Key key = upper.unicode() <= 0xff ? Qt::Key(upper.unicode()) : Qt::Key_unknown;
    QTest::sendKeyEvent(QTest::Click, w, key, QString(c), Qt::NoModifier);
}

// The text in segments (a run committed by the input method, or one key),
// each sent to the widget that has the focus then; after(segment) runs once
// the segment is in.
inline void type(const QString& text, bool inputMethod, const std::function<void(const QString&)>& after = {})
{
    for (int i = 0; i < text.size();) {
        QWidget* field = QApplication::focusWidget();
        if (!field)
            return;
        const bool ime = inputMethod && text.at(i).unicode() > 0xff;
        int end = i + 1;
        while (ime && end < text.size() && text.at(end).unicode() > 0xff)
            ++end;
        const QString segment = text.mid(i, end - i);
        if (ime) {
            QInputMethodEvent preedit(segment, {});
            QApplication::sendEvent(field, &preedit);
            QInputMethodEvent commit;
            commit.setCommitString(segment);
            QApplication::sendEvent(field, &commit);
        } else {
            keyOf(field, segment.at(0));
        }
        QCoreApplication::processEvents();
        if (after)
            after(segment);
        i = end;
    }
}

} // namespace clerktyping
