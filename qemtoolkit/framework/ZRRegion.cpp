#include "ZRRegion.h"

namespace {

// Coordinates are held within +-1e9, so that every width and height of a
// rectangle stays representable.
int bounded(int v) { return v < -1000000000 ? -1000000000 : v > 1000000000 ? 1000000000 : v; }

QRect toQRect(int left, int top, int right, int bottom)
{
    left = bounded(left);
    top = bounded(top);
    right = bounded(right);
    bottom = bounded(bottom);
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
    m_parts.clear();
    m_valid = true;
}

void ZRRegion::CreateRect(int left, int top, int right, int bottom)
{
    m_region = QRegion(toQRect(left, top, right, bottom));
    m_parts.clear();
    m_valid = true;
}

void ZRRegion::SetHandle(const QRegion& region)
{
    m_region = region;
    m_parts.clear();
    m_valid = true;
}

const QRegion& ZRRegion::GetHandle() const
{
    flush();
    return m_region;
}

// Unites the parts pairwise, so that n parts cost about n log n.
void ZRRegion::flush() const
{
    if (m_parts.empty())
        return;
    m_parts.push_back(m_region);
    while (m_parts.size() > 1) {
        std::vector<QRegion> next;
        next.reserve(m_parts.size() / 2 + 1);
        for (std::size_t i = 0; i + 1 < m_parts.size(); i += 2)
            next.push_back(m_parts[i].united(m_parts[i + 1]));
        if (m_parts.size() % 2)
            next.push_back(m_parts.back());
        m_parts.swap(next);
    }
    m_region = m_parts.front();
    m_parts.clear();
}

int ZRRegion::kind() const
{
    if (!m_valid)
        return ZR_RGN_ERROR;
    flush();
    if (m_region.isEmpty())
        return ZR_RGN_NULLREGION;
    return m_region.rectCount() == 1 ? ZR_RGN_SIMPLEREGION : ZR_RGN_COMPLEXREGION;
}

int ZRRegion::Combine(const QRegion& other, int mode)
{
    if (!m_valid)
        return ZR_RGN_ERROR;
    if (mode == ZR_RGN_OR) {
        if (!other.isEmpty()) {
            if (m_parts.empty())
                m_partsBox = QRect();
            m_parts.push_back(other);
            m_partsBox |= other.boundingRect();
        }
        return m_region.isEmpty() && m_parts.empty() ? ZR_RGN_NULLREGION : ZR_RGN_COMPLEXREGION;
    }
    flush();
    switch (mode) {
    case ZR_RGN_AND: m_region = m_region.intersected(other); break;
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
    if (!m_valid || r.isEmpty())
        return 0;
    if (m_region.intersects(r))
        return 1;
    if (m_parts.empty() || !m_partsBox.intersects(r))
        return 0;
    for (const QRegion& part : m_parts)
        if (part.intersects(r))
            return 1;
    return 0;
}

int ZRRegion::GetBox(ZRRect& rect) const
{
    rect = ZRRect{};
    if (!m_valid)
        return ZR_RGN_ERROR;
    QRect box = m_region.boundingRect();
    if (!m_parts.empty())
        box |= m_partsBox;
    if (!box.isEmpty()) {
        rect.left = box.left();
        rect.top = box.top();
        rect.right = box.left() + box.width();
        rect.bottom = box.top() + box.height();
    }
    return m_region.isEmpty() && m_parts.empty() ? ZR_RGN_NULLREGION
           : m_parts.empty() && m_region.rectCount() == 1 ? ZR_RGN_SIMPLEREGION
                                                           : ZR_RGN_COMPLEXREGION;
}

int ZRRegion::Delete()
{
    if (!m_valid)
        return 0;
    m_region = QRegion();
    m_parts.clear();
    m_valid = false;
    return 1;
}
