/*
 * Wires the text fields of the price search form so that one helper, typed, reacts to each change
 * with a field's own length, upper-case rule and successor. The chains run from IN001 to BT001 and
 * from IN005 to BT002.
 */
#include "G20400.h"

#include "PriceScreens.h"

namespace {

// Upper-cases (when asked) and gives the focus on at the length.
void typed(QLineEdit* edit, const QString& text, bool upper, int full, QWidget* next)
{
    // Clearing a field also reports a change; it must not move the focus.
    if (text.isEmpty())
        return;
    if (upper)
        upperCaseKeepingCursor(edit, text);
    // The focus test tells typing from writes by the screen: setting "01" in IN004 fills its two
    // characters, but jumps to BT001 only if the user is in that field.
    if (text.size() >= full && edit->hasFocus())
        next->setFocus();
}

} // namespace

G20400::G20400(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
    connect(IN001, &QLineEdit::textChanged, this, &G20400::IN001_textChanged);
    connect(IN002, &QLineEdit::textChanged, this, &G20400::IN002_textChanged);
    connect(IN003, &QLineEdit::textChanged, this, &G20400::IN003_textChanged);
    connect(IN004, &QLineEdit::textChanged, this, &G20400::IN004_textChanged);
    connect(IN005, &QLineEdit::textChanged, this, &G20400::IN005_textChanged);
    connect(IN006, &QLineEdit::textChanged, this, &G20400::IN006_textChanged);
}

void G20400::IN001_textChanged(const QString& text) { typed(IN001, text, true, 5, IN002); }
void G20400::IN002_textChanged(const QString& text) { typed(IN002, text, true, 5, IN003); }
void G20400::IN003_textChanged(const QString& text) { typed(IN003, text, true, 2, IN004); }
void G20400::IN004_textChanged(const QString& text) { typed(IN004, text, false, 2, BT001); }
void G20400::IN005_textChanged(const QString& text) { typed(IN005, text, true, 14, IN006); }
void G20400::IN006_textChanged(const QString& text) { typed(IN006, text, false, 2, BT002); }
