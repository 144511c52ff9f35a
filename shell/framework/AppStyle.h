// The application style of the main program: the Windows style, with the
// spin boxes' buttons always 14 pixels wide and an arrow of its own in
// each (the Windows style's arrow, scaled to the button, vanishes in a
// button that narrow). The icons of a dock widget's
// title buttons and of a menu bar's extension button are read from the
// style when they are first drawn or measured: the widgets ask for them as
// they are made, the screens never show those buttons, and reading the
// icons took a good part of the start.
#pragma once

#include <QProxyStyle>
#include <QRect>

class AppStyle : public QProxyStyle {
public:
    AppStyle();

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                       const QWidget* widget) const override;

    // The rectangle of a spin box part for a widget of w x h pixels with
    // frame width fw; an empty rectangle for other parts.
    static QRect spinBoxRect(SubControl subControl, int w, int h, int fw);
};
