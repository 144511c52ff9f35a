// The data-file engine against SQLite on the same 1,000,000 records:
// an exact-key look-up and a range scan of 1,000 records. Both read files
// on disk (the page cache after the first runs). Prints the ratios engine /
// SQLite at the end (the goals: at most 0.5 for the exact-key look-up, at
// most 0.4 for the range).
//
//   bench_qem_dbl [--benchmark_filter=...]   (KALDOR_BENCH_DIR: where to put the files)
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "CatWriter.h"
#include "qem_dbl.h"

namespace {

// Both stores are built and searched with these sizes, so a change here applies to the engine and
// to SQLite alike. The key is the first kKeyLength bytes of a record, and the payload starts right
// behind it.
constexpr int kRecords = 1000000;
constexpr int kRecordLength = 40;
constexpr int kKeyLength = 10;
constexpr int kRange = 1000;

// Record numbers are multiplied by three and padded with zeros behind the "K": 5 gives
// "K000000015", and the last record, 999999, gives "K002999997". The fixed width makes byte order
// the same as number order, which the range scans rely on. rightJustified does not shorten a
// longer number, so the product must stay within nine digits.
QByteArray keyOf(int i)
{
    return "K" + QByteArray::number(qint64(i) * 3).rightJustified(kKeyLength - 1, '0');
}

// Writes the same records into both stores when constructed. The two path strings are members
// because the search specifications point into their bytes.
struct Files {
    QTemporaryDir tmp;
    QString dir;
    QByteArray data, stem;
    sqlite3* db = nullptr;

    Files()
    {
        const QByteArray base = qgetenv("KALDOR_BENCH_DIR");
        // With the variable set, the files stay in that directory after the run; otherwise they go
        // with the temporary directory, which is removed only after the destructor's body has
        // closed them.
        dir = base.isEmpty() ? tmp.path() : QString::fromLocal8Bit(base);
        QDir().mkpath(dir);
        data = QFile::encodeName(dir + "/BENCH.DAT");
        stem = QFile::encodeName(dir + "/BENCH.IA");
        QList<QByteArray> records;
        records.reserve(kRecords);
        for (int i = 0; i < kRecords; ++i)
            records << kaldor::catw::RecordBuilder(kRecordLength, '-')
                           .put(0, keyOf(i))
                           .put(kKeyLength, "payload " + QByteArray::number(i))
                           .bytes();
        kaldor::catw::Layout layout;
        layout.recordLength = kRecordLength;
        layout.keyLength = kKeyLength;
        QString error;
        if (!kaldor::catw::writeTable(kaldor::catw::Form::Dbl, QFile::decodeName(data), QFile::decodeName(stem),
                                      records, layout, {}, &error))
            std::fprintf(stderr, "cannot write the records: %s\n", error.toUtf8().constData());

        const QByteArray dbPath = QFile::encodeName(dir + "/bench.sqlite");
        // A database left by an earlier run in the same directory would already have the table and
        // its rows.
        QFile::remove(QFile::decodeName(dbPath));
        sqlite3_open(dbPath.constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;"
                         "CREATE TABLE t(k BLOB NOT NULL, rec BLOB NOT NULL);", nullptr, nullptr, nullptr);
        // One transaction holds all the inserts; without it each insert would be a transaction of
        // its own.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* ins = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?, ?)", -1, &ins, nullptr);
        for (const QByteArray& r : records) {
            // Both columns are bound from the same record, the key being its first ten bytes.
            // SQLITE_STATIC makes SQLite use the bytes in place, so the records must stay alive
            // and unchanged through the step.
            sqlite3_bind_blob(ins, 1, r.constData(), kKeyLength, SQLITE_STATIC);
            sqlite3_bind_blob(ins, 2, r.constData(), kRecordLength, SQLITE_STATIC);
            sqlite3_step(ins);
            sqlite3_reset(ins);
        }
        sqlite3_finalize(ins);
        // Creating the index after the load builds it once from the full table instead of updating
        // it at each insert.
        sqlite3_exec(db, "COMMIT; CREATE INDEX tk ON t(k);", nullptr, nullptr, nullptr);
    }
    ~Files()
    {
        sqlite3_close(db);
        Cd_AllCloseHandle();
    }
};

// The first call writes both stores; later calls return the same object, which is destroyed after
// main has returned.
Files& files()
{
    static Files f;
    return f;
}

// The result holds bare pointers into both keys and into the paths of files(), so the caller must
// keep the two byte arrays alive until the search is over. Equal keys make an exact look-up.
CdSearchSpec specFor(const QByteArray& from, const QByteArray& to)
{
    CdSearchSpec s;
    // Clears the fields that are not set below.
    std::memset(&s, 0, sizeof s);
    s.dataFile = files().data.constData();
    s.recordLength = kRecordLength;
    s.indexFile = files().stem.constData();
    s.indexType = 'B';
    s.keyType = 'c';
    s.keyLength = kKeyLength;
    s.keyFrom = reinterpret_cast<const unsigned char*>(from.constData());
    s.keyTo = reinterpret_cast<const unsigned char*>(to.constData());
    return s;
}

std::vector<int> randomStarts(int count, int limit)
{
    // The fixed seed gives the same sequence for the same count and limit, so the engine and
    // SQLite are asked for the same records in the same order. Values run from 0 to limit - 1.
    std::mt19937 rng(42);
    std::vector<int> out(static_cast<size_t>(count));
    for (int& v : out)
        v = int(rng() % unsigned(limit));
    return out;
}

void BM_EngineExactKey(benchmark::State& state)
{
    // Builds the stores before the timed loop; otherwise the first specFor call would do it inside
    // the measurement.
    files();
    const std::vector<int> picks = randomStarts(4096, kRecords);
    // The keys are formatted ahead of the loop, so that only the look-up is timed; the loop goes
    // round them again after 4,096.
    std::vector<QByteArray> keys;
    for (int i : picks)
        keys.push_back(keyOf(i));
    std::vector<unsigned char> buffer(16 * kRecordLength);
    size_t n = 0;
    for (auto _ : state) {
        const QByteArray& k = keys[n++ % keys.size()];
        const CdSearchSpec spec = specFor(k, k);
        int count = 0;
        const int rc = Cd_SearchToMemory(&spec, buffer.data(), int(buffer.size()), &count);
        if (rc != 0 || count != 1)
            state.SkipWithError("engine look-up failed");
        benchmark::DoNotOptimize(buffer.data());
    }
}

void BM_SqliteExactKey(benchmark::State& state)
{
    sqlite3* db = files().db;
    const std::vector<int> picks = randomStarts(4096, kRecords);
    std::vector<QByteArray> keys;
    for (int i : picks)
        keys.push_back(keyOf(i));
    sqlite3_stmt* q = nullptr;
    // Prepared once outside the loop, so parsing and planning the query are not part of a
    // look-up's time.
    sqlite3_prepare_v2(db, "SELECT rec FROM t WHERE k = ?", -1, &q, nullptr);
    std::vector<unsigned char> buffer(16 * kRecordLength);
    size_t n = 0;
    for (auto _ : state) {
        const QByteArray& k = keys[n++ % keys.size()];
        sqlite3_bind_blob(q, 1, k.constData(), kKeyLength, SQLITE_STATIC);
        int count = 0;
        // Stepping on to the end counts every match, while the modulo keeps the copies within the
        // buffer's 16 records.
        while (sqlite3_step(q) == SQLITE_ROW)
            std::memcpy(buffer.data() + size_t(count++ % 16) * kRecordLength, sqlite3_column_blob(q, 0), kRecordLength);
        // The statement must be reset before the next iteration can bind a new key.
        sqlite3_reset(q);
        if (count != 1)
            state.SkipWithError("sqlite look-up failed");
        benchmark::DoNotOptimize(buffer.data());
    }
    sqlite3_finalize(q);
}

void BM_EngineRange1000(benchmark::State& state)
{
    files();
    // The limit leaves room for a full range behind each start: the highest, 998999, ends at
    // record 999998.
    const std::vector<int> starts = randomStarts(1024, kRecords - kRange);
    std::vector<unsigned char> buffer((kRange + 1) * kRecordLength);
    size_t n = 0;
    for (auto _ : state) {
        const int s = starts[n++ % starts.size()];
        // Both ends belong to the range, hence the - 1: start 10 runs from record 10 to 1009,
        // "K000000030" to "K000003027". The keys are named locals because the specification points
        // into them.
        const QByteArray from = keyOf(s), to = keyOf(s + kRange - 1);
        const CdSearchSpec spec = specFor(from, to);
        int count = 0;
        const int rc = Cd_SearchToMemory(&spec, buffer.data(), int(buffer.size()), &count);
        if (rc != 0 || count != kRange)
            state.SkipWithError("engine range failed");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetItemsProcessed(state.iterations() * kRange);
}

void BM_SqliteRange1000(benchmark::State& state)
{
    sqlite3* db = files().db;
    const std::vector<int> starts = randomStarts(1024, kRecords - kRange);
    sqlite3_stmt* q = nullptr;
    sqlite3_prepare_v2(db, "SELECT rec FROM t WHERE k BETWEEN ? AND ? ORDER BY k", -1, &q, nullptr);
    // One record more than expected fits, so that a surplus row can be copied and counted.
    std::vector<unsigned char> buffer((kRange + 1) * kRecordLength);
    size_t n = 0;
    for (auto _ : state) {
        const int s = starts[n++ % starts.size()];
        const QByteArray from = keyOf(s), to = keyOf(s + kRange - 1);
        sqlite3_bind_blob(q, 1, from.constData(), kKeyLength, SQLITE_STATIC);
        sqlite3_bind_blob(q, 2, to.constData(), kKeyLength, SQLITE_STATIC);
        int count = 0;
        // Stops after at most 1,001 copied rows, which just fills the buffer; a count of 1,001
        // then fails the check below.
        while (sqlite3_step(q) == SQLITE_ROW && count <= kRange)
            std::memcpy(buffer.data() + size_t(count++) * kRecordLength, sqlite3_column_blob(q, 0), kRecordLength);
        sqlite3_reset(q);
        if (count != kRange)
            state.SkipWithError("sqlite range failed");
        benchmark::DoNotOptimize(buffer.data());
    }
    sqlite3_finalize(q);
    state.SetItemsProcessed(state.iterations() * kRange);
}

BENCHMARK(BM_EngineExactKey);
BENCHMARK(BM_SqliteExactKey);
BENCHMARK(BM_EngineRange1000);
BENCHMARK(BM_SqliteRange1000);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    kaldor::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    // The names must match the registered benchmark functions, so renaming one means changing its
    // string here too.
    reporter.printRatio("exact-key look-up", "BM_EngineExactKey", "BM_SqliteExactKey", 0.5);
    reporter.printRatio("1,000-record range", "BM_EngineRange1000", "BM_SqliteRange1000", 0.4);
    benchmark::Shutdown();
    return 0;
}
