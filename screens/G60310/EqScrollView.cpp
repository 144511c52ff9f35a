/*
 * Fits a picture or a text into a scroll view. timeout() runs fitContents(), which measures the
 * picture, picks the scroll bars it needs and sizes the label to suit. The skip flag is set after
 * each such run, so that the next timeout does nothing but clear it.
 */
#include "EqScrollView.h"

#include "Paths.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

EqScrollView::EqScrollView(QWidget* parent, const char* name) : ScrollView(parent, name) {}

void EqScrollView::timeout()
{
    // The run after a completed layout step only clears the flag.
    if (skip) {
        skip = false;
        return;
    }
    fitContents();
    m_rescaleTimer->stop();
    skip = true;
}

void EqScrollView::fitContents()
{
    const int w = width(), h = height();
    setLineWidth(0);
    m_label->setAutoFillBackground(true);
    m_label->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
    if (!m_label->text().isEmpty()) {
        m_label->setMinimumSize(w, h);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return;
    }
    if (m_imageFile.isEmpty())
        return;
    QImage picture;
    if (!picture.load(kaldor::resolvePath(m_imageFile)))
        return;
    const int pw = picture.width(), ph = picture.height();
    int labelW = w, labelH = h, hBar = 0, vBar = 0;
    bool horizontal = false, vertical = false;
    if (pw > w) {
        horizontal = true;
        labelW = pw;
        hBar = kBar;
    }
    // A horizontal bar takes kBar off the height. In an 800 x 600 view a 1000 x 590 picture gets
    // both bars, since 590 > 600 - 16.
    if (ph > h - hBar) {
        vertical = true;
        labelH = ph;
        vBar = kBar;
    }
    // The width is tested again because a vertical bar narrows the view: 790 fits in 800 but not
    // in 784.
    if (pw > w - vBar) {
        horizontal = true;
        labelW = pw;
    }
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    if (horizontal)
        labelH -= kBar;
    if (vertical)
        labelW -= kBar;
    *m_image = picture;
    *m_picture = QPixmap::fromImage(picture);
    m_label->setMinimumSize(labelW, labelH);
    m_label->resize(labelW, labelH);
    m_label->setPixmap(*m_picture);
}
