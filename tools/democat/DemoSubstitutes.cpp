// Substitutes, procurement parts, colours, local parts and the figure index
// of the demonstration catalogue.
#include "DemoSubstitutes.h"

#include "CatWriter.h"

#include <QFile>
#include <QMap>

namespace democat {

using kaldor::catw::RecordBuilder;

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

struct Substitute {
    const char* partNo;
    const char* distributor;   // "99999" every distributor
    const char* substitute;
    const char* quantity;
    const char* date;          // yyyyMMdd from which it applies
    const char* kind;          // "01" the latest one, "02" all together
};

struct Procurement {
    const char* partNo;
    const char* number;        // distributor number
    const char* part;
    const char* start;
    const char* end;           // "" open
};

struct Colour {
    const char* partNo;
    const char* colour;        // UTF-8
};

struct Local {
    const char* key;           // FL41: the part number; FL42: catalogue code + part-name code
    const char* partNo;
    const char* from;          // yymm
    const char* to;            // yymm, "9999" open
    const char* text;          // UTF-8, 30 bytes in Shift-JIS at most
};

struct AreaData {
    QList<Substitute> substitutes;
    QList<Procurement> procurements;
    QList<Colour> colours;
    QList<Local> locals, sets;
    QByteArray localFolder;    // [DataFile] LocalFileDrv
};

AreaData jpData()
{
    AreaData a;
    a.substitutes = {
        // The head gasket of the first series is replaced by the second one.
        {"1104154G10", "99999", "1104154G11", "01", "20230701", "01"},
        // The pad kit comes as a main part and its child part.
        {"4412254G00", "99999", "4412254G01", "01", "20240101", "02"},
        {"4412254G00", "99999", "4412254G90", "02", "20240101", "02"},
        // A replacement that applies only from the end of the century.
        {"1436554G00", "99999", "1436554G10", "01", "20991231", "01"},
        // Bolts: one substitute of this distributor, one of another.
        {"0890110125", "1000", "0890110126", "10", "20220101", "01"},
        {"0890110125", "3000", "0890110127", "10", "20220101", "01"},
        // The history screen's chains: A -> B -> C; two substitutes, the
        // first with a chain of its own; and a chain that returns to its
        // start.
        {"9010154G00", "99999", "9010154G01", "1", "20230101", "01"},
        {"9010154G01", "99999", "9010154G02", "2", "2024 101", "01"},
        {"9030154G00", "99999", "9030154G01", "01", "20220401", "01"},
        {"9030154G00", "99999", "9030154G02", "01", "20220501", "01"},
        {"9030154G01", "99999", "9030154G11", "01", "20230401", "01"},
        {"9020154G00", "99999", "9020154G01", "01", "20210101", "01"},
        {"9020154G01", "99999", "9020154G02", "01", "20220101", "01"},
        {"9020154G02", "99999", "9020154G00", "01", "20230101", "01"},
    };
    a.procurements = {
        {"1430054G30", "000", "1430054G31", "20230101", ""},
        {"1430054G30", "000", "1430054G32", "20200101", "20221231"},
        {"1430054G30", "010", "1430054G39", "20200101", ""},
        // Out of date order, one still open, one with a start date beyond
        // any real date.
        {"9010154G00", "000", "9010154G05", "20220101", "99999999"},
        {"9010154G00", "000", "9010154G04", "20200101", "20211231"},
        {"9010154G00", "000", "9010154G06", "zzzzzzzz", "99999999"},
    };
    a.colours = {
        {"6700154G00", "ホワイトパール 070"},
        {"6700254G00", "ホワイトパール 070"},
        {"6700554G00", "ホワイトパール 070"},
        {"6700554G00", "ブラック 202"},
        {"9010154G01", "シルバー 1F7"},
        {"9010154G05", "グレー 1G3"},
    };
    a.locals = {
        {"1104154G10", "1104154L10", "2001", "9999", "ローカル品 国内調達"},
        {"4351154G00", "4351154L00", "2104", "3012", "社外品 ディスク"},
    };
    a.sets = {
        {"1201A144122", "4412254L01", "2301", "9999", "ローカルパッドセット"},
    };
    a.localFolder = "C:/kaldor/qemdata/Local";
    return a;
}

AreaData euData()
{
    AreaData a;
    a.substitutes = {
        {"044650K290", "99999", "044650K300", "01", "20230101", "01"},
        {"477750K020", "2000", "477750K021", "01", "20220101", "02"},
        {"477750K020", "2000", "477750K022", "01", "20220101", "02"},
    };
    a.procurements = {
        {"435120K010", "000", "435120K011", "20220101", ""},
    };
    a.colours = {
        {"477300K030", "RED"},
    };
    a.locals = {
        {"435120K010", "435120L010", "2101", "9999", "LOCAL DISC"},
    };
    a.sets = {
        {"5501E104465", "044650L001", "2201", "9999", "LOCAL PAD SET"},
    };
    a.localFolder = "C:/VEDAZUV3/qemdata/Local";
    return a;
}

// A local-parts key: the part number, or the catalogue code (six
// characters) and the part-name code, blank-padded to twelve.
QByteArray localKey(const char* key, bool set)
{
    const QByteArray k(key);
    if (!set)
        return k;
    return k.left(6) + k.mid(6).leftJustified(6, ' ');
}

QList<QByteArray> localRecords(const QList<Local>& list, bool set)
{
    QList<QByteArray> out;
    for (const Local& l : list)
        out << RecordBuilder(62)
                   .putText(0, 12, localKey(l.key, set))
                   .putText(12, 12, l.partNo)
                   .putText(24, 4, l.from)
                   .putText(28, 4, l.to)
                   .putText(32, 30, sjis(u(l.text)))
                   .bytes();
    return out;
}

// The figure index of a catalogue: what is there already, and for every
// main record of the part-number file its part number, part-name code and
// the first figure that the part-name-code file gives for the code.
bool writeFigureIndex(const QString& folder, const Catalogue& c, QString* error)
{
    const QString base = folder + c.code + "/";
    const QString cat = c.code.left(5);
    QList<QByteArray> parts, codes, figures;
    if (!kaldor::catw::readData(kaldor::catw::Form::Dbl, base + "HNB" + cat + ".DAT", 122, &parts, error)
        || !kaldor::catw::readData(kaldor::catw::Form::Dbl, base + "HCD" + cat + ".DAT", 10, &codes, error))
        return false;
    kaldor::catw::readData(kaldor::catw::Form::Dbl, base + "FGI" + cat + ".DAT", 22, &figures);
    QMap<QByteArray, QByteArray> figureOfCode;
    for (const QByteArray& r : codes) {
        if (!figureOfCode.contains(r.mid(4, 6)))
            figureOfCode.insert(r.mid(4, 6), r.left(4));
    }
    for (const QByteArray& r : parts) {
        if (r.at(36) != '1')
            continue;
        figures << RecordBuilder(22)
                       .put(0, r.mid(10, 12))
                       .put(12, r.left(6))
                       .putText(18, 4, figureOfCode.value(r.left(6), "    "))
                       .bytes();
    }
    return writeIndexed(base + "FGI" + cat + ".DAT", base + "FGI" + cat + ".IA", figures, 22, 0, 12, 'c', error);
}

bool setLocalFolder(const QString& path, const QByteArray& folder, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    QByteArray text = f.readAll();
    f.close();
    text.replace("\r\nLocalFileDrv=\r\n", "\r\nLocalFileDrv=" + folder + "\r\n");
    return writeText(path, text, error);
}

bool writeArea(const QString& root, const Area& area, const AreaData& a, QString* error)
{
    const QString folder = dataFolder(root, area);
    QList<QByteArray> substitutes, procurements, colours;
    for (const Substitute& s : a.substitutes)
        substitutes << RecordBuilder(41)
                           .putText(0, 12, s.partNo)
                           .putText(12, 5, s.distributor)
                           .putText(17, 12, s.substitute)
                           .putText(29, 2, s.quantity)
                           .putText(31, 8, s.date)
                           .putText(39, 2, s.kind)
                           .bytes();
    for (const Procurement& p : a.procurements)
        procurements << RecordBuilder(43)
                            .putText(0, 12, p.partNo)
                            .putText(12, 3, p.number)
                            .putText(15, 12, p.part)
                            .putText(27, 8, p.start)
                            .putText(35, 8, p.end)
                            .bytes();
    for (const Colour& c : a.colours)
        colours << RecordBuilder(37).putText(0, 12, c.partNo).putText(12, 25, sjis(u(c.colour))).bytes();
    if (!writeIndexed(folder + "DAIHIN.DAT", folder + "DAIHIN.IA", substitutes, 41, 0, 12, 'c', error)
        || !writeIndexed(folder + "CHOHIN.DAT", folder + "CHOHIN.IA", procurements, 43, 0, 12, 'c', error)
        || !writeIndexed(folder + "HINCLR.DAT", folder + "HINCLR.IA", colours, 37, 0, 12, 'c', error))
        return false;
    for (const Catalogue& c : area.catalogues) {
        if (!writeFigureIndex(folder, c, error))
            return false;
    }
    // The local parts folder below drive C: (the root).
    const QString local = root + "/" + QString::fromLatin1(a.localFolder.mid(3)) + "/";
    return writeIndexed(local + "LOCALP1.D", local + "LOCALP1.IA", localRecords(a.locals, false), 62, 0, 12, 'c',
                        error)
           && writeIndexed(local + "LOCALP2.D", local + "LOCALP2.IA", localRecords(a.sets, true), 62, 0, 12, 'c',
                           error);
}

} // namespace

bool writeSubstitutes(const QString& root, const QList<Area>& areas, QString* error)
{
    const AreaData jp = jpData();
    const AreaData eu = euData();
    for (const Area& area : areas) {
        if (!writeArea(root, area, area.name == QLatin1String("JP") ? jp : eu, error))
            return false;
    }
    return setLocalFolder(root + "/kaldor/dovo/DOZIRO.INI", jp.localFolder, error)
           && setLocalFolder(root + "/kaldor/dovo/DOZIRO_EU.INI", eu.localFolder, error);
}

} // namespace democat
