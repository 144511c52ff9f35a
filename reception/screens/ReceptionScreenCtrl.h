// The base of the screen controllers of the reception and restore
// programs: their menus, the keys and items locked while a job runs, the
// screen hard copy, the help display, and the hand-over to the settings
// program's data set-up when the user leaves.
#pragma once

#include "WindowBaseController.h"

#include <initializer_list>

class ReceptionScreenCtrl : public WindowBaseController {
    Q_OBJECT
public:
    // itemKeys: the function keys that the items of the first menu stand
    // for, from its first item (14) on. The end item (34) is Escape, the
    // hard copy (55) and the help (94) are the same on every screen.
    ReceptionScreenCtrl(WindowBase* window, std::initializer_list<int> itemKeys);

public slots:
    void menuEvent(int itemId) override;
    void enterPressed() override;
    void buttonClicked(QPushButton& button) override;
    void tableClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;
    void tableDoubleClicked(QTable& table, int row, int col, int button, const QPoint& pos) override;

    // Menu ids: the menus MN100 ... MN500 are 7 ... 11; the item "MN" d nn
    // is 20 * d - 7 + nn (MN101 14, MN201 34, MN302 55, MN501 94).
    static int menuId(int menu) { return menu / 100 + 6; }
    static int itemId(int item) { return 20 * (item / 100) - 7 + item % 100; }

protected:
    // Adds the menus of the caption ids given ("MN100", "MN101", ...): a
    // caption id ending in "00" is a menu, the others items of the last one.
    void addMenus(std::initializer_list<int> captions);
    // Enables or disables the function keys and the menu items (by item id).
    void setLocked(bool locked, std::initializer_list<int> keys, std::initializer_list<int> items);
    // The print program's screen hard copy, without waiting for it.
    void hardCopy();
    // The help display G80400 over this screen (the guidance MG101001
    // while the program has no help screen).
    void openHelp();
    // Starts "qemsetup.exe G90200" and ends this program.
    void startDataSetup();
    // A box with the message and the one button "OK".
    void showOkBox(const QString& msgId, const QString& arg = QString());

    virtual bool hasScreen(const QString& id) const = 0;

private:
    QList<int> m_itemKeys;
};
