/*
 * Runs a part-name input whose table holds two blocks of rows: first the rows taken over from the
 * diagram selection, then the typed rows. The constructor may pre-fill one of the blocks,
 * depending on the calling screen. A search puts one entry into the hand-over lists of CommonData
 * and opens G30710; on return screenRestored adds the picked names as typed rows. Quantities are
 * edited in the table and must be valid before F-keys or Enter act. The collected rows are then
 * handed to G30400 or G50100 through the same CommonData lists.
 */
#include "G30700Ctrl.h"

#include "G30700.h"

#include "ButtonBar.h"
#include "KmainScreens.h"
#include "ProgramRunner.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "TableItem.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "MiscUtil.h"
#include "QemException.h"
#include "RegExpValidatorFactory.h"

#include "Codec.h"

#include "qem_src0.h"
#include "qem_src2.h"
#include "qem_src7.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

KALDOR_KMAIN_SCREEN(G30700, G30700, G30700Ctrl)

namespace {

enum Menu { FunctionMenu = 0, BackMenu = 1, PrintMenu = 2, KeyboardMenu = 3, HelpMenu = 4 };
// These ids are given to addSubmenu and come back as the argument of menuEvent, which switches on
// them.
enum Item { ItemClear = 14, ItemDelete = 15, ItemTranslate = 16, ItemDiagram = 17, ItemVehicle = 18,
            ItemBack = 34, ItemStart = 35, ItemHardCopy = 55, ItemKeyboard = 74, ItemHelp = 94 };
enum Column { ColNo = 0, ColCode = 1, ColName = 2, ColQuantity = 3 };
enum { NameBytes = 60, MaxRows = 999 };

const QString kGuidance = QStringLiteral("MG307000");


// A quantity of 1 or more as two digits; anything else unchanged.
QString twoDigits(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // The width pads but does not cut: "7" becomes "07", "120" stays "120", and "0" or "x" is
    // returned as it came.
    return ok && n >= 1 ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : text;
}

bool isZeroOrEmpty(const QString& q)
{
    // This compares text, not a number, so just these spellings count as zero.
    return q.isEmpty() || q == QLatin1String("0") || q == QLatin1String("00");
}

// The error record of the last library call: true when it reports that the
// data of that kind is not available.
bool noData()
{
    // Has to be asked directly after the library call it concerns, before another call replaces
    // the record. A status other than 1000 gives false, so callers test the call's own result as
    // well.
    int detail = 0;
    QString source, text;
    return QEM_GetErrorStatus(&detail, &source, &text) == 1000;
}

} // namespace

G30700Ctrl::G30700Ctrl(WindowBase* window) : WindowBaseController(window)
{
    // With a form of another class the set-up ends here and ui stays null; eventFilter tests for
    // that.
    ui = qobject_cast<G30700*>(form());
    if (!ui)
        return;
    ui->BT001->installEventFilter(this);
    CommonData* data = CommonData::instance();
    // Both pre-fillings call catalogCodes.last(), which needs a list that is not empty.
    if (data->catalogCodes.isEmpty())
        throw QEM_Exception(6001, 80, QStringLiteral("..\\screens\\G30700\\G30700Ctrl"), QString());

    Table2* t = ui->table1;
    t->setNumCols(4);
    t->setNumRows(0);
    for (int c : {ColNo, ColCode, ColName})
        t->setColumnReadOnly(c, true);
    t->setColumnWidth(ColNo, 36);
    t->setColumnWidth(ColCode, 150);
    t->setColumnWidth(ColQuantity, 60);
    // The three narrow columns keep their widths, so the name column takes up the rest of the
    // table.
    for (int c : {ColNo, ColCode, ColQuantity})
        t->setColumnStretchable(c, false);
    t->setColumnStretchable(ColName, true);
    typedRows.clear();
    errorRow = -1;

    // The pattern ends in a star, yet isAcceptedCode also takes codes without one: a QLineEdit
    // lets text be typed that its validator rates as an unfinished match.
    ui->IN001->setValidator(CRegExpValidatorFactory::instance()->validator(QStringLiteral("([a-z]|[A-Z]|[0-9])+[*]")));
    MiscUtil::setImeMode(ui->IN001, 0);
    ui->IN003->setValidator(CRegExpValidatorFactory::instance()->validator(QStringLiteral("[0-9]+")));
    MiscUtil::setImeMode(ui->IN003, 0);
    connect(ui->IN002, &QLineEdit::textChanged, this, &G30700Ctrl::IN002_textChanged);

    // The name read here decides below which of the two pre-fillings runs, if any.
    caller = currentScreenName();
    const bool domestic = isDomesticPackage();
    addMenu(QStringLiteral("MN100"), FunctionMenu);
    addSubmenu(QStringLiteral("MN101"), FunctionMenu, ItemClear);
    addSubmenu(QStringLiteral("MN102"), FunctionMenu, ItemDelete);
    addSubmenu(QStringLiteral("MN103"), FunctionMenu, ItemTranslate);
    addSubmenu(QStringLiteral("MN104"), FunctionMenu, ItemDiagram);
    addSubmenu(QStringLiteral("MN105"), FunctionMenu, ItemVehicle);
    addMenu(QStringLiteral("MN200"), BackMenu);
    addSubmenu(QStringLiteral("MN201"), BackMenu, ItemBack);
    addSubmenu(QStringLiteral("MN202"), BackMenu, ItemStart);
    addMenu(QStringLiteral("MN300"), PrintMenu);
    addSubmenu(QStringLiteral("MN302"), PrintMenu, ItemHardCopy);
    if (domestic) {
        addMenu(QStringLiteral("MN400"), KeyboardMenu);
        addSubmenu(QStringLiteral("MN401"), KeyboardMenu, ItemKeyboard);
    }
    addMenu(QStringLiteral("MN500"), HelpMenu);
    addSubmenu(QStringLiteral("MN501"), HelpMenu, ItemHelp);
    showMessage(kGuidance);
    t->setColumnLabels({tr("No"), tr("品名コード"), tr("品名"), tr("数量")});
    handler = createSpecialTableHandler(t, SpecialTableHandler::SingleSelection);
    handler->setInputColumn(ColQuantity, 3, CRegExpValidatorFactory::instance()->validator(QStringLiteral("[0-9][0-9]")),
                            QString());

    // A library failure ends the pre-filling; the rows made so far stay and
    // the screen is set up all the same.
    if (caller == QLatin1String("G40200"))
        prefillFromGroup();
    else if (caller == QLatin1String("G30400"))
        prefillFromDiagram();

    // filling marks changes made by the program: valueChanged and IN002_textChanged return at once
    // while it is set. Each place that sets it must reset it, or the clerk's own input would go
    // unchecked.
    filling = true;
    ui->IN001->clear();
    ui->IN002->clear();
    ui->IN003->clear();
    filling = false;
    handler->clearSelection();
    // The table signals are connected after the pre-filling, so building those rows does not run
    // valueChanged.
    connect(handler, &SpecialTableHandler::inputStart, this, &G30700Ctrl::tblInputstart);
    connect(handler, &SpecialTableHandler::inputDone, this, [this](int row, int col, const QString&) {
        valueChanged(row, col);
    });
    connect(t, &Table2::valueChanged, this, &G30700Ctrl::valueChanged);
    t->installEventFilter(this);
    // The buttons are watched so that eventFilter can close an open quantity editor when one of
    // them loses the focus.
    if (ButtonBar* bar = getButtonBar())
        for (int k = 1; k <= 12; ++k)
            if (QPushButton* b = bar->getButton(k))
                b->installEventFilter(this);
    for (QLineEdit* e : {ui->IN001, ui->IN002, ui->IN003})
        e->installEventFilter(this);
}

G30700Ctrl::~G30700Ctrl() = default;

// ---- pre-filling ---------------------------------------------------------------------------

void G30700Ctrl::prefillFromGroup()
{
    // Turns each handed-over code that the library knows into a typed row with quantity "01" and
    // the figure numbers of the first result. A failing call ends the loop without a message and
    // keeps the rows made before it.
    CommonData* data = CommonData::instance();
    const QString catalogue = data->catalogCodes.last();
    int i = 0;
    for (; i < data->handoverCodes.size() && typedRows.size() < MaxRows; ++i) {
        QEM_HinmeiCodeList found;
        const bool ok = QEM_GetHinmeiCodeList(catalogue, data->handoverCodes.at(i), found,
                                              data->catalogQualifiers.value(0), QString(), QString());
        if (noData() || !ok)
            return;
        // A code without a result gets no row, so that typed row k stays
        // table row k.
        if (found.isEmpty())
            continue;
        // value(i) gives an empty name when the list of names is shorter than the list of codes.
        LCG307001 r{data->handoverCodes.at(i), data->handoverNames.value(i), found.first().figNos,
                    QStringLiteral("01")};
        typedRows << r;
        ui->table1->setNumRows(typedRows.size());
        // The index in typedRows serves directly as the table row, because prefillFromDiagram does
        // not run for this caller and no diagram rows stand above.
        setRow(typedRows.size() - 1, r.code, r.name, r.quantity);
    }
    // Codes left over here mean that MaxRows stopped the loop, since a library failure has already
    // returned.
    if (i < data->handoverCodes.size())
        showMessage(QStringLiteral("ME307007"));
}

void G30700Ctrl::prefillFromDiagram()
{
    // Shows the diagram selection as the upper block of the table. Records with the same shown
    // code share one row, and diagramRowOf keeps the table row of each record, index by index with
    // diagramRows.
    CommonData* data = CommonData::instance();
    const QString catalogue = data->catalogCodes.last();
    const QString component = data->catalogQualifiers.value(0);
    // The loop completes figure numbers and names in this copy. It is written back to CommonData
    // at the end, even after a failure, so what was found need not be looked up again.
    QList<DiagramSelectionRow> copy = data->diagramSelection;
    QStringList shownCodes;
    int walked = 0;
    bool stopped = false;
    for (DiagramSelectionRow& rec : copy) {
        QString code = rec.reference;
        QString name = rec.name;
        // Records of a kind other than 3 are shown by their first five characters and a dash:
        // "9010510001" and "9010508002" both become "90105-" and so fall into one row.
        if (rec.kind != 3) {
            if (rec.figureNo.isEmpty()) {
                QList<QEM_FigNoInfoRec> figures;
                // The key is filled up with blanks to 12 characters; a reference of 10 characters
                // gets two. A longer one is not cut.
                const QString key = rec.reference.trimmed().leftJustified(12, QLatin1Char(' '));
                const bool ok = QEM_GetFigNoInfo(catalogue, key, figures, component);
                if (noData() || !ok) {
                    stopped = true;
                    break;
                }
                // The figure number is the four bytes from offset 18 of the first record; without
                // a record it stays empty.
                if (!figures.isEmpty())
                    rec.figureNo = QString::fromLatin1(figures.first().raw.mid(18, 4));
            }
            code = rec.reference.left(5) + QLatin1Char('-');
            name = tr("** Std Part");
        } else {
            if (rec.figureNo.isEmpty()) {
                QEM_HinmeiCodeList found;
                const bool ok = QEM_GetHinmeiCodeList(catalogue, rec.reference, found, component, QString(), QString());
                if (noData() || !ok) {
                    stopped = true;
                    break;
                }
                if (!found.isEmpty()) {
                    const QEM_HinmeiCodeRec& f = found.first();
                    if (!f.figNos.isEmpty())
                        rec.figureNo = QString::fromLatin1(f.figNos.first());
                    // The table shows the library's spelling of the code, while rec.reference
                    // stays as it was: that is what searchFigures and translate hand over.
                    code = f.hinmeiCode.trimmed();
                    rec.name = f.hinmei.trimmed();
                }
            }
            // A failed name lookup is no reason to stop; the row then simply has an empty name.
            if (rec.name.isEmpty()) {
                QString looked;
                if (QEM_GetHinmei(rec.reference, looked))
                    rec.name = looked.trimmed();
            }
            name = rec.name;
        }
        // A record counts once its lookups are through. The one that failed left the loop before
        // this line, so copy.mid(0, walked) below has exactly one entry in diagramRowOf for each
        // record.
        ++walked;
        // The position in shownCodes equals the table row, as both grow together. Codes A, B, A
        // give diagramRowOf 0, 1, 0 and diagramShown 2; the row of A shows the quantity of its
        // first record.
        const int shownAt = shownCodes.indexOf(code);
        if (shownAt >= 0) {
            diagramRowOf << shownAt;
            continue;
        }
        shownCodes << code;
        diagramRowOf << diagramShown;
        ui->table1->setNumRows(diagramShown + 1);
        setRow(diagramShown, code, name, QStringLiteral("%1").arg(rec.quantity, 2, 10, QLatin1Char('0')));
        ++diagramShown;
    }
    Q_UNUSED(stopped);
    diagramRows = copy.mid(0, walked);
    // diagramHeld counts records and diagramShown counts table rows, so the first can be the
    // larger one.
    diagramHeld = diagramRows.size();
    data->diagramSelection = copy;
    forceFocus(ui->IN001);
}

// ---- rows ----------------------------------------------------------------------------------

void G30700Ctrl::setRow(int row, const QString& code, const QString& name, const QString& quantity)
{
    Table2* t = ui->table1;
    // The number shown is one more than the row index, with three digits: row 0 shows "001".
    // renumber must use the same format.
    t->setItem(row, ColNo, new FormattedTableItem(t, QTableItem::WhenCurrent,
                                                   QStringLiteral("%1").arg(row + 1, 3, 10, QLatin1Char('0')),
                                                   Qt::AlignHCenter));
    t->setItem(row, ColCode, new FormattedTableItem(t, QTableItem::WhenCurrent, code, Qt::AlignLeft));
    t->setItem(row, ColName, new FormattedTableItem(t, QTableItem::WhenCurrent, name.left(NameBytes), Qt::AlignLeft));
    setQuantity(row, quantity);
}

void G30700Ctrl::setQuantity(int row, const QString& text)
{
    Table2* t = ui->table1;
    // With the table's signals blocked, writing a quantity does not call valueChanged, which
    // itself writes through this method.
    const QSignalBlocker blocker(t);
    if (QTableWidgetItem* item = t->item(row, ColQuantity))
        item->setText(text);
    else
        t->setItem(row, ColQuantity, new QTableItem(t, QTableItem::OnTyping, text));
}

void G30700Ctrl::renumber()
{
    // Needed after a row is removed, since the number is plain text in the cell and does not
    // follow the row's position.
    for (int r = 0; r < ui->table1->numRows(); ++r)
        ui->table1->setText(r, ColNo, QStringLiteral("%1").arg(r + 1, 3, 10, QLatin1Char('0')));
}

QString G30700Ctrl::quantityAt(int row) const
{
    // While the quantity of this row is being edited, the editor's text counts, because the cell
    // may still hold the old value. The checks read through here for that reason.
    if (handler && handler->currentEditor && ui->table1->currentRow() == row
        && ui->table1->currentColumn() == ColQuantity)
        return handler->currentEditor->text();
    return ui->table1->text(row, ColQuantity);
}

void G30700Ctrl::closeEditor()
{
    // Has to run before cells are read directly or rows are removed, so that no editor is still
    // open on them.
    if (handler)
        handler->endInput(true);
}

void G30700Ctrl::editQuantity(int row, const QString& text)
{
    // Sends the clerk back to a quantity that stopped a hand-over: message, selection, then an
    // open editor holding the given text. Callers return right after it, leaving the hand-over
    // undone.
    showMessage(QStringLiteral("ME307006"));
    handler->clearSelection();
    handler->selectRow(row);
    handler->startInput(row);
    // startInput may leave no editor open; then the message and the selected row are all the clerk
    // gets.
    if (handler->currentEditor) {
        handler->currentEditor->setMaxLength(2);
        handler->currentEditor->setText(text);
        handler->currentEditor->setFocus();
    }
}

// ---- checks --------------------------------------------------------------------------------

bool G30700Ctrl::isAcceptedCode(const QString& code)
{
    // Five characters or more pass; exactly four pass if the last is the one and only star. So
    // "12345" and "123*" are accepted, "1234" and "12**" are not.
    return code.size() > 4 || (code.size() == 4 && code.endsWith(QLatin1Char('*')) && code.count(QLatin1Char('*')) == 1);
}

bool G30700Ctrl::checkCodeInput() { return isAcceptedCode(ui->IN001->text()); }

bool G30700Ctrl::checkQuantityInput()
{
    const QString q = ui->IN003->text();
    // An empty quantity passes here, and exec puts "01" in its place. A single digit is padded in
    // the field, "5" becoming "05".
    if (q == QLatin1String("0") || q == QLatin1String("00"))
        return false;
    if (q.size() == 1) {
        filling = true;
        ui->IN003->setText(QLatin1Char('0') + q);
        filling = false;
    }
    return true;
}

bool G30700Ctrl::checkTableQuantities()
{
    // Stops at the first row whose quantity is not a number of 1 or more and makes that cell
    // current. A table without rows passes.
    Table2* t = ui->table1;
    for (int r = 0; r < t->numRows(); ++r) {
        bool ok = false;
        const int n = quantityAt(r).trimmed().toInt(&ok);
        if (!ok || n < 1) {
            t->setCurrentCell(r, ColQuantity);
            showMessage(QStringLiteral("ME307006"));
            return false;
        }
    }
    // Success replaces the message on show with the guidance, so a caller's own message has to be
    // set after this check.
    showMessage(kGuidance);
    return true;
}

void G30700Ctrl::valueChanged(int row, int col)
{
    Q_UNUSED(col);
    // Changes made by the program are ignored, and so is a row that no longer exists or a table
    // without a current row.
    if (filling || row < 0 || row >= ui->table1->numRows())
        return;
    bool ok = false;
    const int n = quantityAt(row).trimmed().toInt(&ok);
    if (ok && n >= 1) {
        // Editor and cell both get the padded text, "7" becoming "07". filling is set around this
        // because changing either one could lead back into this method.
        const QString two = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        filling = true;
        if (handler->currentEditor && ui->table1->currentRow() == row)
            handler->currentEditor->setText(two);
        setQuantity(row, two);
        filling = false;
        errorRow = -1;
        return;
    }
    showMessage(QStringLiteral("ME307006"));
    filling = true;
    if (handler->currentEditor && ui->table1->currentRow() == row)
        handler->currentEditor->clear();
    setQuantity(row, QString());
    filling = false;
    // The row is noted just while Up or Down is being handled; eventFilter reads errorRow to
    // decide whether the key may go on.
    errorRow = navigating ? row : -1;
}

// ---- the search ----------------------------------------------------------------------------

void G30700Ctrl::exec()
{
    // Checks the input fields, fills the hand-over lists with one entry and opens the list of part
    // names. A typed code takes precedence: the name is then handed over as empty.
    showMessage(kGuidance);
    const QString code = ui->IN001->text();
    const QString name = ui->IN002->text();
    const QString quantity = ui->IN003->text();
    handler->clearSelection();
    CommonData* data = CommonData::instance();
    if (code.isEmpty() && name.isEmpty()) {
        showMessage(QStringLiteral("ME307002"));
        ui->IN001->setFocus();
        return;
    }
    if (code.isEmpty()) {
        emptyHandOver();
        // The three lists belong together by index, so a search by name still gets an empty code
        // and a quantity.
        data->handoverCodes << QString();
        data->handoverNames << name.toUpper();
        data->handoverQuantities << QStringLiteral("01");
    } else {
        if (!checkCodeInput()) {
            showMessage(QStringLiteral("ME307005"));
            ui->IN001->setFocus();
            ui->IN001->selectAll();
            return;
        }
        if (!checkQuantityInput()) {
            showMessage(QStringLiteral("ME307006"));
            ui->IN003->setFocus();
            ui->IN003->selectAll();
            return;
        }
        // The lists are emptied only now, after the checks, so rejected input leaves the earlier
        // hand-over as it was.
        emptyHandOver();
        data->handoverCodes << code.toUpper();
        data->handoverNames << QString();
        data->handoverQuantities << (quantity.isEmpty() ? QStringLiteral("01") : quantity.toUpper());
    }
    if (!code.isEmpty() || ui->table1->numRows() > 0)
        closeEditor();
    // Pending events are handled, for at most 800 ms, before the cells are read.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 800);
    // The table's quantities go back into typedRows, because addPickedRows later rewrites the
    // typed rows from there and would otherwise undo the clerk's changes. An empty cell becomes
    // "01"; other unusable text leaves the stored quantity.
    for (int k = 0; k < typedRows.size(); ++k) {
        const QString q = ui->table1->text(typedRow(k), ColQuantity).trimmed();
        bool ok = false;
        const int n = q.toInt(&ok);
        if (ok && n >= 1)
            typedRows[k].quantity = q;
        else if (q.isEmpty())
            typedRows[k].quantity = QStringLiteral("01");
    }
    if (!code.isEmpty())
        ui->IN001->setFocus();
    openKmainScreen(this, QStringLiteral("G30710"), 0, 2);
}

void G30700Ctrl::emptyHandOver()
{
    // screenRestored takes empty code and name lists as the sign that the list was left without a
    // choice. The picked names go too, so that an earlier choice is not added again.
    CommonData* data = CommonData::instance();
    data->pickedPartNames.clear();
    data->handoverCodes.clear();
    data->handoverNames.clear();
    data->handoverQuantities.clear();
}

void G30700Ctrl::screenRestored(QString from)
{
    Table2* t = ui->table1;
    if (t->numRows() > 0) {
        const int row = qMax(0, t->currentRow());
        // Going through the code column makes the step to the quantity a real change of the
        // current cell, even if the quantity was current before.
        t->setCurrentCell(row, ColCode);
        t->setCurrentCell(row, ColQuantity);
    }
    // Picks are taken over just on the way back from G30710; from another screen the focus is all
    // that is set.
    if (from != QLatin1String("G30710")) {
        ui->IN001->setFocus();
        return;
    }
    showMessage(kGuidance);
    CommonData* data = CommonData::instance();
    const QString code = ui->IN001->text();
    const QString name = ui->IN002->text();
    if (data->handoverCodes.isEmpty() && data->handoverNames.isEmpty()) {
        // The list was left with Esc.
        if (!code.isEmpty()) {
            ui->IN001->setFocus();
            return;
        }
        if (!name.isEmpty()) {
            ui->IN002->setFocus();
            return;
        }
    }
    if (code.isEmpty() && name.isEmpty()) {
        showMessage(QStringLiteral("ME307002"));
        ui->IN001->setFocus();
        return;
    }
    if (code.isEmpty()) {
        ui->IN002->setFocus();
    } else {
        ui->IN001->setFocus();
        if (!checkCodeInput()) {
            showMessage(QStringLiteral("ME307005"));
            return;
        }
    }
    // The list came back with hand-over data but without a pick: the message is shown and the
    // inputs keep their text for another try.
    if (data->pickedPartNames.isEmpty()) {
        showMessage(QStringLiteral("ME307001"));
        handler->clearSelection();
        return;
    }
    addPickedRows();
    filling = true;
    ui->IN001->clear();
    ui->IN002->clear();
    ui->IN003->clear();
    filling = false;
}

void G30700Ctrl::addPickedRows()
{
    CommonData* data = CommonData::instance();
    // Diagram records use up part of the limit: with 4 of them held, 995 typed rows fit.
    const int room = MaxRows - diagramHeld;
    Table2* t = ui->table1;
    t->setHighlightCurrentLine(false);
    bool limit = false;
    for (const LCG307001& picked : data->pickedPartNames) {
        const QString code = picked.code.trimmed();
        bool known = false;
        // A pick is skipped if its code is already there, either as a diagram record of kind 3 or
        // as a typed row. Rows added earlier in this loop count too, so a code picked twice gives
        // one row.
        for (const DiagramSelectionRow& d : diagramRows)
            known = known || (d.kind == 3 && d.reference.trimmed() == code);
        for (const LCG307001& r : typedRows)
            known = known || r.code.trimmed() == code;
        if (known)
            continue;
        // The limit is tested after the search for duplicates, so a known code never causes the
        // limit message.
        if (typedRows.size() >= room) {
            limit = true;
            break;
        }
        LCG307001 row = picked;
        row.code = code;
        typedRows << row;
    }
    // The whole typed block is written anew below the diagram rows. With 2 diagram rows and 3
    // typed ones the table has 5 rows, and the first typed one is table row 2.
    t->setNumRows(diagramShown + typedRows.size());
    for (int k = 0; k < typedRows.size(); ++k) {
        LCG307001& r = typedRows[k];
        if (r.quantity.isEmpty())
            r.quantity = QStringLiteral("01");
        setRow(typedRow(k), r.code.trimmed(), r.name.trimmed(), twoDigits(r.quantity));
    }
    handler->clearSelection();
    t->setHighlightCurrentLine(true);
    // Stepping over the row above makes the move to the last row a change of the current cell in
    // either case.
    if (t->numRows() > 1)
        t->setCurrentCell(t->numRows() - 2, ColQuantity);
    if (t->numRows() > 0)
        t->setCurrentCell(t->numRows() - 1, ColQuantity);
    if (limit) {
        showMessage(QStringLiteral("ME307007"));
        ui->IN001->setFocus();
    }
}

// ---- hand-overs ----------------------------------------------------------------------------

bool G30700Ctrl::groupDataPresent()
{
    // An empty file path for the first catalogue code and its qualifier is taken to mean that
    // there is no group data. The message is shown here, so callers just stop.
    CommonData* data = CommonData::instance();
    QString path;
    file_settings_getmstfilename(&path, QStringLiteral("F041"), data->catalogCodes.value(0),
                                 data->catalogQualifiers.value(0));
    if (path.isEmpty()) {
        // Say why nothing is handed on.
        showMessage(QStringLiteral("ME307008"));
        return false;
    }
    return true;
}

void G30700Ctrl::searchFigures()
{
    // Checks the quantities, gathers the figures and codes of both blocks and opens G30400 with
    // them. The first bad quantity opens its editor and ends the method before the hand-over lists
    // are touched.
    closeEditor();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 800);
    Table2* t = ui->table1;
    for (int r = 0; r < diagramRows.size(); ++r) {
        const int row = diagramRowOf.value(r);
        bool ok = false;
        const int n = t->text(row, ColQuantity).trimmed().toInt(&ok);
        if (!ok || n < 1) {
            editQuantity(row, QStringLiteral("00"));
            return;
        }
        // Records that share a table row all get that row's quantity, whatever each one held
        // before.
        diagramRows[r].quantity = n;
    }
    for (int k = 0; k < typedRows.size(); ++k) {
        const QString q = t->text(typedRow(k), ColQuantity);
        if (isZeroOrEmpty(q)) {
            editQuantity(typedRow(k), q);
            return;
        }
        if (q.size() == 1)
            setQuantity(typedRow(k), QLatin1Char('0') + q);
    }
    // The typed rows grouped by figure, in the order the figures appear.
    QStringList figures;
    // groups runs parallel to figures. If A has figures 1101 and 1102 and B has 1101, figures is
    // 1101, 1102 and the groups are (A, B) and (A). A typed row without figures gets into no group
    // and is not handed over.
    QList<QList<QPair<QString, QString>>> groups;
    for (int k = 0; k < typedRows.size(); ++k) {
        for (const QByteArray& f : typedRows.at(k).figures) {
            const QString figure = QString::fromLatin1(f);
            int g = figures.indexOf(figure);
            if (g < 0) {
                figures << figure;
                groups.append(QList<QPair<QString, QString>>());
                g = figures.size() - 1;
            }
            groups[g].append(qMakePair(t->text(typedRow(k), ColCode), t->text(typedRow(k), ColQuantity)));
        }
    }
    CommonData* data = CommonData::instance();
    data->diagramFigures.clear();
    data->handoverCodes.clear();
    data->handoverQuantities.clear();
    data->handoverNames.clear();
    // Diagram records come first, and a code already in the list is not entered again, so the
    // first quantity found for it stays.
    for (const DiagramSelectionRow& d : diagramRows) {
        if (!data->handoverCodes.contains(d.reference)) {
            data->handoverCodes << d.reference;
            data->handoverQuantities << QStringLiteral("%1").arg(d.quantity, 2, 10, QLatin1Char('0'));
        }
        if (!d.figureNo.isEmpty() && !data->diagramFigures.contains(d.figureNo))
            data->diagramFigures << d.figureNo;
    }
    for (int g = 0; g < figures.size(); ++g) {
        if (!data->diagramFigures.contains(figures.at(g)))
            data->diagramFigures << figures.at(g);
        for (const auto& pair : groups.at(g)) {
            // A code with several figures stands in several groups but is handed over once; in the
            // example above the second A is skipped here.
            if (data->handoverCodes.contains(pair.first))
                continue;
            data->handoverCodes << pair.first;
            data->handoverQuantities << pair.second;
        }
    }
    // The message comes after the lists were filled; without a figure there is nothing for G30400
    // to open.
    if (data->diagramFigures.isEmpty()) {
        showMessage(QStringLiteral("ME307003"));
        return;
    }
    deleteScreen(QStringLiteral("G30400"));
    openKmainScreen(this, QStringLiteral("G30400"), 1, 0);
}

void G30700Ctrl::translate()
{
    // The quantity being typed counts.
    closeEditor();
    Table2* t = ui->table1;
    // Here the check covers both blocks in table order, and single digits are padded in the cells
    // so that two digits are handed over.
    for (int r = 0; r < t->numRows(); ++r) {
        const QString q = t->text(r, ColQuantity);
        if (isZeroOrEmpty(q)) {
            editQuantity(r, q);
            return;
        }
        if (q.size() == 1)
            setQuantity(r, QLatin1Char('0') + q);
    }
    CommonData* data = CommonData::instance();
    data->handoverCodes.clear();
    data->handoverQuantities.clear();
    data->handoverNames.clear();
    // Unlike in searchFigures, codes are not merged: two records sharing a row that shows "03"
    // give two entries, each with "03".
    for (int r = 0; r < diagramRows.size(); ++r) {
        data->handoverCodes << diagramRows.at(r).reference;
        data->handoverQuantities << t->text(diagramRowOf.value(r), ColQuantity);
    }
    for (int k = 0; k < typedRows.size(); ++k) {
        data->handoverCodes << typedRows.at(k).code;
        data->handoverQuantities << t->text(typedRow(k), ColQuantity);
    }
    if (groupDataPresent())
        openKmainScreen(this, QStringLiteral("G50100"), 1, 0);
}

// ---- keys ----------------------------------------------------------------------------------

void G30700Ctrl::clearAll()
{
    filling = true;
    ui->IN001->clear();
    ui->IN002->clear();
    ui->IN003->clear();
    filling = false;
    // The editor is closed while its row still exists; the rows are taken away after that.
    closeEditor();
    handler->clearSelection();
    ui->table1->setNumRows(0);
    ui->IN001->setFocus();
    // These members describe the same table rows and must be reset together, or typed rows added
    // later would be placed below diagram rows that are gone.
    typedRows.clear();
    diagramRows.clear();
    diagramRowOf.clear();
    diagramShown = 0;
    diagramHeld = 0;
}

void G30700Ctrl::deleteRow()
{
    // While deleting is set, eventFilter ignores focus changes, so no editor is opened or closed
    // through them while rows are being removed.
    deleting = true;
    showMessage(kGuidance);
    closeEditor();
    Table2* t = ui->table1;
    if (t->numRows() == 0) {
        showMessage(QStringLiteral("ME307003"));
    } else if (t->numSelectedRows() == 0 || handler->selectedRows.isEmpty()) {
        showMessage(QStringLiteral("ME307004"));
    } else {
        // Sorting a copy leaves the handler's own list in its order; the topmost selected row is
        // the one deleted.
        QList<int> rows = handler->selectedRows;
        std::sort(rows.begin(), rows.end());
        const int row = rows.first();
        handler->unselectRow(row);
        t->removeRow(row);
        if (row < diagramShown) {
            // Every record shown in the row goes with it.
            for (int r = diagramRowOf.size() - 1; r >= 0; --r) {
                // Going from the end keeps the indexes still to come valid after removeAt.
                // Deleting row 0 with diagramRowOf 0, 1, 0, 2 removes two records, moves the
                // others up and leaves 0, 1.
                if (diagramRowOf.at(r) == row) {
                    diagramRowOf.removeAt(r);
                    diagramRows.removeAt(r);
                } else if (diagramRowOf.at(r) > row) {
                    --diagramRowOf[r];
                }
            }
            // One table row is gone, but perhaps several records, so diagramHeld is taken from the
            // list instead of being counted down.
            --diagramShown;
            diagramHeld = diagramRows.size();
        } else if (row - diagramShown < typedRows.size()) {
            // Typed rows start at diagramShown: with 2 diagram rows, table row 3 is entry 1 of
            // typedRows.
            typedRows.removeAt(row - diagramShown);
        }
        renumber();
    }
    // The flag is reset before the focus moves, so that the table's FocusIn can open the editor on
    // the current row again.
    deleting = false;
    if (t->numRows() > 0)
        t->setFocus();
    else
        ui->IN001->setFocus();
}

void G30700Ctrl::goHome()
{
    emptyHandOver();
    typedRows.clear();
    gotoStartScreen();
}

void G30700Ctrl::fkeyEvent(int key)
{
    // An invalid quantity holds back each F-key, clearing and deleting included, until it is
    // corrected.
    if (!checkTableQuantities())
        return;
    showMessage(kGuidance);
    switch (key) {
    case 1:
        clearAll();
        break;
    case 2:
        deleteRow();
        break;
    case 10:
        // An empty table is refused here, before translate or searchFigures would open another
        // screen or look for group data.
        if (typedRows.isEmpty() && diagramHeld == 0)
            showMessage(QStringLiteral("ME307003"));
        else
            translate();
        break;
    case 12:
        if (typedRows.isEmpty() && diagramHeld == 0)
            showMessage(QStringLiteral("ME307003"));
        else if (groupDataPresent())
            searchFigures();
        break;
    default:
        break;
    }
}

void G30700Ctrl::menuEvent(int itemId)
{
    showMessage(kGuidance);
    // Going back and going to the start are let through, so a bad quantity cannot keep the clerk
    // on the screen.
    if (itemId != ItemBack && itemId != ItemStart && !checkTableQuantities())
        return;
    switch (itemId) {
    case ItemClear:
        // The menu items with an F-key go through fkeyEvent, which keeps the checks and messages
        // the same for both ways.
        fkeyEvent(1);
        break;
    case ItemDelete:
        fkeyEvent(2);
        break;
    case ItemTranslate:
        fkeyEvent(10);
        break;
    case ItemDiagram:
        fkeyEvent(12);
        break;
    case ItemVehicle:
        openKmainScreen(this, QStringLiteral("G80200"), 0, 0);
        break;
    case ItemBack:
        escapePressed();
        break;
    case ItemStart:
        goHome();
        break;
    case ItemHardCopy:
        runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 3"), ProgramRequest::StartAndGoOn));
        break;
    case ItemKeyboard:
        showSoftKeyboard(ui->IN002, 0);
        ui->IN002->setFocus();
        break;
    case ItemHelp:
        openKmainScreen(this, QStringLiteral("G80400"), 0, 0);
        break;
    default:
        break;
    }
}

void G30700Ctrl::escapePressed()
{
    // Nothing collected here is left in the hand-over lists for the next screen to read.
    emptyHandOver();
    typedRows.clear();
    if (CommonData::instance()->routePartNameSearch)
        deleteScreen(QStringLiteral("G30400"));
    prevscreen(0);
}

void G30700Ctrl::homePressed() { goHome(); }

void G30700Ctrl::enterPressed()
{
    // The focus is noted first, because the checks below can change the current cell.
    QWidget* focus = QApplication::focusWidget();
    const bool input = focus == ui->IN001 || focus == ui->IN002 || focus == ui->IN003 || focus == ui->BT001;
    // The current row is settled before the check: "7" becomes "07", and an unusable quantity is
    // emptied, which makes the check fail.
    if (ui->table1->numRows() > 0)
        valueChanged(qMax(0, ui->table1->currentRow()), ColQuantity);
    // The check runs wherever the focus is, so Enter in the table still brings up its message; the
    // search starts just from the input fields or the button.
    if (checkTableQuantities() && input)
        exec();
}

void G30700Ctrl::buttonClicked(QPushButton& button)
{
    if (&button != ui->BT001)
        return;
    showMessage(kGuidance);
    exec();
}

// The answer is not needed: a click elsewhere in the table takes the clerk back to the first row
// with a bad quantity.
void G30700Ctrl::tableClicked(QTable&, int, int, int, const QPoint&) { checkTableQuantities(); }

void G30700Ctrl::tblInputstart(QLineEdit* editor)
{
    // Lets eventFilter see Up, Down and Backtab typed in the table's editor. Qt keeps a filter
    // object once per watched object, so a repeated call does no harm.
    if (editor)
        editor->installEventFilter(this);
}

void G30700Ctrl::forceFocus(QWidget* widget)
{
    // The focus is set 400 ms later, when the constructor that asks for it has long returned.
    // There is one target: a second call within that time replaces the first.
    focusTarget = widget;
    QTimer::singleShot(400, this, &G30700Ctrl::forceFocusTimeout);
}

void G30700Ctrl::forceFocusTimeout()
{
    closeEditor();
    if (focusTarget)
        focusTarget->setFocus();
    focusTarget = nullptr;
}

void G30700Ctrl::IN002_textChanged(const QString& text)
{
    if (filling)
        return;
    if (kaldor::byteWidth(text) <= NameBytes)
        return;
    // Characters can differ in byte width, so the name is cut one at a time from the end until it
    // fits. setText puts the cursor at the end, so its old place is restored, or the new end if
    // that comes earlier.
    const int pos = ui->IN002->cursorPosition();
    QString cut = text;
    while (kaldor::byteWidth(cut) > NameBytes)
        cut.chop(1);
    filling = true;
    ui->IN002->setText(cut);
    filling = false;
    ui->IN002->setCursorPosition(qMin(pos, int(cut.size())));
}

bool G30700Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    if (!ui)
        return WindowBaseController::eventFilter(watched, event);
    Table2* t = ui->table1;
    // A line edit that is not one of the form's three inputs is taken to be the quantity editor of
    // the table.
    auto* edit = qobject_cast<QLineEdit*>(watched);
    const bool ownInput = watched == ui->IN001 || watched == ui->IN002 || watched == ui->IN003;
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        // Tab and Backtab join the button and the table: Tab on the button enters at the first
        // row, Backtab in the quantity editor returns to the button.
        if (watched == ui->BT001 && ke->key() == Qt::Key_Tab && t->numRows() > 0) {
            t->setCurrentCell(0, 0);
            t->setFocus();
            return true;
        }
        if (edit && !ownInput && ke->key() == Qt::Key_Backtab) {
            ui->BT001->setFocus();
            return true;
        }
        if (edit && (ke->key() == Qt::Key_Up || ke->key() == Qt::Key_Down)) {
            // valueChanged sets errorRow just while navigating is true. If the current row's
            // quantity is bad, the key is swallowed and the clerk stays on that row; otherwise the
            // key goes on as usual.
            navigating = true;
            errorRow = -1;
            if (t->numRows() > 0)
                valueChanged(qMax(0, t->currentRow()), ColQuantity);
            navigating = false;
            if (errorRow != -1)
                return true;
            showMessage(kGuidance);
        }
    } else if (!deleting && event->type() == QEvent::FocusIn && watched == t) {
        // Entering the table opens the quantity editor on the current row, or on the first if none
        // is current, unless an editor is open already.
        t->setHighlightCurrentLine(true);
        if (t->numRows() > 0 && !handler->currentEditor)
            handler->startInput(qMax(0, t->currentRow()));
    } else if (!deleting && event->type() == QEvent::FocusOut && watched != t && (ownInput || !edit)) {
        // Reached when an input field or a button loses the focus. The table and its own editor
        // are left out, since moving between them must not end the input.
        t->setHighlightCurrentLine(false);
        if (t->numRows() > 0)
            closeEditor();
    }
    return WindowBaseController::eventFilter(watched, event);
}
