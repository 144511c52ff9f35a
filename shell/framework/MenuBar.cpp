/*
 * Keeps the menus of one screen, shows them in the menu bar of its window, and provides the docked
 * message line. Menus are made with addMenu and filled with addSubmenu; the popups outlive a
 * change of the bar's content, so attachToWindow can put them back later. A chosen item travels
 * from QMenu::triggered through actionTriggered and subMenuActivated to menuSelected, carrying its
 * item id. As event filter on the bar, the object turns keys into controller signals or button
 * clicks and hands the focus back to the screen.
 */
#include "MenuBar.h"

#include "ButtonBar.h"
#include "InputGrab.h"
#include "KeyTimer.h"
#include "LookHelpers.h"
#include "ScreenTexts.h"
#include "WindowBase.h"
#include "WindowBaseController.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

MenuBar::MenuBar(WindowBase* window) : QObject(nullptr), m_window(window)
{
    if (QMenuBar* mb = windowMenuBar()) {
        mb->installEventFilter(this);
        m_filtered = mb;
    }
}

MenuBar::~MenuBar() { clear(true); }

QMenuBar* MenuBar::windowMenuBar() const
{
    if (!m_window || !m_window->getWindow())
        return nullptr;
    return m_window->getWindow()->menuBar();
}

int MenuBar::addMenu(const QString& screen, const QString& captionId, int menuId)
{
    setPlaceholder(false);
    if (menuId < 0)
        qWarning("addMenu: id<0 ! : %s - %d", qPrintable(captionId), menuId);
    QString caption = ScreenTexts::current().menuText(screen, captionId);
    if (caption.size() > 16)
        caption = caption.left(16);
    // The popup has no parent and QMenuBar::addMenu does not take ownership, so it belongs to this
    // object until clear() deletes it.
    auto* popup = new QMenu(caption);
    popup->setObjectName(captionId);
    connect(popup, &QMenu::triggered, this, &MenuBar::actionTriggered);
    if (QMenuBar* mb = windowMenuBar()) {
        QAction* a = mb->addMenu(popup);
        a->setData(menuId);
    }
    // The three lists grow together and share their index; attachToWindow takes the caption of
    // menu i from m_captions.
    m_ids.append(menuId);
    m_captions.append(caption);
    m_menus.append({menuId, popup});
    return 0;
}

QMenu* MenuBar::popup(int menuId) const
{
    for (const Entry& e : m_menus)
        if (e.id == menuId)
            return e.popup;
    return nullptr;
}

QAction* MenuBar::itemAction(int menuId, int itemId) const
{
    QMenu* p = popup(menuId);
    if (!p)
        return nullptr;
    const QList<QAction*> actions = p->actions();
    // The first match within the menu counts. menuSelected carries no menu id, so item ids must
    // differ between menus wherever the receiver has to tell them apart.
    for (QAction* a : actions)
        if (a->data().toInt() == itemId)
            return a;
    return nullptr;
}

int MenuBar::addSubmenu(const QString& screen, const QString& captionId, int menuId, int itemId)
{
    setPlaceholder(false);
    if (itemId < 0)
        qWarning("addSubmenu: id<0 ! : %s - %d", qPrintable(captionId), itemId);
    QMenu* p = popup(menuId);
    if (!p)
        return -2;
    QAction* a = p->addAction(ScreenTexts::current().menuText(screen, captionId));
    a->setObjectName(captionId);
    a->setData(itemId);
    return 0;
}

void MenuBar::actionTriggered(QAction* action)
{
    if (action)
        subMenuActivated(action->data().toInt());
}

void MenuBar::subMenuActivated(int itemId) { emit menuSelected(itemId); }

void MenuBar::setItemEnabled(int menuId, int itemId, bool enabled)
{
    if (QAction* a = itemAction(menuId, itemId))
        a->setEnabled(enabled);
}

void MenuBar::removeItem(int menuId, int itemId)
{
    if (QAction* a = itemAction(menuId, itemId)) {
        // popup() cannot be null here, as itemAction found the action through it. removeAction
        // takes the action off the menu without destroying it, hence the delete.
        popup(menuId)->removeAction(a);
        delete a;
    }
}

void MenuBar::setItemVisible(int menuId, int itemId, bool visible)
{
    if (QAction* a = itemAction(menuId, itemId))
        a->setVisible(visible);
}

bool MenuBar::setItemText(int menuId, int itemId, const QString& text)
{
    if (!popup(menuId))
        return false;
    if (QAction* a = itemAction(menuId, itemId))
        a->setText(text);
    // True means that the menu exists; an unknown itemId changes nothing and gives true as well.
    return true;
}

void MenuBar::attachToWindow(WindowBase* window)
{
    if (window)
        m_window = window;
    QMenuBar* mb = windowMenuBar();
    if (!mb)
        return;
    mb->clear();
    // The bar was emptied, placeholder included. Dropping the pointer lets a later
    // setPlaceholder(true) add a new one.
    m_placeholder = nullptr;
    for (int i = 0; i < m_menus.size(); ++i) {
        QMenu* p = m_menus.at(i).popup;
        p->setTitle(m_captions.value(i));
        QAction* a = mb->addMenu(p);
        a->setData(m_menus.at(i).id);
    }
    // The filter moves along with the menus, so keys on the former bar no longer reach this
    // screen. m_filtered is a QPointer and reads null if that bar was destroyed.
    if (m_filtered && m_filtered != mb)
        m_filtered->removeEventFilter(this);
    mb->installEventFilter(this);
    m_filtered = mb;
}

void MenuBar::detachFilter()
{
    if (m_filtered)
        m_filtered->removeEventFilter(this);
    m_filtered = nullptr;
    // A flag left set would make the first Leave after a new attachToWindow pull the focus to the
    // screen.
    m_hadFocus = false;
}

void MenuBar::clear(bool alsoWindowMenu)
{
    // A screen without menus of its own leaves the window's bar and its content alone.
    if (alsoWindowMenu && !m_menus.isEmpty()) {
        detachFilter();
        if (QMenuBar* mb = windowMenuBar())
            mb->clear();
        m_placeholder = nullptr;
    }
    for (const Entry& e : qAsConst(m_menus)) {
        e.popup->clear();
        e.popup->close();
        // Deletion waits for the event loop, so a popup whose code is still running can finish
        // first.
        e.popup->deleteLater();
    }
    m_menus.clear();
    m_captions.clear();
    m_ids.clear();
}

void MenuBar::hidePopups()
{
    for (const Entry& e : qAsConst(m_menus))
        e.popup->hide();
}

void MenuBar::setPlaceholder(bool on)
{
    QMenuBar* mb = windowMenuBar();
    if (on) {
        if (!m_placeholder && mb)
            m_placeholder = mb->addAction(QString());
    } else if (m_placeholder) {
        if (mb)
            mb->removeAction(m_placeholder);
        delete m_placeholder.data();
        m_placeholder = nullptr;
    }
}

void MenuBar::restoreScreenFocus()
{
    if (!m_window)
        return;
    QWidget* w = m_window->getLastFocusWidget();
    // A hidden, disabled or non-focusable widget cannot serve as keyboard target; the first child
    // of the window that meets all three conditions is taken instead.
    if (w && w->focusPolicy() != Qt::NoFocus && w->isVisible() && w->isEnabled()) {
        w->setFocus();
        return;
    }
    if (QWidget* top = m_window->getWindow()) {
        const QList<QWidget*> all = top->findChildren<QWidget*>();
        for (QWidget* c : all) {
            if (c->focusPolicy() != Qt::NoFocus && c->isVisible() && c->isEnabled()) {
                c->setFocus();
                return;
            }
        }
    }
}

bool MenuBar::eventFilter(QObject* watched, QEvent* event)
{
    Q_UNUSED(watched);
    switch (event->type()) {
    case QEvent::FocusIn:
        m_hadFocus = true;
        return false;
    case QEvent::FocusOut:
    case QEvent::Leave:
        // Acts once per stay in the bar: FocusIn sets the flag, and the first FocusOut or Leave
        // clears it and returns the focus. With PopupFocusReason a popup has taken over, so the
        // focus is not moved away from it; a Leave after that finds the flag cleared and does
        // nothing.
        if (m_hadFocus) {
            m_hadFocus = false;
            const bool toPopup = event->type() == QEvent::FocusOut
                && static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason;
            if (!toPopup)
                restoreScreenFocus();
        }
        return false;
    case QEvent::KeyPress:
        break;
    default:
        return false;
    }
    if (InputGrab::isActive())
        return true;
    auto* ke = static_cast<QKeyEvent*>(event);
    WindowBaseController* ctrl = m_window ? m_window->getController() : nullptr;
    const int key = ke->key();
    switch (key) {
    case Qt::Key_Escape:
        if (ctrl)
            emit ctrl->signalEscapeKey();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        QWidget* focus = QApplication::focusWidget();
        // A focused button within four levels below a table takes the key as a click, and the
        // controller gets no Enter signal for it.
        if (auto* b = qobject_cast<QAbstractButton*>(focus); b && findParentTable(b)) {
            b->animateClick();
            return true;
        }
        if (ctrl)
            emit ctrl->signalEnterKey();
        // Unlike Escape and Home, the key is passed on, so the menu bar still handles it itself.
        return false;
    }
    case Qt::Key_Home:
        if (ctrl)
            emit ctrl->signalHomeKey();
        return true;
    default:
        break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        const int k = key - Qt::Key_F1 + 1;
        ButtonBar* bar = m_window ? m_window->getButtonBar() : nullptr;
        QPushButton* b = bar ? bar->getButton(k) : nullptr;
        if (b && b->isEnabled() && keyTimerAllowsKey())
            b->animateClick();
        // Restarted for each of F1 to F12, even when the button is absent or disabled or the click
        // was held back.
        restartKeyTimer();
        return true;
    }
    return false;
}

MessageBar::MessageBar(const QFont& font, QWidget* parent) : QDockWidget(parent)
{
    setObjectName(QStringLiteral("MessageBar"));
    setWindowTitle(QStringLiteral("MessageBar"));
    setFeatures(QDockWidget::NoDockWidgetFeatures);
    // No title: an empty bar whose size is none (a plain widget's, "none
    // given", would take a pixel off the dock's height under the label).
    auto* title = new QWidget(this);
    (new QHBoxLayout(title))->setContentsMargins(0, 0, 0, 0);
    setTitleBarWidget(title);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("MessageLabel"));
    m_label->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFont(font);
    // Without this the label would not paint the Window colour that setMessageBackground puts into
    // its palette.
    m_label->setAutoFillBackground(true);
    // A line of the message font inside the frame, a pixel of air above and
    // below it.
    m_label->setMinimumHeight(QFontMetrics(font).height() + 2 * m_label->frameWidth() + 2);
    setMessageBackground(QColor(Qt::lightGray));
    setWidget(m_label);
}

void MessageBar::setMessage(const QString& text)
{
    m_label->setText(text.trimmed());
    // Paints at once instead of at the next pass of the event loop, so the message shows even if
    // the caller goes straight on to long work.
    m_label->repaint();
}

QString MessageBar::messageText() const { return m_label->text(); }

void MessageBar::setMessageBackground(const QColor& colour)
{
    if (!colour.isValid())   // no [GUI] MessageBackgroundColor: keep the default
        return;
    QPalette p = m_label->palette();
    p.setColor(QPalette::Window, colour);
    m_label->setPalette(p);
}

void MessageBar::contextMenuEvent(QContextMenuEvent* e) { e->ignore(); }
