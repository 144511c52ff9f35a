// QEM_ListHinban2 on part lists that give 50, 500 and 3,000 part rows: ten
// entries per part-name code, a local alternative for every fifth part
// number and switch-over keys on every fourth entry, over a throw-away
// installation (stand-alone, data set A1 on D:, local parts on E:).
//
//   Fresh:  a new part list each time, so every look-up runs;
//   Repeat: the same record listed again, the look-ups kept in the entries.
#include <benchmark/benchmark.h>

#include "CatWriter.h"
#include "G501310Record.h"
#include "QemLookup.h"
#include "qem_src0.h"
#include "qem_src8.h"

#include <Paths.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstring>

namespace {

using kaldor::catw::RecordBuilder;

const QString kCat = QStringLiteral("BENCH1");

// Gives a 12-byte part number, the key length of the local parts table: 15 becomes BP00000015AA.
// The part list and that table both use it, which is what makes their numbers match.
QByteArray partNo(int i)
{
    return "BP" + QByteArray::number(i).rightJustified(8, '0') + "AA";
}

// Sets up the drives, settings and tables for the process and puts the working folder and drive
// table back at the end. The previous folder is stored by the member initializer, before the
// constructor body changes it.
struct Installation {
    QTemporaryDir tmp;
    QString previous = QDir::currentPath();

    Installation()
    {
        const QString root = tmp.path() + "/C";
        const QString dovo = root + "/kaldor/dovo";
        QDir().mkpath(dovo + "/translations");
        for (const char* name : {"pelkora_01.ini", "pelkora_02.ini"})
            QFile::copy(QStringLiteral(KALDOR_SOURCE_DIR "/translations/") + QLatin1String(name),
                        dovo + "/translations/" + QLatin1String(name));
        // All three drives lead into the temporary folder, so the paths with C:, D: and E: below
        // stay inside it.
        auto& drives = kaldor::DriveTable::instance();
        drives.clear();
        drives.set(QLatin1Char('C'), root);
        drives.set(QLatin1Char('D'), tmp.path() + "/D");
        drives.set(QLatin1Char('E'), tmp.path() + "/E");
        // Must come before the settings file is written, because that path is relative to the
        // working folder.
        QDir::setCurrent(dovo);
        write("./DOZIRO.INI", "[ENVSET]\nSystemENV=1\nSystemKBN=2\nCDAreaVer=1\nDataLANG=02\nScreenLANG=02\n"
                              "[DatasetSA01]\nA1=,D,HD,20240101\n[DataFile]\nLocalFileDrv=E:\n");
        write("D:/kaldor/qemdata/EU/A1/cdinfo.ini", "x");
        // table() does not create folders as write() does, so the folders of both tables are made
        // here.
        QDir().mkpath(kaldor::resolvePath("D:/kaldor/qemdata/EU/") + kCat);
        QDir().mkpath(tmp.path() + "/E");

        QList<QByteArray> locals, switchOvers;
        // Steps of five give 600 records, for parts 0, 5, 10 and so on. Part 15 gets the
        // alternative LP00000015, whose digits are taken from its own number.
        for (int i = 0; i < 3000; i += 5)
            locals << RecordBuilder(62).putText(0, 12, partNo(i)).putText(12, 12, "LP" + partNo(i).mid(2, 8))
                          .putText(24, 4, "2001").putText(28, 4, "9999").putText(32, 30, "LOCAL").bytes();
        // Writes the keys K000 to K099. The two KA10 numbers, 1000000 and 1005000, enclose the
        // 1004567 that listRows passes.
        for (int k = 0; k < 100; ++k) {
            const QByteArray key = "K" + QByteArray::number(k).rightJustified(3, '0');
            switchOvers << RecordBuilder(68).putText(0, 4, key).put(4, "0").putText(8, 7, "KA10")
                               .putText(16, 7, "1000000").putText(28, 7, "KA10").putText(36, 7, "1005000")
                               .putText(48, 20, "CHECK").bytes();
        }
        table(kaldor::resolvePath("E:/LOCALP1"), ".D", locals, 62, 12);
        table(kaldor::resolvePath("D:/kaldor/qemdata/EU/") + kCat + "/KRKBENCH", ".DAT", switchOvers, 68, 4);
        // Comes last, when the drives, settings and tables that the library will read are in
        // place.
        qem::resetLibraryState();
    }
    ~Installation()
    {
        // The working folder is left before the temporary folder goes: members are destroyed only
        // after this body has run.
        QDir::setCurrent(previous);
        kaldor::DriveTable::instance().reload();
    }
    static void write(const QString& path, const QByteArray& bytes)
    {
        const QString real = kaldor::resolvePath(path);
        QDir().mkpath(QFileInfo(real).path());
        QFile f(real);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
    // Writes the records to the stem plus the given suffix and the index beside it as .IA. The key
    // is the first keyLength bytes of each record, and the callers pass the records in ascending
    // key order.
    static void table(const QString& stem, const QString& dataSuffix, const QList<QByteArray>& records, int length,
                      int keyLength)
    {
        kaldor::catw::Layout layout;
        layout.recordLength = length;
        layout.keyLength = keyLength;
        kaldor::catw::writeTable(kaldor::catw::Form::Dbl, stem + dataSuffix, stem + ".IA", records, layout);
    }
};

Installation& installation()
{
    // Built on the first call and shared by both benchmarks at all sizes; its destructor runs at
    // program exit.
    static Installation i;
    return i;
}

// Makes the entries from their index alone, so equal sizes give equal lists. Entry 12 has code
// H00001, part BP00000012AA, the end 202312 because 12 divides by 3, and key K012 because it
// divides by 4.
QEM_PartNoInfoList partList(int rows)
{
    QEM_PartNoInfoList list;
    for (int i = 0; i < rows; ++i) {
        QEM_PartNoInfo e;
        RecordBuilder b(122);
        b.putText(0, 6, "H" + QByteArray::number(i / 10).rightJustified(5, '0')).putText(10, 12, partNo(i))
            .putText(22, 2, "02").putText(24, 6, "202001").putText(30, 6, i % 3 ? "999999" : "202312").put(36, "1");
        // The remainder keeps the key within the 100 written ones: entry 120 uses K020. As only
        // multiples of four come here, 25 different keys occur.
        if (i % 4 == 0)
            b.putText(47, 4, "K" + QByteArray::number(i % 100).rightJustified(3, '0'));
        // The builder's length and the copied length must stay the same, and partRecord must hold
        // at least that many bytes.
        std::memcpy(e.partRecord, b.bytes().constData(), 122);
        e.entryKind = 1;
        e.partName = QString::fromUtf8("ブレーキパッド フロント左右 セット品");
        e.quantity = QStringLiteral("01");
        e.remarksText1 = QString::fromUtf8("前側;左右共通 4WD車 寒冷地仕様を除く");
        e.remarksText2 = QStringLiteral(" ");
        list << e;
    }
    return list;
}

// Passes the same arguments for every call, so that Fresh and Repeat differ only in the state of
// the record they hand in.
bool listRows(CG501310& record, QStringList* rows)
{
    const QStringList ranges{QStringLiteral("10000011004000")};
    // The call takes the ranges by pointer, so it gets a copy of its own each time.
    QStringList r = ranges;
    const QString e;
    return QEM_ListHinban2(rows, &record, QStringLiteral("1004567"), 3, false, false, false, false, true, kCat, e,
                           QStringLiteral("KA10"), QStringLiteral("NO PART"), QStringLiteral("(LOCAL)"),
                           QString(28, QLatin1Char(' ')), QStringLiteral("(BRAXI)"), QStringLiteral("DIRECT"),
                           QStringLiteral("INPUT"), e, QStringLiteral("** Rev.Ref.No **"), QStringLiteral("From"),
                           QStringLiteral("To"), QStringLiteral("From "), QStringLiteral("To   "), e, e, e, e, e, &r);
}

// The list is built once outside the loop, but each pass copies it into a new record, so nothing
// stored in the entries by one pass reaches the next. Making the record and copying the list count
// in the time.
void Fresh(benchmark::State& state)
{
    installation();
    const QEM_PartNoInfoList list = partList(int(state.range(0)));
    for (auto _ : state) {
        CG501310 record;
        record.partList() = list;
        QStringList rows;
        if (!listRows(record, &rows))
            state.SkipWithError("listing failed");
        benchmark::DoNotOptimize(rows);
    }
    // Counts part entries put in, not the text rows that come out.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Repeat(benchmark::State& state)
{
    installation();
    CG501310 record;
    record.partList() = partList(int(state.range(0)));
    QStringList rows;
    // This untimed listing fills the entries' look-ups, so that even the first timed pass finds
    // them there.
    listRows(record, &rows);
    for (auto _ : state) {
        // Each pass starts with an empty row list, as in Fresh.
        rows.clear();
        if (!listRows(record, &rows))
            state.SkipWithError("listing failed");
        benchmark::DoNotOptimize(rows);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(Fresh)->Arg(50)->Arg(500)->Arg(3000)->Unit(benchmark::kMillisecond);
// The sizes match those of Fresh, so the two times at one size can be set side by side to see what
// the look-ups cost.
BENCHMARK(Repeat)->Arg(50)->Arg(500)->Arg(3000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
