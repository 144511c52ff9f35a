// The index walk of both engines against a reference model, over fixtures
// written by the catalogue writer: several levels, runs of equal keys that
// cross block and sector boundaries, 'l' keys, index types 'B', 'F' and 'A',
// the enciphered form, 204-byte records of the second engine.
#include <gtest/gtest.h>

#include <random>

#include "CdCommon.h"
#include "Fixtures.h"

using namespace cdtest;
using kaldor::catw::IndexOptions;
using kaldor::catw::RecordBuilder;

namespace {

struct WalkCase {
    const char* name;
    Form form;
    char indexType;
    char keyType;
    int perSector;      // 0: as many as fit
    bool enciphered;
    int recordLength;
    int keyOffset;
    int records;
    int distinctKeys;
};

void PrintTo(const WalkCase& c, std::ostream* os)
{
    *os << c.name;
}

QByteArray keyFor(const WalkCase& c, int value, std::mt19937& rng)
{
    if (c.indexType == 'F') {
        // five bytes, the sixth byte (not part of the search key), two more
        const char sixth = "012"[rng() % 3];
        return QByteArray("K") + QByteArray::number(value).rightJustified(4, '0') + sixth + "XY";
    }
    if (c.keyType == 'l')
        return kaldor::catw::lsbKey(quint64(value) * 37, 3);
    return QByteArray("K") + QByteArray::number(value).rightJustified(3, '0');
}

int keyLengthOf(const WalkCase& c)
{
    return c.indexType == 'F' ? 7 : (c.keyType == 'l' ? 3 : 4);
}

class Walk : public ::testing::TestWithParam<WalkCase> {};

TEST_P(Walk, ReturnsExactlyTheRecordsOfEveryRange)
{
    const WalkCase& c = GetParam();
    std::mt19937 rng(1234);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    Layout layout;
    layout.recordLength = c.recordLength;
    layout.keyOffset = c.keyOffset;
    layout.keyLength = keyLengthOf(c);
    layout.keyType = c.keyType;
    layout.indexType = c.indexType;

    QList<QByteArray> records;
    QList<int> values;
    for (int i = 0; i < c.records; ++i) {
        // Skewed values: some keys fill several blocks.
        const int value = (rng() % 4 == 0) ? int(rng() % 3) * (c.distinctKeys / 3) : int(rng() % c.distinctKeys);
        values << value;
        RecordBuilder b(c.recordLength, 'r');
        b.put(c.keyOffset, keyFor(c, value, rng));
        const int payload = c.keyOffset == 0 ? layout.fieldLength() : 0;
        b.putText(payload, 7, QByteArray::number(i).rightJustified(7, '0'));
        records << b.bytes();
    }

    const QString dataName = dir.filePath(c.form == Form::Dbl2 ? "T.DAT" : (c.enciphered ? "T.acd" : "T.DAT"));
    const QString stem = dir.filePath("T.IA");
    IndexOptions options;
    options.entriesPerSector = c.perSector;
    QString error;
    ASSERT_TRUE(kaldor::catw::writeTable(c.form, dataName, stem, records, layout, options, &error))
        << error.toStdString();

    Query q;
    // The enciphered file is found through the plain name.
    q.dataFile = QFile::encodeName(dir.filePath("T.DAT"));
    q.indexFile = QFile::encodeName(stem);
    q.layout = layout;

    const int kl = layout.keyLength;
    QList<QPair<QByteArray, QByteArray>> ranges;
    for (int i = 0; i < 8; ++i) {
        const QByteArray k = searchKeyOf(records[int(rng() % records.size())], layout);
        ranges << qMakePair(k, k);
    }
    for (int v : {0, c.distinctKeys / 3, c.distinctKeys - 1}) {   // the long runs
        QByteArray k = searchKeyOf(RecordBuilder(c.recordLength).put(c.keyOffset, keyFor(c, v, rng)).bytes(), layout);
        ranges << qMakePair(k, k);
    }
    for (int i = 0; i < 10; ++i) {
        QByteArray a = searchKeyOf(records[int(rng() % records.size())], layout);
        QByteArray b = searchKeyOf(records[int(rng() % records.size())], layout);
        if (compareBytes(a, b, c.form == Form::Dbl && c.keyType == 'l') > 0)
            std::swap(a, b);
        ranges << qMakePair(a, b);
    }
    ranges << qMakePair(QByteArray(kl, '\0'), QByteArray(kl, '\xff'));      // everything
    ranges << qMakePair(QByteArray(kl, '\0'), QByteArray(kl, '\x01'));      // below every key
    ranges << qMakePair(QByteArray(kl, '\xfe'), QByteArray(kl, '\xff'));    // above every key
    for (int i = 0; i < 3; ++i) {   // keys between two that exist
        QByteArray k = searchKeyOf(records[int(rng() % records.size())], layout);
        const int at = (c.form == Form::Dbl && c.keyType == 'l') ? 0 : kl - 1;
        if (uchar(k[at]) < 0xff)
            k[at] = char(uchar(k[at]) + 1);
        ranges << qMakePair(k, k);
    }
    for (const auto& r : ranges) {
        q.from = r.first;
        q.to = r.second;
        int rc = -1;
        const QList<QByteArray> got = search(c.form, q, &rc);
        ASSERT_EQ(rc, 0) << c.name << " from " << r.first.toHex().constData();
        const QList<QByteArray> want = expected(c.form, records, layout, q.from, q.to);
        ASSERT_EQ(got.size(), want.size()) << c.name << " from " << r.first.toHex().constData() << " to "
                                           << r.second.toHex().constData();
        EXPECT_EQ(got, want) << c.name;
    }
    if (c.form == Form::Dbl)
        Cd_AllCloseHandle();
}

const WalkCase kCases[] = {
    // name, form, index type, key type, entries a sector, enciphered, record length, key offset, records, keys
    {"dbl_B_c_one_level", Form::Dbl, 'B', 'c', 0, false, 16, 0, 3000, 400},
    {"dbl_B_c_two_levels_full_sectors", Form::Dbl, 'B', 'c', 0, false, 10, 0, 80000, 900},
    {"dbl_B_c_five_levels", Form::Dbl, 'B', 'c', 2, false, 16, 0, 3000, 60},
    {"dbl_B_c_three_levels_enciphered", Form::Dbl, 'B', 'c', 3, true, 21, 5, 3000, 90},
    {"dbl_B_l_keys", Form::Dbl, 'B', 'l', 3, false, 12, 0, 3000, 300},
    {"dbl_B_l_keys_one_entry_a_sector", Form::Dbl, 'B', 'l', 1, false, 12, 4, 1500, 50},
    {"dbl_F_sixth_byte", Form::Dbl, 'F', 'c', 3, false, 20, 0, 3000, 70},
    {"dbl_F_one_level", Form::Dbl, 'F', 'c', 0, false, 20, 2, 3000, 700},
    {"dbl_A_unsorted", Form::Dbl, 'A', 'c', 3, false, 16, 0, 3000, 150},
    {"dbl2_B_204", Form::Dbl2, 'B', 'c', 0, false, 204, 0, 600, 80},
    {"dbl2_B_204_four_levels", Form::Dbl2, 'B', 'c', 3, false, 204, 0, 600, 40},
    {"dbl2_A_204_primary", Form::Dbl2, 'A', 'c', 2, false, 204, 0, 600, 90},
    {"dbl2_A_204_secondary_offset", Form::Dbl2, 'A', 'c', 3, false, 204, 21, 600, 25},
    {"dbl2_F_small_records", Form::Dbl2, 'F', 'c', 4, false, 30, 0, 900, 60},
    {"dbl2_B_long_records", Form::Dbl2, 'B', 'c', 2, false, 700, 10, 200, 30},
};

INSTANTIATE_TEST_SUITE_P(Fixtures, Walk, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

// The key comparison of every walk against a byte-by-byte reading, for
// keys shorter and longer than the eight bytes it takes at a time: pairs
// that differ in one byte at every place, bytes above 0x7f, equal keys.
TEST(KeyOrder, UnsignedBytesFromTheFirstOrTheLast)
{
    std::mt19937 rng(77);
    auto naive = [](const unsigned char* a, const unsigned char* b, int len, bool backward) {
        for (int i = 0; i < len; ++i) {
            const int j = backward ? len - 1 - i : i;
            if (a[j] != b[j])
                return a[j] < b[j] ? -1 : 1;
        }
        return 0;
    };
    auto sign = [](int v) { return (v > 0) - (v < 0); };
    for (int len = 0; len <= 20; ++len) {
        for (int round = 0; round < 200; ++round) {
            std::vector<unsigned char> a(size_t(len) + 1), b;
            for (unsigned char& c : a)
                c = (round % 3 == 0) ? "\x00\x7f\x80\xff"[rng() % 4] : static_cast<unsigned char>(rng());
            b = a;
            if (len > 0 && round % 5 != 0)
                b[rng() % unsigned(len)] = static_cast<unsigned char>(rng());
            for (bool backward : {false, true}) {
                ASSERT_EQ(sign(cdeng::compareKeys(a.data(), b.data(), len, backward)), naive(a.data(), b.data(), len, backward))
                    << "length " << len << (backward ? " backward" : "");
                ASSERT_EQ(sign(cdeng::compareKeys(b.data(), a.data(), len, backward)), naive(b.data(), a.data(), len, backward))
                    << "length " << len << (backward ? " backward" : "");
            }
        }
    }
}

} // namespace
