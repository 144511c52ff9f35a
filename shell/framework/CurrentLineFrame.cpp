/*
 * Paints the frame on an overlay of the parent's size and, when the frame moves, repaints just the
 * old and the new place.
 */
#include "CurrentLineFrame.h"

#include <QPainter>

CurrentLineFrame::CurrentLineFrame(QWidget* parent, Stacking stacking) : QWidget(parent), m_stacking(stacking)
{
    setObjectName(QStringLiteral("qt_currentline"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(parent->rect());
    show();
    if (stacking == OnTop)
        raise();
    else
        lower();
}

void CurrentLineFrame::setFrame(const QRect& frame)
{
    if (frame == m_frame)
        return;
    // The outline reaches one pixel past the rectangle: a 100x16 frame at (10,20) repaints 103x19
    // pixels from (9,19).
    if (!m_frame.isNull())
        update(m_frame.adjusted(-1, -1, 2, 2));
    m_frame = frame;
    if (!m_frame.isNull()) {
        if (m_stacking == OnTop)
            raise();
        update(m_frame.adjusted(-1, -1, 2, 2));
    }
}

void CurrentLineFrame::paintEvent(QPaintEvent*)
{
    if (m_frame.isNull())
        return;
    QPainter p(this);
    p.setPen(QPen(Qt::red, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(m_frame);
}
