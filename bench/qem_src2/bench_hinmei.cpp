// Part names over a part-name file of 20,000 codes: QEM_GetHinmei answered
// by the cache and read from the file, and the word search of
// QEM_HinmeiCDKensaku2 beside grep -F over the same names decoded into a
// text file, with the ratio of the two.
#include "CatWriter.h"
#include "QemLookup.h"
#include "qem_src0.h"
#include "qem_src2.h"

#include <Codec.h>
#include <Paths.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

// Every code gets one record, one cache look-up and one line of the text file, so this number sets
// the size of both search inputs and the item counts of the word search and grep runs.
constexpr int kCodes = 20000;

// Words that the names are made of; the searched word is in about one name
// in six.
const char* const kWords[] = {"ボルト", "ナット", "ワッシャ", "ガスケット", "フランジ", "ブラケット",
                              "カバー", "ホース", "クランプ", "パイプ", "シール", "ベアリング",
                              "スプリング", "ブッシュ", "プレート", "ピン", "リテーナ", "キャップ"};
// The word is one of kWords, so it occurs in the names, and it holds no digit or Latin letter, so
// grep cannot match it in the code that starts each line of the text file.
const QString kSearchWord = QString::fromUtf8("ガスケット");

// Builds the data folder under a temporary drive C and writes the same names twice: as a keyed
// table for the library and as plain text for grep. The constructor returns early when a step it
// checks fails.
struct Installation {
    QTemporaryDir tmp;
    QString decodedFile;
    QStringList codes;
    // Set as the constructor's last step, so an early return leaves it false and the benchmarks
    // skip with an error instead of timing failed look-ups.
    bool ok = false;

    Installation()
    {
        const QString root = tmp.path() + QStringLiteral("/C");
        const QString dovo = root + QStringLiteral("/kaldor/dovo");
        const QString data = root + QStringLiteral("/kaldor/qemdata/EU");
        QDir().mkpath(dovo);
        QDir().mkpath(data + QStringLiteral("/A1"));
        // The table is emptied first, so that C: is the only drive mapped and it leads into the
        // temporary folder.
        kaldor::DriveTable::instance().clear();
        kaldor::DriveTable::instance().set(QLatin1Char('C'), root);
        QDir::setCurrent(dovo);
        QFile ini(dovo + QStringLiteral("/DOZIRO.INI"));
        if (!ini.open(QIODevice::WriteOnly))
            return;
        ini.write("[ENVSET]\r\nSystemENV=1\r\nCDAreaVer=1\r\nDataLANG=02\r\nScreenLANG=02\r\n"
                  "[DatasetSA01]\r\nA1=,C,HD,20240101\r\n");
        ini.close();
        // Opening for writing is enough to create the empty file; the temporary QFile closes it at
        // the end of the statement.
        QFile(data + QStringLiteral("/A1/cdinfo.ini")).open(QIODevice::WriteOnly);

        QList<QByteArray> records;
        QByteArray decoded;
        const int words = int(sizeof kWords / sizeof kWords[0]);
        for (int i = 0; i < kCodes; ++i) {
            // Zero padding makes each code exactly six characters, the key length of the table,
            // and keeps the records in ascending key order: 42 gives A00042.
            const QString code = QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0'));
            // The first word changes with each code, the second after every 18, and the number
            // runs from 0 to 16. For i = 20 these are word 2, word 1 and M3. Names recur over the
            // 20,000 codes, but codes do not.
            QString name = QString::fromUtf8(kWords[i % words]) + QChar(0x3000)
                           + QString::fromUtf8(kWords[(i / words) % words]) + QStringLiteral(" M%1").arg(i % 17);
            codes << code;
            // The code fills bytes 0 to 5 and the name the 60 bytes after it, which add up to the
            // 66 of the record length below.
            records << kaldor::catw::RecordBuilder(66).put(0, code.toLatin1()).put(6, kaldor::encodeFixed(name, 60)).bytes();
            // One line per code, so that grep's count of matching lines is a count of names.
            decoded += code.toUtf8() + ' ' + name.toUtf8() + '\n';
        }
        kaldor::catw::Layout layout;
        layout.recordLength = 66;
        layout.keyLength = 6;
        QString error;
        if (!kaldor::catw::writeTable(kaldor::catw::Form::Dbl, data + QStringLiteral("/HINMEI02.DAT"),
                                      data + QStringLiteral("/HINMEI02.IA"), records, layout, {}, &error)) {
            std::fprintf(stderr, "cannot write the part-name file: %s\n", qPrintable(error));
            return;
        }
        decodedFile = tmp.path() + QStringLiteral("/names.txt");
        QFile text(decodedFile);
        if (!text.open(QIODevice::WriteOnly))
            return;
        text.write(decoded);
        ok = true;
    }
};

Installation& installation()
{
    // Built by the first benchmark that asks and kept until the process ends. Each benchmark
    // fetches it before its timed loop, so writing the files is not measured.
    static Installation* i = new Installation;
    return *i;
}

void BM_GetHinmeiCached(benchmark::State& state)
{
    Installation& inst = installation();
    if (!inst.ok) {
        state.SkipWithError("no installation");
        return;
    }
    // The cache is emptied and then every code is asked for once, so the timed loop only repeats
    // earlier look-ups.
    QEM_GetHinmeiClear();
    QString name;
    for (const QString& c : inst.codes)
        QEM_GetHinmei(c, name);
    int i = 0;
    for (auto _ : state) {
        QEM_GetHinmei(inst.codes[i], name);
        benchmark::DoNotOptimize(name);
        // 7919 shares no factor with 20,000, so the walk reaches every code before one comes
        // again, and neighbouring look-ups lie far apart: 0, 7919, 15838, 3757.
        i = (i + 7919) % kCodes;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetHinmeiCached);

void BM_GetHinmeiCold(benchmark::State& state)
{
    Installation& inst = installation();
    if (!inst.ok) {
        state.SkipWithError("no installation");
        return;
    }
    QString name;
    int i = 0;
    for (auto _ : state) {
        // Clearing inside the loop keeps an earlier answer from being reused; its own cost is part
        // of the measured time.
        QEM_GetHinmeiClear();
        QEM_GetHinmei(inst.codes[i], name);
        benchmark::DoNotOptimize(name);
        i = (i + 7919) % kCodes;
    }
    QEM_AllCloseHandle();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetHinmeiCold);

int searchOnce()
{
    QStringList codes, names;
    QEM_HinmeiCDKensaku2(QString(), kSearchWord, codes, names);
    return codes.size();
}

// Starts a new grep process for each call, so process start-up counts in its time. With -c only
// the number is printed, and a name holding the word twice counts once. If grep cannot be started,
// the output is empty and the result is 0.
int grepOnce(const QString& grep, const QString& file)
{
    QProcess p;
    p.start(grep, {QStringLiteral("-F"), QStringLiteral("-c"), QStringLiteral("--"), kSearchWord, file});
    // -1 waits without a time limit, so the output is complete when it is read.
    p.waitForFinished(-1);
    return p.readAllStandardOutput().trimmed().toInt();
}

void BM_WordSearch(benchmark::State& state)
{
    Installation& inst = installation();
    if (!inst.ok) {
        state.SkipWithError("no installation");
        return;
    }
    int found = 0;
    for (auto _ : state)
        found = searchOnce();
    state.counters["found"] = found;
    state.SetItemsProcessed(state.iterations() * kCodes);
}
BENCHMARK(BM_WordSearch)->Unit(benchmark::kMillisecond);

void BM_GrepReference(benchmark::State& state)
{
    Installation& inst = installation();
    const QString grep = QStandardPaths::findExecutable(QStringLiteral("grep"));
    if (!inst.ok || grep.isEmpty()) {
        state.SkipWithError("no installation or no grep");
        return;
    }
    int found = 0;
    for (auto _ : state)
        found = grepOnce(grep, inst.decodedFile);
    state.counters["found"] = found;
    state.SetItemsProcessed(state.iterations() * kCodes);
}
BENCHMARK(BM_GrepReference)->Unit(benchmark::kMillisecond);

// Both on the same names in one run: the ratio of the word search's time to
// grep's (below 1: the search is the faster).
void BM_WordSearchVsGrep(benchmark::State& state)
{
    Installation& inst = installation();
    const QString grep = QStandardPaths::findExecutable(QStringLiteral("grep"));
    if (!inst.ok || grep.isEmpty()) {
        state.SkipWithError("no installation or no grep");
        return;
    }
    using Clock = std::chrono::steady_clock;
    double ours = 0, theirs = 0;
    int ourCount = 0, grepCount = 0;
    // The benchmark's own time covers both searches together; the clock readings split it into the
    // two sums.
    for (auto _ : state) {
        const auto t0 = Clock::now();
        ourCount = searchOnce();
        const auto t1 = Clock::now();
        grepCount = grepOnce(grep, inst.decodedFile);
        const auto t2 = Clock::now();
        ours += std::chrono::duration<double, std::milli>(t1 - t0).count();
        theirs += std::chrono::duration<double, std::milli>(t2 - t1).count();
    }
    // A ratio means something only if both found the same names, so differing counts from the last
    // pass turn the run into an error.
    if (ourCount != grepCount)
        state.SkipWithError("the search and grep found different numbers of names");
    const double n = double(state.iterations());
    state.counters["search_ms"] = ours / n;
    state.counters["grep_ms"] = theirs / n;
    // Both sums cover the same passes, so they can be divided directly: 30 ms against 60 ms gives
    // 0.5.
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}
BENCHMARK(BM_WordSearchVsGrep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The cached look-ups and word searches leave their handles to this call; only the cold
    // benchmark closes them itself.
    QEM_AllCloseHandle();
    return 0;
}
