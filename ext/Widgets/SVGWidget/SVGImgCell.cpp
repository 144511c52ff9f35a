/*
 * Builds a cell from a framed picture with a caption under it, and refills it on request. Filling
 * brings the framed page of a two-page stack to the front, sets the shortened caption, then loads
 * the picture and marks one key in it. A click travels from the canvas through its widget to
 * clicked(), which takes the focus and sends out the cell itself.
 */
#include "SVGImgCell.h"

#include "CViewRegistry.h"
#include "MiscUtil.h"
#include "SVGMapCanvas.h"

#include <QFrame>
#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

void setBackground(QWidget* w, const QColor& colour)
{
    // Without this a plain child widget does not fill its background, and the palette colour would
    // not show.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
}

} // namespace

SVGImgCell::SVGImgCell(QWidget* parent, int margin, int spacing) : QWidget(parent)
{
    setBackground(this, Qt::white);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(margin, margin, margin, margin);
    outer->setSpacing(spacing);
    m_stack = new QStackedWidget(this);
    outer->addWidget(m_stack);
    auto* blank = new QFrame(m_stack);
    setBackground(blank, Qt::white);
    m_stack->addWidget(blank);

    m_frame = new QFrame(m_stack);
    m_frame->setFrameShape(QFrame::Box);
    m_frame->setFrameShadow(QFrame::Plain);
    setBackground(m_frame, Qt::white);
    m_stack->addWidget(m_frame);
    // Page 0 is the blank frame added first, page 1 the framed picture.
    m_stack->setCurrentIndex(1);

    m_layout = new QVBoxLayout(m_frame);
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->setSpacing(0);
    m_picture = qobject_cast<SVGStaticWidget*>(CViewRegistry::instance()->create(m_frame, "SVG_TYPE_STATIC"));
    // Without a static widget from the registry the cell still works, but shows its caption alone.
    if (m_picture) {
        m_picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_layout->addWidget(m_picture);
        connect(m_picture, &SVGWidget::onClickSelect, this, &SVGImgCell::clicked);
    }
    m_label = new QLabel(m_frame);
    m_label->setObjectName(QStringLiteral("label1"));
    m_label->setFrameShape(QFrame::Box);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_label->setFixedHeight(20);
    setBackground(m_label, QColor(255, 170, 255));
    m_layout->addWidget(m_label);
    setFocusPolicy(Qt::ClickFocus);
}

QString SVGImgCell::fitCaption(const QString& text) { return MiscUtil::fitToWidth(text, kCaptionColumns).trimmed(); }

void SVGImgCell::setCellValue(const QString& caption, const QString& imageFile, const QString& markKey)
{
    m_imageKey = imageFile;
    m_stack->setCurrentIndex(1);
    const QString shown = fitCaption(caption);
    m_label->setText(shown);
    m_label->setToolTip(QString());
    m_label->setToolTip(shown);
    if (!m_picture || !m_picture->picture())
        return;
    SVGStaticCanvas* canvas = m_picture->picture();
    // The order matters: loadNow() finishes before it returns, so the marks meet the layers of the
    // new picture. A posted load would leave markKeys() working on the old view or on none.
    canvas->loadNow(imageFile);
    canvas->markKeys(QStringList{markKey});
    canvas->refreshView();
}

void SVGImgCell::setFocusState(bool focused, const QColor& colour)
{
    // Unfocused, the caption takes the cell's own background.
    setBackground(m_label, focused ? colour : palette().color(QPalette::Window));
}

void SVGImgCell::clicked()
{
    // The focus moves first, so receivers of the signal already find it on this cell.
    setFocus(Qt::MouseFocusReason);
    emit cellClicked(this);
}
