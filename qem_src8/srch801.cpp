// Part-number information search: part numbers and part-name codes to
// entries of the part-number file.
#include "qem_src8.h"

#include "PartFile.h"
#include "StepSearch.h"
#include "qem_src0.h"
#include "qem_src2.h"

#include <Paths.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

using namespace qem8;

namespace {

// Turns the caller's inputs into part-number entries, one input after the other. A long input
// becomes an entry directly. A short one is searched in "F035", where each main record opens an
// entry and the text and linked-parts records behind it fill that entry. The hits are then chosen,
// ordered, and given name and quantity before they join the result. Both ways of returning false
// come before the first append, so the result list is then unchanged.
const char kSource[] = ".\\srch801";

constexpr int kFirstRecords = 1000;   // 122,000 bytes, and as much again at each 5013
constexpr int kEngineLevels = 5;      // index levels the engine reads

// A copy of the index levels in a folder of this call's own under
// "../TEMP/" (the data folder may be a slow disc). Every level is copied
// afresh; the folder and the copies go when the object goes, on every way
// out of the search, after the engine has let go of the files. Without a
// complete copy the search uses the index in the data folder.
class LocalIndex {
public:
    explicit LocalIndex(const QString& index)
        : m_stem(index)
    {
        if (index.isEmpty())
            return;
        const QString temp = kaldor::resolvePath(QStringLiteral("../TEMP/"));
        QDir().mkpath(temp);
        m_folder = std::make_unique<QTemporaryDir>(temp + QStringLiteral("/hinban-XXXXXX"));
        if (!m_folder->isValid())
            return;
        // The destructor removes the folder itself, once the engine's handles are closed, so Qt
        // must not remove it as well.
        m_folder->setAutoRemove(false);
        QString name = index;
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        // Without a slash lastIndexOf gives -1, and mid(0) takes the whole name.
        const QString local = m_folder->path() + QLatin1Char('/') + name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
        int copied = 0;
        for (int n = 1; n <= kEngineLevels; ++n) {
            const QString source = kaldor::resolvePath(index + QString::number(n));
            // Levels are numbered from 1 without a gap, so the first missing number ends the set:
            // an index of three files gives three copies.
            if (!QFileInfo(source).isFile())
                break;
            // Leaving here keeps m_stem on the data folder, so a partly copied set is not used;
            // the destructor still removes what was copied.
            if (!QFile::copy(source, local + QString::number(n)))
                return;
            ++copied;
        }
        if (copied > 0)
            m_stem = local;
    }
    ~LocalIndex()
    {
        Cd_AllCloseHandle();
        if (m_folder && m_folder->isValid())
            kaldor::removeTree(m_folder->path());
    }
    LocalIndex(const LocalIndex&) = delete;
    LocalIndex& operator=(const LocalIndex&) = delete;

    const QString& stem() const { return m_stem; }

private:
    QString m_stem;
    std::unique_ptr<QTemporaryDir> m_folder;
};

bool orderFirst(const QString& orderSwitch)
{
    // "", "  ", "0" and " 0 " leave the order alone; any other text, such as "1", switches it on.
    return !orderSwitch.isEmpty() && !orderSwitch.trimmed().isEmpty() && orderSwitch.trimmed() != QLatin1String("0");
}

// The remarks of a run of text records [from, to): the first text up to the
// first record after the first whose text kind is not "1", the second text
// from there.
void takeRemarks(QEM_PartNoInfo& entry, const qem::StepSearch& search, int from, int to)
{
    int first = -1;
    // Starts behind the first record, which belongs to the first text whatever its text kind. Text
    // kinds 1, 1, 2, 1 give first = the third record, so records 1 and 2 form the first text and
    // records 3 and 4 the second.
    for (int i = from + 1; i < to; ++i) {
        if (search.record(i)[kTextKindOffset] != '1') {
            first = i;
            break;
        }
    }
    // The raw lines are joined before decoding, so a character whose bytes are split between two
    // records is decoded whole.
    auto join = [&search](int a, int b) {
        QByteArray bytes;
        for (int i = a; i < b; ++i)
            bytes += textLine(search.record(i));
        return kaldor::decode8(bytes).trimmed();
    };
    if (first < 0) {
        entry.remarksText1 = join(from, to);
        entry.remarksText2 = QStringLiteral(" ");
    } else {
        entry.remarksText1 = join(from, first);
        entry.remarksText2 = join(first, to);
    }
}

} // namespace

extern "C" {

bool QEM_HinbanKensaku2(const QString& namePart1, const QString& namePart2, const QString& orderSwitch,
                        QStringList* inputs, QStringList* names, QStringList* quantities,
                        QEM_PartNoInfoList* result, bool zzzzOnly, bool withDetails)
{
    const QStringList noList;
    const QStringList& in = inputs ? *inputs : noList;
    // A missing list or a list that is too short counts as an empty text and gives "01"; "5"
    // becomes "5 " and "123" is cut to "12".
    auto quantityAt = [quantities](int j) {
        return quantityOf(quantities && j < quantities->size() ? quantities->at(j) : QString());
    };

    // Names of the part-name codes that came without one.
    if (withDetails && names) {
        // Works in the caller's own list: it grows by one blank name whenever it is shorter than
        // the inputs, which keeps names and inputs on the same positions. Inputs of more than six
        // characters get a position but no look-up.
        for (int i = 0; i < in.size(); ++i) {
            if (names->size() < i + 1)
                names->append(QString());
            if (in[i].size() <= kCodeBytes && (*names)[i].trimmed().isEmpty()) {
                QString name;
                QEM_GetHinmei(in[i], name);
                // The error status is read right after the look-up, because the look-up's own
                // result is not examined here. Any other status goes on, even if the name stayed
                // blank.
                if (QEM_GetErrorStatus(nullptr, nullptr, nullptr) == QEM_NOT_AVAILABLE)
                    return false;
                (*names)[i] = name.trimmed();
            }
        }
    }

    QString master, index;
    file_settings_getmstfilename(&master, QStringLiteral("F035"), namePart1, namePart2);
    if (master.isEmpty()) {
        qem::setNotAvailable();
        return false;
    }
    file_settings_getIDXfilename(&index, QStringLiteral("F035"), namePart1, namePart2);

    // Must be declared before the search object: locals are destroyed in reverse order, so the
    // search ends before the index copies are deleted, also when an exception leaves the function.
    const LocalIndex localIndex(index);
    qem::StepSearch search(kSource);
    search.setFiles(master, localIndex.stem());
    search.setLayout(kRecord, kCodeOffset, kCodeBytes);

    for (int j = 0; j < in.size(); ++j) {
        const QString& input = in[j];
        // Six characters are still a part-name code, seven are a part number. The entry gets a
        // blank record with only bytes 10 to 21 filled, so the field readers work on it as on a
        // record from the file.
        if (input.size() > kCodeBytes) {
            QEM_PartNoInfo entry;
            entry.entryKind = 2;
            setBlankRecord(entry, kPartNoOffset, input, kPartNoBytes);
            entry.quantity = quantityAt(j);
            if (result)
                result->append(entry);
            continue;
        }

        QEM_PartNoInfoList normal, zzzz;
        search.setKey(qem::fixedKey(input, kCodeBytes));
        const int found = search.runOrThrow(kFirstRecords, kFirstRecords, __LINE__);

        std::unique_ptr<QEM_PartNoInfo> building;
        // Files the entry under construction by its group mark. It has to run before a new main
        // record and once after the loop, or the last entry would be lost.
        auto close = [&]() {
            if (building) {
                (isZzzz(building->partRecord) ? zzzz : normal).append(*building);
                building.reset();
            }
        };
        // There is no step in the loop header: each branch moves k on itself, because a text run
        // takes several records at once.
        for (int k = 0; k < found;) {
            const char* r = search.record(k);
            const char kind = r[kKindOffset];
            if (kind == '1') {
                close();
                building = std::make_unique<QEM_PartNoInfo>();
                building->entryKind = 1;
                setRecord(*building, r);
                ++k;
                continue;
            }
            // Text and linked-parts records ahead of the first main record have no entry to go to
            // and are passed over.
            if (!withDetails || !building) {
                ++k;
                continue;
            }
            if (kind == '2') {
                // m stops one past the last text record of the run, so takeRemarks sees the run
                // whole.
                int m = k;
                while (m < found && search.record(m)[kKindOffset] == '2')
                    ++m;
                takeRemarks(*building, search, k, m);
                k = m;
                continue;
            }
            if (kind == '3')
                takeLinkedParts(*building, r);
            ++k;
        }
        close();
        // The flag is cleared only when the code has no ZZZZ entry at all; otherwise the normal
        // entries keep the value they were constructed with.
        if (zzzz.isEmpty()) {
            for (QEM_PartNoInfo& e : normal)
                e.hasZzzzEntries = 0;
        }

        QEM_PartNoInfoList hits;
        // With two normal entries and one ZZZZ entry, a search with details gives all three, the
        // ZZZZ entry last. Without details, zzzzOnly gives just the ZZZZ entry.
        if (withDetails || !zzzzOnly)
            hits = normal + zzzz;
        else
            hits = zzzz.isEmpty() ? normal : zzzz;
        if (hits.isEmpty()) {
            // Without details, a code that is not found adds nothing. With details it leaves one
            // entry of kind 0 that carries the code, so the caller can still show the input.
            if (!withDetails)
                continue;
            QEM_PartNoInfo none;
            none.entryKind = 0;
            setBlankRecord(none, kCodeOffset, input, kCodeBytes);
            hits.append(none);
        }
        // Keeps the order within both groups: A, B marked, C, D marked becomes B, D, A, C. This
        // may put a marked ZZZZ entry ahead of normal ones.
        if (orderFirst(orderSwitch)) {
            QEM_PartNoInfoList first, rest;
            for (const QEM_PartNoInfo& e : hits)
                (marked(e.partRecord, kOrderMark) ? first : rest).append(e);
            hits = first + rest;
        }
        for (QEM_PartNoInfo& e : hits) {
            e.partName = withDetails && names && j < names->size() ? names->at(j) : QString();
            e.quantity = quantityAt(j);
        }
        if (result)
            *result += hits;
    }
    return true;
}

} // extern "C"
