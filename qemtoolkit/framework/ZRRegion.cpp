#include "ZRRegion.h"

namespace {

QRect toQRect(int left, int top, int right, int bottom)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    return QRect(left, top, right - left, bottom - top);
}

} // namespace

void ZRRegion::CreateEmpty()
{
    m_region = QRegion();
    m_valid = true;
}

void ZRRegion::CreateRect(int left, int top, int right, int bottom)
{
    m_region = QRegion(toQRect(left, top, right, bottom));
    m_valid = true;
}

void ZRRegion::SetHandle(const QRegion& region)
{
    m_region = region;
    m_valid = true;
}

int ZRRegion::kind() const
{
    if (!m_valid)
        return ZR_RGN_ERROR;
    if (m_region.isEmpty())
        return ZR_RGN_NULLREGION;
    return m_region.rectCount() == 1 ? ZR_RGN_SIMPLEREGION : ZR_RGN_COMPLEXREGION;
}

int ZRRegion::Combine(const QRegion& other, int mode)
{
    if (!m_valid)
        return ZR_RGN_ERROR;
    switch (mode) {
    case ZR_RGN_AND: m_region = m_region.intersected(other); break;
    case ZR_RGN_OR: m_region = m_region.united(other); break;
    case ZR_RGN_XOR: m_region = m_region.xored(other); break;
    case ZR_RGN_DIFF: m_region = m_region.subtracted(other); break;
    case ZR_RGN_COPY: m_region = other; break;
    default: return ZR_RGN_ERROR;
    }
    return kind();
}

int ZRRegion::ContainsRect(const ZRRect& rect) const
{
    QRect r = toQRect(rect.left, rect.top, rect.right, rect.bottom);
    return m_valid && !r.isEmpty() && m_region.intersects(r) ? 1 : 0;
}

int ZRRegion::GetBox(ZRRect& rect) const
{
    rect = ZRRect{};
    if (!m_valid)
        return ZR_RGN_ERROR;
    if (!m_region.isEmpty()) {
        QRect box = m_region.boundingRect();
        rect.left = box.left();
        rect.top = box.top();
        rect.right = box.left() + box.width();
        rect.bottom = box.top() + box.height();
    }
    return kind();
}

int ZRRegion::Delete()
{
    if (!m_valid)
        return 0;
    m_region = QRegion();
    m_valid = false;
    return 1;
}
