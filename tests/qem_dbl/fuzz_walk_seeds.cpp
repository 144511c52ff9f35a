// Writes the seed inputs of the engines' fuzz target (fuzz_walk.cpp): small
// tables of both forms, written by the catalogue writer, each as the target
// takes them (its 8 bytes of parameters, then the data file and the index
// levels, each behind a 16-bit little-endian length), and image archive
// records as the data file.
#include "CatWriter.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <cstdio>
#include <tuple>

using namespace kaldor::catw;

namespace {

// The longest input of the target's runs (scripts/fuzz.sh): a longer seed
// would be cut.
const int kLongest = 16384;

struct Table {
    Form form;
    Layout layout;
    int records;
    int entriesPerSector;   // 0: as many as fit
    bool index;             // false: the data file walked without an index
    unsigned char from, to; // every byte of the key range's ends
    unsigned char flags;    // the target's last parameter byte: filter, to file, close, room
};

// Keys that differ in their first byte, so that a range of whole bytes
// takes some of them; 'A' tables repeat each key on a few records. No key
// is zero: a record of the key alone would be blank, and a blank record
// ends the data.
QByteArray keyOf(const Layout& l, int i)
{
    const int k = 1 + (l.indexType == 'A' ? i / 3 : i);
    switch (l.keyType) {
    case 'm':
        return msbKey(quint64(k) * 0x2f3b1 + quint64(k % 7) * 0x51, l.fieldLength());
    case 'l':
        return lsbKey(quint64(k) * 0x2f3b1 + quint64(k % 7) * 0x51, l.fieldLength());
    default:
        return fixedText(QByteArray(1, char('A' + k % 26)) + QByteArray::number(k), l.fieldLength(), '0');
    }
}

QByteArray sized(const QByteArray& file)
{
    QByteArray out;
    out.append(char(file.size() & 0xff)).append(char((file.size() >> 8) & 0xff));
    return out + file;
}

char indexTypeBits(char t)
{
    return t == 'F' ? 1 : t == 'A' ? 2 : 0;
}

char keyTypeBits(char t)
{
    return t == 'm' ? 1 : t == 'l' ? 2 : 0;
}

bool tableSeed(const Table& t, QByteArray* seed)
{
    const Layout& l = t.layout;
    QList<QByteArray> records;
    for (int i = 0; i < t.records; ++i)
        records << RecordBuilder(l.recordLength, char('a' + i % 26)).put(l.keyOffset, keyOf(l, i)).bytes();
    if (l.indexType != 'A')
        sortRecords(t.form, records, l);
    QList<QByteArray> levels;
    IndexOptions options;
    options.entriesPerSector = t.entriesPerSector;
    QString error;
    if (t.index && !encodeIndex(t.form, records, l, options, &levels, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    const bool second = t.form == Form::Dbl2;
    seed->clear();
    seed->append(char(second ? 1 : 0))
        .append(char(l.recordLength - 1))
        .append(char(l.keyLength - 1))
        .append(char(l.keyOffset))
        .append(char(t.from))
        .append(char(t.to))
        .append(char((t.index ? 1 : 0) | indexTypeBits(l.indexType) << 2 | keyTypeBits(l.keyType) << 4))
        .append(char(t.flags));
    seed->append(sized(encodeData(t.form, records, l.recordLength)));
    for (const QByteArray& level : levels)
        seed->append(sized(level));
    if (seed->size() > kLongest) {
        std::fprintf(stderr, "a seed of %d bytes\n", int(seed->size()));
        return false;
    }
    return true;
}

// An archive of one picture with code entries, loaded at offset 0 into a
// buffer of 21 + 4 * room bytes (the target's second parameter byte).
bool imageSeed(int codedLength, int codes, unsigned char room, QByteArray* seed)
{
    ImageRecord image;
    image.width = 64;
    image.height = 16;
    for (int i = 0; i < codedLength; ++i)
        image.coded.append(char(i * 37));
    for (int i = 0; i < codes; ++i) {
        ImageCode code;
        code.x1 = qint16(i);
        code.y1 = qint16(2 * i);
        code.x2 = qint16(10 + i);
        code.y2 = qint16(12 + i);
        code.text = QByteArray::number(100 + i);
        image.codes << code;
    }
    QByteArray record;
    QString error;
    if (!encodeImageRecord(image, &record, &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return false;
    }
    seed->clear();
    // Parameters: code table of data[2] % 8 entries, offset data[3] % 16.
    seed->append(char(0)).append(char(room)).append(char(7)).append(char(0));
    seed->append(char(0)).append(char(0)).append(char(0)).append(char(0));
    seed->append(sized(record));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_qem_dbl_seeds FOLDER\n");
        return 1;
    }
    const QString folder = QFile::decodeName(argv[1]);
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    // Layouts: recordLength, keyOffset, keyLength, keyType, indexType. Few
    // entries per sector give more levels: the last level has an entry per
    // block of records for 'B' and 'F' (270 records for qem_dbl, 2048 bytes
    // for qem_dbl2), one per key for 'A'. The flags give room for
    // flags % 40 + 1 records: a range that takes more ends with a full
    // buffer.
    const Table tables[] = {
        {Form::Dbl, {24, 2, 8, 'c', 'B'}, 60, 4, true, 'C', 'K', 39},
        {Form::Dbl, {24, 2, 8, 'c', 'B'}, 60, 0, true, 0x00, 0xff, 3},
        {Form::Dbl, {32, 0, 7, 'c', 'F'}, 40, 3, true, 'B', 'T', 38},
        {Form::Dbl, {20, 4, 6, 'c', 'A'}, 45, 4, true, 'A', 'P', 37},
        {Form::Dbl, {16, 1, 3, 'm', 'B'}, 50, 5, true, 0x10, 0xc0, 33},
        {Form::Dbl, {16, 3, 3, 'l', 'B'}, 50, 5, true, 0x20, 0xe0, 36},
        {Form::Dbl, {12, 0, 12, 'l', 'A'}, 30, 0, true, 0x00, 0x80, 35},
        {Form::Dbl, {24, 2, 8, 'c', 'B'}, 30, 0, false, 'D', 'M', 39},
        {Form::Dbl, {4, 0, 4, 'm', 'B'}, 600, 2, true, 0x01, 0x04, 39},
        {Form::Dbl2, {40, 2, 10, 'c', 'B'}, 120, 2, true, 'E', 'R', 39},
        {Form::Dbl2, {40, 2, 10, 'c', 'B'}, 60, 0, true, 0x00, 0xff, 6},
        {Form::Dbl2, {48, 5, 7, 'c', 'F'}, 50, 25, true, 'C', 'W', 38},
        {Form::Dbl2, {30, 0, 6, 'c', 'A'}, 60, 10, true, 'A', 'L', 37},
        {Form::Dbl2, {20, 7, 3, 'm', 'B'}, 80, 40, true, 0x30, 0xd0, 33},
        {Form::Dbl2, {200, 3, 12, 'c', 'B'}, 25, 0, true, 'B', 'Y', 39},
        {Form::Dbl2, {40, 2, 10, 'c', 'B'}, 30, 0, false, 'F', 'Q', 4},
    };
    int n = 0;
    auto write = [&](const QByteArray& seed) {
        QFile f(QDir(folder).filePath(QStringLiteral("seed_%1").arg(n++, 2, 10, QLatin1Char('0'))));
        return f.open(QIODevice::WriteOnly) && f.write(seed) == seed.size();
    };
    QByteArray seed;
    for (const Table& t : tables) {
        const QString bad = checkLayout(t.form, t.layout);
        if (!bad.isEmpty()) {
            std::fprintf(stderr, "seed %d: %s\n", n, qPrintable(bad));
            return 1;
        }
        if (!tableSeed(t, &seed) || !write(seed))
            return 1;
    }
    // A picture that fits its buffer, one that does not, and one with more
    // code entries than the table holds.
    for (const auto& [coded, codes, room] : {std::tuple{200, 3, 255}, std::tuple{600, 2, 40}, std::tuple{50, 12, 255}}) {
        if (!imageSeed(coded, codes, (unsigned char)room, &seed) || !write(seed))
            return 1;
    }
    std::printf("%d seeds in %s\n", n, argv[1]);
    return 0;
}
