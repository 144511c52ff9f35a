/*
 * Builds the menus of a kmain screen on its controller and later turns a chosen item id into an
 * action. The addMenus forms put the function menu first and leave the rest to addCommonMenus. For
 * a choice, screenItem and menuItem try the screen's own key items, then the way back, then the
 * hard copy and help, and stop at the first match. Nothing is kept here between calls, so the ids
 * used when adding and when handling must agree.
 */
#include "KmainMenus.h"

#include "KmainScreens.h"
#include "ProgramRunner.h"
#include "WindowBaseController.h"

#include <QList>
#include <QPair>

namespace kmainmenus {

namespace {

void addAll(WindowBaseController& ctrl, const QList<QPair<QString, int>>& functionItems, int extras)
{
    ctrl.addMenu(QStringLiteral("MN100"), FunctionMenu);
    for (const auto& item : functionItems)
        ctrl.addSubmenu(item.first, FunctionMenu, item.second);
    addCommonMenus(ctrl, extras);
}

} // namespace

void addCommonMenus(WindowBaseController& ctrl, int extras)
{
    ctrl.addMenu(QStringLiteral("MN200"), BackMenu);
    ctrl.addSubmenu(QStringLiteral("MN201"), BackMenu, ItemBack);
    if (extras & WithStart)
        ctrl.addSubmenu(QStringLiteral("MN202"), BackMenu, ItemStart);
    // The print menu is added without WithPrint too, because the hard copy is in it on every
    // screen; WithPrint only puts the screen's own print above it.
    ctrl.addMenu(QStringLiteral("MN300"), PrintMenu);
    if (extras & WithPrint)
        ctrl.addSubmenu(QStringLiteral("MN301"), PrintMenu, ItemPrint);
    ctrl.addSubmenu(QStringLiteral("MN302"), PrintMenu, ItemHardCopy);
    if (extras & WithHelp) {
        ctrl.addMenu(QStringLiteral("MN500"), HelpMenu);
        ctrl.addSubmenu(QStringLiteral("MN501"), HelpMenu, ItemHelp);
    }
    if (extras & WithHelp400) {
        ctrl.addMenu(QStringLiteral("MN400"), HelpMenu400);
        ctrl.addSubmenu(QStringLiteral("MN401"), HelpMenu400, ItemHelp401);
    }
}

void addMenus(WindowBaseController& ctrl, Items functionItems, int extras)
{
    QList<QPair<QString, int>> items;
    for (const auto& item : functionItems)
        items.append({QLatin1String(item.first), item.second});
    addAll(ctrl, items, extras);
}

void addMenus(WindowBaseController& ctrl, int count, int extras)
{
    QList<QPair<QString, int>> items;
    // With count 3 this gives MN101 to MN103 with the ids 14 to 16; the tenth item is MN110 with
    // id 23. A count above 20 would reach 34, the id of ItemBack.
    for (int i = 0; i < count; ++i)
        items.append({QStringLiteral("MN1%1").arg(i + 1, 2, 10, QLatin1Char('0')), 14 + i});
    addAll(ctrl, items, extras);
}

bool keyItem(WindowBaseController& ctrl, int itemId, std::initializer_list<std::pair<int, int>> keyItems)
{
    // The first pair with the item's id wins; a second pair for the same item is not reached.
    for (const auto& k : keyItems) {
        if (k.first == itemId) {
            ctrl.fkeyEvent(k.second);
            return true;
        }
    }
    return false;
}

bool hardCopyOrHelp(WindowBaseController& ctrl, int itemId, int helpItem)
{
    if (itemId == ItemHardCopy) {
        ctrl.runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 3"), ProgramRequest::StartAndGoOn));
        return true;
    }
    if (itemId == helpItem) {
        openKmainScreen(&ctrl, QStringLiteral("G80400"), 0, 0);
        return true;
    }
    return false;
}

void screenItem(WindowBaseController& ctrl, int itemId, std::initializer_list<std::pair<int, int>> keyItems)
{
    // The key items come before the shared ones, so a screen can give ItemBack or ItemStart a
    // function key instead of the usual action.
    if (keyItem(ctrl, itemId, keyItems))
        return;
    if (itemId == ItemBack)
        ctrl.escapePressed();
    else if (itemId == ItemStart)
        ctrl.gotoStartScreen();
    else
        hardCopyOrHelp(ctrl, itemId);
}

void menuItem(WindowBaseController& ctrl, int itemId, std::initializer_list<std::pair<int, int>> keyItems,
              int closeItem)
{
    if (keyItem(ctrl, itemId, keyItems))
        return;
    // The default closeItem of -1 is none of the shared ids, so then ItemBack alone leads back.
    if (itemId == ItemBack || itemId == closeItem)
        ctrl.prevscreen(0);
    else
        hardCopyOrHelp(ctrl, itemId);
}

} // namespace kmainmenus
