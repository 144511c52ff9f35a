// The per-view attribute of an element: its region in one view.
#pragma once

#include "../framework/ZRRegion.h"
#include "../framework/ZRToolkit.h"
#include "ZRBvgElement.h"

class ZRBvgOptionalModelAttribute : public virtual IZROptionalAttributeByViewService {
public:
    // view: the id of the view service the attribute belongs to (0: none).
    explicit ZRBvgOptionalModelAttribute(ZRViewId view) : m_view(view) {}
    ~ZRBvgOptionalModelAttribute() override;
    ZRBvgOptionalModelAttribute(const ZRBvgOptionalModelAttribute&) = delete;
    ZRBvgOptionalModelAttribute& operator=(const ZRBvgOptionalModelAttribute&) = delete;
    ZRBvgOptionalModelAttribute* AsModelAttribute() override { return this; }

    // Takes the region over (may be null); a different one held before is deleted.
    void SetRegion(ZRRegion* region);
    ZRRegion* GetRegion() const { return m_region; }
    // ORs the other region into the held one, which must exist.
    void CombineRegion(const ZRRegion* other);
    // ORs the other in (deleting it when deleteOther is not 0), or takes it
    // over when none is held yet.
    void AddRegion(ZRRegion* other, int deleteOther);
    // The box of the region (empty without one), widened for a view by
    // trunc(rect_size - margin_width * 0.5) on the left and top and by
    // trunc(rect_size - margin_width * 0.4) on the right and bottom.
    void GetBoundingBox(ZRRect& rect) const;
    // Widens a region's box as GetBoundingBox does for an attribute of that view.
    static void Widen(ZRRect& rect, ZRViewId view);
    ZRViewId GetView() const { return m_view; }

    // A leaf whose region is not made yet may hold instead a box known to
    // contain it (model units, right and bottom edges exclusive), and
    // whether the leaf is known to have a region at all (an empty one
    // counts). Such an attribute holds no region.
    void SetBound(const ZRRect& box, bool regionKnown)
    {
        m_bound = box;
        m_holdsBound = true;
        m_boundRegionKnown = regionKnown;
    }
    bool HoldsBound() const { return m_holdsBound; }
    const ZRRect& GetBound() const { return m_bound; }
    bool BoundRegionKnown() const { return m_boundRegionKnown; }

    // A layer's attribute keeps whether the layer's region in this view must
    // be computed again (leaves do not use the mark).
    int IsRegionDirty() const { return m_regionDirty; }
    void SetRegionDirty(int dirty) { m_regionDirty = dirty ? 1 : 0; }

private:
    ZRRegion* m_region = nullptr;
    ZRViewId m_view;
    std::int32_t m_regionDirty = 0;
    ZRRect m_bound;
    bool m_holdsBound = false;
    bool m_boundRegionKnown = false;
};

// The toolkit's attribute of an element for a view, or null.
inline ZRBvgOptionalModelAttribute* ZRViewAttribute(const IZRElement* element, ZRViewId view)
{
    IZROptionalAttributeByViewService* a = element->GetOptionalAttribute(view);
    return a ? a->AsModelAttribute() : nullptr;
}
