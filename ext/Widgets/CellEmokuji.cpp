/*
 * Draws one selectable cell with a figure number, a scaled picture and a two-line name, and turns
 * mouse, key and focus events into signals. init builds the widgets and makes the cell the event
 * filter of itself and its labels, so a press on a label arrives in eventFilter like one on the
 * cell. setValue comes first in a refill: it clears the picture, which setImage or showNoIllust
 * then supplies, and stores the figure number without which setSelected does nothing. m_image
 * stays unscaled so that showImage can fit it again when the picture label is resized.
 */
#include "CellEmokuji.h"

#include "MiscUtil.h"
#include "PictureLook.h"
#include "ShellEnv.h"

#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmapCache>
#include <QVBoxLayout>

// Shared by all cells; a new width takes effect at the next setValue of a cell.
int CellEmokuji::s_domesticTextWidth = 0;
int CellEmokuji::s_otherTextWidth = 0;

CellEmokuji::CellEmokuji(QWidget* parent, const char* name, Qt::WindowFlags flags) : QWidget(parent, flags)
{
    init(name);
}

void CellEmokuji::init(const char* name)
{
    setObjectName(name ? QString::fromLatin1(name) : QStringLiteral("EmokujiCell"));
    setFocusPolicy(Qt::ClickFocus);
    const bool small = PictureLook::isSmallScreen();

    auto* cellLayout = new QVBoxLayout(this);
    cellLayout->setContentsMargins(0, 0, 0, 0);
    frame3 = new QFrame(this);
    frame3->setObjectName(QStringLiteral("frame3"));
    frame3->setFrameShape(QFrame::Box);
    frame3->setLineWidth(1);
    frame3->setMidLineWidth(0);
    frame3->setFixedSize(195, small ? 186 : 195);
    cellLayout->addWidget(frame3);
    frame3Layout = new QVBoxLayout(frame3);
    frame3Layout->setObjectName(QStringLiteral("frame3Layout"));
    frame3Layout->setContentsMargins(4, 4, 4, 4);
    frame3Layout->setSpacing(0);

    // The figure number and the two name lines keep the height their font
    // needs; the picture takes what the frame leaves them, at most its own
    // size.
    textLabel1 = new QLabel(frame3);
    textLabel1->setObjectName(QStringLiteral("textLabel1"));
    // This colour lasts until the first setSelected that takes effect, which paints white or
    // yellow.
    PictureLook::setBackground(textLabel1, QColor(247, 242, 233));
    textLabel1->setFrameShape(QFrame::Box);
    textLabel1->setScaledContents(false);
    textLabel1->setAlignment(Qt::AlignCenter);
    textLabel1->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    frame3Layout->addWidget(textLabel1);

    imgFrame = new QFrame(frame3);
    imgFrame->setObjectName(QStringLiteral("imgFrame"));
    imgFrame->setFrameShape(QFrame::NoFrame);
    imgFrame->setLineWidth(0);
    imgFrame->setMidLineWidth(0);
    imgFrame->setContentsMargins(0, 0, 0, 0);
    PictureLook::setBackground(imgFrame, Qt::white);
    const QSize pictureSize = small ? QSize(184, 123) : QSize(186, 131);
    // Ignored keeps the size hint of the contents out of the layout, so setting a pixmap cannot
    // change the room and set off another resize.
    imgFrame->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    imgFrame->setMinimumSize(1, 1);
    imgFrame->setMaximumSize(pictureSize);
    frame3Layout->addWidget(imgFrame, 1);
    imgFrameLayout = new QVBoxLayout(imgFrame);
    imgFrameLayout->setObjectName(QStringLiteral("imgFrameLayout"));
    imgFrameLayout->setContentsMargins(0, 0, 0, 0);
    imgFrameLayout->setSpacing(0);

    pixmapLabel1 = new QLabel(imgFrame);
    pixmapLabel1->setObjectName(QStringLiteral("pixmapLabel1"));
    pixmapLabel1->setFrameShape(QFrame::Box);
    pixmapLabel1->setLineWidth(0);
    pixmapLabel1->setMargin(0);
    pixmapLabel1->setAlignment(Qt::AlignCenter);
    pixmapLabel1->setScaledContents(false);
    pixmapLabel1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    pixmapLabel1->setMinimumSize(1, 1);
    pixmapLabel1->setMaximumSize(pictureSize);
    imgFrameLayout->addWidget(pixmapLabel1);

    textLabel2 = new QLabel(frame3);
    textLabel2->setObjectName(QStringLiteral("textLabel2"));
    PictureLook::setBackground(textLabel2, Qt::white);
    textLabel2->setFrameShape(QFrame::Box);
    textLabel2->setAlignment(Qt::AlignCenter);
    textLabel2->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    frame3Layout->addWidget(textLabel2);

    // frame3 shows the focus mark in its margin; off it takes the cell's
    // own background.
    frame3->setAutoFillBackground(true);
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(frame3), static_cast<QWidget*>(textLabel1),
                       static_cast<QWidget*>(pixmapLabel1), static_cast<QWidget*>(textLabel2)})
        PictureLook::keepEnabledLook(w);

    // The filter also sits on the cell itself, because keys and focus go to the cell while a press
    // can land on a label.
    installEventFilter(this);
    pixmapLabel1->installEventFilter(this);
    textLabel1->installEventFilter(this);
    textLabel2->installEventFilter(this);
}

void CellEmokuji::setTextWidth(int width)
{
    (ShellEnv::isDomesticPackage() ? s_domesticTextWidth : s_otherTextWidth) = width;
}

int CellEmokuji::textWidth()
{
    return ShellEnv::isDomesticPackage() ? s_domesticTextWidth : s_otherTextWidth;
}

bool CellEmokuji::setValue(const QString& imageKey, const QString& figureNumber, const QString& tooltip,
                           const QString& name)
{
    const bool domestic = ShellEnv::isDomesticPackage();
    const int width = domestic ? s_domesticTextWidth : s_otherTextWidth;
    const int lineLimit = domestic && ShellEnv::value(QStringLiteral("DataLANG"), QStringLiteral("ENVSET"))
                                              == QLatin1String("02")
                              ? 10
                              : 20;

    m_figureNumber = figureNumber;
    m_tooltip = tooltip;
    m_imageKey = imageKey;
    m_nameText = MiscUtil::fitToWidth(name, width);
    pixmapLabel1->clear();
    m_pixmap = QPixmap();
    m_image = QImage();
    // Shows only the first two and the last two characters: "0512" becomes "05-12".
    textLabel1->setText(figureNumber.isEmpty() ? QString()
                                               : figureNumber.left(2) + QLatin1Char('-') + figureNumber.right(2));
    // Both cases give two lines, so the label needs the same height from one entry to the next.
    // With a limit of 20, a name of 20 characters gets a second line holding one blank, and one of
    // 23 is split into 20 and 3.
    if (m_nameText.size() <= lineLimit)
        m_nameText += QStringLiteral("\n ");
    else
        m_nameText.insert(lineLimit, QLatin1Char('\n'));
    textLabel2->setText(m_nameText);
    textLabel2->setToolTip(QString());
    textLabel2->setToolTip(m_tooltip);
    return true;
}

void CellEmokuji::paintTexts()
{
    const QColor colour = m_selected ? QColor(Qt::yellow) : QColor(Qt::white);
    PictureLook::setBackground(textLabel1, colour);
    PictureLook::setBackground(textLabel2, colour);
}

void CellEmokuji::setSelected(bool selected)
{
    if (m_figureNumber.isEmpty())
        return;
    m_selected = selected;
    paintTexts();
    if (!selected && hasFocus())
        setFocusFrame(true);
}

void CellEmokuji::setImage(const QImage& image)
{
    if (image.isNull())
        return;
    m_image = image;
    showImage();
}

void CellEmokuji::showImage()
{
    if (m_image.isNull())
        return;
    // Within the picture's own box, and 10 pixels inside the room the
    // texts leave it.
    const QImage& image = m_image;
    // In a label of 186x131 the room is 176x121, just the box for a screen that is not small. If
    // the texts leave a height of only 100, the box shrinks to 176x90 and a 200x180 picture
    // becomes 100x90.
    const QSize room = pixmapLabel1->size() - QSize(10, 10);
    const QSize box = (PictureLook::isSmallScreen() ? QSize(154, 93) : QSize(176, 121)).boundedTo(room);
    if (box.isEmpty())
        return;
    // A picture is scaled once for all cells: the picture index shows the
    // same decoded pictures again on every refresh and every visit.
    const QString key = QStringLiteral("CellEmokuji:%1:%2x%3").arg(image.cacheKey()).arg(box.width()).arg(box.height());
    if (!QPixmapCache::find(key, &m_pixmap)) {
        m_pixmap = QPixmap::fromImage(image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        QPixmapCache::insert(key, m_pixmap);
    }
    pixmapLabel1->setPixmap(m_pixmap);
}

void CellEmokuji::showNoIllust()
{
    // Emptied so that a resize does not replace the message with the previous picture.
    m_image = QImage();
    pixmapLabel1->setText(QStringLiteral("\n\n\n<No Illust>\n\n\n"));
}

// Colours only the Window role of frame3, which shows in its 4 pixel margin. Switching off copies
// the brush from the cell instead of using a fixed colour, so the frame matches the cell's
// palette.
void CellEmokuji::setFocusFrame(bool on)
{
    QPalette p = frame3->palette();
    if (on)
        p.setColor(QPalette::Window, Qt::red);
    else
        p.setBrush(QPalette::Window, palette().brush(QPalette::Window));
    frame3->setPalette(p);
}

bool CellEmokuji::eventFilter(QObject* watched, QEvent* event)
{
    // Tested before m_enabled, so a disabled cell still fits its picture to the new room.
    if (watched == pixmapLabel1 && event->type() == QEvent::Resize)
        showImage();
    if (!m_enabled)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The selection is switched before clicked is emitted, so a slot reads the new state from
        // isSelected.
        setSelected(!m_selected);
        setFocus(Qt::MouseFocusReason);
        emit clicked(this);
        // Ends the press here; passed on from a label, it would travel up to the cell and toggle
        // the selection a second time.
        return true;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (PictureLook::isCellKey(key->key())) {
            emit keypress(key, this);
            return true;
        }
        break;
    }
    case QEvent::FocusIn:
        // The labels share this filter, and only the cell's own focus counts.
        if (watched == this) {
            setFocusFrame(true);
            emit focusEvent(this, true);
        }
        break;
    case QEvent::FocusOut:
        if (watched == this) {
            setFocusFrame(false);
            emit focusEvent(this, false);
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void CellEmokuji::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    PictureLook::stayEnabled(this, event);
}
