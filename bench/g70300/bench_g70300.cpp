// The accessory selection G70300 built with hundreds of pictures: a car of
// N accessories (JPEG pictures of 320 x 150, half of them single items,
// half sets) is written into the demonstration catalogue's copy, the
// cover's hand-over is put into the common data, and the time runs from
// the screen's construction through the pool until its first page shows.
// Each iteration checks that the selection holds every accessory and that
// the first page shows its pictures. A page shows nine pictures whatever
// the car's number of accessories: past the reading of the CSV files the
// time should not grow with it: the end of the run prints the ratio of the
// largest car to the middle one, whole and past the time that reading the
// CSV files alone takes (BM_CsvReading).
#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include "DemoScreens.h"

#include "CSVReader.h"
#include "CommonData.h"
#include "FileSettings.h"
#include "G70300Ctrl.h"
#include "KmainScreens.h"
#include "PelApplication.h"
#include "WindowBaseController.h"
#include "YouhinCellWidget.h"
#include "YouhinTable.h"
#include "qem_yohn.h"

#include "Codec.h"
#include "Paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>

#include <cstdio>

namespace {

const QString kCar = QStringLiteral("BENCHCAR");

bool writeCar(int count, QString* written = nullptr)
{
    QString folder = kaldor::resolvePath(FileSettings().getAccessoryFileName(
        QStringLiteral("F111"), QStringLiteral("Y1"), kCar, QString(), QString(), QString(), 0));
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    QByteArray list, data;
    for (int i = 0; i < count; ++i) {
        const bool single = i % 2 == 0;
        const QString no = QString::number(i / 2 + 1);
        const QString flag = single ? QStringLiteral("1") : QStringLiteral("0");
        const QString file = QStringLiteral("P%1.jpg").arg(i, 4, 10, QLatin1Char('0'));
        list += kaldor::toSjis(QStringLiteral("\"%1\",\"用品%2\",\"%3\",\"YOUHIN\\%4\\%5\"\r\n")
                                   .arg(no, QString::number(i), flag, kCar, file));
        data += kaldor::toSjis(QStringLiteral("\"%1\",\"\",\"-1\",\"%2\",\"用品\",\"\",\"08000-%3\",\"\",\"T%3\","
                                              "\"%4\",\"0.5\",\"○\",\"\"\r\n")
                                   .arg(no, flag, QString::number(10000 + i), QString::number(1000 * (i + 1))));
        QImage image(320, 150, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((i * 37) % 360, 120, 220));
        QPainter p(&image);
        p.drawText(image.rect(), Qt::AlignCenter, file);
        p.end();
        if (!image.save(folder + file, "JPG", 85))
            return false;
    }
    if (written)
        *written = folder;
    QFile l(folder + QStringLiteral("Youhinlist.csv")), d(folder + QStringLiteral("dat.csv"));
    return l.open(QIODevice::WriteOnly) && l.write(list) == list.size() && d.open(QIODevice::WriteOnly)
           && d.write(data) == data.size();
}

void BM_AccessorySelection(benchmark::State& state)
{
    DemoScreens demo(DemoScreens::Area::JP, QStringLiteral(KALDOR_DEMO_DIR), QStringLiteral(KALDOR_PROGRAM_DIR));
    if (!demo.ok || !demo.start() || !writeCar(int(state.range(0)))) {
        state.SkipWithError("the demonstration catalogue does not start");
        return;
    }
    WindowBaseController* menu = demo.controller(QStringLiteral("G10100"));
    for (auto _ : state) {
        CommonData* d = CommonData::instance();
        d->accessoryCarList.clear();
        TextRecord<4> car;
        car.text[0] = kCar;
        d->accessoryCarList << car;
        d->accessoryDataset = QStringLiteral("Y1");
        openKmainScreen(menu, QStringLiteral("G70300"), 1, 0);
        auto* ctrl = qobject_cast<G70300Ctrl*>(demo.controller(QStringLiteral("G70300")));
        QCoreApplication::processEvents();
        YouhinTable* table = ctrl ? ctrl->pictureTable() : nullptr;
        if (!table || table->all().size() != int(state.range(0))) {
            state.SkipWithError("the selection does not hold every accessory");
            break;
        }
        // The first page: its nine accessories, each with its picture.
        for (int k = 0; k < 9; ++k) {
            const YouhinCell* cell = table->cell(k);
            if (!cell || k >= table->shown().size() || cell->pictureFile() != table->shown().at(k)->imgfname
                || cell->widget()->pixLabel()->pixmap().isNull()) {
                state.SkipWithError("the first page does not show its pictures");
                break;
            }
        }
        if (state.error_occurred())
            break;
        state.PauseTiming();
        menu->gotoStartScreen();
        menu->deleteScreen(QStringLiteral("G70300"));
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

// The selection's reading of the CSV files alone: the accessory list
// joined with the data file, and the list of the single items again.
void BM_CsvReading(benchmark::State& state)
{
    DemoScreens demo(DemoScreens::Area::JP, QStringLiteral(KALDOR_DEMO_DIR), QStringLiteral(KALDOR_PROGRAM_DIR));
    QString folder;
    if (!demo.ok || !demo.start() || !writeCar(int(state.range(0)), &folder)) {
        state.SkipWithError("the demonstration catalogue does not start");
        return;
    }
    const QString list = folder + QStringLiteral("Youhinlist.csv");
    for (auto _ : state) {
        QEM_ImageListEntry* entries = nullptr;
        const int count = QEM_GetImageList(folder + QStringLiteral("dat.csv"), list, folder, &entries);
        QEM_DeleteImageList(entries);
        const CCSVReader singles(list, 2, QStringList{QStringLiteral("1")}, true, 0);
        if (count != int(state.range(0)) || int(singles.rowCount()) != (count + 1) / 2) {
            state.SkipWithError("the CSV files do not give every accessory");
            break;
        }
    }
}

BENCHMARK(BM_AccessorySelection)->Arg(200)->Arg(600)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CsvReading)->Arg(600)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    PelApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kaldor::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    reporter.printRatio("accessories, 2,000 against 600", "BM_AccessorySelection/2000", "BM_AccessorySelection/600");
    // Past the reading of the CSV files (all times in milliseconds).
    const double large = reporter.time("BM_AccessorySelection/2000") - reporter.time("BM_CsvReading/2000");
    const double middle = reporter.time("BM_AccessorySelection/600") - reporter.time("BM_CsvReading/600");
    if (reporter.time("BM_CsvReading/2000") >= 0 && reporter.time("BM_CsvReading/600") >= 0 && middle > 0)
        std::printf("accessories past the CSV files, 2,000 against 600: %.2f (%.3f ms, %.3f ms)\n", large / middle,
                    large, middle);
    return 0;
}
