// The menus of the file screens, apart from the file helpers of
// SetupFileKit.cpp, which read files without any screen.
#include "SetupFileKit.h"

#include "SetupScreenCtrl.h"

namespace SetupFileKit {

void addFileMenus(WindowBaseController& screen, const QString& helpItem)
{
    auto menu = [](int item) { return SetupScreenCtrl::menuId(item); };
    auto entry = [](int item) { return SetupScreenCtrl::itemId(item); };
    screen.addMenu(QStringLiteral("MN100"), menu(100));
    for (int item : {101, 102, 103})
        screen.addSubmenu(QStringLiteral("MN%1").arg(item), menu(100), entry(item));
    screen.addMenu(QStringLiteral("MN200"), menu(200));
    screen.addSubmenu(QStringLiteral("MN201"), menu(200), entry(201));
    screen.addMenu(QStringLiteral("MN300"), menu(300));
    screen.addSubmenu(QStringLiteral("MN301"), menu(300), entry(301));
    screen.addMenu(QStringLiteral("MN400"), menu(400));
    screen.addSubmenu(helpItem, menu(400), entry(401));
}

} // namespace SetupFileKit
