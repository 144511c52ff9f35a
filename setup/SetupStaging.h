// One set-up step of the settings program that replaces data (a CD's
// catalogue data, a master file with its index) as a job of the shared
// journal: what the step replaces is moved aside (renamed to a hidden
// sibling, never copied and never deleted), what it makes is noted, and
// every settings value it writes is noted with the value it had, each in
// the journal before it is done. At the end the step either commits (the
// old data that was set aside goes) or rolls back (what it made goes, the
// old data comes back, the old values are written back): the data is the
// complete old state or the complete new state. A step cut short (the
// program killed, the power lost) is finished or undone at the next start
// of the program (settleInterrupted), and that may be cut short and
// repeated as well.
//
// Each path is held aside once: a folder named twice (the local data
// folder that is also a component's target) is held by the first call
// only, compared by its canonical path. A holding name that is taken (a
// set-up cut short before) is never reused or removed; the next free one
// is taken.
#pragma once

#include "EnvSettings.h"
#include "Journal.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

class SetupStaging {
public:
    SetupStaging() = default;
    ~SetupStaging();
    SetupStaging(const SetupStaging&) = delete;
    SetupStaging& operator=(const SetupStaging&) = delete;

    // Starts the step's journal (job "setup-cd" or "setup-master", with
    // what it replaces for the log); false when it cannot be written or a
    // step cut short earlier is still unsettled.
    bool begin(const QString& job, const QString& what);

    // The file or folder path (resolved) goes aside; a path that does not
    // exist is noted as one the new data makes. False when it cannot be
    // moved or recorded.
    bool holdEntry(const QString& path);
    // The entries of the folder go into a hidden folder beside it; what the
    // step puts into the folder goes again on roll-back. A folder that does
    // not exist is noted as made.
    bool holdContents(const QString& folder);
    // Every file of the target tree that a replacing copy of the source
    // tree will write goes aside one by one; the files and folders the
    // copy adds are noted as made. Files of the target that the source
    // lacks stay where they are.
    bool holdReplacedFiles(const QString& source, const QString& target);
    // Notes a file or folder that the step makes where nothing is now
    // (removed on roll-back, as are entries beside it whose names differ in
    // case only and that are not there now). Each of these calls refuses
    // (false, nothing noted) a place whose drive is not there.
    bool willMake(const QString& path);
    // Notes the files stem + "1" ... stem + count that the step makes.
    bool willMakeNumbered(const QString& stem, int count);

    // Writes the values into the application's settings in one rewrite of
    // the file, each key noted first with the value it had; false when a
    // note or the write fails (the file then holds none of them).
    bool setValues(const QList<CEnvSettings::KeyValue>& values);

    // The step succeeded: what was set aside goes. False when the journal
    // cannot record it: then the step is rolled back, and wasPutBack()
    // tells whether that was complete.
    bool commit();
    bool wasPutBack() const { return m_putBack; }
    // The step failed or was stopped: the new data goes, the old comes back,
    // the old settings values are written back. False when something could
    // not be put back: it stays set aside and the journal stays for the next
    // start.
    bool rollBack();
    bool isActive() const { return m_journal.isOpen(); }

    // The journals of the settings program, in its log folder.
    static QString journalPath(const QString& job);
    // Finishes or undoes every step (and run) that was cut short, logs each
    // in "../log/qemsetup.log" and removes the marker file of an
    // interrupted data set-up. False when one is still left (it is tried
    // again at the next start).
    static bool settleInterrupted();

    // A journal of the job ("cd", "master", "run") is left from a step cut
    // short.
    static bool isPending(const QString& job) { return QFileInfo::exists(journalPath(job)); }
    // Records a marker file for the life of a CD set-up run (removed at its
    // end, or by the next start when the run was cut short).
    static bool beginRun(kaldor::Journal& run, const QString& lockFile);

    // A line of the settings program's log "../log/qemsetup.log".
    static void log(const QString& text);

    // Test seam: the settings program halts here with KALDOR_HALT=<seam>.
    static void halt(const char* seam) { kaldor::Journal::halt(seam); }

    // Whether the place can be reached: its drive is there (a drive that is
    // not mounted is not), and only folders on it are missing.
    static bool reachable(const QString& path);

private:
    static bool settle(const kaldor::Journal::Step& step, bool undo);
    bool isHeld(const QString& canonical) const { return m_canonical.contains(canonical); }
    bool noteTemporaries(const QString& folder);
    bool moveAside(const QString& path, const QString& holding);

    kaldor::Journal m_journal;
    QStringList m_canonical;   // the canonical paths held so far
    QStringList m_folders;     // the folders whose copy temporaries are noted
    bool m_putBack = false;    // the last roll-back put everything back
};
