#include "FigureCache.h"

#include "Paths.h"

#include <QLibrary>

namespace {
CFigureCache* g_cache = nullptr;
CFigureCache::Lookup g_lookup;

using GetHinmei = bool (*)(const QString&, QString&);

bool libraryLookup(const QString& code, QString& name)
{
    static GetHinmei fn = nullptr;
    static bool tried = false;
    if (!tried) {
        tried = true;
        QLibrary lib(kaldor::programDir() + QStringLiteral("/libqem_src2"));
        if (!lib.load())
            lib.setFileName(QStringLiteral("qem_src2"));
        fn = reinterpret_cast<GetHinmei>(lib.resolve("QEM_GetHinmei"));
        if (!fn)
            qWarning("CFigureCache: QEM_GetHinmei not found: %s", qPrintable(lib.errorString()));
    }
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
    auto it = m_names.constFind(code);
    if (it != m_names.constEnd()) {
        if (name)
            *name = it.value();
        return true;
    }
    QString found;
    const bool ok = g_lookup ? g_lookup(code, found) : libraryLookup(code, found);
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
