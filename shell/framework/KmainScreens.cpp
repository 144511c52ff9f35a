/*
 * Joins the fixed table of kmain's screens with the makers that screen folders register while the
 * program's static objects are being built. To open a screen, its id leads to a row, the row's
 * builtFrom to a maker, and the maker's presence decides between gotoscreen and a message. The
 * factory's constructor walks the same table and turns each row that has a maker into a creator.
 * The makers must therefore be registered before a factory is constructed, since it does not look
 * again later.
 */
#include "KmainScreens.h"

#include "WindowBaseController.h"

#include <QHash>

namespace {
// id, kind, window mode, overlay, built from
const KmainScreenInfo kTable[] = {
    {"G10100", 1, 0, false, "G10100"}, {"G20100", 0, 0, false, "G20100"},
    {"G20110", 1, 3, false, "G20110"},  {"G20200", 0, 0, false, "G20200"},
    {"G20300", 0, 0, false, "G20300"}, {"G20400", 0, 0, false, "G20400"},
    {"G20401", 0, 0, false, "G20401"}, {"G20500", 0, 0, false, "G20500"},
    {"G30100", 0, 0, false, "G30100"}, {"G30101", 0, 0, false, "G30101"},
    {"G30110", 0, 0, false, "G30110"}, {"G30120", 0, 0, false, "G30120"},
    {"G30130", 0, 0, false, "G30130"}, {"G30140", 0, 0, false, "G30140"},
    {"G30150", 0, 0, false, "G30150"}, {"G30200", 0, 0, false, "G30200"},
    {"G30300", 0, 0, false, "G30300"}, {"G30400", 0, 0, false, "G30400"},
    {"G30401", 0, 0, false, "G30400"}, {"G30500", 0, 0, false, "G30500"},
    {"G30600", 0, 0, false, "G30600"}, {"G30700", 0, 0, false, "G30700"},
    {"G30710", 1, 3, false, "G30710"},  {"G40100", 0, 0, false, "G40100"},
    {"G40200", 0, 0, false, "G40200"}, {"G40300", 0, 0, false, "G40300"},
    {"G40400", 0, 0, false, "G40400"}, {"G40500", 0, 0, false, "G40500"},
    {"G40510", 0, 0, false, "G40510"}, {"G40600", 0, 0, false, "G40600"},
    {"G50100", 0, 0, false, "G50100"}, {"G50110", 0, 0, false, "G50110"},
    {"G50120", 1, 3, false, "G50120"}, {"G50130", 0, 0, false, "G50130"},
    {"G60100", 0, 0, false, "G60100"}, {"G60110", 1, 3, false, "G60110"},
    {"G60200", 0, 0, false, "G60200"}, {"G60210", 0, 0, false, "G60210"},
    {"G60300", 0, 0, false, "G60300"}, {"G60310", 0, 0, false, "G60310"},
    {"G60320", 0, 0, false, "G60320"}, {"G60400", 0, 0, false, "G60400"},
    {"G60410", 0, 0, false, "G60410"}, {"G60500", 0, 0, false, "G60500"},
    {"G60510", 0, 0, false, "G60510"}, {"G60600", 0, 0, false, "G60600"},
    {"G60700", 0, 0, false, "G60700"}, {"G60710", 0, 0, false, "G60710"},
    {"G70100", 0, 0, false, "G70100"}, {"G70110", 0, 0, false, "G70110"},
    {"G70200", 0, 0, false, "G70200"}, {"G70300", 0, 0, false, "G70300"},
    {"G70400", 0, 0, false, "G70400"}, {"G70500", 0, 0, false, "G70500"},
    {"G70600", 0, 0, false, "G70600"}, {"G70900", 0, 0, false, "G70900"},
    {"G80100", 1, 3, false, "G80100"},  {"G80200", 1, 6, false, "G80200"},
    {"G80300", 0, 0, false, "G80300"}, {"G80400", 1, 4, true, "G80400"},
    {"G80500", 1, 1, false, "G80500"},  {"G91020", 1, 1, false, "G91020"},
    {"G91030", 1, 3, false, "G91030"}, {"G91040", 1, 0, false, "G91040"},
};

// The hash is built on first use because addCreator runs from static initialisers in other source
// files, whose order is not fixed. As a plain global it could still be unconstructed when the
// first screen registers.
QHash<QString, WindowFactoryKmain::CreatorMaker>& makers()
{
    static QHash<QString, WindowFactoryKmain::CreatorMaker> m;
    return m;
}
} // namespace

const QList<KmainScreenInfo>& kmainScreenTable()
{
    static const QList<KmainScreenInfo> table(std::begin(kTable), std::end(kTable));
    return table;
}

// The pointer leads into kTable itself, so it stays valid for the whole run and must not be
// deleted.
const KmainScreenInfo* kmainScreenInfo(const QString& id)
{
    for (const KmainScreenInfo& row : kTable)
        if (id == QLatin1String(row.id))
            return &row;
    return nullptr;
}

// A maker is found again only through a row's builtFrom. The id G30401 would pass the table check
// here, but no row is built from it, so a maker stored under it would serve no screen. Registering
// the same id twice keeps the later maker.
bool WindowFactoryKmain::addCreator(const char* builtFrom, CreatorMaker maker)
{
    if (!kmainScreenInfo(QLatin1String(builtFrom)))
        return false;
    makers().insert(QLatin1String(builtFrom), maker);
    return true;
}

bool WindowFactoryKmain::hasCreator(const QString& builtFrom) { return makers().contains(builtFrom); }

WindowFactoryKmain::CreatorMaker WindowFactoryKmain::creatorMaker(const QString& builtFrom)
{
    return makers().value(builtFrom);
}

WindowFactoryKmain::WindowFactoryKmain()
{
    // The maker runs once per row, not once per form: the rows G30400 and G30401 both find the
    // maker of G30400, and each gets a creator of its own, made with its own kind.
    for (const KmainScreenInfo& row : kTable) {
        const CreatorMaker maker = makers().value(QLatin1String(row.builtFrom));
        if (maker)
            registerCreator(QLatin1String(row.id), maker(row.kind));
    }
}

bool kmainScreenAvailable(const QString& id)
{
    const KmainScreenInfo* info = kmainScreenInfo(id);
    return info && WindowFactoryKmain::hasCreator(QLatin1String(info->builtFrom));
}

bool openKmainScreen(WindowBaseController* from, const QString& id, int permanent, int flags)
{
    // The check comes before gotoscreen, so an unavailable id only shows the message. The
    // controller is used on both paths and must not be null.
    if (!kmainScreenAvailable(id)) {
        from->showMessage(QStringLiteral("MG101001"), id);
        return false;
    }
    from->gotoscreen(id, permanent, flags);
    return true;
}
