/*
 * Finds catalogues in two steps through CSV files: model codes are looked up in the type list F204
 * to get catalogue codes, and these select records of the catalogue list F201. The constructor
 * starts this for the candidates handed over, searchByModelCode() for a typed pattern, and
 * dispData() fills the table for both. A single hit at the start can skip the table. takeRow()
 * reads the records behind a chosen row again, puts them into CommonData's plovCatalogs and opens
 * G60200. The member reader holds type rows at first and is replaced by catalogue records at each
 * later look-up.
 */
#include "G60100Ctrl.h"

#include "G60100.h"

#include "KmainScreens.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"

#include "CSVReader.h"
#include "CommonData.h"
#include "MiscUtil.h"
#include "RegExpValidatorFactory.h"

#include "Codec.h"

#include <QEvent>
#include <QHeaderView>
#include <QRegularExpressionValidator>

KALDOR_KMAIN_SCREEN(G60100, G60100, G60100Ctrl)

namespace {

// The candidate step takes at most this many catalogue codes.
constexpr int kMaxCodes = 100;
// Catalogue fields shown in the five columns.
constexpr int kShownFields[5] = {1, 3, 4, 5, 6};

} // namespace

G60100Ctrl::G60100Ctrl(WindowBase* window) : PlovScreenCtrl(window)
{
    ui = qobject_cast<G60100*>(form());
    if (!ui)
        return;
    CommonData* data = CommonData::instance();
    Table2* t = ui->table1;
    t->setNumCols(5);
    t->setFitLinesToCells(true);
    t->setNumRows(0);
    t->setColumnLabels({tr("車名"), tr("名称"), tr("型式"), tr("架装メーカー"), tr("生産期間")});
    const int widths[4] = {150, 350, 200, 180};
    for (int c = 0; c < 5; ++c) {
        if (c < 4) {
            t->setColumnWidth(c, widths[c]);
            t->setColumnStretchable(c, false);
        }
        t->setColumnReadOnly(c, true);
    }
    t->setColumnStretchable(4, true);
    // Lines broken after more than n bytes (n + 1 single-byte characters)
    // show whole where a smaller size of the font lets them.
    for (int c = 0; c < 5; ++c)
        t->setColumnLineLength(c, kLineLimits[c] + 1);
    createSpecialTableHandler(t, SpecialTableHandler::SingleSelection);

    ui->IN001->setValidator(
        CRegExpValidatorFactory::instance()->validator(QStringLiteral("([a-z]|[A-Z]|[0-9]|[ ]|[-])+[*]")));
    MiscUtil::setImeMode(ui->IN001, 0);
    connect(ui->IN001, &QLineEdit::textChanged, this, &G60100Ctrl::IN001_textChanged);

    addMenu(QStringLiteral("MN100"), FunctionMenu);
    addSubmenu(QStringLiteral("MN101"), FunctionMenu, ItemClear);
    addSubmenu(QStringLiteral("MN102"), FunctionMenu, ItemNameSearch);
    addSubmenu(QStringLiteral("MN103"), FunctionMenu, ItemComplete);
    addCommonMenus(true);
    ui->LB003_NOBG->setText(data->catalogLineModelCode);

    // The path of the type list is looked up only if at least one of the three data set flags is
    // set; otherwise it stays empty and is reported as missing too.
    int flags[3] = {0, 0, 0};
    getTechDatasets(flags);
    if (flags[0] || flags[1] || flags[2])
        typelistPath = plovFile(QStringLiteral("F204"));
    if (typelistPath.isEmpty())
        missingList(__LINE__);
    catalogPath = plovFile(QStringLiteral("F201"));
    if (catalogPath.isEmpty())
        missingList(__LINE__);

    QStringList candidates;
    for (const NamedItem& item : data->plovCandidates)
        candidates << item.name;
    data->plovCandidateCodes = candidates;
    // A single candidate with an empty name counts as no candidate, and the screen then waits for
    // typed input.
    const bool none = candidates.isEmpty() || (candidates.size() == 1 && candidates.first().isEmpty());
    if (none) {
        showMessage(QStringLiteral("MG601000"));
        ui->IN001->setFocus();
    } else {
        // The candidates are matched against field 1 of the type list, the field
        // searchByModelCode() compares too; dispPlovKatasiki() expects these type rows in reader.
        reader = std::make_unique<CCSVReader>(typelistPath, 1, candidates, true, 1);
        dispPlovKatasiki();
    }
    MiscUtil::enableIfRows(t);
    ui->IN001->installEventFilter(this);
    t->installEventFilter(this);
    installEventFilter(this);
}

G60100Ctrl::~G60100Ctrl() = default;

// ---- the candidates ----------------------------------------------------------------------------

void G60100Ctrl::dispPlovKatasiki()
{
    showMessage(QStringLiteral("MG601001"));
    // The count is kept because readCatalogues() below replaces the type rows in reader.
    const unsigned types = reader ? reader->rowCount() : 0;
    if (types == 0) {
        showMessage(QStringLiteral("ME601002"));
        return;
    }
    codes.clear();
    if (types == 1) {
        codes << reader->at(0, 0);
    } else {
        // Runs of one code count once.
        QString before;
        // Only neighbours are compared, so codes A, A, B, A give A, B, A; the cap counts the codes
        // kept, not the rows read.
        for (unsigned i = 0; i < types && codes.size() < kMaxCodes; ++i) {
            const QString code = reader->at(i, 0);
            if (i == 0 || code != before)
                codes << code;
            before = code;
        }
        if (codes.isEmpty()) {
            showMessage(QStringLiteral("ME601002"));
            return;
        }
    }
    readCatalogues(0, codes);
    if (reader->rowCount() == 0) {
        showMessage(QStringLiteral("ME601004"));
        return;
    }
    // One catalogue of one code is taken at once, when its data set is
    // configured here (otherwise the list below tells that none is offered).
    if (reader->rowCount() == 1 && (types == 1 || codes.size() == 1)) {
        int flags[3] = {0, 0, 0};
        getTechDatasets(flags);
        QStringList row;
        for (unsigned c = 0; c < 11; ++c)
            row << reader->at(0, c);
        if (offered(row, flags)) {
            chooseAtOnce(0);
            return;
        }
    }
    dispData();
    focusTable(0);
    if (types > 1)
        showMessage(QStringLiteral("MG601001"));
}

// Replaces reader, so anything needed from the earlier look-up must be copied before the call.
// keyField is the catalogue field compared with values: 0 for catalogue codes, 1 for the text of
// the first column.
void G60100Ctrl::readCatalogues(int keyField, const QStringList& values)
{
    reader = std::make_unique<CCSVReader>(catalogPath, keyField, values, true, 0);
}

// Takes a row of reader without going through the table. plovCatalogs is overwritten with this one
// record, and its field 9, trimmed and upper-cased, becomes the data set key, as in takeRow().
void G60100Ctrl::chooseAtOnce(int row)
{
    QStringList fields;
    for (unsigned c = 0; c < 11; ++c)
        fields << reader->at(unsigned(row), c);
    CommonData* data = CommonData::instance();
    data->plovCatalogs = {PlovCatalogRecord(fields)};
    data->plovDatasetKey = fields.value(9).trimmed().toUpper();
    openKmainScreen(this, QStringLiteral("G60200"), 1, 0);
}

// Needs catalogue records in reader and appends to what the table holds, so the table must be
// emptied first. Records whose data set is not offered are left out; the table can therefore stay
// empty though reader has rows, which ends in a message and the focus in IN001.
void G60100Ctrl::dispData()
{
    int flags[3] = {0, 0, 0};
    getTechDatasets(flags);
    const unsigned n = reader ? reader->rowCount() : 0;
    for (unsigned i = 0; i < n; ++i) {
        QStringList row;
        for (unsigned c = 0; c < 11; ++c)
            row << reader->at(i, c);
        if (!offered(row, flags))
            continue;
        QStringList cells;
        for (int field : kShownFields)
            cells << row.value(field);
        appendRow(cells);
    }
    if (ui->table1->numRows() == 0) {
        showMessage(QStringLiteral("ME601002"));
        ui->IN001->setFocus();
    } else {
        showMessage(QStringLiteral("MG601001"));
    }
}

// The cell with the most lines sets the row height: cells of 1, 3 and 2 lines make the row three
// times the default height. The breaks stay in the cell text, so takeRow() has to remove them
// before it compares.
void G60100Ctrl::appendRow(const QStringList& cells)
{
    Table2* t = ui->table1;
    const int row = t->numRows();
    t->setNumRows(row + 1);
    int lines = 1;
    for (int c = 0; c < 5; ++c) {
        const QString text = wrapCellText(cells.value(c), kLineLimits[c]);
        lines = qMax(lines, lineCount(text));
        t->setItem(row, c, new FormattedTableItem(t, QTableItem::Never, text, Qt::AlignLeft | Qt::AlignVCenter));
    }
    const int base = t->verticalHeader()->defaultSectionSize();
    t->setRowHeight(row, lines > 1 ? base * lines : base);
}

// ---- the search by a model code ---------------------------------------------------------------

void G60100Ctrl::searchByModelCode()
{
    CommonData* data = CommonData::instance();
    Table2* t = ui->table1;
    // The old result is dropped before the input is checked, so a refused or fruitless search
    // leaves an empty table.
    codes.clear();
    data->plovCandidateCodes.clear();
    if (SpecialTableHandler* h = getSpecialTableHandler(t))
        h->clearSelection();
    t->setNumRows(0);
    ui->LB003_NOBG->clear();
    QString text = ui->IN001->text();
    // The asterisk closes the typed pattern; the search is for what it holds.
    if (text.endsWith(QLatin1Char('*')))
        text.chop(1);

    // Each way out from here on runs this, so that the table's enabled state fits its rows and the
    // focus lands in the table or back in IN001.
    auto finish = [this, t] {
        MiscUtil::enableIfRows(t);
        if (t->isEnabled())
            focusTable(0);
        else
            ui->IN001->setFocus();
    };
    // The length is counted without the closing asterisk: "ABCDE*" passes with 5, "ABCD*" fails
    // with 4.
    if (text.size() < 5) {
        showMessage(QStringLiteral("ME601001"));
        return finish();
    }
    const CCSVReader types(typelistPath, 0, QStringList(), true, 0);
    const QByteArray wanted = kaldor::encode8(text);
    // The pattern may stand anywhere in field 1, so "BCDEF" finds "ABCDEFG"; encoded bytes are
    // compared, not characters.
    for (unsigned i = 0; i < types.rowCount(); ++i)
        if (kaldor::encode8(types.at(i, 1)).contains(wanted))
            codes << types.at(i, 0);
    if (codes.isEmpty()) {
        showMessage(QStringLiteral("ME601002"));
        ui->IN001->setFocus();
        return finish();
    }
    readCatalogues(0, codes);
    if (reader->rowCount() == 0) {
        showMessage(QStringLiteral("ME601004"));
        return finish();
    }
    data->plovCandidateCodes << text;
    data->plovCandidates.clear();
    data->plovCandidates.append(text);
    dispData();
    finish();
}

// ---- the choice ---------------------------------------------------------------------------------

void G60100Ctrl::takeRow(int row)
{
    Table2* t = ui->table1;
    SpecialTableHandler* h = getSpecialTableHandler(t);
    if (row < 0 || row >= t->numRows() || !h)
        return;
    const int before = h->selectedRow();
    if (before >= 0 && before != row)
        h->unselectRow(before);
    if (!h->isSelected(row))
        h->selectRow(row);

    CommonData* data = CommonData::instance();
    data->plovCatalogs.clear();
    QStringList cells;
    for (int c = 0; c < 5; ++c)
        cells << t->text(row, c).remove(QLatin1Char('\n'));
    readCatalogues(1, QStringList{cells.at(0)});
    // Only rows of a configured data set are taken (they alone were
    // listed); the key handed on is that of the first record, the one the
    // next screens show.
    int flags[3] = {0, 0, 0};
    getTechDatasets(flags);
    for (unsigned i = 0; i < reader->rowCount(); ++i) {
        QStringList fields;
        for (unsigned c = 0; c < 11; ++c)
            fields << reader->at(i, c);
        if (fields.value(3) != cells.at(1) || fields.value(4) != cells.at(2) || fields.value(5) != cells.at(3)
            || fields.value(6) != cells.at(4) || !offered(fields, flags))
            continue;
        if (data->plovCatalogs.isEmpty())
            data->plovDatasetKey = fields.value(9).trimmed().toUpper();
        data->plovCatalogs.append(PlovCatalogRecord(fields));
    }
    if (data->plovCatalogs.isEmpty()) {
        showMessage(QStringLiteral("ME601002"));
        return;
    }
    openKmainScreen(this, QStringLiteral("G60200"), 1, 0);
}

// Uses the row marked as selected, not the row of the current cell, so without a selection only a
// message appears.
void G60100Ctrl::commitSelect()
{
    SpecialTableHandler* h = getSpecialTableHandler(ui->table1);
    const int row = h ? h->selectedRow() : -1;
    if (row < 0) {
        showMessage(QStringLiteral("ME601003"));
        return;
    }
    takeRow(row);
}

// ---- keys, menus and the restore ----------------------------------------------------------------

void G60100Ctrl::clearAll()
{
    filling = true;
    ui->IN001->clear();
    filling = false;
    ui->LB003_NOBG->clear();
    if (SpecialTableHandler* h = getSpecialTableHandler(ui->table1))
        h->clearSelection();
    ui->table1->setNumRows(0);
    showMessage(QStringLiteral("MG601000"));
    ui->IN001->setFocus();
    MiscUtil::enableIfRows(ui->table1);
}

void G60100Ctrl::escapePressed()
{
    CommonData* data = CommonData::instance();
    data->plovCandidates.clear();
    data->catalogLineModelCode.clear();
    prevscreen(0);
}

void G60100Ctrl::homePressed() { gotoStartScreen(); }

void G60100Ctrl::enterPressed()
{
    // lastFocus is the name of the widget that last gained the focus, kept by focusChanged();
    // anything but the input and its button is treated as the table.
    if (lastFocus == QLatin1String("IN001") || lastFocus == QLatin1String("BT001"))
        searchByModelCode();
    else
        takeRow(ui->table1->currentRow());
}

void G60100Ctrl::buttonClicked(QPushButton& button)
{
    if (&button == ui->BT001)
        searchByModelCode();
}

void G60100Ctrl::tableDoubleClicked(QTable&, int row, int, int, const QPoint&) { takeRow(row); }

void G60100Ctrl::fkeyEvent(int key)
{
    switch (key) {
    case 1:
        clearAll();
        break;
    case 7:
        // Emptied first, since screenRestored() lists whatever plovCatalogs holds when G60110
        // returns with plovNameSearchDone set.
        CommonData::instance()->plovCatalogs.clear();
        openKmainScreen(this, QStringLiteral("G60110"), 0, 0);
        break;
    case 10:
        commitSelect();
        break;
    default:
        break;
    }
}

void G60100Ctrl::menuEvent(int itemId)
{
    switch (itemId) {
    case ItemClear:
        fkeyEvent(1);
        break;
    case ItemNameSearch:
        fkeyEvent(7);
        break;
    case ItemComplete:
        fkeyEvent(10);
        break;
    default:
        commonMenuItem(itemId);
        break;
    }
}

// What happens depends on the screen that was left. After G60200 the table keeps its rows and only
// the chosen records are dropped. After G60110 a finished name search replaces the rows with the
// records in plovCatalogs; without one the rows stay as they were.
void G60100Ctrl::screenRestored(QString from)
{
    CommonData* data = CommonData::instance();
    Table2* t = ui->table1;
    if (from == QLatin1String("G60200")) {
        showMessage(QStringLiteral("MG601001"));
        data->plovCatalogs.clear();
    } else if (from == QLatin1String("G60110")) {
        showMessage(QStringLiteral("MG601001"));
        data->plovCandidateCodes.clear();
        filling = true;
        ui->IN001->clear();
        filling = false;
        ui->LB003_NOBG->clear();
        if (data->plovNameSearchDone != 0) {
            if (SpecialTableHandler* h = getSpecialTableHandler(t))
                h->clearSelection();
            t->setNumRows(0);
            if (data->plovCatalogs.isEmpty()) {
                showMessage(QStringLiteral("ME601102"));
                ui->IN001->setFocus();
            } else {
                for (const PlovCatalogRecord& r : data->plovCatalogs) {
                    QStringList cells;
                    for (int field : kShownFields)
                        cells << r.text[field];
                    appendRow(cells);
                }
            }
        } else {
            showMessage(QStringLiteral("MG601000"));
            ui->IN001->setFocus();
        }
        if (t->numRows() > 0)
            t->setCurrentCell(0, 1);
    }
    finishFocus();
}

void G60100Ctrl::finishFocus()
{
    MiscUtil::enableIfRows(ui->table1);
    if (ui->table1->isEnabled())
        focusTable(0);
    else
        ui->IN001->setFocus();
}

// Goes to row 0 in every case. The table is enabled before setFocus(), as Qt gives no focus to a
// disabled widget.
void G60100Ctrl::focusTable(int col)
{
    Table2* t = ui->table1;
    if (t->numRows() == 0)
        return;
    t->setEnabled(true);
    t->setFocus();
    t->setCurrentCell(0, col);
}

void G60100Ctrl::focusChanged(QWidget* widget, bool in)
{
    if (in && widget)
        lastFocus = widget->objectName();
}

// Upper-cases typed text in place. setText() calls this slot again and moves the cursor to the
// end, hence the flag and the saved position.
void G60100Ctrl::IN001_textChanged(const QString& text)
{
    if (filling || text.isEmpty())
        return;
    const QString upper = text.toUpper();
    if (upper == text)
        return;
    const int at = ui->IN001->cursorPosition();
    filling = true;
    ui->IN001->setText(upper);
    ui->IN001->setCursorPosition(at);
    filling = false;
}

// Ties the highlight of the current line to the table's focus. The event goes on to the base class
// in each case, so nothing is swallowed here.
bool G60100Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    if (ui && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        if (watched == ui->table1)
            ui->table1->setHighlightCurrentLine(event->type() == QEvent::FocusIn);
        else if (watched == ui->IN001 && event->type() == QEvent::FocusIn)
            ui->table1->setHighlightCurrentLine(false);
        else if (event->type() == QEvent::FocusOut && qobject_cast<QLineEdit*>(watched))
            ui->table1->setHighlightCurrentLine(false);
    }
    return PlovScreenCtrl::eventFilter(watched, event);
}
