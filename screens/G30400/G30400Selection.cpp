// The exploded-diagram screen: the selection of parts on the illustration
// and in the lists, and its hand-over to the result list (F10) and to the
// part-name input (F11).
#include "G30400Ctrl.h"
#include "G30400Shared.h"

#include "G30400.h"

#include "KmainScreens.h"
#include "SVGCanvas.h"
#include "SVGSearch.h"
#include "SVGWidget.h"
#include "SpecialTableHandler.h"
#include "Table2.h"

#include "CommonData.h"
#include "DiagramPartNumbers.h"
#include "EnvSettings.h"
#include "HinbanInfoSearch.h"
#include "MiscUtil.h"

#include "qem_src2.h"

#include <QScopedValueRollback>

#include <algorithm>

using namespace g30400;

// ============================================================ the selection on the illustration

void G30400Ctrl::preselect()
{
    CommonData* data = CommonData::instance();
    const bool fromSection = currentScreenName() == QLatin1String("G30600");
    for (int i = 0; i < data->partNameCodeList.size(); ++i) {
        const QString value = data->partNameCodeList.at(i);
        SelectedElement e;
        // value(i) gives an empty text when the quantity list is shorter than the code list. The
        // lower bound of 1 means that no part starts without a quantity.
        e.quantity = std::max(1, quantityValue(data->partQuantityList.value(i).simplified()));
        // Entries coming from G30600 carry four characters of prefix before the key: "ABCD12345"
        // splits into "ABCD" and "12345". From other screens the whole entry is the key.
        if (fromSection) {
            e.prefix = value.left(4);
            e.key = value.mid(4).simplified();
        } else {
            e.key = value.simplified();
        }
        e.kind = kindOfKey(e.key);
        // A prefix saved by leaveToPartNameInput replaces the one set above. With several saved
        // records of the same key the last one wins.
        for (const SelectedElement& s : std::as_const(data->savedSelection))
            if (s.key.simplified() == e.key)
                e.prefix = s.prefix;
        selection << e;
    }
}

void G30400Ctrl::interactionDone()
{
    if (!listShown())
        focusFirstSelectedThumbnail();
}

int G30400Ctrl::confirm(int code, const QString&, int count)
{
    // Returning -1 refuses the request and 0 lets it go on: a count of 998 still passes, 999 does
    // not.
    if (code == 1 && count > 998) {
        showMessage(QStringLiteral("ME304002"));
        return -1;
    }
    if (code == 2 && refreshPending)
        updateKeys();
    return 0;
}

// The part numbers that fit the vehicle, on the part-name codes drawn for
// the first time: column 3 of the part list and the drawing's marks.
void G30400Ctrl::elementsShown(const QList<SVGElement*>& elements)
{
    QStringList codes;
    for (SVGElement* e : elements)
        if (e && e->kind() == SVGElement::PartNameCode)
            codes << e->key();
    // Without a part-name code among the elements the search is spared.
    if (codes.isEmpty())
        return;
    QEM_PartNoInfoList result;
    const QString mode = getDaiChoSearch().isEmpty() ? QStringLiteral("0") : getDaiChoSearch();
    searchHinbanInfo(catalogCode, cdNumber, frameModel, frameSerial, prodYear, prodMonth, colourCode, trimCode,
                     frameExtraCode, frameFlagText, getHanbaiCode(), getDistributorNo(), mode,
                     isDomesticPackage() ? 1 : 0, modelVariants, modelCodeSuffixes, &codes, QStringList(),
                     QStringList(), &result, sameAsCurrent ? 1 : 0, CommonData::instance()->hinbanSearchFlag, 0);
    markValidPartNumbers(elements, result);
}

void G30400Ctrl::selectionChanged(bool selected, SVGElement* element)
{
    // busy is set while the screen itself changes the selection. Returning here keeps such a
    // change from being recorded twice.
    if (!element || busy)
        return;
    const QString key = element->key();
    // With the list hidden there are no rows to keep in step, so only the records change.
    if (!listShown()) {
        if (selected)
            addSelectedElement(key);
        else
            removeSelectedElement(key);
        return;
    }
    Table2* table = listTable();
    table->setHighlightCurrentLine(false);
    // Typed quantities must reach the records first, since fillSelectedTable rebuilds its rows
    // from them and would otherwise show the old values.
    takeOverTables();
    const int row = rowOfKey(key);
    if (selected) {
        if (!viewOnly)
            showMessage(QStringLiteral("MG304000"));
        if (listMode == 0) {
            SpecialTableHandler* h = getSpecialTableHandler(ui->table1);
            // A part that has no row in the shown list is recorded directly; one with a row goes
            // through followIllustration, which also records it.
            if (row < 0) {
                addSelectedElement(key);
            } else if (h && !h->isSelected(row)) {
                followIllustration(row, true);
                ui->table1->setCurrentCell(row, 1);
            }
        } else {
            addSelectedElement(key);
            fillSelectedTable(true);
        }
    } else {
        if (listMode == 0) {
            SpecialTableHandler* h = getSpecialTableHandler(ui->table1);
            if (row < 0)
                removeSelectedElement(key);
            else if (h && h->isSelected(row))
                followIllustration(row, false);
        } else {
            removeSelectedElement(key);
            fillSelectedTable(true);
        }
    }
    // Closes an open quantity editor and checks the rows once the selection is up to date.
    commitInput();
    table->setHighlightCurrentLine(true);
}

void G30400Ctrl::keysSelected(int selected, const QStringList& keys)
{
    if (!listShown()) {
        for (const QString& k : keys) {
            if (selected)
                addSelectedElement(k);
            else
                removeSelectedElement(k);
        }
        return;
    }
    takeOverTables();
    if (!viewOnly && selected)
        showMessage(QStringLiteral("MG304000"));
    // Keeps quantityEdited from acting on table3 until all keys are handled and the table is
    // refilled.
    table3EditOK = false;
    SpecialTableHandler* h = getSpecialTableHandler(ui->table1);
    for (const QString& k : keys) {
        const int row = rowOfKey(k);
        if (selected) {
            // A row that is already selected matches neither branch, so its part is not added a
            // second time.
            if (listMode == 0 && row >= 0 && h && !h->isSelected(row)) {
                followIllustration(row, true);
                ui->table1->setCurrentCell(row, 1);
            } else if (listMode == 1 || row < 0) {
                addSelectedElement(k);
            }
        } else if (listMode == 0 && row >= 0 && h && h->isSelected(row)) {
            followIllustration(row, false);
        } else {
            // Removed as one unselected element is: the result list must
            // not get parts that the clerk took off the illustration.
            removeSelectedElement(k);
        }
    }
    // The selected list is rebuilt once after the loop and not for each key.
    if (listMode == 1)
        fillSelectedTable(true);
    table3EditOK = true;
    commitInput();
}

// The row of a part picked or let go on the illustration follows it. The
// row is selected with the row handler kept quiet: the illustration has
// already asked whether the part may be picked, and the part joins or
// leaves the selection here, not through the clerk's row click.
void G30400Ctrl::followIllustration(int row, bool selected)
{
    SpecialTableHandler* h = getSpecialTableHandler(ui->table1);
    if (!h)
        return;
    {
        // The rollback restores the earlier value of busy at the end of the block, even if it was
        // already set, and so before followRow runs.
        const QScopedValueRollback<bool> quiet(busy, true);
        if (selected)
            h->selectRow(row);
        else
            h->unselectRow(row);
    }
    // The records follow only if the row really took the new state; otherwise the selection would
    // hold a part whose row is not selected, or the reverse.
    if (h->isSelected(row) == selected)
        followRow(row, selected);
}

// ============================================================ the selection in the lists

void G30400Ctrl::addSelectedElement(const QString& key, int quantity)
{
    // The key may have no element in the book. The kind is then derived from the key and the name
    // stays empty.
    SVGElement* e = book ? book->FindElement(key) : nullptr;
    SelectedElement s;
    s.prefix = book && book->HasHitIndex() ? referenceFigure : currentFigure;
    s.key = key;
    s.kind = e ? e->kind() : kindOfKey(key);
    s.name = e && s.kind == SVGElement::PartNameCode ? e->attr(2).simplified() : QString();
    s.quantity = quantity;
    selection << s;
}

void G30400Ctrl::removeSelectedElement(const QString& key)
{
    // Removes one record only, the first with this key.
    for (int i = 0; i < selection.size(); ++i) {
        if (selection.at(i).key == key) {
            selection.removeAt(i);
            return;
        }
    }
}

void G30400Ctrl::tableLineSelection(QTable& table, int row, bool selected)
{
    if (busy || !ui || !book)
        return;
    if (&table == ui->table3) {
        // A click in the selected list never changes the selection. It only sends the clerk to the
        // quantity if that is missing.
        if (row >= 0 && row < ui->table3->numRows() && quantityValue(quantityText(ui->table3, row)) == 0) {
            showMessage(QStringLiteral("ME304003"));
            setQuantity(ui->table3, row, QString());
            ui->table3->setCurrentCell(row, 1);
        }
        return;
    }
    if (&table != ui->table1)
        return;
    SVGElement* e = book->FindElement(rowKey(row));
    if (!e || e->kind() == SVGElement::FigureReference)
        return;
    // At 999 selected elements a further part-name code is turned down. Rows selected during a
    // refill are exempt, as they only show parts the book already holds as selected.
    if (selected && e->kind() == SVGElement::PartNameCode && book->GetSelectCount() >= 999 && !fillingRow) {
        {
            // busy keeps this unselect from coming back as the clerk's own click, which would run
            // followRow for a part that never joined.
            const QScopedValueRollback<bool> quiet(busy, true);
            if (SpecialTableHandler* h = getSpecialTableHandler(ui->table1))
                h->unselectRow(row);
        }
        selectedRows.replace(QLatin1Char('@') + QString::number(row) + QLatin1Char('@'), QStringLiteral("@"));
        showMessage(QStringLiteral("ME304002"));
        redrawSelection();
        checkQuantities(true);
        return;
    }
    followRow(row, selected);
}

// The part of a selected or unselected row of the part list joins or
// leaves the book's selection and the screen's.
void G30400Ctrl::followRow(int row, bool selected)
{
    const QString key = rowKey(row);
    const QString rowMark = QString::number(row) + QLatin1Char('@');
    // The row's mark is taken out before it may be added again, so a row stands in the text once
    // at most. Removing row 5 from "@2@5@" replaces "@5@" by "@" and leaves "@2@".
    selectedRows.replace(QLatin1Char('@') + rowMark, QStringLiteral("@"));
    if (selected) {
        selectedRows += rowMark;
        book->SelectElement(key, true);
        addSelectedElement(key, std::max(1, quantityValue(quantityText(ui->table1, row))));
    } else {
        {
            // selectionChanged ignores an echo of this deselection while busy is set, so the
            // record is removed once, by the call below.
            const QScopedValueRollback<bool> quiet(busy, true);
            book->DeselectElement(key);
        }
        removeSelectedElement(key);
        // A blank quantity goes back to "01", so the row is valid at once if it is picked again.
        if (quantityValue(quantityText(ui->table1, row)) == 0)
            setQuantity(ui->table1, row, QStringLiteral("01"));
    }
    redrawSelection();
    checkQuantities(false);
}

void G30400Ctrl::redrawSelection()
{
    if (view) {
        view->applySelectionMarks();
        if (view->canvas())
            view->canvas()->refreshView();
    }
}

void G30400Ctrl::clearAllSelections()
{
    for (int row = 0; row < ui->table1->numRows(); ++row) {
        // Rows of figure references hold no quantity and are left alone.
        if (refFigureKeys.contains(rowKey(row)))
            continue;
        setQuantity(ui->table1, row, QStringLiteral("01"));
        if (SVGElement* e = book->FindElement(rowKey(row)))
            e->setAttr(1, QStringLiteral("01"));
    }
    // The clearing of both tables must not reach tableLineSelection as single clicks; the records
    // are emptied as a whole below.
    busy = true;
    for (Table2* t : {ui->table1, ui->table3})
        if (SpecialTableHandler* h = getSpecialTableHandler(t))
            h->clearSelection();
    busy = false;
    ui->table3->setNumRows(0);
    // The book's selection, the screen's records and the row marks describe the same parts and
    // have to be emptied together.
    book->ClearSelection();
    selection.clear();
    selectedRows = QStringLiteral("@");
    MiscUtil::enableIfRows(ui->table1);
    MiscUtil::enableIfRows(ui->table3);
    updateKeys();
}

// ============================================================ hand-over

void G30400Ctrl::leaveToResultList()
{
    // In view-only mode the key just goes back, without checking or handing over anything.
    if (viewOnly) {
        setKeysBusy(false);
        prevscreen(0);
        return;
    }
    // The order matters: the editor is closed and its row checked first, then the quantities are
    // stored, and only then is the selection handed over.
    if (!commitInput()) {
        setKeysBusy(false);
        return;
    }
    if (listMode == 0)
        takeOverTables();
    if (!checkQuantities(false)) {
        setKeysBusy(false);
        return;
    }
    storeQuantities();
    if (!figureSearch->hasFigure(QStringLiteral("F033"))) {
        setKeysBusy(false);
        return;
    }
    if (selection.isEmpty()) {
        showMessage(QStringLiteral("ME304001"));
        finishKey();
        return;
    }
    // The list pane's state is kept for the next diagram. A changed state
    // that cannot be written is told on the message line, and the diagram
    // stays as it is (an unchanged one needs no write).
    if (CEnvSettings* env = getDOZIroSettings()) {
        if (env->getListMode() != listHidden
            && !env->setValues({{QStringLiteral("ENVSET"), QStringLiteral("ListMode"), listHidden}})) {
            showMessage(QStringLiteral("ME304006"));
            finishKey();
            return;
        }
    }
    CommonData* data = CommonData::instance();
    data->partNameCodeList.clear();
    data->partQuantityList.clear();
    data->figureKeyList.clear();
    data->figureNameList.clear();
    for (const SelectedElement& e : std::as_const(selection)) {
        data->partNameCodeList << e.key;
        // The quantities go into a list parallel to the codes, and preselect pairs the two by
        // index. Both must therefore get one entry per part.
        data->partQuantityList << twoDigits(std::max(1, e.quantity));
    }
    splitterSizes = ui->splitter1->sizes();
    setKeysBusy(false);
    openKmainScreen(this, QStringLiteral("G50100"), 1, 0);
}

void G30400Ctrl::leaveToPartNameInput()
{
    CommonData* data = CommonData::instance();
    data->figureNameList.clear();
    data->figureKeyList.clear();
    // No check is made on this way out. A row without a valid quantity keeps the one already in
    // its record, and text in an open editor is still read.
    storeQuantities();
    // preselect takes the prefixes of the parts from this copy.
    data->savedSelection = selection;
    // The part-name input reads the picks as its own rows, part-name codes
    // (kind 3) and standard parts alike.
    data->diagramSelection.clear();
    for (const SelectedElement& e : std::as_const(selection))
        data->diagramSelection << DiagramSelectionRow{e.prefix, e.key, e.name, e.quantity, e.kind};
    setKeysBusy(false);
    updateKeys();
    // An existing G30700 is deleted first, so the screen opens anew with the rows just handed
    // over.
    deleteScreen(QStringLiteral("G30700"));
    openKmainScreen(this, QStringLiteral("G30700"), 1, 0);
}
