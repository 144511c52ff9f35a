// The exploded-diagram screen: the part list and the list of the selected
// parts, and the quantities in them.
#include "G30400Ctrl.h"
#include "G30400Shared.h"

#include "G30400.h"

#include "SpecialTableHandler.h"
#include "Table2.h"

#include "HinbanInfoSearch.h"
#include "MiscUtil.h"

#include "qem_src2.h"

#include <QCoreApplication>
#include <QLineEdit>

using namespace g30400;

namespace {

// Looks the text up under the fixed context "G30400Ctrl". The context, the text and the
// disambiguation comment must all match the translation entry, or the source text comes back
// untranslated.
QString tr30400(const char* text, const char* comment = nullptr)
{
    return QCoreApplication::translate("G30400Ctrl", text, comment);
}

} // namespace

// ============================================================ the part list and the selected list

bool G30400Ctrl::listShown() const { return ui && ui->widgetStack1->isVisibleTo(ui); }

// Mode 0 works on the part list, any other mode on the list of the selected parts. Both keep the
// quantity in column 1, so the quantity methods can take either table.
Table2* G30400Ctrl::listTable() const { return listMode == 0 ? ui->table1 : ui->table3; }

// rowKeys runs parallel to the rows of table1. The key has to come from here, as column 0 may show
// a dashed number or a figure label instead. A row out of range gives an empty key.
QString G30400Ctrl::rowKey(int row) const { return rowKeys.value(row); }

// Gives -1 when the key has no row in the part list. The selection methods take that as a part
// they must record without touching a row.
int G30400Ctrl::rowOfKey(const QString& key) const { return int(rowKeys.indexOf(key)); }

void G30400Ctrl::refillList()
{
    if (listMode == 0)
        fillPartTable();
    else
        fillSelectedTable(true);
}

void G30400Ctrl::setTableHighlight(bool on) { listTable()->setHighlightCurrentLine(on); }

void G30400Ctrl::fillPartTable()
{
    if (!ui || !book)
        return;
    Table2* t = ui->table1;
    SpecialTableHandler* h = getSpecialTableHandler(t);
    // While the selected list is shown, the part list and its rowKeys stay as they are and only
    // the focus moves.
    if (listMode == 1) {
        if (ui->table3->numRows() > 0)
            ui->table3->setFocus();
        return;
    }
    // While busy is set, tableLineSelection returns at once, so clearing the rows does not take
    // the parts out of the selection.
    busy = true;
    if (h)
        h->clearSelection();
    busy = false;
    t->setHighlightCurrentLine(false);
    t->setNumRows(0);
    // The selected rows are kept as text between "@" marks: rows 2 and 5 give "@2@5@". The marks
    // on both sides keep a search for row 2 from hitting row 12.
    selectedRows = QStringLiteral("@");
    filterMode = book->GetLevel();
    rowKeys.clear();
    refFigureKeys.clear();
    SVGPage* page = book->GetPage(book->HasHitIndex() ? 0 : currentPage);
    const SVGItem* item = page ? page->GetSVG(page->GetCurrentSVG()) : nullptr;
    if (item) {
        fillingRow = true;
        // Room is made for every key first. Skipped keys take no row, so the table is cut to the
        // filled rows after the loop. Since row and rowKeys grow together, a row number is also
        // the index of its key.
        t->setNumRows(int(item->keys().size()));
        int row = 0;
        for (const QString& key : item->keys()) {
            SVGElement* e = book->FindElement(key);
            if (!e || e->kind() == SVGElement::Note)
                continue;
            const int kind = e->kind();
            if (kind != SVGElement::PartNameCode && kind != SVGElement::StandardPart && kind != SVGElement::FigureReference)
                continue;
            for (int c = 0; c < 4; ++c)
                t->setItem(row, c, new QTableWidgetItem);
            t->setText(row, 0, key);
            // Attribute 1 of an element holds its quantity, which storeQuantities writes back, so
            // a refill shows the last stored value. A figure reference has none.
            t->setText(row, 1, kind == SVGElement::FigureReference ? QString() : e->attr(1));
            t->setRowHeight(row, rowHeight);
            rowKeys << key;
            if (kind == SVGElement::FigureReference) {
                t->setRowReadOnly(row, true);
                refFigureKeys << key;
                t->setText(row, 0, figureLabel(key));
                t->setText(row, 2, tr30400("** Refer Fig", "G30400"));
            } else if (kind == SVGElement::StandardPart) {
                // A standard part: its number with the dashes.
                t->setRowReadOnly(row, false);
                t->setText(row, 0, dashed(key));
                t->setText(row, 2, tr30400("** Std Part", "G30400"));
            } else {
                // A part-name code: its name, and with the vehicle-feature
                // filter the part numbers valid for it.
                t->setRowReadOnly(row, false);
                QString name = e->attr(2);
                // The name is looked up once and kept in attribute 2. Later fills and
                // addSelectedElement read it from there.
                if (name.isEmpty()) {
                    QEM_GetHinmei(key, name);
                    name = name.simplified();
                    e->setAttr(2, name);
                }
                t->setText(row, 2, name);
                if (filterMode == 3) {
                    QStringList numbers;
                    // Attributes 3 to 22 are the slots for part numbers, and blank ones are passed
                    // over. Each number gets its own line in the cell, so three numbers make the
                    // row three times rowHeight high.
                    for (int a = 3; a < 3 + 20; ++a)
                        if (!e->attr(a).trimmed().isEmpty())
                            numbers << dashed(e->attr(a).trimmed());
                    if (!numbers.isEmpty()) {
                        t->setText(row, 3, numbers.join(QLatin1Char('\n')));
                        t->setRowHeight(row, rowHeight * int(numbers.size()));
                    }
                }
            }
            // The book's selection outlives the refill, so the rows of selected parts are marked
            // again. busy keeps this from adding the parts to the screen's selection a second
            // time.
            if (kind != SVGElement::FigureReference && book->GetSelectionMap().count(key)) {
                busy = true;
                // In view-only mode the row is enabled just for the selectRow call and is left
                // disabled afterwards.
                if (viewOnly && h)
                    h->setRowEnabled(row, true);
                if (h)
                    h->selectRow(row);
                if (viewOnly && h)
                    h->setRowEnabled(row, false);
                busy = false;
                selectedRows += QString::number(row) + QLatin1Char('@');
            }
            ++row;
        }
        t->setNumRows(row);
        fillingRow = false;
    }
    MiscUtil::enableIfRows(t);
    // This comes after enableIfRows, so a hidden list ends up disabled even when it has rows.
    if (!listShown())
        t->setEnabled(false);
    if (listShown() && t->numRows() > 0)
        t->setFocus();
    else
        focusFirstSelectedThumbnail();
    t->setHighlightCurrentLine(true);
}

void G30400Ctrl::fillSelectedTable(bool)
{
    Table2* t = ui->table3;
    // As long as this is false, quantityEdited ignores table3, so the cells written below are not
    // taken for quantities typed by the clerk.
    table3EditOK = false;
    t->setHighlightCurrentLine(false);
    t->setNumRows(0);
    t->setNumRows(int(selection.size()));
    // Row i shows record i of the selection. storeQuantities relies on this order when it writes
    // the quantities back by row number.
    for (int row = 0; row < selection.size(); ++row) {
        const SelectedElement& e = selection.at(row);
        t->setItem(row, 0, new QTableWidgetItem);
        t->setItem(row, 1, new QTableWidgetItem);
        t->setText(row, 0, e.kind == SVGElement::StandardPart ? dashed(e.key) : e.key);
        // A quantity of 0 is shown blank, and checkQuantities then refuses the row.
        t->setText(row, 1, e.quantity > 0 ? twoDigits(e.quantity) : QString());
        t->setRowHeight(row, rowHeight);
    }
    t->setHighlightCurrentLine(true);
    if (!selection.isEmpty()) {
        if (listShown()) {
            t->setEnabled(true);
            t->setFocus();
        }
        // New parts are appended to the selection, so the last row is the latest pick, and its
        // quantity cell becomes the current one.
        t->setCurrentCell(int(selection.size()) - 1, 1);
    } else {
        focusFirstSelectedThumbnail();
    }
    checkQuantities(false);
    table3EditOK = true;
}

void G30400Ctrl::tableClicked(QTable& table, int row, int, int, const QPoint&)
{
    if (&table != ui->table1 || !ui->table1->hasFocus())
        return;
    // Just the rows of figure references react to a click here, by opening the figure they name.
    const QString key = rowKey(row);
    if (refFigureKeys.contains(key))
        openReference(key);
}

void G30400Ctrl::tableDoubleClicked(QTable& table, int row, int col, int button, const QPoint& pos)
{
    tableClicked(table, row, col, button, pos);
}

// ============================================================ quantities

QString G30400Ctrl::quantityText(Table2* table, int row) const
{
    SpecialTableHandler* h = getSpecialTableHandler(table);
    // During editing the typed text is in the editor and not yet in the cell, so the editor counts
    // for the current row.
    if (h && h->editing && h->currentEditor && table->currentRow() == row)
        return h->currentEditor->text();
    return table->text(row, 1);
}

void G30400Ctrl::setQuantity(Table2* table, int row, const QString& text)
{
    if (row < 0 || row >= table->numRows())
        return;
    SpecialTableHandler* h = getSpecialTableHandler(table);
    // The open editor is changed as well as the cell, because on closing it would write its old
    // text over the new one.
    if (h && h->editing && h->currentEditor && table->currentRow() == row)
        h->currentEditor->setText(text);
    table->setText(row, 1, text);
}

bool G30400Ctrl::takeQuantityByKey(Table2* table, int row)
{
    // The result comes back through errorRow. For table1, quantityEdited sets it only when
    // fromKeyFlag is on; for table3 a refused quantity sets it in either case.
    fromKeyFlag = true;
    errorRow = -1;
    quantityEdited(table, row, false);
    fromKeyFlag = false;
    return errorRow == -1;
}

void G30400Ctrl::quantityEdited(Table2* table, int row, bool fromEnter)
{
    // A positive quantity is written back in two digits. A zero one is refused in table3 and on a
    // selected row of table1, but on an unselected row it normally falls back to "01".
    const int n = quantityValue(quantityText(table, row));
    if (table == ui->table3) {
        if (!table3EditOK)
            return;
        if (n > 0) {
            setQuantity(table, row, twoDigits(n));
            showMessage(QStringLiteral("MG304000"));
            errorRow = -1;
        } else {
            showMessage(QStringLiteral("ME304003"));
            setQuantity(table, row, QString());
            errorRow = row;
        }
        return;
    }
    SpecialTableHandler* h = getSpecialTableHandler(table);
    if (n > 0) {
        if (!viewOnly)
            showMessage(QStringLiteral("MG304000"));
        setQuantity(table, row, twoDigits(n));
        errorRow = -1;
    } else if (h && h->isSelected(row)) {
        showMessage(QStringLiteral("ME304003"));
        setQuantity(table, row, QString());
        if (fromKeyFlag)
            errorRow = row;
    } else {
        // After Enter the clerk gets the message even on an unselected row. errorRow still stays
        // -1, as such a row hands nothing over.
        if (fromEnter) {
            showMessage(QStringLiteral("ME304003"));
            setQuantity(table, row, QString());
        } else {
            setQuantity(table, row, QStringLiteral("01"));
        }
        errorRow = -1;
    }
}

void G30400Ctrl::valueChanged(int row, int col)
{
    auto* table = qobject_cast<Table2*>(sender());
    // Works only as a slot, since sender() tells which table changed. Columns other than 1 carry
    // no quantity.
    if (!table || col != 1 || row < 0)
        return;
    quantityEdited(table, row, inValueChange);
}

void G30400Ctrl::changeSuryo1(int row, int col, const QString text) { changeQuantity(ui->table1, row, col, text); }

void G30400Ctrl::changeSuryo2(int row, int col, const QString text) { changeQuantity(ui->table3, row, col, text); }

// A quantity typed into the list: two digits, or blank with "ME304003"
// when it is 0.
void G30400Ctrl::changeQuantity(Table2* table, int row, int col, const QString& text)
{
    if (col != 1 || row < 0 || row >= table->numRows())
        return;
    // Pads and then keeps the last two characters: "5" becomes "005" and then "05", while "123"
    // becomes "00123" and then "23".
    QString q = (QStringLiteral("00") + text.trimmed()).right(2);
    if (q.toInt() == 0) {
        showMessage(QStringLiteral("ME304003"));
        q.clear();
    } else if (!viewOnly) {
        showMessage(QStringLiteral("MG304000"));
    }
    // The editor writes its text into the cell as it closes.
    if (SpecialTableHandler* h = getSpecialTableHandler(table))
        if (h->currentEditor)
            h->currentEditor->setText(q);
    table->setText(row, 1, q);
}

void G30400Ctrl::tblInputstart(QLineEdit* editor)
{
    // Lets this screen's eventFilter see the editor's events before the editor does.
    if (editor)
        editor->installEventFilter(this);
}

void G30400Ctrl::stepQuantity(int step)
{
    Table2* t = listTable();
    const int row = t->currentRow();
    if (row < 0)
        return;
    // The step starts from the text in an open editor, if there is one. A result outside 1 to 99
    // is dropped, so 99 plus 1 leaves 99.
    const int n = quantityValue(quantityText(t, row)) + step;
    if (n >= 1 && n <= 99)
        setQuantity(t, row, twoDigits(n));
}

// The open quantity editor is closed and its row checked; false when a
// quantity was refused.
bool G30400Ctrl::commitInput()
{
    if (!ui)
        return false;
    Table2* t = listTable();
    SpecialTableHandler* h = getSpecialTableHandler(t);
    if (h && h->editing) {
        // The row is read before the editor closes, so the check concerns the row that was edited
        // even if closing moves the current cell.
        const int row = t->currentRow();
        h->endInput(true);
        if (row >= 0 && !takeQuantityByKey(t, row))
            return false;
    }
    return checkQuantities(true);
}

// The quantities of the selected rows go to their elements and records.
void G30400Ctrl::takeOverTables() { storeQuantities(); }

bool G30400Ctrl::checkQuantities(bool quiet)
{
    // A hidden list is not checked and counts as correct.
    if (!listShown())
        return true;
    if (listMode == 0) {
        SpecialTableHandler* h = getSpecialTableHandler(ui->table1);
        for (int row = 0; row < ui->table1->numRows(); ++row) {
            // In the part list just the selected rows need a quantity. The first bad one becomes
            // the current cell and ends the check.
            if (!h || !h->isSelected(row))
                continue;
            if (quantityValue(quantityText(ui->table1, row)) == 0) {
                ui->table1->setCurrentCell(row, 1);
                showMessage(QStringLiteral("ME304003"));
                return false;
            }
        }
    } else {
        for (int row = 0; row < ui->table3->numRows(); ++row) {
            // Keys with fewer than five characters besides dashes need no quantity: "12-34" has
            // four and is passed over.
            if (QString(ui->table3->text(row, 0)).remove(QLatin1Char('-')).size() < 5)
                continue;
            if (quantityValue(quantityText(ui->table3, row)) == 0) {
                ui->table3->setCurrentCell(row, 1);
                showMessage(QStringLiteral("ME304003"));
                return false;
            }
        }
    }
    // quiet holds back the normal message only; a refused quantity is reported either way.
    if (!quiet && !viewOnly)
        showMessage(QStringLiteral("MG304000"));
    return true;
}

void G30400Ctrl::storeQuantities()
{
    if (!ui || !book)
        return;
    // Writes the quantity to the element and to the first record with this key at or after *from.
    // A key without an element or a record is passed over without an error.
    const auto store = [this](const QString& key, int n, int* from) {
        if (SVGElement* e = book->FindElement(key))
            e->setAttr(1, twoDigits(n));
        for (int i = *from; i < selection.size(); ++i) {
            if (selection.at(i).key == key) {
                selection[i].quantity = n;
                *from = i + 1;
                return;
            }
        }
        *from = 0;
    };
    int from = 0;
    if (listMode == 0) {
        SpecialTableHandler* h = getSpecialTableHandler(ui->table1);
        for (int row = 0; row < ui->table1->numRows(); ++row) {
            const int n = quantityValue(quantityText(ui->table1, row));
            if (h && h->isSelected(row) && n > 0) {
                // Every row searches from the first record again, because the selection is in the
                // order of picking and not in row order.
                from = 0;
                store(rowKey(row), n, &from);
            }
        }
    } else {
        // Row number and record index are the same here, and the loop ends with the shorter of the
        // two. A blank or zero quantity leaves the stored one unchanged.
        for (int row = 0; row < ui->table3->numRows() && row < selection.size(); ++row) {
            const int n = quantityValue(quantityText(ui->table3, row));
            if (n > 0) {
                selection[row].quantity = n;
                if (SVGElement* e = book->FindElement(selection.at(row).key))
                    e->setAttr(1, twoDigits(n));
            }
        }
    }
}
