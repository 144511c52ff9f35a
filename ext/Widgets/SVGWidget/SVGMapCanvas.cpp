/*
 * Three canvases share the base's loading and differ in what they paint and what a click does, and
 * three widgets size them. The load event brings the file; painting asks the toolkit to draw the
 * view and falls back to a message when that fails. The map reports a clicked model position, the
 * static picture emits a bare signal, and the section index toggles a key on screen and in the
 * book. In the index, mouse moves choose the current layer and a press acts on that choice.
 */
#include "SVGMapCanvas.h"

#include "SVGBook.h"

#include <QMouseEvent>
#include <QPainter>
#include <QtDebug>
#include <cmath>
#include <new>

namespace {

// Marks of a chosen section or key: both highlight colours.
ZRDisplayAttributes highlightRecord(bool on)
{
    // Both pairs are set in the record even when on is false, so that applying it takes an
    // existing highlight away instead of leaving it.
    ZRDisplayAttributes r = zrDisplayRecord();
    zrSetPair(r, ZRMarkHighlight1, on, kSelectColour1);
    zrSetPair(r, ZRMarkHighlight2, on, kSelectColour2);
    return r;
}

ZRDisplayAttributes sectionRecord(bool selected)
{
    ZRDisplayAttributes r = highlightRecord(selected);
    // The flag bit makes the selected field count; a record with the bit set and selected 0 clears
    // the mark.
    r.flags |= ZRMarkSelected;
    r.selected = selected ? 1 : 0;
    return r;
}

} // namespace

// ---------------------------------------------------------------- the map

SVGMapCanvas::SVGMapCanvas(QWidget* parent) : SVGCanvas(parent)
{
    m_options.flags = ZR_OPTION_FIT_MODE;
    m_options.fitMode = 0;
    m_fitted = false;
    m_painted = false;
}

QRect SVGMapCanvas::modelRect()
{
    // Without a view the last known box is returned, or the empty starting rectangle if there
    // never was one.
    if (hasView())
        m_modelRect = viewBox();
    return m_modelRect;
}

void SVGMapCanvas::setMarkedRect(const QRect& r)
{
    // Ignored while nothing is loaded; the earlier rectangle then stays in place.
    if (!hasModelAndView())
        return;
    m_marked = r;
    update();
}

void SVGMapCanvas::customEvent(QEvent* e)
{
    if (e->type() != SVGLoadEvent::Type) {
        qDebug("Unknown customEvent");
        return;
    }
    // The result is not needed: a failed load leaves no view, and the next paint shows the message
    // for that.
    loadModel(static_cast<SVGLoadEvent*>(e)->file());
    m_fitted = false;
    update();
}

void SVGMapCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!hasView() || ZRUpdateView(m_hViewService, &painter) != 0) {
        m_painted = false;
        paintMessage(painter, QStringLiteral("No illust"));
        return;
    }
    m_painted = true;
    // Set only after a successful paint. resizeEvent() relies on it to know that the present view
    // has been drawn at the old size.
    m_fitted = true;
    ZRViewInfo info;
    // The visible size is divided by below, so an empty one ends the paint with the picture drawn
    // but no mark.
    if (!viewInfo(info, ZR_VIEWINFO_VISIBLE | ZR_VIEWINFO_CLIENT) || info.visibleWidth <= 0 || info.visibleHeight <= 0)
        return;
    // Pixels per model unit. With 200 client pixels for 1000 visible units the factor is 0.2: a
    // mark from 300 to 799, seen from visibleX 100, starts at pixel 40 and is 500 * 0.2 = 100
    // wide. The + 1 is there because QRect's right and bottom are inclusive.
    const float sx = info.clientWidth / info.visibleWidth;
    const float sy = info.clientHeight / info.visibleHeight;
    const QRect mark(int(std::lround((m_marked.left() - info.visibleX) * sx)),
                     int(std::lround((m_marked.top() - info.visibleY) * sy)),
                     int(std::lround((m_marked.right() - m_marked.left() + 1) * sx)),
                     int(std::lround((m_marked.bottom() - m_marked.top() + 1) * sy)));
    painter.setPen(Qt::black);
    painter.setBrush(QBrush(QColor(QStringLiteral("#40FF40")), Qt::DiagCrossPattern));
    painter.drawRect(mark);
}

void SVGMapCanvas::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Clearing m_fitted below means that further resizes do not rebuild the view again until a
    // paint has succeeded.
    if (m_fitted && hasModelAndView()) {
        // A new view fits the whole picture to the new size.
        destroyView();
        ZRView::create(m_model, this);
        m_fitted = false;
    }
}

void SVGMapCanvas::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::RightButton || !hasModelAndView())
        return;
    // Widget pixels are turned into model units here, so receivers need not know the map's scale.
    const QPoint p = toModel(e->position().toPoint());
    emit clickCenterPoint(p.x(), p.y());
}

// ------------------------------------------------------- the section index

SVGNakamokujiCanvas::SVGNakamokujiCanvas(QWidget* parent) : SVGCanvas(parent)
{
    m_options.flags = 0x1F9;
    m_options.fitMode = 0;
    m_options.highlightTextColor = 0x000000FF;
    m_options.highlightTextBackgroundColor = 0x0000FFFF;
    m_options.reverseTextColor = 0x00FFFFFF;
    m_options.reverseTextBackgroundColor = 0x00FF0000;
    m_options.highlightPathColor = 0x0000FFFF;
    m_options.highlightFillColor = 0x0000FF00;
}

bool SVGNakamokujiCanvas::toggleSelection()
{
    // False also stands for no layer under the pointer, not only for a section that was just
    // deselected.
    if (!m_currentLayer)
        return false;
    const QString key = m_currentLayer->key();
    SVGBook* b = book();
    // Key and state are read before the writes: the flag is about to change, and releaseCurrent()
    // gives up the layer further down.
    const bool selected = m_currentLayer->isSelected();
    m_currentLayer->writeFlag(ZRMarkSelected, !selected);
    m_currentLayer->writePair(ZRMarkHighlight1, !selected, kSelectColour1);
    m_currentLayer->writePair(ZRMarkHighlight2, !selected, kSelectColour2);
    if (b) {
        // The book keeps the selection beyond this view; applySelectionMarks() reads it back after
        // the next load.
        if (selected)
            b->RemoveKey(key);
        else
            b->AddKey(key);
    }
    // This step goes by key, not by layer, so it is not limited to the element under the pointer.
    applyToKey(key, sectionRecord(!selected));
    releaseCurrent();
    invalidate();
    return !selected;
}

QRect SVGNakamokujiCanvas::modelRect()
{
    if (hasView())
        m_modelRect = viewBox();
    return m_modelRect;
}

void SVGNakamokujiCanvas::applySelectionMarks()
{
    SVGBook* b = book();
    // With null for the others, this call adds marks and removes none.
    if (b && hasView())
        markKeys(b->GetSelectionMap(), sectionRecord(true), nullptr);
}

void SVGNakamokujiCanvas::setWeight() { qDebug("SVGNakamokujiCanvas::setWeight()"); }

void SVGNakamokujiCanvas::clearView()
{
    // The model goes as well as the view, so until the next load the canvas paints either white or
    // the message.
    m_painted = false;
    m_fitted = false;
    releaseModel();
    update();
}

void SVGNakamokujiCanvas::customEvent(QEvent* e)
{
    if (e->type() != SVGLoadEvent::Type) {
        qDebug("Unknown customEvent");
        return;
    }
    loadAndMark(static_cast<SVGLoadEvent*>(e)->file());
}

void SVGNakamokujiCanvas::paintEvent(QPaintEvent*)
{
    qDebug("################# paintEvent ##########################");
    QPainter painter(this);
    SVGBook* b = book();
    // The index is tested before GetPage() is called with it. No current page gives a plain white
    // canvas, while a page whose drawing fails gives the message.
    const bool page = b && b->GetCurrentPage() >= 0 && b->GetPage(b->GetCurrentPage());
    if (!page) {
        m_painted = false;
        painter.fillRect(rect(), Qt::white);
        return;
    }
    if (hasView() && ZRUpdateView(m_hViewService, &painter) == 0) {
        m_painted = true;
    } else {
        m_painted = false;
        paintMessage(painter, QStringLiteral("No illust"), 14);
    }
}

void SVGNakamokujiCanvas::mousePressEvent(QMouseEvent*)
{
    // Any button toggles, and the press position is not used: the layer is the one the last mouse
    // move selected.
    if (hasModelAndView())
        toggleSelection();
}

void SVGNakamokujiCanvas::mouseMoveEvent(QMouseEvent* e)
{
    // Arrives without a pressed button too, because the base constructor turns mouse tracking on.
    if (hasModelAndView())
        selectAt(e->position().toPoint());
}

// ------------------------------------------------------ the static picture

SVGStaticCanvas::SVGStaticCanvas(QWidget* parent) : SVGCanvas(parent)
{
    m_options = svgDiagramOptions(0);
}

void SVGStaticCanvas::loadNow(const QString& file)
{
    // The handler is called directly with an event on the stack, which bypasses the queue. Such an
    // event must not be posted, since the queue would delete it.
    SVGLoadEvent e(file);
    customEvent(&e);
}

void SVGStaticCanvas::markKeys(const QStringList& keys)
{
    if (!hasView())
        return;
    const SVGKeySet set(keys.cbegin(), keys.cend());
    // Everything outside the set is switched off, so calls do not add up: after A and then B, only
    // B is highlighted.
    const ZRDisplayAttributes off = highlightRecord(false);
    SVGCanvas::markKeys(set, highlightRecord(true), &off);
}

void SVGStaticCanvas::customEvent(QEvent* e)
{
    if (e->type() != SVGLoadEvent::Type) {
        qDebug("Unknown customEvent");
        return;
    }
    qDebug("##### SVGStaticCanvas::customEvent width[%d], height[%d]", width(), height());
    loadModel(static_cast<SVGLoadEvent*>(e)->file());
    // Unlike loadAndMark(), this clears the flag after a failed load as well, and logs no warning.
    m_fitted = false;
    applySelectionMarks();
    setWeight();
    update();
}

void SVGStaticCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const SVGWidget* w = svgWidget();
    // The widget's no-data flag is tested first, so the message appears even while a view of an
    // earlier picture still exists.
    if ((w && w->isNoData()) || !hasView() || ZRUpdateView(m_hViewService, &painter) != 0) {
        m_painted = false;
        paintMessage(painter, QStringLiteral("No illust"));
        return;
    }
    m_painted = true;
}

void SVGStaticCanvas::mousePressEvent(QMouseEvent*)
{
    // An empty picture stays silent when clicked.
    if (hasModelAndView())
        emit onClickSelect();
}

// ------------------------------------------------------------------ widgets

namespace {

void paletteBackground(QWidget* w)
{
    w->setAutoFillBackground(true);
}

} // namespace

SVGMapWidget::SVGMapWidget(QWidget* parent) : SVGWidget(parent)
{
    paletteBackground(this);
    // The nothrow form gives null when memory runs out, which is why later uses test m_canvas.
    m_canvas = new (std::nothrow) SVGMapCanvas(this);
}

void SVGMapWidget::setMarkedRect(const QRect& r)
{
    // map() casts without a check; that holds because this class's constructor creates an
    // SVGMapCanvas.
    if (m_canvas)
        map()->setMarkedRect(r);
}

void SVGMapWidget::resizeEvent(QResizeEvent* e)
{
    SVGWidget::resizeEvent(e);
    // No layout manages the canvas, so it has to follow the widget's size by hand.
    if (m_canvas)
        m_canvas->resize(size());
}

SVGNakamokujiWidget::SVGNakamokujiWidget(QWidget* parent) : SVGWidget(parent)
{
    paletteBackground(this);
    m_canvas = new (std::nothrow) SVGNakamokujiCanvas(this);
    // A first size taken from the parent; resizeEvent() later replaces it with one based on the
    // widget itself.
    if (m_canvas && parent)
        m_canvas->resize(std::max(0, parent->width() - 20), std::max(0, parent->height() - 20));
}

void SVGNakamokujiWidget::resizeEvent(QResizeEvent* e)
{
    SVGWidget::resizeEvent(e);
    // Leaves 10 pixels free on each side: 300 by 200 gives a canvas of 280 by 180. A widget only
    // 15 wide gives 0 and not -5.
    if (m_canvas)
        m_canvas->setGeometry(10, 10, std::max(0, width() - 20), std::max(0, height() - 20));
}

SVGStaticWidget::SVGStaticWidget(QWidget* parent) : SVGWidget(parent)
{
    paletteBackground(this);
    m_canvas = new (std::nothrow) SVGStaticCanvas(this);
    if (m_canvas)
        connect(m_canvas, &SVGCanvas::onClickSelect, this, &SVGWidget::onClickSelect);
}

void SVGStaticWidget::resizeEvent(QResizeEvent* e)
{
    SVGWidget::resizeEvent(e);
    if (m_canvas)
        m_canvas->resize(size());
}
