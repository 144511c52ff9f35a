/*
 * Owns the region of one element in one view, merges further regions into it and gives its box
 * with the view's margin.
 */
#include "ZRBvgOptionalModelAttribute.h"

ZRBvgOptionalModelAttribute::~ZRBvgOptionalModelAttribute() { delete m_region; }

void ZRBvgOptionalModelAttribute::SetRegion(ZRRegion* region)
{
    // Setting the region already held must not delete it.
    if (region != m_region)
        delete m_region;
    m_region = region;
}

void ZRBvgOptionalModelAttribute::CombineRegion(const ZRRegion* other)
{
    if (m_region && other)
        m_region->Combine(other->GetHandle(), ZR_RGN_OR);
}

void ZRBvgOptionalModelAttribute::AddRegion(ZRRegion* other, int deleteOther)
{
    if (!other)
        return;
    if (!m_region) {
        m_region = other;
        return;
    }
    // Leaving here also keeps deleteOther from freeing the held region.
    if (other == m_region)
        return;
    m_region->Combine(other->GetHandle(), ZR_RGN_OR);
    if (deleteOther)
        delete other;
}

void ZRBvgOptionalModelAttribute::GetBoundingBox(ZRRect& rect) const
{
    rect = ZRRect{};
    if (!m_region)
        return;
    m_region->GetBox(rect);
    Widen(rect, m_view);
}

void ZRBvgOptionalModelAttribute::Widen(ZRRect& rect, ZRViewId view)
{
    if (view == 0)
        return;
    const ZRToolkitSettings& settings = ZRSettings();
    // With rectSize 10 and marginWidth 5, a is trunc(7.5) = 7 and c is 8.
    int a = ZRTruncToInt(settings.rectSize - settings.marginWidth * 0.5);
    int c = ZRTruncToInt(settings.rectSize - settings.marginWidth * 0.4);
    rect.left -= a;
    rect.top -= a;
    rect.right += c;
    rect.bottom += c;
}
