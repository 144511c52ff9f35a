/*
 * Shows the cover picture of the chosen car and opens G70300 on F10, to which Enter and the
 * confirm menu item also lead. Without a cover file or form the constructor goes back at once.
 */
#include "G70200Ctrl.h"

#include "G70200.h"

#include "AccessoryScreens.h"
#include "ButtonBar.h"
#include "KmainScreens.h"
#include "WindowBase.h"

#include "CommonData.h"

#include <QPushButton>

KALDOR_KMAIN_SCREEN(G70200, G70200, G70200Ctrl)

namespace {

enum ItemId { ItemConfirm = 14 };

} // namespace

G70200Ctrl::G70200Ctrl(WindowBase* window) : WindowBaseController(window)
{
    using namespace accessory;
    addMenus(this, {{"MN101", ItemConfirm}});
    auto* f = qobject_cast<G70200*>(form());
    if (f)
        f->LB001_NOBG->setText(carTitle());
    const QString cover = carFile("F109");
    if (cover.isEmpty() || !f) {
        prevscreen(0);
        return;
    }
    // A cover that cannot be loaded is no reason to leave: a text takes its place and F10 still
    // works.
    if (!f->IM001->setImage(cover, Qt::AlignCenter))
        f->IM001->setText(QStringLiteral("<No image>"));
    showMessage(QStringLiteral("MG702000"));
}

G70200Ctrl::~G70200Ctrl() = default;

void G70200Ctrl::fkeyEvent(int key)
{
    if (key == 10)
        openKmainScreen(this, QStringLiteral("G70300"), 1, 0);
}

void G70200Ctrl::enterPressed() { fkeyEvent(10); }

void G70200Ctrl::menuEvent(int itemId)
{
    accessory::menuItem(this, itemId, {{ItemConfirm, 10}});
}

void G70200Ctrl::escapePressed()
{
    // Going back drops the chosen car, so this comes before the previous screen is opened.
    CommonData::instance()->accessoryCarList.clear();
    prevscreen(0);
}

void G70200Ctrl::homePressed()
{
    accessory::endCarOrder();
    gotoStartScreen();
}

void G70200Ctrl::screenRestored(QString)
{
    qDebug("G70200: screenrestored");
    if (ButtonBar* bar = getButtonBar()) {
        // On return, button 10 is enabled before it gets the focus, since a disabled button cannot
        // take it.
        bar->setButtonEnabled(10, true);
        if (QPushButton* b = bar->getButton(10))
            b->setFocus();
    }
}
