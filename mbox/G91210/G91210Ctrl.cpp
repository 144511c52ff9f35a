/*
 * Runs a reception at the user's key. F10 locks the keys and items, calls the run directly and
 * goes on to the data set-up, which F2 and Escape reach without a run. The run is made once, in
 * the constructor, with the manual option, and reports back through hooks for messages, error
 * boxes and menu items.
 */
#include "G91210Ctrl.h"

#include "G91210.h"
#include "MboxScreens.h"

#include "ShellEnv.h"
#include "WindowBase.h"

#include "MiscUtil.h"

#include "ReceptionRun.h"

KALDOR_MBOX_SCREEN(G91210, G91210, G91210Ctrl)

namespace {
// F2, F8, F10 and the items back, CD recovery, reception, end, hard copy, help.
const std::initializer_list<int> kKeys = {2, 8, 10};
const std::initializer_list<int> kItems = {14, 15, 16, 34, 55, 94};
} // namespace

G91210Ctrl::G91210Ctrl(WindowBase* window) : ReceptionScreenCtrl(window, {2, 8, 10})
{
    ReceptionRun::Hooks hooks;
    hooks.showMessage = [this](const QString& id) { showMessage(id); };
    // The key list is empty, so only the items 34, 55 and 94 come back; the function keys locked
    // by reception() are not among them.
    hooks.beforeLog = [this]() { setLocked(false, {}, {34, 55, 94}); };
    hooks.errorBox = [this](const QString& id, const QString& arg) { showErrorBox(id, arg); };
    ReceptionRun::Options options;
    options.manual = true;
    m_run = std::make_unique<ReceptionRun>(std::move(hooks), options);
    m_run->setAppSettings(ShellEnv::settings());

    window->setFixedButtonWidth(3);
    addMenus({100, 101, 102, 103, 200, 201, 300, 302, 500, 501});
    showMessage(QStringLiteral("MG912005"));
}

G91210Ctrl::~G91210Ctrl() = default;

// Answers from the program's own screen table, so a screen whose creator never registered counts
// as absent.
bool G91210Ctrl::hasScreen(const QString& id) const { return WindowFactoryQem_mbox::hasCreator(id); }

void G91210Ctrl::receiveData() { m_run->receiveData(); }
bool G91210Ctrl::connectReceiverBox() { return m_run->connectReceiverBox(); }
int G91210Ctrl::applyDelivery(const QString& generationName) { return m_run->applyDelivery(generationName); }
void G91210Ctrl::writeRunLog(const QString& message) { m_run->writeReceptionLog(message); }
void G91210Ctrl::removeWorkFolders() { m_run->removeWorkFolders(); }

void G91210Ctrl::showErrorBox(const QString& msgId, const QString& arg) { showOkBox(msgId, arg); }

void G91210Ctrl::reception()
{
    // Locked before the run starts, and not undone in this method, because the program moves on to
    // the data set-up afterwards.
    setLocked(true, kKeys, kItems);
    MiscUtil::setWaitCursor(true);
    receiveData();
    MiscUtil::setWaitCursor(false);
    // Whatever the outcome, the data set-up follows; the keys stay off.
    startDataSetup();
}

void G91210Ctrl::fkeyEvent(int key)
{
    if (key == 2)
        escapePressed();
    else if (key == 8)
        gotoscreen(QStringLiteral("G91220"), 1, 0);
    else if (key == 10)
        reception();
}

void G91210Ctrl::escapePressed() { startDataSetup(); }
