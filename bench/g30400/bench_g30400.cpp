// From F10 on the picture index to the first painted exploded diagram, on
// the demonstration catalogue: the picture index's hand-over (catalogue,
// vehicle and three figures) is put into the common data as its F10 does,
// the diagram screen is built afresh through the screen pool, and the time
// runs until the canvas has loaded and painted the first figure.
//
//   Vector: catalogue 1201A1 (BVG pictures of the picture archive);
//   Raster: catalogue 5501E1 (IOCA pictures expanded into bitmaps).
#include <benchmark/benchmark.h>

#include "DemoScreens.h"

#include "CommonData.h"
#include "G30400Ctrl.h"
#include "KmainScreens.h"
#include "PelApplication.h"
#include "SVGCanvas.h"
#include "SVGWidget.h"
#include "WindowBase.h"
#include "WindowBaseController.h"
#include "qemtoolkit.h"

#include <QApplication>
#include <QElapsedTimer>

namespace {

void handOver(bool raster)
{
    CommonData* d = CommonData::instance();
    d->clear();
    d->catalogCodeList = QStringList{raster ? QStringLiteral("5501E1") : QStringLiteral("1201A1")};
    d->cdNumberList = QStringList{QStringLiteral("A1")};
    d->productionDateList = QStringList{QStringLiteral("202301")};
    if (raster) {
        d->figureNoList = {QStringLiteral("1201"), QStringLiteral("1302")};
        d->figureKeyList = {QStringLiteral("1201A01"), QStringLiteral("1302A01")};
    } else {
        d->figureNoList = {QStringLiteral("0101"), QStringLiteral("0201"), QStringLiteral("0301")};
        d->figureKeyList = {QStringLiteral("0101A01"), QStringLiteral("0201A01"), QStringLiteral("0301A01")};
    }
    d->figureNameList = QStringList();
}

void firstPaintedDiagram(benchmark::State& state, bool raster)
{
    DemoScreens demo(raster ? DemoScreens::Area::EU : DemoScreens::Area::JP, QStringLiteral(KALDOR_DEMO_DIR),
                     QStringLiteral(KALDOR_PROGRAM_DIR));
    if (!demo.ok || !demo.start()) {
        state.SkipWithError("the demonstration catalogue does not start");
        return;
    }
    WindowBaseController* menu = demo.controller(QStringLiteral("G10100"));
    for (auto _ : state) {
        handOver(raster);
        openKmainScreen(menu, QStringLiteral("G30400"), 1, 0);
        auto* ctrl = qobject_cast<G30400Ctrl*>(demo.controller(QStringLiteral("G30400")));
        SVGWidget* view = ctrl ? ctrl->illustrationView() : nullptr;
        QElapsedTimer limit;
        limit.start();
        while (view && view->canvas() && (view->canvas()->fileName().isEmpty() || !view->canvas()->isPainted())
               && limit.elapsed() < 10000)
            QCoreApplication::processEvents();
        if (!view || view->canvas()->fileName().isEmpty()) {
            state.SkipWithError("no diagram painted");
            break;
        }
        state.PauseTiming();
        menu->gotoStartScreen();
        menu->deleteScreen(QStringLiteral("G30400"));
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_VectorDiagram(benchmark::State& state) { firstPaintedDiagram(state, false); }
void BM_RasterDiagram(benchmark::State& state) { firstPaintedDiagram(state, true); }

BENCHMARK(BM_VectorDiagram)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RasterDiagram)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PelApplication app(argc, argv);
    ZRInitialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
