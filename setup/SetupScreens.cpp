/*
 * Decides which screens the settings program can open and where their creators come from.
 * KALDOR_SETUP_SCREEN fills the maker table through addCreator during static initialization; the
 * factory's constructor later walks screenIds and registers each screen that has a maker. A maker
 * added after that does not reach a factory already built.
 */
#include "SetupScreens.h"

#include "KmainScreens.h"

#include <QHash>

namespace {

// Every screen of this program gets a top-level window of its own.
constexpr int kOwnWindow = 1;

QHash<QString, WindowFactoryQemsetup::CreatorMaker>& makers()
{
    // Built on first use, because registrations in other source files may run before this file's
    // own statics exist.
    static QHash<QString, WindowFactoryQemsetup::CreatorMaker> m;
    return m;
}

// The main program's screens that this program offers as well.
bool isMainProgramScreen(const QString& id)
{
    return id == QLatin1String("G30710") || id == QLatin1String("G80400");
}

} // namespace

const QStringList& WindowFactoryQemsetup::screenIds()
{
    static const QStringList ids = {
        QStringLiteral("G30710"), QStringLiteral("G80400"), QStringLiteral("G90100"), QStringLiteral("G90200"),
        QStringLiteral("G90210"), QStringLiteral("G90220"), QStringLiteral("G90300"), QStringLiteral("G90400"),
        QStringLiteral("G90500"), QStringLiteral("G90510"), QStringLiteral("G90600"), QStringLiteral("G90800"),
        QStringLiteral("G90810"), QStringLiteral("G90900"), QStringLiteral("G90910"), QStringLiteral("G91000"),
        QStringLiteral("G91010"), QStringLiteral("G91100"), QStringLiteral("G91500")};
    return ids;
}

bool WindowFactoryQemsetup::addCreator(const char* id, CreatorMaker maker)
{
    const QString name = QLatin1String(id);
    // The two main-program screens are refused since makerOf never looks for them in this table.
    if (!screenIds().contains(name) || isMainProgramScreen(name))
        return false;
    makers().insert(name, maker);
    return true;
}

WindowFactoryQemsetup::CreatorMaker WindowFactoryQemsetup::makerOf(const QString& id)
{
    if (isMainProgramScreen(id))
        return WindowFactoryKmain::creatorMaker(id);
    // An id without an entry gives a null pointer, which isAvailable and the constructor take as
    // not present.
    return makers().value(id);
}

bool WindowFactoryQemsetup::isAvailable(const QString& id) { return screenIds().contains(id) && makerOf(id); }

WindowFactoryQemsetup::WindowFactoryQemsetup()
{
    dict.reserve(79);
    for (const QString& id : screenIds())
        if (const CreatorMaker maker = makerOf(id))
            registerCreator(id, maker(kOwnWindow));
}
