// MiExpand against libtiff's Group 4 decoder on the same coded data: an A4
// drawing at 400 dpi and a dense sheet of the same size. Both decoders run
// in one process; the ratio MiExpand / libtiff is printed at the end (below
// 1 means MiExpand is faster).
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
        reporter.printRatio(s.name, "MiExpand/" + s.name, "libtiff/" + s.name);
    benchmark::Shutdown();
    return 0;
}
