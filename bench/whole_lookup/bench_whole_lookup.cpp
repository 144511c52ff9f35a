// The whole look-up of a counter clerk, in kmain's own screens in this
// process (offscreen), on the demonstration catalogue and on its large form:
// the frame number KA10 1004567 typed into the vehicle input G30100 and
// searched, F10 to the search route, F6 to the picture index, figure 0101
// and F10 to the exploded diagram, F7 and two parts picked, F10 to the
// result list (conditions on), both rows picked and F1: the print file
// ../TEMP/G50100.PRN written and the print program started (a stand-in that
// records its arguments). Each iteration walks from the vehicle input,
// opened from the business menu outside the time, and checks its answers
// (the rows of the result list and the print file).
//
// The input grab that holds the keyboard and mouse for 200 ms after every
// screen change is released as soon as the change has ended: the time is
// the screens' own work. Counters give the time of each step. The vector
// toolkit is initialised first, as kmain does at its start, so that the
// exploded diagram is drawn; a diagram that does not show fails the walk.
//
// The large form is written by the catalogue writer on request:
//   mkdir -p /tmp/kaldor-large && cp -r build/democat/raster build/democat/bvg /tmp/kaldor-large/
//   build/tools/democat/democat --large /tmp/kaldor-large
//   build/bench/bench_whole_lookup /tmp/kaldor-large [--benchmark_...]
// (or KALDOR_LARGE_DEMO_DIR=/tmp/kaldor-large). Prints the ratio large/small
// of the whole walk and of its picture-index step.
#include <benchmark/benchmark.h>

#include "DemoScreens.h"

#include "ButtonBar.h"
#include "CellEmokuji.h"
#include "DiagramCanvas.h"
#include "EmokujiTable.h"
#include "KeyGrabberWidget.h"
#include "InputGrab.h"
#include "PelApplication.h"
#include "PooledWindowFactory.h"
#include "SpecialTableHandler.h"
#include "Table2.h"
#include "WindowBase.h"
#include "WindowBaseController.h"
#include "AppController.h"
#include "qemtoolkit.h"

#include "CommonData.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

QString g_large;

bool until(const std::function<bool()>& done, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// The events of the change processed, and the grab given back at once.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (InputGrab::isActive())
        if (KeyGrabberWidget* g = KeyGrabberWidget::instance())
            g->timeout();
}

class Walk {
public:
    explicit Walk(const QString& folder)
        : demo(DemoScreens::Area::JP, folder, QStringLiteral(KALDOR_PROGRAM_DIR))
    {
        ok = demo.ok;
        // The print program: a stand-in that records its arguments and ends.
        const QString prn = demo.dovo() + QStringLiteral("/qem_prn");
        ok = ok && QFile::copy(QStringLiteral(KALDOR_PROGRAM_DIR "/wexmain"), prn);
        QFile::setPermissions(prn, QFile::permissions(QStringLiteral(KALDOR_PROGRAM_DIR "/wexmain")));
        ok = ok && demo.start() != nullptr;
        // The screen texts beyond the start screen's, as kmain loads them.
        QCoreApplication::postEvent(qApp, new QEvent(PelApplication::DeferredLoadEvent));
        QCoreApplication::sendPostedEvents(qApp, PelApplication::DeferredLoadEvent);
        settle();
    }

    WindowBaseController* ctrl(const char* id) const { return demo.controller(QLatin1String(id)); }
    bool at(const char* id) const { return demo.app()->pool()->getLastHistoryName() == QLatin1String(id); }
    bool press(const char* id, int k)
    {
        WindowBaseController* c = ctrl(id);
        QPushButton* b = c ? c->getButtonBar()->getButton(k) : nullptr;
        if (!b || !b->isEnabled())
            return fail(QStringLiteral("%1 F%2 not there").arg(QLatin1String(id)).arg(k));
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
        return true;
    }
    bool reach(const char* id)
    {
        if (!until([&] { return at(id); }))
            return fail(QStringLiteral("%1 not reached").arg(QLatin1String(id)));
        settle();
        return true;
    }
    void click(QWidget* w)
    {
        QTest::mouseClick(w, Qt::LeftButton);
        settle();
    }
    void clickCell(Table2* t, int row, int col)
    {
        t->scrollTo(t->model()->index(row, col));
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier,
                          t->visualRect(t->model()->index(row, col)).center());
        settle();
    }
    static int row(Table2* t, int col, const QString& text, bool prefix)
    {
        for (int r = 0; r < t->numRows(); ++r)
            if (prefix ? t->text(r, col).startsWith(text) : t->text(r, col) == text)
                return r;
        return -1;
    }
    bool fail(const QString& why)
    {
        error = why;
        return false;
    }

    // Outside the time: back to the business menu with the walk's screens
    // gone, F2 to a fresh vehicle input.
    bool toVehicleInput()
    {
        WindowBaseController* menu = ctrl("G10100");
        if (!menu)
            return fail(QStringLiteral("no business menu"));
        menu->gotoStartScreen();
        settle();
        for (const char* id : {"G50100", "G30400", "G30300", "G30200", "G30100"})
            if (ctrl(id))
                menu->deleteScreen(QLatin1String(id));
        settle();
        QFile::remove(demo.path(QStringLiteral("../TEMP/G50100.PRN")));
        return press("G10100", 2) && reach("G30100");
    }

    // The timed walk; each step's time is added to steps[name].
    bool walk(std::map<std::string, double>& steps)
    {
        QElapsedTimer t;
        t.start();
        auto step = [&](const char* name) {
            steps[name] += double(t.nsecsElapsed()) / 1e6;
            t.restart();
        };
        WindowBaseController* input = ctrl("G30100");
        auto* model = input->form()->findChild<QLineEdit*>(QStringLiteral("IN001"));
        auto* serial = input->form()->findChild<QLineEdit*>(QStringLiteral("IN002"));
        auto* search = input->form()->findChild<QPushButton*>(QStringLiteral("BT001"));
        if (!model || !serial || !search)
            return fail(QStringLiteral("no frame-number inputs"));
        model->setText(QStringLiteral("KA10"));
        serial->setText(QStringLiteral("1004567"));
        click(search);
        step("frame");
        if (!press("G30100", 10) || !reach("G30200"))
            return false;
        step("route");
        if (!press("G30200", 6) || !reach("G30300"))
            return false;
        step("index");

        QWidget* tab = ctrl("G30300")->form()->findChild<QWidget*>(QStringLiteral("groupBox0"));
        EmokujiTable* pictures = tab ? tab->findChild<EmokujiTable*>() : nullptr;
        CellEmokuji* cell = nullptr;
        for (int i = 0; pictures && i < EmokujiTable::cellCount && !cell; ++i)
            if (CellEmokuji* c = pictures->getCell(i); c && c->isVisible() && c->figNo() == QLatin1String("0101"))
                cell = c;
        if (!cell)
            return fail(QStringLiteral("figure 0101 not in the picture index"));
        click(cell);
        if (!press("G30300", 10) || !reach("G30400"))
            return false;
        bool drawn = false;
        for (const DiagramCanvas* c : ctrl("G30400")->form()->findChildren<DiagramCanvas*>())
            drawn = drawn || (c->isVisible() && c->showsPicture());
        if (!drawn)
            return fail(QStringLiteral("the exploded diagram of figure 0101 does not show"));
        step("diagram");

        if (!press("G30400", 7))
            return false;
        auto* parts = qobject_cast<Table2*>(demo.widget(QStringLiteral("G30400"), "table1"));
        const int gasket = parts ? row(parts, 0, QStringLiteral("11041"), false) : -1;
        const int block = parts ? row(parts, 0, QStringLiteral("11001-54G00"), false) : -1;
        if (gasket < 0 || block < 0)
            return fail(QStringLiteral("the diagram's part list lacks the gasket or the block"));
        clickCell(parts, gasket, 0);
        clickCell(parts, block, 0);
        step("parts");
        if (!press("G30400", 10) || !reach("G50100"))
            return false;
        step("list");

        auto* list = qobject_cast<Table2*>(demo.widget(QStringLiteral("G50100"), "table1"));
        const int gasketRow = list ? row(list, 4, QStringLiteral("11041-54G10"), true) : -1;
        const int blockRow = list ? row(list, 4, QStringLiteral("11001-54G00"), true) : -1;
        if (gasketRow < 0 || blockRow < 0)
            return fail(QStringLiteral("the result list does not show both fitting parts"));
        if (row(list, 4, QStringLiteral("11041-54G11"), true) >= 0)
            return fail(QStringLiteral("the result list shows the later gasket, which does not fit"));
        clickCell(list, gasketRow, 4);
        clickCell(list, blockRow, 4);
        if (!press("G50100", 1))
            return false;
        step("print");
        QFile prn(demo.path(QStringLiteral("../TEMP/G50100.PRN")));
        if (!prn.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("no print file"));
        const QByteArray bytes = prn.readAll();
        if (!bytes.contains("11041-54G10") || !bytes.contains("11001-54G00"))
            return fail(QStringLiteral("the print file lacks the picked parts"));
        return true;
    }

    DemoScreens demo;
    bool ok = false;
    QString error;
};

// One installation at a time (each sets the process's drive table and
// program folder), kept while the benchmark runs for the same catalogue.
std::unique_ptr<Walk> g_walk;
bool g_walkLarge = false;

Walk* walkFor(bool large, QString* error)
{
    if (g_walk && g_walkLarge == large)
        return g_walk.get();
    g_walk.reset();
    g_walk = std::make_unique<Walk>(large ? g_large : QStringLiteral(KALDOR_DEMO_DIR));
    g_walkLarge = large;
    std::map<std::string, double> steps;
    // One walk before the time: the screens' first construction.
    if (!g_walk->ok || !g_walk->toVehicleInput() || !g_walk->walk(steps)) {
        *error = g_walk->ok ? g_walk->error : QStringLiteral("the catalogue does not start");
        g_walk.reset();
        return nullptr;
    }
    return g_walk.get();
}

void wholeLookUp(benchmark::State& state, bool large)
{
    if (large && g_large.isEmpty()) {
        state.SkipWithError("no large catalogue: give its folder (democat --large DIR) as the first argument");
        return;
    }
    QString error;
    Walk* w = walkFor(large, &error);
    if (!w) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    std::map<std::string, double> steps;
    for (auto _ : state) {
        state.PauseTiming();
        const bool ready = w->toVehicleInput();
        state.ResumeTiming();
        if (!ready || !w->walk(steps)) {
            state.SkipWithError(w->error.toStdString().c_str());
            break;
        }
    }
    for (const auto& s : steps)
        state.counters[s.first] = benchmark::Counter(s.second / double(state.iterations()));
}

void BM_WholeLookUpSmall(benchmark::State& state) { wholeLookUp(state, false); }
void BM_WholeLookUpLarge(benchmark::State& state) { wholeLookUp(state, true); }

BENCHMARK(BM_WholeLookUpSmall)->Unit(benchmark::kMillisecond)->MinTime(3);
BENCHMARK(BM_WholeLookUpLarge)->Unit(benchmark::kMillisecond)->MinTime(3);

// Keeps the time of each run and of its picture-index step (of a repeated
// run, the medians, which are reported after the repetitions).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (!r.error_occurred
                && ((r.run_type == Run::RT_Iteration && r.iterations > 0)
                    || (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median"))) {
                times[r.run_name.function_name] = r.GetAdjustedRealTime();
                const auto index = r.counters.find("index");
                if (index != r.counters.end())
                    indexSteps[r.run_name.function_name] = index->second.value;
            }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    std::map<std::string, double> indexSteps;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    g_large = qEnvironmentVariable("KALDOR_LARGE_DEMO_DIR");
    if (argc > 1 && argv[1][0] != '-') {
        g_large = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
        for (int i = 1; i + 1 < argc; ++i)
            argv[i] = argv[i + 1];
        --argc;
    }
    PelApplication app(argc, argv);
    // kmain initialises the vector toolkit shortly after its start.
    ZRInitialize();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    g_walk.reset();   // before the application
    const auto s = reporter.times.find("BM_WholeLookUpSmall");
    const auto l = reporter.times.find("BM_WholeLookUpLarge");
    if (s != reporter.times.end() && l != reporter.times.end() && s->second > 0)
        std::printf("\nwhole look-up: large / small = %.2f (%.3f ms, %.3f ms), goal: at most 1.20\n",
                    l->second / s->second, l->second, s->second);
    const auto si = reporter.indexSteps.find("BM_WholeLookUpSmall");
    const auto li = reporter.indexSteps.find("BM_WholeLookUpLarge");
    if (si != reporter.indexSteps.end() && li != reporter.indexSteps.end() && si->second > 0)
        std::printf("picture index step: large / small = %.2f (%.3f ms, %.3f ms), goal: at most 1.20\n",
                    li->second / si->second, li->second, si->second);
    benchmark::Shutdown();
    return 0;
}
