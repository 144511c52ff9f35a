#include "BitmapImgCell.h"

#include "CellImageDef.h"
#include "MiscUtil.h"
#include "PictureLook.h"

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
}

void BitmapImgCell::setPixmap(const QImage& image)
{
    m_pictureLabel->clear();
    m_image = image;
    m_pixmap = QPixmap::fromImage(image);
    m_pictureLabel->setPixmap(m_pixmap);
}

void BitmapImgCell::setText(const QString& text)
{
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

void BitmapImgCell::setFitted(QLabel* label, const QString& text, int lineHeight)
{
    if (!m_wrap) {
        label->setText(MiscUtil::fitToWidth(text, m_textWidth));
        return;
    }
    // wrapText puts a line feed before every line and one at the end: here
    // every line ends with one.
    QString wrapped = MiscUtil::wrapText(text, m_textWidth);
    if (wrapped.startsWith(QLatin1Char('\n')))
        wrapped.remove(0, 1);
    // Each line as high as the label's font needs, at least lineHeight.
    const int line = qMax(lineHeight, label->fontMetrics().height());
    label->setMaximumHeight(line * qMax(1, int(wrapped.count(QLatin1Char('\n')))) + 2 * label->frameWidth());
    label->setAlignment(Qt::Alignment(m_textAlignment));
    label->setText(wrapped);
}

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
    grid->addWidget(label1, 0, 0);
    grid->addWidget(label2, 0, 1, 1, 4);
    grid->addWidget(label3, 1, 0, 1, 5);
    grid->addWidget(label4, 2, 0, 1, 3);
    grid->addWidget(label5, 2, 3, 1, 2);
}

void BitmapImgCell5::setValue(CCellImageDef* def)
{
    setDef(def);
    label1->setText(def->text1);
    label2->setText(def->text2);
    label3->setText(def->text3);
    label4->setText(def->text4);
    label5->setText(def->text5);
    // The second text is cut, never wrapped.
    label2->setText(MiscUtil::fitToWidth(def->text2, m_textWidth));
    setTip(label2, def->text2);
}
