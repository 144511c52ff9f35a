// ScaledImage: a label that shows an image file scaled to its own size.
//
// The scaling waits: every load starts a 100 ms timer whose ticks count up
// a counter that is never reset; past 10 ticks the image is scaled to the
// label less 3 pixels each way (aspect ratio kept) and shown. The first
// image thus appears after about 1.2 s, later ones after one tick. The
// image never greys out.
#pragma once

#include <QImage>
#include <QLabel>
#include <QPixmap>

class QTimer;

class ScaledImage : public QLabel {
    Q_OBJECT
public:
    explicit ScaledImage(QWidget* parent = nullptr, const char* name = nullptr);
    ~ScaledImage() override;

    // Loads the file ("\" read as "/", format by content) and starts the
    // deferred scaling; false when it does not load.
    bool setImage(QString path, int alignment);
    // The image never greys out.
    void setEnabled(bool) {}

    const QImage& image() const { return m_image; }
    int ticks() const { return m_ticks; }
    bool scaling() const;

public slots:
    // One tick of the deferred scaling.
    void timerEvent();

protected:
    using QLabel::timerEvent;
    void changeEvent(QEvent* event) override;

private:
    QPixmap m_pixmap;
    QImage m_image;
    QImage m_scaled;
    QTimer* m_timer = nullptr;
    int m_ticks = 0;
};
