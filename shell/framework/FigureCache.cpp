/*
 * Answers part-name questions from a map and asks the search library just for codes not yet held.
 * The library is bound at run time through two function pointers, and a replacement function can
 * stand in for it. Before the map is read, the library's generation count is compared with the one
 * last seen, and a difference empties the map.
 */
#include "FigureCache.h"

#include "Paths.h"

#include <QLibrary>

namespace {
CFigureCache* g_cache = nullptr;
CFigureCache::Lookup g_lookup;

using GetHinmei = bool (*)(const QString&, QString&);
using GetGeneration = int (*)();

// The part-name library's look-up and the count of its cache's emptyings,
// bound on first use.
struct PartNameLibrary {
    GetHinmei lookup = nullptr;
    GetGeneration generation = nullptr;
};

const PartNameLibrary& partNameLibrary()
{
    static PartNameLibrary fns;
    static bool tried = false;
    if (!tried) {
        // Set before the load, so a failed load is not tried again with every name asked for.
        tried = true;
        QLibrary lib(kaldor::programDir() + QStringLiteral("/libqem_src2"));
        // Falls back to the system's library search; resolve() then loads the library under the
        // new name itself.
        if (!lib.load())
            lib.setFileName(QStringLiteral("qem_src2"));
        fns.lookup = reinterpret_cast<GetHinmei>(lib.resolve("QEM_GetHinmei"));
        fns.generation = reinterpret_cast<GetGeneration>(lib.resolve("QEM_GetHinmeiGeneration"));
        if (!fns.lookup)
            qWarning("CFigureCache: QEM_GetHinmei not found: %s", qPrintable(lib.errorString()));
    }
    return fns;
}

bool libraryLookup(const QString& code, QString& name)
{
    const GetHinmei fn = partNameLibrary().lookup;
    return fn && fn(code, name);
}
} // namespace

CFigureCache* CFigureCache::instance()
{
    if (!g_cache)
        g_cache = new CFigureCache;
    return g_cache;
}

void CFigureCache::deleteInstance()
{
    delete g_cache;
    g_cache = nullptr;
}

void CFigureCache::setLookup(Lookup lookup) { g_lookup = std::move(lookup); }

bool CFigureCache::lookup(const QString& code, QString* name)
{
    // The library empties its own cache when the part-name file is
    // replaced (a delivery while kmain runs): names kept here from before
    // are superseded as well.
    if (!g_lookup) {
        // The count is optional: without it names stay until clear(). m_generation starts at -1,
        // so a first count of 0 clears the still empty map and is remembered; a later 1 drops what
        // was stored under 0.
        if (const GetGeneration generation = partNameLibrary().generation) {
            const int now = generation();
            if (now != m_generation) {
                m_names.clear();
                m_generation = now;
            }
        }
    }
    auto it = m_names.constFind(code);
    if (it != m_names.constEnd()) {
        if (name)
            *name = it.value();
        return true;
    }
    QString found;
    const bool ok = g_lookup ? g_lookup(code, found) : libraryLookup(code, found);
    // Nothing is stored on failure, so the same code asks again next time. The caller may pass a
    // null name to learn only whether the code is known.
    if (!ok) {
        if (name)
            *name = QStringLiteral("");
        return false;
    }
    m_names.insert(code, found);
    if (name)
        *name = found;
    return true;
}

void CFigureCache::clear() { m_names.clear(); }
