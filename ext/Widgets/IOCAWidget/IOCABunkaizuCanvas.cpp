/*
 * Displays a raster picture with zoom, scrolling, hover marks and selection, in an editable and a
 * view-only variant. load hands the bitmap to the raster view and takes the hit areas from the
 * book's current picture; mouse positions are converted to image coordinates and looked up in
 * those areas. Selected areas and the hovered one are pointers to elements of m_areas, so they are
 * dropped before the areas change. Scroll positions are image pixels, while mouse and widget sizes
 * are screen pixels, hence the divisions by the scale. Methods that change several values clear
 * m_repaintEnabled meanwhile to hold back repaints.
 */
#include "IOCABunkaizuCanvas.h"

#include "IOCAMapCanvas.h"
#include "IOCARasterView.h"
#include "SVGBook.h"
#include "SVGWidget.h"

#include <Paths.h>

#include <QFile>
#include <QFileInfo>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

const double kMaxScale = 5.0;

// Kinds 3 and 4 are the digits that the search stores for part-name codes and standard parts.
bool isPartArea(const IOCAElement* a)
{
    return a->kind() == 3 || a->kind() == 4;
}

} // namespace

// ------------------------------------------------------------------- construction

IOCADiagramCanvas::IOCADiagramCanvas(QWidget* parent, bool viewOnly)
    : DiagramCanvas(parent, viewOnly, "IOCA_TYPE_MAP", "IOCABunkaizuCanvas")
{
    if (QLayout* layout = m_mapFrame->layout()) {
        layout->setContentsMargins(1, 1, 1, 1);
        layout->setSpacing(1);
    }
    m_mapFrame->setVisible(m_viewOnly && m_showMap);

    m_view = new IOCARasterView(this);
    // The view receives the address of the member list, not a list of its own, so the list has to
    // outlive the view.
    m_view->setSelected(&m_selected);
}

IOCADiagramCanvas::~IOCADiagramCanvas()
{
    // The view is deleted before the selection is cleared, so it cannot draw from a list that is
    // being taken apart.
    m_view->reset();
    delete m_view;
    m_selected.clear();
    m_selectedSet.clear();
}

IOCABunkaizuCanvas::IOCABunkaizuCanvas(QWidget* parent) : IOCADiagramCanvas(parent, false) {}

IOCABunkaizuViewCanvas::IOCABunkaizuViewCanvas(QWidget* parent) : IOCADiagramCanvas(parent, true) {}

bool IOCADiagramCanvas::hasPicture() const { return m_view->hasImage(); }

void IOCADiagramCanvas::setBars(int h, int v)
{
    if (QScrollBar* b = hBar())
        b->setValue(h);
    if (QScrollBar* b = vBar())
        b->setValue(v);
}

void IOCADiagramCanvas::requestRepaint()
{
    // While repainting is disabled the request is dropped, not queued, so whoever disabled it has
    // to request a repaint afterwards.
    if (m_repaintEnabled)
        update();
}

// ------------------------------------------------------------------- loading

void IOCADiagramCanvas::load(const QString& file, bool byEvent)
{
    m_fileLoaded = true;
    m_fileName = file;
    // The areas of the last picture go; nothing may point at them.
    m_hover = nullptr;
    m_selected.clear();
    m_selectedSet.clear();
    m_areas.clear();
    // The encoded name is a temporary whose pointer is valid for this call and no longer.
    m_loadResult = m_view->load(QFile::encodeName(file).constData());
    if (m_loadResult) {
        SVGBook* b = book();
        SVGPage* page = b && b->GetCurrentPage() >= 0 ? b->GetPage(b->GetCurrentPage()) : nullptr;
        const SVGItem* item = page ? page->GetSVG(page->GetCurrentSVG()) : nullptr;
        if (item)
            m_areas.assign(item->hitAreas());
        if (m_mapWidget)
            m_mapWidget->postLoad(file);
        // No scale is computed here; that is the work of fitToWindow, which paintFirst calls.
        m_fitted = false;
    } else {
        m_fitted = true;
        if (byEvent)
            qWarning("SVG File [%s] load failed.", qPrintable(file));
    }
    // Marks are rebuilt from the book's selection, so a name selected earlier is marked in the new
    // picture too. After a failed load there are no areas, and the result is an empty selection.
    applySelectionMarks();
    setWeight();
    requestRepaint();
}

void IOCADiagramCanvas::clearView()
{
    resetDiagramState();
    m_fileName.clear();
    m_fileLoaded = false;
    m_hover = nullptr;
    m_loadResult = false;
    m_selected.clear();
    m_selectedSet.clear();
    m_areas.clear();
    m_view->reset();
    m_view->setSelected(&m_selected);
    requestRepaint();
}

bool IOCADiagramCanvas::createBitmap(const QString& file)
{
    // An existing target is never overwritten; the result is then false.
    if (QFileInfo::exists(file) || m_fileName.isEmpty())
        return false;
    // A copy of the shown bitmap, whole or not at all.
    QFile shown(m_fileName);
    if (!shown.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = shown.readAll();
    // The read error is checked before writing, so a partly read bitmap does not become a file.
    return shown.error() == QFileDevice::NoError && kaldor::writeFileReplacing(file, bytes);
}

// ------------------------------------------------------------------- geometry

QRect IOCADiagramCanvas::modelRect()
{
    if (m_view->hasImage() && m_mapFrame) {
        // The inset is taken off both sides, so the map frame follows the proportions of the
        // picture without it.
        const int w = m_view->imageSize().width() - 2 * m_view->inset();
        const int h = m_view->imageSize().height();
        if (w > 0 && h > 0) {
            // The shorter side gets kMapExtent and the longer one grows in proportion: a picture
            // of 400 by 200 makes a frame twice kMapExtent wide and kMapExtent high.
            if (w < h)
                m_mapFrame->resize(kMapExtent, h * kMapExtent / w);
            else
                m_mapFrame->resize(w * kMapExtent / h, kMapExtent);
        }
    }
    return m_mapRect;
}

void IOCADiagramCanvas::updateScrollBars()
{
    if (!m_view->hasImage())
        return;
    const bool repaint = m_repaintEnabled;
    m_repaintEnabled = false;
    // With this flag down, hScroll and vScroll return at once, so value changes made while the
    // ranges are set cannot move the view.
    m_barsReady = false;
    const double s = m_view->scale();
    const QPoint margins = m_view->scaledMargins();
    const QSize image = m_view->imageSize();
    const QPoint origin = m_view->visibleOrigin();
    // This is how much of the picture with its margins does not fit in the window, in image
    // pixels. With no margins, a height of 1000, a window of 600 and scale 2, it is 1000 - 300 =
    // 700.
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
            // The range has to be set before the value, because a scroll bar limits its value to
            // the current range.
            b->setRange(0, d);
            b->setPageStep(page);
            b->setValue(value);
        }
    };
    apply(vBar(), dv, int(height() / s), origin.y());
    apply(hBar(), dh, int(width() / s), origin.x());
    m_zoomed = dv >= 0 || dh >= 0;
    m_barsReady = true;
    // The earlier state is restored instead of true, so a caller that has disabled repainting,
    // such as mapClick, keeps it disabled.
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
    // The smaller ratio makes the whole picture fit: a picture of 1600 by 2400 in a window of 800
    // by 600 gives min(0.25, 0.5) = 0.25.
    m_fitScaleValue = m_scale = std::min(double(height()) / image.height(), double(width()) / image.width());
    // A zoom step is a tenth of the distance to the maximum, so a fit scale of 0.25 gives 0.475.
    // The absolute value keeps it positive for a tiny picture whose fit scale is above the
    // maximum.
    m_zoomStepValue = std::fabs(m_fitScaleValue - kMaxScale) * 0.1;
    m_view->centreOnImage();
    m_view->setScale(m_scale);
    m_repaintEnabled = repaint;
    requestRepaint();
}

double IOCADiagramCanvas::maxScaleValue() const { return kMaxScale; }

bool IOCABunkaizuCanvas::canZoomOut() const
{
    // Scales are compared to four decimals, so 0.25004 and 0.25001 count as equal and leave
    // nothing to zoom out.
    return m_painted && qint64(m_scale * 10000) != qint64(m_fitScaleValue * 10000);
}

bool IOCABunkaizuViewCanvas::canZoomOut() const
{
    // The view-only canvas compares the scales exactly, so even a tiny difference allows zooming
    // out.
    return m_painted && m_scale != m_fitScaleValue;
}

int IOCADiagramCanvas::currentScale() const
{
    // A percentage cut to a whole number: 0.256 gives 25.
    return int(m_scale * 100);
}

// ------------------------------------------------------------------- zoom and scroll

void IOCADiagramCanvas::hScroll(int value)
{
    if (!m_barsReady || (!m_viewOnly && !m_view->hasImage()))
        return;
    // The value is the left edge of the visible part, in spite of the method's name; refit
    // likewise subtracts half the visible width before calling it.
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

void IOCADiagramCanvas::setScaleValue(double scale)
{
    // Changes the scale alone. The caller has to update the scroll bars and ask for a repaint.
    m_scale = scale;
    m_view->setScale(m_scale);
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
    // The clicked point becomes the middle of the window: x 500 with no inset, a window width of
    // 400 and scale 2 gives a left edge of 500 - 100 = 400. The inset is added because markMap
    // leaves it out of map coordinates.
    int h = int(x + m_view->inset() - width() * 0.5 / s);
    int v = int(y - height() * 0.5 / s);
    h = std::max(h, hBar() ? hBar()->minimum() : 0);
    v = std::max(v, vBar() ? vBar()->minimum() : 0);
    // The ranges must fit the current scale before the new values are set, and the bars themselves
    // enforce the upper limits.
    updateScrollBars();
    setBars(h, v);
    m_repaintEnabled = true;
    requestRepaint();
}

void IOCADiagramCanvas::resizeEvent(QResizeEvent* event)
{
    DiagramCanvas::resizeEvent(event);
    if (m_view->hasImage() || m_viewOnly)
        requestRepaint();
}

void IOCADiagramCanvas::refit(bool keepZoom)
{
    // Scale and centre are saved first, because fitToWindow replaces both.
    const double scale = m_scale;
    const QPoint centre = m_view->centre();
    fitToWindow();
    // The old zoom is kept when it is larger than the new fit scale; otherwise the fitted picture
    // stays.
    if (keepZoom && scale > m_fitScaleValue) {
        const bool repaint = m_repaintEnabled;
        m_repaintEnabled = false;
        setScaleValue(scale);
        m_view->setCentreX(int(centre.x() - width() * 0.5 / scale));
        m_view->setCentreY(int(centre.y() - height() * 0.5 / scale));
        m_zoomed = true;
        m_mapAllowed = true;
        updateScrollBars();
        m_repaintEnabled = repaint;
    }
}

// The empty override leaves the event accepted, so the wheel does nothing here and is not passed
// on to the parent widget.
void IOCADiagramCanvas::wheelEvent(QWheelEvent*) {}

// ------------------------------------------------------------------- selection

void IOCADiagramCanvas::addSelected(IOCAElement* area)
{
    // The set answers quickly whether an area is selected, and the list is what the view is given.
    // Both must change together, and this test keeps duplicates out of the list.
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

// Rebuilds the marks from the book's selection map, matching by name and without regard to the
// kind. It has to run again whenever m_areas is replaced, since the old pointers are then invalid.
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

// Returns false when there is nothing to toggle or the owner refuses the selection; a deselection
// returns true.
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
        // Areas of other kinds that share the name keep their marks here.
        for (IOCAElement* a : std::as_const(named)) {
            if (isPartArea(a))
                removeSelected(a);
        }
        b->DeselectElement(name);
        m_view->setCurrent(m_hover);
    } else {
        const SVGElement* e = b->FindElement(name);
        // The owner is asked for part-name codes alone, and before anything changes, so a refusal
        // leaves the marks and the book as they were. A nonzero answer means refusal.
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
        // Figure references are the one kind that a click selects in the view-only canvas.
        if (!e || e->kind() != SVGElement::FigureReference)
            return;
        // The referenced figure is opened once, however many callouts of
        // the name the picture has.
        b->SelectElement(name, false);
    }
    m_view->setSelected(&m_selected);
}

// ------------------------------------------------------------------- painting

bool IOCADiagramCanvas::paintFirst(QPainter& painter)
{
    // No area is passed in, so the whole widget is painted after the scale has been fitted.
    fitToWindow();
    return m_view->paint(painter, rect());
}

bool IOCADiagramCanvas::paintPicture(QPainter& painter, const QRect& area)
{
    return m_view->paint(painter, area);
}

void IOCADiagramCanvas::markMap()
{
    // The cast gives null for no map or for one of another type, and then nothing is marked.
    if (auto* map = qobject_cast<IOCAMapWidget*>(m_mapWidget)) {
        const QPoint o = m_view->visibleOrigin();
        const int left = o.x() - m_view->inset();
        const double s = m_view->scale();
        // The corners of a QRect are inclusive, hence the - 1: left 100, window width 400 and
        // scale 2 give a right edge of 299 and a width of 200.
        map->setMarkedRect(QRect(QPoint(left, o.y()), QPoint(int(left + width() / s - 1), int(o.y() + height() / s - 1))));
    }
}

void IOCADiagramCanvas::paintDone(const QRect& area)
{
    if (m_viewOnly)
        qDebug("****************** %d::%d::%d::%d", area.left(), area.top(), area.width(), area.height());
}

// ------------------------------------------------------------------- mouse

QRect IOCADiagramCanvas::areaRegion(const IOCAElement& area, double g) const
{
    // The margin grows with the scale so that a mark drawn around the area is repainted as well,
    // and it is at least 2 pixels. With g = 3.2 it is 4, which moves the left and top edges out by
    // 4 and the right and bottom ones by 8.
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
        // Where areas overlap, the first one found is used.
        IOCAElement* area = found.first();
        // Moving within the same area changes nothing, which avoids repeated repaints and tooltip
        // calls.
        if (area == m_hover)
            return;
        if (m_hover) {
            m_view->clearCurrent();
            // The area just left is repainted too, or its mark would remain on screen.
            update(areaRegion(*m_hover, m_viewOnly ? g : 2 * g));
        }
        // The area becomes the hovered one even when its element has no text, so it can still be
        // clicked without a tooltip or mark.
        m_hover = area;
        SVGBook* b = book();
        const SVGElement* e = b ? b->FindElement(area->name()) : nullptr;
        if (e && !e->text().isEmpty()) {
            m_view->setCurrent(area);
            showTooltip(area->name(), e->text(), pos);
        } else {
            clearTooltip();
        }
        const QRect region = areaRegion(*area, g);
        if (m_viewOnly)
            qDebug("%d,%d,%d,%d", region.left(), region.top(), region.width(), region.height());
        update(region);
        return;
    }
    clearTooltip();
    leaveHover();
}

void IOCADiagramCanvas::leaveHover()
{
    m_view->clearCurrent();
    if (m_hover) {
        const double g = m_view->scale();
        // The region is worked out while m_hover still points at the area; it is cleared last.
        const QRect region = areaRegion(*m_hover, m_viewOnly ? g : 2 * g);
        if (m_viewOnly)
            qDebug("%d,%d,%d,%d", region.left(), region.top(), region.width(), region.height());
        update(region);
        m_hover = nullptr;
    }
}

void IOCADiagramCanvas::startPan()
{
    // panTo measures from this fixed start, so rounding errors do not add up during a drag.
    m_panStart = m_press;
    m_panBarH = hBar() ? hBar()->value() : 0;
    m_panBarV = vBar() ? vBar()->value() : 0;
}

void IOCADiagramCanvas::autoScroll(const QPoint& pos)
{
    if (!m_zoomed)
        return;
    const double s = m_view->scale();
    // Ten screen pixels expressed in image pixels, so 5 at scale 2.
    const int step = int(10 / s);
    auto scroll = [&](QScrollBar* b, int delta) {
        if (!b)
            return 0;
        const int before = b->value();
        b->setValue(std::clamp(before + delta, b->minimum(), b->maximum()));
        // Returns the distance actually moved, which is 0 at the end of the range.
        return b->value() - before;
    };
    bool moved = false;
    if (pos.y() < 0) {
        // The press point moves against the scrolling, so the band stays attached to the same spot
        // of the picture. Scrolling down by 5 at scale 2 moves it up by 10 screen pixels.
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

void IOCADiagramCanvas::panTo(const QPoint& pos)
{
    const double s = m_view->scale();
    // The picture follows the pointer, so the bars go the opposite way: 40 pixels to the right at
    // scale 2 lowers the horizontal bar by 20.
    setBars(int(m_panBarH - (pos.x() - m_panStart.x()) / s), int(m_panBarV - (pos.y() - m_panStart.y()) / s));
    m_press = pos;
    update();
}

void IOCADiagramCanvas::releaseStarts()
{
    // Repaints stay off until releaseEnds turns them on again, so the two calls must be paired.
    m_repaintEnabled = false;
    if (!m_viewOnly)
        qDebug("changelayerstatelst:0");
}

void IOCADiagramCanvas::releaseEnds()
{
    m_repaintEnabled = true;
    requestRepaint();
}

void IOCADiagramCanvas::leftRelease(const QPoint&)
{
    // The rectangle of the last corner drawn.
    const QRect band = QRect(m_press, m_current).normalized();
    // Releasing at the press point gives a band of 1 by 1, which counts as a click. A band that is
    // thin in one direction does too.
    if (band.width() < 2 || band.height() < 2) {
        m_clickInProgress = true;
        toggleSelection();
        m_clickInProgress = false;
        return;
    }
    qDebug("changelayerstatelst:1");
    m_rubberBandInProgress = true;
    IOCAElementList::Out inside;
    // The areas are stored in image coordinates, so the band's corners are converted before the
    // search.
    m_areas.intersecting(QRect(m_view->toImage(band.topLeft()), m_view->toImage(band.bottomRight())), &inside);
    QStringList names;
    for (const IOCAElement* a : std::as_const(inside))
        names << a->name();
    // The callback marks areas of every kind with the name, whereas a click marks parts alone.
    selectParts(names, [this](const QString& name) { selectAreasNamed(name, false); });
    m_view->setSelected(&m_selected);
    m_rubberBandInProgress = false;
}

void IOCADiagramCanvas::rightRelease(const QPoint& releasePos)
{
    const QRect band = QRect(m_press, m_current).normalized();
    const double fit = m_fitScaleValue;
    if (band.width() < 2 || band.height() < 2) {
        const QPoint p = m_view->toImage(releasePos, false);
        // From the fitted view a click goes to full size; when already zoomed it keeps the scale
        // and just centres the clicked point.
        if (!m_zoomed || m_scale == fit)
            m_scale = 1.0;
        m_view->setScale(m_scale);
        const int h = std::max(0, int(p.x() - width() * 0.5 / m_scale));
        const int v = std::max(0, int(p.y() - height() * 0.5 / m_scale));
        updateScrollBars();
        setBars(h, v);
        m_mapAllowed = true;
        // Set after updateScrollBars, which works out m_zoomed from the overhang and would
        // overwrite it.
        m_zoomed = true;
        return;
    }
    const double s = m_view->scale();
    // A band 200 wide in a window of 800 at scale 0.5 asks for 800 / 400 = 2.
    const float sx = float(width() / (band.width() / s));
    const float sy = float(height() / (band.height() / s));
    // The larger ratio wins, so with 2 across and 3 down the scale is 3 and the band may extend
    // past the window sideways. The result stays between the fit scale and the maximum.
    const double scale = std::clamp(double(std::max(sx, sy)), fit, kMaxScale);
    const QPoint m = m_view->margins();
    // The bar positions are read before updateScrollBars changes them, because the band was drawn
    // against the old ones.
    const int h0 = hBar() ? hBar()->value() : 0;
    const int v0 = vBar() ? vBar()->value() : 0;
    // The middle of the band in image pixels: with the bar at 100, a band from 200 that is 200
    // wide, scale 2 and no margin, it is 100 + 50 + 100 = 250.
    const double cx = h0 + band.width() / s * 0.5 + band.left() / s - m.x();
    const double cy = v0 + band.height() / s * 0.5 + band.top() / s - m.y();
    // Half the visible width at the new scale is taken off to get the left edge: centre 250,
    // window 800 and scale 4 give 150. Negative results become 0.
    const int h = std::max(0, int(cx - width() * 0.5 / scale));
    const int v = std::max(0, int(cy - height() * 0.5 / scale));
    m_scale = scale;
    m_view->setScale(scale);
    updateScrollBars();
    setBars(h, v);
    // A band that ends at the fit scale shows the whole picture, so the map is not allowed then.
    m_mapAllowed = scale != fit;
    m_zoomed = true;
}
