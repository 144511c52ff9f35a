/*
 * Lets the user choose between two printer kinds, preset from the stored setting, and writes the
 * choice back as "0" or "1" on completion.
 */
#include "G91500Ctrl.h"

#include "G91500.h"
#include "SetupScreens.h"

#include "ButtonBar.h"
#include "WindowBase.h"

#include <QRadioButton>

KALDOR_SETUP_SCREEN(G91500, G91500, G91500Ctrl)

G91500Ctrl::G91500Ctrl(WindowBase* window) : SetupChoiceCtrl(window, QString())
{
    window->setFixedButtonWidth(3);
    addChoiceMenus();
    showMessage(QStringLiteral("MG915000"));

    // Only an exact "0" selects OP001; a missing or unknown value falls to OP002.
    const bool laser = getValue(QStringLiteral("Printer"), QStringLiteral("ENVSET")) == QLatin1String("0");
    if (QRadioButton* b = option(laser ? "OP001" : "OP002"))
        b->setChecked(true);
    // The preset above does not emit clicked, so only the user's own click moves the focus.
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

void G91500Ctrl::complete()
{
    const QRadioButton* laser = option("OP001");
    const bool laserChosen = laser && laser->isChecked();
    // The screen is left only once the value is stored; otherwise it stays open with the choice
    // intact.
    if (storeSettings({{QStringLiteral("ENVSET"), QStringLiteral("Printer"), QLatin1String(laserChosen ? "0" : "1")}}))
        back();
}

void G91500Ctrl::back() { leaveTo(previousScreenName()); }
