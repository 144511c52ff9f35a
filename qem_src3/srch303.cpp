// The dealer parts system's records of a part number.
#include "qem_src3.h"

#include "StepSearch.h"
#include "qem_dbl2.h"
#include "qem_src0.h"
#include "QemRecords.h"

#include <cstring>

namespace {

// Fetches the dealer parts records of a part number and appends them as whole 204-byte copies,
// converting the names of main records to Shift-JIS on the way.
const char kSource[] = "srch303";

constexpr int kRecord = QEM_BraxiHinbanRec::Bytes;
constexpr int kKeyLength = 14;
constexpr int kPrimaryKeyOffset = 0;
constexpr int kSecondaryKeyOffset = 21;
constexpr int kKindOffset = 20;
constexpr int kNameOffset = 49;
constexpr int kNamePairs = 10;

} // namespace

void qemJisToShiftJis(char* field, int pairs)
{
    qem::jisToShiftJis(field, pairs);
}

extern "C" {

bool QEM_GetBraxiHinbanList(const QString& partNo, int kind, QEM_BraxiHinbanList& out)
{
    QString master, index;
    file_settings_getmstfilename(&master, QStringLiteral("FL31"), QString(), QString());
    if (master.isEmpty()) {
        qem::setNotAvailable();
        return false;
    }
    file_settings_getIDXfilename(&index, QStringLiteral("FL31"), QString(), QString());

    qem::StepSearch search(kSource);
    int keyOffset = kPrimaryKeyOffset;
    if (kind != 'A') {
        // The index file and the key offset must change together: "BRAXI.IA" becomes "BRAXI.IS",
        // and the 14-byte key is then compared at bytes 21-34 instead of 0-13.
        index = index.left(index.size() - 1) + QLatin1Char('S');
        keyOffset = kSecondaryKeyOffset;
    }
    search.setFiles(master, index);
    search.setLayout(kRecord, keyOffset, kKeyLength, 'A');
    search.setKey(qem::fixedKey(partNo, kKeyLength));
    const int found = search.runOrThrow(1000, 1000, __LINE__, Cd_SearchToMemory2);
    for (int i = 0; i < found; ++i) {
        QEM_BraxiHinbanRec r;
        std::memcpy(r.data, search.record(i), kRecord);
        // Bytes 49-68 hold ten two-byte name characters in main records alone; continuation
        // records carry other text there and must stay as stored.
        if (r.data[kKindOffset] == '1')
            qemJisToShiftJis(r.data + kNameOffset, kNamePairs);
        out.append(r);
    }
    return true;
}

} // extern "C"
