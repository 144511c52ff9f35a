/*
 * Forwards calls to the canvas, which starts out null and is created by the derived widgets.
 * Without one, commands do nothing and queries answer false or zero.
 */
#include "SVGWidget.h"

#include "SVGCanvas.h"

SVGWidget::SVGWidget(QWidget* parent) : QWidget(parent) {}

// The canvas and the scroll bars are children: Qt deletes them.
SVGWidget::~SVGWidget() = default;

void SVGWidget::postLoad(const QString& file)
{
    if (m_canvas)
        m_canvas->postLoad(file);
}

bool SVGWidget::canZoomIn() const { return m_canvas && m_canvas->canZoomIn(); }

bool SVGWidget::canZoomOut() const { return m_canvas && m_canvas->canZoomOut(); }

void SVGWidget::applySelectionMarks()
{
    if (m_canvas)
        m_canvas->applySelectionMarks();
}

void SVGWidget::setWeight()
{
    if (m_canvas)
        m_canvas->setWeight();
}

void SVGWidget::clearView()
{
    if (m_canvas)
        m_canvas->clearView();
}

// False means either that there is no canvas or that its export failed.
bool SVGWidget::createBitmap(const QString& file) { return m_canvas && m_canvas->createBitmap(file); }

int SVGWidget::currentScale() const { return m_canvas ? m_canvas->currentScale() : 0; }
