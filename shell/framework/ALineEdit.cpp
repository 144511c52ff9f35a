#include "ALineEdit.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionFrame>

ALineEdit::ALineEdit(QWidget* parent, const char* name) : QLineEdit(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    connect(this, &QLineEdit::textChanged, this, [this]() { applyShift(); });
    applyShift();
}

ALineEdit::~ALineEdit()
{
    // The focus leaves while this is still a line edit: the focus-out that
    // QWidget's destructor would send reaches filters that read the text of
    // a widget no longer of its type.
    if (hasFocus())
        clearFocus();
}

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
    const int shift = drawContentsShift();
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    if (shift == 0) {
        if (m_shifted) {
            m_shifted = false;
            setTextMargins(0, 0, 0, 0);
            setAlignment(horizontal | Qt::AlignVCenter);
        }
        return;
    }
    // QLineEdit places a centred text at (contents height - text height +
    // 1) / 2 and a top-aligned one 1 pixel below its top margin.
    QStyleOptionFrame option;
    initStyleOption(&option);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    const QFontMetrics fm(font());
    const int textHeight = qMax(fm.boundingRect(text()).height(), fm.height());
    const int top = qMax(0, (contents.height() - textHeight + 1) / 2 + shift - 1);
    m_shifted = true;
    if (textMargins() != QMargins(0, top, 0, 0))
        setTextMargins(0, top, 0, 0);
    if (alignment() != (horizontal | Qt::AlignTop))
        setAlignment(horizontal | Qt::AlignTop);
}
