// Writer of catalogue data files, index levels and image archives.
#include "CatWriter.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include <QFile>
#include <QSaveFile>

#include "Paths.h"
#include "qem_dbl.h"

namespace kaldor {
namespace catw {

namespace {

// Turns lists of fixed-length records into data files and multi-level search indexes, and pictures
// into image archives. Tables come in two forms: Dbl with binary index entries, and Dbl2 with
// 2048-byte blocks and decimal ones. For an index, lastLevel maps keys to data blocks, encodeIndex
// stacks levels on top until one sector is enough or the level limit is reached, and encodeLevel
// produces the bytes. Block numbers follow from record positions, so an index fits only data
// written in the same record order. Failures come back as false or -1, with a text in the optional
// error argument.
constexpr int kDblEntries = 270;
constexpr int kDbl2Sector = 2048;
constexpr int kDblMaxLevels = 5;
constexpr int kDbl2MaxLevels = 9;
constexpr int kAnyLevelFile = 9;

void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// Blank means one value throughout, all zero bytes or all spaces; a mix of the two is not blank,
// and an empty range is. readData stops at a blank record, which is why checkRecords refuses to
// let one be written.
bool isBlank(const char* p, int len)
{
    if (len <= 0)
        return true;
    const char first = p[0];
    if (first != '\0' && first != ' ')
        return false;
    for (int i = 1; i < len; ++i)
        if (p[i] != first)
            return false;
    return true;
}

// Bytes compare as unsigned, so 0x80 lies above 0x7f. Backward comparison starts at the last byte,
// which orders numbers stored low byte first: 255 is ff 00 and 256 is 00 01, and only from the
// back does 256 come out higher. Just the sign of the result counts.
int compareBytes(const char* a, const char* b, int len, bool backward)
{
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    if (!backward)
        return std::memcmp(x, y, size_t(len));
    for (int i = len - 1; i >= 0; --i)
        if (x[i] != y[i])
            return x[i] < y[i] ? -1 : 1;
    return 0;
}

bool backwardKeys(Form form, const Layout& layout)
{
    return form == Form::Dbl && layout.keyType == 'l';
}

// A Dbl block is 270 records whatever their length. A Dbl2 block holds as many whole records as
// fit in 2048 bytes: 300-byte records go 6 to a block and leave 248 bytes over. The record length
// must have passed checkLayout, because callers divide by the result.
int recordsPerBlock(Form form, const Layout& layout)
{
    return form == Form::Dbl ? kDblEntries : kDbl2Sector / layout.recordLength;
}

int entrySize(Form form, const Layout& layout)
{
    return layout.keyLength + (form == Form::Dbl ? 8 : 9);
}

int entriesFitting(Form form, const Layout& layout)
{
    return form == Form::Dbl ? kDblEntries : kDbl2Sector / entrySize(form, layout);
}

// The search key of a record: the key field, for 'F' without its sixth byte.
QByteArray searchKey(const QByteArray& record, const Layout& layout)
{
    const QByteArray field = record.mid(layout.keyOffset, layout.fieldLength());
    if (layout.indexType != 'F')
        return field;
    // With key length 8, the field ABCDE1FGH becomes ABCDEFGH. A key shorter than five bytes loses
    // the byte right after its key length instead: with key length 3 the fourth byte goes.
    const int split = std::min(5, layout.keyLength);
    return field.left(split) + field.mid(split + 1);
}

QString resolved(const QString& path)
{
    const QString mapped = kaldor::resolvePath(path);
    return mapped.isEmpty() ? path : mapped;
}

// QSaveFile writes to a temporary file and puts it in place on commit, so a failed write leaves an
// existing file as it was. Messages name the path the caller gave, not the resolved one.
bool writeFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(resolved(path));
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("cannot create %1: %2").arg(path, file.errorString()));
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        setError(error, QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
        file.cancelWriting();
        return false;
    }
    return true;
}

bool endsWithAcd(const QString& path)
{
    return path.endsWith(QLatin1String(".acd"), Qt::CaseInsensitive);
}

struct Entry {
    QByteArray key;
    qint64 start = 0;   // in the form's units: qem_dbl from 1, qem_dbl2 from 0
    qint64 count = 0;
};

// An entry of the last level that covers data blocks first ... first + extra
// (the engines read one block more than a qem_dbl count names).
Entry dataEntry(Form form, const QByteArray& key, qint64 first, qint64 extra)
{
    Entry e;
    e.key = key;
    e.start = form == Form::Dbl ? first + 1 : first;
    e.count = extra;
    return e;
}

// An entry of an upper level that covers one sector of the level below.
Entry sectorEntry(Form form, const QByteArray& key, qint64 sector)
{
    Entry e;
    e.key = key;
    e.start = form == Form::Dbl ? sector + 1 : sector;
    e.count = 1;
    return e;
}

// Builds the level that points into the data, by index type: A gets an entry for each run of
// blocks holding a key and takes records in any order; B and F get one entry for each block and
// need records in key order. Success gives at least one entry, even without records.
bool lastLevel(Form form, const QList<QByteArray>& records, const Layout& layout,
               QList<Entry>* entries, QString* error)
{
    const int perBlock = recordsPerBlock(form, layout);
    const bool backward = backwardKeys(form, layout);
    const int kl = layout.keyLength;
    const qint64 blocks = (records.size() + perBlock - 1) / perBlock;

    if (records.isEmpty()) {
        // One blank record ends the data at once.
        entries->append(dataEntry(form, QByteArray(kl, '\xff'), 0, 0));
        return true;
    }

    if (layout.indexType == 'A') {
        struct Hit {
            QByteArray key;
            qint64 block;
        };
        QList<Hit> hits;
        hits.reserve(records.size());
        for (int i = 0; i < records.size(); ++i)
            hits.append({records[i].mid(layout.keyOffset, kl), i / perBlock});
        // Equal keys must lie side by side and their blocks must rise, because the loop below
        // joins neighbours only.
        std::stable_sort(hits.begin(), hits.end(), [&](const Hit& a, const Hit& b) {
            const int c = compareBytes(a.key.constData(), b.key.constData(), kl, backward);
            return c != 0 ? c < 0 : a.block < b.block;
        });
        // One entry for every run of consecutive blocks that hold a key; a
        // qem_dbl2 count has three digits.
        const qint64 maxExtra = form == Form::Dbl2 ? 999 : 0x7fffffff;
        for (int i = 0; i < hits.size();) {
            const QByteArray key = hits[i].key;
            const qint64 first = hits[i].block;
            qint64 last = first;
            int j = i + 1;
            // A hit joins the run when it lies in the same block as the one before or in the next.
            // A key in blocks 2, 2, 3 and 7 gives one entry for block 2 with one extra, and a
            // second for block 7 with none.
            while (j < hits.size() && hits[j].key == key && hits[j].block <= last + 1
                   && hits[j].block - first <= maxExtra) {
                last = hits[j].block;
                ++j;
            }
            entries->append(dataEntry(form, key, first, last - first));
            i = j;
        }
        return true;
    }

    // 'B' and 'F': records in key order.
    for (int i = 1; i < records.size(); ++i) {
        if (compareRecords(form, records[i - 1], records[i], layout) > 0) {
            setError(error, QStringLiteral("records %1 and %2 are not in key order").arg(i).arg(i + 1));
            return false;
        }
    }
    if (layout.indexType == 'F') {
        for (int i = 1; i < records.size(); ++i) {
            // Leaving out the sixth byte can upset an order that the full fields keep: ABCDE1B
            // comes before ABCDE2A, but ABCDEB does not come before ABCDEA. Entry keys must not
            // fall from one block to the next.
            if (compareBytes(searchKey(records[i - 1], layout).constData(),
                             searchKey(records[i], layout).constData(), kl, backward) > 0) {
                setError(error, QStringLiteral("index type F: the search keys of records %1 and %2 "
                                               "do not rise with their key fields").arg(i).arg(i + 1));
                return false;
            }
        }
    }
    for (qint64 b = 0; b < blocks; ++b) {
        // The last block may be partly filled: 700 records in blocks of 270 make 3 blocks, and for
        // b = 2 the smaller of 810 and 700 leads to record 699.
        const int lastRecord = int(std::min<qint64>((b + 1) * perBlock, records.size()) - 1);
        if (layout.indexType == 'B') {
            // The block and the one after it, where the records of its
            // highest key may go on.
            entries->append(dataEntry(form, records[lastRecord].mid(layout.keyOffset, kl), b, 1));
        } else {
            // 'F' compares records with bounds whose sixth byte is "0", so
            // records of a key with a higher sixth byte lie above their own
            // entry: every entry also covers the block before its own, and the
            // last entry takes the highest key of all.
            const QByteArray key = b == blocks - 1 ? QByteArray(kl, '\xff')
                                                   : searchKey(records[lastRecord], layout);
            // Block 0 has none before it, so its entry covers blocks 0 and 1; the entry for b = 3
            // starts at 2 with 2 extra and covers 2 to 4.
            const qint64 first = b == 0 ? 0 : b - 1;
            entries->append(dataEntry(form, key, first, b + 1 - first));
        }
    }
    return true;
}

// Writes up to perSector entries into each sector and fills the rest, so that the sector numbers
// held by the level above lead to fixed offsets even when fewer entries are used than fit.
QByteArray encodeLevel(Form form, const QList<Entry>& entries, const Layout& layout, int perSector,
                       bool padLast)
{
    const int size = entrySize(form, layout);
    const int fitting = entriesFitting(form, layout);
    const qint64 sectors = (entries.size() + perSector - 1) / perSector;
    QByteArray out;
    for (qint64 s = 0; s < sectors; ++s) {
        const int from = int(s * perSector);
        const int to = int(std::min<qint64>(from + perSector, entries.size()));
        QByteArray sector;
        for (int i = from; i < to; ++i) {
            const Entry& e = entries[i];
            sector += e.key;
            if (form == Form::Dbl) {
                char n[8];
                for (int k = 0; k < 4; ++k) {
                    n[k] = char((quint32(e.start) >> (8 * k)) & 0xff);
                    n[4 + k] = char((quint32(e.count) >> (8 * k)) & 0xff);
                }
                sector.append(n, 8);
            } else {
                // rightJustified pads but does not cut, so a number with too many digits would
                // shift all that follows; encodeIndex rejects those first. Start 42 with count 1
                // becomes 000042001.
                sector += QByteArray::number(e.start).rightJustified(6, '0');
                sector += QByteArray::number(e.count).rightJustified(3, '0');
            }
        }
        // With 100 entries of 18 bytes, the 170 unused places add 3060 zero bytes and bring the
        // sector to 4860. The last sector stays short unless padLast is set; a Dbl2 sector is
        // filled up with spaces in either case.
        if (form == Form::Dbl) {
            if (s + 1 < sectors || padLast)
                sector.append(QByteArray(qsizetype(fitting - (to - from)) * size, '\0'));
        } else {
            sector.append(QByteArray(kDbl2Sector - sector.size(), ' '));
        }
        out += sector;
    }
    return out;
}

} // namespace

// --- keys and records ---------------------------------------------------------

QByteArray fixedText(const QByteArray& text, int width, char fill)
{
    if (width <= 0)
        return QByteArray();
    QByteArray out = text.left(width);
    if (out.size() < width)
        out.append(QByteArray(width - out.size(), fill));
    return out;
}

// The highest byte comes first and zero bytes fill the front. A value too large loses its high
// bytes without notice: 0x12345 in 2 bytes gives 23 45, and lsbKey gives 45 23.
QByteArray msbKey(quint64 value, int length)
{
    QByteArray out(length, '\0');
    for (int i = length - 1; i >= 0 && value; --i, value >>= 8)
        out[i] = char(value & 0xff);
    return out;
}

QByteArray lsbKey(quint64 value, int length)
{
    QByteArray out(length, '\0');
    for (int i = 0; i < length && value; ++i, value >>= 8)
        out[i] = char(value & 0xff);
    return out;
}

RecordBuilder::RecordBuilder(int length, char fill) : record_(std::max(0, length), fill) {}

// Never grows the record: bytes that fall before its start or past its end are dropped, so 4 bytes
// put at offset 8 of a 10-byte record write just 2.
RecordBuilder& RecordBuilder::put(int offset, const QByteArray& bytes)
{
    for (int i = 0; i < bytes.size() && offset + i < record_.size(); ++i)
        if (offset + i >= 0)
            record_[offset + i] = bytes[i];
    return *this;
}

RecordBuilder& RecordBuilder::putText(int offset, int width, const QByteArray& text)
{
    return put(offset, fixedText(text, width));
}

// Returns an empty string for a usable layout, else the reason. It has to run before the lengths
// are used as divisors or key fields are read, as those steps do not check for themselves.
QString checkLayout(Form form, const Layout& layout)
{
    const int maxRecord = form == Form::Dbl ? 300 : kDbl2Sector;
    if (layout.recordLength < 1 || layout.recordLength > maxRecord)
        return QStringLiteral("record length %1 is not 1 ... %2").arg(layout.recordLength).arg(maxRecord);
    if (layout.keyLength < 1 || layout.keyLength > layout.recordLength)
        return QStringLiteral("key length %1 does not fit the record").arg(layout.keyLength);
    if (layout.keyOffset < 0 || layout.keyOffset + layout.fieldLength() > layout.recordLength)
        return QStringLiteral("key field at %1 does not fit the record").arg(layout.keyOffset);
    if (layout.indexType != 'A' && layout.indexType != 'B' && layout.indexType != 'F')
        return QStringLiteral("index type %1 is not A, B or F").arg(QChar(layout.indexType));
    if (layout.keyType != 'c' && layout.keyType != 'm' && layout.keyType != 'l')
        return QStringLiteral("key type %1 is not c, m or l").arg(QChar(layout.keyType));
    // A key of 2039 bytes is the longest that passes; with one more byte no entry would fit,
    // giving encodeIndex a divisor of 0.
    if (form == Form::Dbl2 && entrySize(form, layout) > kDbl2Sector)
        return QStringLiteral("key length %1 leaves no room for an index entry").arg(layout.keyLength);
    return QString();
}

// Compares the whole key field, including the byte that searchKey drops for F. Both records must
// be long enough to hold the field.
int compareRecords(Form form, const QByteArray& a, const QByteArray& b, const Layout& layout)
{
    return compareBytes(a.constData() + layout.keyOffset, b.constData() + layout.keyOffset,
                        layout.fieldLength(), backwardKeys(form, layout));
}

void sortRecords(Form form, QList<QByteArray>& records, const Layout& layout)
{
    std::stable_sort(records.begin(), records.end(), [&](const QByteArray& a, const QByteArray& b) {
        return compareRecords(form, a, b, layout) < 0;
    });
}

QString secondaryStem(const QString& stem)
{
    if (stem.isEmpty())
        return stem;
    QString out = stem;
    out[out.size() - 1] = QLatin1Char('S');
    return out;
}

// --- data files -----------------------------------------------------------------

QByteArray encodeData(Form form, const QList<QByteArray>& records, int recordLength, bool enciphered)
{
    QByteArray out;
    if (form == Form::Dbl) {
        out.reserve(qsizetype(std::max<qsizetype>(1, records.size())) * recordLength);
        for (const QByteArray& r : records)
            out += r;
        if (records.isEmpty())
            out = QByteArray(recordLength, ' ');
        // The cipher runs in place over the whole file, after the blank record for an empty list
        // is added; readData undoes it with the same call.
        if (enciphered)
            Cd_DecryptoExec(reinterpret_cast<const unsigned char*>(out.constData()),
                            reinterpret_cast<unsigned char*>(out.data()), int(out.size()));
        return out;
    }
    const int perBlock = kDbl2Sector / recordLength;
    const qsizetype blocks = std::max<qsizetype>(1, (records.size() + perBlock - 1) / perBlock);
    out = QByteArray(blocks * kDbl2Sector, ' ');
    for (int i = 0; i < records.size(); ++i) {
        // With 300-byte records, record 7 (counted from 0) goes to block 1, place 1, which is byte
        // 2348.
        const qsizetype at = qsizetype(i / perBlock) * kDbl2Sector + qsizetype(i % perBlock) * recordLength;
        std::memcpy(out.data() + at, records[i].constData(), size_t(recordLength));
    }
    return out;
}

static bool checkRecords(const QList<QByteArray>& records, int recordLength, QString* error)
{
    for (int i = 0; i < records.size(); ++i) {
        if (records[i].size() != recordLength) {
            setError(error, QStringLiteral("record %1 has %2 bytes, not %3")
                                .arg(i + 1).arg(records[i].size()).arg(recordLength));
            return false;
        }
        if (isBlank(records[i].constData(), recordLength)) {
            setError(error, QStringLiteral("record %1 is blank (a blank record ends the data)").arg(i + 1));
            return false;
        }
    }
    return true;
}

bool writeData(Form form, const QString& path, const QList<QByteArray>& records, int recordLength,
               QString* error)
{
    const int maxRecord = form == Form::Dbl ? 300 : kDbl2Sector;
    if (recordLength < 1 || recordLength > maxRecord) {
        setError(error, QStringLiteral("record length %1 is not 1 ... %2").arg(recordLength).arg(maxRecord));
        return false;
    }
    if (!checkRecords(records, recordLength, error))
        return false;
    const bool enciphered = form == Form::Dbl && endsWithAcd(path);
    return writeFile(path, encodeData(form, records, recordLength, enciphered), error);
}

// Reads up to the first blank record, a cut-off record or the end of the file, all of which count
// as success. The list is cleared first, so a failure leaves it empty.
bool readData(Form form, const QString& path, int recordLength, QList<QByteArray>* records,
              QString* error)
{
    records->clear();
    if (recordLength < 1) {
        setError(error, QStringLiteral("record length %1 is not valid").arg(recordLength));
        return false;
    }
    QFile file(resolved(path));
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
        return false;
    }
    QByteArray bytes = file.readAll();
    if (form == Form::Dbl && endsWithAcd(path))
        Cd_DecryptoExec(reinterpret_cast<const unsigned char*>(bytes.constData()),
                        reinterpret_cast<unsigned char*>(bytes.data()), int(bytes.size()));
    // Dbl records follow each other without gaps, so each is treated as a block of its own; a Dbl2
    // block may end in spare bytes that the walk has to skip.
    const int perBlock = form == Form::Dbl ? 1 : kDbl2Sector / recordLength;
    const qsizetype blockBytes = form == Form::Dbl ? recordLength : kDbl2Sector;
    if (perBlock < 1) {
        setError(error, QStringLiteral("record length %1 is too long").arg(recordLength));
        return false;
    }
    for (qsizetype block = 0; block < bytes.size(); block += blockBytes) {
        for (int i = 0; i < perBlock; ++i) {
            const qsizetype at = block + qsizetype(i) * recordLength;
            if (at + recordLength > bytes.size())
                return true;
            if (isBlank(bytes.constData() + at, recordLength))
                return true;
            records->append(bytes.mid(at, recordLength));
        }
    }
    return true;
}

// --- index files ---------------------------------------------------------------

bool encodeIndex(Form form, const QList<QByteArray>& records, const Layout& layout,
                 const IndexOptions& options, QList<QByteArray>* levels, QString* error)
{
    levels->clear();
    const QString bad = checkLayout(form, layout);
    if (!bad.isEmpty()) {
        setError(error, bad);
        return false;
    }
    if (!checkRecords(records, layout.recordLength, error))
        return false;
    const int fitting = entriesFitting(form, layout);
    const int perSector = options.entriesPerSector > 0 ? std::min(options.entriesPerSector, fitting) : fitting;
    const int limit = form == Form::Dbl ? kDblMaxLevels : kDbl2MaxLevels;
    const int maxLevels = options.maxLevels > 0 ? std::min(options.maxLevels, limit) : limit;

    QList<QList<Entry>> built;
    QList<Entry> current;
    if (!lastLevel(form, records, layout, &current, error))
        return false;
    built.prepend(current);
    // Each round puts a level in front that holds the last key of every sector below. For 100000
    // records of type B in the Dbl form, 371 blocks give 371 entries; with full sectors of 270 a
    // top level of 2 entries is added and the loop ends. With one entry to a sector the levels do
    // not shrink, and only maxLevels stops it.
    while (current.size() > perSector && built.size() < maxLevels) {
        QList<Entry> upper;
        const qint64 sectors = (current.size() + perSector - 1) / perSector;
        for (qint64 s = 0; s < sectors; ++s) {
            const int last = int(std::min<qint64>((s + 1) * perSector, current.size()) - 1);
            upper.append(sectorEntry(form, current[last].key, s));
        }
        built.prepend(upper);
        current = upper;
    }
    if (form == Form::Dbl2) {
        for (const QList<Entry>& level : built)
            for (const Entry& e : level)
                if (e.start > 999999 || e.count > 999) {
                    setError(error, QStringLiteral("the data is too large for six-digit sector numbers"));
                    return false;
                }
    }
    for (const QList<Entry>& level : built)
        levels->append(encodeLevel(form, level, layout, perSector, options.padLastSector));
    return true;
}

// All levels are encoded before the first file is touched, so records that cannot be indexed leave
// an old index as it is. The file with suffix 1 is the top level.
bool writeIndex(Form form, const QString& stem, const QList<QByteArray>& records, const Layout& layout,
                const IndexOptions& options, QString* error)
{
    if (stem.isEmpty()) {
        setError(error, QStringLiteral("no index stem given"));
        return false;
    }
    QList<QByteArray> levels;
    if (!encodeIndex(form, records, layout, options, &levels, error))
        return false;
    for (int i = 0; i < levels.size(); ++i)
        if (!writeFile(stem + QString::number(i + 1), levels[i], error))
            return false;
    // Level files of an earlier, deeper index would be taken as further levels.
    for (int i = int(levels.size()) + 1; i <= kAnyLevelFile; ++i) {
        const QString stale = resolved(stem + QString::number(i));
        if (QFile::exists(stale) && !QFile::remove(stale)) {
            setError(error, QStringLiteral("cannot remove the old level file %1").arg(stale));
            return false;
        }
    }
    return true;
}

bool makeIndexFromFile(Form form, const QString& dataPath, const QString& stem, const Layout& layout,
                       const IndexOptions& options, QString* error)
{
    const QString bad = checkLayout(form, layout);
    if (!bad.isEmpty()) {
        setError(error, bad);
        return false;
    }
    QList<QByteArray> records;
    if (!readData(form, dataPath, layout.recordLength, &records, error))
        return false;
    return writeIndex(form, stem, records, layout, options, error);
}

// Takes the records by value, so sorting does not disturb the caller's list. Type A stays in the
// given order, since its entries name the blocks of a key wherever they lie.
bool writeTable(Form form, const QString& dataPath, const QString& stem, QList<QByteArray> records,
                const Layout& layout, const IndexOptions& options, QString* error)
{
    const QString bad = checkLayout(form, layout);
    if (!bad.isEmpty()) {
        setError(error, bad);
        return false;
    }
    // Sizes are checked before sorting because compareRecords reads the key field without looking
    // at the record's length.
    if (!checkRecords(records, layout.recordLength, error))
        return false;
    if (layout.indexType != 'A')
        sortRecords(form, records, layout);
    // A trial run whose result is not used: an index that cannot be built stops here, before
    // writeData replaces the data file. writeIndex encodes it again.
    QList<QByteArray> levels;
    if (!encodeIndex(form, records, layout, options, &levels, error))
        return false;
    if (!writeData(form, dataPath, records, layout.recordLength, error))
        return false;
    return writeIndex(form, stem, records, layout, options, error);
}

// --- image archives ---------------------------------------------------------------

QByteArray imageHeader(const QByteArray& leading, quint16 width, quint16 height, quint8 reserved,
                       quint32 codedLength, quint16 tableLength)
{
    // The header comes to 21 bytes: 11 leading, 2 each for width and height, 1 reserved, 3 for the
    // coded length and 2 for the table length, high byte first. A coded length of 70000 is written
    // as 01 11 70.
    QByteArray h = fixedText(leading, 11, '\0');
    h.append(char(width >> 8)).append(char(width & 0xff));
    h.append(char(height >> 8)).append(char(height & 0xff));
    h.append(char(reserved));
    h.append(char((codedLength >> 16) & 0xff)).append(char((codedLength >> 8) & 0xff)).append(char(codedLength & 0xff));
    h.append(char(tableLength >> 8)).append(char(tableLength & 0xff));
    return h;
}

bool encodeImageRecord(const ImageRecord& image, QByteArray* out, QString* error)
{
    if (image.coded.size() > 0xFFFFFF) {
        setError(error, QStringLiteral("coded image of %1 bytes does not fit a 24-bit length").arg(image.coded.size()));
        return false;
    }
    if (image.codes.size() * CD_IMAGE_CODE_STORED_BYTES > 0xFFFF) {
        setError(error, QStringLiteral("%1 code entries do not fit a 16-bit table length").arg(image.codes.size()));
        return false;
    }
    QByteArray r = imageHeader(image.leading, image.width, image.height, image.reserved,
                               quint32(image.coded.size()),
                               quint16(image.codes.size() * CD_IMAGE_CODE_STORED_BYTES));
    r += image.coded;
    for (const ImageCode& c : image.codes) {
        for (qint16 v : {c.x1, c.y1, c.x2, c.y2}) {
            // An entry is four 2-byte values and 14 bytes of text, 22 in all, which
            // CD_IMAGE_CODE_STORED_BYTES has to match. A negative value keeps its two's complement
            // bits: -2 is written as ff fe.
            const quint16 u = quint16(v);
            r.append(char(u >> 8)).append(char(u & 0xff));
        }
        r += fixedText(c.text, 14);
    }
    *out = r;
    return true;
}

struct ImageArchiveWriter::Data {
    QFile file;
    QString path;
};

ImageArchiveWriter::ImageArchiveWriter() : d(new Data) {}

ImageArchiveWriter::~ImageArchiveWriter()
{
    close(nullptr);
    delete d;
}

bool ImageArchiveWriter::open(const QString& path, bool append, QString* error)
{
    close(nullptr);
    d->path = path;
    d->file.setFileName(resolved(path));
    const QIODevice::OpenMode mode = append ? (QIODevice::WriteOnly | QIODevice::Append)
                                            : (QIODevice::WriteOnly | QIODevice::Truncate);
    if (!d->file.open(mode)) {
        setError(error, QStringLiteral("cannot create %1: %2").arg(path, d->file.errorString()));
        return false;
    }
    return true;
}

qint64 ImageArchiveWriter::appendRaw(const QByteArray& bytes, QString* error)
{
    if (!d->file.isOpen()) {
        setError(error, QStringLiteral("no archive open"));
        return -1;
    }
    // The size before writing is where the record will start: 0 for the first one in a new
    // archive, the old length when appending.
    const qint64 offset = d->file.size();
    if (d->file.write(bytes) != bytes.size()) {
        setError(error, QStringLiteral("cannot write %1: %2").arg(d->path, d->file.errorString()));
        return -1;
    }
    return offset;
}

qint64 ImageArchiveWriter::append(const ImageRecord& image, QString* error)
{
    QByteArray bytes;
    if (!encodeImageRecord(image, &bytes, error))
        return -1;
    return appendRaw(bytes, error);
}

// Closing with nothing open succeeds, so open and the destructor can call it at any time.
bool ImageArchiveWriter::close(QString* error)
{
    if (!d->file.isOpen())
        return true;
    // Writes are buffered, so an error may show only on this flush; its result is kept until the
    // file is closed.
    const bool ok = d->file.flush();
    d->file.close();
    if (!ok || d->file.error() != QFileDevice::NoError) {
        setError(error, QStringLiteral("cannot write %1: %2").arg(d->path, d->file.errorString()));
        return false;
    }
    return true;
}

} // namespace catw
} // namespace kaldor
