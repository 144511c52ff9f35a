/*
 * A picture cell that switches between a blank page and a content page and reports mouse, key and
 * focus events as signals. The stack holds the blank page at index 0 and the content page, once
 * set, at index 1. The cell filters its own events, so eventFilter decides what is reported before
 * QWidget handles it. Focus is shown by recolouring the cell's own background.
 */
#include "ImgCellBase.h"

#include "CellImageDef.h"
#include "PictureLook.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>

namespace {

bool isFKey(int key)
{
    return key >= Qt::Key_F1 && key <= Qt::Key_F12;
}

} // namespace

ImgCellBase::ImgCellBase(QWidget* parent, int margin, int spacing, const char* name) : QWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    m_layout = new QGridLayout(this);
    // The cell's background shows only in this margin around the stack, so it is here that the
    // focus colour appears; with margin 0 there is no visible frame.
    m_layout->setContentsMargins(margin, margin, margin, margin);
    m_layout->setSpacing(spacing);
    m_stack = new QStackedWidget(this);
    PictureLook::setBackground(m_stack, Qt::gray);
    m_blankPage = new QFrame(m_stack);
    PictureLook::setBackground(m_blankPage, Qt::white);
    m_stack->addWidget(m_blankPage);
    m_layout->addWidget(m_stack, 0, 0);
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(true);
    installEventFilter(this);
    PictureLook::keepEnabledLook(this);
}

// Meant for one page per cell: a second one would get index 2, while index 1 is what is shown.
void ImgCellBase::setContentPage(QWidget* page)
{
    m_stack->addWidget(page);
    m_stack->setCurrentIndex(1);
}

QLabel* ImgCellBase::label(int n) const
{
    switch (n) {
    case 1:
        return label1;
    case 2:
        return label2;
    case 3:
        return label3;
    case 4:
        return label4;
    case 5:
        return label5;
    default:
        return nullptr;
    }
}

QColor ImgCellBase::parentBackground() const
{
    const QWidget* p = parentWidget();
    return (p ? p : this)->palette().color(QPalette::Window);
}

void ImgCellBase::setSelected(bool selected)
{
    const bool lost = m_selected && !selected;
    m_selected = selected;
    // A deselected cell that still has the focus gets its focus colour back.
    if (lost && hasFocus())
        setFocusFrame(true);
}

void ImgCellBase::setImageKey(CCellImageDef* def)
{
    m_imageKey = def ? def->imageKey : QString();
}

void ImgCellBase::showContent()
{
    if (m_stack->count() > 1)
        m_stack->setCurrentIndex(1);
    m_blank = false;
}

void ImgCellBase::showBlank()
{
    m_stack->setCurrentIndex(0);
    setFocusFrame(false);
    m_blank = true;
}

void ImgCellBase::setFocusFrame(bool on)
{
    QPalette p = palette();
    // Off means the parent's background colour, which makes the margin blend into its
    // surroundings.
    p.setColor(QPalette::Window, on ? m_focusColour : parentBackground());
    setPalette(p);
}

bool ImgCellBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != this)
        return QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Escape and F1 to F12 are reported even from a blank or disabled cell, so this comes
        // before the test below.
        if (key->key() == Qt::Key_Escape || isFKey(key->key())) {
            emit keypress(key, this);
            return true;
        }
    }
    // A blank cell no longer handles FocusOut, which is why showBlank removes the focus frame
    // itself.
    if (m_blank || !m_enabled)
        return QWidget::eventFilter(watched, event);
    switch (type) {
    case QEvent::MouseButtonPress:
        // Focus is requested before the click is reported, so a listener to clicked can already
        // find the cell focused.
        setFocus(Qt::MouseFocusReason);
        emit clicked(this);
        return true;
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (PictureLook::isCellKey(key->key())) {
            emit keypress(key, this);
            return true;
        }
        break;
    }
    // Focus and hover events are reported and still passed on to QWidget, unlike clicks and cell
    // keys, which end here.
    case QEvent::FocusIn:
        setFocusFrame(true);
        emit focusEvent(this, true);
        break;
    case QEvent::FocusOut:
        setFocusFrame(false);
        emit focusEvent(this, false);
        break;
    case QEvent::Enter:
        emit mouseOver(this, true);
        break;
    case QEvent::Leave:
        emit mouseOver(this, false);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void ImgCellBase::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    PictureLook::stayEnabled(this, event);
}
