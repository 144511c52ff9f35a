/*
 * Draws the whole picture reduced to the widget's size and hatches the part marked by
 * setMarkedRect. A load arrives as a posted event and only reads the file; the scale is worked out
 * in paintEvent, where the current size is known. toImage and toMap convert with that scale, so a
 * click is translated at the scale last painted.
 */
#include "IOCAMapCanvas.h"

#include "IOCARasterView.h"

#include <QCoreApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

IOCAMapCanvas::IOCAMapCanvas(QWidget* parent) : SVGCanvas(parent)
{
    m_fitted = false;
    m_painted = false;
    m_view = new IOCAMapView(this);
}

IOCAMapCanvas::~IOCAMapCanvas()
{
    // The view is not a QObject, so making it with this as owner does not have Qt delete it.
    delete m_view;
}

// The file is read later, from the event loop, which also takes ownership of the event.
void IOCAMapCanvas::postLoad(const QString& file)
{
    if (m_view)
        QCoreApplication::postEvent(this, new SVGLoadEvent(file));
}

void IOCAMapCanvas::customEvent(QEvent* event)
{
    if (event->type() != SVGLoadEvent::Type) {
        qDebug("Unknown customEvent");
        return;
    }
    m_loaded = true;
    m_fileName = static_cast<SVGLoadEvent*>(event)->file();
    m_view->load(QFile::encodeName(m_fileName).constData());
    // The next marked rectangle of the big canvas repaints the map.
    m_fitted = false;
    qDebug("%d,%d", width(), height());
}

void IOCAMapCanvas::setMarkedRect(const QRect& rect)
{
    if (!m_view)
        return;
    m_marked = rect;
    update();
}

// Blank space left of and above the picture, in map pixels: a picture 150 wide on a map 200 wide
// gets 25. A side that fills the map gets 0.
QPoint IOCAMapCanvas::margins() const
{
    const QSize scaled = m_view->scaledSize();
    return QPoint(scaled.width() < width() ? int((width() - scaled.width()) * 0.5) : 0,
                  scaled.height() < height() ? int((height() - scaled.height()) * 0.5) : 0);
}

// With scale 0.25, margin 20 and origin 0, map x 70 becomes (70 - 20) / 0.25 = 200; toMap turns
// 200 back into 70.
QPoint IOCAMapCanvas::toImage(const QPoint& p) const
{
    const QPoint m = margins();
    const QPoint o = m_view->visibleOrigin();
    return QPoint(int((p.x() - m.x()) / m_scale + o.x()), int((p.y() - m.y()) / m_scale + o.y()));
}

QPoint IOCAMapCanvas::toMap(const QPoint& p) const
{
    const QPoint m = margins();
    const QPoint o = m_view->visibleOrigin();
    return QPoint(int((p.x() - o.x()) * m_scale + m.x()), int((p.y() - o.y()) * m_scale + m.y()));
}

void IOCAMapCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::RightButton || !m_view)
        return;
    const QPoint p = toImage(event->position().toPoint());
    emit clickCenterPoint(p.x(), p.y());
}

void IOCAMapCanvas::paintEvent(QPaintEvent*)
{
    if (!m_view)
        return;
    QPainter p(this);
    if (!m_view->hasImage()) {
        QFont f = font();
        f.setWeight(QFont::Bold);
        p.fillRect(rect(), Qt::white);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("No illust"));
        return;
    }
    // The scale follows the map's size: the whole picture fits.
    const QSize image = m_view->imageSize();
    // The smaller ratio wins: a map of 200 by 150 showing 1000 by 1000 pixels takes 0.15, not 0.2.
    // Comparing exactly is enough below, because unchanged sizes give the same value again.
    const double fit = std::min(double(width()) / image.width(), double(height()) / image.height());
    if (!m_fitted || !m_loaded || m_scale != fit) {
        m_scale = fit;
        m_view->setScale(fit);
        m_fitted = true;
    }
    m_painted = m_view->paint(p, rect());

    const QPoint topLeft = toMap(m_marked.topLeft());
    // Rounded up, so that a small marked part still covers at least one pixel. The initial
    // rectangle has width and height -1, which gives 0 or less here, and nothing is drawn until a
    // part has been marked.
    const int w = int(std::ceil((m_marked.right() - m_marked.left() + 1) * m_scale));
    const int h = int(std::ceil((m_marked.bottom() - m_marked.top() + 1) * m_scale));
    p.setPen(Qt::black);
    p.setBrush(QBrush(QColor(QStringLiteral("#40FF40")), Qt::DiagCrossPattern));
    if (w > 0 && h > 0)
        p.drawRect(QRect(topLeft, QSize(w, h)));
}

IOCAMapWidget::IOCAMapWidget(QWidget* parent) : SVGWidget(parent)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Window));
    setPalette(pal);
    setAutoFillBackground(true);
    m_canvas = new IOCAMapCanvas(this);
    m_canvas->setObjectName(QStringLiteral("_NOBG"));
}

void IOCAMapWidget::postLoad(const QString& file)
{
    if (m_canvas)
        m_canvas->postLoad(file);
}

void IOCAMapWidget::setMarkedRect(const QRect& rect)
{
    if (auto* c = qobject_cast<IOCAMapCanvas*>(m_canvas))
        c->setMarkedRect(rect);
}

void IOCAMapWidget::resizeEvent(QResizeEvent* event)
{
    if (m_canvas)
        m_canvas->resize(event->size());
}
