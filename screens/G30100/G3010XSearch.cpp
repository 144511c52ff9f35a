// The searches of the vehicle input: frame number, model code, catalogue,
// the feature-symbol list, the PLOV model conversion, and the narrowing of
// the candidates they find.
#include "G3010XCtrl.h"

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

constexpr int kErrorNotSetUp = 1000;

QString padTo(const QString& text, int width) { return text.leftJustified(width, QLatin1Char(' '), true); }

// Letters and digits, plus the one extra character a part of a frame-number
// file name may hold.
bool isNamePart(const QString& text, QChar extra)
{
    for (const QChar c : text) {
        const bool ok = (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                        || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == extra;
        if (!ok)
            return false;
    }
    return !text.isEmpty();
}

bool isDigits(const QString& text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !text.isEmpty();
}

bool isCatalogueCode(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^(?:[0-9]{4}[A-Z][0-9]|[0-9]{6})$"));
    return re.match(text).hasMatch();
}

// The production month of a frame record as compared with periods: year and
// month as six digits, or the year alone when the record has no month.
QString productionMonthOf(const QEM_FrameNoRec& r)
{
    QString month = r.productionMonth.trimmed();
    if (month.size() == 1)
        month.prepend(QLatin1Char('0'));
    return QString::number(r.productionYear) + month;
}

// True when the month (six digits, or a year of four) lies in the period;
// a year alone is compared with the years of the period.
bool inPeriod(const QString& month, const QEM_ShakataJohoRec& m)
{
    const QString to = m.productionTo.trimmed().isEmpty() ? QStringLiteral("999999") : m.productionTo.trimmed();
    const QString from = m.productionFrom.trimmed();
    if (month.size() <= 4)
        return from.left(4).toInt() <= month.toInt() && month.toInt() <= to.left(4).toInt();
    return from.toInt() <= month.toInt() && month.toInt() <= to.toInt();
}

bool before(const QString& month, const QString& start)
{
    if (month.size() <= 4)
        return month.toInt() < start.left(4).toInt();
    return month.toInt() < start.toInt();
}

QEM_ShakataJohoRec modelOnly(const QString& code)
{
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
    char key[7] = {0};
    const QString six = catalogue.left(6);
    qstringToFixed(&six, key, 6);
    cdNo->clear();
    QEM_GetCdNo(key, *cdNo);
    int detail = 0;
    QString source, text;
    return QEM_GetErrorStatus(&detail, &source, &text) != kErrorNotSetUp;
}

// Waits with the wait cursor for the life of the object.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

// ---- small pieces ------------------------------------------------------------------------------

QString G3010XCtrl::baseModelCode(QString code)
{
    int bracket = code.indexOf(QLatin1Char('('));
    if (bracket < 0)
        bracket = code.indexOf(QChar(0xFF08));
    if (bracket >= 0)
        code.truncate(bracket);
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
    QStringList out;
    for (const QString& s : list)
        if (!out.contains(s))
            out << s;
    return out;
}

void G3010XCtrl::showFrameModel(const QString& frameModel, const QString& suffixText, const QString& infix1,
                                const QString& infix2)
{
    QString suffix = suffixText.trimmed();
    if (suffix.endsWith(QLatin1Char(')')) && suffix.contains(QLatin1Char('('))) {
        const int open = suffix.indexOf(QLatin1Char('('));
        modelNote = suffix.mid(open);
        suffix.truncate(open);
    } else {
        modelNote.clear();
    }
    const QString code = infix1.trimmed().isEmpty()
                             ? frameModel.trimmed() + QLatin1Char('-') + suffix
                             : frameModel.trimmed() + infix1.trimmed() + infix2.trimmed() + QLatin1Char('-') + suffix;
    const QString key = padTo(code, 20);
    qstringToFixed(&key, modelKey, 20);
    modelKeyText = key;
}

bool G3010XCtrl::modelsDifferInFrameModel(const QList<QEM_ShakataJohoRec>& list) const
{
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
    if (list.isEmpty() || isFixedInput(edit("IN004")))
        return false;
    for (const QEM_ShakataJohoRec& m : list)
        if (m.catalogCode != list.first().catalogCode)
            return true;
    return false;
}

bool G3010XCtrl::modelsDifferInSeries(const QList<QEM_ShakataJohoRec>& list)
{
    for (const QEM_ShakataJohoRec& m : list)
        if (m.designationNo != list.first().designationNo)
            return true;
    return false;
}

void G3010XCtrl::narrowCandidates(QList<QEM_ShakataJohoRec>& list, int kind) const
{
    auto agrees = [](const QString& a, const QString& b) {
        return a.trimmed() == b.trimmed() || a.trimmed().isEmpty() || b.trimmed().isEmpty();
    };
    auto codesAgree = [&](const QEM_ShakataJohoRec& m) {
        for (int i = 0; i < 2; ++i)
            if (!agrees(m.codes10.value(i), linkFeatureList.value(i)))
                return false;
        for (int i = 0; i < m.featureSymbols.size(); ++i)
            if (!agrees(m.featureSymbols.at(i), linkFeatureList.value(i + 2)))
                return false;
        return true;
    };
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
        case 1: keep = m.modelCode.trimmed() == value && codesAgree(m); break;
        case 2: keep = m.catalogCode.trimmed() == value; break;
        default: keep = codesAgree(m); break;
        }
        if (keep)
            kept << m;
    }
    list = kept;
}

void G3010XCtrl::focusFirstInput()
{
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
    QWidget* w = periodEndMatched && productionYearShown ? widget("IN007") : widget("LS003");
    if (w)
        w->setFocus();
}

// ---- production data ---------------------------------------------------------------------------

void G3010XCtrl::showProductionData()
{
    CommonData* data = CommonData::instance();
    const QString earliest = earliestStartMonth;
    earliestStartMonth.clear();
    data->compareDateList.clear();
    auto* year = widget<QSpinBox>("LS003");
    auto* month = widget<QSpinBox>("LS004");
    QString d;
    if (data->productionDateList.size() == 1) {
        d = data->productionDateList.first().trimmed();
        if (!earliest.isEmpty() && d.leftJustified(6, QLatin1Char('0')) < earliest)
            d = earliest;
    }
    if (d.size() >= 4 && year && month) {
        productionYearShown = true;
        const QString start = widget<QLabel>("LB001_NOBG") ? widget<QLabel>("LB001_NOBG")->text().trimmed() : QString();
        const QString firstYear = start.left(4), firstMonth = start.mid(4, 2);
        QString y = d.left(4);
        bool raised = false;
        if (firstYear.size() == 4 && isDigits(firstYear) && firstYear > y) {
            y = firstYear;
            raised = true;
        }
        year->setValue(y.toInt());
        year->setEnabled(false);
        if (d.size() >= 5) {
            QString m = d.mid(4);
            if (!raised && firstYear == y && isDigits(firstMonth) && firstMonth.toInt() > m.toInt())
                raised = true;
            if (raised) {
                m = firstMonth;
                data->compareDateList << y.rightJustified(4, QLatin1Char('0')) + m.rightJustified(2, QLatin1Char('0'));
            }
            month->setValue(m.toInt());
            month->setEnabled(false);
        }
    }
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

QStringList G3010XCtrl::frameNoManagementDates(const QString& frameModel, const QString& serial)
{
    auto* yearBox = widget<QSpinBox>("LS003");
    auto* monthBox = widget<QSpinBox>("LS004");
    QString year = QStringLiteral("0"), month = QStringLiteral("0");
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
        for (const QString& e : entries)
            if ((!yearGiven || e.left(4) == year) && (!monthGiven || e.mid(4, 2) == month))
                kept << e;
        if (kept.isEmpty())
            return fail();
        entries = kept;
    }
    const QList<QEM_ShakataJohoRec>& candidates = CommonData::instance()->modelCandidates;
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

void G3010XCtrl::openCatalogListOf(const QList<QEM_ShakataJohoRec>& candidates, int state, int replayIndex)
{
    CommonData* data = CommonData::instance();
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
    if (processMode == 100) {
        data->vehicleInputText = QStringLiteral("G30110");
        data->selectedModelIndex = replayIndex;
    }
    openScreen(QStringLiteral("G30110"), 1, 0);
}

bool G3010XCtrl::narrowBySwitchOver(bool asSearchResult)
{
    CommonData* data = CommonData::instance();
    data->catalogCodeList.clear();
    data->cdNumberList.clear();
    QString frameModel, serial;
    if (inputState == StateFrameNo) {
        frameModel = edit("IN001") ? edit("IN001")->text() : QString();
        serial = edit("IN002") ? edit("IN002")->text() : QString();
    } else {
        frameModel = data->frameModelList.value(0);
        serial = data->frameSerialList.value(0);
    }
    // A six-digit serial is kept with "@" in front; the number is the digits.
    serial.remove(QLatin1Char('@'));
    const QString keptModel = edit("IN006") ? edit("IN006")->text() : QString();
    QList<QEM_ShakataJohoRec>& candidates = data->modelCandidates;
    if (QLineEdit* designation = edit("IN003"); designation && modelsDifferInSeries(candidates)) {
        designation->clear();
        setInputEditable(designation, true);
    }
    if (modelsDifferInCatalog(candidates)) {
        narrowCandidates(candidates, 2);
        if (modelsDifferInCatalog(candidates)) {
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
                const QString model = frameModel.trimmed().isEmpty() ? candidates.first().frameModel : frameModel;
                QEM_KirikaeList records;
                const bool ok = QEM_GetKirikaeList(code, QStringLiteral("0000"), QStringLiteral("0000"), model, cd, records);
                if (!ok || QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == kErrorNotSetUp)
                    return false;
                bool inRange = false;
                for (const QEM_KirikaeRec& r : records) {
                    const qint64 low = r.field1.mid(8).trimmed().toLongLong();
                    const qint64 high = r.field2.mid(8).trimmed().toLongLong();
                    inRange = inRange || (serialOk && number >= low && number <= high);
                }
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
            if (matching.isEmpty()) {
                candidates = all;
                data->catalogCodeList = allCodes;
                data->cdNumberList = allCds;
            }
            if (modelsDifferInCatalog(candidates) || matching.isEmpty()) {
                inputState = StateFrameNo;
                data->vehicleSearchState = 1;
                if (asSearchResult)
                    data->searchResultPending = true;
                if (processMode == 100) {
                    data->vehicleInputText = QStringLiteral("G30110");
                    data->selectedModelIndex = 4;
                }
                openScreen(QStringLiteral("G30110"), 1, 0);
                return false;
            }
        }
    }
    if (candidates.isEmpty()) {
        showMessage(QStringLiteral("ME301004"));
        return false;
    }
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

// ---- frame-number search -----------------------------------------------------------------------

bool G3010XCtrl::findFrameRecord(const QString& frameModel, const QString& serial, QEM_FrameNoRec* record)
{
    QLineEdit* designation = edit("IN003");
    const QString yearText = designation && designation->isReadOnly()
                                 ? designation->text().trimmed() + QString(10, QLatin1Char(' '))
                                 : QString(10, QLatin1Char(' '));
    return findFrameRecordMarked(frameModel, serial, yearText.at(9), record);
}

bool G3010XCtrl::findFrameRecordMarked(const QString& frameModel, const QString& serial, QChar yearMark,
                                       QEM_FrameNoRec* record)
{
    const QString model = frameModel.trimmed();
    const QString head = serial.left(4);
    const QString tail = serial.right(3);
    // The model and the serial head name the file; anything but a code, or
    // a tail that is no number, finds no record.
    if (!isNamePart(model, QLatin1Char('-')) || !isNamePart(head, QLatin1Char('@')) || !isDigits(tail))
        return true;
    CommonData* data = CommonData::instance();
    data->vinModelYearMatched = false;
    char key[5] = {0};
    qstringToFixed(&head, key, 4);
    for (const QString& component : getDatasetComponents(false)) {
        if (!component.startsWith(QLatin1Char('F')))
            continue;
        Cd_AllCloseHandle();
        if (getSystemEnv() == 3 && getFDatasetValue(component, -1, false).isEmpty())
            continue;
        QList<QEM_FrameNoRec> records;
        const bool ok = QEM_GetFRwwwwww(model + QLatin1Char('/') + head, key, tail, component, records);
        if (!ok || QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == kErrorNotSetUp)
            return false;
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
        if (!kept.isEmpty()) {
            *record = kept.first();
            return true;
        }
    }
    return true;
}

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
    serial.remove(QLatin1Char(' '));
    serialEdit->setText(serial);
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
            if (processMode == 100) {
                data->vehicleInputText = QStringLiteral("G30130");
                data->selectedModelIndex = 1;
            }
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
    if (serial.size() == 6)
        serial.prepend(QLatin1Char('@'));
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
        if (data->modelCandidates.isEmpty())
            searchByModelCode();
        const QStringList entries = frameNoManagementDates(frameModel, serial);
        QLineEdit* designation = edit("IN003");
        const QString yearText = designation && designation->isReadOnly()
                                     ? designation->text().trimmed() + QString(10, QLatin1Char(' '))
                                     : QString(10, QLatin1Char(' '));
        const QChar mark = yearText.at(9);
        QStringList months;
        for (const QString& e : entries)
            if ((!e.isEmpty() && e.at(e.size() - 1) == mark) || e.mid(6, 1) == QString(mark) || e.mid(6, 2) == QLatin1String("@@"))
                months << e.left(6);
        data->frameSerialList = QStringList{serial};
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
                QStringList codes;
                if (lookupPlovModels(58, modelKeyText.trimmed(), codes, false)) {
                    if (codes.isEmpty()) {
                        pendingFrameModel = frameModel;
                        pendingFrameSerial = serial;
                        frameSearchAlone = true;
                        pendingFrameRecord = record;
                        return;
                    }
                    const QString key = padTo(codes.first(), 20);
                    qstringToFixed(&key, modelKey, 20);
                    QEM_GetJOHOKT_SHARYO(modelKey, frameModel, models);
                    converted = true;
                }
            }
        } else {
            if (data->modelCandidates.isEmpty())
                searchByModelCode();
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
        modelKeyText = QString::fromLatin1(modelKey, 20);
        extra = record.extraFrameCode.trimmed();
        const QString recordCode = record.frameCode.trimmed();
        QList<QEM_ShakataJohoRec> kept;
        auto sameModel = [&](const QEM_ShakataJohoRec& m) { return converted || m.modelCode == modelKeyText; };
        if (extra.isEmpty() || record.frameMark == QLatin1String("1")) {
            for (const QEM_ShakataJohoRec& m : models)
                if (sameModel(m))
                    kept << m;
        } else if (!combined) {
            for (const QEM_ShakataJohoRec& m : models)
                if (sameModel(m) && (recordCode.isEmpty() || m.frameCode.trimmed() == recordCode))
                    kept << m;
            if (kept.isEmpty()) {
                for (const QEM_ShakataJohoRec& m : models)
                    if (sameModel(m))
                        kept << m;
                extra.clear();
            }
        } else {
            bool anyCode = false;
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
        if (colour == QLatin1String("000"))
            colour = linkColourCode;
        data->colourCodeList = QStringList{colour};
        data->frameExtraCodeList.clear();
        data->frameFlagList = QStringList{record.frameMark};
        if (!extra.isEmpty()) {
            data->frameFlag = false;
            data->frameExtraCodeList << record.extraFrameCode;
        }
    }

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
                showMessage(QStringLiteral("ME301005"));
                kept = candidates;
                data->productionDateList.clear();
                nothingMatched = true;
            }
        }
        candidates = kept;
    }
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
    if (!(periodEndMatched && productionYearShown))
        focusFirstInput();
}

bool G3010XCtrl::settleFrameCandidates(bool unmatched)
{
    CommonData* data = CommonData::instance();
    QList<QEM_ShakataJohoRec>& candidates = data->modelCandidates;
    if (!narrowBySwitchOver(true)) {
        if (unmatched)
            showMessage(QStringLiteral("ME301005"));
        return false;
    }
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
        if (modelsDifferInModel(candidates)) {
            inputState = StateFrameNo;
            data->vehicleSearchState = 1;
            data->frameSearchFound = true;
            data->searchResultPending = true;
            modelNote.clear();
            if (processMode == 100) {
                data->vehicleInputText = QStringLiteral("G30130");
                data->selectedModelIndex = 1;
            }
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
    for (const QEM_ShakataJohoRec& m : qAsConst(candidates))
        oneCatalogue = oneCatalogue && m.catalogCode == candidates.first().catalogCode;
    if (data->linkDataPending && getStartMode() == 200 && data->linkCallKind == QLatin1String("3") && oneCatalogue) {
        commitInputs(false);
        data->write();
        openScreen(QStringLiteral("G50100"), 1, 0);
        return false;
    }
    return true;
}

// ---- model code, catalogue, feature symbols --------------------------------------------------------

bool G3010XCtrl::checkModelCodeInput(bool* prefix, bool* catalogOnly)
{
    *prefix = *catalogOnly = false;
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
    if (code.contains(QLatin1Char('-')) || code.contains(QLatin1Char('#')))
        return true;
    *prefix = true;
    if (!isFixedInput(edit("IN001")) && !designation) {
        *catalogOnly = catalogue;
        return true;
    }
    showMessage(QStringLiteral("ME301004"));
    return false;
}

void G3010XCtrl::searchByModelCode(const QString& key)
{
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
        QString catalogueArg = isCatalogueCode(catalogue->text().trimmed()) ? catalogue->text().trimmed() : QString();
        if (prefix) {
            QString k = code + QLatin1Char('+');
            const bool ok = QEM_GetShakataJoho(catalogueArg, QString(), k, engines, features, components, result);
            if (!ok || QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == kErrorNotSetUp)
                return;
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
        const QString designationArg = designation->isReadOnly() ? designation->text().left(9) : QString();
        if (!designationArg.isEmpty())
            catalogueArg.clear();
        const bool ok = QEM_GetShakataJoho(catalogueArg, designationArg, k, engines, features, components, result);
        if (!ok || QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == kErrorNotSetUp)
            return;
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
    if (linkCallState == 200 && result.size() > 1) {
        if (modelsDifferInFrameModel(result))
            narrowCandidates(result, 0);
        if (modelsDifferInModel(result))
            narrowCandidates(result, 1);
        if (modelsDifferInCatalog(result))
            narrowCandidates(result, 2);
    }
    if (modelsDifferInModel(result) && (code.isEmpty() || modelEdit->text().contains(QLatin1Char('#')))) {
        data->modelCandidates = result;
        inputState = 1;
        data->vehicleSearchState = 0;
        if (processMode == 100) {
            data->vehicleInputText = QStringLiteral("G30130");
            data->selectedModelIndex = 1;
        }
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
    bool oneCatalogue = true;
    for (const QEM_ShakataJohoRec& m : result)
        oneCatalogue = oneCatalogue && m.catalogCode == result.first().catalogCode;
    if (oneCatalogue) {
        catalogFound = loadCatalog(result.first().catalogCode);
        if (!catalogFound)
            return;
    }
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
    if (!isFixedInput(edit("IN003")) && !isFixedInput(edit("IN006"))) {
        data->clear();
        data->cdNumberList = getDatasetComponents(false);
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
        if (processMode == 100) {
            data->vehicleInputText = QStringLiteral("G30110");
            data->selectedModelIndex = 2;
        }
        openScreen(QStringLiteral("G30110"), 1, 0);
        return;
    }
    QList<QEM_ShakataJohoRec> remaining = data->modelCandidates;
    if (!text.isEmpty()) {
        QStringList codes;
        if (isCatalogueCode(text)) {
            codes << text;
        } else {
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
    if (data->featureCodeList.isEmpty()) {
        QStringList engines, others;
        collectFeatureSymbols(engines, others);
        data->featureCodeList = engines + others;
    }
    data->featureCodeListShown = data->featureCodeList;
    if (linkCallState == 200 && data->autoConfirmFeatures)
        data->featureCodeListShown.clear();
    inputState = 7;
    openScreen(QStringLiteral("G30120"), 1, 0);
}

// ---- PLOV model codes ------------------------------------------------------------------------------

QString G3010XCtrl::plovModelTable()
{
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
    for (unsigned i = 0; i < rows.rowCount(); ++i)
        codes << baseModelCode(rows.at(i, 1)) + QString(20, QLatin1Char(' '));
    codes = uniqueStrings(codes);
    if (codes.size() == 1) {
        if (rows.rowCount() == 1)
            if (QLineEdit* model = edit("IN006"))
                model->setText(rows.at(0, 1));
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

bool G3010XCtrl::lookupPlovModels(int kind, QString code, QStringList& codes, bool keepSeveral)
{
    CommonData* data = CommonData::instance();
    const QString table = plovModelTable();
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
        const QString c = padTo(baseModelCode(rows.at(i, 1)), 20);
        if (!codes.contains(c))
            codes << c;
    }
    if (codes.size() == 1)
        return true;
    if (kind == 48 && !keepSeveral)
        return true;
    QList<QEM_ShakataJohoRec> candidates;
    for (const QString& c : codes)
        candidates << modelOnly(c);
    data->modelCandidates = candidates;
    inputState = kind;
    data->vehicleSearchState = kind == 48 || kind == 58 ? 6 : 0;
    openModelList(1);
    codes.clear();
    return true;
}
