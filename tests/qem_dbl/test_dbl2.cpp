// qem_dbl2: 2048-byte sectors and blocks, ASCII start and count fields, the
// dealer parts file's primary and secondary index, files closed after every
// call.
#include <gtest/gtest.h>

#include "Fixtures.h"

using namespace cdtest;
using kaldor::catw::IndexOptions;
using kaldor::catw::RecordBuilder;

namespace {

// Padding the number to five digits makes text order equal numeric order, so the list comes out in
// ascending key order for up to 100000 records. Past that the key grows to seven characters and
// the order breaks.
QList<QByteArray> numbered(int count, int recordLength, int keyOffset = 0)
{
    QList<QByteArray> out;
    for (int i = 0; i < count; ++i)
        out << RecordBuilder(recordLength, '.')
                   .put(keyOffset, "K" + QByteArray::number(i).rightJustified(5, '0'))
                   .bytes();
    return out;
}

// The index name is a stem: the levels are separate files with a digit appended, B.IA1, B.IA2 and
// so on. Both bounds are inclusive, so K00003 to K00005 finds three records.
Query queryFor(const QTemporaryDir& dir, const Layout& l, const QByteArray& from, const QByteArray& to)
{
    Query q;
    q.dataFile = QFile::encodeName(dir.filePath("B.DAT"));
    q.indexFile = QFile::encodeName(dir.filePath("B.IA"));
    q.layout = l;
    q.from = from;
    q.to = to;
    return q;
}

// The defaults fit the six-character keys that numbered() puts at offset 0. Tests with sorted data
// keep index type B; the dealer parts test, whose records are unsorted, passes A.
Layout layoutOf(int recordLength, int keyLength = 6, int keyOffset = 0, char indexType = 'B')
{
    Layout l;
    l.recordLength = recordLength;
    l.keyLength = keyLength;
    l.keyOffset = keyOffset;
    l.indexType = indexType;
    return l;
}

TEST(Dbl2, RecordLengthUpTo2048AndAnyKeyType)
{
    QTemporaryDir dir;
    for (int rl : {2048, 2049}) {
        // The files are written with a legal length in both passes; only the query carries 2049.
        // The error therefore comes from the search rejecting the length, not from a table that
        // could not be written.
        const Layout l = layoutOf(std::min(rl, 2048));
        ASSERT_TRUE(kaldor::catw::writeTable(Form::Dbl2, dir.filePath("B.DAT"), dir.filePath("B.IA"),
                                             numbered(30, l.recordLength), l));
        Query q = queryFor(dir, l, "K00003", "K00005");
        q.layout.recordLength = rl;
        q.layout.keyType = 'x';   // not checked, not used
        int rc = -1;
        const QList<QByteArray> got = search(Form::Dbl2, q, &rc);
        if (rl == 2048) {
            EXPECT_EQ(rc, CD_OK);
            EXPECT_EQ(got.size(), 3);
            EXPECT_EQ(QFile(dir.filePath("B.DAT")).size(), 30 * 2048);   // one record a block
        } else {
            EXPECT_EQ(rc, CD_E_RECORD_LENGTH);
        }
    }
}

TEST(Dbl2, BytesAfterTheLastWholeRecordOrEntryAreNeverRead)
{
    QTemporaryDir dir;
    // 204-byte records: ten a block and 8 bytes left over.
    const Layout l = layoutOf(204);
    const QList<QByteArray> records = numbered(100, 204);
    ASSERT_TRUE(kaldor::catw::writeTable(Form::Dbl2, dir.filePath("B.DAT"), dir.filePath("B.IA"), records, l));
    QByteArray data = readAll(dir.filePath("B.DAT"));
    ASSERT_EQ(data.size(), 10 * 2048);
    // Ten records fill 2040 bytes, so the last 8 bytes of each block belong to no record. K00042
    // lies inside the range searched below, so reading the tail as a record would add a wrong hit
    // and break the comparison with the full list.
    for (int b = 0; b < 10; ++b)
        data.replace(b * 2048 + 2040, 8, "K00042ZZ");   // would match as the key of a record
    writeAll(dir.filePath("B.DAT"), data);
    int rc = -1;
    EXPECT_EQ(search(Form::Dbl2, queryFor(dir, l, "K00000", "K99999"), &rc), records);

    // Keys of 12 bytes: entries of 21 bytes, 97 a sector, 11 bytes left over.
    const Layout l12 = layoutOf(32, 12);
    QList<QByteArray> small;
    // 64 records of 32 bytes fill a block exactly, so 12800 records make 200 blocks.
    for (int i = 0; i < 64 * 200; ++i)
        small << RecordBuilder(32, '.').put(0, "K" + QByteArray::number(i).rightJustified(11, '0')).bytes();
    ASSERT_TRUE(kaldor::catw::writeTable(Form::Dbl2, dir.filePath("B.DAT"), dir.filePath("B.IA"), small, l12));
    QByteArray level2 = readAll(dir.filePath("B.IA2"));
    ASSERT_EQ(level2.size(), 3 * 2048);   // 200 entries, 97 a sector
    EXPECT_EQ(level2.mid(97 * 21, 11), QByteArray(11, ' '));
    // An entry is the key, six start digits and three count digits: 12 + 6 + 3 = 21 bytes. 97
    // entries take 2037 bytes, and the 11 after them are overwritten with digits, which would
    // throw off a reader that runs entries on across the sector end.
    for (int s = 0; s < 3; ++s)
        level2.replace(s * 2048 + 97 * 21, 11, "00000000000");
    writeAll(dir.filePath("B.IA2"), level2);
    // Record 6208 is 97 * 64, the first record of block 97, whose entry opens the second sector
    // just after the first damaged tail. Record 6300 falls in block 98, one entry further on, and
    // 12799 is the last record of all.
    for (const QByteArray& key : {QByteArray("K00000006300"), QByteArray("K00000006208"), QByteArray("K00000012799")}) {
        const QList<QByteArray> got = search(Form::Dbl2, queryFor(dir, l12, key, key), &rc);
        EXPECT_EQ(rc, CD_OK);
        ASSERT_EQ(got.size(), 1) << key.constData();
        EXPECT_EQ(got[0].left(12), key);
    }
}

TEST(Dbl2, StartAndCountDigitsCoverTheirSectorsAndOneBlockMore)
{
    QTemporaryDir dir;
    // 130 blocks of two 1024-byte records.
    const Layout l = layoutOf(1024);
    const QList<QByteArray> records = numbered(260, 1024);
    ASSERT_TRUE(kaldor::catw::writeData(Form::Dbl2, dir.filePath("B.DAT"), records, 1024));
    // The entry says start 120, count 3. What that covers depends on the level it stands in, which
    // the two halves of this test show with the same entry.
    const QByteArray top = dbl2Entry("K99999", "000120", "003");
    int rc = -1;

    // As the last level: blocks 120 to 123.
    writeAll(dir.filePath("B.IA1"), top + QByteArray(2048 - 15, ' '));
    EXPECT_EQ(search(Form::Dbl2, queryFor(dir, l, "K00000", "K99999"), &rc), records.mid(240, 8));
    EXPECT_EQ(rc, CD_OK);

    // Above a level whose sector s holds entries of block s alone (a blank
    // entry would end the range): sectors 120 to 122.
    QByteArray level2;
    for (int s = 0; s < 130; ++s) {
        // A level 2 entry carries the highest key of its block, here the second of the block's two
        // records. Count 000 stands for that one block.
        const QByteArray key = records[2 * s + 1].left(6);
        const QByteArray entry = dbl2Entry(key, QByteArray::number(s).rightJustified(6, '0'), "000");
        // 136 copies of the 15-byte entry fill 2040 bytes and 8 blanks pad the sector. Though an
        // entry is repeated, the records of its block are expected only once.
        level2 += entry.repeated(2048 / 15) + QByteArray(2048 % 15, ' ');
    }
    writeAll(dir.filePath("B.IA2"), level2);
    // With B.IA2 present the same top entry counts sectors, and the count is now exact: sectors
    // 120 to 122 lead to three blocks, six records.
    EXPECT_EQ(search(Form::Dbl2, queryFor(dir, l, "K00000", "K99999"), &rc), records.mid(240, 6));
    EXPECT_EQ(rc, CD_OK);
}

TEST(Dbl2, DamagedAndShortIndexes)
{
    QTemporaryDir dir;
    const Layout l = layoutOf(204);
    const QList<QByteArray> records = numbered(300, 204);
    // 30 blocks; level 2 of three sectors of ten entries, level 1 of three entries.
    IndexOptions ten;
    // A sector could hold 136 entries of 15 bytes, enough for all 30 blocks in one level. The
    // limit of ten forces the second level that the cases below damage.
    ten.entriesPerSector = 10;
    ASSERT_TRUE(kaldor::catw::writeTable(Form::Dbl2, dir.filePath("B.DAT"), dir.filePath("B.IA"), records, l, ten));
    ASSERT_FALSE(QFile::exists(dir.filePath("B.IA3")));
    const QByteArray level1 = readAll(dir.filePath("B.IA1"));
    const QByteArray level2 = readAll(dir.filePath("B.IA2"));
    const QByteArray data = readAll(dir.filePath("B.DAT"));
    struct Case {
        const char* name;
        QByteArray level1, level2, data;
        int code;
        // A negative value means the number of records delivered before the error is not checked.
        int records;
    };
    QByteArray badDigits = level2;
    badDigits[6 + 3] = 'x';           // first entry's start
    QByteArray badCount = level2;
    badCount[6 + 6 + 2] = ' ';        // first entry's count
    // The short data block case keeps 29 full blocks and one record of the last, 290 + 1 = 291. In
    // the count case, start 2 and count 5 ask for sectors 2 to 6 of a level that has only 0 to 2.
    // An empty level 1 reports the same code as an index that cannot be opened, while one without
    // entries is inconsistent.
    const Case cases[] = {
        {"as written", level1, level2, data, CD_OK, 300},
        {"level 1 cut after its entries", level1.left(3 * 15), level2, data, CD_OK, 300},
        {"level 1 filled up with zero bytes", level1.left(3 * 15) + QByteArray(2048 - 45, '\0'), level2, data, CD_OK, 300},
        {"last sector of level 2 cut after its entries", level1, level2.left(2 * 2048 + 10 * 15), data, CD_OK, 300},
        {"short last data block", level1, level2, data.left(data.size() - 2048 + 204), CD_OK, 291},
        {"level 1 ends in a blank sector", level1 + QByteArray(2048, ' '), level2, data, CD_E_INCONSISTENT, 0},
        {"empty level 1", QByteArray(), level2, data, CD_E_INDEX_OPEN, 0},
        {"level 1 all blank", QByteArray(2048, '\0'), level2, data, CD_E_INCONSISTENT, 0},
        {"start not digits", level1, badDigits, data, CD_E_INCONSISTENT, -1},
        {"count not digits", level1, badCount, data, CD_E_INCONSISTENT, -1},
        // (a blank entry ends a range: the last sector is cut after its entries)
        {"count past the end of level 2", dbl2Entry("K99999", "000002", "005"), level2.left(2 * 2048 + 10 * 15),
         data, CD_E_INCONSISTENT, -1},
        {"start past the end of level 2", dbl2Entry("K99999", "000900", "001"), level2, data, CD_E_INCONSISTENT, 0},
    };
    // All three files are rewritten for each case, so damage from one case does not carry over
    // into the next.
    for (const Case& c : cases) {
        writeAll(dir.filePath("B.IA1"), c.level1);
        writeAll(dir.filePath("B.IA2"), c.level2);
        writeAll(dir.filePath("B.DAT"), c.data);
        int rc = -1;
        const QList<QByteArray> got = search(Form::Dbl2, queryFor(dir, l, "K00000", "K99999"), &rc);
        EXPECT_EQ(rc, c.code) << c.name;
        if (c.records >= 0) {
            EXPECT_EQ(got.size(), c.records) << c.name;
        }
        // Checked for the failing cases too, since an early return must also close what it opened.
        EXPECT_TRUE(openFilesUnder(dir.path()).isEmpty()) << c.name;
    }
}

TEST(Dbl2, NoFileStaysOpenAfterAnyCall)
{
    QTemporaryDir dir;
    const Layout l = layoutOf(204);
    const QList<QByteArray> records = numbered(50, 204);
    ASSERT_TRUE(kaldor::catw::writeTable(Form::Dbl2, dir.filePath("B.DAT"), dir.filePath("B.IA"), records, l));
    const Query all = queryFor(dir, l, "K00000", "K99999");
    CdSearchSpec spec = specOf(all);
    unsigned char buffer[204 * 3];
    int count = -1;
    // The buffer has room for three records, yet the call is expected to stop at two and report it
    // full. The next buffer accordingly has room for 51 records to take 50.
    EXPECT_EQ(Cd_SearchToMemory2(&spec, buffer, sizeof buffer, &count), CD_E_BUFFER_FULL);
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(openFilesUnder(dir.path()).isEmpty());
    std::vector<unsigned char> big(204 * 51);
    EXPECT_EQ(Cd_SearchToMemory2(&spec, big.data(), int(big.size()), &count), CD_OK);
    EXPECT_EQ(count, 50);
    EXPECT_TRUE(openFilesUnder(dir.path()).isEmpty());

    const QByteArray out = QFile::encodeName(dir.filePath("out.bin"));
    EXPECT_EQ(Cd_SearchToFile2(&spec, out.constData(), &count), CD_OK);
    EXPECT_EQ(count, 50);
    EXPECT_EQ(readAll(dir.filePath("out.bin")), QList<QByteArray>(records).join());
    EXPECT_TRUE(openFilesUnder(dir.path()).isEmpty());

    // Held in a named variable because constData() points into it and must stay valid during the
    // calls below.
    const QByteArray missing = QFile::encodeName(dir.filePath("NONE.IA"));
    spec.indexFile = missing.constData();
    EXPECT_EQ(Cd_SearchToMemory2(&spec, big.data(), int(big.size()), &count), CD_E_INDEX_OPEN);
    EXPECT_EQ(Cd_SearchToFile2(&spec, out.constData(), &count), CD_E_INDEX_OPEN);
    EXPECT_TRUE(openFilesUnder(dir.path()).isEmpty());

    // 50 records fill five blocks, so start 77 lies beyond the end of the data.
    writeAll(dir.filePath("B.IA1"), dbl2Entry("K99999", "000077", "001"));
    // Rebuilt because indexFile still names the missing index.
    spec = specOf(all);
    EXPECT_EQ(Cd_SearchToFile2(&spec, out.constData(), &count), CD_E_INCONSISTENT);
    // A failed search leaves no output file, not even the one an earlier successful call wrote
    // under this name.
    EXPECT_FALSE(QFile::exists(dir.filePath("out.bin")));
    EXPECT_TRUE(openFilesUnder(dir.path()).isEmpty());
}

TEST(Dbl2, DealerPartsFileThroughPrimaryAndSecondaryIndex)
{
    QTemporaryDir dir;
    // 204-byte records in no particular order: part number at 0 (14 bytes),
    // kind at 20, the key of continuation records at 21 (14 bytes).
    QList<QByteArray> records;
    for (int i = 0; i < 400; ++i) {
        // 37 shares no factor with 90, nor 11 with 23, so every part number and every continuation
        // key turns up, each on several scattered records. Part 42, for example, is on records 6,
        // 96, 186, 276 and 366.
        const int part = (i * 37) % 90;
        const int braxi = (i * 11) % 23;
        records << RecordBuilder(204, ' ')
                       .putText(0, 14, "P-" + QByteArray::number(part).rightJustified(6, '0'))
                       .put(20, i % 3 ? "2" : "1")
                       .putText(21, 14, "B" + QByteArray::number(braxi).rightJustified(8, '0'))
                       .putText(35, 8, QByteArray::number(i))
                       .bytes();
    }
    const QString stem = dir.filePath("BRAXI.IA");
    EXPECT_EQ(kaldor::catw::secondaryStem(stem), dir.filePath("BRAXI.IS"));
    ASSERT_TRUE(kaldor::catw::writeData(Form::Dbl2, dir.filePath("BRAXI.DAT"), records, 204));
    const Layout primary = layoutOf(204, 14, 0, 'A');
    const Layout secondary = layoutOf(204, 14, 21, 'A');
    IndexOptions options;
    options.entriesPerSector = 4;
    ASSERT_TRUE(kaldor::catw::writeIndex(Form::Dbl2, stem, records, primary, options));
    // Both indexes describe the same data file; they differ only in stem and key offset.
    ASSERT_TRUE(kaldor::catw::writeIndex(Form::Dbl2, kaldor::catw::secondaryStem(stem), records, secondary, options));

    // Each key gets one exact search and one range search. The bounds are padded with blanks to
    // the full key length of 14, as the keys in the records are.
    for (const auto& [layout, from, to, stemName] :
         {std::make_tuple(primary, QByteArray("P-000042      "), QByteArray("P-000042      "), stem),
          std::make_tuple(primary, QByteArray("P-000010      "), QByteArray("P-000030      "), stem),
          std::make_tuple(secondary, QByteArray("B00000007     "), QByteArray("B00000007     "),
                          kaldor::catw::secondaryStem(stem)),
          std::make_tuple(secondary, QByteArray("B00000000     "), QByteArray("B99999999     "),
                          kaldor::catw::secondaryStem(stem))}) {
        Query q;
        q.dataFile = QFile::encodeName(dir.filePath("BRAXI.DAT"));
        q.indexFile = QFile::encodeName(stemName);
        q.layout = layout;
        q.from = from;
        q.to = to;
        int rc = -1;
        const QList<QByteArray> got = search(Form::Dbl2, q, &rc);
        EXPECT_EQ(rc, CD_OK);
        const QList<QByteArray> want = expected(Form::Dbl2, records, layout, from, to);
        // Guards against a pass in which both lists are empty. The comparison after it checks
        // order as well as content.
        EXPECT_FALSE(want.isEmpty());
        EXPECT_EQ(got, want) << from.constData();
    }
}

} // namespace
