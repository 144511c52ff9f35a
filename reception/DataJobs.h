// The jobs that change a catalogue data folder, each kept in a journal
// (kaldor::Journal) in "../log/", and their recovery. Whoever holds the data
// folder's lock (DataFolderLock) first finishes or undoes what such a
// journal left, whichever program wrote it:
//
//   "reception"  one generation applied by the reception: "b<stamp>.jnl"
//                or "zwb<stamp>.jnl", beside its copy log
//   "swap"       the data folder replaced as a whole, from a recovery drive
//                ("qem_back<stamp>.rst") or from a data disc set
//                ("cd<stamp>.jnl"): the new tree is built in the staging
//                folder beside it and renamed into place
//   "roll-back"  the last delivery undone from its copy log
//                ("qem_back<stamp>.rst"): committed before it begins, so
//                that a recovery completes it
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
    bool finished = false;   // the job had committed and was completed
    bool ok = false;         // nothing of it is left to do
    QString text() const;    // the log line that says so
};
// Finishes or undoes each journal of the data folder, whose lock the caller
// holds; with jobs given, only the journals of those jobs. The marker
// qemsys.loc goes after each.
QList<Recovered> recover(const QString& dataFolder, const QStringList& jobs = QStringList());

// Prepares a journal of a data folder job: what stands where a moved
// folder must go back may go when it is only what programs make at their
// start (isDisposableDataFolder).
void prepare(kaldor::Journal& journal);
// A folder that holds nothing but the lock and marker files and empty folders.
bool isDisposableDataFolder(const QString& path);
// The handler of every note of these jobs. reversals, when given, gets the
// result of each part a roll-back reversed (kind -> 0 done, else failed).
kaldor::Journal::NoteHandler noteHandler(QMap<int, int>* reversals = nullptr);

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

// ---- the roll-back of the last delivery
struct RollBackPart {
    int kind = 1;                 // 1 main data, 2 ZW data
    QString dataFolder;           // absolute, with "/"
    QString copyLog;              // absolute path of the copy log
    QString generationFolder;     // absolute path of the backup generation, with "/"
    QString infoFile;             // "info.ini" or "infoZW.ini"
};
// Starts the "roll-back" journal and commits it at once: its finish reverses
// each part from its copy log (again, when it was cut off), writes the data
// date of the QZ entry when a part went through, and removes the copy log
// and the backup generation of each part that went through.
bool beginRollBack(kaldor::Journal& journal, const QString& journalPath, const QString& section,
                   const QString& stamp, const QList<RollBackPart>& parts);
// One part reversed: the info file from the backup generation, then the
// copy log, written to the roll-back log "../log/f<stamp>.log" (kind 1) or
// "zwf<stamp>.log"; the marker qemsys.loc stands meanwhile. 0 done, 1 or 9
// failed (as reverseChangeList).
int reversePart(const RollBackPart& part, const QString& stamp);
// The Date text of the more recent of the two info files ("" when neither
// has a year).
QString newestDataDate(const QString& infoPath, const QString& infoZWPath);
// Field 3 of the QZ entry of the section becomes the newest data date of
// the data folder.
void writeQzDate(const QString& section, const QString& dataFolder);

} // namespace datajobs
