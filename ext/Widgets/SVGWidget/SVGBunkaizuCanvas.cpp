#include "SVGBunkaizuCanvas.h"

#include "CViewRegistry.h"
#include "SVGBook.h"
#include "SVGMapCanvas.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QtDebug>
#include <cmath>
#include <new>

namespace {
constexpr int kBarWidth = 16;
} // namespace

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

// ------------------------------------------------------------- rubber band

SVGRubberBand::SVGRubberBand(QWidget* canvas) : QWidget(canvas)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void SVGRubberBand::showBand(const QRect& r, const QColor& colour)
{
    m_rect = r.normalized();
    m_colour = colour;
    setGeometry(parentWidget()->rect());
    raise();
    show();
    update();
}

void SVGRubberBand::hideBand()
{
    m_rect = QRect();
    hide();
}

void SVGRubberBand::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QPen pen(m_colour, 2, Qt::DashLine);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(m_rect);
}

// ------------------------------------------------------------------ canvas

SVGBunkaizuCanvas::SVGBunkaizuCanvas(QWidget* parent, bool viewOnly) : SVGCanvas(parent), m_viewOnly(viewOnly)
{
    m_options = svgDiagramOptions(1);
    m_fitScale = 100;
    m_zoomStep = 20;
    m_showMap = true;
    m_mapSize = QSize(kMapExtent, kMapExtent);
    m_fitted = false;

    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("_NOBG"));
    m_frame->setGeometry(0, 0, kMapExtent, kMapExtent);
    m_frame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    m_frame->setLineWidth(2);
    auto* grid = new QGridLayout(m_frame);
    grid->setContentsMargins(2, 2, 2, 2);
    m_mapFrame = m_frame;
    m_mapWidget = qobject_cast<SVGWidget*>(CViewRegistry::instance()->create(m_frame, "SVG_TYPE_MAP"));
    if (m_mapWidget) {
        m_mapWidget->setObjectName(QStringLiteral("_NOBG"));
        m_mapWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        grid->addWidget(m_mapWidget, 0, 0);
        if (SVGCanvas* map = m_mapWidget->canvas())
            connect(map, &SVGCanvas::clickCenterPoint, this, &SVGBunkaizuCanvas::mapClick);
    }
    m_frame->hide();
    m_band = new SVGRubberBand(this);
}

SVGBunkaizuCanvas::~SVGBunkaizuCanvas() = default;

void SVGBunkaizuCanvas::hideMap()
{
    m_frame->hide();
}

void SVGBunkaizuCanvas::showMapIfAllowed()
{
    m_frame->setVisible(m_showMap && m_mapAllowed);
    if (m_mapWidget)
        m_mapWidget->setVisible(m_showMap && m_mapAllowed);
}

// ------------------------------------------------------------------ loading

void SVGBunkaizuCanvas::customEvent(QEvent* e)
{
    if (e->type() == SVGLoadEvent::Type) {
        load(static_cast<SVGLoadEvent*>(e)->file());
        return;
    }
    if (m_viewOnly)
        qDebug("Unknown customEvent");
}

void SVGBunkaizuCanvas::loadFile(const QString& file)
{
    if (!m_viewOnly)
        load(file);
}

void SVGBunkaizuCanvas::load(const QString& file)
{
    m_fileLoaded = true;
    // The map shows the same picture.
    if (loadAndMark(file) && m_mapWidget)
        m_mapWidget->postLoad(file);
}

void SVGBunkaizuCanvas::resetState()
{
    m_dragging = false;
    m_fitted = false;
    m_fitScale = m_currentScale = 100;
    m_zoomStep = 20;
    m_zoomed = false;
    m_showMap = true;
    m_scrollBarsReady = true;
    m_mapAllowed = false;
    m_pressPoint = m_currentPoint = QPoint();
}

void SVGBunkaizuCanvas::clearView()
{
    m_painted = false;
    resetState();
    releaseModel();
    hideMap();
    update();
}

// ------------------------------------------------------------ geometry, bars

QRect SVGBunkaizuCanvas::modelRect()
{
    if (!hasView())
        return m_modelRect;
    m_modelRect = viewBox();
    const int w = m_modelRect.width();
    const int h = m_modelRect.height();
    if (w > 0 && h > 0) {
        if (w >= h)
            m_frame->resize(kMapExtent, kMapExtent * h / w);
        else
            m_frame->resize(kMapExtent * w / h, kMapExtent);
    }
    return m_modelRect;
}

void SVGBunkaizuCanvas::resetScrollBars()
{
    m_zoomed = false;
    m_dragging = false;
    m_pressPoint = m_currentPoint = QPoint();
    if (SVGWidget* w = svgWidget()) {
        m_scrollBarsReady = false;
        if (w->verticalBar())
            w->verticalBar()->setRange(0, 0);
        if (w->horizontalBar())
            w->horizontalBar()->setRange(0, 0);
        m_scrollBarsReady = true;
    }
    modelRect();
}

void SVGBunkaizuCanvas::updateScrollBars()
{
    ZRViewInfo info;
    if (!hasModelAndView() || !viewInfo(info, ZR_VIEWINFO_VISIBLE))
        return;
    SVGWidget* w = svgWidget();
    QScrollBar* v = w ? w->verticalBar() : nullptr;
    QScrollBar* h = w ? w->horizontalBar() : nullptr;
    m_scrollBarsReady = false;
    if (v) {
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
    m_scrollBarsReady = true;
}

void SVGBunkaizuCanvas::barsToOrigin()
{
    ZRViewInfo info;
    SVGWidget* w = svgWidget();
    if (!w || !viewInfo(info, ZR_VIEWINFO_VISIBLE))
        return;
    m_scrollBarsReady = false;
    if (w->horizontalBar())
        w->horizontalBar()->setValue(int(info.visibleX));
    if (w->verticalBar())
        w->verticalBar()->setValue(int(info.visibleY));
    m_scrollBarsReady = true;
}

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
            m_fitScale = m_currentScale = int(100.0f / zoom.zoom * 100.0f);
            // Ten steps from the fitted view to the largest magnification;
            // at least one, so that zooming in always moves.
            m_zoomStep = std::max(1, std::abs(int((m_fitScale - kMaxScale) * 0.1)));
        }
    }
    setUpdatesEnabled(true);
    update();
}

void SVGBunkaizuCanvas::setMapSize(const QSize& size)
{
    m_mapSize = size;
    m_frame->resize(size);
    update();
}

void SVGBunkaizuCanvas::setShowMap(bool show)
{
    m_showMap = show;
    showMapIfAllowed();
}

bool SVGBunkaizuCanvas::canZoomIn() const { return m_currentScale < kMaxScale && m_painted; }

bool SVGBunkaizuCanvas::canZoomOut() const { return m_currentScale != m_fitScale && m_painted; }

// ------------------------------------------------------------------ marks

void SVGBunkaizuCanvas::applySelectionMarks()
{
    SVGBook* b = book();
    if (!b || !hasView())
        return;
    ZRLayerList all;
    searchAll(all);
    for (ZRLayer* layer : std::as_const(all))
        layer->writeFlag(ZRMarkSelected, b->GetSelectionMap().count(layer->key()) != 0);
    deleteLayers(all);
}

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
            const bool on = element->kind() != SVGElement::PartNameCode;
            zrSetPair(r, ZRMarkColourA, on, 0x00000000);
            zrSetPair(r, ZRMarkColourB, on, 0x00FFFFFF);
        } else if (level == 3) {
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
    if (!hasModelAndView() || !m_scrollBarsReady || !viewInfo(info, ZR_VIEWINFO_VISIBLE))
        return;
    (horizontal ? info.visibleX : info.visibleY) = float(v);
    setViewInfo(info, ZR_VIEWINFO_VISIBLE);
    update();
}

void SVGBunkaizuCanvas::hScroll(int v) { scrollTo(true, v); }

void SVGBunkaizuCanvas::vScroll(int v) { scrollTo(false, v); }

void SVGBunkaizuCanvas::zoomIn()
{
    if (!hasModelAndView())
        return;
    if (m_currentScale <= m_fitScale)
        m_mapAllowed = true;
    m_currentScale += m_currentScale >= 100 ? m_zoomStep : 10;
    m_currentScale = std::min(m_currentScale, int(kMaxScale));
    setZoomPercent(m_currentScale);
    if (m_currentScale == m_fitScale) {
        m_zoomed = false;
        fitToWindow();
    } else {
        m_zoomed = true;
        updateScrollBars();
    }
    update();
}

void SVGBunkaizuCanvas::zoomOut()
{
    if (!hasModelAndView())
        return;
    m_currentScale -= m_currentScale >= 100 ? m_zoomStep : 10;
    m_currentScale = std::max(m_currentScale, m_fitScale);
    setZoomPercent(m_currentScale);
    if (m_currentScale == m_fitScale) {
        m_zoomed = false;
        fitToWindow();
        m_mapAllowed = false;
        hideMap();
    } else {
        m_zoomed = true;
        updateScrollBars();
    }
    update();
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
    const QPoint p = toWidget(QPoint(x, y));
    centreOn(p.x(), p.y());
    updateScrollBars();
}

// ------------------------------------------------------------------ painting

void SVGBunkaizuCanvas::noPicture(QPainter& painter)
{
    m_painted = false;
    m_mapAllowed = false;
    hideMap();
    painter.fillRect(rect(), Qt::white);
}

void SVGBunkaizuCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    SVGWidget* w = svgWidget();
    SVGBook* b = book();
    SVGBookOwner* owner = b ? b->GetOwner() : nullptr;
    if (w && w->isNoData()) {
        noPicture(painter);
        paintMessage(painter, QCoreApplication::translate("SVGBunkaizuCanvas", "該当データ無し"));
        resetScrollBars();
        if (owner)
            owner->confirm(2, QString(), 0);
        return;
    }
    if (!w || !b || !m_fileLoaded || b->GetCurrentPage() < 0) {
        noPicture(painter);
        resetScrollBars();
        if (owner)
            owner->confirm(2, QString(), 0);
        return;
    }
    if (m_fitted) {
        if (hasView() && ZRUpdateView(m_hViewService, &painter) == 0) {
            // The keys that depend on a drawn picture (zoom) are set by the
            // owner; it hears of the first drawing after a load.
            const bool firstDrawing = !m_painted;
            m_painted = true;
            updateScrollBars();
            ZRViewInfo info;
            if (m_mapWidget && viewInfo(info, ZR_VIEWINFO_VISIBLE)) {
                const int left = int(std::lround(info.visibleX));
                const int top = int(std::lround(info.visibleY));
                const QRect marked(QPoint(left, top),
                                   QPoint(int(std::lround(info.visibleX + info.visibleWidth)) - 1,
                                          int(std::lround(info.visibleY + info.visibleHeight)) - 1));
                if (auto* map = qobject_cast<SVGMapWidget*>(m_mapWidget))
                    map->setMarkedRect(marked);
            }
            showMapIfAllowed();
            if (firstDrawing && owner)
                owner->confirm(2, QString(), 0);
        } else {
            noPicture(painter);
            paintMessage(painter, QStringLiteral("No illust"), 14);
            resetScrollBars();
            if (owner)
                owner->confirm(2, QString(), 0);
            m_fitted = true;
        }
        return;
    }
    // The first paint after a load: the view learns its window, then the
    // picture is fitted to it.
    noPicture(painter);
    if (hasView()) {
        QImage scratch(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        QPainter p(&scratch);
        ZRUpdateView(m_hViewService, &p);
    }
    m_fitted = true;
    fitToWindow();
}

void SVGBunkaizuCanvas::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (m_band->isVisible())
        m_band->setGeometry(rect());
}

// ------------------------------------------------------------------ mouse

void SVGBunkaizuCanvas::clearTooltip()
{
    m_hoverKey.clear();
    setToolTip(QString());
    QToolTip::hideText();
}

void SVGBunkaizuCanvas::hover(const QPoint& pos)
{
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
    if (key == m_hoverKey)
        return;
    setToolTip(element->text());
    QToolTip::showText(mapToGlobal(pos), element->text(), this);
    m_hoverKey = key;
}

void SVGBunkaizuCanvas::mousePressEvent(QMouseEvent* e)
{
    if (!hasModelAndView())
        return;
    m_dragging = false;
    const Qt::MouseButton button = e->button();
    if (button == Qt::RightButton || (!m_viewOnly && button == Qt::LeftButton)) {
        m_pressPoint = m_currentPoint = e->position().toPoint();
        m_dragging = true;
        m_dragButton = button;
        m_panning = m_panWithRight;
        if (button == Qt::RightButton && m_panning) {
            ZRViewInfo info;
            viewInfo(info, ZR_VIEWINFO_VISIBLE);
            m_panOrigin = QPointF(info.visibleX, info.visibleY);
            m_panOffset = QPoint();
        }
    }
}

void SVGBunkaizuCanvas::autoScroll(const QPoint& pos)
{
    ZRViewInfo info;
    if (!m_zoomed || !viewInfo(info, ZR_VIEWINFO_VISIBLE | ZR_VIEWINFO_CLIENT) || info.clientWidth <= 0 ||
        info.clientHeight <= 0)
        return;
    const float ux = 10 * info.visibleWidth / info.clientWidth;
    const float uy = 10 * info.visibleHeight / info.clientHeight;
    bool moved = false;
    const auto step = [&](bool crossed, float& origin, float units, int dx, int dy) {
        if (!crossed)
            return;
        origin += units;
        m_pressPoint -= QPoint(dx, dy);
        m_currentPoint -= QPoint(dx, dy);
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

void SVGBunkaizuCanvas::mouseMoveEvent(QMouseEvent* e)
{
    if (!hasModelAndView())
        return;
    const QPoint pos = e->position().toPoint();
    if (!m_dragging) {
        hover(pos);
        return;
    }
    if (m_dragButton == Qt::LeftButton) {
        autoScroll(pos);
        m_currentPoint = pos;
        m_band->showBand(QRect(m_pressPoint, m_currentPoint), QColor(QStringLiteral("#FFFF00")));
    } else if (m_panning) {
        if (!m_zoomed)
            return;
        ZRViewInfo info;
        if (!viewInfo(info, ZR_VIEWINFO_VISIBLE) || width() <= 0 || height() <= 0)
            return;
        m_panOffset += pos - m_currentPoint;
        info.visibleX = float(m_panOrigin.x() - m_panOffset.x() * info.visibleWidth / width());
        info.visibleY = float(m_panOrigin.y() - m_panOffset.y() * info.visibleHeight / height());
        setViewInfo(info, ZR_VIEWINFO_VISIBLE);
        update();
        m_currentPoint = pos;
        updateScrollBars();
        barsToOrigin();
    } else {
        m_currentPoint = pos;
        m_band->showBand(QRect(m_pressPoint, m_currentPoint), QColor(QStringLiteral("#00FFFF")));
    }
}

void SVGBunkaizuCanvas::selectInRect(const QRect& r)
{
    SVGBook* b = book();
    if (!b)
        return;
    update();
    m_rubberBandInProgress = true;
    ZRLayerList all, inside;
    searchAll(all);
    searchInRect(r, inside);
    QStringList recorded;
    ZRDisplayAttributes marks = zrDisplayRecord();
    marks.flags = ZRMarkSelected;
    marks.selected = 1;
    zrSetPair(marks, ZRMarkWeight, true, 700);
    zrSetPair(marks, ZRMarkHighlight1, true, kSelectColour1);
    zrSetPair(marks, ZRMarkHighlight2, true, kSelectColour2);
    for (ZRLayer* layer : std::as_const(inside)) {
        const QString key = layer->key();
        if (b->GetSelectionList().contains(key) || recorded.contains(key))
            continue;
        const SVGElement* element = b->FindElement(key);
        if (!element || (element->kind() != SVGElement::PartNameCode && element->kind() != SVGElement::StandardPart))
            continue;
        if (element->kind() == SVGElement::PartNameCode && b->GetOwner() &&
            b->GetOwner()->confirm(1, QString(), b->GetSelectCount()) != 0)
            continue;
        b->SelectElement(key, true);
        recorded.append(key);
        for (ZRLayer* drawn : std::as_const(all))
            if (drawn->key() == key)
                drawn->apply(marks);
    }
    if (b->GetOwner())
        b->GetOwner()->keysSelected(1, recorded);
    deleteLayers(all);
    deleteLayers(inside);
    invalidate();
    m_rubberBandInProgress = false;
}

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
    updateScrollBars();
    barsToOrigin();
    m_mapAllowed = true;
    m_zoomed = true;
}

void SVGBunkaizuCanvas::mouseReleaseEvent(QMouseEvent* e)
{
    clearTooltip();
    if (!hasModelAndView())
        return;
    m_band->hideBand();
    const QPoint release = e->position().toPoint();
    const QRect r = QRect(m_pressPoint, release).normalized();
    const int dx = std::abs(release.x() - m_pressPoint.x());
    const int dy = std::abs(release.y() - m_pressPoint.y());
    SVGBook* b = book();
    if (m_dragging && m_dragButton == Qt::LeftButton && !m_viewOnly && e->button() == Qt::LeftButton) {
        if (dx < 2 || dy < 2) {
            m_clickInProgress = true;
            toggleSelection();
            m_clickInProgress = false;
        } else {
            selectInRect(r);
        }
    } else if (m_dragging && m_dragButton == Qt::RightButton && e->button() == Qt::RightButton && !m_panning) {
        zoomIntoRect(QRect(r.topLeft(), QSize(dx, dy)), release);
        update();
        if (b && b->GetOwner())
            b->GetOwner()->confirm(2, QString(), 0);
    } else if (!m_dragging && m_viewOnly && b && m_currentLayer) {
        m_clickInProgress = true;
        const QString key = m_currentLayer->key();
        const SVGElement* element = b->FindElement(key);
        if (element && element->kind() == SVGElement::FigureReference) {
            if (m_currentLayer->isSelected()) {
                b->DeselectElement(key);
            } else {
                b->SelectElement(key, false);
                qDebug("zrview:addselectedlayerkey");
            }
        }
        m_clickInProgress = false;
    }
    update();
    m_pressPoint = m_currentPoint = QPoint();
    m_dragging = false;
    m_panning = false;
    m_dragButton = Qt::NoButton;
    if (!m_viewOnly && b && b->GetOwner())
        b->GetOwner()->interactionDone();
}

void SVGBunkaizuCanvas::wheelEvent(QWheelEvent* e) { e->ignore(); }

// ------------------------------------------------------------------ widgets

SVGBunkaizuWidget::SVGBunkaizuWidget(QWidget* parent, bool viewOnly) : SVGWidget(parent), m_viewOnly(viewOnly)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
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
        connect(m_vBar, &QScrollBar::valueChanged, m_canvas, &SVGCanvas::vScroll);
        connect(m_hBar, &QScrollBar::valueChanged, m_canvas, &SVGCanvas::hScroll);
    }
}

SVGBunkaizuCanvas* SVGBunkaizuWidget::diagram() const { return static_cast<SVGBunkaizuCanvas*>(m_canvas); }

void SVGBunkaizuWidget::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int w = width(), h = height();
    if (m_canvas)
        m_canvas->setGeometry(0, 0, std::max(0, w - kBarWidth), std::max(0, h - kBarWidth));
    m_vBar->setGeometry(w - kBarWidth, 0, kBarWidth, std::max(0, h - kBarWidth));
    m_hBar->setGeometry(0, h - kBarWidth, std::max(0, w - kBarWidth), kBarWidth);
}

void SVGBunkaizuWidget::loadFile(const QString& file)
{
    if (!m_viewOnly && m_canvas)
        m_canvas->loadFile(file);
}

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
    if (m_canvas)
        m_canvas->setShowMap(!m_canvas->isShowMap());
}
