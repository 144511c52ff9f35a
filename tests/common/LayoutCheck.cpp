#include "LayoutCheck.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QTabBar>
#include <QWidget>

#include <cmath>

namespace layoutcheck {

namespace {

// A paint device that draws nothing: its engine keeps, for each text item,
// the bounding box of the glyph outlines the engine is given to fill, in
// device coordinates, and the clip the painter had then.
class InkEngine final : public QPaintEngine {
public:
    InkEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
    void drawRects(const QRect*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawLines(const QLineF*, int) override {}
    void drawEllipse(const QRectF&) override {}
    void drawEllipse(const QRect&) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}

    void drawPath(const QPainterPath& path) override
    {
        if (m_inText)
            m_glyphs |= painter()->deviceTransform().map(path).boundingRect();
    }

    // The base engine fills the outlines of the item's glyphs (those of
    // the fallback fonts too) as a path: its box is the ink.
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        QPainter* painter = this->painter();
        QRectF clip;
        if (painter->hasClipping())
            clip = painter->deviceTransform().mapRect(painter->clipBoundingRect());
        m_inText = true;
        m_glyphs = QRectF();
        QPaintEngine::drawTextItem(p, item);
        m_inText = false;
        if (!m_glyphs.isEmpty())
            texts << Text{item.text(), m_glyphs, clip};
    }

    struct Text {
        QString text;
        QRectF ink;
        QRectF clip;   // null: none
    };
    QList<Text> texts;

private:
    bool m_inText = false;
    QRectF m_glyphs;
};

class InkDevice final : public QPaintDevice {
public:
    explicit InkDevice(QSize size) : m_size(size) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    InkEngine& engine() { return m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmNumColors: return 0;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize m_size;
    mutable InkEngine m_engine;
};

bool isViewport(const QWidget* w)
{
    const auto* area = w ? qobject_cast<const QAbstractScrollArea*>(w->parentWidget()) : nullptr;
    return area && area->viewport() == w;
}

// The part of the widget that shows, in its own coordinates: inside each
// widget that holds it, inside its window and, with onScreen, the window
// inside the screen. With throughViewports the contents of a scroll area,
// which scroll into view, show inside what holds them up to its viewport.
QRect seenRect(const QWidget* w, bool throughViewports, bool onScreen = true)
{
    QRect seen = w->rect();
    QPoint offset;
    const QWidget* p = w;
    for (; !p->isWindow() && p->parentWidget(); p = p->parentWidget()) {
        offset += p->pos();
        const QWidget* parent = p->parentWidget();
        if (throughViewports && isViewport(parent))
            return seen;
        seen &= parent->rect().translated(-offset);
    }
    if (const QScreen* screen = p->screen(); screen && onScreen)
        seen &= screen->geometry().translated(-p->geometry().topLeft() - offset);
    return seen;
}

// The room a widget leaves its texts, before clips: inside the bevel of a
// push button, inside the frame of a label.
QRectF roomOf(const QWidget* w)
{
    // The headings of a list: each section's room is its own (below).
    if (isViewport(w) && qobject_cast<const QHeaderView*>(w->parentWidget()))
        return QRectF(-1e6, -1e6, 2e6, 2e6);
    if (auto* b = qobject_cast<const QPushButton*>(w)) {
        const int bevel = b->isFlat() ? 0 : w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
        return QRectF(w->rect().adjusted(bevel, bevel, -bevel, -bevel));
    }
    if (auto* f = qobject_cast<const QLabel*>(w)) {
        const int line = f->frameWidth();
        return QRectF(f->rect().adjusted(line, line, -line, -line));
    }
    return QRectF(w->rect());
}

// The widgets whose texts are looked at: labels, buttons, inputs, lists of
// choices, group titles, tabs, menu titles and the headings of lists (the
// rows of a list are its data and are left to the list's own checks).
bool drawsTexts(const QWidget* w)
{
    if (isViewport(w))
        return qobject_cast<const QHeaderView*>(w->parentWidget()) != nullptr;
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w)
           || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w)
           || qobject_cast<const QGroupBox*>(w) || qobject_cast<const QTabBar*>(w)
           || qobject_cast<const QMenuBar*>(w);
}

// The widgets that paint something of their own; the widgets that only
// hold others may lie under their neighbours.
bool paints(const QWidget* w)
{
    if (isViewport(w))
        return false;
    if (qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w)
        || qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QAbstractSlider*>(w)
        || qobject_cast<const QGroupBox*>(w) || qobject_cast<const QTabBar*>(w) || qobject_cast<const QMenuBar*>(w)
        || qobject_cast<const QProgressBar*>(w))
        return true;
    if (auto* f = qobject_cast<const QFrame*>(w); f && f->frameShape() != QFrame::NoFrame)
        return true;
    return w->autoFillBackground();
}

bool holds(const QWidget* outer, const QWidget* inner)
{
    for (const QWidget* p = inner; p; p = p->parentWidget())
        if (p == outer)
            return true;
    return false;
}

QString nameOf(const QWidget* w)
{
    QString name = w->objectName();
    const QWidget* named = w;
    while (name.isEmpty() && named->parentWidget() && !named->isWindow()) {
        named = named->parentWidget();
        name = named->objectName().isEmpty() ? QString() : named->objectName() + QStringLiteral("/…");
    }
    return QStringLiteral("%1 (%2)").arg(name, QLatin1String(w->metaObject()->className()));
}

QString describe(const QRectF& r)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(r.x(), 0, 'f', 1)
        .arg(r.y(), 0, 'f', 1)
        .arg(r.width(), 0, 'f', 1)
        .arg(r.height(), 0, 'f', 1);
}

} // namespace

QList<Ink> inkOf(QWidget* widget)
{
    InkDevice device(widget->size());
    widget->render(&device, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    QList<Ink> out;
    const QRectF room = roomOf(widget);
    for (const InkEngine::Text& t : device.engine().texts)
        out << Ink{t.text, t.ink, t.clip.isNull() ? room : room & t.clip};
    return out;
}

QStringList faults(QWidget* window, const QWidget* within)
{
    QStringList out;
    QList<QWidget*> shown;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window) || w->width() <= 0 || w->height() <= 0)
            continue;
        if (within && !holds(within, w))
            continue;
        shown << w;
    }
    // Each text inside the part of its widget that shows: the outlines of
    // its glyphs, but for a quarter of a pixel at their top and bottom
    // (less than the anti-aliasing of an edge shows), and for less than a
    // pixel beyond the ends of a line (the toolkit lays a text out by the
    // advances of its glyphs, whose ink may stand a fraction of a pixel
    // beyond them: the anti-aliased edge of a glyph, not a cut).
    const qreal slack = 0.25;
    const qreal endSlack = 0.75;
    for (QWidget* w : std::as_const(shown)) {
        if (!drawsTexts(w))
            continue;
        const QRectF seen(seenRect(w, true));
        const auto* header = isViewport(w) ? qobject_cast<const QHeaderView*>(w->parentWidget()) : nullptr;
        for (const Ink& t : inkOf(w)) {
            QRectF room = t.room & seen;
            if (header) {
                // A heading has the room of its section; a section the
                // list scrolls partly out of its view is whole inside it.
                const bool across = header->orientation() == Qt::Horizontal;
                const int at = header->logicalIndexAt(across ? int(t.ink.center().x()) : int(t.ink.center().y()));
                const QRectF section = across ? QRectF(header->sectionViewportPosition(at), seen.top(),
                                                       header->sectionSize(at), seen.height())
                                              : QRectF(seen.left(), header->sectionViewportPosition(at), seen.width(),
                                                       header->sectionSize(at));
                room = at < 0 ? QRectF() : section & t.room;
            }
            const QRectF& ink = t.ink;
            if (!room.isEmpty() && ink.left() + endSlack >= room.left() && ink.right() - endSlack <= room.right()
                && ink.top() + slack >= room.top() && ink.bottom() - slack <= room.bottom())
                continue;
            const QWidget* named = isViewport(w) ? w->parentWidget() : w;
            out << QStringLiteral("%1: \"%2\" drawn at %3, room %4")
                       .arg(nameOf(named), t.text.simplified(), describe(t.ink), describe(room));
        }
    }
    // Each widget whole inside the widgets that hold it (but the contents
    // of a scroll area, which scroll into view).
    for (QWidget* w : std::as_const(shown)) {
        if (!paints(w))
            continue;
        const QRect seen = seenRect(w, true, false);
        if (seen != w->rect())
            out << QStringLiteral("%1 is cut to %2 of %3x%4 by what holds it")
                       .arg(nameOf(w), describe(QRectF(seen)))
                       .arg(w->width())
                       .arg(w->height());
    }
    // No widget over another, unless it holds the other.
    QList<QPair<QWidget*, QRect>> painted;
    for (QWidget* w : std::as_const(shown)) {
        if (!paints(w))
            continue;
        const QRect seen = seenRect(w, false);
        if (!seen.isEmpty())
            painted << qMakePair(w, seen.translated(w->mapTo(window, QPoint())));
    }
    for (int i = 0; i < painted.size(); ++i)
        for (int j = i + 1; j < painted.size(); ++j) {
            QWidget* a = painted.at(i).first;
            QWidget* b = painted.at(j).first;
            const QRect common = painted.at(i).second & painted.at(j).second;
            if (common.isEmpty() || holds(a, b) || holds(b, a))
                continue;
            out << QStringLiteral("%1 and %2 overlap at %3").arg(nameOf(a), nameOf(b), describe(QRectF(common)));
        }
    return out;
}

} // namespace layoutcheck
