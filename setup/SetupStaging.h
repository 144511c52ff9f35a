// Old data set aside while a set-up step of the settings program brings
// new data in (a CD's catalogue data, a master file with its index): what
// the step replaces is moved aside (renamed to a hidden sibling, never
// copied and never deleted), what it makes is noted, and every settings
// value it writes is noted with the value it had. At the end the step
// either commits (the old data that was set aside goes) or rolls back (what
// it made goes, the old data comes back, the old values are written back):
// the data is the complete old state or the complete new state.
//
// Each path is held aside once: a folder named twice (the local data
// folder that is also a component's target) is held by the first call
// only, compared by its canonical path. A holding name that is taken (a
// set-up cut short before) is never reused or removed; the next free one
// is taken.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class SetupStaging {
public:
    SetupStaging() = default;
    SetupStaging(const SetupStaging&) = delete;
    SetupStaging& operator=(const SetupStaging&) = delete;

    // The file or folder path (resolved) goes aside; a path that does not
    // exist is noted as one the new data makes (removed on roll-back,
    // whatever the case of its name). False when it cannot be moved.
    bool holdEntry(const QString& path);
    // The entries of the folder go into a hidden folder beside it; a
    // folder that does not exist is noted as made. False when one cannot
    // be moved (the entries moved so far are held).
    bool holdContents(const QString& folder);
    // Every file of the target tree that a replacing copy of the source
    // tree will write goes aside one by one; the files and folders the
    // copy adds are noted as made. Files of the target that the source
    // lacks stay where they are.
    bool holdReplacedFiles(const QString& source, const QString& target);
    // Notes a file that the step writes in a place where none is now.
    void willMake(const QString& path);

    // Writes [section] key of the application's settings, noting the value
    // it had; the settings' result (negative on failure).
    int setValue(const QString& key, const QString& value, const QString& section);

    // The step succeeded: what was set aside goes.
    void commit();
    // The step failed or was stopped: the new data goes, the old comes back,
    // the old settings values are written back. False when something could
    // not be put back (it stays set aside under its hidden name).
    bool rollBack();

    bool isEmpty() const { return m_steps.isEmpty(); }

private:
    enum class Kind { Entry, Contents, Made, Setting };
    struct Step {
        Kind kind;
        QString path;       // the original place (a folder with "/" for Contents)
        QString holding;    // where the old data lies ("" when there was none)
        QStringList names;  // Contents: the entries held; Entry, Made: the old
                            // entries beside path whose names differ in case only
        QString section, key, oldValue;   // Setting
    };
    bool isHeld(const QString& canonical) const;
    static QString canonicalOf(const QString& path);
    static QString freeHoldingPath(const QString& path);
    bool undo(const Step& step);

    QList<Step> m_steps;
    QStringList m_canonical;   // the canonical paths held so far
};
