/*
 * Holds a fixed, ordered list of screen ids and the makers that add() supplies for them later.
 */
#include "ProgramScreens.h"

#include "WindowFactory.h"

ProgramScreens::ProgramScreens(std::initializer_list<const char*> ids)
{
    for (const char* id : ids)
        m_ids << QLatin1String(id);
}

bool ProgramScreens::add(const char* id, CreatorMaker maker)
{
    if (!m_ids.contains(QLatin1String(id)))
        return false;
    m_makers.insert(QLatin1String(id), maker);
    return true;
}

void ProgramScreens::registerInto(WindowFactory& factory) const
{
    // Follows the list, not the order of the add() calls; an id without a maker is skipped.
    for (const QString& id : m_ids)
        if (CreatorMaker maker = m_makers.value(id))
            factory.registerCreator(id, maker(1));
}
