// Unpacking a delivery of 200 MB in 10,000 files: the reception's
// extraction (names checked, CRC checked, every file through the journal
// guard) against Info-ZIP's unzip of the same archive, and the whole
// application of the generation on a temporary installation. The delivery
// is written when the benchmark starts; the ratio to unzip is printed.
#include "DeliveryWriter.h"
#include "ReceptionFiles.h"
#include "ReceptionRun.h"

#include "Paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int kFiles = 10000;
constexpr int kFileSize = 20 * 1024;   // 10,000 x 20 KB = 200 MB

// One temporary tree plays both sides: the share the delivery comes from and the installation it
// goes into. The constructor writes the parts that stay the same, and resetInstallation() the
// parts that applying a generation changes. QTemporaryDir deletes the whole tree when the object
// goes.
struct Delivery {
    QTemporaryDir tmp;
    QString root, prog, data, share, dataZip;
    kaldor::delivery::Generation g;

    Delivery()
    {
        root = tmp.path();
        prog = root + "/kaldor/dovo";
        // The data folder lies below ddrive because drives.ini, written further down, sets D to
        // root/ddrive and C to root itself.
        data = root + "/ddrive/kaldor/qemdata";
        share = root + "/share";
        for (const QString& d : {prog, root + "/kaldor/log", root + "/kaldor/setfil", data, share + "/QZ"})
            QDir().mkpath(d);
        // Half-compressible content: words of a small alphabet with random runs.
        QRandomGenerator rng(48);
        g.folder = "001";
        g.number = 1;
        g.date = "20260201";
        for (int i = 0; i < kFiles; ++i) {
            QByteArray content(kFileSize, '\0');
            // bounded(16) gives 0 to 15, so the letters are A to P: four random bits in each
            // eight-bit byte, which lets the compressor reach about half the size. The fixed seed
            // yields the same bytes on every run, so times stay comparable.
            for (int j = 0; j < kFileSize; ++j)
                content[j] = char('A' + rng.bounded(16));
            // 500 files go into each folder, F0 to F19. File 1234 gets 1234 / 500 = 2 and so the
            // path /frame/F2/D01234.DAT.
            g.files.append({QStringLiteral("/frame/F%1/D%2.DAT").arg(i / 500).arg(i, 5, 10, QLatin1Char('0')),
                            content});
        }
        // The same contents are written twice: here as generation 001 on the share, for
        // BM_ApplyGeneration, and below as a plain zip that both extraction benchmarks read.
        kaldor::delivery::writeGeneration(share + "/QZ/001.dat", g);
        QList<kaldor::delivery::ZipEntry> entries;
        for (const auto& f : g.files)
            entries.append({kaldor::delivery::dataEntryName(f.sendPath).toLatin1(), f.content});
        dataZip = root + "/data.zip";
        kaldor::delivery::writeZip(dataZip, entries);
        // The share name qzbox/share must agree with the \\qzbox\share in the DOZIRO.INI line that
        // resetInstallation() writes.
        writeFile(prog + "/drives.ini", "[Drives]\nC=" + root.toUtf8() + "\nD=" + root.toUtf8()
                                            + "/ddrive\n[Shares]\nqzbox/share=" + share.toUtf8() + "\n");
        writeFile(root + "/kaldor/setfil/QZENV.INI", "[ENVSET]\r\nminfo=QZSTATUS.INI\r\nfoldername=QZ\r\n");
    }
    static void writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
    // Puts the installation back to its state before the delivery: an empty data folder and both
    // ini files dated 20260101, a month before the generation's 20260201. Without it a second
    // iteration would start from data that is already applied.
    void resetInstallation()
    {
        QDir(data).removeRecursively();
        QDir().mkpath(data);
        writeFile(data + "/info.ini", "[Information]\r\nNumber=3\r\nSedaiMax=3\r\nDate=20260101\r\n");
        writeFile(prog + "/DOZIRO.INI",
                  "[ENVSET]\r\nPkgKBN=0\r\nSystemENV=1\r\n[DatasetSA04]\r\nQZ=\\\\qzbox\\share,D,X,20260101\r\n");
    }
};

// Built on the first call, whichever benchmark the filter lets run first. The benchmarks call it
// ahead of their loops, so writing the 10,000 files is not timed.
Delivery& delivery()
{
    static Delivery d;
    return d;
}

// Seconds of the last extraction by each side. Zero means that side did not run, and main() then
// prints no ratio.
double g_ours = 0, g_unzip = 0;

void BM_ReceptionUnzip(benchmark::State& state)
{
    Delivery& d = delivery();
    for (auto _ : state) {
        const QString out = d.root + "/ours/";
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        // A separate clock, started once the output folder is empty again, keeps the removal of
        // old files out of the ratio. The time the benchmark library reports does include that
        // removal.
        QElapsedTimer t;
        t.start();
        int count = 0;
        const bool ok = unzipArchive(&count, d.dataZip, out, false, nullptr, 0, QString(),
                                     [](const QString&) { return true; });
        g_ours = double(t.nsecsElapsed()) / 1e9;
        if (!ok || count != kFiles)
            state.SkipWithError("extraction failed");
    }
    state.SetBytesProcessed(state.iterations() * qint64(kFiles) * kFileSize);
}

void BM_InfoZipUnzip(benchmark::State& state)
{
    Delivery& d = delivery();
    const QString unzip = QStandardPaths::findExecutable("unzip");
    if (unzip.isEmpty()) {
        state.SkipWithError("Info-ZIP unzip is not installed");
        return;
    }
    for (auto _ : state) {
        const QString out = d.root + "/infozip/";
        QDir(out).removeRecursively();
        QDir().mkpath(out);
        QElapsedTimer t;
        t.start();
        // -qq silences the listing and -o overwrites without asking, so the child never waits for
        // an answer. execute() blocks until it ends; the figure therefore includes starting the
        // process.
        const int rc = QProcess::execute(unzip, {"-qq", "-o", d.dataZip, "-d", out});
        g_unzip = double(t.nsecsElapsed()) / 1e9;
        if (rc != 0)
            state.SkipWithError("unzip failed");
    }
    state.SetBytesProcessed(state.iterations() * qint64(kFiles) * kFileSize);
}

void BM_ApplyGeneration(benchmark::State& state)
{
    Delivery& d = delivery();
    // The current folder belongs to the whole process, so it is kept here and restored after the
    // loop.
    const QString cwd = QDir::currentPath();
    kaldor::setProgramDir(d.prog);
    QDir::setCurrent(d.prog);
    for (auto _ : state) {
        state.PauseTiming();
        d.resetInstallation();
        state.ResumeTiming();
        // A new object for each iteration, so no member state carries over from the run before.
        ReceptionRun run;
        run.receiveData();
    }
    // File 0 was sent as /frame/F0/D00000.DAT and has to arrive under FL. Since each reset empties
    // the data folder, this file can only come from the last iteration.
    if (!QFile::exists(d.data + "/FL/F0/D00000.DAT"))
        state.SkipWithError("the generation was not applied");
    QDir::setCurrent(cwd);
    state.SetBytesProcessed(state.iterations() * qint64(kFiles) * kFileSize);
}

BENCHMARK(BM_ReceptionUnzip)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InfoZipUnzip)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ApplyGeneration)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qunsetenv("KALDOR_DRIVES");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // Below 1.00 the reception is the faster one. A filter that leaves out one side, or a machine
    // without unzip, leaves a zero and no line is printed.
    if (g_ours > 0 && g_unzip > 0)
        std::printf("reception extraction / Info-ZIP unzip: %.2f\n", g_ours / g_unzip);
    benchmark::Shutdown();
    return 0;
}
