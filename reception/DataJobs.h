// The jobs that change a catalogue data folder, each kept in a journal
// (kaldor::Journal) in "../log/", and their recovery. Whoever holds the data
// folder's lock (DataFolderLock) first finishes or undoes what such a
// journal left, whichever program wrote it:
//
//   "reception"  one generation applied by the reception: "b<stamp>.jnl"
//                or "zwb<stamp>.jnl" (with "_02" ... after the stamp for a
//                later generation of the same second), beside its copy log
//   "swap"       the data folder replaced as a whole, from a recovery drive
//                ("qem_back<stamp>.rst") or from a data disc set
//                ("cd<stamp>.jnl"): the new tree is built in the staging
//                folder beside it and renamed into place
//   "roll-back"  the last delivery undone from its copy log
//                ("qem_back<stamp>.rst"): a job with its own undo, committed
//                only once the whole reversal has gone through. Cut off by
//                a kill, it is undone and then run again by the recovery,
//                so that the roll-back asked for is completed; one that
//                failed is only undone.
//
// Journals that earlier versions of the programs left in these places are
// converted to this form first, so that an update of the programs never
// strands a job that was cut short.
#pragma once

#include "Journal.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace datajobs {

constexpr const char kReception[] = "reception";
constexpr const char kSwap[] = "swap";
constexpr const char kRollBack[] = "roll-back";

// "../log/" of the working folder, absolute, with "/".
QString logFolder();
// Every journal in the log folder, by name.
QStringList pending();
// The data folder a journal belongs to (absolute, with "/"); "" when it
// cannot be read.
QString folderOf(const QString& journal);
// True while a journal of the data folder is open.
bool hasOpenJournal(const QString& dataFolder);

// A data set-up of the settings program was cut short on the folder: its
// marker qemsys.loc stands and old data of the folder may still be set
// aside, until the settings program is started again and puts it right.
// No other program changes the folder meanwhile.
bool setupRunPending(const QString& dataFolder);

struct Recovered {
    QString job;             // "" when the journal could not be read
    QString generation;      // of a reception
    bool finished = false;   // the job had committed and was completed (a roll-back: run again and completed)
    bool ok = false;         // nothing of it is left to do
    bool unreachable = false;   // its data drive cannot be reached: the journal waits
    QString text() const;    // the log line that says so
};
// Finishes or undoes each journal of the data folder, whose lock the caller
// holds; with jobs given, only the journals of those jobs. The marker
// qemsys.loc goes after each. While the data drive cannot be reached the
// journals stay as they are (unreachable).
QList<Recovered> recover(const QString& dataFolder, const QStringList& jobs = QStringList());

// Prepares a journal of a data folder job: what stands where a moved
// folder must go back may go when it is only what programs make at their
// start (isDisposableDataFolder).
void prepare(kaldor::Journal& journal);
// A folder that holds nothing but the lock and marker files and empty folders.
bool isDisposableDataFolder(const QString& path);
// The handler of every note of these jobs.
kaldor::Journal::NoteHandler noteHandler();

// ---- notes shared by the jobs
// The QZ entry of DOZIRO.INI: the undo writes the old value back, the
// finish writes the new one (when it is not empty).
bool noteQz(kaldor::Journal& journal, const QString& doziro, const QString& section, const QString& oldValue,
            const QString& newValue);
// The copy log of a reception: the undo retires it (".log" becomes
// ".undone"), so that the restore program never reverses it.
bool noteCopyLog(kaldor::Journal& journal, const QString& copyLog);
// The finish deletes every copy log of the pattern in the log folder but
// the newest by name.
bool noteCopyLogCleanUp(kaldor::Journal& journal, const QString& pattern);

// The marker qemsys.loc in the data folder while the job changes it: a
// working file of the journal, made now (where the folder is there) and
// removed at the end either way, so that none outlives the job.
bool noteMarker(kaldor::Journal& journal, const QString& dataFolder);

// ---- the data folder replaced as a whole
QString stagingFolderOf(const QString& folder);   // folder + ".new", absolute, no "/"
QString retiredFolderOf(const QString& folder);   // folder + ".old"
// Starts the "swap" journal of the folder and makes the empty staging
// folder, recorded as the job's working folder.
bool beginSwap(kaldor::Journal& journal, const QString& journalPath, const QString& folder);
// The live folder renamed to the retired name, the staging folder renamed
// into its place, the retired tree dropped at the finish, and the commit
// (the caller noted the rest of the finishing work before). False when
// something failed before the commit: the caller rolls back.
bool swapIn(kaldor::Journal& journal, const QString& folder);
// What an earlier version's swap left without a journal: the retired tree
// goes back where no tree (or only an empty one) stands, is removed beside
// a tree with data; the staging folder beside a tree is removed.
void settleLeftoverSwap(const QString& folder);

// ---- the data folder of a drive
// drive + ":/kaldor/qemdata/" (kaldorFolder) or drive + ":/VEDAZUV3/qemdata/",
// nothing made; "" without a drive letter.
QString dataFolderOf(bool kaldorFolder, const QString& drive);
// Whether the drive of the data folder can be reached (Journal::folderReachable):
// a missing drive folder, or the empty mount point of a drive not mounted,
// cannot, and nothing may be made there.
bool dataDriveReachable(const QString& dataFolder);
// Makes the folder that holds the data folder and its lock file, on a
// drive that can be reached, unless a journal of the data folder waits
// (its recovery needs the folder as it is). True when it is there.
bool makeLockFolder(const QString& dataFolder);
// Writes value to the QZ key of section in the environment file (nothing
// when it is there already or the file is missing); false when it cannot.
bool writeQz(const QString& doziro, const QString& section, const QString& value);

// ---- the roll-back of the last delivery
struct RollBackPart {
    int kind = 1;                 // 1 main data, 2 ZW data
    QString dataFolder;           // absolute, with "/"
    QString copyLog;              // absolute path of the copy log
    QString generationFolder;     // absolute path of the backup generation, with "/"
    QString infoFile;             // "info.ini" or "infoZW.ini"
};
struct RollBackOutcome {
    bool done = false;        // the data are as before the delivery, the QZ date with them
    bool undone = true;       // not done: all is as before (false: the journal waits for a later start)
    bool logFailed = false;   // a roll-back log could not be written
};
// Rolls the parts back as one job of the "roll-back" journal at journalPath.
// For each part, in the order of its copy log, every file that the
// delivery replaced gets its backup copy back and every file it added is
// taken away, the file that stood in the place being moved into the
// generation's holding folder ("<generation>/.held/"); the info file comes
// last; the roll-back log "../log/f<stamp>.log" (kind 1) or
// "zwf<stamp>.log" is written; then the data date of the QZ entry. All of
// these are renames on the data drive and need no room there. Only then is
// the journal committed, and its finish removes the copy logs and the backup
// generations (holding folder included). A failure before the commit undoes
// all of it. The marker qemsys.loc stands meanwhile.
RollBackOutcome runRollBack(const QString& journalPath, const QString& section, const QString& stamp,
                            const QList<RollBackPart>& parts);
// The Date text of the more recent of the two info files ("" when neither
// has a year).
QString newestDataDate(const QString& infoPath, const QString& infoZWPath);

} // namespace datajobs
