// Opening the result list G50100 with 50, 500 and 3,000 rows on the
// demonstration catalogue (the rows of the known pick 11041, 44122, 43511
// repeated with running numbers), against a plain QTableWidget filled with
// the same 11 texts a row and the same row heights. Both run in one program
// so that the ratio can be printed after the runs. Both process the events
// that the fill left behind before the time ends, and both check that every
// row is there.
//
//   ResultList/N: the screen's row display (cells, colours, marks, input
//                 column, abbreviation buttons of the first 30 rows);
//   PlainFill/N:  QTableWidget::setItem of the texts and setRowHeight.
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include "AppController.h"
#include "G50100Ctrl.h"
#include "KmainScreens.h"
#include "PelApplication.h"
#include "PooledWindowFactory.h"
#include "QemLookup.h"
#include "Table2.h"
#include "WindowBase.h"
#include "qem_dbl.h"

#include "CommonData.h"

#include <Paths.h>

#include <QDir>
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <string>

// The row block of the list build (the same access the screen tests use).
class G50100Test {
public:
    static QStringList& rowBlock(G50100Ctrl* c) { return c->m_rowBlock; }
    static Table2* table(G50100Ctrl* c) { return c->m_table; }
};

namespace {

struct Installation {
    QTemporaryDir tmp;
    Installation()
    {
        const QString root = tmp.path() + "/C";
        const QString dovo = root + "/kaldor/dovo";
        kaldor::copyTree(QStringLiteral(KALDOR_DEMO_DIR "/root"), root);
        QDir().mkpath(dovo + "/translations");
        QDir().mkpath(root + "/kaldor/TEMP");
        for (const char* name : {"pelkora_01.ini", "pelkora_02.ini"})
            QFile::copy(QStringLiteral(KALDOR_SOURCE_DIR "/translations/") + QLatin1String(name),
                        dovo + "/translations/" + QLatin1String(name));
        QFile version(dovo + "/VERSION.INI");
        if (version.open(QIODevice::WriteOnly))
            version.write("1.00.00\r\n");
        version.close();
        kaldor::DriveTable::instance().clear();
        kaldor::DriveTable::instance().set(QLatin1Char('C'), root);
        QDir::setCurrent(dovo);
        kaldor::setProgramDir(dovo);
        qputenv("KALDOR_TODAY", "20240615");
        qputenv("KALDOR_AUTO_ANSWER", "ok");
    }
};

struct Screen {
    Installation install;
    AppController<WindowFactoryKmain>* app = nullptr;
    G50100Ctrl* ctrl = nullptr;
    QStringList pick;   // the rows of the known pick, 14 texts each

    Screen()
    {
        app = new AppController<WindowFactoryKmain>(QStringLiteral("G10100"));
        WindowBase* menu = app->showStartScreen();
        CommonData* d = CommonData::instance();
        d->catalogCodes = QStringList{"1201A1"};
        d->cdNumberList = QStringList{"A1"};
        d->frameModelCodes = QStringList{"KA10"};
        d->frameSerialList = QStringList{"1004567"};
        d->productionDates = QStringList{"202106"};
        d->tokuKbnList = QStringList{"1"};
        d->narrowingListA = QStringList{"ABC"};
        d->narrowingListB = QStringList{"OP01"};
        d->handoverCodes = QStringList{"11041", "44122", "43511"};
        d->handoverNames = QStringList{"", "", ""};
        d->handoverQuantities = QStringList{"01", "01", "01"};
        if (!menu || !openKmainScreen(menu->getController(), QStringLiteral("G50100"), 1, 0))
            return;
        WindowBase* w = app->pool()->getScreen(QStringLiteral("G50100"));
        ctrl = w ? static_cast<G50100Ctrl*>(w->getController()) : nullptr;
        if (!ctrl)
            return;
        ctrl->fkeyEvent(12);   // conditions off: every part of the pick is listed
        ctrl->buildResultList(&ctrl->record());
        pick = G50100Test::rowBlock(ctrl);
    }
    ~Screen() { delete app; }

    // n rows: the pick repeated, running numbers and keys renumbered.
    QStringList block(int n) const
    {
        QStringList out;
        const int per = int(pick.size()) / 14;
        for (int r = 0; r < n && per > 0; ++r) {
            QStringList row = pick.mid((r % per) * 14, 14);
            if (!row.at(2).isEmpty())
                row[2] = QString::number(r + 1);
            out << row;
        }
        return out;
    }
};

Screen* g_screen = nullptr;

Screen& screen()
{
    if (!g_screen)
        g_screen = new Screen;
    return *g_screen;
}

void ResultList(benchmark::State& state)
{
    Screen& s = screen();
    if (!s.ctrl || s.pick.isEmpty()) {
        state.SkipWithError("no result list");
        return;
    }
    const int rows = int(state.range(0));
    const QStringList block = s.block(rows);
    // The part number of the last row as the list shows it.
    const QString lastPart = block.at((rows - 1) * 14 + 5);
    Table2* table = G50100Test::table(s.ctrl);
    for (auto _ : state) {
        G50100Test::rowBlock(s.ctrl) = block;
        s.ctrl->showResultRows(false);
        QCoreApplication::processEvents();
        if (table->rowCount() != rows || table->text(rows - 1, 4) != lastPart) {
            state.SkipWithError("the result list does not show every row");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void PlainFill(benchmark::State& state)
{
    Screen& s = screen();
    if (s.pick.isEmpty()) {
        state.SkipWithError("no rows");
        return;
    }
    const QStringList block = s.block(int(state.range(0)));
    QTableWidget table;
    table.setColumnCount(11);
    table.resize(1000, 500);
    table.show();
    const int line = table.fontMetrics().lineSpacing() + 2;
    for (auto _ : state) {
        const int rows = int(block.size()) / 14;
        table.setRowCount(0);
        table.setRowCount(rows);
        for (int r = 0; r < rows; ++r) {
            const QStringList row = block.mid(r * 14, 14);
            const int texts[] = {2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 13};
            for (int c = 0; c < 11; ++c)
                table.setItem(r, c, new QTableWidgetItem(row.at(texts[c])));
            if (row.at(11).toInt() > 1)
                table.setRowHeight(r, line * row.at(11).toInt());
        }
        QCoreApplication::processEvents();
        if (table.rowCount() != int(state.range(0)) || table.item(rows - 1, 4)->text() != block.at((rows - 1) * 14 + 5)) {
            state.SkipWithError("the plain table does not show every row");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(ResultList)->Arg(50)->Arg(500)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainFill)->Arg(50)->Arg(500)->Arg(3000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PelApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kaldor::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    for (const char* n : {"50", "500", "3000"})
        reporter.printRatio(std::string("result list, ") + n + " rows",
                            std::string("ResultList/") + n, std::string("PlainFill/") + n, 1.0);
    delete g_screen;   // before the application
    g_screen = nullptr;
    return 0;
}
