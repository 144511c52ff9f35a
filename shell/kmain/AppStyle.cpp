/*
 * Lays out spin boxes with fixed-width buttons and leaves other controls to the base style.
 * subControlRect() takes the frame width from the style and has spinBoxRect() compute the parts
 * from the origin.
 */
#include "AppStyle.h"

#include <QStyleFactory>
#include <QStyleOptionComplex>

namespace {
// The factory returns null for a style it does not have, hence the second choice.
QStyle* makeBaseStyle()
{
    QStyle* s = QStyleFactory::create(QStringLiteral("Windows"));
    return s ? s : QStyleFactory::create(QStringLiteral("Fusion"));
}

// A rectangle from its left, top, right and bottom edges.
QRect edges(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right, bottom)); }
} // namespace

AppStyle::AppStyle() : QProxyStyle(makeBaseStyle()) {}

// Edges are inclusive. For 80 x 24 with frame 2, bh is 10 and bx 64: up covers x 64 to 77 and y 2
// to 11, down y 12 to 21, the edit field x 2 to 63.
QRect AppStyle::spinBoxRect(SubControl subControl, int w, int h, int fw)
{
    const int bh = qMax(8, h / 2 - fw);
    const int bx = w - fw - 14;
    switch (subControl) {
    case SC_SpinBoxUp:
        return edges(bx, fw, bx + 13, fw + bh - 1);
    case SC_SpinBoxDown:
        return edges(bx, fw + bh, bx + 13, fw + 2 * bh - 1);
    case SC_SpinBoxFrame:
        return QRect(0, 0, w, h);
    case SC_SpinBoxEditField:
        return edges(fw, fw, bx - 1, h - fw - 1);
    default:
        return edges(0, 0, -1, -1);
    }
}

QRect AppStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                               const QWidget* widget) const
{
    if (control != CC_SpinBox || !option)
        return QProxyStyle::subControlRect(control, option, subControl, widget);
    const int fw = pixelMetric(PM_SpinBoxFrameWidth, option, widget);
    const QRect r = option->rect;
    // Moves the part to where the spin box really lies.
    return spinBoxRect(subControl, r.width(), r.height(), fw).translated(r.topLeft());
}
