/*
 * Sends menu choices down the same path as the function keys, so that a screen handles a command
 * once, in fkeyEvent. addMenus gives out item ids by formula, and menuEvent and setLocked read
 * those ids back with fixed numbers, so the three must change together. Printing and the data
 * set-up are handed to other programs.
 */
#include "ReceptionScreenCtrl.h"

#include "ButtonBar.h"
#include "MenuBar.h"
#include "ProgramRunner.h"
#include "WindowBase.h"

#include "MiscUtil.h"

#include <QCoreApplication>

ReceptionScreenCtrl::ReceptionScreenCtrl(WindowBase* window, std::initializer_list<int> itemKeys)
    : WindowBaseController(window), m_itemKeys(itemKeys)
{
}

void ReceptionScreenCtrl::menuEvent(int itemId)
{
    // With the item keys 2, 8 and 10, item 15 has index 1 and so acts as F8; item 17 is past the
    // list and falls through.
    if (itemId >= 14 && itemId < 14 + m_itemKeys.size())
        fkeyEvent(m_itemKeys.at(itemId - 14));
    else if (itemId == 34)
        escapePressed();
    else if (itemId == 55)
        hardCopy();
    else if (itemId == 94)
        openHelp();
}

void ReceptionScreenCtrl::enterPressed() {}
void ReceptionScreenCtrl::buttonClicked(QPushButton&) {}
void ReceptionScreenCtrl::tableClicked(QTable&, int, int, int, const QPoint&) {}
void ReceptionScreenCtrl::tableDoubleClicked(QTable&, int, int, int, const QPoint&) {}

void ReceptionScreenCtrl::addMenus(std::initializer_list<int> captions)
{
    // A menu caption must come before its items. 300 sets menu 9, then 302 adds item 20 * 3 - 7 +
    // 2 = 55 to it.
    int menu = 0;
    for (int caption : captions) {
        const QString id = QStringLiteral("MN%1").arg(caption);
        if (caption % 100 == 0) {
            menu = menuId(caption);
            addMenu(id, menu);
        } else {
            addSubmenu(id, menu, itemId(caption));
        }
    }
}

void ReceptionScreenCtrl::setLocked(bool locked, std::initializer_list<int> keys, std::initializer_list<int> items)
{
    if (ButtonBar* bar = getButtonBar())
        for (int k : keys)
            bar->setButtonEnabled(k, !locked);
    // The bounds are the first item ids of menus 8 to 11, so item 55 is looked up in menu 9.
    if (MenuBar* menus = screenMenuBar())
        for (int item : items)
            menus->setItemEnabled(item < 34 ? 7 : item < 54 ? 8 : item < 74 ? 9 : item < 94 ? 10 : 11, item, !locked);
}

void ReceptionScreenCtrl::hardCopy()
{
    runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 3"), ProgramRequest::StartAndGoOn));
}

void ReceptionScreenCtrl::openHelp()
{
    const QString help = QStringLiteral("G80400");
    if (hasScreen(help))
        gotoscreen(help, 0, 0);
    else
        showMessage(QStringLiteral("MG101001"), help);
}

void ReceptionScreenCtrl::startDataSetup()
{
    runProgram(ProgramRequest(QStringLiteral("qemsetup.exe G90200"), ProgramRequest::StartAndQuit));
}

void ReceptionScreenCtrl::showOkBox(const QString& msgId, const QString& arg)
{
    MiscUtil::setWaitCursor(false);
    showMessageBox(getScreenTitle(), msgId, QStringLiteral("OK"), QString(), QString(), 0, arg);
}
