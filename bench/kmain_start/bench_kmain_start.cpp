// kmain started as a process on the demonstration catalogue, from the start
// to its first painted business menu G10100, against a bare Qt Widgets
// window started the same way (offscreen). Both report their first paint on
// standard error and end; the time is taken to that line. Prints the ratio.
//
//   bench_kmain_start [--benchmark_...]
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

namespace {

struct Tree {
    QTemporaryDir tmp;
    QString root, dovo;
    bool ok = false;
    Tree()
    {
        root = tmp.path() + QStringLiteral("/C");
        dovo = root + QStringLiteral("/kaldor/dovo");
        QProcess p;
        p.start(QStringLiteral(KALDOR_SOURCE_DIR "/scripts/install-tree.sh"),
                {QStringLiteral(KALDOR_BUILD_DIR), root});
        ok = p.waitForFinished(120000) && p.exitCode() == 0 && QFile::exists(dovo + QStringLiteral("/kmain"));
        if (!ok)
            std::fprintf(stderr, "cannot lay out the installation tree: %s\n", p.readAllStandardError().constData());
    }
};

Tree& tree()
{
    static Tree* t = new Tree;
    return *t;
}

// Starts the program and waits for its "first paint"; the milliseconds, or
// a negative value when it did not come.
double firstPaint(const QString& program, const QString& folder)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("KALDOR_FIRST_PAINT_EXIT"), QStringLiteral("1"));
    env.insert(QStringLiteral("KALDOR_AUTO_ANSWER"), QStringLiteral("ok"));
    env.insert(QStringLiteral("KALDOR_DRIVES"), QStringLiteral("C=") + tree().root);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    QElapsedTimer clock;
    clock.start();
    p.start(program, {});
    QByteArray seen;
    double ms = -1;
    while (clock.elapsed() < 30000) {
        const bool more = p.waitForReadyRead(100);
        seen += p.readAllStandardError();
        if (seen.contains("first paint")) {
            ms = double(clock.nsecsElapsed()) / 1e6;
            break;
        }
        if (!more && p.state() == QProcess::NotRunning)
            break;
    }
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(5000);
    }
    return ms;
}

void run(benchmark::State& state, const QString& program, const QString& folder)
{
    if (!tree().ok) {
        state.SkipWithError("no installation tree");
        return;
    }
    for (auto _ : state) {
        const double ms = firstPaint(program, folder);
        if (ms < 0) {
            state.SkipWithError("no first paint reported");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}

void BM_KmainFirstPaint(benchmark::State& state)
{
    run(state, tree().dovo + QStringLiteral("/kmain"), tree().dovo);
}

void BM_BareWindowFirstPaint(benchmark::State& state)
{
    run(state, QStringLiteral(BARE_WINDOW_PATH), tree().dovo);
}

BENCHMARK(BM_KmainFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_BareWindowFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    kaldor::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.printRatio("start to first paint", "BM_KmainFirstPaint/iterations:10/manual_time",
                        "BM_BareWindowFirstPaint/iterations:10/manual_time", 2.0);
    benchmark::Shutdown();
    return 0;
}
