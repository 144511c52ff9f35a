/*
 * Keeps the accessory order lines in insertion order; part and component lines share one flat
 * list, tied only by part number, so look-ups scan it from the front.
 */
#include "AccessoryOrder.h"

#include <QtGlobal>

void CYohinChumon::remove(int index)
{
    if (index < 0 || index >= m_lines.size()) {
        qWarning("CYohinChumon.remove : index incorrect: %d", index);
        return;
    }
    // Later lines move up by one, so an index from findComponent() is stale after this.
    m_lines.removeAt(index);
}

int CYohinChumon::findComponent(const QString& partNumber, const QString& componentNumber,
                                const QString& componentName) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const AccessoryOrderLine& l = m_lines.at(i);
        if (l.partNumber == partNumber && l.componentNumber == componentNumber && l.componentName == componentName)
            return i;
    }
    return -1;
}

bool CYohinChumon::hasComponents(const QString& partNumber) const
{
    for (const AccessoryOrderLine& l : m_lines)
        if (l.partNumber == partNumber && l.isComponentLine())
            return true;
    return false;
}
