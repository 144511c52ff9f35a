/*
 * Fills the table with a heading row per feature class and a row per symbol below it, and turns
 * the marked rows into the 23-slot list on leaving. loadFeatures reads the classes,
 * fillFeatureTable and computeFirstRows work out the rows, and selectVehicleFeatures marks the
 * symbols already in the common data; each step needs what the one before left. Clicks and Enter
 * go through toggleFeatureRow, F4 and F10 through settle. Results travel in CommonData, while
 * callerName decides the keys, the menus and the way out.
 */
#include "G30120Ctrl.h"

#include "G30120.h"

#include "ButtonBar.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "ProgramRunner.h"
#include "QSpecialTableWidget.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "FileSettings.h"
#include "MiscUtil.h"

#include <QEvent>
#include <QLabel>

KALDOR_KMAIN_SCREEN(G30120, G30120, G30120Ctrl)

namespace {

constexpr int kSlots = 23;


bool isVehicleInput(const QString& id)
{
    return id == QLatin1String("G30100") || id == QLatin1String("G30101");
}

} // namespace

G30120Ctrl::G30120Ctrl(WindowBase* window) : WindowBaseController(window)
{
    MiscUtil::setWaitCursor(true);
    CommonData* data = CommonData::instance();
    table1 = form() ? form()->findChild<QSpecialTableWidget*>(QStringLiteral("table1")) : nullptr;
    if (table1)
        table1->clearSelection(true);
    restoring = false;
    initialRows.clear();
    data->featureListEscaped = false;
    // While the constructor runs, the current screen is still the one that opened this list.
    callerName = currentScreenName();

    const bool fromModelList = callerName == QLatin1String("G30130");
    const bool noModelList = fromModelList || callerName == QLatin1String("G50100");
    addMenu(QStringLiteral("MN100"), FunctionMenu);
    if (!fromModelList)
        addSubmenu(QStringLiteral("MN101"), FunctionMenu, ItemClear);
    if (!noModelList)
        addSubmenu(QStringLiteral("MN102"), FunctionMenu, ItemModels);
    if (fromModelList)
        addSubmenu(QStringLiteral("MN104"), FunctionMenu, ItemConfirm);
    else
        addSubmenu(QStringLiteral("MN103"), FunctionMenu, ItemComplete);
    addMenu(QStringLiteral("MN200"), BackMenu);
    addSubmenu(QStringLiteral("MN201"), BackMenu, ItemBack);
    addMenu(QStringLiteral("MN300"), PrintMenu);
    addSubmenu(QStringLiteral("MN302"), PrintMenu, ItemHardCopy);
    addMenu(QStringLiteral("MN500"), HelpMenu);
    addSubmenu(QStringLiteral("MN501"), HelpMenu, ItemHelp);
    if (ButtonBar* bar = getButtonBar()) {
        auto disable = [bar](int k) {
            bar->setButtonEnabled(k, false);
            bar->setButtonText(k, QStringLiteral("\n"), false);
        };
        if (fromModelList) {
            disable(1);
            bar->setButtonText(10, QCoreApplication::translate("CFButtons", "F10確認", "G30120"), true);
        }
        if (noModelList)
            disable(4);
        disable(6);
    }
    showMessage(fromModelList ? QStringLiteral("MG301201") : QStringLiteral("MG301200"));

    if (table1) {
        table1->setNumCols(3);
        table1->setColumnLabels({tr("特徴区分"), tr("特徴記号"), tr("意味")});
        for (int c = 0; c < 2; ++c) {
            table1->setColumnWidth(c, 200);
            table1->setColumnStretchable(c, false);
        }
        for (int c = 0; c < 3; ++c)
            table1->setColumnReadOnly(c, true);
        // The meanings take the rest of the width.
        table1->setColumnStretchable(2, true);
    }
    MiscUtil::setWaitCursor(false);
    // On false prevscreen has already been called, so neither the event filters nor the automatic
    // F10 may follow.
    if (!loadFeatures())
        return;
    if (table1)
        table1->installEventFilter(this);
    installEventFilter(this);
    // Last step, because F10 may leave the screen at once and needs the loaded classes and the
    // selection.
    if (data->autoConfirmFeatures)
        fkeyEvent(10);
}

G30120Ctrl::~G30120Ctrl() = default;

QString G30120Ctrl::code() const { return CommonData::instance()->catalogCodeList.value(0); }
QString G30120Ctrl::cdNumber() const { return CommonData::instance()->cdNumberList.value(0); }

// ---- the table -----------------------------------------------------------------------------

bool G30120Ctrl::loadFeatures()
{
    MiscUtil::setWaitCursor(true);
    CommonData* d = CommonData::instance();
    anySelected = false;
    // Marks the slots the clerk may change: "1" where the vehicle has no symbol yet, "0" where it
    // has one. With symbols in slots 1 and 3 only, the list starts 0, 1, 0, 1. A list that is
    // there when G50100 opens the screen is kept.
    if (callerName != QLatin1String("G50100") || d->featureSelectableList.isEmpty()) {
        d->featureSelectableList.clear();
        for (int i = 0; i < kSlots; ++i)
            d->featureSelectableList << (d->featureCodeList.value(i).trimmed().isEmpty() ? QStringLiteral("1")
                                                                                          : QStringLiteral("0"));
    }
    featureClasses.clear();
    QEM_GetTokucho(code(), cdNumber(), featureClasses);
    if (QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == 1000) {
        MiscUtil::setWaitCursor(false);
        prevscreen(0);
        return false;
    }
    fillFeatureTable();
    computeFirstRows();
    MiscUtil::setWaitCursor(false);
    if (!selectVehicleFeatures())
        return false;
    selectedRows = selectedRowList();
    return true;
}

// Writes the head labels and the rows of the classes. While restoring is set, the cells and the
// row count stay as they are and with them the clerk's selection; only rowsPerClass and lastRow
// are worked out again.
void G30120Ctrl::fillFeatureTable()
{
    const CommonData* d = CommonData::instance();
    const QStringList* lists[4] = {&d->catalogCodeList, &d->carNameList, &d->catalogPeriodFromList,
                                   &d->catalogPeriodToList};
    const char* const names[4] = {"LB001_NOBG", "LB002_NOBG", "LB003_NOBG", "LB004_NOBG"};
    for (int i = 0; i < 4; ++i)
        if (auto* l = form() ? form()->findChild<QLabel*>(QLatin1String(names[i])) : nullptr)
            l->setText(lists[i]->value(0));
    if (!table1)
        return;
    int total = 0;
    for (const TokuchoItem& c : qAsConst(featureClasses))
        total += 1 + int(c.symbols.size());
    if (!restoring)
        table1->setNumRows(total);
    const int left = int(Qt::AlignLeft | Qt::AlignVCenter);
    auto put = [this, left](int row, int col, const QString& text) {
        table1->setItem(row, col, new FormattedTableItem(table1, QTableItem::Never, text, left));
    };
    rowsPerClass.clear();
    int row = 0;
    for (const TokuchoItem& c : qAsConst(featureClasses)) {
        if (!restoring)
            put(row, 0, c.code == QLatin1String("01") ? tr("エンジン") : c.name);
        ++row;
        for (int s = 0; s < c.symbols.size(); ++s) {
            if (!restoring) {
                put(row, 1, c.symbols.at(s));
                put(row, 2, c.symbolNames.value(s));
            }
            ++row;
        }
        rowsPerClass << QString::number(1 + c.symbols.size());
    }
    // Becomes -1 when there is no class, which leaves selectedRowList empty and makes
    // toggleFeatureRow ignore whatever row it gets.
    lastRow = row - 1;
}

// Running sums of rowsPerClass, where the heading counts as a row: classes of 4, 3 and 6 rows have
// their headings in rows 0, 4 and 7.
void G30120Ctrl::computeFirstRows()
{
    firstRowOfClass.clear();
    int sum = 0;
    for (const QString& n : qAsConst(rowsPerClass)) {
        firstRowOfClass << QString::number(sum);
        sum += n.toInt();
    }
}

// The last class whose heading row is not greater than the row wins, which relies on
// firstRowOfClass rising. With headings in rows 0, 4 and 7, row 5 gives index 1, and a heading row
// gives its own class.
int G30120Ctrl::classOfRow(int row) const
{
    int found = -1;
    for (int i = 0; i < firstRowOfClass.size(); ++i)
        if (firstRowOfClass.at(i).toInt() <= row)
            found = i;
    return found;
}

QStringList G30120Ctrl::selectedRowList() const
{
    QStringList out;
    if (table1)
        for (int r = 0; r <= lastRow; ++r)
            if (table1->isSelected(r, 1))
                out << QString::number(r);
    return out;
}

void G30120Ctrl::selectSymbolRow(int row, bool on)
{
    if (!table1)
        return;
    if (on)
        table1->addSelectionRange(row, 1, row, 2);
    else
        table1->removeSelectionRange(row, 1, row, 2);
}

// Marks the rows of the symbols in featureCodeList and notes them in initialRows for F1. A symbol
// that is not listed under its class ends the screen with a message, so false means that
// prevscreen was called.
bool G30120Ctrl::selectVehicleFeatures()
{
    const CommonData* d = CommonData::instance();
    for (int n = 1; n <= d->featureCodeList.size(); ++n) {
        const QString symbol = d->featureCodeList.at(n - 1).trimmed();
        if (symbol.isEmpty())
            continue;
        // Slots 1 and 2 both search class 1; slot 5 searches class 5.
        const int number = n == 2 ? 1 : n;
        int cls = -1;
        for (int i = 0; i < featureClasses.size(); ++i)
            if (featureClasses.at(i).code.toInt() == number)
                cls = i;
        QList<int> rows;
        if (cls >= 0 && table1) {
            const int from = firstRowOfClass.value(cls).toInt() + 1;
            const int to = from + int(featureClasses.at(cls).symbols.size());
            for (int r = from; r < to; ++r)
                if (table1->text(r, 1).trimmed() == symbol)
                    rows << r;
        }
        if (rows.isEmpty()) {
            showMessageBox(getScreenTitle(), QStringLiteral("MB301201"), tr("はい"));
            prevscreen(0);
            return false;
        }
        for (int r : qAsConst(rows)) {
            selectSymbolRow(r, true);
            // Each row once, however often F1 selects the vehicle's rows.
            if (!initialRows.contains(r))
                initialRows << r;
        }
    }
    return true;
}

// A click on an unmarked symbol moves the mark of its class there, a click on a marked one takes
// it away. The class is cleared first, and selectedRows still tells the state before the click; it
// may be refreshed only afterwards. With row 5 marked, clicking row 5 leaves the class empty,
// while clicking row 6 of that class marks row 6 instead.
void G30120Ctrl::toggleFeatureRow(int row)
{
    if (!table1 || row < 0 || row > lastRow)
        return;
    // Heading rows have no text in column 1 and cannot be picked; the current cell still moves
    // there.
    if (!table1->text(row, 1).isEmpty()) {
        const int cls = classOfRow(row);
        const CommonData* d = CommonData::instance();
        // Class codes count from 1, the list from 0: class 3 is looked up at index 2. With the
        // list built in loadFeatures, the symbols the vehicle came with therefore stay marked.
        if (cls >= 0 && d->featureSelectableList.value(featureClasses.at(cls).code.toInt() - 1) == QLatin1String("1")) {
            const int from = firstRowOfClass.at(cls).toInt() + 1;
            const int to = from + int(featureClasses.at(cls).symbols.size());
            for (int r = from; r < to; ++r)
                selectSymbolRow(r, false);
            if (!selectedRows.contains(QString::number(row)))
                selectSymbolRow(row, true);
        }
    }
    selectedRows = selectedRowList();
    table1->setCurrentCell(row, 1);
}

// ---- settling ------------------------------------------------------------------------------

void G30120Ctrl::collectChosenSymbols()
{
    // Reset to 23 empty slots, so that the slots can be read by index even when nothing is
    // selected.
    chosenSymbols.clear();
    for (int i = 0; i < kSlots; ++i)
        chosenSymbols << QString();
    anySelected = false;
    if (!table1)
        return;
    for (int cls = 0; cls < featureClasses.size(); ++cls) {
        const TokuchoItem& c = featureClasses.at(cls);
        const int from = firstRowOfClass.value(cls).toInt() + 1;
        for (int s = 0; s < c.symbols.size(); ++s) {
            if (!table1->isSelected(from + s, 1))
                continue;
            anySelected = true;
            int slot = c.code.toInt();
            // The first marked engine symbol goes to slot 1 and the next one to slot 2. In the
            // other classes a later marked symbol replaces an earlier one.
            if (slot == 1 && !chosenSymbols.at(0).isEmpty())
                slot = 2;
            if (slot >= 1 && slot <= kSlots)
                chosenSymbols[slot - 1] = table1->text(from + s, 1).trimmed();
        }
    }
}

// Mode 0 (F4) goes on to the model list, mode 1 (F10) hands the symbols back. In search state 5
// the candidates already in the common data are filtered; in the other states the symbols are
// checked against the catalogue.
void G30120Ctrl::settle(int mode)
{
    if (FileSettings().getmstfilename(QStringLiteral("F038"), code(), cdNumber()).isEmpty())
        return;
    settleMode = mode;
    collectChosenSymbols();
    if (CommonData::instance()->vehicleSearchState == 5) {
        if (!narrowCandidatesBySymbols()) {
            showMessage(QStringLiteral("ME301201"));
            return;
        }
        if (mode == 0)
            openKmainScreen(this, QStringLiteral("G30130"), 1, 0);
        else
            leaveAfterSettle();
        return;
    }
    checkAndSettle();
}

void G30120Ctrl::checkAndSettle()
{
    CommonData* d = CommonData::instance();
    if (!anySelected) {
        // An empty selection needs no check and stores 23 empty slots.
        d->featureCodeList = chosenSymbols;
        leaveAfterSettle();
        return;
    }
    MiscUtil::setWaitCursor(true);
    const bool fits = QEM_ShakataCheck(code(), chosenSymbols.mid(0, 2), chosenSymbols.mid(2));
    const int status = QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText);
    MiscUtil::setWaitCursor(false);
    if (status == 1000) {
        prevscreen(0);
        return;
    }
    if (fits) {
        d->featureCodeList = chosenSymbols;
        leaveAfterSettle();
        return;
    }
    showMessage(QStringLiteral("ME301201"));
    // The automatic F10 leaves even when the symbols do not fit, with featureCodeList unchanged.
    // The flag is dropped first, so that the next opening waits for the clerk.
    if (d->autoConfirmFeatures) {
        d->autoConfirmFeatures = false;
        leaveAfterSettle();
    }
}

// Keeps the candidates that agree with each filled slot; empty slots set no condition. Returns
// false, with modelCandidates untouched, when nothing is selected or no candidate is left.
bool G30120Ctrl::narrowCandidatesBySymbols()
{
    if (!anySelected)
        return false;
    CommonData* d = CommonData::instance();
    QList<QEM_ShakataJohoRec> kept;
    for (const QEM_ShakataJohoRec& m : qAsConst(d->modelCandidates)) {
        bool agrees = true;
        for (int slot = 1; slot <= kSlots && agrees; ++slot) {
            const QString chosen = chosenSymbols.at(slot - 1).trimmed();
            if (chosen.isEmpty())
                continue;
            // Slot 2 is codes10 entry 1, slot 5 is featureSymbols entry 2. value() gives an empty
            // text past the end, which never equals the chosen symbol here.
            const QString own = slot <= 2 ? m.codes10.value(slot - 1) : m.featureSymbols.value(slot - 3);
            agrees = own.trimmed() == chosen;
        }
        if (agrees)
            kept << m;
    }
    d->modelCandidatesNarrowed = false;
    if (kept.isEmpty())
        return false;
    // Kept so that screenRestored can put the wider list back after Escape on the model list.
    savedModelCandidates = d->modelCandidates;
    d->modelCandidates = kept;
    d->featureCodeList = chosenSymbols;
    d->modelCandidatesNarrowed = true;
    return true;
}

// Mode 0 asks for the models that match the stored symbols and opens the model list only when
// there are some. Mode 1 returns to the caller if it is a vehicle input or G50100, otherwise to
// the vehicle input of the package.
void G30120Ctrl::leaveAfterSettle()
{
    CommonData* d = CommonData::instance();
    if (settleMode == 0) {
        MiscUtil::setWaitCursor(true);
        QString pattern;
        QList<QEM_ShakataJohoRec> result;
        QEM_GetShakataJoho(code(), QString(), pattern, d->featureCodeList.mid(0, 2), d->featureCodeList.mid(2, 21),
                           d->cdNumberList, result);
        const int status = QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText);
        MiscUtil::setWaitCursor(false);
        savedModelCandidates = d->modelCandidates;
        d->modelCandidates = result;
        if (status != 1000 && !result.isEmpty()) {
            d->featureSelectableList.clear();
            openKmainScreen(this, QStringLiteral("G30130"), 1, 0);
        }
        return;
    }
    if (isVehicleInput(callerName)) {
        d->featureSelectableList.clear();
        openKmainScreen(this, callerName, 1, 0);
    } else if (callerName == QLatin1String("G50100")) {
        // featureSelectableList is kept on this way out only, because loadFeatures takes it over
        // when G50100 opens the list again.
        openKmainScreen(this, callerName, 1, 0);
    } else {
        d->featureSelectableList.clear();
        openKmainScreen(this, isDomesticPackage() ? QStringLiteral("G30100") : QStringLiteral("G30101"), 1, 0);
    }
}

// ---- slots -------------------------------------------------------------------------------

void G30120Ctrl::fkeyEvent(int key)
{
    const bool fromModelList = callerName == QLatin1String("G30130");
    switch (key) {
    case 1:
        if (fromModelList || !table1)
            return;
        selectVehicleFeatures();
        // Drops the clerk's picks; only the rows noted in initialRows are marked again.
        table1->clearSelection(true);
        for (int r : qAsConst(initialRows))
            selectSymbolRow(r, true);
        selectedRows = selectedRowList();
        showMessage(QStringLiteral("MG301200"));
        break;
    case 4:
        if (!fromModelList && callerName != QLatin1String("G50100"))
            settle(0);
        break;
    case 10:
        // Nothing is handed back to the model list, so F10 acts as Escape.
        if (fromModelList)
            escapePressed();
        else
            settle(1);
        break;
    default: break;
    }
}

void G30120Ctrl::menuEvent(int itemId)
{
    switch (itemId) {
    case ItemClear: fkeyEvent(1); break;
    case ItemModels: fkeyEvent(4); break;
    case ItemComplete: fkeyEvent(10); break;
    case ItemConfirm:
    case ItemBack: escapePressed(); break;
    case ItemHardCopy:
        runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 3"), ProgramRequest::StartAndGoOn));
        break;
    case ItemHelp: openKmainScreen(this, QStringLiteral("G80400"), 0, 0); break;
    default: break;
    }
}

// Leaves without storing the selection. featureListEscaped records this until the constructor
// clears it.
void G30120Ctrl::escapePressed()
{
    CommonData* d = CommonData::instance();
    d->featureListEscaped = true;
    d->modelCandidatesNarrowed = true;
    prevscreen(0);
}

void G30120Ctrl::enterPressed()
{
    if (table1)
        toggleFeatureRow(table1->currentRow());
}

void G30120Ctrl::tableClicked(QTable&, int row, int, int, const QPoint&) { toggleFeatureRow(row); }
void G30120Ctrl::buttonClicked(QPushButton&) {}
void G30120Ctrl::tableDoubleClicked(QTable&, int, int, int, const QPoint&) {}

// The table is still filled, so restoring limits fillFeatureTable to the bookkeeping. If the model
// list was left with Escape, the candidates saved before it was opened come back; the saved copy
// serves once.
void G30120Ctrl::screenRestored(QString)
{
    CommonData* d = CommonData::instance();
    restoring = true;
    fillFeatureTable();
    computeFirstRows();
    restoring = false;
    selectedRows = selectedRowList();
    for (int i = 0; i < kSlots; ++i)
        d->featureSelectableList << QStringLiteral("1");
    if (d->modelListEscaped) {
        d->modelListEscaped = false;
        d->modelCandidates = savedModelCandidates;
    }
    savedModelCandidates.clear();
}

bool G30120Ctrl::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table1 && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        table1->setHighlightCurrentLine(event->type() == QEvent::FocusIn);
    return false;
}
