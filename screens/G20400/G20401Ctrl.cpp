/*
 * Takes a part number typed in three pieces, looks up its prices and appends one table row per
 * successful look-up. search() drives this: readPartNumber() checks the input, then lookUpAndAdd()
 * asks the price file and stores the result twice, as a PriceRow in priceRows and as a table row
 * with the same index. That pairing lets showPriceKind() swap the price column later without
 * another look-up. The price kind in use lives in the common data, so it outlasts this controller.
 * Menu items, function keys and Enter lead into the same few methods.
 */
#include "G20401Ctrl.h"

#include "G20401.h"
#include "PriceScreens.h"

#include "ButtonBar.h"
#include "KmainMenus.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "ProgramRunner.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "MiscUtil.h"

#include "qem_src0.h"

#include "Codec.h"

#include <QApplication>
#include <QEvent>

KALDOR_KMAIN_SCREEN(G20401, G20401, G20401Ctrl)

namespace {

enum Menu { FunctionMenu = 7, BackMenu = 8, PrintMenu = 9, HelpMenu = 11 };
// These ids are handed to addSubmenu() and are the values menuEvent() switches on, so both places
// must use the same constants.
enum Item {
    ItemClear = 14,
    ItemList = 15,
    ItemTrade = 16,
    ItemCost = 17,
    ItemExec = 18,
    ItemBack = 34,
    ItemStart = 35,
    ItemPrint = 54,
    ItemHardCopy = 55,
    ItemHelp = 94
};

// Trims the text and replaces a blank one by a run of "@": an empty price with width 8 becomes
// "@@@@@@@@". The width counts for the placeholder alone; other texts are neither padded nor cut.
QString orPlaceholder(const QString& text, int width)
{
    const QString s = text.trimmed();
    return s.isEmpty() ? QString(width, QLatin1Char('@')) : s;
}

// The bytes of a Shift-JIS text held one character per byte, as text.
QString fromByteChars(const QString& chars)
{
    // The bytes are collected first and decoded together, because a double-byte character is
    // spread over two QChars: U+0095 followed by U+0069 comes out as the one character 品.
    QByteArray b;
    b.reserve(chars.size());
    for (QChar c : chars)
        b.append(char(c.unicode() & 0xff));
    return kaldor::fromSjis(b);
}

// The kinds "1", "2" and "3" must stay in step with priceOf(), which picks the price for the same
// strings. Another kind gives an empty header here and an empty cell there.
QString headerOf(const QString& kind)
{
    if (kind == QLatin1String("1"))
        return QStringLiteral("L/P");
    if (kind == QLatin1String("2"))
        return QStringLiteral("T/P");
    if (kind == QLatin1String("3"))
        return QStringLiteral("C/P");
    return QString();
}

} // namespace

// The menus are built even without a form; the table, the signal connections and clear() need one
// and come after the check on ui. clear() has to stay last, since it works on the finished table
// and input fields.
G20401Ctrl::G20401Ctrl(WindowBase* window) : WindowBaseController(window)
{
    ui = qobject_cast<G20401*>(form());
    // Value 3 adds the menu items for switching the price kind, value 2 turns buttons and keys 2
    // to 4 off. The value is also passed to the price query.
    priceFileKind_ = priceFileKind();
    CommonData& data = *CommonData::instance();
    // With G10100 as the current screen the kind starts again at "1"; otherwise the kind last
    // stored in the common data is kept.
    if (currentScreenName() == QLatin1String("G10100"))
        data.priceKind = QStringLiteral("1");

    addMenu(QStringLiteral("MN100"), FunctionMenu);
    addSubmenu(QStringLiteral("MN101"), FunctionMenu, ItemClear);
    if (priceFileKind_ == 3) {
        addSubmenu(QStringLiteral("MN102"), FunctionMenu, ItemList);
        addSubmenu(QStringLiteral("MN103"), FunctionMenu, ItemTrade);
        addSubmenu(QStringLiteral("MN104"), FunctionMenu, ItemCost);
    }
    addSubmenu(QStringLiteral("MN105"), FunctionMenu, ItemExec);
    addMenu(QStringLiteral("MN200"), BackMenu);
    addSubmenu(QStringLiteral("MN201"), BackMenu, ItemBack);
    addSubmenu(QStringLiteral("MN202"), BackMenu, ItemStart);
    addMenu(QStringLiteral("MN300"), PrintMenu);
    addSubmenu(QStringLiteral("MN301"), PrintMenu, ItemPrint);
    addSubmenu(QStringLiteral("MN302"), PrintMenu, ItemHardCopy);
    addMenu(QStringLiteral("MN500"), HelpMenu);
    addSubmenu(QStringLiteral("MN501"), HelpMenu, ItemHelp);
    // Matches fkeyEvent(), which ignores keys 2 to 4 for this value.
    if (priceFileKind_ == 2)
        if (ButtonBar* bar = getButtonBar())
            for (int k = 2; k <= 4; ++k) {
                bar->setButtonText(k, QString(), false);
                bar->setButtonEnabled(k, false);
            }
    if (!ui)
        return;

    Table2* t = ui->table1;
    t->setNumCols(4);
    t->setColumnLabels({QCoreApplication::translate("G20401", "品番"), QCoreApplication::translate("G20401", "品名"),
                        headerOf(data.priceKind), QCoreApplication::translate("G20401", "リマーク")});
    // Column 3 gets no width here because it is stretchable and takes the space left over.
    t->setColumnWidth(0, 150);
    t->setColumnWidth(1, 290);
    t->setColumnWidth(2, 130);
    for (int c = 0; c < 4; ++c)
        t->setColumnReadOnly(c, true);
    t->setColumnStretchable(3, true);
    t->setNumRows(0);
    // The table can be reached with Tab but takes no focus on a mouse click, so clicking a row
    // leaves the cursor in the input field.
    t->setFocusPolicy(Qt::TabFocus);
    createSpecialTableHandler(t, SpecialTableHandler::SingleSelection);
    for (QLineEdit* e : {ui->IN001, ui->IN002, ui->IN003})
        MiscUtil::setImeMode(e, 0);
    connect(ui->IN001, &QLineEdit::textChanged, this, &G20401Ctrl::IN001_textChanged);
    connect(ui->IN002, &QLineEdit::textChanged, this, &G20401Ctrl::IN002_textChanged);
    connect(ui->IN003, &QLineEdit::textChanged, this, &G20401Ctrl::IN003_textChanged);
    // Lets eventFilter() see the table's focus changes, on which the line highlight depends.
    t->installEventFilter(this);
    installEventFilter(this);
    clear();
}

G20401Ctrl::~G20401Ctrl() = default;

// Returns the screen to its starting state. The table and priceRows must be emptied together, or
// the row indexes of the two would no longer match. Needs a form, as it uses ui unchecked.
void G20401Ctrl::clear()
{
    // clear() on a line edit emits textChanged; while filling is set the handlers return at once.
    filling = true;
    for (QLineEdit* e : {ui->IN001, ui->IN002, ui->IN003})
        e->clear();
    filling = false;
    getMenuBar()->setItemEnabled(PrintMenu, ItemPrint, false);
    ui->table1->setNumRows(0);
    MiscUtil::enableIfRows(ui->table1);
    ui->IN001->setFocus();
    showMessage(QStringLiteral("MG204100"));
    priceRows.clear();
}

namespace {
// Shared handler for the three input fields: upper-cases the text and moves on when the piece has
// its full length. A programmatic change (filling) or an emptied field is left alone.
void typedPiece(bool filling, QLineEdit* edit, const QString& text, int full, QWidget* next)
{
    if (filling || text.isEmpty())
        return;
    // If this changes the text, textChanged fires again and a nested call runs with the upper-case
    // text. That call may already move the focus; the hasFocus() test below then keeps the outer
    // call from moving it a second time.
    upperCaseKeepingCursor(edit, text);
    if (text.size() >= full && edit->hasFocus()) {
        next->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(next))
            e->selectAll();
    }
}
} // namespace

void G20401Ctrl::IN001_textChanged(const QString& text) { typedPiece(filling, ui->IN001, text, 5, ui->IN002); }
void G20401Ctrl::IN002_textChanged(const QString& text) { typedPiece(filling, ui->IN002, text, 5, ui->IN003); }
void G20401Ctrl::IN003_textChanged(const QString& text) { typedPiece(filling, ui->IN003, text, 2, ui->BT001); }

// Returns the hyphenated part number, or an empty string after showing a message. Callers need
// test for empty and nothing else, since the message and the focus are dealt with here.
QString G20401Ctrl::readPartNumber()
{
    const QString p1 = ui->IN001->text().trimmed().toUpper();
    const QString p2 = ui->IN002->text().trimmed().toUpper();
    const QString p3 = ui->IN003->text().trimmed().toUpper();
    if (p1.isEmpty() && p2.isEmpty() && p3.isEmpty()) {
        pricescreens::focusAndSelect(ui->IN001);
        showMessage(QStringLiteral("ME204101"));
        return QString();
    }
    // A third piece is refused after a nine-character start. "12345", "6789" and "AB" would join
    // to "123456789AB", which hyphenated() would split wrongly as "12345-6789A-B".
    if (p1.size() < 5 || (p1.size() + p2.size() == 9 && !p3.isEmpty())) {
        pricescreens::focusAndSelect(ui->IN001);
        showMessage(QStringLiteral("ME204103"));
        return QString();
    }
    // The first piece has five characters by now, so the shortest number accepted has nine, such
    // as "12345-6789".
    if (p2.size() < 4) {
        pricescreens::focusAndSelect(ui->IN002);
        showMessage(QStringLiteral("ME204103"));
        return QString();
    }
    const QString partNo = pricescreens::hyphenated(p1 + p2 + p3);
    // Column 0 holds the hyphenated form, so the comparison must use the same form. A number
    // already listed is not added again.
    for (int r = 0; r < ui->table1->numRows(); ++r)
        if (ui->table1->text(r, 0) == partNo) {
            showMessage(QStringLiteral("ME204102"));
            return QString();
        }
    return partNo;
}

// Runs one look-up from input to table row. The fields are emptied only after success, so a
// refused or failed number stays there to be corrected.
void G20401Ctrl::search()
{
    QString partNo = readPartNumber();
    if (partNo.isEmpty())
        return;
    // The query gets the number without hyphens; lookUpAndAdd() puts them back for display.
    partNo.remove(QLatin1Char('-'));
    showMessage(QStringLiteral("MG204100"));
    if (!lookUpAndAdd(partNo)) {
        // The price file could not be read: say so and keep the input.
        ui->IN001->setFocus();
        showMessage(QStringLiteral("ME204104"));
        return;
    }
    ui->table1->setHighlightCurrentLine(false);
    showMessage(QStringLiteral("MG204100"));
    // There is at least one row now; clear() disables the item again.
    getMenuBar()->setItemEnabled(PrintMenu, ItemPrint, true);
    filling = true;
    for (QLineEdit* e : {ui->IN001, ui->IN002, ui->IN003})
        e->clear();
    filling = false;
    ui->table1->setCurrentCell(ui->table1->numRows() - 1, 0);
    MiscUtil::enableIfRows(ui->table1);
    // Handles pending events such as repaints for up to 10 ms. User input is held back, so a
    // second Enter or click cannot start another search() inside this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
    ui->IN001->setFocus();
}

// Returns false only when the query fails. A number with no entry still succeeds and gets a row,
// with placeholders for its prices, name and remark.
bool G20401Ctrl::lookUpAndAdd(const QString& partNo)
{
    PriceRowList found;
    const bool ok = QEM_GetPriceList(partNo, priceFileKind_, found, getCDAreaVer());
    int detail = 0;
    QString source, text;
    // The error status is asked only if the call itself reported success, and 1000 counts as
    // failure too. Leaving here keeps priceRows and the table unchanged.
    if (!ok || QEM_GetErrorStatus(&detail, &source, &text) == 1000)
        return false;
    // If several entries come back, the first one is used; an empty list falls back to a default
    // PriceRow.
    const PriceRow first = found.isEmpty() ? PriceRow() : found.first();
    const PriceRow row(partNo, orPlaceholder(first.listPrice, 8), orPlaceholder(first.tradePrice, 8),
                       orPlaceholder(first.costPrice, 8), orPlaceholder(first.remark, 10),
                       orPlaceholder(first.partName, 20));
    // Appended together with the table row below, so that priceRows.at(r) belongs to row r.
    priceRows.append(row);

    Table2* t = ui->table1;
    const int r = t->numRows();
    t->setNumRows(r + 1);
    const int top = Qt::AlignTop;
    const int aligns[] = {top | Qt::AlignLeft, top | Qt::AlignLeft, top | Qt::AlignRight, top | Qt::AlignLeft};
    // Name and remark arrive as byte characters and are decoded here; priceRows keeps them
    // undecoded.
    const QString texts[] = {pricescreens::hyphenated(partNo), fromByteChars(row.partName), priceOf(row),
                             fromByteChars(row.remark)};
    for (int c = 0; c < 4; ++c) {
        t->setItem(r, c, new FormattedTableItem(t, QTableItem::WhenCurrent, QString(), aligns[c]));
        t->setText(r, c, texts[c]);
    }
    return true;
}

QString G20401Ctrl::priceOf(const PriceRow& row) const
{
    const QString& kind = CommonData::instance()->priceKind;
    if (kind == QLatin1String("1"))
        return row.listPrice;
    if (kind == QLatin1String("2"))
        return row.tradePrice;
    if (kind == QLatin1String("3"))
        return row.costPrice;
    return QString();
}

void G20401Ctrl::showPriceKind(const QString& kind)
{
    // Must come before the loop, because priceOf() reads the kind from the common data.
    CommonData::instance()->priceKind = kind;
    // Labels are set as a whole list, so the other three are read back and passed through
    // unchanged.
    ui->table1->setColumnLabels({ui->table1->horizontalHeaderItem(0)->text(), ui->table1->horizontalHeaderItem(1)->text(),
                                 headerOf(kind), ui->table1->horizontalHeaderItem(3)->text()});
    for (int r = 0; r < ui->table1->numRows() && r < priceRows.size(); ++r)
        ui->table1->setText(r, 2, priceOf(priceRows.at(r)));
}

// Prints what the table shows, so the price column carries the kind selected at that moment.
// Answer 0 is the first button, "はい"; another answer ends without writing a file.
void G20401Ctrl::print()
{
    if (showMessageBox(getScreenTitle(), QStringLiteral("MB204101"), QCoreApplication::translate("G20401", "はい"),
                       QCoreApplication::translate("G20401", "いいえ"))
        != 0)
        return;
    using pricescreens::left;
    Table2* t = ui->table1;
    QByteArray out = pricescreens::printHeader(*this, 89);
    const int widths[] = {18, 24, 12, 10};
    for (int c = 0; c < 4; ++c)
        out += left(t->horizontalHeaderItem(c) ? t->horizontalHeaderItem(c)->text() : QString(), widths[c]);
    out += "\n</head>\n<list>\n";
    // The price is right-aligned in 8 columns and then filled to 12: "1200" becomes four blanks,
    // "1200" and four more blanks.
    for (int r = 0; r < t->numRows(); ++r)
        out += left(t->text(r, 0), 18) + left(t->text(r, 1), 24)
               + left(QString::fromLatin1(pricescreens::right(t->text(r, 2), 8)), 12) + left(t->text(r, 3), 10) + '\n';
    out += "</list>";
    if (!pricescreens::writePrintFile(QStringLiteral("G20401"), out)) {
        showMessage(QStringLiteral("ME204105"));
        return;
    }
    // Started only once the file has been written; the argument is the file's name without path
    // and ".PRN".
    runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 1 %1"), ProgramRequest::StartAndGoOn,
                              {QStringLiteral("G20401")}));
}

bool G20401Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    // Only highlights the current line while the table has the focus. The event is not consumed
    // here; the base class decides about that.
    if (ui && watched == ui->table1) {
        if (event->type() == QEvent::FocusIn)
            ui->table1->setHighlightCurrentLine(true);
        else if (event->type() == QEvent::FocusOut)
            ui->table1->setHighlightCurrentLine(false);
    }
    return WindowBaseController::eventFilter(watched, event);
}

void G20401Ctrl::escapePressed()
{
    // The handles are closed before the screen is left; the way to the start screen in menuEvent()
    // does the same.
    QEM_AllCloseHandle();
    prevscreen(0);
}

void G20401Ctrl::enterPressed()
{
    QWidget* f = QApplication::focusWidget();
    if (f == ui->IN001 || f == ui->IN002 || f == ui->IN003)
        search();
}

// Goes through menuEvent() so that the handles are closed on this way out as well.
void G20401Ctrl::homePressed() { menuEvent(ItemStart); }

void G20401Ctrl::buttonClicked(QPushButton& button)
{
    if (&button == ui->BT001)
        search();
}

void G20401Ctrl::fkeyEvent(int key)
{
    switch (key) {
    case 1:
        clear();
        break;
    case 2:
    case 3:
    case 4:
        // The key number less one is the price kind: key 2 gives "1", key 3 gives "2" and key 4
        // gives "3".
        if (priceFileKind_ != 2)
            showPriceKind(QString::number(key - 1));
        break;
    case 10:
        escapePressed();
        break;
    default:
        break;
    }
}

void G20401Ctrl::menuEvent(int itemId)
{
    switch (itemId) {
    case ItemStart:
        QEM_AllCloseHandle();
        gotoStartScreen();
        break;
    case ItemPrint:
        print();
        break;
    default:
        // Each pair ties a menu item to a key number that fkeyEvent() handles, so a new key case
        // needs its pair here to be reachable from the menu.
        kmainmenus::screenItem(*this, itemId,
                               {{ItemClear, 1}, {ItemList, 2}, {ItemTrade, 3}, {ItemCost, 4}, {ItemExec, 10}});
        break;
    }
}

void G20401Ctrl::tableClicked(QTable&, int, int, int, const QPoint&) {}
void G20401Ctrl::tableDoubleClicked(QTable&, int, int, int, const QPoint&) {}
