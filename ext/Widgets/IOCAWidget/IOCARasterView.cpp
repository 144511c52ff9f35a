/*
 * Loads a one-bit picture, keeps track of which part of it the owner widget shows, and draws that
 * part with its highlights into a back buffer. Changes of scale or centre go through recompute,
 * which derives margins and visible rectangle and marks the buffer dirty. Painting calls render
 * first, which redraws the buffer only when it is dirty or the owner's size has changed, and then
 * copies the wanted area from it. The converted and the reduced picture are kept between paints
 * and dropped when another picture is loaded.
 */
#include "IOCARasterView.h"

#include "AppSettings.h"
#include "EnvSettings.h"
#include "IOCAElement.h"

#include <QFile>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The file as a one-bit picture whose colour 0 is white, so that the parts
// QImage::copy adds outside the picture are blank.
QImage loadMono(const QString& file)
{
    QImage img(file);
    if (img.isNull())
        return img;
    img = img.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither | Qt::MonoOnly);
    // Flipping the bits and swapping the table together leave the look unchanged: a black pixel
    // with index 0 becomes index 1, which is now black.
    if (img.colorCount() == 2 && qGray(img.color(0)) < qGray(img.color(1))) {
        img.invertPixels();
        img.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    }
    return img;
}

// The one-bit picture reduced to the scale (below 1): a pixel is black when
// any picture pixel that falls into it is black, so that lines one pixel
// thin stay black and unbroken instead of fading into grey.
QImage reduceMono(const QImage& mono, double scale)
{
    // Rounded up so that a partly filled last column or row is kept: 1001 pixels at 0.5 give 501.
    const int w = std::max(1, int(std::ceil(mono.width() * scale)));
    const int h = std::max(1, int(std::ceil(mono.height() * scale)));
    QImage out(w, h, QImage::Format_RGB32);
    out.fill(Qt::white);
    // Picture colour index of black (loadMono makes it 1).
    const uint black = mono.colorCount() == 2 && qGray(mono.color(0)) < qGray(mono.color(1)) ? 0 : 1;
    // The target column of each picture column, worked out once instead of for every row. At scale
    // 0.25 columns 4 to 7 go to column 1.
    std::vector<int> column(size_t(mono.width()));
    for (int x = 0; x < mono.width(); ++x)
        column[size_t(x)] = std::min(w - 1, int(x * scale));
    // A byte of eight white pixels, which can be skipped whole because the target starts out
    // white.
    const uchar skip = black ? 0x00 : 0xff;
    for (int y = 0; y < mono.height(); ++y) {
        const uchar* line = mono.constScanLine(y);
        // Several picture rows may share a target row. Only black is ever written, so a later row
        // cannot wipe out a line drawn by an earlier one.
        auto* target = reinterpret_cast<QRgb*>(out.scanLine(std::min(h - 1, int(y * scale))));
        for (int x = 0; x < mono.width(); x += 8) {
            const uchar bits = line[x >> 3];
            if (bits == skip)
                continue;
            // The leftmost pixel is the highest bit of its byte. The width test keeps the padding
            // bits of the last byte out.
            for (int b = 0; b < 8 && x + b < mono.width(); ++b)
                if (((bits >> (7 - b)) & 1u) == black)
                    target[column[size_t(x + b)]] = qRgb(0, 0, 0);
        }
    }
    return out;
}

} // namespace

IOCARasterView::IOCARasterView(QWidget* owner) : m_owner(owner)
{
    m_selectionColour = appSettings().getValue(QStringLiteral("IOCA_RvTextBackgroundColor"), QStringLiteral("GUI"));
}

IOCARasterView::~IOCARasterView() = default;

QSize IOCARasterView::ownerSize() const
{
    return m_owner ? m_owner->size() : QSize();
}

QString IOCARasterView::selectionColour() const
{
    return m_selectionColour.isEmpty() ? QStringLiteral("#00FFFF") : m_selectionColour;
}

bool IOCARasterView::load(const char* file)
{
    if (!m_owner)
        return false;
    m_fileName = QFile::decodeName(file);
    QImage img = loadMono(m_fileName);
    // The highlighted area belongs to the previous picture, so its pointer must not be kept.
    m_current = nullptr;
    m_inset = 0;
    invalidate();
    if (img.width() == 0) {
        m_image = QImage();
        m_drawn = QImage();
        m_reduced = QImage();
        return false;
    }
    // A picture narrower than the canvas's aspect gets blank columns on both
    // sides, so that it keeps its place in the middle at every scale.
    const QSize canvas = ownerSize();
    if (canvas.width() > 0 && canvas.height() > 0) {
        // A picture of 600 by 600 on a canvas of 800 by 400 gives k = 1.5 and a widened width of
        // 1200, hence an inset of 300. The canvas size at load time decides this; a later resize
        // does not change the inset.
        const double k = double(img.height()) / canvas.height();
        const double widened = canvas.width() * k;
        if (double(img.width()) / canvas.width() < k) {
            m_inset = int((widened - img.width()) / 2);
            img = img.copy(-m_inset, 0, int(widened), img.height());
        }
    }
    m_image = img;
    // render compares only the scale of the reduced picture, so without this a new picture at the
    // same scale would be drawn with the old pixels.
    m_drawn = QImage();
    m_reduced = QImage();
    centreOnImage();
    return true;
}

// Unlike load, this also lets go of the selection list. Centre and visible rectangle keep their
// values until the next recompute.
void IOCARasterView::reset()
{
    m_drawn = QImage();
    m_reduced = QImage();
    m_fileName.clear();
    m_current = nullptr;
    m_selected = nullptr;
    m_image = QImage();
    m_marginX = m_marginY = 0;
    m_inset = 0;
    m_scale = 1.0;
    invalidate();
}

void IOCARasterView::setScale(double scale)
{
    // The scale is used as a divisor, so zero and negative values are refused. The centre stays,
    // so zooming holds the image point in the middle of the canvas.
    if (scale <= 0)
        return;
    m_scale = scale;
    recompute();
}

void IOCARasterView::setCentreX(int left)
{
    if (left < 0)
        return;
    // The edge is stored as a centre: left 100 on a canvas 800 wide at scale 2 gives 100 + 200 =
    // 300, from which recompute gets back to 100.
    m_centreX = int(left + ownerSize().width() * 0.5 / m_scale);
    recompute();
}

void IOCARasterView::setCentreY(int top)
{
    if (top < 0)
        return;
    m_centreY = int(top + ownerSize().height() * 0.5 / m_scale);
    recompute();
}

void IOCARasterView::centreOnImage()
{
    m_centreX = m_image.width() / 2;
    m_centreY = m_image.height() / 2;
    recompute();
}

QSize IOCARasterView::scaledSize() const
{
    return QSize(int(m_image.width() * m_scale), int(m_image.height() * m_scale));
}

QPoint IOCARasterView::scaledMargins() const
{
    return QPoint(int(m_marginX * m_scale), int(m_marginY * m_scale));
}

void IOCARasterView::recompute()
{
    const QSize canvas = ownerSize();
    const double sw = m_image.width() * m_scale;
    const double sh = m_image.height() * m_scale;
    // Margins are kept in image pixels. A picture 300 wide at scale 2 on a canvas of 800 leaves
    // 100 canvas pixels on each side, stored as 50.
    m_marginX = sw < canvas.width() ? int(int((canvas.width() - sw) / 2) / m_scale) : 0;
    m_marginY = sh < canvas.height() ? int(int((canvas.height() - sh) / 2) / m_scale) : 0;
    // Half the canvas exactly: with an odd canvas size a halved integer
    // would cut the picture's first rows or columns (its frame) off.
    const int left = std::max(0, int(m_centreX - canvas.width() * 0.5 / m_scale));
    const int top = std::max(0, int(m_centreY - canvas.height() * 0.5 / m_scale));
    m_visible = QRect(left, top, int(std::ceil(canvas.width() / m_scale)), int(std::ceil(canvas.height() / m_scale)));
    invalidate();
}

// Setting the same area again leaves the buffer valid, so mouse moves within one area cost no
// redraw.
void IOCARasterView::setCurrent(IOCAElement* area)
{
    if (m_current != area)
        invalidate();
    m_current = area;
}

// The list is not copied: it must outlive its use here. After changing its contents, call this
// again, since the change alone does not mark the buffer dirty.
void IOCARasterView::setSelected(const QVector<IOCAElement*>* selected)
{
    m_selected = selected;
    invalidate();
}

// At scale 2 without margins, with visible left 100 and inset 30, canvas x 50 becomes 50 / 2 + 100
// - 30 = 95. toCanvas reverses it: (95 + 30 - 100) * 2 = 50.
QPoint IOCARasterView::toImage(const QPoint& p, bool withInset) const
{
    const QPoint m = scaledMargins();
    return QPoint(int((p.x() - m.x()) / m_scale + m_visible.left() - (withInset ? m_inset : 0)),
                  int((p.y() - m.y()) / m_scale + m_visible.top()));
}

QPoint IOCARasterView::toCanvas(const QPoint& p) const
{
    const QPoint m = scaledMargins();
    return QPoint(int((p.x() + m_inset - m_visible.left()) * m_scale + m.x()),
                  int((p.y() - m_visible.top()) * m_scale + m.y()));
}

QRect IOCARasterView::canvasRect(const IOCAElement& area) const
{
    const QRect& r = area.rect();
    // An area 20 wide starting at x 10 is taken from 9 with width 22, which is 44 canvas pixels at
    // scale 2.
    const QPoint topLeft = toCanvas(r.topLeft() - QPoint(1, 1));
    return QRect(topLeft, QSize(int(std::ceil((r.width() + 2) * m_scale)), int(std::ceil((r.height() + 2) * m_scale))));
}

bool IOCARasterView::render()
{
    if (m_image.isNull() || !m_owner)
        return false;
    const QSize canvas = ownerSize();
    // The buffer only grows, so shrinking the canvas allocates nothing. A new buffer has undefined
    // contents and must be drawn even if nothing else changed.
    const QSize wanted = m_back.size().expandedTo(canvas);
    if (m_back.size() != wanted) {
        m_back = QImage(wanted, QImage::Format_RGB32);
        m_dirty = true;
    }
    if (!m_dirty && m_renderedFor == canvas)
        return true;
    m_back.fill(Qt::white);

    QPainter p(&m_back);
    if (m_scale < 1.0) {
        // Reduced once per scale; placed where the scaled picture would lie.
        if (m_reduced.isNull() || m_reducedScale != m_scale) {
            m_reduced = reduceMono(m_image, m_scale);
            m_reducedScale = m_scale;
        }
        // The position is rounded to whole canvas pixels and the painter is still unscaled, so the
        // thin lines are copied without being smoothed.
        p.drawImage(QPointF(std::round((m_marginX - m_visible.left()) * m_scale),
                            std::round((m_marginY - m_visible.top()) * m_scale)),
                    m_reduced);
        // Set only after the reduced picture is drawn, which is already in canvas size; the
        // highlights below are given in image pixels.
        p.scale(m_scale, m_scale);
    } else {
        p.scale(m_scale, m_scale);
        // Source and target have the same size in image pixels, so the painter's scale alone does
        // the enlarging.
        const int w = std::max(m_visible.width(), int(std::ceil(canvas.width() / m_scale)) + 1);
        const int h = std::max(m_visible.height(), int(std::ceil(canvas.height() / m_scale)) + 1);
        if (m_drawn.isNull())
            m_drawn = m_image.convertToFormat(QImage::Format_RGB32);
        p.drawImage(QRectF(m_marginX, m_marginY, w, h), m_drawn, QRectF(m_visible.left(), m_visible.top(), w, h));
    }

    // Highlights are ANDed onto the picture: its black lines stay black.
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    p.setPen(Qt::NoPen);
    auto fill = [&](const IOCAElement* a, const QColor& colour) {
        const QRect& r = a->rect();
        p.fillRect(QRectF(m_marginX + r.left() + m_inset - m_visible.left() - 1, m_marginY + r.top() - m_visible.top() - 1,
                          r.width() + 2, r.height() + 2),
                   colour);
    };
    bool currentDone = false;
    if (m_selected) {
        // Hit areas are stored without the inset, so the left edge is moved back by it before
        // comparing.
        const QRect seen(QPoint(m_visible.left() - m_inset, m_visible.top()), m_visible.bottomRight());
        const QColor colour(selectionColour());
        for (const IOCAElement* a : *m_selected) {
            if (!a || !a->intersects(seen))
                continue;
            fill(a, colour);
            if (a == m_current)
                currentDone = true;
        }
    }
    // A selected area under the mouse keeps the selection colour alone. Filling it twice would AND
    // both colours: #00FFFF and #FFFF00 would give green, #00FF00.
    if (m_current && !currentDone)
        fill(m_current, QColor(QStringLiteral("#FFFF00")));
    p.end();
    m_dirty = false;
    m_renderedFor = canvas;
    return true;
}

bool IOCARasterView::paint(const QRect& area)
{
    if (!render())
        return false;
    QPainter p(m_owner);
    p.drawImage(area, m_back, area);
    return true;
}

bool IOCARasterView::paint(QPainter& painter, const QRect& area)
{
    if (!render())
        return false;
    // Source and target are the same rectangle, because the buffer is laid out in canvas
    // coordinates.
    painter.drawImage(area, m_back, area);
    return true;
}

bool IOCARasterView::paintAll()
{
    return paint(QRect(QPoint(0, 0), ownerSize()));
}

// The inset stays 0 here, so image points are directly pixels of the bitmap file.
bool IOCAMapView::load(const char* file)
{
    if (!m_owner)
        return false;
    m_fileName = QFile::decodeName(file);
    m_image = loadMono(m_fileName);
    m_drawn = QImage();
    m_reduced = QImage();
    invalidate();
    if (m_image.width() == 0) {
        m_image = QImage();
        return false;
    }
    centreOnImage();
    return true;
}
