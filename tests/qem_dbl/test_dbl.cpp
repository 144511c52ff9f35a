// qem_dbl: checks of the specification, buffer sizes, the enciphered form,
// level-1 troubles, filters, the handle cache, searches to file and damaged
// indexes.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <QDateTime>

#include "CdKey.h"
#include "Fixtures.h"

using namespace cdtest;
using kaldor::catw::IndexOptions;
using kaldor::catw::RecordBuilder;

namespace {

// A table of 600 records "Knnnn" + payload (three blocks of 270 records),
// keys K0000 ... K0299, each twice; two index levels (two entries a sector).
class DblTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        records.clear();
        layout.recordLength = 12;
        layout.keyOffset = 0;
        layout.keyLength = 5;
        for (int i = 0; i < 600; ++i)
            records << RecordBuilder(12, '.')
                           .put(0, "K" + QByteArray::number(i / 2).rightJustified(4, '0'))
                           .put(5, QByteArray::number(i).rightJustified(7, '0'))
                           .bytes();
        IndexOptions options;
        options.entriesPerSector = 2;
        QString error;
        ASSERT_TRUE(kaldor::catw::writeTable(Form::Dbl, path("T.DAT"), path("T.IA"), records, layout,
                                             options, &error))
            << error.toStdString();
        query.dataFile = QFile::encodeName(path("T.DAT"));
        query.indexFile = QFile::encodeName(path("T.IA"));
        query.layout = layout;
        query.from = "K0000";
        query.to = "K9999";
    }
    void TearDown() override { Cd_AllCloseHandle(); }

    QString path(const QString& name) const { return dir.filePath(name); }

    int searchInto(int bufferRecords, int* count, QList<QByteArray>* got = nullptr)
    {
        const CdSearchSpec spec = specOf(query);
        std::vector<unsigned char> buffer(size_t(bufferRecords) * 12 + 1, 0);
        const int rc = Cd_SearchToMemory(&spec, buffer.data(), bufferRecords * 12, count);
        if (got)
            for (int i = 0; i < *count; ++i)
                *got << QByteArray(reinterpret_cast<const char*>(buffer.data()) + i * 12, 12);
        return rc;
    }

    QTemporaryDir dir;
    Layout layout;
    QList<QByteArray> records;
    Query query;
};

// --- checks of the specification ----------------------------------------------------

struct CheckCase {
    const char* name;
    std::function<void(CdSearchSpec&)> change;
    int code;
};

TEST(DblChecks, EachCheckGivesItsCodeBeforeAnyFileIsTouched)
{
    const std::string longName(260, 'x');
    static const unsigned char low[] = "AAAA";
    static const unsigned char high[] = "BBBB";
    static const unsigned char lsbLow[] = {0x01, 0x00, 0x00, 0x00};   // 1 as 'l'
    static const unsigned char lsbHigh[] = {0x00, 0x01, 0x00, 0x00};  // 256 as 'l'
    const CheckCase cases[] = {
        {"data name of 260", [&](CdSearchSpec& s) { s.dataFile = longName.c_str(); }, CD_E_DATA_OPEN},
        {"record length 0", [](CdSearchSpec& s) { s.recordLength = 0; }, CD_E_RECORD_LENGTH},
        {"record length 301", [](CdSearchSpec& s) { s.recordLength = 301; }, CD_E_RECORD_LENGTH},
        {"key length 0", [](CdSearchSpec& s) { s.keyLength = 0; }, CD_E_KEY_LENGTH},
        {"key longer than record", [](CdSearchSpec& s) { s.keyLength = 11; }, CD_E_KEY_LENGTH},
        {"key offset -1", [](CdSearchSpec& s) { s.keyOffset = -1; }, CD_E_KEY_OFFSET},
        {"key past the record", [](CdSearchSpec& s) { s.keyOffset = 7; }, CD_E_KEY_OFFSET},
        {"F field past the record", [](CdSearchSpec& s) { s.indexType = 'F'; s.keyOffset = 6; }, CD_E_KEY_OFFSET},
        {"index name of 260", [&](CdSearchSpec& s) { s.indexFile = longName.c_str(); }, CD_E_INDEX_OPEN},
        {"second index of 260", [&](CdSearchSpec& s) { s.secondIndexFile = longName.c_str(); }, CD_E_INDEX_OPEN},
        {"second index alone", [](CdSearchSpec& s) { s.indexFile = nullptr; s.secondIndexFile = "X.IB"; }, CD_E_INDEX_OPEN},
        {"index type C", [](CdSearchSpec& s) { s.indexType = 'C'; }, CD_E_INDEX_TYPE},
        {"key type x", [](CdSearchSpec& s) { s.keyType = 'x'; }, CD_E_KEY_TYPE},
        {"from above to", [](CdSearchSpec& s) { std::swap(s.keyFrom, s.keyTo); }, CD_E_KEY_RANGE},
        {"from above to as l keys",
         [](CdSearchSpec& s) { s.keyType = 'l'; s.keyFrom = lsbHigh; s.keyTo = lsbLow; }, CD_E_KEY_RANGE},
        {"l keys in order, data missing",
         [](CdSearchSpec& s) { s.keyType = 'l'; s.keyFrom = lsbLow; s.keyTo = lsbHigh; }, CD_E_DATA_OPEN},
        {"all well, data and .acd missing", [](CdSearchSpec&) {}, CD_E_DATA_OPEN},
    };
    for (const CheckCase& c : cases) {
        CdSearchSpec s;
        std::memset(&s, 0, sizeof s);
        s.dataFile = "/nonexistent/folder/DATA.DAT";
        s.recordLength = 10;
        s.keyOffset = 2;
        s.indexFile = "/nonexistent/folder/DATA.IA";
        s.indexType = 'B';
        s.keyType = 'c';
        s.keyLength = 4;
        s.keyFrom = low;
        s.keyTo = high;
        c.change(s);
        int count = -1;
        unsigned char buffer[64];
        EXPECT_EQ(Cd_SearchToMemory(&s, buffer, sizeof buffer, &count), c.code) << c.name;
        EXPECT_EQ(count, 0) << c.name;
        EXPECT_EQ(Cd_SearchToFile(&s, "/nonexistent/out", &count), c.code) << c.name;
    }
}

// --- buffers ------------------------------------------------------------------------------

TEST_F(DblTable, BufferOfExactlyNRecordsHoldsNMinusOneAndAsksForMore)
{
    query.from = query.to = "K0007";   // two records
    int count = -1;
    EXPECT_EQ(searchInto(1, &count), CD_E_BUFFER_FULL);
    EXPECT_EQ(count, 0);
    QList<QByteArray> got;
    EXPECT_EQ(searchInto(2, &count, &got), CD_E_BUFFER_FULL);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(got[0], records[14]);
    got.clear();
    EXPECT_EQ(searchInto(3, &count, &got), CD_OK);
    EXPECT_EQ(got, (QList<QByteArray>{records[14], records[15]}));

    query.from = query.to = "K5000";   // nothing
    EXPECT_EQ(searchInto(0, &count), CD_OK);
    EXPECT_EQ(count, 0);
}

// --- the enciphered form -------------------------------------------------------------

TEST_F(DblTable, EncipheredFileIsTakenWhenThePlainOneIsMissingAndDecodedBlockByBlock)
{
    for (const char* key : {static_cast<const char*>(nullptr), "0x3c", "201"}) {
        if (key)
            ::setenv(CD_SCRAMBLE_KEY_ENV, key, 1);
        QString error;
        ASSERT_TRUE(kaldor::catw::writeTable(Form::Dbl, path("S.acd"), path("S.IA"), records, layout,
                                             IndexOptions(), &error));
        const QByteArray disk = readAll(path("S.acd"));
        ASSERT_EQ(disk.size(), 600 * 12);
        const unsigned char k = Cd_ScrambleKey();
        EXPECT_EQ(k, key ? (std::strtol(key, nullptr, 0)) : CD_SCRAMBLE_KEY_DEFAULT);
        EXPECT_EQ(uchar(disk[0]), uchar('K' ^ k));

        Query q = query;
        q.dataFile = QFile::encodeName(path("S.DAT"));
        q.indexFile = QFile::encodeName(path("S.IA"));
        q.from = "K0150";
        q.to = "K0160";
        int rc = -1;
        EXPECT_EQ(search(Form::Dbl, q, &rc), records.mid(300, 22));
        EXPECT_EQ(rc, 0);
        Cd_AllCloseHandle();
        ::unsetenv(CD_SCRAMBLE_KEY_ENV);
    }
}

TEST(DblKey, SettingOutsideTheByteRangeFallsBackToTheDefault)
{
    for (const char* bad : {"", "256", "-1", "0x", "12abc", "0x1ff"}) {
        ::setenv(CD_SCRAMBLE_KEY_ENV, bad, 1);
        EXPECT_EQ(Cd_ScrambleKey(), CD_SCRAMBLE_KEY_DEFAULT) << bad;
    }
    ::setenv(CD_SCRAMBLE_KEY_ENV, "0", 1);
    EXPECT_EQ(Cd_ScrambleKey(), 0);
    ::unsetenv(CD_SCRAMBLE_KEY_ENV);

    unsigned char buf[4] = {1, 2, 3, 4};
    Cd_DecryptoExec(buf, buf, 0);
    Cd_DecryptoExec(buf, buf, -3);
    EXPECT_EQ(buf[3], 4);
    Cd_DecryptoExec(buf, buf, 4);   // in place
    EXPECT_EQ(buf[0], 1 ^ CD_SCRAMBLE_KEY_DEFAULT);
    unsigned char back[4];
    Cd_DecryptoExec(buf, back, 4);
    EXPECT_EQ(back[3], 4);
}

// --- level 1 ------------------------------------------------------------------------------

TEST_F(DblTable, UnusableLevelOneFiles)
{
    struct Case {
        const char* name;
        std::function<void()> damage;
        int code;
    };
    const Case cases[] = {
        {"empty level 1", [&] { writeAll(path("T.IA1"), QByteArray()); }, CD_E_INCONSISTENT},
        {"first 270 entries blank",
         [&] { writeAll(path("T.IA1"), QByteArray(270 * 13, '\0') + dblEntry("K9999", 1, 1)); }, CD_E_INDEX_OPEN},
        {"blank entries of spaces", [&] { writeAll(path("T.IA1"), QByteArray(5 * 13, ' ')); }, CD_E_INDEX_OPEN},
        {"level 1 missing", [&] { QFile::remove(path("T.IA1")); }, CD_E_INDEX_OPEN},
    };
    for (const Case& c : cases) {
        SetUp();
        c.damage();
        int count = -1;
        EXPECT_EQ(searchInto(10, &count), c.code) << c.name;
        Cd_AllCloseHandle();
    }
}

// A search that found the index missing keeps the data file open; the
// index that comes back (also under its name in another case) is walked by
// the next search.
TEST_F(DblTable, AMissingIndexThatComesBackIsWalked)
{
    for (const char* back : {"T.IA1", "t.ia1"}) {
        SCOPED_TRACE(back);
        SetUp();
        query.from = query.to = "K0010";
        const QByteArray level = readAll(path("T.IA1"));
        ASSERT_TRUE(QFile::remove(path("T.IA1")));
        int count = -1;
        EXPECT_EQ(searchInto(10, &count), CD_E_INDEX_OPEN);
        writeAll(path(back), level);
        QList<QByteArray> got;
        EXPECT_EQ(searchInto(10, &count, &got), CD_OK);
        EXPECT_EQ(got, records.mid(20, 2));
        Cd_AllCloseHandle();
        QFile::remove(path(back));
    }
}

// --- filters ------------------------------------------------------------------------------

int g_filterCalls = 0;
int filterFive(const unsigned char*) { ++g_filterCalls; return CD_FILTER_KEEP_AND_END; }
int filterSix(const unsigned char*) { ++g_filterCalls; return CD_FILTER_SKIP_ALSO; }
int filterOddSerials(const unsigned char* r) { return (r[11] - '0') % 2 ? CD_FILTER_KEEP : CD_FILTER_SKIP; }

TEST_F(DblTable, FilterResults)
{
    int rc = -1;
    query.from = "K0010";
    query.to = "K0020";
    query.filter = filterFive;
    g_filterCalls = 0;
    EXPECT_EQ(search(Form::Dbl, query, &rc), records.mid(20, 1));
    EXPECT_EQ(rc, 0);

    query.filter = filterSix;
    g_filterCalls = 0;
    EXPECT_TRUE(search(Form::Dbl, query, &rc).isEmpty());
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(g_filterCalls, 22);   // every record of the range, to the normal end

    query.filter = filterOddSerials;
    QList<QByteArray> odd;
    for (int i = 21; i < 42; i += 2)
        odd << records[i];
    EXPECT_EQ(search(Form::Dbl, query, &rc), odd);
}

// --- the handle cache ------------------------------------------------------------------------

TEST_F(DblTable, HandleCacheKeepsTheFilesOfTheLastSearch)
{
    int count = 0;
    EXPECT_TRUE(openFilesUnder(dir.path()).isEmpty());
    ASSERT_EQ(searchInto(1000, &count), CD_OK);
    const QStringList open = openFilesUnder(dir.path());
    EXPECT_EQ(open, (QStringList{path("T.DAT"), path("T.IA1"), path("T.IA2")}));
    ASSERT_EQ(searchInto(1000, &count), CD_OK);
    EXPECT_EQ(openFilesUnder(dir.path()), open);   // opened once
    ASSERT_EQ(searchInto(1, &count), CD_E_BUFFER_FULL);
    EXPECT_EQ(openFilesUnder(dir.path()), open);   // 5013 keeps them too
    Cd_AllCloseHandle();
    EXPECT_TRUE(openFilesUnder(dir.path()).isEmpty());
    Cd_AllCloseHandle();   // twice is harmless
    ASSERT_EQ(searchInto(1000, &count), CD_OK);
    EXPECT_EQ(openFilesUnder(dir.path()), open);
}

// A program that closes the data files from the destructor of one of its
// statics, made before its first search (as a benchmark's shared files
// are): the engine's state is still there then, and the program ends well.
// The test runs in a process of its own, so that the engine's state is
// made after that static, as in such a program.
TEST_F(DblTable, FilesClosedFromAnExitHandlerAfterWatchedSearches)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static struct Closer {
                ~Closer() { Cd_AllCloseHandle(); }
            } closer;
            (void)closer;
            int count = 0;
            for (int i = 0; i < 20; ++i)
                if (searchInto(1000, &count) != CD_OK || count != 600)
                    std::_Exit(3);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(DblTable, CachedDataFileThatWasRemovedIsLookedUpAgain)
{
    int count = 0;
    ASSERT_EQ(searchInto(1000, &count), CD_OK);
    QFile::rename(path("T.DAT"), path("T.OLD"));
    EXPECT_EQ(searchInto(1000, &count), CD_E_DATA_OPEN);
    QFile::rename(path("T.OLD"), path("T.DAT"));
    EXPECT_EQ(searchInto(1000, &count), CD_OK);
    EXPECT_EQ(count, 600);
}

// A delivery replaces the files under their names (a new file renamed over
// the old one): the next search reads the new files, not the ones the
// handle cache still holds open.
TEST_F(DblTable, FilesReplacedUnderTheirNamesAreReadAfresh)
{
    int count = 0;
    ASSERT_EQ(searchInto(1000, &count), CD_OK);
    ASSERT_EQ(count, 600);
    QList<QByteArray> newer;
    for (int i = 0; i < 30; ++i)
        newer << RecordBuilder(12, '.')
                     .put(0, "K" + QByteArray::number(i).rightJustified(4, '0'))
                     .put(5, "NEW" + QByteArray::number(i).rightJustified(4, '0'))
                     .bytes();
    IndexOptions options;
    options.entriesPerSector = 2;
    QString error;
    ASSERT_TRUE(kaldor::catw::writeTable(Form::Dbl, path("N.DAT"), path("N.IA"), newer, layout, options, &error));
    for (const char* suffix : {".DAT", ".IA1", ".IA2"}) {
        QFile::remove(path(QStringLiteral("T") + suffix));
        if (QFile::exists(path(QStringLiteral("N") + suffix))) {
            ASSERT_TRUE(QFile::rename(path(QStringLiteral("N") + suffix), path(QStringLiteral("T") + suffix)));
        }
    }
    QList<QByteArray> got;
    ASSERT_EQ(searchInto(1000, &count, &got), CD_OK);
    EXPECT_EQ(got, newer);
}

// Many searches in a row on one table stop looking its files up by name
// and rely on being told of changes instead: every change is still seen.
TEST_F(DblTable, ManySearchesInARowStillSeeEveryChange)
{
    QList<QByteArray> newer;
    for (int i = 0; i < 30; ++i)
        newer << RecordBuilder(12, '.').put(0, "K" + QByteArray::number(i).rightJustified(4, '0')).put(5, "NEW").bytes();
    QList<QByteArray> edited = records;
    edited[0] = RecordBuilder(12, '.').put(0, "K0000").put(5, "EDITED!").bytes();
    struct Case {
        const char* what;
        std::function<void()> change;
        int code;
        QList<QByteArray> expected;
    };
    const Case cases[] = {
        {"replaced under its names",
         [&] {
             IndexOptions options;
             options.entriesPerSector = 2;
             QString error;
             ASSERT_TRUE(kaldor::catw::writeTable(Form::Dbl, path("N.DAT"), path("N.IA"), newer, layout, options, &error));
             for (const char* suffix : {".DAT", ".IA1", ".IA2"}) {
                 const QByteArray from = QFile::encodeName(path(QStringLiteral("N") + suffix));
                 const QByteArray to = QFile::encodeName(path(QStringLiteral("T") + suffix));
                 ASSERT_EQ(QFile::exists(from) ? ::rename(from.constData(), to.constData()) : ::unlink(to.constData()), 0);
             }
         },
         CD_OK, newer},
        {"a record rewritten in place with the file's old times",
         [&] {
             const QByteArray name = QFile::encodeName(path("T.DAT"));
             struct stat before;
             ASSERT_EQ(::stat(name.constData(), &before), 0);
             QFile f(path("T.DAT"));
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             ASSERT_TRUE(f.seek(0));
             ASSERT_EQ(f.write(edited[0]), 12);
             f.close();
             const timespec times[2] = {before.st_atim, before.st_mtim};
             ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
         },
         CD_OK, edited},
        {"data file removed", [&] { ASSERT_TRUE(QFile::remove(path("T.DAT"))); }, CD_E_DATA_OPEN, {}},
        {"level file removed", [&] { ASSERT_TRUE(QFile::remove(path("T.IA1"))); }, CD_E_INDEX_OPEN, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Cd_AllCloseHandle();
        SetUp();
        int count = 0;
        for (int i = 0; i < 20; ++i) {
            ASSERT_EQ(searchInto(1000, &count), CD_OK);
            ASSERT_EQ(count, 600);
        }
        c.change();
        QList<QByteArray> got;
        EXPECT_EQ(searchInto(1000, &count, &got), c.code);
        EXPECT_EQ(got, c.expected);
    }
}

// A delivery rewrites the data file and the one level file in place and
// adds a second level: the files kept open keep their inodes, and the new
// level must be walked all the same, whether the engine looks the files up
// by name (a few searches) or waits to be told of a change (many), also
// when searches ran on the half-written index before the level came.
TEST_F(DblTable, ALevelFileThatAppearsIsWalked)
{
    // Twelve blocks under two levels: walked as if its upper level were
    // the last, the new index reaches only the first blocks.
    QList<QByteArray> newer;
    for (int i = 0; i < 3000; ++i)
        newer << RecordBuilder(12, '.').put(0, "K" + QByteArray::number(i / 2).rightJustified(4, '0')).put(5, "NEW").bytes();
    struct Case {
        int searches;   // before the rewrite
        int between;    // after the rewrite, before the new level comes
    };
    for (const Case& c : {Case{1, 0}, Case{20, 0}, Case{20, 20}}) {
        SCOPED_TRACE(testing::Message() << c.searches << " searches, " << c.between << " between");
        const int searches = c.searches;
        Cd_AllCloseHandle();
        QString error;
        ASSERT_TRUE(kaldor::catw::writeTable(Form::Dbl, path("P.DAT"), path("P.IA"), records, layout, IndexOptions(),
                                             &error));
        QFile::remove(path("P.IA2"));
        ASSERT_FALSE(QFile::exists(path("P.IA2")));
        IndexOptions two;
        two.entriesPerSector = 2;
        two.maxLevels = 2;
        ASSERT_TRUE(kaldor::catw::writeTable(Form::Dbl, path("N.DAT"), path("N.IA"), newer, layout, two, &error));
        ASSERT_TRUE(QFile::exists(path("N.IA2")));
        Query q = query;
        q.dataFile = QFile::encodeName(path("P.DAT"));
        q.indexFile = QFile::encodeName(path("P.IA"));
        int rc = -1;
        for (int i = 0; i < searches; ++i) {
            ASSERT_EQ(search(Form::Dbl, q, &rc), records);
            ASSERT_EQ(rc, CD_OK);
        }
        writeAll(path("P.DAT"), readAll(path("N.DAT")));
        writeAll(path("P.IA1"), readAll(path("N.IA1")));
        for (int i = 0; i < c.between; ++i)
            (void)search(Form::Dbl, q, &rc);
        ASSERT_TRUE(QFile::rename(path("N.IA2"), path("P.IA2")));
        EXPECT_TRUE(search(Form::Dbl, q, &rc) == newer);
        EXPECT_EQ(rc, CD_OK);
        for (int k : {0, 150, 1400}) {
            q.from = q.to = "K" + QByteArray::number(k).rightJustified(4, '0');
            EXPECT_TRUE(search(Form::Dbl, q, &rc) == newer.mid(2 * k, 2)) << k;
        }
    }
}

TEST_F(DblTable, SameDataThroughAnotherIndexStemWalksThatIndex)
{
    // A second index of the same data with a shorter key: its entries have
    // another size, so walking the first index's levels with it goes wrong.
    Layout shortKey = layout;
    shortKey.keyLength = 4;
    QString error;
    ASSERT_TRUE(kaldor::catw::writeIndex(Form::Dbl, path("U.IA"), records, shortKey, IndexOptions(), &error));
    int rc = -1;
    query.from = query.to = "K0123";
    EXPECT_EQ(search(Form::Dbl, query, &rc), records.mid(246, 2));

    Query other = query;
    other.indexFile = QFile::encodeName(path("U.IA"));
    other.layout = shortKey;
    other.from = other.to = "K012";
    EXPECT_EQ(search(Form::Dbl, other, &rc), records.mid(240, 20));
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(openFilesUnder(dir.path()), (QStringList{path("T.DAT"), path("U.IA1")}));
    EXPECT_EQ(search(Form::Dbl, query, &rc), records.mid(246, 2));
}

TEST_F(DblTable, ReadFailureClosesAndForgetsTheFiles)
{
    int count = 0;
    ASSERT_EQ(searchInto(1000, &count), CD_OK);
    // Level 2 cut short: its second sector is gone.
    const QByteArray level2 = readAll(path("T.IA2"));
    Cd_AllCloseHandle();
    writeAll(path("T.IA2"), level2.left(13));
    EXPECT_EQ(searchInto(1000, &count), CD_E_INCONSISTENT);
    EXPECT_TRUE(openFilesUnder(dir.path()).isEmpty());
    writeAll(path("T.IA2"), level2);
    EXPECT_EQ(searchInto(1000, &count), CD_OK);   // opened again
    EXPECT_EQ(count, 600);
}

// --- search to file --------------------------------------------------------------------------

TEST_F(DblTable, SearchToFileWritesTheRecordsAndNothingElse)
{
    query.from = "K0001";
    query.to = "K0002";
    query.filter = filterOddSerials;   // three of the four: 3, 5
    const CdSearchSpec spec = specOf(query);
    int count = -1;
    const QByteArray out = QFile::encodeName(path("out.bin"));
    ASSERT_EQ(Cd_SearchToFile(&spec, out.constData(), &count), CD_OK);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(readAll(path("out.bin")), records[3] + records[5]);
    EXPECT_TRUE(openFilesUnder(dir.path()).isEmpty());   // files closed after a search to file

    query.filter = nullptr;
    query.from = "K0000";
    query.to = "K0001";
    const CdSearchSpec four = specOf(query);
    ASSERT_EQ(Cd_SearchToFile(&four, out.constData(), &count), CD_OK);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(readAll(path("out.bin")).size(), 4 * 12);

    EXPECT_EQ(Cd_SearchToFile(&four, QFile::encodeName(path("no/such/folder/out")).constData(), &count),
              CD_E_OUTPUT_CREATE);
}

TEST_F(DblTable, SearchToFileThatFailsLeavesNoFile)
{
    const CdSearchSpec spec = specOf(query);
    const QByteArray out = QFile::encodeName(path("big.bin"));
    // A write that fails: the file size limit stops it (in a child process).
    auto limitedSearch = [&] {
        std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit;
        limit.rlim_cur = limit.rlim_max = 100;
        ::setrlimit(RLIMIT_FSIZE, &limit);
        int count = 0;
        const int rc = Cd_SearchToFile(&spec, out.constData(), &count);
        std::exit(rc == CD_E_OUTPUT_WRITE && !QFile::exists(QFile::decodeName(out)) ? 0 : 1);
    };
    EXPECT_EXIT(limitedSearch(),
        ::testing::ExitedWithCode(0), "");

    // A fetch error: the file is removed too.
    writeAll(path("T.IA2"), readAll(path("T.IA2")).left(13));
    int count = 0;
    writeAll(path("big.bin"), "old");
    EXPECT_EQ(Cd_SearchToFile(&spec, out.constData(), &count), CD_E_INCONSISTENT);
    EXPECT_FALSE(QFile::exists(path("big.bin")));
}

// --- indexes written by hand -----------------------------------------------------------------

class DblHandIndex : public DblTable {
protected:
    int run(const QList<QByteArray>& levels, const QByteArray& from, const QByteArray& to,
            QList<QByteArray>* got)
    {
        for (int i = 1; i <= 5; ++i)
            QFile::remove(path("H.IA%1").arg(i));
        for (int i = 0; i < levels.size(); ++i)
            writeAll(path("H.IA%1").arg(i + 1), levels[i]);
        Query q = query;
        q.indexFile = QFile::encodeName(path("H.IA"));
        q.from = from;
        q.to = to;
        int rc = -1;
        *got = search(Form::Dbl, q, &rc);
        Cd_AllCloseHandle();
        return rc;
    }
    // Two levels over all records, walked once so that the engine keeps
    // them; then the second level is rewritten in place, same name and
    // size, with a blank entry that ends its sector early. The query.
    Query keptLevelsRewritten(const QString& level2)
    {
        writeAll(path("H.IA1"), dblEntry("K0299", 1, 1));
        writeAll(level2, dblEntry("K0134", 1, 1) + dblEntry("K0269", 2, 1) + dblEntry("K0299", 3, 1));
        Query q = query;
        q.indexFile = QFile::encodeName(path("H.IA"));
        // Searched often enough that the engine stops looking the files up
        // by name and waits to be told of a change.
        for (int i = 0; i < 20; ++i) {
            int rc = -1;
            EXPECT_EQ(search(Form::Dbl, q, &rc), records);
            EXPECT_EQ(rc, CD_OK);
        }
        return q;
    }
    void rewriteLevel(const QString& level2)
    {
        writeAll(level2, dblEntry("K0134", 1, 1) + QByteArray(13, ' ') + dblEntry("K0299", 3, 1));
    }
};

TEST_F(DblHandIndex, LastLevelEntryReadsOneBlockMoreThanItsCount)
{
    // Block 0 holds K0000 ... K0134, block 1 K0135 ... K0269.
    QList<QByteArray> got;
    EXPECT_EQ(run({dblEntry("K0200", 1, 1)}, "K0140", "K0140", &got), CD_OK);
    EXPECT_EQ(got, records.mid(280, 2));   // named block 0, found in block 1
    EXPECT_EQ(run({dblEntry("K0200", 1, 0)}, "K0140", "K0140", &got), CD_OK);
    EXPECT_TRUE(got.isEmpty());             // count 0: block 0 alone
}

TEST_F(DblHandIndex, CorruptValuesEndInACode)
{
    struct Case {
        const char* name;
        QList<QByteArray> levels;
        int code;
        int records;   // -1: any
    };
    const QByteArray last = dblEntry("K0134", 1, 1) + dblEntry("K0269", 2, 1) + dblEntry("K0299", 3, 1);
    const Case cases[] = {
        {"start 0 at the last level", {dblEntry("K0299", 0, 1)}, CD_E_INCONSISTENT, 0},
        {"start 0 at an upper level", {dblEntry("K0299", 0, 1), last}, CD_E_INCONSISTENT, 0},
        {"upper count past the end of level 2", {dblEntry("K0299", 1, 7), last}, CD_E_INCONSISTENT, -1},
        {"upper count of 2^32 - 1", {dblEntry("K0299", 1, 0xffffffffu), last}, CD_E_INCONSISTENT, -1},
        {"start past the end of the data", {dblEntry("K0299", 9, 1)}, CD_E_INCONSISTENT, 0},
        {"start of 2^32 - 1", {dblEntry("K0299", 0xffffffffu, 1)}, CD_E_INCONSISTENT, 0},
        {"data count past the end of the file", {dblEntry("K0299", 1, 100000)}, CD_OK, 600},
        {"data count of 2^32 - 1", {dblEntry("K0299", 1, 0xffffffffu)}, CD_OK, 600},
        {"keys out of order", {dblEntry("K0299", 3, 1) + dblEntry("K0001", 1, 1) + dblEntry("K0200", 2, 1)}, -1, -1},
        {"upper keys out of order", {dblEntry("K0299", 2, 1) + dblEntry("K0000", 1, 1), last + last}, -1, -1},
        {"every entry pointing at the whole level", {dblEntry("K0299", 1, 1) + dblEntry("K0299", 1, 1), last}, CD_OK, -1},
    };
    for (const Case& c : cases) {
        QList<QByteArray> got;
        const int rc = run(c.levels, "K0000", "K9999", &got);
        if (c.code >= 0) {
            EXPECT_EQ(rc, c.code) << c.name;
        }
        if (c.records >= 0) {
            EXPECT_EQ(got.size(), c.records) << c.name;
        }
    }
}

TEST_F(DblHandIndex, LevelOneOfSeveralSectorsIsScannedToItsLastEntry)
{
    // 270 entries of block 0 fill the first sector; the next sector holds
    // the entries of blocks 1 and 2.
    QByteArray level1;
    for (int i = 0; i < 270; ++i)
        level1 += dblEntry("K0000", 1, 0);
    level1 += dblEntry("K0134", 1, 1) + dblEntry("K0269", 2, 1) + dblEntry("K0299", 3, 1);
    QList<QByteArray> got;
    EXPECT_EQ(run({level1}, "K0250", "K0299", &got), CD_OK);
    EXPECT_EQ(got, records.mid(500, 100));
    // A sector cut short by the end of the file is used as far as it goes.
    EXPECT_EQ(run({level1.left(level1.size() - 13)}, "K0250", "K0299", &got), CD_OK);
    EXPECT_EQ(got, records.mid(500, 40));
}

// The engine keeps a level file and what it counted in its sectors while the
// file stays the same; rewritten in place (same name, same size), a blank
// entry now ends the last level's sector, and the walk must see it.
TEST_F(DblHandIndex, LevelFileRewrittenInPlaceIsCountedAfresh)
{
    const QString level2 = path("H.IA2");
    const Query q = keptLevelsRewritten(level2);
    rewriteLevel(level2);
    QFile f(level2);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(f.fileTime(QFileDevice::FileModificationTime).addSecs(10),
                              QFileDevice::FileModificationTime));
    f.close();
    int rc = -1;
    EXPECT_EQ(search(Form::Dbl, q, &rc), records.mid(0, 270));
    EXPECT_EQ(rc, CD_OK);
}

// A copy that keeps the file times (cp -p, an unpacker) rewrites the level
// file in place with its old modification time: the change time still
// tells the new contents from the kept ones.
TEST_F(DblHandIndex, LevelFileRewrittenWithItsOldTimeIsCountedAfresh)
{
    const QString level2 = path("H.IA2");
    const Query q = keptLevelsRewritten(level2);
    const QByteArray name = QFile::encodeName(level2);
    struct stat before;
    ASSERT_EQ(::stat(name.constData(), &before), 0);
    rewriteLevel(level2);
    const timespec times[2] = {before.st_atim, before.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
    struct stat after;
    ASSERT_EQ(::stat(name.constData(), &after), 0);
    ASSERT_EQ(after.st_ino, before.st_ino);
    ASSERT_EQ(after.st_size, before.st_size);
    ASSERT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    int rc = -1;
    EXPECT_EQ(search(Form::Dbl, q, &rc), records.mid(0, 270));
    EXPECT_EQ(rc, CD_OK);
}

// --- no index ------------------------------------------------------------------------------

TEST_F(DblTable, WithoutIndexTheDataIsReadInOrderToTheFirstBlankRecord)
{
    QByteArray data = readAll(path("T.DAT"));
    data.replace(300 * 12, 12, QByteArray(12, ' '));
    writeAll(path("T.DAT"), data);
    query.indexFile.clear();
    query.from = "K0100";
    query.to = "K0200";
    int rc = -1;
    EXPECT_EQ(search(Form::Dbl, query, &rc), records.mid(200, 100));
    EXPECT_EQ(rc, 0);
}

TEST(DblEmpty, EmptyTableFindsNothing)
{
    QTemporaryDir dir;
    Layout l;
    l.recordLength = 8;
    l.keyLength = 3;
    for (Form form : {Form::Dbl, Form::Dbl2}) {
        ASSERT_TRUE(kaldor::catw::writeTable(form, dir.filePath("E.DAT"), dir.filePath("E.IA"), {}, l));
        Query q;
        q.dataFile = QFile::encodeName(dir.filePath("E.DAT"));
        q.indexFile = QFile::encodeName(dir.filePath("E.IA"));
        q.layout = l;
        q.from = "AAA";
        q.to = "ZZZ";
        int rc = -1;
        EXPECT_TRUE(search(form, q, &rc).isEmpty());
        EXPECT_EQ(rc, 0);
        Cd_AllCloseHandle();
    }
}

} // namespace
