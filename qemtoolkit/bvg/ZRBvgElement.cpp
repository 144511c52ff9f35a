/*
 * Keeps what the elements of an illustration tree share: the display list and one optional
 * attribute per view. Leaves gather entries through AddDisplayData and delete them at destruction,
 * while elements with the layer flag set skip both steps. Attributes belong to the element
 * whatever its kind.
 */
#include "ZRBvgElement.h"

#include "ZRBvgDisplayData.h"

#include <ostream>

ZR_DEFINE_CLASS_ID(ZRBvgPath)
ZR_DEFINE_CLASS_ID(ZRBvgText)
ZR_DEFINE_CLASS_ID(ZRBvgImage)

IZROptionalAttributeByViewService::~IZROptionalAttributeByViewService() = default;

ZRBvgElement::~ZRBvgElement()
{
    // A layer's list refers to entries owned by its children and by itself, so deleting them here
    // would free them twice.
    if (m_layerFlag == 0) {
        for (IZRDisplayData* entry : m_displayData)
            delete entry;
    }
    m_displayData.clear();
    for (auto& [view, attribute] : m_viewAttributes)
        delete attribute;
    m_viewAttributes.clear();
}

void ZRBvgElement::SetOptionalAttribute(ZRViewId view, IZROptionalAttributeByViewService* attribute)
{
    // emplace keeps an existing key, so the old attribute must go first. A null attribute just
    // removes.
    RemoveOptionalAttribute(view);
    if (attribute)
        m_viewAttributes.emplace(view, attribute);
}

IZROptionalAttributeByViewService* ZRBvgElement::GetOptionalAttribute(ZRViewId view) const
{
    auto it = m_viewAttributes.find(view);
    return it == m_viewAttributes.end() ? nullptr : it->second;
}

void ZRBvgElement::RemoveOptionalAttribute(ZRViewId view)
{
    auto it = m_viewAttributes.find(view);
    if (it == m_viewAttributes.end())
        return;
    IZROptionalAttributeByViewService* attribute = it->second;
    m_viewAttributes.erase(it);
    delete attribute;
}

void ZRBvgElement::AddDisplayData(IZRDisplayData* entry)
{
    // A refused entry is not taken over.
    if (m_layerFlag == 0 && entry)
        m_displayData.push_back(entry);
}

std::vector<ZRViewId> ZRBvgElement::GetAttributeViews() const
{
    std::vector<ZRViewId> views;
    for (const auto& entry : m_viewAttributes)
        views.push_back(entry.first);
    return views;
}

std::ostream& ZRBvgPath::Dump(std::ostream& out)
{
    out << "class name : ZRBvgPath \n";
    for (IZRDisplayData* entry : m_displayData)
        entry->Dump(out);
    return out;
}
