/*
 * Sets up the dialog and tidies the typed catalogue text.
 */
#include "G20200.h"

G20200::G20200(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
    connect(IN001, &QLineEdit::textChanged, this, &G20200::IN001_textChanged);
}

void G20200::IN001_textChanged(const QString& text)
{
    if (text.isEmpty())
        return;
    const QString upper = text.toUpper();
    // setText() enters this slot again; the nested call finds the text already upper-case, which
    // ends the recursion.
    if (upper != text) {
        const int pos = IN001->cursorPosition();
        IN001->setText(upper);
        IN001->setCursorPosition(pos);
    }
    if (upper.size() >= 15)
        BT001->setFocus();
}
