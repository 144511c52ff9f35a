// The index walk shared by qem_dbl and qem_dbl2.
//
// A fetch descends from the current level-1 entry through the levels to the
// data blocks; every level keeps its sector and position, so the next fetch
// goes down the same way and goes on right after the record it returned.
// Corrupt index values (a start before the first sector or block, a count
// that reaches past the end of a file, undecodable digits) end in 5014; keys
// out of order may give odd results but every scan moves forward, so the
// walk always ends.
#include "CdWalk.h"

#include <algorithm>
#include <cstring>

#include "CdCommon.h"

namespace cdeng {

namespace {
constexpr int kDblEntries = 270;   // entries per sector, records per block (qem_dbl)
constexpr int kDbl2Sector = 2048;  // bytes per sector and block (qem_dbl2)
// Level files up to this size are read whole and kept in memory.
constexpr int64_t kWholeLevelBytes = 8 * 1024 * 1024;
} // namespace

Walker::Walker(Form form) : form_(form) {}

int Walker::prepare(const CdSearchSpec& spec, int dataFd, bool dataEnciphered,
                    const std::vector<int>& levelFds, DecodeFn decode, const FileId* knownDataId,
                    const std::vector<FileId>* knownLevelIds)
{
    spec_ = spec;
    const int kl = spec.keyLength;
    keyFrom_.assign(spec.keyFrom, spec.keyFrom + kl);
    keyTo_.assign(spec.keyTo, spec.keyTo + kl);
    spec_.keyFrom = keyFrom_.data();
    spec_.keyTo = keyTo_.data();
    backward_ = form_ == Form::Dbl && spec.keyType == 'l';
    fieldLength_ = kl + (spec.indexType == 'F' ? 1 : 0);

    if (form_ == Form::Dbl) {
        entrySize_ = kl + 8;
        perSector_ = kDblEntries;
        sectorSize_ = int64_t(kDblEntries) * entrySize_;
        perBlock_ = kDblEntries;
        blockSize_ = int64_t(kDblEntries) * spec.recordLength;
    } else {
        entrySize_ = kl + 9;
        perSector_ = kDbl2Sector / entrySize_;
        sectorSize_ = kDbl2Sector;
        perBlock_ = kDbl2Sector / spec.recordLength;
        blockSize_ = kDbl2Sector;
    }

    dataFd_ = dataFd;
    FileId dataId;
    if (knownDataId)
        dataId = *knownDataId;
    else if (!fileIdOf(dataFd, &dataId))
        return CD_E_DATA_OPEN;
    dataSize_ = dataId.size;
    enciphered_ = dataEnciphered;
    decode_ = decode;
    // A block decoded in an earlier search is not kept: the scrambling byte
    // is a setting that may change between searches.
    if (dataId != dataId_ || enciphered_ || int64_t(block_.size()) != blockSize_
        || bufferedRecordLength_ != spec.recordLength)
        bufferedBlock_ = -1;
    dataId_ = dataId;
    bufferedRecordLength_ = spec.recordLength;
    block_.resize(size_t(blockSize_));
    blockNo_ = -1;
    blockBytes_ = 0;
    recPos_ = 0;
    lastFilter_ = 0;
    ended_ = false;
    error_ = 0;
    resume_.valid = false;
    hasPending_ = false;
    lowBuf_.assign(size_t(fieldLength_), 0);
    highBuf_.assign(size_t(fieldLength_), 0);
    keyBuf_.assign(size_t(kl), 0);

    levels_.resize(levelFds.size());
    for (size_t i = 0; i < levelFds.size(); ++i) {
        Level& lv = levels_[i];
        FileId id;
        if (knownLevelIds && i < knownLevelIds->size())
            id = (*knownLevelIds)[i];
        else if (!fileIdOf(levelFds[i], &id))
            return CD_E_INDEX_OPEN;
        if (id != lv.id || int64_t(lv.sector.size()) != sectorSize_) {
            lv.sector.assign(size_t(sectorSize_), 0);
            lv.buffered = -1;
        }
        if (id != lv.id) {
            lv.file.clear();
            lv.file.shrink_to_fit();
            lv.fileRead = false;
            lv.counts.clear();
        }
        lv.id = id;
        lv.fd = levelFds[i];
        lv.size = id.size;
        lv.prev.assign(size_t(kl), 0);
        lv.hasPrev = false;
        lv.prevBelowFrom = -1;
        lv.current = -1;
        lv.pos = 0;
        lv.entries = 0;
    }
    if (dataSize_ < 0)
        return CD_E_DATA_OPEN;
    if (levels_.empty())
        return CD_OK;
    if (perSector_ == 0)   // a key too long for any entry to fit a sector
        return CD_E_INDEX_OPEN;
    return form_ == Form::Dbl ? prepareLevel1Dbl() : prepareLevel1Dbl2();
}

void Walker::release()
{
    resume_.valid = false;
    hasPending_ = false;
    blockNo_ = -1;
    dataFd_ = -1;
    for (Level& lv : levels_)
        lv.fd = -1;
}

// --- level sectors ------------------------------------------------------------

int Walker::wholeEntries(int bytes) const
{
    return std::min(perSector_, bytes / entrySize_);
}

void Walker::countEntries(Level& lv, int64_t sector, int upTo)
{
    // A level file kept whole keeps the counts of its sectors too, for the
    // entry size they were counted with.
    SectorCount* kept = nullptr;
    if (lv.fileRead && sector >= 0 && sector < int64_t(lv.counts.size())) {
        kept = &lv.counts[size_t(sector)];
        if (kept->entrySize == entrySize_ && kept->upTo == upTo) {
            lv.entries = kept->entries;
            lv.cutByBlank = kept->cutByBlank;
            return;
        }
    }
    lv.entries = upTo;
    lv.cutByBlank = false;
    for (int i = 0; i < upTo; ++i) {
        if (isBlank(lv.at + size_t(i) * entrySize_, entrySize_)) {
            lv.entries = i;
            lv.cutByBlank = true;
            break;
        }
    }
    if (kept)
        *kept = SectorCount{entrySize_, upTo, lv.entries, lv.cutByBlank};
}

bool Walker::parseEntry(const unsigned char* entry, int64_t* start, int64_t* count) const
{
    const unsigned char* p = entry + spec_.keyLength;
    if (form_ == Form::Dbl) {
        *start = int64_t(le32(p));
        *count = int64_t(le32(p + 4));
        return true;
    }
    int64_t s = 0;
    for (int i = 0; i < 6; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        s = s * 10 + (p[i] - '0');
    }
    int64_t n = 0;
    for (int i = 6; i < 9; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return false;
        n = n * 10 + (p[i] - '0');
    }
    *start = s;
    *count = n;
    return true;
}

int Walker::readLevelSector(Level& lv, int64_t sector, int shortCode, int beyondCode)
{
    if (sector < 0)
        return beyondCode;
    const int64_t offset = sectorOffset(sector);
    if (offset >= lv.size)
        return beyondCode;
    // The last sector of a file may be short.
    const int64_t want = std::min<int64_t>(sectorSize_, lv.size - offset);
    int64_t got = want;
    if (!lv.fileRead && lv.size <= kWholeLevelBytes) {
        lv.file.resize(size_t(lv.size));
        lv.fileRead = readAt(lv.fd, 0, lv.file.data(), lv.size) == lv.size;
        if (lv.fileRead) {
            lv.counts.assign(size_t((lv.size + sectorSize_ - 1) / sectorSize_), SectorCount());
        } else {
            lv.file.clear();
            lv.counts.clear();
        }
    }
    if (lv.fileRead) {
        // Entries are read where the kept file holds them.
        lv.at = lv.file.data() + offset;
    } else {
        if (sector != lv.buffered || lv.bufferedBytes != want) {
            got = readAt(lv.fd, offset, lv.sector.data(), want);
            lv.buffered = got == want ? sector : -1;
            lv.bufferedBytes = int(got);
        }
        lv.at = lv.sector.data();
    }
    if (got != want) {
        lv.current = -1;
        return shortCode;
    }
    lv.current = sector;
    lv.sectorBytes = int(got);
    lv.pos = 0;
    int whole = wholeEntries(lv.sectorBytes);
    if (form_ == Form::Dbl2 && &lv == &levels_[0] && sector == level1Last_)
        whole = std::min(whole, level1LastBytes_ / entrySize_);
    countEntries(lv, sector, whole);
    return CD_OK;
}

// Start entry in the first sector of level 1: the last entry whose key is
// not above keyFrom (entry 0 when every key is above it), moved back to the
// first of its run of equal entries.
int Walker::chooseStart(const Level& lv, int whole, int* start) const
{
    const unsigned char* base = lv.at;
    auto entry = [&](int i) { return base + size_t(i) * entrySize_; };
    const int kl = spec_.keyLength;
    const unsigned char* from = keyFrom_.data();

    int m = whole - 1;
    while (m >= 0 && isBlank(entry(m), entrySize_))
        --m;
    if (m < 0)
        return CD_E_INDEX_OPEN;

    int lo = 0, hi = m, mid = m / 2;
    bool equal = false;
    for (;;) {
        const int c = compare(from, entry(mid), kl);
        if (mid == lo || mid == hi) {
            equal = c == 0;
            break;
        }
        if (c < 0) {
            hi = mid;
            mid = lo + (mid - lo) / 2;
        } else if (c == 0) {
            equal = true;
            break;
        } else {
            lo = mid;
            mid = mid + (hi - mid) / 2;
        }
    }
    if (!equal) {
        if (mid == lo && compare(entry(hi), from, kl) < 0)
            mid = hi;
        else if (mid == hi && compare(entry(mid), from, kl) > 0)
            mid = lo;
    }
    while (mid > 0 && compare(entry(mid), from, kl) == 0 && compare(entry(mid - 1), from, kl) == 0)
        --mid;
    *start = mid;
    return CD_OK;
}

int Walker::prepareLevel1Dbl()
{
    Level& l1 = levels_[0];
    if (l1.size == 0)
        return CD_E_INCONSISTENT;
    const int rc = readLevelSector(l1, 0, CD_E_INDEX_OPEN, CD_E_INDEX_OPEN);
    if (rc != CD_OK)
        return rc;
    level1Last_ = (l1.size - 1) / sectorSize_;
    int start = 0;
    const int rc2 = chooseStart(l1, wholeEntries(l1.sectorBytes), &start);
    if (rc2 != CD_OK)
        return rc2;
    l1.pos = start;
    return CD_OK;
}

int Walker::prepareLevel1Dbl2()
{
    Level& l1 = levels_[0];
    // The last sector and the bytes its entries use.
    int64_t last = l1.size / kDbl2Sector;
    if (l1.size % kDbl2Sector == 0)
        --last;
    if (last < 0)
        return CD_E_INDEX_OPEN;
    const int64_t offset = last * kDbl2Sector;
    const int64_t want = std::min<int64_t>(kDbl2Sector, l1.size - offset);
    if (last != l1.buffered || l1.bufferedBytes != want) {
        const int64_t got = readAt(l1.fd, offset, l1.sector.data(), want);
        l1.buffered = got == want ? last : -1;
        l1.bufferedBytes = int(got);
        if (got != want)
            return CD_E_INDEX_OPEN;
    }
    int used = 0;
    for (int i = 0; i < perSector_ && int64_t(i + 1) * entrySize_ <= want; ++i) {
        if (isBlank(l1.sector.data() + size_t(i) * entrySize_, entrySize_))
            break;
        used += entrySize_;
    }
    if (used == 0)
        return CD_E_INCONSISTENT;
    level1Last_ = last;
    level1LastBytes_ = used;

    const int rc = readLevelSector(l1, 0, CD_E_INDEX_OPEN, CD_E_INDEX_OPEN);
    if (rc != CD_OK)
        return rc;
    int whole = wholeEntries(l1.sectorBytes);
    if (last == 0)
        whole = std::min(whole, used / entrySize_);
    int start = 0;
    const int rc2 = chooseStart(l1, whole, &start);
    if (rc2 != CD_OK)
        return rc2;
    l1.pos = start;
    return CD_OK;
}

// --- fetch ----------------------------------------------------------------------

int Walker::fetch(unsigned char* record)
{
    // A filter result with the value-4 bit (5: keep and end) ends the search
    // after the record it kept.
    if (lastFilter_ & 4) {
        lastFilter_ = 0;
        ended_ = true;
        return 0;
    }
    lastFilter_ = 0;
    if (ended_)
        return 0;
    if (levels_.empty())
        return fetchSequential(record);
    if (resume_.valid) {
        resume_.valid = false;
        const Outcome o = scanData(resume_.first, resume_.last, resume_.low, resume_.high, record);
        if (o == Found)
            return 1;
        hasPending_ = true;
        pending_ = o;
    }

    const int kl = spec_.keyLength;
    Level& l1 = levels_[0];
    for (;;) {
        if (l1.pos >= l1.entries) {
            if (l1.current >= level1Last_) {
                ended_ = true;
                return 0;
            }
            const int rc = readLevelSector(l1, l1.current + 1, CD_E_INDEX_READ, CD_E_INDEX_READ);
            if (rc != CD_OK)
                return rc;
            continue;
        }
        if (l1.hasPrev && compare(l1.prev.data(), keyTo_.data(), kl) > 0) {
            ended_ = true;
            return 0;
        }
        const unsigned char* entry = l1.at + size_t(l1.pos) * entrySize_;
        int64_t start = 0, count = 0;
        if (!parseEntry(entry, &start, &count))
            return CD_E_INCONSISTENT;
        int below = -1;
        switch (visit(1, entry, start, count, nullptr, record, &below)) {
        case Failed:
            return error_;
        case Found:
            return 1;
        case End:
        case Finished:
            ended_ = true;
            return 0;
        case Nothing:
            break;
        }
        std::memcpy(l1.prev.data(), entry, size_t(kl));
        l1.hasPrev = true;
        l1.prevBelowFrom = below;
        ++l1.pos;
    }
}

Walker::Outcome Walker::visit(int level, const unsigned char* key, int64_t start, int64_t count,
                              const unsigned char* inheritedLow, unsigned char* record, int* keyBelowFrom)
{
    *keyBelowFrom = -1;
    const int kl = spec_.keyLength;
    const bool last = level == int(levels_.size());
    const Level& lv = levels_[size_t(level - 1)];
    const unsigned char* p = lv.prev.data();
    // A cleared previous-key buffer means that there is no previous entry.
    // It is told by a flag, not by its bytes: a key of zero bytes is a key.
    const bool noPrev = !lv.hasPrev;
    const unsigned char* from = keyFrom_.data();
    const unsigned char* to = keyTo_.data();

    if (spec_.indexType == 'A' && last) {
        if (compare(key, to, kl) > 0)
            return End;
        const bool below = compare(key, from, kl) < 0;
        *keyBelowFrom = below ? 1 : 0;
        if (below)
            return Nothing;
    } else if (noPrev) {
        const bool below = compare(key, from, kl) < 0;
        *keyBelowFrom = below ? 1 : 0;
        if (below)
            return Nothing;
    } else {
        const bool below = compare(key, from, kl) < 0;
        *keyBelowFrom = below ? 1 : 0;
        if (below) {
            const bool pBelow = lv.prevBelowFrom >= 0 ? lv.prevBelowFrom == 1 : compare(p, from, kl) < 0;
            if (pBelow)
                return Nothing;   // both below the range
        } else if (compare(key, to, kl) > 0 && compare(p, to, kl) > 0) {
            return End;           // both above the range
        }
    }

    // The key before this entry in index order: its own previous entry, or
    // for the first entry of a range the bound its range came down with
    // (null: none, the range is open below).
    const unsigned char* before = noPrev ? inheritedLow : p;

    if (!last) {
        const int64_t first = form_ == Form::Dbl ? start - 1 : start;
        return scanLevel(level + 1, first, first + count, p, key, before, record);
    }
    const int64_t first = form_ == Form::Dbl ? start - 1 : start;
    // Index type 'A' lists keys of records that are not in key order: its
    // ranges must not take records of earlier keys again. Without a previous
    // entry the range is open below.
    const unsigned char* low = spec_.indexType == 'A' ? before : (noPrev ? nullptr : p);
    return scanData(first, first + count, low, key, record);
}

Walker::Outcome Walker::scanLevel(int level, int64_t first, int64_t lastExclusive,
                                  const unsigned char* lowUp, const unsigned char* highUp,
                                  const unsigned char* inheritedLow, unsigned char* record)
{
    const int kl = spec_.keyLength;
    Level& lv = levels_[size_t(level - 1)];

    if (!(lv.current >= 0 && lv.current >= first && lv.current < lastExclusive)) {
        if (first >= 0 && first >= lastExclusive)
            return Nothing;   // a count of 0 covers nothing
        std::fill(lv.prev.begin(), lv.prev.end(), 0);
        lv.hasPrev = false;
        lv.prevBelowFrom = -1;
        const int rc = readLevelSector(lv, first, CD_E_INCONSISTENT, CD_E_INCONSISTENT);
        if (rc != CD_OK) {
            error_ = rc;
            return Failed;
        }
    }

    for (;;) {
        if (lv.pos >= lv.entries) {
            if (lv.cutByBlank)
                break;
            const int64_t next = lv.current + 1;
            if (next >= lastExclusive)
                break;
            const int rc = readLevelSector(lv, next, CD_E_INCONSISTENT, CD_E_INCONSISTENT);
            if (rc != CD_OK) {
                error_ = rc;
                return Failed;
            }
            continue;
        }
        const unsigned char* entry = lv.at + size_t(lv.pos) * entrySize_;
        if (form_ == Form::Dbl && spec_.indexType == 'B' && compare(entry, keyFrom_.data(), kl) < 0
            && lv.pos + 1 < lv.entries) {
            const int before = lv.pos;
            skipBelowFrom(lv);
            if (lv.pos != before)
                continue;
        }
        int64_t start = 0, count = 0;
        if (!parseEntry(entry, &start, &count)) {
            error_ = CD_E_INCONSISTENT;
            return Failed;
        }
        if (compare(entry, highUp, kl) > 0)
            break;
        int below = -1;
        if (compare(entry, lowUp, kl) >= 0) {
            switch (visit(level, entry, start, count, inheritedLow, record, &below)) {
            case Failed:
                return Failed;
            case Found:
                return Found;
            case Finished:
                return Finished;
            case End:
                return Nothing;   // ends this range; the level above goes on
            case Nothing:
                break;
            }
        }
        std::memcpy(lv.prev.data(), entry, size_t(kl));
        lv.hasPrev = true;
        lv.prevBelowFrom = below;
        ++lv.pos;
    }
    lv.current = -1;
    std::fill(lv.prev.begin(), lv.prev.end(), 0);
    lv.hasPrev = false;
    lv.prevBelowFrom = -1;
    return Nothing;
}

// --- data blocks ------------------------------------------------------------------

int Walker::readBlock(int64_t block)
{
    const int64_t offset = block * blockSize_;
    if (block < 0 || offset >= dataSize_)
        return CD_E_INCONSISTENT;
    const int64_t want = std::min<int64_t>(blockSize_, dataSize_ - offset);
    int64_t got = want;
    if (block != bufferedBlock_ || bufferedBlockBytes_ != want) {
        got = readAt(dataFd_, offset, block_.data(), want);
        if (got != want) {
            blockNo_ = -1;
            bufferedBlock_ = -1;
            return CD_E_INCONSISTENT;
        }
        if (enciphered_ && decode_)
            decode_(block_.data(), block_.data(), int(got));
        bufferedBlock_ = block;
        bufferedBlockBytes_ = int(got);
    }
    int64_t usable = std::min<int64_t>(got, int64_t(perBlock_) * spec_.recordLength);
    usable -= usable % spec_.recordLength;
    blockNo_ = block;
    blockBytes_ = int(usable);
    recPos_ = 0;
    return CD_OK;
}

Walker::Outcome Walker::scanData(int64_t first, int64_t last, const unsigned char* low,
                                 const unsigned char* high, unsigned char* record)
{
    if (hasPending_) {
        // The way down has come back to the range the fetch went on in.
        hasPending_ = false;
        return pending_;
    }
    const int rl = spec_.recordLength;
    const int fl = fieldLength_;
    const unsigned char* lo = low;
    const unsigned char* hi = high;
    if (spec_.indexType == 'F') {
        if (low) {
            widen(low, lowBuf_.data());
            lo = lowBuf_.data();
        }
        widen(high, highBuf_.data());
        hi = highBuf_.data();
    }
    const bool single = lo && compare(lo, hi, fl) == 0;

    if (!(blockNo_ >= 0 && blockNo_ >= first && blockNo_ <= last)) {
        const int rc = readBlock(first);
        if (rc != CD_OK) {
            error_ = rc;
            return Failed;
        }
    }

    for (;;) {
        if (recPos_ + rl > blockBytes_) {
            const int64_t next = blockNo_ + 1;
            if (next > last || next * blockSize_ >= dataSize_)
                break;
            const int rc = readBlock(next);
            if (rc != CD_OK) {
                if (next == last)
                    break;
                error_ = rc;
                return Failed;
            }
            continue;
        }
        const unsigned char* rec = block_.data() + recPos_;
        if (isBlank(rec, rl)) {
            blockNo_ = -1;   // a blank record ends the data
            return Nothing;
        }
        const unsigned char* field = rec + spec_.keyOffset;
        const bool sorted = spec_.indexType == 'B';
        const bool belowFrom = sorted && compare(field, keyFrom_.data(), fl) < 0;
        if (belowFrom && recPos_ + rl < blockBytes_) {
            const int before = recPos_;
            skipRecordsBelowFrom();
            if (recPos_ != before)
                continue;
        }
        // Type 'B' data is in key order: after a record past keyTo none can
        // match, so the search ends here instead of stepping over the rest of
        // the range (and reading its next block) record by record.
        if (sorted && compare(field, keyTo_.data(), fl) > 0)
            return Finished;
        const int aboveHigh = compare(field, hi, fl);
        if (spec_.indexType != 'A' && aboveHigh > 0)
            return Nothing;   // the next range may begin at this record
        recPos_ += rl;
        // The wanted range is tested first: it rejects most records at once.
        // For type 'B' the key was held against both ends of it above.
        if (sorted ? belowFrom : !inWantedRange(rec))
            continue;
        const bool candidate = single ? compare(field, lo, fl) == 0
                                      : ((!lo || compare(field, lo, fl) > 0) && aboveHigh <= 0);
        if (candidate && passesFilter(rec)) {
            std::memcpy(record, rec, size_t(rl));
            resume_ = Resume{true, first, last, low, high};
            return Found;
        }
    }
    // Range done. For the sorted types the position stays at the end of the
    // last block, so that a following range that shares it goes on there.
    // The ranges of type 'A' are unrelated to each other: the next one reads
    // its blocks afresh.
    if (spec_.indexType == 'A')
        blockNo_ = -1;
    return Nothing;
}

// The entries of a sector and the records of a block are in key order, so
// the run below keyFrom that a scan would step over one by one is passed
// with a binary search. Entries of the binary form always parse, so nothing
// that the scan would have checked is skipped; the entry before the new
// position becomes the previous key, as the scan leaves it.
void Walker::skipBelowFrom(Level& lv)
{
    const int kl = spec_.keyLength;
    const unsigned char* base = lv.at;
    int lo = lv.pos + 1, hi = lv.entries;   // the first entry not below keyFrom lies in [lo, hi]
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (compare(base + size_t(mid) * entrySize_, keyFrom_.data(), kl) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    // Keys out of order: the entry before must be below keyFrom too, else the
    // scan goes on one by one.
    if (compare(base + size_t(lo - 1) * entrySize_, keyFrom_.data(), kl) >= 0)
        return;
    std::memcpy(lv.prev.data(), base + size_t(lo - 1) * entrySize_, size_t(kl));
    lv.hasPrev = true;
    lv.prevBelowFrom = 1;
    lv.pos = lo;
}

// The same over the records of the data block, for a block whose last
// record is not blank (a blank record ends the data and must be met).
void Walker::skipRecordsBelowFrom()
{
    const int rl = spec_.recordLength;
    const int kl = spec_.keyLength;
    const int first = recPos_ / rl, records = blockBytes_ / rl;
    const unsigned char* base = block_.data();
    if (isBlank(base + size_t(records - 1) * rl, rl))
        return;
    auto key = [&](int i) { return base + size_t(i) * rl + spec_.keyOffset; };
    int lo = first + 1, hi = records;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (compare(key(mid), keyFrom_.data(), kl) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (compare(key(lo - 1), keyFrom_.data(), kl) >= 0)
        return;
    recPos_ = lo * rl;
}

bool Walker::inWantedRange(const unsigned char* rec)
{
    const int kl = spec_.keyLength;
    const unsigned char* key = rec + spec_.keyOffset;
    if (spec_.indexType == 'F') {
        searchKey(rec, keyBuf_.data());
        key = keyBuf_.data();
    }
    return compare(key, keyFrom_.data(), kl) >= 0 && compare(key, keyTo_.data(), kl) <= 0;
}

bool Walker::passesFilter(const unsigned char* rec)
{
    if (!spec_.filter)
        return true;
    const int r = spec_.filter(rec);
    lastFilter_ = r;
    return r == CD_FILTER_KEEP || r == CD_FILTER_KEEP_AND_END;
}

bool Walker::matches(const unsigned char* rec)
{
    return inWantedRange(rec) && passesFilter(rec);
}

int Walker::fetchSequential(unsigned char* record)
{
    const int rl = spec_.recordLength;
    if (blockNo_ < 0) {
        if (dataSize_ <= 0) {
            ended_ = true;
            return 0;
        }
        const int rc = readBlock(0);
        if (rc != CD_OK)
            return rc;
    }
    for (;;) {
        if (recPos_ + rl > blockBytes_) {
            const int64_t next = blockNo_ + 1;
            if (next * blockSize_ >= dataSize_) {
                ended_ = true;
                return 0;
            }
            const int rc = readBlock(next);
            if (rc != CD_OK)
                return rc;
            continue;
        }
        const unsigned char* rec = block_.data() + recPos_;
        if (isBlank(rec, rl)) {
            ended_ = true;
            return 0;
        }
        recPos_ += rl;
        if (matches(rec)) {
            std::memcpy(record, rec, size_t(rl));
            return 1;
        }
    }
}

// --- keys ---------------------------------------------------------------------------

int Walker::compare(const unsigned char* a, const unsigned char* b, int len) const
{
    return compareKeys(a, b, len, backward_);
}

// Index type 'F': the search key of a record is its key field without the
// sixth byte.
void Walker::searchKey(const unsigned char* rec, unsigned char* out) const
{
    const int kl = spec_.keyLength;
    const int split = std::min(5, kl);
    const unsigned char* field = rec + spec_.keyOffset;
    std::memcpy(out, field, size_t(split));
    std::memcpy(out + split, field + split + 1, size_t(kl - split));
}

// Index type 'F': a bound taken from the index gets "0" as its sixth byte.
void Walker::widen(const unsigned char* key, unsigned char* out) const
{
    const int kl = spec_.keyLength;
    const int split = std::min(5, kl);
    std::memcpy(out, key, size_t(split));
    out[split] = '0';
    std::memcpy(out + split + 1, key + split, size_t(kl - split));
}

} // namespace cdeng
