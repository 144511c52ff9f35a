// Abbreviation meanings from the abbreviation file of the data language.
#include "qem_src4.h"

#include "QemLookup.h"
#include "qem_dbl.h"
#include "qem_src0.h"

namespace {

const char kSource[] = ".\\srch402";

constexpr int kRecord = 125;
constexpr int kKeyBytes = 20;
constexpr int kMeaningOffset = 20;
constexpr int kMeaningBytes = 103;

} // namespace

extern "C" {

bool QEM_GetRyakugo(const QString& abbreviation, QString* meaning)
{
    qem::Lookup q(kSource, __LINE__);
    if (!q.open(QStringLiteral("F006")))
        return false;
    QString key = abbreviation.trimmed();
    // The key searched for starts with an asterisk, so "AB" and "*AB" both look up "*AB".
    if (!key.startsWith(QLatin1Char('*')))
        key.prepend(QLatin1Char('*'));
    q.setRecord(kRecord, 0, kKeyBytes);
    q.setKey(key);
    const int rc = q.trySearch(qem::Plan::doubling(4), __LINE__);
    // A data or index file that cannot be opened is reported as not available, with false, and
    // does not go through q.fail.
    if (rc == CD_E_DATA_OPEN || rc == CD_E_INDEX_OPEN) {
        qem::setNotAvailable();
        return false;
    }
    if (rc != CD_OK)
        q.fail(rc, __LINE__);
    if (q.count() == 0)
        return false;
    // Only the first hit counts. Its text is bytes 20 to 122, so the last two bytes of the record
    // are not read.
    if (meaning)
        *meaning = QStringLiteral("") + q.text(0, kMeaningOffset, kMeaningBytes).trimmed();
    return true;
}

} // extern "C"
