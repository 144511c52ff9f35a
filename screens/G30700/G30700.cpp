/*
 * Connects the form's line edits to slots that tidy a part-name code while it is typed and then
 * move the focus on to the quantity.
 */
#include "G30700.h"

G30700::G30700(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
    connect(IN001, &QLineEdit::textChanged, this, &G30700::IN001_textChanged);
    connect(IN003, &QLineEdit::textChanged, this, &G30700::IN003_textChanged);
    connect(IN002, &QLineEdit::textChanged, this, &G30700::IN002_textChanged);
    connect(IN001, &QLineEdit::selectionChanged, this, &G30700::IN001_selectionChanged);
}

void G30700::IN001_textChanged(const QString& text)
{
    if (text.isEmpty())
        return;
    const QString upper = text.toUpper();
    // setText emits textChanged again, so this slot runs nested with the upper-cased text; that
    // run finds nothing left to change, which ends the recursion.
    if (upper != text) {
        const int pos = IN001->cursorPosition();
        IN001->setText(upper);
        IN001->setCursorPosition(pos);
    }
    if (text.size() > 5) {
        IN003->setFocus();
        IN003->setText(QStringLiteral("01"));
        IN003->selectAll();
    }
}

void G30700::IN003_textChanged(const QString&) {}
void G30700::IN002_textChanged(const QString&) {}
void G30700::IN001_selectionChanged() { qDebug("IN001_selectionChanged"); }
