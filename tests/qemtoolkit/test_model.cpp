// The illustration model: layers, run-time attributes, display lists, the
// effective view box, per-view attributes and layer regions.
#include "ToolkitTestSupport.h"
#include "bvg/ZRBvgDisplayData.h"
#include "bvg/ZRBvgOptionalModelAttribute.h"
#include "bvg/ZRBvgReaders.h"
#include "bvg/ZRBvgStyle.h"

#include <gtest/gtest.h>

#include <QPolygon>
#include <QRandomGenerator>

#include <cstdlib>
#include <cstring>
#include <sstream>

using bvg::LayerKind;

namespace {

// One layer of each kind that matters, each holding one path.
std::unique_ptr<ZRBvgModel> sample()
{
    // The layers are written one after another, but P lists C, so the built tree has only N and P
    // at the top. C becomes P's child 1, behind P's own path at 0, and tests that reach it through
    // layerAt depend on that order.
    auto w = tk::header();
    w.layer(LayerKind::Normal, "N").path().pathData('M', {0, 0}).endData().endLayer();
    w.layer(LayerKind::SelectablePath, "P", {"C"}).style("stroke:#000000").path().endData().endLayer();
    w.layer(LayerKind::ChildSelectablePath, "C").path().endData().endLayer();
    w.end();
    return tk::build(w.data());
}

// A leaf attribute holding a rectangle region for a view.
void giveRegion(IZRElement* leaf, ZRViewId view, int l, int t, int r, int b)
{
    // Neither object is deleted here: the region goes to the attribute and the attribute to the
    // leaf, which deletes the one it held before for the same view. Callers that replace a region
    // afterwards mark the layer again through SetFontWeight before they ask for its region.
    auto* attribute = new ZRBvgOptionalModelAttribute(view);
    auto* region = new ZRRegion;
    region->CreateRect(l, t, r, b);
    attribute->SetRegion(region);
    leaf->SetOptionalAttribute(view, attribute);
}

// Counts destructions in an int owned by the test, which therefore has to outlive every object
// that points to it.
struct Counting : IZROptionalAttributeByViewService {
    explicit Counting(int* deaths) : deaths(deaths) {}
    ~Counting() override { ++*deaths; }
    int* deaths;
};

} // namespace

TEST(BvgModel, SelectionAndHighlightFollowSelectability)
{
    auto model = sample();
    ASSERT_TRUE(model);
    ZRBvgLayer* normal = tk::layerAt(model.get(), 0);
    ZRBvgLayer* path = tk::layerAt(model.get(), 1);
    model->GetDisplayData();   // clears every changed mark
    EXPECT_EQ(path->IsChanged(), 0);

    // N is of the Normal kind, so both calls must be ignored without even setting the changed
    // mark.
    normal->Select();
    normal->Highlight();
    EXPECT_EQ(normal->IsSelected(), 0);
    EXPECT_EQ(normal->IsHighlighted(), 0);
    EXPECT_EQ(normal->IsChanged(), 0) << "nothing happens to a layer that is not selectable";

    path->Select();
    EXPECT_EQ(path->IsSelected(), 1);
    EXPECT_EQ(path->IsChanged(), 1);
    // The mark is cleared by hand between the steps so that each check shows the effect of the one
    // call before it.
    path->ClearChanged();
    path->Select();
    EXPECT_EQ(path->IsChanged(), 0) << "selecting again changes nothing";
    path->Unselect();
    EXPECT_EQ(path->IsSelected(), 0);
    EXPECT_EQ(path->IsChanged(), 1);
    path->ClearChanged();
    path->Unselect();
    EXPECT_EQ(path->IsChanged(), 0);
    path->Highlight();
    EXPECT_EQ(path->GetTempAttributes().highlighted, 1);
    // The layer was unselected above, so highlighting alone is enough to count as emphasis.
    EXPECT_EQ(path->GetTempAttributes().HasEmphasis(), 1);
    path->Unhighlight();
    EXPECT_EQ(path->IsHighlighted(), 0);
}

TEST(BvgModel, AttributeSettersMarkChangedAndOnlyTheWeightMarksRegions)
{
    auto model = sample();
    ZRBvgLayer* path = tk::layerAt(model.get(), 1);
    // The first member is the set flag and the second the value. With the flag at 0 the pair still
    // has to be stored whole, so a setter may not skip it or replace the value.
    ZRBvgAttributePair pair{0, 0x123456};
    using Setter = void (ZRBvgLayer::*)(const ZRBvgAttributePair*);
    // Each row pairs a setter with the field it must fill, both as pointers to members, so one
    // loop body covers all five. Only the font weight can change the extent of the text, hence the
    // single true in the region column.
    struct Case {
        const char* what;
        Setter set;
        const ZRBvgAttributePair ZRBvgTempAttributes::*field;
        bool region;
    } cases[] = {
        {"text colour", &ZRBvgLayer::SetTextColor, &ZRBvgTempAttributes::textColor, false},
        {"text background", &ZRBvgLayer::SetTextBackgroundColor, &ZRBvgTempAttributes::textBackgroundColor, false},
        {"font weight", &ZRBvgLayer::SetFontWeight, &ZRBvgTempAttributes::fontWeight, true},
        {"line colour", &ZRBvgLayer::SetLineColor, &ZRBvgTempAttributes::lineColor, false},
        {"fill colour", &ZRBvgLayer::SetFillColor, &ZRBvgTempAttributes::fillColor, false},
    };
    for (const Case& c : cases) {
        // GetDisplayData clears the changed mark and GetRegion the dirty mark of view 1. Both are
        // needed in each round: without the second, the mark set by the font weight would carry
        // over into the two colour cases after it.
        model->GetDisplayData();
        path->GetRegion(1);
        ASSERT_EQ(path->IsChanged(), 0);
        ASSERT_EQ(path->IsRegionDirty(1), 0);
        (path->*c.set)(&pair);
        EXPECT_EQ(path->IsChanged(), 1) << c.what;
        EXPECT_EQ(path->IsRegionDirty(1), c.region ? 1 : 0) << c.what;
        const ZRBvgAttributePair& stored = path->GetTempAttributes().*c.field;
        EXPECT_EQ(stored.set, 0) << c.what << ": a pair with set 0 is kept as given";
        EXPECT_EQ(stored.value, 0x123456u) << c.what;
    }
}

TEST(BvgModel, DisplayListOfTheWholeTree)
{
    auto w = tk::header();
    w.layer(LayerKind::Normal, "A").style("fill:none").path().pathData('M', {0, 0}).endData().endLayer().end();
    auto model = tk::build(w.data());
    ZRBvgLayer* a = tk::layerAt(model.get(), 0);
    IZRElement* path = a->GetChildren()[0];
    // Taken by reference, so the entries compared below are the path's own, while the model's list
    // is copied and stays as it was whatever later calls do.
    const ZRDisplayList& pathList = path->GetDisplayData();
    const ZRDisplayList list = model->GetDisplayData();
    // Two entries for the model's begin and attributes, three for the layer's begin, style and
    // attributes, then the path's own entries, then one end entry each for layer and model.
    ASSERT_EQ(list.size(), 2u + 3u + pathList.size() + 1u + 1u);
    EXPECT_EQ(list[0], model->GetBegin());
    EXPECT_TRUE(dynamic_cast<ZRBvgTempAttributesDisplayData*>(list[1]));
    EXPECT_EQ(list[2], a->GetBegin());
    EXPECT_EQ(list[3], a->GetStyle());
    EXPECT_TRUE(dynamic_cast<ZRBvgTempAttributesDisplayData*>(list[4]));
    // The layer's list holds the very same pointers as the path's list, not copies, starting at
    // index 5 behind the two model entries and the three of the layer.
    for (std::size_t i = 0; i < pathList.size(); ++i)
        EXPECT_EQ(list[5 + i], pathList[i]);
    EXPECT_EQ(list[list.size() - 2], a->GetEnd());
    EXPECT_EQ(list.back(), model->GetEnd());
    EXPECT_EQ(model->IsTreeUnchanged(), 1);

    // Unchanged: the same list comes back without assembling it.
    const ZRDisplayList* first = &model->GetDisplayData();
    EXPECT_EQ(first, &model->GetDisplayData());
}

TEST(BvgModel, AChangeDeepInTheTreeReassemblesTheModelList)
{
    auto model = sample();
    model->GetDisplayData();
    // The first layerAt gives P and the second its child 1, so C sits two levels below the model.
    ZRBvgLayer* child = tk::layerAt(tk::layerAt(model.get(), 1), 1);
    ASSERT_EQ(child->GetId(), "C");
    EXPECT_EQ(model->IsTreeUnchanged(), 1);
    child->Highlight();
    // The model itself was not touched; the question has to be answered from the whole tree. The
    // next GetDisplayData reassembles the list and clears the mark down at C too.
    EXPECT_EQ(model->IsTreeUnchanged(), 0);
    model->GetDisplayData();
    EXPECT_EQ(child->IsChanged(), 0);
    EXPECT_EQ(model->IsTreeUnchanged(), 1);
}

TEST(BvgModel, FindLayersInPreOrder)
{
    auto w = tk::header();
    w.layer(LayerKind::Normal, "T").endLayer();
    w.layer(LayerKind::Normal, "X").endLayer();
    w.layer(LayerKind::Normal, "X").endLayer();   // a second top-level X
    w.end();
    auto model = tk::build(w.data());
    // Nest a third X three levels down below the first X by hand.
    ZRBvgLayer* first = tk::layerAt(model.get(), 1);
    ZRBvgLayer* deep = first;
    // Each new layer is added to the one before and then becomes the parent of the next, so deep
    // ends up as the innermost X, below L1 and L2.
    for (const char* id : {"L1", "L2", "X"}) {
        ZRBVGLayerHeader h(1);
        std::memcpy(h.layer_id, id, std::strlen(id));
        auto* layer = new ZRBvgNormalLayer(h.CopyContent());
        deep->AddChild(layer);
        deep = layer;
    }
    // With 0 as the second argument only the model's direct children are compared, so the nested X
    // is left out.
    std::vector<IZRLayer*> direct = model->FindLayers("X", 0);
    ASSERT_EQ(direct.size(), 2u);
    EXPECT_EQ(direct[0], static_cast<IZRLayer*>(first));
    std::vector<IZRLayer*> all = model->FindLayers("X", 1);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], static_cast<IZRLayer*>(first));
    EXPECT_EQ(all[1], static_cast<IZRLayer*>(deep)) << "after the direct child that contains it";
    EXPECT_EQ(all[2], direct[1]);
    // Ids are compared with regard to case.
    EXPECT_TRUE(model->FindLayers("x", 1).empty());
}

TEST(BvgModel, EffectiveViewBox)
{
    // In these rows the corner stays, the longer side of the box is kept (the width if both are
    // equal) and the other side follows from the viewport's proportions. For 400 x 300, a box of
    // 800 x 800 gives a height of 800 * 300 / 400 = 600, and a box of 300 x 900 gives a width of
    // 900 * 400 / 300 = 1200. The other side may therefore shrink or grow.
    struct Case {
        float vw, vh;
        BVGViewBox box, expected;
    } cases[] = {
        {400, 300, {0, 0, 800, 600}, {0, 0, 800, 600}},
        {400, 300, {10, 20, 800, 800}, {10, 20, 800, 600}},
        {400, 300, {0, 0, 300, 900}, {0, 0, 1200, 900}},
        {200, 100, {0, 0, 100, 100}, {0, 0, 100, 50}},
        {100, 100, {10, 20, 300, 100}, {10, 20, 300, 300}},
        {300, 150, {5, 5, 60, 30}, {5, 5, 60, 30}},
    };
    for (const Case& c : cases) {
        ZRBvgModel model(BVGViewport{c.vw, c.vh}, c.box);
        const BVGViewBox* e = model.GetEffectiveViewBox();
        EXPECT_FLOAT_EQ(e->min_x, c.expected.min_x);
        EXPECT_FLOAT_EQ(e->min_y, c.expected.min_y);
        EXPECT_FLOAT_EQ(e->width, c.expected.width) << c.vw << "x" << c.vh;
        EXPECT_FLOAT_EQ(e->height, c.expected.height) << c.vw << "x" << c.vh;
        // The same pointer has to come back, so callers may hold on to it while the model lives.
        EXPECT_EQ(model.GetEffectiveViewBox(), e) << "computed once";
    }
}

TEST(BvgModel, PerViewAttributes)
{
    // Declared before leaf and so destroyed after it: an attribute still held when leaf goes away
    // can count its own end in a variable that exists.
    int deaths = 0;
    ZRBvgPath leaf;
    leaf.SetOptionalAttribute(1, new Counting(&deaths));
    leaf.SetOptionalAttribute(1, new Counting(&deaths));
    EXPECT_EQ(deaths, 1) << "the replaced attribute is deleted";
    leaf.SetOptionalAttribute(2, new Counting(&deaths));
    EXPECT_NE(leaf.GetOptionalAttribute(1), nullptr);
    EXPECT_NE(leaf.GetOptionalAttribute(2), nullptr);
    EXPECT_EQ(leaf.GetOptionalAttribute(3), nullptr);
    // Removing an attribute that was never set does nothing; views 1 and 2 are both still listed.
    leaf.RemoveOptionalAttribute(3);
    EXPECT_EQ(leaf.GetAttributeViews().size(), 2u);
    leaf.RemoveOptionalAttribute(2);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(leaf.GetOptionalAttribute(2), nullptr);
    EXPECT_NE(ZRNewViewId(), ZRNewViewId()) << "view ids are never reused";
}

TEST(BvgModel, LayerRegionsAreTheUnionOfTheirLeaves)
{
    auto w = tk::header();
    w.layer(LayerKind::SelectablePath, "A", {"B"}).path().endData().path().endData().endLayer();
    w.layer(LayerKind::ChildSelectablePath, "B").path().endData().endLayer();
    w.layer(LayerKind::SelectablePath, "E").endLayer();
    w.end();
    auto model = tk::build(w.data());
    ZRBvgLayer* a = tk::layerAt(model.get(), 0);
    // Index 2, because A's two paths come first and the nested layer is added behind them.
    ZRBvgLayer* b = tk::layerAt(a, 2);
    const ZRViewId viewA = ZRNewViewId(), viewB = ZRNewViewId();
    // The three leaves lie apart on purpose: x 0 to 10, x 20 to 30, and B's at y 40 to 45. The
    // union then has a gap that a mere bounding box, 0,0 to 30,45, would fill.
    giveRegion(a->GetChildren()[0], viewA, 0, 0, 10, 10);
    giveRegion(a->GetChildren()[1], viewA, 20, 0, 30, 10);
    giveRegion(b->GetChildren()[0], viewA, 0, 40, 5, 45);

    ZRRegion* region = a->GetRegion(viewA);
    EXPECT_EQ(region->ContainsRect({2, 2, 4, 4}), 1);
    EXPECT_EQ(region->ContainsRect({22, 2, 24, 4}), 1);
    EXPECT_EQ(region->ContainsRect({12, 2, 18, 4}), 0) << "nothing between the two";
    EXPECT_EQ(region->ContainsRect({1, 41, 2, 42}), 1) << "the nested layer counts inside";
    ZRRect box;
    region->GetBox(box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 30);
    EXPECT_EQ(box.bottom, 45);
    // The same object is returned as long as nothing is marked dirty, so the pointer stays usable
    // until the next change.
    EXPECT_EQ(a->GetRegion(viewA), region) << "stored while nothing is dirty";
    EXPECT_EQ(model->IsRegionDirty(viewA), 1) << "layer E was never computed";
    // Asking the model computes the layers not yet visited, here E, and only then is its own mark
    // clear.
    model->GetRegion(viewA);
    EXPECT_EQ(model->IsRegionDirty(viewA), 0);
    EXPECT_EQ(model->IsRegionDirty(viewB), 1) << "every view keeps its own mark";
    ZRRect empty;
    tk::layerAt(model.get(), 1)->GetRegion(viewA)->GetBox(empty);
    EXPECT_EQ(empty.right, 0) << "a layer without children has an empty region";

    // The weight marks the regions again: a new region, with a new leaf in it.
    giveRegion(a->GetChildren()[1], viewA, 50, 50, 60, 60);
    // The weight is set on the nested layer, yet A turns dirty: the mark travels up, since A's
    // region contains B's. That also makes A pick up the leaf region replaced above, in place of
    // the old one at x 20 to 30.
    b->SetFontWeight(nullptr);
    EXPECT_EQ(a->IsRegionDirty(viewA), 1);
    ZRRegion* again = a->GetRegion(viewA);
    EXPECT_EQ(again->ContainsRect({55, 55, 56, 56}), 1);
    EXPECT_EQ(again->ContainsRect({22, 2, 24, 4}), 0);

    // A leaf that was only laid out in view A adds nothing in view B, and
    // building B's regions leaves A's as they are.
    ZRRect inB;
    // Besides giving an empty region, this call stores an attribute for view B on A, which the
    // last check of the test finds again.
    a->GetRegion(viewB)->GetBox(inB);
    EXPECT_EQ(inB.right, 0);
    EXPECT_EQ(a->GetRegion(viewA), again);

    // A weight set on the outer layer marks the nested one too (its texts
    // change size), in every view.
    a->SetFontWeight(nullptr);
    EXPECT_EQ(b->IsRegionDirty(viewA), 1);
    EXPECT_EQ(b->IsRegionDirty(viewB), 1);

    // The attributes of a view go with it.
    ZRRemoveViewAttributes(model.get(), viewA);
    EXPECT_EQ(a->GetOptionalAttribute(viewA), nullptr);
    EXPECT_EQ(a->GetChildren()[0]->GetOptionalAttribute(viewA), nullptr);
    EXPECT_EQ(b->GetChildren()[0]->GetOptionalAttribute(viewA), nullptr);
    // Removal starts at the model and reaches layers and leaves at every depth, but touches the
    // given view only; the attribute made for view B is still there.
    EXPECT_NE(a->GetOptionalAttribute(viewB), nullptr);
}

TEST(BvgModel, ChangedRegionCoversTheLeavesOfChangedLayers)
{
    auto w = tk::header();
    w.layer(LayerKind::SelectablePath, "A").path().endData().endLayer();
    w.layer(LayerKind::SelectablePath, "B").path().endData().endLayer();
    w.end();
    auto model = tk::build(w.data());
    ZRBvgLayer* a = tk::layerAt(model.get(), 0);
    ZRBvgLayer* b = tk::layerAt(model.get(), 1);
    const ZRViewId view = ZRNewViewId();
    giveRegion(a->GetChildren()[0], view, 0, 0, 10, 10);
    giveRegion(b->GetChildren()[0], view, 100, 100, 110, 110);

    // Clears the changed marks, so that the region asked for next has nothing to cover and comes
    // back empty rather than null.
    model->GetDisplayData();
    // The caller owns the region returned, hence the unique_ptr.
    std::unique_ptr<ZRRegion> none(model->CreateChangedRegion(view));
    EXPECT_TRUE(none->GetHandle().isEmpty());

    b->Select();
    std::unique_ptr<ZRRegion> changed(model->CreateChangedRegion(view));
    ZRRect box;
    changed->GetBox(box);
    EXPECT_EQ(box.left, 100);
    EXPECT_EQ(box.right, 110);
    // A was not changed, so its leaf at 0,0 to 10,10 must not be in the result although it has a
    // region for this view.
    EXPECT_EQ(changed->ContainsRect({1, 1, 2, 2}), 0);
    EXPECT_EQ(b->IsChanged(), 1) << "asking for the changed region clears nothing";
}

TEST(BvgModel, BoundingBoxesOfAttributes)
{
    ZRBvgOptionalModelAttribute none(5);
    // Filled with other values first, to show that the box is overwritten with zeros when the
    // attribute has no region.
    ZRRect r{1, 2, 3, 4};
    none.GetBoundingBox(r);
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.bottom, 0);

    ZRBvgOptionalModelAttribute attribute(5);
    auto* region = new ZRRegion;
    region->CreateRect(100, 100, 120, 110);
    attribute.SetRegion(region);
    attribute.GetBoundingBox(r);
    // The box is larger than the region by 3 on the left and top and by 4 on the right and bottom:
    // 100 becomes 97, 120 becomes 124 and 110 becomes 114.
    EXPECT_EQ(r.left, 97);
    EXPECT_EQ(r.top, 97);
    EXPECT_EQ(r.right, 124);
    EXPECT_EQ(r.bottom, 114);

    ZRBvgOptionalModelAttribute collect(5);
    auto* first = new ZRRegion;
    first->CreateRect(0, 0, 1, 1);
    // With no region held yet there is nothing to unite with, so the attribute keeps this very
    // object. The caller must not delete it, nor use second after it is passed with deleteOther
    // set.
    collect.AddRegion(first, 1);
    EXPECT_EQ(collect.GetRegion(), first) << "taken over even when deleteOther is set";
    auto* second = new ZRRegion;
    second->CreateRect(10, 10, 20, 20);
    collect.AddRegion(second, 1);
    EXPECT_EQ(collect.GetRegion()->ContainsRect({15, 15, 16, 16}), 1);
}

TEST(BvgModel, DestroyingTheTreeDeletesEveryEntryOnce)
{
    // Entries of leaves also sit in their layer's assembled list; a double
    // delete would show under the sanitizers and as a crash here.
    auto model = sample();
    // Assembles the model's list and then the layer's, so the same entry pointers sit in several
    // lists at once when the tree goes. Only one holder of each entry may delete it.
    model->GetDisplayData();
    tk::layerAt(model.get(), 0)->GetDisplayData();
    model.reset();
    SUCCEED();
}

TEST(BvgModel, PathDumpListsItsRecords)
{
    auto w = tk::header();
    w.layer(LayerKind::Normal, "A").path().style("fill:none").pathData('M', {1, 2}).pathData('Z').endData();
    w.endLayer().end();
    auto model = tk::build(w.data());
    std::ostringstream out;
    tk::layerAt(model.get(), 0)->GetChildren()[0]->Dump(out);
    const std::string text = out.str();
    // rfind with position 0 can only match at the start, so this is a prefix test: the M record
    // follows the class line directly, with no entry for the style in between.
    EXPECT_EQ(text.rfind("class name : ZRBvgPath \n  class name : ZRBvgPathDisplayData\n    command    : M\n", 0), 0u)
        << text;
    EXPECT_NE(text.find("    command    : Z\n    coordcount : 0\n"), std::string::npos);
    EXPECT_EQ(tk::layerAt(model.get(), 0)->GetChildren()[0]->IsLayer(), 0);
}

// A polygon's region holds the pixels QRegion's own polygon fill gives, for
// outlines of every kind: random ones that cross themselves, runs of
// repeated points and horizontal edges, parts joined to the first point as
// a path's subpaths are (a part drawn the other way round is a hole, one
// drawn the same way is not), and a tall slanted outline.
TEST(PolygonRegion, SamePixelsAsTheWindingFill)
{
    std::vector<QPolygon> polygons;
    // A fixed seed, so that a polygon number in a failure message can be looked up again by
    // another run of the same build.
    QRandomGenerator random(52);
    for (int t = 0; t < 300; ++t) {
        QPolygon p;
        // From 3 to 42 points over a span of 2 to 601. The small spans crowd many points onto few
        // pixels, and the shifts by span / 2 and span / 3 bring in negative coordinates.
        const int points = 3 + int(random.bounded(40)), span = 2 + int(random.bounded(600));
        for (int i = 0; i < points; ++i)
            p << QPoint(int(random.bounded(span)) - span / 2, int(random.bounded(span)) - span / 3);
        polygons.push_back(p);
    }
    for (int t = 0; t < 100; ++t) {
        QPolygon p;
        for (int i = 0, points = 3 + int(random.bounded(20)); i < points; ++i) {
            // Only the six values 0, 10 and so on to 50 occur on each axis, so points often share
            // a row or coincide. About one point in three is also added twice in a row, giving an
            // edge of no length.
            const QPoint q(int(random.bounded(6)) * 10, int(random.bounded(6)) * 10);
            p << q;
            if (random.bounded(3) == 0)
                p << q;
        }
        polygons.push_back(p);
    }
    // Every part is closed and the line returns to the very first point before it goes to the next
    // part. Each connecting edge is thus run once in either direction, and the two cancel out in
    // the winding count.
    const auto joined = [](const std::vector<QPolygon>& parts) {
        QPolygon all;
        for (const QPolygon& part : parts) {
            if (!all.isEmpty())
                all << all.first();
            all << part << part.first();
        }
        return all << all.first();
    };
    const QPolygon outer({QPoint(0, 0), QPoint(100, 0), QPoint(100, 100), QPoint(0, 100)});
    // Runs the opposite way to outer, so the winding count inside it is 1 - 1 = 0 and it becomes a
    // hole. Reversed through rbegin and rend it counts 2 and the square is filled.
    const QPolygon inner({QPoint(30, 30), QPoint(30, 70), QPoint(70, 70), QPoint(70, 30)});
    polygons.push_back(joined({outer, inner}));
    polygons.push_back(joined({outer, QPolygon(inner.rbegin(), inner.rend())}));
    polygons.push_back(joined({outer, inner.translated(200, 10), QPolygon({QPoint(5, 5), QPoint(300, 50), QPoint(5, 90)})}));
    polygons.push_back(QPolygon({QPoint(0, 0), QPoint(700, 700), QPoint(0, 1400), QPoint(-700, 700)}));
    // Two points enclose no area and the empty polygon has no edges at all; both must give what
    // QRegion gives for them.
    polygons.push_back(QPolygon({QPoint(0, 0), QPoint(10, 10)}));
    polygons.push_back(QPolygon());

    for (std::size_t i = 0; i < polygons.size(); ++i) {
        const QRegion ours = ZRPolygonRegion(polygons[i]), qt(polygons[i], Qt::WindingFill);
        // The exclusive or is empty only if both regions hold exactly the same pixels, however
        // each divides them into rectangles.
        EXPECT_TRUE(ours.xored(qt).isEmpty()) << "polygon " << i << " of " << polygons[i].size() << " points";
        EXPECT_EQ(ours.boundingRect(), qt.boundingRect()) << "polygon " << i;
    }
}

// An outline of more edge crossings than are laid out one by one (here a
// diamond 300,000 rows high, far beyond what QRegion's own fill could make
// in a reasonable time) is laid out at a coarser scale: the points well
// inside are in it, those well outside are not, and its rectangles stay few.
// So is one of more edges than that budget, running between the ends of
// the coordinate range: it ends, within its bounds.
TEST(PolygonRegion, VeryTallOutlinesAreLaidOutCoarser)
{
    // The diamond is 2 * h = 300,000 rows high with two edges in nearly every row, which makes
    // about 600,000 crossings.
    const int h = 150000;
    const QPolygon diamond({QPoint(0, 0), QPoint(h, h), QPoint(0, 2 * h), QPoint(-h, h)});
    const QRegion region = ZRPolygonRegion(diamond);
    // 1 << 18 is 262,144, fewer than the diamond's rows, so an outline laid out with one rectangle
    // for each row would fail here.
    EXPECT_LE(region.rectCount(), 1 << 18);
    for (int y = -1000; y <= 2 * h + 1000; y += 14983) {
        for (int x = -h - 1000; x <= h + 1000; x += 15013) {
            // The distance from the centre (0, h), measured along the axes, equals h exactly on
            // the outline. Points within 16 of it are not checked, because the coarser scale may
            // move the edge by some pixels.
            const int d = std::abs(x) + std::abs(y - h);
            if (d < h - 16) {
                EXPECT_TRUE(region.contains(QPoint(x, y))) << x << "," << y;
            } else if (d > h + 16) {
                EXPECT_FALSE(region.contains(QPoint(x, y))) << x << "," << y;
            }
        }
    }

    QPolygon zigzag;
    // 1 << 29 is 536,870,912, and twice that still fits an int, as the rectangle in the last check
    // needs.
    const int far = 1 << 29;
    for (int i = 0; i < (1 << 18) + 100; ++i)
        zigzag << QPoint(i - 1000, i % 2 ? far : -far);
    const QRegion zigzagRegion = ZRPolygonRegion(zigzag);
    // Only the bounds are checked: what matters is that the call returns and that scaling back
    // does not push the region beyond the outline's range.
    EXPECT_TRUE(QRect(-far, -far, 2 * far, 2 * far).contains(zigzagRegion.boundingRect()));
}

TEST(BvgModel, RegionOperations)
{
    // No region has been created in it, which is not the same as an empty one: GetBox reports an
    // error and still overwrites the box with zeros.
    ZRRegion none;
    ZRRect box{1, 2, 3, 4};
    EXPECT_EQ(none.GetBox(box), ZR_RGN_ERROR);
    EXPECT_EQ(box.right, 0);
    EXPECT_EQ(none.ContainsRect({0, 0, 5, 5}), 0);

    ZRRegion r;
    r.CreateRect(10, 10, 20, 20);
    EXPECT_EQ(r.GetBox(box), ZR_RGN_SIMPLEREGION);
    // The region covers the pixels 10 to 19 on each axis, so sharing the single pixel 19,19 is
    // enough to count. The name suggests containment, but the test is whether the two overlap.
    EXPECT_EQ(r.ContainsRect({19, 19, 25, 25}), 1);
    EXPECT_EQ(r.ContainsRect({20, 10, 25, 15}), 0) << "the right edge lies outside";
    EXPECT_EQ(r.ContainsRect({5, 20, 15, 25}), 0) << "and so does the bottom edge";
    EXPECT_EQ(r.ContainsRect({12, 12, 12, 14}), 0) << "an empty rectangle meets nothing";
    // The corners are swapped to 15,15 and 25,25 before the test; taken as given, the width would
    // be negative and nothing would be met.
    EXPECT_EQ(r.ContainsRect({25, 25, 15, 15}), 1) << "rectangles are ordered first";
    EXPECT_EQ(r.ContainsPoint(10, 10), 1);
    EXPECT_EQ(r.ContainsPoint(19, 19), 1);
    EXPECT_EQ(r.ContainsPoint(20, 15), 0);

    // Unions of many parts: tests and box before the whole region is made,
    // the same answers after.
    ZRRegion many;
    many.CreateEmpty();
    QRegion expected;
    for (int i = 0; i < 200; ++i) {
        // Parts of 5 x 5 every ten columns, in rows that repeat from 0 to 60. The last, i = 199,
        // is at x = 1990 and y = (199 % 7) * 10 = 30, which gives the right edge of 1995; the
        // lowest row gives the bottom edge of 60 + 5 = 65.
        QRect part(i * 10, (i % 7) * 10, 5, 5);
        many.Combine(QRegion(part), ZR_RGN_OR);
        expected |= part;
    }
    EXPECT_EQ(many.ContainsRect({1990, 30, 1991, 31}), 1);
    EXPECT_EQ(many.ContainsRect({5, 0, 10, 100}), 0) << "between the parts";
    many.GetBox(box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 1995);
    EXPECT_EQ(box.bottom, 65);
    // Asking for the handle makes the whole region, so the check after it runs the earlier
    // question against that form.
    EXPECT_EQ(many.GetHandle(), expected);
    EXPECT_EQ(many.ContainsRect({1990, 30, 1991, 31}), 1);

    // Difference after a union.
    many.Combine(QRegion(0, 0, 100, 100), ZR_RGN_DIFF);
    // The square taken away ends before x = 100, so the parts 0 to 9 are gone while part 10, at x
    // = 100 and y = 30, is left whole.
    EXPECT_EQ(many.ContainsRect({0, 0, 5, 5}), 0);
    EXPECT_EQ(many.ContainsRect({100, 30, 105, 35}), 1);
    EXPECT_EQ(many.Delete(), 1);
    // A second Delete has nothing to remove and returns 0; the region then answers 0 even for the
    // part that was still there.
    EXPECT_EQ(many.Delete(), 0);
    EXPECT_EQ(many.ContainsRect({100, 30, 105, 35}), 0);
}

// Parts of many rectangles (ellipses, slanted polygons, their holes), each
// changed by its giver after it was united in and the list of parts grown
// past its storage: the rectangle test answers as the whole region, before
// and after the whole is made.
TEST(BvgModel, RegionOfManyShapedPartsAnswersAsTheWhole)
{
    QRandomGenerator random(91);
    for (int round = 0; round < 6; ++round) {
        ZRRegion region;
        region.CreateEmpty();
        QRegion whole;
        // From 1 part in the first round to 36 in the last, so both a single part and a list that
        // has to grow are covered.
        const int parts = 1 + round * 7;
        for (int i = 0; i < parts; ++i) {
            const int x = random.bounded(300), y = random.bounded(200);
            QRegion part;
            switch (random.bounded(3)) {
            case 0: part = QRegion(x, y, 4 + random.bounded(40), 4 + random.bounded(30), QRegion::Ellipse); break;
            case 1:
                part = QRegion(QPolygon({QPoint(x, y), QPoint(x + 5 + random.bounded(60), y + random.bounded(9)),
                                         QPoint(x + random.bounded(20), y + 5 + random.bounded(50))}));
                break;
            default: part = QRegion(x, y, 30, 30).subtracted(QRegion(x + 10, y + 10, 10, 10)); break;
            }
            // The region has to keep the part as it is at this moment. The change to part just
            // below would show up as wrong answers if the region still referred to the giver's
            // object.
            region.Combine(part, ZR_RGN_OR);
            whole |= part;
            part = part.translated(7, 7).united(QRegion(0, 0, 400, 300));   // the giver's copy only
        }
        // Makes sure that the shapes really break up into several rectangles; with plain
        // rectangles the test would prove much less.
        ASSERT_GT(whole.rectCount(), parts);
        for (int pass = 0; pass < 2; ++pass) {
            for (int k = 0; k < 400; ++k) {
                // The range reaches beyond the shapes on the near sides, so that some probes meet
                // nothing at all.
                const int x = random.bounded(-10, 360), y = random.bounded(-10, 260);
                // Every fourth probe is up to 12 pixels wide and high and can touch several parts,
                // while the rest are 1 or 2 pixels and find errors along slanted edges and inside
                // holes.
                const int w = 1 + random.bounded(k % 4 == 0 ? 12 : 2), h = 1 + random.bounded(k % 4 == 0 ? 12 : 2);
                ASSERT_EQ(region.ContainsRect({x, y, x + w, y + h}), whole.intersects(QRect(x, y, w, h)) ? 1 : 0)
                    << "round " << round << " pass " << pass << " at " << x << "," << y << " " << w << "x" << h;
            }
            ASSERT_EQ(region.GetHandle(), whole);   // the second pass tests the whole region
        }
    }
}
