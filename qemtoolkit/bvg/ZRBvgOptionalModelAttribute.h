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
    ZRViewId GetView() const { return m_view; }

    // A layer's attribute keeps whether the layer's region in this view must
    // be computed again (leaves do not use the mark).
    int IsRegionDirty() const { return m_regionDirty; }
    void SetRegionDirty(int dirty) { m_regionDirty = dirty ? 1 : 0; }

private:
    ZRRegion* m_region = nullptr;
    ZRViewId m_view;
    std::int32_t m_regionDirty = 0;
};
