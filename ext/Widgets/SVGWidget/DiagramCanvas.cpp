/*
 * Shows a diagram picture with zooming, a small map and mouse selection. paintEvent() drives the
 * state: the first paint after a reset fits the picture, a later successful one sets m_painted,
 * and a failed one blanks the canvas and resets the scroll bars. The map appears only while both
 * m_showMap and m_mapAllowed are set; zooming in from the fitted size sets the latter, and
 * returning to that size clears it. A mouse press records a drag that the move and release
 * handlers act on, and the book's owner is told of view changes and selections.
 */
#include "DiagramCanvas.h"

#include "CViewRegistry.h"
#include "SVGBook.h"
#include "SVGWidget.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QtDebug>

#include <algorithm>

// ------------------------------------------------------------- rubber band

DiagramRubberBand::DiagramRubberBand(QWidget* canvas) : QWidget(canvas)
{
    // The band lies over the canvas, so mouse events must pass through it or the drag that draws
    // it would stop reaching the canvas.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void DiagramRubberBand::showBand(const QRect& r, const QColor& colour)
{
    // A drag up or to the left gives a rectangle of negative size; this turns it round.
    m_rect = r.normalized();
    m_colour = colour;
    // The band covers the whole canvas, so its rectangle can be painted in canvas coordinates
    // without any shift.
    setGeometry(parentWidget()->rect());
    raise();
    show();
    update();
}

void DiagramRubberBand::hideBand()
{
    m_rect = QRect();
    hide();
}

void DiagramRubberBand::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QPen(m_colour, 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(m_rect);
}

// ------------------------------------------------------------------ canvas

DiagramCanvas::DiagramCanvas(QWidget* parent, bool viewOnly, const char* mapType, const char* textContext)
    : SVGCanvas(parent), m_viewOnly(viewOnly), m_textContext(textContext)
{
    m_fitted = false;
    m_fitScale = 100;
    m_zoomStep = 20;
    m_showMap = true;
    m_mapSize = QSize(kMapExtent, kMapExtent);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("_NOBG"));
    frame->setGeometry(0, 0, kMapExtent, kMapExtent);
    frame->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    frame->setLineWidth(2);
    auto* grid = new QGridLayout(frame);
    grid->setContentsMargins(2, 2, 2, 2);
    m_mapFrame = frame;
    // Null when the type name is unknown or the widget is not an SVGWidget, so every later use of
    // m_mapWidget tests it. The frame is the parent and owns the widget.
    m_mapWidget = qobject_cast<SVGWidget*>(CViewRegistry::instance()->create(frame, mapType));
    if (m_mapWidget) {
        m_mapWidget->setObjectName(QStringLiteral("_NOBG"));
        m_mapWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        grid->addWidget(m_mapWidget, 0, 0);
        if (SVGCanvas* map = m_mapWidget->canvas())
            connect(map, &SVGCanvas::clickCenterPoint, this, &DiagramCanvas::mapClick);
    }
    frame->hide();
    m_rubberBand = new DiagramRubberBand(this);
}

bool DiagramCanvas::drawsPicture(const SVGWidget* view)
{
    // A null view, or one whose canvas is of another class, counts as drawing nothing.
    const auto* canvas = view ? qobject_cast<const DiagramCanvas*>(view->canvas()) : nullptr;
    return canvas && !view->isNoData() && canvas->isFileLoaded() && !canvas->fileName().isEmpty()
           && canvas->hasPicture();
}

QScrollBar* DiagramCanvas::hBar() const { return m_pSVGWidget ? m_pSVGWidget->horizontalBar() : nullptr; }

QScrollBar* DiagramCanvas::vBar() const { return m_pSVGWidget ? m_pSVGWidget->verticalBar() : nullptr; }

void DiagramCanvas::resetDiagramState()
{
    m_painted = false;
    m_dragging = false;
    m_panning = false;
    // Makes the next paint take the first-paint branch and fit the picture again.
    m_fitted = false;
    m_fitScale = 100;
    m_zoomStep = 20;
    m_zoomed = false;
    m_showMap = true;
    m_barsReady = true;
    m_mapAllowed = false;
    m_press = m_current = QPoint();
    m_rubberBand->hideBand();
}

void DiagramCanvas::reportViewChange()
{
    // Only a notification here: the answer of confirm() is not used.
    if (SVGBook* b = book(); b && b->GetOwner())
        b->GetOwner()->confirm(2, QString(), 0);
}

// ------------------------------------------------------------------ loading

void DiagramCanvas::customEvent(QEvent* e)
{
    // Loading by event works for every canvas, whereas loadFile() does nothing on a view-only one.
    if (e->type() == SVGLoadEvent::Type)
        load(static_cast<SVGLoadEvent*>(e)->file(), true);
    else
        qDebug("Unknown customEvent");
}

void DiagramCanvas::loadFile(const QString& file)
{
    if (!m_viewOnly)
        load(file, false);
}

// ------------------------------------------------------------------ map

void DiagramCanvas::hideMap()
{
    if (m_mapFrame)
        m_mapFrame->hide();
}

void DiagramCanvas::showMapIfAllowed()
{
    // m_showMap is the wish set through setShowMap(), and m_mapAllowed depends on the zoom.
    // Keeping them apart lets the wish outlast a return to the fitted size.
    const bool shown = m_showMap && m_mapAllowed;
    if (m_mapFrame)
        m_mapFrame->setVisible(shown);
    if (m_mapWidget)
        m_mapWidget->setVisible(shown);
}

void DiagramCanvas::setMapSize(const QSize& size)
{
    m_mapSize = size;
    if (m_mapFrame)
        m_mapFrame->resize(size);
    update();
}

void DiagramCanvas::setShowMap(bool show)
{
    m_showMap = show;
    showMapIfAllowed();
}

// ------------------------------------------------------------- scroll bars

void DiagramCanvas::resetScrollBars()
{
    m_zoomed = false;
    m_dragging = false;
    m_press = m_current = QPoint();
    // The bars drop to 0 without moving the view.
    const bool ready = m_barsReady;
    m_barsReady = false;
    for (QScrollBar* b : {hBar(), vBar()})
        if (b)
            b->setRange(0, 0);
    // Put back to its earlier value rather than to true, in case the caller had already cleared
    // it.
    m_barsReady = ready;
    modelRect();
}

// ------------------------------------------------------------------ zoom

bool DiagramCanvas::canZoomIn() const { return scaleValue() < maxScaleValue() && m_painted; }

// With a unit scale of 1.0, a scale of 0.5 grows by 0.1 to 0.6. A sum of tenths that ends at
// 0.9999999999 still counts as 100 percent and gets the full zoom step.
double DiagramCanvas::zoomIncrement(double scale) const
{
    // From 100 percent on by the zoom step, below it by a tenth of 100
    // percent (with room for the rounding of repeated tenths).
    return scale >= unitScale() * (1 - 1e-9) ? zoomStepValue() : unitScale() / 10;
}

void DiagramCanvas::zoomIn()
{
    if (!hasPicture())
        return;
    const double scale = scaleValue();
    // Leaving the fitted size allows the map; it appears with the next successful paint.
    if (scale <= fitScaleValue())
        m_mapAllowed = true;
    stepZoom(std::min(maxScaleValue(), scale + zoomIncrement(scale)));
}

void DiagramCanvas::zoomOut()
{
    if (!hasPicture())
        return;
    const double scale = scaleValue();
    // The fitted scale is the lower limit: with a fit of 0.45, a step from 0.5 would give 0.4 and
    // is raised to 0.45.
    stepZoom(std::max(fitScaleValue(), scale - zoomIncrement(scale)));
}

void DiagramCanvas::stepZoom(double scale)
{
    setScaleValue(scale);
    // The exact comparison of doubles works because zoomOut() passes the fit value itself when it
    // reaches the limit.
    if (scale == fitScaleValue()) {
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

// ------------------------------------------------------------------ painting

void DiagramCanvas::noPicture(QPainter& painter)
{
    // canZoomIn() depends on this flag, so zooming in is off until a picture has been drawn again.
    m_painted = false;
    m_mapAllowed = false;
    hideMap();
    painter.fillRect(rect(), Qt::white);
}

// The "no data" text in the context of each canvas that shows it.
[[maybe_unused]] static const char* const kNoDataTexts[] = {QT_TRANSLATE_NOOP("SVGBunkaizuCanvas", "該当データ無し"),
                                                          QT_TRANSLATE_NOOP("IOCABunkaizuCanvas", "該当データ無し")};

void DiagramCanvas::paintEvent(QPaintEvent* e)
{
    QPainter painter(this);
    SVGBook* b = book();
    // Tested before the book and the page, so the "no data" text also appears when nothing is
    // loaded.
    if (m_pSVGWidget && m_pSVGWidget->isNoData()) {
        noPicture(painter);
        paintMessage(painter, QCoreApplication::translate(m_textContext, "該当データ無し"));
        resetScrollBars();
        reportViewChange();
        return;
    }
    if (!b || !m_fileLoaded || b->GetCurrentPage() < 0) {
        noPicture(painter);
        resetScrollBars();
        reportViewChange();
        return;
    }
    if (!m_fitted) {
        // The first paint after a load fits the picture.
        m_painted = false;
        m_mapAllowed = false;
        hideMap();
        // Set before the attempt, so a first paint that fails is not repeated as a first paint;
        // the next event tries paintPicture().
        m_fitted = true;
        if (paintFirst(painter)) {
            paintDone(rect());
            return;
        }
    } else if (paintPicture(painter, e->rect())) {
        // The owner hears of the first drawing after a load: its keys that
        // need a drawn picture (zoom) follow.
        const bool firstDrawing = !m_painted;
        m_painted = true;
        // Scroll bars, mark and map follow only after the picture was drawn, so none of them shows
        // for a failed paint.
        updateScrollBars();
        markMap();
        showMapIfAllowed();
        if (firstDrawing)
            reportViewChange();
        paintDone(e->rect());
        return;
    }
    // Reached when either paintFirst() or paintPicture() reports failure.
    noPicture(painter);
    paintMessage(painter, QStringLiteral("No illust"), 14);
    resetScrollBars();
    reportViewChange();
    m_fitted = true;
}

// One rule for every kind of picture: a canvas that changes its size (the
// part list shown or hidden, the full screen on or off) shows a picture
// that is not zoomed in whole again, fitted to its new size; a zoomed one
// keeps its scale. Before the first paint after a load the fit is still to
// come.
void DiagramCanvas::resizeEvent(QResizeEvent* e)
{
    SVGCanvas::resizeEvent(e);
    // The band must go on covering the whole canvas if the size changes in the middle of a drag.
    if (m_rubberBand->isVisible())
        m_rubberBand->setGeometry(rect());
    if (!hasPicture() || !m_fitted || width() <= 0 || height() <= 0)
        return;
    // The flag alone is not enough: a scale that is no longer above the fit is treated as not
    // zoomed, and the picture is fitted.
    refit(m_zoomed && scaleValue() > fitScaleValue());
    update();
    reportViewChange();
}

// ------------------------------------------------------------------ mouse

void DiagramCanvas::clearTooltip()
{
    // Forgetting the key lets the same part show its tip again when the mouse comes back to it.
    m_hoverKey.clear();
    setToolTip(QString());
    QToolTip::hideText();
}

void DiagramCanvas::showTooltip(const QString& key, const QString& text, const QPoint& pos)
{
    // Mouse moves within one part keep the tip where it first appeared instead of showing it anew
    // each time.
    if (key == m_hoverKey)
        return;
    m_hoverKey = key;
    setToolTip(text);
    QToolTip::showText(mapToGlobal(pos), text, this);
}

void DiagramCanvas::mousePressEvent(QMouseEvent* e)
{
    if (!hasPicture())
        return;
    // Cleared before the button is checked, so pressing the middle button during a drag cancels
    // that drag.
    m_dragging = false;
    const Qt::MouseButton button = e->button();
    // The right button can always start a drag, the left one only on a canvas that is not
    // view-only, and other buttons never.
    if (button != Qt::RightButton && (m_viewOnly || button != Qt::LeftButton))
        return;
    m_press = m_current = e->position().toPoint();
    m_dragging = true;
    m_dragButton = button;
    m_panning = m_panWithRight;
    if (button == Qt::RightButton && m_panning)
        startPan();
}

void DiagramCanvas::mouseMoveEvent(QMouseEvent* e)
{
    if (!hasPicture())
        return;
    const QPoint pos = e->position().toPoint();
    // Without a drag, a mouse move only serves the hover handling.
    if (!m_dragging) {
        hover(pos);
        return;
    }
    if (m_dragButton == Qt::LeftButton) {
        autoScroll(pos);
        m_current = pos;
        m_rubberBand->showBand(QRect(m_press, m_current), QColor(QStringLiteral("#FFFF00")));
    } else if (m_panning) {
        // A picture at its fitted size is not moved; the position is still recorded.
        if (m_zoomed)
            panTo(pos);
        m_current = pos;
    } else {
        m_current = pos;
        m_rubberBand->showBand(QRect(m_press, m_current), QColor(QStringLiteral("#00FFFF")));
    }
}

void DiagramCanvas::leaveEvent(QEvent* e)
{
    SVGCanvas::leaveEvent(e);
    clearTooltip();
    leaveHover();
}

void DiagramCanvas::mouseReleaseEvent(QMouseEvent* e)
{
    // Done before the picture test, so a leftover tip goes away even when no picture is loaded.
    clearTooltip();
    if (!hasPicture())
        return;
    m_rubberBand->hideBand();
    releaseStarts();
    const QPoint release = e->position().toPoint();
    const Qt::MouseButton button = e->button();
    // The released button must be the one that began the drag. Any other release during a drag
    // matches no branch, yet the state below is still reset.
    if (!m_viewOnly && m_dragging && m_dragButton == Qt::LeftButton && button == Qt::LeftButton) {
        leftRelease(release);
    } else if (m_dragging && m_dragButton == Qt::RightButton && button == Qt::RightButton && !m_panning) {
        rightRelease(release);
        reportViewChange();
    } else if (m_viewOnly && !m_dragging) {
        m_clickInProgress = true;
        viewClick();
        m_clickInProgress = false;
    }
    releaseEnds();
    // Reset only after the release handlers have run, so they can still read the start of the
    // drag.
    m_press = m_current = QPoint();
    m_dragging = false;
    m_panning = false;
    m_dragButton = Qt::NoButton;
    // Sent after every release over a loaded picture, even when no drag took place.
    if (!m_viewOnly)
        if (SVGBook* b = book(); b && b->GetOwner())
            b->GetOwner()->interactionDone();
}

void DiagramCanvas::selectParts(const QStringList& keys, const std::function<void(const QString&)>& mark)
{
    SVGBook* b = book();
    if (!b)
        return;
    QStringList selected;
    for (const QString& key : keys) {
        // Passes over keys that the book already holds as selected and keys that occur twice in
        // the list.
        if (b->GetSelectionList().contains(key) || selected.contains(key))
            continue;
        const SVGElement* element = b->FindElement(key);
        if (!element || (element->kind() != SVGElement::PartNameCode && element->kind() != SVGElement::StandardPart))
            continue;
        // Only part name codes need the owner's consent, and any answer but 0 refuses that key.
        // The loop goes on, so a standard part later in the list can still be selected.
        if (element->kind() == SVGElement::PartNameCode && b->GetOwner()
            && b->GetOwner()->confirm(1, QString(), b->GetSelectCount()) != 0)
            continue;
        // Selected in the book before it is marked, so the mark callback finds the selection
        // already made.
        b->SelectElement(key, true);
        selected << key;
        mark(key);
    }
    // One report for the whole list, holding just the newly selected keys; it is sent even when
    // that list is empty.
    if (b->GetOwner())
        b->GetOwner()->keysSelected(1, selected);
}
