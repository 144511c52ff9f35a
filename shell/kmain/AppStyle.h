// The application style of the main program: the Windows style, with the
// spin boxes' buttons always 14 pixels wide.
#pragma once

#include <QProxyStyle>
#include <QRect>

class AppStyle : public QProxyStyle {
public:
    AppStyle();

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget) const override;

    // The rectangle of a spin box part for a widget of w x h pixels with
    // frame width fw; an empty rectangle for other parts.
    static QRect spinBoxRect(SubControl subControl, int w, int h, int fw);
};
