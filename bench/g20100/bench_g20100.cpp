// The where-used list of one part number that is used 1,000 times: 50
// catalogues of data set A1 with 20 entries each, every entry with remarks,
// written by the catalogue writer into a throw-away installation
// (stand-alone, area 1, data on D:).
//
//   Search:      QEM_Hinbantekiyou alone;
//   Wrap:        the remarks of the 1,000 rows wrapped for the list column,
//                each character measured once;
//   WrapWhole:   the same with the piece measured anew for every character
//                (the breaks are the same; the cost grows with the square of
//                the line length);
//   PrintLines:  the print lines of the 1,000 records;
//   Screen:      F10 on the screen: the search and the filled result table.
#include <benchmark/benchmark.h>

#include "AppController.h"
#include "ButtonBar.h"
#include "CatWriter.h"
#include "Fonts.h"
#include "G20100Ctrl.h"
#include "KmainScreens.h"
#include "PelApplication.h"
#include "PooledWindowFactory.h"
#include "QemLookup.h"
#include "WindowBase.h"
#include "qem_src0.h"
#include "qem_src6.h"

#include <Codec.h>
#include <Paths.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

using kaldor::catw::RecordBuilder;

constexpr int kCatalogues = 50;
constexpr int kEntries = 20;
const QString kPartNo = QStringLiteral("ABCDE12345");

QByteArray sjis(const QString& s) { return kaldor::toSjis(s); }

struct Installation {
    QTemporaryDir tmp;
    QString previous = QDir::currentPath();

    Installation()
    {
        const QString root = tmp.path() + "/C";
        const QString dovo = root + "/kaldor/dovo";
        QDir().mkpath(dovo + "/translations");
        QDir().mkpath(root + "/kaldor/TEMP");
        for (const char* name : {"pelkora_01.ini", "pelkora_02.ini"})
            QFile::copy(QStringLiteral(KALDOR_SOURCE_DIR "/translations/") + QLatin1String(name),
                        dovo + "/translations/" + QLatin1String(name));
        auto& drives = kaldor::DriveTable::instance();
        drives.clear();
        drives.set(QLatin1Char('C'), root);
        drives.set(QLatin1Char('D'), tmp.path() + "/D");
        QDir::setCurrent(dovo);
        kaldor::setProgramDir(dovo);
        write("./DOZIRO.INI", "[ENVSET]\nSystemENV=1\nSystemKBN=1\nPkgKBN=0\nCDAreaVer=1\nDataLANG=02\n"
                              "ScreenLANG=02\nPrintLANG=02\nHanbaiCode=1000\ndebug=0\n"
                              "[DatasetSA01]\nA1=,D,HD,20240101\n");
        write("VERSION.INI", "1 00 00\r\n");
        write("D:/kaldor/qemdata/EU/A1/cdinfo.ini", "x");

        QList<QByteArray> catalogues;
        for (int c = 0; c < kCatalogues; ++c) {
            const QByteArray code = "C" + QByteArray::number(c).rightJustified(4, '0') + "A";
            catalogues << RecordBuilder(110).putText(0, 3, "001").putText(3, 20, "CAR " + QByteArray::number(c))
                              .putText(23, 6, code).putText(91, 2, "A1").putText(99, 1, "0").bytes();
            const QString folder = "D:/kaldor/qemdata/EU/" + QString::fromLatin1(code) + "/";
            const QString stem5 = QString::fromLatin1(code.left(5));
            table(folder + "FGI" + stem5, {RecordBuilder(22).putText(0, 12, sjis(kPartNo)).putText(12, 6, "H01001")
                                               .putText(18, 4, "0101").bytes()},
                  22, 0, 12);
            QList<QByteArray> parts;
            for (int e = 0; e < kEntries; ++e) {
                const QByteArray from = QByteArray::number(2000 + e) + "01";
                parts << RecordBuilder(122).putText(0, 6, "H01001").putText(10, 12, sjis(kPartNo))
                             .putText(22, 2, "01").putText(24, 6, from).putText(30, 6, "999999").put(36, "1").bytes();
                const QString remarks = QString::fromUtf8("前側;左右共通 4WD車 寒冷地仕様を除く MGA%1 MGB%1 MGC%1 MGD%1")
                                            .arg(e, 3, 10, QLatin1Char('0'));
                parts << RecordBuilder(122).putText(0, 6, "H01001").putText(24, 6, "202001").putText(30, 6, "999999")
                             .put(36, "2").put(37, "1").putText(40, 82, sjis(remarks)).bytes();
            }
            table(folder + "HNB" + stem5, parts, 122, 0, 6);
        }
        table("D:/kaldor/qemdata/EU/SHAMEI", catalogues, 110, 23, 6);
        table("D:/kaldor/qemdata/EU/HINMEI02",
              {RecordBuilder(66).putText(0, 6, "H01001").putText(6, 60, sjis(QString::fromUtf8("ブレーキパッド"))).bytes()},
              66, 0, 6);
        // Substitute and procurement files with one record of another part.
        table("D:/kaldor/qemdata/EU/DAIHIN",
              {RecordBuilder(41).putText(0, 12, "ZZZZZ00000").putText(12, 5, "99999").putText(17, 12, "ZZZZZ00001")
                   .putText(29, 2, "01").putText(31, 8, "20200101").putText(39, 2, "01").bytes()},
              41, 0, 12);
        table("D:/kaldor/qemdata/EU/CHOHIN",
              {RecordBuilder(43).putText(0, 12, "ZZZZZ00000").putText(12, 3, "000").putText(15, 12, "ZZZZZ00002")
                   .putText(27, 8, "20200101").putText(35, 8, "99999999").bytes()},
              43, 0, 12);
        qem::resetLibraryState();
    }
    ~Installation()
    {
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
    static void table(const QString& stem, const QList<QByteArray>& records, int length, int keyOffset, int keyLength)
    {
        const QString real = kaldor::resolvePath(stem + ".DAT");
        QDir().mkpath(QFileInfo(real).path());
        kaldor::catw::Layout layout;
        layout.recordLength = length;
        layout.keyOffset = keyOffset;
        layout.keyLength = keyLength;
        kaldor::catw::writeTable(kaldor::catw::Form::Dbl, stem + ".DAT", stem + ".IA", records, layout);
    }
};

Installation& installation()
{
    static Installation i;
    return i;
}

const QString kOther = QString::fromUtf8("特殊代");
const QString k01 = QString::fromUtf8("代替新");
const QString k02First = QString::fromUtf8("メイン");
const QString k02Next = QString::fromUtf8("子部品");

TekiyouRowList search()
{
    installation();
    const QStringList components{"A1"};
    const QStringList partNos{kPartNo};
    TekiyouRowList rows;
    QEM_Hinbantekiyou(&components, &partNos, "1", kOther, k01, k02First, k02Next, "1000", "000", "0", 1, 1, &rows);
    return rows;
}

const TekiyouRowList& rows()
{
    static const TekiyouRowList r = search();
    return r;
}

QStringList remarks()
{
    QStringList out;
    for (const TekiyouRow& r : rows())
        out << QString(r.remarks).replace(QLatin1Char(';'), QLatin1Char('\n'));
    return out;
}

void Search(benchmark::State& state)
{
    installation();
    for (auto _ : state) {
        const TekiyouRowList r = search();
        if (r.size() != kCatalogues * kEntries) {
            int detail = 0;
            QString source, text;
            const int code = QEM_GetErrorStatus(&detail, &source, &text);
            const std::string why = "the fixture gave " + std::to_string(r.size()) + " rows, error "
                                    + std::to_string(code) + " " + text.toStdString();
            state.SkipWithError(why.c_str());
            break;
        }
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations() * kCatalogues * kEntries);
}

void Wrap(benchmark::State& state)
{
    const QStringList texts = remarks();
    const QFont font = Fonts::listFont();
    for (auto _ : state)
        for (const QString& t : texts)
            benchmark::DoNotOptimize(G20100Ctrl::wrapRemarks(t, 65536, 300, font, true));
    state.SetItemsProcessed(state.iterations() * texts.size());
}

// The reference: the piece measured as a whole after every character.
QString wrapWhole(const QString& text, int width, const QFont& font)
{
    const QFontMetrics metrics(font);
    QString out;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int k = 0; k < lines.size(); ++k) {
        if (k > 0)
            out += QLatin1Char('\n');
        QString piece;
        for (const QChar c : lines.at(k)) {
            if (!piece.isEmpty() && metrics.horizontalAdvance(piece + c) > width - 10) {
                out += piece + QLatin1Char('\n');
                piece.clear();
            }
            piece += c;
        }
        out += piece;
    }
    return out;
}

void WrapWhole(benchmark::State& state)
{
    const QStringList texts = remarks();
    const QFont font = Fonts::listFont();
    for (auto _ : state)
        for (const QString& t : texts)
            benchmark::DoNotOptimize(wrapWhole(t, 300, font));
    state.SetItemsProcessed(state.iterations() * texts.size());
}

void PrintLines(benchmark::State& state)
{
    const TekiyouRowList& r = rows();
    for (auto _ : state)
        for (const TekiyouRow& row : r)
            benchmark::DoNotOptimize(G20100Ctrl::printLines(row, true));
    state.SetItemsProcessed(state.iterations() * r.size());
}

void Screen(benchmark::State& state)
{
    installation();
    AppController<WindowFactoryKmain> app(QStringLiteral("G10100"));
    WindowBase* menu = app.showStartScreen();
    if (!menu || !menu->getController()) {
        state.SkipWithError("no business menu");
        return;
    }
    menu->getController()->gotoscreen(QStringLiteral("G20100"), 1, 0);
    WindowBase* w = app.pool()->getScreen(QStringLiteral("G20100"));
    auto* ctrl = w ? qobject_cast<G20100Ctrl*>(w->getController()) : nullptr;
    if (!ctrl) {
        state.SkipWithError("no where-used list");
        return;
    }
    auto* in1 = w->form()->findChild<QLineEdit*>(QStringLiteral("IN001"));
    auto* in2 = w->form()->findChild<QLineEdit*>(QStringLiteral("IN002"));
    auto* add = w->form()->findChild<QPushButton*>(QStringLiteral("BT002"));
    auto* table = w->form()->findChild<QTableWidget*>(QStringLiteral("table2"));
    for (auto _ : state) {
        state.PauseTiming();
        ctrl->fkeyEvent(1);
        in1->setText(kPartNo.left(5));
        in2->setText(kPartNo.mid(5));
        ctrl->buttonClicked(*add);
        state.ResumeTiming();
        ctrl->fkeyEvent(10);
        if (table->rowCount() != kCatalogues * kEntries)
            state.SkipWithError("the list does not have 1,000 rows");
    }
    state.SetItemsProcessed(state.iterations() * kCatalogues * kEntries);
}

} // namespace

BENCHMARK(Search)->Unit(benchmark::kMillisecond);
BENCHMARK(Wrap)->Unit(benchmark::kMillisecond);
BENCHMARK(WrapWhole)->Unit(benchmark::kMillisecond);
BENCHMARK(PrintLines)->Unit(benchmark::kMillisecond);
BENCHMARK(Screen)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    PelApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
