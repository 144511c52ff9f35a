// The base of the settings program's screen controllers: opening another
// settings screen, the screen hard copy, the help display, and leaving a
// screen (back to the screen it came from, or the end of the program when
// it was the first screen of the run).
#pragma once

#include "WindowBaseController.h"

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
    // DOZIRO.INI read again, and the search libraries' settings with it.
    static void reloadSettings();
    // The search libraries read their settings again.
    static void reloadSearchSettings();
};
