/*
 * Holds one screen: a form, the QMainWindow it shows in, and that window's menu, key bar and
 * message bar. The main window (screen G10100) builds a stack for forms; pages borrow its window,
 * stack and bars, so setSharedMainWindow() must have run before a page is made, while other
 * screens build a window and bars of their own. saveState() and restoreState() take a screen out
 * of the window's events and bring it back. closeScreen() releases the widgets and, except for a
 * page, marks the window so that the event filter lets it close.
 */
#include "WindowBase.h"

#include "ButtonBar.h"
#include "Fonts.h"
#include "LookHelpers.h"
#include "MenuBar.h"
#include "QTable.h"
#include "Qt3Table.h"
#include "ScreenTexts.h"
#include "WindowBaseController.h"
#include "WindowDecorator.h"

#include "SystemProperties.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QHeaderView>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QWindowStateChangeEvent>

namespace {
// Guarded pointers: they turn null by themselves when the window object or the stack is destroyed.
QPointer<WindowBase> g_mainWindow;
QPointer<QStackedWidget> g_stack;
// A static inside the function is made on first use, so a handler can be set at any time, even
// during static initialisation.
std::function<void()>& beepHandler()
{
    static std::function<void()> h;
    return h;
}
// The screen stack keeps the size the screens are laid out for, but the
// menu, message and key bars may together be taller than the window leaves
// them (fonts differ), and the message bar then lies over the bottom of the
// stack. The current screen gets the part of the stack above the bar: the
// stack's bottom margin follows the part covered.
// A page takes the part of the stack above the message bar: a form
// designed at least as large as a full screen (or larger) would otherwise
// stand out of it, cut at its right and bottom edges or under the bar; its
// layout lays it out in the room it has.
void fitIntoStack(QWidget* form)
{
    form->setMinimumSize(0, 0);
}

// Keeps the stack's bottom margin equal to the part the bar covers. It is a child of the stack and
// is destroyed with it.
class StackAboveBar : public QObject {
public:
    StackAboveBar(QStackedWidget* stack, QWidget* bar) : QObject(stack), m_stack(stack), m_bar(bar)
    {
        stack->installEventFilter(this);
        bar->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            fit();
            break;
        default:
            break;
        }
        // False passes the event on, because the stack and the bar still have to handle their own
        // moves and resizes.
        return false;
    }

private:
    void fit()
    {
        // The bar can go first: releaseWidgets() deletes the message bar while the stack is still
        // there.
        if (!m_stack || !m_bar)
            return;
        const QWidget* w = m_stack->window();
        int covered = 0;
        // A hidden bar covers nothing, and a dock widget that floats is a window of its own, so
        // its position says nothing about the stack.
        if (m_bar->isVisible() && m_bar->window() == w) {
            const int stackBottom = m_stack->mapTo(w, QPoint(0, m_stack->height())).y();
            const int barTop = m_bar->mapTo(w, QPoint(0, 0)).y();
            // With the stack's bottom at 670 and the bar's top at 650 in window coordinates, 20
            // pixels are covered. A bar below the stack gives a negative difference, which becomes
            // 0; the upper limit leaves the page at least one pixel of height.
            covered = qBound(0, stackBottom - barTop, m_stack->height() - 1);
        }
        if (m_stack->contentsMargins().bottom() != covered)
            m_stack->setContentsMargins(0, 0, 0, covered);
    }

    QPointer<QStackedWidget> m_stack;
    QPointer<QWidget> m_bar;
};

// With CustomizeWindowHint Qt adds no default buttons, so the frame has just the title, the system
// menu and the minimise button named here.
const Qt::WindowFlags kOwnWindowFrame = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
    | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint;
} // namespace

WindowBase* WindowBase::sharedMainWindow() { return g_mainWindow; }
QStackedWidget* WindowBase::sharedStack() { return g_stack; }
// The stack goes with the window: null clears both, and a window without a stack leaves pages
// nothing to be added to.
void WindowBase::setSharedMainWindow(WindowBase* window)
{
    g_mainWindow = window;
    g_stack = window ? window->m_stack : nullptr;
}

WindowBase::WindowBase(QWidget* form, const QString& screenName) : QObject(nullptr), m_form(form)
{
    WindowBase* main = g_mainWindow;
    m_kind = Page;
    m_screenName = screenName;
    // These are borrowed, not owned: for a page, releaseWidgets() and the destructor leave the
    // window, the stack and both bars in place.
    if (main) {
        m_window = main->m_window;
        m_stack = g_stack;
        m_buttonBar = main->m_buttonBar;
        m_messageBar = main->m_messageBar;
        m_windowMode = main->m_windowMode;
    } else {
        qWarning("WindowBase: page %s built before the main window", qPrintable(screenName));
    }
    if (m_stack && form) {
        fitIntoStack(form);
        m_stack->addWidget(form);
    }
    // The shared menu bar still holds the menus of the screen before, so it is emptied before this
    // page's MenuBar is made.
    if (QMenuBar* mb = getWindowMenuBar())
        mb->clear();
    m_menuBar = new MenuBar(this);
    if (m_buttonBar)
        m_buttonBar->adjustButtonWidths(m_windowMode);
    // The shared window changes hands: the main window's controller stops filtering its events and
    // this page starts to.
    if (m_window && main && main->m_controller)
        m_window->removeEventFilter(main->m_controller);
    if (m_window)
        m_window->installEventFilter(this);
    if (form)
        form->installEventFilter(this);
    m_menuBar->setPlaceholder(true);
}

WindowBase::WindowBase(QWidget* form, int functionKeys, const QString& screenName, QWidget* parent,
                       const char* name, Qt::WindowFlags flags)
    : QObject(nullptr), m_form(form)
{
    auto* w = new QMainWindow(parent, flags | Qt::Window);
    w->setAttribute(Qt::WA_DeleteOnClose);
    if (name)
        w->setObjectName(QString::fromLatin1(name));
    m_window = w;
    w->move(0, -5);
    w->setContextMenuPolicy(Qt::PreventContextMenu);
    greyCloseAndMaximise();
    // The screen name alone decides the kind: G10100 gets the stack and becomes the main window,
    // any other name puts its form straight into the window.
    if (screenName == QLatin1String("G10100")) {
        m_stack = new QStackedWidget(w);
        m_stack->setFocusPolicy(Qt::NoFocus);
        if (Fonts::isSmallScreen())
            m_stack->setFixedSize(800, 475);
        else
            m_stack->setFixedSize(1024, 641);
        if (form) {
            fitIntoStack(form);
            m_stack->addWidget(form);
        }
        w->setCentralWidget(m_stack);
        // Only the stack is shared here. A page also needs g_mainWindow, which
        // setSharedMainWindow() sets; until then its constructor just logs a warning and leaves
        // the form out of the stack.
        g_stack = m_stack;
        m_kind = MainWindow;
    } else {
        if (form) {
            form->setParent(w);
            form->move(0, 0);
        }
        w->setCentralWidget(form);
        m_kind = OwnWindow;
    }
    m_screenName = screenName;
    // Called for its side effect: QMainWindow creates its menu bar on the first request.
    w->menuBar();
    QStatusBar* status = w->statusBar();
    status->setSizeGripEnabled(false);
    m_buttonBar = new ButtonBar(functionKeys, Fonts::keyFont(), status);
    // Comes after the key bar is made, since it also sets the widths of the keys for the mode.
    setWindowMode(0);
    m_messageBar = new MessageBar(Fonts::messageFont(), w);
    w->addDockWidget(Qt::BottomDockWidgetArea, m_messageBar);
    if (m_stack)
        new StackAboveBar(m_stack, m_messageBar);
    m_menuBar = new MenuBar(this);
    w->setWindowIcon(SystemProperties::applicationIcon());
    w->installEventFilter(this);
    if (form)
        form->installEventFilter(this);
}

WindowBase::~WindowBase()
{
    // A page only takes its filter and its menu object away, as the window goes on serving other
    // screens. The other kinds tear down the window itself, and the widgets must be released
    // before it goes.
    if (m_kind != Page) {
        if (m_window)
            CWindowDecorator::clearWindowBackground(m_window);
        closeScreen();
        if (m_window) {
            QMainWindow* w = m_window;
            // Without the filter the close below is handled by the window itself and no longer
            // comes back to this half-destroyed object.
            w->removeEventFilter(this);
            w->close();
            // Windows of other screens placed over this one are not owned
            // by it: they go on without a parent.
            const QList<QMainWindow*> over = w->findChildren<QMainWindow*>();
            // Only direct child windows need saving: deleting the window would delete them too,
            // while windows deeper down follow their own parent.
            for (QMainWindow* o : over)
                if (o->isWindow() && o->parentWidget() == w) {
                    // setParent() hides a window, so one that was visible has to be shown again.
                    // Passing its flags keeps it a top-level window with the same frame.
                    const bool visible = o->isVisible();
                    o->setParent(nullptr, o->windowFlags());
                    if (visible)
                        o->show();
                }
            // close() with WA_DeleteOnClose merely schedules the deletion; deleting here ends the
            // window at once, and the scheduled deletion lapses with it.
            delete w;
        }
        if (g_mainWindow == this) {
            g_mainWindow = nullptr;
            g_stack = nullptr;
        }
    } else {
        if (m_window)
            m_window->removeEventFilter(this);
        delete m_menuBar;
        m_menuBar = nullptr;
    }
}

void WindowBase::greyCloseAndMaximise()
{
    if (!m_window)
        return;
    Qt::WindowFlags f = m_window->windowFlags();
    f |= Qt::CustomizeWindowHint;
    f &= ~(Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    // setWindowFlags() hides a visible window, so it is called only when a flag really changes,
    // and the window is shown again afterwards.
    if (f != m_window->windowFlags()) {
        const bool visible = m_window->isVisible();
        m_window->setWindowFlags(f);
        if (visible)
            m_window->show();
    }
}

QMenuBar* WindowBase::getWindowMenuBar() const { return m_window ? m_window->menuBar() : nullptr; }

// Asking for the handle makes Qt create the native window if there is none yet; 0 means there is
// no window.
WId WindowBase::getWindowHandle() const { return m_window ? m_window->winId() : 0; }

QString WindowBase::caption() const { return m_window ? m_window->windowTitle() : QString(); }

QStatusBar* WindowBase::getStatusBar() const { return m_window ? m_window->statusBar() : nullptr; }

void WindowBase::setWindowMode(int mode)
{
    m_windowMode = mode;
    if (m_buttonBar)
        m_buttonBar->adjustButtonWidths(mode);
}

// Changes the widths only. The mode that showScreen() goes by stays as setWindowMode() left it.
void WindowBase::setFixedButtonWidth(int mode)
{
    if (m_buttonBar)
        m_buttonBar->adjustButtonWidths(mode);
}

// Only remembers the values; restoreState() hands them to the controller's decorate().
void WindowBase::setBackground(const QString& name, bool flag)
{
    m_backgroundName = name;
    m_backgroundFlag = flag;
}

// ---- slots acting on the window -------------------------------------------

void WindowBase::show()
{
    if (!m_window)
        return;
    // A page, and the business menu whose form is the first page of the
    // stack, is raised in the stack: the screen in front shows its own form
    // (and its widgets can take the focus) before the page it comes back
    // from is gone.
    if ((m_kind == Page || m_kind == MainWindow) && m_stack && m_form) {
        // Switching the page can move the keyboard focus, so the remembered widget is put back
        // afterwards. The guarded copy becomes null if that widget is deleted meanwhile.
        QPointer<QWidget> keep = m_lastFocus;
        m_stack->setCurrentWidget(m_form);
        m_lastFocus = keep;
    }
    m_window->show();
    // A widget of this form that already has the window's focus keeps it; otherwise the first
    // usable one takes it.
    if (!holdsFocus())
        focusFirstWidget();
}

void WindowBase::lower()
{
    if (m_window)
        m_window->lower();
}
void WindowBase::hide()
{
    if (m_window)
        m_window->hide();
}
void WindowBase::close()
{
    if (m_window) {
        // The window has to outlive this close, so deletion on close is switched off for the call
        // and then put back as it was.
        const bool del = m_window->testAttribute(Qt::WA_DeleteOnClose);
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        m_window->close();
        m_window->setAttribute(Qt::WA_DeleteOnClose, del);
    }
}
void WindowBase::update()
{
    if (m_window)
        m_window->update();
}
void WindowBase::repaint()
{
    if (m_window)
        m_window->repaint();
}
void WindowBase::repaint(bool) { repaint(); }
void WindowBase::setCaption(const QString& caption)
{
    if (m_window)
        m_window->setWindowTitle(caption);
}
void WindowBase::setEnabled(bool enabled)
{
    if (m_window)
        m_window->setEnabled(enabled);
}
void WindowBase::setFocus()
{
    if (m_window)
        m_window->setFocus();
}
void WindowBase::setUpdatesEnabled(bool enabled)
{
    if (m_window)
        m_window->setUpdatesEnabled(enabled);
}

void WindowBase::setTabOrder(QWidget* first, QWidget* second) { QWidget::setTabOrder(first, second); }

// Hides QObject's method of the same name: the filter is placed on the window and sees the
// window's events, not those of this object.
void WindowBase::installEventFilter(QObject* filter)
{
    if (m_window)
        m_window->installEventFilter(filter);
}

QList<QWidget*> WindowBase::queryList() const
{
    return m_window ? m_window->findChildren<QWidget*>() : QList<QWidget*>();
}

void WindowBase::activateWindow()
{
    if (m_window)
        m_window->activateWindow();
}

void WindowBase::closeWindow(bool alsoDelete)
{
    if (!m_window)
        return;
    // Unlike in close(), the attribute stays as chosen here and so also holds for later closes.
    m_window->setAttribute(Qt::WA_DeleteOnClose, alsoDelete);
    m_window->close();
}

void WindowBase::setBackgroundPicture(const QPixmap& picture)
{
    if (m_window)
        CWindowDecorator::setBackgroundPicture(m_window, picture);
}

void WindowBase::bringToForeground()
{
    if (!m_window)
        return;
    m_window->raise();
    m_window->activateWindow();
    m_window->setFocus();
}

// ---- placement --------------------------------------------------------------

QMainWindow* WindowBase::ownerWindow() const
{
    if (!m_controller)
        return nullptr;
    const QString below = m_controller->getHistoryName(2);
    if (below.isEmpty())
        return nullptr;
    WindowBase* wb = m_controller->getScreenWindow(below);
    if (!wb || wb == this)
        return nullptr;
    QMainWindow* w = wb->getWindow();
    // Screens can share a window, so the one found may sit in this very window, which cannot be
    // its own parent.
    return w == m_window ? nullptr : w;
}

void WindowBase::reparentTopLevel(QWidget* owner, Qt::WindowFlags flags, const QPoint& pos)
{
    // setParent() with flags hides the window and may reset its position, so the move comes after
    // it and the caller must show the window again. The caller also makes sure that there is a
    // window.
    m_window->setParent(owner, flags);
    m_window->move(pos);
}

void WindowBase::centreOnScreen()
{
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect sg = s->geometry();
    const QRect wg = m_window->frameGeometry();
    // The window is moved by the distance between the two centres. On a screen 1920 wide with an
    // 800 wide frame at the left edge, 959 - 399 = 560 pixels to the right. Using the frame's
    // geometry centres the title bar and borders along with the contents.
    const int x = (sg.left() + sg.right()) / 2 - (wg.left() + wg.right()) / 2;
    const int y = (sg.top() + sg.bottom()) / 2 - (wg.top() + wg.bottom()) / 2;
    m_window->move(m_window->pos() + QPoint(x, y));
}

// The mode bits choose the placement: CentredDialog is tested before FullHeight and wins when both
// are set, and without either the window gets a fixed size. StaysOnTop is combined with these and
// not a placement of its own.
void WindowBase::showScreen(bool activate)
{
    if (!m_window)
        return;
    QMainWindow* owner = ownerWindow();
    const Qt::WindowFlags reduced = kOwnWindowFrame;
    bool placed = false;
    if ((m_windowMode & StaysOnTop) && activate) {
        reparentTopLevel(owner, reduced | Qt::WindowStaysOnTopHint, m_window->pos());
        m_window->setWindowIcon(SystemProperties::applicationIcon());
    }
    if (m_windowMode & CentredDialog) {
        // Without this test a page would turn the shared main window into a dialog.
        if (m_kind == OwnWindow) {
            // Qt::Dialog contains the Qt::Window bit, so the result is still a top-level window,
            // only of the dialog type.
            Qt::WindowFlags f = (reduced & ~Qt::Window) | Qt::Dialog;
            if (m_windowMode & StaysOnTop)
                f |= Qt::WindowStaysOnTopHint;
            reparentTopLevel(owner, f, QPoint(0, 0));
        }
        // The size must be settled first, because the centring is worked out from the frame as it
        // is now.
        m_window->adjustSize();
        centreOnScreen();
        m_window->showNormal();
        if (QStatusBar* sb = getStatusBar())
            sb->setSizeGripEnabled(false);
        placed = true;
    } else if (m_windowMode & FullHeight) {
        if (activate) {
            reparentTopLevel(owner, (reduced & ~Qt::Window) | Qt::Dialog | Qt::WindowStaysOnTopHint, QPoint(0, 0));
            m_window->move(0, 0);
            m_window->adjustSize();
            // The height used when there is no primary screen. With 1040 available pixels the
            // window becomes 990 high.
            int avail = 768;
            if (QScreen* s = QGuiApplication::primaryScreen())
                avail = s->availableGeometry().height();
            m_window->setFixedSize(m_window->width(), avail - 50);
            m_window->showMaximized();
        } else {
            // Without activation the flags, owner and size stay as they are; the window is only
            // hidden and shown again.
            m_window->hide();
            m_window->showMaximized();
        }
        placed = true;
    }
    if (!placed) {
        if (Fonts::isSmallScreen()) {
            m_window->show();
            m_window->setFixedSize(800, 553);
            m_window->move(0, -5);
        } else {
            m_window->setFixedSize(1024, 719);
            m_window->show();
        }
    }
    if (m_kind == Page && m_stack && m_form) {
        QPointer<QWidget> keep = m_lastFocus;
        m_stack->setCurrentWidget(m_form);
        m_lastFocus = keep;
    }
    m_window->raise();
    m_window->activateWindow();
    m_window->setWindowIcon(SystemProperties::applicationIcon());
    // Comes last, since the steps above may have given the window new flags; it shows the window
    // again if changing them hid it.
    greyCloseAndMaximise();
}

// ---- life of a pooled screen ---------------------------------------------

void WindowBase::closeScreen()
{
    // The event filter accepts a close only under this name. A page must not set it, or the window
    // shared with other screens could be closed.
    if (m_kind != Page && m_window)
        m_window->setObjectName(QStringLiteral("_toclose_"));
    releaseWidgets(true);
}

void WindowBase::releaseWidgets(bool alsoWindowMenu)
{
    // Runs once: both an explicit closeScreen() and the one in the destructor come here, and the
    // widgets must not be released twice.
    if (m_released)
        return;
    m_released = true;
    if (m_kind != Page) {
        delete m_buttonBar.data();
        m_buttonBar = nullptr;
    }
    // The menus are cleared while the MenuBar object still exists to do it; a page owns this
    // object too, unlike the bars.
    if (m_menuBar) {
        m_menuBar->clear(alsoWindowMenu);
        delete m_menuBar;
        m_menuBar = nullptr;
    }
    if (m_kind != Page) {
        delete m_messageBar.data();
        m_messageBar = nullptr;
    }
    if (m_form) {
        m_form->removeEventFilter(this);
        // The form is closed without being deleted on the spot. The deferred deletion lets a
        // handler still running inside the form return first, and the stack drops the page when it
        // is destroyed.
        m_form->setAttribute(Qt::WA_DeleteOnClose, false);
        m_form->close();
        m_form->deleteLater();
    }
}

void WindowBase::saveState()
{
    m_savedCaption = caption();
    m_savedMessage = messageText();
    // Keys 1 to 12 go into slots 0 to 11. A missing button is saved as an empty text and disabled,
    // so restoreState() always has a value for each key.
    for (int k = 1; k <= 12; ++k) {
        QPushButton* b = m_buttonBar ? m_buttonBar->getButton(k) : nullptr;
        m_savedKeyText[k - 1] = b ? b->text() : QString();
        m_savedKeyEnabled[k - 1] = b && b->isEnabled();
    }
    // From here on the window's events no longer reach this screen; restoreState() puts the filter
    // back with installFilter().
    if (m_window)
        m_window->removeEventFilter(this);
    if (m_menuBar)
        m_menuBar->detachFilter();
    if (m_controller)
        m_controller->disconnectSignals();
    if (m_menuBar)
        m_menuBar->hidePopups();
}

void WindowBase::restoreState()
{
    setCaption(m_savedCaption);
    if (m_menuBar)
        m_menuBar->attachToWindow(this);
    if (m_messageBar)
        m_messageBar->setMessage(m_savedMessage);
    if (m_buttonBar) {
        for (int k = 1; k <= 12; ++k) {
            m_buttonBar->setButtonText(k, m_savedKeyText[k - 1], false);
            m_buttonBar->setButtonEnabled(k, m_savedKeyEnabled[k - 1]);
        }
    }
    // The caption, message and keys are back before events and signals are connected again, so the
    // first event finds the screen complete.
    installFilter();
    if (m_controller) {
        m_controller->connectSignals(false);
        m_controller->decorate(m_backgroundName, m_backgroundFlag);
    }
}

void WindowBase::installFilter()
{
    if (m_window) {
        // Leaves exactly one installation and makes it the newest, and Qt asks the newest filter
        // first.
        m_window->removeEventFilter(this);
        m_window->installEventFilter(this);
    }
}

// ---- messages ---------------------------------------------------------------

void WindowBase::setBeepHandler(std::function<void()> handler) { beepHandler() = std::move(handler); }

void WindowBase::beep()
{
    // An installed handler replaces the system beep; setting an empty function brings the beep
    // back.
    if (beepHandler())
        beepHandler()();
    else
        QApplication::beep();
}

QString WindowBase::fillMessage(const QString& text, const QString& a1, const QString& a2, const QString& a3,
                                const QString& a4)
{
    const QString args[4] = {a1, a2, a3, a4};
    // The last argument that is not empty sets how many placeholders are filled. For "%1-%2-%3"
    // with only the second argument "B", n is 2 and the result is "-B-%3": the empty first
    // argument vanishes and %3 stays as written.
    int n = 0;
    for (int i = 3; i >= 0; --i)
        if (!args[i].isEmpty()) {
            n = i + 1;
            break;
        }
    if (n == 0)
        return text;
    QString out;
    out.reserve(text.size());
    // A single pass from left to right, so a "%2" inside an inserted argument is not replaced in
    // turn. Only one digit is read: "%12" is argument 1 followed by "2".
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('%') && i + 1 < text.size()) {
            const int d = text.at(i + 1).digitValue();
            if (d >= 1 && d <= n) {
                // The argument as it is: a character the file codec cannot
                // hold (the one a refusal names) stays itself.
                out += args[d - 1];
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

void WindowBase::showMessage(const QString& id, const QString& a1, const QString& a2, const QString& a3,
                             const QString& a4)
{
    const QString text = ScreenTexts::current().message(id);
    if (m_messageBar) {
        // An id without a text is shown itself, so the user still sees that something was
        // reported.
        if (text.isEmpty()) {
            m_messageBar->setMessage(id);
        } else {
            const QString filled = fillMessage(text, a1, a2, a3, a4);
            // The same message is not set again; surrounding blanks do not count as a difference.
            if (filled.trimmed() != m_messageBar->messageText().trimmed())
                m_messageBar->setMessage(filled);
        }
    }
    // Depends on the id alone, so it beeps even when the message already stands there or there is
    // no message bar.
    if (id.startsWith(QLatin1String("ME")))
        beep();
}

QString WindowBase::messageText() const { return m_messageBar ? m_messageBar->messageText() : QString(); }

// ---- focus memory -------------------------------------------------------------

void WindowBase::setLastFocusWidget(QWidget* w)
{
    // Null keeps the widget remembered so far, for instance when no widget of the application has
    // the focus.
    if (!w)
        return;
    bool accepted = false;
    // Accepts the form, anything inside it and, below, the keys of the key bar. Other widgets,
    // such as those of another screen in the same window, leave the memory unchanged.
    for (QWidget* p = w; p; p = p->parentWidget())
        if (p == m_form) {
            accepted = true;
            break;
        }
    if (!accepted && m_buttonBar)
        for (int k = 1; k <= m_buttonBar->count(); ++k)
            if (m_buttonBar->getButton(k) == w)
                accepted = true;
    if (!accepted)
        return;
    // The table is remembered in place of a widget inside it: a cell editor may be deleted when
    // editing ends, and there would be nothing to return to.
    if (QTable* t = findParentTable(w))
        m_lastFocus = t;
    else
        m_lastFocus = w;
}

// The widget of this screen's form that its window gives the keyboard when
// it is active (set while the window was not in front, or by the screen
// itself); null when the window keeps it on itself, on the key bar (where
// a page's form left it when it was raised over another), or on a widget
// that is gone.
QWidget* WindowBase::ownFocusWidget() const
{
    if (!m_window || !m_form)
        return nullptr;
    QWidget* f = m_window->focusWidget();
    // isAncestorOf() does not count the form itself, so a focus on the bare form is treated as
    // none.
    if (!f || !m_form->isAncestorOf(f) || !f->isVisible() || !f->isEnabled() || f->focusPolicy() == Qt::NoFocus)
        return nullptr;
    return f;
}

bool WindowBase::holdsFocus() const { return ownFocusWidget() != nullptr; }

void WindowBase::restoreFocus()
{
    // A screen that never left the front has no remembered widget: the one
    // it chose keeps the keyboard, else its first widget takes it, never the
    // bare window (whose keys reach no screen).
    QWidget* chosen = m_lastFocus ? nullptr : ownFocusWidget();
    // Makes the window its own focus widget, which is why the chosen widget had to be looked up
    // before this call.
    if (m_window)
        m_window->setFocus();
    QWidget* w = m_lastFocus;
    if (!w) {
        // A page behind the one in front (its form hidden) leaves the
        // keyboard to that one.
        if (chosen)
            chosen->setFocus();
        else if (!m_form || m_form->isVisible())
            focusFirstWidget();
        return;
    }
    if (findAncestor(w, "QMessageBox", 3))
        return;
    // A disabled widget cannot take the focus. The first usable widget of the window stands in for
    // it, and if there is none, the first enabled key.
    if (!w->isEnabled()) {
        w = focusFirstWidget();
        if (!w && m_buttonBar)
            for (int k = 1; k <= m_buttonBar->count(); ++k)
                if (m_buttonBar->getButton(k)->isEnabled()) {
                    w = m_buttonBar->getButton(k);
                    break;
                }
    }
    if (w)
        w->setFocus();
}

QWidget* WindowBase::focusFirstWidget()
{
    if (!m_window)
        return nullptr;
    // The whole window is searched, key bar included, in the order of the object tree and not the
    // tab order. Pages behind the current one are skipped because their widgets are not visible.
    const QList<QWidget*> all = m_window->findChildren<QWidget*>();
    for (QWidget* c : all) {
        if (c->focusPolicy() != Qt::NoFocus && c->isVisible() && c->isEnabled()) {
            c->setFocus();
            return c;
        }
    }
    return nullptr;
}

// ---- small screens --------------------------------------------------------------

void WindowBase::scaleFormToSmallScreen()
{
    if (!Fonts::isSmallScreen() || !m_form)
        return;
    const QList<QWidget*> all = m_form->findChildren<QWidget*>();
    for (QWidget* w : all)
        scaleToSmallScreen(w);
}

// The factor is 800 / 1024, the ratio of the two screen widths. Fractions are cut off: 1024 gives
// 800, and 25 gives 19.
static int scaled(int v) { return int(v * 0.78125); }

void WindowBase::scaleToSmallScreen(QWidget* w)
{
    // Once: a cell widget of a table is among the form's widgets too.
    if (!w || w->property("kaldorSmallScreenScaled").toBool())
        return;
    // Set before any work, so that a widget reached a second time, through its table or through
    // the form, is not shrunk twice.
    w->setProperty("kaldorSmallScreenScaled", true);
    const QSize mn = w->minimumSize();
    if (mn.width() >= 0 && mn.height() >= 0)
        w->setMinimumSize(scaled(mn.width()), scaled(mn.height()));
    const QSize mx = w->maximumSize();
    if (mx.width() >= 0 && mx.height() >= 0) {
        // QWIDGETSIZE_MAX means no limit and has to stay exactly that; scaled, it would become a
        // real maximum.
        QSize small(mx.width() >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : scaled(mx.width()),
                    mx.height() >= QWIDGETSIZE_MAX ? QWIDGETSIZE_MAX : scaled(mx.height()));
        // A button keeps room for its caption inside its bevel: where the
        // scaled size does not hold it, the caption wins.
        if (auto* b = qobject_cast<QPushButton*>(w); b && !b->text().isEmpty()) {
            const QFontMetrics fm(b->font());
            const int bevel = b->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b);
            const QSize caption = fm.size(Qt::TextShowMnemonic, b->text()) + QSize(2 * bevel + 2, 2 * bevel);
            // A maximum of 100 x 24 scales to 78 x 18; a caption that needs 84 x 20 raises it to
            // 84 x 20. The bound by mx keeps the button from growing past its unscaled maximum.
            small = small.expandedTo(caption.boundedTo(mx));
        }
        w->setMaximumSize(small);
    }
    if (auto* t = qobject_cast<QTable*>(w)) {
        auto* listTable = qobject_cast<Qt3Table*>(t);
        for (int c = 0; c < t->columnCount(); ++c) {
            // Qt reports a width of 0 for a hidden column, and setting that would leave it without
            // width once it is shown.
            if (t->isColumnHidden(c))
                continue;
            // A list table keeps its narrow columns narrow when scaled.
            if (listTable)
                listTable->setColumnWidth(c, scaled(t->columnWidth(c)));
            else
                t->setColumnWidth(c, scaled(t->columnWidth(c)));
        }
        // Compares the exact class name because qobject_cast would accept derived tables too. On
        // screen G50100 a plain QTable keeps its cell widgets unscaled.
        const bool plain = qstrcmp(t->metaObject()->className(), "QTable") == 0;
        if (plain && m_screenName == QLatin1String("G50100"))
            return;
        for (int r = 0; r < t->rowCount(); ++r)
            for (int c = 0; c < t->columnCount(); ++c)
                if (QWidget* cell = t->cellWidget(r, c)) {
                    scaleToSmallScreen(cell);
                    const QList<QWidget*> inner = cell->findChildren<QWidget*>();
                    for (QWidget* i : inner)
                        scaleToSmallScreen(i);
                }
    }
}

// ---- language -------------------------------------------------------------------

QString WindowBase::buildCaption(const QString& screenName)
{
    // For title T, version V, screen title S and data text D the caption reads "T V [S] D".
    QString caption = SystemProperties::getApplicationTitle();
    caption += QLatin1Char(' ');
    caption += SystemProperties::getVersion();
    caption += QLatin1String(" [");
    caption += ScreenTexts::current().title(screenName);
    caption += QLatin1String("] ");
    caption += SystemProperties::dataVersionText();
    return caption;
}

void WindowBase::retranslate() { retranslateAll(false); }

void WindowBase::retranslateAll(bool keepMenus)
{
    // The labels and the caption are looked up anew by the screen name, so a caption set by
    // setCaption() is replaced here.
    if (m_buttonBar)
        m_buttonBar->setButtonTexts(ScreenTexts::current().buttonLabels(m_screenName));
    setCaption(buildCaption(m_screenName));
    if (!keepMenus && m_menuBar)
        m_menuBar->clear(true);
}

// ---- events -------------------------------------------------------------------

bool WindowBase::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowStateChange:
        if (watched == m_window) {
            auto* e = static_cast<QWindowStateChangeEvent*>(event);
            // A window of mode 0 brought back from minimised goes through showScreen() again,
            // which restores its fixed size and brings it to the front. Other modes are left to
            // Qt.
            if ((e->oldState() & Qt::WindowMinimized) && !(m_window->windowState() & Qt::WindowMinimized)
                && m_windowMode == 0) {
                showScreen(true);
                return true;
            }
        }
        return false;
    case QEvent::KeyPress:
        // Swallows key presses while the window is disabled, for the form as well as the window,
        // since both are filtered.
        return m_window && !m_window->isEnabled();
    case QEvent::Close:
        // A close is refused unless closeScreen() has marked the window, so neither the title bar
        // nor close() ends a screen while this filter is installed. Returning true keeps the
        // window's own close handling from changing the answer.
        if (watched == m_window) {
            if (m_window->objectName() == QLatin1String("_toclose_"))
                event->accept();
            else
                event->ignore();
            return true;
        }
        return false;
    case QEvent::WindowDeactivate:
        // No active window means that the focus has left the application. When another of its
        // windows takes over, the remembered widget stays as it is.
        if (!QApplication::activeWindow()) {
            qDebug("windowdeactivate:%s - %s equal:%d", watched->metaObject()->className(),
                   qPrintable(watched->objectName()), watched == m_window ? 1 : 0);
            setLastFocusWidget(QApplication::focusWidget());
        }
        return false;
    case QEvent::WindowActivate:
        qDebug("windowactivate:%s - %s -- equal:%d", watched->metaObject()->className(),
               qPrintable(watched->objectName()), watched == m_window ? 1 : 0);
        // Qt passes the activation on to the visible child widgets, so it can arrive once for the
        // window and once for the form; restoreFocus() has to bear being run twice in a row.
        restoreFocus();
        return false;
    default:
        return false;
    }
}
