// Part names, part-name codes, part numbers, model-code tables, switch-over
// records, options and the dealer parts file of the demonstration catalogue.
#include "DemoParts.h"

#include "CatWriter.h"

#include <QFile>
#include <QMap>
#include <QSet>

namespace democat {

using kaldor::catw::RecordBuilder;

namespace {

// Builds the parts data of the demonstration catalogue and writes it as fixed-length records with
// indexes. Hand-written tables give each area its names, parts, switch-over ranges and dealer
// rows. writeParts writes the area-wide names and options, then hands each catalogue to
// writeCatalogueParts, which picks parts by figure, adds generated ones and collects the
// switch-over keys they use. Field offsets in the record builders must agree with the key offsets
// and lengths passed to the index writers. writeDealerParts is a separate step that rebuilds the
// same tables and edits two settings files, which must already exist.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// One part drawn in a figure. Empty start and end take the catalogue's
// period; only / except name the catalogues it is (not) in.
struct PartDef {
    QString figure;
    QString partNo;
    QString quantity = QStringLiteral("01");
    QString start, end;
    QString group, option, modelGroup, key1, key2;
    char order = '0';
    QStringList text1, text2;   // lines of the first and the second text
    QStringList links;          // part number, quantity, ...
    QStringList only, except;

    // The first five characters of the part number are the part-name code: 1100154G00 gives 11001,
    // the key into AreaParts::names. A part whose code is missing from that map still gets its
    // part records, but no name record.
    QString code() const { return partNo.left(5); }
    bool inCatalogue(const QString& c) const
    {
        // An empty only list admits all catalogues, and except wins when a catalogue stands in
        // both lists.
        return (only.isEmpty() || only.contains(c)) && !except.contains(c);
    }
};

// Lets a table row be written as one chain: each setter changes d and returns the builder, and the
// conversion at the end copies d into the list. Most setters replace the earlier value, while the
// text, link, only and except setters append, so they may be repeated in one chain.
struct PartBuilder {
    PartDef d;
    PartBuilder& qty(const char* q) { d.quantity = QString::fromLatin1(q); return *this; }
    PartBuilder& from(const char* m) { d.start = QString::fromLatin1(m); return *this; }
    PartBuilder& to(const char* m) { d.end = QString::fromLatin1(m); return *this; }
    PartBuilder& group(const char* g) { d.group = QString::fromLatin1(g); return *this; }
    PartBuilder& option(const char* o) { d.option = QString::fromLatin1(o); return *this; }
    PartBuilder& models(const char* m) { d.modelGroup = QString::fromLatin1(m); return *this; }
    PartBuilder& key1(const char* k) { d.key1 = QString::fromLatin1(k); return *this; }
    PartBuilder& key2(const char* k) { d.key2 = QString::fromLatin1(k); return *this; }
    PartBuilder& ordered() { d.order = '1'; return *this; }
    PartBuilder& text1(const QString& t) { d.text1 << t; return *this; }
    PartBuilder& text2(const QString& t) { d.text2 << t; return *this; }
    // Adds two entries to the flat list, number then quantity. The record written later has room
    // for four such pairs, and further ones are dropped without an error.
    PartBuilder& link(const char* partNo, const char* q)
    {
        d.links << QString::fromLatin1(partNo) << QString::fromLatin1(q);
        return *this;
    }
    PartBuilder& only(const char* c) { d.only << QString::fromLatin1(c); return *this; }
    PartBuilder& except(const char* c) { d.except << QString::fromLatin1(c); return *this; }
    operator PartDef() const { return d; }
};

PartBuilder part(const char* figure, const char* partNo)
{
    PartBuilder b;
    b.d.figure = QString::fromLatin1(figure);
    b.d.partNo = QString::fromLatin1(partNo);
    return b;
}

// One switch-over record. It reaches a catalogue's file only when a part of that catalogue names
// its key, so an entry no part refers to has no effect.
struct SwitchOver {
    const char* key;
    char kind;           // '0' range record, '1' general record
    const char* value;   // selection value: the frame model
    const char* low;
    const char* high;
};

// One dealer row. Kind '1' writes name, text and number; with another kind only the text is
// written, at a different offset, and name and number are ignored.
struct DealerPart {
    const char* partNo;
    char kind;
    const char* secondary;
    QString name;        // ten double-byte characters at most (JIS X 0208 in the file)
    QString text;
    const char* number;
};

struct AreaParts {
    // The map iterates in ascending order of the code, so the hand-written name records come out
    // sorted whatever the order of the table.
    QMap<QString, QString> names;   // part-name code -> name
    QList<PartDef> parts;
    QList<SwitchOver> switchOvers;
    QList<DealerPart> dealer;
};

AreaParts jpParts()
{
    AreaParts a;
    const QList<QPair<const char*, const char*>> names = {
        {"11001", "シリンダブロックASSY"},   {"11041", "ガスケット,シリンダヘッド"},
        {"08901", "ボルト,フランジ"},        {"11101", "シリンダヘッドサブASSY"},
        {"11213", "カバー,シリンダヘッド"},  {"43511", "ディスク,フロントブレーキ"},
        {"44101", "キャリパASSY,フロント"},  {"44122", "パッドキット,フロントブレーキ"},
        {"14111", "パイプ,エキゾーストフロント"}, {"14300", "マフラASSY"},
        {"14365", "ガスケット,エキゾーストパイプ"}, {"67001", "パネル,フロントドア RH"},
        {"67002", "パネル,フロントドア LH"}, {"67005", "ドアASSY,バック"},
        {"48210", "ショックアブソーバASSY,リヤ"}, {"48231", "スプリング,コイル リヤ"},
        {"99001", "ステッカー,コーション"},
    };
    for (const auto& n : names)
        a.names.insert(QString::fromLatin1(n.first), u(n.second));

    // A part that changed needs three rows: two restricted to 1201A1, with periods and keys, and
    // one that excludes 1201A1. Without the exclusion that catalogue would show the old gasket a
    // second time, with no end to its period. Rows of a figure are appended to the part file in
    // the order given here.
    a.parts = {
        part("0101", "1100154G00"),
        // The head gasket changed with the frame number in 2023-07 (catalogue 1201A1).
        part("0101", "1104154G10").to("202306").key2("K002").only("1201A1"),
        part("0101", "1104154G11").from("202307").key1("K001").only("1201A1"),
        part("0101", "1104154G10").except("1201A1"),
        part("0101", "0890110125").qty("10").text1(u("Ｍ１０×１．２５　Ｌ＝２５")).link("9020110010", "10"),
        part("0101", "0890110199").qty("10").group("ZZZZ").text1(u("共通ボルト")).text2(u("単品設定なし")),
        part("0102", "1110154G00").models("MGA001"),
        part("0102", "1110154G10").models("MGA002"),
        part("0102", "1121354G00").ordered(),
        part("0201", "4351154G00").qty("02"),
        part("0201", "4410154G20").group("OP01").option("BR00"),
        part("0201", "4410154G30").group("OP01").option("BR01"),
        part("0201", "4412254G00").text1(u("純正パッド　左右セット")).link("4412254G90", "02"),
        part("0301", "1411154G00"),
        part("0301", "1430054G30").key1("K003"),
        part("0301", "1436554G00").qty("02"),
        part("0401", "6700154G00"),
        part("0401", "6700254G00"),
        part("0501", "6700554G00"),
        part("0601", "4821054G00").qty("02"),
        part("0601", "4823154G00").qty("02"),
    };
    // K001 and K002 meet without gap or overlap: serial 1012000 still takes the old gasket and
    // 1012001 is the first with the new one. Moving the change means editing both rows.
    a.switchOvers = {
        {"K001", '0', "KA10", "1012001", "9999999"},
        {"K002", '0', "KA10", "0000001", "1012000"},
        {"K003", '1', "", "", ""},
    };
    // The first two rows share part number and secondary value and differ in kind, so both indexes
    // of the dealer file hold a repeated key.
    a.dealer = {
        {"1100154G00", '1', "DLR-A001", u("シリンダブロック"), u("在庫あり"), "0012000"},
        {"1100154G00", '2', "DLR-A001", QString(), u("取寄せ　３日"), "0000000"},
        {"4410154G20", '1', "DLR-B001", u("キャリパ"), u("在庫あり"), "0004500"},
        {"4412254G00", '1', "DLR-B001", u("パッド"), u("在庫僅少"), "0001800"},
    };
    return a;
}

AreaParts euParts()
{
    AreaParts a;
    const QList<QPair<const char*, const char*>> names = {
        {"19001", "ENGINE ASSY, PARTIAL"}, {"12101", "PAN, OIL"},
        {"43512", "DISC, FRONT BRAKE"},    {"47730", "CALIPER ASSY, FRONT"},
        {"04465", "PAD KIT, DISC BRAKE"},  {"90119", "BOLT"},
        {"47775", "SHIELD, DUST"},         {"42311", "SHAFT, REAR AXLE"},
        {"42310", "HUB ASSY, REAR AXLE"},  {"90436", "BEARING"},
        {"90416", "SEAL, OIL"},            {"90385", "NUT, LOCK"},
    };
    for (const auto& n : names)
        a.names.insert(QString::fromLatin1(n.first), QString::fromLatin1(n.second));

    // Both caliper bolts of 5501E1 include the month 202106, so the period alone cannot separate
    // them there. The keys K101 and K102 do, splitting the frame numbers at 3005001.
    a.parts = {
        part("1101", "1900154E00"),
        part("1101", "1210154E00"),
        part("1201", "435120K010").qty("02"),
        part("1201", "477300K030"),
        part("1201", "044650K290").text1(QStringLiteral("FRONT PAD SET")),
        // The caliper bolt changed with the frame number in 2021-06 (catalogue 5501E1).
        part("1201", "901190A010").to("202106").key2("K102").only("5501E1"),
        part("1201", "901190A012").from("202106").key1("K101").only("5501E1"),
        part("1201", "901190A010").except("5501E1"),
        // The dust shield and its alternative, both listed under the
        // shield's part name (a "ZZZZ" record there would hide the drawn
        // one from the result list).
        part("1201", "477750K020"),
        part("1201", "477750K099"),
        part("1302", "423110K040"),
        part("1302", "423100K050"),
        part("1302", "904360A001").qty("02"),
        part("1302", "904160A035"),
        part("1302", "903850A011"),
    };
    a.switchOvers = {
        {"K101", '0', "KE30", "3005001", "9999999"},
        {"K102", '0', "KE30", "0000001", "3005000"},
    };
    // Turns ASCII into full-width letters, because the dealer name field is converted in byte
    // pairs and a single-byte character would shift the pairs after it. 'D' (0x44) becomes 0xFF24.
    // The space is handled apart: the same sum would give 0xFF00, while the full-width space is
    // 0x3000.
    const auto wide = [](const char* s) {
        QString w;
        for (const char* p = s; *p; ++p)
            w += *p == ' ' ? QChar(0x3000) : QChar(0xFEE0 + uchar(*p));
        return w;
    };
    a.dealer = {
        {"435120K010", '1', "DLR-E001", wide("DISC"), QStringLiteral("IN STOCK"), "0009800"},
        {"044650K290", '1', "DLR-E001", wide("PAD KIT"), QStringLiteral("IN STOCK"), "0004200"},
    };
    return a;
}

AreaParts partsOf(const Area& area)
{
    // Any area not named JP gets the European tables. They are built anew on each call, so callers
    // own their copy.
    return area.name == QLatin1String("JP") ? jpParts() : euParts();
}

// The three-character prefix of a model code's variant ("KA10-ABCDE": "ABC").
QString variantPrefix(const QString& modelCode)
{
    const int dash = modelCode.indexOf(QLatin1Char('-'));
    // With no dash indexOf gives -1 and the first three characters are taken, so "KA10" gives
    // "KA1". Short variants are padded with spaces to fill the three-byte field.
    return modelCode.mid(dash + 1, 3).leftJustified(3);
}

// The production key: every frame number of the catalogue's frame models.
// The result list judges a part by the switch-over records its frame number
// lies in, so a part without a start key takes this one as its start key,
// and one whose period ends takes it as its end key as well.
const char kProductionKey[] = "K000";

// Works on its own copy and fills only empty keys, so a key set in the table stays. The old gasket
// of 1201A1, which ends in 202306 and has K002 as its end key, gets K000 as its start key and
// keeps K002.
PartDef withProductionKeys(PartDef p, const Catalogue& c)
{
    if (p.key1.isEmpty())
        p.key1 = QLatin1String(kProductionKey);
    // The part's own end counts first, then the catalogue's. The value 999999 stands for an open
    // period, and such a part gets no end key.
    const QString end = p.end.isEmpty() ? c.periodTo : p.end;
    if (end != QLatin1String("999999") && p.key2.isEmpty())
        p.key2 = QLatin1String(kProductionKey);
    return p;
}

// The pointer leads into area.frames, so it is valid only while the area lives and its list is
// unchanged. An unknown name gives null, which both callers allow for.
const FrameModel* frameModelOf(const Area& area, const QString& name)
{
    for (const FrameModel& f : area.frames)
        if (f.frameModel == name)
            return &f;
    return nullptr;
}

// Six-digit serials are compared as "@" and the serial.
bool sixDigits(const FrameModel* f)
{
    // Only the first start of the first year is looked at, so the serials of a frame model are
    // taken to share one length. A null model, or one without years or starts, counts as not
    // six-digit.
    return f && !f->years.isEmpty() && f->years.first().starts.value(0).size() == 6;
}

// The frame model is written twice, before the low and before the high serial, so each end of the
// range is a model and serial pair. The layout must stay the same as that of the hand-written
// switch-overs in writeCatalogueParts, since both go into one file.
QByteArray rangeRecord(const QString& key, const QString& frameModel, const QString& low, const QString& high)
{
    return RecordBuilder(68)
        .putText(0, 4, sjis(key))
        .put(4, "0")
        .putText(5, 3, "001")
        .putText(8, 8, sjis(frameModel))
        .putText(16, 12, sjis(low))
        .putText(28, 8, sjis(frameModel))
        .putText(36, 12, sjis(high))
        .bytes();
}

QStringList frameModelsOf(const Catalogue& c)
{
    QStringList out;
    for (const Model& m : c.models)
        if (!out.contains(m.frameModel))
            out << m.frameModel;
    return out;
}

QList<QByteArray> productionRecords(const Area& area, const Catalogue& c)
{
    QList<QByteArray> out;
    // One range per distinct frame model, all under the same key. In ASCII '@' comes after the
    // digits, so the low end 0000001 stays below @999999 in a byte comparison.
    for (const QString& fm : frameModelsOf(c))
        out << rangeRecord(QLatin1String(kProductionKey), fm, QStringLiteral("0000001"),
                           sixDigits(frameModelOf(area, fm)) ? QStringLiteral("@999999") : QStringLiteral("9999999"));
    return out;
}

// --- the large form's parts ----------------------------------------------------
// A generated figure has 25 part rows: 15 part-name codes with one part
// number each, and 5 whose part number changed at a frame number in July of
// the first production year of the catalogue's first frame model (start key
// K201, end key K202), as the head gasket of 1201A1 did.
struct FrameSwitch {
    QString frameModel;
    QString serial;   // the first serial of the new part number
    QString month;    // yyyyMM of the change
};

// Returns false and leaves out untouched when the catalogue has no models, the frame model is
// unknown or has no years, its serials have six digits, or July has no start. Callers must test
// the result before they read out.
bool frameSwitchOf(const Area& area, const Catalogue& c, FrameSwitch* out)
{
    if (c.models.isEmpty())
        return false;
    const FrameModel* f = frameModelOf(area, c.models.first().frameModel);
    if (!f || f->years.isEmpty() || sixDigits(f) || f->years.first().starts.value(6).isEmpty())
        return false;
    out->frameModel = f->frameModel;
    // Starts are indexed by month from zero, so entry 6 is July, in step with the "07" appended to
    // the year below.
    out->serial = f->years.first().starts.value(6);
    out->month = f->years.first().year + QStringLiteral("07");
    return true;
}

// Gives each figure 20 consecutive codes: figure 1001 with k = 3 gives 20023. The codes wrap after
// 400 figures, so 1400 repeats those of 1000. Figure numbers must be 1000 or more to stay within
// 20000 to 27999, the range writeParts writes names for.
QString generatedCode(int figureNo, int k)
{
    return QString::number(20000 + ((figureNo - 1000) * 20 + k) % 8000);
}

bool hasGeneratedFigures(const Area& area)
{
    for (const Catalogue& c : area.catalogues)
        for (const Figure& f : c.figures)
            if (f.generated)
                return true;
    return false;
}

// The name depends on the code alone, so any figure that uses the code agrees with the name file.
// Code 20023 takes thing 7 and place 3 and ends in 23. Thing and place repeat every 128 codes and
// the number every 1000, together every 16000, so the 8000 codes in use get distinct names.
QString generatedName(int code)
{
    static const char* const things[] = {"ブラケット", "ボルト", "ナット", "ワッシャ", "ホース", "クランプ",
                                         "カバー", "ガスケット", "シール", "パイプ", "ブッシュ", "スプリング",
                                         "プレート", "ステー", "グロメット", "クリップ"};
    static const char* const places[] = {"フロント", "リヤ", "RH", "LH", "アッパ", "ロア", "インナ", "アウタ"};
    return u(things[code % 16]) + QLatin1Char(',') + u(places[(code / 16) % 8]) + QLatin1Char(' ')
           + QString::number(code % 1000);
}

// A null change means the catalogue has no usable frame switch, and the figure then has 20 rows
// instead of 25.
QList<PartDef> generatedParts(const Catalogue& c, const Figure& f, const FrameSwitch* change)
{
    QList<PartDef> out;
    const int n = f.figureNo.toInt();
    const QString cat = c.code.mid(2, 2);
    for (int k = 0; k < 20; ++k) {
        const QString code = generatedCode(n, k);
        PartDef p;
        p.figure = f.figureNo;
        p.partNo = code + QLatin1Char('L') + cat + QStringLiteral("00");
        if (k % 4 == 1)
            p.quantity = QStringLiteral("02");
        if (k < 15 || !change) {
            out << p;
            continue;
        }
        // The copy is taken before the end and the end key are set, so the later part inherits
        // figure and quantity but stays open-ended.
        PartDef later = p;
        const int month = change->month.toInt();
        // The month before the change: 202307 gives 202306, and for a January 202401 - 89 gives
        // 202312.
        p.end = QString::number(month % 100 == 1 ? month - 89 : month - 1);
        p.key2 = QStringLiteral("K202");
        later.partNo = code + QLatin1Char('L') + cat + QStringLiteral("10");
        later.start = change->month;
        later.key1 = QStringLiteral("K201");
        out << p << later;
    }
    return out;
}

// The old part's range ends one serial before the new one starts: 1012001 gives 1012000. The
// number is padded back to seven digits because the conversion drops leading zeros, and serials
// must have equal length to compare in order.
QList<QByteArray> frameSwitchRecords(const FrameSwitch& change)
{
    return {rangeRecord(QStringLiteral("K201"), change.frameModel, change.serial, QStringLiteral("9999999")),
            rangeRecord(QStringLiteral("K202"), change.frameModel, QStringLiteral("0000001"),
                        QString::number(change.serial.toLongLong() - 1).rightJustified(7, QLatin1Char('0')))};
}

// Byte 36 is the record kind: '1' here, '2' for text and '3' for linked parts. An empty start or
// end is replaced by the catalogue's period, so the dates in the file are resolved ones.
QByteArray mainRecord(const PartDef& p, const Catalogue& c)
{
    const QString start = p.start.isEmpty() ? c.periodFrom : p.start;
    const QString end = p.end.isEmpty() ? c.periodTo : p.end;
    return RecordBuilder(122)
        .putText(0, 6, sjis(p.code()))
        .putText(6, 4, sjis(p.group))
        .putText(10, 12, sjis(p.partNo))
        .putText(22, 2, sjis(p.quantity))
        .putText(24, 6, sjis(start))
        .putText(30, 6, sjis(end))
        .put(36, "1")
        .putText(37, 4, sjis(p.option))
        .putText(41, 6, sjis(p.modelGroup))
        .putText(47, 4, sjis(p.key1))
        .putText(51, 4, sjis(p.key2))
        .put(120, QByteArray(1, p.order))
        .put(121, "0")
        .bytes();
}

// Text and linked-parts records carry the fields of their main record up to
// the record kind.
QByteArray followRecord(const QByteArray& main, char kind)
{
    RecordBuilder b(122);
    // Copying bytes 0 to 35 gives the follow record the same six-byte index key, part number and
    // period as its main record.
    b.put(0, main.left(36)).put(36, QByteArray(1, kind));
    return b.bytes();
}

// Fills the record lists first and writes last, because the switch-over file depends on the keys
// gathered from all the figures.
bool writeCatalogueParts(const QString& root, const Area& area, const AreaParts& a, const Catalogue& c,
                         QString* error)
{
    // File names use five characters of the code while the folder uses all of it, so 1201A1 has
    // its part records in 1201A1/HNB1201A.DAT.
    const QString cat = c.code.left(5);
    const QString base = dataFolder(root, area) + c.code + "/";
    QStringList figures;
    for (const Figure& f : c.figures)
        figures << f.figureNo;

    QList<QByteArray> partRecords, codeRecords;
    QSet<QString> keys;
    FrameSwitch change;
    // change holds values only when this is true, so each later use of it is guarded by changes.
    const bool changes = frameSwitchOf(area, c, &change);
    for (const Figure& f : c.figures) {
        QStringList codes;
        QList<PartDef> figureParts;
        for (const PartDef& p : a.parts) {
            if (p.figure == f.figureNo && p.inCatalogue(c.code))
                figureParts << withProductionKeys(p, c);
        }
        if (f.generated) {
            for (const PartDef& p : generatedParts(c, f, changes ? &change : nullptr))
                figureParts << withProductionKeys(p, c);
        }
        for (const PartDef& p : std::as_const(figureParts)) {
            // A part-name code is listed once per figure even when several parts share it, as the
            // two head gaskets of 0101 do.
            if (!codes.contains(p.code()))
                codes << p.code();
            const QByteArray main = mainRecord(p, c);
            // The main record goes in before its text and linked-parts records, which keeps them
            // in one run behind the part they belong to.
            partRecords << main;
            for (int t = 0; t < 2; ++t) {
                for (const QString& line : t == 0 ? p.text1 : p.text2)
                    partRecords << RecordBuilder(122).put(0, followRecord(main, '2'))
                                       .put(37, t == 0 ? "1" : "2").putText(40, 82, sjis(line)).bytes();
            }
            if (!p.links.isEmpty()) {
                RecordBuilder b(122);
                b.put(0, followRecord(main, '3'));
                // Each pair takes 14 bytes, 12 for the number and 2 for the quantity. As i steps
                // by 2, the pairs start at 37, 51, 65 and 79. An odd last entry is skipped.
                for (int i = 0; i + 1 < p.links.size() && i < 8; i += 2)
                    b.putText(37 + 7 * i, 12, sjis(p.links[i])).putText(49 + 7 * i, 2, sjis(p.links[i + 1]));
                partRecords << b.bytes();
            }
            // Keys are gathered after withProductionKeys has run, so K000 is found here too and
            // its ranges get written.
            for (const QString& k : {p.key1, p.key2}) {
                if (!k.isEmpty())
                    keys.insert(k);
            }
        }
        for (const QString& code : codes)
            codeRecords << RecordBuilder(10).putText(0, 4, sjis(f.figureNo)).putText(4, 6, sjis(code)).bytes();
    }

    // Model-code table: every variant under MG0001, two groups of their own in 1201A1.
    QList<QByteArray> models;
    QStringList variants;
    for (const Model& m : c.models) {
        if (!variants.contains(variantPrefix(m.modelCode)))
            variants << variantPrefix(m.modelCode);
    }
    for (const QString& v : variants)
        models << RecordBuilder(9).putText(0, 6, "MG0001").putText(6, 3, sjis(v)).bytes();
    // These groups belong to the two 0102 cylinder head parts, which name MGA001 and MGA002 as
    // their model group.
    if (c.code == QLatin1String("1201A1"))
        models << RecordBuilder(9).putText(0, 6, "MGA001").putText(6, 3, "ABC").bytes()
               << RecordBuilder(9).putText(0, 6, "MGA002").putText(6, 3, "XYZ").bytes();

    QList<QByteArray> switchOvers;
    if (keys.contains(QLatin1String(kProductionKey)))
        switchOvers << productionRecords(area, c);
    if (changes && keys.contains(QStringLiteral("K201")))
        switchOvers << frameSwitchRecords(change);
    for (const SwitchOver& s : a.switchOvers) {
        if (!keys.contains(QString::fromLatin1(s.key)))
            continue;
        switchOvers << RecordBuilder(68)
                           .putText(0, 4, s.key)
                           .put(4, QByteArray(1, s.kind))
                           .putText(5, 3, "001")
                           .putText(8, 8, s.value)
                           .putText(16, 12, s.low)
                           .putText(28, 8, s.value)
                           .putText(36, 12, s.high)
                           .bytes();
    }

    // The three numbers are record length, key offset and key length. The name codes are keyed at
    // offset 4, so the index leads from a code to its figures. The first failure stops the chain
    // and leaves the remaining files unwritten.
    return writeIndexed(base + "HNB" + cat + ".DAT", base + "HNB" + cat + ".IA", partRecords, 122, 0, 6, 'c', error)
           && writeIndexed(base + "HCD" + cat + ".DAT", base + "HCD" + cat + ".IA", codeRecords, 10, 4, 6, 'c', error)
           && writeIndexed(base + "KPT" + cat + ".DAT", base + "KPT" + cat + ".IA", models, 9, 6, 3, 'c', error)
           && writeIndexed(base + "KRK" + cat + ".DAT", base + "KRK" + cat + ".IA", switchOvers, 68, 0, 4, 'c',
                           error);
}

// Shift-JIS pairs to JIS X 0208 (the dealer parts file's name field).
QByteArray toJis(const QByteArray& sjisText)
{
    QByteArray out;
    // Walks the bytes in pairs, so the input must be purely double-byte; an odd last byte is
    // dropped.
    for (int i = 0; i + 1 < sjisText.size(); i += 2) {
        const uint s1 = uchar(sjisText[i]);
        const uint s2 = uchar(sjisText[i + 1]);
        // One Shift-JIS lead byte covers two JIS rows, hence the doubling, and the second byte
        // tells which row. For 82 63 the sum gives 24, the low second byte takes it to 23, and 63
        // - 1F gives 44: JIS 23 44. For 82 A0 the row stays 24 and A0 - 7E gives 22.
        uint j1 = (s1 - (s1 >= 0xE0 ? 0xB0 : 0x70)) * 2;
        uint j2;
        if (s2 >= 0x9F) {
            j2 = s2 - 0x7E;
        } else {
            j1 -= 1;
            // Shift-JIS leaves out 7F as a second byte, so values from 80 on are one further from
            // their JIS column.
            j2 = s2 - (s2 >= 0x80 ? 0x20 : 0x1F);
        }
        out += char(j1);
        out += char(j2);
    }
    return out;
}

QString dealerFolder(const QString& root, const Area& area)
{
    return root + "/" + area.root + "/qemdata/BRAXI/";
}

// Adds "S1=,C,HD,<date>" under the data-set section of a settings file.
bool addDealerDataSet(const QString& path, const QByteArray& section, const QString& date, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QByteArray text = f.readAll();
    f.close();
    // The section line must end in CR LF to be found. A file without it is an error and is left as
    // it was.
    const QByteArray head = "[" + section + "]\r\n";
    const int at = text.indexOf(head);
    if (at < 0) {
        if (error)
            *error = QStringLiteral("no section %1 in %2").arg(QString::fromLatin1(section), path);
        return false;
    }
    // The new line goes directly under the section line. A text that already has a line starting
    // with S1= is written back unchanged, so a second run adds no duplicate.
    if (!text.contains("\r\nS1="))
        text.insert(at + head.size(), "S1=,C,HD," + date.toLatin1() + "\r\n");
    return writeText(path, text, error);
}

} // namespace

bool writeParts(const QString& root, const Area& area, QString* error)
{
    const AreaParts a = partsOf(area);
    QList<QByteArray> names;
    for (auto it = a.names.cbegin(); it != a.names.cend(); ++it)
        names << RecordBuilder(66).putText(0, 6, sjis(it.key())).putText(6, 60, sjis(it.value())).bytes();
    // The bounds must match generatedCode. No hand-written code lies between 20000 and 27999, so
    // no code gets two names.
    if (hasGeneratedFigures(area))
        for (int code = 20000; code < 28000; ++code)
            names << RecordBuilder(66).putText(0, 6, sjis(QString::number(code)))
                         .putText(6, 60, sjis(generatedName(code))).bytes();
    const QString folder = dataFolder(root, area);
    const QString hinmei = folder + "HINMEI" + area.language;
    if (!writeIndexed(hinmei + ".DAT", hinmei + ".IA", names, 66, 0, 6, 'c', error))
        return false;

    // Options of the code OP01: the vehicle keys STD1 and SPT1, the part keys BR00 and BR01.
    QList<QByteArray> options;
    // A vehicle key and a part key meet through a shared third field. STD1 has A1B2, which both
    // BR00 and BR01 have; SPT1 also has C3D4, which only BR01 has. The first eight bytes, code and
    // key, form the index key and may repeat.
    const QList<QPair<const char*, const char*>> values = {
        {"STD1", "A1B2"}, {"SPT1", "A1B2"}, {"SPT1", "C3D4"}, {"BR00", "A1B2"}, {"BR01", "A1B2"}, {"BR01", "C3D4"}};
    for (const auto& v : values)
        options << RecordBuilder(12).putText(0, 4, "OP01").putText(4, 4, v.first).putText(8, 4, v.second).bytes();
    if (!writeIndexed(folder + "SIYOPT/OP01.DAT", folder + "SIYOPT/OP01.IA", options, 12, 0, 8, 'c', error))
        return false;

    for (const Catalogue& c : area.catalogues) {
        if (!writeCatalogueParts(root, area, a, c, error))
            return false;
    }
    return true;
}

// Needs at least two areas in a fixed order, because the first one's date goes into DOZIRO.INI and
// the second one's into DOZIRO_EU.INI.
bool writeDealerParts(const QString& root, const QList<Area>& areas, QString* error)
{
    for (const Area& area : areas) {
        QList<QByteArray> records;
        for (const DealerPart& d : partsOf(area).dealer) {
            RecordBuilder b(204);
            b.putText(0, 14, d.partNo).put(20, QByteArray(1, d.kind)).putText(21, 14, d.secondary);
            if (d.kind == '1') {
                // The name is padded with full-width spaces to ten characters, which gives 20
                // bytes of JIS. Padding with ASCII spaces would break the pairs in toJis.
                // leftJustified does not shorten, so a longer name would run past those 20 bytes.
                b.put(49, toJis(sjis(d.name.leftJustified(10, QChar(0x3000)))));
                b.putText(120, 60, sjis(d.text)).putText(180, 7, d.number);
            } else {
                b.putText(35, 60, sjis(d.text));
            }
            records << b.bytes();
        }
        const QString folder = dealerFolder(root, area);
        if (!writeText(folder + "BRAXI.DAT", QByteArray(), error))
            return false;
        kaldor::catw::Layout layout;
        layout.recordLength = 204;
        layout.keyLength = 14;
        layout.indexType = 'A';
        const QString stem = folder + "BRAXI.IA";
        if (!kaldor::catw::writeData(kaldor::catw::Form::Dbl2, folder + "BRAXI.DAT", records, 204, error))
            return false;
        layout.keyOffset = 0;
        if (!kaldor::catw::writeIndex(kaldor::catw::Form::Dbl2, stem, records, layout, {}, error))
            return false;
        // The same records are indexed a second time by the secondary value at offset 21. Only the
        // offset changes, as both keys are 14 bytes long.
        layout.keyOffset = 21;
        if (!kaldor::catw::writeIndex(kaldor::catw::Form::Dbl2, kaldor::catw::secondaryStem(stem), records, layout,
                                      {}, error))
            return false;
    }
    return addDealerDataSet(root + "/kaldor/dovo/DOZIRO.INI", "DatasetSA04", areas.at(0).date, error)
           && addDealerDataSet(root + "/kaldor/dovo/DOZIRO_EU.INI", "DatasetSA01", areas.at(1).date, error);
}

} // namespace democat
