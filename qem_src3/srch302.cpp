// Switch-over list and model-number look-ups.
#include "qem_src3.h"

#include "StepSearch.h"
#include "qem_src0.h"

#include <cstring>

namespace {

// Looks up model numbers and switch-over records in fixed-length record files and appends the hits
// to the caller's list. Each export creates its own search object, resolves the file names through
// openFiles, sets the record layout and then a key or key range, runs the search and copies fields
// out of the hits. A file that is not set up ends the call with false.
const char kSource[] = "srch302";

bool openFiles(const QString& kind, const QString& catalogue, const QString& component, qem::StepSearch& search)
{
    QString master, index;
    file_settings_getmstfilename(&master, kind, catalogue, component);
    if (master.isEmpty()) {
        qem::setNotAvailable();
        return false;
    }
    // Just the data file name decides whether the file is set up; the index name is passed on
    // untested.
    file_settings_getIDXfilename(&index, kind, catalogue, component);
    search.setFiles(master, index);
    return true;
}

// Model-number file "F031".
constexpr int kKptRecord = 9;
constexpr int kKptKey = 6;
constexpr int kKptNumberOffset = 6;
constexpr int kKptNumber = 3;

// Switch-over file "F037".
constexpr int kKrkRecord = 68;
constexpr int kKrkKey = 4;

} // namespace

extern "C" {

bool QEM_GetKatashikiNo(const QString& catalogue, const QString& key, const QString& component, QStringList& out)
{
    qem::StepSearch search(kSource);
    if (!openFiles(QStringLiteral("F031"), catalogue, component, search))
        return false;
    // The model-number file lies in model-number order and its index is on
    // the model number (offset 6): the group code is found by a scan of the
    // file, which the engine does when no index is given.
    search.setFiles(search.dataFile(), QString());
    search.setLayout(kKptRecord, 0, kKptKey);
    search.setKey(qem::fixedKey(key, kKptKey));
    const int found = search.runOrThrow(100, 100, __LINE__);
    for (int i = 0; i < found; ++i)
        out.append(search.text(i, kKptNumberOffset, kKptNumber));
    return true;
}

bool QEM_GetKatashikiNoAll2(const QString& catalogue, const QStringList& numbers, const QString& component,
                            QEM_KatashikiNoGroupList& out)
{
    for (const QString& n : numbers) {
        // The comparison and copy below read three bytes from this buffer, whatever the length of
        // the given number.
        const QByteArray number = qem::fixedKey(n.left(kKptNumber), kKptNumber);
        bool present = false;
        // Looks through the caller's earlier groups as well as those appended in this loop, so a
        // number given twice yields one group.
        for (const QEM_KatashikiNoGroup& g : out) {
            if (std::memcmp(g.number, number.constData(), kKptNumber) == 0) {
                present = true;
                break;
            }
        }
        if (!present) {
            QEM_KatashikiNoGroup g;
            std::memcpy(g.number, number.constData(), kKptNumber);
            out.append(g);
        }
    }

    qem::StepSearch search(kSource);
    if (!openFiles(QStringLiteral("F031"), catalogue, component, search))
        return false;
    // Here the key is the model number at offset 6, which the index covers, so the index stays
    // set.
    search.setLayout(kKptRecord, kKptNumberOffset, kKptNumber);
    for (QEM_KatashikiNoGroup& g : out) {
        search.setKey(QByteArray(g.number, kKptNumber));
        // The buffer keeps the size it reached for the groups before.
        const int found = search.runOrThrow(6000, 1000, __LINE__);
        for (int i = 0; i < found; ++i) {
            QEM_KptRec r;
            std::memcpy(r.data, search.record(i), kKptRecord);
            // Hits are added behind records a group already holds.
            g.records.append(r);
        }
    }
    return true;
}

bool QEM_GetKirikaeList(const QString& catalogue, const QString& firstKey, const QString& lastKey,
                        const QString& filter, const QString& component, QEM_KirikaeList& out)
{
    qem::StepSearch search(kSource);
    if (!openFiles(QStringLiteral("F037"), catalogue, component, search))
        return false;
    search.setLayout(kKrkRecord, 0, kKrkKey);
    // With an empty lastKey, "zzzz" closes the range; it sorts after keys made of ASCII digits and
    // letters. Equal first and last keys select a single key.
    search.setRange(qem::fixedKey(firstKey, kKrkKey),
                    lastKey.isEmpty() ? QByteArray("zzzz") : qem::fixedKey(lastKey, kKrkKey));
    const int found = search.runOrThrow(100, 100, __LINE__);
    const QString wanted = filter.trimmed();
    for (int i = 0; i < found; ++i) {
        // The search selects by key alone, so the selection value is compared here. An empty
        // filter keeps just the records whose value is blank.
        if (search.text(i, 8, 7).trimmed() != wanted)
            continue;
        out.append(QEM_KirikaeRec(search.text(i, 0, 4), search.text(i, 4, 1), search.text(i, 5, 3),
                                  search.text(i, 8, 20), search.text(i, 28, 20), search.text(i, 48, 20)));
    }
    return true;
}

} // extern "C"
