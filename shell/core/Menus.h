// Menu captions of every screen's menu bar.
#pragma once

#include <QMultiHash>
#include <QObject>
#include <QString>

// The captions are filed under screen id + "*" + caption id ("G10100*MN101").
// The constructor adds the start group (the first screens a program shows);
// loadAll() adds the rest once the first screen is up. Every caption is
// translated when it is added (context "CMenus", the row's comment).
class CMenus : public QObject {
    Q_OBJECT
public:
    CMenus();
    ~CMenus() override;

    // Adds the second stage of the table (all screens after the start group).
    void loadAll();

    // Files caption under screen + "*" + id and takes ownership of it. An
    // entry already under that key stays, but look-ups find the newer one.
    void add(const QString& screen, const QString& id, QString* caption);

    // The caption most recently added under the key, or null. The table
    // keeps ownership.
    QString* find(const QString& screen, const QString& id) const;

    // Number of captions held (hidden ones included).
    int count() const;
    // Deletes every caption (a program that fills the table with its own rows).
    void clear();

private:
    void addGroups(int firstGroup, int lastGroup);

    QMultiHash<QString, QString*> m_captions;
};
