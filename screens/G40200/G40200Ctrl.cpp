/*
 * Splits the chosen group's packed code string into table rows and lets several of them be
 * selected for the part-name input. The constructor reads the group from the common data, takes
 * its name from there or looks it up depending on the calling screen, and leaves at once if no row
 * results. Afterwards keys and menu items meet in fkeyEvent, and confirm writes the selected codes
 * and names to two parallel lists before opening G30700.
 */
#include "G40200Ctrl.h"

#include "G40200.h"
#include "GroupScreens.h"

#include "CommonData.h"
#include "KmainScreens.h"
#include "SpecialTableHandler.h"
#include "Table2.h"

#include "qem_src2.h"
#include "qem_src5.h"
#include "qem_src7.h"

KALDOR_KMAIN_SCREEN(G40200, G40200, G40200Ctrl)

namespace {

// Items 14 to 17 correspond to the four function items requested from addListMenus.
enum Item {
    ItemClear = 14, ItemAll = 15, ItemConfirm = 16, ItemVehicle = 17, ItemBack = 34, ItemStart = 35,
    ItemHardCopy = 55
};

} // namespace

G40200Ctrl::G40200Ctrl(WindowBase* window) : WindowBaseController(window)
{
    ui = qobject_cast<G40200*>(form());
    CommonData* data = CommonData::instance();
    if (!ui)
        return;
    groupscreens::setUpListTable(*this, ui->table1, SpecialTableHandler::ToggleSelection,
                                 {tr("品名コード"), tr("品名")}, 150);

    // Read while this screen is still being constructed, the current screen name is compared with
    // the possible callers. For any other name groupName stays empty, but the codes are still
    // looked up.
    const QString caller = currentScreenName();
    const QString code = data->groupCode;
    QString groupName;
    if (caller == QLatin1String("G40100")) {
        groupName = data->groupName;
    } else if (caller == QLatin1String("G30200")) {
        QString line;
        QEM_GetGroupLine(code, &line);
        // A group without a line is told apart from a group without usable codes: -1 here, 0
        // further down.
        if (line.isEmpty()) {
            data->groupNameCodeCount = -1;
            prevscreen(0);
            return;
        }
        data->groupNameCodeCount = 1;
        // The first three characters of the line are the code, so the name starts at index 3.
        groupName = line.mid(3, nameLength);
    }

    QString codes;
    QEM_GetGroupHinmeiCodes(code, &codes);
    const QString catalogue = data->catalogCDList.value(0);
    const QString component = data->cdNoList.value(0);
    // Each round takes six characters off the front: "111111222222" gives "111111", then "222222",
    // and the third round finds nothing and stops. At most 100 codes, or 600 characters, are read.
    for (int round = 0; round < maxCodes; ++round) {
        const QString unit = codes.left(6);
        if (unit.trimmed().isEmpty())
            break;
        // A code the catalogue doesn't know gets no row but is still removed below, so the next
        // round moves on.
        if (QEM_HinmeiCode(catalogue, unit, component)) {
            QString name;
            QEM_GetHinmei(unit, name);
            groupscreens::appendRow(ui->table1, {unit, name}, Qt::AlignLeft);
        }
        codes.remove(0, 6);
    }
    if (ui->table1->numRows() == 0) {
        data->groupNameCodeCount = 0;
        prevscreen(0);
        return;
    }
    // Counts the rows shown, not the codes read, so skipped codes are left out.
    data->groupNameCodeCount = ui->table1->numRows();
    showMessage(QStringLiteral("MG402000"));
    groupscreens::addListMenus(*this, 4);
    ui->LB003_NOBG->setText(code);
    ui->LB004_NOBG->setText(groupName);
    ui->table1->installEventFilter(this);
    installEventFilter(this);
    ui->table1->setFocus();
}

void G40200Ctrl::confirm()
{
    CommonData* data = CommonData::instance();
    // Both lists are cleared before anything else, so confirming without a selection opens G30700
    // with empty lists rather than an earlier choice.
    data->selectedNameCodes.clear();
    data->selectedPartNames.clear();
    const QList<int> rows = groupscreens::selectedRows(*this, ui->table1);
    if (rows.isEmpty()) {
        openKmainScreen(this, QStringLiteral("G30700"), 1, 0);
        return;
    }
    const bool dataExists = groupscreens::partNameCodeDataExists();
    // Code and name are appended together, so the same index in both lists belongs to the same
    // row.
    for (int r : rows) {
        data->selectedNameCodes << ui->table1->text(r, 0);
        data->selectedPartNames << ui->table1->text(r, 1);
    }
    if (dataExists)
        openKmainScreen(this, QStringLiteral("G30700"), 1, 0);
}

void G40200Ctrl::fkeyEvent(int key)
{
    showMessage(QStringLiteral("MG402000"));
    if (!ui)
        return;
    // Keys 1 and 2 are used up by selectionKey; only key 10 goes on to confirm.
    if (!groupscreens::selectionKey(*this, ui->table1, key) && key == 10)
        confirm();
}

void G40200Ctrl::menuEvent(int itemId)
{
    showMessage(QStringLiteral("MG402000"));
    groupscreens::menuItem(*this, itemId, {{ItemClear, 1}, {ItemAll, 2}, {ItemConfirm, 10}}, ItemVehicle);
}

void G40200Ctrl::escapePressed() { prevscreen(0); }
void G40200Ctrl::homePressed() { menuEvent(ItemStart); }
void G40200Ctrl::enterPressed() {}
void G40200Ctrl::buttonClicked(QPushButton&) {}
void G40200Ctrl::tableClicked(QTable&, int, int, int, const QPoint&) {}
void G40200Ctrl::tableDoubleClicked(QTable&, int, int, int, const QPoint&) {}

bool G40200Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    // followFocus only changes the highlight, and the event goes on to the base class whatever it
    // was.
    if (ui)
        groupscreens::followFocus(ui->table1, watched, event);
    return WindowBaseController::eventFilter(watched, event);
}
