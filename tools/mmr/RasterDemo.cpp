/*
 * Draws two fixed figures, codes them as Group 4 images and writes them as an archive with a
 * position index and a CSV listing. Each figure is built in a Sheet, where callout both paints a
 * box and records its rectangle, so picture and code table agree. writeRasterDemo then appends the
 * sheets to the archive one by one and uses the offset returned for each to build its index record
 * and listing row. The archive is closed before the index is written, and the first failure ends
 * the run.
 */
#include "RasterDemo.h"

#include "CatWriter.h"
#include "MmrCodec.h"
#include "MonoImage.h"

#include <QtCore/QDir>
#include <QtCore/QSaveFile>

#include <cmath>

namespace mmr {

namespace {

// A4 landscape at 200 dpi, as the catalogue's scanned sheets.
constexpr int kWidth = 2336;
// Both sizes must fit the record's 16-bit fields, and coordinates on the sheet the signed 16-bit
// corners of a code entry.
constexpr int kHeight = 1652;
constexpr int kTextScale = 3;

// Callers may pass a null `error` when they do not want the reason.
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}

// A picture and the code entries of its callouts, filled together. Only callout adds entries; the
// other methods just draw.
struct Sheet {
    MonoImage img{kWidth, kHeight};
    QList<kaldor::catw::ImageCode> codes;

    // A callout box with its text at (x, y), a leader line to the part at
    // (tx, ty) and the code entry of the box: kind "3" part-name code, "4"
    // standard part (its number shown with dashes), "1" figure reference.
    void callout(char kind, const QString& text, int x, int y, int tx, int ty)
    {
        const int margin = 8;
        QString shown = text;
        // The dash is for the eye only: 477750K020 is drawn as 47775-0K020, while the code entry
        // below keeps the text without it.
        if (kind == '4' && shown.size() > 5)
            shown.insert(5, QLatin1Char('-'));
        // textWidth counts the empty column after the last character; taking it off leaves equal
        // margins. Five characters give 90 - 3 + 16 = 103 pixels.
        const int w = MonoImage::textWidth(shown, kTextScale) - kTextScale + 2 * margin;
        const int h = 7 * kTextScale + 2 * margin;
        // Figure references get a heavier border than part callouts.
        img.frame(x, y, x + w - 1, y + h - 1, kind == '1' ? 4 : 2);
        img.text(x + margin, y + margin, shown, kTextScale);
        // Leader from the nearer side of the box, with a dot on the part.
        const int lx = tx < x ? x : (tx > x + w ? x + w - 1 : x + w / 2);
        // A target above or below the box is reached from the middle of its top or bottom edge,
        // any other from a side at half height. A box at (120, 140), 103 wide and 37 high, with
        // its target at (370, 500) starts the leader at (222, 158).
        const int ly = tx >= x && tx <= x + w ? (ty < y ? y : y + h - 1) : y + h / 2;
        img.line(lx, ly, tx, ty, 2);
        img.disc(tx, ty, 4);
        kaldor::catw::ImageCode c;
        // The corners are inclusive and the same as those of the frame drawn above, so the coded
        // rectangle is exactly the visible box.
        c.x1 = qint16(x);
        c.y1 = qint16(y);
        c.x2 = qint16(x + w - 1);
        c.y2 = qint16(y + h - 1);
        // Kind, one blank, then the text as given: "4 477750K020".
        c.text = QByteArray(1, kind) + ' ' + text.toLatin1();
        codes.append(c);
    }

    // Cuts the line into equal pieces of about `dash` pixels and draws every other one, starting
    // with a dash. A length of 390 with dash 16 makes 24 pieces, 12 of them drawn.
    void dashedLine(int x0, int y0, int x1, int y1, int dash)
    {
        const double len = std::hypot(double(x1 - x0), double(y1 - y0));
        // At least one piece, so a line shorter than a dash is drawn whole and the divisions below
        // never meet 0.
        const int steps = std::max(1, int(len / dash));
        for (int i = 0; i < steps; i += 2) {
            const double a = double(i) / steps, b = double(std::min(i + 1, steps)) / steps;
            img.line(x0 + int((x1 - x0) * a), y0 + int((y1 - y0) * a), x0 + int((x1 - x0) * b),
                     y0 + int((y1 - y0) * b), 1);
        }
    }

    // x is the left edge of the head and y the axis. The thread covers the outer half of the
    // shank: for x = 1850 and length 220 the shank runs from 1890 to 2110 and the thread starts at
    // 2000.
    void bolt(int x, int y, int length)
    {
        img.frame(x, y - 30, x + 40, y + 30, 3);              // head
        img.frame(x + 40, y - 16, x + 40 + length, y + 16, 3); // shank
        for (int t = x + 40 + length / 2; t < x + 40 + length; t += 8)
            img.line(t, y - 16, t + 6, y + 16, 1);            // thread
    }

    void titleBlock(const QString& figure, const QString& title)
    {
        img.frame(0, 0, kWidth - 1, kHeight - 1, 4);
        // The block sits in the bottom right corner and shares the sheet's border there; callouts
        // have to stay clear of these 760 x 130 pixels.
        const int x0 = kWidth - 760, y0 = kHeight - 130;
        img.frame(x0, y0, kWidth - 1, kHeight - 1, 4);
        // At scale 5 this line is 35 pixels high and ends at y0 + 54, above the title at y0 + 75.
        img.text(x0 + 20, y0 + 20, QStringLiteral("FIG ") + figure, 5);
        img.text(x0 + 20, y0 + 75, title, 4);
    }
};

// Positions are fixed pixels on the sheet, so moving a part means moving its axis line and the
// targets of its callouts as well.
Sheet frontBrake()
{
    Sheet s;
    s.titleBlock(QStringLiteral("1201"), QStringLiteral("FRONT BRAKE"));
    // Disc with its hat, bolt holes and ventilation ring.
    const int cx = 620, cy = 760;
    s.img.circle(cx, cy, 380, 6);
    s.img.circle(cx, cy, 340, 2);
    s.img.circle(cx, cy, 160, 5);
    s.img.circle(cx, cy, 60, 4);
    for (int i = 0; i < 5; ++i) {
        // The quarter turn taken off puts the first hole straight above the centre, since y grows
        // downward.
        const double a = 6.283185307 * i / 5 - 1.5708;
        s.img.circle(cx + int(110 * std::cos(a)), cy + int(110 * std::sin(a)), 16, 3);
    }
    // Dust cover behind the disc.
    for (int i = 0; i < 36; i += 2) {
        // Pieces of 10 degrees, every other one drawn. The radius of 430 lies outside the disc's
        // 380, so the cover shows as a broken ring around it.
        const double a0 = 6.283185307 * i / 36, a1 = 6.283185307 * (i + 1) / 36;
        s.img.line(cx + int(430 * std::cos(a0)), cy + int(430 * std::sin(a0)),
                   cx + int(430 * std::cos(a1)), cy + int(430 * std::sin(a1)), 3);
    }
    // Caliper with two pistons, pads beside it.
    s.img.frame(1180, 460, 1460, 980, 6);
    s.img.frame(1200, 520, 1440, 920, 2);
    s.img.circle(1320, 620, 70, 4);
    s.img.circle(1320, 820, 70, 4);
    s.img.frame(1540, 520, 1600, 920, 4);
    // Inset by the frame's thickness of 4, so the hatching meets the outline without crossing it.
    s.img.hatch(1544, 524, 1596, 916, 10, 2);
    s.img.frame(1650, 520, 1710, 920, 4);
    s.img.hatch(1654, 524, 1706, 916, 10, 2);
    // Mounting bolts.
    s.bolt(1850, 600, 220);
    s.bolt(1850, 840, 220);
    // Explosion axes.
    s.dashedLine(cx, cy, 1180, 720, 16);
    // The right ends repeat the head positions given to bolt above.
    s.dashedLine(1460, 600, 1850, 600, 16);
    s.dashedLine(1460, 840, 1850, 840, 16);

    s.callout('3', QStringLiteral("43512"), 120, 140, cx - 250, cy - 260);
    s.callout('3', QStringLiteral("47730"), 1120, 200, 1300, 460);
    s.callout('3', QStringLiteral("04465"), 1500, 1100, 1680, 920);
    // The same code appears twice, once for each bolt, so a code text is not unique within an
    // image; the rectangles tell the entries apart.
    s.callout('3', QStringLiteral("90119"), 1880, 320, 1960, 570);
    s.callout('3', QStringLiteral("90119"), 1880, 1010, 1960, 870);
    s.callout('4', QStringLiteral("477750K020"), 120, 1300, cx - 300, cy + 300);
    // The shield by its part name as well, as the domestic cylinder block
    // is drawn by its name and by its standard number.
    s.callout('3', QStringLiteral("47775"), 120, 1200, cx - 300, cy + 300);
    // The two sheets refer to each other by figure number; these texts must follow the numbers
    // used in writeRasterDemo.
    s.callout('1', QStringLiteral("1302"), 900, 1320, cx + 60, cy + 40);
    return s;
}

// All parts are strung along one horizontal axis at cy, which the dashed line at the end joins up.
Sheet rearHub()
{
    Sheet s;
    s.titleBlock(QStringLiteral("1302"), QStringLiteral("REAR AXLE HUB"));
    const int cy = 760;
    // Axle shaft.
    s.img.frame(120, cy - 50, 820, cy + 50, 5);
    for (int x = 700; x < 820; x += 10)
        s.img.line(x, cy - 50, x + 8, cy + 50, 1);
    // Hub flange with wheel studs.
    s.img.circle(1180, cy, 320, 6);
    s.img.circle(1180, cy, 120, 5);
    for (int i = 0; i < 5; ++i) {
        const double a = 6.283185307 * i / 5;
        s.img.disc(1180 + int(220 * std::cos(a)), cy + int(220 * std::sin(a)), 22);
    }
    // Bearing: races and balls.
    s.img.circle(1720, cy, 200, 5);
    s.img.circle(1720, cy, 110, 5);
    // The balls' centres lie at 155, midway between the races at 110 and 200, and a ball radius of
    // 30 leaves a gap to both.
    for (int i = 0; i < 12; ++i) {
        const double a = 6.283185307 * i / 12;
        s.img.circle(1720 + int(155 * std::cos(a)), cy + int(155 * std::sin(a)), 30, 3);
    }
    // Oil seal and lock nut.
    s.img.frame(1990, cy - 150, 2040, cy + 150, 4);
    s.img.hatch(1994, cy - 146, 2036, cy + 146, 8, 2);
    s.img.frame(2110, cy - 80, 2210, cy + 80, 5);
    s.img.line(2110, cy - 40, 2210, cy - 40, 2);
    s.img.line(2110, cy + 40, 2210, cy + 40, 2);
    s.dashedLine(820, cy, 2210, cy, 18);

    s.callout('3', QStringLiteral("42311"), 140, 420, 400, cy - 50);
    s.callout('3', QStringLiteral("42310"), 900, 200, 1180, cy - 320);
    s.callout('3', QStringLiteral("90436"), 1520, 1100, 1720, cy + 200);
    s.callout('4', QStringLiteral("904160A035"), 1900, 320, 2015, cy - 150);
    s.callout('3', QStringLiteral("90385"), 1980, 1060, 2160, cy + 80);
    s.callout('1', QStringLiteral("1201"), 900, 1320, 1180, cy + 320);
    return s;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed run
// leaves an older listing as it was.
bool writeListing(const QString& path, const QList<RasterDemoImage>& images, QString* error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("cannot create %1: %2").arg(path, f.errorString()));
        return false;
    }
    // Fields are written without quotes, so titles and keys must not contain commas.
    QByteArray text = "figure,image key,offset,size,width,height,codes,title\n";
    for (const RasterDemoImage& i : images)
        text += QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%8\n")
                    .arg(i.figure, i.imageKey)
                    .arg(i.offset)
                    .arg(i.size)
                    .arg(i.width)
                    .arg(i.height)
                    .arg(i.codeCount)
                    .arg(i.title)
                    .toLatin1();
    f.write(text);
    // Also reports an error of the write above, whose own result is therefore not tested.
    if (!f.commit()) {
        setError(error, QStringLiteral("cannot write %1: %2").arg(path, f.errorString()));
        return false;
    }
    return true;
}

} // namespace

// *images is set only after every file has been written; on failure the caller's list stays
// unchanged.
bool writeRasterDemo(const QString& folder, QList<RasterDemoImage>* images, QString* error)
{
    namespace catw = kaldor::catw;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        setError(error, QStringLiteral("cannot make the folder %1").arg(folder));
        return false;
    }
    const QString base = QDir(folder).filePath(rasterDemoArchiveName());

    struct Figure {
        QString figure, key, title;
        Sheet sheet;
    };
    // Both sheets are drawn here, before the archive is opened. The keys are in ascending order,
    // and the index records keep that order.
    const QList<Figure> figures = {
        {QStringLiteral("1201"), QStringLiteral("1201A01"), QStringLiteral("FRONT BRAKE"), frontBrake()},
        {QStringLiteral("1302"), QStringLiteral("1302A01"), QStringLiteral("REAR AXLE HUB"), rearHub()},
    };

    catw::ImageArchiveWriter archive;
    if (!archive.open(base + QStringLiteral(".dat"), false, error))
        return false;
    QList<RasterDemoImage> written;
    QList<QByteArray> positions;
    for (const Figure& f : figures) {
        catw::ImageRecord record;
        record.width = quint16(kWidth);
        record.height = quint16(kHeight);
        QString codingError;
        record.coded = encodeG4(f.sheet.img, &codingError);
        // An empty result is how encodeG4 signals failure; the figure number is added to its
        // reason.
        if (record.coded.isEmpty()) {
            setError(error, QStringLiteral("coding figure %1 failed: %2").arg(f.figure, codingError));
            return false;
        }
        record.codes = f.sheet.codes;
        const qint64 offset = archive.append(record, error);
        if (offset < 0)
            return false;
        RasterDemoImage i;
        i.figure = f.figure;
        i.imageKey = f.key;
        i.title = f.title;
        i.offset = offset;
        // Worked out here, not asked of the archive: 21 bytes of header, the coded data and 22
        // bytes for each code entry. The eight callouts of the brake sheet add 176 bytes.
        i.size = 21 + record.coded.size() + qint64(record.codes.size()) * 22;
        i.width = kWidth;
        i.height = kHeight;
        i.codeCount = int(record.codes.size());
        written.append(i);

        // Position index record: key, offset counted from 1, size (32-bit LE).
        QByteArray pos = f.key.toLatin1();
        // A record at offset 0 is stored as 1. Both values are cut to 32 bits, so the archive has
        // to stay below 4 GB.
        const quint32 from1 = quint32(offset + 1), size = quint32(i.size);
        // Lowest byte first whatever the host's byte order: a size of 300 becomes 2C 01 00 00.
        for (quint32 v : {from1, size})
            for (int b = 0; b < 4; ++b)
                pos.append(char((v >> (8 * b)) & 0xFF));
        positions.append(pos);
    }
    if (!archive.close(error))
        return false;

    catw::Layout layout;
    // 7 bytes of key plus two 4-byte numbers. Image keys must be exactly 7 characters, or the
    // records built above would not match this length.
    layout.recordLength = 15;
    layout.keyOffset = 0;
    layout.keyLength = 7;
    layout.keyType = 'c';
    layout.indexType = 'B';
    if (!catw::writeTable(catw::Form::Dbl, base + QStringLiteral(".ia0"), base + QStringLiteral(".ia"),
                          positions, layout, catw::IndexOptions(), error))
        return false;
    if (!writeListing(QDir(folder).filePath(QStringLiteral("images.csv")), written, error))
        return false;
    if (images)
        *images = written;
    return true;
}

} // namespace mmr
