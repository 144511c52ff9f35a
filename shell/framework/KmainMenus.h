// The usual menus of a kmain screen and the items they share.
//
// "MN100" (FunctionMenu) holds the screen's own items; "MN200" (BackMenu)
// the way back "MN201" and, where the screen offers it, the start screen
// "MN202"; "MN300" (PrintMenu) the screen's print "MN301" where it has one
// and the hard copy "MN302"; "MN500" (HelpMenu) the help "MN501". The
// order and accessory screens have their help as "MN400" (HelpMenu400)
// with "MN401" (ItemHelp401).
#pragma once

#include <initializer_list>
#include <utility>

class WindowBaseController;

namespace kmainmenus {

enum Menu { FunctionMenu = 7, BackMenu = 8, PrintMenu = 9, HelpMenu400 = 10, HelpMenu = 11 };
enum Item { ItemBack = 34, ItemStart = 35, ItemPrint = 54, ItemHardCopy = 55, ItemHelp401 = 74, ItemHelp = 94 };
// Which of the optional items a screen has.
enum Extra { WithStart = 1, WithPrint = 2, WithHelp = 4, WithHelp400 = 8 };

// The screen's own items (caption id, item id), in menu order.
using Items = std::initializer_list<std::pair<const char*, int>>;

// Adds the four menus (HelpMenu only WithHelp, HelpMenu400 only
// WithHelp400) with the screen's own items and the optional ones of extras.
void addMenus(WindowBaseController& ctrl, Items functionItems, int extras);
// The same without the function menu, for a screen that builds its own.
void addCommonMenus(WindowBaseController& ctrl, int extras);
// The same with count own items "MN101", "MN102" ... numbered from 14.
void addMenus(WindowBaseController& ctrl, int count, int extras);
// The screen's own items that act as a function key (item, key): the
// controller gets the key; false for any other item.
bool keyItem(WindowBaseController& ctrl, int itemId, std::initializer_list<std::pair<int, int>> keyItems);
// ItemHardCopy starts the hard copy (qem_prn.exe 3) and the screen goes
// on, helpItem opens the help screen G80400; false for any other item.
bool hardCopyOrHelp(WindowBaseController& ctrl, int itemId, int helpItem = ItemHelp);

// The menu of a screen that goes back with Escape: the items of keyItems
// act as keyItem, ItemBack as Escape (escapePressed), ItemStart as the way
// to the start screen, the others as hardCopyOrHelp.
void screenItem(WindowBaseController& ctrl, int itemId, std::initializer_list<std::pair<int, int>> keyItems);

// The menu of a screen that goes back with closeItem and ItemBack: the
// items of keyItems act as keyItem, the back items return to the previous
// screen, the others act as hardCopyOrHelp.
void menuItem(WindowBaseController& ctrl, int itemId, std::initializer_list<std::pair<int, int>> keyItems,
              int closeItem = -1);

} // namespace kmainmenus
