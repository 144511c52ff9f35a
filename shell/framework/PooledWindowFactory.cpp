/*
 * Keeps the visited screens as a list whose last entry is in front, and moves along it. gotoscreen
 * takes leave of the front screen, then restores a pooled screen or builds a new one, shows it and
 * only then hides or closes the one left. prevscreen drops the last entry and brings back what
 * lies below. Controllers may navigate from their constructors and destructors, so the list can
 * change during a build or a deletion; the code therefore looks entries up again and holds windows
 * in QPointers. Both end the input grab on each return path.
 */
#include "PooledWindowFactory.h"

#include "InputGrab.h"
#include "WindowBase.h"
#include "WindowBaseController.h"

#include <QApplication>

// For CPooledWindowFactory this finds both lists empty: its own destructor has already called
// destroyAll, while its window factory member still existed.
CPooledWindowFactoryBase::~CPooledWindowFactoryBase() { destroyAll(); }

void CPooledWindowFactoryBase::destroyAll()
{
    // Each entry leaves the list before its window dies, so a lookup made during the destruction
    // cannot find it. The loop tests the list afresh each time because a controller's destructor
    // may change it.
    while (!m_history.isEmpty()) {
        CPooledWindow* e = m_history.takeLast();
        if (e->window)
            destroyScreen(e->window);
        delete e;
    }
    qDeleteAll(m_retired);
    m_retired.clear();
}

// The controller goes first, disconnected and detached from the window, so no signal reaches it
// while it is being deleted. A Page gets closeScreen but no close() of its own.
void CPooledWindowFactoryBase::destroyScreen(WindowBase* window)
{
    if (WindowBaseController* c = window->getController()) {
        c->disconnectSignals();
        window->setController(nullptr);
        delete c;
    }
    window->closeScreen();
    if (window->getKind() != WindowBase::Page)
        window->close();
    delete window;
}

// Differs from destroyScreen for a Page: the screen was built but never shown from here, so its
// widgets are released instead of closeScreen being called.
void CPooledWindowFactoryBase::discardScreen(WindowBase* window)
{
    if (WindowBaseController* c = window->getController()) {
        c->disconnectSignals();
        window->setController(nullptr);
        delete c;
    }
    if (window->getKind() != WindowBase::Page) {
        window->closeScreen();
        window->close();
    } else {
        window->releaseWidgets(false);
    }
    delete window;
}

int CPooledWindowFactoryBase::findInHistory(const QString& name) const
{
    for (int i = 0; i < m_history.size(); ++i)
        if (m_history.at(i)->name == name)
            return i;
    return -1;
}

int CPooledWindowFactoryBase::indexOfWindow(const WindowBase* window) const
{
    // A null argument must not reach the loop: it would match an entry whose window is still being
    // built or is just being destroyed, as both hold null.
    if (!window)
        return -1;
    for (int i = 0; i < m_history.size(); ++i)
        if (m_history.at(i)->window == window)
            return i;
    return -1;
}

// Null can also mean that the name is in the history but its window is not built yet.
WindowBase* CPooledWindowFactoryBase::getScreen(const QString& name) const
{
    const int i = findInHistory(name);
    return i < 0 ? nullptr : m_history.at(i)->window;
}

// Counts from the front, starting at 1: with three entries, n = 1 gives index 2 and n = 3 gives
// index 0. Zero and numbers past the oldest entry give null.
WindowBase* CPooledWindowFactoryBase::entryWindow(uint n) const
{
    if (n == 0 || n > uint(m_history.size()))
        return nullptr;
    return m_history.at(m_history.size() - int(n))->window;
}

QString CPooledWindowFactoryBase::getHistoryName(uint n) const
{
    if (n == 0 || n > uint(m_history.size()))
        return QStringLiteral("");
    return m_history.at(m_history.size() - int(n))->name;
}

QString CPooledWindowFactoryBase::getLastHistoryName() const { return getHistoryName(1); }

bool CPooledWindowFactoryBase::isLastTemporary() const
{
    return !m_history.isEmpty() && m_history.last()->temporary;
}

void CPooledWindowFactoryBase::deleteLast()
{
    if (!m_history.isEmpty())
        deleteScreen(uint(m_history.size() - 1));
}

// Oldest first, with 1 marking a temporary screen, for example "A(0) -> B(1)".
QString CPooledWindowFactoryBase::historyText() const
{
    QString text = QStringLiteral("");
    for (int i = 0; i < m_history.size(); ++i) {
        if (i > 0)
            text += QLatin1String(" -> ");
        text += m_history.at(i)->name + QLatin1Char('(') + QLatin1Char(m_history.at(i)->temporary ? '1' : '0')
            + QLatin1Char(')');
    }
    return text;
}

void CPooledWindowFactoryBase::deleteScreen(uint index)
{
    if (m_history.isEmpty() || index >= uint(m_history.size())) {
        qWarning("CPooledWindowFactory.deleteScreen: index invalid : %u > %d", index, int(m_history.size()));
        return;
    }
    CPooledWindow* e = m_history.at(int(index));
    if (e->window) {
        WindowBase* w = e->window;
        // Cleared before the destruction, so that code run from the controller's destructor cannot
        // get hold of the dying window through this entry.
        e->window = nullptr;
        destroyScreen(w);
    } else {
        qWarning("CPooledWindowFactory.deleteScreen: stored window was NULL !! [idx = %u]", index);
    }
    // The destruction may have changed the history (a controller going
    // elsewhere from its destructor): remove this entry wherever it is now.
    m_history.removeOne(e);
    // The entry object outlives its screen until releaseRetired or destroyAll frees it.
    m_retired.append(e);
}

void CPooledWindowFactoryBase::deleteScreenByName(const QString& name)
{
    const int i = findInHistory(name);
    if (i >= 0)
        deleteScreen(uint(i));
}

WindowBase* CPooledWindowFactoryBase::gotoSavedScreen(uint index, int flags)
{
    if (m_history.isEmpty() || index >= uint(m_history.size())) {
        qWarning("CPooledWindowFactory.gotoSavedScreen: index invalid : %u > %d", index, int(m_history.size()));
        return nullptr;
    }
    // Deleting from the top down leaves the lower indexes valid: with five entries and index 1,
    // entries 4, 3 and 2 go. With KeepAbove they all stay.
    if (!(flags & KeepAbove))
        for (int i = m_history.size() - 1; i > int(index); --i)
            deleteScreen(uint(i));
    return m_history.at(int(index))->window;
}

void CPooledWindowFactoryBase::releaseRetired()
{
    // Freed by the event loop later, not at once; this is what the entry's QObject base is for.
    for (CPooledWindow* e : qAsConst(m_retired))
        e->deleteLater();
    m_retired.clear();
}

// Null gives false, so callers may pass a window that was not found or not built.
static bool sharesState(const WindowBase* w)
{
    return w && (w->getKind() == WindowBase::Page || w->getKind() == WindowBase::MainWindow);
}

WindowBase* CPooledWindowFactoryBase::gotoscreen(const QString& requested, int permanent, int flags)
{
    // A copy: the name often lives in the controller of a screen that this
    // change destroys (its caller's own member).
    const QString name = requested;
    qDebug("#ts#PWF::gotoscreenA - start");
    // Shifted before anything is destroyed or built, so a controller that navigates meanwhile
    // starts from the new names, and screenRestored is told which screen was left.
    m_previousName = m_currentName;
    m_currentName = name;

    // The screen in front leaves the front.
    QPointer<WindowBase> front = entryWindow(1);
    bool frontSaved = false;
    if (front) {
        // Noted before the window is disabled, because disabling takes the focus away from its
        // widgets.
        front->setLastFocusWidget(QApplication::focusWidget());
        if (sharesState(front)) {
            front->saveState();
            frontSaved = true;
        }
        front->setEnabled(false);
    }
    // Together with the reset to Keep further down, this leaves even a temporary front screen in
    // place under G80400.
    if (name == QLatin1String("G80400"))
        flags |= KeepTemporary;

    // What happens to the screen left, once the new one is up. A temporary one is destroyed right
    // here, or closed later under KeepTemporary. A permanent one is hidden when the next screen is
    // permanent too, and stays visible under a temporary one.
    enum Disposal { Hide, Close, Keep } disposal = Keep;
    QPointer<WindowBase> left;
    if (isLastTemporary()) {
        if (flags & KeepTemporary) {
            left = entryWindow(1);
            disposal = Close;
        } else {
            deleteLast();
        }
    } else if (permanent) {
        left = entryWindow(1);
        disposal = Hide;
    }

    // Looked up only now: a temporary front screen of the same name may just have been destroyed,
    // and is then built anew.
    int idx = findInHistory(name);
    if (idx >= 0 && (flags & Rebuild)) {
        deleteScreen(uint(idx));
        idx = -1;
    }

    WindowBase* win = nullptr;
    const bool found = idx >= 0;
    if (found) {
        win = gotoSavedScreen(uint(idx), flags);
        if (sharesState(win))
            win->restoreState();
        // The screen left is either the target itself, already deleted above it, or kept on
        // request, so there is nothing to hide or close.
        left = nullptr;
    } else {
        auto* entry = new CPooledWindow(name, nullptr, permanent == 0);
        // Appended before the build, with a null window, so that a controller which navigates from
        // its constructor finds its own screen in the history. The last name then tells whether
        // that happened.
        m_history.append(entry);
        const bool overlay = name == QLatin1String("G80400") || name == QLatin1String("G91100");
        WindowBase* built = createWindow(nullptr, name, overlay);
        if (m_history.isEmpty() || m_history.last()->name != name) {
            // The new screen's controller went on to another screen while
            // it was being built: the screen just built is discarded.
            if (built)
                discardScreen(built);
            const int first = findInHistory(name);
            if (first >= 0)
                delete m_history.takeAt(first);
            disposal = Keep;
            left = nullptr;
        } else {
            entry->window = built;
            win = built;
        }
    }

    qDebug("#ts#PWF::gotoscreenB (window create/restore)");
    if (win) {
        if (found)
            win->show();
        else
            win->showScreen(true);
    }
    qDebug("#ts#PWF::gotoscreenC (show window)");
    if (found) {
        if (!win || !win->getController()) {
            qWarning("CPooledWindowFactory.gotoscreen : restored screen/controller NULL ! : %s", qPrintable(name));
            InputGrab::end();
            return nullptr;
        }
        win->setEnabled(true);
        win->restoreFocus();
        win->getController()->screenRestored(m_previousName);
    }
    InputGrab::end();

    const int t = win ? win->getKind() : -1;
    // A Page that follows a Page or the MainWindow neither hides nor closes it.
    if (left && sharesState(left) && t == WindowBase::Page)
        disposal = Keep;
    if (t == WindowBase::OwnWindow && frontSaved && front && indexOfWindow(front) >= 0)
        front->installFilter();
    if (name == QLatin1String("G80400") || name == QLatin1String("G80200"))
        disposal = Keep;
    if (left && indexOfWindow(left) >= 0) {
        switch (disposal) {
        case Hide:
            left->hide();
            break;
        case Close:
            // The left temporary screen is closed for good: its entry goes
            // with its window, so that no later step finds a dead window.
            deleteScreen(uint(indexOfWindow(left)));
            break;
        case Keep:
            break;
        }
    }

    qDebug("#ts#PWF::gotoscreenG -(screenrestored-restorefocus-hide/close) end");
    if (win) {
        win->setEnabled(true);
        // Decided by the window now in front, not by the application: the
        // caller's widget still has the application's focus while a screen
        // in a window of its own comes up.
        if (!win->holdsFocus())
            win->focusFirstWidget();
    }
    qDebug("#ts#PWF::gotoscreenH -(setEnabled) end");
    return win;
}

void CPooledWindowFactoryBase::bringBack(WindowBase* w)
{
    if (sharesState(w))
        w->restoreState();
    w->setEnabled(true);
    w->showScreen(false);
    w->activateWindow();
    w->restoreFocus();
    if (WindowBaseController* c = w->getController())
        c->screenRestored(m_previousName);
}

WindowBase* CPooledWindowFactoryBase::prevscreen(int dropTemporary)
{
    if (m_history.isEmpty()) {
        qWarning("PooledWindowFactory : prevscreen history == empty !");
        InputGrab::end();
        return nullptr;
    }
    // The name just left becomes the previous one, which screenRestored receives. The current name
    // is only provisional and is set below from the screen really in front.
    qSwap(m_currentName, m_previousName);
    WindowBase* current = entryWindow(1);
    QPointer<WindowBase> below = entryWindow(2);
    QPointer<WindowBase> broughtBack;
    if (below && !(below->getWindowMode() & WindowBase::CentredDialog)) {
        const bool ownCurrent = current && current->getKind() == WindowBase::OwnWindow;
        // A screen in an OwnWindow is deleted only after the one below is showing; others go
        // first.
        if (!ownCurrent)
            deleteLast();
        if (sharesState(below))
            below->restoreState();
        below->setEnabled(true);
        below->showScreen(false);
        if (ownCurrent)
            deleteLast();
        // Tested again, since the deletion may have run a controller that changed the history.
        if (below) {
            below->activateWindow();
            below->restoreFocus();
            if (WindowBaseController* c = below->getController())
                c->screenRestored(m_previousName);
            broughtBack = below;
        }
    } else {
        deleteLast();
    }
    // Going back from C in A(0) -> B(1) -> C(1) removes C, then B, and ends at A. The oldest entry
    // stays even when it is temporary.
    if (dropTemporary)
        while (m_history.size() > 1 && m_history.last()->temporary)
            deleteScreen(uint(m_history.size() - 1));
    if (m_history.isEmpty()) {
        qWarning("PooledWindowFactory : prevscreen history empty after deletions !");
        InputGrab::end();
        return nullptr;
    }
    WindowBase* result = m_history.last()->window;
    if (result) {
        m_currentName = result->getScreenName();
        // Skipped for a screen already brought back above, so that its controller is not told
        // twice.
        if (broughtBack != result)
            bringBack(result);
    }
    InputGrab::end();
    return result;
}
