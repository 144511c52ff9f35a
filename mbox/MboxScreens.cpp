#include "MboxScreens.h"

#include <QHash>

namespace {

const char* const kIds[] = {"G80400", "G91200", "G91210", "G91220"};

QHash<QString, WindowFactoryQem_mbox::CreatorMaker>& makers()
{
    static QHash<QString, WindowFactoryQem_mbox::CreatorMaker> m;
    return m;
}

} // namespace

QStringList WindowFactoryQem_mbox::screenIds()
{
    QStringList ids;
    for (const char* id : kIds)
        ids << QLatin1String(id);
    return ids;
}

bool WindowFactoryQem_mbox::addCreator(const char* id, CreatorMaker maker)
{
    if (!screenIds().contains(QLatin1String(id)))
        return false;
    makers().insert(QLatin1String(id), maker);
    return true;
}

bool WindowFactoryQem_mbox::hasCreator(const QString& id) { return makers().contains(id); }

WindowFactoryQem_mbox::WindowFactoryQem_mbox()
{
    for (const QString& id : screenIds())
        if (CreatorMaker maker = makers().value(id))
            registerCreator(id, maker(1));
}
