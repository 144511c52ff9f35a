// The toolkit against QtSvg on the same drawings: a demonstration exploded
// diagram and a large sheet of parts (thousands of paths and texts), each
// loaded and painted once into an 800 x 600 window. The SVG is written from
// the BVG file by the test-only writer, so that both draw the same geometry.
// The ratio toolkit / QtSvg is printed at the end with both times (below 1:
// the toolkit is faster; the goal is at most 0.5 on every sheet, the far one
// included), each time the median of five repetitions. A point search on the
// large sheet should take 2 microseconds at most (the grid of the view finds
// the candidates, the hit test of each stays exact).
#include "BvgDemo.h"
#include "BvgSvg.h"
#include "BvgWriter.h"
#include "qemtoolkit.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const QSize kWindow(800, 600);

struct Sample {
    std::string name;
    QByteArray bvg;
    QByteArray svg;
    QByteArray path;    // the BVG file
};

std::vector<Sample>& samples()
{
    static std::vector<Sample> s;
    return s;
}

// A sheet of parts: every part a selectable-path layer with a shape and a
// selectable-text layer with its number and leader line.
QByteArray largeSheet(int columns, int rows)
{
    bvg::Writer w;
    const float width = 40.0f * columns, height = 30.0f * rows;
    w.header(width, height, 0, 0, width, height);
    w.layer(bvg::LayerKind::Normal, "frame");
    w.path().style("fill:none;stroke:#808080;stroke-width:1");
    w.pathData('M', {2, 2}).pathData('H', {width - 2}).pathData('V', {height - 2}).pathData('H', {2}).pathData('Z');
    w.endData().endLayer();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const float x = 40.0f * c, y = 30.0f * r;
            const QByteArray id = QByteArray::number(10000 + r * columns + c) + "G00";
            w.layer(bvg::LayerKind::SelectablePath, id);
            w.path().style(c % 2 ? "fill:#d8d8d8;stroke:#202020;stroke-width:1.2" : "fill:#f0e0a0;stroke:#202020");
            if (c % 3 == 0) {
                w.pathData('M', {x + 6, y + 14});
                w.arcs('A', {{6, 6, 0, true, true, x + 18, y + 14}, {6, 6, 0, true, true, x + 6, y + 14}});
            } else {
                w.pathData('M', {x + 6, y + 8}).pathData('h', {14}).pathData('v', {10}).pathData('h', {-14});
                w.pathData('Z');
            }
            w.endData().endLayer();
            w.layer(bvg::LayerKind::SelectableText, id);
            w.text().style("fill:#000000;font-size:5pt").textAt(QString::fromLatin1(id), x + 20, y + 26).endData();
            w.path().style("fill:none;stroke:#404040;stroke-width:0.6");
            w.pathData('M', {x + 19, y + 24}).pathData('L', {x + 14, y + 18}).endData();
            w.endLayer();
        }
    }
    w.end();
    return w.data();
}

void prepare(const QString& folder)
{
    const auto add = [&](const std::string& name, const QByteArray& bvg) {
        Sample s;
        s.name = name;
        s.bvg = bvg;
        s.svg = bvg::bvgToSvg(bvg);
        const QString file = QDir(folder).filePath(QString::fromStdString(name) + ".bvg");
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(bvg);
        out.close();
        s.path = QFile::encodeName(file);
        std::printf("%s: %lld BVG bytes, %lld SVG bytes\n", name.c_str(), (long long)bvg.size(),
                    (long long)s.svg.size());
        samples().push_back(s);
    };
    add("demo", bvg::explodedDiagram(bvg::demoFigures()[0]));
    add("large", largeSheet(50, 40));   // 2,000 parts: 4,000 paths, 2,000 texts
    // The demonstration drawing with a view box 16 times as wide as high:
    // its hit regions must not cost more than the drawing's own.
    add("wide", bvg::wideViewBoxDiagram());
    // A part whose outline runs on a slant far out of a wide view box.
    add("far", bvg::farOutlineDiagram());
}

// Loaded and painted; with search also searched once at the window's
// centre (the first search builds the hit regions).
void benchToolkit(benchmark::State& state, const Sample* s, bool search)
{
    QWidget window;
    window.resize(kWindow);
    QImage image(kWindow, QImage::Format_RGB32);
    ZRViewServiceOptions options{};
    options.size = sizeof options;
    for (auto _ : state) {
        ZRModelHandle model = ZRLoadBVGFile(s->path.constData());
        ZRViewServiceHandle view = ZRCreateViewService(&window, model, &options);
        QPainter painter(&image);
        if (!model || !view || ZRUpdateView(view, &painter) != 0) {
            state.SkipWithError("the toolkit failed");
            break;
        }
        painter.end();
        if (search) {
            std::int32_t point[2] = {kWindow.width() / 2, kWindow.height() / 2};
            ZRSearchCriteria criteria{sizeof(ZRSearchCriteria), ZR_SEARCH_POINT, point};
            std::uint32_t count = 0;
            ZRElementHandle* handles = nullptr;
            ZRSearchElements(view, &criteria, &count, &handles);
            if (count) {
                ZRRemoveElementHandle(view, count, handles);
                ZRFreeMemory(handles);
            }
        }
        ZRRemoveViewService(view);
        ZRRemoveModelHandle(model);
    }
}

void benchQtSvg(benchmark::State& state, const Sample* s)
{
    QImage image(kWindow, QImage::Format_RGB32);
    for (auto _ : state) {
        QSvgRenderer renderer(s->svg);
        if (!renderer.isValid()) {
            state.SkipWithError("QtSvg failed");
            break;
        }
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.setAspectRatioMode(Qt::KeepAspectRatio);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(kWindow)));
    }
}

void benchPointSearch(benchmark::State& state, const Sample* s)
{
    QWidget window;
    window.resize(kWindow);
    QImage image(kWindow, QImage::Format_RGB32);
    ZRViewServiceOptions options{};
    options.size = sizeof options;
    ZRModelHandle model = ZRLoadBVGFile(s->path.constData());
    ZRViewServiceHandle view = ZRCreateViewService(&window, model, &options);
    {
        QPainter painter(&image);
        ZRUpdateView(view, &painter);
    }
    std::int32_t point[2] = {0, 0};
    ZRSearchCriteria criteria{sizeof(ZRSearchCriteria), ZR_SEARCH_POINT, point};
    int i = 0;
    std::int64_t found = 0;
    for (auto _ : state) {
        point[0] = (i * 37) % kWindow.width();
        point[1] = (i * 53) % kWindow.height();
        ++i;
        std::uint32_t count = 0;
        ZRElementHandle* handles = nullptr;
        ZRSearchElements(view, &criteria, &count, &handles);
        if (count) {
            found += count;
            ZRRemoveElementHandle(view, count, handles);
            ZRFreeMemory(handles);
        }
    }
    state.counters["found"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
    ZRRemoveViewService(view);
    ZRRemoveModelHandle(model);
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Each run is repeated and counts with its median, unless the command
    // line says otherwise: a drawing takes about a millisecond, and a
    // passing disturbance of the machine would move a single run's time.
    std::vector<char*> arguments(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=5";
    if (std::none_of(argv + 1, argv + argc, [](const char* a) {
            return std::strncmp(a, "--benchmark_repetitions", 23) == 0;
        }))
        arguments.insert(arguments.begin() + 1, repetitions);
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    ZRInitialize();
    QTemporaryDir folder;
    prepare(folder.path());
    // The toolkit looks for its profile in the current folder with each view
    // service, and lists a folder that changed in the last seconds: run, as
    // kmain does, in a folder of the program's own, not in a busy one such
    // as /tmp, whose listing would be timed with the drawing.
    QDir(folder.path()).mkdir(QStringLiteral("program"));
    QDir::setCurrent(folder.filePath(QStringLiteral("program")));
    for (const Sample& s : samples()) {
        benchmark::RegisterBenchmark(("Toolkit/" + s.name).c_str(), benchToolkit, &s, false)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("QtSvg/" + s.name).c_str(), benchQtSvg, &s)->Unit(benchmark::kMillisecond);
    }
    for (const Sample& s : samples())
        benchmark::RegisterBenchmark(("FirstSearch/" + s.name).c_str(), benchToolkit, &s, true)
            ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("PointSearch/large", benchPointSearch, &samples()[1])
        ->Unit(benchmark::kMicrosecond);
    kaldor::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Sample& s : samples())
        reporter.printRatio("load and first paint, " + s.name, "Toolkit/" + s.name, "QtSvg/" + s.name, 0.5);
    const double search = reporter.time("PointSearch/large");
    if (search >= 0)
        std::printf("point search on the large sheet: %.2f us (goal: at most 2 us)\n", search);
    ZRTerminate();
    return 0;
}
