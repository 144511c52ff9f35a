// Car name and CD number of a catalogue, model information and the vehicle
// model search.
#include "qem_src1.h"
#include "QemRecords.h"

#include "QemLookup.h"
#include "qem_src0.h"

#include <Codec.h>

#include <QDebug>
#include <QSet>

#include <cstring>

namespace {

// Looks up fixed-width records by key: a catalogue's car name and CD number in "F001", model
// records in "F002", and the key records of "F003" and "F004" that lead from a catalogue or VIN
// prefix to model codes. A filter is handed only the record's bytes, so the selection is first
// copied into the file-level slots and the search then reads it from there; one search must be
// over before the next refills them. shakataJoho picks its route by which of model code, catalogue
// and VIN prefix are given, and its model searches all end in QEM_GetJOHOKT. Failures of inner
// steps are picked up from the error record.
const char kSource[] = ".\\srch101";
constexpr int kCatalogRecord = 110;
// The last of the 21 five-byte feature codes starts at 81 + 5 * 20 = 181, so the codes fill the
// record to its end.
constexpr int kModelRecord = 186;
constexpr int kKeyRecord = 35;

// --- the selection that the record filters read ------------------------------
char g_catalogue[6];
// Read by vinKeyFilter during a key search and by modelFilter during a model search. QEM_GetJOHOKT
// refills it, so a value set for a key search is gone after the first model search.
char g_vinPrefix[9];
char g_engine[2][10];
bool g_engineGiven[2];
char g_feature[21][5];
bool g_featureGiven[21];
char g_vehicleCode[7];

// A given text into a slot: up to width bytes, blank-padded; an empty text
// leaves the slot zero-filled (and so never equal to a record's bytes).
bool copySlot(char* slot, int width, const QString& text)
{
    // The slots have no terminator and are meant for memcmp over their full width: "AB" in a slot
    // of 5 is compared as "AB" and three blanks.
    std::memset(slot, 0, size_t(width));
    if (text.isEmpty())
        return false;
    const QByteArray b = qem::fixedText(text, width);
    std::memcpy(slot, b.constData(), size_t(width));
    return true;
}

// Criteria that were not given are passed over, and those given must all hold. For catalogue and
// VIN prefix a zero first byte means "not given"; engine and feature codes have flags for it.
int modelFilter(const unsigned char* r)
{
    if (g_catalogue[0] && std::memcmp(r, g_catalogue, 6) != 0)
        return CD_FILTER_SKIP;
    if (g_vinPrefix[0] && std::memcmp(r + 6, g_vinPrefix, 9) != 0)
        return CD_FILTER_SKIP;
    if (g_engineGiven[0] || g_engineGiven[1]) {
        // A model with both engine fields blank is dropped as soon as an engine code is asked for.
        if (r[61] == ' ' && r[71] == ' ')
            return CD_FILTER_SKIP;
        // The first code alone may stand in either field; with a second code each must stand in
        // its own field, in the order given.
        if (!g_engineGiven[1]) {
            if (std::memcmp(r + 61, g_engine[0], 10) != 0 && std::memcmp(r + 71, g_engine[0], 10) != 0)
                return CD_FILTER_SKIP;
        } else if (std::memcmp(r + 61, g_engine[0], 10) != 0 || std::memcmp(r + 71, g_engine[1], 10) != 0) {
            return CD_FILTER_SKIP;
        }
    }
    for (int i = 0; i < 21; ++i) {
        const unsigned char* code = r + 81 + 5 * i;
        // A blank code in the record accepts whatever was asked for at that position; only a
        // different, non-blank code drops the model.
        if (g_featureGiven[i] && code[0] != ' ' && std::memcmp(code, g_feature[i], 5) != 0)
            return CD_FILTER_SKIP;
    }
    return CD_FILTER_KEEP;
}

int vehicleCodeFilter(const unsigned char* r)
{
    return std::memcmp(r + 47, g_vehicleCode, 7) == 0 ? CD_FILTER_KEEP : CD_FILTER_SKIP;
}

int vinKeyFilter(const unsigned char* r)
{
    // The sign matters as well as equality: a wanted prefix that sorts before the record's gets a
    // skip code of its own.
    const int c = std::memcmp(g_vinPrefix, r + 6, 9);
    if (c == 0)
        return CD_FILTER_KEEP;
    return c < 0 ? CD_FILTER_SKIP_ALSO : CD_FILTER_SKIP;
}

QEM_ShakataJohoRec modelRec(const unsigned char* r)
{
    using qem::fieldText;
    QEM_ShakataJohoRec m;
    m.catalogCode = fieldText(r, 0, 6);
    m.designationNo = fieldText(r, 6, 9);
    m.modelCode = fieldText(r, 15, 20);
    m.productionFrom = fieldText(r, 35, 6);
    m.productionTo = fieldText(r, 41, 6);
    m.frameModel = fieldText(r, 47, 7);
    m.frameCode = fieldText(r, 54, 4);
    m.extraCode = fieldText(r, 58, 3);
    m.codes10 << fieldText(r, 61, 10) << fieldText(r, 71, 10);
    for (int i = 0; i < 21; ++i)
        m.featureSymbols << fieldText(r, 81 + 5 * i, 5);
    return m;
}

void appendModels(const qem::Lookup& s, QList<QEM_ShakataJohoRec>& out)
{
    for (int i = 0; i < s.count(); ++i)
        out.append(modelRec(s.record(i)));
}

// The error record's code, read (and so emptied).
int takeError()
{
    int detail = 0;
    QString source, text;
    return QEM_GetErrorStatus(&detail, &source, &text);
}

// An inner step reported "no data": the export returns false with code
// 1000 in the record again, for its own caller.
bool noData()
{
    QEM_SetErrorStatus(QEM_NOT_AVAILABLE, 0, QString());
    return false;
}

QString masterName(const QString& kind)
{
    // The name stays empty if the settings call does not fill it in, and callers take an empty
    // name as "not set up".
    QString master;
    file_settings_getmstfilename(&master, kind, QString(), QString());
    return master;
}

// A "F003" (catalogue) or "F004" (VIN) key record.
struct ModelKey {
    QString catalogue, vinPrefix, modelCode;
};

// Searches "F003" by catalogue code or "F004" by VIN prefix. False with
// code 1000 when the file is not set up.
bool modelKeys(const QString& kind, const QByteArray& key, bool vinFilter, QList<ModelKey>* out)
{
    qem::Lookup s(kSource, __LINE__);
    if (!s.open(kind))
        return false;
    // Both files use the same 35-byte layout (6 catalogue, 9 VIN prefix, 20 model code) and differ
    // in the field that serves as key.
    if (kind == QLatin1String("F003"))
        s.setRecord(kKeyRecord, 0, 6);
    else
        s.setRecord(kKeyRecord, 6, 9);
    s.setKey(key);
    // The filter compares with g_vinPrefix, so a caller that passes true must have filled that
    // slot beforehand.
    s.setFilter(vinFilter ? vinKeyFilter : nullptr);
    s.search(qem::Plan::doubling(500), __LINE__);
    for (int i = 0; i < s.count(); ++i)
        out->append(ModelKey{s.text(i, 0, 6), s.text(i, 6, 9), s.text(i, 15, 20)});
    return true;
}

// QEM_GetJOHOKT on a model code as both keys.
bool modelsOf(const QString& modelCode, const QString& catalogue, const QString& vinPrefix,
              const QStringList& engineCodes, const QStringList& featureCodes, QList<QEM_ShakataJohoRec>& out)
{
    // Equal lower and upper keys narrow the range search to this one model code.
    const QByteArray key = qem::fixedText(modelCode, 20);
    return QEM_GetJOHOKT(key.constData(), key.constData(), catalogue, vinPrefix, engineCodes, featureCodes,
                         QString(), QString(), out);
}

// modelCode is changed in place and goes back to the caller in the form used for the search.
// Results are appended to out, so after a false return it can still hold models added by earlier
// steps.
bool shakataJoho(bool onlyCatalog, const QString& catalogue, const QString& vinPrefix, QString& modelCode,
                 const QStringList& engineCodes, const QStringList& featureCodes, const QStringList& cdNumbers,
                 QList<QEM_ShakataJohoRec>& out)
{
    const QString master = masterName(QStringLiteral("F002"));
    if (onlyCatalog ? master.isEmpty() : master.trimmed().isEmpty()) {
        qem::setNotAvailable();
        return false;
    }

    // The key range of the model code.
    QByteArray lower, upper;
    if (modelCode.contains(QLatin1Char('#'))) {
        QString low = modelCode, high = modelCode;
        // Twenty fill characters push whatever follows the "#" past the 20-byte key: "AB#C"
        // searches from "AB" and 18 blanks up to "AB" and 18 times "Z".
        low.replace(QLatin1Char('#'), QString(20, QLatin1Char(' ')));
        high.replace(QLatin1Char('#'), QString(20, QLatin1Char('Z')));
        modelCode = low;
        lower = qem::fixedText(low, 20);
        upper = qem::fixedText(high, 20);
    } else if (!onlyCatalog && modelCode.contains(QLatin1Char('+'))) {
        // "AB+" searches from "AB" and 18 bytes of 0x01 up to "AB" and 18 bytes of 0xFF. A lone
        // "+" leaves the model code empty, so the catalogue or VIN route below takes over. With
        // onlyCatalog a "+" is an ordinary character of the key.
        modelCode.remove(QLatin1Char('+'));
        const QByteArray text = kaldor::encode8(modelCode).left(20);
        lower = text + QByteArray(20 - text.size(), '\x01');
        upper = text + QByteArray(20 - text.size(), '\xFF');
    } else if (!modelCode.isEmpty()) {
        modelCode += QString(20, QLatin1Char(' '));
        lower = upper = qem::fixedText(modelCode, 20);
    }

    if (modelCode.isEmpty() && !catalogue.isEmpty()) {
        // Catalogue route.
        copySlot(g_vinPrefix, 9, vinPrefix.left(9));
        QList<ModelKey> keys;
        if (!modelKeys(QStringLiteral("F003"), qem::fixedText(catalogue, 6), !vinPrefix.isEmpty(), &keys))
            return false;
        QStringList models;
        for (const ModelKey& k : keys) {
            if (!models.contains(k.modelCode))
                models << k.modelCode;
        }
        // The catalogue must lead to a single model code. Three keys sharing one model code go on;
        // three keys with two codes, or no key at all, give an empty list and still true.
        if (onlyCatalog && keys.size() != 1 && models.size() != 1) {
            out.clear();
            return true;
        }
        // Each distinct model code is searched once, since one search already returns all its
        // matching records and a repeat would append them twice.
        for (const QString& m : models) {
            QList<QEM_ShakataJohoRec> found;
            const bool ok = modelsOf(m, catalogue, QString(), engineCodes, featureCodes, found);
            // takeError stands first so that the record is read and emptied even when ok is false;
            // noData then sets the code anew.
            if (takeError() == QEM_NOT_AVAILABLE || !ok)
                return noData();
            out += found;
        }
        return true;
    }

    if (modelCode.isEmpty()) {
        // VIN route.
        QList<ModelKey> keys;
        if (!modelKeys(QStringLiteral("F004"), qem::fixedText(vinPrefix.left(9), 9), false, &keys))
            return false;
        QList<ModelKey> kept;
        for (const ModelKey& k : keys) {
            QString cd;
            // QEM_GetCdNo returns nothing, so the error record is the only way to tell a failed
            // lookup from an empty CD number.
            QEM_GetCdNo(kaldor::encode8(k.catalogue).constData(), cd);
            if (takeError() == QEM_NOT_AVAILABLE)
                return noData();
            if (cdNumbers.contains(cd))
                kept << k;
        }
        // Unlike the catalogue route, each key brings its own catalogue and VIN prefix into the
        // model search, so keys sharing a model code are not merged.
        for (const ModelKey& k : kept) {
            QList<QEM_ShakataJohoRec> found;
            const bool ok = modelsOf(k.modelCode, k.catalogue, k.vinPrefix, engineCodes, featureCodes, found);
            if (takeError() == QEM_NOT_AVAILABLE || !ok)
                return noData();
            out += found;
        }
        return true;
    }

    // With both model code and catalogue given, cdNumbers is not consulted.
    if (!catalogue.isEmpty()) {
        const bool ok = QEM_GetJOHOKT(lower.constData(), upper.constData(), catalogue, vinPrefix, engineCodes,
                                      featureCodes, QString(), QString(), out);
        if (takeError() == QEM_NOT_AVAILABLE || !ok)
            return noData();
        return true;
    }

    QList<QEM_ShakataJohoRec> found;
    const bool ok = QEM_GetJOHOKT(lower.constData(), upper.constData(), catalogue, vinPrefix, engineCodes,
                                  featureCodes, QString(), QString(), found);
    if (takeError() == QEM_NOT_AVAILABLE || !ok)
        return noData();
    // The verdict on a catalogue is remembered, so its CD number is looked up once however many
    // models it has. The order of the found models is kept.
    QSet<QString> accepted, refused;
    for (const QEM_ShakataJohoRec& m : found) {
        if (accepted.contains(m.catalogCode)) {
            out.append(m);
            continue;
        }
        if (refused.contains(m.catalogCode))
            continue;
        QString cd;
        QEM_GetCdNo(kaldor::encode8(m.catalogCode).constData(), cd);
        if (takeError() == QEM_NOT_AVAILABLE)
            return noData();
        if (cdNumbers.contains(cd)) {
            accepted.insert(m.catalogCode);
            out.append(m);
        } else {
            refused.insert(m.catalogCode);
        }
    }
    return true;
}

} // namespace

extern "C" {

bool QEM_GetSyamei(const QString& catalogue, QString& carName)
{
    qem::Lookup s(kSource, __LINE__);
    if (!s.open(QStringLiteral("F001")))
        return false;
    s.setRecord(kCatalogRecord, 23, 6);
    s.setKey(qem::fixedText(catalogue.left(6), 6));
    s.search(qem::Plan::byTen(), __LINE__);
    // An unknown catalogue is no error: the name comes back empty and the result is true.
    carName = s.count() > 0 ? s.text(0, 3, 20) : QString();
    return true;
}

// When "F001" cannot be opened, cdNo is left as it was.
void QEM_GetCdNo(const char* catalogue, QString& cdNo)
{
    qem::Lookup s(kSource, __LINE__);
    if (!s.open(QStringLiteral("F001")))
        return;
    s.setRecord(kCatalogRecord, 23, 6);
    s.setKey(qem::fixedArg(catalogue, 6));
    s.search(qem::Plan::doubling(100), __LINE__);
    cdNo = s.count() > 0 ? s.text(0, 91, 2) : QString();
}

// Appends to out the models whose code lies between the two keys and that pass modelFilter. An
// empty masterFile means the "F002" file of the settings; otherwise the two names are used as
// given.
bool QEM_GetJOHOKT(const char* lowerKey, const char* upperKey, const QString& catalogue, const QString& vinPrefix,
                   const QStringList& engineCodes, const QStringList& featureCodes, QString masterFile,
                   QString indexFile, QList<QEM_ShakataJohoRec>& out)
{
    qem::Lookup s(kSource, __LINE__);
    if (masterFile.isEmpty()) {
        if (!s.open(QStringLiteral("F002")))
            return false;
    } else {
        s.setFiles(masterFile, indexFile);
    }

    copySlot(g_catalogue, 6, catalogue.left(6));
    copySlot(g_vinPrefix, 9, vinPrefix.left(9));
    for (int i = 0; i < 2; ++i) {
        const QString e = i < engineCodes.size() ? engineCodes.at(i) : QString();
        // A text of blanks counts as not given. Without this it would become a slot of blanks that
        // models must match.
        g_engineGiven[i] = copySlot(g_engine[i], 10, e.trimmed().isEmpty() ? QString() : e.left(10));
    }
    for (int i = 0; i < 21; ++i) {
        const QString f = i < featureCodes.size() ? featureCodes.at(i) : QString();
        g_featureGiven[i] = copySlot(g_feature[i], 5, f.trimmed().isEmpty() ? QString() : f.left(5));
    }

    const QByteArray lower = qem::fixedArg(lowerKey, 20);
    const QByteArray upper = qem::fixedArg(upperKey, 20);
    s.setRecord(kModelRecord, 15, 20);
    s.setRange(lower, upper);
    s.setFilter(modelFilter);
    s.search(qem::Plan::doubling(lower == upper ? 100 : 1000), __LINE__);
    appendModels(s, out);
    return true;
}

// Sets no filter, so every record with this model code is returned, whatever the slots still hold.
bool QEM_GetJOHONK(const QString& modelCode, const QString& masterFile, const QString& indexFile,
                   QList<QEM_ShakataJohoRec>& out)
{
    qem::Lookup s(kSource, __LINE__);
    if (!s.openFiles(masterFile, indexFile))
        return false;
    s.setRecord(kModelRecord, 15, 20);
    s.setKey(qem::fixedText(modelCode, 20));
    s.search(qem::Plan::doubling(100), __LINE__);
    appendModels(s, out);
    return true;
}

bool QEM_GetJOHOKT_SHARYO(const char* modelCode, const QString& vehicleCode, QList<QEM_ShakataJohoRec>& out)
{
    qem::Lookup s(kSource, __LINE__);
    if (!s.open(QStringLiteral("F002")))
        return false;
    // There is no "not given" case here: an empty code leaves zeros in the slot, which match no
    // record.
    copySlot(g_vehicleCode, 7, vehicleCode.left(7));
    s.setRecord(kModelRecord, 15, 20);
    s.setKey(qem::fixedArg(modelCode, 20));
    s.setFilter(vehicleCodeFilter);
    s.search(qem::Plan::doubling(1000), __LINE__);
    appendModels(s, out);
    return true;
}

bool QEM_GetShakataJoho(const QString& catalogue, const QString& vinPrefix, QString& modelCode,
                        const QStringList& engineCodes, const QStringList& featureCodes, const QStringList& cdNumbers,
                        QList<QEM_ShakataJohoRec>& out)
{
    return shakataJoho(false, catalogue, vinPrefix, modelCode, engineCodes, featureCodes, cdNumbers, out);
}

bool QEM_GetShakataJohoOnlyCatalog(const QString& catalogue, const QString& vinPrefix, QString& modelCode,
                                   const QStringList& engineCodes, const QStringList& featureCodes,
                                   const QStringList& cdNumbers, QList<QEM_ShakataJohoRec>& out)
{
    return shakataJoho(true, catalogue, vinPrefix, modelCode, engineCodes, featureCodes, cdNumbers, out);
}

// True as soon as one model of the catalogue fits the codes. False can mean that nothing fits or
// that a file is not set up; only the error record tells them apart.
bool QEM_ShakataCheck(const QString& catalogue, const QStringList& engineCodes, const QStringList& featureCodes)
{
    if (masterName(QStringLiteral("F002")).isEmpty()) {
        qem::setNotAvailable();
        return false;
    }
    QList<ModelKey> keys;
    std::memset(g_vinPrefix, 0, sizeof g_vinPrefix);
    if (!modelKeys(QStringLiteral("F003"), qem::fixedText(catalogue.left(6), 6), false, &keys))
        return false;
    if (keys.isEmpty())
        return false;
    QList<ModelKey> unique;
    QSet<QString> seen;
    for (const ModelKey& k : keys) {
        if (seen.contains(k.modelCode))
            continue;
        // The first key of a model code is the one kept, and its VIN prefix goes into the model
        // search.
        seen.insert(k.modelCode);
        unique << k;
        qDebug() << QStringLiteral("車両型式の絞込み[%1]").arg(k.modelCode);
    }
    for (const ModelKey& k : unique) {
        QList<QEM_ShakataJohoRec> found;
        modelsOf(k.modelCode, k.catalogue, k.vinPrefix, engineCodes, featureCodes, found);
        if (!found.isEmpty())
            return true;
    }
    return false;
}

} // extern "C"
