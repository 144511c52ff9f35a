// Catalogue list, model information, frame numbers and features.
#include "DemoCatalogue.h"

#include "CatWriter.h"

#include <QDir>

namespace democat {

using kaldor::catw::RecordBuilder;

namespace {

// The fields fill bytes 0 to 100 of the 110. The code at byte 23, 6 bytes long, is the key that
// writeVehicles names for SHAMEI.IA, so moving it here means changing that call too.
QByteArray catalogueRecord(const Catalogue& c)
{
    RecordBuilder r(110);
    r.putText(0, 3, sjis(c.text1))
        .putText(3, 20, sjis(c.carName))
        .putText(23, 6, sjis(c.code))
        .putText(29, 50, sjis(c.representative))
        .putText(79, 6, sjis(c.periodFrom))
        .putText(85, 6, sjis(c.periodTo))
        .putText(91, 2, sjis(c.cdNumber))
        .putText(93, 6, sjis(c.issueMonth))
        .putText(99, 1, c.hidden ? QByteArray("1") : QByteArray("0"))
        .putText(100, 1, sjis(c.narrowingClass));
    return r.bytes();
}

// One layout serves two files: writeVehicles puts it into JOHOKT.DAT and writeNkovModels into
// JOHONK.DAT, both indexed by the model code at byte 15, 20 bytes long.
QByteArray modelRecord(const Catalogue& c, const Model& m)
{
    RecordBuilder r(186);
    r.putText(0, 6, sjis(c.code))
        .putText(6, 9, sjis(m.vinPrefix))
        .putText(15, 20, sjis(m.modelCode))
        .putText(35, 6, sjis(m.from))
        .putText(41, 6, sjis(m.to))
        .putText(47, 7, sjis(m.frameModel))
        .putText(54, 4, sjis(m.frameCode))
        .putText(58, 3, sjis(m.extraCode));
    // Two slots of 10 bytes, at 61 and 71, end at byte 81, where the features begin. Further
    // engines are left out, and a missing one leaves its slot unwritten.
    for (int i = 0; i < 2 && i < m.engines.size(); ++i)
        r.putText(61 + 10 * i, 10, sjis(m.engines.at(i)));
    // Twenty-one slots of 5 bytes: the last starts at 81 + 5 * 20 = 181 and ends at 186, exactly
    // the record length, so the limit keeps the features inside the record.
    for (int i = 0; i < 21 && i < m.features.size(); ++i)
        r.putText(81 + 5 * i, 5, sjis(m.features.at(i)));
    return r.bytes();
}

// Same fields at the same offsets as the first 35 bytes of modelRecord, one for each model.
QByteArray keyRecord(const Catalogue& c, const Model& m)
{
    RecordBuilder r(35);
    r.putText(0, 6, sjis(c.code)).putText(6, 9, sjis(m.vinPrefix)).putText(15, 20, sjis(m.modelCode));
    return r.bytes();
}

// Low byte first: 1998 (0x07CE) becomes CE 07. Bits above the sixteenth are dropped.
QByteArray le16(int v)
{
    QByteArray b(2, '\0');
    b[0] = char(v & 0xff);
    b[1] = char((v >> 8) & 0xff);
    return b;
}

// The frame-number file key of a serial: the first four characters, "@"
// and three digits for a six-digit serial; the number: the last three digits.
QString serialHead(const QString& serial)
{
    // "123456" gives "@123" and leaves 456 as the number; "1234567" gives "1234" and leaves 567.
    return serial.size() == 6 ? QStringLiteral("@") + serial.left(3) : serial.left(4);
}

} // namespace

// Fills three record lists and writes four indexed files from them. The first failure ends the
// chain, so the files after it are not written.
bool writeVehicles(const QString& root, const Area& area, QString* error)
{
    const QString folder = dataFolder(root, area);
    QList<QByteArray> catalogues, models, keys;
    for (const Catalogue& c : area.catalogues) {
        catalogues << catalogueRecord(c);
        for (const Model& m : c.models) {
            models << modelRecord(c, m);
            keys << keyRecord(c, m);
        }
    }
    // The numbers after each list are record length, key offset and key length, and must match the
    // record builders above. The key records are written twice, indexed once by catalogue code
    // (byte 0) and once by vinPrefix (byte 6).
    return writeIndexed(folder + "SHAMEI.DAT", folder + "SHAMEI.IA", catalogues, 110, 23, 6, 'c', error)
           && writeIndexed(folder + "JOHOKT.DAT", folder + "JOHOKT.IA", models, 186, 15, 20, 'c', error)
           && writeIndexed(folder + "JOHOCL.DAT", folder + "JOHOCL.IA", keys, 35, 0, 6, 'c', error)
           && writeIndexed(folder + "JOHOVN.DAT", folder + "JOHOVN.IA", keys, 35, 6, 9, 'c', error);
}

// Each pair holds a model code and the frame code to write for it. A model yields one record per
// matching pair and none without a match.
bool writeNkovModels(const QString& root, const Area& area, const QList<QPair<QString, QString>>& codes,
                     QString* error)
{
    QList<QByteArray> records;
    for (const Catalogue& c : area.catalogues)
        for (Model m : c.models)
            for (const auto& code : codes)
                if (code.first == m.modelCode) {
                    // m is a copy, so the area keeps its own frame code, and a second pair for the
                    // same model simply replaces the code again.
                    m.frameCode = code.second;
                    records << modelRecord(c, m);
                }
    const QString folder = dataFolder(root, area);
    return writeIndexed(folder + "JOHONK.DAT", folder + "JOHONK.IA", records, 186, 15, 20, 'c', error);
}

// Works in two passes: first one table of all frame models and years, then the vehicles, spread
// over many small files.
bool writeFrames(const QString& root, const Area& area, QString* error)
{
    const QString folder = dataFolder(root, area);
    QList<QByteArray> management;
    for (const FrameModel& f : area.frames) {
        for (const FrameYear& y : f.years) {
            // One record per frame model and year, so a model with several years has several
            // records under the same 7-byte key.
            RecordBuilder r(99);
            r.putText(0, 7, sjis(f.frameModel)).putText(7, 4, sjis(y.year));
            // Twelve slots of 7 bytes run from 11 to 95, where the group follows. value() yields
            // an empty entry when fewer than twelve starts are given.
            for (int m = 0; m < 12; ++m)
                r.putText(11 + 7 * m, 7, sjis(y.starts.value(m)));
            r.putText(95, 2, sjis(y.group)).putText(97, 2, sjis(y.letters));
            management << r.bytes();
        }
    }
    if (!writeIndexed(folder + "FRAMNO.DAT", folder + "FRAMNO.IA", management, 99, 0, 7, 'c', error))
        return false;

    // One frame-number data file per frame model and serial head.
    const QString frames = root + "/" + area.root + "/qemdata/" + area.frameFolder;
    for (const FrameModel& f : area.frames) {
        // Made anew for each frame model, so equal serial heads of different models stay in
        // separate files.
        QMap<QString, QList<QByteArray>> files;
        for (const FrameVehicle& v : f.vehicles) {
            // Number, year and month are binary, the other fields text. Serial "1234567" stores
            // "1234" at byte 0 and 567 (0x0237) as 37 02 at byte 4.
            RecordBuilder r(42);
            r.putText(0, 4, sjis(serialHead(v.serial)))
                .put(4, le16(v.serial.right(3).toInt()))
                .putText(6, 1, sjis(v.yearMark))
                .putText(7, 1, sjis(v.infix1))
                .putText(8, 2, sjis(v.infix2))
                .putText(10, 13, sjis(v.suffix))
                .put(23, le16(v.year))
                .put(25, QByteArray(1, char(v.month)))
                .putText(26, 3, sjis(v.colour))
                .putText(29, 4, sjis(v.trim))
                .putText(33, 4, sjis(v.frameCode))
                .putText(37, 4, sjis(v.extra))
                .putText(41, 1, sjis(v.mark));
            // The same head names the file and fills the 4-byte key, so all records of one file
            // share their key.
            files[serialHead(v.serial)] << r.bytes();
        }
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            // frameFolder and the frame model are joined without a separator, so a slash between
            // them has to come from frameFolder itself.
            const QString stem = frames + f.frameModel + "/" + it.key();
            if (!QDir().mkpath(frames + f.frameModel)
                || !writeIndexed(stem + ".DAT", stem + ".IA", it.value(), 42, 0, 4, 'c', error))
                return false;
        }
    }
    return true;
}

// Writes two files per catalogue: one name record per feature, and one record per symbol that
// repeats the feature's two-character code to tie it to its name.
bool writeFeatures(const QString& root, const Area& area, QString* error)
{
    for (const Catalogue& c : area.catalogues) {
        const QString folder = dataFolder(root, area) + c.code + "/";
        QList<QByteArray> names, symbols;
        for (const Feature& f : c.features) {
            names << RecordBuilder(22).putText(0, 2, sjis(f.code)).putText(2, 20, sjis(f.name)).bytes();
            for (const auto& s : f.symbols)
                symbols << RecordBuilder(82)
                               .putText(0, 2, sjis(f.code))
                               .putText(2, 10, sjis(s.first))
                               .putText(12, 70, sjis(s.second))
                               .bytes();
        }
        // The folder uses the full code but the file names only five characters: "1201A1" gives
        // TKM1201A and KIG1201A, with the area's language after ".D".
        const QString cat = c.code.left(5);
        if (!writePlain(folder + "TKM" + cat + ".D" + area.language, names, 22, error)
            || !writePlain(folder + "KIG" + cat + ".D" + area.language, symbols, 82, error))
            return false;
    }
    return true;
}

} // namespace democat
