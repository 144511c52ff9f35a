// The registry of the illustration widgets: every illustration widget is
// made by its type name ("SVG_TYPE_BUNKAIZU", "SVG_TYPE_MAP", ...), never by
// its class. The registry keeps every widget it made (their Qt parents own
// them). The widget kinds register their creators when the registry is
// first used (registerIllustrationViews), not through static initialisers.
#pragma once

#include <QList>
#include <map>
#include <string>

class QWidget;

class CViewRegistry {
public:
    using Creator = QWidget* (*)(QWidget* parent);

    static CViewRegistry* instance();

    // Inserts or replaces the creator of the type name.
    void registerCreator(const std::string& typeName, Creator creator);
    // Exact match of the name; null (and nothing recorded) when unknown.
    QWidget* create(QWidget* parent, const std::string& typeName);

    const QList<QWidget*>& createdViews() const { return m_created; }
    bool isRegistered(const std::string& typeName) const { return m_creators.count(typeName) != 0; }

private:
    CViewRegistry() = default;

    std::map<std::string, Creator> m_creators;
    QList<QWidget*> m_created;
};

// The creators of the widget kinds (ViewRegistrations.cpp).
void registerIllustrationViews(CViewRegistry& registry);
