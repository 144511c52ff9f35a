/*
 * Shows the ordering notes of the first catalogue as one picture. The constructor sets up the
 * menus, looks up the F208 file by the catalogue code and passes picture and keys to the helpers
 * of G60410Ctrl. Without a catalogue record, a path or the expected form, it goes straight back.
 * Escape, Enter, F10 and the back item return too.
 */
#include "G60510Ctrl.h"

#include "G60510.h"

#include "G60410Ctrl.h"

#include "KmainScreens.h"

#include "CommonData.h"

KALDOR_KMAIN_SCREEN(G60510, G60510, G60510Ctrl)

G60510Ctrl::G60510Ctrl(WindowBase* window) : PlovScreenCtrl(window)
{
    showMessage(QStringLiteral("MG605100"));
    addMenu(QStringLiteral("MN100"), FunctionMenu);
    addSubmenu(QStringLiteral("MN101"), FunctionMenu, ItemBack);
    addCommonMenus(false);

    const PlovCatalogRecord* record = firstCatalog();
    const QString path = record ? plovFile(QStringLiteral("F208"), record->text[PlovCatalogRecord::Code]) : QString();
    auto* ui = qobject_cast<G60510*>(form());
    if (path.isEmpty() || !ui) {
        prevscreen(0);
        return;
    }
    G60410Ctrl::showPicture(ui->IM001_NOBG, path);
    G60410Ctrl::takeKeys(this, ui->IM001_NOBG);
}

G60510Ctrl::~G60510Ctrl() = default;

void G60510Ctrl::escapePressed() { prevscreen(0); }

void G60510Ctrl::enterPressed() { prevscreen(0); }

void G60510Ctrl::fkeyEvent(int key)
{
    if (key == 10)
        prevscreen(0);
}

void G60510Ctrl::menuEvent(int itemId)
{
    // ItemStart does nothing here; the remaining items go to commonMenuItem.
    if (itemId == ItemBack)
        prevscreen(0);
    else if (itemId != ItemStart)
        commonMenuItem(itemId);
}
