/*
 * Draws the application's widgets through a base style and steps in at three points: certain
 * standard icons, the spin boxes' arrows and the layout of the spin boxes' parts. Everything else
 * goes to QProxyStyle unchanged. For the chosen icons it hands out a QIcon whose engine only
 * remembers the request and asks the base style at the first use. The spin box layout is reckoned
 * from the origin by a static function and then moved to the widget's place.
 */
#include "AppStyle.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>
#include <QStyleOptionComplex>

namespace {
// A standard icon of a style made from the style when it is first used;
// everything is then the made icon's. The style option is kept as its
// common part, which is all that the style reads for the icons made so.
class StandardIconEngine : public QIconEngine {
public:
    // The option belongs to the caller and may be gone by the first drawing, so it is copied. The
    // style and the widget are held by QPointer and read as null once they are deleted.
    StandardIconEngine(const QStyle* style, QStyle::StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget)
        : m_style(style), m_which(which), m_hasOption(option != nullptr), m_widget(widget)
    {
        if (option)
            m_option = *option;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        // QIcon::pixmap takes a size in device-independent pixels and applies the ratio itself: 32
        // x 32 at scale 2 is asked for as 16 x 16 with ratio 2.
        return icon().pixmap(size / scale, scale, mode, state);
    }
    void addPixmap(const QPixmap& pixmap, QIcon::Mode mode, QIcon::State state) override
    {
        icon().addPixmap(pixmap, mode, state);
    }
    void addFile(const QString& fileName, const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        icon().addFile(fileName, size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    // Even this question makes the icon, as only the style's answer can tell.
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("kaldor.standard"); }
    QIconEngine* clone() const override
    {
        // A copy made before the first use makes its own icon later; one made afterwards shares
        // the finished icon and does not ask the style again.
        auto* copy = new StandardIconEngine(m_style, m_which, m_hasOption ? &m_option : nullptr, m_widget);
        copy->m_icon = m_icon;
        copy->m_made = m_made;
        return copy;
    }

private:
    QIcon& icon()
    {
        // The flag is tested, not the icon, so a style that answers with a null icon is asked only
        // once.
        if (!m_made) {
            // A style deleted meanwhile: the application's.
            const QStyle* style = m_style ? m_style.data() : QApplication::style();
            m_icon = style ? style->standardIcon(m_which, m_hasOption ? &m_option : nullptr, m_widget) : QIcon();
            m_made = true;
        }
        return m_icon;
    }

    QPointer<const QStyle> m_style;
    QStyle::StandardPixmap m_which;
    QStyleOption m_option;
    bool m_hasOption;
    QPointer<const QWidget> m_widget;
    QIcon m_icon;
    bool m_made = false;
};

QStyle* makeBaseStyle()
{
    // The factory returns null for a style it does not have. QProxyStyle takes ownership of the
    // result.
    QStyle* s = QStyleFactory::create(QStringLiteral("Windows"));
    return s ? s : QStyleFactory::create(QStringLiteral("Fusion"));
}

// A rectangle from its left, top, right and bottom edges.
QRect edges(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right, bottom)); }
} // namespace

AppStyle::AppStyle() : QProxyStyle(makeBaseStyle()) {}

QIcon AppStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option, const QWidget* widget) const
{
    switch (standardIcon) {
    case SP_TitleBarNormalButton:   // a dock widget's title buttons
    case SP_TitleBarCloseButton:
    case SP_ToolBarHorizontalExtensionButton:   // a menu bar's extension button
    case SP_ToolBarVerticalExtensionButton:
        // The engine gets the base style, not this one: asking this style would only return
        // another deferred icon instead of a drawn one.
        return QIcon(new StandardIconEngine(baseStyle(), standardIcon, option, widget));
    default:
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    }
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                             const QWidget* widget) const
{
    const bool up = element == PE_IndicatorSpinUp || element == PE_IndicatorSpinPlus;
    // Plus and minus get the same triangles as up and down. Without an option or a painter there
    // is nothing to measure or draw with here, so the base style decides.
    if ((!up && element != PE_IndicatorSpinDown && element != PE_IndicatorSpinMinus) || !option || !painter) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // A solid triangle 7 pixels wide and 4 high about the middle of the
    // rectangle the base style gives (its button less the bevel), moved
    // a pixel down and right while the button is pressed.
    const QRect r = option->rect;
    const int pressed = (option->state & State_Sunken) ? 1 : 0;
    // For an unpressed rectangle at 0,0 of 10 x 8 pixels, cx is 5 and top is 2. The up arrow then
    // has its tip at (5,2) and its base from (2,5) to (8,5), which is 7 pixels wide and 4 high.
    const int cx = r.left() + r.width() / 2 + pressed;
    const int top = r.top() + (r.height() - 4) / 2 + pressed;
    QPolygon arrow;
    if (up)
        arrow << QPoint(cx, top) << QPoint(cx + 3, top + 3) << QPoint(cx - 3, top + 3);
    else
        arrow << QPoint(cx - 3, top) << QPoint(cx + 3, top) << QPoint(cx, top + 3);
    // An enabled arrow keeps the active colour in an inactive window too.
    const QPalette::ColorGroup group = (option->state & State_Enabled) ? QPalette::Active : QPalette::Disabled;
    const QColor colour = option->palette.color(group, QPalette::ButtonText);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    // Pen and brush share the colour, so the outline pixels belong to the solid triangle and give
    // it its full size.
    painter->setPen(colour);
    painter->setBrush(colour);
    painter->drawPolygon(arrow);
    painter->restore();
}

QRect AppStyle::spinBoxRect(SubControl subControl, int w, int h, int fw)
{
    // With w 60, h 24 and fw 2, bh is 10 and bx is 44. The up button covers x 44 to 57 and y 2 to
    // 11, the down button y 12 to 21, and the edit field x 2 to 43. An odd height of 25 gives the
    // same bh and leaves the spare row below.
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
        // Corners are inclusive, so a right edge of -1 with a left edge of 0 means width 0.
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
    // spinBoxRect counts from 0,0, while the option's rectangle may start elsewhere.
    return spinBoxRect(subControl, r.width(), r.height(), fw).translated(r.topLeft());
}
