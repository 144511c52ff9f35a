// kmain started as a process on the demonstration catalogue, from the start
// to its first painted business menu G10100, against a bare Qt Widgets
// window started the same way (offscreen). Both report their first paint on
// standard error and end; the time is taken to that line. The two programs
// start in turns, so that a drift of the machine's speed weighs on both
// alike, and the ratio printed is that of their median times. A third
// program, the bare window drawing one line of Japanese text, shows the
// least any program that shows Japanese pays at its start; its ratio to the
// bare window is printed as well.
//
//   bench_kmain_start [--benchmark_...]
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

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
double firstPaint(const QString& program, const QString& folder, const QStringList& arguments = {})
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
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer clock;
    clock.start();
    p.start(program, arguments);
    // The line comes on standard error: waiting on the default channel,
    // standard output, would only end at the next time-out or at the
    // program's end, and the time would be that of its end.
    p.setReadChannel(QProcess::StandardError);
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

double median(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Samples {
    std::vector<double> kmain, bare, japaneseLine;
};

Samples& samples()
{
    static Samples s;
    return s;
}

// Each iteration starts kmain, then the bare window, then the bare window
// with its Japanese line; its time is that of the first two.
void BM_FirstPaintInTurns(benchmark::State& state)
{
    if (!tree().ok) {
        state.SkipWithError("no installation tree");
        return;
    }
    Samples& s = samples();
    for (auto _ : state) {
        const double kmain = firstPaint(tree().dovo + QStringLiteral("/kmain"), tree().dovo);
        const double bare = kmain < 0 ? -1 : firstPaint(QStringLiteral(BARE_WINDOW_PATH), tree().dovo);
        const double line = bare < 0 ? -1
                                     : firstPaint(QStringLiteral(BARE_WINDOW_PATH), tree().dovo,
                                                  {QStringLiteral("--japanese-line")});
        if (kmain < 0 || bare < 0 || line < 0) {
            state.SkipWithError("no first paint reported");
            break;
        }
        s.kmain.push_back(kmain);
        s.bare.push_back(bare);
        s.japaneseLine.push_back(line);
        state.SetIterationTime((kmain + bare) / 1000.0);
    }
    state.counters["kmain_ms"] = median(s.kmain);
    state.counters["bare_ms"] = median(s.bare);
    state.counters["japanese_line_ms"] = median(s.japaneseLine);
}

BENCHMARK(BM_FirstPaintInTurns)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    const Samples& s = samples();
    const double kmain = median(s.kmain), bare = median(s.bare);
    if (kmain > 0 && bare > 0)
        std::printf("\nstart to first paint: kmain / bare window = %.2f (medians of %zu starts each, in turns: "
                    "%.1f ms, %.1f ms), goal: at most 2.00\n",
                    kmain / bare, s.kmain.size(), kmain, bare);
    if (const double line = median(s.japaneseLine); line > 0 && bare > 0)
        std::printf("the bare window drawing one line of Japanese text / bare window = %.2f (%.1f ms): "
                    "the least any program that shows Japanese pays\n",
                    line / bare, line);
    benchmark::Shutdown();
    return 0;
}
