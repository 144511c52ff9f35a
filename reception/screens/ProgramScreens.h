// The screen table of a program with a few screens of its own (qem_mbox,
// qem_back): the ids in registration order and the creators that the
// screen folders register when their library loads.
#pragma once

#include <QHash>
#include <QStringList>

class WindowFactory;
class WindowFactoryBase;

class ProgramScreens {
public:
    using CreatorMaker = WindowFactoryBase* (*)(int kind);

    explicit ProgramScreens(std::initializer_list<const char*> ids);
    // True when the id is in the table.
    bool add(const char* id, CreatorMaker maker);
    bool has(const QString& id) const;
    const QStringList& ids() const { return m_ids; }
    // Registers, in table order, every id whose creator is present, each
    // for window kind 1.
    void registerInto(WindowFactory& factory) const;

private:
    QStringList m_ids;
    QHash<QString, CreatorMaker> m_makers;
};
