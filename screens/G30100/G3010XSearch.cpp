// The searches of the vehicle input: model code, catalogue, the
// feature-symbol list, the PLOV model conversion, and the narrowing of the
// candidates they find (the frame-number search is G3010XFrame.cpp's).
#include "G3010XCtrl.h"
#include "G3010XShared.h"

#include "ButtonBar.h"
#include "WindowBase.h"

#include "CSVReader.h"
#include "CommonData.h"
#include "EnvSettings.h"
#include "EraYear.h"
#include "FileSettings.h"
#include "FixedFields.h"

#include "qem_dbl.h"
#include "qem_src1.h"
#include "qem_src3.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>

namespace {

using g3010x::kErrorNotSetUp;
using g3010x::padTo;

// Accepts exactly six characters: four digits, a capital letter and a digit, or six digits. So
// "1234A5" and "123456" pass, while "1234a5" and "12345" do not. The searches use this to tell a
// code from free text typed into the same field, so callers trim the text first.
bool isCatalogueCode(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^(?:[0-9]{4}[A-Z][0-9]|[0-9]{6})$"));
    return re.match(text).hasMatch();
}

QEM_ShakataJohoRec modelOnly(const QString& code)
{
    // A record that carries nothing but a model code, for lists built from converted codes. The
    // two codes and 21 symbols are filled with blanks, so the record has the full 23 entries and a
    // blank entry agrees with anything when candidates are narrowed.
    QEM_ShakataJohoRec m;
    m.modelCode = code;
    m.codes10 = QStringList{QString(), QString()};
    for (int i = 0; i < 21; ++i)
        m.featureSymbols << QString();
    return m;
}

// The catalogue's CD number; false when the catalogue data is not set up.
bool cdNumberOf(const QString& catalogue, QString* cdNo)
{
    // One byte more than the six characters copied in, zeroed beforehand.
    char key[7] = {0};
    const QString six = catalogue.left(6);
    qstringToFixed(&six, key, 6);
    cdNo->clear();
    QEM_GetCdNo(key, *cdNo);
    // The status goes into locals, so this helper leaves the error members of the screen alone. An
    // empty CD number still counts as success; only the status "not set up" gives false.
    int detail = 0;
    QString source, text;
    return QEM_GetErrorStatus(&detail, &source, &text) != kErrorNotSetUp;
}

// Waits with the wait cursor for the life of the object.
struct WaitCursor {
    // Qt keeps override cursors on a stack, so each set needs its own restore. Tying the pair to a
    // scope covers all the early returns of a search.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// ---- small pieces ---------------------------------------------------------------------------

QString G3010XCtrl::baseModelCode(QString code)
{
    // Cuts a full model code down to its base: first the bracketed note goes, then everything from
    // the second dash. "AB1-CD2-EF(X)" becomes "AB1-CD2-EF" and then "AB1-CD2". The full-width
    // bracket is looked for only when there is no ASCII one.
    int bracket = code.indexOf(QLatin1Char('('));
    if (bracket < 0)
        bracket = code.indexOf(QChar(0xFF08));
    if (bracket >= 0)
        code.truncate(bracket);
    // The bracket is already gone here, so dashes inside a note are not counted. A code with one
    // dash or none stays whole.
    const int dash = code.indexOf(QLatin1Char('-'));
    if (dash >= 0) {
        const int second = code.indexOf(QLatin1Char('-'), dash + 1);
        if (second >= 0)
            code.truncate(second);
    }
    return code;
}

QStringList G3010XCtrl::uniqueStrings(QStringList list)
{
    // The first occurrence of each string stays in its place, so the order of the table rows
    // carries over to the result.
    QStringList out;
    for (const QString& s : list)
        if (!out.contains(s))
            out << s;
    return out;
}

void G3010XCtrl::showFrameModel(const QString& frameModel, const QString& suffixText, const QString& infix1,
                                const QString& infix2)
{
    // Splits a bracketed note off the suffix and builds the model key from the rest. "XYZ(12)"
    // leaves "(12)" in modelNote and "XYZ" for the key; a suffix that does not end in a bracket
    // clears the note of the previous vehicle.
    QString suffix = suffixText.trimmed();
    if (suffix.endsWith(QLatin1Char(')')) && suffix.contains(QLatin1Char('('))) {
        const int open = suffix.indexOf(QLatin1Char('('));
        modelNote = suffix.mid(open);
        suffix.truncate(open);
    } else {
        modelNote.clear();
    }
    // The second infix counts only when the first is filled. With frame model "AB10" and suffix
    // "XYZ" the key is "AB10-XYZ"; with infixes "L" and "E" it is "AB10LE-XYZ".
    const QString code = infix1.trimmed().isEmpty()
                             ? frameModel.trimmed() + QLatin1Char('-') + suffix
                             : frameModel.trimmed() + infix1.trimmed() + infix2.trimmed() + QLatin1Char('-') + suffix;
    // The fixed buffer and the text hold the same 20 characters and must change together. The VIN
    // resolution compares modelKeyText with the records untrimmed, so the padding is part of the
    // match.
    const QString key = padTo(code, 20);
    qstringToFixed(&key, modelKey, 20);
    modelKeyText = key;
}

bool G3010XCtrl::modelsDifferInFrameModel(const QList<QEM_ShakataJohoRec>& list) const
{
    // A fixed IN001 means the frame model is already settled, so the candidates count as agreeing
    // whatever they hold.
    if (list.isEmpty() || isFixedInput(edit("IN001")))
        return false;
    for (const QEM_ShakataJohoRec& m : list)
        if (m.frameModel != list.first().frameModel)
            return true;
    return false;
}

bool G3010XCtrl::modelsDifferInModel(const QList<QEM_ShakataJohoRec>& list)
{
    if (list.isEmpty())
        return false;
    // Model codes are compared first; with equal codes, a different period, code or feature symbol
    // still makes the models differ. Catalogue, frame model and designation number are left out
    // because they have checks of their own.
    const QEM_ShakataJohoRec& h = list.first();
    for (const QEM_ShakataJohoRec& m : list)
        if (m.modelCode != h.modelCode)
            return true;
    for (const QEM_ShakataJohoRec& m : list)
        if (m.productionFrom != h.productionFrom || m.productionTo != h.productionTo || m.codes10 != h.codes10
            || m.featureSymbols != h.featureSymbols)
            return true;
    return false;
}

bool G3010XCtrl::modelsDifferInCatalog(const QList<QEM_ShakataJohoRec>& list) const
{
    // As with the frame model, a fixed input ends the question: once IN004 is fixed no further
    // choice of catalogue is asked for.
    if (list.isEmpty() || isFixedInput(edit("IN004")))
        return false;
    for (const QEM_ShakataJohoRec& m : list)
        if (m.catalogCode != list.first().catalogCode)
            return true;
    return false;
}

bool G3010XCtrl::modelsDifferInSeries(const QList<QEM_ShakataJohoRec>& list)
{
    // An empty list gives false without a check of its own, because the loop body that calls
    // first() is not entered.
    for (const QEM_ShakataJohoRec& m : list)
        if (m.designationNo != list.first().designationNo)
            return true;
    return false;
}

void G3010XCtrl::narrowCandidates(QList<QEM_ShakataJohoRec>& list, int kind) const
{
    // A blank on either side agrees with anything, so a missing symbol does not rule a candidate
    // out.
    auto agrees = [](const QString& a, const QString& b) {
        return a.trimmed() == b.trimmed() || a.trimmed().isEmpty() || b.trimmed().isEmpty();
    };
    // linkFeatureList holds the two codes first and the feature symbols after them, hence the
    // offset of 2: featureSymbols entry 0 is compared with link entry 2. value() yields an empty
    // string past the end, so a short link list does not refuse a candidate.
    auto codesAgree = [&](const QEM_ShakataJohoRec& m) {
        for (int i = 0; i < 2; ++i)
            if (!agrees(m.codes10.value(i), linkFeatureList.value(i)))
                return false;
        for (int i = 0; i < m.featureSymbols.size(); ++i)
            if (!agrees(m.featureSymbols.at(i), linkFeatureList.value(i + 2)))
                return false;
        return true;
    };
    // The value the link call gave for this criterion. When it is blank the list stays as it was;
    // for kind 3 the joined text serves only as that test, and the comparison itself goes symbol
    // by symbol.
    QString value;
    switch (kind) {
    case 0: value = linkFramePrefix.trimmed(); break;
    case 1: value = baseModelCode(linkModelCode).trimmed(); break;
    case 2: value = linkCatalogCode.trimmed(); break;
    case 3: value = linkFeatureList.join(QString()).trimmed(); break;
    default: return;
    }
    if (value.isEmpty())
        return;
    QList<QEM_ShakataJohoRec> kept;
    for (const QEM_ShakataJohoRec& m : list) {
        bool keep = false;
        switch (kind) {
        case 0: keep = m.frameModel.trimmed() == value; break;
        // The link's code is reduced to its base before comparing, the candidate's is only
        // trimmed. The feature symbols must agree as well, which separates candidates that share
        // one model code.
        case 1: keep = m.modelCode.trimmed() == value && codesAgree(m); break;
        case 2: keep = m.catalogCode.trimmed() == value; break;
        default: keep = codesAgree(m); break;
        }
        if (keep)
            kept << m;
    }
    // Nothing may be left when no candidate fits, so callers test for an empty list afterwards.
    list = kept;
}

void G3010XCtrl::focusFirstInput()
{
    // Tries the text inputs first, then the date widgets, and falls back to button 10 when none of
    // them can take the focus.
    for (const char* name : {"IN001", "IN002"})
        if (QLineEdit* e = edit(name); e && !e->isReadOnly()) {
            e->setFocus();
            return;
        }
    for (const char* name : {"LS003", "LS004", "IN007", "IN008"})
        if (QWidget* w = widget(name); w && w->isEnabled()) {
            w->setFocus();
            return;
        }
    if (ButtonBar* bar = getButtonBar())
        if (QPushButton* b = bar->getButton(10))
            b->setFocus();
}

void G3010XCtrl::focusDateInput()
{
    // IN007 takes the focus only when both flags are set; otherwise it goes to LS003.
    QWidget* w = periodEndMatched && productionYearShown ? widget("IN007") : widget("LS003");
    if (w)
        w->setFocus();
}

// ---- narrowing by catalogue and switch-over -------------------------------------------------

void G3010XCtrl::openCatalogListOf(const QList<QEM_ShakataJohoRec>& candidates, int state, int replayIndex)
{
    CommonData* data = CommonData::instance();
    // The two lists run in parallel, one entry per candidate, so a catalogue shared by several
    // candidates appears several times. The state changes and the screen opens only after every CD
    // number has been obtained.
    for (const QEM_ShakataJohoRec& m : candidates) {
        QString cd;
        if (!cdNumberOf(m.catalogCode, &cd))
            return;
        data->catalogCodeList << m.catalogCode;
        data->cdNumberList << cd;
    }
    inputState = state;
    data->vehicleSearchState = 1;
    data->searchResultPending = true;
    noteRestoreFrom(QStringLiteral("G30110"), replayIndex);
    openScreen(QStringLiteral("G30110"), 1, 0);
}

bool G3010XCtrl::narrowBySwitchOver(bool asSearchResult)
{
    CommonData* data = CommonData::instance();
    // Both lists are rebuilt below in step with the candidates, so they must start empty.
    data->catalogCodeList.clear();
    data->cdNumberList.clear();
    QString frameModel, serial;
    // In the frame-number state the inputs on the screen are the source; in other states it is the
    // first entry of the stored lists. The caller therefore has to set inputState before calling.
    if (inputState == StateFrameNo) {
        frameModel = edit("IN001") ? edit("IN001")->text() : QString();
        serial = edit("IN002") ? edit("IN002")->text() : QString();
    } else {
        frameModel = data->frameModelList.value(0);
        serial = data->frameSerialList.value(0);
    }
    // A six-digit serial is kept with "@" in front; the number is the digits.
    serial.remove(QLatin1Char('@'));
    // Taken before the catalogue is loaded and the saved inputs are restored; the end of the
    // method puts it back if IN006 is then empty or no longer contains it.
    const QString keptModel = edit("IN006") ? edit("IN006")->text() : QString();
    // A reference to the shared list: every narrowing below changes what the other searches and
    // screens see.
    QList<QEM_ShakataJohoRec>& candidates = data->modelCandidates;
    if (QLineEdit* designation = edit("IN003"); designation && modelsDifferInSeries(candidates)) {
        designation->clear();
        setInputEditable(designation, true);
    }
    if (modelsDifferInCatalog(candidates)) {
        // The catalogue named by a link call is tried first. Only when the candidates still
        // disagree are the switch-over records read.
        narrowCandidates(candidates, 2);
        if (modelsDifferInCatalog(candidates)) {
            // A serial that is blank or not a number leaves this false, no range then matches, and
            // all candidates are kept for the user to choose from.
            bool serialOk = false;
            const qint64 number = serial.trimmed().toLongLong(&serialOk);
            QList<QEM_ShakataJohoRec> matching, all;
            QStringList allCodes, allCds;
            QStringList codes;
            for (const QEM_ShakataJohoRec& m : candidates)
                if (!codes.contains(m.catalogCode))
                    codes << m.catalogCode;
            for (const QString& code : codes) {
                QString cd;
                if (!cdNumberOf(code, &cd))
                    return false;
                // Without a frame model from the inputs or lists, that of the first candidate
                // stands in.
                const QString model = frameModel.trimmed().isEmpty() ? candidates.first().frameModel : frameModel;
                QEM_KirikaeList records;
                const bool ok = QEM_GetKirikaeList(code, QStringLiteral("0000"), QStringLiteral("0000"), model, cd, records);
                if (!ok || QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == kErrorNotSetUp)
                    return false;
                bool inRange = false;
                for (const QEM_KirikaeRec& r : records) {
                    // The serial numbers start at the ninth character of each field, and both ends
                    // belong to the range. With 100000 to 150000, serial "@123456" is compared as
                    // 123456 and matches. One matching record is enough for the catalogue.
                    const qint64 low = r.field1.mid(8).trimmed().toLongLong();
                    const qint64 high = r.field2.mid(8).trimmed().toLongLong();
                    inRange = inRange || (serialOk && number >= low && number <= high);
                }
                // Candidates are collected catalogue by catalogue, so the new list is grouped by
                // catalogue and its entries stay aligned with the code and CD lists.
                for (const QEM_ShakataJohoRec& m : candidates) {
                    if (m.catalogCode != code)
                        continue;
                    if (inRange) {
                        matching << m;
                        data->catalogCodeList << code;
                        data->cdNumberList << cd;
                    }
                    all << m;
                    allCodes << code;
                    allCds << cd;
                }
            }
            candidates = matching;
            // When no range holds the serial, the full set comes back together with its own code
            // and CD lists; replacing just one of the three would break the alignment.
            if (matching.isEmpty()) {
                candidates = all;
                data->catalogCodeList = allCodes;
                data->cdNumberList = allCds;
            }
            // The list opens when several catalogues remain and also when none matched. False
            // tells the caller that the search does not go on from here.
            if (modelsDifferInCatalog(candidates) || matching.isEmpty()) {
                inputState = StateFrameNo;
                data->vehicleSearchState = 1;
                if (asSearchResult)
                    data->searchResultPending = true;
                noteRestoreFrom(QStringLiteral("G30110"), 4);
                openScreen(QStringLiteral("G30110"), 1, 0);
                return false;
            }
        }
    }
    // Reached with an empty list when the narrowing by the link's catalogue left nothing.
    if (candidates.isEmpty()) {
        showMessage(QStringLiteral("ME301004"));
        return false;
    }
    // The state is changed even when the catalogue then fails to load. A caller that needs its own
    // state sets it again, as finishVinResolution does.
    inputState = StateFrameNo;
    catalogFound = loadCatalog(candidates.first().catalogCode);
    if (!catalogFound)
        return false;
    restoreSavedInputs(false);
    focusDateInput();
    if (QLineEdit* model = edit("IN006")) {
        const bool keep = !keptModel.trimmed().isEmpty();
        if (model->text().isEmpty() || (keep && !model->text().contains(keptModel)))
            model->setText(keptModel);
    }
    return true;
}

// ---- model code, catalogue, feature symbols -------------------------------------------------

bool G3010XCtrl::checkModelCodeInput(bool* prefix, bool* catalogOnly)
{
    *prefix = *catalogOnly = false;
    // Sorts the input into three outcomes: refused, a complete code, or a leading part of a code
    // (prefix). It only decides and shows the message; searchByModelCode moves the focus and
    // searches.
    const QString code = edit("IN006") ? edit("IN006")->text().trimmed() : QString();
    const bool catalogue = isFixedInput(edit("IN004"));
    const bool designation = isFixedInput(edit("IN003"));
    if (isFixedInput(edit("IN006")) || (isFixedInput(edit("IN001")) && isFixedInput(edit("IN002")))) {
        showMessage(QStringLiteral("ME301001"));
        return false;
    }
    if (code.isEmpty() && !catalogue && !designation) {
        showMessage(QStringLiteral("ME301002"));
        return false;
    }
    // "ALL" means no restriction by model, so it is accepted only when a fixed catalogue or
    // designation number limits the search.
    if (code == QLatin1String("ALL")) {
        if (catalogue || designation)
            return true;
        showMessage(QStringLiteral("ME301002"));
        return false;
    }
    if (code.isEmpty())
        return true;
    if (code.size() < 3) {
        showMessage(QStringLiteral("ME301003"));
        return false;
    }
    // A dash or "#" marks a code that is searched as it stands. "AB1-CD" is complete, while "AB1"
    // goes on as a prefix.
    if (code.contains(QLatin1Char('-')) || code.contains(QLatin1Char('#')))
        return true;
    *prefix = true;
    // A prefix search can be combined with a fixed catalogue but not with a fixed frame model or
    // designation number.
    if (!isFixedInput(edit("IN001")) && !designation) {
        *catalogOnly = catalogue;
        return true;
    }
    showMessage(QStringLiteral("ME301004"));
    return false;
}

void G3010XCtrl::searchByModelCode(const QString& key)
{
    // There are two ways in: in state 8 the converted PLOV code arrives as key, otherwise the
    // inputs on the screen are searched and key is ignored. Both meet where the result is
    // narrowed, shown or handed to a list.
    WaitCursor wait;
    CommonData* data = CommonData::instance();
    QLineEdit* modelEdit = edit("IN006");
    QLineEdit* designation = edit("IN003");
    QLineEdit* catalogue = edit("IN004");
    if (!modelEdit || !designation || !catalogue)
        return;
    QList<QEM_ShakataJohoRec> result;
    QString code;
    if (inputState == 8) {
        char k[21] = {0};
        const QString fixed = padTo(key, 20);
        qstringToFixed(&fixed, k, 20);
        const bool ok = QEM_GetJOHOKT(k, k, QString(), QString(), {}, {}, QString(), QString(), result);
        if (!ok || QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == kErrorNotSetUp)
            return;
        // From here the converted code is handled like a normal model search. The local code stays
        // empty on this way, so differing models lead to the model list further down.
        inputState = 1;
    } else {
        code = modelEdit->text().trimmed();
        const QStringList components = getDatasetComponents(false);
        bool prefix = false, catalogOnly = false;
        if (!checkModelCodeInput(&prefix, &catalogOnly)) {
            modelEdit->setFocus();
            return;
        }
        QStringList engines, features;
        collectFeatureSymbols(engines, features);
        // Text in IN004 that has no code form is not passed on, so it does not restrict the
        // search.
        QString catalogueArg = isCatalogueCode(catalogue->text().trimmed()) ? catalogue->text().trimmed() : QString();
        if (prefix) {
            // The plus sign marks the key as a leading part: "AB1" is searched as "AB1+".
            QString k = code + QLatin1Char('+');
            const bool ok = QEM_GetShakataJoho(catalogueArg, QString(), k, engines, features, components, result);
            if (!ok || QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == kErrorNotSetUp)
                return;
            // Without a fixed catalogue the hits may span several. The distinct ones are collected
            // with their CD numbers: more than one opens the catalogue list, a single one is
            // loaded at once.
            if (!catalogOnly) {
                QStringList codes, cds;
                for (const QEM_ShakataJohoRec& m : result)
                    if (!codes.contains(m.catalogCode)) {
                        QString cd;
                        if (!cdNumberOf(m.catalogCode, &cd))
                            return;
                        codes << m.catalogCode;
                        cds << cd;
                    }
                data->modelCandidates = result;
                data->catalogCodeList = codes;
                data->cdNumberList = cds;
                if (codes.size() > 1) {
                    inputState = 18;
                    data->vehicleSearchState = 5;
                    openScreen(QStringLiteral("G30110"), 1, 0);
                    return;
                }
                if (codes.size() == 1 && !loadCatalog(codes.first()))
                    return;
            }
            data->modelCandidates = result;
            if (result.isEmpty()) {
                showMessage(QStringLiteral("ME301004"));
                return;
            }
            // A prefix search ends with several models allowed, so the identifying inputs are
            // locked and button 10 gets the focus instead of a serial or date input.
            for (const char* name : {"IN001", "IN002", "IN003", "IN004", "IN006"})
                setInputEditable(edit(name), false);
            if (ButtonBar* bar = getButtonBar())
                if (QPushButton* b = bar->getButton(10))
                    b->setFocus();
            return;
        }
        if (code == QLatin1String("ALL"))
            code.clear();
        QString k = baseModelCode(code);
        // A fixed designation number takes the place of the catalogue: its first nine characters
        // are passed and the catalogue argument is emptied.
        const QString designationArg = designation->isReadOnly() ? designation->text().left(9) : QString();
        if (!designationArg.isEmpty())
            catalogueArg.clear();
        const bool ok = QEM_GetShakataJoho(catalogueArg, designationArg, k, engines, features, components, result);
        if (!ok || QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == kErrorNotSetUp)
            return;
        // In any state but 1 the hits are only stored and no input is filled, so the caller goes
        // on with modelCandidates.
        if (inputState != 1) {
            data->modelCandidates = result;
            return;
        }
        if (result.isEmpty() && isFixedInput(designation)) {
            showMessage(QStringLiteral("ME301004"));
            return;
        }
    }
    if (result.isEmpty()) {
        showMessage(QStringLiteral("ME301004"));
        modelEdit->selectAll();
        modelEdit->setFocus();
        return;
    }
    // For a link call the values it brought settle the choice where they can. Each step runs only
    // while the candidates still differ in that respect, so an already agreed point cannot empty
    // the list.
    if (linkCallState == 200 && result.size() > 1) {
        if (modelsDifferInFrameModel(result))
            narrowCandidates(result, 0);
        if (modelsDifferInModel(result))
            narrowCandidates(result, 1);
        if (modelsDifferInCatalog(result))
            narrowCandidates(result, 2);
    }
    // With no code typed, or with "#" in it, the user has to pick among differing models. A
    // complete typed code goes on with several candidates instead.
    if (modelsDifferInModel(result) && (code.isEmpty() || modelEdit->text().contains(QLatin1Char('#')))) {
        data->modelCandidates = result;
        inputState = 1;
        data->vehicleSearchState = 0;
        noteRestoreFrom(QStringLiteral("G30130"), 1);
        modelListWithFixedDesignation = designation->isReadOnly();
        openModelList(1);
        return;
    }
    if (linkCallState != 200)
        narrowCandidates(result, 0);
    if (modelsDifferInFrameModel(result)) {
        data->modelCandidates = result;
        inputState = 1;
        data->vehicleSearchState = 0;
        openModelList(1);
        return;
    }
    if (result.isEmpty()) {
        showMessage(QStringLiteral("MG301000"));
        modelEdit->selectAll();
        modelEdit->setFocus();
        return;
    }
    data->modelCandidates = result;
    // With several catalogues none is loaded yet; the serial number decides later.
    bool oneCatalogue = true;
    for (const QEM_ShakataJohoRec& m : result)
        oneCatalogue = oneCatalogue && m.catalogCode == result.first().catalogCode;
    if (oneCatalogue) {
        catalogFound = loadCatalog(result.first().catalogCode);
        if (!catalogFound)
            return;
    }
    // Kept because showing the candidates may change IN006. The typed code is put back unless it
    // was blank or ended in "#".
    const QString typed = modelEdit->text();
    if (QLineEdit* serial = edit("IN002"))
        serial->clear();
    showModelCandidates(result);
    if (!typed.trimmed().isEmpty() && !typed.trimmed().endsWith(QLatin1Char('#')))
        modelEdit->setText(typed);
    if (modelsDifferInSeries(result)) {
        setInputEditable(designation, true);
        designation->clear();
    }
    QLineEdit* serial = edit("IN002");
    // A serial from the link call makes the model just found into a frame-number search, which
    // takes over from here.
    if (!linkFrameSerial.isEmpty() && serial) {
        serial->setText(linkFrameSerial);
        inputState = StateFrameNo;
        searchByFrameNo();
        return;
    }
    restoreSavedInputs(false);
    if (data->linkDataPending && getStartMode() == 200 && data->linkCallKind == QLatin1String("3")) {
        if (!oneCatalogue && serial) {
            serial->setText(linkFrameSerial);
            inputState = StateFrameNo;
            searchByFrameNo();
        } else {
            commitInputs(false);
            data->write();
            openScreen(QStringLiteral("G50100"), 1, 0);
        }
        return;
    }
    if (serial)
        setInputEditable(serial, true);
    if (QWidget* b = widget("BT001"))
        b->setEnabled(true);
    // While the designation number is open the serial is asked for next; once it is fixed only the
    // date remains.
    if (!designation->isReadOnly() && serial)
        serial->setFocus();
    else
        focusDateInput();
    for (QLineEdit* e : {designation, catalogue})
        if (!e->text().isEmpty())
            setInputEditable(e, false);
    for (const char* name : {"LS003", "LS004", "IN007", "IN008", "IN009"})
        if (QWidget* w = widget(name))
            w->setEnabled(true);
}

void G3010XCtrl::searchByCatalogCode()
{
    CommonData* data = CommonData::instance();
    QLineEdit* catalogue = edit("IN004");
    if (!catalogue)
        return;
    if (isFixedInput(catalogue)) {
        showMessage(QStringLiteral("ME301001"));
        return;
    }
    const QString text = catalogue->text().trimmed();
    // With neither a designation number nor a model fixed this is a fresh search. The shared data
    // is cleared first and filled afterwards; the other order would wipe the new search values.
    if (!isFixedInput(edit("IN003")) && !isFixedInput(edit("IN006"))) {
        data->clear();
        data->cdNumberList = getDatasetComponents(false);
        // Three kinds of request go to the same list screen: 12 for all catalogues, 11 for one
        // code, 10 for a name.
        if (text.isEmpty() || text == QLatin1String("ALL")) {
            data->vehicleSearchState = 12;
        } else if (isCatalogueCode(text)) {
            data->vehicleSearchState = 11;
            data->catalogCodeList = QStringList{text};
        } else {
            data->vehicleSearchState = 10;
            data->carNameList = QStringList{text};
        }
        inputState = 2;
        noteRestoreFrom(QStringLiteral("G30110"), 2);
        openScreen(QStringLiteral("G30110"), 1, 0);
        return;
    }
    // A working copy: the stored candidates stay untouched until the catalogue proves to fit, so a
    // wrong entry does not lose the earlier result.
    QList<QEM_ShakataJohoRec> remaining = data->modelCandidates;
    if (!text.isEmpty()) {
        QStringList codes;
        if (isCatalogueCode(text)) {
            codes << text;
        } else {
            // Text without the form of a code is looked up in the catalogue list, and every code
            // found there is accepted below.
            QEM_CatalogRecList records;
            const int area = getCDAreaVer();
            QEM_GetCatalogList("", QStringList{text}, data->cdNumberList, area >= 1 && area <= 4, 1, records);
            if (QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == kErrorNotSetUp)
                return;
            for (const QEM_CatalogRec& r : records)
                codes << r.catalogCode.trimmed();
        }
        QList<QEM_ShakataJohoRec> kept;
        for (const QEM_ShakataJohoRec& m : remaining)
            if (codes.contains(m.catalogCode.trimmed()))
                kept << m;
        remaining = kept;
        QStringList distinct;
        for (const QEM_ShakataJohoRec& m : remaining)
            if (!distinct.contains(m.catalogCode))
                distinct << m.catalogCode;
        if (distinct.isEmpty()) {
            showMessage(QStringLiteral("ME301004"));
            return;
        }
        if (distinct.size() == 1) {
            data->modelCandidates = remaining;
            inputState = StateFrameNo;
            if (!loadCatalog(distinct.first()))
                return;
            QLineEdit* model = edit("IN006");
            // One catalogue but differing models: IN006 is emptied and opened so that the model
            // can be entered. Otherwise the model is shown and the date comes next.
            if (modelsDifferInModel(remaining) && model) {
                model->clear();
                setInputEditable(model, true);
                model->setFocus();
            } else {
                showModelCandidates(remaining);
                focusDateInput();
            }
            return;
        }
    }
    // Reached with an empty IN004 or when several catalogues still fit, so the user chooses from
    // the list.
    data->modelCandidates = remaining;
    openCatalogListOf(remaining, 2, 2);
}

void G3010XCtrl::showFeatureSymbolList()
{
    CommonData* data = CommonData::instance();
    if (isFixedInput(edit("IN006"))) {
        showMessage(QStringLiteral("ME301001"));
        return;
    }
    if (!isFixedInput(edit("IN004"))) {
        showMessage(QStringLiteral("ME301002"));
        return;
    }
    // The symbols are gathered only while the shared list is empty; a list already there is shown
    // again as it is. Engine symbols come before the others.
    if (data->featureCodeList.isEmpty()) {
        QStringList engines, others;
        collectFeatureSymbols(engines, others);
        data->featureCodeList = engines + others;
    }
    // The shown list is a separate copy, so emptying it for an automatically confirmed link call
    // leaves the full list in place.
    data->featureCodeListShown = data->featureCodeList;
    if (linkCallState == 200 && data->autoConfirmFeatures)
        data->featureCodeListShown.clear();
    inputState = 7;
    openScreen(QStringLiteral("G30120"), 1, 0);
}

// ---- PLOV model codes -----------------------------------------------------------------------

QString G3010XCtrl::plovModelTable()
{
    // An empty name means that none of the three datasets is present; both callers treat that as
    // nothing found.
    int flags[3] = {0, 0, 0};
    getTechDatasets(flags);
    if (!flags[0] && !flags[1] && !flags[2])
        return QString();
    return FileSettings().getPlovFileName(QStringLiteral("F213"), techDatasetKey(flags), QString(), QString(), 0);
}

void G3010XCtrl::convertPlovModel()
{
    CommonData* data = CommonData::instance();
    const QString table = plovModelTable();
    for (const char* name : {"IN001", "IN003", "IN004", "IN006"})
        if (isFixedInput(edit(name))) {
            showMessage(QStringLiteral("ME301001"));
            return;
        }
    QLineEdit* plov = edit("IN010");
    if (!plov)
        return;
    // Selects the text before the message, so the next key typed replaces the refused input.
    auto refuse = [&](const char* id) {
        plov->selectAll();
        plov->setFocus();
        showMessage(QLatin1String(id));
    };
    if (plov->text().isEmpty())
        return refuse("ME301002");
    if (table.isEmpty())
        return refuse("ME301004");
    const CCSVReader rows(table, 0, QStringList{plov->text()}, false, 0);
    if (rows.rowCount() == 0)
        return refuse("ME301004");
    QStringList codes;
    // Twenty blanks are added here and the text is cut to 20 where it is used, which gives the
    // fixed width of a model key. Reducing to the base code can make rows equal, so duplicates are
    // removed afterwards.
    for (unsigned i = 0; i < rows.rowCount(); ++i)
        codes << baseModelCode(rows.at(i, 1)) + QString(20, QLatin1Char(' '));
    codes = uniqueStrings(codes);
    if (codes.size() == 1) {
        // Several rows can share one base code: "AB1-CD2-E" and "AB1-CD2-F" both give "AB1-CD2".
        // IN006 shows the full code only when a single row leaves no doubt about it.
        if (rows.rowCount() == 1)
            if (QLineEdit* model = edit("IN006"))
                model->setText(rows.at(0, 1));
        // State 8 must be set before the call, since it makes searchByModelCode use the key passed
        // in.
        inputState = 8;
        searchByModelCode(codes.first().left(20));
        return;
    }
    QList<QEM_ShakataJohoRec> candidates;
    for (const QString& c : codes)
        candidates << modelOnly(c.left(20));
    data->modelCandidates = candidates;
    inputState = 8;
    data->vehicleSearchState = 0;
    openModelList(1);
}

bool G3010XCtrl::noteRestoreFrom(const QString& screen, int state)
{
    // Only in process mode 100 are the screen and position kept for a replay. The VIN search uses
    // the result to decide whether to store the VIN text too.
    if (processMode != 100)
        return false;
    CommonData* data = CommonData::instance();
    data->vehicleInputText = screen;
    data->selectedModelIndex = state;
    return true;
}

bool G3010XCtrl::lookupPlovModels(int kind, QString code, QStringList& codes, bool keepSeveral)
{
    CommonData* data = CommonData::instance();
    const QString table = plovModelTable();
    // Set in advance for a successful conversion, which finishVinResolution then confirms with a
    // message box; each failure takes it back.
    confirmPending = true;
    codes.clear();
    if (table.isEmpty()) {
        confirmPending = false;
        return false;
    }
    const CCSVReader rows(table, 0, QStringList{code}, false, 0);
    if (rows.rowCount() == 0) {
        confirmPending = false;
        return false;
    }
    for (unsigned i = 0; i < rows.rowCount(); ++i) {
        // Padded before the comparison, so the codes handed back are already 20 wide and distinct.
        const QString c = padTo(baseModelCode(rows.at(i, 1)), 20);
        if (!codes.contains(c))
            codes << c;
    }
    if (codes.size() == 1)
        return true;
    // For kind 48 without keepSeveral the caller receives all the codes and no list opens.
    if (kind == 48 && !keepSeveral)
        return true;
    QList<QEM_ShakataJohoRec> candidates;
    for (const QString& c : codes)
        candidates << modelOnly(c);
    data->modelCandidates = candidates;
    inputState = kind;
    data->vehicleSearchState = kind == 48 || kind == 58 ? 6 : 0;
    openModelList(1);
    // True with empty codes tells the caller that the model list is open and the choice is still
    // to come; false means that nothing was found.
    codes.clear();
    return true;
}
