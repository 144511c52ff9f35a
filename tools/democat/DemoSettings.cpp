// DOZIRO.INI, cdinfo.ini, info.ini, the language kinds, the install script,
// the listing, and the writing helpers.
#include "DemoCatalogue.h"

#include "CatWriter.h"

#include <Codec.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace democat {

using kaldor::catw::RecordBuilder;

// The result ends in a slash, and callers append file or component names to it directly.
QString dataFolder(const QString& root, const Area& area)
{
    return root + "/" + area.root + "/qemdata/" + area.name + "/";
}

// The same folder as dataFolder, but relative to the program folder kaldor/dovo, two levels below
// the root, and without a closing slash. It therefore stays valid wherever the root is installed.
QString discFolderFromProgram(const Area& area)
{
    return "../../" + area.root + "/qemdata/" + area.name;
}

// Field widths of the fixed-length records count the bytes of this result, not the characters of
// the text: a kanji takes two bytes.
QByteArray sjis(const QString& text)
{
    return kaldor::toSjis(text);
}

namespace {

// Creates missing parent folders too, and succeeds if the folder is there already, so every writer
// can call it without a check of its own.
bool makeFolderOf(const QString& path, QString* error)
{
    if (QDir().mkpath(QFileInfo(path).path()))
        return true;
    if (error)
        *error = QStringLiteral("cannot make the folder of %1").arg(path);
    return false;
}

// ini text with CR LF line ends, as the installer writes them.
QByteArray ini(const QStringList& lines)
{
    // The last line gets its CR LF as well. writeSecondFrameData relies on that when it appends a
    // line to DOZIRO.INI, and setPriceFolder and setLocalFolder search for an entry together with
    // the line ends around it.
    QByteArray out;
    for (const QString& l : lines)
        out += sjis(l) + "\r\n";
    return out;
}

} // namespace

// Key offset and length are bytes within the record; a part-number table passes 0 and 12. Only the
// folder of dataPath is created, so the stem should lie in that folder too.
bool writeIndexed(const QString& dataPath, const QString& stem, const QList<QByteArray>& records, int recordLength,
                  int keyOffset, int keyLength, char keyType, QString* error)
{
    if (!makeFolderOf(dataPath, error))
        return false;
    kaldor::catw::Layout layout;
    layout.recordLength = recordLength;
    layout.keyOffset = keyOffset;
    layout.keyLength = keyLength;
    layout.keyType = keyType;
    layout.indexType = 'B';
    return kaldor::catw::writeTable(kaldor::catw::Form::Dbl, dataPath, stem, records, layout, {}, error);
}

bool writePlain(const QString& path, const QList<QByteArray>& records, int recordLength, QString* error)
{
    return makeFolderOf(path, error) && kaldor::catw::writeData(kaldor::catw::Form::Dbl, path, records, recordLength, error);
}

// Replaces the whole file. It is opened without text translation, so line ends reach the disk just
// as the caller built them. Empty bytes succeed and leave an empty file, which writeSettings uses
// for a drive table without a disc.
bool writeText(const QString& path, const QByteArray& bytes, QString* error)
{
    if (!makeFolderOf(path, error))
        return false;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size())
        return true;
    if (error)
        *error = QStringLiteral("cannot write %1").arg(path);
    return false;
}

// Needs at least two areas, the domestic one first and the overseas one second, because the two
// DOZIRO files take them by position. It has to run before setPriceFolder, setLocalFolder and
// writeSecondFrameData, which edit or extend the files written here.
bool writeSettings(const QString& root, const QList<Area>& areas, QString* error)
{
    for (const Area& a : areas) {
        // The disc label of every component of the data set.
        for (const QString& component : a.components) {
            const QByteArray cdinfo = ini({QStringLiteral("[CD_label]"), QStringLiteral("Destination=") + a.destination,
                                           QStringLiteral("CdNo=") + component, QStringLiteral("Date=") + a.date,
                                           QStringLiteral("[Price]"), QStringLiteral("Date=") + a.priceDate});
            if (!writeText(dataFolder(root, a) + component + "/cdinfo.ini", cdinfo, error))
                return false;
        }
        // A disc carries its label at its root, and the disc of A1 the
        // program folder.
        if (!a.discDrive.isEmpty()) {
            // The label takes the first component's number, so an area with a disc drive must have
            // at least one component.
            const QByteArray label = ini({QStringLiteral("[CD_label]"), QStringLiteral("Destination=") + a.destination,
                                          QStringLiteral("CdNo=") + a.components.first(),
                                          QStringLiteral("Date=") + a.date, QStringLiteral("[Price]"),
                                          QStringLiteral("Date=") + a.priceDate});
            if (!writeText(dataFolder(root, a) + "cdinfo.ini", label, error))
                return false;
            // The folder stays empty here. No file is written into it that would create it on the
            // way, hence the explicit mkpath.
            if (!QDir().mkpath(dataFolder(root, a) + "DOVO")) {
                if (error)
                    *error = QStringLiteral("cannot make the program folder of the disc");
                return false;
            }
        }
    }
    // The delivery mark of the domestic hard-disk copy (area 4).
    if (!writeText(root + "/kaldor/qemdata/info.ini",
                   ini({QStringLiteral("[Information]"), QStringLiteral("Date=") + areas.first().date,
                        QStringLiteral("[Price]"), QStringLiteral("Date=") + areas.first().priceDate}),
                   error))
        return false;

    // Language kinds: kind 1 screen languages, kind 2 data languages.
    QList<QByteArray> kinds;
    // The codes return in the ini files below: ScreenLANG=02 in the domestic one is 日本語,
    // ScreenLANG=01 in the overseas one English. Code 03 exists for data only, not for screens.
    const struct {
        const char* kind;
        const char* code;
        const char* name;
    } languages[] = {{"01", "01", "English"}, {"01", "02", "日本語"}, {"02", "01", "English"}, {"02", "02", "日本語"},
                     {"02", "03", "Deutsch"}};
    for (const auto& l : languages)
        kinds << RecordBuilder(64).putText(0, 2, l.kind).putText(2, 2, l.code)
                     .putText(4, 20, sjis(QString::fromUtf8(l.name))).bytes();
    if (!makeFolderOf(root + "/kaldor/setfil/LNGKBN.DAT", error)
        || !kaldor::catw::writeData(kaldor::catw::Form::Dbl, root + "/kaldor/setfil/LNGKBN.DAT", kinds, 64, error))
        return false;

    // The item catalogue of the link patterns (settings program G91000,
    // G91010): the vehicle items S01 ... S11 and the part-number items
    // H01 ... H07 that the hand-over of the main program knows, with their
    // default field lengths; S11 and H07 end a record.
    {
        QStringList items;
        // Each entry becomes a section of three lines; the first gives [S01], Name=VIN, len=17.
        const struct {
            const char* id;
            const char* name;
            int len;
        } catalogue[] = {{"S01", "VIN", 17},        {"S02", "車台番号", 17},   {"S03", "カタログコード", 6},
                         {"S04", "車名", 20},       {"S05", "型式", 20},       {"S06", "登録年月", 6},
                         {"S07", "色コード", 4},    {"S08", "内装コード", 4},  {"S09", "メモ", 40},
                         {"S10", "連番", 4},        {"S11", "改行", 2},        {"H01", "品名コード", 6},
                         {"H02", "品番", 15},       {"H03", "品名", 40},       {"H04", "数量", 2},
                         {"H05", "品番テキスト1", 20}, {"H06", "品番テキスト2", 20}, {"H07", "改行", 2}};
        for (const auto& item : catalogue)
            items << QStringLiteral("[%1]").arg(QLatin1String(item.id))
                  << QStringLiteral("Name=") + QString::fromUtf8(item.name) << QStringLiteral("len=%1").arg(item.len);
        if (!writeText(root + "/kaldor/setfil/Add_Item.ini", ini(items), error))
            return false;
    }

    const Area& jp = areas.at(0);
    const Area& eu = areas.at(1);
    // LocalFileDrv and PriceFileDrv must stay empty and keep a line before and after them, since
    // the folder setters look for exactly that text. The closing digit of [DatasetSA04] agrees
    // with CDAreaVer=4, as [DatasetSA01] does with CDAreaVer=1 in the overseas list.
    QStringList domestic = {
        QStringLiteral("[ENVSET]"), QStringLiteral("SystemENV=1"), QStringLiteral("SystemKBN=1"),
        QStringLiteral("PkgKBN=0"), QStringLiteral("CDAreaVer=4"), QStringLiteral("DestKBN=0"),
        QStringLiteral("ScreenLANG=02"), QStringLiteral("DataLANG=") + jp.language, QStringLiteral("PrintLANG=02"),
        QStringLiteral("Printer=0"), QStringLiteral("HanbaiCode=1000"), QStringLiteral("DaiChoSearch=0"),
        QStringLiteral("debug=0"), QStringLiteral("[DataFile]"), QStringLiteral("LocalFileDrv="),
        QStringLiteral("PriceFileDrv="), QStringLiteral("[DatasetSA04]")};
    for (const QString& c : jp.components)
        domestic << c + QStringLiteral("=,C,HD,") + jp.date;
    // The technical catalogues (PLOV) on the hard disk.
    domestic << QStringLiteral("T1=,C,HD,") + jp.date;
    // This section must remain the last of the file: writeSecondFrameData appends its F2 line at
    // the end, and the line belongs to whichever section stands there.
    domestic << QStringLiteral("[FDatasetSA0]") << QStringLiteral("F1=,C,HD,") + jp.date;

    QStringList overseas = {
        QStringLiteral("[ENVSET]"), QStringLiteral("SystemENV=1"), QStringLiteral("SystemKBN=1"),
        QStringLiteral("PkgKBN=1"), QStringLiteral("CDAreaVer=1"), QStringLiteral("DestKBN=1"),
        QStringLiteral("ScreenLANG=01"), QStringLiteral("DataLANG=") + eu.language, QStringLiteral("PrintLANG=01"),
        QStringLiteral("Printer=0"), QStringLiteral("HanbaiCode=2000"), QStringLiteral("DaiChoSearch=0"),
        QStringLiteral("debug=0"), QStringLiteral("[DataFile]"), QStringLiteral("LocalFileDrv="),
        QStringLiteral("PriceFileDrv="), QStringLiteral("[DatasetSA01]")};
    // A component A1 on the hard disk gives A1=,C,HD, and the date. With disc drive D it gives
    // A1=D,,CD, and the date: the drive letter moves from the second field to the first.
    for (const QString& c : eu.components)
        overseas << c + (eu.discDrive.isEmpty() ? QStringLiteral("=,C,HD,") : QStringLiteral("=%1,,CD,").arg(eu.discDrive))
                        + eu.date;
    // The frame numbers are entered on the hard disk even when the components come from a disc.
    overseas << QStringLiteral("[FDatasetSA1]") << QStringLiteral("F1=,C,HD,") + eu.date;

    // The orderer's header of the PLOV order form, empty until the first
    // order form is printed.
    const QStringList orderer = {QStringLiteral("Order="), QStringLiteral("Dep="), QStringLiteral("Name="),
                                 QStringLiteral("Tel="), QStringLiteral("Fax=")};
    // The overseas package's drive table: its disc. An installation takes
    // it as drives.ini beside DOZIRO.INI.
    QByteArray drives;
    // With drive D the table reads D= and the relative data folder, then DType=cdrom. Its lines
    // end in LF alone, unlike the ini files. Without a disc drive it stays empty, but the file is
    // still written, because the install script copies it for EU.
    if (!eu.discDrive.isEmpty())
        drives = "[Drives]\n" + eu.discDrive.toLatin1() + "=" + discFolderFromProgram(eu).toLatin1() + "\n"
                 + eu.discDrive.toLatin1() + "Type=cdrom\n";
    return writeText(root + "/kaldor/dovo/DOZIRO.INI", ini(domestic), error)
           && writeText(root + "/kaldor/dovo/DOZIRO_EU.INI", ini(overseas), error)
           && writeText(root + "/kaldor/dovo/drives_EU.ini", drives, error)
           && writeText(root + "/kaldor/dovo/plovorder.ini", ini(orderer), error);
}

// The script looks for the tree in a folder named root beside itself, so out must be the parent of
// that folder. With EU it copies over DOZIRO.INI and drives.ini, which replaces the domestic
// settings and the drive entry of F2. Any other second argument installs the domestic set.
bool writeInstallScript(const QString& out, QString* error)
{
    const QByteArray script =
        "#!/bin/sh\n"
        "# install.sh ROOT [JP|EU]: copies the demonstration catalogue into the\n"
        "# installation root ROOT (drive C:, program folder ROOT/kaldor/dovo) with\n"
        "# its DOZIRO.INI: the domestic one (JP, area 4) or, with EU, the overseas\n"
        "# one (overseas package, area 1) with the drive table of its disc.\n"
        "set -eu\n"
        "if [ $# -lt 1 ]; then echo \"usage: install.sh ROOT [JP|EU]\" >&2; exit 64; fi\n"
        "HERE=$(cd \"$(dirname \"$0\")\" && pwd)\n"
        "ROOT=$1\n"
        "AREA=${2:-JP}\n"
        "mkdir -p \"$ROOT\"\n"
        "cp -R \"$HERE/root/.\" \"$ROOT/\"\n"
        "if [ \"$AREA\" = EU ]; then\n"
        "  cp \"$ROOT/kaldor/dovo/DOZIRO_EU.INI\" \"$ROOT/kaldor/dovo/DOZIRO.INI\"\n"
        "  cp \"$ROOT/kaldor/dovo/drives_EU.ini\" \"$ROOT/kaldor/dovo/drives.ini\"\n"
        "fi\n";
    const QString path = out + "/install.sh";
    if (!writeText(path, script, error))
        return false;
    // Execute rights are added to those the file already has, which is possible only after
    // writeText has created it.
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                    | QFileDevice::ExeOther);
    return true;
}

// The listing is for reading and is written as UTF-8 with LF, not as Shift-JIS like the ini files.
bool writeContents(const QString& out, const QList<Area>& areas, QString* error)
{
    QString t = QStringLiteral("Demonstration catalogue\n");
    for (const Area& a : areas) {
        // The area name fills both places marked %1. Passing all four strings in one arg call
        // keeps a percent sign inside a value from being taken for a placeholder.
        t += QStringLiteral("\n[%1] data folder C:/%2/qemdata/%1/, frame numbers C:/%2/qemdata/%3, language %4\n")
                 .arg(a.name, a.root, a.frameFolder, a.language);
        for (const Catalogue& c : a.catalogues) {
            t += QStringLiteral("catalogue %1 %2 CD %3%4\n").arg(c.code, c.carName, c.cdNumber,
                                                                 c.hidden ? QStringLiteral(" (hidden)") : QString());
            for (const Model& m : c.models)
                t += QStringLiteral("  model %1 VIN %2... frame model %3 %4-%5 engines %6\n")
                         .arg(m.modelCode, m.vinPrefix, m.frameModel, m.from, m.to, m.engines.join(QLatin1Char('/')));
            // A figure without a name is listed under name2. The tab is a single character and is
            // wrapped in a QString because this form of arg takes strings only.
            for (const Figure& f : c.figures)
                t += QStringLiteral("  figure %1 tab %2 %3 %4\n").arg(f.figureNo, QString(QLatin1Char(f.tab)),
                                                                     f.name.isEmpty() ? f.name2 : f.name, f.illustration);
        }
        for (const FrameModel& f : a.frames) {
            // Year and month are printed without padding, so June 2023 reads 2023/6. Only the
            // areas' own frames appear: writeSecondFrameData changes a copy, and its extra serial
            // is not listed.
            for (const FrameVehicle& v : f.vehicles)
                t += QStringLiteral("frame number %1-%2 produced %3/%4\n")
                         .arg(f.frameModel, v.serial, QString::number(v.year), QString::number(v.month));
        }
    }
    return writeText(out + "/contents.txt", t.toUtf8(), error);
}

} // namespace democat
