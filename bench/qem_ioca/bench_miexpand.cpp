// MiExpand against libtiff's Group 4 decoder on the same coded data: an A4
// drawing at 400 dpi and a dense sheet of the same size. Both decoders run
// in one process; the ratio MiExpand / libtiff is printed at the end (below
// 1 means MiExpand is faster; the goal on both sheets: at most 0.35). Before the runs, each sample's bitmap from
// MiExpand is compared with libtiff's pixels (and the picture that was
// coded); the program ends with status 1 when they differ, so that a faster
// wrong decoder cannot pass.
#include "MiExpand.h"
#include "MmrCodec.h"
#include "MonoImage.h"

#include "RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A4 landscape at 400 dpi: 297 x 210 mm.
constexpr int kWidth = 4677;
constexpr int kHeight = 3307;

struct Sample {
    std::string name;
    QByteArray coded;
    QByteArray record;
};

std::vector<Sample>& samples()
{
    static std::vector<Sample> s;
    return s;
}

// MiExpand's bitmap (0 = black) against libtiff's rows (1 = black) and
// the picture, pixel by pixel.
bool sameAsLibtiff(const Sample& s, const mmr::MonoImage& img)
{
    const size_t tiffRow = size_t((kWidth + 7) / 8);
    std::vector<unsigned char> tiff(tiffRow * kHeight);
    mmr::TiffG4Decoder decoder(s.coded, kWidth, kHeight);
    if (!decoder.decode(tiff.data(), qsizetype(tiff.size())))
        return false;
    MiBitmapHandle bitmap = nullptr;
    if (MiExpand(reinterpret_cast<const unsigned char*>(s.record.constData()), &bitmap) != MI_OK)
        return false;
    bool same = bitmap->width == kWidth && bitmap->height == kHeight;
    for (int y = 0; same && y < kHeight; ++y) {
        const unsigned char* ours = bitmap->bits + size_t(y) * size_t(bitmap->bytesPerRow);
        const unsigned char* theirs = tiff.data() + size_t(y) * tiffRow;
        for (int x = 0; x < kWidth; ++x) {
            const bool black = !((ours[x >> 3] >> (7 - (x & 7))) & 1);
            if (black != bool((theirs[x >> 3] >> (7 - (x & 7))) & 1) || black != img.pixel(x, y)) {
                same = false;
                break;
            }
        }
    }
    MiDeleteBitmap(bitmap);
    return same;
}

void prepare()
{
    const struct {
        const char* name;
        mmr::SheetKind kind;
    } kinds[] = {{"a4_drawing", mmr::SheetKind::Drawing}, {"a4_dense", mmr::SheetKind::Dense}};
    for (const auto& k : kinds) {
        mmr::MonoImage img(kWidth, kHeight);
        mmr::drawSheet(img, k.kind, 2024);
        Sample s;
        s.name = k.name;
        QString error;
        s.coded = mmr::encodeG4(img, &error);
        if (s.coded.isEmpty()) {
            std::fprintf(stderr, "coding %s failed: %s\n", k.name, error.toUtf8().constData());
            std::exit(1);
        }
        s.record = mmr::makeImageRecord(kWidth, kHeight, s.coded);
        if (!sameAsLibtiff(s, img)) {
            std::fprintf(stderr, "%s: MiExpand's bitmap differs from libtiff's\n", k.name);
            std::exit(1);
        }
        std::printf("%s: %d x %d, %lld coded bytes\n", k.name, kWidth, kHeight, (long long)s.coded.size());
        samples().push_back(s);
    }
}

void benchMiExpand(benchmark::State& state, const Sample* s)
{
    const auto* record = reinterpret_cast<const unsigned char*>(s->record.constData());
    for (auto _ : state) {
        MiBitmapHandle bitmap = nullptr;
        const int result = MiExpand(record, &bitmap);
        if (result != MI_OK) {
            state.SkipWithError("MiExpand failed");
            break;
        }
        benchmark::DoNotOptimize(bitmap->bits);
        MiDeleteBitmap(bitmap);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * s->coded.size());
}

void benchLibtiff(benchmark::State& state, const Sample* s)
{
    mmr::TiffG4Decoder decoder(s->coded, kWidth, kHeight);
    std::vector<unsigned char> out(size_t((kWidth + 7) / 8) * kHeight);
    for (auto _ : state) {
        if (!decoder.decode(out.data(), qsizetype(out.size()))) {
            state.SkipWithError("libtiff failed");
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * s->coded.size());
}

} // namespace

int main(int argc, char** argv)
{
    prepare();
    for (const Sample& s : samples()) {
        benchmark::RegisterBenchmark(("MiExpand/" + s.name).c_str(), benchMiExpand, &s)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("libtiff/" + s.name).c_str(), benchLibtiff, &s)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    kaldor::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const Sample& s : samples())
        reporter.printRatio(s.name, "MiExpand/" + s.name, "libtiff/" + s.name, 0.35);
    benchmark::Shutdown();
    return 0;
}
