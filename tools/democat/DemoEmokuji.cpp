// The picture-index archive of every catalogue (data-file id F064): one
// small drawing per figure, stored as PNG in EMK<catalogue>.dat with its
// index EMK<catalogue>.ia0 beside the catalogue's other files. One figure
// of each area has no picture, so that the picture index shows
// "<No Illust>" for it.
#include "DemoCatalogue.h"

#include "PictureArchive.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace democat {

namespace {

// Figures delivered without a picture.
bool withoutPicture(const Figure& f)
{
    return f.figureNo == QLatin1String("0501") || f.figureNo == QLatin1String("1302");
}

// A line drawing of the figure's group: engine parts, chassis parts,
// exhaust or body, tinted by the figure number.
QImage drawFigure(const Figure& f)
{
    QImage image(176, 121, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const int n = f.figureNo.toInt();
    const QColor ink(40 + (n * 37) % 120, 50 + (n * 53) % 110, 90 + (n * 29) % 120);
    p.setPen(QPen(ink, 2));
    p.setBrush(ink.lighter(180));
    switch (f.tab) {
    case 'A':   // a block with cylinders
        p.drawRoundedRect(28, 34, 120, 62, 6, 6);
        for (int i = 0; i < 4; ++i)
            p.drawEllipse(QPointF(48 + i * 27, 52), 10, 10);
        p.drawRect(40, 16, 96, 18);
        break;
    case 'B':   // a disc with its calliper
        p.drawEllipse(QPointF(80, 62), 46, 46);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(80, 62), 16, 16);
        for (int i = 0; i < 5; ++i) {
            const double a = i * 2 * 3.14159265 / 5;
            p.drawEllipse(QPointF(80 + 28 * std::cos(a), 62 + 28 * std::sin(a)), 4, 4);
        }
        p.setBrush(ink);
        p.drawRoundedRect(120, 30, 22, 46, 4, 4);
        break;
    case 'C': { // a pipe into a silencer
        QPainterPath pipe(QPointF(10, 30));
        pipe.cubicTo(QPointF(60, 30), QPointF(50, 80), QPointF(100, 80));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 7, Qt::SolidLine, Qt::RoundCap));
        p.drawPath(pipe);
        p.setPen(QPen(ink, 2));
        p.setBrush(ink.lighter(180));
        p.drawRoundedRect(96, 62, 66, 36, 14, 14);
        break;
    }
    default: {  // a door or a gate
        QPainterPath door(QPointF(30, 104));
        door.lineTo(30, 40);
        door.lineTo(62, 16);
        door.lineTo(146, 16);
        door.lineTo(146, 104);
        door.closeSubpath();
        p.drawPath(door);
        p.setBrush(Qt::white);
        p.drawRect(70, 24, 66, 30);
        p.drawLine(120, 70, 138, 70);
        break;
    }
    }
    p.end();
    return image;
}

QByteArray png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

bool writePictureArchives(const QString& root, const Area& area, QString* error)
{
    const QString folder = dataFolder(root, area);
    // A figure's drawing depends on its tab and number only: drawn once.
    QHash<QString, QByteArray> drawn;
    for (const Catalogue& c : area.catalogues) {
        QList<QPair<QString, QByteArray>> pictures;
        for (const Figure& f : c.figures) {
            if (withoutPicture(f))
                continue;
            const QString id = QLatin1Char(f.tab) + f.figureNo;
            auto it = drawn.find(id);
            if (it == drawn.end())
                it = drawn.insert(id, png(drawFigure(f)));
            pictures.append({f.imageKey, it.value()});
        }
        if (!kaldor::catw::writePictureArchive(folder + c.code + "/EMK" + c.code.left(5), pictures, error))
            return false;
    }
    return true;
}

} // namespace democat
