// The vehicle information input: the candidate lists of a search, the
// model candidates and feature symbols shown, and the catalogue of the
// vehicle.
#include "G3010XCtrl.h"
#include "G3010XShared.h"

#include "CommonData.h"
#include "FixedFields.h"

#include "qem_src0.h"
#include "qem_src1.h"
#include "qem_src2.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace {

using g3010x::kFeatureCount;

// Pads with blanks and also cuts: at width 5, "ABC" gains two blanks and "ABCDEFG" becomes
// "ABCDE".
QString padRight(const QString& text, int width) { return text.leftJustified(width, QLatin1Char(' '), true); }

} // namespace

// ---- candidates and feature symbols ---------------------------------------------------------

void G3010XCtrl::openModelList(int mode)
{
    // Tells through the common data whether IN003 is still open, and is set before the screen
    // opens. The mode is handed on as the permanent argument of openScreen.
    CommonData::instance()->modelListNoFixedDesignation = !isFixedInput(edit("IN003"));
    openScreen(QStringLiteral("G30130"), mode, 0);
}

// Replaces the candidate lists in the common data. Entry i of each list belongs to candidate i,
// except in featureCodeList. An empty candidate list leaves them all empty.
void G3010XCtrl::storeCandidateLists(const QList<QEM_ShakataJohoRec>& candidates)
{
    CommonData* data = CommonData::instance();
    for (QStringList* l : {&data->designationList, &data->modelCodeList, &data->periodFromList, &data->periodToList,
                           &data->frameModelList, &data->modelCodeSuffixList, &data->modelVariantList,
                           &data->featureCodeList})
        l->clear();
    for (const QEM_ShakataJohoRec& m : candidates) {
        data->designationList << m.designationNo;
        data->modelCodeList << m.modelCode;
        data->periodFromList << m.productionFrom;
        data->periodToList << m.productionTo;
        data->frameModelList << m.frameModel;
        data->modelCodeSuffixList << m.frameCode;
        data->modelVariantList << m.extraCode;
        // Appends the elements of both lists, so this list is flat: a candidate with 2 codes and
        // 21 symbols takes 23 entries, and its index is not the candidate's index.
        data->featureCodeList << m.codes10 << m.featureSymbols;
    }
}

// Fills the inputs from the first candidate and shows a value as common only where all candidates
// agree. An empty list changes nothing, so modelNote and the stored candidates stay as they were.
void G3010XCtrl::showModelCandidates(const QList<QEM_ShakataJohoRec>& candidates)
{
    if (candidates.isEmpty())
        return;
    const QEM_ShakataJohoRec& head = candidates.first();
    QLineEdit* frame = edit("IN001");
    if (frame) {
        frame->setText(head.frameModel);
        setInputEditable(frame, false);
    }
    if (QLineEdit* designation = edit("IN003")) {
        // True when the candidates carry different designations. With "A1", "A1", "A2" the input
        // is emptied and opened for the clerk to choose; with "A1" throughout it is filled and
        // locked.
        bool series = false;
        for (const QEM_ShakataJohoRec& m : candidates)
            series = series || m.designationNo != head.designationNo;
        if (designation->text().isEmpty())
            designation->setText(head.designationNo);
        if (series) {
            designation->clear();
            // A text of ten or more characters is kept, since it can hold more than the bare
            // designation; a shorter one is replaced by the candidate's.
            setInputEditable(designation, true);
        } else if (designation->text().trimmed().size() < 10) {
            designation->setText(head.designationNo);
        }
        if (!designation->text().isEmpty())
            setInputEditable(designation, false);
    }
    bool sameModel = true;
    for (const QEM_ShakataJohoRec& m : candidates)
        sameModel = sameModel && m.modelCode == head.modelCode;
    if (QLineEdit* model = edit("IN006")) {
        // When the model codes differ the field gets 20 blanks, not an empty text, so a test for
        // content has to trim it first.
        model->setText(padRight(sameModel ? head.modelCode.trimmed() + modelNote : QString(), 20));
        setInputEditable(model, false);
    }
    // The note belongs to one display; left in place it would be appended to the next model code
    // too.
    modelNote.clear();

    QStringList symbols;
    // Gives the value at position i if all candidates share it, else an empty text. value()
    // returns an empty text beyond the end, so lists of different lengths can be compared.
    auto shared = [&candidates](int i, bool engine) {
        const QStringList& h = engine ? candidates.first().codes10 : candidates.first().featureSymbols;
        const QString v = h.value(i);
        for (const QEM_ShakataJohoRec& m : candidates)
            if ((engine ? m.codes10 : m.featureSymbols).value(i) != v)
                return QString();
        return v;
    };
    // The order matters to showFeatureSymbols: the two values from codes10 come first, then the 21
    // feature symbols.
    for (int i = 0; i < 2; ++i)
        symbols << shared(i, true);
    for (int i = 0; i < 21; ++i)
        symbols << shared(i, false);
    showFeatureSymbols(symbols);
    // loadCatalog passes this very list in, so the assignment may be to itself, which QList
    // allows.
    CommonData::instance()->modelCandidates = candidates;
}

// Takes its own copy of the list, so the padding to kFeatureCount does not reach the caller. It
// lets at() below read each position of a short or empty list.
void G3010XCtrl::showFeatureSymbols(QStringList symbols)
{
    while (symbols.size() < kFeatureCount)
        symbols << QString();
    auto shown = [](const QString& s, int width) {
        // Blank symbols become empty; others are padded but, unlike in padRight, not cut.
        return s.trimmed().isEmpty() ? QString() : s.leftJustified(width, QLatin1Char(' '));
    };
    const char* const labels[] = {"LB003_NOBG", "LB004_NOBG", "LB005_NOBG", "LB006_NOBG", "LB007_NOBG", "LB008_NOBG"};
    // Positions 0 and 1 go to labels 10 wide, 2 to 5 to labels 5 wide, and the rest to the list
    // LS001.
    for (int i = 0; i < 6; ++i)
        if (auto* l = widget<QLabel>(labels[i]))
            l->setText(shown(symbols.at(i), i < 2 ? 10 : 5));
    if (auto* list = widget<QListWidget>("LS001")) {
        list->clear();
        list->setEnabled(true);
        for (int i = 6; i < kFeatureCount; ++i)
            list->addItem(shown(symbols.at(i), 5));
    }
}

// ---- the catalogue --------------------------------------------------------------------------

bool G3010XCtrl::loadCatalog(const QString& code)
{
    // Six characters of the code form the key; the zeroed buffer has one byte more for the
    // terminator.
    char key[7] = {0};
    const QString six = code.left(6);
    qstringToFixed(&six, key, 6);
    QEM_CatalogRecList records;
    const int area = getCDAreaVer();
    QEM_GetCatalogList(key, QStringList(), getDatasetComponents(false), area >= 1 && area <= 4, 0, records);
    // The status is read before the records are looked at, so an error returns without the message
    // that an empty result gets.
    if (QEM_GetErrorStatus(&errorDetail, &errorSource, &errorText) == 1000)
        return false;
    if (records.isEmpty()) {
        showMessage(QStringLiteral("ME301004"));
        return false;
    }
    showCatalog(records.first());
    // After a frame number search the candidates are shown again. showModelCandidates does nothing
    // without candidates, so the locks of IN003 and IN006 are set afterwards, whatever it did.
    if (inputState == StateFrameNo) {
        CommonData* data = CommonData::instance();
        showModelCandidates(data->modelCandidates);
        showProductionData();
        QLineEdit* designation = edit("IN003");
        if (designation)
            setInputEditable(designation, designation->text().isEmpty());
        setInputEditable(edit("IN006"), false);
        if (QLineEdit* serial = edit("IN002"); serial && !serial->text().isEmpty()) {
            QString s = data->frameSerialList.value(0);
            // A serial marked with "@" is shown by its last six characters: "@1234567" becomes
            // "234567".
            if (s.startsWith(QLatin1Char('@')))
                s = s.right(6);
            serial->setText(s);
            // The serial stays open while no production date has been found.
            setInputEditable(serial, data->productionDateList.isEmpty());
        }
    }
    return true;
}

// Shows one catalogue record and stores it in the common data, so that screen and shared lists
// name the same catalogue. Widgets the form lacks are skipped.
void G3010XCtrl::showCatalog(const CShamei& record)
{
    if (QLineEdit* e = edit("IN004"))
        e->setText(record.catalogCode);
    if (auto* l = widget<QLabel>("LB030_NOBG"))
        l->setText(record.carName);
    setCatalogLabelColour(record.narrowingClass);
    if (auto* l = widget<QLabel>("LB001_NOBG"))
        l->setText(record.periodFrom);
    if (auto* l = widget<QLabel>("LB002_NOBG"))
        l->setText(record.periodTo);
    storeCatalog(record);
}

// Makes each catalogue list hold exactly one entry, replacing what was there. takeCatalogFromList
// reads the record back from index 0.
void G3010XCtrl::storeCatalog(const CShamei& r)
{
    CommonData* data = CommonData::instance();
    data->catalogCodeList = QStringList(r.catalogCode);
    data->carNameList = QStringList(r.carName);
    data->representativeModelList = QStringList(r.representativeModel);
    data->catalogPeriodFromList = QStringList(r.periodFrom);
    data->catalogPeriodToList = QStringList(r.periodTo);
    data->cdNumberList = QStringList(r.cdNumber);
    data->catalogIssueList = QStringList(r.issueMonth);
    data->catalogRestrictionList = QStringList(r.restrictionFlag);
    data->partNarrowingClassList = QStringList(r.narrowingClass);
}

void G3010XCtrl::takeCatalogFromList(CShamei& r)
{
    const CommonData* data = CommonData::instance();
    // The constructor takes the car name before the catalogue code. value(0) gives an empty text
    // for an empty list, so after resetScreen the record comes back with empty fields.
    r = CShamei(QString(), data->carNameList.value(0), data->catalogCodeList.value(0), data->representativeModelList.value(0),
                data->catalogPeriodFromList.value(0), data->catalogPeriodToList.value(0), data->cdNumberList.value(0),
                data->catalogIssueList.value(0), data->catalogRestrictionList.value(0),
                data->partNarrowingClassList.value(0));
}
