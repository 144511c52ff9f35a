// Pieces shared by the screens of the accessory catalogue (G70100 ...
// G70900): the car title, the paths of the car's accessory files, and the
// print and help items of their menus.
#pragma once

#include <QString>

#include <initializer_list>
#include <utility>

class QEvent;
class QObject;
class Table2;
class WindowBaseController;

namespace accessory {

// The menu ids and the items every accessory screen offers.
enum Menu { FunctionMenu = 7, BackMenu = 8, PrintMenu = 9, HelpMenu = 10 };
enum Item { ItemBack = 34, ItemHome = 35, ItemHardCopy = 55, ItemHelp = 74 };

// "<　car name　start　～　end　>" of the chosen car (element 0 of the
// common data's car list); the frame characters alone without a car.
QString carTitle();
// The chosen car's code ("" without a car).
QString carCode();
// The path of an accessory file ("F102" ... "F111") of the chosen car in
// the car's data set; "" when it is not available.
QString carFile(const char* id, const QString& componentKey = QString(), int pictureNumber = 0);
// The menus of an accessory screen: MN100 with the screen's own items
// (caption id, item id), then the way back (MN201, and MN202 to the start
// screen when withHome), the hard copy and the help.
void addMenus(WindowBaseController* ctrl, std::initializer_list<std::pair<const char*, int>> functionItems,
              bool withHome = true);
// Item 55 runs the screen hard copy, 74 opens the help screen; false for
// any other item.
bool printOrHelpItem(WindowBaseController* ctrl, int itemId);
// A menu item: the items paired with a function key (item, key) act as
// that key, 34 as Escape, 35 as Home, 55 and 74 as printOrHelpItem.
void menuItem(WindowBaseController* ctrl, int itemId, std::initializer_list<std::pair<int, int>> keyItems);
// The current-line highlight of a list table follows its focus (for the
// controller's event filter on the table; consumes nothing).
void highlightOnFocus(Table2* table, QObject* watched, QEvent* event);
// True when the function key is enabled on the screen's key bar.
bool keyEnabled(WindowBaseController* ctrl, int key);

} // namespace accessory
