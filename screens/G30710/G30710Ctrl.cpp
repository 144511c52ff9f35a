/*
 * Searches part-name codes for the screen that opened it and lets the clerk choose among the hits.
 * The constructor does the whole search, taking its conditions from the shared CommonData, which
 * also carries the answer back. The caller's name picks the route: for G30700 it keeps full
 * records in found, narrows them to the vehicle and answers in pickedPartNames; for other callers
 * it keeps the parallel lists foundCodes and foundNames and answers in the hand-over lists. A
 * search with fewer than two hits goes back without asking. Otherwise the key and menu slots write
 * the choice and then leave.
 */
#include "G30710Ctrl.h"

#include "G30710.h"

#include "ButtonBar.h"
#include "KmainMenus.h"
#include "KmainScreens.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "EraYear.h"
#include "QemException.h"

#include "HinbanInfoSearch.h"
#include "qem_src2.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>

#include <algorithm>

KALDOR_KMAIN_SCREEN(G30710, G30710, G30710Ctrl)

namespace {

// addMenus registers the entries under these ids and menuEvent switches on them, so both must keep
// using the same values.
enum Menu { FunctionMenu = 0, BackMenu = 1, PrintMenu = 2, HelpMenu = 4 };
enum Item { ItemClear = 14, ItemBack = 15, ItemSelectAll = 16, ItemComplete = 17, ItemVehicle = 18,
            ItemPrevious = 34, ItemStart = 35, ItemHardCopy = 55, ItemHelp = 94 };


// The library pads codes and names with blanks: the answers go back without.
QStringList trimmedAll(const QStringList& list)
{
    QStringList out;
    for (const QString& s : list)
        out << s.trimmed();
    return out;
}

} // namespace

G30710Ctrl::G30710Ctrl(WindowBase* window) : WindowBaseController(window)
{
    ui = qobject_cast<G30710*>(form());
    if (window)
        window->setFixedButtonWidth(3);
    // Qt stacks override cursors, so this call needs exactly one restore. waitCursor records that
    // it is still owed, whichever way the constructor or destructor is left.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    waitCursor = true;
    if (!ui) {
        returnAtOnce();
        return;
    }

    Table2* t = ui->table1;
    t->setNumCols(2);
    t->setNumRows(0);
    t->setColumnReadOnly(0, true);
    t->setColumnReadOnly(1, true);
    t->setColumnWidth(0, 100);
    t->setColumnStretchable(0, false);
    t->setColumnStretchable(1, true);
    t->setColumnLabels({tr("品名コード"), tr("品名")});
    foundCodes.clear();
    foundNames.clear();
    caller = currentScreenName();
    showMessage(QStringLiteral("MG307100"));

    CommonData* data = CommonData::instance();
    // This caller hands over one code or one name. A code that is not empty wins, and the name is
    // then left out of the search.
    if (caller == QLatin1String("G30700")) {
        const QString code = data->handoverCodes.value(0);
        const QString name = data->handoverNames.value(0);
        QEM_HinmeiCodeList records;
        const QString catalogue = data->catalogCodes.isEmpty() ? QString() : data->catalogCodes.last();
        const bool ok = !code.isEmpty()
            ? QEM_HinmeiCDKensaku(catalogue, data->catalogQualifiers.value(0), code, QString(),
                                  data->handoverQuantities.value(0), records, QString())
            : QEM_HinmeiCDKensaku(catalogue, data->catalogQualifiers.value(0), QString(), name,
                                  data->handoverQuantities.value(0), records, QStringLiteral("[ 　]"));
        if (!ok) {
            returnAtOnce();
            return;
        }
        for (const QEM_HinmeiCodeRec& r : records)
            found << LCG307001{r.hinmeiCode, r.hinmei, r.figNos, r.tag};
        // Narrowing comes before the count, so three hits of which only one fits the vehicle go
        // back at once instead of opening a list.
        narrowToVehicle();
        addMenus(true, true);
        if (found.size() < 2) {
            data->pickedPartNames = found;
            returnAtOnce();
            return;
        }
        handler = createSpecialTableHandler(t, SpecialTableHandler::ToggleSelection);
        // Room for every record first; row advances only for records with a code. With three
        // records, the second lacking a code, rows 0 and 1 are filled and the table is cut to two.
        t->setNumRows(found.size());
        int row = 0;
        QList<LCG307001> shown;
        for (LCG307001& r : found) {
            const QString c = r.code.trimmed();
            if (c.isEmpty())
                continue;
            // Set in the record itself, because fkeyEvent hands back the whole record and the
            // table has no quantity column.
            r.quantity = QStringLiteral("01");
            t->setItem(row, 0, new FormattedTableItem(t, QTableItem::WhenCurrent, c, Qt::AlignLeft));
            t->setItem(row, 1, new FormattedTableItem(t, QTableItem::WhenCurrent, r.name.trimmed(), Qt::AlignLeft));
            shown << r;
            ++row;
        }
        // Rows and records stay paired: a record without a code has no row.
        found = shown;
        t->setNumRows(row);
    } else if (caller == QLatin1String("G90800")) {
        if (!searchForGroupScreen()) {
            returnAtOnce();
            return;
        }
        fillGroupTable(SpecialTableHandler::ToggleSelection);
    } else {
        bool ok = false;
        if (!data->handoverCodes.isEmpty()) {
            ok = QEM_HinmeiCDKensaku2(data->handoverCodes.first().trimmed(), QString(), foundCodes, foundNames);
        } else if (data->handoverNames.isEmpty()) {
            // The cursor must be restored here: when a constructor throws, its own destructor does
            // not run, so the restore there would never happen.
            QApplication::restoreOverrideCursor();
            waitCursor = false;
            throw QEM_Exception(6002, 194, QStringLiteral("..\\screens\\G30710\\G30710Ctrl"), QString());
        } else {
            ok = QEM_HinmeiCDKensaku2(QString(), data->handoverNames.first().trimmed(), foundCodes, foundNames);
        }
        if (!ok) {
            returnAtOnce();
            return;
        }
        if (ButtonBar* bar = getButtonBar()) {
            // F1 and F6 clear and select all, which has no use where a single row is chosen. The
            // menu leaves out the same two entries.
            for (int k : {1, 6}) {
                bar->setButtonText(k, QString(), false);
                bar->setButtonEnabled(k, false);
            }
        }
        addMenus(false, false);
        // No hit empties both hand-over lists; one hit replaces them with the trimmed code and
        // name found.
        if (foundCodes.size() < 2) {
            data->handoverCodes = trimmedAll(foundCodes);
            data->handoverNames = trimmedAll(foundNames);
            returnAtOnce();
            return;
        }
        fillGroupTable(SpecialTableHandler::SingleSelection);
    }

    t->setFocus();
    if (caller != QLatin1String("G90800"))
        t->setCurrentCell(0, 0);
    QApplication::restoreOverrideCursor();
    waitCursor = false;
    t->installEventFilter(this);
}

G30710Ctrl::~G30710Ctrl()
{
    // Restores only if the constructor has not done so already; a second restore would take away a
    // cursor set by someone else.
    if (waitCursor)
        QApplication::restoreOverrideCursor();
}

// Leaves without a choice by the clerk. The call does not end the constructor, so each use there
// is followed by a return; otherwise the table would still be filled and the cursor restored
// twice.
void G30710Ctrl::returnAtOnce()
{
    if (waitCursor) {
        QApplication::restoreOverrideCursor();
        waitCursor = false;
    }
    prevscreen(0);
}

// The flags follow the caller: G30700 gets every entry, G90800 all but the vehicle entry, and the
// single-selection callers neither clear, select all nor vehicle.
void G30710Ctrl::addMenus(bool full, bool vehicleItem)
{
    addMenu(QStringLiteral("MN100"), FunctionMenu);
    if (full)
        addSubmenu(QStringLiteral("MN101"), FunctionMenu, ItemClear);
    addSubmenu(QStringLiteral("MN102"), FunctionMenu, ItemBack);
    if (full)
        addSubmenu(QStringLiteral("MN103"), FunctionMenu, ItemSelectAll);
    addSubmenu(QStringLiteral("MN104"), FunctionMenu, ItemComplete);
    if (vehicleItem)
        addSubmenu(QStringLiteral("MN105"), FunctionMenu, ItemVehicle);
    addMenu(QStringLiteral("MN200"), BackMenu);
    addSubmenu(QStringLiteral("MN201"), BackMenu, ItemPrevious);
    addMenu(QStringLiteral("MN300"), PrintMenu);
    addSubmenu(QStringLiteral("MN302"), PrintMenu, ItemHardCopy);
    addMenu(QStringLiteral("MN500"), HelpMenu);
    addSubmenu(QStringLiteral("MN501"), HelpMenu, ItemHelp);
}

// The first four characters go through the era conversion and the rest becomes the month: "200405"
// is split into "2004" and "05". A date of four characters or fewer gives an empty month.
void G30710Ctrl::splitProductionDate(const QString& date, bool domestic, QString* year, QString* month)
{
    *year = eraYearToYear(date.left(4), domestic);
    *month = date.size() > 4 ? date.mid(4).trimmed() : QString();
}

// With exactlyOne, a list of several entries counts as undecided and gives no condition: {"A ",
// "B"} yields an empty text, but "A" without the flag. An empty list gives an empty text either
// way.
QString G30710Ctrl::conditionText(const QStringList& list, bool exactlyOne)
{
    if (exactlyOne)
        return list.size() == 1 ? list.first().trimmed() : QString();
    return list.value(0).trimmed();
}

// Keeps the first occurrence and the order, so {"B", "A", "B"} becomes {"B", "A"}. Entries are
// compared untrimmed, so "A" and "A " both stay.
QStringList G30710Ctrl::distinctEntries(const QStringList& list)
{
    QStringList out;
    for (const QString& s : list)
        if (!out.contains(s))
            out << s;
    return out;
}

// Sends each distinct code once to the part search with the vehicle's conditions, then keeps the
// records whose code comes back at match level '3'. Records sharing a code are kept or dropped
// together, and the order of found does not change.
void G30710Ctrl::narrowToVehicle()
{
    CommonData* data = CommonData::instance();
    QStringList codes, names, quantities;
    for (const LCG307001& r : found) {
        const QString c = r.code.trimmed();
        // Skipping before any append keeps codes, names and quantities the same length, with one
        // index for the same part in all three.
        if (codes.contains(c))
            continue;
        codes << c;
        names << r.name.trimmed();
        quantities << QStringLiteral("01");
    }
    const bool domestic = isDomesticPackage();
    QString year, month;
    splitProductionDate(data->productionDates.value(0), domestic, &year, &month);
    QString daiCho = getDaiChoSearch();
    if (daiCho.isEmpty())
        daiCho = QStringLiteral("0");
    const QString registration = data->productionDates.value(0);
    // True only when a production date is present and equals the trimmed narrowing date. Two empty
    // dates therefore do not switch the option on.
    const bool narrowingOption =
        !registration.isEmpty() && registration == data->narrowingDates.value(0).trimmed();
    QEM_PartNoInfoList result;
    searchHinbanInfo(conditionText(data->catalogCodes, false), conditionText(data->catalogQualifiers, false),
                     conditionText(data->frameModelCodes, true), conditionText(data->frameSerials, false), year,
                     month, conditionText(data->colorCodes, false), conditionText(data->trimCodes, false),
                     conditionText(data->paterns, true), conditionText(data->tokuKbns, false), getHanbaiCode(),
                     getDistributorNo(), daiCho, domestic, distinctEntries(data->narrowingListA),
                     distinctEntries(data->narrowingListB), &codes, names, quantities, &result, narrowingOption,
                     data->hinbanSearchFlag, false);
    QStringList valid;
    for (const QEM_PartNoInfo& info : result)
        if (info.matchLevel == '3')
            valid << QString::fromLatin1(QByteArray(info.partRecord, 6)).trimmed();
    QList<LCG307001> kept;
    for (const LCG307001& r : found)
        if (valid.contains(r.code.trimmed()))
            kept << r;
    found = kept;
}

// Returns true only when the list is to be shown. A single hit is written to the hand-over lists
// first, so the caller finds it there although the result is false.
bool G30710Ctrl::searchForGroupScreen()
{
    CommonData* data = CommonData::instance();
    foundCodes.clear();
    foundNames.clear();
    if (!data->handoverCodes.isEmpty()) {
        if (!QEM_HinmeiCDKensaku2(data->handoverCodes.first(), QString(), foundCodes, foundNames))
            return false;
        if (foundCodes.size() == 1) {
            data->handoverCodes = trimmedAll(foundCodes);
            data->handoverNames = trimmedAll(foundNames);
        }
        if (foundCodes.size() <= 1)
            return false;
    }
    addMenus(true, false);
    return true;
}

// Row r shows entry r of foundCodes and foundNames. The mode decides whether the clerk may mark
// several rows or one.
void G30710Ctrl::fillGroupTable(int mode)
{
    Table2* t = ui->table1;
    handler = createSpecialTableHandler(t, mode);
    t->setNumRows(foundCodes.size());
    for (int r = 0; r < foundCodes.size(); ++r) {
        t->setItem(r, 0, new FormattedTableItem(t, QTableItem::WhenCurrent, foundCodes.at(r).trimmed(), Qt::AlignLeft));
        // value() gives an empty name should the name list be shorter than the code list, where
        // at() would be out of range.
        t->setItem(r, 1, new FormattedTableItem(t, QTableItem::WhenCurrent, foundNames.value(r).trimmed(), Qt::AlignLeft));
    }
}

// Gives the marked rows in table order, not in the order of clicking, and without repeats: 3, 1, 3
// becomes 1, 3. Without a handler the result is empty.
QList<int> G30710Ctrl::selectedRows() const
{
    QList<int> rows = handler ? handler->selectedRows : QList<int>();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// ---- screen slots ----------------------------------------------------------------------

void G30710Ctrl::escapePressed()
{
    // All three lists are emptied, so that the caller does not take its own search conditions or
    // an earlier choice for an answer.
    CommonData* data = CommonData::instance();
    data->handoverCodes.clear();
    data->handoverNames.clear();
    data->pickedPartNames.clear();
    prevscreen(0);
}

// Takes the current row at once, without a mark, and only for G20300, which wants a single part
// name. With no current row, -1 is raised to row 0.
void G30710Ctrl::enterPressed()
{
    if (caller != QLatin1String("G20300") || !ui || ui->table1->numRows() == 0)
        return;
    const int row = qMax(0, ui->table1->currentRow());
    CommonData* data = CommonData::instance();
    data->handoverCodes = QStringList{ui->table1->text(row, 0)};
    data->handoverNames = QStringList{ui->table1->text(row, 1)};
    prevscreen(0);
}

void G30710Ctrl::fkeyEvent(int key)
{
    CommonData* data = CommonData::instance();
    switch (key) {
    case 1:
        if (handler)
            handler->clearSelection();
        break;
    case 2:
        escapePressed();
        break;
    case 6:
        if (handler && (caller == QLatin1String("G30700") || caller == QLatin1String("G90800")))
            handler->selectAll(false);
        break;
    case 8: {
        const QList<int> rows = selectedRows();
        // With nothing marked the screen stays open and the shared lists are untouched.
        if (rows.isEmpty())
            return;
        if (caller == QLatin1String("G30700")) {
            data->pickedPartNames.clear();
            // The row number serves directly as the index into found, which holds only because the
            // constructor dropped the records that have no row.
            for (int r : rows)
                if (r < found.size())
                    data->pickedPartNames << found.at(r);
        } else {
            data->pickedPartNames.clear();
            data->handoverCodes.clear();
            data->handoverNames.clear();
            // G20300 takes one entry, so the loop stops after the topmost marked row; other
            // callers get all of them, with codes and names in step.
            for (int r : rows) {
                data->handoverCodes << ui->table1->text(r, 0);
                data->handoverNames << ui->table1->text(r, 1);
                if (caller == QLatin1String("G20300"))
                    break;
            }
        }
        prevscreen(0);
        break;
    }
    default:
        break;
    }
}

// Entries with a function key go through the same slot as the key, so that both ways apply the
// same caller checks.
void G30710Ctrl::menuEvent(int itemId)
{
    switch (itemId) {
    case ItemClear:
        fkeyEvent(1);
        break;
    case ItemBack:
    case ItemPrevious:
        escapePressed();
        break;
    case ItemSelectAll:
        fkeyEvent(6);
        break;
    case ItemComplete:
        fkeyEvent(8);
        break;
    case ItemVehicle:
        if (caller == QLatin1String("G30700"))
            openKmainScreen(this, QStringLiteral("G80200"), 0, 2);
        break;
    case ItemStart:
        if (caller == QLatin1String("G30700"))
            gotoStartScreen();
        break;
    default:
        kmainmenus::hardCopyOrHelp(*this, itemId);
        break;
    }
}

// The current line is highlighted only while the table has the focus. The event is always passed
// on to the base class, so the table still handles its own focus change.
bool G30710Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    if (ui && watched == ui->table1) {
        if (event->type() == QEvent::FocusIn)
            ui->table1->setHighlightCurrentLine(true);
        else if (event->type() == QEvent::FocusOut)
            ui->table1->setHighlightCurrentLine(false);
    }
    return WindowBaseController::eventFilter(watched, event);
}
