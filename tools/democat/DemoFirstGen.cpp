// The first-generation catalogue 0901F1 and the abbreviation files.
#include "DemoFirstGen.h"

#include "CatWriter.h"

#include <QFile>
#include <QtEndian>

namespace democat {

// Declared in democat itself, ahead of the unnamed namespace, so the calls link to the definitions
// in other source files. Inside the unnamed namespace they would name different, file-local
// functions.
bool writeAccessories(const QString& root, const Area& jp, QString* error);
bool writePrices(const QString& root, const Area& jp, const Area& eu, QString* error);

namespace {

using kaldor::catw::RecordBuilder;

// Decodes a table literal as UTF-8, so the source must keep that encoding for the Japanese text to
// survive the later conversion by sjis().
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// One row of the part-number file. key1 and key2 refer to SwitchOver::key and remark to
// Remark::number; nothing checks these links, so keep the tables in step.
struct FirstGenPart {
    const char* code;       // part-name code (six characters)
    const char* partNo;
    const char* partCode;   // the two characters beside the part number
    const char* start;
    const char* end;        // "" open
    const char* key1;
    const char* key2;
    char order;
    // Stored as a binary integer, unlike the text fields; 0 matches no row of kRemarks.
    int remark;
};

// The parts of 0901F1: the domestic part-name codes and part numbers.
const FirstGenPart kParts[] = {
    {"11001", "1100154G00", "01", "201001", "", "", "", '0', 1},
    {"11041", "1104154G00", "01", "201001", "201212", "", "K002", '0', 2},
    {"11041", "1104154G10", "01", "201301", "", "K001", "", '0', 2},
    {"08901", "0890110125", "10", "201001", "", "", "", '0', 0},
    {"11213", "1121354G00", "01", "201001", "", "", "", '1', 0},
    {"43511", "4351154G00", "02", "201001", "", "", "", '0', 0},
    {"44101", "4410154G20", "01", "201001", "", "", "", '0', 3},
    {"44122", "4412254G00", "01", "201001", "", "", "", '1', 0},
    {"14300", "1430054G30", "01", "201001", "", "K003", "", '0', 0},
};

// Rows sharing a number form one remark of several paragraphs: number 2 has paragraphs 1 and 2.
struct Remark {
    int number;
    const char* paragraph;
    const char* sequence;
    const char* text;
};

const Remark kRemarks[] = {
    {1, "1", "01", "エンジン本体"},
    {2, "1", "01", "フレームNo.による切替あり"},
    {2, "2", "02", "*ABS 付車は別設定"},
    {3, "1", "01", "ディスク径　２５５ｍｍ"},
};

// A frame-number range or, as in K003, just a text with the model and both limits empty.
struct SwitchOver {
    const char* key;
    char kind;
    const char* value;   // selection value: the frame model
    const char* low;
    const char* high;
    const char* third;
};

// K002 ends at 1012000 and K001 starts at 1012001, so the ranges of 1104154G00 and its successor
// 1104154G10 meet without gap or overlap.
const SwitchOver kSwitchOvers[] = {
    {"K001", '0', "KA10", "1012001", "9999999", "KA10-1012001-"},
    {"K002", '0', "KA10", "0000001", "1012000", "-KA10-1012000"},
    {"K003", '1', "", "", "", "仕向地変更"},
};

struct Abbreviation {
    const char* key;
    const char* meaning;
};

const Abbreviation kAbbreviationsJp[] = {
    {"*4WD", "四輪駆動車"},
    {"*A/T", "オートマチックトランスミッション車"},
    {"*ABS", "アンチロックブレーキシステム付車"},
    {"*M/T", "マニュアルトランスミッション車"},
};
const Abbreviation kAbbreviationsEu[] = {
    {"*4WD", "FOUR WHEEL DRIVE"},
    {"*A/T", "AUTOMATIC TRANSMISSION"},
    {"*ABS", "ANTI-LOCK BRAKE SYSTEM"},
    {"*LHD", "LEFT HAND DRIVE"},
};

// The path must contain the upper-case ".DAT", from which the index name is derived; without it,
// the stem would equal the data path. Each line is 20 key bytes, 103 text bytes and CR LF, 125 in
// all.
bool writeAbbreviations(const QString& path, const Abbreviation* list, int count, QString* error)
{
    QList<QByteArray> records;
    for (int i = 0; i < count; ++i)
        records << RecordBuilder(125)
                       .putText(0, 20, sjis(QString::fromLatin1(list[i].key)))
                       .putText(20, 103, sjis(u(list[i].meaning)))
                       .put(123, "\r\n")
                       .bytes();
    QString stem = path;
    stem.replace(QStringLiteral(".DAT"), QStringLiteral(".IA"));
    return writeIndexed(path, stem, records, 125, 0, 20, 'c', error);
}

// The folder must end with a slash, because the catalogue's subfolder is appended directly.
bool writeCatalogue(const QString& folder, QString* error)
{
    const QString cat = QStringLiteral("0901F");
    QList<QByteArray> parts;
    for (const FirstGenPart& p : kParts) {
        // Fields sit at fixed offsets, so changing a width means moving those after it. Bytes 121
        // to 124 are left for the remark number.
        RecordBuilder b(125);
        b.putText(0, 6, p.code)
            .putText(6, 4, "")
            .putText(10, 12, p.partNo)
            .putText(22, 2, p.partCode)
            .putText(24, 6, p.start)
            .putText(30, 6, p.end)
            .putText(36, 4, "1")
            .putText(46, 4, p.key1)
            .putText(50, 4, p.key2)
            .put(119, QByteArray(1, p.order))
            .put(120, "0");
        QByteArray r = b.bytes();
        // Written over the finished bytes because it is binary: 121 + 4 ends exactly at 125.
        // Remark 2 becomes 02 00 00 00 on any host.
        qToLittleEndian<qint32>(p.remark, r.data() + 121);
        parts << r;
    }
    QList<QByteArray> remarks;
    for (const Remark& r : kRemarks) {
        // Text starts at offset 4 because the integer key fills bytes 0 to 3; 7 + 50 completes the
        // 57 bytes.
        QByteArray rec = RecordBuilder(57).putText(4, 1, r.paragraph).putText(5, 2, r.sequence)
                             .putText(7, 50, sjis(u(r.text))).bytes();
        qToLittleEndian<qint32>(r.number, rec.data());
        remarks << rec;
    }
    QList<QByteArray> switchOvers;
    // The model is written twice, before the low and before the high limit, so each limit carries
    // its own.
    for (const SwitchOver& s : kSwitchOvers)
        switchOvers << RecordBuilder(68)
                           .putText(0, 4, s.key)
                           .put(4, QByteArray(1, s.kind))
                           .putText(5, 3, "001")
                           .putText(8, 8, s.value)
                           .putText(16, 12, s.low)
                           .putText(28, 8, s.value)
                           .putText(36, 12, s.high)
                           .putText(48, 20, sjis(u(s.third)))
                           .bytes();
    const QString base = folder + QStringLiteral("0901F1/");
    // The remarks are indexed with 'l' for their binary key, the other two with 'c' for text keys.
    // The first failure stops the chain, leaving files already written in place.
    return writeIndexed(base + "HNB" + cat + ".DAT", base + "HNB" + cat + ".IA", parts, 125, 0, 6, 'c', error)
           && writeIndexed(base + "HBK" + cat + ".DAT", base + "HBK" + cat + ".IA", remarks, 57, 0, 4, 'l', error)
           && writeIndexed(base + "KRK" + cat + ".DAT", base + "KRK" + cat + ".IA", switchOvers, 68, 0, 4, 'c',
                           error);
}

} // namespace

// Needs at least two areas, domestic first and overseas second, since at() does not tolerate a
// missing index.
bool writeFirstGenerationData(const QString& root, const QList<Area>& areas, QString* error)
{
    const Area& jp = areas.at(0);
    const Area& eu = areas.at(1);
    return writeCatalogue(dataFolder(root, jp), error)
           && writeAbbreviations(dataFolder(root, jp) + "RYAKUG" + jp.language + ".DAT", kAbbreviationsJp,
                                 int(sizeof kAbbreviationsJp / sizeof kAbbreviationsJp[0]), error)
           && writeAbbreviations(dataFolder(root, eu) + "RYAKUG" + eu.language + ".DAT", kAbbreviationsEu,
                                 int(sizeof kAbbreviationsEu / sizeof kAbbreviationsEu[0]), error)
           && writeAccessories(root, jp, error) && writePrices(root, jp, eu, error);
}

} // namespace democat
