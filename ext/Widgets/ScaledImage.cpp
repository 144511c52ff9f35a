/*
 * Loads an image file and shows it scaled a little later, driven by a repeating timer. setImage()
 * keeps the full-size image and starts the timer; timerEvent() reads the label's size only when it
 * scales, so a layout done in between is taken into account. A later resize does not scale the
 * image again.
 */
#include "ScaledImage.h"

#include "PictureLook.h"

#include <Paths.h>

#include <QDebug>
#include <QEvent>
#include <QImageReader>
#include <QTimer>

ScaledImage::ScaledImage(QWidget* parent, const char* name) : QLabel(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setAlignment(Qt::AlignCenter);
    setScaledContents(false);
    m_timer = new QTimer;
    connect(m_timer, &QTimer::timeout, this, qOverload<>(&ScaledImage::timerEvent));
    PictureLook::keepEnabledLook(this);
}

ScaledImage::~ScaledImage()
{
    delete m_timer;
}

bool ScaledImage::scaling() const
{
    return m_timer->isActive();
}

bool ScaledImage::setImage(QString path, int alignment)
{
    setAlignment(Qt::Alignment(alignment));
    // Stopped before loading, so after a failed load the previous picture stays and no scaling is
    // pending.
    m_timer->stop();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString file = kaldor::resolvePath(path);
    QImageReader reader(file);
    QImage loaded = reader.read();
    if (loaded.isNull()) {
        qDebug("ERROR : ScaledImage::setImage : cannot load image %s ( format : %s )", qPrintable(path),
               QImageReader::imageFormat(file).constData());
        return false;
    }
    m_image = loaded;
    if (!m_image.isNull()) {
        if (!m_timer->isActive())
            m_timer->start(100);
        // From 0 the counter drops to -1 and needs 12 ticks to reach 11; after that a load takes
        // it from 11 to 10, and one tick is enough.
        --m_ticks;
    }
    return true;
}

void ScaledImage::timerEvent()
{
    ++m_ticks;
    if (m_ticks <= 10)
        return;
    m_timer->stop();
    m_scaled = m_image.scaled(width() - 3, height() - 3, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_pixmap = QPixmap::fromImage(m_scaled);
    setPixmap(m_pixmap);
}

void ScaledImage::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    PictureLook::stayEnabled(this, event);
}
