/*
 * Forwards the factory's calls to one shared table, which is built on first use so that creators
 * can register during static initialisation in whatever order it runs.
 */
#include "BackScreens.h"

#include "ProgramScreens.h"

namespace {

ProgramScreens& table()
{
    static ProgramScreens t({"G80400", "G91400"});
    return t;
}

} // namespace

QStringList WindowFactoryQem_back::screenIds() { return table().ids(); }
bool WindowFactoryQem_back::addCreator(const char* id, CreatorMaker maker) { return table().add(id, maker); }
bool WindowFactoryQem_back::hasCreator(const QString& id) { return table().has(id); }

WindowFactoryQem_back::WindowFactoryQem_back() { table().registerInto(*this); }
