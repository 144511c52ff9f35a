/*
 * Shows the first chosen catalogue for confirmation and leads on to its contents or its model
 * codes. The constructor does all the filling: labels come from the shared catalogue record, the
 * picture from the file found through the record's code. If the record or the picture path is
 * missing it goes back at once. Afterwards only keys and menu items are handled.
 */
#include "G60200Ctrl.h"

#include "G60200.h"

#include "KmainScreens.h"

#include "CommonData.h"

#include "Codec.h"

KALDOR_KMAIN_SCREEN(G60200, G60200, G60200Ctrl)

namespace {

constexpr int kNameBytes = 86;

} // namespace

// A name of 86 bytes, such as 43 double-byte characters, stays whole. One of 100 single-byte
// characters becomes 86, a break and 14. The second line is not broken again, whatever its length.
QString G60200Ctrl::catalogueNameLines(const QString& name, bool* broken)
{
    *broken = false;
    if (kaldor::byteWidth(name) <= kNameBytes)
        return name;
    // The longest head of whole characters within 86 bytes: 85 when the
    // 86th byte would begin a double-byte character.
    const QString head = kaldor::cutToBytes(name, kNameBytes);
    *broken = true;
    // head.size() counts QString characters, not bytes, so mid() goes on exactly where the head
    // ended.
    return head + QLatin1Char('\n') + name.mid(head.size());
}

G60200Ctrl::G60200Ctrl(WindowBase* window) : PlovScreenCtrl(window)
{
    ui = qobject_cast<G60200*>(form());
    if (!ui)
        return;
    QFont big = ui->LB001_NONE->font();
    big.setPointSize(36);
    ui->LB001_NONE->setFont(big);
    // This font object is kept, since a broken name derives its smaller size from it further down.
    QFont name = ui->LB002_NONE->font();
    name.setPointSize(16);
    ui->LB002_NONE->setFont(name);
    showMessage(QStringLiteral("MG602000"));
    addMenu(QStringLiteral("MN100"), FunctionMenu);
    addSubmenu(QStringLiteral("MN101"), FunctionMenu, ItemContents);
    addSubmenu(QStringLiteral("MN102"), FunctionMenu, ItemModelCodes);
    addCommonMenus(true);

    const PlovCatalogRecord* record = firstCatalog();
    if (!record) {
        prevscreen(0);
        return;
    }
    ui->LB001_NONE->setText(record->text[PlovCatalogRecord::CarName]);
    bool broken = false;
    const QString lines = catalogueNameLines(record->text[PlovCatalogRecord::CatalogueName], &broken);
    if (broken) {
        // Two lines need a smaller font: 16 * 3 / 4 gives 12. The multiplication has to come
        // first, as 3 / 4 alone is 0 in integers.
        name.setPointSize(name.pointSize() * 3 / 4);
        ui->LB002_NONE->setFont(name);
    }
    ui->LB002_NONE->setText(lines + QLatin1Char(' '));
    ui->LB003_NOBG->setText(QStringLiteral("<") + record->text[PlovCatalogRecord::BodyBuilder] + tr("製>"));
    ui->LB004_NOBG->setText(record->text[PlovCatalogRecord::Models]);
    ui->LB005_NOBG->setText(QStringLiteral("<<") + record->text[PlovCatalogRecord::Period] + QStringLiteral(">>"));

    picturePath = plovFile(QStringLiteral("F212"), record->text[PlovCatalogRecord::Code]);
    // An empty path closes the screen, whereas a picture that is located but cannot be set only
    // puts a text in its place below.
    if (picturePath.isEmpty()) {
        prevscreen(0);
        return;
    }
    if (!ui->IM001_NOBG->setImage(picturePath, Qt::AlignCenter)) {
        showMessage(QStringLiteral("MG602000"));
        ui->IM001_NOBG->setText(QStringLiteral("<No image>"));
    }
    // Catalogues without a marker show their title lines in their own colours.
    if (record->text[PlovCatalogRecord::Marker].trimmed().isEmpty()) {
        ui->LB001_NONE->setStyleSheet(QStringLiteral("background-color: rgb(153, 51, 102);"));
        ui->LB002_NONE->setStyleSheet(
            QStringLiteral("background-color: rgb(221, 187, 187); color: rgb(255, 255, 255);"));
        ui->LB003_NOBG->setStyleSheet(
            QStringLiteral("background-color: rgb(221, 187, 187); color: rgb(255, 255, 255);"));
    }
}

G60200Ctrl::~G60200Ctrl() = default;

void G60200Ctrl::escapePressed() { prevscreen(0); }

void G60200Ctrl::homePressed() { gotoStartScreen(); }

void G60200Ctrl::fkeyEvent(int key)
{
    if (key == 10)
        openKmainScreen(this, QStringLiteral("G60300"), 1, 0);
    else if (key == 11)
        openKmainScreen(this, QStringLiteral("G60210"), 1, 0);
}

// Menu items are sent through fkeyEvent(), so that a key and its menu item cannot drift apart.
void G60200Ctrl::menuEvent(int itemId)
{
    if (itemId == ItemContents)
        fkeyEvent(10);
    else if (itemId == ItemModelCodes)
        fkeyEvent(11);
    else
        commonMenuItem(itemId);
}
