/*
 * Binds the form of one window to the handlers of its screen and gives the screen its navigation,
 * message, table and settings calls. Construction creates the key catcher and then walks the form,
 * so that widgets get their font, event filter and connections in one pass. Key presses go through
 * the catcher, which raises the controller's signals or animates a button, and those signals and
 * clicks then reach the screen slots. Mouse events are first judged by where they fall in a table.
 * Navigation and settings calls are handed to the application controller or to ShellEnv, with a
 * fixed fallback value when that object does not exist.
 */
#include "WindowBaseController.h"

#include "AppController.h"
#include "ButtonBar.h"
#include "Fonts.h"
#include "InputGrab.h"
#include "KeyTimer.h"
#include "LookHelpers.h"
#include "MenuBar.h"
#include "PelApplication.h"
#include "QemException.h"
#include "QTable.h"
#include "ScreenTexts.h"
#include "ShellEnv.h"
#include "TableEventHandler.h"
#include "WindowBase.h"
#include "WindowDecorator.h"

#include "CommonData.h"
#include "Dialogs.h"
#include "EnvSettings.h"
#include "MiscUtil.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>

namespace {
// Shared by all controllers. While they are null, controllers are built without a link.
WindowBaseController::LinkCreate g_linkCreate = nullptr;
WindowBaseController::LinkDestroy g_linkDestroy = nullptr;
} // namespace

// Affects only controllers built afterwards, since the create hook runs in the constructor. The
// destroy hook is read when a controller is destroyed, so it must suit links made by an earlier
// create hook as well.
void WindowBaseController::setLinkHooks(LinkCreate create, LinkDestroy destroy)
{
    g_linkCreate = create;
    g_linkDestroy = destroy;
}

// ---- construction ---------------------------------------------------------------

WindowBaseController::WindowBaseController(WindowBase* window) : m_window(window)
{
    // Must exist before connectSignals(true), because prepareWidget installs it on the widgets of
    // the form.
    m_keyCatcher = new CEventCatcher(this);
    if (g_linkCreate)
        m_link = g_linkCreate(this);
    connectSignals(true);
}

// Takes down what the constructor and registerTableHandler set up. The link goes while the catcher
// and the table handlers still exist, so a destroy hook still meets a complete controller.
WindowBaseController::~WindowBaseController()
{
    CWindowDecorator::clearBackgrounds(m_window);
    if (m_link && g_linkDestroy)
        g_linkDestroy(m_link);
    m_link = nullptr;
    // The form may already be gone, in which case its widgets took their filter entries with them.
    // Removing the filter from a widget that never had it does nothing, so wantsKeyCatcher need
    // not be asked again.
    if (QWidget* f = form()) {
        const QList<QWidget*> all = f->findChildren<QWidget*>();
        for (QWidget* w : all)
            w->removeEventFilter(m_keyCatcher);
    }
    // The catcher is created without a QObject parent, so nothing else deletes it.
    delete m_keyCatcher;
    m_keyCatcher = nullptr;
    // The controller owns the registered handlers; the map holds plain pointers.
    qDeleteAll(m_tableHandlers);
    m_tableHandlers.clear();
}

QWidget* WindowBaseController::form() const { return m_window ? m_window->getForm() : nullptr; }

const QObject* WindowBaseController::formObject() const { return form(); }

MenuBar* WindowBaseController::screenMenuBar() const { return m_window ? m_window->getMenuBar() : nullptr; }

ButtonBar* WindowBaseController::getButtonBar() const { return m_window ? m_window->getButtonBar() : nullptr; }

namespace {
// A program error thrown by a screen's handler is kept at the handler's
// edge, before it crosses Qt's frames of the click or key that led to it;
// the event loop then ends as the application's notify would end it.
template <class F>
void guarded(F&& handler)
{
    // Only QEM_Exception is held back here; other exceptions pass through. If keepException
    // returns false the same exception object is thrown on, otherwise the handler simply counts as
    // finished and control returns to Qt.
    try {
        handler();
    } catch (const QEM_Exception& e) {
        if (!PelApplication::keepException(e))
            throw;
    }
}

// A slot that calls a handler of the controller, guarded.
template <class... Args>
auto guardedSlot(WindowBaseController* c, void (WindowBaseController::*handler)(Args...))
{
    // Turns a member handler into a slot with the same arguments: functionKeyClicked(5) becomes
    // guarded(c->fkeyEvent(5)). The lambda keeps a bare controller pointer, so it must be
    // connected with the controller as context object, which ends the connection when the
    // controller dies.
    return [c, handler](Args... args) { guarded([&] { (c->*handler)(args...); }); };
}
} // namespace

// ---- wiring ----------------------------------------------------------------------

void WindowBaseController::connectSignals(bool full)
{
    // Dropping the recorded connections first makes a repeated call harmless for menu, bar and key
    // signals, which would otherwise arrive twice. The connections made by prepareWidget are not
    // recorded, so full belongs to the first pass over a form: a second one would connect each
    // push button's clicked signal again.
    disconnectSignals();
    if (MenuBar* mb = screenMenuBar())
        m_connections << connect(mb, &MenuBar::menuSelected, this, guardedSlot(this, &WindowBaseController::menuEvent));
    ButtonBar* bar = getButtonBar();
    if (bar)
        m_connections << connect(bar, &ButtonBar::functionKeyClicked, this,
                                 guardedSlot(this, &WindowBaseController::fkeyEvent));
    // Enter, Escape and Home, from the controller's own key signals and from
    // the button bar, go to the same handlers.
    const auto connectKeys = [this](auto* sender, auto enter, auto escape, auto home) {
        m_connections << connect(sender, enter, this, guardedSlot(this, &WindowBaseController::enterPressed));
        m_connections << connect(sender, escape, this, guardedSlot(this, &WindowBaseController::escapePressed));
        m_connections << connect(sender, home, this, guardedSlot(this, &WindowBaseController::homePressed));
    };
    // The controller listens to its own signals. CEventCatcher::keyPress and the three key
    // dispatchers only emit them, and this is where they are led to the handlers.
    connectKeys(this, &WindowBaseController::signalEnterKey, &WindowBaseController::signalEscapeKey,
                &WindowBaseController::signalHomeKey);
    if (full) {
        if (QWidget* f = form()) {
            f->setFont(Fonts::defaultFont());
            const QList<QWidget*> all = f->findChildren<QWidget*>();
            for (QWidget* w : all)
                prepareWidget(w);
        }
    }
    if (bar)
        connectKeys(bar, &ButtonBar::enterPressed, &ButtonBar::escapePressed, &ButtonBar::homePressed);
}

void WindowBaseController::disconnectSignals()
{
    // Covers only what connectSignals recorded. Button, table and page stack connections from
    // prepareWidget stay in force.
    for (const QMetaObject::Connection& c : qAsConst(m_connections))
        QObject::disconnect(c);
    m_connections.clear();
}

// Decides in three steps whose order matters: plain display widgets and "layout" names are ruled
// out first, then image cells and radio buttons are accepted whatever their focus policy, and the
// rest qualify only if they can take the focus.
bool WindowBaseController::wantsKeyCatcher(const QWidget* w)
{
    if (!w)
        return false;
    // The class name is compared exactly, so a subclass with its own Q_OBJECT is not ruled out
    // here. An inherits() test for QFrame would also exclude tables, which descend from it.
    const char* cls = w->metaObject()->className();
    if (qstrcmp(cls, "QLabel") == 0 || qstrcmp(cls, "QGroupBox") == 0 || qstrcmp(cls, "QFrame") == 0)
        return false;
    if (w->objectName().startsWith(QLatin1String("layout")))
        return false;
    if (w->inherits("ImgCellBase") || qobject_cast<const QRadioButton*>(w))
        return true;
    return w->focusPolicy() != Qt::NoFocus;
}

void WindowBaseController::prepareWidget(QWidget* w)
{
    if (!w)
        return;
    // "_NODC" and "_NONE" widgets keep the font they were designed with.
    const QString name = w->objectName();
    if (!name.endsWith(QLatin1String("_NODC")) && !name.endsWith(QLatin1String("_NONE")))
        w->setFont(Fonts::defaultFont(w));
    // The exact class name makes the static_cast valid and leaves out subclasses that carry their
    // own meta-object. When the last page is removed the index is -1, and widgetStackChanged then
    // receives a null widget.
    if (qstrcmp(w->metaObject()->className(), "QStackedWidget") == 0) {
        auto* stack = static_cast<QStackedWidget*>(w);
        connect(stack, &QStackedWidget::currentChanged, this,
                [this, stack](int i) { widgetStackChanged(stack->widget(i)); });
    }
    if (wantsKeyCatcher(w))
        w->installEventFilter(m_keyCatcher);
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        // All buttons share one dispatcher, which finds the clicked one through sender().
        connect(b, &QPushButton::clicked, this, &WindowBaseController::buttonClickedDispatcher);
        // Inside a dialog Qt would otherwise let Enter press an auto-default button. What Enter
        // does is decided in CEventCatcher::keyPress.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    if (auto* t = qobject_cast<QTable*>(w))
        setUpTable(t);
}

void WindowBaseController::setUpTable(QTable* t)
{
    t->setContentsMargins(0, 0, 0, 0);
    t->verticalHeader()->setEnabled(false);
    t->verticalHeader()->hide();
    QHeaderView* top = t->horizontalHeader();
    top->setSectionsClickable(false);
    // Columns keep their designed widths and cannot be resized by the user.
    top->setSectionResizeMode(QHeaderView::Fixed);
    // Copying the active brushes to the disabled and inactive groups keeps the table's colours the
    // same when its window loses the focus or the table is disabled.
    QPalette p = t->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto r = QPalette::ColorRole(role);
        p.setBrush(QPalette::Disabled, r, p.brush(QPalette::Active, r));
        p.setBrush(QPalette::Inactive, r, p.brush(QPalette::Active, r));
    }
    t->setPalette(p);
    // UniqueConnection keeps a second set-up of the same table from doubling its signals.
    connect(t, &QTable::clicked, this, &WindowBaseController::tableClickedDispatcher, Qt::UniqueConnection);
    connect(t, &QTable::doubleClicked, this, &WindowBaseController::tableDoubleClickedDispatcher,
            Qt::UniqueConnection);
    connect(t, &QTableWidget::itemSelectionChanged, this, &WindowBaseController::tableSelectionChangedDispatcher,
            Qt::UniqueConnection);
    // Mouse events of a table arrive at its viewport.
    t->viewport()->installEventFilter(m_keyCatcher);
}

// ---- dispatchers -------------------------------------------------------------------

void WindowBaseController::buttonClickedDispatcher()
{
    // sender() is set only while a signal is being delivered, so a direct call does nothing. The
    // guard stands here because this slot is connected directly and not through guardedSlot.
    if (auto* b = qobject_cast<QPushButton*>(sender()))
        guarded([&] { buttonClicked(*b); });
}

void WindowBaseController::tableClickedDispatcher(int row, int col, int button, const QPoint& pos)
{
    if (auto* t = qobject_cast<QTable*>(sender()))
        tableClicked(*t, row, col, button, pos);
}

void WindowBaseController::tableDoubleClickedDispatcher(int row, int col, int button, const QPoint& pos)
{
    if (auto* t = qobject_cast<QTable*>(sender()))
        tableDoubleClicked(*t, row, col, button, pos);
}

void WindowBaseController::tableSelectionChangedDispatcher()
{
    // Concerns only tables without built-in selection that have a registered handler; the handler
    // then redraws the current cell. In the other cases the change of selection needs no work
    // here.
    auto* t = qobject_cast<QTable*>(sender());
    if (!t || t->hasBuiltInSelection())
        return;
    if (CTableEventHandler* h = getTableHandler(t))
        h->repaintCurrentCell();
}

void WindowBaseController::widgetStackChanged(QWidget*) {}
// Emitting the signal, instead of calling enterPressed directly, sends the key through the guarded
// connection made in connectSignals. After disconnectSignals that connection is gone and the
// handler is no longer reached.
void WindowBaseController::enterPressedDispatcher() { emit signalEnterKey(); }
void WindowBaseController::escapePressedDispatcher() { emit signalEscapeKey(); }
void WindowBaseController::homePressedDispatcher() { emit signalHomeKey(); }

// ---- screen slots: nothing in the base ----------------------------------------------

void WindowBaseController::menuEvent(int) {}
void WindowBaseController::fkeyEvent(int) {}
void WindowBaseController::buttonClicked(QPushButton&) {}
void WindowBaseController::escapePressed() {}
void WindowBaseController::enterPressed() {}
void WindowBaseController::homePressed() {}
void WindowBaseController::focusChanged(QWidget*, bool) {}
void WindowBaseController::tableClicked(QTable&, int, int, int, const QPoint&) {}
void WindowBaseController::tableDoubleClicked(QTable&, int, int, int, const QPoint&) {}
void WindowBaseController::tableLineSelection(QTable&, int, bool) {}
void WindowBaseController::screenRestored(QString) {}

// ---- navigation and environment -----------------------------------------------------

int WindowBaseController::gotoscreen(const QString& screen, int permanent, int flags)
{
    // The grab starts before the change of screen and is not ended here. As long as InputGrab is
    // active, CEventCatcher::keyPress swallows key presses, so typing ahead does not trigger the
    // screen being left. The other two navigation calls do the same.
    InputGrab::start();
    AppControllerBase* app = AppControllerBase::instance();
    return app ? app->gotoscreen(screen, permanent, flags) : 0;
}

void WindowBaseController::gotoStartScreen()
{
    // Home ends the look-up of a line: the next one starts afresh.
    CommonData::instance()->clearLineData();
    InputGrab::start();
    if (AppControllerBase* app = AppControllerBase::instance())
        app->gotoStartScreen();
}

int WindowBaseController::prevscreen(int dropTemporary)
{
    InputGrab::start();
    AppControllerBase* app = AppControllerBase::instance();
    return app ? app->prevscreen(dropTemporary) : 0;
}

QString WindowBaseController::currentScreenName()
{
    AppControllerBase* app = AppControllerBase::instance();
    return app ? app->currentScreenName() : QString();
}

bool WindowBaseController::deleteScreen(const QString& name)
{
    AppControllerBase* app = AppControllerBase::instance();
    return app && app->deleteScreen(name);
}

QString WindowBaseController::getValue(const QString& key, const QString& section)
{
    AppControllerBase* app = AppControllerBase::instance();
    // Settings stay readable before an application controller exists: the call then goes straight
    // to ShellEnv. setValue follows the same rule.
    return app ? app->getValue(key, section) : ShellEnv::value(key, section);
}

int WindowBaseController::setValue(const QString& key, const QString& value, const QString& section, int flag)
{
    AppControllerBase* app = AppControllerBase::instance();
    return app ? app->setValue(key, value, section, flag) : ShellEnv::setValue(key, value, section, flag);
}

QString WindowBaseController::getHistoryName(int n)
{
    AppControllerBase* app = AppControllerBase::instance();
    // The sign is checked before the cast, since -1 as an unsigned number would become 4294967295.
    if (!app || n <= 0)
        return QStringLiteral("");
    return app->pool()->getHistoryName(uint(n));
}

WindowBase* WindowBaseController::getScreenWindow(const QString& name)
{
    AppControllerBase* app = AppControllerBase::instance();
    return app ? app->getScreen(name) : nullptr;
}

void WindowBaseController::closeAllScreens()
{
    // The work lies in the pool's releaseRetired(); without an application controller nothing
    // happens.
    if (AppControllerBase* app = AppControllerBase::instance())
        app->pool()->releaseRetired();
}

// ---- messages ----------------------------------------------------------------------

void WindowBaseController::showMessage(const QString& id, const QString& a1, const QString& a2, const QString& a3,
                                       const QString& a4)
{
    if (m_window)
        m_window->showMessage(id, a1, a2, a3, a4);
}

int WindowBaseController::showMessageBox(const QString& caption, const QString& id, const QString& button0,
                                         const QString& button1, const QString& button2, int, const QString& a1,
                                         const QString& a2, const QString& a3, const QString& a4)
{
    // The box waits for the user, so the input grab has to end before it opens.
    InputGrab::end();
    const QString text = WindowBase::fillMessage(ScreenTexts::current().message(id), a1, a2, a3, a4);
    QWidget* parent = m_window ? static_cast<QWidget*>(m_window->getWindow()) : nullptr;
    Q_UNUSED(button0);
    // The button texts are not displayed; only whether button1 and button2 are null selects the
    // kind of box. With both null it is a plain notice returning 0. With button1 alone it is a
    // question returning 0 for yes and 1 for no. A given button2 leads to the box with three
    // answers. The test is isNull(), so an empty but non-null text counts as given.
    if (button1.isNull() && button2.isNull()) {
        kaldor::Dialogs::information(parent, id, caption, text);
        return 0;
    }
    if (button2.isNull())
        return kaldor::Dialogs::question(parent, id, caption, text, true) ? 0 : 1;
    switch (kaldor::Dialogs::questionWithCancel(parent, id, caption, text, true)) {
    case kaldor::Dialogs::Answer::Yes:
    case kaldor::Dialogs::Answer::Ok:
        return 0;
    case kaldor::Dialogs::Answer::No:
        return 1;
    // Cancel, and whatever is neither Yes, Ok nor No, counts as the third button.
    default:
        return 2;
    }
}

QString WindowBaseController::getScreenTitle()
{
    if (!m_window)
        return QStringLiteral("");
    const QString t = ScreenTexts::current().title(m_window->getScreenName());
    return t.isNull() ? QStringLiteral("") : t;
}

// ---- menus ------------------------------------------------------------------------

int WindowBaseController::addMenu(const QString& captionId, int menuId)
{
    MenuBar* mb = screenMenuBar();
    // A menu bar can only come from m_window, so a non-null mb also means that m_window is set.
    // Without a menu bar the result is -2.
    return mb ? mb->addMenu(m_window->getScreenName(), captionId, menuId) : -2;
}

int WindowBaseController::addSubmenu(const QString& captionId, int menuId, int itemId)
{
    MenuBar* mb = screenMenuBar();
    return mb ? mb->addSubmenu(m_window->getScreenName(), captionId, menuId, itemId) : -2;
}

// ---- tables -------------------------------------------------------------------------

void WindowBaseController::registerTableHandler(QTable* table, CTableEventHandler* handler)
{
    // Ownership of the handler passes to the controller with the call, even when it fails: without
    // a table the handler is deleted at once, and the caller must not use it again.
    if (!table) {
        qWarning("WindowBaseController::registerTableHandler: table==NULL");
        delete handler;
        return;
    }
    // Handlers are filed under the table's object name, so tables need distinct names that do not
    // change after registration. An earlier handler of that name is deleted first, which is why a
    // handler already registered must not be passed in again.
    delete m_tableHandlers.take(table->objectName());
    m_tableHandlers.insert(table->objectName(), handler);
}

CTableEventHandler* WindowBaseController::getTableHandler(QTable* table) const
{
    if (!table) {
        qWarning("WindowBaseController::getSpecialTableHandler: table==NULL");
        return nullptr;
    }
    // Null when no handler is registered under the table's name; callers have to test for it.
    return m_tableHandlers.value(table->objectName());
}

bool WindowBaseController::hasTableHandler(QTable* table) const
{
    return table && m_tableHandlers.contains(table->objectName());
}

// ---- other services -------------------------------------------------------------------

bool WindowBaseController::decorate(const QString& backgroundName, bool pictureEverywhere)
{
    CWindowDecorator* d = CWindowDecorator::instance();
    // Without a decorator there is nothing to draw, and that counts as success.
    return d ? d->decorate(m_window, backgroundName, pictureEverywhere) : true;
}

CEnvSettings* WindowBaseController::getDOZIroSettings()
{
    // The settings come from ShellEnv, yet they are handed out only once an application controller
    // exists.
    if (!AppControllerBase::instance()) {
        qWarning("WindowBaseController::getDOZIroSettings: appController==NULL");
        return nullptr;
    }
    return ShellEnv::settings();
}

int WindowBaseController::getStartMode() { return MiscUtil::getStartMode(); }

QString WindowBaseController::getDistributorNo()
{
    // The number is normally the second to fourth character of the code: "12345" gives "234". The
    // code "85000" is an exception and gives "001" where the rule would give "500". A code shorter
    // than four characters yields a shorter result.
    const QString code = getValue(QStringLiteral("HanbaiCode"), QStringLiteral("ENVSET"));
    if (code == QLatin1String("85000"))
        return QStringLiteral("001");
    return code.mid(1, 3);
}

bool WindowBaseController::isDomesticPackage() { return ShellEnv::isDomesticPackage(); }

// ---- the key and mouse catcher ----------------------------------------------------------

CEventCatcher::CEventCatcher(WindowBaseController* controller) : QObject(nullptr), m_controller(controller) {}

// Returning true stops the event before the watched widget sees it. Focus events are only noted
// and always passed on; a widget gaining the focus is also remembered in the window as the last
// focus widget.
bool CEventCatcher::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        return keyPress(watched, static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return mouseEvent(watched, static_cast<QMouseEvent*>(event));
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        if (auto* w = qobject_cast<QWidget*>(watched)) {
            const bool in = event->type() == QEvent::FocusIn;
            m_controller->focusChanged(w, in);
            if (in && m_controller->getWindowBase())
                m_controller->getWindowBase()->setLastFocusWidget(w);
        }
        return false;
    default:
        return false;
    }
}

bool CEventCatcher::keyPress(QObject* watched, QKeyEvent* e)
{
    // While input is grabbed each key press is dropped, whichever key it is.
    if (InputGrab::isActive())
        return true;
    const int key = e->key();
    switch (key) {
    case Qt::Key_Escape:
        // Consumed here, so that the key does not travel on to a surrounding dialog, which would
        // close on Escape.
        emit m_controller->signalEscapeKey();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // A button inside a table is looked up by keyboard focus and not by the watched object. It
        // comes first and uses up the key, so neither the table nor enterPressed acts on it.
        if (auto* b = qobject_cast<QAbstractButton*>(QApplication::focusWidget()); b && findParentTable(b)) {
            b->animateClick();
            return true;
        }
        auto* pb = qobject_cast<QPushButton*>(watched);
        // Enter on a push button clicks that button instead of raising signalEnterKey. A
        // FormattedButton is exempt and falls through to the signal. animateClick delivers the
        // click a moment later, after this filter has returned.
        if (pb && qstrcmp(pb->metaObject()->className(), "FormattedButton") != 0) {
            pb->animateClick();
            return false;
        }
        emit m_controller->signalEnterKey();
        return false;
    }
    case Qt::Key_Home:
        // Consumed, so Home leaves the screen's widgets alone and, for instance, does not move the
        // cursor in an input field.
        emit m_controller->signalHomeKey();
        return true;
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return checkNoselTableKeypressFilter(watched, e);
    default:
        break;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        // The key codes of F1 to F12 are consecutive, so F5 gives 5, the number of the button in
        // the bar.
        const int k = key - Qt::Key_F1 + 1;
        ButtonBar* bar = m_controller->getButtonBar();
        QPushButton* b = bar ? bar->getButton(k) : nullptr;
        // The timer is asked before it is restarted below; the other way round it would judge the
        // press that has just restarted it. A missing or disabled button, or a refusal by the
        // timer, still uses up the key and restarts the timer.
        if (b && b->isEnabled() && keyTimerAllowsKey())
            b->animateClick();
        restartKeyTimer();
        return true;
    }
    return false;
}

bool CEventCatcher::checkNoselTableKeypressFilter(QObject* watched, QKeyEvent* e)
{
    auto* w = qobject_cast<QWidget*>(watched);
    QTable* table = qobject_cast<QTable*>(watched);
    if (!table)
        table = findParentTable(w);
    if (!table)
        return false;
    // A registered handler decides alone about arrow keys, even for a table with built-in
    // selection.
    if (CTableEventHandler* h = m_controller->getTableHandler(table))
        return h->arrowKey(w, e);
    if (table->hasBuiltInSelection())
        return false;
    // True swallows the key at the edge of the table. With 5 rows, Down is stopped in row 4 (4 >=
    // 4) and passes in row 3. Without a current cell the row and column are -1, so Up and Left are
    // stopped as well.
    const int row = table->currentRow();
    const int col = table->currentColumn();
    switch (e->key()) {
    case Qt::Key_Up:
        return row <= 0;
    case Qt::Key_Down:
        return row >= table->rowCount() - 1;
    case Qt::Key_Left:
        return col <= 0;
    case Qt::Key_Right:
        return col >= table->columnCount() - 1;
    default:
        return false;
    }
}

bool CEventCatcher::mouseEvent(QObject* watched, QMouseEvent* e)
{
    auto* w = qobject_cast<QWidget*>(watched);
    QTable* table = nullptr;
    // The event may come from a widget nested in a cell, so the table is searched for upwards. The
    // search ends at a dialog, because a dialog whose parent is a table does not belong to the
    // table's cells.
    for (QWidget* p = w; p; p = p->parentWidget()) {
        if (auto* t = qobject_cast<QTable*>(p)) {
            table = t;
            break;
        }
        if (qobject_cast<QDialog*>(p))
            break;
    }
    if (!table)
        return false;
    // Rows and columns are found in viewport coordinates. An event of the viewport already has
    // them; others are converted by way of the screen. A click at (5, 3) in a cell widget placed
    // at (100, 40) becomes (105, 43).
    const QPoint vp = (w == table->viewport())
        ? e->position().toPoint()
        : table->viewport()->mapFromGlobal(w->mapToGlobal(e->position().toPoint()));
    // Outside the cells rowAt or columnAt gives -1 and the event passes on. On a cell the event is
    // consumed, including a release, for which no handler is called.
    auto report = [&]() -> bool {
        const int row = table->rowAt(vp.y());
        const int col = table->columnAt(vp.x());
        if (row < 0 || col < 0)
            return false;
        const QPoint pos = table->viewportToContents(vp);
        if (e->type() == QEvent::MouseButtonPress)
            m_controller->tableClicked(*table, row, col, int(e->button()), pos);
        else if (e->type() == QEvent::MouseButtonDblClick)
            m_controller->tableDoubleClicked(*table, row, col, int(e->button()), pos);
        return true;
    };
    // These tables skip the checks for blank areas below.
    if (isSpecialTableWidget(table))
        return report();
    // Has to come before the row geometry, since an empty table has no first or last row to
    // measure.
    if (table->rowCount() == 0)
        return false;
    const int last = table->rowCount() - 1;
    // In a table scrolled down by 60 pixels the first row starts at -60, so no point inside the
    // viewport is caught here.
    if (vp.y() < table->rowViewportPosition(0))
        return true;
    // The blank strip under the last row swallows the mouse. A last row at 80 with height 20 ends
    // at 100; in a viewport 150 high, y from 100 to 149 is stopped, while 150 and beyond, where a
    // horizontal scroll bar lies, is not.
    const int bottom = table->rowViewportPosition(last) + table->rowHeight(last);
    if (vp.y() >= bottom && vp.y() < table->viewport()->height())
        return true;
    if (!table->hasBuiltInSelection()) {
        if (CTableEventHandler* h = m_controller->getTableHandler(table))
            return h->mouseEvent(e);
        return report();
    }
    // A table with built-in selection handles the mouse itself; its clicked signals then reach the
    // screen through the table dispatchers.
    return false;
}

// ---- environment pass-throughs ------------------------------------------------------

FileSettings* WindowBaseController::getFileSettings() { return ShellEnv::fileSettings(); }

// Forms the whole body of a function, since it returns on both paths. The expression must use the
// name env and is evaluated only when settings exist. The pointer is const, so only const methods
// can be called through it, and the setters further down fetch their own.
#define KALDOR_ENV(expr, fallback)                      \
    do {                                                \
        const CEnvSettings* env = ShellEnv::settings(); \
        return env ? (expr) : (fallback);               \
    } while (0)

bool WindowBaseController::partsDatasetsExist() { KALDOR_ENV(env->partsDatasetsAvailable(), false); }
void WindowBaseController::getAccessoryDatasets(int flags[3])
{
    // Cleared first, so the caller reads three zeros when there are no settings. The parameter is
    // really a pointer, and the caller must provide room for three values.
    flags[0] = flags[1] = flags[2] = 0;
    if (const CEnvSettings* env = ShellEnv::settings())
        env->getAccessoryDatasets(flags);
}
QString WindowBaseController::accessoryDatasetKey(const int flags[3]) { return CEnvSettings::accessoryDatasetKey(flags); }
void WindowBaseController::getTechDatasets(int flags[3])
{
    flags[0] = flags[1] = flags[2] = 0;
    if (const CEnvSettings* env = ShellEnv::settings())
        env->getTechDatasets(flags);
}
QString WindowBaseController::techDatasetKey(const int flags[3]) { return CEnvSettings::techDatasetKey(flags); }
bool WindowBaseController::hasM1Dataset() { KALDOR_ENV(env->hasM1Dataset(), false); }
bool WindowBaseController::isPriceFileAvailable() { KALDOR_ENV(env->isPriceFileAvailable(), false); }
// Derived from the kind: 0 means no price file, which matches the fallback of priceFileKind.
bool WindowBaseController::priceFileExists() { KALDOR_ENV(env->priceFileKind() != 0, false); }
int WindowBaseController::priceFileKind() { KALDOR_ENV(env->priceFileKind(), 0); }
int WindowBaseController::hasFrameDatasets() { KALDOR_ENV(env->hasFrameDatasets(), 0); }
bool WindowBaseController::hasLocalPartsFile1() { KALDOR_ENV(env->hasLocalPartsFile1(), false); }
bool WindowBaseController::hasLocalPartsFile2() { KALDOR_ENV(env->hasLocalPartsFile2(), false); }
bool WindowBaseController::isWexLinkAvailable() { KALDOR_ENV(env->isWexLinkAvailable(), false); }
bool WindowBaseController::isBraxLinkAvailable() { KALDOR_ENV(env->isBraxLinkAvailable(), false); }
bool WindowBaseController::hasBraxPartsFile() { KALDOR_ENV(env->hasBraxPartsFile(), false); }
int WindowBaseController::getSystemKbn() { KALDOR_ENV(env->getSystemKbn(), 2); }
int WindowBaseController::readCDInfo(const QString& component, int includeAll, int area)
{
    // The fallback 100 is neither 1 nor 5, the two values datasetsToSearch accepts.
    KALDOR_ENV(env->readCDInfo(component, includeAll, area), 100);
}

QStringList WindowBaseController::datasetsToSearch()
{
    const CommonData* data = CommonData::instance();
    // A selection already made is returned as it stands, without the checks below.
    if (!data->selectedDatasets.isEmpty())
        return data->selectedDatasets;
    CEnvSettings* env = ShellEnv::settings();
    // When true, the status of the single datasets is not read. Without settings it is false, and
    // the component list below is empty anyway.
    const bool allUsable = getSystemEnv() != 3 && env && env->hasQZDataset();
    QStringList out;
    for (const QString& entry : getDatasetComponents(false)) {
        // Only entries with a capital A or B somewhere in them are candidates.
        if (!entry.contains(QLatin1Char('A')) && !entry.contains(QLatin1Char('B')))
            continue;
        if (!allUsable) {
            // The first two characters of the entry serve as the component. An entry with status 1
            // or 5 is kept, one with status 100 is left out.
            const int status = readCDInfo(entry.left(2), 0, -1);
            if (status != 1 && status != 5)
                continue;
        }
        out << entry;
    }
    return out;
}
QStringList WindowBaseController::getDatasetComponents(bool withDates)
{
    KALDOR_ENV(env->getDatasetComponents(withDates), QStringList());
}
// Without settings the answer is true, unlike the other yes/no queries here, which fall back to
// false.
bool WindowBaseController::getPrinter() { KALDOR_ENV(env->getPrinter(), true); }
QString WindowBaseController::getPrintLang() { KALDOR_ENV(env->getPrintLang(), QString()); }
QString WindowBaseController::getDataLang() { KALDOR_ENV(env->getDataLang(), QString()); }
QString WindowBaseController::getScreenLang() { KALDOR_ENV(env->getScreenLang(), QString()); }
int WindowBaseController::getSystemEnv() { KALDOR_ENV(env->getSystemEnv(), 0); }
int WindowBaseController::getCDAreaVer() { KALDOR_ENV(env->getCDAreaVer(), 1); }
QString WindowBaseController::getServerDrive() { KALDOR_ENV(env->getServerDrive(), QString()); }
QString WindowBaseController::getHanbaiCode() { KALDOR_ENV(env->getHanbaiCode(), QString()); }
QString WindowBaseController::getDaiChoSearch() { KALDOR_ENV(env->getDaiChoSearch(), QString()); }
QString WindowBaseController::getDatasetValue(const QString& component, int area, bool resolveDrive)
{
    KALDOR_ENV(env->getDatasetValue(component, area, resolveDrive), QString());
}
QString WindowBaseController::getFDatasetValue(const QString& component, int destination, bool resolveDrive)
{
    KALDOR_ENV(env->getFDatasetValue(component, destination, resolveDrive), QString());
}
int WindowBaseController::getDestKbn() { KALDOR_ENV(env->getDestKbn(), 0); }
QStringList WindowBaseController::getDatasetFields(bool withDates, int area, bool includeAll)
{
    KALDOR_ENV(env->getDatasetList(withDates, area, includeAll), QStringList());
}

#undef KALDOR_ENV

void WindowBaseController::setHanbaiCode(const QString& value, bool memoryOnly)
{
    // Without settings the value is dropped silently; the other setters behave the same way.
    if (CEnvSettings* env = ShellEnv::settings())
        env->setHanbaiCode(value, memoryOnly);
}
void WindowBaseController::setDaiChoSearch(const QString& value, bool memoryOnly)
{
    if (CEnvSettings* env = ShellEnv::settings())
        env->setDaiChoSearch(value, memoryOnly);
}
void WindowBaseController::setSystemEnv(int value, bool memoryOnly)
{
    if (CEnvSettings* env = ShellEnv::settings())
        env->setSystemEnv(value, memoryOnly);
}
void WindowBaseController::setServerDrive(const QString& value, bool memoryOnly)
{
    if (CEnvSettings* env = ShellEnv::settings())
        env->setServerDrive(value, memoryOnly);
}
