/*
 * Runs a fax order form whose five tables behave as one grid. The constructor sets the tables up,
 * loads the header and the order lines, and connects the table signals only after that. From then
 * on eventFilter, followRow and contentsMoving keep the tables on one row and one scroll position,
 * by way of m_activeTable, m_lastRow and m_lastScroll, while m_focusGuard and m_scrollGuard stop
 * the moves they cause from coming back as new ones. F7 runs the date check, the question about
 * lost characters, the file, the print program and last the saving of the header, and an earlier
 * step can end the run.
 */
#include "G60500Ctrl.h"

#include "G60500.h"

#include "KmainMenus.h"
#include "KmainScreens.h"
#include "LookHelpers.h"
#include "ProgramRunner.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "EnvSettings.h"
#include "MiscUtil.h"
#include "RegExpValidatorFactory.h"

#include "Clock.h"
#include "Codec.h"
#include "Dialogs.h"
#include "Paths.h"
#include "PrintText.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <limits>

KALDOR_KMAIN_SCREEN(G60500, G60500, G60500Ctrl)

namespace {

// The orderer's header: the keys of the header file and their fields.
const char* const kHeaderKeys[] = {"Order", "Dep", "Name", "Tel", "Fax"};

} // namespace

// The date check and the print both read cells through here, so they agree on what the clerk has
// typed. A cell without a widget gives a null pointer, which the cast passes on, and the stored
// text is taken.
QString G60500Ctrl::cellText(const Table2* t, int row, int col)
{
    // An editor left open in the cell holds the newer text.
    if (const auto* editor = qobject_cast<const QLineEdit*>(t->cellWidget(row, col)))
        return editor->text();
    return t->text(row, col);
}

G60500Ctrl::G60500Ctrl(WindowBase* window) : PlovScreenCtrl(window)
{
    // Without the form ui stays null and the constructor stops before it connects anything.
    // Methods that can still be reached, such as print and eventFilter, therefore test ui first.
    ui = qobject_cast<G60500*>(form());
    if (!ui)
        return;
    QFont title = ui->LB001_NODC->font();
    title.setPointSize(18);
    ui->LB001_NODC->setFont(title);
    // This has to come before fill, which puts items into the columns made here; the setNumRows(0)
    // inside would also empty tables already filled.
    setUpTables();

    showMessage(QStringLiteral("MG605000"));
    kmainmenus::addMenus(*this, {{"MN101", ItemBack}, {"MN102", ItemNotes}},
                         kmainmenus::WithStart | kmainmenus::WithPrint | kmainmenus::WithHelp400);

    // The ten characters of yyyy/MM/dd fill exactly the ten-byte column that printFileBytes gives
    // this label.
    ui->LB003_NOBG->setText(kaldor::today().toString(QStringLiteral("yyyy/MM/dd")));
    readHeader();
    fill();

    // Connected after fill, so that loading the rows does not start the row and scroll coupling.
    // The lambdas take n and t by value, because the connections outlive the loop.
    for (int n = 1; n <= kTables; ++n) {
        Table2* t = table(n);
        MiscUtil::enableIfRows(t);
        connect(t->verticalScrollBar(), &QScrollBar::valueChanged, this, [this, n, t](int y) {
            const int x = t->horizontalScrollBar()->value();
            switch (n) {
            case 1: table1_contentsMoving(x, y); break;
            case 2: table2_contentsMoving(x, y); break;
            case 3: table3_contentsMoving(x, y); break;
            case 4: table4_contentsMoving(x, y); break;
            default: table5_contentsMoving(x, y); break;
            }
        });
        connect(t, &QTableWidget::currentCellChanged, this, [this, n](int row) { followRow(n, row); });
        if (SpecialTableHandler* h = getSpecialTableHandler(t))
            connect(h, &SpecialTableHandler::inputStart, this, &G60500Ctrl::tblInputstart);
        // The table is watched for FocusIn, which opens its editor, and the header's viewport for
        // mouse presses, which eventFilter swallows.
        t->installEventFilter(this);
        t->horizontalHeader()->viewport()->installEventFilter(this);
    }
    installEventFilter(this);
    // What the clerk types goes into plovorder.ini and the print as typed.
    for (QLineEdit* e : fields())
        connect(e, &QLineEdit::textChanged, this, [this, e](const QString& text) { keepTyped(e, text); });
    ui->IN001->setFocus();
}

// characterThePrintLoses searches in this order, so the order decides which field's character is
// named when several would be lost.
QList<QLineEdit*> G60500Ctrl::fields() const
{
    return {ui->IN001, ui->IN002, ui->IN003, ui->IN004, ui->IN005, ui->IN006, ui->IN007, ui->IN008,
            ui->IN009, ui->IN010, ui->IN011, ui->IN012, ui->IN013, ui->IN014, ui->IN015, ui->IN016,
            ui->IN017, ui->IN018, ui->IN019, ui->IN020, ui->IN021, ui->IN022, ui->IN023};
}

// Runs on textChanged and so sees pasted text as well as single keys. When a paste brings several
// refused characters, the message names the last of them.
void G60500Ctrl::keepTyped(QLineEdit* field, const QString& text)
{
    // The fields have their own length in characters; the files take any
    // number of bytes.
    QStringList refused;
    const QString kept = kaldor::keepClerkText(text, std::numeric_limits<int>::max(), &refused);
    if (refused.isEmpty())
        return;
    showMessage(QStringLiteral("ME605002"), refused.last());
    // The position is read first because setText moves the cursor to the end. setText also fires
    // textChanged, so this method runs again on the kept text and ends there once nothing more is
    // refused. The position is limited to the new length: with the cursor at 5 and three
    // characters kept, it goes to 3.
    const int cursor = field->cursorPosition();
    field->setText(kept);
    field->setCursorPosition(qMin(cursor, int(kept.size())));
}

// Callers in this class use the result without a null test, so n has to be from 1 to kTables;
// moveFocus checks the range before it asks.
Table2* G60500Ctrl::table(int n) const
{
    switch (n) {
    case 1: return ui->table1;
    case 2: return ui->table2;
    case 3: return ui->table3;
    case 4: return ui->table4;
    case 5: return ui->table5;
    default: return nullptr;
    }
}

// A null object gives 0 as well, so eventFilter can pass on whatever findParentTable returns for
// an editor that lies in no table.
int G60500Ctrl::tableNumber(const QObject* object) const
{
    for (int n = 1; n <= kTables; ++n)
        if (object && object == table(n))
            return n;
    return 0;
}

void G60500Ctrl::setUpTables()
{
    struct Column {
        const char* label;
        int width;
    };
    const Column columns[] = {{"　", 40}, {QT_TR_NOOP("品番"), 120}, {QT_TR_NOOP("品名"), 420}, {QT_TR_NOOP("数量"), 50},
                              {QT_TR_NOOP("出荷予定日"), 90}, {QT_TR_NOOP("出荷日"), 90}, {"K/N", 80}, {"L/P", 80}};
    CRegExpValidatorFactory* validators = CRegExpValidatorFactory::instance();
    for (int n = 1; n <= kTables; ++n) {
        Table2* t = table(n);
        // Table 1 takes the first four entries of columns and each other table one of the rest:
        // table 2 starts at entry 4, the planned shipping date, and table 5 at entry 7, L/P. An
        // entry added or moved above shifts this mapping.
        const int first = n == 1 ? 0 : n + 2;
        const int count = n == 1 ? 4 : 1;
        t->setNumRows(0);
        t->setNumCols(count);
        QStringList labels;
        for (int c = 0; c < count; ++c) {
            labels << tr(columns[first + c].label);
            t->setColumnWidth(c, columns[first + c].width);
            // Just the input column can be written to and stretches; inputColumnOf names it here
            // as it does for the cursor moves, so the two cannot drift apart.
            t->setColumnReadOnly(c, c != inputColumnOf(n));
            t->setColumnStretchable(c, c == inputColumnOf(n));
        }
        t->setColumnLabels(labels);
        t->verticalHeader()->hide();
        t->setHighlightCurrentLine(false);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The last table alone shows a vertical scroll bar, and it serves the whole grid, since
        // contentsMoving passes its position on to the others.
        t->setVerticalScrollBarPolicy(n == kTables ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        MiscUtil::setImeMode(t, 0);
        SpecialTableHandler* h = createSpecialTableHandler(t, SpecialTableHandler::SingleSelection);
        if (!h)
            continue;
        // A quantity may not begin with a zero: "10" matches, "0" and "05" do not. The other
        // tables take any digits. Their 8 equals the length datesValid wants of a date, and their
        // 7 the longest value groupedNumber groups.
        if (n == 1)
            h->setInputColumn(3, 5, validators->validator(QStringLiteral("[1-9]+[0-9]*")), QString());
        else
            h->setInputColumn(0, n <= 3 ? 8 : 7, validators->validator(QStringLiteral("([0-9])+")), QString());
    }
    for (QLineEdit* e : {ui->IN004, ui->IN005, ui->IN007, ui->IN008, ui->IN009, ui->IN010, ui->IN011, ui->IN014,
                         ui->IN015, ui->IN016, ui->IN017, ui->IN018, ui->IN019, ui->IN020, ui->IN021, ui->IN022,
                         ui->IN023})
        MiscUtil::setImeMode(e, 0);
    // Part numbers and names come broken by bytes; a line still wider than
    // its cell breaks again there, as on the grade list, and the row of all
    // five tables grows with it.
    ui->table1->setFitLinesToCells(true);
    ui->table1->shareRowHeights({ui->table2, ui->table3, ui->table4, ui->table5});
    // Lines of 14 and 50 bytes (15 and 51 single-byte characters) show whole
    // where a smaller size of the font lets them.
    ui->table1->setColumnLineLength(1, 15);
    ui->table1->setColumnLineLength(2, 51);
    QValidator* phone = validators->validator(QStringLiteral("([0-9]|[-])+"));
    QValidator* digits = validators->validator(QStringLiteral("([0-9])+"));
    // A validator holds back typing but not setText, so a number that readHeader loads from the
    // header file is shown even when it does not match the pattern.
    ui->IN004->setValidator(phone);
    ui->IN005->setValidator(phone);
    ui->IN010->setValidator(digits);
    ui->IN011->setValidator(digits);
}

// Fields and kHeaderKeys are paired by index, here and again in saveHeader. A key added or moved
// has to change in all three lists, or a value comes back in another field.
void G60500Ctrl::readHeader()
{
    const CEnvSettings header(headerFile());
    QLineEdit* fields[] = {ui->IN001, ui->IN002, ui->IN003, ui->IN004, ui->IN005};
    for (int k = 0; k < 5; ++k)
        fields[k]->setText(header.getValue(QLatin1String(kHeaderKeys[k]), QString()));
}

// print calls this after the print program has been started, so a failure here costs the clerk no
// printout, just the prefilled header of the next form. It is logged and shown, and print does not
// use the result.
bool G60500Ctrl::saveHeader()
{
    // The five keys in one write; a missing file is made with them, so that
    // the header is remembered from the first order form on.
    CEnvSettings header(headerFile());
    const QLineEdit* fields[] = {ui->IN001, ui->IN002, ui->IN003, ui->IN004, ui->IN005};
    QList<CEnvSettings::KeyValue> values;
    for (int k = 0; k < 5; ++k)
        values.append({QString(), QLatin1String(kHeaderKeys[k]), fields[k]->text()});
    if (header.setValues(values, true))
        return true;
    qWarning("G60500: the orderer's header could not be saved in %s", qPrintable(kaldor::resolvePath(headerFile())));
    kaldor::Dialogs::information(form(), QStringLiteral("plovorder.ini"), QString(),
                                 tr("発注元の欄を保存できませんでした（plovorder.ini）。次の注文書には前の内容が出ます。"));
    return false;
}

// Works in two passes: the first counts the rows and notes which kinds of line occur, the second
// fills the cells. Lines whose s4 is "0" get no row but still count for the body builder field
// below. With s4 of "1", "0", "1" the tables get two rows, numbered 1 and 2.
void G60500Ctrl::fill()
{
    const CommonData* data = CommonData::instance();
    const StringRec4List& lines = data->plovOrderLines;
    int rows = 0;
    bool ordinary = false, marked = false, placeholders = false;
    for (const StringRec4& line : lines) {
        ordinary = ordinary || line.s4 == QLatin1String("1");
        marked = marked || line.s4 == QLatin1String("2");
        placeholders = placeholders || line.s4 == QLatin1String("0");
        if (line.s4 != QLatin1String("0"))
            ++rows;
    }
    for (int n = 1; n <= kTables; ++n)
        table(n)->setNumRows(rows);

    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    const int right = Qt::AlignRight | Qt::AlignVCenter;
    m_lineCounter = 1;
    int r = 0;
    for (int i = 0; i < lines.size(); ++i) {
        for (int n = 1; n <= kTables; ++n)
            if (SpecialTableHandler* h = getSpecialTableHandler(table(n)))
                h->setRowEnabled(i, false);
        const StringRec4& line = lines.at(i);
        if (line.s4 == QLatin1String("0"))
            continue;
        // The wrapping puts line breaks into the cell text itself; printFileBytes takes them out
        // again before it measures the columns.
        const QString partNo = wrapCellText(line.s1, 14);
        const QString name = wrapCellText(line.s2, 50);
        Table2* t1 = ui->table1;
        t1->setItem(r, 0, new FormattedTableItem(t1, QTableItem::Never, QString::number(r + 1), left));
        t1->setItem(r, 1, new FormattedTableItem(t1, QTableItem::Never, partNo, left));
        t1->setItem(r, 2, new FormattedTableItem(t1, QTableItem::Never, name, left));
        t1->setItem(r, 3, new FormattedTableItem(t1, QTableItem::WhenCurrent, line.s3, right));
        for (int n = 2; n <= kTables; ++n)
            table(n)->setItem(r, 0, new FormattedTableItem(table(n), QTableItem::WhenCurrent, QString(), right));
        // The taller of the two texts sets the row: a part number of one line beside a name of
        // three makes the row three times as high. The same height goes to all five tables, or
        // their rows would no longer stand side by side.
        const int height = std::max(lineCount(partNo), lineCount(name));
        if (height > 1) {
            const int rowHeight = ui->table1->rowHeight(r) * height;
            for (int n = 1; n <= kTables; ++n)
                table(n)->setRowHeight(r, rowHeight);
        }
        ++r;
        ++m_lineCounter;
    }

    const PlovCatalogRecord* record = firstCatalog();
    // The body builder is left empty as soon as one line has "2", when there are "0" lines without
    // any "1", or when no catalogue record is found. Lines of "1" and "0" together still fill it.
    ui->IN006->setText(marked || (placeholders && !ordinary) || !record
                           ? QString()
                           : record->text[PlovCatalogRecord::BodyBuilder]);
    // The model is filled in just when a single candidate code remains; with several the choice is
    // left to the clerk.
    ui->IN007->setText(data->plovCandidateCodes.size() == 1 && !data->plovCandidates.isEmpty()
                           ? data->plovCandidates.first().name
                           : QString());
    const QString name = wrapCellText(record ? record->text[PlovCatalogRecord::CatalogueName] : QString(), 28);
    ui->LB013_NONE->setText(name);
    // The name is wrapped at 28, and from three lines on it gets the smaller font and starts at
    // the top of the label.
    if (lineCount(name) >= 3) {
        QFont small = ui->LB013_NONE->font();
        small.setPointSize(8);
        ui->LB013_NONE->setFont(small);
        ui->LB013_NONE->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    }
    // The form's minimum height is one line; a name of two lines keeps
    // both whole when the layout runs short of height (the height its
    // lines need in the font it shows them in, whatever a small window
    // makes of the designed minimum).
    QSizePolicy policy = ui->LB013_NONE->sizePolicy();
    policy.setVerticalPolicy(QSizePolicy::Fixed);
    ui->LB013_NONE->setSizePolicy(policy);
    // A minimum height above zero would take the place of the label's size hint in the layout.
    // With 0 the Fixed policy follows the hint, which grows with the lines and the font.
    ui->LB013_NONE->setMinimumHeight(0);
}

// ---- keys and menus --------------------------------------------------------------------

void G60500Ctrl::escapePressed() { prevscreen(0); }

void G60500Ctrl::homePressed() { gotoStartScreen(); }

// The menu items end up here too, so a key and its menu entry cannot come to behave differently.
void G60500Ctrl::fkeyEvent(int key)
{
    switch (key) {
    case 7:
        print();
        break;
    case 10:
        escapePressed();
        break;
    case 12:
        openKmainScreen(this, QStringLiteral("G60510"), 1, 0);
        break;
    default:
        break;
    }
}

void G60500Ctrl::menuEvent(int itemId)
{
    switch (itemId) {
    case ItemBack:
        fkeyEvent(10);
        break;
    case ItemNotes:
        fkeyEvent(12);
        break;
    case ItemPrint:
        fkeyEvent(7);
        break;
    default:
        commonMenuItem(itemId);
        break;
    }
}

// ---- the five tables -------------------------------------------------------------------

void G60500Ctrl::setTblCursorEnabled(bool on)
{
    if (!ui)
        return;
    for (int n = 1; n <= kTables; ++n)
        table(n)->setHighlightCurrentLine(on);
    // Switching the highlight on does not repaint, so a caller that needs it, such as
    // contentsMoving, calls fncTblRepaint itself.
    if (!on)
        fncTblRepaint();
}

void G60500Ctrl::fncTblRepaint()
{
    if (!ui)
        return;
    for (int n = 2; n <= kTables; ++n)
        table(n)->viewport()->update();
}

// Connected to the handlers' inputStart. The filter on the editor is what lets eventFilter see its
// Tab keys and its loss of focus.
void G60500Ctrl::tblInputstart(QLineEdit* editor)
{
    if (editor)
        editor->installEventFilter(this);
}

// Makes table n the one in use, brings the others to its row and opens its editor. The guard is
// held throughout, because closing and opening editors moves the focus, and eventFilter would
// otherwise take those events for the clerk's own.
void G60500Ctrl::focusTable(int n)
{
    Table2* t = table(n);
    SpecialTableHandler* h = getSpecialTableHandler(t);
    if (!t || !h || t->numRows() == 0)
        return;
    m_focusGuard = true;
    m_activeTable = t->objectName();
    // A table without a current cell reports -1 and starts at row 0. When the row equals
    // m_lastRow, as after Tab to the neighbouring table, the others already stand there and are
    // left alone.
    const int r = std::max(0, t->currentRow());
    if (r != m_lastRow)
        moveOthersTo(n, r);
    {
        const QSignalBlocker quiet(t);
        t->setCurrentCell(r, inputColumnOf(n));
    }
    h->startInput(r);
    setTblCursorEnabled(true);
    m_focusGuard = false;
}

// m_lastRow is set before the tables move, so that a call of followRow for the same row finds
// nothing to do.
void G60500Ctrl::moveOthersTo(int n, int row)
{
    m_lastRow = row;
    for (int k = 1; k <= kTables; ++k) {
        if (k == n)
            continue;
        {
            // Moved without opening an editor there.
            const QSignalBlocker quiet(table(k));
            table(k)->setCurrentCell(row, inputColumnOf(k));
        }
        if (SpecialTableHandler* other = getSpecialTableHandler(table(k)))
            other->endInput(true);
    }
}

// Ignored are moves made under the guard, the loss of the current cell (row below 0), moves within
// the same row, and changes in a table other than the active one. Going from row 2 to row 3 in
// table 3 brings tables 1, 2, 4 and 5 to row 3.
void G60500Ctrl::followRow(int n, int row)
{
    // A move inside the table in use (arrow keys, a click): the other four
    // follow, and the editor stays in the table in use.
    if (m_focusGuard || row < 0 || row == m_lastRow || table(n)->objectName() != m_activeTable)
        return;
    m_focusGuard = true;
    moveOthersTo(n, row);
    // An editor that already has the focus is kept, so that input is not started a second time
    // over it.
    if (SpecialTableHandler* h = getSpecialTableHandler(table(n)))
        if (!h->currentEditor || !h->currentEditor->hasFocus())
            h->startInput(row);
    fncTblRepaint();
    m_focusGuard = false;
}

// From table 5 forward the target is 6 and from table 1 back it is 0, and both lead out of the
// grid, to IN015 or IN014. A disabled neighbour leads out in the same way.
void G60500Ctrl::moveFocus(int from, bool forward)
{
    const int to = forward ? from + 1 : from - 1;
    if (to >= 1 && to <= kTables && table(to)->isEnabled()) {
        table(to)->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return;
    }
    // Forgetting row and scroll position makes the next entry into a table bring the other four
    // into line again, whatever row it starts on.
    m_activeTable.clear();
    m_lastRow = -1;
    m_lastScroll = -1;
    if (forward)
        ui->IN015->setFocus(Qt::TabFocusReason);
    else
        ui->IN014->setFocus(Qt::BacktabFocusReason);
}

// Setting the other scroll bars fires their valueChanged, which arrives here again through the
// tableN_contentsMoving slots; m_scrollGuard ends those calls at once. When table 5 scrolls from 0
// to 3, tables 1 to 4 are set to 3 and m_lastScroll becomes 3.
void G60500Ctrl::contentsMoving(int n, int x, int y)
{
    if (m_scrollGuard || y == m_lastScroll)
        return;
    m_scrollGuard = true;
    for (int k = 1; k <= kTables; ++k) {
        if (k == n)
            continue;
        table(k)->horizontalScrollBar()->setValue(x);
        table(k)->verticalScrollBar()->setValue(y);
    }
    m_lastScroll = y;
    setTblCursorEnabled(true);
    fncTblRepaint();
    m_scrollGuard = false;
}

void G60500Ctrl::table1_contentsMoving(int x, int y) { contentsMoving(1, x, y); }
void G60500Ctrl::table2_contentsMoving(int x, int y) { contentsMoving(2, x, y); }
void G60500Ctrl::table3_contentsMoving(int x, int y) { contentsMoving(3, x, y); }
void G60500Ctrl::table4_contentsMoving(int x, int y) { contentsMoving(4, x, y); }
void G60500Ctrl::table5_contentsMoving(int x, int y) { contentsMoving(5, x, y); }

// Serves the tables, their header viewports and the open cell editors with one filter. A result of
// true keeps the event from the widget, so it is given just where the event has been dealt with
// here.
bool G60500Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    if (!ui)
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        // No sorting and no column selection on the headers.
        for (int n = 1; n <= kTables; ++n)
            if (watched == table(n)->horizontalHeader()->viewport())
                return true;
        return false;
    }
    if (type == QEvent::FocusIn && watched->objectName().startsWith(QLatin1String("table"))) {
        const int n = tableNumber(watched);
        if (!n || m_focusGuard)
            return false;
        // The focus belongs in the cell editor, so the table's own handling of FocusIn is skipped
        // once focusTable has opened it.
        focusTable(n);
        return true;
    }
    auto* editor = qobject_cast<QLineEdit*>(watched);
    if (!editor)
        return false;
    const int n = tableNumber(findParentTable(editor));
    if (!n)
        return false;
    // Input is ended just for the handler's current editor, so a late FocusOut of an earlier one
    // does not close its successor. Under the guard the event comes from a move of this class, and
    // the highlight has to stay.
    if (type == QEvent::FocusOut && !m_focusGuard) {
        SpecialTableHandler* h = getSpecialTableHandler(table(n));
        if (h && h->currentEditor == editor && table(n)->numRows() > 0 && ui->table1->numRows() > 0)
            h->endInput(true);
        setTblCursorEnabled(false);
        return false;
    }
    // Tab would otherwise act inside the one table. It arrives as Key_Backtab or as Key_Tab with
    // Shift when going back, so both are tested.
    if (type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool back = key->key() == Qt::Key_Backtab
                          || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if (key->key() == Qt::Key_Tab || back) {
            moveFocus(n, !back);
            return true;
        }
    }
    return false;
}

// ---- F7: the order form's print ------------------------------------------------------------

bool G60500Ctrl::datesValid()
{
    // A date cell passes when it is empty or has 8 characters, as "20240105"; "202401" has 6 and
    // stops the print. The search goes row by row, planned date before shipping date, and leaves
    // the cursor in the first cell that fails.
    Table2* t1 = ui->table1;
    if (t1->numRows() == 0)
        return true;
    for (int n = 1; n <= kTables; ++n)
        if (SpecialTableHandler* h = getSpecialTableHandler(table(n)))
            h->endInput(true);
    for (int r = 0; r < t1->numRows(); ++r) {
        for (int n : {2, 3}) {
            const qsizetype length = cellText(table(n), r, 0).size();
            if (length == 0 || length == 8)
                continue;
            {
                // focusTable starts from the table's current row, so the failing row is made
                // current first, with signals blocked to keep followRow out of it.
                const QSignalBlocker quiet(table(n));
                table(n)->setCurrentCell(r, 0);
            }
            m_activeTable.clear();
            focusTable(n);
            return false;
        }
    }
    return true;
}

// The order of steps matters: the file has to be complete before the print program starts, and the
// header is remembered just for a form that went to print.
void G60500Ctrl::print()
{
    if (!ui)
        return;
    if (!datesValid()) {
        showMessage(QStringLiteral("ME605001"));
        return;
    }
    showMessage(QStringLiteral("MG605000"));
    // A typed character that the print cannot hold is named in the question,
    // asked then before anything is written.
    const QString lost = characterThePrintLoses();
    // 0 is the first button, yes; any other answer leaves the file of an earlier print untouched.
    if (!lost.isEmpty()
        && showMessageBox(getScreenTitle(), QStringLiteral("MB605002"), tr("はい"), tr("いいえ"), QString(), 0, lost)
               != 0)
        return;
    // After a failed write the clerk has been told by writePrintFile, and the program must not
    // start on an old or missing file.
    if (!writePrintFile(printFileBytes()))
        return;
    // A clerk who has agreed to lose a character has thereby agreed to print, so this question is
    // left out then. A no here leaves the file written but starts nothing and does not save the
    // header.
    if (lost.isEmpty() && showMessageBox(getScreenTitle(), QStringLiteral("MB605001"), tr("はい"), tr("いいえ")) != 0)
        return;
    runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 1 %1"), ProgramRequest::StartAndGoOn,
                              {QStringLiteral("G60500")}));
    saveHeader();
}

bool G60500Ctrl::writePrintFile(const QByteArray& bytes)
{
    if (kaldor::writePrintJob(kaldor::resolvePath(QStringLiteral("../TEMP/G60500.PRN")), bytes))
        return true;
    kaldor::Dialogs::information(form(), QStringLiteral("G60500.PRN"), QString(),
                                 tr("ファイルのオープンに失敗しました。"));
    return false;
}
