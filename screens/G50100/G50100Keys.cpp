// The keys, menus, clicks and returns of the result list.
#include "G50100Ctrl.h"

#include "G50100Common.h"

#include "ButtonBar.h"
#include "KmainScreens.h"
#include "MenuBar.h"
#include "ProgramRunner.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "ListExport.h"
#include "MiscUtil.h"
#include "RegExpValidatorFactory.h"
#include "ResultHandOver.h"
#include "qem_src0.h"
#include "qem_src2.h"

#include "Codec.h"
#include "FileGroup.h"
#include "FileWrite.h"
#include "Paths.h"

#include <QApplication>
#include <QPointer>
#include <QScopedValueRollback>

#include <cstring>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>

#include <algorithm>
#include <QLineEdit>
#include <QSpinBox>

using namespace g50100;

namespace {

// Lies above QEvent::User (1000), the range from which QObject hands events to customEvent.
constexpr int kFocusRequestEvent = 1001;

// Carries a wish to move the focus through the event queue, from focusFirstEmptyInput to
// customEvent. The widget is held in a QPointer, which turns null if the widget is destroyed
// before the event is delivered.
class FocusRequest : public QEvent {
public:
    explicit FocusRequest(QWidget* w) : QEvent(QEvent::Type(kFocusRequestEvent)), widget(w) {}
    QPointer<QWidget> widget;
};

} // namespace

void G50100Ctrl::homePressed() {}
void G50100Ctrl::buttonClicked(QPushButton&) {}
void G50100Ctrl::tableDoubleClicked(QTable&, int, int, int, const QPoint&) {}

// Runs the function keys; most menu items come here too, so key and menu share the same
// conditions. No key does anything until the quantities pass. The message line is then set back to
// the text of the current mode.
void G50100Ctrl::fkeyEvent(int key)
{
    if (!checkQuantities())
        return;
    showMessage(m_reSearchMode ? QStringLiteral("MG501001") : QStringLiteral("MG501000"));
    CommonData* d = CommonData::instance();
    const QString caption = getScreenTitle();
    switch (key) {
    case 1: {
        // A memo character that the print cannot hold is named in the
        // question before anything is written.
        const QString lost = memoCharacterThePrintLoses();
        // The box returns the number of the button, so 0 is the first one, "はい".
        if (showMessageBox(caption, lost.isEmpty() ? QStringLiteral("MB501003") : QStringLiteral("MB501009"),
                           tr("はい", "G50100"), tr("いいえ", "G50100"), QString(), 0, lost)
            == 0)
            printList();
        break;
    }
    case 2:
        if (collectPriceRows())
            openKmainScreen(this, QStringLiteral("G50110"), 1, 0);
        break;
    case 3:
        // In re-search mode F3 opens the feature list instead, and its choice comes back through
        // screenRestored and fromFeatureList. Nothing is saved on that way.
        if (m_reSearchMode) {
            openKmainScreen(this, QStringLiteral("G30120"), 1, 0);
            break;
        }
        // More than eight pages are refused before the question is asked, so nothing has been
        // saved or cleared at that point.
        if (m_pageCount > 8) {
            showMessage(QStringLiteral("ME501006"));
            break;
        }
        if (showMessageBox(caption, QStringLiteral("MB501001"), tr("はい", "G50100"), tr("いいえ", "G50100")) != 0)
            break;
        // Saving comes before clear(): if it fails, the clerk stays on the list with everything in
        // place. The saved name, number and state are set after clear(), so that the next screen
        // finds them.
        if (!savePage())
            break;
        d->clear();
        d->savedDataName = m_savedName;
        d->savedDataNumber = m_savedNumber;
        d->savedDataState = 2;
        if (m_domestic)
            writeSelectionFile();
        openKmainScreen(this, m_domestic ? QStringLiteral("G30100") : QStringLiteral("G30101"), 1, 0);
        break;
    case 4:
        if (showMessageBox(caption, QStringLiteral("MB501001"), tr("はい", "G50100"), tr("いいえ", "G50100")) != 0)
            break;
        // The flag must be up while savePage runs. A failed save takes it back, so that it does
        // not stay set on a screen the clerk has not left.
        d->workCopyFlag = 1;
        if (!savePage()) {
            d->workCopyFlag = 0;
            break;
        }
        // The hand-over lists are emptied so that the next screen does not start with codes and
        // quantities of an earlier call.
        d->handoverCodes.clear();
        d->handoverNames.clear();
        d->handoverQuantities.clear();
        d->savedDataName = m_savedName;
        d->savedDataNumber = m_savedNumber;
        d->savedDataState = 3;
        writeVehicleBack();
        d->routeResetRequest = true;
        openKmainScreen(this, QStringLiteral("G30200"), 1, 0);
        break;
    case 5:
        // The history sits on F5 when m_domestic is false and on F6 when it is true and the system
        // kind is not 2. The key that is not used for the history hands the list over to a dealer
        // system.
        if (m_domestic)
            handOverToDealer();
        else
            historyCall();
        break;
    case 6:
        if (m_domestic && m_systemKind != 2)
            historyCall();
        else
            handOverToPartsDealer();
        break;
    case 7:
        previousPage();
        break;
    case 8:
        nextPage();
        break;
    case 9:
        diagramCall();
        break;
    case 10:
        // F10 starts the search in re-search mode and otherwise opens the part input. Emptying
        // typedParts first means that leaving G50120 without an entry adds no row, since
        // fromPartInput wants four texts.
        if (m_reSearchMode) {
            runReSearch();
            if (MenuBar* mb = getMenuBar())
                mb->hidePopups();
        } else {
            d->typedParts.clear();
            // From here until screenRestored the flag keeps valueChanged from acting on the
            // quantity cells.
            m_partInput = true;
            openKmainScreen(this, QStringLiteral("G50120"), 0, 0);
        }
        break;
    case 11:
        enterReSearch();
        break;
    case 12:
        switchCondition();
        break;
    default:
        break;
    }
}

// What the dealer hand-over takes of the list: the quantities must pass,
// the table state is stored into the page's record (ME501001 when nothing
// is selected), then the pages, the vehicle and the selection.
bool G50100Ctrl::dealerState(dealerlink::ResultListState* state)
{
    if (!checkQuantities())
        return false;
    // The current cell moves to column 0 before the table is stored; when there is no current row,
    // the first one is taken.
    if (m_table && m_table->numRows() > 0)
        m_table->setCurrentCell(std::max(0, m_table->currentRow()), 0);
    if (!storeTableState()) {
        showMessage(QStringLiteral("ME501001"));
        return false;
    }
    state->domestic = m_domestic;
    state->systemKind = m_systemKind;
    state->startMode = m_startMode;
    state->priceFileValue = m_priceKind;
    state->pageCount = m_pageCount;
    state->saveId = m_savedName;
    // m_record is copied only after storeTableState has run, so the copy carries the selections
    // and quantities now on the screen.
    state->lastPage = m_record;
    fillVehicleInfo(&state->vehicle);
    state->selectedPartNumbers = m_selectedParts;
    state->colouredPartNumbers = m_colouredParts;
    state->colourTags = m_colourTags;
    if (auto* e = child<QLineEdit>("IN007"))
        state->memoInput = e->text();
    // Prices are looked up only when the hand-over asks for them, and a missing one comes back as
    // an empty text. The function holds a pointer to this screen, so the state must not outlive
    // it; both callers keep it as a local variable.
    state->priceText = [this](const QString& partNo, int kind) { return priceText(partNo, kind, QString()); };
    state->selectionFile = selectionFilePath();
    return true;
}

// F5: the pages of the look-up to the dealer systems (kp58, WEX, RUX).
void G50100Ctrl::handOverToDealer()
{
    dealerlink::ResultListState state;
    if (dealerState(&state))
        dealerlink::handOverToDealer(*this, state);
}

// F6: the pages to the parts dealer's start file or the link pattern's
// program.
void G50100Ctrl::handOverToPartsDealer()
{
    dealerlink::ResultListState state;
    if (dealerState(&state))
        dealerlink::handOverToPartsDealer(*this, state);
}

void G50100Ctrl::menuEvent(int itemId)
{
    // Back and the business menu skip the check, so a wrong quantity cannot hold the clerk on this
    // screen.
    if (itemId != ItemBack && itemId != ItemBusinessMenu && !checkQuantities())
        return;
    showMessage(m_reSearchMode ? QStringLiteral("MG501001") : QStringLiteral("MG501000"));
    switch (itemId) {
    case ItemClear:
        resetInput();
        break;
    case ItemPrice:
        fkeyEvent(2);
        break;
    case ItemVehicleInput:
    case ItemFeatureList:
        fkeyEvent(3);
        break;
    case ItemRoute:
        fkeyEvent(4);
        break;
    case ItemWex:
    case ItemRux:
    case ItemKp58:
        fkeyEvent(5);
        break;
    // The history has three menu items, one for each case, and their conditions do not overlap:
    // this one when m_domestic is false, ItemHistoryF6 when it is true with a system kind other
    // than 2, ItemHistory when it is true with kind 2.
    case ItemHistoryF5:
        if (!m_domestic)
            historyCall();
        break;
    case ItemPartsDealer:
    case ItemOtherSystem:
        fkeyEvent(6);
        break;
    case ItemHistoryF6:
        if (m_domestic && m_systemKind != 2)
            historyCall();
        break;
    case ItemPreviousPage:
        fkeyEvent(7);
        break;
    case ItemNextPage:
        fkeyEvent(8);
        break;
    case ItemDiagram:
        fkeyEvent(9);
        break;
    case ItemPartInput:
    case ItemTranslate:
        fkeyEvent(10);
        break;
    case ItemReSearch:
        fkeyEvent(11);
        break;
    case ItemCondition:
        fkeyEvent(12);
        break;
    case ItemSelectAll:
        selectAllRows();
        break;
    case ItemVehicleCheck:
        openKmainScreen(this, QStringLiteral("G80200"), 0, 0);
        break;
    case ItemSave:
        savePages();
        break;
    case ItemHistory:
        if (m_domestic && m_systemKind == 2)
            historyCall();
        break;
    case ItemPrint:
    case ItemListPrint:
        fkeyEvent(1);
        break;
    case ItemBack:
        deletePartFile();
        escapePressed();
        break;
    case ItemBusinessMenu:
        // The part file is found through m_record and removed before the common data is cleared
        // and the start screen takes over.
        deletePartFile();
        CommonData::instance()->clear();
        gotoStartScreen();
        break;
    case ItemHardCopy:
        runProgram(ProgramRequest(QStringLiteral("qem_prn.exe 3"), ProgramRequest::StartAndGoOn));
        break;
    case ItemSoftKeyboard:
        if (auto* e = child<QLineEdit>("IN007")) {
            showSoftKeyboard(e, 0);
            // The focus goes back to the memo so that typing continues there.
            e->setFocus();
        }
        break;
    case ItemHelp:
        openKmainScreen(this, QStringLiteral("G80400"), 0, 0);
        break;
    default:
        break;
    }
}

void G50100Ctrl::deletePartFile() { QFile::remove(kaldor::resolvePath(m_record.partsFilePath())); }

// Saves the list together with its export files and then carries on as a saved look-up of one
// page. The quantities, the memo and at least one selected part are required before anything is
// written.
void G50100Ctrl::savePages()
{
    if (!checkQuantities() || !memoCanBeSaved())
        return;
    if (!storeTableState()) {
        showMessage(QStringLiteral("ME501001"));
        return;
    }
    SavedVehicleInfo v;
    v.VIN = m_vin;
    v.FrameNoK = m_frameModel;
    // A serial that begins with '@' is saved as its last six characters and a blank, so "@123456"
    // becomes "123456 " and keeps its length of seven.
    v.FrameNo = m_serial.startsWith(QLatin1Char('@')) ? m_serial.right(6) + QLatin1Char(' ') : m_serial;
    v.CatalogCD = m_catalog;
    v.CarName = m_carName;
    v.Model = m_model;
    v.Color = m_colour;
    v.Trim = m_trim;
    if (auto* e = child<QLineEdit>("IN007"))
        v.Memo = e->text();
    v.From = m_from;
    v.To = m_to;
    v.Year = m_year;
    v.Month = m_month;
    v.Patern = m_patern;
    v.TokuKbn = m_tokuKbn;
    // The export files land with the saved entry, or neither does.
    kaldor::FileGroupReplacement files;
    QString number;
    QDir().mkpath(kaldor::resolvePath(listExportFolder()));
    // The export only joins the file group; savePage gets the same group, so that the entry and
    // the files succeed or fail together.
    if (writeListExport(partList(), v, &number, &files)) {
        m_exportNumber = number;
        if (savePage(&files)) {
            m_savedState = 1;
            CommonData::instance()->savedDataState = 1;
            // Page and page count start again at 1 once the save has succeeded, and the two labels
            // must follow them.
            m_page = m_pageCount = 1;
            if (auto* l = child<QLabel>("LB033_NOBG"))
                l->setText(QStringLiteral("1"));
            if (auto* l = child<QLabel>("LB034_NOBG"))
                l->setText(QStringLiteral("1"));
            updateFunctionKeys();
        }
    }
    // The export number is meant for the savePage call above only, so it is emptied after success
    // and failure alike.
    m_exportNumber.clear();
}

void G50100Ctrl::selectAllRows()
{
    if (!m_table || !m_handler)
        return;
    // Keeps tableLineSelection quiet while the rows are selected. Otherwise toggleSelection would
    // ask about each part number that is already listed.
    const QScopedValueRollback<bool> quiet(m_selecting, true);
    for (int r = 0; r < m_table->numRows(); ++r) {
        // Rows without an index number, such as the second row of a part, and rows with no part
        // found cannot be selected.
        if (number(m_table->text(r, ColIndex)) == 0
            || m_table->text(r, ColPartNo) == tr("該当品番無し"))
            continue;
        if (!m_handler->isSelected(r)) {
            m_handler->selectRow(r);
            // The handler is asked again after selectRow(), so that only a row it really selected
            // enters the list.
            if (m_handler->isSelected(r))
                addSelectedPart(r);
        }
    }
}

void G50100Ctrl::addSelectedPart(int row)
{
    const QString p = lineOf(m_table->text(row, ColPartNo));
    // A part may be listed plain or with a leading '*', and both forms count as present. Without
    // the second test the same part could stand in the list twice.
    if (!m_selectedParts.contains(p) && !m_selectedParts.contains(QLatin1Char('*') + p))
        m_selectedParts << p;
}

// The selection file that the dealer hand-over reads: "part number,tag"
// for every selected part shown with a colour tag.
void G50100Ctrl::writeSelectionFile()
{
    const QString path = kaldor::resolvePath(selectionFilePath());
    // The old file goes first, so a failure further on leaves no file rather than the selection of
    // an earlier list.
    QFile::remove(path);
    QByteArray out;
    for (const QString& s : m_selectedParts)
        for (int i = 0; i < m_colouredParts.size(); ++i)
            if (s == m_colouredParts.at(i))
                out += s.toLatin1() + ',' + m_colourTags.value(i).toLatin1() + '\n';
    // Whole or not there: the dealer program never reads half a list.
    if (!kaldor::replaceFile(path, out))
        QFile::remove(path);
}

// Puts the vehicle data back into CommonData for the next screen. It is called after the save on
// F4, and the lists are replaced, not extended.
void G50100Ctrl::writeVehicleBack()
{
    CommonData* d = CommonData::instance();
    // Here an '@' serial is cut to its last six characters without the blank that savePages adds.
    d->frameSerialList = QStringList(m_serial.startsWith(QLatin1Char('@')) ? m_serial.right(6) : m_serial);
    d->colourCodeList = QStringList(m_colour);
    d->trimCodeList = QStringList(m_trim);
    d->productionDates.clear();
    // Year and month are joined as "2024" and "05" to "202405"; resetInput splits them again after
    // four characters. Without a year the list stays empty, even if a month is known.
    if (!m_year.isEmpty())
        d->productionDates << m_year + m_month;
    // With an empty pattern the list in CommonData is left as it is.
    if (!m_patern.isEmpty())
        d->paternList = QStringList(m_patern);
    if (auto* e = child<QLineEdit>("IN007"))
        d->memoList = QStringList(e->text());
}

// Splits a row key into the record number and the entry within the record. In domestic mode "12T3"
// gives 12 and entry 3; plain "12" gives 12 and entry -1, meaning the record itself. A key without
// a usable number returns -1. The upper limit is not tested here, so callers compare the result
// with the size of partList().
int G50100Ctrl::recordIndex(const QString& key, int* entry, QChar* letter) const
{
    *entry = -1;
    const QChar l = m_domestic ? QLatin1Char('T') : QLatin1Char('L');
    *letter = l;
    // The search begins at the second character, because a number has to stand before the letter.
    // "T3" is therefore not split, fails as a number and gives -1.
    const qsizetype at = key.indexOf(l, 1);
    bool ok = false;
    const int index = (at < 0 ? key : key.left(at)).toInt(&ok);
    if (at >= 0)
        *entry = key.mid(at + 1).toInt();
    return ok ? index : -1;
}

void G50100Ctrl::diagramCall()
{
    if (!m_table || m_table->currentRow() < 0)
        return;
    const QString key = m_table->text(m_table->currentRow(), ColKey);
    if (key.isEmpty())
        return;
    int entry;
    QChar letter;
    const int i = recordIndex(key, &entry, &letter);
    // The key must name a record of the part list.
    if (i < 0 || i >= partList().size())
        return;
    // The first six bytes of the part record hold the code, filled up with blanks. They are not
    // terminated, which is why the length is given.
    const QString code = QString::fromLatin1(partList().at(i).partRecord, 6).trimmed();
    if (code.isEmpty())
        return;
    CommonData* d = CommonData::instance();
    QEM_HinmeiCodeList found;
    const bool ok = QEM_GetHinmeiCodeList(m_catalog, code, found, d->cdNumberList.value(0), QString(), QString());
    int detail = 0;
    QString source, text;
    const int status = QEM_GetErrorStatus(&detail, &source, &text);
    // Both the return value and status 1000 stand for a failed look-up. The status is read
    // directly after the query so that it belongs to it.
    if (!ok || status == 1000) {
        showMessage(QStringLiteral("ME501004"));
        return;
    }
    d->handoverCodes = QStringList(code);
    d->diagramFigures.clear();
    // Several records can name the same figure. Each one is taken once, in the order in which it
    // was found.
    for (const QEM_HinmeiCodeRec& r : found)
        for (const QByteArray& f : r.figNos) {
            const QString fig = QString::fromLatin1(f);
            if (!d->diagramFigures.contains(fig))
                d->diagramFigures << fig;
        }
    if (d->diagramFigures.isEmpty()) {
        showMessage(QStringLiteral("ME501004"));
        return;
    }
    openKmainScreen(this, QStringLiteral("G30401"), 1, 0);
}

void G50100Ctrl::historyCall()
{
    if (!m_table || m_table->currentRow() < 0)
        return;
    const int r = m_table->currentRow();
    const QString code = m_table->text(r, ColCode);
    QString part = m_table->text(r, ColPartNo);
    // The comparison is with 0, not -1, so a marker at the very beginning of the text does not
    // count.
    const bool marked = code.indexOf(tr("代替新")) > 0 || code.indexOf(tr("メイン")) > 0;
    // Without a marker the row qualifies only if the code has no "特殊代" and the part text is 17 to
    // 33 characters long. The length is taken before hyphens and blanks are removed.
    if (!marked && !(!code.contains(tr("特殊代")) && part.size() >= 17 && part.size() <= 33))
        return;
    // The line break is left in on purpose, because it separates the part number from its
    // substitute below.
    part.remove(QLatin1Char('-')).remove(QLatin1Char(' '));
    QString partNo = part, substitute;
    const qsizetype nl = part.indexOf(QLatin1Char('\n'));
    // With "A-1" over "B-2" the part number is "A1" and the substitute "B2". For a "メイン" row the
    // second line is not passed on.
    if (nl >= 0) {
        partNo = part.left(nl);
        substitute = code.indexOf(tr("メイン")) > 0 ? QString() : part.mid(nl + 1);
    }
    CommonData::instance()->historyPartNo = partNo;
    CommonData::instance()->historySubstitute = substitute;
    openKmainScreen(this, QStringLiteral("G80500"), 0, 0);
}

// sender() is only valid while the slot runs, so the button is fetched here and passed on.
void G50100Ctrl::ryakugoButtonClicked() { abbreviationCall(qobject_cast<QPushButton*>(sender())); }

void G50100Ctrl::abbreviationCall(QPushButton* button)
{
    if (!button)
        return;
    // The object name of the button carries the data as row number, blank and abbreviation: "4
    // ABC" selects row 4 and requests "ABC". Without a blank the whole name is read as the row and
    // the request is empty.
    const QString name = button->objectName();
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    const int row = number(name.left(blank));
    if (m_table && row >= 0 && row < m_table->numRows())
        m_table->setCurrentCell(row, ColQuantity);
    CommonData::instance()->abbreviationRequest = blank < 0 ? QString() : name.mid(blank + 1).trimmed();
    openKmainScreen(this, QStringLiteral("G80100"), 0, 0);
}

// Turns the result list into a form for narrowing the search. It stores the table, takes snapshots
// of rows and inputs, locks the rows and opens the inputs that were empty at the start.
// escapePressed undoes this, and validateFields compares with the snapshot.
void G50100Ctrl::enterReSearch()
{
    // escapePressed puts this copy back, since m_tokuKbn may change while the search is being
    // narrowed.
    m_tokuKbnCopy = m_tokuKbn;
    m_reSearchMode = true;
    showMessage(QStringLiteral("MG501001"));
    storeTableState();
    // The table as it is, so that Escape brings it back (through the page
    // snapshot that the next-page display restores).
    m_snapTexts.clear();
    m_snapHeights.clear();
    m_snapSelected.clear();
    m_snapEnabled.clear();
    m_snapReadOnly.clear();
    m_snapRows = m_table ? m_table->numRows() : 0;
    if (m_table && m_handler) {
        for (int r = 0; r < m_table->numRows(); ++r) {
            for (int c = 0; c < ColumnCount; ++c) {
                // The abbreviation column holds a button instead of text. Its object name is kept,
                // as it contains the row and the abbreviation.
                QWidget* w = c == ColAbbreviation ? m_table->cellWidget(r, c) : nullptr;
                m_snapTexts << (w ? w->objectName() : m_table->text(r, c));
            }
            m_snapHeights << m_table->rowHeight(r);
            m_snapSelected << m_handler->isSelected(r);
            m_snapEnabled << m_handler->isRowEnabled(r);
            m_snapReadOnly << m_table->isRowReadOnly(r);
        }
        // This second pass changes the rows, so it may only start when the first has recorded them
        // all. Otherwise Escape would bring back rows that are already locked.
        for (int r = 0; r < m_table->numRows(); ++r) {
            if (number(m_table->text(r, ColIndex)) < 1)
                continue;
            {
                // The rows lose their marks but m_selectedParts must keep its entries, so
                // tableLineSelection is held off during the unselect.
                const QScopedValueRollback<bool> quiet(m_selecting, true);
                m_handler->unselectRow(r);
            }
            m_handler->setRowEnabled(r, false);
            m_table->setRowReadOnly(r, true);
            // The abbreviation button is removed except in rows whose part number text contains
            // "ﾀﾞｲﾚｸﾄ品番".
            if (!m_table->text(r, ColPartNo).contains(tr("ﾀﾞｲﾚｸﾄ品番")))
                m_table->clearCellWidget(r, ColAbbreviation);
        }
        m_table->setColumnReadOnly(ColQuantity, true);
    }
    // The order is fixed: places 0 to 4 are the inputs, followed by the six labels. A missing
    // widget still adds an empty text, so that later places do not shift under validateFields.
    m_snapshot.clear();
    for (const char* name : {"IN002", "IN003", "IN004", "IN005", "IN006"}) {
        if (auto* e = child<QLineEdit>(name))
            m_snapshot << e->text();
        else if (auto* s = child<QSpinBox>(name))
            m_snapshot << s->text();
        else
            m_snapshot << QString();
    }
    for (const char* name : {"LB023_NOBG", "LB024_NOBG", "LB025_NOBG", "LB026_NOBG", "LB027_NOBG", "LB028_NOBG"})
        m_snapshot << (child<QLabel>(name) ? child<QLabel>(name)->text() : QString());
    updateFunctionKeys();
    if (MenuBar* mb = getMenuBar())
        mb->hidePopups();
    if (m_table && m_table->numRows() > 0)
        m_table->setCurrentCell(0, 0);
    if (m_serialEmpty) {
        setSerialFieldLook(true);
    }
    const std::pair<const char*, bool> inputs[] = {{"IN002", m_serialEmpty}, {"IN003", m_yearEmpty},
                                                   {"IN004", m_monthEmpty}, {"IN005", m_colourEmpty},
                                                   {"IN006", m_trimEmpty}};
    // Inputs that already had a value at the start are not opened; only the gaps can be filled.
    for (const auto& [name, empty] : inputs)
        if (empty)
            if (QWidget* w = child(name))
                w->setEnabled(true);
    focusFirstEmptyInput();
}

void G50100Ctrl::focusFirstEmptyInput()
{
    QWidget* target = nullptr;
    const std::pair<const char*, bool> inputs[] = {{"IN002", m_serialEmpty}, {"IN003", m_yearEmpty},
                                                   {"IN004", m_monthEmpty}, {"IN005", m_colourEmpty},
                                                   {"IN006", m_trimEmpty}};
    for (const auto& [name, empty] : inputs)
        if (empty && !target)
            target = child(name);
    if (!target)
        target = child("IN007");
    // The focus is requested through the event queue, so it moves only after the current key or
    // menu event is finished. The queue owns the event and deletes it after delivery.
    QCoreApplication::postEvent(this, new FocusRequest(target));
}

void G50100Ctrl::customEvent(QEvent* event)
{
    if (event->type() == QEvent::Type(kFocusRequestEvent)) {
        // The cast relies on the type number alone, so that number must not be used for another
        // event class sent to this screen.
        auto* r = static_cast<FocusRequest*>(event);
        // The widget is null when it has been destroyed in the meantime or when the form had no
        // fitting input.
        if (r->widget)
            r->widget->setFocus();
    }
}

void G50100Ctrl::switchCondition()
{
    // The keys are off while the list is rebuilt, so that no second key starts on a half-built
    // table.
    setKeysEnabled(false);
    showMessage(QStringLiteral("MG501002"));
    // Selections and quantities go into the record before the rows are built anew from it;
    // otherwise they would be lost.
    storeTableState();
    int next = m_condition;
    // A list that started with condition 3 goes 3, 2, 1 and back to 3. One that started with 2
    // only alternates between 2 and 1, so condition 3 is never offered there.
    if (m_initialCondition == 3)
        next = m_condition == 3 ? 2 : m_condition == 2 ? 1 : 3;
    else
        next = m_condition == 2 ? 1 : 2;
    m_condition = next;
    if (auto* l = child<QLabel>("LB031_NOBG"))
        l->setText(tr(conditionText(next)));
    if (m_table)
        m_table->setHighlightCurrentLine(false);
    buildResultList(&m_record);
    showResultRows(false);
    showMessage(QStringLiteral("MG501000"));
    updateFunctionKeys();
}

void G50100Ctrl::escapePressed()
{
    if (m_reSearchMode) {
        if (m_table)
            m_table->setColumnReadOnly(ColQuantity, false);
        m_tokuKbn = m_tokuKbnCopy;
        for (const char* name : {"IN001", "IN003", "IN004", "IN005", "IN006"})
            if (QWidget* w = child(name))
                w->setEnabled(false);
        showMessage(QStringLiteral("MG501000"));
        // nextPage moves forward by one, so stepping back first shows the same page again, rebuilt
        // from the snapshot. The mode flag must be off before that call, so that the page comes up
        // as a normal result list.
        --m_page;
        m_reSearchMode = false;
        nextPage();
        return;
    }
    // Coming from either vehicle input screen, Escape ends the look-up: the part file and the
    // common data go and the start screen opens. Other callers get their feature table back and
    // are returned to.
    if (m_caller == QLatin1String("G30100") || m_caller == QLatin1String("G30101")) {
        deletePartFile();
        CommonData::instance()->clear();
        gotoStartScreen();
        return;
    }
    CommonData::instance()->featureCodeList = m_featureTable;
    prevscreen(0);
}

void G50100Ctrl::enterPressed()
{
    if (!m_table)
        return;
    QWidget* focus = QApplication::focusWidget();
    const bool inTable = focus && (focus == m_table || m_table->isAncestorOf(focus));
    // Outside the table Enter works as Tab. The key is posted to the focused widget as press and
    // release, so it runs through the same path as a real Tab, eventFilter included where it is
    // installed.
    if (!m_reSearchMode && !inTable) {
        if (focus) {
            QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
            QCoreApplication::postEvent(focus, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier));
        }
        return;
    }
    if (m_reSearchMode) {
        showMessage(QStringLiteral("MG501001"));
        const char* cycle[] = {"IN002", "IN003", "IN004", "IN005", "IN006", "IN007"};
        int at = -1;
        // The position of the focused input is looked for, also when the focus is on a child of
        // it. If it is in none of them, the position stays -1 and the search below begins with
        // IN002.
        for (int i = 0; i < 6; ++i)
            if (QWidget* w = child(cycle[i]))
                if (w == focus || w->isAncestorOf(focus))
                    at = i;
        // Goes round the ring to the next enabled input. From IN004 (2) the order is 3, 4, 5, 0, 1
        // and at last 2 itself, so a single open field keeps the focus.
        for (int k = 1; k <= 6; ++k) {
            QWidget* w = child(cycle[(at + k) % 6]);
            if (w && w->isEnabled()) {
                w->setFocus();
                if (auto* e = qobject_cast<QLineEdit*>(w))
                    e->selectAll();
                else if (auto* s = qobject_cast<QSpinBox*>(w))
                    s->selectAll();
                break;
            }
        }
        // The check follows the move, because a wrong field then takes the focus back from the
        // next one.
        validateFields();
        return;
    }
    const int r = m_table->currentRow();
    if (r < 0)
        return;
    // The flag makes valueChanged report a bad quantity in an unselected row instead of filling in
    // "01". It must be off again right after the call, as other changes of the cell use the same
    // method.
    m_enterFlag = true;
    valueChanged(r, ColQuantity);
    m_enterFlag = false;
    if (!m_quantityAccepted)
        return;
    // The one change of the row's selection by this Enter: the handler's
    // marks and the painted row go together, the selection list follows in
    // tableLineSelection.
    if (!rowReadOnly(r) && m_handler && m_handler->isRowEnabled(r)) {
        if (m_handler->isSelected(r))
            m_handler->unselectRow(r);
        else
            m_handler->selectRow(r);
    }
    if (m_enterCount == 0 || rowReadOnly(r)) {
        if (r + 1 < m_table->numRows())
            m_table->setCurrentCell(r + 1, ColQuantity);
        m_enterCount = 1;
    } else {
        m_enterCount = 0;
    }
    showMessage(QStringLiteral("MG501000"));
}

void G50100Ctrl::tableClicked(QTable&, int row, int, int, const QPoint&)
{
    if (m_reSearchMode || row < 0)
        return;
    checkQuantity();
    showMessage(QStringLiteral("MG501000"));
}

// The table handler changed a row's selection (click or Enter; the
// screen's own selections are not the clerk's).
void G50100Ctrl::tableLineSelection(QTable&, int row, bool)
{
    // Selections made under the m_selecting guard, in re-search mode or on a read-only row do not
    // change the list of selected parts.
    if (!m_selecting && !m_reSearchMode && row >= 0 && !rowReadOnly(row))
        toggleSelection(row);
}

bool G50100Ctrl::rowReadOnly(int row) const
{
    // A missing table counts as read-only, so callers need no test of their own. The quantity
    // column is part of the rule: enterReSearch locks it, which makes every row read-only during a
    // re-search.
    return !m_table || m_table->isReadOnly() || m_table->isRowReadOnly(row) || m_table->isColumnReadOnly(ColQuantity);
}

// The selected-part list follows the selection of a row; a part number
// picked on an earlier page, or already picked, asks first.
void G50100Ctrl::toggleSelection(int row)
{
    if (!m_table || !m_handler)
        return;
    const QString p = lineOf(m_table->text(row, ColPartNo));
    // The handler has already changed the row when this runs, so isSelected() gives the new state,
    // not the old one.
    if (m_handler->isSelected(row)) {
        if (!m_selectedParts.contains(p) && !m_selectedParts.contains(QLatin1Char('*') + p)) {
            // The answer 1 is "いいえ" and takes the mark off this row again. With "はい" the row stays
            // selected and the list is unchanged, since the part is already in it.
            m_selectedParts << p;
        } else if (showMessageBox(getScreenTitle(), QStringLiteral("MB501005"), tr("はい", "G50100"),
                                  tr("いいえ", "G50100"))
                   == 1) {
            // The part stays listed for the row that picked it first.
            const QScopedValueRollback<bool> quiet(m_selecting, true);
            m_handler->unselectRow(row);
        }
        return;
    }
    // An entry with '*' does not belong to this row's selection, so unselecting the row leaves it
    // in the list.
    if (m_selectedParts.contains(QLatin1Char('*') + p))
        return;
    // If another selected row shows the same part number, the entry still has an owner and must
    // stay.
    for (int r = 0; r < m_table->numRows(); ++r)
        if (r != row && m_handler->isSelected(r) && !m_table->text(r, ColNo).trimmed().isEmpty()
            && m_table->text(r, ColPartNo) != tr("該当品番無し") && lineOf(m_table->text(r, ColPartNo)) == p)
            return;
    m_selectedParts.removeAll(p);
}

void G50100Ctrl::screenRestored(QString from)
{
    if (m_table && m_table->numRows() > 0 && m_table->currentRow() >= 0) {
        // The current cell is moved off the quantity column and back, so that there is a real
        // change of cell; setting the cell that is already current would not be one.
        const int r = m_table->currentRow();
        m_table->setCurrentCell(r, 0);
        m_table->setCurrentCell(r, ColQuantity);
    }
    if (from == QLatin1String("G50120")) {
        fromPartInput();
    } else if (from == QLatin1String("G30120")) {
        fromFeatureList();
    }
    // Cleared last, because fromPartInput writes quantity cells and valueChanged must ignore them.
    m_partInput = false;
}

// A part number typed on G50120 becomes a record of kind 3 and two rows.
void G50100Ctrl::fromPartInput()
{
    CommonData* d = CommonData::instance();
    // Four texts are expected, three pieces of the part number and the quantity. A shorter list or
    // an empty first piece adds nothing.
    if (d->typedParts.size() < 4 || d->typedParts.at(0).trimmed().isEmpty() || !m_table)
        return;
    const QString p1 = d->typedParts.at(0).trimmed(), p2 = d->typedParts.at(1).trimmed(),
                  p3 = d->typedParts.at(2).trimmed();
    const QString quantity = d->typedParts.at(3).trimmed().rightJustified(2, QLatin1Char('0'));
    QEM_PartNoInfo info;
    // The record is a fixed field of bytes without a terminator, so unused places must hold
    // blanks.
    std::memset(info.partRecord, ' ', sizeof info.partRecord);
    // The pieces are filled up to 5, 5 and 2 characters, so "123", "45" and "6" each start at
    // their own fixed place. A longer piece is not shortened by leftJustified(), so left(12) is
    // what limits the copy.
    const QByteArray partNo = (p1.leftJustified(5) + p2.leftJustified(5) + p3.leftJustified(2)).toLatin1().left(12);
    std::memcpy(info.partRecord + 10, partNo.constData(), size_t(partNo.size()));
    info.entryKind = 3;
    info.quantity = quantity;
    // Appended before the row is built, because the row key is the index of the last record.
    partList().append(info);
    writePartFile();

    // Looks upwards from the end for the last row with an index number, as the second row of a
    // part has none. In an empty table the new part becomes number 1.
    int previous = 0;
    for (int r = m_table->numRows() - 1; r >= 0 && previous == 0; --r)
        previous = number(m_table->text(r, ColIndex));
    const int row = m_table->numRows();
    // A part takes two rows. The first carries the data and can be selected; the second is
    // disabled and read-only.
    m_table->setNumRows(row + 2);
    // Indexed by column number; place 0 is only a filler, since the loop starts at column 1.
    const int aligns[] = {0, int(Qt::AlignHCenter | Qt::AlignVCenter), int(Qt::AlignLeft | Qt::AlignVCenter),
                          int(Qt::AlignRight | Qt::AlignVCenter), int(Qt::AlignLeft | Qt::AlignTop),
                          int(Qt::AlignRight | Qt::AlignVCenter), int(Qt::AlignLeft | Qt::AlignVCenter),
                          int(Qt::AlignLeft | Qt::AlignVCenter), int(Qt::AlignLeft | Qt::AlignVCenter)};
    for (int c = 1; c <= 8; ++c)
        m_table->setItem(row, c, new AlignedTableItem(m_table, aligns[c]));
    QString joined = p1 + p2 + p3;
    m_table->setText(row, ColIndex, QString::number(previous + 1));
    // The shown number has exactly three digits, 7 as "007" and 1005 as "005". The full value
    // stays in the index column, which is the one used for counting.
    m_table->setText(row, ColNo, QStringLiteral("%1").arg(previous + 1, 3, 10, QLatin1Char('0')).right(3));
    m_table->setText(row, ColCode, QString(6, QLatin1Char(' ')));
    m_table->setText(row, ColQuantity, quantity);
    m_table->setText(row, ColPartNo, hyphenated(joined));
    m_table->setText(row, ColName, tr("入力品番"));
    // The key has no letter, so recordIndex finds the record itself and gives -1 for the entry.
    m_table->setText(row, ColKey, QString::number(partList().size() - 1));
    if (m_handler) {
        m_handler->setRowEnabled(row, true);
        m_handler->setRowEnabled(row + 1, false);
        m_handler->setInputColumn(ColQuantity, -1,
                                  CRegExpValidatorFactory::instance()->validator(QStringLiteral("[0-9][0-9]")),
                                  QString());
    }
    m_table->setRowReadOnly(row, false);
    m_table->setRowReadOnly(row + 1, true);
    // The highest index number is the number of parts; counting rows would be wrong because of the
    // second rows.
    int parts = 0;
    for (int r = 0; r < m_table->numRows(); ++r)
        parts = std::max(parts, number(m_table->text(r, ColIndex)));
    if (auto* l = child<QLabel>("LB032_NOBG"))
        l->setText(QString::number(parts));
    // Going to the second row first makes the step to the new part a real change of the current
    // cell.
    m_table->setCurrentCell(row + 1, ColQuantity);
    m_table->setCurrentCell(row, ColQuantity);
}

void G50100Ctrl::fromFeatureList()
{
    const QStringList shared = sharedFeatures(CommonData::instance()->featureCodeList);
    // The first two shared features form one group and the rest the other. With fewer than three
    // the second group is empty.
    m_chosen1 = shared.mid(0, 2);
    m_chosen2 = shared.mid(2);
    showFeatureLabels(m_chosen1, m_chosen2);
    focusFirstEmptyInput();
}
