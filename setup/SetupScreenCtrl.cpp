/*
 * Gives the settings screens their shared navigation, menus and settings access. A derived screen
 * adds its menus with addSetupMenus or, for a choice screen, addChoiceMenus, and the item ids made
 * there by itemId come back through runSetupMenuItem or SetupChoiceCtrl::menuEvent. Both turn an
 * item into the same action as a key, and SetupChoiceCtrl leaves only complete and back to its
 * subclasses. Adding an item therefore means changing the matching handler too.
 */
#include "SetupScreenCtrl.h"

#include "ProgramRunner.h"
#include "SetupScreens.h"
#include "ShellEnv.h"

#include "EnvSettings.h"

#include "qem_src0.h"

#include <QCoreApplication>

SetupScreenCtrl::SetupScreenCtrl(WindowBase* window) : WindowBaseController(window) {}

void SetupScreenCtrl::openScreen(const QString& id, int permanent)
{
    if (!WindowFactoryQemsetup::isAvailable(id)) {
        showMessage(QStringLiteral("MG101001"), id);
        return;
    }
    gotoscreen(id, permanent, 0);
}

void SetupScreenCtrl::hardCopy()
{
    runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 3"), ProgramRequest::StartAndGoOn));
}

bool SetupScreenCtrl::storeSettings(const QList<CEnvSettings::KeyValue>& values)
{
    if (ShellEnv::setValues(values))
        return true;
    showMessageBox(getScreenTitle(), QStringLiteral("ME902106"), QCoreApplication::translate("SetupScreenCtrl", "OK"));
    return false;
}

void SetupScreenCtrl::openHelp() { openScreen(QStringLiteral("G80400"), 0); }

void SetupScreenCtrl::endProgram() { QCoreApplication::exit(0); }

void SetupScreenCtrl::leaveTo(const QString& previous)
{
    if (previous == QLatin1String("G90100") || previous == QLatin1String("G80400"))
        prevscreen(0);
    else
        endProgram();
}

void SetupScreenCtrl::addSetupMenus(std::initializer_list<int> functionItems, const QString& helpCaption, int helpItem)
{
    addMenu(QStringLiteral("MN100"), menuId(100));
    for (int item : functionItems)
        addSubmenu(QStringLiteral("MN%1").arg(item), menuId(100), itemId(item));
    addMenu(QStringLiteral("MN200"), menuId(200));
    addSubmenu(QStringLiteral("MN201"), menuId(200), itemId(201));
    addMenu(QStringLiteral("MN300"), menuId(300));
    addSubmenu(QStringLiteral("MN301"), menuId(300), itemId(301));
    addMenu(QStringLiteral("MN400"), menuId(400));
    // helpItem is a finished item id and goes in as it is, unlike functionItems, which hold MN
    // numbers: 101 becomes the caption MN101 and the id 20 * 1 - 7 + 1 = 14.
    addSubmenu(helpCaption, menuId(400), helpItem);
}

void SetupScreenCtrl::reloadSettings()
{
    if (CEnvSettings* settings = ShellEnv::settings())
        settings->reload();
    // Runs even when there is no settings object, and after the reload when there is one.
    reloadSearchSettings();
}

void SetupScreenCtrl::reloadSearchSettings() { QEM_ReloadEnvSettings(); }

// ---- screens with a choice ---------------------------------------------------------------

SetupChoiceCtrl::SetupChoiceCtrl(WindowBase* window, const QString& guidance)
    : SetupScreenCtrl(window), m_guidance(guidance)
{
}

void SetupChoiceCtrl::addChoiceMenus()
{
    addMenu(QStringLiteral("MN100"), menuId(100));
    addSubmenu(QStringLiteral("MN101"), menuId(100), itemId(101));
    addSubmenu(QStringLiteral("MN102"), menuId(100), itemId(102));
    addReturnMenus();
}

void SetupScreenCtrl::addReturnMenus()
{
    addMenu(QStringLiteral("MN200"), menuId(200));
    addSubmenu(QStringLiteral("MN201"), menuId(200), itemId(201));
    addMenu(QStringLiteral("MN300"), menuId(300));
    // The hard copy is MN302 here, which SetupChoiceCtrl::menuEvent handles; runSetupMenuItem
    // knows only MN301 and would answer false.
    addSubmenu(QStringLiteral("MN302"), menuId(300), itemId(302));
    addMenu(QStringLiteral("MN400"), menuId(400));
    addSubmenu(QStringLiteral("MN401"), menuId(400), itemId(401));
}

void SetupChoiceCtrl::showGuidance()
{
    if (!m_guidance.isEmpty())
        showMessage(m_guidance);
}

void SetupChoiceCtrl::fkeyEvent(int key)
{
    showGuidance();
    if (key == 2)
        back();
    else if (key == 8)
        complete();
}

void SetupChoiceCtrl::menuEvent(int item)
{
    showGuidance();
    if (item == itemId(101) || item == itemId(201))
        back();
    else if (item == itemId(102))
        complete();
    else if (item == itemId(302))
        hardCopy();
    else if (item == itemId(401))
        openHelp();
}

// Unlike F2, Esc goes back without showing the guidance.
void SetupChoiceCtrl::escapePressed() { back(); }

bool SetupScreenCtrl::runSetupMenuItem(int item, std::initializer_list<int> functionKeys)
{
    int menuItem = 101;
    for (int key : functionKeys) {
        // The position in functionKeys picks the item: with {8, 2}, MN101 (id 14) presses F8 and
        // MN102 (id 15) presses F2. The list must follow the order of the function items, which
        // run on from 101 without gaps.
        if (item == itemId(menuItem++)) {
            fkeyEvent(key);
            return true;
        }
    }
    if (item == itemId(201))
        escapePressed();
    else if (item == itemId(301))
        hardCopy();
    else if (item == itemId(401))
        openHelp();
    else
        return false;
    return true;
}
