// The demonstration catalogue's JP area with a thousand further models of
// one model-code prefix in its model-information file, written by the
// catalogue writer: a frame number resolved to its vehicle model (frame
// record, then the model records of its model code), and the prefix search
// over the thousand models. Both check what they found.
#include "CatWriter.h"
#include "qem_src0.h"
#include "qem_src1.h"

#include <Paths.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kModels = 1000;

// Builds one 186-byte record. The fields adjoin: the catalogue's six characters fill 0 to 5, the
// designation number's nine 6 to 14, and the model code, padded to 20, 15 to 34. A catalogue
// longer than six characters would run into the designation number.
QByteArray modelRecord(const QString& catalogue, const QString& code)
{
    return kaldor::catw::RecordBuilder(186)
        .put(0, catalogue.toLatin1())
        .put(6, QByteArray("JK1KX10AA"))
        .put(15, code.toLatin1().leftJustified(20, ' '))
        .put(35, QByteArray("202001999999KX10   "))
        .bytes();
}

// ok turns true only as the constructor's last step, so any early return leaves it false and both
// benchmarks then skip with an error.
struct Installation {
    QTemporaryDir tmp;
    bool ok = false;

    Installation()
    {
        const QString root = tmp.path() + QStringLiteral("/C");
        // Works on a copy, because the model-information file is removed and rewritten below and
        // the demonstration catalogue itself must stay as it is.
        if (!kaldor::copyTree(QStringLiteral(KALDOR_DEMO_DIR "/root"), root))
            return;
        const QString dovo = root + QStringLiteral("/kaldor/dovo");
        const QString data = root + QStringLiteral("/kaldor/qemdata/JP/");
        // The drive table is one instance for the process. It is emptied first so that only the
        // two drives set here remain, both inside the temporary folder.
        kaldor::DriveTable::instance().clear();
        kaldor::DriveTable::instance().set(QLatin1Char('C'), root);
        kaldor::DriveTable::instance().set(QLatin1Char('E'), root + QStringLiteral("/F2"));
        kaldor::setProgramDir(dovo);
        QDir::setCurrent(dovo);

        // The catalogue's own models first, then the thousand of prefix KX10.
        QFile johokt(data + QStringLiteral("JOHOKT.DAT"));
        QList<QByteArray> records;
        if (!johokt.open(QIODevice::ReadOnly))
            return;
        const QByteArray all = johokt.readAll();
        johokt.close();
        // Cuts the file into whole records. With 372 bytes, records start at 0 and 186, and the
        // test at 372 fails; a remainder shorter than a record is not taken over.
        for (int at = 0; at + 186 <= all.size(); at += 186)
            records << all.mid(at, 186);
        // The number is padded to four digits, so the codes run from KX10-0000 to KX10-0999. The
        // prefix search below checks for that last one by name.
        for (int i = 0; i < kModels; ++i)
            records << modelRecord(QStringLiteral("1201A1"), QStringLiteral("KX10-%1").arg(i, 4, 10, QLatin1Char('0')));
        // The key position must match modelRecord(): the 20 bytes from offset 15 are the padded
        // model code. Changing the field there means changing it here as well.
        kaldor::catw::Layout layout;
        layout.recordLength = 186;
        layout.keyOffset = 15;
        layout.keyLength = 20;
        layout.keyType = 'c';
        layout.indexType = 'B';
        QString error;
        QFile::remove(data + QStringLiteral("JOHOKT.DAT"));
        if (!kaldor::catw::writeTable(kaldor::catw::Form::Dbl, data + QStringLiteral("JOHOKT.DAT"),
                                      data + QStringLiteral("JOHOKT.IA"), records, layout, {}, &error)) {
            std::fprintf(stderr, "cannot write the model information: %s\n", qPrintable(error));
            return;
        }
        ok = true;
    }
};

// Set up once, on first use, and shared by both benchmarks. The drive table, program folder and
// current folder it sets stay in force for the rest of the process.
Installation& installation()
{
    static Installation i;
    return i;
}

void BM_FrameNumberToVehicle(benchmark::State& state)
{
    if (!installation().ok) {
        state.SkipWithError("no installation");
        return;
    }
    for (auto _ : state) {
        QList<CSharyoKata> frames;
        // The frame number KA10 1004567 is passed in two pieces: 1004 within the key KA10/1004,
        // and the last three digits, 567, on their own.
        QEM_GetFRwwwwww(QStringLiteral("KA10/1004"), "1004", QStringLiteral("567"), QStringLiteral("F1"), frames);
        if (frames.isEmpty()) {
            // SkipWithError only marks the run as failed. The return is what keeps first() below
            // from being called on an empty list.
            state.SkipWithError("no frame record");
            return;
        }
        // The second search depends on the first: the suffix of the frame record completes the
        // model code. A suffix of ABC would give KA10-ABC followed by 12 spaces, the full 20
        // characters of the key field.
        const QString code = (QStringLiteral("KA10-") + frames.first().modelSuffix.trimmed()).leftJustified(20);
        // Held in a named variable so that the pointer from constData() stays valid throughout the
        // call.
        const QByteArray key = code.toLatin1();
        QList<QEM_ShakataJohoRec> models;
        QEM_GetJOHOKT_SHARYO(key.constData(), QStringLiteral("KA10   "), models);
        if (models.isEmpty()) {
            state.SkipWithError("no model of the frame's model code");
            return;
        }
        benchmark::DoNotOptimize(models);
    }
}
BENCHMARK(BM_FrameNumberToVehicle);

void BM_ModelCodePrefixThousandHits(benchmark::State& state)
{
    if (!installation().ok) {
        state.SkipWithError("no installation");
        return;
    }
    // Declared outside the loop so that the counter can still be set after a break.
    qsizetype hits = 0;
    for (auto _ : state) {
        QString key = QStringLiteral("KX10+");
        QList<QEM_ShakataJohoRec> models;
        QEM_GetShakataJoho(QString(), QString(), key, {}, {}, {QStringLiteral("A1"), QStringLiteral("A2")}, models);
        // Besides the count, the last model is compared in two fields. Its code is padded to 20
        // characters as stored, so the expected text needs the same padding.
        hits = models.size();
        // The thousand models, each of them decoded whole.
        if (hits != kModels || models.last().modelCode != QStringLiteral("KX10-0999").leftJustified(20)
            || models.last().designationNo != QStringLiteral("JK1KX10AA")) {
            state.SkipWithError("the prefix search does not give the thousand models");
            break;
        }
        benchmark::DoNotOptimize(models);
    }
    state.counters["hits"] = double(hits);
}
BENCHMARK(BM_ModelCodePrefixThousandHits);

} // namespace

int main(int argc, char** argv)
{
    // Constructed before the benchmarks run, so the Qt application object already exists when
    // installation() is first called.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
