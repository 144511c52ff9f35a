/*
 * Builds BVG bytes in memory by appending one record after another, and makes the PNG pictures
 * that can go into them. The record methods return the writer for chaining, and the order of calls
 * is the order in the file; nothing checks that layers are closed or that the header comes first.
 * Numbers are stored with the low byte first, and variable data follows its size in bytes. The PNG
 * part packs samples into rows, runs libpng with an in-memory target, and can spoil the checksums
 * of a finished picture.
 */
#include "BvgWriter.h"

#include "Codec.h"

#include <QFile>
#include <QImage>

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace bvg {

namespace {

// Shifting makes the result independent of the host's byte order: 0x12345678 is stored as 78 56 34
// 12.
void put32(QByteArray& out, std::uint32_t v)
{
    char b[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
    out.append(b, 4);
}

void putFloat(QByteArray& out, float f)
{
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    put32(out, v);
}

// Cuts or pads with zero bytes to exactly size bytes: "AB" in a field of 4 gives 41 42 00 00. Text
// that fills the field has no terminating zero.
QByteArray fixed(const QByteArray& text, int size)
{
    QByteArray field = text.left(size);
    field.append(QByteArray(size - field.size(), '\0'));
    return field;
}

} // namespace

QByteArray sjis(const QString& text) { return kaldor::toSjis(text); }

// Appends 42 bytes: version 4, tool name 10, day 4 and six floats. The version comes first in the
// file although it is a later parameter.
Writer& Writer::header(float vw, float vh, float minX, float minY, float width, float height, float version,
                       const QByteArray& toolName, const QByteArray& generationDay)
{
    putFloat(m_data, version);
    m_data.append(fixed(toolName, 10));
    m_data.append(fixed(generationDay, 4));
    putFloat(m_data, vw);
    putFloat(m_data, vh);
    putFloat(m_data, minX);
    putFloat(m_data, minY);
    putFloat(m_data, width);
    putFloat(m_data, height);
    return *this;
}

Writer& Writer::layer(LayerKind kind, const QByteArray& id, const QList<QByteArray>& childIds)
{
    QByteArray list;
    // The ids stand in 40-byte fields, so three children give a list size of 120, not 3.
    for (const QByteArray& child : childIds)
        list.append(fixed(child, 40));
    return layerWithListSize(kind, id, static_cast<std::uint32_t>(list.size()), list);
}

// The size is written as given and not compared with listBytes, so a caller can produce a record
// whose size and content disagree.
Writer& Writer::layerWithListSize(LayerKind kind, const QByteArray& id, std::uint32_t listSize,
                                  const QByteArray& listBytes)
{
    m_data.append(char(kind));
    m_data.append(fixed(id, 40));
    put32(m_data, listSize);
    m_data.append(listBytes);
    return *this;
}

Writer& Writer::endLayer() { return u8(10); }
Writer& Writer::path() { return u8(11); }
Writer& Writer::text() { return u8(12); }
Writer& Writer::endData() { return u8(200); }
Writer& Writer::end() { return u8(0); }

Writer& Writer::style(const QByteArray& declarations)
{
    u8(100);
    i32(static_cast<std::int32_t>(declarations.size()));
    return bytes(declarations);
}

Writer& Writer::pathData(char command, const QList<float>& values)
{
    u8(101);
    u8(static_cast<std::uint8_t>(command));
    // The size counts bytes, not values: six values give 24.
    u32(static_cast<std::uint32_t>(values.size() * 4));
    for (float v : values)
        f32(v);
    return *this;
}

Writer& Writer::arcs(char command, const QList<Arc>& list)
{
    u8(101);
    u8(static_cast<std::uint8_t>(command));
    // An arc takes 22 bytes, five floats and two single flag bytes, without padding; it is written
    // field by field for that reason.
    u32(static_cast<std::uint32_t>(list.size() * 22));
    for (const Arc& a : list) {
        f32(a.rx);
        f32(a.ry);
        f32(a.rotation);
        u8(a.largeArc ? 1 : 0);
        u8(a.sweep ? 1 : 0);
        f32(a.x);
        f32(a.y);
    }
    return *this;
}

Writer& Writer::textAt(const QString& text, float x, float y) { return textBytes(sjis(text), true, x, y); }

Writer& Writer::textHere(const QString& text) { return textBytes(sjis(text), false, 0, 0); }

Writer& Writer::textBytes(const QByteArray& data, bool hasCoord, float x, float y)
{
    u8(102);
    u8(hasCoord ? 1 : 0);
    // The coordinates are written even when the flag is 0, so the text length stands at the same
    // offset in both forms.
    f32(x);
    f32(y);
    i32(static_cast<std::int32_t>(data.size()));
    return bytes(data);
}

Writer& Writer::image(float x, float y, float width, float height, const QByteArray& png)
{
    u8(13);
    f32(x);
    f32(y);
    f32(width);
    f32(height);
    i32(static_cast<std::int32_t>(png.size()));
    return bytes(png);
}

Writer& Writer::u8(std::uint8_t value)
{
    m_data.append(char(value));
    return *this;
}

Writer& Writer::u32(std::uint32_t value)
{
    put32(m_data, value);
    return *this;
}

Writer& Writer::i32(std::int32_t value) { return u32(static_cast<std::uint32_t>(value)); }

Writer& Writer::f32(float value)
{
    putFloat(m_data, value);
    return *this;
}

Writer& Writer::bytes(const QByteArray& data)
{
    m_data.append(data);
    return *this;
}

// Replaces an existing file. A write that takes fewer bytes than the buffer holds counts as a
// failure.
bool Writer::save(const QString& fileName) const
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(m_data) == m_data.size();
}

// ------------------------------------------------------------------ PNG

namespace {

// libpng delivers its output in pieces; the io pointer is the array that writePng registered.
void pngWrite(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<QByteArray*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
}

// Needed although there is nothing to flush: given a null function, libpng may use its default,
// which treats the io pointer as a FILE.
void pngFlush(png_structp) {}

// Samples per pixel: RGB has three, grey with alpha two, RGBA four; grey and palette pictures have
// one.
int channels(int colorType)
{
    switch (colorType) {
    case 2: return 3;
    case 4: return 2;
    case 6: return 4;
    default: return 1;
    }
}

// Packs one row of samples into PNG's byte layout.
std::vector<png_byte> packRow(const PngPicture& p, int row)
{
    const int n = channels(p.colorType) * p.width;
    const qsizetype base = qsizetype(row) * n;
    std::vector<png_byte> out;
    if (p.bitDepth == 16) {
        for (int i = 0; i < n; ++i) {
            // Samples missing at the end of the list count as 0, so a short list still gives a
            // full row.
            std::uint16_t v = base + i < p.samples.size() ? p.samples[base + i] : 0;
            // PNG stores 16-bit samples with the high byte first, unlike the BVG numbers above.
            out.push_back(png_byte(v >> 8));
            out.push_back(png_byte(v & 0xff));
        }
    } else if (p.bitDepth == 8) {
        for (int i = 0; i < n; ++i)
            out.push_back(png_byte(base + i < p.samples.size() ? p.samples[base + i] : 0));
    } else {
        // For depths 1, 2 and 4. The leftmost sample takes the highest bits: at depth 2 the
        // samples 1, 2, 3, 0 give 0x6c. The byte count is rounded up, so five such samples take
        // two bytes.
        const int perByte = 8 / p.bitDepth;
        out.assign((n + perByte - 1) / perByte, 0);
        for (int i = 0; i < n; ++i) {
            std::uint16_t v = base + i < p.samples.size() ? p.samples[base + i] : 0;
            int shift = 8 - p.bitDepth * (i % perByte + 1);
            out[i / perByte] |= png_byte((v & ((1 << p.bitDepth) - 1)) << shift);
        }
    }
    return out;
}

// The caller owns all the vectors, because an error in libpng jumps out with longjmp and local
// objects with destructors must not be skipped by that.
bool writePng(const PngPicture& p, QByteArray* out, std::vector<std::vector<png_byte>>* rows,
              std::vector<png_bytep>* pointers, std::vector<png_color>* palette)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Errors in the libpng calls below come back here with a non-zero value. Bytes already
    // appended to out stay there; encodePng discards them.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, pngWrite, pngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height), p.bitDepth,
                 p.colorType, p.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // The palette has to be set before png_write_info, which writes it out.
    if (p.colorType == 3 && !palette->empty())
        png_set_PLTE(png, info, palette->data(), static_cast<int>(palette->size()));
    png_write_info(png, info);
    // Handles the Adam7 passes itself, so interlaced pictures need the same plain rows.
    png_write_image(png, pointers->data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    (void)rows;
    return true;
}

} // namespace

QByteArray encodePng(const PngPicture& p)
{
    std::vector<std::vector<png_byte>> rows;
    std::vector<png_bytep> pointers;
    for (int r = 0; r < p.height; ++r)
        rows.push_back(packRow(p, r));
    // The pointers borrow the storage of rows, which must stay unchanged until writePng returns.
    for (auto& row : rows)
        pointers.push_back(row.data());
    std::vector<png_color> palette;
    for (QRgb c : p.palette)
        palette.push_back(png_color{png_byte(qRed(c)), png_byte(qGreen(c)), png_byte(qBlue(c))});
    QByteArray out;
    if (!writePng(p, &out, &rows, &pointers, &palette))
        return QByteArray();
    return out;
}

QByteArray encodePng(const QImage& image)
{
    // Drops any alpha channel and gives three bytes per pixel in the order red, green, blue.
    QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    PngPicture p;
    p.width = rgb.width();
    p.height = rgb.height();
    p.colorType = 2;
    p.bitDepth = 8;
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* line = rgb.constScanLine(y);
        // Qt pads scan lines to four bytes, so only width times 3 bytes are taken: 15 of 16 for a
        // width of 5.
        for (int x = 0; x < rgb.width() * 3; ++x)
            p.samples.append(line[x]);
    }
    return encodePng(p);
}

// Changes one checksum byte per complete chunk and leaves lengths, types and data alone. A second
// call restores the input.
QByteArray breakCrcs(const QByteArray& png)
{
    QByteArray out = png;
    // Skips the PNG signature. A chunk is 4 bytes of length, 4 of type, the data and 4 of
    // checksum: a header chunk with 13 data bytes at 8 has its checksum at 29, and the next chunk
    // starts at 33.
    qsizetype pos = 8;
    while (pos + 12 <= out.size()) {
        std::uint32_t length = (std::uint32_t(std::uint8_t(out[pos])) << 24) |
                               (std::uint32_t(std::uint8_t(out[pos + 1])) << 16) |
                               (std::uint32_t(std::uint8_t(out[pos + 2])) << 8) | std::uint8_t(out[pos + 3]);
        qsizetype crcAt = pos + 8 + qsizetype(length);
        // A chunk that runs past the end stops the walk, and the rest stays as it was.
        if (crcAt + 4 > out.size())
            break;
        out[crcAt] = char(out[crcAt] ^ 0x5a);
        pos = crcAt + 4;
    }
    return out;
}

} // namespace bvg
