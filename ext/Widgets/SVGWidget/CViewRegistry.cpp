/*
 * Makes illustration widgets by looking up a creator function under their type name.
 */
#include "CViewRegistry.h"

CViewRegistry* CViewRegistry::instance()
{
    static CViewRegistry* registry = [] {
        auto* r = new CViewRegistry;
        // Registers on the local object, because calling instance() from here would re-enter this
        // unfinished initialiser.
        registerIllustrationViews(*r);
        return r;
    }();
    return registry;
}

void CViewRegistry::registerCreator(const std::string& typeName, Creator creator) { m_creators[typeName] = creator; }

QWidget* CViewRegistry::create(QWidget* parent, const std::string& typeName)
{
    const auto it = m_creators.find(typeName);
    if (it == m_creators.end())
        return nullptr;
    QWidget* view = it->second(parent);
    m_created.append(view);
    return view;
}
