// The catalogue list.
#include "qem_src1.h"
#include "QemLookup.h"
#include "QemRecords.h"
#include <Codec.h>

#include <cstring>

namespace {

// Lists catalogue records of "F001" that pass the selection. The export copies its arguments into
// the file-level variables, because the filters receive only a record, and then takes one of two
// paths. Mode 0 searches by catalogue code through the lookup; other modes read the whole master
// file and call the filter themselves, without using the catalogue argument.
const char kSource[] = ".\\srch102";
constexpr int kRecord = 110;

// The selection the record filters read (searches never overlap).
char g_cdNumbers[15][3];
// With a count of 0, cdFilter keeps nothing, while nameFilter takes it as no restriction.
int g_cdCount = 0;
char g_searchText[21];
bool g_includeHidden = false;

bool hiddenPasses(const unsigned char* r)
{
    return r[99] != '1' || g_includeHidden;
}

bool cdPasses(const unsigned char* r)
{
    for (int i = 0; i < g_cdCount; ++i) {
        if (std::memcmp(r + 91, g_cdNumbers[i], 2) == 0)
            return true;
    }
    return false;
}

bool nameContains(const unsigned char* r)
{
    // Needs the terminator that the 21st byte provides for a text of full length.
    const int n = int(std::strlen(g_searchText));
    if (n == 0)
        return true;
    // The match must lie wholly within the 20 name bytes: a text of 3 bytes is tried at offsets 0
    // to 17, one of 20 bytes only at 0.
    for (int i = 0; i + n <= 20; ++i) {
        if (std::memcmp(r + 3 + i, g_searchText, size_t(n)) == 0)
            return true;
    }
    return false;
}

int cdFilter(const unsigned char* r)
{
    return hiddenPasses(r) && cdPasses(r) ? CD_FILTER_KEEP : CD_FILTER_SKIP;
}

int nameFilter(const unsigned char* r)
{
    if (!hiddenPasses(r) || !nameContains(r))
        return CD_FILTER_SKIP;
    if (g_cdCount == 0)
        return CD_FILTER_KEEP;
    return cdPasses(r) ? CD_FILTER_KEEP : CD_FILTER_SKIP;
}

QEM_CatalogRec catalogRec(const unsigned char* r)
{
    using qem::fieldText;
    return QEM_CatalogRec(fieldText(r, 0, 3), fieldText(r, 3, 20), fieldText(r, 23, 6), fieldText(r, 29, 50),
                          fieldText(r, 79, 6), fieldText(r, 85, 6), fieldText(r, 91, 2), fieldText(r, 93, 6),
                          fieldText(r, 99, 1), fieldText(r, 100, 1));
}

} // namespace

extern "C" bool QEM_GetCatalogList(const char* catalogue, const QStringList& texts, const QStringList& cdNumbers,
                                   bool includeHidden, int mode, QEM_CatalogRecList& out)
{
    qem::Lookup s(kSource, __LINE__);
    if (!s.open(QStringLiteral("F001")))
        return false;

    std::memset(g_searchText, 0, sizeof g_searchText);
    if (!texts.isEmpty() && !texts.first().isNull()) {
        // The cut to 20 bytes keeps the copy inside the slot and leaves its last byte zero.
        const QByteArray given = kaldor::encode8(kaldor::cutToBytes(texts.first(), 20));
        std::memcpy(g_searchText, given.constData(), size_t(given.size()));
    }
    std::memset(g_cdNumbers, 0, sizeof g_cdNumbers);
    g_cdCount = 0;
    for (const QString& cd : cdNumbers) {
        // The first empty entry ends the list, so numbers after it are ignored, as are those past
        // the fifteenth.
        if (cd.isEmpty() || g_cdCount == 15)
            break;
        const QByteArray b = qem::fixedText(cd, 2);
        std::memcpy(g_cdNumbers[g_cdCount++], b.constData(), 2);
    }
    g_includeHidden = includeHidden;

    if (mode == 0) {
        s.setRecord(kRecord, 23, 6);
        s.setKey(qem::fixedArg(catalogue, 6));
        s.setFilter(cdFilter);
        s.search(qem::Plan::doubling(2), __LINE__);
        for (int i = 0; i < s.count(); ++i)
            out.append(catalogRec(s.record(i)));
        return true;
    }

    qem::WholeFile file(s.masterFile());
    if (!file.isOpen())
        s.fail(CD_E_DATA_OPEN, __LINE__, file.path());
    // Only mode 1 looks at the search text.
    const CdRecordFilter filter = mode == 1 ? nameFilter : cdFilter;
    QByteArray record;
    while (file.next(&record, kRecord)) {
        const auto* r = reinterpret_cast<const unsigned char*>(record.constData());
        if (filter(r) == CD_FILTER_KEEP)
            out.append(catalogRec(r));
    }
    return true;
}
