/*
 * Holds the table, focus and menu handling that the list controllers call with themselves and
 * their table as arguments. Nothing is kept here between calls: selections live in the table's
 * special handler and the vehicle in the common data. A controller sets up the table first, which
 * creates that handler, then appends rows and adds the menus. Later a menu item passes through
 * menuItem, which tries the screen's own key items before the shared ones.
 */
#include "GroupScreens.h"

#include "CommonData.h"
#include "KmainMenus.h"
#include "KmainScreens.h"
#include "ProgramRunner.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"
#include "WindowBaseController.h"

#include "qem_src0.h"

#include <QEvent>
#include <QLineEdit>

#include <algorithm>

namespace groupscreens {

void setUpListTable(WindowBaseController& ctrl, Table2* table, int selectionMode, const QStringList& labels,
                    int widthFirst)
{
    table->setNumRows(0);
    table->setNumCols(labels.size());
    ctrl.createSpecialTableHandler(table, selectionMode);
    table->setColumnLabels(labels);
    for (int c = 0; c < labels.size(); ++c) {
        table->setColumnReadOnly(c, true);
        // Only the last column stretches; with two labels that is column 1, so column 0 keeps the
        // width set below.
        table->setColumnStretchable(c, c == labels.size() - 1);
    }
    table->setColumnWidth(0, widthFirst);
}

void appendRow(Table2* table, const QStringList& texts, int alignment)
{
    const int r = table->numRows();
    table->setNumRows(r + 1);
    // Stops at the shorter of texts and columns, so surplus texts are dropped and missing ones
    // leave their cells without an item.
    for (int c = 0; c < texts.size() && c < table->numCols(); ++c) {
        // The item is put in place before its text because it carries the alignment.
        table->setItem(r, c, new FormattedTableItem(table, QTableItem::WhenCurrent, QString(), alignment));
        table->setText(r, c, texts.at(c));
    }
}

void followFocus(Table2* table, QObject* watched, QEvent* event)
{
    if (!table)
        return;
    // Focus-in counts for the table alone, while focus-out also counts for a line edit.
    if (event->type() == QEvent::FocusIn && watched == table)
        table->setHighlightCurrentLine(true);
    else if (event->type() == QEvent::FocusOut && (watched == table || qobject_cast<QLineEdit*>(watched)))
        table->setHighlightCurrentLine(false);
}

bool partNameCodeDataExists()
{
    const CommonData* d = CommonData::instance();
    QString name;
    // The name starts out empty, so the answer depends on the call filling it. Only the name is
    // tested, not whether such a file can be opened.
    file_settings_getmstfilename(&name, QStringLiteral("F041"), d->catalogCDList.value(0), d->cdNoList.value(0));
    return !name.isEmpty();
}

void addListMenus(WindowBaseController& ctrl, int functionItems)
{
    ctrl.addMenu(QStringLiteral("MN100"), 7);
    // The text number is padded to two digits and the item number runs along with it: with
    // functionItems 4, "MN101" to "MN104" become items 14 to 17. The enums of the screens rely on
    // this.
    for (int i = 0; i < functionItems; ++i)
        ctrl.addSubmenu(QStringLiteral("MN1%1").arg(i + 1, 2, 10, QLatin1Char('0')), 7, 14 + i);
    ctrl.addMenu(QStringLiteral("MN200"), 8);
    ctrl.addSubmenu(QStringLiteral("MN201"), 8, 34);
    ctrl.addSubmenu(QStringLiteral("MN202"), 8, 35);
    ctrl.addMenu(QStringLiteral("MN300"), 9);
    ctrl.addSubmenu(QStringLiteral("MN302"), 9, 55);
    ctrl.addMenu(QStringLiteral("MN500"), 11);
    ctrl.addSubmenu(QStringLiteral("MN500"), 11, 11);
}

bool sharedMenuItem(WindowBaseController& ctrl, int itemId, int vehicleItem)
{
    if (itemId == vehicleItem)
        openKmainScreen(&ctrl, QStringLiteral("G80200"), 0, 0);
    else if (itemId == 34)
        ctrl.escapePressed();
    else if (itemId == 35)
        ctrl.gotoStartScreen();
    else if (itemId == 55)
        ctrl.runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 3"), ProgramRequest::StartAndGoOn));
    else if (itemId == 11)
        openKmainScreen(&ctrl, QStringLiteral("G80400"), 0, 0);
    else
        return false;
    return true;
}

void menuItem(WindowBaseController& ctrl, int itemId, std::initializer_list<std::pair<int, int>> keyItems,
              int vehicleItem)
{
    // The result of sharedMenuItem is dropped, so an item that neither call knows has no effect.
    if (!kmainmenus::keyItem(ctrl, itemId, keyItems))
        sharedMenuItem(ctrl, itemId, vehicleItem);
}

bool selectionKey(WindowBaseController& ctrl, Table2* table, int key)
{
    if (key != 1 && key != 2)
        return false;
    if (SpecialTableHandler* h = ctrl.getSpecialTableHandler(table)) {
        if (key == 1)
            h->clearSelection();
        else
            for (int r = 0; r < table->numRows(); ++r)
                h->selectRow(r);
    }
    // Keys 1 and 2 count as handled even when the table has no handler, so callers don't try them
    // further.
    return true;
}

QList<int> selectedRows(WindowBaseController& ctrl, Table2* table)
{
    SpecialTableHandler* h = ctrl.getSpecialTableHandler(table);
    QList<int> rows = h ? h->selectedRows : QList<int>();
    // Sorts a copy, so the handler keeps its own order while callers get ascending row numbers.
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace groupscreens
