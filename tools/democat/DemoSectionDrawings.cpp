// The vector section drawings of the catalogues with section data: one
// middle-index drawing (BVG) per middle class, whose hot spots are the
// class's layers, stored in the part-position archive (F086) beside the
// raster pictures; a thumbnail of each drawing for the section picture
// archive (BES, PNG); and the data that leads from a marked layer to its
// figures: the sub-class of each layer (F083), the layer's figures (F084)
// and the names of the middle and sub-classes (F085).
#include "DemoCatalogue.h"

#include "BvgWriter.h"
#include "CatWriter.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace democat {

using kaldor::catw::RecordBuilder;

namespace {

struct Layer {
    const char* key;        // four characters: the hot spot's layer id
    const char* jpName;
    const char* euName;
    float x, y, w, h;       // hot spot on the 600 x 400 drawing
    // The figures that hold the area's parts, domestic and overseas, in
    // the order the section diagram lists them (those the catalogue has).
    QList<const char*> jpFigures;
    QList<const char*> euFigures;
};

struct Middle {
    const char* code;
    const char* jpName;
    const char* euName;
    QList<Layer> layers;
};

const QList<Middle>& middles()
{
    static const QList<Middle> list = {
        {"A011", "エンジン本体", "ENGINE BODY",
         {{"0001", "シリンダブロックまわり", "CYLINDER BLOCK", 60, 150, 220, 170, {"0101"}, {"1101"}},
          // The head gasket and its bolts are drawn on the cylinder block's
          // figure; the head's own figure has no drawing.
          {"0002", "シリンダヘッドまわり", "CYLINDER HEAD", 60, 70, 220, 70, {"0102", "0101"}, {"1101"}},
          {"0003", "エキゾーストマニホールド", "EXHAUST MANIFOLD", 320, 110, 230, 110, {"0301"}, {"1101"}}}},
        {"A012", "エンジン補機", "ENGINE AUXILIARIES",
         {{"0001", "補機ベルトまわり", "ACCESSORY DRIVE", 70, 90, 200, 230, {"0101"}, {"1101"}},
          {"0002", "オイルフィルタまわり", "OIL FILTER", 330, 180, 200, 140, {"0101"}, {"1101"}}}},
        {"B021", "フロントブレーキ・サスペンション", "FRONT BRAKE AND SUSPENSION",
         {{"0001", "フロントブレーキ", "FRONT BRAKE", 60, 90, 230, 230, {"0201"}, {"1201"}},
          {"0002", "フロントサスペンション", "FRONT SUSPENSION", 330, 90, 210, 230, {"0201"}, {"1201"}}}},
        {"B022", "リヤサスペンション", "REAR SUSPENSION",
         {{"0001", "リヤサスペンションアーム", "REAR ARM", 80, 120, 440, 190, {"0601"}, {"1302"}}}},
        {"B023", "ブレーキ配管", "BRAKE LINES",
         {{"0001", "ブレーキパイプ", "BRAKE PIPES", 60, 120, 250, 170, {"0201"}, {"1201", "1302"}},
          {"0002", "マスタシリンダ", "MASTER CYLINDER", 350, 120, 190, 170, {"0201"}, {"1201"}}}},
        {"C031", "エキゾーストパイプ", "EXHAUST PIPE",
         {{"0001", "フロントパイプ", "FRONT PIPE", 50, 150, 230, 100, {"0301"}, {}},
          {"0002", "マフラー", "SILENCER", 310, 130, 240, 150, {"0301"}, {}}}},
        {"D041", "フロントドア", "FRONT DOOR",
         {{"0001", "ドアパネル", "DOOR PANEL", 90, 80, 420, 250, {"0401"}, {}}}},
        {"D042", "リヤゲート", "REAR GATE",
         {{"0001", "ゲートパネル", "GATE PANEL", 90, 80, 420, 250, {"0501"}, {}}}},
    };
    return list;
}

QString name(const Area& area, const char* jp, const char* eu)
{
    return area.name == QLatin1String("JP") ? QString::fromUtf8(jp) : QString::fromLatin1(eu);
}

// The sub-class of a layer: the first letter of the middle class, the
// layer's number, the last two characters of the middle class. Layer 0001
// keeps the sub-class the section data gives it already.
QByteArray subClass(const QByteArray& middle, const QByteArray& layer)
{
    return middle.left(1) + layer.right(1) + middle.right(2);
}

QByteArray drawing(const Area& area, const Middle& m)
{
    using bvg::LayerKind;
    bvg::Writer w;
    w.header(600, 400, 0, 0, 600, 400, 1.0f, "KALDOR", "2412");
    w.layer(LayerKind::Normal, "frame");
    w.path().style("fill:#ffffff;stroke:#808080;stroke-width:1");
    w.pathData('M', {5, 5}).pathData('H', {595}).pathData('V', {395}).pathData('H', {5}).pathData('Z').endData();
    w.text().style("fill:#000000;font-size:14pt").textAt(name(area, m.jpName, m.euName), 20, 35).endData();
    w.endLayer();
    for (const Layer& l : m.layers) {
        w.layer(LayerKind::SelectablePath, l.key);
        w.path().style("fill:#d8e8f8;stroke:#2050a0;stroke-width:1.5");
        w.pathData('M', {l.x, l.y}).pathData('H', {l.x + l.w}).pathData('V', {l.y + l.h}).pathData('H', {l.x});
        w.pathData('Z').endData();
        w.text().style("fill:#102040;font-size:11pt").textAt(name(area, l.jpName, l.euName), l.x + 8, l.y + 22).endData();
        w.endLayer();
    }
    w.end();
    return w.data();
}

// The thumbnail: the drawing's hot spots on white, 176 x 121.
QByteArray thumbnail(const Middle& m)
{
    QImage image(176, 121, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QPen(QColor(128, 128, 128), 1));
    p.drawRect(1, 1, 173, 118);
    const double sx = 176.0 / 600, sy = 121.0 / 400;
    p.setPen(QPen(QColor(32, 80, 160), 1.5));
    p.setBrush(QColor(216, 232, 248));
    for (const Layer& l : m.layers)
        p.drawRect(QRectF(l.x * sx, l.y * sy, l.w * sx, l.h * sy));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xff);
    return b;
}

} // namespace

QList<QByteArray> sectionDrawingNames(const Area& area)
{
    QList<QByteArray> names;
    for (const Middle& m : middles()) {
        names << RecordBuilder(124).putText(0, 4, m.code).putText(4, 120, sjis(name(area, m.jpName, m.euName))).bytes();
        for (const Layer& l : m.layers)
            names << RecordBuilder(124).putText(0, 4, subClass(m.code, l.key))
                         .putText(4, 120, sjis(name(area, l.jpName, l.euName)))
                         .bytes();
    }
    return names;
}

void addSectionDrawings(const Area& area, const Catalogue& c, SectionDrawingData* data)
{
    // The figures a layer leads to: those of its parts that the catalogue
    // has; an area without any leads to none.
    const bool domestic = area.name == QLatin1String("JP");
    const auto find = [&c](const char* number) -> const Figure* {
        for (const Figure& f : c.figures)
            if (f.figureNo == QLatin1String(number))
                return &f;
        return nullptr;
    };
    if (c.figures.isEmpty())
        return;

    for (const Middle& m : middles()) {
        const QByteArray code(m.code);
        const QString image = QString::fromLatin1(code + "S01");
        for (const Layer& l : m.layers) {
            const QByteArray layer(l.key);
            if (layer != "0001")
                data->subs << RecordBuilder(12).putText(0, 4, code).putText(4, 4, layer).putText(8, 4, subClass(code, layer)).bytes();
            for (const char* number : domestic ? l.jpFigures : l.euFigures) {
                const Figure* f = find(number);
                if (!f)
                    continue;
                data->copies << RecordBuilder(19).putText(0, 8, code + layer).putText(8, 4, sjis(f->figureNo))
                                    .putText(12, 7, sjis(f->imageKey)).bytes();
            }
        }
        const QByteArray bvg = drawing(area, m);
        data->positions << RecordBuilder(15).putText(0, 7, image.toLatin1())
                               .put(7, le32(quint32(data->archive.size() + 1)))
                               .put(11, le32(quint32(bvg.size())))
                               .bytes();
        data->archive += bvg;
        data->thumbnails.append({image, thumbnail(m)});
    }
}

} // namespace democat
