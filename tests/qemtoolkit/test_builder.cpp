// The model builder: the tree it builds and the record grammar it enforces.
#include "ToolkitTestSupport.h"
#include "bvg/ZRBvgDisplayData.h"
#include "bvg/ZRBvgStyle.h"
#include "framework/ZRModule.h"

#include <QImage>

#include <limits>
#include <sstream>

#include <gtest/gtest.h>

using bvg::LayerKind;

namespace {

// With no error on record this gives an empty string, so the prefix checks below fail as ordinary
// expectations and no null record is followed.
std::string lastText()
{
    const ZRErrorRecord* record = ZRGetModule()->getContext()->GetLastError();
    return record ? record->text : std::string();
}

// Tests the dynamic type of one display list entry. The pointer travels through void, and the
// static_cast back adjusts nothing, so the entry must have been an IZRDisplayData pointer when it
// was passed in.
template <class T>
bool is(const void* entry)
{
    return dynamic_cast<const T*>(static_cast<const IZRDisplayData*>(entry)) != nullptr;
}

} // namespace

// The smallest file that builds: a header followed at once by the terminator. The header takes
// viewport width and height, then the view box's x, y, width and height. A box of 0 x 0 is
// replaced by the viewport's 200 x 100, while its origin stays at 5, 6.
TEST(BvgBuilder, HeaderAndTerminatorGiveTheRootAlone)
{
    bvg::Writer w;
    w.header(200, 100, 5, 6, 0, 0).end();
    auto model = tk::build(w.data());
    ASSERT_TRUE(model);
    EXPECT_EQ(model->GetId(), "bvg_model");
    EXPECT_TRUE(model->GetChildren().empty());
    EXPECT_FLOAT_EQ(model->GetViewport()->width, 200);
    EXPECT_FLOAT_EQ(model->GetViewBox()->min_x, 5);
    EXPECT_FLOAT_EQ(model->GetViewBox()->width, 200);
    EXPECT_FLOAT_EQ(model->GetViewBox()->height, 100);
}

// One path element becomes one child of the layer, and its records become the entries of its
// display list in file order. The builder adds a begin entry in front and an end entry for the
// data terminator, so the two records written here give four entries.
TEST(BvgBuilder, LayerPathAndItsDisplayList)
{
    auto w = tk::header();
    w.layer(LayerKind::Normal, "A")
        .path()
        .style("stroke:#000000")
        .pathData('M', {0, 0})
        .endData()
        .endLayer()
        .end();
    auto model = tk::build(w.data());
    ASSERT_TRUE(model);
    ZRBvgLayer* a = tk::layerAt(model.get(), 0);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetId(), "A");
    EXPECT_EQ(a->GetParent(), static_cast<IZRLayer*>(model.get()));
    ASSERT_EQ(a->GetChildren().size(), 1u);
    auto* path = dynamic_cast<ZRBvgPath*>(a->GetChildren()[0]);
    ASSERT_NE(path, nullptr);
    const ZRDisplayList& list = path->GetDisplayData();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_TRUE(is<ZRBvgBeginDisplayData>(list[0]));
    EXPECT_TRUE(is<ZRBvgStyleDisplayData>(list[1]));
    EXPECT_TRUE(is<ZRBvgPathDisplayData>(list[2]));
    EXPECT_TRUE(is<ZRBvgEndDisplayData>(list[3]));
    // The begin entry points back to the element whose list it opens.
    EXPECT_EQ(dynamic_cast<ZRBvgBeginDisplayData*>(list[0])->GetOwner(), path);
}

// The datum type alone decides the class of each layer. The arrays expected and selectable run
// parallel to the list of kinds in the loop, so a new kind needs an entry at the same position in
// all three, and the count of 5 must follow.
TEST(BvgBuilder, LayerKindsByDatumType)
{
    auto w = tk::header();
    // The layers have no child id lists, so all five stay directly under the model, in file order,
    // even those of the child kinds.
    for (auto kind : {LayerKind::Normal, LayerKind::SelectableText, LayerKind::SelectablePath,
                      LayerKind::NormalChild, LayerKind::ChildSelectablePath})
        w.layer(kind, QByteArray::number(int(kind))).endLayer();
    w.end();
    auto model = tk::build(w.data());
    ASSERT_TRUE(model);
    ZRClassId expected[] = {ZRBvgNormalLayer::ClassId(), ZRBvgLayerWithSelectableText::ClassId(),
                            ZRBvgLayerWithSelectablePath::ClassId(), ZRBvgNormalChildLayer::ClassId(),
                            ZRBvgChildLayerWithSelectablePath::ClassId()};
    int selectable[] = {0, 1, 1, 0, 1};
    ASSERT_EQ(model->GetChildren().size(), 5u);
    for (int i = 0; i < 5; ++i) {
        ZRBvgLayer* layer = tk::layerAt(model.get(), i);
        EXPECT_EQ(layer->GetClassId(), expected[i]) << i;
        EXPECT_EQ(layer->IsSelectable(), selectable[i]) << i;
        EXPECT_EQ(layer->IsLayer(), 1);
    }
    EXPECT_EQ(model->IsSelectable(), 0);
    EXPECT_EQ(model->IsModel(), 1);
}

// A layer's parent is found by looking for its id in the lists of the layers directly under the
// model. B is listed by A and Z, and A wins as the earlier one. D is listed only by B, which is
// itself a child, so D stays at the top. The model ends up with A, Z and D, and A with B and C.
TEST(BvgBuilder, ParentsComeFromTheChildIdListsOfTopLevelLayers)
{
    auto w = tk::header();
    w.layer(LayerKind::Normal, "A", {"B", "C"}).endLayer();
    w.layer(LayerKind::Normal, "Z", {"B"}).endLayer();          // lists B too, but later
    w.layer(LayerKind::ChildSelectablePath, "B", {"D"}).endLayer();
    w.layer(LayerKind::Normal, "D").endLayer();                 // only a child layer lists D
    w.layer(LayerKind::NormalChild, "C").endLayer();
    w.end();
    auto model = tk::build(w.data());
    ASSERT_TRUE(model);
    ZRBvgLayer* a = tk::layerAt(model.get(), 0);
    ASSERT_EQ(model->GetChildren().size(), 3u) << "A, Z and D at top level";
    EXPECT_EQ(tk::layerAt(model.get(), 1)->GetId(), "Z");
    EXPECT_EQ(tk::layerAt(model.get(), 2)->GetId(), "D");
    ASSERT_EQ(a->GetChildren().size(), 2u);
    EXPECT_EQ(tk::layerAt(a, 0)->GetId(), "B");
    EXPECT_EQ(tk::layerAt(a, 1)->GetId(), "C");
    EXPECT_EQ(model->FindParentLayer("B"), a);
    // The model itself is the answer when no top-level layer lists the id, so a caller gets a
    // parent here too, not null.
    EXPECT_EQ(model->FindParentLayer("D"), model.get());
    EXPECT_EQ(model->FindParentLayer("b"), model.get()) << "ids are compared case-sensitively";
}

// Where a style record goes depends on whether an element is open. Red reaches the layer, green
// the open path, and blue the layer again once the data terminator has closed the path. A layer
// holds one style, so only blue is left; the path keeps its green as a display list entry.
TEST(BvgBuilder, StylesGoToTheCurrentElementOrTheLayer)
{
    auto w = tk::header();
    w.layer(LayerKind::Normal, "A")
        .style("fill:#ff0000")          // no element: the layer's style
        .path()
        .style("fill:#00ff00")
        .endData()
        .style("fill:#0000ff")          // after the terminator: the layer's again, replacing
        .endLayer()
        .end();
    auto model = tk::build(w.data());
    ASSERT_TRUE(model);
    ZRBvgLayer* a = tk::layerAt(model.get(), 0);
    ASSERT_NE(a->GetStyle(), nullptr);
    EXPECT_EQ(a->GetStyle()->GetFill().color, 0xff0000u);
    auto* path = a->GetChildren().at(0);
    // Entry 0 is the begin entry, so the path's style is entry 1.
    auto* style = dynamic_cast<ZRBvgStyleDisplayData*>(path->GetDisplayData().at(1));
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->GetFill().color, 0x00ff00u);
}

TEST(BvgBuilder, LooseEndsThatAreStillWellFormed)
{
    // A path never closed before the next path keeps its records, without end.
    auto w = tk::header();
    // The second path record opens a new element without a data terminator for the first. The
    // first list therefore has two entries, begin and the M data, and the terminator that follows
    // closes only the second path.
    w.layer(LayerKind::Normal, "A").path().pathData('M', {1, 1}).path().pathData('L', {2, 2}).endData();
    w.endLayer().end();
    auto model = tk::build(w.data());
    ASSERT_TRUE(model);
    ZRBvgLayer* a = tk::layerAt(model.get(), 0);
    ASSERT_EQ(a->GetChildren().size(), 2u);
    const ZRDisplayList& first = a->GetChildren()[0]->GetDisplayData();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_FALSE(is<ZRBvgEndDisplayData>(first.back()));

    // A text run inside a path element is kept.
    auto t = tk::header();
    t.layer(LayerKind::Normal, "A").path().textAt("x", 0, 0).endData().endLayer().end();
    auto mixed = tk::build(t.data());
    ASSERT_TRUE(mixed);
    EXPECT_TRUE(is<ZRBvgTextDisplayData>(tk::layerAt(mixed.get(), 0)->GetChildren()[0]->GetDisplayData()[1]));

    // A top-level image after an unclosed element ends that element.
    auto i = tk::header();
    QByteArray png = bvg::encodePng(QImage(2, 2, QImage::Format_RGB32));
    // The layer ends while its path is still open, and the image then follows at top level. The
    // image must get a list of its own with three entries; the path keeps just its begin entry,
    // which shows that nothing of the image leaked into it.
    i.layer(LayerKind::Normal, "A").path().endLayer().image(0, 0, 2, 2, png).end();
    auto withImage = tk::build(i.data());
    ASSERT_TRUE(withImage);
    ASSERT_EQ(withImage->GetChildren().size(), 2u);
    auto* image = dynamic_cast<ZRBvgImage*>(withImage->GetChildren()[1]);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetDisplayData().size(), 3u);
    EXPECT_EQ(tk::layerAt(withImage.get(), 0)->GetChildren()[0]->GetDisplayData().size(), 1u);

    // Bytes after the terminator are not read.
    auto tail = tk::header();
    // A byte 7 in front of the terminator is refused as an unknown datum type, so a model here
    // proves that reading stopped at the terminator.
    tail.end().u8(7).u8(7);
    EXPECT_TRUE(tk::build(tail.data()));
}

// Every order violation ends the build with no model and its own code and
// message, even when an older error is still on record.
TEST(BvgBuilder, GrammarErrors)
{
    // Each case holds a whole file, the error code it must leave and the start of the message.
    struct Case {
        const char* what;
        bvg::Writer file;
        int code;
        const char* message;
    };
    auto h = [] { return tk::header(); };
    // Most files stop right after the offending record, with no terminator, because the build must
    // already have ended there. Two of the cut files work by size: the short header keeps 30 of
    // its 42 bytes, and the last path record announces 8 bytes of values but carries a single
    // 4-byte float.
    Case cases[] = {
        {"short header", bvg::Writer().bytes(tk::header().data().left(30)), 4, "BVGHeader read error"},
        {"terminator inside a layer", h().layer(LayerKind::Normal, "A").end(), 4, "BVGTerminator read error"},
        {"layer header cut short", h().u8(1).bytes("AB"), 4, "BVGLayer read error"},
        {"nested layer terminator", h().layer(LayerKind::Normal, "A").layer(LayerKind::Normal, "B").endLayer(), 4,
         "BVGLayerTerminator read error"},
        {"layer terminator at top", h().endLayer(), 4, "BVGLayerTerminator read error"},
        {"path outside a layer", h().path(), 4, "BVGPathData read error"},
        {"text outside a layer", h().text(), 4, "BVGTextData read error"},
        {"image inside a layer",
         h().layer(LayerKind::Normal, "A").image(0, 0, 1, 1, bvg::encodePng(QImage(1, 1, QImage::Format_RGB32))), 4,
         "BVGImageData read error"},
        {"style outside a layer", h().style("fill:none"), 4, "BVGStyleValue read error"},
        {"path data without element", h().layer(LayerKind::Normal, "A").pathData('M', {0, 0}), 4,
         "BVGPathDataValue read error"},
        {"text data without element", h().layer(LayerKind::Normal, "A").textAt("x", 0, 0), 4,
         "BVGTextDataValue read error"},
        {"data terminator without element", h().layer(LayerKind::Normal, "A").endData(), 4,
         "BVGDataTerminator read error"},
        {"data terminator at top", h().layer(LayerKind::Normal, "A").path().endLayer().endData(), 4,
         "BVGDataTerminator read error"},
        {"record cut short", h().layer(LayerKind::Normal, "A").path().u8(101).u8('M').u32(8).f32(1), 4,
         "error : building model ABORT ( stream.fail() )"},
        {"no terminator", h(), 9998, "error : Unknown datum type"},
        {"stray byte 7", h().u8(7), 9998, "error : Unknown datum type"},
        {"datum type 255", h().u8(255), 9998, "error : Unknown datum type"},
    };
    for (Case& c : cases) {
        // Marking again before each build keeps the code left by the previous case from passing as
        // the result of this one.
        tk::markError();
        auto model = tk::build(c.file.data());
        EXPECT_FALSE(model) << c.what;
        EXPECT_EQ(tk::lastError(), c.code) << c.what;
        // Searching from position 0 makes this a test of the beginning only. The recorded text
        // goes on with the source name and line, which change whenever the builder is edited, so
        // comparing the whole text would tie the test to line numbers.
        EXPECT_EQ(lastText().rfind(c.message, 0), 0u) << c.what << ": " << lastText();
    }
}

// Each row gives a viewport size, a view box and whether the builder accepts them. Negative
// origins are fine, but both sizes must come out positive and finite after the 0 x 0 rule. NaN
// needs rows of its own because every ordered comparison with it is false, so a check like width
// <= 0 alone would let it through.
TEST(BvgBuilder, UnusableHeaderSizesAreRefused)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float vw, vh, x, y, w, h;
        bool ok;
    } cases[] = {
        {400, 300, 0, 0, 0, 0, true},        // 0 x 0 takes the viewport
        {400, 300, -10, -10, 40, 30, true},
        {0, 300, 0, 0, 40, 30, false},
        {400, 0, 0, 0, 0, 0, false},         // the rule gives a 400 x 0 box
        {400, 300, 0, 0, 40, 0, false},
        {400, 300, 0, 0, -40, 30, false},
        {nan, 300, 0, 0, 40, 30, false},
        {400, 300, 0, 0, inf, 30, false},
        {400, 300, nan, 0, 40, 30, false},
        {1e-30f, 1e30f, 0, 0, 3e38f, 1, false},   // the effective box overflows
    };
    for (const Case& c : cases) {
        bvg::Writer w;
        w.header(c.vw, c.vh, c.x, c.y, c.w, c.h).end();
        tk::markError();
        auto model = tk::build(w.data());
        EXPECT_EQ(bool(model), c.ok) << c.vw << " " << c.vh << " " << c.w << " " << c.h;
        if (!c.ok) {
            // A refused size gives the same code and message start as a header that is cut short.
            EXPECT_EQ(tk::lastError(), 4);
            EXPECT_EQ(lastText().rfind("BVGHeader read error", 0), 0u);
        }
    }
}

// A stream that has failed before the builder reads anything gets code 3, which keeps it apart
// from the code 4 of a header that cannot be read. The failbit is set by hand because opening an
// empty string stream does not set it.
TEST(BvgBuilder, FailedStreamBeforeReadingIsCode3)
{
    std::istringstream in("");
    in.setstate(std::ios::failbit);
    ZRBvgModelBuilder builder(in);
    tk::markError();
    EXPECT_EQ(builder.build(), nullptr);
    EXPECT_EQ(tk::lastError(), 3);
}
