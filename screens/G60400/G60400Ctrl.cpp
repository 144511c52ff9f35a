/*
 * Shows the diagram of a contents entry beside its parts table and keeps the clerk's picks across
 * entries. The constructor takes the entry lists from CommonData and loads the first entry;
 * changeEntry() moves to a neighbour and rebuilds picture, table and keys. Which rows are selected
 * is known to the table handler until collectSelection() merges it into picked, so that call has
 * to come before a refill and before a hand-over. orderForm() and dealerLink() then walk the picks
 * in key order and leave the lines in CommonData for the next screen.
 */
#include "G60400Ctrl.h"

#include "G60400.h"

#include "ScrollView.h"

#include "ButtonBar.h"
#include "KmainScreens.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"

#include "CSVReader.h"
#include "CommonData.h"
#include "MiscUtil.h"

#include "Tasystem.h"

#include <QEvent>
#include <QHeaderView>
#include <QRegularExpression>

#include <algorithm>

KALDOR_KMAIN_SCREEN(G60400, G60400, G60400Ctrl)

namespace {

const char kGuidance[] = "MG604000";
const char kNothingChosen[] = "ME600001";

// The table text of a cell without the line breaks of the cell wrapping.
QString unwrapped(QString text) { return text.remove(QLatin1Char('\n')); }

// An empty text, a sign or a decimal point fails the test. Callers unwrap the text first, since a
// line break between two digits would make it fail as well.
bool isNumber(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

// "　", "" (and a mark of blanks only) is no mark.
bool isUnmarked(const QString& mark) { return unwrapped(mark).trimmed().isEmpty(); }

} // namespace

// ---- the selection record ------------------------------------------------------------------

void ComponentSelection::append(const QString& key, const QString& mark, const QString& partNumber,
                                const QString& partName, const QString& quantity)
{
    // The five lists grow together, so an index found by indexOf() addresses the same component in
    // each of them.
    keys << key;
    marks << mark;
    partNumbers << partNumber;
    partNames << partName;
    quantities << quantity;
}

void ComponentSelection::removeAt(int i)
{
    // The index has to be valid: indexOf() gives -1 for an unknown key, which the caller must rule
    // out first.
    keys.removeAt(i);
    marks.removeAt(i);
    partNumbers.removeAt(i);
    partNames.removeAt(i);
    quantities.removeAt(i);
}

void ComponentSelection::clear()
{
    keys.clear();
    marks.clear();
    partNumbers.clear();
    partNames.clear();
    quantities.clear();
}

// ---- building the screen -------------------------------------------------------------------

G60400Ctrl::G60400Ctrl(WindowBase* window) : PlovScreenCtrl(window)
{
    ui = qobject_cast<G60400*>(form());
    if (!ui)
        return;
    showMessage(QLatin1String(kGuidance));

    Table2* t = ui->table1;
    t->setNumCols(7);
    t->setFitLinesToCells(true);
    t->setNumRows(0);
    t->setColumnLabels({tr("No"), tr("始期－終期"), tr("　"), tr("品番"), tr("品名"), tr("型式\n記号"), tr("数量")});
    const int widths[6] = {30, 95, 30, 120, 205, 73};
    for (int c = 0; c < 7; ++c) {
        if (c < 6) {
            t->setColumnWidth(c, widths[c]);
            t->setColumnStretchable(c, false);
        }
        t->setColumnReadOnly(c, true);
    }
    t->setColumnStretchable(6, true);
    // The quantity column takes the rest of the list's width; where that is
    // less than its heading (a small window), the name column gives it the
    // pixels it lacks.
    connect(t->horizontalHeader(), &QHeaderView::sectionResized, this, [t](int section, int, int size) {
        const int need = Qt3Table::headingWidth(t->horizontalHeader(), 6);
        // With a heading of 60 pixels and a section of 40, the name column goes from 205 to 185.
        // The test on column 4 keeps its new width above the size of the quantity column, so it
        // cannot drop to zero.
        if (section == 6 && size < need && t->columnWidth(4) > need)
            t->setColumnWidth(4, t->columnWidth(4) - (need - size));
    });
    createSpecialTableHandler(t, SpecialTableHandler::ToggleSelection);

    // Kinds 1 and 2 each bring a link item of their own; with another value there is no such item,
    // and F5 is blank and disabled below.
    systemKind = getSystemKbn();
    addMenu(QStringLiteral("MN100"), FunctionMenu);
    addSubmenu(QStringLiteral("MN101"), FunctionMenu, ItemClear);
    addSubmenu(QStringLiteral("MN102"), FunctionMenu, ItemOrderForm);
    addSubmenu(QStringLiteral("MN103"), FunctionMenu, ItemDiagram);
    if (systemKind == 2)
        addSubmenu(QStringLiteral("F051"), FunctionMenu, ItemLink);
    if (systemKind == 1)
        addSubmenu(QStringLiteral("F052"), FunctionMenu, ItemLink);
    addSubmenu(QStringLiteral("MN108"), FunctionMenu, ItemPreviousEntry);
    addSubmenu(QStringLiteral("MN109"), FunctionMenu, ItemNextEntry);
    addSubmenu(QStringLiteral("MN105"), FunctionMenu, ItemPreviousPage);
    addSubmenu(QStringLiteral("MN106"), FunctionMenu, ItemNextPage);
    addSubmenu(QStringLiteral("MN107"), FunctionMenu, ItemModelCodes);
    addCommonMenus(true);

    CommonData* data = CommonData::instance();
    pageNumber = 1;
    // Counts from 1, while the lists count from 0. rowKey() builds its keys from it, so it has to
    // match the entry in the table.
    data->plovContentsIndex = 1;
    const PlovCatalogRecord* record = firstCatalog();
    if (!record || data->plovContentsCodes.isEmpty()) {
        prevscreen(0);
        return;
    }
    catalogue = record->text[PlovCatalogRecord::Code];
    entryCode = data->plovContentsCodes.first();
    // value() gives an empty string if the titles or page counts are fewer than the codes, which
    // were found not to be empty above.
    entryTitle = data->plovContentsTitles.value(0);
    entryPages = data->plovContentsRefs.value(0);

    setKeyEnabled(6, ItemPreviousEntry, false);
    setKeyEnabled(7, ItemNextEntry, data->plovContentsCodes.size() != 1);
    setKeyEnabled(9, ItemNextPage, entryPages != QLatin1String("1"));
    setKeyEnabled(8, ItemPreviousPage, false);

    // An empty path for page 1 closes the screen again, whereas a file that is found but cannot be
    // loaded only puts a text in place of the picture.
    const QString path = pagePath(1);
    if (path.isEmpty()) {
        prevscreen(0);
        return;
    }
    view = new ScrollView(ui->Dummy, "picture");
    // Made after the form: its keys (Home, Escape, the function keys) go
    // to the screen as those of the form's own widgets do.
    prepareWidget(view);
    if (view->setImageFile(path))
        showMessage(QLatin1String(kGuidance));
    else
        view->setText(QStringLiteral("<No image>"));
    ui->LB001->setText(entryTitle);
    fillTable(false);

    if (ButtonBar* keys = getButtonBar()) {
        if (systemKind == 2)
            keys->setButtonText(5, tr("F5WEX", ":J2B"), false);
        else if (systemKind == 1)
            keys->setButtonText(5, tr("F5RUX", ":J1B"), false);
        else
            keys->setButtonText(5, QString(), false);
        keys->setButtonEnabled(5, systemKind == 1 || systemKind == 2);
    }
    MiscUtil::enableIfRows(t);
    t->setCurrentCell(0, 1);
    // Sends the table's focus events to eventFilter(), which switches the highlight of the current
    // line.
    t->installEventFilter(this);
    installEventFilter(this);
}

G60400Ctrl::~G60400Ctrl() = default;

// Depends on catalogue and entryCode being set. Callers read an empty result as "no such page".
QString G60400Ctrl::pagePath(int page) const { return plovFile(QStringLiteral("F211"), catalogue, entryCode, page); }

QString G60400Ctrl::rowKey(int row) const
{
    // The padding makes the text order of the keys the order of entry and row, which the sorting
    // before a hand-over relies on. Entry 2 with row index 14 gives "002015". This holds for up to
    // 999 entries and 999 rows.
    return QStringLiteral("%1%2")
        .arg(CommonData::instance()->plovContentsIndex, 3, 10, QLatin1Char('0'))
        .arg(row + 1, 3, 10, QLatin1Char('0'));
}

void G60400Ctrl::fillTable(bool restoring)
{
    const QString path = plovFile(QStringLiteral("F205"), catalogue, entryCode);
    if (path.isEmpty())
        missingList(__LINE__);
    parts = std::make_unique<CCSVReader>(path, 0, QStringList(), true, 0);
    Table2* t = ui->table1;
    SpecialTableHandler* handler = getSpecialTableHandler(t);
    const int rows = int(parts->rowCount());
    t->setNumRows(rows);
    const int base = t->verticalHeader()->defaultSectionSize();
    for (int r = 0; r < rows; ++r) {
        // A "T" in the first column makes the row a heading: the text of column 4 spans all seven
        // columns and the row cannot be selected. It still counts as a row, so the keys of the
        // rows after it follow the position in the file.
        if (parts->at(unsigned(r), 0) == QLatin1String("T")) {
            t->setItem(r, 0, new FormattedTableItem(t, QTableItem::Never, parts->at(unsigned(r), 4),
                                                    Qt::AlignLeft | Qt::AlignVCenter));
            t->setSpan(r, 0, 1, 7);
            handler->setRowEnabled(r, false);
            t->setRowHeight(r, base);
            continue;
        }
        rowLines = 1;
        for (int c = 0; c < 7; ++c) {
            // The cell keeps the line breaks put in here, which is why its text has to go through
            // unwrapped() before it is compared or handed over. The cell with the most lines sets
            // the height: three lines give three times the base height.
            const QString text = wrapCellText(parts->at(unsigned(r), unsigned(c)), kLineLimits[c]);
            rowLines = qMax(rowLines, lineCount(text));
            const int align = (c == 6 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            t->setItem(r, c, new FormattedTableItem(t, QTableItem::Never, text, align));
        }
        t->setRowHeight(r, rowLines > 1 ? base * rowLines : base);
        // Selects again what was picked on an earlier visit to this entry. The constructor passes
        // false, as nothing can have been picked yet. plovContentsIndex must already name the new
        // entry, or the keys would find the picks of another one.
        if (restoring) {
            handler->setRowEnabled(r, true);
            if (picked.indexOf(rowKey(r)) >= 0)
                handler->selectRow(r);
        }
    }
}

void G60400Ctrl::showPage()
{
    // Callers set pageNumber first; the page shown follows from it alone.
    const QString path = pagePath(pageNumber);
    if (path.isEmpty()) {
        prevscreen(0);
        return;
    }
    if (view->setImageFile(path)) {
        showMessage(QLatin1String(kGuidance));
        view->loadScaled(path);
    } else {
        view->setText(QStringLiteral("<No image>"));
    }
}

// ---- the selection -------------------------------------------------------------------------

void G60400Ctrl::collectSelection()
{
    Table2* t = ui->table1;
    SpecialTableHandler* handler = getSpecialTableHandler(t);
    // Brings picked into line with the table: newly selected rows are added, deselected ones
    // dropped and the rest left alone, so a second call changes nothing. Picks of other entries
    // stay, because their keys begin with another entry number.
    for (int r = 0; r < t->numRows(); ++r) {
        const QString key = rowKey(r);
        const int at = picked.indexOf(key);
        const bool selected = handler->isSelected(r);
        if (selected && at < 0)
            picked.append(key, t->text(r, 2), t->text(r, 3), t->text(r, 4), t->text(r, 6));
        else if (!selected && at >= 0)
            picked.removeAt(at);
    }
}

void G60400Ctrl::clearAll()
{
    showMessage(QLatin1String(kGuidance));
    // Drops the picks of all entries, not just those of the one on show. The handler's selection
    // has to go too, or the next collectSelection() would add the rows again.
    picked.clear();
    if (SpecialTableHandler* handler = getSpecialTableHandler(ui->table1))
        handler->clearSelection();
    ui->table1->setCurrentCell(0, 1);
}

// ---- pages and entries ---------------------------------------------------------------------

void G60400Ctrl::previousPage()
{
    if (pageNumber <= 1)
        return;
    --pageNumber;
    // Going from page 3 to 2 leaves F8 on, going from 2 to 1 turns it off. F9 comes on because the
    // page just left lies ahead.
    setKeyEnabled(8, ItemPreviousPage, pageNumber >= 2);
    setKeyEnabled(9, ItemNextPage, true);
    showPage();
}

void G60400Ctrl::nextPage()
{
    const int count = entryPages.toInt();
    ++pageNumber;
    setKeyEnabled(8, ItemPreviousPage, true);
    // With a count of "3", F9 stays on at page 2 and goes off at page 3. A count that is not a
    // number converts to 0, which turns F9 off.
    setKeyEnabled(9, ItemNextPage, pageNumber < count);
    showPage();
}

void G60400Ctrl::changeEntry(int step)
{
    CommonData* data = CommonData::instance();
    // The step is -1 or +1. An index outside 1 to the number of entries returns before anything
    // has changed.
    const int index = data->plovContentsIndex + step;
    if (index < 1 || index > data->plovContentsCodes.size())
        return;
    // Has to run before the index moves on: the rows still in the table belong to the old entry,
    // and their keys would otherwise get the new entry's number.
    collectSelection();
    data->plovContentsIndex = index;
    entryCode = data->plovContentsCodes.at(index - 1);
    entryTitle = data->plovContentsTitles.value(index - 1);
    entryPages = data->plovContentsRefs.value(index - 1);
    pageNumber = 1;

    // A step forward leaves an entry behind it and a step back leaves one ahead, so only the other
    // end needs a test. Going from entry 2 to 1 turns F6 off and F7 on.
    setKeyEnabled(6, ItemPreviousEntry, step > 0 || index != 1);
    setKeyEnabled(7, ItemNextEntry, step < 0 || index < data->plovContentsCodes.size());
    setKeyEnabled(8, ItemPreviousPage, false);
    setKeyEnabled(9, ItemNextPage, entryPages != QLatin1String("1"));

    if (pagePath(1).isEmpty()) {
        prevscreen(0);
        return;
    }
    showPage();
    ui->LB001->setText(entryTitle);
    Table2* t = ui->table1;
    // Rows, spans and selection go by row number, so those of the old entry are cleared before the
    // new rows come in. The picks themselves were saved above.
    t->setNumRows(0);
    t->clearSpans();
    getSpecialTableHandler(t)->clearSelection();
    fillTable(true);
    MiscUtil::enableIfRows(t);
}

// ---- the hand-overs ------------------------------------------------------------------------

void G60400Ctrl::orderForm()
{
    collectSelection();
    CommonData* data = CommonData::instance();
    // Emptied before the test below, so that no lines of an earlier order remain when nothing is
    // chosen.
    data->plovOrderLines.clear();
    if (picked.isEmpty()) {
        showMessage(QLatin1String(kNothingChosen));
        return;
    }
    bool dealer = false, notNumeric = false, otherMark = false, unmarked = false;
    // This pass only sorts the picks into kinds. The result decides which notices appear and,
    // through unmarked, which lines the second pass hands over. The notices offer just OK and do
    // not stop the order.
    for (int i = 0; i < picked.keys.size(); ++i) {
        const QString mark = unwrapped(picked.marks.at(i));
        if (mark == dealerMark())
            dealer = true;
        else if (isUnmarked(mark))
            unmarked = true;
        else
            otherMark = true;
        if (!isNumber(unwrapped(picked.quantities.at(i))))
            notNumeric = true;
    }
    const QString ok = tr("OK");
    if (dealer)
        showMessageBox(getScreenTitle(), QStringLiteral("MB604001"), ok);
    if (notNumeric)
        showMessageBox(getScreenTitle(), QStringLiteral("MB604002"), ok);
    if (otherMark && unmarked)
        showMessageBox(getScreenTitle(), QStringLiteral("MB604003"), ok);

    // The picks lie in the order they were collected. A sorted copy of the keys gives entry order,
    // then table order (001012, 002003, 002015), while the five lists stay in step.
    QStringList keys = picked.keys;
    std::sort(keys.begin(), keys.end());
    for (const QString& key : std::as_const(keys)) {
        const int i = picked.indexOf(key);
        const QString mark = unwrapped(picked.marks.at(i));
        const QString partNumber = unwrapped(picked.partNumbers.at(i));
        const QString partName = unwrapped(picked.partNames.at(i));
        QString quantity = unwrapped(picked.quantities.at(i));
        // A quantity that is not a number goes over as a blank; the line itself is kept.
        if (!isNumber(quantity))
            quantity.clear();
        // A single unmarked pick is enough to hand over the unmarked ones alone, with "1". If
        // there is none, a pick with the dealer mark becomes an empty line with "0" and one with
        // another mark a full line with "2". So a blank, a ※ and an A give one line, a ※ and an A
        // give two.
        if (unmarked) {
            if (isUnmarked(mark))
                data->plovOrderLines.append(partNumber, partName, quantity, QStringLiteral("1"));
        } else if (mark == dealerMark()) {
            data->plovOrderLines.append(QString(), QString(), QString(), QStringLiteral("0"));
        } else {
            data->plovOrderLines.append(partNumber, partName, quantity, QStringLiteral("2"));
        }
    }
    openKmainScreen(this, QStringLiteral("G60500"), 1, 0);
}

void G60400Ctrl::dealerLink()
{
    if (systemKind != 1 && systemKind != 2)
        return;
    CommonData* data = CommonData::instance();
    data->linkOrderQuantities.clear();
    data->linkOrderPartNumbers.clear();
    data->linkOrderFlags.clear();
    data->linkOrderTexts.clear();
    collectSelection();
    QStringList keys = picked.keys;
    std::sort(keys.begin(), keys.end());
    int handedOver = 0;
    bool others = false;
    for (const QString& key : std::as_const(keys)) {
        const int i = picked.indexOf(key);
        // Only parts with the dealer mark go to the link; other picks are left out and lead to one
        // notice after the loop.
        if (unwrapped(picked.marks.at(i)) != dealerMark()) {
            others = true;
            continue;
        }
        data->linkOrderQuantities << unwrapped(picked.quantities.at(i));
        data->linkOrderPartNumbers << unwrapped(picked.partNumbers.at(i));
        // Blanks keep the flags and texts as long as the two lists filled above.
        data->linkOrderFlags << QString();
        data->linkOrderTexts << QString();
        ++handedOver;
    }
    if (others)
        showMessageBox(getScreenTitle(), QStringLiteral("MB604004"), tr("OK"));
    // Stops before the order file is written. With no picks at all this message comes without the
    // notice, as others is still false.
    if (!handedOver) {
        showMessage(QLatin1String(kNothingChosen));
        return;
    }
    // The order file is written for this hand-over, so that a file left from
    // an earlier one never reaches the ordering program.
    if (Tasystem* link = getTasystem())
        link->writeLinkFiles(QStringLiteral("G60400"));
    openKmainScreen(this, systemKind == 2 ? QStringLiteral("G91020") : QStringLiteral("G91030"), 0, 0);
}

void G60400Ctrl::diagramPrint()
{
    const QString path = pagePath(pageNumber);
    if (path.isEmpty())
        return;
    // G60410 reads the path while it is being constructed, so it has to be set before the screen
    // opens.
    CommonData::instance()->plovDiagramImagePath = path;
    openKmainScreen(this, QStringLiteral("G60410"), 1, 0);
}

// ---- keys and menus ------------------------------------------------------------------------

void G60400Ctrl::escapePressed() { prevscreen(0); }

void G60400Ctrl::homePressed() { gotoStartScreen(); }

void G60400Ctrl::fkeyEvent(int key)
{
    // The constructor can return before ui or view is set, and the actions below use them.
    if (!ui || !view)
        return;
    // Replaces an earlier message, such as the one for an empty selection, even if the key then
    // finds no page or entry to go to.
    if (key >= 6 && key <= 9)
        showMessage(QLatin1String(kGuidance));
    switch (key) {
    case 1: clearAll(); break;
    case 3: orderForm(); break;
    case 4: diagramPrint(); break;
    case 5: dealerLink(); break;
    case 6: changeEntry(-1); break;
    case 7: changeEntry(+1); break;
    case 8: previousPage(); break;
    case 9: nextPage(); break;
    case 11: openKmainScreen(this, QStringLiteral("G60210"), 1, 0); break;
    default: break;
    }
}

void G60400Ctrl::menuEvent(int itemId)
{
    // The items go through fkeyEvent(), so that its test of ui and view and its guidance message
    // hold for the menu too.
    switch (itemId) {
    case ItemClear: fkeyEvent(1); break;
    case ItemOrderForm: fkeyEvent(3); break;
    case ItemDiagram: fkeyEvent(4); break;
    case ItemLink: fkeyEvent(5); break;
    case ItemPreviousEntry: fkeyEvent(6); break;
    case ItemNextEntry: fkeyEvent(7); break;
    case ItemPreviousPage: fkeyEvent(8); break;
    case ItemNextPage: fkeyEvent(9); break;
    case ItemModelCodes: fkeyEvent(11); break;
    default: commonMenuItem(itemId); break;
    }
}

void G60400Ctrl::screenRestored(QString from)
{
    if (from == QLatin1String("G60500"))
        showMessage(QLatin1String(kGuidance));
}

bool G60400Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    if (ui && watched == ui->table1) {
        if (event->type() == QEvent::FocusIn)
            ui->table1->setHighlightCurrentLine(true);
        else if (event->type() == QEvent::FocusOut)
            ui->table1->setHighlightCurrentLine(false);
    }
    // The focus events are only watched here; the base class still decides whether an event is
    // consumed.
    return PlovScreenCtrl::eventFilter(watched, event);
}
