// The frame-number search of the vehicle input, and the production data
// of the frame numbers it finds.
#include "G3010XCtrl.h"
#include "G3010XShared.h"

#include "CommonData.h"
#include "EraYear.h"
#include "FixedFields.h"

#include "qem_dbl.h"
#include "qem_src1.h"

#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

using g3010x::kErrorNotSetUp;
using g3010x::padTo;

// Letters and digits, plus the one extra character a part of a frame-number
// file name may hold.
bool isNamePart(const QString& text, QChar extra)
{
    // The ranges are plain ASCII, so a slash, dot, blank or full-width digit anywhere fails the
    // whole text.
    for (const QChar c : text) {
        const bool ok = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == extra;
        if (!ok)
            return false;
    }
    // An empty text passes the loop untouched and is refused here, because an empty part would
    // leave a gap in the file name built from it.
    return !text.isEmpty();
}

// Accepts a non-empty run of ASCII digits; QChar::isDigit would let digits of other scripts
// through as well.
bool isDigits(const QString& text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !text.isEmpty();
}

// The production month of a frame record as compared with periods: year and
// month as six digits, or the year alone when the record has no month.
QString productionMonthOf(const QEM_FrameNoRec& r)
{
    // Year 1998 with month "3" becomes "199803". A blank month leaves "1998", and inPeriod and
    // before recognise the year alone by its length of four.
    QString month = r.productionMonth.trimmed();
    if (month.size() == 1)
        month.prepend(QLatin1Char('0'));
    return QString::number(r.productionYear) + month;
}

// True when the month (six digits, or a year of four) lies in the period;
// a year alone is compared with the years of the period.
bool inPeriod(const QString& month, const QEM_ShakataJohoRec& m)
{
    // A blank end means the period is still open, so it is replaced by a month later than any real
    // one. A blank start needs no such step, since toInt turns it into 0.
    const QString to = m.productionTo.trimmed().isEmpty() ? QStringLiteral("999999") : m.productionTo.trimmed();
    const QString from = m.productionFrom.trimmed();
    // With a period from 199805 to 200103, the year "1998" counts as inside although the period
    // starts in May; the six-digit "199803" does not.
    if (month.size() <= 4)
        return from.left(4).toInt() <= month.toInt() && month.toInt() <= to.left(4).toInt();
    return from.toInt() <= month.toInt() && month.toInt() <= to.toInt();
}

// Strictly earlier only, and a year alone is compared by year: "1998" is not before 199805, while
// "199803" is.
bool before(const QString& month, const QString& start)
{
    if (month.size() <= 4)
        return month.toInt() < start.left(4).toInt();
    return month.toInt() < start.toInt();
}

} // namespace

// ---- production data ------------------------------------------------------------------------

void G3010XCtrl::showProductionData()
{
    CommonData* data = CommonData::instance();
    // Read once and cleared at once: the start month that searchByFrameNo leaves when the vehicle
    // is older than every candidate serves a single display.
    const QString earliest = earliestStartMonth;
    earliestStartMonth.clear();
    data->compareDateList.clear();
    auto* year = widget<QSpinBox>("LS003");
    auto* month = widget<QSpinBox>("LS004");
    QString d;
    // Only a single month is shown. Several months, as the management data can give, leave d empty
    // and the date boxes as they are.
    if (data->productionDateList.size() == 1) {
        d = data->productionDateList.first().trimmed();
        // Padding with zeros makes a year alone comparable: "1998" becomes "199800", which is
        // below a start of "199805", so the start month is shown instead.
        if (!earliest.isEmpty() && d.leftJustified(6, QLatin1Char('0')) < earliest)
            d = earliest;
    }
    if (d.size() >= 4 && year && month) {
        productionYearShown = true;
        const QString start = widget<QLabel>("LB001_NOBG") ? widget<QLabel>("LB001_NOBG")->text().trimmed() : QString();
        const QString firstYear = start.left(4), firstMonth = start.mid(4, 2);
        QString y = d.left(4);
        bool raised = false;
        // A date before the start in the label is raised to that start. With "199803" and a label
        // starting "199905", the year becomes 1999 and, further down, the month 05. Comparing the
        // texts works because both hold four characters.
        if (firstYear.size() == 4 && isDigits(firstYear) && firstYear > y) {
            y = firstYear;
            raised = true;
        }
        year->setValue(y.toInt());
        year->setEnabled(false);
        if (d.size() >= 5) {
            QString m = d.mid(4);
            // Within the same year the month decides: "199903" against "199905" is raised too.
            // When the year was raised already, the month of the record no longer counts.
            if (!raised && firstYear == y && isDigits(firstMonth) && firstMonth.toInt() > m.toInt())
                raised = true;
            if (raised) {
                m = firstMonth;
                // The raised month is noted as six digits. compareDateList therefore stays empty
                // when the date was shown unchanged, or when it has no month.
                data->compareDateList << y.rightJustified(4, QLatin1Char('0')) + m.rightJustified(2, QLatin1Char('0'));
            }
            month->setValue(m.toInt());
            month->setEnabled(false);
        }
    }
    // Here the date came from the management data, not from one record, so the user may still
    // change it. This must follow the block above, which locks both boxes.
    if (periodEndMatched) {
        if (year)
            year->setEnabled(true);
        if (month)
            month->setEnabled(true);
    }
    struct Shown {
        const char* name;
        const QStringList* list;
    };
    // A code that is known is shown and locked; without one the input is opened and its present
    // text left alone.
    for (const Shown& s : {Shown{"IN007", &data->colourCodeList}, Shown{"IN008", &data->trimCodeList}}) {
        QLineEdit* e = edit(s.name);
        if (!e)
            continue;
        const QString v = s.list->isEmpty() ? QString() : s.list->first().trimmed();
        if (!v.isEmpty()) {
            e->setText(v);
            e->setEnabled(false);
        } else {
            e->setEnabled(true);
        }
    }
}

// Gives the management entries that fit the year and month in the date boxes. An empty list means
// failure, with a message already shown unless the data is not set up. A side effect matters to
// the callers: periodEndMatched becomes true when an entry fits, which later reopens the date
// boxes and steers the focus.
QStringList G3010XCtrl::frameNoManagementDates(const QString& frameModel, const QString& serial)
{
    auto* yearBox = widget<QSpinBox>("LS003");
    auto* monthBox = widget<QSpinBox>("LS004");
    QString year = QStringLiteral("0"), month = QStringLiteral("0");
    // "0" stands for not given, because the boxes hold a value below 1 when empty. The converted
    // year can come back empty too, so yearGiven tests for both.
    if (yearBox && yearBox->value() >= 1)
        year = eraYearToYear(yearBox->text(), domestic);
    if (monthBox && monthBox->value() >= 1)
        month = QString::number(monthBox->value()).rightJustified(2, QLatin1Char('0'));
    const bool yearGiven = year != QLatin1String("0") && !year.isEmpty();
    const bool monthGiven = month != QLatin1String("0");

    QStringList entries;
    QEM_GetFrameNoKanriInfo(frameModel, serial, entries);
    if (QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == kErrorNotSetUp)
        return {};
    // The focus goes to the value that narrowed the search, the year before the month; with
    // neither given it stays where it is.
    auto fail = [&] {
        showMessage(QStringLiteral("ME301004"));
        if (QWidget* w = yearGiven ? widget("LS003") : monthGiven ? widget("LS004") : nullptr)
            w->setFocus();
        return QStringList();
    };
    if (entries.isEmpty()) {
        showMessage(QStringLiteral("ME301004"));
        return {};
    }
    if (yearGiven || monthGiven) {
        QStringList kept;
        // An entry starts with year and month, as in "199805", and may carry marks behind them. A
        // value that was not given lets every entry pass.
        for (const QString& e : entries)
            if ((!yearGiven || e.left(4) == year) && (!monthGiven || e.mid(4, 2) == month))
                kept << e;
        if (kept.isEmpty())
            return fail();
        entries = kept;
    }
    const QList<QEM_ShakataJohoRec>& candidates = CommonData::instance()->modelCandidates;
    // Only the end of the periods is tested, and one fitting pair is enough; the start is checked
    // later by searchByFrameNo through inPeriod. The flag is only raised here, so the test below
    // relies on it being false on entry.
    for (const QString& e : entries)
        for (const QEM_ShakataJohoRec& m : candidates) {
            const QString to = m.productionTo.trimmed().isEmpty() ? QStringLiteral("999999") : m.productionTo;
            if (e.left(6) <= to)
                periodEndMatched = true;
        }
    if (!periodEndMatched)
        return fail();
    return entries;
}

// ---- frame-number search --------------------------------------------------------------------

bool G3010XCtrl::findFrameRecord(const QString& frameModel, const QString& serial, QEM_FrameNoRec* record)
{
    QLineEdit* designation = edit("IN003");
    // The tenth character of a VIN is its model-year mark. The ten added blanks keep at(9) within
    // the text for a short or missing designation, and the mark is then a blank.
    const QString yearText = designation && designation->isReadOnly()
                                 ? designation->text().trimmed() + QString(10, QLatin1Char(' '))
                                 : QString(10, QLatin1Char(' '));
    return findFrameRecordMarked(frameModel, serial, yearText.at(9), record);
}

// The result tells whether the search could run, not whether it found something. False means that
// reading failed or the data is not set up; without a match it is true and *record stays
// untouched, so the caller has to recognise an unfilled record itself.
bool G3010XCtrl::findFrameRecordMarked(const QString& frameModel, const QString& serial, QChar yearMark,
                                       QEM_FrameNoRec* record)
{
    const QString model = frameModel.trimmed();
    // "@123456" splits into "@123" and "456". The head selects the file and the tail the record in
    // it, so the caller must have brought a six-character serial to seven.
    const QString head = serial.left(4);
    const QString tail = serial.right(3);
    // The model and the serial head name the file; anything but a code, or
    // a tail that is no number, finds no record.
    if (!isNamePart(model, QLatin1Char('-')) || !isNamePart(head, QLatin1Char('@')) || !isDigits(tail))
        return true;
    CommonData* data = CommonData::instance();
    data->vinModelYearMatched = false;
    // One byte more than the head: the last one stays zero and ends the text.
    char key[5] = {0};
    qstringToFixed(&head, key, 4);
    for (const QString& component : getDatasetComponents(false)) {
        if (!component.startsWith(QLatin1Char('F')))
            continue;
        Cd_AllCloseHandle();
        // In environment 3 a component without a data set value is passed over instead of ending
        // the search as an error.
        if (getSystemEnv() == 3 && getFDatasetValue(component, -1, false).isEmpty())
            continue;
        QList<QEM_FrameNoRec> records;
        const bool ok = QEM_GetFRwwwwww(model + QLatin1Char('/') + head, key, tail, component, records);
        if (!ok || QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == kErrorNotSetUp)
            return false;
        // Records with the same year mark come first, and blank ones count only when there are
        // none. For mark W and records marked V and blank, the blank one is taken and the V one
        // never.
        QList<QEM_FrameNoRec> kept;
        for (const QEM_FrameNoRec& r : records)
            if (r.modelYearMark.left(1) == QString(yearMark))
                kept << r;
        if (!kept.isEmpty())
            data->vinModelYearMatched = true;
        else
            for (const QEM_FrameNoRec& r : records)
                if (r.modelYearMark.trimmed().isEmpty())
                    kept << r;
        // The first component with a fitting record ends the search, so the order of the
        // components decides between duplicates.
        if (!kept.isEmpty()) {
            *record = kept.first();
            return true;
        }
    }
    return true;
}

// Works in stages: check the inputs, look up the frame record, build the candidate models from it
// or from the management data, narrow them by production month, and let settleFrameCandidates
// decide. Most stages can return early, after a message or with a list opened for the user, and
// the later stages then do not run. The candidates live in the common data, so each stage works on
// what the one before left there.
void G3010XCtrl::searchByFrameNo()
{
    CommonData* data = CommonData::instance();
    confirmPending = false;
    QLineEdit* frameEdit = edit("IN001");
    QLineEdit* serialEdit = edit("IN002");
    QLineEdit* catalogue = edit("IN004");
    if (!frameEdit || !serialEdit || !catalogue)
        return;
    if (frameEdit->text().isEmpty()) {
        frameEdit->selectAll();
        frameEdit->setFocus();
        showMessage(QStringLiteral("ME301002"));
        return;
    }
    if (processMode == 100)
        setInputEditable(serialEdit, true);
    const QString frameModel = padTo(frameEdit->text().trimmed(), 7);
    QString serial = serialEdit->text();
    // Blanks are removed anywhere in the serial and the result written back, so that the length
    // checks below count real characters.
    serial.remove(QLatin1Char(' '));
    serialEdit->setText(serial);
    // A fixed frame model or a filled catalogue means other inputs take part in the search. Only
    // then may the serial be missing; a search by frame number alone needs at least six
    // characters.
    const bool combined = isFixedInput(frameEdit) || !catalogue->text().isEmpty();
    if (!combined) {
        if (serial.size() < 6) {
            showMessage(serial.isEmpty() ? QStringLiteral("ME301002") : QStringLiteral("ME301003"));
            serialEdit->selectAll();
            serialEdit->setFocus();
            return;
        }
    } else {
        focusDateInput();
        // Without a serial the next step depends on what is still open: no catalogue leads to the
        // catalogue list, several models to the model list, and otherwise the serial is asked for.
        // suppressInputMessage is reset on each of these ways out, so it silences one search at
        // most.
        if (serial.isEmpty() && catalogue->text().isEmpty()) {
            suppressInputMessage = false;
            catalogListOpened = true;
            openCatalogListOf(data->modelCandidates, 2, 1);
            return;
        }
        if (serial.isEmpty() && modelsDifferInModel(data->modelCandidates)) {
            suppressInputMessage = false;
            inputState = 1;
            data->vehicleSearchState = 1;
            noteRestoreFrom(QStringLiteral("G30130"), 1);
            openModelList(1);
            return;
        }
        if (serial.isEmpty()) {
            if (!suppressInputMessage)
                showMessage(QStringLiteral("ME301002"));
            suppressInputMessage = false;
            if (QWidget* year = widget("LS003"))
                year->setFocus();
            return;
        }
        if (serial.size() < 6) {
            showMessage(QStringLiteral("ME301003"));
            return;
        }
    }
    // A six-character serial gets a leading @ to fill the seven places that the lookup splits into
    // four and three: "123456" becomes "@123456".
    if (serial.size() == 6)
        serial.prepend(QLatin1Char('@'));
    // Values of the previous vehicle are cleared only now that the inputs have passed. A value of
    // -1 counts as empty for restoreSavedInputs and frameNoManagementDates.
    if (auto* year = widget<QSpinBox>("LS003"))
        year->setValue(-1);
    if (auto* month = widget<QSpinBox>("LS004"))
        month->setValue(-1);
    for (const char* name : {"IN007", "IN008"})
        if (QLineEdit* e = edit(name))
            e->clear();
    serialEdit->setText(serial.startsWith(QLatin1Char('@')) ? serial.mid(1) : serial);

    QEM_FrameNoRec record;
    record.serialHead.clear();
    bool found = false;
    {
        QEM_FrameNoRec r;
        // The lookup returns true even without a match, so a character no serial contains marks
        // the record as unfilled. If it is still there afterwards, nothing was found.
        r.serialHead = QStringLiteral("\x01");
        if (!findFrameRecord(frameModel, serial, &r))
            return;
        found = r.serialHead != QLatin1String("\x01");
        record = r;
    }
    bool nothingMatched = false;
    QString extra;
    if (!found) {
        modelNote.clear();
        if (!combined) {
            frameEdit->selectAll();
            frameEdit->setFocus();
            showMessage(QStringLiteral("ME301004"));
            return;
        }
        // A combined search without a record: the management data give the months.
        if (processMode != 100)
            restoreSavedInputs(false);
        // Unless processMode is 100, restoreSavedInputs has just put the stored date back into the
        // boxes cleared above, and frameNoManagementDates filters by them. It also needs
        // candidates, since without them no entry can fit.
        if (data->modelCandidates.isEmpty())
            searchByModelCode();
        const QStringList entries = frameNoManagementDates(frameModel, serial);
        QLineEdit* designation = edit("IN003");
        const QString yearText = designation && designation->isReadOnly()
                                     ? designation->text().trimmed() + QString(10, QLatin1Char(' '))
                                     : QString(10, QLatin1Char(' '));
        const QChar mark = yearText.at(9);
        QStringList months;
        // An entry fits when the year mark is its last or its seventh character; "@@" in places
        // seven and eight fits every mark. So "199805@@" gives "199805" whatever the VIN says.
        for (const QString& e : entries)
            if ((!e.isEmpty() && e.at(e.size() - 1) == mark) || e.mid(6, 1) == QString(mark) || e.mid(6, 2) == QLatin1String("@@"))
                months << e.left(6);
        data->frameSerialList = QStringList{serial};
        // With no month left, the candidates stay as they are: nothingMatched skips the narrowing
        // by month below and goes on to settleFrameCandidates.
        if (months.isEmpty()) {
            modelNote.clear();
            showMessage(QStringLiteral("ME301005"));
            nothingMatched = true;
        } else {
            data->productionDateList = months;
        }
    } else {
        showFrameModel(frameModel, record.modelSuffix, record.modelInfix1, record.modelInfix2);
        QList<QEM_ShakataJohoRec> models;
        bool converted = false;
        if (!combined) {
            QEM_GetJOHOKT_SHARYO(modelKey, frameModel, models);
            if (models.isEmpty()) {
                QString key;
                // No model under the key of the record: the key is converted and the models are
                // read once more. While the model list is open the search stops here, and for an
                // unlisted key models stays empty and ends at the check for kept.
                switch (plovFrameModelKey(frameModel, serial, record, &key)) {
                case PlovFrameKey::Waiting:
                    frameSearchAlone = true;
                    return;
                case PlovFrameKey::Converted:
                    QEM_GetJOHOKT_SHARYO(modelKey, frameModel, models);
                    converted = true;
                    break;
                case PlovFrameKey::Unlisted:
                    break;
                }
            }
        } else {
            if (data->modelCandidates.isEmpty())
                searchByModelCode();
            // In a combined search the models come from the candidates already found, not from a
            // new read, so the other inputs keep their effect.
            for (const QEM_ShakataJohoRec& m : data->modelCandidates)
                if (m.modelCode == modelKeyText)
                    models << m;
            if (models.isEmpty()) {
                QStringList codes;
                lookupPlovModels(48, modelKeyText.trimmed(), codes, false);
                for (const QString& c : codes)
                    for (const QEM_ShakataJohoRec& m : data->modelCandidates)
                        if (m.modelCode == padTo(c, 20))
                            models << m;
                if (!models.isEmpty()) {
                    data->modelCandidates = models;
                    converted = true;
                }
            }
        }
        // plovFrameModelKey rewrites modelKey but not its text, so the text is renewed before
        // sameModel compares with it.
        modelKeyText = QString::fromLatin1(modelKey, 20);
        extra = record.extraFrameCode.trimmed();
        const QString recordCode = record.frameCode.trimmed();
        QList<QEM_ShakataJohoRec> kept;
        // Converted models were already selected by the new key, and their codes need not equal
        // the text, so they all pass.
        auto sameModel = [&](const QEM_ShakataJohoRec& m) { return converted || m.modelCode == modelKeyText; };
        if (extra.isEmpty() || record.frameMark == QLatin1String("1")) {
            for (const QEM_ShakataJohoRec& m : models)
                if (sameModel(m))
                    kept << m;
        } else if (!combined) {
            for (const QEM_ShakataJohoRec& m : models)
                if (sameModel(m) && (recordCode.isEmpty() || m.frameCode.trimmed() == recordCode))
                    kept << m;
            // When no model has the frame code of the record, all models with the right key are
            // taken. The extra code is dropped with it and so never reaches the common data.
            if (kept.isEmpty()) {
                for (const QEM_ShakataJohoRec& m : models)
                    if (sameModel(m))
                        kept << m;
                extra.clear();
            }
        } else {
            bool anyCode = false;
            // Models without a frame code stay in as well. If only such models are left, nothing
            // confirms the extra code and it is dropped; one kept model with a code is enough to
            // retain it.
            for (const QEM_ShakataJohoRec& m : models)
                if (sameModel(m)
                    && (m.frameCode.trimmed() == recordCode || m.frameCode.trimmed().isEmpty() || recordCode.isEmpty())) {
                    kept << m;
                    anyCode = anyCode || !m.frameCode.trimmed().isEmpty();
                }
            if (!anyCode)
                extra.clear();
        }
        if (kept.isEmpty()) {
            if (!combined) {
                frameEdit->selectAll();
                frameEdit->setFocus();
            } else {
                if (QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == kErrorNotSetUp)
                    return;
                data->modelCandidates.clear();
            }
            modelNote.clear();
            showMessage(QStringLiteral("ME301004"));
            return;
        }
        if (QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == kErrorNotSetUp)
            return;
        data->modelCandidates = kept;
        data->frameModelList = QStringList{frameModel};
        data->frameSerialList = QStringList{serial};
        data->productionDateList = QStringList{productionMonthOf(record)};
        data->trimCodeList = QStringList{record.trimCode};
        QString colour = record.colorCode;
        // "000" stands for no colour, so the colour from the dealer link takes its place; that may
        // be empty too.
        if (colour == QLatin1String("000"))
            colour = linkColourCode;
        data->colourCodeList = QStringList{colour};
        data->frameExtraCodeList.clear();
        data->frameFlagList = QStringList{record.frameMark};
        // extra only decides whether there is a code; what is stored is the untrimmed text of the
        // record.
        if (!extra.isEmpty()) {
            data->frameFlag = false;
            data->frameExtraCodeList << record.extraFrameCode;
        }
    }

    // A reference into the common data, so assigning to it below replaces the shared list.
    QList<QEM_ShakataJohoRec>& candidates = data->modelCandidates;
    if (!nothingMatched) {
        QList<QEM_ShakataJohoRec> kept;
        for (const QEM_ShakataJohoRec& m : candidates) {
            bool hit = false;
            for (const QString& month : data->productionDateList)
                hit = hit || inPeriod(month, m);
            if (hit)
                kept << m;
        }
        // No period contains a month. If a month lies before every start, the models that start
        // first are taken: for 199803 and starts 199805 and 199901, only the first stays, and
        // showProductionData later shows 199805 instead.
        if (kept.isEmpty()) {
            QString smallest = QStringLiteral("999999");
            for (const QEM_ShakataJohoRec& m : candidates)
                if (m.productionFrom.trimmed() < smallest)
                    smallest = m.productionFrom.trimmed();
            bool earlier = false;
            for (const QString& month : data->productionDateList)
                earlier = earlier || before(month, smallest);
            if (earlier) {
                for (const QEM_ShakataJohoRec& m : candidates)
                    if (m.productionFrom.trimmed() == smallest)
                        kept << m;
                if (!kept.isEmpty())
                    earliestStartMonth = smallest;
            } else if (!combined) {
                modelNote.clear();
                showMessage(QStringLiteral("ME301004"));
                return;
            } else {
                // The month lies after the periods or in a gap between them. The combined search
                // keeps all candidates and gives up the months, since the other inputs still
                // identify the vehicle.
                showMessage(QStringLiteral("ME301005"));
                kept = candidates;
                data->productionDateList.clear();
                nothingMatched = true;
            }
        }
        candidates = kept;
    }
    // False means that a message, a list or another screen has taken over, so the inputs and the
    // focus must not be touched any more.
    if (!settleFrameCandidates(nothingMatched))
        return;
    QLineEdit* designation = edit("IN003");
    if (designation && designation->isReadOnly() && !designation->text().isEmpty() && !serialEdit->text().isEmpty()) {
        // A VIN longer than ten characters already holds its serial.
        if (designation->text().trimmed().size() <= 10)
            designation->setText(designationWithSerial(designation->text(), serialEdit->text()));
    }
    // The catalogue of the identified vehicle stays as found, so that F10
    // hands it on.
    if (!catalogue->text().trimmed().isEmpty())
        setInputEditable(catalogue, false);
    if (confirmPending && found) {
        showMessageBox(getScreenTitle(), QStringLiteral("MB301002"), tr("はい"));
        confirmPending = false;
    }
    focusDateInput();
    // The focus stays on the date when it came from the management data and was shown, as
    // showProductionData leaves it open for correction.
    if (!(periodEndMatched && productionYearShown))
        focusFirstInput();
}

// Turns the current model key into one that the model data knows. Unlisted means the lookup
// failed, Waiting that it gave no code yet, and Converted that the first code was taken.
G3010XCtrl::PlovFrameKey G3010XCtrl::plovFrameModelKey(const QString& frameModel, const QString& serial,
                                                     const QEM_FrameNoRec& record, QString* key)
{
    QStringList codes;
    if (!lookupPlovModels(58, modelKeyText.trimmed(), codes, false))
        return PlovFrameKey::Unlisted;
    if (codes.isEmpty()) {
        // The model list decides; the frame search goes on from there.
        pendingFrameModel = frameModel;
        // The frame and its record are kept in members because the caller returns at once and its
        // local values are gone when the search resumes.
        pendingFrameSerial = serial;
        pendingFrameRecord = record;
        return PlovFrameKey::Waiting;
    }
    *key = padTo(codes.first(), 20);
    // modelKey itself is overwritten, so the caller can repeat its read with the same call.
    qstringToFixed(key, modelKey, 20);
    return PlovFrameKey::Converted;
}

// True lets the search finish with at least one candidate, all of one model. On false the caller
// must stop. The unmatched flag only adds messages about the months that did not fit.
bool G3010XCtrl::settleFrameCandidates(bool unmatched)
{
    CommonData* data = CommonData::instance();
    QList<QEM_ShakataJohoRec>& candidates = data->modelCandidates;
    if (!narrowBySwitchOver(true)) {
        if (unmatched)
            showMessage(QStringLiteral("ME301005"));
        return false;
    }
    // During a dealer-link hand-over the candidates are narrowed further, by frame model, then
    // model, then catalogue. Each step tests again, as the one before may have settled it.
    if (linkCallState == 200 && candidates.size() > 1) {
        if (modelsDifferInFrameModel(candidates))
            narrowCandidates(candidates, 0);
        if (modelsDifferInModel(candidates))
            narrowCandidates(candidates, 1);
        if (modelsDifferInCatalog(candidates))
            narrowCandidates(candidates, 2);
    }
    if (modelsDifferInModel(candidates)) {
        narrowCandidates(candidates, 1);
        // Tested again after narrowing: the model list opens only when more than one model is
        // really left.
        if (modelsDifferInModel(candidates)) {
            inputState = StateFrameNo;
            data->vehicleSearchState = 1;
            data->frameSearchFound = true;
            data->searchResultPending = true;
            modelNote.clear();
            noteRestoreFrom(QStringLiteral("G30130"), 1);
            openModelList(1);
            if (unmatched) {
                showMessage(QStringLiteral("MG301300"));
                modelListGuidanceShown = true;
            }
            return false;
        }
    }
    if (candidates.isEmpty()) {
        modelNote.clear();
        showMessage(QStringLiteral("ME301004"));
        return false;
    }
    bool oneCatalogue = true;
    // One differing code makes the result false for good. qAsConst keeps the loop from copying the
    // shared list.
    for (const QEM_ShakataJohoRec& m : qAsConst(candidates))
        oneCatalogue = oneCatalogue && m.catalogCode == candidates.first().catalogCode;
    if (data->linkDataPending && getStartMode() == 200 && data->linkCallKind == QLatin1String("3") && oneCatalogue) {
        // The inputs are committed before the write, so that the data written is that of the
        // vehicle just found.
        commitInputs(false);
        data->write();
        openScreen(QStringLiteral("G50100"), 1, 0);
        return false;
    }
    return true;
}
