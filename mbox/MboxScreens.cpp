/*
 * Keeps the program's one screen table, which the static calls fill and query and the factory's
 * constructor registers.
 */
#include "MboxScreens.h"

#include "ProgramScreens.h"

namespace {

ProgramScreens& table()
{
    // Built on first use, so it is ready when a screen's static initialiser calls addCreator().
    static ProgramScreens t({"G80400", "G91200", "G91210", "G91220"});
    return t;
}

} // namespace

QStringList WindowFactoryQem_mbox::screenIds() { return table().ids(); }
bool WindowFactoryQem_mbox::addCreator(const char* id, CreatorMaker maker) { return table().add(id, maker); }
bool WindowFactoryQem_mbox::hasCreator(const QString& id) { return table().has(id); }

WindowFactoryQem_mbox::WindowFactoryQem_mbox() { table().registerInto(*this); }
