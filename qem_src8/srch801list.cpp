// Part-number list of a catalogue: the entries of a part-name code, of one
// part number, or a paged listing of the whole part-number file.
#include "qem_src8.h"

#include "PartFile.h"
#include "StepSearch.h"
#include "qem_src0.h"

#include <Paths.h>

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <memory>

using namespace qem8;

namespace {

// Collects raw "F035" records and then turns them into entries in one pass. Modes 1 and 2 collect
// through the index, mode 3 reads the master file in sequence, and both hand the same kind of list
// to the conversion. A paged listing takes two calls: the first may stop at a full page and leave
// its records and file offset with the caller, and the second puts those records in front and
// reads on. The start month lives in a file-wide buffer that each mode 3 call fills anew, so both
// calls must pass the same month.
const char kSource[] = ".\\srch801";

constexpr int kFirstRecords = 1000;   // 122,000 bytes, and as much again at each 5013

// The start month of the paged listing: zero-filled, then the caller's text
// (its first 12 bytes); the first six bytes are compared.
char g_start[12];

// Entries of the records in list order: a run of one part-name code gives
// its ZZZZ entries when it has some, else all of its entries.
void convert(const QList<QByteArray>& records, bool withDetails, QEM_PartNoInfoList* result)
{
    // These two lists hold the entries of the current code only; flush empties them into the
    // result when the code changes.
    QEM_PartNoInfoList normal, zzzz;
    std::unique_ptr<QEM_PartNoInfo> building;
    QByteArray text1, text2;
    QByteArray previousCode;

    auto close = [&]() {
        if (building) {
            (isZzzz(building->partRecord) ? zzzz : normal).append(*building);
            building.reset();
        }
    };
    auto flush = [&]() {
        if (result)
            *result += zzzz.isEmpty() ? normal : zzzz;
        normal.clear();
        zzzz.clear();
    };

    for (int i = 0; i < records.size(); ++i) {
        const char* r = records[i].constData();
        const char kind = r[kKindOffset];
        if (kind == '1') {
            // The open entry still belongs to the previous code, so it has to be filed before the
            // flush below.
            close();
            const QByteArray code(r + kCodeOffset, kCodeBytes);
            // previousCode is empty only before the first main record, when there is nothing to
            // flush yet.
            if (code != previousCode && !previousCode.isEmpty())
                flush();
            previousCode = code;
            building = std::make_unique<QEM_PartNoInfo>();
            building->entryKind = 1;
            setRecord(*building, r);
            text1.clear();
            text2.clear();
            continue;
        }
        if (!withDetails || !building)
            continue;
        if (kind == '2') {
            (r[kTextKindOffset] == '1' ? text1 : text2) += textLine(r);
            // The remarks are decoded once, at the last text record of a run. Lines are sorted by
            // their own text kind, so kinds 1, 2, 1 put the first and third line into the first
            // text. The size test comes first because the last record has no successor.
            const bool runEnds = i + 1 >= records.size() || records[i + 1].at(kKindOffset) != '2';
            if (runEnds) {
                building->remarksText1 = kaldor::decode8(text1).trimmed();
                building->remarksText2 = kaldor::decode8(text2).trimmed();
                if (building->remarksText2.isEmpty())
                    building->remarksText2 = QStringLiteral(" ");
            }
        } else if (kind == '3') {
            takeLinkedParts(*building, r);
        }
    }
    // No main record follows the last entry and the last code, so both are finished here.
    close();
    flush();
}

// Mode 3: reads the master file from the beginning or from *position.
// Returns false when the page ended early (the caller keeps *position).
bool readSequential(const QString& master, int pageSize, int* position, PartFileRecordList* pageRecords,
                    QList<QByteArray>* list)
{
    QString path = kaldor::resolvePath(master);
    bool enciphered = false;
    if (!QFileInfo::exists(path)) {
        // If the master file is absent, the file of the same name with "ACD" as its last three
        // characters is read instead, and each of its records is deciphered after reading.
        path = kaldor::resolvePath(master.left(master.size() - 3) + QStringLiteral("ACD"));
        enciphered = true;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qem::throwLookup(CD_E_DATA_OPEN, kSource, __LINE__, master);

    // A page size always means a first call. A negative position, as used when the caller passes
    // none, also reads from the beginning.
    const bool fromStart = pageSize > 0 || *position < 0;
    if (!fromStart) {
        // The records kept from the first call go in front, so an entry at the page border and the
        // run of its code are converted whole.
        if (pageRecords) {
            for (const PartFileRecord& p : *pageRecords)
                list->append(p.bytes());
        }
        // Position 0 means the first call reached the end of the file. Seeking to the end lets the
        // loop read nothing, and only the kept page is converted.
        const qint64 at = *position > 0 ? qint64(*position) : file.size();
        if (!file.seek(at))
            qem::throwLookup(CD_E_DATA_OPEN, kSource, __LINE__, master);
    }

    int mainRecords = 0;
    char record[kRecord];
    // A rest shorter than 122 bytes ends the loop.
    while (file.read(record, kRecord) == kRecord) {
        if (enciphered) {
            unsigned char* u = reinterpret_cast<unsigned char*>(record);
            Cd_DecryptoExec(u, u, kRecord);
        }
        // With start "202001" a record from "201912" is skipped and one from "202001" is kept. An
        // empty start leaves zero bytes, which no record is below, so nothing is skipped. The test
        // covers records of every kind and needs the deciphered bytes.
        if (std::memcmp(record + kStartOffset, g_start, kMonthBytes) < 0)
            continue;   // bytes compared as unsigned values
        // Only main records that passed the month test count. With pageSize 1, a main record at 0,
        // its text at 122 and the next main record at 244, the loop stops at the latter while
        // *position is still 244, so the next call reads it again.
        if (pageSize > 0 && record[kKindOffset] == '1' && ++mainRecords > pageSize) {
            if (pageRecords) {
                pageRecords->clear();
                for (const QByteArray& b : *list) {
                    PartFileRecord p;
                    std::memcpy(p.data, b.constData(), kRecord);
                    pageRecords->append(p);
                }
            }
            file.close();
            return false;
        }
        *position = int(file.pos());
        list->append(QByteArray(record, kRecord));
    }
    file.close();
    *position = 0;
    return true;
}

} // namespace

extern "C" {

bool QEM_GetHinbanList2(const QString& namePart1, const QString& partNameCode, int mode,
                        const QString& partNoOrStart, QEM_PartNoInfoList* result, const QString& namePart2,
                        bool withDetails, int pageSize, int* position, PartFileRecordList* pageRecords)
{
    QString master;
    file_settings_getmstfilename(&master, QStringLiteral("F035"), namePart1, namePart2);
    if (master.isEmpty()) {
        qem::setNotAvailable();
        return false;
    }

    QList<QByteArray> list;
    if (mode == 3) {
        std::memset(g_start, 0, sizeof g_start);
        // Cut to the buffer's size, which keeps the copy below within g_start.
        const QByteArray start = kaldor::encode8(partNoOrStart).left(int(sizeof g_start));
        std::memcpy(g_start, start.constData(), size_t(start.size()));
        // Stands in for a missing position: -1 starts at the beginning, and readSequential still
        // has a place to write to.
        int none = -1;
        int* at = position ? position : &none;
        // A full page is a success too, but the result stays as it was: the entries come from the
        // second call, which converts the kept records together with the rest.
        if (!readSequential(master, pageSize, at, pageRecords, &list))
            return true;
    } else {
        QString index;
        file_settings_getIDXfilename(&index, QStringLiteral("F035"), namePart1, namePart2);
        qem::StepSearch search(kSource);
        search.setFiles(master, index);
        search.setLayout(kRecord, kCodeOffset, kCodeBytes);
        if (partNameCode.isEmpty())
            search.setRange(QByteArray(kCodeBytes, ' '), QByteArray(kCodeBytes, 'z'));
        else
            search.setKey(qem::fixedKey(partNameCode, kCodeBytes));
        const int found = search.runOrThrow(kFirstRecords, kFirstRecords, __LINE__);
        for (int i = 0; i < found; ++i)
            list.append(search.recordBytes(i));
    }

    convert(list, withDetails, result);

    // Compares at twelve characters, blanks included, so partNoOrStart must arrive padded; a
    // shorter text matches nothing. Entries that were in the list before this call are filtered as
    // well.
    if (mode == 2 && result) {
        QEM_PartNoInfoList kept;
        for (const QEM_PartNoInfo& e : *result) {
            if (field(e.partRecord, kPartNoOffset, kPartNoBytes).trimmed().leftJustified(kPartNoBytes) == partNoOrStart)
                kept.append(e);
        }
        *result = kept;
    }
    return true;
}

} // extern "C"
