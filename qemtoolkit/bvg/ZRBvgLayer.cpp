/*
 * Builds and maintains the layer tree of an illustration, with the model as its root. A layer
 * strings its own marker, style and attribute entries and its children's lists into one display
 * list, and merges the leaves' regions into one hit region per view. Setters change the run-time
 * attributes and raise a changed mark that assembling the list clears again; a change of font
 * weight also marks regions dirty. The model reuses its list while no layer below is marked, finds
 * parents by child id and tells watchers about geometry changes.
 */
#include "ZRBvgLayer.h"

#include "../framework/ZRRegion.h"
#include "../framework/ZRToolkit.h"
#include "../qemtoolkit.h"
#include "ZRBvgOptionalModelAttribute.h"
#include "ZRBvgReaders.h"
#include "ZRBvgStyle.h"

#include <algorithm>
#include <unordered_map>

ZR_DEFINE_CLASS_ID(ZRBvgTempAttributesDisplayData)
ZR_DEFINE_CLASS_ID(ZRBvgNormalLayer)
ZR_DEFINE_CLASS_ID(ZRBvgLayerWithSelectableText)
ZR_DEFINE_CLASS_ID(ZRBvgLayerWithSelectablePath)
ZR_DEFINE_CLASS_ID(ZRBvgNormalChildLayer)
ZR_DEFINE_CLASS_ID(ZRBvgChildLayerWithSelectablePath)
ZR_DEFINE_CLASS_ID(ZRBvgModel)

IZRSelectable::~IZRSelectable() = default;

void ZRBvgTempAttributes::Clear()
{
    selected = 0;
    highlighted = 0;
    textColor.set = 0;
    textBackgroundColor.set = 0;
    fontWeight.set = 0;
    lineColor.set = 0;
    fillColor.set = 0;
}

// ---------------------------------------------------------------- ZRBvgLayer

ZRBvgLayer::ZRBvgLayer(_bvg_layer_header* header) : m_header(header)
{
    // The element base starts with 0, the value for a leaf. Setting 1 keeps the base destructor
    // from deleting entries the list only refers to.
    m_layerFlag = 1;
    if (m_header)
        m_id = ZRFixedText(m_header->layer_id, sizeof m_header->layer_id);
    CreateStandardDisplayData();
}

ZRBvgLayer::ZRBvgLayer()
{
    m_layerFlag = 1;
    CreateStandardDisplayData();
}

ZRBvgLayer::~ZRBvgLayer()
{
    // Children delete the entries they own, which leaves this layer's assembled list dangling
    // until it is cleared; nothing may walk it in between.
    for (IZRElement* child : m_children)
        delete child;
    m_children.clear();
    // The assembled list only refers to entries owned elsewhere.
    m_displayData.clear();
    delete m_style;
    delete m_tempAttributes;
    delete m_end;
    delete m_begin;
    ZRDeleteLayerHeader(m_header);
}

void ZRBvgLayer::CreateStandardDisplayData()
{
    // Made in both constructors, so other methods use these three entries without a null check;
    // only the style is optional.
    m_begin = new ZRBvgBeginDisplayData(this);
    m_end = new ZRBvgEndDisplayData(this);
    m_tempAttributes = new ZRBvgTempAttributesDisplayData;
    m_tempAttributes->Clear();
}

// Rebuilds the list from pointers, copying no entry. With a style and one leaf holding two entries
// the result has six: begin, style, attributes, the two, end.
void ZRBvgLayer::AssembleDisplayData()
{
    m_displayData.clear();
    m_displayData.push_back(m_begin);
    if (m_style)
        m_displayData.push_back(m_style);
    m_displayData.push_back(m_tempAttributes);
    for (IZRElement* child : m_children) {
        // For a child layer this call assembles its list in turn and clears its changed mark, so
        // one assembly at the root resets the whole tree.
        const ZRDisplayList& list = child->GetDisplayData();
        m_displayData.insert(m_displayData.end(), list.begin(), list.end());
    }
    m_displayData.push_back(m_end);
    ClearChanged();
}

const ZRDisplayList& ZRBvgLayer::GetDisplayData()
{
    AssembleDisplayData();
    return m_displayData;
}

std::vector<IZRLayer*> ZRBvgLayer::FindLayers(const std::string& id, int recursive)
{
    std::vector<IZRLayer*> found;
    for (IZRElement* child : m_children) {
        if (!child->IsLayer())
            continue;
        // IZRLayer derives virtually from IZRElement, which rules out a static_cast downwards.
        auto* layer = dynamic_cast<IZRLayer*>(child);
        if (!layer)
            continue;
        if (layer->GetId() == id)
            found.push_back(layer);
        if (recursive) {
            std::vector<IZRLayer*> below = layer->FindLayers(id, 1);
            found.insert(found.end(), below.begin(), below.end());
        }
    }
    return found;
}

int ZRBvgLayer::CanAddChild(ZRBvgElement*) { return 1; }

int ZRBvgLayer::IsTreeUnchanged() const
{
    if (m_changed)
        return 0;
    // A change marks just the layer it is made on, not those above, so the whole subtree has to be
    // asked.
    for (IZRElement* child : m_children) {
        ZRBvgLayer* layer = child->AsBvgLayer();
        if (layer && !layer->IsTreeUnchanged())
            return 0;
    }
    return 1;
}

int ZRBvgLayer::AddChild(ZRBvgElement* child)
{
    // A refused child still belongs to the caller; once in the list it is deleted with this layer.
    if (!child || !CanAddChild(child)) {
        ZRRecordError(ZR_ERR_BVG_READ, "bvg/ZRBvgLayer", __LINE__);
        return -1;
    }
    m_children.push_back(child);
    child->SetParent(this);
    return 0;
}

void ZRBvgLayer::SetStyle(ZRBvgStyleDisplayData* style)
{
    // Setting the style already held must not delete it. Null drops the current style.
    if (style != m_style)
        delete m_style;
    m_style = style;
}

namespace {

// Marks the regions of a layer and of the layers below it for computing
// again in every view: a new font weight changes the texts of the subtree.
void markRegionsDirty(ZRBvgLayer* layer)
{
    for (ZRViewId view : layer->GetAttributeViews()) {
        if (ZRBvgOptionalModelAttribute* a = ZRViewAttribute(layer, view))
            a->SetRegionDirty(1);
    }
    for (IZRElement* child : layer->GetChildren()) {
        if (ZRBvgLayer* below = child->AsBvgLayer())
            markRegionsDirty(below);
    }
}

} // namespace

void ZRBvgLayer::SetChanged(int regionToo)
{
    m_changed = 1;
    if (!regionToo)
        return;
    // The model tells its watchers before any region is marked dirty, so they can still use the
    // regions as laid out. A tree without a model just gets the marks.
    if (ZRBvgModel* model = ZRModelOf(this))
        model->GeometryChanging(*this);
    markRegionsDirty(this);
}

int ZRBvgLayer::IsSelected() const { return m_tempAttributes->IsSelected(); }

void ZRBvgLayer::Select()
{
    // Selecting again returns early, so the changed mark is not raised and the model can keep its
    // assembled list.
    if (!IsSelectable() || IsSelected())
        return;
    m_tempAttributes->selected = 1;
    SetChanged(0);
}

void ZRBvgLayer::Unselect()
{
    if (!IsSelected())
        return;
    m_tempAttributes->selected = 0;
    SetChanged(0);
}

int ZRBvgLayer::IsHighlighted() const { return m_tempAttributes->IsHighlighted(); }

void ZRBvgLayer::Highlight()
{
    if (!IsSelectable() || IsHighlighted())
        return;
    m_tempAttributes->highlighted = 1;
    SetChanged(0);
}

void ZRBvgLayer::Unhighlight()
{
    if (!IsHighlighted())
        return;
    m_tempAttributes->highlighted = 0;
    SetChanged(0);
}

void ZRBvgLayer::SetTextColor(const ZRBvgAttributePair* pair)
{
    // A null pair leaves the colour as it is but still marks the layer changed. A pair whose set
    // is 0 takes the override off.
    if (pair)
        m_tempAttributes->textColor = *pair;
    SetChanged(0);
}

void ZRBvgLayer::SetTextBackgroundColor(const ZRBvgAttributePair* pair)
{
    if (pair)
        m_tempAttributes->textBackgroundColor = *pair;
    SetChanged(0);
}

void ZRBvgLayer::SetFontWeight(const ZRBvgAttributePair* pair)
{
    if (pair)
        m_tempAttributes->fontWeight = *pair;
    // The weight changes the extent of texts, and so the layer's geometry.
    SetChanged(1);
}

void ZRBvgLayer::SetLineColor(const ZRBvgAttributePair* pair)
{
    if (pair)
        m_tempAttributes->lineColor = *pair;
    SetChanged(0);
}

void ZRBvgLayer::SetFillColor(const ZRBvgAttributePair* pair)
{
    if (pair)
        m_tempAttributes->fillColor = *pair;
    SetChanged(0);
}

const ZRBvgTempAttributes& ZRBvgLayer::GetTempAttributes() const { return *m_tempAttributes; }

int ZRBvgLayer::ListsChildId(const std::string& id) const
{
    // The model has no header and therefore lists no ids.
    if (!m_header)
        return 0;
    std::uint32_t count = ZRLayerHeaderIdCount(*m_header);
    for (std::uint32_t i = 0; i < count; ++i)
        if (ZRFixedText(m_header->p_layer_id[i], kBvgIdSize) == id)
            return 1;
    return 0;
}

std::vector<std::string> ZRBvgLayer::GetChildIds() const
{
    std::vector<std::string> ids;
    if (!m_header)
        return ids;
    std::uint32_t count = ZRLayerHeaderIdCount(*m_header);
    for (std::uint32_t i = 0; i < count; ++i)
        ids.push_back(ZRFixedText(m_header->p_layer_id[i], kBvgIdSize));
    return ids;
}

int ZRBvgLayer::IsRegionDirty(ZRViewId view) const
{
    // A missing attribute or region counts as dirty, so the first request in a view computes it.
    ZRBvgOptionalModelAttribute* own = ZRViewAttribute(this, view);
    if (!own || !own->GetRegion() || own->IsRegionDirty())
        return 1;
    // The region is a union over the subtree, so one dirty layer below makes this one out of date
    // too.
    for (IZRElement* child : m_children) {
        ZRBvgLayer* layer = child->AsBvgLayer();
        if (layer && layer->IsRegionDirty(view))
            return 1;
    }
    return 0;
}

void ZRBvgLayer::ClearRegionDirty(ZRViewId view)
{
    // Clears this layer's mark alone; in GetRegion the layers below have cleared theirs by the
    // time this is called.
    if (ZRBvgOptionalModelAttribute* own = ZRViewAttribute(this, view))
        own->SetRegionDirty(0);
}

// Answers the stored region while the subtree is clean, else builds the union anew. The attribute
// holds the result, so callers must not delete it.
ZRRegion* ZRBvgLayer::GetRegion(ZRViewId view)
{
    ZRBvgOptionalModelAttribute* attribute = ZRViewAttribute(this, view);
    if (attribute && attribute->GetRegion() && !IsRegionDirty(view))
        return attribute->GetRegion();
    if (!attribute) {
        attribute = new ZRBvgOptionalModelAttribute(view);
        SetOptionalAttribute(view, attribute);
    } else {
        attribute->SetRegion(nullptr);
    }
    auto* region = new ZRRegion;
    region->CreateEmpty();
    attribute->SetRegion(region);
    for (IZRElement* child : m_children) {
        if (child->IsLayer()) {
            // Recursion returns the stored region of a clean child layer, so only dirty branches
            // are computed again.
            if (ZRBvgLayer* layer = child->AsBvgLayer())
                attribute->CombineRegion(layer->GetRegion(view));
        } else {
            // Leaf regions are not made here; a leaf without one in this view adds nothing to the
            // union.
            ZRBvgOptionalModelAttribute* leaf = ZRViewAttribute(child, view);
            if (leaf && leaf->GetRegion())
                attribute->CombineRegion(leaf->GetRegion());
        }
    }
    ClearRegionDirty(view);
    return region;
}

// Has to be called before the display list is assembled, since that clears the changed marks it
// depends on.
ZRRegion* ZRBvgLayer::CreateChangedRegion(ZRViewId view)
{
    auto* region = new ZRRegion;
    region->CreateEmpty();
    for (IZRElement* child : m_children) {
        if (child->IsLayer()) {
            // Child layers are asked even when this layer is unchanged, because each decides by
            // its own mark.
            if (ZRBvgLayer* layer = child->AsBvgLayer()) {
                ZRRegion* part = layer->CreateChangedRegion(view);
                region->Combine(part->GetHandle(), ZR_RGN_OR);
                delete part;
            }
        } else if (IsChanged()) {
            ZRBvgOptionalModelAttribute* leaf = ZRViewAttribute(child, view);
            if (leaf && leaf->GetRegion())
                region->Combine(leaf->GetRegion()->GetHandle(), ZR_RGN_OR);
        }
    }
    return region;
}

// ---------------------------------------------------------------- ZRBvgModel

namespace {

// The map is created at first use, so it exists before any model registers, whatever the order of
// static initialization.
std::unordered_map<std::uint64_t, ZRBvgModel*>& liveModels()
{
    static std::unordered_map<std::uint64_t, ZRBvgModel*> models;
    return models;
}

// Raised before use, so the first model gets 1 and no model has 0.
std::uint64_t g_modelSerial = 0;

} // namespace

ZRBvgModel::ZRBvgModel(const BVGViewport& viewport, const BVGViewBox& viewBox)
    : ZRBvgLayer(), m_viewport(viewport), m_viewBox(viewBox), m_serial(++g_modelSerial)
{
    m_id = "bvg_model";
    liveModels().emplace(m_serial, this);
}

// Runs before the layer destructor deletes the children, so FindBySerial no longer finds a model
// being torn down.
ZRBvgModel::~ZRBvgModel() { liveModels().erase(m_serial); }

ZRBvgModel* ZRBvgModel::FindBySerial(std::uint64_t serial)
{
    auto it = liveModels().find(serial);
    return it == liveModels().end() ? nullptr : it->second;
}

// Climbs the parent links to the root; the cast gives null when that is not a model, as for a
// layer not yet added to one.
ZRBvgModel* ZRModelOf(const IZRElement* element)
{
    if (!element)
        return nullptr;
    const IZRElement* root = element;
    while (root->GetParent())
        root = root->GetParent();
    return dynamic_cast<ZRBvgModel*>(const_cast<IZRElement*>(root));
}

void ZRRemoveViewAttributes(IZRElement* root, ZRViewId view)
{
    if (!root)
        return;
    root->RemoveOptionalAttribute(view);
    if (ZRBvgLayer* layer = root->AsBvgLayer()) {
        for (IZRElement* child : layer->GetChildren())
            ZRRemoveViewAttributes(child, view);
    }
}

const ZRDisplayList& ZRBvgModel::GetDisplayData()
{
    // The mark starts at 1, so the first call assembles. A later assembly refills the same vector,
    // which invalidates iterators kept from an earlier call.
    if (!IsTreeUnchanged())
        AssembleDisplayData();
    return m_displayData;
}

// Keeps the longer side of the box and derives the other from the viewport's ratio. A box of 200
// by 100 in a square viewport of 100 becomes 200 by 200; a box of 100 by 200 gives the same size.
BVGViewBox ZREffectiveViewBox(const BVGViewport& viewport, const BVGViewBox& box)
{
    float r1 = viewport.width / viewport.height;
    float r2 = box.width / box.height;
    if (r1 == r2)
        return box;
    BVGViewBox effective = box;
    if (box.width >= box.height) {
        effective.width = box.width;
        effective.height = box.width / viewport.width * viewport.height;
    } else {
        effective.height = box.height;
        effective.width = box.height / viewport.height * viewport.width;
    }
    return effective;
}

const BVGViewBox* ZRBvgModel::GetEffectiveViewBox()
{
    float r1 = m_viewport.width / m_viewport.height;
    float r2 = m_viewBox.width / m_viewBox.height;
    if (r1 == r2)
        return &m_viewBox;
    // Computing once is enough because the viewport and view box are set in the constructor and
    // have no setter.
    if (!m_effectiveViewBoxValid) {
        m_effectiveViewBox = ZREffectiveViewBox(m_viewport, m_viewBox);
        m_effectiveViewBoxValid = 1;
    }
    return &m_effectiveViewBox;
}

int ZRBvgModel::AddChild(ZRBvgElement* child)
{
    if (ZRBvgLayer::AddChild(child) != 0)
        return -1;
    if (child->IsLayer()) {
        if (ZRBvgLayer* layer = child->AsBvgLayer()) {
            // emplace keeps the first entry, so when two direct child layers list the same id, the
            // one added earlier stays its parent.
            for (const std::string& id : layer->GetChildIds())
                m_parentOfId.emplace(id, layer);
        }
    }
    return 0;
}

void ZRBvgModel::AddGeometryWatcher(IZRGeometryWatcher* watcher) { m_geometryWatchers.push_back(watcher); }

void ZRBvgModel::RemoveGeometryWatcher(IZRGeometryWatcher* watcher)
{
    // Removes every registration of the watcher; one added twice is told twice until then. An
    // unknown watcher changes nothing.
    m_geometryWatchers.erase(std::remove(m_geometryWatchers.begin(), m_geometryWatchers.end(), watcher),
                             m_geometryWatchers.end());
}

void ZRBvgModel::GeometryChanging(ZRBvgLayer& layer)
{
    // A copy: a watcher may come or go while it is told.
    const std::vector<IZRGeometryWatcher*> watchers = m_geometryWatchers;
    // A watcher removed during this loop is still called from the copy, so it must stay alive
    // until the loop ends. Watchers reading the geometry serial here see the value from before the
    // change.
    for (IZRGeometryWatcher* watcher : watchers)
        watcher->GeometryChanging(layer);
    ++m_geometrySerial;
}

ZRBvgLayer* ZRBvgModel::FindParentLayer(const std::string& id)
{
    auto it = m_parentOfId.find(id);
    return it == m_parentOfId.end() ? this : it->second;
}
