/*
 * Upper-cases what is typed into the two search fields and moves the focus to BT001 once the code
 * has six characters.
 */
#include "G20300.h"

namespace {

void upperCase(QLineEdit* edit, const QString& text)
{
    // setText emits textChanged again, and this comparison ends that second round. It also moves
    // the cursor, hence the restore afterwards.
    const QString upper = text.toUpper();
    if (upper == text)
        return;
    const int pos = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(pos);
}

} // namespace

G20300::G20300(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()));
    connect(IN001, &QLineEdit::textChanged, this, &G20300::IN001_textChanged);
    connect(IN002, &QLineEdit::textChanged, this, &G20300::IN002_textChanged);
}

void G20300::IN001_textChanged(const QString& text)
{
    qDebug("IN001_textChanged");
    if (text.isEmpty())
        return;
    upperCase(IN001, text);
    if (text.size() > 5)
        BT001->setFocus();
}

void G20300::IN002_textChanged(const QString& text)
{
    if (!text.isEmpty())
        upperCase(IN002, text);
}
