// Pieces shared by the screens of the accessory catalogue (G70100 ...
// G70900): the car title, the paths of the car's accessory files, the
// prices, the end of a car's order, and the print and help items of their
// menus.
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
// The line is left (Home, the business menu) or entered afresh for a new
// car: the chosen car, its grade, its selected accessories, the order list
// and the component requests and answers go, so that nothing of this car
// reaches the next one's order.
void endCarOrder();

// The price of dat.csv as the screens show it: digits are grouped by
// three with commas, leading zeros dropped ("1234567" -> "1,234,567", ""
// and "0" -> "0"); any other text is shown as it stands.
QString formatPrice(const QString& price);
// True when the price is digits (or empty, which counts as 0), the only
// prices an order line takes.
bool isPlainPrice(const QString& price);
// The price field of the order memo: 8 bytes, the last left blank before
// the quantity.
constexpr int kMemoPriceWidth = 7;
// The price of an order line (formatPrice's text) as the memo prints it:
// grouped when that fits the field, else its digits alone. False when it
// fits neither way or is no price of digits.
bool memoPrice(const QString& shown, QString* printed);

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
