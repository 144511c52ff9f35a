/*
 * Draws a small set of sample illustrations in memory and saves them, either as a browsable folder
 * with a text index or as numbered seed files. Two tables, one of figures and one of sections,
 * hold the keys, labels and coordinates; the diagram functions turn an entry into bytes through a
 * Writer, and the two write functions put those bytes on disk. The shape helpers only append
 * records to the element that is open, so each drawing keeps one order: header, then a layer, an
 * element with its style and data, the end of the element, the end of the layer, and last the end
 * of the drawing before its bytes are taken.
 */
#include "BvgDemo.h"

#include "BvgWriter.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <cstring>

namespace bvg {

namespace {

const QByteArray kOutline = "fill:none;stroke:#202020;stroke-width:1.5;stroke-linejoin:round";
const QByteArray kLeader = "fill:none;stroke:#404040;stroke-width:0.6";
const QByteArray kLabel = "fill:#000000;font-size:10pt";

// Shapes as path records of the element that is open.
void rectangle(Writer& w, float x, float y, float width, float height)
{
    w.pathData('M', {x, y}).pathData('H', {x + width}).pathData('V', {y + height}).pathData('H', {x});
    w.pathData('Z');
}

// Runs clockwise from the end of the top left corner in relative steps that add up to zero, so the
// outline closes where it began. The width and height must be at least 2 * r, or a straight run
// turns back on itself. With 180, 170, 240, 150, 16 it starts at (196, 170), the top run is 208
// long and the right one 118.
void roundedRectangle(Writer& w, float x, float y, float width, float height, float r)
{
    w.pathData('M', {x + r, y}).pathData('h', {width - 2 * r});
    w.arcs('a', {{r, r, 0, false, true, r, r}});
    w.pathData('v', {height - 2 * r});
    w.arcs('a', {{r, r, 0, false, true, -r, r}});
    w.pathData('h', {-(width - 2 * r)});
    w.arcs('a', {{r, r, 0, false, true, -r, -r}});
    w.pathData('v', {-(height - 2 * r)});
    w.arcs('a', {{r, r, 0, false, true, r, -r}});
    w.pathData('z');
}

// Two half arcs, left to right and back: a single arc that ended on its own starting point would
// not determine a centre.
void circle(Writer& w, float cx, float cy, float r)
{
    w.pathData('M', {cx - r, cy});
    w.arcs('A', {{r, r, 0, true, true, cx + r, cy}, {r, r, 0, true, true, cx - r, cy}});
    w.pathData('Z');
}

// The corner at angle 0 is the starting point, so the loop adds only the other five, 60 degrees
// apart, to one 'L' record. For the centre (200, 420) and r = 10 the start is (210, 420) and the
// first added corner about (205, 428.7).
void hexagon(Writer& w, float cx, float cy, float r)
{
    QList<float> points;
    for (int i = 1; i < 6; ++i) {
        double a = M_PI / 3 * i;
        points << float(cx + r * std::cos(a)) << float(cy + r * std::sin(a));
    }
    w.pathData('M', {cx + r, cy}).pathData('L', points).pathData('Z');
}

// One shape element in its own style.
template <class Draw>
void shape(Writer& w, const QByteArray& style, Draw draw)
{
    // The path is opened and closed here, so draw must only add to it and may not end it.
    w.path().style(style);
    draw(w);
    w.endData();
}

void label(Writer& w, const QString& text, float x, float y)
{
    w.text().style(kLabel).textAt(text, x, y).endData();
}

// A part: its shape in a selectable-path layer and its callout (label and
// leader line) in a selectable-text layer, both under the part's key.
template <class Draw>
void part(Writer& w, const DemoCallout& c, float toX, float toY, const QByteArray& fill, Draw draw)
{
    w.layer(LayerKind::SelectablePath, c.key);
    shape(w, "fill:" + fill + ";stroke:#202020;stroke-width:1.2", draw);
    w.endLayer();
    w.layer(LayerKind::SelectableText, c.key);
    label(w, c.label, c.x, c.y);
    // The leader starts 2 units right of and below the label's position: the label at (520, 120)
    // with the target (420, 200) gives a line from (522, 122) to (420, 200).
    shape(w, kLeader, [&](Writer& p) { p.pathData('M', {c.x + 2, c.y + 2}).pathData('L', {toX, toY}); });
    w.endLayer();
}

// A callout without a shape of its own (figure references and notes).
void callout(Writer& w, const DemoCallout& c)
{
    w.layer(LayerKind::SelectableText, c.key);
    w.text().style("fill:#0000c0;font-size:9pt").textAt(c.label, c.x, c.y).endData();
    // The box has a fixed size and is not measured from the label, so a much longer label would
    // run out of it. For a label at (660, 540) it spans 656 to 716 across and 528 to 544 down.
    shape(w, "fill:none;stroke:#0000c0;stroke-width:0.8;stroke-dasharray:3,2",
          [&](Writer& p) { rectangle(p, c.x - 4, c.y - 12, 60, 16); });
    w.endLayer();
}

void frame(Writer& w, const QString& title, const QByteArray& figureNo)
{
    w.layer(LayerKind::Normal, "frame");
    shape(w, "fill:none;stroke:#808080;stroke-width:1", [](Writer& p) { rectangle(p, 5, 5, 790, 590); });
    w.text().style("fill:#000000;font-size:14pt").textAt(title, 20, 30).endData();
    w.text().style("fill:#000000;font-size:small").textAt(QString::fromLatin1(figureNo), 730, 30).endData();
    w.endLayer();
}

QByteArray logoPng()
{
    QImage image(48, 24, QImage::Format_RGB32);
    image.fill(QColor(230, 230, 240));
    QPainter painter(&image);
    painter.fillRect(4, 4, 16, 16, QColor(200, 30, 30));
    painter.fillRect(24, 8, 20, 8, QColor(30, 30, 160));
    // Painting ends before the image goes to the encoder, so no painter is still active on it.
    painter.end();
    return encodePng(image);
}

// The pointer leads into the figure's own list and is valid only while that figure lives
// unchanged. An index past the end gives null; a negative one is not caught.
const DemoCallout* find(const DemoFigure& f, int index) { return index < f.callouts.size() ? &f.callouts[index] : nullptr; }

} // namespace

// The order of the callouts matters: explodedDiagram() takes them by position and dereferences
// them at once. Figure 0101 needs six, 0201 four and 0301 three, and swapping two entries gives
// their shapes each other's keys.
QList<DemoFigure> demoFigures()
{
    const auto u = [](const char* s) { return QString::fromUtf8(s); };
    return {
        {"0101", u("シリンダブロック"), "FIG0101.bvg",
         {{"11001", 3, u("11001"), 520, 120},
          {"11041", 3, u("11041"), 560, 300},
          {"0890110125", 4, u("08901-10125"), 120, 470},
          {"1100154G00", 4, u("11001-54G00"), 560, 430},
          {"0201", 5, u("02-01"), 660, 540},
          {"N01", 6, u("※1"), 60, 560}}},
        {"0201", u("フロントブレーキ"), "FIG0201.bvg",
         {{"43511", 3, u("43511"), 560, 110},
          {"44101", 3, u("44101"), 120, 120},
          {"44122", 3, u("44122"), 580, 420},
          {"0101", 5, u("01-01"), 660, 540}}},
        {"0301", u("エキゾーストパイプ・マフラー"), "FIG0301.bvg",
         {{"14111", 3, u("14111"), 110, 120},
          {"14300", 3, u("14300"), 560, 130},
          {"14365", 3, u("14365"), 400, 470}}},
    };
}

// The four areas lie inside the 600 by 400 overview and at least 10 units apart, so no point
// belongs to two sections. The parts become the layer keys of the section's own diagram.
QList<DemoSection> demoSections()
{
    const auto u = [](const char* s) { return QString::fromUtf8(s); };
    return {
        {"A010", u("エンジン"), 60, 120, 180, 110, {"A011", "A012"}},
        {"B020", u("足まわり・ブレーキ"), 60, 250, 480, 90, {"B021", "B022", "B023"}},
        {"C030", u("排気系"), 260, 200, 300, 40, {"C031"}},
        {"D040", u("ボデー"), 250, 60, 290, 130, {"D041", "D042"}},
    };
}

QByteArray explodedDiagram(const DemoFigure& f)
{
    Writer w;
    w.header(800, 600, 0, 0, 800, 600, 1.0f, "KALDOR", "2412");
    frame(w, f.name, f.figureNo);

    // The figure number chooses the drawing. Any number other than 0101 and 0201 gets the last
    // branch, so a new figure in the table needs a branch of its own or at least three callouts.
    if (f.figureNo == "0101") {
        // Block, head gasket and bolts of a cylinder block.
        w.layer(LayerKind::Normal, "guide");
        shape(w, "fill:none;stroke:#a0a0a0;stroke-width:0.5;stroke-dasharray:6,3",
              [](Writer& p) { p.pathData('M', {300, 90}).pathData('V', {520}); });
        w.endLayer();
        // The circles are sub-paths of the block's one path and so share its key and style. Their
        // centres are 60 apart with a radius of 28, which leaves 4 units between neighbours.
        part(w, *find(f, 0), 420, 200, "#d8d8d8", [](Writer& p) {
            roundedRectangle(p, 180, 170, 240, 150, 16);
            circle(p, 240, 245, 28);
            circle(p, 300, 245, 28);
            circle(p, 360, 245, 28);
        });
        part(w, *find(f, 1), 430, 360, "#f0e0a0", [](Writer& p) {
            // One 'L' record carries several points: these six numbers are the corners (420, 350),
            // (440, 370) and (200, 370).
            p.pathData('M', {180, 350}).pathData('L', {420, 350, 440, 370, 200, 370}).pathData('Z');
        });
        part(w, *find(f, 2), 200, 430, "#c0c0c0", [](Writer& p) {
            hexagon(p, 200, 420, 10);
            hexagon(p, 400, 420, 10);
        });
        // This callout has a label only, with neither a shape nor a leader line, so part() does
        // not fit it.
        w.layer(LayerKind::SelectableText, find(f, 3)->key);
        label(w, find(f, 3)->label, find(f, 3)->x, find(f, 3)->y);
        w.endLayer();
        callout(w, *find(f, 4));
        callout(w, *find(f, 5));
        // The small picture stands clear of the note link at the bottom left.
        w.image(20, 50, 48, 24, logoPng());
    } else if (f.figureNo == "0201") {
        // Disc, caliper (with a nested bracket layer) and pads.
        part(w, *find(f, 0), 330, 200, "#e0e0e0", [](Writer& p) {
            circle(p, 330, 300, 120);
            circle(p, 330, 300, 40);
        });
        // The parent names its child by key and is closed before the child layer is opened; the
        // same key must stand in both places.
        w.layer(LayerKind::SelectablePath, find(f, 1)->key, {"44101-BRACKET"});
        shape(w, "fill:#b0c4de;stroke:#202020;stroke-width:1.2", [](Writer& p) {
            // 'T' mirrors the last control point: (230, 130) reflected in (280, 180) gives (330,
            // 230), so the top edge rises in its first half and dips in its second.
            p.pathData('M', {180, 180}).pathData('Q', {230, 130, 280, 180}).pathData('T', {380, 180});
            p.pathData('V', {210}).pathData('H', {180}).pathData('Z');
        });
        w.endLayer();
        w.layer(LayerKind::ChildSelectablePath, "44101-BRACKET");
        shape(w, kOutline, [](Writer& p) { rectangle(p, 200, 212, 160, 14); });
        w.endLayer();
        w.layer(LayerKind::SelectableText, find(f, 1)->key);
        label(w, find(f, 1)->label, find(f, 1)->x, find(f, 1)->y);
        shape(w, kLeader, [](Writer& p) { p.pathData('M', {180, 125}).pathData('L', {230, 160}); });
        w.endLayer();
        part(w, *find(f, 2), 470, 330, "#806040", [](Writer& p) {
            p.pathData('M', {440, 250}).pathData('C', {480, 260, 480, 340, 440, 350}).pathData('S', {420, 260, 440, 250});
            p.pathData('Z');
        });
        callout(w, *find(f, 3));
    } else {
        // Pipe, muffler and gasket.
        part(w, *find(f, 0), 180, 200, "none", [](Writer& p) {
            // Sets a style again on the path shape() has already opened and styled, this time with
            // the thick round-ended stroke of the pipe.
            p.style("fill:none;stroke:#303030;stroke-width:6;stroke-linecap:round");
            // The last record is relative to (320, 300), so the pipe ends at (460, 320), the
            // centre of the gasket circle below. Moving one means moving the other.
            p.pathData('M', {120, 200}).pathData('C', {200, 200, 220, 300, 320, 300}).pathData('s', {120, 0, 140, 20});
        });
        part(w, *find(f, 1), 560, 300, "#c8c8c8", [](Writer& p) {
            p.pathData('M', {470, 290});
            p.arcs('A', {{90, 40, 10, false, true, 650, 330}, {90, 40, 10, false, true, 470, 290}});
            p.pathData('Z');
        });
        part(w, *find(f, 2), 460, 320, "#f0e0a0", [](Writer& p) { circle(p, 460, 320, 12); });
    }
    w.end();
    return w.data();
}

QByteArray sectionOverview(const QList<DemoSection>& sections)
{
    Writer w;
    w.header(600, 400, 0, 0, 600, 400, 1.0f, "KALDOR", "2412");
    // Vehicle silhouette.
    w.layer(LayerKind::Normal, "body");
    shape(w, "fill:#f4f4f4;stroke:#303030;stroke-width:2", [](Writer& p) {
        p.pathData('M', {40, 300}).pathData('V', {200}).pathData('Q', {60, 120, 200, 110});
        p.pathData('L', {260, 50, 480, 50, 560, 150}).pathData('V', {300}).pathData('Z');
    });
    shape(w, "fill:#404040;stroke:none", [](Writer& p) {
        circle(p, 140, 310, 40);
        circle(p, 460, 310, 40);
    });
    w.endLayer();
    // The areas are written after the body layer, in table order. Unlike in part(), the name goes
    // into the same layer as the shape.
    for (const DemoSection& s : sections) {
        w.layer(LayerKind::SelectablePath, s.code);
        shape(w, "fill:#a0c8f0;stroke:#2050a0;stroke-width:1.5;stroke-dasharray:4,2", [&](Writer& p) {
            rectangle(p, s.x, s.y, s.w, s.h);
        });
        w.text().style("fill:#102040;font-size:11pt").textAt(s.name, s.x + 6, s.y + 18).endData();
        w.endLayer();
    }
    w.end();
    return w.data();
}

QByteArray sectionDiagram(const DemoSection& s)
{
    Writer w;
    // Only the size is given here; the view box values, which the other diagrams fill in, are all
    // zero.
    w.header(600, 400, 0, 0, 0, 0, 1.0f, "KALDOR", "2412");
    w.layer(LayerKind::Normal, "title");
    w.text().style("fill:#000000;font-size:14pt").textAt(s.name, 20, 30).endData();
    w.endLayer();
    const int n = int(s.parts.size());
    for (int i = 0; i < n; ++i) {
        // The parts share 520 units evenly, with a gap of 20 after each. Three parts start at 40,
        // about 213.3 and about 386.7 and are about 153.3 wide, so the last ends at 540. Without
        // parts the loop does not run and nothing is divided by zero. The corner radius of 12
        // needs a width of 24, which holds up to eleven parts.
        float x = 40 + i * (520.0f / n);
        float width = 520.0f / n - 20;
        w.layer(LayerKind::SelectablePath, s.parts[i]);
        shape(w, "fill:#d0e8d0;stroke:#206020;stroke-width:1.5", [&](Writer& p) {
            roundedRectangle(p, x, 80, width, 260, 12);
        });
        w.text().style("fill:#103010;font-size:12pt").textAt(QString::fromLatin1(s.parts[i]), x + 10, 110).endData();
        w.endLayer();
    }
    w.end();
    return w.data();
}

namespace {

// Gives each callout as kind and key, such as "3:11001". The index joins them with blanks, so a
// key must not contain one.
QStringList selectableIds(const DemoFigure& f)
{
    QStringList ids;
    for (const DemoCallout& c : f.callouts)
        ids << QString::number(c.kind) + ":" + QString::fromLatin1(c.key);
    return ids;
}

// Replaces an existing file. A failed opening or a short write gives false; the folder must
// already exist, which both callers see to first.
bool save(const QString& folder, const QString& name, const QByteArray& data)
{
    QFile file(QDir(folder).filePath(name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

} // namespace

bool writeDemoIllustrations(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    QByteArray index;
    bool ok = true;
    for (const DemoFigure& f : demoFigures()) {
        // save() stands before "&& ok" on purpose: the other way round, one failure would keep all
        // later files from being written.
        ok = save(folder, f.fileName, explodedDiagram(f)) && ok;
        // An index line has three fields parted by tabs: file name, description and ids. The ids
        // of figure 0201 read "3:43511 3:44101 3:44122 5:0101".
        index += f.fileName.toUtf8() + "\tfigure " + f.figureNo + "\t" + selectableIds(f).join(' ').toUtf8() + "\n";
    }
    const QList<DemoSection> sections = demoSections();
    ok = save(folder, "SECTIONS.bvg", sectionOverview(sections)) && ok;
    QByteArray codes;
    for (const DemoSection& s : sections)
        codes += (codes.isEmpty() ? "" : " ") + s.code;
    index += "SECTIONS.bvg\tsection overview\t" + codes + "\n";
    for (const DemoSection& s : sections) {
        const QString name = "SEC" + QString::fromLatin1(s.code) + ".bvg";
        ok = save(folder, name, sectionDiagram(s)) && ok;
        QByteArray parts;
        for (const QByteArray& p : s.parts)
            parts += (parts.isEmpty() ? "" : " ") + p;
        index += name.toUtf8() + "\tsection " + s.code + "\t" + parts + "\n";
    }
    // The index is written even when a drawing failed, and lists that drawing too; the result is
    // then still false.
    return save(folder, "figures.txt", index) && ok;
}

QByteArray wideViewBoxDiagram()
{
    QByteArray wide = explodedDiagram(demoFigures()[0]);
    const float width = 12800.0f;
    // The offset is tied to the header's layout, so a change to the fields before the width must
    // change it too. The four bytes are copied in the machine's own order; memcpy is used because
    // 34 is not a multiple of a float's size.
    std::memcpy(wide.data() + 34, &width, sizeof width);   // the header's view box width
    return wide;
}

QByteArray farOutlineDiagram()
{
    Writer w;
    w.header(800, 600, 0, 0, 12800, 400);
    w.layer(LayerKind::SelectablePath, "FAR");
    w.path().style("fill:#d8d8d8;stroke:#202020;stroke-width:1");
    // All three corners lie far outside the view box of 12800 by 400, yet the shape still shows:
    // its slanting edge crosses the view from (2160, 0) to (2656, 400), with the filled side on
    // the left.
    w.pathData('M', {-9000, -9000}).pathData('L', {22000, 16000}).pathData('L', {-9000, 16000}).pathData('Z');
    w.endData().endLayer();
    w.end();
    return w.data();
}

bool writeFuzzSeeds(const QString& folder)
{
    if (!QDir().mkpath(folder))
        return false;
    bool ok = true;
    int n = 0;
    // The number goes up with every call, even after a failed write, so a seed's name depends only
    // on its place in the order. The drawings take seed00 to seed05, the one with all commands
    // seed06 and the ten pictures seed07 to seed16.
    auto seed = [&](const QByteArray& data) { ok = save(folder, QString("seed%1.bvg").arg(n++, 2, 10, QChar('0')), data) && ok; };

    for (const DemoFigure& f : demoFigures())
        seed(explodedDiagram(f));
    seed(sectionOverview(demoSections()));
    seed(wideViewBoxDiagram());
    seed(farOutlineDiagram());

    // Every path command, both text forms and a layer style.
    Writer all;
    all.header(100, 100).layer(LayerKind::Normal, "A", {"B"}).style("stroke:#ff0000;stroke-dasharray:2,1");
    all.path().pathData('M', {1, 1}).pathData('m', {1, 1}).pathData('L', {2, 2}).pathData('l', {1, 0});
    all.pathData('H', {5}).pathData('h', {1}).pathData('V', {5}).pathData('v', {1});
    all.pathData('C', {1, 2, 3, 4, 5, 6}).pathData('c', {1, 2, 3, 4, 5, 6}).pathData('S', {1, 2, 3, 4});
    all.pathData('s', {1, 2, 3, 4}).pathData('Q', {1, 2, 3, 4}).pathData('q', {1, 2, 3, 4});
    all.pathData('T', {1, 2}).pathData('t', {1, 2});
    // The two arcs differ in both flags, and the second also has unequal radii and a rotation.
    all.arcs('A', {{5, 5, 0, false, true, 9, 9}}).arcs('a', {{5, 3, 45, true, false, -2, 2}});
    all.pathData('z').endData();
    all.text().textAt(QString::fromUtf8("部品"), 1, 1).textHere("x").endData().endLayer();
    all.layer(LayerKind::ChildSelectablePath, "B").endLayer().end();
    seed(all.data());

    // Pictures of every colour type.
    struct P {
        int type, depth;
    } kinds[] = {{0, 1}, {0, 2}, {0, 8}, {0, 16}, {2, 8}, {2, 16}, {3, 2}, {3, 8}, {4, 8}, {6, 16}};
    for (const P& k : kinds) {
        PngPicture p;
        p.colorType = k.type;
        p.bitDepth = k.depth;
        p.width = 3;
        p.height = 2;
        // Interlacing follows the depth, so the 8-bit pictures are interlaced and the others are
        // not.
        p.interlaced = k.depth == 8;
        p.palette = {qRgb(1, 2, 3), qRgb(4, 5, 6), qRgb(7, 8, 9)};
        // Samples per pixel by PNG colour type: three for RGB, two for grey with alpha, four for
        // RGB with alpha, one for grey and palette pictures.
        int channels = k.type == 2 ? 3 : k.type == 4 ? 2 : k.type == 6 ? 4 : 1;
        // Six pixels, 3 by 2, times the channels. Palette samples cycle through 0 to 2 because the
        // palette has three entries. The others are cut to the depth: at 2 bits they run 0, 3, 2,
        // 1, 0, 3. At 16 bits the limit stays 256, so the upper byte is zero.
        for (int i = 0; i < 6 * channels; ++i)
            p.samples << std::uint16_t(k.type == 3 ? i % 3 : (i * 7) % (1 << std::min(k.depth, 8)));
        Writer w;
        w.header(10, 10).image(0, 0, 3, 2, encodePng(p)).end();
        seed(w.data());
    }
    return ok;
}

} // namespace bvg
