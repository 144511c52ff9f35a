// The designation-number and VIN search of the vehicle input (IN003 with
// BT002), and the resolution of the VIN's vehicle from its frame-number
// record.
#include "G3010XCtrl.h"
#include "G3010XShared.h"

#include "ButtonBar.h"

#include "CommonData.h"
#include "FixedFields.h"

#include "qem_src1.h"

#include "Clock.h"
#include "Codec.h"
#include "Paths.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace {

using g3010x::kErrorNotSetUp;
using g3010x::padTo;
using g3010x::sameRecord;

// The log of the searched VINs, beside the other logs.
const char kVinLog[] = "../log/QEM_G30100_log.txt";

} // namespace

// ---- input check and dispatch ------------------------------------------------------------------

QString G3010XCtrl::designationWithSerial(const QString& designation, const QString& serial)
{
    // Builds the 17 characters of a VIN: ten for the number, seven for the serial. A six-digit
    // serial gets a blank in front, so "ABCDEFGH" and "123456" give "ABCDEFGH", three blanks and
    // "123456". vinSerial takes this form apart again.
    return padTo(designation.trimmed(), 10) + (serial.size() == 6 ? QStringLiteral(" ") : QString()) + serial;
}

QString G3010XCtrl::vinSerial(const QString& vin)
{
    // The last seven characters are the serial; a leading blank marks a six-digit one and becomes
    // "@", so " 123456" gives "@123456".
    QString serial = vin.right(7);
    if (serial.startsWith(QLatin1Char(' ')))
        serial = QLatin1Char('@') + vin.right(6);
    // A blank in any other place shortens the result: "12 4567" leaves six characters. The caller
    // rejects any length but seven.
    serial.remove(QLatin1Char(' '));
    return serial;
}

QString G3010XCtrl::vinLogLine(const QDateTime& time, const QString& serial)
{
    return time.toString(QStringLiteral("hh:mm:ss.zzz")) + QStringLiteral(",sInVinD7 = ") + serial
           + QLatin1Char('\n');
}

void G3010XCtrl::appendVinLog(const QString& serial)
{
    // The log only follows the searches; a log that cannot be written does
    // not stop one.
    QFile log(kaldor::resolvePath(QLatin1String(kVinLog)));
    if (log.open(QIODevice::WriteOnly | QIODevice::Append))
        log.write(kaldor::encode8(vinLogLine(kaldor::now(), serial)));
}

void G3010XCtrl::rejectDesignation(const char* id)
{
    // The text is selected and focused before the message, so new typing replaces it. The message
    // appears even when the input does not exist.
    if (QLineEdit* e = edit("IN003")) {
        e->selectAll();
        e->setFocus();
    }
    showMessage(QLatin1String(id));
}

void G3010XCtrl::searchByDesignationOrVin()
{
    QLineEdit* designation = edit("IN003");
    if (!designation)
        return;
    // A copy, because the resets below can empty the field; the text is then written back from
    // here.
    const QString input = designation->text().trimmed();
    const QString typed = input;
    if (linkCallState == 200) {
        // A link call may search again although IN003 is already fixed. A full VIN starts from a
        // reset screen.
        if (input.size() == 17) {
            resetScreen(false);
            designation->setText(input);
        }
    } else if (isFixedInput(designation)) {
        showMessage(QStringLiteral("ME301001"));
        return;
    }
    if (input.isEmpty())
        return rejectDesignation("ME301002");
    // A catalogue or model fixed by an earlier search would restrict this one, so the screen is
    // reset and only the number is put back.
    if (isFixedInput(edit("IN004")) || isFixedInput(edit("IN006"))) {
        resetScreen(true);
        designation->setText(input);
    }
    // Decides whether the ninth character takes part in the search. It does in area version 4 or
    // when the first three characters are in the prefix list.
    const bool listed = getCDAreaVer() == 4 || vinPrefixList.contains(input.left(3));
    const int length = int(input.size());
    if (length >= 8 && length <= 10) {
        // Two blanks are added so that even eight characters fill the nine-character key:
        // "ABCDEFGH" is searched as "ABCDEFGH" and one blank.
        searchByDesignationNo(input + QStringLiteral("  "), listed);
        if (!listed)
            designation->setText(typed);
        return;
    }
    if (length != 17)
        return rejectDesignation("ME301003");
    const QString serial = vinSerial(input);
    if (listed)
        appendVinLog(serial);
    if (serial.size() != 7)
        return rejectDesignation("ME301003");
    searchByVin(input, listed);
}

// ---- the two searches --------------------------------------------------------------------------

bool G3010XCtrl::searchModelsByDesignation(const QString& key, QList<QEM_ShakataJohoRec>* result)
{
    // Searches by designation number alone, without model or catalogue. True also covers an empty
    // result, so callers test that separately; false means the data is not set up and the search
    // just ends.
    QString noModel;
    QEM_GetShakataJoho(QString(), key, noModel, QStringList(), QStringList(), getDatasetComponents(false), *result);
    return QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) != kErrorNotSetUp;
}

void G3010XCtrl::narrowForLinkCall(QList<QEM_ShakataJohoRec>& candidates)
{
    // Uses the link call's values in the order frame model, model, catalogue, each only while the
    // candidates still differ in it. The list can end up empty.
    if (linkCallState != 200 || candidates.size() <= 1)
        return;
    if (modelsDifferInFrameModel(candidates))
        narrowCandidates(candidates, 0);
    if (modelsDifferInModel(candidates))
        narrowCandidates(candidates, 1);
    if (modelsDifferInCatalog(candidates))
        narrowCandidates(candidates, 2);
}

void G3010XCtrl::searchByDesignationNo(const QString& text, bool prefixListed)
{
    CommonData* data = CommonData::instance();
    inputState = 3;
    // The short key has a blank as its ninth character. It serves unlisted prefixes at once and
    // listed ones as a second try: "ABCDEFGHJ" without a hit is searched again as "ABCDEFGH" and a
    // blank.
    const QString shortKey = text.left(8) + QLatin1Char(' ');
    QList<QEM_ShakataJohoRec> result;
    if (!searchModelsByDesignation(prefixListed ? text.left(9) : shortKey, &result))
        return;
    if (prefixListed && text.trimmed().size() > 8 && result.isEmpty() && !searchModelsByDesignation(shortKey, &result))
        return;
    if (result.isEmpty())
        return rejectDesignation("ME301004");
    narrowForLinkCall(result);
    if (modelsDifferInFrameModel(result)) {
        // Tried outside link calls too; without a frame prefix it changes nothing, and the model
        // list opens for the user to decide.
        narrowCandidates(result, 0);
        if (modelsDifferInFrameModel(result)) {
            data->modelCandidates = result;
            inputState = 3;
            data->vehicleSearchState = 0;
            noteRestoreFrom(QStringLiteral("G30130"), 3);
            openModelList(1);
            return;
        }
    }
    // Checked a second time because the narrowing may have removed every hit.
    if (result.isEmpty())
        return rejectDesignation("ME301004");
    data->modelCandidates = result;
    const QEM_ShakataJohoRec head = result.first();
    const bool oneCatalogue = distinctCatalogCodes(result).size() == 1;
    QLineEdit* catalogue = edit("IN004");
    QLineEdit* model = edit("IN006");
    // What was typed there but not searched gives way to the vehicle found;
    // the catalogue found is shown after it.
    if (processMode != 100)
        for (QLineEdit* e : {catalogue, model})
            if (e && !e->isReadOnly())
                e->clear();
    // Only a single catalogue can be loaded now; with several the serial number has to decide.
    if (oneCatalogue) {
        catalogFound = loadCatalog(head.catalogCode);
        if (!catalogFound)
            return;
    }
    // Fixing the frame model also makes later frame-model comparisons report no difference.
    if (QLineEdit* frame = edit("IN001")) {
        frame->setText(head.frameModel);
        setInputEditable(frame, false);
    }
    if (!modelsDifferInModel(result))
        showModelCandidates(result);
    setInputEditable(edit("IN003"), false);
    for (QLineEdit* e : {catalogue, model})
        if (e && !e->text().isEmpty())
            setInputEditable(e, false);

    QLineEdit* serial = edit("IN002");
    // Enters the link's serial and runs the click handler of BT001, so the search takes the same
    // way as one started by hand.
    auto searchLinkSerial = [this, serial] {
        setInputEditable(serial, true);
        if (serial)
            serial->setText(linkFrameSerial);
        if (auto* b = widget<QPushButton>("BT001"))
            buttonClicked(*b);
    };
    if (!linkFrameSerial.isEmpty())
        return searchLinkSerial();
    restoreSavedInputs(false);
    // For this kind of link call a single catalogue is enough: the inputs are committed, then
    // written, and only then does the next screen open.
    if (data->linkDataPending && getStartMode() == 200 && data->linkCallKind == QLatin1String("3")) {
        if (!oneCatalogue)
            return searchLinkSerial();
        commitInputs(false);
        data->write();
        openScreen(QStringLiteral("G50100"), 1, 0);
        return;
    }
    setInputEditable(serial, true);
    if (QWidget* b = widget("BT001"))
        b->setEnabled(true);
    if (serial)
        serial->setFocus();
    for (const char* name : {"LS003", "LS004", "IN007", "IN008", "IN009"})
        if (QWidget* w = widget(name))
            w->setEnabled(true);
}

void G3010XCtrl::searchByVin(const QString& vin, bool prefixListed)
{
    CommonData* data = CommonData::instance();
    // Both forms are nine characters long, so position 8 exists for the second try, which blanks
    // it.
    QString key = prefixListed ? vin.left(9) : vin.left(8) + QLatin1Char(' ');
    QList<QEM_ShakataJohoRec> result;
    if (!searchModelsByDesignation(key, &result))
        return;
    if (prefixListed && result.isEmpty()) {
        key[8] = QLatin1Char(' ');
        if (!searchModelsByDesignation(key, &result))
            return;
    }
    // Stored before any narrowing, so that a model list opened below offers the full result. The
    // narrowed one replaces it only when the frame models agree.
    data->modelCandidates = result;
    if (result.isEmpty())
        return rejectDesignation("ME301004");
    narrowForLinkCall(result);
    if (modelsDifferInFrameModel(result))
        narrowCandidates(result, 0);
    if (modelsDifferInFrameModel(result)) {
        // The model list shows the candidates as found.
        inputState = 5;
        data->vehicleSearchState = 3;
        if (noteRestoreFrom(QStringLiteral("G30130"), 5))
            data->replayVinText = linkModelField;
        openModelList(1);
        return;
    }
    if (result.isEmpty())
        return rejectDesignation("ME301004");
    data->modelCandidates = result;
    resolveVinCandidates();
}

// ---- the vehicle of the VIN --------------------------------------------------------------------

QList<QEM_ShakataJohoRec> G3010XCtrl::filterByFrameCodes(const QList<QEM_ShakataJohoRec>& records,
                                                         const QEM_FrameNoRec& record, QString* secondCode) const
{
    // Keeps the records of the model in modelKeyText, which must be set beforehand. The frame code
    // is compared only when the frame record has a second code and its mark is not "1".
    QList<QEM_ShakataJohoRec> kept;
    *secondCode = record.extraFrameCode.trimmed();
    if (secondCode->isEmpty() || record.frameMark.trimmed() == QLatin1String("1")) {
        for (const QEM_ShakataJohoRec& m : records)
            if (m.modelCode == modelKeyText)
                kept << m;
        return kept;
    }
    const QString code = record.frameCode.trimmed();
    bool allBlank = true;
    for (const QEM_ShakataJohoRec& m : records) {
        const QString own = m.frameCode.trimmed();
        // A blank frame code on either side agrees with any other.
        if (m.modelCode == modelKeyText && (own == code || own.isEmpty() || code.isEmpty())) {
            kept << m;
            allBlank = allBlank && own.isEmpty();
        }
    }
    // If no kept record has a frame code of its own, the second code distinguishes nothing and is
    // dropped.
    if (allBlank)
        secondCode->clear();
    return kept;
}

void G3010XCtrl::storeFrameLists(const QList<QEM_ShakataJohoRec>& kept, const QString& frameModel,
                                 const QString& serial, const QString& productionDate, const QEM_FrameNoRec& record,
                                 const QString& secondCode)
{
    CommonData* data = CommonData::instance();
    // The lists describe one vehicle, so each gets a single entry and entries of an earlier search
    // disappear.
    data->modelCandidates = kept;
    data->frameModelList = QStringList{frameModel};
    data->frameSerialList = QStringList{serial};
    data->productionDateList = QStringList{productionDate};
    // A frame record without colour keeps the colour entered before.
    QString colour = record.colorCode;
    if (colour == QLatin1String("000"))
        colour = linkColourCode;
    data->colourCodeList = QStringList{colour};
    data->trimCodeList = QStringList{record.trimCode};
    data->frameFlagList = QStringList{record.frameMark};
    data->frameExtraCodeList.clear();
    if (!secondCode.isEmpty()) {
        data->frameFlag = false;
        data->frameExtraCodeList << secondCode;
    }
}

bool G3010XCtrl::filterByPeriod()
{
    CommonData* data = CommonData::instance();
    const QList<QEM_ShakataJohoRec> all = data->modelCandidates;
    QList<QEM_ShakataJohoRec> taken;
    for (const QEM_ShakataJohoRec& m : all) {
        // A blank end means still in production and becomes 999999. Year and month are compared as
        // one number with both ends included: 199907 lies within 199804 to 200012.
        const QString end = m.productionTo.trimmed().isEmpty() ? QStringLiteral("999999") : m.productionTo.trimmed();
        const int from = m.productionFrom.trimmed().toInt(), to = end.toInt();
        bool hit = false;
        for (const QString& d : data->productionDateList)
            hit = hit || (from <= d.toInt() && d.toInt() <= to);
        // Records that agree in every compared field are taken once, so a repeated row does not
        // look like a choice.
        bool twice = false;
        for (const QEM_ShakataJohoRec& t : taken)
            twice = twice || sameRecord(t, m);
        if (hit && !twice)
            taken << m;
    }
    if (taken.isEmpty()) {
        // Built before every period: the earliest period stands for it.
        QString earliest = QStringLiteral("999999");
        for (const QEM_ShakataJohoRec& m : all)
            if (m.productionFrom.trimmed().toInt() < earliest.toInt())
                earliest = m.productionFrom.trimmed();
        bool before = false;
        for (const QString& d : data->productionDateList)
            before = before || d.toInt() < earliest.toInt();
        // With an earliest start of 199804, a date of 199803 selects the models starting in
        // 199804, and earliestStartMonth records the substitution. A date in a gap or after the
        // last period is not covered.
        if (before) {
            for (const QEM_ShakataJohoRec& m : all)
                if (m.productionFrom.trimmed() == earliest)
                    taken << m;
            if (!taken.isEmpty())
                earliestStartMonth = earliest;
        }
    }
    // Without a match the candidates stay complete and only the dates are dropped; the caller then
    // reports the period but can still go on with the vehicle.
    if (taken.isEmpty()) {
        data->modelCandidates = all;
        data->productionDateList.clear();
        return false;
    }
    data->modelCandidates = taken;
    return true;
}

void G3010XCtrl::resolveVinCandidates()
{
    CommonData* data = CommonData::instance();
    if (QLineEdit* model = edit("IN006"))
        model->clear();
    if (data->modelCandidates.isEmpty())
        return rejectDesignation("ME301004");
    const QList<QEM_ShakataJohoRec> candidates = data->modelCandidates;
    const QString frameModel = candidates.first().frameModel;
    QString vin = edit("IN003") ? edit("IN003")->text() : QString();
    // A replayed search can arrive with an empty IN003; the VIN of the link then stands in.
    if (vin.isEmpty() && processMode == 100 && !linkModelField.trimmed().isEmpty())
        vin = linkModelField;
    QString serial = vin.right(7);
    if (serial.startsWith(QLatin1Char(' ')))
        serial = QLatin1Char('@') + vin.right(6);
    // The tenth character of the VIN tells apart vehicles that share a serial. A shorter text
    // gives a blank.
    const QChar yearMark = vin.size() >= 10 ? vin.at(9) : QLatin1Char(' ');

    QEM_FrameNoRec record;
    // A marker value: if it is still there after the lookup, no record was filled in. This also
    // covers the case without frame data, where the lookup is skipped.
    record.serialHead = QStringLiteral("\x01");
    if (hasFrameData && !findFrameRecordMarked(frameModel, serial, yearMark, &record))
        return;
    const bool found = record.serialHead != QLatin1String("\x01");
    bool unmatched = false;
    if (found) {
        showFrameModel(frameModel, record.modelSuffix, record.modelInfix1, record.modelInfix2);
        // The key just built from the frame record is looked for among the candidates; only an
        // unknown one goes through the PLOV conversion.
        bool known = false;
        for (const QEM_ShakataJohoRec& m : candidates)
            known = known || m.modelCode == modelKeyText;
        if (!known) {
            // On Waiting the model list decides; resumeVinSearch goes on.
            QString key;
            const PlovFrameKey converted = plovFrameModelKey(frameModel, serial, record, &key);
            if (converted == PlovFrameKey::Waiting)
                return;
            if (converted == PlovFrameKey::Converted)
                modelKeyText = key;
        }
        // The month needs two digits: 1998 and "4" must give 199804, because 19984 would compare
        // as earlier than every six-digit date.
        QString month = record.productionMonth.trimmed();
        if (month.size() == 1)
            month.prepend(QLatin1Char('0'));
        QString secondCode;
        const QList<QEM_ShakataJohoRec> kept = filterByFrameCodes(candidates, record, &secondCode);
        storeFrameLists(kept, frameModel, serial, QString::number(record.productionYear) + month, record, secondCode);
        unmatched = !filterByPeriod();
    } else {
        QStringList months;
        // Without a frame record the dates come from the management data. An entry counts when its
        // last or seventh character is the year mark, or when "@@" or two blanks follow the month;
        // its first six characters are the date.
        for (const QString& e : frameNoManagementDates(frameModel, serial))
            if ((!e.isEmpty() && e.back() == yearMark) || e.mid(6, 1) == QString(yearMark)
                || e.mid(6, 2) == QLatin1String("@@") || e.mid(6, 2) == QLatin1String("  "))
                months << e.left(6);
        if (months.isEmpty()) {
            showMessage(QStringLiteral("ME301005"));
            unmatched = true;
        } else {
            // The candidates are not filtered by period on this way; the dates are only stored.
            data->productionDateList = months;
        }
        data->frameSerialList = QStringList{serial};
    }
    finishVinResolution(unmatched, false);
}

void G3010XCtrl::resumeVinSearch()
{
    CommonData* data = CommonData::instance();
    // Goes on after the model list that a conversion opened. Exactly one chosen model is needed,
    // and the frame model, serial and record come from the pending members saved for this.
    if (data->modelCandidates.size() != 1) {
        modelNote.clear();
        showMessage(QStringLiteral("ME301004"));
        return;
    }
    // The buffer and the text are set together, since the query below uses the one and
    // filterByFrameCodes the other.
    const QString key = padTo(data->modelCandidates.first().modelCode, 20);
    qstringToFixed(&key, modelKey, 20);
    modelKeyText = key;
    QList<QEM_ShakataJohoRec> models;
    QEM_GetJOHOKT_SHARYO(modelKey, padTo(pendingFrameModel, 7), models);
    if (QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == kErrorNotSetUp)
        return;
    QString secondCode;
    const QList<QEM_ShakataJohoRec> kept = filterByFrameCodes(models, pendingFrameRecord, &secondCode);
    if (kept.isEmpty())
        return rejectDesignation("ME301004");
    const QString date = QString::number(pendingFrameRecord.productionYear)
                         + pendingFrameRecord.productionMonth.trimmed().rightJustified(2, QLatin1Char('0'));
    storeFrameLists(kept, pendingFrameModel, pendingFrameSerial, date, pendingFrameRecord, secondCode);
    // The second argument suppresses the rejection message if no candidate is left.
    finishVinResolution(!filterByPeriod(), true);
}

void G3010XCtrl::finishVinResolution(bool periodUnmatched, bool quietWhenEmpty)
{
    CommonData* data = CommonData::instance();
    QList<QEM_ShakataJohoRec>& candidates = data->modelCandidates;
    auto nothingLeft = [&] {
        modelNote.clear();
        if (!quietWhenEmpty)
            rejectDesignation("ME301004");
    };
    // No model of the VIN fits its frame record.
    if (candidates.isEmpty())
        return nothingLeft();
    // Any state but the frame-number one makes narrowBySwitchOver read the serial from the stored
    // lists, because IN002 is not filled yet.
    inputState = 6;
    if (!narrowBySwitchOver(false)) {
        // The switch-over has stopped the search or opened a list; the unmatched period is still
        // reported.
        if (periodUnmatched)
            showMessage(QStringLiteral("ME301005"));
        return;
    }
    // narrowBySwitchOver leaves the frame-number state behind, so the VIN state is set again
    // before a model list may open.
    inputState = 6;
    if (modelsDifferInModel(candidates)) {
        // The link's model code is tried before the user is asked to choose.
        narrowCandidates(candidates, 1);
        if (modelsDifferInModel(candidates)) {
            data->vehicleSearchState = 3;
            if (noteRestoreFrom(QStringLiteral("G30130"), 6))
                data->replayVinText = linkModelField;
            openModelList(1);
            if (periodUnmatched) {
                showMessage(QStringLiteral("MG301300"));
                modelListGuidanceShown = true;
            }
            return;
        }
    }
    if (candidates.isEmpty())
        return nothingLeft();
    // The input shows a six-digit serial without its marker: "@123456" becomes "123456", while the
    // stored list keeps the "@".
    QString serial = data->frameSerialList.value(0);
    if (serial.startsWith(QLatin1Char('@')))
        serial = serial.right(6);
    if (QLineEdit* serialEdit = edit("IN002")) {
        serialEdit->setText(serial);
        // The serial and the catalogue of the identified vehicle stay as
        // found, so that F10 hands them on.
        if (!serial.isEmpty())
            setInputEditable(serialEdit, false);
    }
    if (QLineEdit* catalogue = edit("IN004"); catalogue && !catalogue->text().trimmed().isEmpty())
        setInputEditable(catalogue, false);
    // Saved inputs return only when the period matched; otherwise the message takes their place.
    if (periodUnmatched)
        showMessage(QStringLiteral("ME301005"));
    else
        restoreSavedInputs(false);
    if (data->linkDataPending && getStartMode() == 200 && data->linkCallKind == QLatin1String("3")
        && distinctCatalogCodes(candidates).size() == 1) {
        commitInputs(false);
        data->write();
        openScreen(QStringLiteral("G50100"), 1, 0);
        return;
    }
    if (confirmPending) {
        // Lets pending events, such as repaints, run for up to five milliseconds before the box
        // blocks the screen. Clearing the flag afterwards keeps the confirmation from appearing
        // again.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        showMessageBox(getScreenTitle(), QStringLiteral("MB301002"), tr("はい"));
        confirmPending = false;
    }
    focusNextInput();
}
