/*
 * Runs a two-step search: a row chosen in table1 loads the matching names into table2, and
 * confirming a row there fills CommonData::plovCatalogs and returns to the previous screen. The
 * constructor finds the list files and fills table1; showSpecialNames() and commitSelect() later
 * read the other lists from the stored paths. Mouse, Enter, function key and menu all end in those
 * two methods. Table cells hold wrapped text, so names go through rowName() before they serve as
 * search keys.
 */
#include "G60110Ctrl.h"

#include "G60110.h"

#include "KmainScreens.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"
#include "WindowBase.h"

#include "CSVReader.h"
#include "CommonData.h"
#include "FileSettings.h"
#include "MiscUtil.h"

#include <QEvent>
#include <QHeaderView>

KALDOR_KMAIN_SCREEN(G60110, G60110, G60110Ctrl)

G60110Ctrl::G60110Ctrl(WindowBase* window) : PlovScreenCtrl(window)
{
    CommonData* data = CommonData::instance();
    // Cleared before anything can return early, so leaving without a confirmed choice leaves the
    // flag at 0; commitSelect() sets it to 1.
    data->plovNameSearchDone = 0;
    ui = qobject_cast<G60110*>(form());
    if (!ui)
        return;
    if (window)
        window->setFixedButtonWidth(3);
    addMenu(QStringLiteral("MN100"), FunctionMenu);
    addSubmenu(QStringLiteral("MN102"), FunctionMenu, ItemBack);
    addSubmenu(QStringLiteral("MN101"), FunctionMenu, ItemComplete);
    addCommonMenus(false);
    prepareTable(ui->table1, tr("車名"));
    prepareTable(ui->table2, tr("特装車名称"));

    int flags[3] = {0, 0, 0};
    getTechDatasets(flags);
    const QString key = techDatasetKey(flags);
    auto file = [&key](const char* id) {
        return FileSettings().getPlovFileName(QLatin1String(id), key, QString(), QString(), 0);
    };
    // With no data set configured cnamePath stays empty, so the check below ends in missingList()
    // just as for a list that cannot be located.
    if (flags[0] || flags[1] || flags[2])
        cnamePath = file("F202");
    typelistPath = file("F204");
    catalogPath = file("F201");
    tcnamePath = file("F203");
    if (cnamePath.isEmpty() || typelistPath.isEmpty() || catalogPath.isEmpty() || tcnamePath.isEmpty())
        missingList(__LINE__);

    {
        const CCSVReader names(cnamePath, 0, QStringList(), false, 0);
        QStringList list;
        for (unsigned i = 0; i < names.rowCount(); ++i)
            list << names.at(i, 0);
        fillRows(ui->table1, list);
    }
    if (SpecialTableHandler* h = getSpecialTableHandler(ui->table1))
        h->clearSelection();
    showMessage(QStringLiteral("MG601101"));
    if (ui->table1->numRows() > 0)
        ui->table1->setCurrentCell(0, 0);
    MiscUtil::enableIfRows(ui->table1);
    MiscUtil::enableIfRows(ui->table2);
    // The filter ties the current-line highlight to the focus. table2 starts without a highlight
    // because it gets the focus later, if at all.
    ui->table1->installEventFilter(this);
    ui->table2->installEventFilter(this);
    ui->table2->setHighlightCurrentLine(false);
}

G60110Ctrl::~G60110Ctrl() = default;

void G60110Ctrl::prepareTable(Table2* table, const QString& header)
{
    table->setNumCols(1);
    table->setFitLinesToCells(true);
    table->setNumRows(0);
    table->setColumnLabels({header});
    table->setColumnReadOnly(0, true);
    table->setColumnStretchable(0, true);
    createSpecialTableHandler(table, SpecialTableHandler::SingleSelection);
}

// Replaces all rows. The row height grows with the wrapped text: a name broken into two lines gets
// twice the default section height.
void G60110Ctrl::fillRows(Table2* table, const QStringList& names)
{
    table->setNumRows(int(names.size()));
    const int base = table->verticalHeader()->defaultSectionSize();
    for (int r = 0; r < names.size(); ++r) {
        const QString text = wrapCellText(names.at(r), kLineLimit);
        table->setItem(r, 0, new FormattedTableItem(table, QTableItem::Never, text, Qt::AlignLeft | Qt::AlignVCenter));
        table->setRowHeight(r, base * lineCount(text));
    }
}

// Undoes the wrapping of fillRows(); with the added breaks left in, the name would not match the
// text in the CSV lists.
QString G60110Ctrl::rowName(Table2* table, int row)
{
    return table->text(row, 0).remove(QLatin1Char('\n'));
}

int G60110Ctrl::selectedTop(Table2* table) const
{
    SpecialTableHandler* h = getSpecialTableHandler(table);
    return h ? h->selectedRow() : -1;
}

// Moves the selection to the given row. A row that is already selected is left alone, and a row
// outside the table, such as -1 for no current cell, changes nothing.
void G60110Ctrl::makeOnlySelected(Table2* table, int row)
{
    SpecialTableHandler* h = getSpecialTableHandler(table);
    if (!h || row < 0 || row >= table->numRows())
        return;
    if (!h->isSelected(row)) {
        h->clearSelection();
        h->selectRow(row);
    }
}

// Looks up the names for the car in the given row and takes column 1 of each record found. The row
// is checked first because callers pass the current row or a clicked row as it comes.
void G60110Ctrl::showSpecialNames(int row)
{
    if (row < 0 || row >= ui->table1->numRows())
        return;
    const CCSVReader special(tcnamePath, 0, QStringList{rowName(ui->table1, row)}, true, 0);
    QStringList names;
    for (unsigned i = 0; i < special.rowCount(); ++i)
        names << special.at(i, 1);
    // The selection goes before the rows are replaced, so that an old row number cannot stand for
    // a name of the new list.
    if (SpecialTableHandler* h = getSpecialTableHandler(ui->table2))
        h->clearSelection();
    fillRows(ui->table2, names);
    MiscUtil::enableIfRows(ui->table2);
}

// Turns the two selected rows into the list of catalogues. Without a row selected in table2 it
// only shows a message, and the shared list keeps its content.
void G60110Ctrl::commitSelect()
{
    CommonData* data = CommonData::instance();
    // When no car row is selected, carName keeps the value from an earlier call.
    const int carRow = selectedTop(ui->table1);
    if (carRow >= 0)
        carName = rowName(ui->table1, carRow);
    const int specialRow = selectedTop(ui->table2);
    if (specialRow < 0) {
        showMessage(QStringLiteral("ME601101"));
        return;
    }
    const QString special = rowName(ui->table2, specialRow);
    data->plovCatalogs.clear();
    const CCSVReader catalogues(catalogPath, 1, QStringList{carName}, true, 0);
    if (catalogues.rowCount() == 0) {
        showMessage(QStringLiteral("ME601102"));
        return;
    }
    int flags[3] = {0, 0, 0};
    getTechDatasets(flags);
    for (unsigned i = 0; i < catalogues.rowCount(); ++i) {
        QStringList fields;
        // Fields 0 to 10 are copied, which covers field 2, compared with the chosen name, and
        // field 9, which offered() reads for the data set.
        for (unsigned c = 0; c < 11; ++c)
            fields << catalogues.at(i, c);
        if (fields.value(2) == special && offered(fields, flags))
            data->plovCatalogs.append(PlovCatalogRecord(fields));
    }
    // Set before leaving, so that the screen returned to can tell a confirmed search from a
    // cancelled one.
    data->plovNameSearchDone = 1;
    prevscreen(0);
}

void G60110Ctrl::tableClicked(QTable& table, int row, int, int, const QPoint&)
{
    showMessage(QStringLiteral("MG601101"));
    if (&table == ui->table1)
        showSpecialNames(row);
}

void G60110Ctrl::tableDoubleClicked(QTable& table, int row, int, int, const QPoint&)
{
    if (&table == ui->table1)
        showSpecialNames(row);
    else if (&table == ui->table2)
        commitSelect();
}

// Acts on the table that last received the focus. In table1 it needs a selected row and then
// follows the current cell; in table2 the current row is selected first, because commitSelect()
// reads the selection and not the current cell.
void G60110Ctrl::enterPressed()
{
    if (lastFocus == QLatin1String("table1")) {
        showMessage(QStringLiteral("MG601101"));
        if (selectedTop(ui->table1) >= 0) {
            makeOnlySelected(ui->table1, ui->table1->currentRow());
            showSpecialNames(ui->table1->currentRow());
        }
    } else if (lastFocus == QLatin1String("table2")) {
        makeOnlySelected(ui->table2, ui->table2->currentRow());
        commitSelect();
    }
}

void G60110Ctrl::escapePressed() { prevscreen(0); }

void G60110Ctrl::fkeyEvent(int key)
{
    if (key == 2)
        prevscreen(0);
    else if (key == 8)
        commitSelect();
}

// ItemStart is held back from commonMenuItem(), which would call homePressed(); this screen adds
// its common menus without that item.
void G60110Ctrl::menuEvent(int itemId)
{
    if (itemId == ItemComplete)
        commitSelect();
    else if (itemId == ItemBack)
        prevscreen(0);
    else if (itemId != ItemStart)
        commonMenuItem(itemId);
}

void G60110Ctrl::screenRestored(QString from)
{
    if (from == QLatin1String("G80400"))
        ui->table1->setFocus();
}

// Only a gain of focus is recorded, so the name survives when the focus leaves. enterPressed()
// compares it with the object names of the form.
void G60110Ctrl::focusChanged(QWidget* widget, bool in)
{
    if (in && widget)
        lastFocus = widget->objectName();
}

// The event is only observed: it still goes to the base class, whose result decides whether it is
// passed on.
bool G60110Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    if (ui && (watched == ui->table1 || watched == ui->table2)
        && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        static_cast<Table2*>(watched)->setHighlightCurrentLine(event->type() == QEvent::FocusIn);
    return PlovScreenCtrl::eventFilter(watched, event);
}
