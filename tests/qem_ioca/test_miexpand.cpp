// MiExpand against libtiff's Group 4 coder and decoder, the record's edge
// cases, hand-made code sequences, and the bitmap conversions.
#include "MiBitmap.h"
#include "MiExpand.h"
#include "MmrCodec.h"
#include "MonoImage.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using mmr::MonoImage;

namespace {

struct BitmapDeleter {
    void operator()(MiBitmap* b) const { MiDeleteBitmap(b); }
};
using Bitmap = std::unique_ptr<MiBitmap, BitmapDeleter>;

struct Expanded {
    int result = -1;
    Bitmap bitmap;
};

Expanded expand(const QByteArray& record)
{
    Expanded e;
    MiBitmapHandle h = nullptr;
    e.result = MiExpand(reinterpret_cast<const unsigned char*>(record.constData()), &h);
    e.bitmap.reset(h);
    return e;
}

bool isBlack(const MiBitmap* b, int x, int y)
{
    return ((b->bits[size_t(y) * size_t(b->bytesPerRow) + size_t(x >> 3)] >> (7 - (x & 7))) & 1) == 0;
}

// First differing pixel as text, or empty when the bitmap shows the picture.
std::string diff(const MiBitmap* b, const MonoImage& img)
{
    if (!b)
        return "no bitmap";
    if (b->width != img.width() || b->height != img.height())
        return "size " + std::to_string(b->width) + "x" + std::to_string(b->height);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (isBlack(b, x, y) != img.pixel(x, y))
                return "pixel " + std::to_string(x) + "," + std::to_string(y);
    return std::string();
}

// Code sequences written bit by bit ("001" + "1011" ...), first bit = most
// significant bit of the first byte.
QByteArray bitsToBytes(const std::string& bits)
{
    QByteArray out(qsizetype((bits.size() + 7) / 8), '\0');
    for (size_t i = 0; i < bits.size(); ++i)
        if (bits[i] == '1')
            out[qsizetype(i / 8)] = char(out[qsizetype(i / 8)] | (0x80 >> (i % 8)));
    return out;
}

const std::string kEofb = "000000000001000000000001";

MonoImage sheet(mmr::SheetKind kind, int w, int h, uint64_t seed)
{
    MonoImage img(w, h);
    mmr::drawSheet(img, kind, seed);
    return img;
}

MonoImage noise(int w, int h, double density, uint64_t seed)
{
    MonoImage img(w, h);
    img.noise(0, 0, w - 1, h - 1, density, seed);
    return img;
}

QByteArray encode(const MonoImage& img)
{
    QString error;
    const QByteArray coded = mmr::encodeG4(img, &error);
    EXPECT_FALSE(coded.isEmpty()) << error.toStdString();
    return coded;
}

} // namespace

// Pictures coded by libtiff expand to exactly the pixels that libtiff's own
// decoder gives (and that were coded), at the widths that stress the row
// padding and the code tables.
TEST(MiExpandDifferential, MatchesLibtiffAcrossWidthsAndKinds)
{
    const int widths[] = {1, 15, 16, 17, 70, 1728, 4961};
    for (int w : widths) {
        const int h = w > 1000 ? 300 : 97;
        struct Case {
            const char* name;
            MonoImage img;
        } cases[] = {
            {"text", sheet(mmr::SheetKind::Text, w, h, 11u + unsigned(w))},
            {"drawing", sheet(mmr::SheetKind::Drawing, w, h, 23u + unsigned(w))},
            {"dense", sheet(mmr::SheetKind::Dense, w, h, 37u + unsigned(w))},
            {"noise 50%", noise(w, h, 0.5, 41u + unsigned(w))},
            {"noise 5%", noise(w, h, 0.05, 43u + unsigned(w))},
            {"noise 95%", noise(w, h, 0.95, 47u + unsigned(w))},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " width " + std::to_string(w));
            const QByteArray coded = encode(c.img);
            MonoImage reference;
            QString error;
            ASSERT_TRUE(mmr::decodeG4(coded, w, h, reference, &error)) << error.toStdString();
            ASSERT_TRUE(reference == c.img);
            const Expanded e = expand(mmr::makeImageRecord(w, h, coded));
            ASSERT_EQ(e.result, MI_OK);
            EXPECT_EQ(diff(e.bitmap.get(), reference), "");
        }
    }
}

// Every run length from 0 to 2600 in both colours, so every terminating,
// make-up and extended make-up code of both tables, coded in horizontal
// mode (the rows' changes lie far apart), and runs longer than 2560.
TEST(MiExpandDifferential, EveryRunLengthOfBothColours)
{
    const int w = 4961, h = 2601 + 3;
    MonoImage img(w, h);
    for (int y = 0; y <= 2600; ++y) {
        const int white = (y * 37) % 2601; // neighbouring rows differ by 37 or more
        img.fillRect(white, y, 2599, y);   // black run of 2600 - white
    }
    img.fillRect(4000, 2601, 4899, 2601);  // white 2560 + 1408 + 32, black 900
    img.fillRect(100, 2602, w - 1, 2602);  // black 2560 + 2240 + 61 to the edge
    img.fillRect(1800, 2603, 1800 + 2560 - 1, 2603);
    const QByteArray coded = encode(img);
    const Expanded e = expand(mmr::makeImageRecord(w, h, coded));
    ASSERT_EQ(e.result, MI_OK);
    EXPECT_EQ(diff(e.bitmap.get(), img), "");
}

// A picture with far more than 500,000 run values grows the run buffer
// several times and still comes out whole.
TEST(MiExpandDifferential, LargeRunCountGrowsTheRunBuffer)
{
    const MonoImage img = noise(1728, 1200, 0.5, 99);
    const Expanded e = expand(mmr::makeImageRecord(1728, 1200, encode(img)));
    ASSERT_EQ(e.result, MI_OK);
    EXPECT_EQ(diff(e.bitmap.get(), img), "");
}

// Rows that begin black, runs that reach the right edge, a row of all black
// and single pixels in the corners: painted exactly, first and last row and
// column included.
TEST(MiExpandDifferential, BordersArePaintedExactly)
{
    for (int w : {1, 7, 16, 33}) {
        SCOPED_TRACE("width " + std::to_string(w));
        MonoImage img(w, 6);
        img.set(0, 0);
        img.set(w - 1, 0);
        img.fillRect(0, 1, w - 1, 1);
        img.fillRect(w / 2, 2, w - 1, 2);
        img.fillRect(0, 3, w / 2, 3);
        img.set(0, 5);
        img.set(w - 1, 5);
        const Expanded e = expand(mmr::makeImageRecord(w, 6, encode(img)));
        ASSERT_EQ(e.result, MI_OK);
        EXPECT_EQ(diff(e.bitmap.get(), img), "");
    }
}

// The bitmap plane: 2 * ceil(width / 16) bytes per row, the size rounded up
// to 4 bytes, padding bits white (1).
TEST(MiExpandRecord, PlaneLayoutAndWhitePadding)
{
    struct Case {
        int width, height, bytesPerRow, byteCount;
    } cases[] = {{70, 3, 10, 32}, {1, 1, 2, 4}, {16, 5, 2, 12}, {17, 2, 4, 8}, {4961, 1, 622, 624}};
    for (const Case& c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.width));
        MonoImage img(c.width, c.height);
        img.fillRect(0, 0, c.width - 1, c.height - 1); // all black
        const Expanded e = expand(mmr::makeImageRecord(c.width, c.height, encode(img)));
        ASSERT_EQ(e.result, MI_OK);
        const MiBitmap* b = e.bitmap.get();
        EXPECT_EQ(b->bytesPerRow, c.bytesPerRow);
        EXPECT_EQ(b->byteCount, c.byteCount);
        EXPECT_EQ(diff(b, img), "");
        for (int y = 0; y < c.height; ++y)
            for (int x = c.width; x < 8 * c.bytesPerRow; ++x)
                ASSERT_FALSE(isBlack(b, x, y)) << "padding bit " << x << " of row " << y;
        for (int i = c.bytesPerRow * c.height; i < c.byteCount; ++i)
            EXPECT_EQ(b->bits[i], 0xFF);
    }
}

TEST(MiExpandRecord, EdgeCasesOfTheRecord)
{
    // Coded length 0: nothing decoded, an all-white bitmap.
    {
        const Expanded e = expand(mmr::makeImageRecord(40, 7, QByteArray()));
        ASSERT_EQ(e.result, MI_OK);
        EXPECT_EQ(diff(e.bitmap.get(), MonoImage(40, 7)), "");
    }
    // Width or height 0.
    for (auto wh : {std::pair<int, int>(0, 10), {10, 0}, {0, 0}}) {
        MiBitmapHandle h = reinterpret_cast<MiBitmapHandle>(0x1);
        const QByteArray record = mmr::makeImageRecord(wh.first, wh.second, bitsToBytes("1" + kEofb));
        EXPECT_EQ(MiExpand(reinterpret_cast<const unsigned char*>(record.constData()), &h), MI_PLANE_FAILED);
        EXPECT_EQ(h, reinterpret_cast<MiBitmapHandle>(0x1)) << "the handle is not written on failure";
    }
    // No black pixels: an all-white bitmap.
    {
        const MonoImage white(300, 20);
        const Expanded e = expand(mmr::makeImageRecord(300, 20, encode(white)));
        ASSERT_EQ(e.result, MI_OK);
        EXPECT_EQ(diff(e.bitmap.get(), white), "");
    }
    // Coded data of only zero bits.
    EXPECT_EQ(expand(mmr::makeImageRecord(64, 4, QByteArray(40, '\0'))).result, MI_DECODE_FAILED);
    // Null arguments.
    MiBitmapHandle h = nullptr;
    EXPECT_EQ(MiExpand(nullptr, &h), MI_DECODE_FAILED);
    const QByteArray record = mmr::makeImageRecord(8, 1, QByteArray());
    EXPECT_EQ(MiExpand(reinterpret_cast<const unsigned char*>(record.constData()), nullptr), MI_DECODE_FAILED);
}

// Header bytes 0-10, 15, 19 and 20 do not change the result; the coded
// length ends the data even when more bytes follow in the buffer.
TEST(MiExpandRecord, OnlyWidthHeightAndLengthAreRead)
{
    const MonoImage img = sheet(mmr::SheetKind::Drawing, 200, 120, 5);
    const QByteArray coded = encode(img);
    QByteArray record = mmr::makeImageRecord(200, 120, coded, 0x1234, char(0xFF));
    record += QByteArray(64, char(0xAA)); // the code table behind the image
    const Expanded e = expand(record);
    ASSERT_EQ(e.result, MI_OK);
    EXPECT_EQ(diff(e.bitmap.get(), img), "");
}

// Hand-made code sequences for the decoder's own rules.
TEST(MiExpandCodes, ErrorsAndEndsOfData)
{
    struct Case {
        const char* name;
        int width, height;
        std::string bits;
        int result;
    } cases[] = {
        {"EOL", 16, 2, "000000000001" "1" "1", MI_DECODE_FAILED},
        {"EOL after a row", 16, 2, "1" "000000000001", MI_DECODE_FAILED},
        {"uncompressed-mode extension", 16, 2, "0000001111" + kEofb, MI_DECODE_FAILED},
        {"white run past the width", 8, 1, "001" "10100" "0000110111" + kEofb, MI_DECODE_FAILED},
        {"black run past the width", 8, 1, "001" "0111" "0011" "001" "000111" "11" + kEofb, MI_DECODE_FAILED},
        {"changing element past the width (VR3)", 8, 1, "0000011" + kEofb, MI_DECODE_FAILED},
        // Row 0 black at 8; row 1 white 6, black 1, then VL3 from b1 = 8 to 5.
        {"changing element left of a0 (VL3)", 16, 2, "001" "10011" "010" "1" "001" "1110" "010" "0000010" + kEofb, MI_DECODE_FAILED},
        {"no end of block, last row ends with the data", 8, 10, "11111111", MI_OK},
        {"fill bits after the last row", 8, 10, "1111111" "0", MI_DECODE_FAILED},
        {"row cut short by the end of data", 16, 1, "001" "1011", MI_DECODE_FAILED},
        {"white make-up without its terminating code", 200, 1, "001" "11011", MI_DECODE_FAILED},
        {"rows beyond the height are not read", 8, 2, "1111" "000000000001", MI_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray record = mmr::makeImageRecord(c.width, c.height, bitsToBytes(c.bits));
        const Expanded e = expand(record);
        EXPECT_EQ(e.result, c.result);
        if (c.result == MI_OK)
            EXPECT_EQ(diff(e.bitmap.get(), MonoImage(c.width, c.height)), "");
        else
            EXPECT_EQ(e.bitmap.get(), nullptr);
    }
}

// An end of block in the middle of a row keeps what that row coded so far;
// the rows below it stay white.
TEST(MiExpandCodes, EndOfBlockInsideARow)
{
    // Row 0: horizontal, white 4, black 4 (pixels 4-7), then the end of block.
    const Expanded a = expand(mmr::makeImageRecord(16, 3, bitsToBytes("001" "1011" "011" + kEofb)));
    ASSERT_EQ(a.result, MI_OK);
    MonoImage expect(16, 3);
    expect.fillRect(4, 0, 7, 0);
    EXPECT_EQ(diff(a.bitmap.get(), expect), "");

    // Row 0: black 4-7 and 10-11. Row 1: V0 (black from 4), pass (b1 = 8,
    // b2 = 10), end of block: the black run so far, 4-9, is kept.
    const Expanded b = expand(mmr::makeImageRecord(
        16, 3, bitsToBytes("001" "1011" "011" "001" "0111" "11" "1" "1" "0001" + kEofb)));
    ASSERT_EQ(b.result, MI_OK);
    MonoImage expect2(16, 3);
    expect2.fillRect(4, 0, 7, 0);
    expect2.fillRect(10, 0, 11, 0);
    expect2.fillRect(4, 1, 9, 1);
    EXPECT_EQ(diff(b.bitmap.get(), expect2), "");

    // The same row 0. Row 1: V0 (a black run would begin at 4), then the end
    // of block before any of the run was coded: row 1 stays white.
    const Expanded c = expand(mmr::makeImageRecord(
        16, 3, bitsToBytes("001" "1011" "011" "001" "0111" "11" "1" "1" + kEofb)));
    ASSERT_EQ(c.result, MI_OK);
    MonoImage expect3(16, 3);
    expect3.fillRect(4, 0, 7, 0);
    expect3.fillRect(10, 0, 11, 0);
    EXPECT_EQ(diff(c.bitmap.get(), expect3), "");
}

// A code that moves a1 left over the element before its b1 (here onto the
// a1 before it: a run of no pixels) makes that element the next b1, also
// after several codes that each take the element behind the last b1.
TEST(MiExpandCodes, NextB1BeforeTheLastB1)
{
    // Row 0: black 2, 5 and 9 (horizontal codes), then V0 at the edge.
    // Row 1: V0 four times (2, 3, 5, 6), VL1 from b1 = 9 to 8, VL2 from
    // b1 = 10 to 8 again; b1 is then 9, not the edge: V0 to 9, V0 to 10,
    // V0 at the edge. Both rows alike.
    const std::string row0 = "001" "0111" "010" "001" "0111" "010" "001" "1000" "010" "1";
    const std::string row1 = "1111" "010" "000010" "1" "1" "1";
    const Expanded e = expand(mmr::makeImageRecord(16, 2, bitsToBytes(row0 + row1 + kEofb)));
    ASSERT_EQ(e.result, MI_OK);
    MonoImage expect(16, 2);
    for (int y = 0; y < 2; ++y)
        for (int x : {2, 5, 9})
            expect.set(x, y);
    EXPECT_EQ(diff(e.bitmap.get(), expect), "");
}

// A pass code and the vertical codes right behind it, which are read in one
// look-up: they go on from the pass's b2 in the same row, or, when the pass
// ended the row, begin the next row; a code among them that fails fails the
// expansion.
TEST(MiExpandCodes, VerticalCodesBehindAPass)
{
    struct Case {
        const char* name;
        std::string bits;
        std::vector<std::vector<int>> black;   // per row: pairs of first and last black column
        int result;
    } cases[] = {
        // Row 0: black 2-3 and 8-9. Row 1: pass to 4, V0 to 8, V0 to 10, V0
        // at the edge: black 8-9.
        {"same row", "001" "0111" "11" "001" "1011" "11" "1" "0001" "1" "1" "1" + kEofb, {{2, 3, 8, 9}, {8, 9}}, MI_OK},
        // Row 0: black 12-15, to the edge. Row 1: the pass reaches the edge
        // (white row). Row 2: VL1 to 15, V0 at the edge: black 15.
        {"pass ends the row", "001" "001000" "011" "0001" "010" "1" + kEofb, {{12, 15}, {}, {15, 15}}, MI_OK},
        // Row 0: black 2-3 and 5-6. Row 1: pass to 4, then VL3 from b1 = 5
        // to 2, left of a0.
        {"code left of a0", "001" "0111" "11" "001" "000111" "11" "1" "0001" "0000010" + kEofb, {}, MI_DECODE_FAILED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int height = 3;
        const Expanded e = expand(mmr::makeImageRecord(16, height, bitsToBytes(c.bits)));
        ASSERT_EQ(e.result, c.result);
        if (c.result != MI_OK)
            continue;
        MonoImage expect(16, height);
        for (size_t y = 0; y < c.black.size(); ++y)
            for (size_t i = 0; i + 1 < c.black[y].size(); i += 2)
                expect.fillRect(c.black[y][i], int(y), c.black[y][i + 1], int(y));
        EXPECT_EQ(diff(e.bitmap.get(), expect), "");
    }
}

// Coded data with more rows than the header's height stops at the height.
TEST(MiExpandCodes, MoreRowsThanTheHeight)
{
    const MonoImage img = sheet(mmr::SheetKind::Drawing, 120, 80, 3);
    const QByteArray coded = encode(img);
    const Expanded e = expand(mmr::makeImageRecord(120, 50, coded));
    ASSERT_EQ(e.result, MI_OK);
    MonoImage top(120, 50);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 120; ++x)
            top.set(x, y, img.pixel(x, y));
    EXPECT_EQ(diff(e.bitmap.get(), top), "");
}

// Cut-off and damaged data never succeeds with garbage beyond what the data
// holds, and never reads or writes outside its buffers (the sanitizer build
// and the fuzz target watch the latter).
TEST(MiExpandCodes, TruncatedAndDamagedData)
{
    const MonoImage img = sheet(mmr::SheetKind::Dense, 333, 90, 8);
    const QByteArray coded = encode(img);
    for (qsizetype cut : {qsizetype(1), coded.size() / 3, coded.size() / 2, coded.size() - 4}) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        const Expanded e = expand(mmr::makeImageRecord(333, 90, coded.left(cut)));
        EXPECT_NE(e.result, MI_OK);
    }
    for (int i = 0; i < 200; ++i) {
        QByteArray damaged = coded;
        const qsizetype at = qsizetype((uint64_t(i) * 2654435761u) % uint64_t(damaged.size()));
        damaged[at] = char(damaged[at] ^ char(1 << (i % 8)));
        const Expanded e = expand(mmr::makeImageRecord(333, 90, damaged));
        EXPECT_TRUE(e.result == MI_OK || e.result == MI_DECODE_FAILED);
    }
}

// Expansions on several threads at once give the same bitmaps as one at a time.
TEST(MiExpandConcurrency, OverlappingExpansions)
{
    std::vector<QByteArray> records;
    std::vector<MonoImage> images;
    for (int i = 0; i < 4; ++i) {
        images.push_back(i % 2 ? noise(1728, 400, 0.3, uint64_t(i)) : sheet(mmr::SheetKind::Dense, 1728, 400, uint64_t(i)));
        records.push_back(mmr::makeImageRecord(1728, 400, encode(images.back())));
    }
    std::vector<std::string> outcome(8);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                const Expanded e = expand(records[size_t(t % 4)]);
                if (e.result != MI_OK) {
                    outcome[size_t(t)] = "result " + std::to_string(e.result);
                    return;
                }
                const std::string d = diff(e.bitmap.get(), images[size_t(t % 4)]);
                if (!d.empty()) {
                    outcome[size_t(t)] = d;
                    return;
                }
            }
        });
    for (std::thread& th : threads)
        th.join();
    for (const std::string& o : outcome)
        EXPECT_EQ(o, "");
}

TEST(MiBitmapConversion, MonoImageAndBmpFile)
{
    const int w = 70, h = 33;
    const MonoImage img = sheet(mmr::SheetKind::Dense, w, h, 21);
    const Expanded e = expand(mmr::makeImageRecord(w, h, encode(img)));
    ASSERT_EQ(e.result, MI_OK);

    const QImage q = MiBitmapToImage(e.bitmap.get());
    ASSERT_EQ(q.format(), QImage::Format_Mono);
    ASSERT_EQ(q.size(), QSize(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(q.pixel(x, y) == qRgb(0, 0, 0), img.pixel(x, y)) << x << "," << y;

    const QByteArray bmp = MiBitmapToBmp(e.bitmap.get());
    const int dibRow = ((w + 31) / 32) * 4;
    ASSERT_EQ(bmp.size(), 62 + dibRow * h);
    EXPECT_EQ(bmp.left(2), QByteArray("BM"));
    auto le32 = [&](int at) {
        return quint32(quint8(bmp[at])) | quint32(quint8(bmp[at + 1])) << 8
            | quint32(quint8(bmp[at + 2])) << 16 | quint32(quint8(bmp[at + 3])) << 24;
    };
    EXPECT_EQ(le32(2), quint32(bmp.size()));
    EXPECT_EQ(le32(6), 0u);
    EXPECT_EQ(le32(10), 62u);
    EXPECT_EQ(le32(14), 40u);
    EXPECT_EQ(le32(18), quint32(w));
    EXPECT_EQ(le32(22), quint32(h)); // positive: bottom-up rows
    EXPECT_EQ(quint8(bmp[28]), 1);   // bits per pixel
    EXPECT_EQ(le32(30), 0u);         // no compression
    EXPECT_EQ(le32(54), 0x00000000u); // black
    EXPECT_EQ(le32(58), 0x00FFFFFFu); // white
    // The bottom row of the picture is the first row of the file.
    for (int x = 0; x < w; ++x) {
        const bool bit = (quint8(bmp[62 + x / 8]) >> (7 - x % 8)) & 1;
        ASSERT_EQ(!bit, img.pixel(x, h - 1)) << x;
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("G30400.bmp"));
    ASSERT_TRUE(MiBitmapWriteBmp(e.bitmap.get(), path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bmp);
    const QImage back(path);
    ASSERT_FALSE(back.isNull());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(qGray(back.pixel(x, y)) < 128, img.pixel(x, y)) << x << "," << y;

    EXPECT_FALSE(MiBitmapWriteBmp(e.bitmap.get(), dir.filePath(QStringLiteral("no/such/folder/x.bmp"))));
    EXPECT_TRUE(MiBitmapToImage(nullptr).isNull());
    EXPECT_TRUE(MiBitmapToBmp(nullptr).isEmpty());
    MiDeleteBitmap(nullptr);
}
