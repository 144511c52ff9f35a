/*
 * Runs one reception unattended. The constructor ties the run's hooks to the message line, the
 * keys and the menus and arms a single-shot timer; its slot calls the run directly under a wait
 * cursor and then queues the end of the program. The public reception methods only hand on to the
 * run. The input handlers are empty, so key, menu and table events start nothing here.
 */
#include "G91200Ctrl.h"

#include "G91200.h"
#include "MboxScreens.h"

#include "ButtonBar.h"
#include "MenuBar.h"
#include "ShellEnv.h"
#include "WindowBase.h"

#include "MiscUtil.h"

#include "ReceptionRun.h"

#include <QCoreApplication>
#include <QMenuBar>
#include <QTimer>

KALDOR_MBOX_SCREEN(G91200, G91200, G91200Ctrl)

G91200Ctrl::G91200Ctrl(WindowBase* window) : WindowBaseController(window)
{
    ReceptionRun::Hooks hooks;
    hooks.showMessage = [this](const QString& id) { showMessage(id); };
    hooks.setKeysEnabled = [this](bool on) { setKeysEnabled(on); };
    hooks.beforeLog = [this]() { enableMenus(); };
    m_run = std::make_unique<ReceptionRun>(std::move(hooks));
    m_run->setAppSettings(ShellEnv::settings());

    window->setFixedButtonWidth(3);
    showMessage(QStringLiteral("MG912006"), QString(), QString(), QString(), QString());
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &G91200Ctrl::AutoDataReception);
    m_timer->start(startDelay());
}

G91200Ctrl::~G91200Ctrl() = default;

int G91200Ctrl::startDelay()
{
    // An unset or non-numeric variable leaves ok false and a negative number is refused, so both
    // give 2000; "0" is accepted and fires the timer as soon as the event loop runs.
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("KALDOR_RECEPTION_DELAY_MS", &ok);
    return ok && ms >= 0 ? ms : 2000;
}

void G91200Ctrl::AutoDataReception()
{
    // Gives waiting events, painting among them, up to 100 ms before the reception occupies this
    // thread.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    MiscUtil::setWaitCursor(true);
    receiveData();
    MiscUtil::setWaitCursor(false);
    // Queued: the run may have begun before the event loop did.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
}

void G91200Ctrl::receiveData() { m_run->receiveData(); }
bool G91200Ctrl::connectReceiverBox() { return m_run->connectReceiverBox(); }
int G91200Ctrl::applyDelivery(const QString& generationName) { return m_run->applyDelivery(generationName); }
void G91200Ctrl::writeReceptionLog(const QString& message) { m_run->writeReceptionLog(message); }
void G91200Ctrl::removeWorkFolders() { m_run->removeWorkFolders(); }

void G91200Ctrl::setKeysEnabled(bool enabled)
{
    // Each of the three parts is tested on its own, so a window without one of them still gets the
    // others switched.
    if (ButtonBar* bar = getButtonBar())
        bar->setEnabled(enabled);
    if (QMenuBar* menus = getWindowBase()->getWindowMenuBar())
        menus->setEnabled(enabled);
    if (QWidget* f = form())
        f->setEnabled(enabled);
}

void G91200Ctrl::enableMenus()
{
    // Reached through the beforeLog hook; these are the same three items that G91210Ctrl gives
    // back at that point.
    if (MenuBar* menus = screenMenuBar()) {
        menus->setItemEnabled(8, 34, true);
        menus->setItemEnabled(9, 55, true);
        menus->setItemEnabled(11, 94, true);
    }
}

void G91200Ctrl::escapePressed() {}
void G91200Ctrl::enterPressed() {}
void G91200Ctrl::menuEvent(int) {}
void G91200Ctrl::fkeyEvent(int) {}
void G91200Ctrl::tableClicked(QTable&, int, int, int, const QPoint&) {}
void G91200Ctrl::tableDoubleClicked(QTable&, int, int, int, const QPoint&) {}
