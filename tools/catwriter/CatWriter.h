// Writer of catalogue data in the forms the data-file engines read.
//
//   qem_dbl form   data file: fixed-length records one after the other, read
//                  in blocks of 270 records ("NAME.acd": every byte scrambled
//                  with Cd_DecryptoExec); index levels STEM1 ... STEM5: entries
//                  key | start (32-bit LE, from 1) | count (32-bit LE) in
//                  sectors of 270 entries.
//   qem_dbl2 form  data file: 2048-byte blocks of whole records, the rest of
//                  each block blank; index levels STEM1 ... STEM9: entries key |
//                  start (6 ASCII digits, from 0) | count (3 digits) in
//                  2048-byte sectors filled up with blank entries.
//
// Index types: 'B' data in key order (the writer sorts); 'F' as 'B' with a
// key field one byte longer whose sixth byte is not part of the search key;
// 'A' data in the order given, the last level lists every key with the
// blocks that hold it (the dealer parts file's primary and secondary index).
//
// Every function that writes returns false and sets *error (when given) on
// failure; paths go through the platform's path resolver.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace kaldor {
namespace catw {

enum class Form {
    Dbl,    // qem_dbl
    Dbl2    // qem_dbl2
};

struct Layout {
    int recordLength = 0;
    int keyOffset = 0;
    int keyLength = 0;
    char keyType = 'c';     // 'c', 'm' or 'l' ('l' compares from the last byte; qem_dbl only)
    char indexType = 'B';   // 'B', 'F' or 'A'

    // Bytes of the key field in the record: keyLength, one more for 'F'.
    int fieldLength() const { return keyLength + (indexType == 'F' ? 1 : 0); }
};

struct IndexOptions {
    // Entries written into each index sector, the rest of the sector blank.
    // 0: as many as fit (270 for qem_dbl, 2048 / (keyLength + 9) for
    // qem_dbl2). Fewer entries give more levels for the same data.
    int entriesPerSector = 0;
    // Most levels to build; 0: the engine's limit (5 or 9). When the limit is
    // reached, level 1 spans several sectors.
    int maxLevels = 0;
    // qem_dbl: fill the last sector of every level up with blank entries too
    // (qem_dbl2 always fills its sectors).
    bool padLastSector = false;
};

// --- keys and records -------------------------------------------------------

// text cut or filled with fill to exactly width bytes.
QByteArray fixedText(const QByteArray& text, int width, char fill = ' ');
// A binary key of length bytes, most significant byte first ('m').
QByteArray msbKey(quint64 value, int length);
// A binary key of length bytes, least significant byte first ('l').
QByteArray lsbKey(quint64 value, int length);

// Builds one record: length bytes of fill with fields put in place.
class RecordBuilder {
public:
    explicit RecordBuilder(int length, char fill = ' ');
    // The bytes at offset (cut at the record's end).
    RecordBuilder& put(int offset, const QByteArray& bytes);
    // The text cut or blank-filled to width bytes at offset.
    RecordBuilder& putText(int offset, int width, const QByteArray& text);
    const QByteArray& bytes() const { return record_; }

private:
    QByteArray record_;
};

// "" when the layout suits the form, otherwise what is wrong.
QString checkLayout(Form form, const Layout& layout);

// The engine's order of two records' key fields: <0, 0, >0.
int compareRecords(Form form, const QByteArray& a, const QByteArray& b, const Layout& layout);
// Sorts into the engine's key order (stable).
void sortRecords(Form form, QList<QByteArray>& records, const Layout& layout);

// The stem of the secondary index beside a primary one: the last character
// replaced by "S" ("BRAXI.IA" gives "BRAXI.IS").
QString secondaryStem(const QString& stem);

// --- data files ---------------------------------------------------------------

// The bytes of a data file: qem_dbl records one after the other (scrambled
// when enciphered); qem_dbl2 blocks of 2048 bytes. No records give a data file
// of one blank record, which ends the data at once.
QByteArray encodeData(Form form, const QList<QByteArray>& records, int recordLength,
                      bool enciphered = false);
// Writes encodeData(); a qem_dbl path ending in ".acd" is written enciphered.
bool writeData(Form form, const QString& path, const QList<QByteArray>& records,
               int recordLength, QString* error = nullptr);
// Reads the records of a data file up to the first blank record (".acd"
// files decoded).
bool readData(Form form, const QString& path, int recordLength, QList<QByteArray>* records,
              QString* error = nullptr);

// --- index files ---------------------------------------------------------------

// The level files of records as they lie in the data file (in key order for
// 'B' and 'F'): level 1 first. Fails on records out of order.
bool encodeIndex(Form form, const QList<QByteArray>& records, const Layout& layout,
                 const IndexOptions& options, QList<QByteArray>* levels,
                 QString* error = nullptr);
// Writes stem + "1", stem + "2", ... and removes level files of the stem
// beyond those (up to 9) left by an earlier index.
bool writeIndex(Form form, const QString& stem, const QList<QByteArray>& records,
                const Layout& layout, const IndexOptions& options = IndexOptions(),
                QString* error = nullptr);
// The index of an existing data file (the index maker).
bool makeIndexFromFile(Form form, const QString& dataPath, const QString& stem,
                       const Layout& layout, const IndexOptions& options = IndexOptions(),
                       QString* error = nullptr);

// Data file and its index in one go: the records are sorted first for 'B'
// and 'F' and kept in their order for 'A'.
bool writeTable(Form form, const QString& dataPath, const QString& stem,
                QList<QByteArray> records, const Layout& layout,
                const IndexOptions& options = IndexOptions(), QString* error = nullptr);

// --- image archives ---------------------------------------------------------------

struct ImageCode {
    qint16 x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    QByteArray text;   // up to 14 bytes (Shift-JIS), blank-filled
};

struct ImageRecord {
    QByteArray leading;     // header bytes 0 ... 10, not read by the system (zero-filled)
    quint16 width = 0;
    quint16 height = 0;
    quint8 reserved = 0;    // header byte 15
    QByteArray coded;       // the coded image (T.6 / MMR), at most 0xFFFFFF bytes
    QList<ImageCode> codes; // at most 2978 entries (the table length is 16-bit)
};

// The 21-byte header with every field given as it is (also lengths that do
// not match the record, for tests of damaged archives).
QByteArray imageHeader(const QByteArray& leading, quint16 width, quint16 height, quint8 reserved,
                       quint32 codedLength, quint16 tableLength);
// Header, coded data and the code-entry table (22 bytes an entry, big-endian).
bool encodeImageRecord(const ImageRecord& image, QByteArray* out, QString* error = nullptr);

// Appends image records to an archive file and tells the offset of each.
class ImageArchiveWriter {
public:
    ImageArchiveWriter();
    ~ImageArchiveWriter();
    ImageArchiveWriter(const ImageArchiveWriter&) = delete;
    ImageArchiveWriter& operator=(const ImageArchiveWriter&) = delete;

    // Creates the archive (append: adds to an existing one).
    bool open(const QString& path, bool append = false, QString* error = nullptr);
    // The byte offset of the record in the archive, -1 on failure.
    qint64 append(const ImageRecord& image, QString* error = nullptr);
    qint64 appendRaw(const QByteArray& bytes, QString* error = nullptr);
    bool close(QString* error = nullptr);

private:
    struct Data;
    Data* d;
};

} // namespace catw
} // namespace kaldor
