/*
 * Shows a picture or a text in a scroll area and fits it again after a resize. The label's text
 * decides the mode: while it is not empty, fitContents() treats the view as a text view, otherwise
 * it rescales m_image through showPicture(). Resizes only start the timer, and the fitting itself
 * runs from timeout().
 */
#include "ScrollView.h"

#include "Paths.h"

#include <QDebug>
#include <QEvent>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>

ScrollView::ScrollView(QWidget* parent, const char* name) : QScrollArea(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    if (parent) {
        m_viewLayout = parent->layout();
        if (!m_viewLayout) {
            auto* grid = new QGridLayout(parent);
            grid->setContentsMargins(0, 0, 0, 0);
            m_viewLayout = grid;
            m_ownLayout = true;
        }
        m_viewLayout->addWidget(this);
    }
    m_label = new QLabel(this);
    m_label->setAlignment(Qt::AlignCenter);
    setWidget(m_label);
    setAlignment(Qt::AlignCenter);
    m_image = new QImage;
    m_picture = new QPixmap;
    // Created without a parent, so the destructor has to delete it.
    m_rescaleTimer = new QTimer;
    m_rescaleTimer->setSingleShot(true);
    connect(m_rescaleTimer, &QTimer::timeout, this, &ScrollView::timeout);
    keepEnabledLook();
    qDebug("cstrct");
}

ScrollView::~ScrollView()
{
    // The parent's own layout stays with the parent; the one the view made
    // goes with it (unless the parent deleted it already).
    if (m_ownLayout && m_viewLayout)
        delete m_viewLayout.data();
    m_viewLayout = nullptr;
    delete m_rescaleTimer;
    delete m_picture;
    delete m_image;
}

bool ScrollView::setImageFile(const QString& file)
{
    m_imageFile = file;
    // Also empties the label's text, which switches fitContents() from text to picture. If the
    // load then fails, the label stays blank.
    m_label->clear();
    if (!m_image->load(kaldor::resolvePath(file)))
        return false;
    qDebug("width:%d height:%d", width(), height());
    return true;
}

void ScrollView::setText(const QString& text)
{
    m_label->setText(text);
    m_label->adjustSize();
}

void ScrollView::showPicture(const QSize& box, int exactHeight)
{
    *m_image = m_image->scaled(box, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    qDebug("rescaled : width:%d height:%d", m_image->width(), m_image->height());
    // Scaling by expanding makes one side match the box and the other at least as long. For a 400
    // x 300 box, an 800 x 400 image becomes 600 x 300, so the height matches and the horizontal
    // bar is shown; a 400 x 800 image stays as it is and gets the vertical bar.
    if (m_image->height() == exactHeight) {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else {
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    }
    *m_picture = QPixmap::fromImage(*m_image);
    m_label->setMinimumSize(0, 0);
    m_label->setPixmap(*m_picture);
    m_label->resize(m_picture->size());
}

bool ScrollView::loadScaled(const QString& file)
{
    if (!setImageFile(file))
        return false;
    showPicture(size(), height());
    return true;
}

void ScrollView::timeout()
{
    // Skips a single re-fit: the flag clears itself, so the next timeout fits again.
    if (m_skipNextTimeout) {
        m_skipNextTimeout = false;
        qDebug("ignore...");
        return;
    }
    m_fitting = true;
    fitContents();
    m_fitting = false;
    m_rescaleTimer->stop();
}

void ScrollView::fitContents()
{
    qDebug().noquote() << "text:" + m_label->text();
    if (!m_label->text().isEmpty()) {
        qDebug("textmode");
        m_label->setMinimumSize(width(), height());
        m_label->resize(width(), height());
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    } else if (!m_imageFile.isEmpty() && !m_image->isNull()) {
        qDebug("width:%d height:%d", width(), height());
        showPicture(QSize(width() - 20, height() - 20), height() - 20);
    }
}

void ScrollView::resizeEvent(QResizeEvent* event)
{
    qDebug("resizeEvt");
    QScrollArea::resizeEvent(event);
    // The viewport resize that the re-fit's new scroll bars cause (it
    // arrives while the re-fit runs) is not answered by another re-fit.
    if (m_fitting)
        return;
    m_rescaleTimer->start(200);
}

void ScrollView::keepEnabledLook()
{
    QPalette p = palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        // Copies the active brushes over the disabled ones, so a disabled parent does not change
        // the look. It is a snapshot of the palette at construction.
        const auto r = QPalette::ColorRole(role);
        p.setBrush(QPalette::Disabled, r, p.brush(QPalette::Active, r));
    }
    setPalette(p);
    m_label->setPalette(p);
}

void ScrollView::changeEvent(QEvent* event)
{
    QScrollArea::changeEvent(event);
    // Qt sets WA_ForceDisabled when the widget itself was disabled, not when only a parent was, so
    // a parent's state is left alone. The qualified call is needed because
    // ScrollView::setEnabled() does nothing.
    if (event->type() == QEvent::EnabledChange && testAttribute(Qt::WA_ForceDisabled))
        QWidget::setEnabled(true);
}
