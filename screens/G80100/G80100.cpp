/*
 * Builds the search form and hands each non-empty change of the input field to
 * upperCaseKeepingCursor.
 */
#include "G80100.h"

#include "PriceScreens.h"

G80100::G80100(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
    connect(IN001, &QLineEdit::textChanged, this, &G80100::IN001_textChanged);
}

void G80100::IN001_textChanged(const QString& text)
{
    if (!text.isEmpty())
        upperCaseKeepingCursor(IN001, text);
}
