/*
 * Sets a drawing canvas beside two scroll bars and hands the calls it receives on to that canvas.
 * A concrete widget's constructor makes its canvas and passes it to setCanvas, which also creates
 * the bars. The forwarding methods test the canvas pointer first, so without a canvas they do
 * nothing. Bar movements skip these methods and reach the canvas's scroll slots by signal.
 */
#include "IOCABunkaizuWidget.h"

#include "IOCABunkaizuCanvas.h"
#include "IOCAMapCanvas.h"

#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>


IOCADiagramWidget::IOCADiagramWidget(QWidget* parent) : SVGWidget(parent)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
}

// Call this once, from the concrete widget's constructor: a second call would add another pair of
// bars. The bars are children of this widget, so Qt deletes them with it.
void IOCADiagramWidget::setCanvas(SVGCanvas* canvas)
{
    m_canvas = canvas;
    m_vBar = new QScrollBar(Qt::Vertical, this);
    m_hBar = new QScrollBar(Qt::Horizontal, this);
    m_vBar->setSingleStep(20);
    m_hBar->setSingleStep(20);
    m_vBar->setRange(0, 0);
    m_hBar->setRange(0, 0);
    // The first size comes from the parent, before any resize event has arrived; a parent of 800
    // by 600 gives a canvas of 784 by 584.
    const QWidget* p = parentWidget();
    if (p)
        m_canvas->resize(std::max(0, p->width() - 16), std::max(0, p->height() - 16));
    connect(m_vBar, &QScrollBar::valueChanged, m_canvas, &SVGCanvas::vScroll);
    connect(m_hBar, &QScrollBar::valueChanged, m_canvas, &SVGCanvas::hScroll);
}

void IOCADiagramWidget::resizeEvent(QResizeEvent* event)
{
    // At 800 by 600 the vertical bar starts at x 784 and the horizontal one at y 584, leaving a
    // free corner of 16 by 16.
    const int w = event->size().width();
    const int h = event->size().height();
    if (m_canvas)
        m_canvas->setGeometry(0, 0, std::max(0, w - 16), std::max(0, h - 16));
    if (m_vBar)
        m_vBar->setGeometry(w - 16, 0, 16, std::max(0, h - 16));
    if (m_hBar)
        m_hBar->setGeometry(0, h - 16, std::max(0, w - 16), 16);
}

void IOCADiagramWidget::postLoad(const QString& file)
{
    if (m_canvas)
        m_canvas->postLoad(file);
}

void IOCADiagramWidget::setMapSize(const QSize& size)
{
    if (m_canvas)
        m_canvas->setMapSize(size);
}

void IOCADiagramWidget::setShowMap(bool show)
{
    if (m_canvas)
        m_canvas->setShowMap(show);
}

bool IOCADiagramWidget::isShowMap() const
{
    return m_canvas && m_canvas->isShowMap();
}

void IOCADiagramWidget::hScroll(int value)
{
    if (m_canvas)
        m_canvas->hScroll(value);
}

void IOCADiagramWidget::vScroll(int value)
{
    if (m_canvas)
        m_canvas->vScroll(value);
}

void IOCADiagramWidget::zoomIn()
{
    if (m_canvas)
        m_canvas->zoomIn();
}

void IOCADiagramWidget::zoomOut()
{
    if (m_canvas)
        m_canvas->zoomOut();
}

void IOCADiagramWidget::zoomFit()
{
    if (m_canvas)
        m_canvas->zoomFit();
}

void IOCADiagramWidget::onChangeShowMap()
{
    if (m_canvas)
        m_canvas->setShowMap(!m_canvas->isShowMap());
}

IOCABunkaizuWidget::IOCABunkaizuWidget(QWidget* parent) : IOCADiagramWidget(parent)
{
    setCanvas(new IOCABunkaizuCanvas(this));
}

void IOCABunkaizuWidget::loadFile(const QString& file)
{
    if (m_canvas)
        m_canvas->loadFile(file);
}

IOCABunkaizuViewWidget::IOCABunkaizuViewWidget(QWidget* parent) : IOCADiagramWidget(parent)
{
    setCanvas(new IOCABunkaizuViewCanvas(this));
}
