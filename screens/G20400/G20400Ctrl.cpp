/*
 * Builds a priced list of part numbers and keeps its subtotals and total in step with the
 * quantities. Enter or a button runs search, which reads and checks the number, looks up its price
 * and passes both to addRow. The table is the only store of the list: total, print and orderLink
 * read the cell texts back, so the display format is also the data format. Later quantity edits
 * arrive in changeSuryo, which reprices the row. The flag filling must be on while the screen
 * writes cells itself, and deleting while a row is being removed.
 */
#include "G20400Ctrl.h"

#include "G20400.h"
#include "Tasystem.h"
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
#include "RegExpValidatorFactory.h"

#include "qem_src0.h"
#include "qem_src3.h"
#include "qem_src4.h"

#include <QApplication>
#include <QEvent>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>

KALDOR_KMAIN_SCREEN(G20400, G20400, G20400Ctrl)

namespace {

enum Menu { FunctionMenu = 7, BackMenu = 8, PrintMenu = 9, HelpMenu = 11 };
enum Item {
    ItemClear = 14,
    ItemDelete = 15,
    ItemLink = 16,
    ItemDone = 17,
    ItemBack = 34,
    ItemStart = 35,
    ItemPrint = 54,
    ItemHardCopy = 55,
    ItemHelp = 94
};
// The order is shared with the column labels, the print widths and the aligns and texts arrays in
// addRow; a new column has to be added to all of them.
enum Column { ColMark, ColPartNo, ColPrice, ColQuantity, ColSubtotal };

// This is what displayForm makes of the capped text from amount, so comparing a cell with it
// detects an overflow. It has to change together with the cap in amount.
const char kOverflow[] = "999,999,999";

QString stripped(QString s) { return s.remove(QLatin1Char(',')); }

} // namespace

G20400Ctrl::G20400Ctrl(WindowBase* window) : WindowBaseController(window)
{
    ui = qobject_cast<G20400*>(form());
    braxiAllowed = isBraxLinkAvailable() ? 1 : 0;

    // The ordering link is offered only when the screen is opened from the
    // business menu.
    const bool fromMenu = currentScreenName() == QLatin1String("G10100");
    // A linkKind left at 0 keeps the link out of the menu, blanks the F5 button and makes
    // fkeyEvent ignore key 5.
    if (fromMenu && getSystemKbn() == 1)
        linkKind = 1;
    else if (fromMenu && getSystemKbn() == 2)
        linkKind = 2;

    addMenu(QStringLiteral("MN100"), FunctionMenu);
    addSubmenu(QStringLiteral("MN101"), FunctionMenu, ItemClear);
    addSubmenu(QStringLiteral("MN102"), FunctionMenu, ItemDelete);
    if (linkKind) {
        addSubmenu(QStringLiteral("MN103"), FunctionMenu, ItemLink);
        if (linkKind == 1)
            getMenuBar()->setItemText(FunctionMenu, ItemLink,
                                      QCoreApplication::translate("G20400", "RUX(F5)", ":J1M"));
    }
    addSubmenu(QStringLiteral("MN104"), FunctionMenu, ItemDone);
    addMenu(QStringLiteral("MN200"), BackMenu);
    addSubmenu(QStringLiteral("MN201"), BackMenu, ItemBack);
    addSubmenu(QStringLiteral("MN202"), BackMenu, ItemStart);
    addMenu(QStringLiteral("MN300"), PrintMenu);
    addSubmenu(QStringLiteral("MN301"), PrintMenu, ItemPrint);
    addSubmenu(QStringLiteral("MN302"), PrintMenu, ItemHardCopy);
    addMenu(QStringLiteral("MN500"), HelpMenu);
    addSubmenu(QStringLiteral("MN501"), HelpMenu, ItemHelp);

    if (ButtonBar* bar = getButtonBar()) {
        if (linkKind == 1)
            bar->setButtonText(5, QCoreApplication::translate("G20400", "F5RUX", ":J1B"), true);
        else if (linkKind == 2)
            bar->setButtonText(5, QCoreApplication::translate("G20400", "F5WEX", ":J2B"), true);
        else {
            // Without a link the key gets neither text nor function; enableListActions leaves it
            // alone as well, so it stays off when rows are added.
            bar->setButtonText(5, QString(), false);
            bar->setButtonEnabled(5, false);
        }
    }
    // Without the form only the menus and the button bar are set up, and handler stays null.
    if (!ui)
        return;

    // setChecked does not emit clicked, so switchMode does not run here and the fields of the
    // other mode have to be disabled by hand.
    ui->IN005->setEnabled(false);
    ui->IN006->setEnabled(false);
    ui->BT002->setEnabled(false);
    ui->OP001->setChecked(true);
    ui->OP002->setEnabled(braxiAllowed != 0);
    if (!braxiAllowed)
        ui->IN001->setFocus();

    Table2* t = ui->table1;
    t->setNumCols(5);
    t->setColumnLabels({QCoreApplication::translate("G20400", "M"), QCoreApplication::translate("G20400", "品番"),
                        QCoreApplication::translate("G20400", "L/P"), QCoreApplication::translate("G20400", "数量"),
                        QCoreApplication::translate("G20400", "小計")});
    t->setColumnWidth(ColMark, 40);
    t->setColumnWidth(ColPartNo, 240);
    t->setColumnWidth(ColPrice, 185);
    t->setColumnWidth(ColSubtotal, 185);
    // Only the quantity may be edited; price and subtotal are calculated from or read back as
    // text, so a typed change there would falsify the total.
    for (int c : {ColMark, ColPartNo, ColPrice, ColSubtotal})
        t->setColumnReadOnly(c, true);
    t->setColumnStretchable(ColQuantity, true);
    t->setNumRows(0);
    t->clearSelection();
    handler = createSpecialTableHandler(t, SpecialTableHandler::SingleSelection);
    // The pattern admits one or two digits; an entry of one digit or zero is brought into form
    // later by normalisedQuantity.
    handler->setInputColumn(ColQuantity, 2, CRegExpValidatorFactory::instance()->validator(QStringLiteral("[0-9]{1,2}")),
                            QString());

    // Hyphens cannot be typed into the three pieces; readMakerNumber puts them in after joining.
    auto* pieces = CRegExpValidatorFactory::instance()->validator(QStringLiteral("([a-z]|[A-Z]|[0-9])+"));
    auto* digits = CRegExpValidatorFactory::instance()->validator(QStringLiteral("[0-9]+"));
    for (QLineEdit* e : {ui->IN001, ui->IN002, ui->IN003})
        e->setValidator(pieces);
    for (QLineEdit* e : {ui->IN004, ui->IN006})
        e->setValidator(digits);
    for (QLineEdit* e : {ui->IN004, ui->IN005, ui->IN006})
        MiscUtil::setImeMode(e, 0);

    // An edit can be reported by the table and by the handler. Both ways end in changeSuryo, which
    // gives the same result when it runs twice for one edit.
    connect(t, &Table2::valueChanged, this, &G20400Ctrl::valueChanged);
    connect(handler, &SpecialTableHandler::inputStart, this, &G20400Ctrl::inputStart);
    connect(handler, &SpecialTableHandler::inputDone, this, &G20400Ctrl::changeSuryo);
    connect(ui->OP001, &QRadioButton::clicked, this, [this] { switchMode(false); });
    connect(ui->OP002, &QRadioButton::clicked, this, [this] { switchMode(true); });

    // The filter is needed on these widgets so that eventFilter sees their focus changes and can
    // start or end the quantity input.
    if (ButtonBar* bar = getButtonBar())
        for (int k = 1; k <= bar->count(); ++k)
            if (QPushButton* b = bar->getButton(k))
                b->installEventFilter(this);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->OP002, ui->IN001, ui->IN002, ui->IN003, ui->IN004, ui->IN005,
                                                      ui->IN006, ui->BT001, ui->BT002, t})
        w->installEventFilter(this);
    installEventFilter(this);

    // This has to come after the handler is created and the mode is set, because clear uses both.
    clear();
    // The window is disabled while a screen is built, so the focus that
    // clear() gives is lost: the first piece gets it once the screen is up.
    QTimer::singleShot(0, this, [this] { (braxiMode() ? ui->IN005 : ui->IN001)->setFocus(); });
}

G20400Ctrl::~G20400Ctrl() = default;

// The radio button is the only record of the mode, so there is no separate flag to keep in step.
bool G20400Ctrl::braxiMode() const { return ui->OP002->isChecked(); }

// ---- amounts -----------------------------------------------------------------------

QString G20400Ctrl::amount(double value)
{
    // Six decimals are written and the surplus is cut off: 1200 becomes "1200.000000", then
    // "1200.", then "1200". The point stops the loop, so the zeros of the whole number survive.
    QString s = QString::number(value, 'f', 6);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    // The cap keeps the result within the nine places that displayForm can show.
    return s.size() > 9 ? QStringLiteral("999999999") : s;
}

QString G20400Ctrl::displayForm(const QString& digits)
{
    // Padding to nine places fixes the comma positions. "45000" becomes "000045000", then
    // "000,045,000", and dropping the leading zeros and commas leaves "45,000".
    QString s = (QStringLiteral("0000000000") + digits).right(9);
    s.insert(3, QLatin1Char(','));
    s.insert(7, QLatin1Char(','));
    // The size test keeps the last character, so "0" and an empty text both end as "0".
    while (s.size() > 1 && (s.at(0) == QLatin1Char('0') || s.at(0) == QLatin1Char(',')))
        s.remove(0, 1);
    return s;
}

QString G20400Ctrl::normalisedQuantity(const QString& text)
{
    QString q = text;
    // An empty text becomes "0" here and "5" becomes "05"; the next test then turns zero into one,
    // so a row has a quantity of at least 1.
    if (q.size() < 2)
        q.prepend(QLatin1Char('0'));
    if (q == QLatin1String("00") || q == QLatin1String("0"))
        q = QStringLiteral("01");
    return q;
}

QString G20400Ctrl::total() const
{
    double sum = 0;
    // A row that has overflowed counts as 999999999, so the sum reaches the cap too.
    for (int r = 0; r < ui->table1->numRows(); ++r)
        sum += stripped(ui->table1->text(r, ColSubtotal)).toDouble();
    return displayForm(amount(sum));
}

void G20400Ctrl::showTotal(bool reportRows)
{
    const QString t = total();
    if (t == QLatin1String(kOverflow)) {
        showMessage(QStringLiteral("ME204005"));
        // Rows need checking only inside the total's overflow, because one overflowed row is
        // enough to overflow the total. The message is shown once for each such row.
        if (reportRows)
            for (int r = 0; r < ui->table1->numRows(); ++r)
                if (ui->table1->text(r, ColSubtotal) == QLatin1String(kOverflow))
                    showMessage(QStringLiteral("ME204004"));
    }
    ui->LB005_NOBG->setText(t);
}

// ---- input -------------------------------------------------------------------------

void G20400Ctrl::enableListActions(bool on)
{
    getMenuBar()->setItemEnabled(PrintMenu, ItemPrint, on);
    // The F5 button and the link item are touched only if the constructor offered the link;
    // ItemLink is not in the menu otherwise.
    if (linkKind) {
        getButtonBar()->setButtonEnabled(5, on);
        getMenuBar()->setItemEnabled(FunctionMenu, ItemLink, on);
    }
}

void G20400Ctrl::clear()
{
    filling = true;
    for (QLineEdit* e : {ui->IN001, ui->IN002, ui->IN003, ui->IN005})
        e->clear();
    // Only the quantity field of the current mode gets the default "01"; the mode itself is kept.
    ui->IN004->setText(braxiMode() ? QString() : QStringLiteral("01"));
    ui->IN006->setText(braxiMode() ? QStringLiteral("01") : QString());
    ui->LB005_NOBG->clear();
    enableListActions(false);
    ui->table1->setNumRows(0);
    handler->clearSelection();
    filling = false;
    (braxiMode() ? ui->IN005 : ui->IN001)->setFocus();
    MiscUtil::enableIfRows(ui->table1);
    showMessage(QStringLiteral("MG204000"));
}

// Changes which group of fields takes input. The list is left as it is, so one list can hold rows
// of both kinds.
void G20400Ctrl::switchMode(bool braxi)
{
    filling = true;
    for (QLineEdit* e : {ui->IN001, ui->IN002, ui->IN003, ui->IN004})
        e->setEnabled(!braxi);
    ui->BT001->setEnabled(!braxi);
    ui->IN005->setEnabled(braxi);
    ui->IN006->setEnabled(braxi);
    ui->BT002->setEnabled(braxi);
    if (braxi) {
        // The fields being left are emptied, so no old input waits there when the user switches
        // back.
        for (QLineEdit* e : {ui->IN001, ui->IN002, ui->IN003, ui->IN004})
            e->clear();
        ui->IN006->setText(QStringLiteral("01"));
    } else {
        ui->IN005->clear();
        ui->IN006->clear();
        ui->IN004->setText(QStringLiteral("01"));
    }
    filling = false;
    showMessage(QStringLiteral("MG204000"));
    (braxi ? ui->OP002 : ui->OP001)->setFocus();
}

bool G20400Ctrl::alreadyListed(const QString& partNo) const
{
    // The comparison is exact, so the caller must pass the number in the form in which addRow
    // stores it: upper case, and hyphenated for a maker number.
    for (int r = 0; r < ui->table1->numRows(); ++r)
        if (ui->table1->text(r, ColPartNo) == partNo)
            return true;
    return false;
}

// Returns the hyphenated number, or an empty text after it has shown a message and set the focus;
// the caller then just stops.
QString G20400Ctrl::readMakerNumber()
{
    const QString p1 = ui->IN001->text().trimmed().toUpper();
    const QString p2 = ui->IN002->text().trimmed().toUpper();
    const QString p3 = ui->IN003->text().trimmed().toUpper();
    // Nothing entered at all has its own message. The third piece is optional: with the first two
    // complete it may stay empty.
    if (p1.isEmpty() && p2.isEmpty() && p3.isEmpty()) {
        pricescreens::focusAndSelect(ui->IN001);
        showMessage(QStringLiteral("ME204002"));
        return QString();
    }
    if (p1.size() < 5) {
        pricescreens::focusAndSelect(ui->IN001);
        showMessage(QStringLiteral("ME204009"));
        return QString();
    }
    if (p2.size() < 5) {
        pricescreens::focusAndSelect(ui->IN002);
        showMessage(QStringLiteral("ME204009"));
        return QString();
    }
    const QString partNo = pricescreens::hyphenated(p1 + p2 + p3);
    // A duplicate empties the input for the next number, while the errors above keep it and select
    // the piece to correct.
    if (alreadyListed(partNo)) {
        filling = true;
        for (QLineEdit* e : {ui->IN001, ui->IN002, ui->IN003})
            e->clear();
        ui->IN004->setText(QStringLiteral("01"));
        filling = false;
        ui->IN001->setFocus();
        showMessage(QStringLiteral("ME204007"));
        return QString();
    }
    return partNo;
}

// Follows the same contract as readMakerNumber, but takes the number as one text and checks no
// length.
QString G20400Ctrl::readBraxiNumber()
{
    const QString partNo = ui->IN005->text().trimmed().toUpper();
    if (partNo.isEmpty()) {
        pricescreens::focusAndSelect(ui->IN005);
        showMessage(QStringLiteral("ME204002"));
        return QString();
    }
    if (alreadyListed(partNo)) {
        filling = true;
        ui->IN005->clear();
        ui->IN006->setText(QStringLiteral("01"));
        filling = false;
        ui->IN005->setFocus();
        showMessage(QStringLiteral("ME204007"));
        return QString();
    }
    return partNo;
}

// An empty result has two meanings: with priceNotFound set the read failed, without it there is no
// price for the number.
QString G20400Ctrl::lookUpPrice(int kind, const QString& partNo)
{
    int detail = 0;
    QString source, text;
    if (kind == 0) {
        PriceRowList rows;
        const bool ok = QEM_GetPriceList(partNo, 1, rows, getCDAreaVer());
        // The error status is asked only when the call reports success, and the value 1000 still
        // counts as a failure.
        if (!ok || QEM_GetErrorStatus(&detail, &source, &text) == 1000) {
            priceNotFound = 1;
            return QString();
        }
        return rows.isEmpty() ? QString() : rows.first().listPrice.trimmed();
    }
    QEM_BraxiHinbanList records;
    const bool ok = QEM_GetBraxiHinbanList(partNo, 'B', records);
    if (!ok || QEM_GetErrorStatus(&detail, &source, &text) == 1000) {
        priceNotFound = 1;
        return QString();
    }
    for (const QEM_BraxiHinbanRec& r : records) {
        // The record has fixed byte positions, so it is cut as bytes before being turned into
        // text.
        const QByteArray b = r.bytes();
        // Records without "1" at offset 20 are passed over; the first one that has it decides the
        // result.
        if (b.mid(20, 1).trimmed() != "1")
            continue;
        QString price = QString::fromLatin1(b.mid(180, 7)).trimmed();
        // "0012000" becomes "12000". A price of zeros only becomes empty, which search treats as
        // no price.
        while (price.startsWith(QLatin1Char('0')))
            price.remove(0, 1);
        return price;
    }
    return QString();
}

void G20400Ctrl::search(bool braxi)
{
    const QString partNo = braxi ? readBraxiNumber() : readMakerNumber();
    if (partNo.isEmpty())
        return;
    QLineEdit* quantityField = braxi ? ui->IN006 : ui->IN004;
    // The normalised quantity is written back to the field, so the user sees what is calculated
    // with: "5" shows as "05".
    const QString quantity = normalisedQuantity(quantityField->text());
    filling = true;
    quantityField->setText(quantity);
    filling = false;

    QString key = partNo;
    // A maker number is looked up without hyphens. The removal changes key, a copy, so partNo
    // keeps its hyphens for the list.
    const QString price = lookUpPrice(braxi ? 1 : 0, braxi ? key : key.remove(QLatin1Char('-')));
    QLineEdit* first = braxi ? ui->IN005 : ui->IN001;
    // This must be tested before the empty price, since a failed read returns an empty text as
    // well. The flag is reset here so that it does not spoil the next search.
    if (priceNotFound) {
        // The price file could not be read: say so and keep the input.
        priceNotFound = 0;
        first->setFocus();
        showMessage(QStringLiteral("ME204003"));
        return;
    }
    if (price.isEmpty()) {
        first->setFocus();
        showMessage(QStringLiteral("ME204001"));
        return;
    }

    addRow(braxi ? QStringLiteral("X") : QString(), partNo, price, quantity);
    showMessage(QStringLiteral("MG204000"));
    enableListActions(true);
    filling = true;
    if (!braxi) {
        for (QLineEdit* e : {ui->IN001, ui->IN002, ui->IN003})
            e->clear();
        ui->IN004->setText(QStringLiteral("01"));
        filling = false;
        // The focus is set after a delay of 200 ms, when setFocusIN001 first closes any open
        // quantity input.
        QTimer::singleShot(200, this, &G20400Ctrl::setFocusIN001);
    } else {
        ui->IN005->clear();
        ui->IN006->setText(QStringLiteral("01"));
        filling = false;
        ui->IN005->setFocus();
    }
    ui->table1->setHighlightCurrentLine(false);
}

void G20400Ctrl::setFocusIN001()
{
    // The row count is read when the timer fires, because the list may have been emptied in the
    // meantime.
    const int last = ui->table1->numRows() - 1;
    if (last >= 0)
        ui->table1->setCurrentCell(last, ColQuantity);
    handler->endInput(true);
    ui->IN001->setFocus();
}

void G20400Ctrl::addRow(const QString& mark, const QString& partNo, const QString& price, const QString& quantity)
{
    Table2* t = ui->table1;
    t->setHighlightCurrentLine(false);
    filling = true;
    const int row = t->numRows();
    t->setNumRows(row + 1);
    // A price of "1200" with quantity "03" gives 3600, stored as "3,600".
    const QString subtotal = displayForm(amount(price.toDouble() * quantity.toDouble()));
    const bool overflow = subtotal == QLatin1String(kOverflow);
    if (overflow)
        showMessage(QStringLiteral("ME204004"));
    const int top = Qt::AlignTop;
    const int aligns[] = {top | Qt::AlignHCenter, top | Qt::AlignLeft, top | Qt::AlignRight, top | Qt::AlignRight,
                          top | Qt::AlignRight};
    const QString texts[] = {mark, partNo, displayForm(price), quantity, subtotal};
    for (int c = 0; c < 5; ++c) {
        // Each cell gets its item with the column's alignment before the text is written.
        t->setItem(row, c, new FormattedTableItem(t, QTableItem::WhenCurrent, QString(), aligns[c]));
        t->setText(row, c, texts[c]);
    }
    t->setCurrentCell(row, ColMark);
    filling = false;
    // The total is read from the cells, so the new row has to be complete by now.
    const QString sum = total();
    // If the row itself has overflowed, its message has been given and the total's would only
    // repeat the cause.
    if (!overflow && sum == QLatin1String(kOverflow))
        showMessage(QStringLiteral("ME204005"));
    ui->LB005_NOBG->setText(sum);
    t->setEnabled(true);
    t->setHighlightCurrentLine(true);
}

// ---- the quantity column -----------------------------------------------------------

void G20400Ctrl::changeSuryo(int row, int col, const QString text)
{
    // Qt reports the screen's own writes as changes too: they are not edits.
    if (filling || row < 0 || row >= ui->table1->numRows() || col != ColQuantity)
        return;
    // The writes below would be reported as changes again; the flag stops that recursion.
    filling = true;
    const QString quantity = normalisedQuantity(text);
    // An open editor gets the normalised text too. Otherwise ending the input would write the raw
    // text, such as "5", over the "05" in the cell.
    if (handler->currentEditor && ui->table1->currentRow() == row && ui->table1->currentColumn() == col)
        handler->currentEditor->setText(quantity);
    ui->table1->setText(row, ColQuantity, quantity);
    // The unit price comes from the displayed cell: "1,200" is read as 1200, and with quantity
    // "05" the subtotal becomes "6,000".
    const QString unit = stripped(ui->table1->text(row, ColPrice));
    ui->table1->setText(row, ColSubtotal, displayForm(amount(unit.toDouble() * quantity.toDouble())));
    filling = false;
    showMessage(QStringLiteral("MG204000"));
    showTotal(true);
}

void G20400Ctrl::valueChanged(int row, int col) { changeSuryo(row, col, ui->table1->text(row, col)); }

void G20400Ctrl::inputStart(QLineEdit* editor)
{
    // The handler supplies the editor, so it can be watched only from here on. Its loss of focus
    // is what lets eventFilter finish the edit.
    if (editor)
        editor->installEventFilter(this);
}

void G20400Ctrl::focusChanged(QWidget* widget, bool in)
{
    // Focus that comes to the table from another widget opens the quantity of the last row.
    // lastFocused prevents a restart while the table remains the focused widget.
    if (in && widget == ui->table1 && lastFocused != ui->table1 && ui->table1->numRows() > 0)
        handler->startInput(ui->table1->numRows() - 1);
    lastFocused = widget;
}

bool G20400Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    // While deleteRow works, focus changes must not start or end an input on the row being
    // removed.
    if (deleting || !ui)
        return WindowBaseController::eventFilter(watched, event);
    Table2* t = ui->table1;
    if (event->type() == QEvent::FocusIn && watched == t) {
        t->setHighlightCurrentLine(true);
        // The current row can be -1 when no cell is current; the input then starts in the first
        // row.
        if (t->numRows() > 0)
            handler->startInput(qMax(0, t->currentRow()));
    } else if (event->type() == QEvent::FocusOut && watched != t && watched != this) {
        t->setHighlightCurrentLine(false);
        // Ending the input reports the edit (changeSuryo) and writes the
        // editor's text into the cell.
        if (t->numRows() > 0)
            handler->endInput(true);
    }
    // The event is only observed, so it goes on to the base class in every case.
    return WindowBaseController::eventFilter(watched, event);
}

// ---- rows, print and link ----------------------------------------------------------

void G20400Ctrl::deleteRow()
{
    const int row = handler->selectedRow();
    if (row < 0) {
        showMessage(QStringLiteral("ME204006"));
        return;
    }
    // The input is ended and the row unselected before it is removed, so that the handler does not
    // keep hold of a row that is gone.
    deleting = true;
    handler->endInput(false);
    handler->unselectRow(row);
    filling = true;
    ui->table1->removeRow(row);
    filling = false;
    showMessage(QStringLiteral("MG204000"));
    // An empty list shows a blank total, not "0", and its print and link actions go off.
    if (ui->table1->numRows() == 0) {
        ui->LB005_NOBG->clear();
        enableListActions(false);
        (braxiMode() ? ui->IN005 : ui->IN001)->setFocus();
    } else {
        showTotal(true);
    }
    deleting = false;
    MiscUtil::enableIfRows(ui->table1);
}

void G20400Ctrl::print()
{
    // Only the first answer, 0, goes on to print.
    if (showMessageBox(getScreenTitle(), QStringLiteral("MB204001"), QCoreApplication::translate("G20400", "はい"),
                       QCoreApplication::translate("G20400", "いいえ"))
        != 0)
        return;
    using pricescreens::left;
    using pricescreens::right;
    Table2* t = ui->table1;
    QByteArray out = pricescreens::printHeader(*this, 95);
    const int widths[] = {5, 18, 14, 11, 11};
    for (int c = 0; c < 5; ++c)
        out += left(t->horizontalHeaderItem(c) ? t->horizontalHeaderItem(c)->text() : QString(), widths[c]);
    out += "\n</head>\n<list>\n";
    // The columns take 5 + 18 + 14 + 6 + 11 = 54 places. The total line below uses 37 + 6 + 11, so
    // the total stands under the subtotals.
    for (int r = 0; r < t->numRows(); ++r)
        out += left(t->text(r, ColMark), 5) + left(t->text(r, ColPartNo), 18)
               + left(QString::fromLatin1(right(t->text(r, ColPrice), 10)), 14) + left(t->text(r, ColQuantity), 6)
               + right(t->text(r, ColSubtotal), 11) + '\n';
    out += '\n' + left(QString(), 37) + left(ui->LB006->text(), 6) + right(ui->LB005_NOBG->text(), 11)
           + "\n</list>";
    // The file has to be written first, because the print program is started with the same name as
    // its argument.
    if (!pricescreens::writePrintFile(QStringLiteral("G20400"), out)) {
        showMessage(QStringLiteral("ME204010"));
        return;
    }
    runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 1 %1"), ProgramRequest::StartAndGoOn,
                              {QStringLiteral("G20400")}));
}

void G20400Ctrl::orderLink()
{
    Table2* t = ui->table1;
    // Leaving the quantity cell and ending the input brings an unfinished edit into the table
    // before the rows are copied.
    if (t->numRows() > 0)
        t->setCurrentCell(qMax(0, t->currentRow()), ColMark);
    handler->endInput(true);
    CommonData& data = *CommonData::instance();
    // CommonData is a shared instance, so rows from an earlier transfer have to be cleared.
    for (QStringList* l : {&data.orderMarks, &data.orderPartNumbers, &data.orderQuantities, &data.orderTexts,
                           &data.orderGroupNumbers})
        l->clear();
    // The five lists run in parallel, and one index means one row; the empty text is added to keep
    // their lengths equal.
    for (int r = 0; r < t->numRows(); ++r) {
        data.orderMarks << t->text(r, ColMark);
        data.orderPartNumbers << t->text(r, ColPartNo);
        QString q = t->text(r, ColQuantity);
        // A leading zero becomes a blank of the same width: "05" goes out as " 5", while "12"
        // stays.
        if (q.size() == 2 && q.at(0) == QLatin1Char('0'))
            q = QLatin1Char(' ') + q.right(1);
        data.orderQuantities << q;
        data.orderTexts << QString();
        data.orderGroupNumbers << QStringLiteral("001");
    }
    const int kind = getSystemKbn();
    if (kind != 1 && kind != 2)
        return;
    // The link unit writes the order files (a file error is fatal there).
    Tasystem* link = getTasystem();
    if (!link)
        return;
    if (kind == 2)
        link->writeLinkFiles(QStringLiteral("G20400"));
    else
        link->writeIntfaceFile();
    // The screen opened matches the files just written, so the writing has to come first.
    pricescreens::openIfAvailable(*this, kind == 2 ? QStringLiteral("G91020") : QStringLiteral("G91030"));
}

// ---- screen slots ------------------------------------------------------------------

void G20400Ctrl::escapePressed() { prevscreen(0); }

void G20400Ctrl::enterPressed()
{
    // The focused field decides the kind of search; Enter anywhere else, for instance in the
    // table, starts none.
    QWidget* f = QApplication::focusWidget();
    if (f == ui->IN001 || f == ui->IN002 || f == ui->IN003 || f == ui->IN004)
        search(false);
    else if (f == ui->IN005 || f == ui->IN006)
        search(true);
}

void G20400Ctrl::homePressed() { menuEvent(ItemStart); }

void G20400Ctrl::buttonClicked(QPushButton& button)
{
    if (&button == ui->BT001)
        search(false);
    else if (&button == ui->BT002)
        search(true);
}

void G20400Ctrl::fkeyEvent(int key)
{
    switch (key) {
    case 1:
        clear();
        break;
    case 2:
        deleteRow();
        break;
    case 5:
        // The key needs its own check, since it can arrive without the button or menu item that
        // enableListActions switches off.
        if (linkKind && ui->table1->numRows() > 0)
            orderLink();
        break;
    case 10:
        escapePressed();
        break;
    default:
        break;
    }
}

void G20400Ctrl::menuEvent(int itemId)
{
    // Printing has no function key in fkeyEvent, so it is handled here. The numbers paired with
    // the items below are the cases of fkeyEvent.
    if (itemId == ItemPrint) {
        if (ui->table1->numRows() > 0)
            print();
        return;
    }
    kmainmenus::screenItem(*this, itemId, {{ItemClear, 1}, {ItemDelete, 2}, {ItemLink, 5}, {ItemDone, 10}});
}

// Clicks need no action here, because quantity input is started by focus changes and run by the
// handler.
void G20400Ctrl::tableClicked(QTable&, int, int, int, const QPoint&) {}
void G20400Ctrl::tableDoubleClicked(QTable&, int, int, int, const QPoint&) {}
