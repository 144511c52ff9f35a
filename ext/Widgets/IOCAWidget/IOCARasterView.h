// The drawing of a raster picture (a one-bit bitmap work file) into its
// canvas: scale, the image point shown at the canvas centre, the margins
// when the scaled picture is smaller than the canvas, and the highlighted
// hit areas (hover in yellow, selection in the selection colour), AND-filled
// so that the black lines stay visible.
//
// Coordinates are pixels of the image unless said otherwise. The exploded-
// diagram canvases widen a tall picture to the canvas's aspect ratio by
// blank columns on both sides; the number of columns on the left is the
// inset, which hit areas (stored in pixels of the bitmap file) are shifted by.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

class IOCAElement;
class QPainter;
class QWidget;

class IOCARasterView {
public:
    explicit IOCARasterView(QWidget* owner);
    virtual ~IOCARasterView();
    IOCARasterView(const IOCARasterView&) = delete;
    IOCARasterView& operator=(const IOCARasterView&) = delete;

    // Loads the bitmap file as a one-bit picture and centres it. False
    // without owner or when the file gives no picture.
    virtual bool load(const char* file);

    void reset();
    bool hasImage() const { return !m_image.isNull(); }
    const QString& fileName() const { return m_fileName; }

    void setScale(double scale);
    double scale() const { return m_scale; }
    // The left (top) edge of the visible part; negative values are ignored.
    void setCentreX(int left);
    void setCentreY(int top);
    QPoint centre() const { return QPoint(m_centreX, m_centreY); }
    void centreOnImage();

    QSize imageSize() const { return m_image.size(); }
    QSize scaledSize() const;
    QPoint visibleOrigin() const { return m_visible.topLeft(); }
    const QRect& visibleRect() const { return m_visible; }
    QPoint margins() const { return QPoint(m_marginX, m_marginY); }
    QPoint scaledMargins() const;
    int inset() const { return m_inset; }

    void setCurrent(IOCAElement* area);
    void clearCurrent() { setCurrent(nullptr); }
    IOCAElement* current() const { return m_current; }
    void setSelected(const QVector<IOCAElement*>* selected);
    // "" in the setting gives "#00FFFF".
    QString selectionColour() const;

    // Canvas point to image point; withInset subtracts the inset (hit
    // areas), without it the point is one of the widened picture.
    QPoint toImage(const QPoint& canvasPoint, bool withInset = true) const;
    QPoint toCanvas(const QPoint& imagePoint) const;
    // The canvas rectangle of a hit area (its highlight, one image pixel
    // larger on every side).
    QRect canvasRect(const IOCAElement& area) const;

    // Paints the area of the owner (inside its paint event) from the back
    // buffer; false without picture or owner.
    bool paint(const QRect& area);
    bool paintAll();
    // The same through a painter the caller holds on the owner.
    bool paint(QPainter& painter, const QRect& area);
    // Brings the back buffer up to date; false without picture or owner.
    bool render();
    const QImage& backBuffer() const { return m_back; }
    const QImage& image() const { return m_image; }

protected:
    // Margins and visible rectangle from scale, centre and owner size.
    void recompute();
    void invalidate() { m_dirty = true; }
    QSize ownerSize() const;

    QWidget* m_owner;
    IOCAElement* m_current = nullptr;
    const QVector<IOCAElement*>* m_selected = nullptr;
    QString m_fileName;
    QImage m_image;
    QImage m_back;
    QImage m_drawn;   // the picture in the back buffer's format, made at the first paint
    QImage m_reduced;   // the picture reduced to m_reducedScale (scales below 1)
    double m_reducedScale = 0;
    double m_scale = 1.0;
    int m_centreX = 0;
    int m_centreY = 0;
    QRect m_visible = QRect(0, 0, -1, -1);
    int m_marginX = 0;
    int m_marginY = 0;
    int m_inset = 0;
    QString m_selectionColour;

private:
    bool m_dirty = true;
    QSize m_renderedFor;
};

// The overview map's drawing: the bare picture, never widened.
class IOCAMapView : public IOCARasterView {
public:
    explicit IOCAMapView(QWidget* owner) : IOCARasterView(owner) {}
    bool load(const char* file) override;
};
