// Embedded PNG pictures: formats by colour type and bit depth, and what a
// broken PNG stream does.
#include "ToolkitTestSupport.h"
#include "bvg/ZRBvgDisplayData.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Loads a file holding one image record and returns its record (the model
// is kept in holder).
const ZRBvgImageDisplayData* loadImage(const QByteArray& png, std::unique_ptr<ZRBvgModel>& holder,
                                       int declaredSize = -1, const QByteArray& after = QByteArray())
{
    // A negative declaredSize stands for the true length, png and after together. The record then
    // holds two coordinates (1, 2), a width and height of 30 x 20 in floats, the size, and the
    // bytes themselves.
    auto w = tk::header();
    w.u8(13).f32(1).f32(2).f32(30).f32(20).i32(declaredSize < 0 ? int(png.size() + after.size()) : declaredSize);
    w.bytes(png).bytes(after).end();
    // The record handed back belongs to this model. Passing the same holder to a second call
    // replaces the model, so a pointer from the first call must not be used after that.
    holder = tk::build(w.data());
    if (!holder || holder->GetChildren().empty())
        return nullptr;
    // The image must be the middle one of exactly three entries. Another count or another record
    // type gives nullptr, so a reader that loses its place behind the picture shows up here.
    const ZRDisplayList& list = holder->GetChildren()[0]->GetDisplayData();
    return list.size() == 3 ? dynamic_cast<const ZRBvgImageDisplayData*>(list[1]) : nullptr;
}

// Samples run row by row from the top, the channels of a pixel side by side, one list entry per
// channel whatever the bit depth. For colour type 3 they are indices into palette.
bvg::PngPicture picture(int colorType, int bitDepth, int width, int height, QList<std::uint16_t> samples,
                        QList<QRgb> palette = {})
{
    bvg::PngPicture p;
    p.colorType = colorType;
    p.bitDepth = bitDepth;
    p.width = width;
    p.height = height;
    p.samples = samples;
    p.palette = palette;
    return p;
}

} // namespace

TEST(BvgPng, FormatsByColourTypeAndDepth)
{
    const QList<QRgb> pal = {qRgb(10, 20, 30), qRgb(40, 50, 60), qRgb(70, 80, 90)};
    struct Case {
        const char* what;
        bvg::PngPicture png;
        QImage::Format format;
        // Entries in the picture's colour table; 0 for BGR888, which has none.
        int colors;
        // Expected colour of the pixel at (1, 1), the bottom-right one of a 2 x 2 picture.
        QRgb lastPixel;
        int lastIndex;   // its index for indexed pictures, -1 otherwise
    };
    // Samples of 16 bits keep their high byte: 0x1234 becomes 0x12, and 0x4d99 becomes 0x4d, which
    // is 77. Alpha is dropped, even where it is 0. Two-bit and four-bit pictures share a table of
    // 16 and one byte per index. Small grey depths are spread over 0 to 255, so a two-bit 2 is 2 *
    // 85 = 170 while its index stays 2.
    Case cases[] = {
        {"RGB 8", picture(2, 8, 2, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), QImage::Format_BGR888, 0,
         qRgb(10, 11, 12), -1},
        {"RGBA 16", picture(6, 16, 2, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x1234, 0x5678, 0x9abc, 0xffff}),
         QImage::Format_BGR888, 0, qRgb(0x12, 0x56, 0x9a), -1},
        {"palette 1", picture(3, 1, 2, 2, {0, 1, 1, 0}, pal.mid(0, 2)), QImage::Format_Mono, 2, pal[0], 0},
        {"palette 2", picture(3, 2, 2, 2, {0, 1, 2, 2}, pal), QImage::Format_Indexed8, 16, pal[2], 2},
        {"palette 4", picture(3, 4, 2, 2, {0, 1, 2, 1}, pal), QImage::Format_Indexed8, 16, pal[1], 1},
        {"palette 8", picture(3, 8, 2, 2, {0, 1, 2, 0}, pal), QImage::Format_Indexed8, 256, pal[0], 0},
        {"grey 1", picture(0, 1, 2, 2, {0, 1, 0, 1}), QImage::Format_Mono, 2, qRgb(255, 255, 255), 1},
        {"grey 2", picture(0, 2, 2, 2, {0, 1, 2, 2}), QImage::Format_Indexed8, 16, qRgb(170, 170, 170), 2},
        {"grey 4", picture(0, 4, 2, 2, {0, 1, 2, 15}), QImage::Format_Indexed8, 16, qRgb(255, 255, 255), 15},
        {"grey 8", picture(0, 8, 2, 2, {0, 1, 2, 77}), QImage::Format_Indexed8, 256, qRgb(77, 77, 77), 77},
        {"grey 16", picture(0, 16, 2, 2, {0, 1, 2, 0x4d99}), QImage::Format_Indexed8, 256, qRgb(77, 77, 77), 77},
        {"grey alpha 8", picture(4, 8, 2, 2, {0, 0, 1, 0, 2, 0, 90, 0}), QImage::Format_Indexed8, 256,
         qRgb(90, 90, 90), 90},
        {"grey alpha 16", picture(4, 16, 2, 2, {0, 0, 0, 0, 0, 0, 0x5a00, 0}), QImage::Format_Indexed8, 256,
         qRgb(90, 90, 90), 90},
    };
    for (const Case& c : cases) {
        QByteArray png = bvg::encodePng(c.png);
        ASSERT_FALSE(png.isEmpty()) << c.what;
        std::unique_ptr<ZRBvgModel> model;
        // The mark has to be set before the load: lastError still gives 4711 afterwards only if
        // the load recorded nothing.
        tk::markError();
        const ZRBvgImageDisplayData* image = loadImage(png, model);
        ASSERT_NE(image, nullptr) << c.what;
        ASSERT_TRUE(image->HasImage()) << c.what;
        EXPECT_EQ(tk::lastError(), 4711) << c.what << ": no error, no warning";
        const QImage& q = image->GetImage();
        EXPECT_EQ(q.format(), c.format) << c.what;
        EXPECT_EQ(q.size(), QSize(2, 2)) << c.what;
        EXPECT_EQ(q.colorCount(), c.colors) << c.what;
        EXPECT_EQ(q.pixel(1, 1), c.lastPixel) << c.what;
        if (c.lastIndex >= 0) {
            EXPECT_EQ(q.pixelIndex(1, 1), c.lastIndex) << c.what;
        }
        // Tables of 16 and 256 are longer than the three palette colours, so their last entry was
        // given by no palette. The one-bit picture has a table of 2 and is passed over.
        if (c.colors > int(pal.size()) && c.png.colorType == 3) {
            EXPECT_EQ(q.color(c.colors - 1), qRgb(0, 0, 0)) << c.what << ": the rest of the table is black";
        }
        // Size and position come from the record that loadImage writes, not from the 2 x 2 pixels.
        EXPECT_FLOAT_EQ(image->GetWidth(), 30);
        EXPECT_FLOAT_EQ(image->GetCoord().y, 2);
    }
    // Grey ramps of 2-bit pictures: black, two greys, white, then unused black.
    QByteArray png = bvg::encodePng(picture(0, 2, 1, 1, {3}));
    std::unique_ptr<ZRBvgModel> model;
    const QImage& ramp = loadImage(png, model)->GetImage();
    EXPECT_EQ(ramp.color(0), qRgb(0, 0, 0));
    // Two bits give four levels, 255 / 3 = 85 apart. Entry 3 is the last one a sample can reach.
    EXPECT_EQ(ramp.color(1), qRgb(85, 85, 85));
    EXPECT_EQ(ramp.color(3), qRgb(255, 255, 255));
    EXPECT_EQ(ramp.color(4), qRgb(0, 0, 0));
}

TEST(BvgPng, RowsStrideAndOrder)
{
    // 3 x 2 RGB: 9 bytes of pixels per row, rows on 4-byte boundaries.
    QList<std::uint16_t> s;
    // 3 * 2 * 3 = 18 samples from 0 to 170, all different. The second row starts at sample 9, so
    // its first pixel is 90, 100, 110.
    for (int i = 0; i < 18; ++i)
        s.append(std::uint16_t(i * 10));
    std::unique_ptr<ZRBvgModel> model;
    const QImage& q = loadImage(bvg::encodePng(picture(2, 8, 3, 2, s)), model)->GetImage();
    EXPECT_EQ(q.bytesPerLine(), 12);
    EXPECT_EQ(q.pixel(0, 0), qRgb(0, 10, 20)) << "the top row comes first";
    EXPECT_EQ(q.pixel(0, 1), qRgb(90, 100, 110)) << "the bottom-left pixel";
    EXPECT_EQ(q.constScanLine(1)[0], 110) << "stored blue, green, red";
}

TEST(BvgPng, InterlacedAndWrongCrcsDecodeTheSame)
{
    QList<std::uint16_t> s;
    // The 189 samples are all different, since 37 has no factor in common with 256, so a pixel put
    // in the wrong place cannot go unnoticed. Neither 9 nor 7 fills the 8 x 8 block of PNG
    // interlacing, which brings in passes of unequal size.
    for (int i = 0; i < 9 * 7 * 3; ++i)
        s.append(std::uint16_t((i * 37) % 256));
    bvg::PngPicture plain = picture(2, 8, 9, 7, s);
    bvg::PngPicture interlaced = plain;
    interlaced.interlaced = true;
    std::unique_ptr<ZRBvgModel> m1, m2, m3;
    QImage a = loadImage(bvg::encodePng(plain), m1)->GetImage();
    QImage b = loadImage(bvg::encodePng(interlaced), m2)->GetImage();
    tk::markError();
    QByteArray broken = bvg::breakCrcs(bvg::encodePng(plain));
    // Without this check the comparison below would prove nothing if breakCrcs had changed no
    // byte.
    ASSERT_NE(broken, bvg::encodePng(plain));
    QImage c = loadImage(broken, m3)->GetImage();
    EXPECT_EQ(tk::lastError(), 4711) << "wrong CRCs are neither errors nor warnings";
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
}

TEST(BvgPng, BrokenDataLeavesTheRecordWithoutPictureAndTheBuildGoesOn)
{
    // The closing IEND chunk takes 12 bytes, so cutting 20 also takes the last 8 of the chunk
    // before it.
    QByteArray png = bvg::encodePng(picture(0, 8, 4, 4, QList<std::uint16_t>(16, 9)));
    struct Case {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"cut short", png.left(png.size() - 20)},
        {"not a PNG", QByteArray(40, 'x')},
        {"empty", QByteArray()},
    };
    for (const Case& c : cases) {
        tk::markError();
        std::unique_ptr<ZRBvgModel> model;
        // The declared size is that of the damaged data, 0 for the empty case, so only the picture
        // is broken and the record around it still fits.
        const ZRBvgImageDisplayData* image = loadImage(c.data, model);
        ASSERT_NE(image, nullptr) << c.what << ": the model still loads";
        EXPECT_FALSE(image->HasImage()) << c.what;
        EXPECT_EQ(tk::lastError(), 8) << c.what;
    }
}

TEST(BvgPng, ReadingGoesOnBehindTheDeclaredImageSize)
{
    // Bytes after the PNG's IEND but inside image_size are not records.
    QByteArray png = bvg::encodePng(picture(0, 8, 2, 2, {1, 2, 3, 4}));
    std::unique_ptr<ZRBvgModel> model;
    // With -1 the declared size counts the four extra bytes too, which is why GetImageSize gives
    // png.size() + 4.
    const ZRBvgImageDisplayData* image = loadImage(png, model, -1, QByteArray("\x07\x07\x0b\x65", 4));
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->HasImage());
    EXPECT_EQ(image->GetImageSize(), png.size() + 4);

    // A decoder that stops early (cut data) also resumes behind image_size.
    QByteArray cut = png.left(30) + QByteArray(png.size() - 30, '\x07');
    tk::markError();
    // This load replaces the model that image points into; image is not used from here on.
    EXPECT_NE(loadImage(cut, model), nullptr);
    EXPECT_EQ(tk::lastError(), 8);
}

TEST(BvgPng, OversizedDimensionsAreRefused)
{
    QByteArray png = bvg::encodePng(picture(2, 8, 1, 1, {1, 2, 3}));
    auto withSize = [&](std::uint32_t w, std::uint32_t h) {
        QByteArray p = png;
        for (int i = 0; i < 4; ++i) {
            // The width follows 8 signature bytes, 4 of length and 4 of type, the height comes 4
            // bytes later, both with the high byte first: 16000 is 00 00 3e 80.
            p[16 + i] = char((w >> (24 - 8 * i)) & 0xff);   // IHDR width (CRC errors are ignored)
            p[20 + i] = char((h >> (24 - 8 * i)) & 0xff);
        }
        return p;
    };
    // The first two sizes stretch one side to the largest value PNG allows. In the third both
    // sides are moderate, but the pixels would need 16000 * 16000 * 3 = 768,000,000 bytes.
    for (auto [w, h] : {std::pair<std::uint32_t, std::uint32_t>{0x7fffffff, 1}, {1, 0x7fffffff}, {16000, 16000}}) {
        tk::markError();
        std::unique_ptr<ZRBvgModel> model;
        const ZRBvgImageDisplayData* image = loadImage(withSize(w, h), model);
        ASSERT_NE(image, nullptr) << w << " x " << h;
        EXPECT_FALSE(image->HasImage()) << w << " x " << h;
        EXPECT_EQ(tk::lastError(), 8) << w << " x " << h;
    }
}

TEST(BvgPng, APictureReadAgainIsTheSameAndWarnsAgain)
{
    QList<std::uint16_t> s;
    for (int i = 0; i < 5 * 3 * 3; ++i)
        s.append(std::uint16_t((i * 53) % 256));
    const QByteArray png = bvg::encodePng(picture(2, 8, 5, 3, s));
    // The same picture with a gamma of 0 behind its header: the decoder
    // warns and still gives the picture.
    QByteArray gamma("\0\0\0\x04gAMA\0\0\0\0\0\0\0\0", 16);
    // The first 33 bytes are the signature (8) and the complete IHDR chunk (25). The gamma chunk
    // has to stand before the pixel data to count.
    const QByteArray warned = png.left(33) + gamma + png.mid(33);
    std::unique_ptr<ZRBvgModel> m1, m2, m3, m4;
    tk::markError();
    const QImage first = loadImage(png, m1)->GetImage();
    const QImage again = loadImage(png, m2)->GetImage();
    EXPECT_EQ(tk::lastError(), 4711) << "neither read records anything";
    EXPECT_EQ(first, again);
    EXPECT_EQ(again.format(), QImage::Format_BGR888);
    for (int round = 0; round < 2; ++round) {
        // Marking anew in each round keeps the 8 of the first round from passing for a warning of
        // the second.
        tk::markError();
        const ZRBvgImageDisplayData* image = loadImage(warned, round ? m4 : m3);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetImage(), first) << "round " << round;
        EXPECT_EQ(tk::lastError(), 8) << "round " << round << ": every read warns";
    }
}

TEST(BvgPng, TheBytesBehindTheRowsAreSet)
{
    // A smooth drawing of a picture reads behind its last pixel; what it
    // finds there must not be what the memory held before. Freed blocks of
    // the size the decoder asks for, full of a pattern, make leftovers show.
    for (int round = 0; round < 2; ++round) {
        {
            // The inner block ends before the load, so that all seven pieces are free again when
            // the decoder asks for memory. 24 bytes are two rows of 12.
            std::vector<std::unique_ptr<char[]>> junk;
            for (int i = 0; i < 7; ++i) {
                junk.emplace_back(new char[24]);
                std::memset(junk.back().get(), 0xab, 24);
            }
        }
        // 3 x 2 RGB: 9 bytes of pixels in rows of 12.
        std::unique_ptr<ZRBvgModel> model;
        // The samples are 7 in the first round and 8 in the second, so the two pictures differ,
        // and neither value can be mistaken for the pattern or for the expected 0.
        const QImage& q = loadImage(bvg::encodePng(picture(2, 8, 3, 2, QList<std::uint16_t>(18, std::uint16_t(7 + round)))), model)->GetImage();
        ASSERT_EQ(q.bytesPerLine(), 12);
        for (int y = 0; y < 2; ++y)
            for (int i = 9; i < 12; ++i)
                EXPECT_EQ(q.constScanLine(y)[i], 0) << "row " << y << ", byte " << i;
    }
}
