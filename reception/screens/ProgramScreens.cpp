#include "ProgramScreens.h"

#include "KmainScreens.h"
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

bool ProgramScreens::has(const QString& id) const
{
    return m_makers.contains(id) || (m_ids.contains(id) && WindowFactoryKmain::creatorMaker(id));
}

void ProgramScreens::registerInto(WindowFactory& factory) const
{
    // A screen of the table without a folder of this program is one of the
    // main program's (the help display), built as kmain builds it.
    for (const QString& id : m_ids) {
        CreatorMaker maker = m_makers.value(id);
        if (!maker)
            maker = WindowFactoryKmain::creatorMaker(id);
        if (maker)
            factory.registerCreator(id, maker(1));
    }
}
