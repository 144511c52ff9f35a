// The base of the settings program's screen controllers: opening another
// settings screen, the screen hard copy, the help display, and leaving a
// screen (back to the screen it came from, or the end of the program when
// it was the first screen of the run).
#pragma once

#include "WindowBaseController.h"

#include "EnvSettings.h"

#include <initializer_list>

class SetupScreenCtrl : public WindowBaseController {
    Q_OBJECT
public:
    explicit SetupScreenCtrl(WindowBase* window);

    // Menu ids: the menus MN100 ... MN400 are 7 ... 10; the item "MN" d nn
    // is 20 * d - 7 + nn (MN101 14, MN201 34, MN302 55, MN401 74).
    static int menuId(int menu) { return menu / 100 + 6; }
    static int itemId(int item) { return 20 * (item / 100) - 7 + item % 100; }

protected:
    // Opens a screen of this program; one that is not built yet shows the
    // guidance MG101001 instead.
    void openScreen(const QString& id, int permanent);
    // The print program's screen hard copy, without waiting for it.
    void hardCopy();
    // The help display G80400 over this screen.
    void openHelp();
    // Ends the settings program: the event loop ends with status 0.
    static void endProgram();
    // Back to the screen shown before when it is the set-up menu or the
    // help display; otherwise this screen was the first of the run, and
    // leaving it ends the program.
    void leaveTo(const QString& previous);
    // The menus MN200 (MN201), MN300 (MN302) and MN400 (MN401), in this
    // order, after a screen's own function menu.
    void addReturnMenus();
    // The menus MN100 with the items "MN1nn" of functionItems (101 ...),
    // MN200 with MN201, MN300 with MN301 and MN400 with the help item
    // (caption id and item id).
    void addSetupMenus(std::initializer_list<int> functionItems, const QString& helpCaption, int helpItem);
    // An item of such menus: MN101, MN102 ... press the function keys of
    // functionKeys in that order, MN201 is Escape, MN301 the hard copy and
    // MN401 the help display. False for any other item.
    bool runSetupMenuItem(int item, std::initializer_list<int> functionKeys);
    // Stores the screen's keys of DOZIRO.INI in one write. When they cannot
    // be written (none of them is then, in the file or in memory) the box
    // ME902106 says so and the answer is false: the screen stays with what
    // was entered.
    bool storeSettings(const QList<CEnvSettings::KeyValue>& values);
    // DOZIRO.INI read again, and the search libraries' settings with it.
    static void reloadSettings();
    // The search libraries read their settings again.
    static void reloadSearchSettings();
};

// A settings screen on which the user makes a choice and stores it: F8
// and MN102 Complete, F2, Esc, MN101 and MN201 Back, MN302 the screen hard
// copy, MN401 the help display; the other keys do nothing.
class SetupChoiceCtrl : public SetupScreenCtrl {
    Q_OBJECT
public:
    // guidance: the message shown first on every key and menu item (none
    // when empty).
    SetupChoiceCtrl(WindowBase* window, const QString& guidance);

public slots:
    void fkeyEvent(int key) override;
    void menuEvent(int itemId) override;
    void escapePressed() override;

protected:
    // The menus MN100 (MN101, MN102), MN200 (MN201), MN300 (MN302) and
    // MN400 (MN401), in this order.
    void addChoiceMenus();
    virtual void complete() = 0;
    virtual void back() = 0;

private:
    void showGuidance();
    QString m_guidance;
};
