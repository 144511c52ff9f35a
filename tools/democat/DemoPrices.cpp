// The price files: the domestic price file of the JP data set and the two
// forms of the overseas price file.
#include "DemoFirstGen.h"

#include "CatWriter.h"

#include <QFile>

namespace democat {

namespace {

using kaldor::catw::RecordBuilder;

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// One row gives one 50-byte record: part number 12, price 8, remark 10, name 20. The limits count
// Shift-JIS bytes, where a full-width character takes two and a half-width kana one: エキゾーストパイプ,
// nine characters, fills 18 of its 20 bytes.
struct DomesticPrice {
    const char* partNo;
    const char* price;
    const char* remark;   // 10 bytes
    const char* name;     // 20 bytes
};

// The domestic part numbers of the catalogues, and of 0901F1.
const DomesticPrice kDomestic[] = {
    {"0890110125", "00000120", "", "ボルト"},
    {"0890110199", "00000150", "", "ボルト"},
    {"1100154G00", "00245000", "", "シリンダブロック"},
    {"1104154G00", "00003100", "ﾊｲﾊﾞﾝ", "ガスケット"},
    {"1104154G10", "00003200", "", "ガスケット"},
    {"1104154G11", "00003400", "", "ガスケット"},
    {"1110154G00", "00086000", "", "シリンダヘッド"},
    {"1121354G00", "00012500", "", "ヘッドカバー"},
    {"1411154G00", "00028000", "", "エキゾーストパイプ"},
    {"1430054G30", "00054000", "", "マフラ"},
    {"4351154G00", "00009800", "", "ディスク"},
    {"4410154G20", "00032000", "", "キャリパ"},
    {"4412254G00", "00008800", "ｻﾕｳｾｯﾄ", "パッドキット"},
    {"6700154G00", "00061000", "", "ドアパネル RH"},
};

// The amounts are typed already right-aligned to eight characters, the width of their fields.
// Trade is 80 and cost 60 percent of list in every row: 84.50 gives 67.60 and 50.70.
struct OverseasPrice {
    const char* partNo;
    const char* list;
    const char* trade;
    const char* cost;
    const char* remark;
    const char* name;
};

const OverseasPrice kOverseas[] = {
    {"044650K290", "   84.50", "   67.60", "   50.70", "", "PAD KIT"},
    {"1210154E00", "  118.00", "   94.40", "   70.80", "", "OIL PAN"},
    {"1900154E00", " 3950.00", " 3160.00", " 2370.00", "EXCHANGE", "ENGINE ASSY"},
    {"423110K040", "  212.00", "  169.60", "  127.20", "", "REAR AXLE SHAFT"},
    {"435120K010", "   96.00", "   76.80", "   57.60", "", "FRONT DISC"},
    {"477300K030", "  265.00", "  212.00", "  159.00", "", "FRONT CALIPER"},
    {"901190A010", "    2.10", "    1.68", "    1.26", "", "BOLT"},
    {"901190A012", "    2.30", "    1.84", "    1.38", "", "BOLT"},
    {"904360A001", "   24.00", "   19.20", "   14.40", "", "BEARING"},
};

// Fills the empty PriceFileDrv line by exact match, so writeSettings must have written the file
// before, with CR LF on both sides of that line. A line that already holds a folder does not
// match, and the text is written back unchanged.
bool setPriceFolder(const QString& path, const QByteArray& folder, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QByteArray text = f.readAll();
    // writeText opens the same path again and truncates it, so the reading handle is closed first.
    f.close();
    text.replace("\r\nPriceFileDrv=\r\n", "\r\nPriceFileDrv=" + folder + "\r\n");
    return writeText(path, text, error);
}

} // namespace

bool writePrices(const QString& root, const Area& jp, const Area& /*eu*/, QString* error)
{
    QList<QByteArray> domestic;
    for (const DomesticPrice& p : kDomestic)
        domestic << RecordBuilder(50)
                        .putText(0, 12, p.partNo)
                        .putText(12, 8, p.price)
                        .putText(20, 10, sjis(u(p.remark)))
                        .putText(30, 20, sjis(u(p.name)))
                        .bytes();
    QList<QByteArray> three, one;
    // One row feeds both forms: 12 + 3 x 8 + 10 + 20 = 66 bytes with all three amounts, and 50
    // bytes, laid out like the domestic record, with the list price alone.
    for (const OverseasPrice& p : kOverseas) {
        three << RecordBuilder(66)
                     .putText(0, 12, p.partNo)
                     .putText(12, 8, p.list)
                     .putText(20, 8, p.trade)
                     .putText(28, 8, p.cost)
                     .putText(36, 10, p.remark)
                     .putText(46, 20, p.name)
                     .bytes();
        one << RecordBuilder(50)
                   .putText(0, 12, p.partNo)
                   .putText(12, 8, p.list)
                   .putText(20, 10, p.remark)
                   .putText(30, 20, p.name)
                   .bytes();
    }
    const QString jpFolder = dataFolder(root, jp);
    // The root stands for drive C:, so this is the folder that the C:/VEDAZUV3/PRICE entry below
    // names; change both together.
    const QString price3 = root + QStringLiteral("/VEDAZUV3/PRICE/");
    const QString price1 = root + QStringLiteral("/VEDAZUV3/PRICE1/");
    // The chain stops at the first failure, so the ini names the price folder only once all three
    // tables are written.
    return writeIndexed(jpFolder + "KAKAKU.DAT", jpFolder + "KAKAKU.IA", domestic, 50, 0, 12, 'c', error)
           && writeIndexed(price3 + "PRICE3.D", price3 + "PRICE3.IA", three, 66, 0, 12, 'c', error)
           && writeIndexed(price1 + "KAKAKU.D", price1 + "KAKAKU.IA", one, 50, 0, 12, 'c', error)
           && setPriceFolder(root + "/kaldor/dovo/DOZIRO_EU.INI", "C:/VEDAZUV3/PRICE", error);
}

} // namespace democat
