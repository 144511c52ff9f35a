// The group codes of the demonstration installation and the pictures of
// the section groups.
//
// Group files (the group folder "../groupfil/" of a stand-alone
// installation, shared by both areas):
//   GCODE.D    213-byte group lines: code, name (60), catalogue keys (50 x 3)
//   GHINMEI.D  603-byte member lines: code, part-name codes (100 x 6)
// Groups: "E01" engine parts of every catalogue, "B01" brake parts of the
// first catalogue of each area, "X01" a group of 1201A1 whose only
// part-name code no catalogue has, and "N01", a group without catalogues.
//
// LOCAL figures of the overseas catalogue 5501E1 (writeLocalFigures): the
// local parts file LOCALP3.D ("FL43", 132-byte records: catalogue code 6,
// figure 4, figure name 30, picture file 12, local part number 12, valid
// from and to 4 each (yymm), part name 30, remarks 30) in the area's local
// parts folder, and the figure pictures beside it ("FL4A" is the folder).
// 1A01 holds a part listed twice and valid-from years 30 and 31; 1A02 a part
// without valid-from; the picture of 2B05 is missing.
//
// Section-group pictures: one drawing per section block, which the section
// writer puts into the catalogue's section picture archive (BES, data-file
// id F086 with "BES" for "BEM") under the block's picture key ("A010S01"
// ...), beside the thumbnails of the section drawings.
#include "DemoCatalogue.h"

#include "CatWriter.h"
#include "PictureArchive.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>

namespace democat {

namespace {

struct Group {
    const char* code;
    const char* name;
    QStringList keys;
    QStringList partNameCodes;
};

QByteArray field(const QString& text, int bytes)
{
    return text.toLatin1().leftJustified(bytes, ' ', true);
}

// A car from the side with the region of the section tinted (the program
// draws without fonts: it runs without a GUI).
QByteArray groupPicture(int index)
{
    QImage image(276, 177, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink(40 + index * 50, 70, 160 - index * 30);
    p.setPen(QPen(Qt::darkGray, 2));
    p.setBrush(QColor(235, 235, 235));
    p.drawRoundedRect(28, 70, 220, 52, 10, 10);
    p.drawRoundedRect(78, 36, 110, 40, 12, 12);
    p.setBrush(Qt::darkGray);
    p.drawEllipse(QPointF(78, 124), 17, 17);
    p.drawEllipse(QPointF(200, 124), 17, 17);
    p.setPen(QPen(ink, 3));
    p.setBrush(QColor(ink.red(), ink.green(), ink.blue(), 90));
    const QRect regions[4] = {QRect(30, 72, 60, 48), QRect(60, 108, 160, 30), QRect(190, 100, 56, 24),
                              QRect(80, 38, 106, 36)};
    p.drawRect(regions[index % 4]);
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A LOCAL figure: a plain outline drawing with numbered call-outs.
QByteArray localPicture(int index, int callouts)
{
    QImage image(480, 360, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 3));
    p.setBrush(QColor(230, 236, 245));
    if (index == 0) {
        p.drawEllipse(QPointF(200, 180), 120, 120);
        p.drawEllipse(QPointF(200, 180), 40, 40);
        p.setBrush(QColor(200, 90, 60));
        p.drawRoundedRect(300, 110, 60, 140, 12, 12);
    } else {
        p.drawRect(80, 120, 300, 120);
        p.drawEllipse(QPointF(140, 260), 30, 30);
        p.drawEllipse(QPointF(320, 260), 30, 30);
    }
    p.setPen(QPen(QColor(40, 40, 160), 2));
    for (int i = 0; i < callouts; ++i) {
        const QPointF at(410, 60 + i * 70);
        p.drawLine(at, QPointF(300 - i * 40, 150 + i * 30));
        p.drawEllipse(at, 14, 14);
    }
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct LocalPart {
    const char* figure;
    const char* figureName;
    const char* picture;
    const char* partNo;
    const char* from;
    const char* to;
    const char* name;
    const char* remarks;
};

} // namespace

bool writeLocalFigures(const QString& root, const Area& area, QString* error)
{
    if (area.catalogues.isEmpty())
        return true;
    const QString catalogue = area.catalogues.first().code;
    const LocalPart parts[] = {
        {"1A01", "FRONT BRAKE (LOCAL)", "LF1A01.PNG", "435120L010", "2101", "9999", "LOCAL DISC", ""},
        {"1A01", "FRONT BRAKE (LOCAL)", "LF1A01.PNG", "044650L001", "3001", "9999", "LOCAL PAD SET", "WITH SHIMS"},
        {"1A01", "FRONT BRAKE (LOCAL)", "LF1A01.PNG", "477750L020", "3101", "9999", "LOCAL CALIPER", "LEFT"},
        {"1A01", "FRONT BRAKE (LOCAL)", "LF1A01.PNG", "477750L020", "3101", "9999", "LOCAL CALIPER", "RIGHT"},
        {"1A02", "REAR BRAKE (LOCAL)", "LF1A02.PNG", "440100L110", "    ", "2712", "LOCAL DRUM", ""},
        {"1A02", "REAR BRAKE (LOCAL)", "LF1A02.PNG", "440500L020", "2205", "9999", "LOCAL SHOE KIT", ""},
        {"2B05", "ENGINE MOUNT (LOCAL)", "LF2B05.PNG", "123610L050", "2301", "9999", "LOCAL MOUNT", ""},
    };
    QList<QByteArray> records;
    for (const LocalPart& l : parts)
        records << kaldor::catw::RecordBuilder(132)
                       .putText(0, 6, catalogue.toLatin1())
                       .putText(6, 4, l.figure)
                       .putText(10, 30, l.figureName)
                       .putText(40, 12, l.picture)
                       .putText(52, 12, l.partNo)
                       .putText(64, 4, l.from)
                       .putText(68, 4, l.to)
                       .putText(72, 30, l.name)
                       .putText(102, 30, l.remarks)
                       .bytes();
    const QString folder = root + QLatin1Char('/') + area.root + QStringLiteral("/qemdata/Local/");
    QDir().mkpath(folder);
    return writeIndexed(folder + "LOCALP3.D", folder + "LOCALP3.IA", records, 132, 0, 10, 'c', error)
           && writeText(folder + "LF1A01.PNG", localPicture(0, 3), error)
           && writeText(folder + "LF1A02.PNG", localPicture(1, 2), error);
}

bool writeGroups(const QString& root, const QList<Area>& areas, QString* error)
{
    QStringList allKeys, firstKeys;
    for (const Area& a : areas) {
        for (const Catalogue& c : a.catalogues)
            if (!allKeys.contains(c.code.left(3)))
                allKeys << c.code.left(3);
        if (!a.catalogues.isEmpty())
            firstKeys << a.catalogues.first().code.left(3);
    }
    const QList<Group> groups = {
        {"B01", "BRAKE PARTS", firstKeys, {"43512", "44101", "47775"}},
        {"E01", "ENGINE PARTS", allKeys, {"11041", "11101", "11001", "99999"}},
        {"N01", "UNUSED GROUP", {}, {"11041"}},
        {"X01", "NOT IN THE CATALOGUE", {QStringLiteral("120")}, {"88888"}},
    };
    QByteArray codes, members;
    for (const Group& g : groups) {
        QByteArray keys, names;
        for (const QString& k : g.keys)
            keys += field(k, 3);
        for (const QString& n : g.partNameCodes)
            names += field(n, 6);
        codes += field(QLatin1String(g.code), 3) + field(QLatin1String(g.name), 60) + keys.leftJustified(150, ' ');
        members += field(QLatin1String(g.code), 3) + names.leftJustified(600, ' ');
    }
    const QString folder = root + QStringLiteral("/kaldor/groupfil/");
    QDir().mkpath(folder);
    return writeText(folder + QStringLiteral("GCODE.D"), codes, error)
           && writeText(folder + QStringLiteral("GHINMEI.D"), members, error);
}

QByteArray sectionGroupPicture(const QString& block)
{
    // The car's region of the block: front (engine), underside (chassis),
    // rear (exhaust), cabin (body).
    const QString blocks[4] = {QStringLiteral("A010"), QStringLiteral("B020"), QStringLiteral("C030"),
                               QStringLiteral("D040")};
    for (int i = 0; i < 4; ++i)
        if (block == blocks[i])
            return groupPicture(i);
    return groupPicture(0);
}

} // namespace democat
