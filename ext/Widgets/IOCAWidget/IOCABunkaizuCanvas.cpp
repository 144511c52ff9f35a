#include "IOCABunkaizuCanvas.h"

#include "CViewRegistry.h"
#include "IOCAMapCanvas.h"
#include "IOCARasterView.h"
#include "SVGBook.h"
#include "SVGWidget.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

const double kMaxScale = 5.0;
// Scales at or above 1 grow and shrink by the zoom step, smaller ones by 0.1
// (with room for the rounding of repeated tenths).
bool stepsByZoomStep(double scale)
{
    return scale >= 1.0 - 1e-9;
}

bool isPart(const SVGElement* e)
{
    return e && (e->kind() == SVGElement::PartNameCode || e->kind() == SVGElement::StandardPart);
}

bool isPartArea(const IOCAElement* a)
{
    return a->kind() == 3 || a->kind() == 4;
}

} // namespace

// ------------------------------------------------------------------- construction

IOCADiagramCanvas::IOCADiagramCanvas(QWidget* parent, bool viewOnly) : SVGCanvas(parent), m_viewOnly(viewOnly)
{
    m_fitted = false;
    m_fitScale = 100;
    m_zoomStep = 20;
    m_showMap = true;
    m_mapSize = QSize(120, 120);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("_NOBG"));
    frame->setGeometry(0, 0, m_mapSize.width(), m_mapSize.height());
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    frame->setLineWidth(2);
    auto* layout = new QGridLayout(frame);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(1);
    QWidget* map = CViewRegistry::instance()->create(frame, "IOCA_TYPE_MAP");
    m_mapFrame = frame;
    m_mapWidget = qobject_cast<SVGWidget*>(map);
    if (map) {
        map->setObjectName(QStringLiteral("_NOBG"));
        map->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        layout->addWidget(map, 0, 0);
        if (m_mapWidget && m_mapWidget->canvas())
            connect(m_mapWidget->canvas(), &SVGCanvas::clickCenterPoint, this, &IOCADiagramCanvas::mapClick);
    }
    frame->setVisible(m_viewOnly && m_showMap);

    m_view = new IOCARasterView(this);
    m_view->setSelected(&m_selected);
}

IOCADiagramCanvas::~IOCADiagramCanvas()
{
    m_view->reset();
    delete m_view;
    m_selected.clear();
    m_selectedSet.clear();
}

IOCABunkaizuCanvas::IOCABunkaizuCanvas(QWidget* parent) : IOCADiagramCanvas(parent, false) {}

IOCABunkaizuViewCanvas::IOCABunkaizuViewCanvas(QWidget* parent) : IOCADiagramCanvas(parent, true) {}

QScrollBar* IOCADiagramCanvas::hBar() const
{
    return m_pSVGWidget ? m_pSVGWidget->horizontalBar() : nullptr;
}

QScrollBar* IOCADiagramCanvas::vBar() const
{
    return m_pSVGWidget ? m_pSVGWidget->verticalBar() : nullptr;
}

void IOCADiagramCanvas::setBars(int h, int v)
{
    if (QScrollBar* b = hBar())
        b->setValue(h);
    if (QScrollBar* b = vBar())
        b->setValue(v);
}

void IOCADiagramCanvas::requestRepaint()
{
    if (m_repaintEnabled)
        update();
}

void IOCADiagramCanvas::reportViewChange()
{
    if (SVGBook* b = book(); b && b->GetOwner())
        b->GetOwner()->confirm(2, QString(), 0);
}

// ------------------------------------------------------------------- loading

void IOCADiagramCanvas::customEvent(QEvent* event)
{
    if (event->type() != SVGLoadEvent::Type) {
        qDebug("Unknown customEvent");
        return;
    }
    load(static_cast<SVGLoadEvent*>(event)->file(), true);
}

void IOCADiagramCanvas::loadFile(const QString& file)
{
    if (!m_viewOnly)
        load(file, false);
}

void IOCADiagramCanvas::load(const QString& file, bool byEvent)
{
    m_fileLoaded = true;
    m_fileName = file;
    // The areas of the last picture go; nothing may point at them.
    m_hover = nullptr;
    m_selected.clear();
    m_selectedSet.clear();
    m_areas.clear();
    m_loadResult = m_view->load(QFile::encodeName(file).constData());
    if (m_loadResult) {
        SVGBook* b = book();
        SVGPage* page = b && b->GetCurrentPage() >= 0 ? b->GetPage(b->GetCurrentPage()) : nullptr;
        const SVGItem* item = page ? page->GetSVG(page->GetCurrentSVG()) : nullptr;
        if (item)
            m_areas.assign(item->hitAreas());
        if (m_mapWidget)
            m_mapWidget->postLoad(file);
        m_fitted = false;
    } else {
        m_fitted = true;
        if (byEvent)
            qWarning("SVG File [%s] load failed.", qPrintable(file));
    }
    applySelectionMarks();
    setWeight();
    requestRepaint();
}

void IOCADiagramCanvas::clearView()
{
    m_painted = false;
    m_dragging = false;
    m_panning = false;
    m_fitted = false;
    m_fitScale = 100;
    m_zoomStep = 20;
    m_zoomed = false;
    m_showMap = true;
    m_fileName.clear();
    m_fileLoaded = false;
    m_barsReady = true;
    m_mapAllowed = false;
    m_hover = nullptr;
    m_press = m_current = QPoint();
    m_loadResult = false;
    m_selected.clear();
    m_selectedSet.clear();
    m_areas.clear();
    m_band = QRect();
    m_view->reset();
    m_view->setSelected(&m_selected);
    requestRepaint();
}

bool IOCADiagramCanvas::createBitmap(const QString& file)
{
    if (QFileInfo::exists(file) || m_fileName.isEmpty())
        return false;
    return QFile::copy(m_fileName, file);
}

// ------------------------------------------------------------------- geometry

QRect IOCADiagramCanvas::modelRect()
{
    if (m_view->hasImage() && m_mapFrame) {
        const int w = m_view->imageSize().width() - 2 * m_view->inset();
        const int h = m_view->imageSize().height();
        if (w > 0 && h > 0) {
            if (w < h)
                m_mapFrame->resize(120, h * 120 / w);
            else
                m_mapFrame->resize(w * 120 / h, 120);
        }
    }
    return m_mapRect;
}

void IOCADiagramCanvas::resetScrollBars()
{
    m_zoomed = false;
    m_dragging = false;
    m_press = m_current = QPoint();
    // The bars' values drop to 0 without moving the view.
    const bool ready = m_barsReady;
    m_barsReady = false;
    for (QScrollBar* b : {hBar(), vBar()}) {
        if (b)
            b->setRange(0, 0);
    }
    m_barsReady = ready;
    modelRect();
}

void IOCADiagramCanvas::updateScrollBars()
{
    if (!m_view->hasImage())
        return;
    const bool repaint = m_repaintEnabled;
    m_repaintEnabled = false;
    m_barsReady = false;
    const double s = m_view->scale();
    const QPoint margins = m_view->scaledMargins();
    const QSize image = m_view->imageSize();
    const QPoint origin = m_view->visibleOrigin();
    const int dv = int(2 * margins.y() / s + image.height() - height() / s);
    const int dh = int(2 * margins.x() / s + image.width() - width() / s);
    if (m_viewOnly) {
        qDebug("VBAR::%f,%d,%d,%f,%f", s, margins.y(), image.height(), height() / s, 2 * margins.y() / s);
        qDebug("HBAR::%d,%d", dh, origin.x());
    }
    auto apply = [](QScrollBar* b, int d, int page, int value) {
        if (!b)
            return;
        if (d < 0) {
            b->setRange(0, 0);
            b->setValue(0);
        } else {
            b->setRange(0, d);
            b->setPageStep(page);
            b->setValue(value);
        }
    };
    apply(vBar(), dv, int(height() / s), origin.y());
    apply(hBar(), dh, int(width() / s), origin.x());
    m_zoomed = dv >= 0 || dh >= 0;
    m_barsReady = true;
    m_repaintEnabled = repaint;
}

void IOCADiagramCanvas::fitToWindow()
{
    if (!m_view->hasImage())
        return;
    const bool repaint = m_repaintEnabled;
    m_repaintEnabled = false;
    m_showMap = true;
    m_mapAllowed = false;
    hideMap();
    resetScrollBars();
    const QSize image = m_view->imageSize();
    m_fitScaleValue = m_scale = std::min(double(height()) / image.height(), double(width()) / image.width());
    m_zoomStepValue = std::fabs(m_fitScaleValue - kMaxScale) * 0.1;
    m_view->centreOnImage();
    m_view->setScale(m_scale);
    m_repaintEnabled = repaint;
    requestRepaint();
}

void IOCADiagramCanvas::setMapSize(const QSize& size)
{
    m_mapSize = size;
    if (m_mapFrame)
        m_mapFrame->resize(size);
    requestRepaint();
}

void IOCADiagramCanvas::setShowMap(bool show)
{
    m_showMap = show;
    if (m_mapFrame)
        m_mapFrame->setVisible(m_showMap && m_mapAllowed);
}

void IOCADiagramCanvas::showMapFrame()
{
    if (m_mapFrame && m_showMap && m_mapAllowed && !m_mapFrame->isVisible())
        m_mapFrame->show();
}

void IOCADiagramCanvas::hideMap()
{
    if (m_mapFrame && m_mapFrame->isVisible())
        m_mapFrame->hide();
}

bool IOCADiagramCanvas::canZoomIn() const
{
    return m_scale < kMaxScale && m_painted;
}

bool IOCABunkaizuCanvas::canZoomOut() const
{
    return m_painted && qint64(m_scale * 10000) != qint64(m_fitScaleValue * 10000);
}

bool IOCABunkaizuViewCanvas::canZoomOut() const
{
    return m_painted && m_scale != m_fitScaleValue;
}

int IOCADiagramCanvas::currentScale() const
{
    return int(m_scale * 100);
}

// ------------------------------------------------------------------- zoom and scroll

void IOCADiagramCanvas::hScroll(int value)
{
    if (!m_barsReady || (!m_viewOnly && !m_view->hasImage()))
        return;
    m_view->setCentreX(value);
    requestRepaint();
}

void IOCADiagramCanvas::vScroll(int value)
{
    if (m_viewOnly)
        qDebug("%d", vBar() ? vBar()->value() : value);
    if (!m_barsReady || (!m_viewOnly && !m_view->hasImage()))
        return;
    m_view->setCentreY(value);
    requestRepaint();
}

void IOCADiagramCanvas::zoomIn()
{
    if (!m_view->hasImage())
        return;
    if (m_scale <= m_fitScaleValue)
        m_mapAllowed = true;
    applyZoom(std::min(kMaxScale, m_scale + (stepsByZoomStep(m_scale) ? m_zoomStepValue : 0.1)));
}

void IOCADiagramCanvas::zoomOut()
{
    if (!m_view->hasImage())
        return;
    applyZoom(std::max(m_fitScaleValue, m_scale - (stepsByZoomStep(m_scale) ? m_zoomStepValue : 0.1)));
}

void IOCADiagramCanvas::applyZoom(double scale)
{
    m_scale = scale;
    m_view->setScale(m_scale);
    if (m_scale != m_fitScaleValue) {
        m_zoomed = true;
        updateScrollBars();
    } else {
        m_zoomed = false;
        fitToWindow();
    }
    requestRepaint();
}

void IOCADiagramCanvas::zoomFit()
{
    fitToWindow();
}

void IOCADiagramCanvas::mapClick(int x, int y)
{
    if (!m_view->hasImage())
        return;
    m_repaintEnabled = false;
    const double s = m_view->scale();
    int h = int(x + m_view->inset() - width() * 0.5 / s);
    int v = int(y - height() * 0.5 / s);
    h = std::max(h, hBar() ? hBar()->minimum() : 0);
    v = std::max(v, vBar() ? vBar()->minimum() : 0);
    updateScrollBars();
    setBars(h, v);
    m_repaintEnabled = true;
    requestRepaint();
}

void IOCADiagramCanvas::resizeEvent(QResizeEvent*)
{
    if (m_view->hasImage()) {
        m_view->setScale(m_view->scale());
        requestRepaint();
    } else if (m_viewOnly) {
        requestRepaint();
    }
}

void IOCADiagramCanvas::wheelEvent(QWheelEvent*) {}

// ------------------------------------------------------------------- selection

void IOCADiagramCanvas::addSelected(IOCAElement* area)
{
    if (m_selectedSet.contains(area))
        return;
    m_selectedSet.insert(area);
    m_selected.append(area);
}

void IOCADiagramCanvas::removeSelected(IOCAElement* area)
{
    if (!m_selectedSet.remove(area))
        return;
    m_selected.removeAll(area);
}

void IOCADiagramCanvas::selectAreasNamed(const QString& name, bool partsOnly)
{
    IOCAElementList::Out named;
    m_areas.named(name, &named);
    for (IOCAElement* a : std::as_const(named)) {
        if (!partsOnly || isPartArea(a))
            addSelected(a);
    }
}

void IOCADiagramCanvas::applySelectionMarks()
{
    m_selected.clear();
    m_selectedSet.clear();
    if (SVGBook* b = book()) {
        IOCAElementList::Out all;
        m_areas.all(&all);
        for (IOCAElement* a : std::as_const(all)) {
            if (b->GetSelectionMap().count(a->name()))
                addSelected(a);
        }
    }
    m_view->setSelected(&m_selected);
    if (m_viewOnly)
        qDebug("選択件数:%d", int(m_selected.size()));
}

bool IOCABunkaizuCanvas::toggleSelection()
{
    SVGBook* b = book();
    if (!m_view || !m_hover || m_areas.isEmpty() || !b)
        return false;
    const QString name = m_hover->name();
    bool result = true;
    if (b->GetSelectionList().contains(name)) {
        IOCAElementList::Out named;
        m_areas.named(name, &named);
        for (IOCAElement* a : std::as_const(named)) {
            if (isPartArea(a))
                removeSelected(a);
        }
        b->DeselectElement(name);
        m_view->setCurrent(m_hover);
    } else {
        const SVGElement* e = b->FindElement(name);
        if (e && e->kind() == SVGElement::PartNameCode && b->GetOwner()
            && b->GetOwner()->confirm(1, QString(), b->GetSelectCount()) != 0) {
            result = false;
        } else {
            selectAreasNamed(name, true);
            b->SelectElement(name, false);
            m_view->clearCurrent();
        }
    }
    m_view->setSelected(&m_selected);
    requestRepaint();
    return result;
}

void IOCADiagramCanvas::viewClick()
{
    SVGBook* b = book();
    if (!m_hover || !b)
        return;
    const QString name = m_hover->name();
    if (!b->GetSelectionList().contains(name)) {
        const SVGElement* e = b->FindElement(name);
        if (!e || e->kind() != SVGElement::FigureReference)
            return;
        // The referenced figure is opened once, however many callouts of
        // the name the picture has.
        b->SelectElement(name, false);
    }
    m_view->setSelected(&m_selected);
}

// ------------------------------------------------------------------- painting

void IOCADiagramCanvas::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    SVGBook* b = book();
    if (m_pSVGWidget && m_pSVGWidget->isNoData()) {
        m_painted = false;
        m_mapAllowed = false;
        hideMap();
        paintMessage(p, QCoreApplication::translate("IOCABunkaizuCanvas", "該当データ無し"));
        resetScrollBars();
        reportViewChange();
        return;
    }
    if (!b || !m_fileLoaded || b->GetCurrentPage() < 0) {
        m_painted = false;
        m_mapAllowed = false;
        hideMap();
        p.fillRect(rect(), Qt::white);
        resetScrollBars();
        reportViewChange();
        return;
    }
    bool drawn;
    if (!m_fitted) {
        m_painted = false;
        m_mapAllowed = false;
        hideMap();
        m_fitted = true;
        fitToWindow();
        drawn = m_view->paint(p, rect());
    } else {
        drawn = m_view->paint(p, event->rect());
        if (drawn) {
            m_painted = true;
            updateScrollBars();
            if (auto* map = qobject_cast<IOCAMapWidget*>(m_mapWidget)) {
                const QPoint o = m_view->visibleOrigin();
                const int left = o.x() - m_view->inset();
                const double s = m_view->scale();
                map->setMarkedRect(QRect(QPoint(left, o.y()),
                                         QPoint(int(left + width() / s - 1), int(o.y() + height() / s - 1))));
            }
            showMapFrame();
        }
    }
    if (!drawn) {
        m_painted = false;
        m_mapAllowed = false;
        hideMap();
        paintMessage(p, QStringLiteral("No illust"), 14);
        resetScrollBars();
        reportViewChange();
        m_fitted = true;
        return;
    }
    if (!m_band.isNull()) {
        QPen pen(m_bandColour, 2, Qt::DashLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(m_band);
    }
    if (m_viewOnly) {
        const QRect r = event->rect();
        qDebug("****************** %d::%d::%d::%d", r.left(), r.top(), r.width(), r.height());
    }
}

void IOCADiagramCanvas::setBand(const QRect& band, const QColor& colour)
{
    const QRect old = m_band;
    m_band = band.normalized();
    m_bandColour = colour;
    update(old.united(m_band).adjusted(-3, -3, 3, 3));
}

void IOCADiagramCanvas::clearBand()
{
    if (m_band.isNull())
        return;
    const QRect old = m_band;
    m_band = QRect();
    update(old.adjusted(-3, -3, 3, 3));
}

// ------------------------------------------------------------------- mouse

QRect IOCADiagramCanvas::areaRegion(const IOCAElement& area, double g) const
{
    const int d = std::max(2, int(std::ceil(g)));
    const QRect r(m_view->toCanvas(area.rect().topLeft()), m_view->toCanvas(area.rect().bottomRight()));
    return r.adjusted(-d, -d, 2 * d, 2 * d);
}

void IOCADiagramCanvas::hover(const QPoint& pos)
{
    IOCAElementList::Out found;
    m_areas.containing(m_view->toImage(pos, true), &found);
    const double g = m_view->scale();
    if (!found.isEmpty()) {
        IOCAElement* area = found.first();
        if (area == m_hover)
            return;
        if (m_hover) {
            m_view->clearCurrent();
            update(areaRegion(*m_hover, m_viewOnly ? g : 2 * g));
        }
        m_hover = area;
        SVGBook* b = book();
        const SVGElement* e = b ? b->FindElement(area->name()) : nullptr;
        if (e && !e->text().isEmpty()) {
            m_view->setCurrent(area);
            if (area->name() != m_hoverKey) {
                m_hoverKey = area->name();
                setToolTip(e->text());
                QToolTip::showText(mapToGlobal(pos), e->text(), this);
            }
        } else {
            m_hoverKey.clear();
            setToolTip(QString());
            QToolTip::hideText();
        }
        const QRect region = areaRegion(*area, g);
        if (m_viewOnly)
            qDebug("%d,%d,%d,%d", region.left(), region.top(), region.width(), region.height());
        update(region);
        return;
    }
    m_hoverKey.clear();
    setToolTip(QString());
    QToolTip::hideText();
    m_view->clearCurrent();
    if (m_hover) {
        const QRect region = areaRegion(*m_hover, m_viewOnly ? g : 2 * g);
        if (m_viewOnly)
            qDebug("%d,%d,%d,%d", region.left(), region.top(), region.width(), region.height());
        update(region);
        m_hover = nullptr;
    }
}

void IOCADiagramCanvas::mousePressEvent(QMouseEvent* event)
{
    if (!m_view->hasImage())
        return;
    m_dragging = false;
    const Qt::MouseButton button = event->button();
    const bool accepted = m_viewOnly ? button == Qt::RightButton : (button == Qt::LeftButton || button == Qt::RightButton);
    if (!accepted)
        return;
    m_press = m_current = event->position().toPoint();
    m_dragging = true;
    m_dragButton = button;
    m_panning = m_panWithRight;
    if (button == Qt::RightButton && m_panning) {
        m_panStart = m_press;
        m_panBarH = hBar() ? hBar()->value() : 0;
        m_panBarV = vBar() ? vBar()->value() : 0;
    }
}

void IOCADiagramCanvas::autoScroll(const QPoint& pos)
{
    if (!m_zoomed)
        return;
    const double s = m_view->scale();
    const int step = int(10 / s);
    auto scroll = [&](QScrollBar* b, int delta) {
        if (!b)
            return 0;
        const int before = b->value();
        b->setValue(std::clamp(before + delta, b->minimum(), b->maximum()));
        return b->value() - before;
    };
    bool moved = false;
    if (pos.y() < 0) {
        m_press.ry() -= int(scroll(vBar(), -step) * s);
        moved = true;
    } else if (pos.y() > height()) {
        m_press.ry() -= int(scroll(vBar(), step) * s);
        moved = true;
    }
    if (pos.x() < 0) {
        m_press.rx() -= int(scroll(hBar(), -step) * s);
        moved = true;
    } else if (pos.x() > width()) {
        m_press.rx() -= int(scroll(hBar(), step) * s);
        moved = true;
    }
    if (moved)
        update();
}

void IOCADiagramCanvas::pan(const QPoint& pos)
{
    if (!m_zoomed)
        return;
    const double s = m_view->scale();
    setBars(int(m_panBarH - (pos.x() - m_panStart.x()) / s), int(m_panBarV - (pos.y() - m_panStart.y()) / s));
    m_press = pos;
    update();
}

void IOCADiagramCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_view->hasImage())
        return;
    const QPoint pos = event->position().toPoint();
    if (!m_dragging) {
        hover(pos);
        return;
    }
    if (m_dragButton == Qt::LeftButton) {
        autoScroll(pos);
        m_current = pos;
        setBand(QRect(m_press, m_current), QColor(QStringLiteral("#FFFF00")));
    } else if (m_dragButton == Qt::RightButton && m_panning) {
        pan(pos);
        m_current = pos;
    } else if (m_dragButton == Qt::RightButton) {
        m_current = pos;
        setBand(QRect(m_press, m_current), QColor(QStringLiteral("#00FFFF")));
    }
}

void IOCADiagramCanvas::leftRelease(const QRect& band)
{
    if (band.width() < 2 || band.height() < 2) {
        m_clickInProgress = true;
        toggleSelection();
        m_clickInProgress = false;
        return;
    }
    qDebug("changelayerstatelst:1");
    clearBand();
    SVGBook* b = book();
    if (!b)
        return;
    m_rubberBandInProgress = true;
    IOCAElementList::Out inside;
    m_areas.intersecting(QRect(m_view->toImage(band.topLeft()), m_view->toImage(band.bottomRight())), &inside);
    QStringList names;
    for (IOCAElement* a : std::as_const(inside)) {
        const QString& name = a->name();
        if (b->GetSelectionList().contains(name) || names.contains(name))
            continue;
        const SVGElement* e = b->FindElement(name);
        if (!isPart(e))
            continue;
        if (e->kind() == SVGElement::PartNameCode && b->GetOwner()
            && b->GetOwner()->confirm(1, QString(), b->GetSelectCount()) != 0)
            continue;
        b->SelectElement(name, true);
        names << name;
        selectAreasNamed(name, false);
    }
    if (b->GetOwner())
        b->GetOwner()->keysSelected(1, names);
    m_view->setSelected(&m_selected);
    m_rubberBandInProgress = false;
}

void IOCADiagramCanvas::rightRelease(const QRect& band, const QPoint& releasePos)
{
    clearBand();
    const double fit = m_fitScaleValue;
    if (band.width() < 2 || band.height() < 2) {
        const QPoint p = m_view->toImage(releasePos, false);
        if (!m_zoomed || m_scale == fit)
            m_scale = 1.0;
        m_view->setScale(m_scale);
        const int h = std::max(0, int(p.x() - width() * 0.5 / m_scale));
        const int v = std::max(0, int(p.y() - height() * 0.5 / m_scale));
        updateScrollBars();
        setBars(h, v);
        m_mapAllowed = true;
        m_zoomed = true;
        reportViewChange();
        return;
    }
    const double s = m_view->scale();
    const float sx = float(width() / (band.width() / s));
    const float sy = float(height() / (band.height() / s));
    const double scale = std::clamp(double(std::max(sx, sy)), fit, kMaxScale);
    const QPoint m = m_view->margins();
    const int h0 = hBar() ? hBar()->value() : 0;
    const int v0 = vBar() ? vBar()->value() : 0;
    const double cx = h0 + band.width() / s * 0.5 + band.left() / s - m.x();
    const double cy = v0 + band.height() / s * 0.5 + band.top() / s - m.y();
    const int h = std::max(0, int(cx - width() * 0.5 / scale));
    const int v = std::max(0, int(cy - height() * 0.5 / scale));
    m_scale = scale;
    m_view->setScale(scale);
    updateScrollBars();
    setBars(h, v);
    m_mapAllowed = scale != fit;
    m_zoomed = true;
    reportViewChange();
}

void IOCADiagramCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    m_hoverKey.clear();
    setToolTip(QString());
    QToolTip::hideText();
    if (!m_view->hasImage())
        return;
    m_repaintEnabled = false;
    if (!m_viewOnly)
        qDebug("changelayerstatelst:0");
    const QRect band = m_dragging ? QRect(m_press, m_current).normalized() : QRect();
    const Qt::MouseButton button = event->button();
    if (!m_viewOnly && m_dragging && button == Qt::LeftButton)
        leftRelease(band);
    else if (m_dragging && button == Qt::RightButton && !m_panning)
        rightRelease(band, event->position().toPoint());
    else if (m_viewOnly && !m_dragging) {
        m_clickInProgress = true;
        viewClick();
        m_clickInProgress = false;
    }
    clearBand();
    m_repaintEnabled = true;
    requestRepaint();
    m_press = m_current = QPoint();
    m_dragging = false;
    m_panning = false;
    m_dragButton = Qt::NoButton;
    if (!m_viewOnly) {
        if (SVGBook* b = book(); b && b->GetOwner())
            b->GetOwner()->interactionDone();
    }
}
