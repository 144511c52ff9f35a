// The vehicle input coming back from a side screen: what the controller
// re-reads from the common data, which search it continues or repeats, and
// what it shows, locks and focuses (screenRestored). Also the continuation
// of a frame-number search after the model-code conversion list, the
// re-search after changed feature symbols and the recall of a saved search.
#include "G3010XCtrl.h"
#include "G3010XShared.h"

#include "ButtonBar.h"
#include "FigureCache.h"
#include "WindowBase.h"

#include "CommonData.h"
#include "FixedFields.h"

#include "qem_src0.h"
#include "qem_src1.h"
#include "qem_src2.h"

#include "Paths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

namespace {

using g3010x::kErrorNotSetUp;
using g3010x::padTo;
using g3010x::sameRecord;

} // namespace

// ---- common steps ---------------------------------------------------------------------------

void G3010XCtrl::showCatalogLabelsFromList(bool withCode)
{
    // QList::value(0) returns an empty string for an empty list, so a missing entry blanks its
    // label and needs no check here.
    const CommonData* d = CommonData::instance();
    // Callers pass false when they have just written IN004 themselves, as restoreNarrowedCatalog
    // and researchByFeatures do.
    if (withCode)
        if (QLineEdit* e = edit("IN004"))
            e->setText(d->catalogCodeList.value(0));
    if (auto* l = widget<QLabel>("LB030_NOBG"))
        l->setText(d->carNameList.value(0));
    if (auto* l = widget<QLabel>("LB001_NOBG"))
        l->setText(d->catalogPeriodFromList.value(0));
    if (auto* l = widget<QLabel>("LB002_NOBG"))
        l->setText(d->catalogPeriodToList.value(0));
    setCatalogLabelColour(d->partNarrowingClassList.value(0));
}

// Returns true once it has requested G50100. A caller that would otherwise unlock inputs and set
// the focus must stop on true, because the user is already being sent to another screen.
bool G3010XCtrl::dealerShortcut()
{
    CommonData* d = CommonData::instance();
    if (!d->linkDataPending || getStartMode() != 200 || d->linkCallKind != QLatin1String("3")
        || modelsDifferInCatalog(d->modelCandidates))
        return false;
    // The inputs are committed and the common data written before the screen opens, so that G50100
    // starts from the current state.
    commitInputs(false);
    d->write();
    openScreen(QStringLiteral("G50100"), 1, 0);
    return true;
}

void G3010XCtrl::unlockOptionalInputs()
{
    // IN009 is unlocked here too, while the shorter lists in restoreOther and researchByFeatures
    // leave it as it is.
    for (const char* name : {"LS003", "LS004", "IN007", "IN008", "IN009"})
        if (QWidget* w = widget(name))
            w->setEnabled(true);
}

// With frame data only IN002 is unlocked, and IN001 and BT001 stay as the caller left them.
// Without frame data the frame inputs are shut and the focus goes to IN003 as the place to
// continue.
void G3010XCtrl::lockFrameInputsWithoutData()
{
    if (hasFrameData) {
        setInputEditable(edit("IN002"), true);
        return;
    }
    setInputEditable(edit("IN001"), false);
    setInputEditable(edit("IN002"), false);
    if (QWidget* b = widget("BT001"))
        b->setEnabled(false);
    if (QWidget* w = widget("IN003"))
        w->setFocus();
}

void G3010XCtrl::rereadVehicleFile()
{
    const QString path = CommonData::instance()->vehicleFilePath;
    // Upper-casing the last three characters makes the choice independent of case: "data.csv"
    // gives "CSV". A path with another ending is passed over silently.
    const QString ending = path.right(3).toUpper();
    if (ending == QLatin1String("CSV"))
        readVehicleCsvFile();
    else if (ending == QLatin1String("TXT"))
        readVehicleTxtFile();
}

// A serial that starts with "@" is cut to its last six characters for display, so "@0123456"
// becomes "123456". Other serials are returned unchanged.
QString G3010XCtrl::shownSerial(const QString& serial)
{
    return serial.startsWith(QLatin1Char('@')) ? serial.right(6) : serial;
}

// Rewrites IN003 from its own text and the serial in IN002. The serial must therefore be in its
// input before the call; if either input is blank, nothing changes.
void G3010XCtrl::joinDesignationAndSerial()
{
    QLineEdit* designation = edit("IN003");
    QLineEdit* serial = edit("IN002");
    if (!designation || !serial || designation->text().trimmed().isEmpty() || serial->text().trimmed().isEmpty())
        return;
    designation->setText(designationWithSerial(designation->text(), serial->text()));
}

void G3010XCtrl::askConfirmOnce()
{
    if (!confirmPending)
        return;
    // Gives queued events, such as repaints of the inputs just filled, up to 5 ms before the
    // message box blocks the flow.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    showMessageBox(getScreenTitle(), QStringLiteral("MB301002"),
                   QCoreApplication::translate(m_className, "はい"));
    // The flag is dropped once the box has been shown, so later calls do nothing until it is set
    // again.
    confirmPending = false;
}

// ---- the restore ------------------------------------------------------------------------------

void G3010XCtrl::screenRestored(QString from)
{
    // These resets stand before the first return, so they happen whichever screen the user comes
    // back from, including those for which nothing else is done.
    CommonData* d = CommonData::instance();
    d->searchResultPending = false;
    d->accessoryWorkList.clear();
    if (CFigureCache* cache = CFigureCache::instance())
        cache->clear();
    QEM_GetHinmeiClear();

    if (from == QLatin1String("G30200"))
        return;
    // Coming back from these two screens starts a new input: the screen is reset and no earlier
    // search is continued, whatever inputState says.
    if (from == QLatin1String("G50100") || from == QLatin1String("G10100")) {
        resetScreen(true);
        return;
    }
    // The first three characters name a whole group of screens, so "G60100" counts as "G60".
    // Returning from these groups leaves the inputs as they were.
    const QString group = from.left(3);
    if (group == QLatin1String("G60") || group == QLatin1String("G70") || group == QLatin1String("G80"))
        return;
    // The flag is cleared before the message, so the notice appears once. This return also skips
    // the file, the link data and the continuation by inputState.
    if (d->campaignNoticePending) {
        d->campaignNoticePending = false;
        showMessage(QStringLiteral("ME405101"));
        return;
    }
    if (!d->vehicleFilePath.isEmpty())
        rereadVehicleFile();
    if (processMode == 100)
        takeLinkData();

    const bool fromCatalogs = from == QLatin1String("G30110");
    const bool fromFeatures = from == QLatin1String("G30120");
    const bool fromModels = from == QLatin1String("G30130");
    // inputState tells which search was under way when the side screen opened. Cases that return
    // are finished here; those that break go on to restoreOther, which decides again by source
    // screen and state.
    switch (inputState) {
    case 1:
        restoreAfterModelList();
        return;
    case 18:
        // State 18 covers several ways back. The model list is treated like a catalogue choice,
        // feature symbols that narrowed nothing fall through to restoreOther, and narrowed
        // candidates are shown and locked here.
        if (fromModels) {
            restoreAfterCatalogChoice();
            return;
        }
        // The earlier model code no longer applies to the new symbols, so both the stored list and
        // IN006 are emptied before restoreOther decides about a new search.
        if (fromFeatures && !d->modelCandidatesNarrowed) {
            d->modelCodeList.clear();
            if (QLineEdit* e = edit("IN006"))
                e->clear();
        } else if (d->modelCandidatesNarrowed) {
            showCatalogLabelsFromList(true);
            // Only the catalogue list requires filtering here: the candidates may still span
            // several catalogues, and those outside the chosen one are dropped.
            if (fromCatalogs) {
                QList<QEM_ShakataJohoRec> kept;
                for (const QEM_ShakataJohoRec& m : qAsConst(d->modelCandidates))
                    if (m.catalogCode == d->catalogCodeList.value(0))
                        kept << m;
                d->modelCandidates = kept;
            } else if (fromFeatures) {
                showFeatureSymbols(d->featureCodeList);
            }
            // The vehicle is settled, so the main inputs are locked and the focus moves to button
            // 10 of the bar.
            for (const char* name : {"IN001", "IN002", "IN003", "IN004", "IN006"})
                setInputEditable(edit(name), false);
            if (ButtonBar* bar = getButtonBar())
                if (QPushButton* b = bar->getButton(10))
                    b->setFocus();
            return;
        }
        break;
    case 2:
        // A return from G30120 is not a catalogue choice; it goes on to the feature branch of
        // restoreOther.
        if (!fromFeatures) {
            restoreAfterCatalogChoice();
            return;
        }
        break;
    case 3:
        restoreAfterDesignationList();
        return;
    case 4:
        if (fromCatalogs) {
            restoreNarrowedCatalog();
            return;
        }
        if (fromModels) {
            restoreNarrowedModel();
            return;
        }
        break;
    case 48:
        resumeFrameSearch();
        return;
    case 58:
        resumeVinSearch();
        return;
    case 5:
        resolveVinCandidates();
        modelNote.clear();
        return;
    case 6:
        restoreResolvedVehicle();
        return;
    default:
        break;
    }
    restoreOther(from);
}

// Back from the model list after a frame-number or model-code search.
void G3010XCtrl::restoreAfterModelList()
{
    CommonData* d = CommonData::instance();
    // This is a separate copy, so the checks below keep seeing the list as it was on entry even if
    // a called method changes the common data.
    const QList<QEM_ShakataJohoRec> candidates = d->modelCandidates;
    // The list was left without settling on one model and one frame model. The candidates stay as
    // they are and IN006 gets the focus so that the user can narrow them further.
    if (modelsDifferInModel(candidates) || modelsDifferInFrameModel(candidates)) {
        if (QWidget* w = widget("IN006"))
            w->setFocus();
        modelNote.clear();
        modelListWithFixedDesignation = false;
        showMessage(QStringLiteral("MG301000"));
        return;
    }
    // The test for an empty list must come first, since first() needs an element. An empty list
    // and a catalogue that fails to load then leave by the same exit.
    catalogFound = !candidates.isEmpty() && loadCatalog(candidates.first().catalogCode);
    if (!catalogFound) {
        modelNote.clear();
        modelListWithFixedDesignation = false;
        return;
    }
    // The catalogue of the model taken is fixed with it, as after the
    // catalogue list: F10 hands it on instead of searching again.
    if (QLineEdit* catalogue = edit("IN004"); catalogue && !catalogue->text().trimmed().isEmpty())
        setInputEditable(catalogue, false);
    // Designation and serial from the earlier input are cleared before the chosen model is shown,
    // so old text cannot remain beside it.
    for (const char* name : {"IN003", "IN002"})
        if (QLineEdit* e = edit(name))
            e->clear();
    showModelCandidates(d->modelCandidates);
    // A serial from the link data replaces typing: it is put into IN002 and the handler of BT001
    // is called directly. The steps for manual input below are then skipped.
    if (!linkFrameSerial.isEmpty()) {
        if (QLineEdit* serial = edit("IN002"))
            serial->setText(linkFrameSerial);
        if (auto* b = widget<QPushButton>("BT001"))
            buttonClicked(*b);
        return;
    }
    // screenRestored has already read the file once, but IN003 and IN002 have been cleared since
    // then.
    if (!d->vehicleFilePath.isEmpty())
        rereadVehicleFile();
    restoreSavedInputs(false);
    if (dealerShortcut())
        return;
    setInputEditable(edit("IN002"), true);
    if (QWidget* b = widget("BT001"))
        b->setEnabled(true);
    // If the search state is 1 or the designation was fixed for the list, the next thing to enter
    // is the date; otherwise it is the serial.
    if (d->vehicleSearchState == 1 || modelListWithFixedDesignation)
        focusDateInput();
    else if (QWidget* w = widget("IN002"))
        w->setFocus();
    unlockOptionalInputs();
}

// A catalogue was chosen on the catalogue list (catalogue search, or the
// model list after a model-code prefix search).
void G3010XCtrl::restoreAfterCatalogChoice()
{
    CommonData* d = CommonData::instance();
    // Leaving the list without a choice changes no input; only the note is cleared.
    if (d->catalogListEscaped) {
        modelNote.clear();
        return;
    }
    QLineEdit* catalogue = edit("IN004");
    if (d->catalogCodeList.isEmpty()) {
        // The typed code is selected, so that the next key press replaces it.
        if (catalogue) {
            catalogue->selectAll();
            catalogue->setFocus();
        }
        modelNote.clear();
        showMessage(QStringLiteral("ME301004"));
        return;
    }
    CShamei record;
    takeCatalogFromList(record);
    showCatalog(record);
    // The chosen catalogue is a fixed input from now on (F10 hands it on).
    setInputEditable(catalogue, false);
    restoreSavedInputs(false);
    if (QWidget* w = widget("IN006"))
        w->setFocus();
    // Only editable inputs are emptied. A read-only input holds a value already fixed and keeps
    // it.
    for (const char* name : {"IN001", "IN002", "IN003"})
        if (QLineEdit* e = edit(name); e && !e->isReadOnly() && !e->text().isEmpty())
            e->clear();
    // IN001 opens only with frame data and no text. If it was editable, it has just been emptied
    // and can be typed in again; if it was read-only with a value, it keeps the value and stays
    // locked.
    if (QLineEdit* frame = edit("IN001"))
        setInputEditable(frame, hasFrameData && frame->text().isEmpty());
    setInputEditable(edit("IN002"), true);
    if (QWidget* b = widget("BT001"))
        b->setEnabled(true);
    setInputEditable(edit("IN003"), true);
    unlockOptionalInputs();

    // No candidates came back with the choice, so the models of the catalogue are read with empty
    // filters. If that read fails the method ends with the catalogue already shown; an empty
    // result leaves the list empty.
    if (d->modelCandidates.isEmpty()) {
        QString pattern;
        QList<QEM_ShakataJohoRec> result;
        const bool ok = QEM_GetShakataJohoOnlyCatalog(d->catalogCodeList.value(0), QString(), pattern, QStringList(),
                                                      QStringList(), getDatasetComponents(false), result);
        if (QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == kErrorNotSetUp || !ok)
            return;
        if (!result.isEmpty())
            d->modelCandidates = result;
    }
    // Several records may still describe one model. The model is then settled just as with a
    // single record, and only the date or the serial remains to be entered.
    if (d->modelCandidates.size() == 1 || !modelsDifferInModel(d->modelCandidates)) {
        showModelCandidates(d->modelCandidates);
        setInputEditable(edit("IN002"), true);
        if (d->vehicleSearchState == 1)
            focusDateInput();
        else if (QWidget* w = widget("IN002"))
            w->setFocus();
    }
    // The flag is used up here, so this extra unlocking happens once for each opening of the list.
    if (catalogListOpened) {
        catalogListOpened = false;
        if (QLineEdit* serial = edit("IN002"); serial && serial->text().trimmed().isEmpty())
            setInputEditable(serial, true);
    }
    if (!searchFromF10)
        return;
    // F10 was pressed before the catalogue list opened: the hand-over to
    // the search route completes now.
    searchFromF10 = false;
    // The hand-over needs a catalogue that is both locked and filled. The request has already been
    // dropped above, so a refusal here is not retried on the next return.
    if (!catalogue || !catalogue->isReadOnly() || catalogue->text().trimmed().isEmpty())
        return;
    commitInputs(false);
    // Without a successful commit the search route must not open, so nothing below is touched.
    if (!commitSucceeded)
        return;
    clearLinkData();
    d->linkCallKind = QStringLiteral("3");
    if (d->savedDataState == 3) {
        // Opening the work file for reading serves as the test that it exists. It is closed again
        // before the removal, and the state goes to 2 whether or not there was a file.
        QFile work(kaldor::resolvePath(QStringLiteral("../TEMP/Hinban.wk")));
        if (work.open(QIODevice::ReadOnly)) {
            work.close();
            work.remove();
        }
        d->savedDataState = 2;
    }
    QEM_GetHinmeiClear();
    // An existing G30200 is discarded first, so the search route does not carry on with the state
    // of an earlier search. It is discarded even when no figure index data exist and no new screen
    // follows.
    deleteScreen(QStringLiteral("G30200"));
    if (hasFigureIndexData()) {
        d->write();
        openScreen(QStringLiteral("G30200"), 1, 0);
    }
}

// Back from the model list after the designation search.
void G3010XCtrl::restoreAfterDesignationList()
{
    CommonData* d = CommonData::instance();
    // Beyond covering the case of no choice, the check for an empty list protects the call of
    // first() below.
    if (d->modelListEscaped || d->modelCandidates.isEmpty()) {
        modelNote.clear();
        return;
    }
    catalogFound = loadCatalog(d->modelCandidates.first().catalogCode);
    if (!catalogFound) {
        modelNote.clear();
        return;
    }
    showModelCandidates(d->modelCandidates);
    // As after the model list, a linked serial goes straight to the handler of BT001 and the
    // manual steps are left out.
    if (!linkFrameSerial.isEmpty()) {
        if (QLineEdit* serial = edit("IN002"))
            serial->setText(linkFrameSerial);
        if (auto* b = widget<QPushButton>("BT001"))
            buttonClicked(*b);
        return;
    }
    restoreSavedInputs(false);
    if (!dealerShortcut()) {
        setInputEditable(edit("IN002"), true);
        if (QWidget* b = widget("BT001"))
            b->setEnabled(true);
        if (QWidget* w = widget("IN002"))
            w->setFocus();
        // The designation search has determined catalogue and model, so both are locked and the
        // serial is what remains to be entered.
        setInputEditable(edit("IN004"), false);
        setInputEditable(edit("IN006"), false);
        unlockOptionalInputs();
    }
    modelNote.clear();
}

// A catalogue was chosen for the candidates that a frame-number or
// catalogue search left in several catalogues.
void G3010XCtrl::restoreNarrowedCatalog()
{
    CommonData* d = CommonData::instance();
    const QString chosen = d->catalogCodeList.value(0).trimmed();
    QList<QEM_ShakataJohoRec> kept;
    // Codes are compared without surrounding blanks, so a padded "AB  " matches a chosen "AB".
    for (const QEM_ShakataJohoRec& m : qAsConst(d->modelCandidates))
        if (m.catalogCode.trimmed() == chosen)
            kept << m;
    showModelCandidates(kept);
    // The common data must hold the reduced list before dealerShortcut runs below, because that
    // tests whether the stored candidates still differ in catalogue.
    d->modelCandidates = kept;
    QLineEdit* designation = edit("IN003");
    // Candidates of different series have no common designation, so the old text is removed.
    if (designation && modelsDifferInSeries(kept)) {
        designation->clear();
        setInputEditable(designation, true);
    }
    showProductionData();
    setInputEditable(edit("IN006"), false);
    // This sets the final state of IN003 after the steps above: it is editable exactly when it is
    // empty.
    if (designation)
        setInputEditable(designation, designation->text().isEmpty());
    QLineEdit* serial = edit("IN002");
    // Without a production date the user still has to give the serial. With one, the serial
    // belongs to the vehicle found and is shown locked.
    if (d->productionDateList.isEmpty()) {
        setInputEditable(serial, true);
    } else if (serial) {
        serial->setText(shownSerial(d->frameSerialList.value(0)));
        setInputEditable(serial, false);
    }
    if (QLineEdit* catalogue = edit("IN004")) {
        catalogue->setText(d->catalogCodeList.value(0));
        setInputEditable(catalogue, false);
    }
    showCatalogLabelsFromList(false);
    // Must follow the filling of IN002 above, because the serial is read from the input and not
    // from the common data.
    joinDesignationAndSerial();
    restoreSavedInputs(false);
    focusNextInput();
    // The result is not needed, as no unlocking or focus step follows.
    dealerShortcut();
    modelNote.clear();
}

// A model was chosen for the candidates of a frame-number search.
void G3010XCtrl::restoreNarrowedModel()
{
    CommonData* d = CommonData::instance();
    d->frameSearchFound = false;
    if (modelListGuidanceShown)
        showMessage(QStringLiteral("ME301005"));
    // Several models remain, so the date is asked for as the next means of narrowing them.
    if (modelsDifferInModel(d->modelCandidates)) {
        focusDateInput();
        modelNote.clear();
        return;
    }
    // A false result means that there is nothing to continue with, so the saved inputs, the
    // confirmation and the focus are all skipped.
    if (!narrowBySwitchOver(false)) {
        modelNote.clear();
        return;
    }
    restoreSavedInputs(false);
    joinDesignationAndSerial();
    askConfirmOnce();
    focusNextInput();
    modelNote.clear();
}

// The vehicle was resolved (VIN) and its model chosen on the model list.
void G3010XCtrl::restoreResolvedVehicle()
{
    CommonData* d = CommonData::instance();
    // The narrowing comes first but its result is tested only after the guidance message, so the
    // message appears in both cases.
    const bool left = narrowBySwitchOver(false);
    if (modelListGuidanceShown)
        showMessage(QStringLiteral("ME301005"));
    if (!left) {
        modelNote.clear();
        return;
    }
    if (QLineEdit* serial = edit("IN002"))
        serial->setText(shownSerial(d->frameSerialList.value(0)));
    restoreSavedInputs(false);
    if (!dealerShortcut())
        focusNextInput();
    modelNote.clear();
}

void G3010XCtrl::restoreOther(const QString& from)
{
    CommonData* d = CommonData::instance();
    d->autoConfirmFeatures = false;
    // This branch takes state 7 from any screen and a return from G30120 in any state that reaches
    // this method.
    if (inputState == 7 || from == QLatin1String("G30120")) {
        // The check is more than a comparison: after an escape it also puts the symbols shown
        // before back into the common data.
        if (featureSymbolsChanged()) {
            researchByFeatures();
            return;
        }
        modelNote.clear();
        if (linkCallState == 200) {
            setInputEditable(edit("IN001"), true);
            clearInputFields();
            for (const char* name : {"LS003", "LS004", "IN007", "IN008"})
                if (QWidget* w = widget(name))
                    w->setEnabled(true);
            // IN001 was unlocked above because this call leaves it alone when frame data exist.
            // Without frame data it is locked again here.
            lockFrameInputsWithoutData();
            restoreSavedInputs(true);
            showMessage(QStringLiteral("ME301004"));
            if (QLineEdit* catalogue = edit("IN004")) {
                catalogue->selectAll();
                catalogue->setFocus();
            }
        }
        return;
    }
    if (inputState == 8 && from == QLatin1String("G30130")) {
        // One chosen record is enough to repeat the search by its model code, brought to the key
        // length of 20. Any other number gives a message.
        if (d->modelCandidates.size() == 1) {
            searchByModelCode(padTo(d->modelCandidates.first().modelCode, 20));
            return;
        }
        modelNote.clear();
        showMessage(QStringLiteral("ME301004"));
        return;
    }
    if (inputState == StateRecall) {
        // No search was recalled. The message appears only if there was no saved data at all, and
        // the focus is set 500 ms later from the event loop, after this return has finished.
        if (!d->savedSearchRecalled) {
            if (!d->savedDataAvailable)
                showMessage(QStringLiteral("ME301007"));
            modelNote.clear();
            QTimer::singleShot(500, this, &G3010XCtrl::delayedRestoreFocus);
            return;
        }
        // The recalled values may belong to any kind of search, so the inputs are opened first,
        // the frame part only if frame data exist. restoreInputs then clears and refills them.
        setInputEditable(edit("IN001"), hasFrameData);
        setInputEditable(edit("IN002"), hasFrameData);
        if (QWidget* b = widget("BT001"))
            b->setEnabled(hasFrameData);
        setInputEditable(edit("IN003"), true);
        setInputEditable(edit("IN004"), true);
        clearRegistration();
        restoreInputs();
        modelNote.clear();
    }
}

// ---- feature symbols ---------------------------------------------------------------------------

bool G3010XCtrl::featureSymbolsChanged()
{
    CommonData* d = CommonData::instance();
    // An escape discards the edits: the symbols shown when the list opened become current again
    // and count as unchanged.
    if (d->featureListEscaped) {
        if (!d->featureCodeListShown.isEmpty())
            d->featureCodeList = d->featureCodeListShown;
        return false;
    }
    // With no earlier symbols to compare against, the return counts as a change and leads to a new
    // search.
    if (d->featureCodeListShown.isEmpty())
        return true;
    // Symbols are compared by position. With "A", "B" shown and only "A" now, index 1 is missing
    // and the result is true. The length test comes first so that at(i) stays within the list.
    for (int i = 0; i < d->featureCodeListShown.size(); ++i)
        if (i >= d->featureCodeList.size() || d->featureCodeListShown.at(i) != d->featureCodeList.at(i))
            return true;
    return false;
}

void G3010XCtrl::researchByFeatures()
{
    CommonData* d = CommonData::instance();
    const QList<QEM_ShakataJohoRec> candidates = d->modelCandidates;
    // The previous candidates are shown again only if they agree on one model and one frame model,
    // because then the first record's catalogue can stand for all of them.
    if (!candidates.isEmpty() && !modelsDifferInModel(candidates) && !modelsDifferInFrameModel(candidates)) {
        catalogFound = loadCatalog(candidates.first().catalogCode);
        if (catalogFound)
            showModelCandidates(candidates);
    }
    showMessage(QStringLiteral("MG301000"));
    // A read-only catalogue is already fixed. An editable one takes the code from the common data,
    // the same code the search below uses, and is then locked.
    if (QLineEdit* catalogue = edit("IN004"); catalogue && !catalogue->isReadOnly()) {
        catalogue->setText(d->catalogCodeList.value(0));
        setInputEditable(catalogue, false);
        for (const char* name : {"LS003", "LS004", "IN007", "IN008"})
            if (QWidget* w = widget(name))
                w->setEnabled(true);
        showCatalogLabelsFromList(false);
    }
    showFeatureSymbols(d->featureCodeList);
    QStringList engines, others;
    // The symbols are split into engines and others because the search takes them as two separate
    // filters.
    collectFeatureSymbols(engines, others);
    QString pattern;
    QList<QEM_ShakataJohoRec> result;
    QEM_GetShakataJoho(d->catalogCodeList.value(0), QString(), pattern, engines, others, getDatasetComponents(false),
                       result);
    if (QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == kErrorNotSetUp)
        return;
    // On this exit the earlier candidates are still in the common data; they are replaced only at
    // the end of a search that found something.
    if (result.isEmpty()) {
        showMessage(QStringLiteral("ME301004"));
        return;
    }
    QLineEdit* frame = edit("IN001");
    QLineEdit* serial = edit("IN002");
    QLineEdit* designation = edit("IN003");
    QLineEdit* model = edit("IN006");
    if (d->designationList.size() == 1 && designation)
        designation->setText(d->designationList.first());
    // A reference into result, so result must stay unchanged while head is used. Each value of
    // head is shown only after a check that the records agree on it.
    const QEM_ShakataJohoRec& head = result.first();
    if (!modelsDifferInModel(result)) {
        showFeatureSymbols(head.codes10 + head.featureSymbols);
        if (model) {
            model->setText(head.modelCode);
            setInputEditable(model, false);
        }
    }
    if (!modelsDifferInFrameModel(result)) {
        if (frame) {
            frame->setText(head.frameModel);
            setInputEditable(frame, false);
        }
    } else {
        // Without one common frame model neither the frame input nor the serial can be given for
        // sure, so both are locked. The next block opens the serial again if the model itself is
        // fixed.
        setInputEditable(frame, false);
        setInputEditable(serial, false);
    }
    // The focus goes to what is still open: the serial once the model or the frame model is fixed,
    // otherwise the model code. BT001 is enabled here only for a fixed model.
    if (model && model->isReadOnly()) {
        setInputEditable(serial, true);
        if (QWidget* b = widget("BT001"))
            b->setEnabled(true);
        if (serial)
            serial->setFocus();
    } else if (isFixedInput(frame)) {
        setInputEditable(serial, true);
        if (serial)
            serial->setFocus();
    } else if (model) {
        model->setFocus();
    }
    if (!modelsDifferInSeries(result) && designation)
        designation->setText(head.designationNo);
    d->modelCandidates = result;
    setInputEditable(designation, false);
    modelNote.clear();
}

// ---- the recalled search --------------------------------------------------------------------------

void G3010XCtrl::restoreInputs()
{
    CommonData* d = CommonData::instance();
    clearInputFields();
    // Joins a list of the common data with the input that shows it and the link member that takes
    // it over. The serial flag marks the one value that goes through shownSerial.
    struct Pair {
        const QStringList* list;
        const char* input;
        QString* member;
        bool serial;
    };
    for (const Pair& p : {Pair{&d->frameModelList, "IN001", &linkFramePrefix, false},
                          Pair{&d->frameSerialList, "IN002", &linkFrameSerial, true},
                          Pair{&d->designationList, "IN003", &linkModelField, false},
                          Pair{&d->catalogCodeList, "IN004", &linkCatalogCode, false},
                          Pair{&d->modelCodeList, "IN006", &linkModelCode, false}}) {
        const QString value = (*p.list).value(0);
        QLineEdit* e = edit(p.input);
        // An empty value leaves the input cleared and does not touch the link member.
        if (value.isEmpty() || !e)
            continue;
        // The member is read back from the input, so link data and screen agree: a stored
        // "@0123456" gives "123456" in both.
        e->setText(p.serial ? shownSerial(value) : value);
        *p.member = e->text();
    }
    showProductionData();
    linkTrimCode = d->trimCodeList.value(0);
    linkColourCode = d->colourCodeList.value(0);
    auto* year = widget<QSpinBox>("LS003");
    auto* month = widget<QSpinBox>("LS004");
    if ((year && year->value() < 1) || (month && month->value() < 1))
        linkRegistrationDate = (year ? year->text() : QString()) + (month ? month->text() : QString());
    if (!d->memoList.value(0).isEmpty())
        if (QLineEdit* memo = edit("IN009")) {
            memo->setText(d->memoList.value(0));
            linkMemo = memo->text();
        }
    if (!d->featureCodeList.isEmpty()) {
        showFeatureSymbols(d->featureCodeList);
        linkFeatureList = d->featureCodeList;
    }
    // Comes last because the link members set above have to be in place before the hand-over runs.
    runLinkHandover();
}

// ---- the frame-number search after the model-code conversion list ---------------------------------

void G3010XCtrl::resumeFrameSearch()
{
    CommonData* d = CommonData::instance();
    // Continuing needs exactly one model from the conversion list. The frame model, serial and
    // record of the interrupted search are still held in the pending members.
    if (d->modelCandidates.size() != 1) {
        modelNote.clear();
        showMessage(QStringLiteral("ME301004"));
        return;
    }
    // The key is taken before the candidates are cleared below. It is kept both as a fixed field
    // for the library call and as text; the text is compared exactly, padding included.
    const QString key = padTo(d->modelCandidates.first().modelCode, 20);
    qstringToFixed(&key, modelKey, 20);
    modelKeyText = key;

    const QEM_FrameNoRec& record = pendingFrameRecord;
    QList<QEM_ShakataJohoRec> records;
    if (frameSearchAlone) {
        QEM_GetJOHOKT_SHARYO(modelKey, pendingFrameModel, records);
        if (QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == kErrorNotSetUp)
            return;
    } else {
        // Cleared first so that the new search does not leave old candidates mixed in with its
        // own.
        d->modelCandidates.clear();
        searchByModelCode(QString());
        for (const QEM_ShakataJohoRec& m : qAsConst(d->modelCandidates))
            if (m.modelCode == modelKeyText)
                records << m;
        // If no record has the exact model code, the full list is taken. None of it passes the
        // same comparison below, so the management data then decide.
        if (records.isEmpty())
            records = d->modelCandidates;
    }

    // The frame record's codes decide which model records fit it.
    QString second = record.extraFrameCode.trimmed();
    const QString firstCode = record.frameCode.trimmed();
    QList<QEM_ShakataJohoRec> kept;
    // Without an extra frame code, or with frame mark "1", the frame codes are ignored and the
    // model code alone selects.
    if (second.isEmpty() || record.frameMark.trimmed() == QLatin1String("1")) {
        for (const QEM_ShakataJohoRec& m : qAsConst(records))
            if (m.modelCode == modelKeyText)
                kept << m;
    } else if (!frameSearchAlone) {
        // Here a blank code on either side fits. With frame code "A", records coded "A" and blank
        // are kept and "B" is dropped. If no kept record carries a code, the extra frame code is
        // dropped too.
        bool anyCode = false;
        for (const QEM_ShakataJohoRec& m : qAsConst(records)) {
            const QString code = m.frameCode.trimmed();
            if (m.modelCode == modelKeyText && (code == firstCode || code.isEmpty() || firstCode.isEmpty())) {
                kept << m;
                anyCode = anyCode || !code.isEmpty();
            }
        }
        if (!anyCode)
            second.clear();
    } else {
        // Stricter than the branch above: a blank record code does not fit a given frame code. If
        // nothing fits, the model code alone decides and the extra frame code is given up.
        for (const QEM_ShakataJohoRec& m : qAsConst(records))
            if (m.modelCode == modelKeyText && (firstCode.isEmpty() || m.frameCode.trimmed() == firstCode))
                kept << m;
        if (kept.isEmpty()) {
            second.clear();
            for (const QEM_ShakataJohoRec& m : qAsConst(records))
                if (m.modelCode == modelKeyText)
                    kept << m;
        }
    }

    bool unmatched = false;
    if (!kept.isEmpty()) {
        d->modelCandidates = kept;
        d->frameModelList = QStringList{pendingFrameModel};
        d->frameSerialList = QStringList{pendingFrameSerial};
        // Production dates are kept as year and two-digit month: 1998 and "3" give "199803", and a
        // missing month gives "199800".
        const QString month = record.productionMonth.isEmpty() ? QStringLiteral("00")
                                                               : record.productionMonth.rightJustified(2, QLatin1Char('0'));
        d->productionDateList = QStringList{QString::number(record.productionYear) + month};
        QString colour = record.colorCode;
        // For colour code "000" the colour from the link data is used instead of the one in the
        // frame record.
        if (colour == QLatin1String("000"))
            colour = linkColourCode;
        d->colourCodeList = QStringList{colour};
        d->trimCodeList = QStringList{record.trimCode};
        d->frameFlagList = QStringList{record.frameMark};
        d->frameExtraCodeList.clear();
        // The extra frame code is passed on only if the selection above did not clear it.
        if (!second.isEmpty()) {
            d->frameFlag = false;
            d->frameExtraCodeList << record.extraFrameCode;
        }
    } else if (frameSearchAlone) {
        if (QLineEdit* frame = edit("IN001")) {
            frame->selectAll();
            frame->setFocus();
        }
        modelNote.clear();
        showMessage(QStringLiteral("ME301004"));
        return;
    } else {
        // No model record fits: the management data give the production months.
        if (processMode != 100)
            restoreSavedInputs(false);
        if (d->modelCandidates.isEmpty())
            searchByModelCode();
        QLineEdit* designation = edit("IN003");
        // The ten added blanks guarantee that position 9 exists. A designation of ten characters
        // supplies its last one as the mark; a shorter or still editable one gives a blank.
        const QString reference = designation && designation->isReadOnly()
                                      ? designation->text().trimmed() + QString(10, QLatin1Char(' '))
                                      : QString(10, QLatin1Char(' '));
        const QChar mark = reference.at(9);
        QStringList months;
        // An entry counts if its last character or the one after the six-digit month equals the
        // mark, or if "@@" follows the month. "199803@@" thus gives "199803" for every mark.
        for (const QString& e : frameNoManagementDates(pendingFrameModel, pendingFrameSerial))
            if ((!e.isEmpty() && e.at(e.size() - 1) == mark) || e.mid(6, 1) == QString(mark)
                || e.mid(6, 2) == QLatin1String("@@"))
                months << e.left(6);
        d->frameSerialList = QStringList{pendingFrameSerial};
        if (months.isEmpty()) {
            modelNote.clear();
            showMessage(QStringLiteral("ME301005"));
            // Without months there is nothing to test the periods against, so the filter below is
            // skipped.
            unmatched = true;
        } else {
            d->productionDateList = months;
        }
    }

    // The production months keep the models whose period holds one of them.
    QList<QEM_ShakataJohoRec>& candidates = d->modelCandidates;
    if (!unmatched) {
        // A copy is needed because candidates refers to the list in the common data, which is
        // replaced further down.
        const QList<QEM_ShakataJohoRec> all = candidates;
        QList<QEM_ShakataJohoRec> taken;
        for (const QEM_ShakataJohoRec& m : all) {
            const int from = m.productionFrom.trimmed().toInt();
            // A blank end means the model is still open: from 199801 with no end holds 199803. A
            // blank start converts to 0 and so sets no lower limit.
            const int to = m.productionTo.trimmed().isEmpty() ? 999999 : m.productionTo.trimmed().toInt();
            bool inPeriod = false;
            for (const QString& month : qAsConst(d->productionDateList)) {
                const int v = month.trimmed().toInt();
                inPeriod = inPeriod || (v >= from && v <= to);
            }
            // The searches can return the same record more than once; only the first one is taken.
            bool twice = false;
            for (const QEM_ShakataJohoRec& t : qAsConst(taken))
                twice = twice || sameRecord(t, m);
            if (inPeriod && !twice)
                taken << m;
        }
        // A vehicle may be dated before its model starts. With the earliest start at 199805 and a
        // month of 199803, the models starting in 199805 are taken and that month is remembered.
        // Months that are merely too late get no such replacement.
        if (taken.isEmpty()) {
            int earliest = 999999;
            for (const QEM_ShakataJohoRec& m : all)
                earliest = qMin(earliest, m.productionFrom.trimmed().toInt());
            bool before = false;
            for (const QString& month : qAsConst(d->productionDateList))
                before = before || month.trimmed().toInt() < earliest;
            if (before) {
                for (const QEM_ShakataJohoRec& m : all)
                    if (m.productionFrom.trimmed().toInt() == earliest)
                        taken << m;
                if (!taken.isEmpty())
                    earliestStartMonth = QString::number(earliest);
            }
        }
        if (taken.isEmpty()) {
            if (frameSearchAlone) {
                showMessage(QStringLiteral("ME301004"));
                return;
            }
            // The search continues with the unfiltered models. The months that matched none of
            // them are dropped so that they are not used as the vehicle's date.
            candidates = all;
            d->productionDateList.clear();
            unmatched = true;
            showMessage(QStringLiteral("ME301005"));
        } else {
            candidates = taken;
        }
    }

    // A false result ends the search here, before the confirmation and any change of focus.
    if (!settleFrameCandidates(unmatched))
        return;
    // Only a fixed designation is joined with the serial; one that can still be edited is left as
    // typed.
    if (QLineEdit* designation = edit("IN003"); designation && designation->isReadOnly())
        joinDesignationAndSerial();
    askConfirmOnce();
    focusDateInput();
    // The later call wins, so the date keeps the focus only if the period end matched and the
    // production year is shown.
    if (!(periodEndMatched && productionYearShown))
        focusFirstInput();
}
