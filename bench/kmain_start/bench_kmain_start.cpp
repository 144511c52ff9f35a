// kmain started as a process on the demonstration catalogue, from the start
// to its first painted business menu G10100, against a bare Qt Widgets
// window started the same way. Both report their first paint on standard
// error and end; the time is taken to that line. The programs start in
// turns, so that a drift of the machine's speed weighs on all alike, and
// the ratio printed is that of their median times.
//
// Three ways of starting are measured:
//   display   on an X display, as a clerk starts kmain (and as scripts/run.sh
//             does): the one DISPLAY names, or else an Xvfb of the
//             benchmark's own; skipped where neither is at hand. An X server
//             that has no client left resets itself, and a program that
//             connects meanwhile waits for the reset: on the benchmark's own
//             Xvfb every start pays that wait (both programs alike);
//   kept      on an Xvfb of the benchmark's own that never resets
//             (-noreset), as on a desktop whose window manager and panels
//             keep the server up: the display's start without that wait;
//   offscreen Qt's offscreen platform, which leaves out the display's own
//             start and so weighs the programs' own work more.
// A third program, the bare window drawing one line of Japanese text, shows
// the least any program that shows Japanese pays at its start; its ratio to
// the bare window is printed as well.
//
//   bench_kmain_start [--benchmark_...]
#include <benchmark/benchmark.h>

#include "XvfbServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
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

// The X display of a display measurement: DISPLAY, or an Xvfb started here.
struct XDisplay {
    std::unique_ptr<XvfbServer> server;
    QString name;
    QString why;   // why there is none
    // kept: an Xvfb of its own that never resets, whatever DISPLAY names.
    explicit XDisplay(bool kept)
    {
        if (!kept)
            name = qEnvironmentVariable("DISPLAY");
        if (!name.isEmpty())
            return;
        server = std::make_unique<XvfbServer>(QStringLiteral("1280x1024x24"),
                                              kept ? QStringList{QStringLiteral("-noreset")} : QStringList{});
        name = server->display;
        why = kept ? server->why : QStringLiteral("no DISPLAY, and ") + server->why;
    }
};

enum Way { Display, Offscreen, Kept };

XDisplay* g_displays[2] = {};   // ended with the benchmark

XDisplay& xDisplay(Way way)
{
    XDisplay*& d = g_displays[way == Kept ? 1 : 0];
    if (!d)
        d = new XDisplay(way == Kept);
    return *d;
}

// Starts the program and waits for its "first paint"; the milliseconds, or
// a negative value when it did not come.
double firstPaint(Way way, const QString& program, const QStringList& arguments = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (way != Offscreen) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), xDisplay(way).name);
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    env.insert(QStringLiteral("KALDOR_FIRST_PAINT_EXIT"), QStringLiteral("1"));
    env.insert(QStringLiteral("KALDOR_AUTO_ANSWER"), QStringLiteral("ok"));
    env.insert(QStringLiteral("KALDOR_DRIVES"), QStringLiteral("C=") + tree().root);
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(tree().dovo);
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

Samples& samples(Way way)
{
    static Samples s[3];
    return s[way];
}

const char* label(Way way)
{
    return way == Display ? "display" : way == Kept ? "kept" : "offscreen";
}

// Each iteration starts kmain, the bare window and the bare window with its
// Japanese line, in an order that turns from one iteration to the next: a
// start waits on a display that has just reset for a time that depends on
// the program before it, so each program follows each of the others as often.
// An iteration's time is that of kmain and the bare window.
void BM_FirstPaintInTurns(benchmark::State& state)
{
    const Way way = Way(state.range(0));
    state.SetLabel(label(way));
    if (!tree().ok) {
        state.SkipWithError("no installation tree");
        return;
    }
    if (way != Offscreen && xDisplay(way).name.isEmpty()) {
        state.SkipWithError(xDisplay(way).why.toStdString().c_str());
        return;
    }
    const QString kmain = tree().dovo + QStringLiteral("/kmain");
    const QString bareWindow = QStringLiteral(BARE_WINDOW_PATH);
    Samples& s = samples(way);
    int turn = 0;
    for (auto _ : state) {
        // The six orders of the three starts, one after the other.
        static const int orders[6][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}, {0, 2, 1}, {2, 1, 0}, {1, 0, 2}};
        double times[3] = {-1, -1, -1};
        bool failed = false;
        for (int which : orders[turn++ % 6]) {
            times[which] = which == 0   ? firstPaint(way, kmain)
                           : which == 1 ? firstPaint(way, bareWindow)
                                        : firstPaint(way, bareWindow, {QStringLiteral("--japanese-line")});
            if (times[which] < 0) {
                failed = true;
                break;
            }
        }
        const double k = times[0], bare = times[1], line = times[2];
        if (failed) {
            state.SkipWithError("no first paint reported");
            break;
        }
        s.kmain.push_back(k);
        s.bare.push_back(bare);
        s.japaneseLine.push_back(line);
        state.SetIterationTime((k + bare) / 1000.0);
    }
    state.counters["kmain_ms"] = median(s.kmain);
    state.counters["bare_ms"] = median(s.bare);
    state.counters["japanese_line_ms"] = median(s.japaneseLine);
}

BENCHMARK(BM_FirstPaintInTurns)
    ->Arg(Display)
    ->Arg(Kept)
    ->Arg(Offscreen)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(24);   // each of the six orders four times

void report(Way way)
{
    const Samples& s = samples(way);
    const double kmain = median(s.kmain), bare = median(s.bare), line = median(s.japaneseLine);
    if (kmain <= 0 || bare <= 0)
        return;
    const char* name = way == Display ? "on an X display"
                       : way == Kept  ? "on an X display that does not reset (as a desktop's)"
                                      : "offscreen";
    std::printf("start to first paint, %s: kmain / bare window = %.2f (medians of %zu starts each, in turning order: "
                "%.1f ms, %.1f ms), goal on an X display: at most 1.25\n",
                name, kmain / bare, s.kmain.size(), kmain, bare);
    if (line > 0)
        std::printf("  the bare window drawing one line of Japanese text / bare window = %.2f (%.1f ms): "
                    "the least any program that shows Japanese pays\n",
                    line / bare, line);
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::printf("\n");
    report(Display);
    report(Kept);
    report(Offscreen);
    delete g_displays[0];
    delete g_displays[1];
    benchmark::Shutdown();
    return 0;
}
