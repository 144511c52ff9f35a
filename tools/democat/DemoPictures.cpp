// Picture index, figure names, exploded-diagram data, illustrations and
// the section data.
#include "DemoCatalogue.h"

#include "BvgDemo.h"
#include "CatWriter.h"
#include "PictureArchive.h"

#include <Paths.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace democat {

using kaldor::catw::RecordBuilder;

namespace {

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xff);
    return b;
}

// The folder of the illustration archives and of the illustration index:
// on a disc, and with the delivery mark of the JP copy, the area folder's
// IMAGE/ and the area folder itself; otherwise the component's folder for
// both.
bool discLayout(const Area& area)
{
    return area.name == QLatin1String("JP") || !area.discDrive.isEmpty();
}
QString imageFolder(const QString& root, const Area& area)
{
    return dataFolder(root, area) + (discLayout(area) ? QStringLiteral("IMAGE/") : QStringLiteral("A1/"));
}
QString illustrationIndexFolder(const QString& root, const Area& area)
{
    return dataFolder(root, area) + (discLayout(area) ? QString() : QStringLiteral("A1/"));
}

// Every figure of an area once, in catalogue order.
QList<Figure> areaFigures(const Area& area)
{
    QList<Figure> out;
    QSet<QString> seen;
    for (const Catalogue& c : area.catalogues) {
        for (const Figure& f : c.figures) {
            if (!seen.contains(f.figureNo)) {
                seen.insert(f.figureNo);
                out << f;
            }
        }
    }
    return out;
}

bool copyFile(const QString& from, const QString& to, QString* error)
{
    QFile::remove(to);
    if (!QFile::copy(from, to)) {
        if (error)
            *error = QStringLiteral("cannot copy %1 to %2").arg(from, to);
        return false;
    }
    return true;
}

// The raster archive's images (image key -> offset from 0 and size) from
// the listing the raster tool writes beside it.
QMap<QString, QPair<qint64, qint64>> rasterImages(const QString& demoDir)
{
    QMap<QString, QPair<qint64, qint64>> out;
    QFile f(demoDir + "/raster/images.csv");
    if (!f.open(QIODevice::ReadOnly))
        return out;
    f.readLine();
    while (!f.atEnd()) {
        const QStringList c = QString::fromUtf8(f.readLine()).trimmed().split(QLatin1Char(','));
        if (c.size() >= 4)
            out.insert(c.at(1), qMakePair(c.at(2).toLongLong(), c.at(3).toLongLong()));
    }
    return out;
}

// The main category of a figure in the picture index: "1" tools, engine
// and fuel (engine and exhaust figures), "2" drive and chassis, "3" body,
// "4" electrical.
char categoryOf(const Figure& f)
{
    switch (f.tab) {
    case 'A':
    case 'C': return '1';
    case 'B': return '2';
    case 'D': return '3';
    default: return '4';
    }
}

// The vector picture archive of every illustration of the area (data-file id
// F062): "<illustration>.dat" with one record per picture (a word, the
// lengths of the BVG picture and of its element table, the picture, the
// table of a kind digit and a 12-byte key per element) and the index
// "<illustration>.ia0" (picture key, 1-based position, length).
bool writeVectorArchives(const QString& images, const Area& area, QString* error)
{
    const QList<Figure> figures = areaFigures(area);
    for (const bvg::DemoFigure& figure : bvg::demoFigures()) {
        QString key;
        QString illustration;
        for (const Figure& f : figures) {
            if (f.figureNo.toLatin1() == figure.figureNo && !f.illustration.isEmpty()) {
                key = f.imageKey;
                illustration = f.illustration;
            }
        }
        if (key.isEmpty())
            continue;
        const QByteArray picture = bvg::explodedDiagram(figure);
        QByteArray table;
        for (const bvg::DemoCallout& c : figure.callouts)
            table += QByteArray(1, char('0' + c.kind)) + c.key.leftJustified(12, ' ', true);
        const QByteArray record = le32(7) + le32(quint32(picture.size())) + le32(quint32(table.size())) + picture + table;
        QFile dat(images + illustration + ".dat");
        QFile index(images + illustration + ".ia0");
        if (!dat.open(QIODevice::WriteOnly | QIODevice::Truncate) || dat.write(record) != record.size()
            || !index.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || index.write(sjis(key).leftJustified(7, ' ', true) + le32(1) + le32(quint32(record.size()))) != 15) {
            if (error)
                *error = QStringLiteral("cannot write the picture archive %1").arg(dat.fileName());
            return false;
        }
    }
    return true;
}

} // namespace

bool writePictureIndex(const QString& root, const Area& area, QString* error)
{
    const QString folder = dataFolder(root, area);
    for (const Catalogue& c : area.catalogues) {
        QList<QByteArray> records;
        for (const Figure& f : c.figures)
            records << RecordBuilder(12)
                           .putText(0, 1, QByteArray(1, categoryOf(f)))
                           .putText(1, 4, sjis(f.figureNo))
                           .putText(5, 7, sjis(f.imageKey))
                           .bytes();
        const QString stem = folder + c.code + "/EMI" + c.code.left(5);
        if (!writeIndexed(stem + ".DAT", stem + ".IA", records, 12, 0, 1, 'c', error))
            return false;
    }

    // Figure names of the area, in the data language. The EU names are
    // delivered in the enciphered form only.
    QList<QByteArray> names, names2;
    for (const Figure& f : areaFigures(area)) {
        if (!f.name.isEmpty())
            names << RecordBuilder(124).putText(0, 4, sjis(f.figureNo)).putText(4, 120, sjis(f.name)).bytes();
        if (!f.name2.isEmpty())
            names2 << RecordBuilder(124).putText(0, 4, sjis(f.figureNo)).putText(4, 120, sjis(f.name2)).bytes();
    }
    const QString figmei = folder + "FIGMEI" + area.language;
    const QString fignmr = folder + "FIGNMR" + area.language;
    const QString figmeiData = figmei + (area.name == QLatin1String("EU") ? ".acd" : ".DAT");
    return writeIndexed(figmeiData, figmei + ".IA", names, 124, 0, 4, 'c', error)
           && writeIndexed(fignmr + ".DAT", fignmr + ".IA", names2, 124, 0, 4, 'c', error);
}

bool writeDiagrams(const QString& root, const Area& area, const QString& demoDir, QString* error)
{
    const QString folder = dataFolder(root, area);
    int imageNo = 1;
    QList<QByteArray> notes, illustrations;
    QStringList illustrationKeys;
    for (const Catalogue& c : area.catalogues) {
        const QString cat = c.code.left(5);
        const QString base = folder + c.code + "/";
        QList<QByteArray> views, images, figureInfo, partCodes;
        int sheet = 1;
        for (const Figure& f : c.figures) {
            // One exploded view (sheet) per figure, valid over the
            // catalogue's period for the model codes of MG0001 (every
            // variant), with its caption key (the image number) in 33-36.
            RecordBuilder v(37);
            v.putText(0, 4, sjis(f.figureNo))
                .putText(4, 4, QByteArray("0001"))
                .putText(8, 7, sjis(f.imageKey))
                .putText(15, 6, sjis(c.periodFrom))
                .putText(21, 6, QByteArray("999999"))
                .putText(27, 6, QByteArray("MG0001"))
                .put(33, le32(quint32(imageNo)));
            views << v.bytes();
            images << RecordBuilder(105)
                          .put(0, le32(quint32(imageNo)))
                          .putText(4, 1, QByteArray("1"))
                          .putText(5, 100, sjis(f.figureNo + QStringLiteral(" ") + (f.name.isEmpty() ? f.name2 : f.name)))
                          .bytes();
            figureInfo << RecordBuilder(22)
                              .putText(0, 12, sjis(c.code + f.figureNo))
                              .putText(12, 6, sjis(QStringLiteral("S%1").arg(sheet, 5, 10, QLatin1Char('0'))))
                              .putText(18, 4, sjis(f.figureNo))
                              .bytes();
            if (!f.illustration.isEmpty() && !illustrationKeys.contains(f.imageKey)) {
                illustrationKeys << f.imageKey;
                illustrations << RecordBuilder(15).putText(0, 7, sjis(f.imageKey)).putText(7, 8, sjis(f.illustration)).bytes();
            }
            ++imageNo;
            ++sheet;
        }
        // Part-name codes of the catalogue's figures.
        for (const char* code : {"11041", "43512", "44101", "14300", "42310"})
            partCodes << RecordBuilder(10).putText(0, 4, QByteArray("0001")).putText(4, 6, QByteArray(code)).bytes();
        if (!writeIndexed(base + "BZI" + cat + ".DAT", base + "BZI" + cat + ".IA", views, 37, 0, 4, 'c', error)
            || !writeIndexed(base + "INM" + cat + ".DAT", base + "INM" + cat + ".IA", images, 105, 0, 4, 'l', error)
            || !writeIndexed(base + "FGI" + cat + ".DAT", base + "FGI" + cat + ".IA", figureInfo, 22, 0, 12, 'c', error)
            || !writeIndexed(base + "HCD" + cat + ".DAT", base + "HCD" + cat + ".IA", partCodes, 10, 4, 6, 'c', error))
            return false;
    }

    // Notes of the area, in the data language.
    const bool jp = area.name == QLatin1String("JP");
    notes << RecordBuilder(203).putText(0, 3, QByteArray("N01"))
                 .putText(3, 200, sjis(jp ? QString::fromUtf8("※1 シリンダブロックはエンジン番号で確認してください")
                                          : QStringLiteral("*1 CHECK THE ENGINE NUMBER")))
                 .bytes();
    notes << RecordBuilder(203).putText(0, 3, QByteArray("N02"))
                 .putText(3, 200, sjis(jp ? QString::fromUtf8("※2 左右共通") : QStringLiteral("*2 LEFT AND RIGHT")))
                 .bytes();
    const QString ils = folder + "ILSCHK" + area.language;
    if (!writeIndexed(ils + ".DAT", ils + ".IA", notes, 203, 0, 3, 'c', error))
        return false;

    // Illustration index and the illustrations themselves.
    const QString indexFolder = illustrationIndexFolder(root, area);
    const QString images = imageFolder(root, area);
    if (!QDir().mkpath(indexFolder) || !QDir().mkpath(images)) {
        if (error)
            *error = QStringLiteral("cannot make %1").arg(images);
        return false;
    }
    if (!writeIndexed(indexFolder + "BUNZKR.DAT", indexFolder + "BUNZKR.IA", illustrations, 15, 0, 7, 'c', error))
        return false;
    if (area.rasterPictures) {
        const QDir raster(demoDir + "/raster");
        for (const QString& name : raster.entryList({QStringLiteral("IOCA0001.*")}, QDir::Files)) {
            if (!copyFile(raster.filePath(name), images + name, error))
                return false;
        }
    } else {
        const QDir bvg(demoDir + "/bvg");
        for (const QString& name : bvg.entryList({QStringLiteral("*.bvg"), QStringLiteral("figures.txt")}, QDir::Files)) {
            if (!copyFile(bvg.filePath(name), images + name, error))
                return false;
        }
        if (!writeVectorArchives(images, area, error))
            return false;
    }
    return true;
}

bool writeSections(const QString& root, const Area& area, const QString& demoDir, QString* error)
{
    const QString folder = dataFolder(root, area);
    const bool jp = area.name == QLatin1String("JP");
    struct Section {
        const char* code;
        const char* jpName;
        const char* euName;
        QList<QByteArray> middles;
    };
    // The blocks in the order of the section search's tabs: exterior,
    // interior and electrical; engine and drivetrain (with the exhaust);
    // steering, brakes and suspension.
    const QList<Section> sections = {
        {"D040", "ボデー", "BODY", {"D041", "D042"}},
        {"A010", "エンジン", "ENGINE", {"A011", "A012", "C031"}},
        {"B020", "足まわり・ブレーキ", "CHASSIS AND BRAKES", {"B021", "B022", "B023"}},
    };
    // Large-class names of the area, in the data language.
    QList<QByteArray> names;
    for (const Section& s : sections)
        names << RecordBuilder(124).putText(0, 4, s.code)
                     .putText(4, 120, sjis(jp ? QString::fromUtf8(s.jpName) : QString::fromLatin1(s.euName)))
                     .bytes();
    names << sectionDrawingNames(area);
    const QString buimei = folder + "BUIMEI" + area.language;
    if (!writeIndexed(buimei + ".DAT", buimei + ".IA", names, 124, 0, 4, 'c', error))
        return false;

    const QMap<QString, QPair<qint64, qint64>> raster = rasterImages(demoDir);
    for (const Catalogue& c : area.catalogues) {
        if (!c.sections)
            continue;
        const QString cat = c.code.left(5);
        const QString base = folder + c.code + "/";
        QList<QByteArray> blocks, middles, subs, copies, positions;
        QList<QByteArray> byCode;
        for (const Section& s : sections)
            byCode << s.middles;
        std::sort(byCode.begin(), byCode.end());
        for (const Section& s : sections) {
            blocks << RecordBuilder(11).putText(0, 4, s.code).putText(4, 7, QByteArray(s.code) + "S01").bytes();
            for (const QByteArray& m : s.middles) {
                const QByteArray image = m + "S01";
                middles << RecordBuilder(15).putText(0, 4, s.code).putText(4, 4, m).putText(8, 7, image).bytes();
                subs << RecordBuilder(12).putText(0, 4, m).putText(4, 4, QByteArray("0001")).putText(8, 4, m.left(1) + "1" + m.right(2)).bytes();
                // Block-copy entries: the section's middle classes with the
                // figures' image keys, handed out in the order of the
                // middle-class codes.
                const Figure& f = c.figures.at(int(byCode.indexOf(m)) % c.figures.size());
                copies << RecordBuilder(19).putText(0, 8, QByteArray(s.code) + m).putText(8, 4, sjis(f.figureNo))
                              .putText(12, 7, sjis(f.imageKey)).bytes();
            }
        }
        SectionDrawingData drawings;
        addSectionDrawings(area, c, &drawings);
        subs << drawings.subs;
        copies << drawings.copies;
        // Part-position images: the raster pictures, then the vector
        // section drawings, in an archive of the catalogue.
        QByteArray archive;
        QFile rasterFile(demoDir + "/raster/IOCA0001.dat");
        if (!raster.isEmpty() && rasterFile.open(QIODevice::ReadOnly))
            archive = rasterFile.readAll();
        for (auto it = raster.cbegin(); it != raster.cend() && !archive.isEmpty(); ++it)
            positions << RecordBuilder(15).putText(0, 7, it.key().toLatin1())
                             .put(7, le32(quint32(it.value().first + 1)))
                             .put(11, le32(quint32(it.value().second)))
                             .bytes();
        for (QByteArray p : std::as_const(drawings.positions)) {
            const quint32 at = quint32(quint8(p[7])) | quint32(quint8(p[8])) << 8 | quint32(quint8(p[9])) << 16
                               | quint32(quint8(p[10])) << 24;
            p.replace(7, 4, le32(at + quint32(archive.size())));
            positions << p;
        }
        archive += drawings.archive;
        if (!writePlain(base + "BID" + cat + ".DAT", blocks, 11, error)
            || !writeIndexed(base + "BIC" + cat + ".DAT", base + "BIC" + cat + ".IA", middles, 15, 0, 4, 'c', error)
            || !writeIndexed(base + "BIG" + cat + ".DAT", base + "BIG" + cat + ".IA", subs, 12, 0, 4, 'c', error)
            || !writeIndexed(base + "BIS" + cat + ".DAT", base + "BIS" + cat + ".IA", copies, 19, 0, 8, 'c', error))
            return false;
        // The section blocks' pictures are found in the same index (the
        // search route offers a block when its key is there).
        if (!raster.isEmpty())
            for (const Section& s : sections)
                positions << RecordBuilder(15).putText(0, 7, QByteArray(s.code) + "S01")
                                 .put(7, le32(quint32(raster.first().first + 1)))
                                 .put(11, le32(quint32(raster.first().second)))
                                 .bytes();
        if (!positions.isEmpty()) {
            if (!writeIndexed(base + "BEM" + cat + ".IA0", base + "BEM" + cat + ".IA", positions, 15, 0, 7, 'c', error)
                || !writeText(base + "BEM" + cat + ".DAT", archive, error))
                return false;
        }
        // The section pictures: the blocks' pictures for the search route and
        // the drawings' thumbnails for the section search.
        QList<QPair<QString, QByteArray>> pictures;
        for (const Section& s : sections)
            pictures.append({QLatin1String(s.code) + QStringLiteral("S01"), sectionGroupPicture(QLatin1String(s.code))});
        pictures << drawings.thumbnails;
        if (!kaldor::catw::writePictureArchive(base + "BES" + cat, pictures, error))
            return false;
    }
    return true;
}

} // namespace democat
