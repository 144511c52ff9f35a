#include "ALineEdit.h"

#include <QEvent>
#include <QFontMetrics>

ALineEdit::ALineEdit(QWidget* parent, const char* name) : QLineEdit(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    applyShift();
}

ALineEdit::~ALineEdit() = default;

int ALineEdit::contentShift(int height, int lineSpacing)
{
    const int block = lineSpacing + 4 < height ? lineSpacing + 4 : height;
    // Integer division truncates toward zero: a spare of 1 gives no shift.
    return (height - block) / -2;
}

int ALineEdit::drawContentsShift() const
{
    return contentShift(height(), QFontMetrics(font()).lineSpacing());
}

void ALineEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    applyShift();
}

void ALineEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyShift();
}

void ALineEdit::applyShift()
{
    const int bottom = -2 * drawContentsShift();
    const QMargins m = textMargins();
    if (m.bottom() != bottom)
        setTextMargins(m.left(), m.top(), m.right(), bottom);
}
