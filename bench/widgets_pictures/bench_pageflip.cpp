// A page flip of the picture index: 15 pictures of 176 x 121 pixels shown
// in the grid, read and decoded from the picture archive (cold: no cache
// folder) and read from the cache folder (cached), beside
// QImage::loadFromData of the same 15 PNG byte strings, with the ratio of
// each to the reference.
#include "EmokujiTable.h"
#include "PictureArchive.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <chrono>
#include <memory>

namespace {

constexpr int kPages = 3;
// Must equal the 5 x 3 cells that table() asks for; the page arithmetic in decodes() relies on it
// too.
constexpr int kPerPage = 15;

// Draws picture n and returns it as PNG bytes. Colour, positions and ellipse height depend on n
// alone, so the set is the same on every run while the pictures differ from one another.
QByteArray picture(int n)
{
    QImage image(176, 121, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromHsv((n * 23) % 360, 200, 160), 2));
    // Centres lie within 20 to 159 across and 20 to 99 down, and no radius exceeds 12, so each
    // ellipse stays inside the 176 x 121 image.
    for (int i = 0; i < 12; ++i)
        p.drawEllipse(QPointF(20 + (n * 7 + i * 13) % 140, 20 + (i * 17) % 80), 8 + i % 5, 6 + n % 7);
    // The painter has to let go of the image before it is saved.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Pads the number to four digits, so key(7) is B0007A01 and all keys have the same length.
QString key(int n)
{
    return QStringLiteral("B%1A01").arg(n, 4, 10, QLatin1Char('0'));
}

struct Fixture {
    Fixture()
    {
        QList<QPair<QString, QByteArray>> pictures;
        for (int i = 0; i < kPages * kPerPage; ++i) {
            // The bytes kept for the reference are the very ones that go into the archive, in the
            // same order, so both sides decode identical pictures.
            bytes << picture(i);
            pictures.append({key(i), bytes.last()});
        }
        stem = tmp.path() + QStringLiteral("/EMKBENCH");
        ok = kaldor::catw::writePictureArchive(stem, pictures);
    }
    // Makes a new table over the shared archive. Only a cached table is given an image folder. The
    // 45 pictures are added under the same keys the archive was written with.
    std::unique_ptr<EmokujiTable> table(bool cached) const
    {
        auto t = std::make_unique<EmokujiTable>(stem, 5, 3, nullptr, QStringLiteral("F064"), QString(), QString());
        if (cached)
            t->setImageDir(tmp.path());
        for (int i = 0; i < kPages * kPerPage; ++i)
            t->addImage(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), key(i), QString(), QStringLiteral("FIGURE"));
        t->setExpectedCount(kPages * kPerPage);
        return t;
    }
    QTemporaryDir tmp;
    QString stem;
    QList<QByteArray> bytes;
    bool ok = false;
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

// Returns the milliseconds for count page changes. The page number wraps after the last page, so a
// count of 4 shows pages 0, 1, 2 and 0.
double flips(EmokujiTable& t, int count)
{
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i)
        t.showPage(i % kPages);
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Decodes page by page with the same wrap as flips(). For i = 4 the page is 1, and pictures 15 to
// 29 are read.
double decodes(int count)
{
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
        for (int k = 0; k < kPerPage; ++k) {
            QImage image;
            image.loadFromData(fixture().bytes.at((i % kPages) * kPerPage + k), "png");
            benchmark::DoNotOptimize(image);
        }
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void pageFlip(benchmark::State& state, bool cached)
{
    if (!fixture().ok) {
        state.SkipWithError("cannot write the archive");
        return;
    }
    auto t = fixture().table(cached);
    // One pass over all three pages, before the timed loop starts.
    if (cached)
        flips(*t, kPages);   // fills the cache
    double ours = 0, reference = 0;
    for (auto _ : state) {
        // Flip and reference alternate, so a change in the machine's speed affects both sums
        // alike. The reference runs with the benchmark's timing paused and is measured only by its
        // own clock.
        ours += flips(*t, 1);
        state.PauseTiming();
        reference += decodes(1);
        state.ResumeTiming();
    }
    // The sums become means per iteration. With 30 ms against 20 ms over 10 iterations the
    // counters read 3, 2 and a ratio of 1.5; a reference of zero gives 0 instead of a division by
    // zero.
    const double n = double(state.iterations());
    state.counters["flip_ms"] = ours / n;
    state.counters["loadFromData_ms"] = reference / n;
    state.counters["ratio"] = reference > 0 ? ours / reference : 0;
    state.SetItemsProcessed(state.iterations() * kPerPage);
}

void BM_PageFlipCold(benchmark::State& state)
{
    pageFlip(state, false);
}
BENCHMARK(BM_PageFlipCold)->Unit(benchmark::kMillisecond);

void BM_PageFlipCached(benchmark::State& state)
{
    pageFlip(state, true);
}
BENCHMARK(BM_PageFlipCached)->Unit(benchmark::kMillisecond);

void BM_LoadFromData(benchmark::State& state)
{
    for (auto _ : state)
        decodes(1);
    state.SetItemsProcessed(state.iterations() * kPerPage);
}
BENCHMARK(BM_LoadFromData)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform plugin on construction. A
    // platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
