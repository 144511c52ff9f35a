// Decoding of the PNG stream embedded in a BVG image record.
//
// The bytes are taken straight from the file's stream, never more than the
// record's image size. CRC errors are ignored. Pictures come out as:
//   colour types 2 and 6 (8 or 16 bits)  -> 24 bits, blue-green-red, alpha dropped
//   palette 1 bit                        -> 1 bit with 2 colours (palette, then black)
//   palette 2, 4, 8 bits                 -> 8-bit indexes, 16 / 16 / 256 colours
//   grey 1 bit                           -> 1 bit, black and white
//   grey 2, 4, 8 bits                    -> 8-bit indexes over a grey ramp of 4 / 16 / 256
//   grey 16 bits, grey with alpha        -> 8-bit indexes over a 256-entry grey ramp
// The colour tables hold 2^bits entries (16 for 2-bit pictures): the palette
// first, black after it; for grey pictures the ramp first, black after it.
#include "ZRBvgDisplayData.h"

#include "../framework/ZRToolkit.h"
#include "../qemtoolkit.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <istream>

namespace {

// Largest side of a picture, and largest pixel buffer, that are decoded.
constexpr png_uint_32 kMaxSide = 16384;
constexpr std::size_t kMaxPixelBytes = std::size_t(1) << 28;

struct ZRBvgPngReader {
    std::int32_t consumed = 0;
    std::int32_t limit = 0;
    std::istream* stream = nullptr;
};

struct DecodeState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop endInfo = nullptr;
    unsigned char* pixels = nullptr;
    png_bytep* rows = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    std::size_t rowBytes = 0;
    QImage::Format format = QImage::Format_Invalid;
    QList<QRgb> colors;
};

void recordPngError(const char* message)
{
    ZRRecordError(ZR_ERR_IMAGE, "bvg/ZRBvgDisplayData", __LINE__, message ? message : "");
}

void readCallback(png_structp png, png_bytep data, png_size_t length)
{
    auto* reader = static_cast<ZRBvgPngReader*>(png_get_io_ptr(png));
    if (length > static_cast<png_size_t>(reader->limit - reader->consumed))
        png_error(png, "PNG data longer than the image record");
    reader->stream->read(reinterpret_cast<char*>(data), static_cast<std::streamsize>(length));
    std::streamsize got = reader->stream->gcount();
    reader->consumed += static_cast<std::int32_t>(got);
    if (static_cast<png_size_t>(got) != length)
        png_error(png, "PNG data cut short");
}

void errorCallback(png_structp png, png_const_charp message)
{
    recordPngError(message);
    png_longjmp(png, 1);
}

void warningCallback(png_structp, png_const_charp message) { recordPngError(message); }

QRgb grey(int level) { return qRgb(level, level, level); }

// Everything that libpng may leave through its jump buffer lives in the
// caller's state, never in this frame.
bool decodeRows(DecodeState* s)
{
    if (setjmp(png_jmpbuf(s->png)))
        return false;

    png_read_info(s->png, s->info);
    int bitDepth = 0, colorType = 0, interlace = 0, compression = 0, filter = 0;
    png_get_IHDR(s->png, s->info, &s->width, &s->height, &bitDepth, &colorType, &interlace,
                 &compression, &filter);

    int tableSize = 0;
    if (colorType == PNG_COLOR_TYPE_RGB || colorType == PNG_COLOR_TYPE_RGB_ALPHA) {
        s->format = QImage::Format_BGR888;
    } else if (bitDepth == 1) {
        s->format = QImage::Format_Mono;
        tableSize = 2;
    } else {
        s->format = QImage::Format_Indexed8;
        tableSize = bitDepth == 2 || bitDepth == 4 ? 16 : 256;
    }

    if (colorType & PNG_COLOR_MASK_ALPHA)
        png_set_strip_alpha(s->png);
    if (bitDepth == 2 || bitDepth == 4)
        png_set_packing(s->png);
    else if (bitDepth == 16)
        png_set_strip_16(s->png);
    if (colorType == PNG_COLOR_TYPE_RGB || colorType == PNG_COLOR_TYPE_RGB_ALPHA)
        png_set_bgr(s->png);
    png_read_update_info(s->png, s->info);

    if (tableSize > 0) {
        s->colors.fill(qRgb(0, 0, 0), tableSize);
        if (colorType == PNG_COLOR_TYPE_PALETTE) {
            png_colorp palette = nullptr;
            int count = 0;
            if (png_get_PLTE(s->png, s->info, &palette, &count) && palette) {
                if (count > tableSize)
                    count = tableSize;
                for (int i = 0; i < count; ++i)
                    s->colors[i] = qRgb(palette[i].red, palette[i].green, palette[i].blue);
            }
        } else {
            png_color ramp[256];
            int depth = bitDepth == 16 ? 8 : bitDepth;
            png_build_grayscale_palette(depth, ramp);
            int entries = 1 << depth;
            for (int i = 0; i < entries && i < tableSize; ++i)
                s->colors[i] = grey(ramp[i].red);
        }
    }

    s->rowBytes = png_get_rowbytes(s->png, s->info);
    if (s->width == 0 || s->height == 0 || s->rowBytes == 0 ||
        s->rowBytes > kMaxPixelBytes / s->height)
        png_error(s->png, "PNG picture too large");
    s->pixels = static_cast<unsigned char*>(std::malloc(s->rowBytes * s->height));
    s->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * s->height));
    if (!s->pixels || !s->rows)
        png_error(s->png, "out of memory for the PNG picture");
    for (png_uint_32 r = 0; r < s->height; ++r)
        s->rows[r] = s->pixels + std::size_t(r) * s->rowBytes;

    png_read_image(s->png, s->rows);
    png_read_end(s->png, s->endInfo);
    return true;
}

} // namespace

QImage ZRDecodePng(std::istream& in, std::int32_t imageSize, std::int32_t* consumed)
{
    ZRBvgPngReader reader;
    reader.limit = imageSize;
    reader.stream = &in;
    if (consumed)
        *consumed = 0;

    DecodeState s;
    s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!s.png)
        return QImage();
    png_set_crc_action(s.png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
    s.info = png_create_info_struct(s.png);
    s.endInfo = s.info ? png_create_info_struct(s.png) : nullptr;
    if (!s.info || !s.endInfo) {
        png_destroy_read_struct(&s.png, s.info ? &s.info : nullptr, nullptr);
        return QImage();
    }
    png_set_error_fn(s.png, nullptr, errorCallback, warningCallback);
    png_set_read_fn(s.png, &reader, readCallback);
    png_set_user_limits(s.png, kMaxSide, kMaxSide);

    bool ok = decodeRows(&s);
    png_destroy_read_struct(&s.png, &s.info, &s.endInfo);
    if (consumed)
        *consumed = reader.consumed;

    QImage image;
    if (ok) {
        image = QImage(static_cast<int>(s.width), static_cast<int>(s.height), s.format);
        if (!image.isNull()) {
            const std::size_t line = static_cast<std::size_t>(image.bytesPerLine());
            std::size_t copy = std::min<std::size_t>(s.rowBytes, line);
            // The bytes behind a row's pixels are set too: a smooth drawing of
            // the picture may read them at its edge.
            for (png_uint_32 r = 0; r < s.height; ++r) {
                uchar* to = image.scanLine(static_cast<int>(r));
                std::memcpy(to, s.rows[r], copy);
                std::memset(to + copy, 0, line - copy);
            }
            if (!s.colors.isEmpty())
                image.setColorTable(s.colors);
        }
    }
    std::free(s.rows);
    std::free(s.pixels);
    return image;
}
