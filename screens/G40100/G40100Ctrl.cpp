/*
 * Fills a single-selection table with one row per group while the controller is constructed, and
 * hands the chosen code and name to the next screen through the common data. Function keys, and
 * the menu items paired with them, end in fkeyEvent, where key 10 confirms the selected row. Enter
 * and a double click confirm the current row instead. Both ways meet in confirmRow, which opens
 * G40200.
 */
#include "G40100Ctrl.h"

#include "G40100.h"
#include "GroupScreens.h"

#include "CommonData.h"
#include "KmainScreens.h"
#include "SpecialTableHandler.h"
#include "Table2.h"

#include "qem_src5.h"

KALDOR_KMAIN_SCREEN(G40100, G40100, G40100Ctrl)

namespace {

// Items 14 to 16 must match the numbers addListMenus gives the three function items requested in
// the constructor.
enum Item { ItemClear = 14, ItemConfirm = 15, ItemVehicle = 16, ItemBack = 34, ItemStart = 35, ItemHardCopy = 55 };

} // namespace

G40100Ctrl::G40100Ctrl(WindowBase* window) : WindowBaseController(window)
{
    ui = qobject_cast<G40100*>(form());
    CommonData* data = CommonData::instance();
    if (!ui)
        return;
    groupscreens::setUpListTable(*this, ui->table1, SpecialTableHandler::SingleSelection,
                                 {tr("グループコード"), tr("グループコード名称")}, 150);

    const QString catalogue = data->catalogCDList.value(0);
    QStringList lines;
    QEM_GetGroupList(catalogue.left(3), &lines);
    // An empty list returns before the menus and event filters are set up, leaving the count of 0
    // behind.
    if (lines.isEmpty()) {
        data->groupLineCount = 0;
        prevscreen(0);
        return;
    }
    data->groupLineCount = int(lines.size());
    // A line packs a three-character code and then the name, cut at 60 characters: "A01BRAKE"
    // becomes the cells "A01" and "BRAKE".
    for (const QString& line : lines)
        groupscreens::appendRow(ui->table1, {line.left(3), line.mid(3, nameLength)}, Qt::AlignLeft);

    ui->LB003_NOBG->setText(catalogue);
    ui->LB004_NOBG->setText(data->carNameList.value(0));
    showMessage(QStringLiteral("MG401000"));
    groupscreens::addListMenus(*this, 3);
    ui->table1->installEventFilter(this);
    installEventFilter(this);
    ui->table1->setFocus();
}

// Expects a row of 0 or more, which both callers check. Without a part-name code file name it
// stores nothing and the screen stays as it is.
void G40100Ctrl::confirmRow(int row)
{
    if (!groupscreens::partNameCodeDataExists())
        return;
    CommonData* data = CommonData::instance();
    data->groupCode = ui->table1->text(row, 0);
    data->groupName = ui->table1->text(row, 1);
    openKmainScreen(this, QStringLiteral("G40200"), 1, 0);
}

void G40100Ctrl::confirm()
{
    SpecialTableHandler* h = getSpecialTableHandler(ui->table1);
    // A missing handler gives -1 and is reported like an empty selection.
    const int row = h ? h->selectedRow() : -1;
    if (row < 0) {
        showMessage(QStringLiteral("ME401001"));
        return;
    }
    confirmRow(row);
}

void G40100Ctrl::fkeyEvent(int key)
{
    // The standing message comes first, so that an error shown by confirm replaces it and stays
    // visible.
    showMessage(QStringLiteral("MG401000"));
    if (!ui)
        return;
    if (key == 1) {
        if (SpecialTableHandler* h = getSpecialTableHandler(ui->table1))
            h->clearSelection();
    } else if (key == 10) {
        confirm();
    }
}

void G40100Ctrl::menuEvent(int itemId)
{
    showMessage(QStringLiteral("MG401000"));
    groupscreens::menuItem(*this, itemId, {{ItemClear, 1}, {ItemConfirm, 10}}, ItemVehicle);
}

void G40100Ctrl::escapePressed() { prevscreen(0); }
void G40100Ctrl::homePressed() { menuEvent(ItemStart); }

void G40100Ctrl::enterPressed()
{
    // The current row need not be the row selected in the handler, which is the one confirm uses.
    if (ui && ui->table1->currentRow() >= 0)
        confirmRow(ui->table1->currentRow());
}

void G40100Ctrl::tableDoubleClicked(QTable&, int, int, int, const QPoint&) { enterPressed(); }
void G40100Ctrl::tableClicked(QTable&, int, int, int, const QPoint&) { showMessage(QStringLiteral("MG401000")); }
void G40100Ctrl::buttonClicked(QPushButton&) {}

void G40100Ctrl::screenRestored(QString from)
{
    // G40200 sets this count to 0 when none of the group's codes produced a row, and the error for
    // that is shown here.
    if (from == QLatin1String("G40200") && CommonData::instance()->groupNameCodeCount == 0)
        showMessage(QStringLiteral("ME401002"));
    else
        showMessage(QStringLiteral("MG401000"));
}

bool G40100Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    if (ui)
        groupscreens::followFocus(ui->table1, watched, event);
    return WindowBaseController::eventFilter(watched, event);
}
