#include "G91500Ctrl.h"

#include "G91500.h"
#include "SetupScreens.h"

#include "ButtonBar.h"
#include "WindowBase.h"

#include <QRadioButton>

KALDOR_SETUP_SCREEN(G91500, G91500, G91500Ctrl)

G91500Ctrl::G91500Ctrl(WindowBase* window) : SetupScreenCtrl(window)
{
    window->setFixedButtonWidth(3);
    addMenu(QStringLiteral("MN100"), menuId(100));
    addSubmenu(QStringLiteral("MN101"), menuId(100), itemId(101));
    addSubmenu(QStringLiteral("MN102"), menuId(100), itemId(102));
    addMenu(QStringLiteral("MN200"), menuId(200));
    addSubmenu(QStringLiteral("MN201"), menuId(200), itemId(201));
    addMenu(QStringLiteral("MN300"), menuId(300));
    addSubmenu(QStringLiteral("MN302"), menuId(300), itemId(302));
    addMenu(QStringLiteral("MN400"), menuId(400));
    addSubmenu(QStringLiteral("MN401"), menuId(400), itemId(401));
    showMessage(QStringLiteral("MG915000"));

    const bool laser = getValue(QStringLiteral("Printer"), QStringLiteral("ENVSET")) == QLatin1String("0");
    if (QRadioButton* b = option(laser ? "OP001" : "OP002"))
        b->setChecked(true);
    for (const char* name : {"OP001", "OP002"})
        if (QRadioButton* b = option(name))
            connect(b, &QRadioButton::clicked, b, [b] { b->setFocus(); });

    // The keys share the whole width of the desktop.
    if (ButtonBar* bar = getButtonBar())
        bar->adjustButtonWidths(0);
}

QRadioButton* G91500Ctrl::option(const char* name) const
{
    QWidget* f = form();
    return f ? f->findChild<QRadioButton*>(QLatin1String(name)) : nullptr;
}

void G91500Ctrl::fkeyEvent(int key)
{
    if (key == 2)
        back();
    else if (key == 8)
        complete();
}

void G91500Ctrl::menuEvent(int item)
{
    if (item == itemId(101) || item == itemId(201))
        back();
    else if (item == itemId(102))
        complete();
    else if (item == itemId(302))
        hardCopy();
    else if (item == itemId(401))
        openHelp();
}

void G91500Ctrl::escapePressed() { back(); }

void G91500Ctrl::complete()
{
    const QRadioButton* laser = option("OP001");
    const bool laserChosen = laser && laser->isChecked();
    setValue(QStringLiteral("Printer"), QLatin1String(laserChosen ? "0" : "1"), QStringLiteral("ENVSET"), 0);
    back();
}

void G91500Ctrl::back() { leaveTo(previousScreenName()); }
