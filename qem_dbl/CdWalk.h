// The index walk of the data-file engines.
//
// One walker holds the state of one search: the level sectors and the data
// block in memory, the position at every level, and the previous key of
// every level. The engines (Cd001 for qem_dbl, Cdx001 for qem_dbl2) open the
// files and hand the walker their descriptors; the walker reads, walks and
// matches, and never opens or closes anything.
//
// The two file forms differ only in their units:
//   qem_dbl   entries key | start P (32-bit LE, from 1) | count N (32-bit LE),
//             sectors of 270 entries, data blocks of 270 records; an upper
//             entry covers sectors P-1 ... P+N-2, a last-level entry data
//             blocks P-1 ... P+N-1.
//   qem_dbl2  entries key | start S (6 ASCII digits, from 0) | count N
//             (3 digits), sectors and data blocks of 2048 bytes holding whole
//             entries or records; an upper entry covers sectors S ... S+N-1,
//             a last-level entry data blocks S ... S+N.
#pragma once

#include <cstdint>
#include <vector>

#include "CdCommon.h"
#include "qem_dbl.h"

namespace cdeng {

enum class Form { Dbl, Dbl2 };

using DecodeFn = void (*)(const unsigned char* source, unsigned char* target, int length);

class Walker {
public:
    explicit Walker(Form form);

    // Takes a checked specification and the open files. levelFds may be
    // empty (no index: the data file is read in order). dataEnciphered: every
    // block is decoded with Cd_DecryptoExec right after it is read. Returns 0
    // or the code of preparing level 1.
    // knownDataId, knownLevelIds: the identities of the data file and of
    // the level files when the caller has them already.
    int prepare(const CdSearchSpec& spec, int dataFd, bool dataEnciphered,
                const std::vector<int>& levelFds, DecodeFn decode,
                const FileId* knownDataId = nullptr, const std::vector<FileId>* knownLevelIds = nullptr);

    // The next record into record (recordLength bytes): 1 = a record,
    // 0 = the search has ended, otherwise an engine code.
    int fetch(unsigned char* record);

    // Ends the search. The buffers and what they hold are kept for the next
    // search of the same files.
    void release();

private:
    // Finished: a record past keyTo in a data file in key order, so that
    // nothing after it can match; the whole search ends there.
    enum Outcome { Nothing, Found, End, Failed, Finished };

    // What countEntries found for one sector of a level file kept whole.
    struct SectorCount {
        int entrySize = 0;   // 0: not counted yet
        int upTo = 0;
        int entries = 0;
        bool cutByBlank = false;
    };

    struct Level {
        int fd = -1;
        int64_t size = 0;
        std::vector<unsigned char> sector;
        const unsigned char* at = nullptr;   // the current sector's bytes: sector, or inside file
        std::vector<unsigned char> prev;   // keyLength bytes: key of the previous entry
        bool hasPrev = false;             // false: no previous entry (prev cleared)
        int prevBelowFrom = -1;           // prev below keyFrom: 1 yes, 0 no, -1 not known
        int64_t current = -1;             // sector in memory, -1 none
        int sectorBytes = 0;              // bytes of it that were read
        int entries = 0;                  // usable entries of the sector
        bool cutByBlank = false;          // the entries ended at a blank entry
        int pos = 0;                      // next entry
        // The sector the buffer holds, kept across searches while the file
        // stays the same (catalogue files are read-only).
        FileId id;
        int64_t buffered = -1;
        int bufferedBytes = 0;
        // The whole level file, read at its first sector and kept while the
        // file stays the same (level files are small beside their data).
        std::vector<unsigned char> file;
        bool fileRead = false;
        // The entry counts of its sectors, kept with it.
        std::vector<SectorCount> counts;
    };

    int64_t sectorOffset(int64_t sector) const { return sector * sectorSize_; }
    int wholeEntries(int bytes) const;
    void countEntries(Level& lv, int64_t sector, int upTo);
    bool parseEntry(const unsigned char* entry, int64_t* start, int64_t* count) const;
    int readLevelSector(Level& lv, int64_t sector, int shortCode, int beyondCode);

    int prepareLevel1Dbl();
    int prepareLevel1Dbl2();
    int chooseStart(const Level& lv, int whole, int* start) const;

    // *keyBelowFrom: whether the key lies below keyFrom, when the visit
    // found out (1 yes, 0 no, -1 not known).
    Outcome visit(int level, const unsigned char* key, int64_t start, int64_t count,
                  const unsigned char* inheritedLow, unsigned char* record, int* keyBelowFrom);
    Outcome scanLevel(int level, int64_t first, int64_t lastExclusive, const unsigned char* lowUp,
                      const unsigned char* highUp, const unsigned char* inheritedLow,
                      unsigned char* record);
    // low null: no lower bound.
    Outcome scanData(int64_t first, int64_t last, const unsigned char* low,
                     const unsigned char* high, unsigned char* record);
    int readBlock(int64_t block);
    // Moves the level's position, or the record position in the data block,
    // past the entries or records below keyFrom (sorted keys only).
    void skipBelowFrom(Level& lv);
    void skipRecordsBelowFrom();
    bool inWantedRange(const unsigned char* rec);
    bool passesFilter(const unsigned char* rec);
    bool matches(const unsigned char* rec);
    int fetchSequential(unsigned char* record);

    int compare(const unsigned char* a, const unsigned char* b, int len) const;
    void searchKey(const unsigned char* rec, unsigned char* out) const;
    void widen(const unsigned char* key, unsigned char* out) const;

    Form form_;
    CdSearchSpec spec_{};
    std::vector<unsigned char> keyFrom_, keyTo_;
    bool backward_ = false;
    int fieldLength_ = 0;     // keyLength, or keyLength + 1 for index type 'F'
    int entrySize_ = 0;
    int perSector_ = 0;       // entries in a sector
    int64_t sectorSize_ = 0;  // bytes of a sector
    int perBlock_ = 0;        // records in a block
    int64_t blockSize_ = 0;   // bytes of a block (the unit of block offsets)

    std::vector<Level> levels_;
    int64_t level1Last_ = 0;  // last sector of level 1
    int level1LastBytes_ = 0; // qem_dbl2: bytes the entries use in that sector

    int dataFd_ = -1;
    int64_t dataSize_ = 0;
    bool enciphered_ = false;
    DecodeFn decode_ = nullptr;
    std::vector<unsigned char> block_;
    int64_t blockNo_ = -1;    // current block of the scan, -1 none
    FileId dataId_;
    int64_t bufferedBlock_ = -1;   // block the buffer holds (decoded), -1 none
    int bufferedBlockBytes_ = 0;
    int bufferedRecordLength_ = 0;
    int blockBytes_ = 0;      // usable bytes of it (whole records)
    int recPos_ = 0;          // byte offset of the next record

    // The data range of the record the last fetch returned. The next fetch
    // would come down the levels to the same range again (nothing above it
    // moved), so it goes on in that range at once; what the range gives
    // then, other than a record, is handed to the way down when it arrives
    // there (pending_), so that the levels move on as they would have.
    struct Resume {
        bool valid = false;
        int64_t first = 0, last = 0;
        const unsigned char* low = nullptr;
        const unsigned char* high = nullptr;
    };
    Resume resume_;
    bool hasPending_ = false;
    Outcome pending_ = Nothing;

    int lastFilter_ = 0;
    bool ended_ = false;
    std::vector<unsigned char> lowBuf_, highBuf_, keyBuf_;
    int error_ = 0;
};

} // namespace cdeng
