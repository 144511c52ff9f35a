// BVG records: byte layouts and what each reader takes off the stream.
#include "ToolkitTestSupport.h"
#include "bvg/ZRBvgDisplayData.h"
#include "bvg/ZRBvgReaders.h"
#include "bvg/ZRBvgStyle.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// The conversion keeps zero bytes, which binary records are full of; going through a C string
// would cut the data at the first one.
std::istringstream stream(const QByteArray& bytes) { return std::istringstream(bytes.toStdString()); }

// The body of a record as the writer lays it out (without its datum type).
QByteArray body(bvg::Writer& w) { return w.data().mid(1); }

// Gives the read position, or -1 after a failed read, so one comparison with a byte count checks
// both success and length.
std::streamoff consumed(std::istream& in) { return in ? std::streamoff(in.tellg()) : -1; }

} // namespace

// The viewport replaces the view box only when both sizes are 0. A box of 0 x 50 is kept as it is,
// since the reader takes the values over and the builder is the one that refuses unusable sizes.
// The origin 7, 9 is untouched in every case.
TEST(BvgHeader, ZeroByZeroViewBoxTakesTheViewport)
{
    struct Case {
        float w, h;
        float expectW, expectH;
    } cases[] = {{0, 0, 400, 300}, {0, 50, 0, 50}, {80, 0, 80, 0}, {80, 60, 80, 60}};
    for (const Case& c : cases) {
        bvg::Writer w;
        w.header(400, 300, 7, 9, c.w, c.h);
        auto in = stream(w.data());
        ZRBVGHeader header(in);
        ASSERT_TRUE(in);
        EXPECT_EQ(consumed(in), 42);
        EXPECT_FLOAT_EQ(header.viewBox.min_x, 7);
        EXPECT_FLOAT_EQ(header.viewBox.min_y, 9);
        EXPECT_FLOAT_EQ(header.viewBox.width, c.expectW);
        EXPECT_FLOAT_EQ(header.viewBox.height, c.expectH);
        EXPECT_FLOAT_EQ(header.viewport.width, 400);
    }
    // The header takes 42 bytes, so 41 is the longest input that must still fail.
    auto shortIn = stream(tk::header().data().left(41));
    ZRBVGHeader cut(shortIn);
    EXPECT_FALSE(shortIn);
}

// A path record starts with one command byte and a 4-byte size, 5 bytes in all, and the values
// follow. How they are read depends on the command: plain floats, taken in pairs as coordinates,
// or arcs.
TEST(BvgPathRecord, CommandsValuesAndArcs)
{
    {
        // A lower-case close command is stored as Z. It has no values, and then the value pointer
        // is null, so callers must look at the count before they use it.
        bvg::Writer w;
        w.pathData('z');
        auto in = stream(body(w));
        ZRBvgPathDisplayData path;
        in >> path;
        EXPECT_EQ(consumed(in), 5);
        EXPECT_EQ(path.GetCommand(), 'Z');
        EXPECT_EQ(path.GetFloatCount(), 0u);
        EXPECT_EQ(path.GetValues(), nullptr);
    }
    {
        bvg::Writer w;
        w.pathData('M', {1, 2, 3, 4});
        auto in = stream(body(w));
        ZRBvgPathDisplayData path;
        in >> path;
        // 5 bytes of head and four 4-byte floats make 21.
        EXPECT_EQ(consumed(in), 21);
        EXPECT_EQ(path.GetCommand(), 'M');
        EXPECT_EQ(path.GetFloatCount(), 4u);
        EXPECT_EQ(path.GetCoordCount(), 2u);
        EXPECT_FLOAT_EQ(path.GetValues()[3], 4);
    }
    {
        bvg::Writer w;
        // One arc takes 22 bytes: two radii, the rotation, two flags of one byte each, and the end
        // point. The first flag lies at 5 + 3 * 4 = 17 and the second at 18, with no padding
        // before the end point. Two arcs give the 44 bytes expected below.
        w.arcs('a', {{5, 6, 30, true, false, 7, 8}, {1, 2, 0, false, true, 3, 4}});
        QByteArray bytes = body(w);
        EXPECT_EQ(bytes[17], 1) << "first large-arc flag at body offset 17";
        EXPECT_EQ(bytes[18], 0) << "first sweep flag at body offset 18";
        auto in = stream(bytes);
        ZRBvgPathDisplayData path;
        in >> path;
        EXPECT_EQ(consumed(in), 5 + 44);
        ASSERT_EQ(path.GetArcCount(), 2u);
        const _bvg_arc* arcs = path.GetArcs();
        EXPECT_FLOAT_EQ(arcs[0].x_axis_rotaition, 30);
        EXPECT_EQ(arcs[0].large_arc_flag, 1);
        EXPECT_EQ(arcs[0].sweep_flag, 0);
        EXPECT_FLOAT_EQ(arcs[1].arc_end.y, 4);
        EXPECT_EQ(arcs[1].sweep_flag, 1);
    }
}

// The size says 10 bytes, which holds two whole floats and 2 bytes over. Reading stops after 1 + 4
// + 8 = 13 bytes, and the leftover bytes are neither skipped nor treated as a failure, so the next
// read from the stream starts at 0xAB.
TEST(BvgPathRecord, OnlyWholeValuesAreReadTheRestStaysInTheStream)
{
    bvg::Writer w;
    w.u8('L').u32(10).f32(1).f32(2).u8(0xAB).u8(0xCD);
    auto in = stream(w.data());
    ZRBvgPathDisplayData path;
    in >> path;
    EXPECT_EQ(path.GetFloatCount(), 2u);
    EXPECT_EQ(path.GetCoordCount(), 1u);
    EXPECT_EQ(consumed(in), 13);
    EXPECT_EQ(in.get(), 0xAB);
}

// The dump is compared letter for letter, spacing and field names included. Floats are printed
// with six decimals, one line per value, whereas an arc record prints a single line without its
// numbers.
TEST(BvgPathRecord, DumpLines)
{
    bvg::Writer w;
    w.pathData('l', {1.5f, -2});
    auto in = stream(body(w));
    ZRBvgPathDisplayData path;
    in >> path;
    std::ostringstream out;
    path.Dump(out);
    EXPECT_EQ(out.str(), "  class name : ZRBvgPathDisplayData\n"
                         "    command    : l\n"
                         "    coordcount : 1\n"
                         "    floatcout  : 2\n"
                         "    value[0]  : 1.500000\n"
                         "    value[1]  : -2.000000\n"
                         "  ----------------------------------\n");
    bvg::Writer arc;
    arc.arcs('A', {{1, 1, 0, false, false, 2, 2}});
    auto arcIn = stream(body(arc));
    ZRBvgPathDisplayData arcPath;
    arcIn >> arcPath;
    std::ostringstream arcOut;
    arcPath.Dump(arcOut);
    EXPECT_EQ(arcOut.str(), "  class name : ZRBvgPathDisplayData\n"
                            "    command    : A\n"
                            "    EllipticalArc \n"
                            "  ----------------------------------\n");
}

TEST(BvgTextRecord, CoordinatesAlwaysPresentTextKeptAsBytes)
{
    bvg::Writer w;
    // The coordinates are in the file even when the flag says they do not count: 1 flag byte, 8
    // bytes of coordinates and a 4-byte length make 13. Reading them only when the flag is set
    // would shift everything after them.
    w.textBytes(QByteArray(), false, 1, 2);
    auto in = stream(body(w));
    ZRBvgTextDisplayData empty;
    in >> empty;
    EXPECT_EQ(consumed(in), 13);
    EXPECT_FALSE(empty.HasCoord());
    EXPECT_TRUE(empty.GetText().empty());

    bvg::Writer j;
    // Two characters become four Shift-JIS bytes in the file, and the record hands them back
    // undecoded.
    j.textAt(QString::fromUtf8("部品"), 10, 20);
    auto jin = stream(body(j));
    ZRBvgTextDisplayData run;
    jin >> run;
    EXPECT_TRUE(run.HasCoord());
    EXPECT_FLOAT_EQ(run.GetCoord().y, 20);
    EXPECT_EQ(std::string(run.GetText()), std::string("\x95\x94\x95\x69"));   // Shift-JIS
    // A zero byte is stored behind the text and is not counted in length.
    EXPECT_EQ(run.p_text[run.length], '\0');
}

// The body is a 40-byte id, a 4-byte list size and the list, with 40 bytes for each child id. A
// list of 60 bytes holds one id and 20 bytes that count for nothing, yet all 60 are taken off the
// stream, which leaves the position at 104.
TEST(BvgLayerHeader, IdAndChildIds)
{
    struct Case {
        const char* what;
        std::uint32_t listSize;
        int idCount;
    } cases[] = {{"none", 0, 0}, {"two ids", 80, 2}, {"a part id after one id", 60, 1}};
    for (const Case& c : cases) {
        bvg::Writer w;
        QByteArray list(c.listSize, '\0');
        // Each slot gets its own first letter, P and then Q. With 60 bytes the Q opens the
        // incomplete slot, which must not be counted.
        for (int i = 0; i * 40 < int(c.listSize); ++i)
            list[i * 40] = char('P' + i);
        // The extra byte lets a reader that goes one byte too far succeed, so that the position
        // check is what catches it.
        w.layerWithListSize(bvg::LayerKind::Normal, "A12", c.listSize, list).u8(0xEE);
        auto in = stream(body(w));
        // The datum type comes from the constructor, since the body no longer contains it. That is
        // why the copy below shows 2.
        ZRBVGLayerHeader header(2);
        in >> header;
        ASSERT_TRUE(in) << c.what;
        EXPECT_EQ(consumed(in), std::streamoff(44 + c.listSize)) << c.what << ": the whole list is consumed";
        EXPECT_EQ(ZRFixedText(header.layer_id, 40), "A12");
        EXPECT_EQ(int(ZRLayerHeaderIdCount(header)), c.idCount) << c.what;
        // The copy belongs to the caller and is given back with ZRDeleteLayerHeader. Without child
        // ids its list pointer is null.
        _bvg_layer_header* copy = header.CopyContent();
        EXPECT_EQ(copy->datum_type, 2);
        EXPECT_EQ(copy->list_size, c.listSize);
        EXPECT_EQ(int(ZRLayerHeaderIdCount(*copy)), c.idCount);
        if (c.idCount == 0) {
            EXPECT_EQ(copy->p_layer_id, nullptr);
        } else {
            EXPECT_EQ(copy->p_layer_id[0][0], 'P');
        }
        ZRDeleteLayerHeader(copy);
    }
    // An id that fills all 40 bytes has no zero byte.
    bvg::Writer full;
    // Reading the id has to stop at 40 bytes as well as at a zero byte; otherwise it would run on
    // into the fields that follow.
    full.layer(bvg::LayerKind::Normal, QByteArray(40, 'X'));
    auto in = stream(body(full));
    ZRBVGLayerHeader header(1);
    in >> header;
    EXPECT_EQ(ZRFixedText(header.layer_id, 40), std::string(40, 'X'));
}

// Every length that a record takes from the file must fit into what is
// left of the file; negative lengths are read failures too.
TEST(BvgRecordLengths, BeyondTheFileOrNegativeIsAReadFailure)
{
    // The helpers below take a claimed length and the number of bytes really present, so a case
    // can lie about its length. A reader that reserved the claimed size before comparing it with
    // the rest of the stream would ask for up to 4 GiB here.
    struct Case {
        const char* what;
        QByteArray bytes;
        bool ok;
    };
    auto text = [](std::int32_t length, int present) {
        bvg::Writer w;
        w.u8(1).f32(0).f32(0).i32(length).bytes(QByteArray(present, 'a'));
        return w.data();
    };
    auto style = [](std::int32_t length, int present) {
        bvg::Writer w;
        w.i32(length).bytes(QByteArray(present, 'a'));
        return w.data();
    };
    auto pathOf = [](std::uint32_t size, int present) {
        bvg::Writer w;
        w.u8('L').u32(size).bytes(QByteArray(present, '\0'));
        return w.data();
    };
    // Drops the datum type by hand, since the header reader starts at the layer id.
    auto layerOf = [](std::uint32_t size, int present) {
        bvg::Writer w;
        w.layerWithListSize(bvg::LayerKind::Normal, "A", size, QByteArray(present, '\0'));
        return w.data().mid(1);
    };
    Case cases[] = {
        {"text fits", text(3, 3), true},
        {"text one byte short", text(4, 3), false},
        {"text negative", text(-1, 10), false},
        {"text 0x7fffffff", text(0x7fffffff, 10), false},
        {"style fits", style(2, 2), true},
        {"style negative", style(-5, 10), false},
        {"style 2 GiB", style(0x7fffffff, 4), false},
        {"path fits", pathOf(8, 8), true},
        {"path 4 GiB", pathOf(0xffffffffu, 8), false},
        {"layer list fits", layerOf(40, 40), true},
        {"layer list 4 GiB", layerOf(0xfffffff0u, 40), false},
    };
    for (const Case& c : cases) {
        auto in = stream(c.bytes);
        // The first word of the label picks the reader, and whatever matches none of the three
        // goes to the layer header. A new case must be labelled to suit.
        if (QByteArray(c.what).startsWith("text")) {
            ZRBvgTextDisplayData r;
            in >> r;
        } else if (QByteArray(c.what).startsWith("style")) {
            ZRBvgStyleDisplayData r;
            in >> r;
        } else if (QByteArray(c.what).startsWith("path")) {
            ZRBvgPathDisplayData r;
            in >> r;
        } else {
            ZRBVGLayerHeader r(1);
            in >> r;
        }
        EXPECT_EQ(bool(in), c.ok) << c.what;
    }
}

TEST(BvgImageRecord, NegativeOrOversizedImageSizeIsAReadFailure)
{
    // Only 20 bytes follow the size field, so none of the three sizes can be met. After the
    // failure the record must also report that it has no image, not one that is half read.
    for (std::int32_t size : {-1, 100, 0x7fffffff}) {
        bvg::Writer w;
        w.f32(0).f32(0).f32(1).f32(1).i32(size).bytes(QByteArray(20, '\0'));
        auto in = stream(w.data());
        ZRBvgImageDisplayData image;
        in >> image;
        EXPECT_FALSE(in) << size;
        EXPECT_FALSE(image.HasImage());
    }
}
