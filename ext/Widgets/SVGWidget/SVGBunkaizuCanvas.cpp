/*
 * Shows an exploded diagram through a view service and turns mouse, scroll bar and zoom input into
 * changes of the view's visible window. The window is kept in model units; most movements read it
 * with viewInfo, change it and write it back with setViewInfo, after which the bars are brought
 * into line. The first paint lets the view learn the canvas size and then fits the picture, and
 * that fit supplies the scale, width and left edge on which later zooming and scrolling rest.
 * Selection and colours come from the book by layer key, and clicks go back to it. The widget at
 * the end lays out the canvas with two scroll bars and forwards calls to it.
 */
#include "SVGBunkaizuCanvas.h"

#include "SVGBook.h"
#include "SVGMapCanvas.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QtDebug>
#include <cmath>
#include <new>

namespace {
constexpr int kBarWidth = 16;
} // namespace

// The flags name exactly the five fields filled in below them, and the braces leave the rest of
// the record zero. A further field therefore needs its flag as well. The caller's option word goes
// into the fit mode unchanged.
ZRViewServiceOptions svgDiagramOptions(std::int32_t optionWord)
{
    ZRViewServiceOptions o{};
    o.size = 44;
    o.flags = ZR_OPTION_FIT_MODE | ZR_OPTION_HIGHLIGHT_TEXT_COLOR | ZR_OPTION_HIGHLIGHT_TEXT_BACKGROUND_COLOR |
              ZR_OPTION_REVERSE_TEXT_COLOR | ZR_OPTION_REVERSE_TEXT_BACKGROUND_COLOR;
    o.fitMode = optionWord;
    o.highlightTextColor = 0x000000FF;
    o.highlightTextBackgroundColor = 0x0000FFFF;
    o.reverseTextColor = 0x00FFFFFF;
    o.reverseTextBackgroundColor = 0x00FF0000;
    return o;
}

// ------------------------------------------------------------------ canvas

SVGBunkaizuCanvas::SVGBunkaizuCanvas(QWidget* parent, bool viewOnly)
    : DiagramCanvas(parent, viewOnly, "SVG_TYPE_MAP", "SVGBunkaizuCanvas")
{
    m_options = svgDiagramOptions(1);
}

SVGBunkaizuCanvas::~SVGBunkaizuCanvas() = default;

// ------------------------------------------------------------------ loading

void SVGBunkaizuCanvas::load(const QString& file, bool)
{
    // Set before the attempt, not on its success.
    m_fileLoaded = true;
    // The map shows the same picture.
    if (loadAndMark(file) && m_mapWidget)
        m_mapWidget->postLoad(file);
}

void SVGBunkaizuCanvas::clearView()
{
    resetDiagramState();
    m_currentScale = 100;
    releaseModel();
    hideMap();
    update();
}

// ------------------------------------------------------------ geometry, bars

QRect SVGBunkaizuCanvas::modelRect()
{
    // Without a view the last known rectangle is returned; before any picture that is the empty
    // one from the header.
    if (!hasView())
        return m_modelRect;
    m_modelRect = viewBox();
    const int w = m_modelRect.width();
    const int h = m_modelRect.height();
    if (w > 0 && h > 0 && m_mapFrame) {
        // The longer side gets kMapExtent and the other keeps the ratio: a picture of 800 by 400
        // gives a frame half as high as wide. The product is formed before the division, as h / w
        // alone would be 0 in integers.
        if (w >= h)
            m_mapFrame->resize(kMapExtent, kMapExtent * h / w);
        else
            m_mapFrame->resize(kMapExtent * w / h, kMapExtent);
    }
    return m_modelRect;
}

// Sets range, page and value of both bars from the visible window, in model units. m_barsReady is
// down meanwhile: setValue emits valueChanged, which reaches scrollTo, and that would write the
// truncated bar value back into the view. The height comes from the last modelRect() call; it is
// not measured again here.
void SVGBunkaizuCanvas::updateScrollBars()
{
    ZRViewInfo info;
    if (!hasModelAndView() || !viewInfo(info, ZR_VIEWINFO_VISIBLE))
        return;
    QScrollBar* v = vBar();
    QScrollBar* h = hBar();
    m_barsReady = false;
    if (v) {
        // With a picture 1000 high and 400 visible, the range is 0 to 600 and the page 400.
        const int d = m_modelRect.height() - int(info.visibleHeight);
        if (d < 0) {
            v->setRange(0, 0);
            v->setValue(0);
        } else {
            v->setRange(0, d);
            v->setPageStep(int(info.visibleHeight));
            v->setValue(int(info.visibleY));
        }
    }
    if (h) {
        // Measured against the fitted window, which can be wider than the picture because of its
        // side margins. Fitted left -100 and width 1200 with 600 visible give a range of -100 to
        // 500. At the fitted width itself (d is 0) the view-only canvas keeps the bar at the
        // fitted left edge, while the working canvas sets it to 0.
        const int d = m_fitVisibleWidth - int(info.visibleWidth);
        if (d > 0 || (m_viewOnly && d == 0)) {
            h->setRange(m_fitVisibleLeft, m_fitVisibleLeft + d);
            h->setPageStep(int(info.visibleWidth));
            h->setValue(int(info.visibleX));
        } else {
            h->setRange(0, 0);
            h->setValue(0);
        }
    }
    m_barsReady = true;
}

// Moves only the bar values to the visible window's origin; the ranges stay, and a value outside
// them is clamped by the bar. As in updateScrollBars, the flag keeps the change from coming back
// as a scroll.
void SVGBunkaizuCanvas::barsToOrigin()
{
    ZRViewInfo info;
    if (!viewInfo(info, ZR_VIEWINFO_VISIBLE))
        return;
    m_barsReady = false;
    if (QScrollBar* h = hBar())
        h->setValue(int(info.visibleX));
    if (QScrollBar* v = vBar())
        v->setValue(int(info.visibleY));
    m_barsReady = true;
}

// Makes the whole picture visible and centred, and records the fitted scale, width and left edge
// for the bars and the zoom limits. The view must know the canvas size first, see learnWindow.
// When the view reports no usable sizes, the earlier fit values stay.
void SVGBunkaizuCanvas::fitToWindow()
{
    if (!hasModelAndView())
        return;
    m_mapAllowed = false;
    m_showMap = true;
    setUpdatesEnabled(false);
    resetScrollBars();
    ZRViewInfo info;
    if (viewInfo(info, ZR_VIEWINFO_VIEWPORT | ZR_VIEWINFO_VIEWBOX | ZR_VIEWINFO_CLIENT) && info.viewportWidth > 0 &&
        info.viewportHeight > 0 && info.viewBoxWidth > 0 && info.viewBoxHeight > 0) {
        // W and H are the client size in viewBox units, and k shrinks or enlarges them until the
        // tighter side just holds the picture. Client 800 by 600, viewport 400 by 400 and viewBox
        // 1000 by 1000 at 0,0 give W 2000 and H 1500, k 1/1.5 and a window of 1333 by 1000. Its
        // left edge is about -166, so the margins are equal.
        const float W = info.clientWidth / info.viewportWidth * info.viewBoxWidth;
        const float H = info.clientHeight / info.viewportHeight * info.viewBoxHeight;
        const float k = 1.0f / std::min(W / info.viewBoxWidth, H / info.viewBoxHeight);
        ZRViewInfo window{};
        window.visibleWidth = W * k;
        window.visibleHeight = H * k;
        window.visibleX = info.viewBoxX - (window.visibleWidth - info.viewBoxWidth) / 2;
        window.visibleY = info.viewBoxY - (window.visibleHeight - info.viewBoxHeight) / 2;
        m_fitVisibleWidth = int(window.visibleWidth);
        m_fitVisibleLeft = int(window.visibleX);
        setViewInfo(window, ZR_VIEWINFO_VISIBLE);
        ZRViewInfo zoom;
        if (viewInfo(zoom, ZR_VIEWINFO_ZOOM) && zoom.zoom > 0) {
            // The view's zoom value runs against the percent scale: 40 means 250 percent, 20 means
            // 500. From 250 the step becomes 25.
            m_fitScale = m_currentScale = int(100.0f / zoom.zoom * 100.0f);
            // Ten steps from the fitted view to the largest magnification;
            // at least one, so that zooming in always moves.
            m_zoomStep = std::max(1, std::abs(int((m_fitScale - kMaxScale) * 0.1)));
        }
    }
    setUpdatesEnabled(true);
    update();
}

bool SVGBunkaizuCanvas::canZoomOut() const { return m_currentScale != m_fitScale && m_painted; }

// ------------------------------------------------------------------ marks

void SVGBunkaizuCanvas::applySelectionMarks()
{
    // The book's selection decides: the flag is written on every layer, set or cleared, so parts
    // no longer selected lose their mark. Repainting is left to the caller.
    SVGBook* b = book();
    if (!b || !hasView())
        return;
    ZRLayerList all;
    // The layer objects found belong to this function until deleteLayers; no pointer to them may
    // be kept beyond it.
    searchAll(all);
    for (ZRLayer* layer : std::as_const(all))
        layer->writeFlag(ZRMarkSelected, b->GetSelectionMap().count(layer->key()) != 0);
    deleteLayers(all);
}

// Colours each layer by the book's level and the kind of its element. A layer whose key the book
// doesn't know has both colour pairs switched off.
void SVGBunkaizuCanvas::setWeight()
{
    if (m_viewOnly)
        qDebug("SVGBunkaizuViewCanvas::setWeight()");
    SVGBook* b = book();
    if (!b) {
        qWarning("%s", m_viewOnly
                           ? "SVGBunkaizuViewCanvas::setWeight m_pSVGWidget or m_pSVGWidget->getSVGBook() is NULL."
                           : "SVGBunkaizuCanvas::setWeight m_pSVGWidget or m_pSVGWidget->getSVGBook() is NULL.");
        return;
    }
    if (!hasView())
        return;
    const int level = b->GetLevel();
    ZRLayerList all;
    searchAll(all);
    for (ZRLayer* layer : std::as_const(all)) {
        const SVGElement* element = b->FindElement(layer->key());
        ZRDisplayAttributes r = zrDisplayRecord();
        if (!element) {
            zrSetPair(r, ZRMarkColourA, false);
            zrSetPair(r, ZRMarkColourB, false);
        } else if (level == 1 || level == 2) {
            // At levels 1 and 2 everything but part-name codes is coloured, notes included.
            const bool on = element->kind() != SVGElement::PartNameCode;
            zrSetPair(r, ZRMarkColourA, on, 0x00000000);
            zrSetPair(r, ZRMarkColourB, on, 0x00FFFFFF);
        } else if (level == 3) {
            // At level 3 part-name codes are coloured too, with a different first colour unless
            // their display mode is "3". Notes, coloured at levels 1 and 2, are switched off here.
            const int kind = element->kind();
            if (kind == SVGElement::PartNameCode) {
                zrSetPair(r, ZRMarkColourA, true, element->attr(0) == QLatin1String("3") ? 0x00000000 : 0x0099FFFF);
                zrSetPair(r, ZRMarkColourB, true, 0x00FFFFFF);
            } else {
                const bool on = kind == SVGElement::StandardPart || kind == SVGElement::FigureReference;
                zrSetPair(r, ZRMarkColourA, on, 0x00000000);
                zrSetPair(r, ZRMarkColourB, on, 0x00FFFFFF);
            }
        }
        // At a level other than 1 to 3 nothing is set for a known element, so a record without
        // flags is not applied.
        if (r.flags)
            layer->apply(r);
    }
    deleteLayers(all);
    invalidate();
}

// ------------------------------------------------------------------ zooming

void SVGBunkaizuCanvas::scrollTo(bool horizontal, int v)
{
    ZRViewInfo info;
    // m_barsReady is false while the bars are being set by code; only movements made through a bar
    // in between may scroll the view.
    if (!hasModelAndView() || !m_barsReady || !viewInfo(info, ZR_VIEWINFO_VISIBLE))
        return;
    (horizontal ? info.visibleX : info.visibleY) = float(v);
    // Width and height go back as they were read, so the view moves without zooming.
    setViewInfo(info, ZR_VIEWINFO_VISIBLE);
    update();
}

void SVGBunkaizuCanvas::hScroll(int v) { scrollTo(true, v); }

void SVGBunkaizuCanvas::vScroll(int v) { scrollTo(false, v); }

void SVGBunkaizuCanvas::setScaleValue(double scale)
{
    // The fraction is dropped before the view is told, so member and view agree: 112.5 becomes 112
    // in both.
    m_currentScale = int(scale);
    setZoomPercent(m_currentScale);
}

void SVGBunkaizuCanvas::zoomFit()
{
    if (hasModelAndView())
        fitToWindow();
}

void SVGBunkaizuCanvas::mapClick(int x, int y)
{
    if (!hasModelAndView())
        return;
    // centreOn takes widget coordinates, so the map's point is converted first.
    const QPoint p = toWidget(QPoint(x, y));
    centreOn(p.x(), p.y());
    updateScrollBars();
}

// ------------------------------------------------------------------ painting

void SVGBunkaizuCanvas::learnWindow()
{
    if (!hasView())
        return;
    // At least 1 by 1, since a painter cannot draw on an empty image. The drawing itself is thrown
    // away.
    QImage scratch(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    QPainter p(&scratch);
    ZRUpdateView(m_hViewService, &p);
}

bool SVGBunkaizuCanvas::paintFirst(QPainter& painter)
{
    // The view learns its window, then the picture is fitted to it; the
    // fit repaints.
    painter.fillRect(rect(), Qt::white);
    learnWindow();
    fitToWindow();
    return true;
}

void SVGBunkaizuCanvas::refit(bool keepZoom)
{
    // Scale and window are read first because fitToWindow overwrites both.
    const int scale = m_currentScale;
    ZRViewInfo before;
    const bool known = viewInfo(before, ZR_VIEWINFO_VISIBLE);
    learnWindow();
    fitToWindow();
    // The old zoom returns only if it is still larger than the new fitted scale; otherwise the
    // fitted view stays.
    if (keepZoom && known && scale > m_fitScale) {
        setScaleValue(scale);
        m_zoomed = true;
        m_mapAllowed = true;
        ZRViewInfo now;
        if (viewInfo(now, ZR_VIEWINFO_VISIBLE)) {
            // Keeps the centre: left 100 and width 400 have their centre at 300; with a new width
            // of 600 the left edge becomes 0 and the centre is again 300.
            now.visibleX = before.visibleX + (before.visibleWidth - now.visibleWidth) / 2;
            now.visibleY = before.visibleY + (before.visibleHeight - now.visibleHeight) / 2;
            setViewInfo(now, ZR_VIEWINFO_VISIBLE);
        }
        updateScrollBars();
    }
}

bool SVGBunkaizuCanvas::paintPicture(QPainter& painter, const QRect&)
{
    return hasView() && ZRUpdateView(m_hViewService, &painter) == 0;
}

void SVGBunkaizuCanvas::markMap()
{
    ZRViewInfo info;
    if (!m_mapWidget || !viewInfo(info, ZR_VIEWINFO_VISIBLE))
        return;
    // Both edges are rounded on their own, and 1 is taken off because a QRect made from two points
    // includes the second. Left 10.4 and width 20.3 give 10 to 30, that is a width of 21.
    const int left = int(std::lround(info.visibleX));
    const int top = int(std::lround(info.visibleY));
    const QRect marked(QPoint(left, top), QPoint(int(std::lround(info.visibleX + info.visibleWidth)) - 1,
                                                 int(std::lround(info.visibleY + info.visibleHeight)) - 1));
    if (auto* map = qobject_cast<SVGMapWidget*>(m_mapWidget))
        map->setMarkedRect(marked);
}

// ------------------------------------------------------------------ mouse

void SVGBunkaizuCanvas::hover(const QPoint& pos)
{
    // A tooltip needs a layer at the position, an element in the book with that layer's key, and a
    // text. If one is missing the tooltip is cleared, so that none stays from the part before.
    const bool found = selectAt(pos);
    SVGBook* b = book();
    if (!found || !m_currentLayer || !b) {
        clearTooltip();
        return;
    }
    const QString key = m_currentLayer->key();
    const SVGElement* element = b->FindElement(key);
    if (!element || element->text().isEmpty()) {
        clearTooltip();
        return;
    }
    showTooltip(key, element->text(), pos);
}

void SVGBunkaizuCanvas::leaveHover()
{
    // Repaints only if a current layer was in fact released.
    if (releaseCurrent()) {
        invalidate();
        update();
    }
}

void SVGBunkaizuCanvas::startPan()
{
    // The pan is reckoned from this origin plus the whole offset since, not from the last window,
    // so rounding does not add up over many mouse moves.
    ZRViewInfo info;
    viewInfo(info, ZR_VIEWINFO_VISIBLE);
    m_panOrigin = QPointF(info.visibleX, info.visibleY);
    m_panOffset = QPoint();
}

void SVGBunkaizuCanvas::panTo(const QPoint& pos)
{
    ZRViewInfo info;
    if (!viewInfo(info, ZR_VIEWINFO_VISIBLE) || width() <= 0 || height() <= 0)
        return;
    // m_current must still hold the previous mouse position here. With 500 units visible on a
    // canvas 1000 wide, a drag of 40 pixels to the right lowers visibleX by 20.
    m_panOffset += pos - m_current;
    info.visibleX = float(m_panOrigin.x() - m_panOffset.x() * info.visibleWidth / width());
    info.visibleY = float(m_panOrigin.y() - m_panOffset.y() * info.visibleHeight / height());
    setViewInfo(info, ZR_VIEWINFO_VISIBLE);
    update();
    updateScrollBars();
    barsToOrigin();
}

void SVGBunkaizuCanvas::autoScroll(const QPoint& pos)
{
    ZRViewInfo info;
    if (!m_zoomed || !viewInfo(info, ZR_VIEWINFO_VISIBLE | ZR_VIEWINFO_CLIENT) || info.clientWidth <= 0 ||
        info.clientHeight <= 0)
        return;
    // Ten pixels in model units: with 500 units visible across 1000 pixels, 5 units.
    const float ux = 10 * info.visibleWidth / info.clientWidth;
    const float uy = 10 * info.visibleHeight / info.clientHeight;
    bool moved = false;
    // The drag points are shifted against the scroll, so they stay on the same spot of the
    // picture: scrolling right by 10 pixels moves m_press 10 to the left. Past a corner both
    // directions move in one call.
    const auto step = [&](bool crossed, float& origin, float units, int dx, int dy) {
        if (!crossed)
            return;
        origin += units;
        m_press -= QPoint(dx, dy);
        m_current -= QPoint(dx, dy);
        moved = true;
    };
    step(pos.x() < 0, info.visibleX, -ux, -10, 0);
    step(pos.x() >= width(), info.visibleX, ux, 10, 0);
    step(pos.y() < 0, info.visibleY, -uy, 0, -10);
    step(pos.y() >= height(), info.visibleY, uy, 0, 10);
    if (moved) {
        setViewInfo(info, ZR_VIEWINFO_VISIBLE);
        update();
    }
}

void SVGBunkaizuCanvas::leftRelease(const QPoint& release)
{
    // Less than 2 pixels in either direction counts as a click, so a drag of 50 by 1 toggles one
    // part and selects no rectangle.
    if (std::abs(release.x() - m_press.x()) < 2 || std::abs(release.y() - m_press.y()) < 2) {
        m_clickInProgress = true;
        toggleSelection();
        m_clickInProgress = false;
    } else {
        selectInRect(QRect(m_press, release).normalized());
    }
}

void SVGBunkaizuCanvas::selectInRect(const QRect& r)
{
    update();
    m_rubberBandInProgress = true;
    ZRLayerList all, inside;
    // All layers are needed besides those inside: a key can be drawn by several layers, and each
    // of them is marked when one lies in the rectangle.
    searchAll(all);
    searchInRect(r, inside);
    QStringList keys;
    for (ZRLayer* layer : std::as_const(inside))
        keys << layer->key();
    // The flags are assigned before the pairs are added, since the assignment would wipe out
    // theirs.
    ZRDisplayAttributes marks = zrDisplayRecord();
    marks.flags = ZRMarkSelected;
    marks.selected = 1;
    zrSetPair(marks, ZRMarkWeight, true, 700);
    zrSetPair(marks, ZRMarkHighlight1, true, kSelectColour1);
    zrSetPair(marks, ZRMarkHighlight2, true, kSelectColour2);
    // The function marks the keys that selectParts hands it. It uses the layers by reference, so
    // they are deleted only after the call.
    selectParts(keys, [&](const QString& key) {
        for (ZRLayer* drawn : std::as_const(all))
            if (drawn->key() == key)
                drawn->apply(marks);
    });
    deleteLayers(all);
    deleteLayers(inside);
    invalidate();
    m_rubberBandInProgress = false;
}

void SVGBunkaizuCanvas::rightRelease(const QPoint& release)
{
    const QRect r = QRect(m_press, release).normalized();
    // The size is the plain distance, as a QRect between two points counts both ends: from 10 to
    // 20 its width is 11, the distance 10. A click without movement thus has size 0 and falls
    // below the minimum.
    zoomIntoRect(QRect(r.topLeft(), QSize(std::abs(release.x() - m_press.x()), std::abs(release.y() - m_press.y()))),
                 release);
    update();
}

// A rectangle too small in either direction is taken as a click that centres the view; a larger
// one becomes the visible window, held between the fitted and the largest scale.
void SVGBunkaizuCanvas::zoomIntoRect(const QRect& r, const QPoint& release)
{
    const int minimum = m_viewOnly ? 2 : 4;
    if (r.width() < minimum || r.height() < minimum) {
        centreOn(release.x(), release.y());
        if (!m_zoomed) {
            m_currentScale = 100;
            setZoomPercent(100);
        }
    } else {
        ZRViewInfo info;
        const int cw = width(), ch = height();
        if (viewInfo(info, ZR_VIEWINFO_VISIBLE) && cw > 0 && ch > 0) {
            // The larger ratio keeps the whole rectangle in sight. On a canvas of 1000 by 500 a
            // rectangle of 200 by 200 gives 0.2 and 0.4, so 0.4 of the window remains, starting at
            // the rectangle's top left corner.
            const float s = std::max(float(r.width()) / cw, float(r.height()) / ch);
            ZRViewInfo window{};
            window.visibleX = float(std::lround(info.visibleX + info.visibleWidth * r.left() / cw));
            window.visibleY = float(std::lround(info.visibleY + info.visibleHeight * r.top() / ch));
            window.visibleWidth = float(std::lround(s * info.visibleWidth));
            window.visibleHeight = float(std::lround(s * info.visibleHeight));
            setViewInfo(window, ZR_VIEWINFO_VISIBLE);
            ZRViewInfo zoom;
            viewInfo(zoom, ZR_VIEWINFO_ZOOM);
            const float z = zoom.zoom;
            // 20 corresponds to kMaxScale, as 10000 / 20 is 500. This test comes first, so the
            // divisions below never meet a zero zoom. Within the limits the window already has its
            // scale, which is only recorded.
            if (z < 20) {
                m_currentScale = kMaxScale;
                setZoomPercent(kMaxScale);
            } else if (float(m_fitScale) > 10000 / z) {
                m_currentScale = m_fitScale;
                setZoomPercent(m_fitScale);
            } else {
                m_currentScale = int(10000 / z);
            }
        }
    }
    // Ranges first: a value set against the old range could be clamped.
    updateScrollBars();
    barsToOrigin();
    // Set after a centring click too, so the next click keeps the scale.
    m_mapAllowed = true;
    m_zoomed = true;
}

void SVGBunkaizuCanvas::viewClick()
{
    SVGBook* b = book();
    if (!b || !m_currentLayer)
        return;
    const QString key = m_currentLayer->key();
    const SVGElement* element = b->FindElement(key);
    if (!element || element->kind() != SVGElement::FigureReference)
        return;
    // The toggle goes by the mark on the layer, not by the book's selection, so the marks must
    // agree with the book; applySelectionMarks sees to that.
    if (m_currentLayer->isSelected()) {
        b->DeselectElement(key);
    } else {
        b->SelectElement(key, false);
        qDebug("zrview:addselectedlayerkey");
    }
}

// An ignored wheel event is passed on by Qt to the parent widget.
void SVGBunkaizuCanvas::wheelEvent(QWheelEvent* e) { e->ignore(); }

// ------------------------------------------------------------------ widgets

SVGBunkaizuWidget::SVGBunkaizuWidget(QWidget* parent, bool viewOnly) : SVGWidget(parent), m_viewOnly(viewOnly)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // The allocation may give null, hence the checks of m_canvas in the methods below. As a child
    // of this widget the canvas is deleted with it.
    if (viewOnly)
        m_canvas = new (std::nothrow) SVGBunkaizuViewCanvas(this);
    else
        m_canvas = new (std::nothrow) SVGBunkaizuCanvas(this);
    m_vBar = new QScrollBar(Qt::Vertical, this);
    m_hBar = new QScrollBar(Qt::Horizontal, this);
    m_vBar->setSingleStep(20);
    m_hBar->setSingleStep(20);
    m_vBar->setRange(0, 0);
    m_hBar->setRange(0, 0);
    if (m_canvas) {
        if (parent)
            m_canvas->resize(std::max(0, parent->width() - kBarWidth), std::max(0, parent->height() - kBarWidth));
        // The bars drive the canvas directly, not through this widget's own scroll slots.
        connect(m_vBar, &QScrollBar::valueChanged, m_canvas, &SVGCanvas::vScroll);
        connect(m_hBar, &QScrollBar::valueChanged, m_canvas, &SVGCanvas::hScroll);
    }
}

// The cast holds because the constructor creates only this class or one derived from it; null
// stays null.
SVGBunkaizuCanvas* SVGBunkaizuWidget::diagram() const { return static_cast<SVGBunkaizuCanvas*>(m_canvas); }

void SVGBunkaizuWidget::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int w = width(), h = height();
    // At 600 by 400 the canvas gets 584 by 384 and the bars the strips beside and below it. The
    // lower bound of 0 keeps a tiny widget from giving negative sizes.
    if (m_canvas)
        m_canvas->setGeometry(0, 0, std::max(0, w - kBarWidth), std::max(0, h - kBarWidth));
    m_vBar->setGeometry(w - kBarWidth, 0, kBarWidth, std::max(0, h - kBarWidth));
    m_hBar->setGeometry(0, h - kBarWidth, std::max(0, w - kBarWidth), kBarWidth);
}

void SVGBunkaizuWidget::loadFile(const QString& file)
{
    // A view-only widget ignores the call.
    if (!m_viewOnly && m_canvas)
        m_canvas->loadFile(file);
}

// Directions 0 and 2 move the horizontal bar back and forward, 1 and 3 the vertical one; kind 0 is
// a single step, any other kind a page. The bar clamps the value and its signal then scrolls the
// picture.
void SVGBunkaizuWidget::scrollStep(int kind, int direction)
{
    if (!m_vBar || !m_hBar)
        return;
    QScrollBar* bar = (direction == 1 || direction == 3) ? m_vBar : m_hBar;
    const int step = kind == 0 ? bar->singleStep() : bar->pageStep();
    switch (direction) {
    case 0:
    case 1: bar->setValue(bar->value() - step); break;
    case 2:
    case 3: bar->setValue(bar->value() + step); break;
    default: break;
    }
}

void SVGBunkaizuWidget::setMapSize(const QSize& size)
{
    if (m_canvas)
        m_canvas->setMapSize(size);
}

void SVGBunkaizuWidget::setShowMap(bool show)
{
    if (m_canvas)
        m_canvas->setShowMap(show);
}

bool SVGBunkaizuWidget::isShowMap() const { return m_canvas && m_canvas->isShowMap(); }

// Scrolls the picture without moving the bar.
void SVGBunkaizuWidget::hScroll(int v)
{
    if (m_canvas)
        m_canvas->hScroll(v);
}

void SVGBunkaizuWidget::vScroll(int v)
{
    if (m_canvas)
        m_canvas->vScroll(v);
}

void SVGBunkaizuWidget::zoomIn()
{
    if (m_canvas)
        m_canvas->zoomIn();
}

void SVGBunkaizuWidget::zoomOut()
{
    if (m_canvas)
        m_canvas->zoomOut();
}

void SVGBunkaizuWidget::zoomFit()
{
    if (m_canvas)
        m_canvas->zoomFit();
}

void SVGBunkaizuWidget::onChangeShowMap()
{
    // The canvas holds the state; the widget keeps no copy that could differ.
    if (m_canvas)
        m_canvas->setShowMap(!m_canvas->isShowMap());
}
