// Pieces shared by the group-code list G40100, the group part-name codes
// G40200, the LOCAL figure list G40300 and the LOCAL illustration G40400:
// the two-column read-only list table, the current-line highlight that
// follows the table's focus, and the check that the catalogue's part-name
// code data is set up.
#pragma once

#include <QStringList>

#include <initializer_list>
#include <utility>

class QEvent;
class QObject;
class Table2;
class WindowBaseController;

namespace groupscreens {

// Two read-only columns with the labels, the first widthFirst pixels wide
// and fixed, the second stretching; a special table handler in the mode.
void setUpListTable(WindowBaseController& ctrl, Table2* table, int selectionMode, const QStringList& labels,
                    int widthFirst);
// Appends a row of read-only cells with the alignment.
void appendRow(Table2* table, const QStringList& texts, int alignment);
// Focus-in on the table switches its current-line highlight on; focus-out
// of the table or of a line edit switches it off. Never consumes.
void followFocus(Table2* table, QObject* watched, QEvent* event);
// True when the part-name code file "F041" of the vehicle's catalogue (the
// first catalogue code and data-set component of the common data) has a name.
bool partNameCodeDataExists();
// The menus of the list screens: "MN100" (menu 7) with the items
// "MN101", "MN102" ... numbered from 14, "MN200" (menu 8) with 34 back and
// 35 the business menu, "MN300" (menu 9) with 55 the hard copy, and the
// help menu "MN500" (menu 11) with its item 11, the help.
void addListMenus(WindowBaseController& ctrl, int functionItems);
// The items all of them share: vehicleItem the input-vehicle confirmation,
// 34 back, 35 the business menu, 55 the hard copy, 11 the help. False for
// any other item.
bool sharedMenuItem(WindowBaseController& ctrl, int itemId, int vehicleItem);
// A menu item: the items paired with a function key (item, key) act as
// that key, any other as sharedMenuItem.
void menuItem(WindowBaseController& ctrl, int itemId, std::initializer_list<std::pair<int, int>> keyItems,
              int vehicleItem);
// F1 clears the selection of the table's handler, F2 selects every row;
// false for any other key.
bool selectionKey(WindowBaseController& ctrl, Table2* table, int key);
// The rows selected in the table's handler, in table order.
QList<int> selectedRows(WindowBaseController& ctrl, Table2* table);

} // namespace groupscreens
