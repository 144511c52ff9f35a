/*
 * Shows a raster picture together with up to five text labels, in six layouts built on one base
 * class. Each kind's constructor creates the picture label with makePicture and, except for the
 * picture-only kind, text labels with makeLabel. A fill runs through setValue, which first calls
 * setDef to drop the old picture and then writes the texts; the picture follows separately through
 * setPixmap, or a text in its place through setText. m_image keeps the picture at full size, and a
 * resize of the picture label makes eventFilter call showPicture, which scales it again from
 * there.
 */
#include "BitmapImgCell.h"

#include "CellImageDef.h"
#include "MiscUtil.h"
#include "PictureLook.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

// --- BitmapImgCell ---------------------------------------------------------

BitmapImgCell::BitmapImgCell(QWidget* parent, int margin, int spacing, const char* name)
    : ImgCellBase(parent, margin, spacing, name)
{
    PictureLook::setBackground(this, Qt::white);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("content"));
    PictureLook::setBackground(m_content, Qt::white);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(margin, margin, margin, margin);
    m_contentLayout->setSpacing(spacing);
    setContentPage(m_content);
}

// The label gets its parent here but no place: the calling constructor must add it to a layout.
// The maxHeight holds only until keepLines sets a height of its own.
QLabel* BitmapImgCell::makeLabel(const char* name, int maxHeight)
{
    auto* label = new QLabel(m_content);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setFrameShape(QFrame::Box);
    label->setLineWidth(1);
    if (maxHeight > 0)
        label->setMaximumHeight(maxHeight);
    label->setAutoFillBackground(true);
    return label;
}

// Has to run in the constructor of each kind, because setPixmap, setText and setDef use
// m_pictureLabel without testing it. The label is appended to m_contentLayout at once, so the
// place of this call among the others decides whether a text stands above or below the picture.
void BitmapImgCell::makePicture(const QString& text, bool boxed)
{
    m_pictureLabel = new QLabel(text, m_content);
    m_pictureLabel->setObjectName(QStringLiteral("picture"));
    m_pictureLabel->setAlignment(Qt::AlignCenter);
    m_pictureLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    if (boxed) {
        m_pictureLabel->setFrameShape(QFrame::Box);
        m_pictureLabel->setLineWidth(1);
    }
    m_contentLayout->addWidget(m_pictureLabel);
    m_pictureLabel->installEventFilter(this);
}

void BitmapImgCell::setPixmap(const QImage& image)
{
    m_pictureLabel->clear();
    m_image = image;
    showPicture();
}

void BitmapImgCell::showPicture()
{
    if (m_image.isNull())
        return;
    // Unscaled where the picture label holds it; where the texts leave it
    // less room, smaller, whole.
    // A picture shown smaller does not make the label ask for less room
    // than the whole picture: its size is then the layout's alone.
    const QSize room = m_pictureLabel->contentsRect().size();
    // An empty room counts as fitting. Otherwise both sides must fit: with a room of 100x80 a
    // 200x100 image is scaled to 100x50, while an 80x60 one stays as it is.
    const bool fits = room.isEmpty() || (m_image.width() <= room.width() && m_image.height() <= room.height());
    m_pixmap = fits ? QPixmap::fromImage(m_image)
                    : QPixmap::fromImage(m_image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    const QSizePolicy::Policy policy = fits ? QSizePolicy::Expanding : QSizePolicy::Ignored;
    m_pictureLabel->setSizePolicy(policy, policy);
    m_pictureLabel->setPixmap(m_pixmap);
}

bool BitmapImgCell::eventFilter(QObject* watched, QEvent* event)
{
    // The label already has its new size when this event arrives, so showPicture can measure it.
    if (watched == m_pictureLabel && event->type() == QEvent::Resize)
        showPicture();
    return ImgCellBase::eventFilter(watched, event);
}

void BitmapImgCell::setText(const QString& text)
{
    // Dropped first, so that a later resize finds no image and cannot put the old picture over the
    // text.
    m_image = QImage();
    m_pictureLabel->setText(text);
}

void BitmapImgCell::setSelection(bool selected, const QColor& colour)
{
    ImgCellBase::setSelected(selected);
    const QColor background = selected ? colour : parentBackground();
    for (int n = 1; n <= 5; ++n)
        if (QLabel* l = label(n))
            PictureLook::setBackground(l, background);
}

// Has to come before the texts and the picture of the new entry. m_image is emptied too, because a
// resize would otherwise bring back the picture of the previous entry.
void BitmapImgCell::setDef(CCellImageDef* def)
{
    setImageKey(def);
    m_pictureLabel->setText(QString());
    m_pixmap = QPixmap();
    m_image = QImage();
}

void BitmapImgCell::setTip(QLabel* label, const QString& tip)
{
    label->setToolTip(QString());
    label->setToolTip(tip);
}

void BitmapImgCell::keepLines(QLabel* label, int lines, int lineHeight, int indent)
{
    // lineHeight pixels a line, or where the lines of the label's font, its
    // frame and the indent above them need more, that; the label keeps that
    // height, the picture gives way.
    const int n = qMax(1, lines);
    // For three lines at lineHeight 15 with a font spacing of 17, a frame of 1 and an indent of 4,
    // this takes the larger of 45 and 17 * 3 + 2 + 4 = 57, so 57.
    const int height =
        qMax(lineHeight * n, label->fontMetrics().lineSpacing() * n + 2 * label->frameWidth() + indent);
    // Equal limits fix the height and replace the maximum that makeLabel set.
    label->setMinimumHeight(height);
    label->setMaximumHeight(height);
    if (m_pictureLabel)
        m_pictureLabel->setMinimumSize(1, 1);
}

void BitmapImgCell::setFitted(QLabel* label, const QString& text, int lineHeight)
{
    // Without wrapping the text takes one line, cut to m_textWidth, and the label keeps its
    // alignment.
    if (!m_wrap) {
        keepLines(label, 1, lineHeight);
        label->setText(MiscUtil::fitToWidth(text, m_textWidth));
        return;
    }
    // wrapText puts a line feed before every line and one at the end: here
    // every line ends with one.
    QString wrapped = MiscUtil::wrapText(text, m_textWidth);
    // The text "\nab\ncd\n" becomes "ab\ncd\n", whose two line feeds are then counted as two
    // lines. A count of 0 is raised to 1 by keepLines.
    if (wrapped.startsWith(QLatin1Char('\n')))
        wrapped.remove(0, 1);
    // From the top: the line feed that ends the last line adds no line
    // that would push the first one up out of the label. A boxed label
    // keeps the indent of its font's "x" above the first line.
    label->setAlignment((Qt::Alignment(m_textAlignment) & Qt::AlignHorizontal_Mask) | Qt::AlignTop);
    // A negative indent leaves the choice to QLabel, which takes half the width of "x" when there
    // is a frame: 4 pixels for an "x" of 8. The height must include it, or the last line would
    // lose that much.
    const int indent = label->indent() >= 0        ? label->indent()
                       : label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2
                                                 : 0;
    keepLines(label, int(wrapped.count(QLatin1Char('\n'))), lineHeight, indent);
    label->setText(wrapped);
}

// BitmapImgCell1 inherits this fill unchanged; it needs label1. The tip carries the whole text,
// which the label may show shortened.
void BitmapImgCell::setValue(CCellImageDef* def)
{
    setDef(def);
    setFitted(label1, def->text1, 15);
    setTip(label1, def->text1);
}

// --- the kinds ---------------------------------------------------------------

BitmapImgCell0::BitmapImgCell0(QWidget* parent, int margin, int spacing, const char* name)
    : BitmapImgCell(parent, margin, spacing, name)
{
    makePicture(QStringLiteral("pix"), false);
}

void BitmapImgCell0::setValue(CCellImageDef* def)
{
    setDef(def);
}

BitmapImgCell1::BitmapImgCell1(QWidget* parent, int margin, int spacing, const char* name)
    : BitmapImgCell(parent, margin, spacing, name)
{
    makePicture(QStringLiteral("pix"), true);
    label1 = makeLabel("label1", 15);
    m_contentLayout->addWidget(label1);
}

namespace {

// A row of 5 columns under the picture: first label in column 0, the
// second over columns 1-4.
QGridLayout* labelGrid(QVBoxLayout* into)
{
    auto* grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    into->addLayout(grid);
    return grid;
}

} // namespace

BitmapImgCell1_2::BitmapImgCell1_2(QWidget* parent, int margin, int spacing, const char* name)
    : BitmapImgCell(parent, margin, spacing, name)
{
    makePicture(QStringLiteral("pix"), true);
    QGridLayout* grid = labelGrid(m_contentLayout);
    label1 = makeLabel("label1", 15);
    label2 = makeLabel("label2", 15);
    grid->addWidget(label1, 0, 0);
    grid->addWidget(label2, 0, 1, 1, 4);
}

void BitmapImgCell1_2::setValue(CCellImageDef* def)
{
    setDef(def);
    label1->setText(def->text1);
    setFitted(label1, def->text1, 15);
    setFitted(label2, def->text2, 15);
    setTip(label2, def->text2);
}

BitmapImgCell1_3::BitmapImgCell1_3(QWidget* parent, int margin, int spacing, const char* name)
    : BitmapImgCell(parent, margin, spacing, name)
{
    makePicture(QString(), true);
    label1 = makeLabel("label1", 18);
    m_contentLayout->addWidget(label1);
}

void BitmapImgCell1_3::setValue(CCellImageDef* def)
{
    setDef(def);
    setFitted(label1, def->text1, 18);
    setTip(label1, def->text1);
}

BitmapImgCell2::BitmapImgCell2(QWidget* parent, int margin, int spacing, const char* name)
    : BitmapImgCell(parent, margin, spacing, name)
{
    label1 = makeLabel("label1", 15);
    m_contentLayout->addWidget(label1);
    makePicture(QStringLiteral("pix"), true);
    label2 = makeLabel("label2", 15);
    m_contentLayout->addWidget(label2);
}

void BitmapImgCell2::setValue(CCellImageDef* def)
{
    setDef(def);
    // The text is neither cut nor wrapped, so the height stays at one line even with m_wrap on.
    keepLines(label1, 1, 15);
    label1->setText(def->text1);
    setFitted(label2, def->text2, 15);
    setTip(label2, def->text2);
}

BitmapImgCell5::BitmapImgCell5(QWidget* parent, int margin, int spacing, const char* name)
    : BitmapImgCell(parent, margin, spacing, name)
{
    makePicture(QStringLiteral("pix5"), true);
    QGridLayout* grid = labelGrid(m_contentLayout);
    label1 = makeLabel("label1", 15);
    label2 = makeLabel("label2", 15);
    label3 = makeLabel("label3", 15);
    label4 = makeLabel("label4", 15);
    label5 = makeLabel("label5", 15);
    // Three rows over five columns: 1 + 4, then all 5, then 3 + 2.
    grid->addWidget(label1, 0, 0);
    grid->addWidget(label2, 0, 1, 1, 4);
    grid->addWidget(label3, 1, 0, 1, 5);
    grid->addWidget(label4, 2, 0, 1, 3);
    grid->addWidget(label5, 2, 3, 1, 2);
}

void BitmapImgCell5::setValue(CCellImageDef* def)
{
    setDef(def);
    // Each label gets the height of one line whatever m_wrap says, because none of these texts
    // goes through setFitted.
    for (QLabel* l : {label1, label2, label3, label4, label5})
        keepLines(l, 1, 15);
    label1->setText(def->text1);
    label2->setText(def->text2);
    label3->setText(def->text3);
    label4->setText(def->text4);
    label5->setText(def->text5);
    // The second text is cut, never wrapped.
    label2->setText(MiscUtil::fitToWidth(def->text2, m_textWidth));
    setTip(label2, def->text2);
}
