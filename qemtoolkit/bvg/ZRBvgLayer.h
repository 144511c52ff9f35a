// The illustration model and its layers.
//
// A loaded BVG illustration is a tree: the model (ZRBvgModel) is the root
// layer and keeps the viewport and view box of the file; below it hang
// layers of five kinds and, as leaves, paths, texts and images. Layers carry
// an id from the file, may be selectable, and keep run-time attributes
// (selected, highlighted, colour and font-weight overrides) that the
// interface sets and the renderer applies.
#pragma once

#include "ZRBvgDisplayData.h"
#include "ZRBvgElement.h"
#include "ZRBvgTypes.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class ZRBvgStyleDisplayData;
class ZRRegion;

using ZRElementList = std::vector<IZRElement*>;

class IZRLayer : public virtual IZRElement {
public:
    // Child layers whose id equals id (byte for byte); with recursive also the
    // matches below them, in pre-order.
    virtual std::vector<IZRLayer*> FindLayers(const std::string& id, int recursive) = 0;
    virtual const ZRElementList& GetChildren() const = 0;
    virtual const std::string& GetId() const = 0;
    virtual int IsModel() const = 0;
};

class IZRModel : public virtual IZRLayer {
public:
    const IZRModel* AsModel() const override { return this; }
};

class IZRSelectable {
public:
    virtual ~IZRSelectable();
    virtual int IsSelectable() const = 0;
};

struct ZRBvgAttributePair {
    std::int32_t set = 0;       // the value counts only when this is not 0
    std::uint32_t value = 0;    // a colour 0x00BBGGRR, or a font weight
};

// A layer's run-time attributes.
struct ZRBvgTempAttributes {
    std::int32_t selected = 0;
    std::int32_t highlighted = 0;
    ZRBvgAttributePair textColor;
    ZRBvgAttributePair textBackgroundColor;
    ZRBvgAttributePair fontWeight;
    ZRBvgAttributePair lineColor;
    ZRBvgAttributePair fillColor;

    int IsSelected() const { return selected == 1; }
    int IsHighlighted() const { return highlighted == 1; }
    void SetSelected(int flag) { selected = flag ? 1 : 0; }
    void SetHighlighted(int flag) { highlighted = flag ? 1 : 0; }
    // Selected, highlighted, or a text background set: text is then painted
    // on an opaque background.
    int HasEmphasis() const { return selected == 1 || highlighted == 1 || textBackgroundColor.set != 0; }
    // Clears the flags and the five set words; the values stay.
    void Clear();
};

// The display-list entry that carries a layer's run-time attributes.
class ZRBvgTempAttributesDisplayData : public ZRBvgTempAttributes,
                                       public virtual IZRDisplayData,
                                       public virtual ZRObject {
    ZR_DECLARE_CLASS_ID
public:
    void Accept(IZRDisplayVisitor& visitor) const override { visitor.VisitAttributes(*this); }
};

class ZRBvgLayer : public virtual ZRBvgElement, public virtual IZRLayer, public virtual IZRSelectable {
public:
    // A layer of a file, from its header record (taken over).
    explicit ZRBvgLayer(_bvg_layer_header* header);
    // The model's root layer: no header.
    ZRBvgLayer();
    ~ZRBvgLayer() override;

    // --- IZRElement
    // Assembles the list: begin, style, temporary attributes, the lists of
    // the children in order, end; then clears the changed mark.
    const ZRDisplayList& GetDisplayData() override;
    void AddDisplayData(IZRDisplayData*) override {}

    // --- IZRLayer
    std::vector<IZRLayer*> FindLayers(const std::string& id, int recursive) override;
    const ZRElementList& GetChildren() const override { return m_children; }
    const std::string& GetId() const override { return m_id; }
    int IsModel() const override { return 0; }
    ZRBvgLayer* AsBvgLayer() const override { return const_cast<ZRBvgLayer*>(this); }

    // --- IZRSelectable
    int IsSelectable() const override { return 0; }

    // --- layer operations
    virtual int CanAddChild(ZRBvgElement* child);
    virtual int IsTreeUnchanged() const;
    virtual void ClearChanged() { m_changed = 0; }
    virtual int IsChanged() const { return m_changed; }
    // 0 when added (the layer takes the child over), -1 (code 4) when refused.
    virtual int AddChild(ZRBvgElement* child);
    // Takes the style over; a different one held before is deleted.
    virtual void SetStyle(ZRBvgStyleDisplayData* style);
    // The layer's hit region in a view: the union of the regions of every
    // leaf below it. Owned by the layer; never null.
    virtual ZRRegion* GetRegion(ZRViewId view);
    // A new region over the leaves that sit directly under a changed layer
    // of the subtree; the caller deletes it. Never null.
    virtual ZRRegion* CreateChangedRegion(ZRViewId view);
    // changed := 1; with regionToo the regions of this layer and of the
    // layers below it are marked for computing again in every view.
    virtual void SetChanged(int regionToo);
    virtual int IsSelected() const;
    virtual void Select();
    virtual void Unselect();
    virtual int IsHighlighted() const;
    virtual void Highlight();
    virtual void Unhighlight();
    virtual void SetTextColor(const ZRBvgAttributePair* pair);
    virtual void SetTextBackgroundColor(const ZRBvgAttributePair* pair);
    virtual void SetFontWeight(const ZRBvgAttributePair* pair);
    virtual void SetLineColor(const ZRBvgAttributePair* pair);
    virtual void SetFillColor(const ZRBvgAttributePair* pair);

    const ZRBvgTempAttributes& GetTempAttributes() const;
    // 1 when the header's child-id table lists the id.
    int ListsChildId(const std::string& id) const;
    // 1 when this layer or a layer below it must compute its region in the
    // view again: it has none there yet, or its geometry changed since.
    // Every view keeps its own mark.
    int IsRegionDirty(ZRViewId view) const;
    void ClearRegionDirty(ZRViewId view);

    const _bvg_layer_header* GetHeader() const { return m_header; }
    // The child ids of the header, in order.
    std::vector<std::string> GetChildIds() const;
    const ZRBvgStyleDisplayData* GetStyle() const { return m_style; }
    ZRBvgBeginDisplayData* GetBegin() const { return m_begin; }
    ZRBvgEndDisplayData* GetEnd() const { return m_end; }

protected:
    void CreateStandardDisplayData();
    void AssembleDisplayData();

    ZRElementList m_children;                 // owned
    _bvg_layer_header* m_header = nullptr;    // owned, with its id table
    std::string m_id;
    std::int32_t m_changed = 1;
    ZRBvgBeginDisplayData* m_begin = nullptr;
    ZRBvgEndDisplayData* m_end = nullptr;
    ZRBvgTempAttributesDisplayData* m_tempAttributes = nullptr;
    ZRBvgStyleDisplayData* m_style = nullptr;
};

// Datum type 1: not selectable.
class ZRBvgNormalLayer : public virtual ZRBvgLayer {
    ZR_DECLARE_CLASS_ID
public:
    explicit ZRBvgNormalLayer(_bvg_layer_header* header) : ZRBvgLayer(header) {}
};

// Datum type 2: selectable, found by element search as a direct child of the model.
class ZRBvgLayerWithSelectableText : public virtual ZRBvgLayer {
    ZR_DECLARE_CLASS_ID
public:
    explicit ZRBvgLayerWithSelectableText(_bvg_layer_header* header) : ZRBvgLayer(header) {}
    int IsSelectable() const override { return 1; }
};

// Datum type 3: selectable, found by element search as a direct child of the model.
class ZRBvgLayerWithSelectablePath : public virtual ZRBvgLayer {
    ZR_DECLARE_CLASS_ID
public:
    explicit ZRBvgLayerWithSelectablePath(_bvg_layer_header* header) : ZRBvgLayer(header) {}
    int IsSelectable() const override { return 1; }
};

// Datum type 4: not selectable.
class ZRBvgNormalChildLayer : public virtual ZRBvgLayer {
    ZR_DECLARE_CLASS_ID
public:
    explicit ZRBvgNormalChildLayer(_bvg_layer_header* header) : ZRBvgLayer(header) {}
};

// Datum type 5: selectable, never returned by element search (its region
// counts inside the layer above it).
class ZRBvgChildLayerWithSelectablePath : public virtual ZRBvgLayer {
    ZR_DECLARE_CLASS_ID
public:
    explicit ZRBvgChildLayerWithSelectablePath(_bvg_layer_header* header) : ZRBvgLayer(header) {}
    int IsSelectable() const override { return 1; }
};

// Told before the geometry of a layer's subtree changes (a new font weight),
// while the regions laid out before the change can still be made as they
// were.
class IZRGeometryWatcher {
public:
    virtual void GeometryChanging(ZRBvgLayer& layer) = 0;

protected:
    ~IZRGeometryWatcher() = default;
};

class ZRBvgModel : public virtual IZRModel, public virtual ZRBvgLayer {
    ZR_DECLARE_CLASS_ID
public:
    ZRBvgModel(const BVGViewport& viewport, const BVGViewBox& viewBox);

    // Returns the list unchanged while nothing in the tree changed.
    const ZRDisplayList& GetDisplayData() override;
    int IsModel() const override { return 1; }
    // Also keeps the child ids of a new direct child layer for FindParentLayer.
    int AddChild(ZRBvgElement* child) override;

    const BVGViewport* GetViewport() const { return &m_viewport; }
    const BVGViewBox* GetViewBox() const { return &m_viewBox; }
    // The view box stretched to the viewport's aspect ratio (the longer side
    // kept, the origin too), computed once.
    const BVGViewBox* GetEffectiveViewBox();
    // Every model of the process has a serial number of its own, never
    // reused; FindBySerial answers the model while it lives, else null.
    std::uint64_t GetSerial() const { return m_serial; }
    static ZRBvgModel* FindBySerial(std::uint64_t serial);
    ~ZRBvgModel() override;
    // The first direct child layer whose child-id list holds the id; the
    // model itself when there is none.
    ZRBvgLayer* FindParentLayer(const std::string& id);

    // Counts the changes of geometry (SetChanged with regions); the watchers
    // hear of each before it is made. A watcher is not owned.
    std::uint64_t GetGeometrySerial() const { return m_geometrySerial; }
    void AddGeometryWatcher(IZRGeometryWatcher* watcher);
    void RemoveGeometryWatcher(IZRGeometryWatcher* watcher);
    void GeometryChanging(ZRBvgLayer& layer);

private:
    BVGViewport m_viewport;
    BVGViewBox m_viewBox;
    BVGViewBox m_effectiveViewBox;
    std::int32_t m_effectiveViewBoxValid = 0;
    std::uint64_t m_serial = 0;
    // Child id -> the first direct child layer whose header lists it.
    std::unordered_map<std::string, ZRBvgLayer*> m_parentOfId;
    std::uint64_t m_geometrySerial = 0;
    std::vector<IZRGeometryWatcher*> m_geometryWatchers;
};

// Removes the per-view attributes of a view from every element of a tree.
void ZRRemoveViewAttributes(IZRElement* root, ZRViewId view);

// The model an element belongs to: the root of its tree, when that is a
// model (null for a tree not in one).
ZRBvgModel* ZRModelOf(const IZRElement* element);

// The effective view box of a viewport and a view box (see ZRBvgModel).
BVGViewBox ZREffectiveViewBox(const BVGViewport& viewport, const BVGViewBox& viewBox);
