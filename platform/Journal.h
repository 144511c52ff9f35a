// The journal of one job that changes files: what it made, what it moved
// where, which file it replaced and where the old one is kept. Each step is
// written to the disk before it is done. A job cut short (the program
// killed, the power lost) is finished or undone from its journal by the
// next start, and that recovery may itself be cut short and run again:
// every undo step looks at the disk first and does only what is still to
// be done, and each undone step is marked in the journal.
//
// An undo step that cannot be done yet (a full or read-only drive, a drive
// that is not there) stays in the journal with all it needs, for a later
// start: nothing that a step not undone relies on is removed, a kept file
// that was never replaced needs nothing, and one that was is put back by a
// rename, which needs no room on the drive.
//
// The job's own process holds the journal file locked (flock) while it
// lives: a journal that can be opened for recovery belongs to no live run.
//
// A job that goes through ends with finish(): the finishing work recorded
// (drop, scratch, the job's own notes) is done and the journal deleted. A
// job that fails ends with rollBack(). A recovery calls settle(), which does
// the one or the other by whether the journal was committed; the program's
// own end and its recovery thus run the same code.
//
// File format: UTF-8 text, one step a line, fields separated by tabs
// ("\\", tab and line break escaped as \\ \t \n); a last line without its
// line break was cut off while it was written and counts as not written.
//
//   journal 1 <job>          the first line
//   head <key> <value>       the job's own data, written with the first line
//   make <path>              a file or folder about to be made (it did not exist)
//   scratch <path>           a working file or folder: removed at the end, either way
//   move <from> <to>         a rename within one file system (<to> did not exist)
//   keep <file> <copy>       <file> is about to be replaced; <copy> holds it as it was
//   drop <path>              removed when the job is finished
//   note <word> <fields...>  a step of the job's own, undone or finished by its handler
//   commit                   from here on the job is finished, never undone
//   undone <n>               the n-th step (counted from 1) has been undone
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

namespace kaldor {

class Journal {
public:
    struct Step {
        int number = 0;          // 1, 2, ... in the order recorded
        QString kind;            // "make", "scratch", "move", "keep", "drop" or "note"
        QStringList fields;      // paths; for a note its word first
        bool undone = false;
        QString word() const { return kind == QLatin1String("note") ? fields.value(0) : QString(); }
    };
    using Head = QList<QPair<QString, QString>>;

    enum class Opened {
        Ready,       // loaded and locked: settle() it
        Live,        // its job still runs in another process
        Empty,       // cut off before its first line was complete: nothing was changed
        Foreign,     // a file of another format (a journal written before this type)
        Unreadable   // missing, damaged or of an unknown version
    };

    // Called for each note step: undo is true while rolling back, false
    // while finishing. Returns true when nothing is left to do for the step
    // (doing it again must be harmless).
    using NoteHandler = std::function<bool(const Step& step, bool undo)>;
    // Whether something that stands where a moved folder must go back may
    // be removed (say, a folder that another program made empty at its
    // start). The default takes an empty folder and nothing else.
    using Disposable = std::function<bool(const QString& path)>;

    Journal();
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    // Starts a journal at path (its folder is made when missing); false when
    // the file exists already or cannot be written.
    bool begin(const QString& path, const QString& job, const Head& head = Head());
    // Opens a journal left by an earlier run and locks it.
    Opened open(const QString& path);
    // Replaces the file at path, in one step, by a journal of this format
    // with the given contents (the conversion of a journal of an older
    // format); then open() it.
    static bool write(const QString& path, const QString& job, const Head& head, const QList<Step>& steps,
                      bool committed);

    // ---- recording: each returns only after its line is on the disk; on
    // false the step must not be done.
    bool make(const QString& path);                         // false when path exists
    bool scratch(const QString& path);
    bool noteMove(const QString& from, const QString& to);  // false when from is missing or to exists
    // noteMove and the rename itself (never across file systems).
    bool move(const QString& from, const QString& to);
    // Records that copy, complete already (and made by a recorded step),
    // holds file as it is before the job replaces it; false when copy is
    // missing.
    bool noteKeep(const QString& file, const QString& copy);
    // make(copy), file copied to copy and flushed to the disk, noteKeep.
    bool keepCopy(const QString& file, const QString& copy);
    // Recorded before the commit, as all finishing work is.
    bool drop(const QString& path);
    bool note(const QString& word, const QStringList& fields = QStringList());
    // Flushes what the job wrote on the file systems it touched, then
    // writes the commit line.
    bool commit();

    // ---- ending. Both release the journal; true when the journal is gone.
    // Undoes the steps, newest first, each one marked once undone; the
    // journal stays when a step cannot be undone.
    bool rollBack(const NoteHandler& handler = NoteHandler());
    // Does the finishing work of a committed journal in the order recorded
    // and deletes the journal.
    bool finish(const NoteHandler& handler = NoteHandler());
    bool settle(const NoteHandler& handler = NoteHandler())
    {
        return m_committed ? finish(handler) : rollBack(handler);
    }
    // Deletes the journal file without doing anything (an empty one).
    void remove();

    QString path() const { return m_path; }
    QString job() const { return m_job; }
    QString head(const QString& key) const;
    const Head& heads() const { return m_head; }
    bool committed() const { return m_committed; }
    const QList<Step>& steps() const { return m_steps; }
    bool isOpen() const { return m_fd >= 0; }
    void setDisposable(Disposable disposable) { m_disposable = std::move(disposable); }

    // Whether the folder that holds path can be reached: it is there, or
    // the drive is and only folders on it are missing. An absent drive (its
    // folder missing, or empty as the mount point of a drive not mounted)
    // makes a step on it one that is not done yet. The path is absolute; a
    // path in drive form (a letter the drive table does not know) is never
    // reachable.
    static bool folderReachable(const QString& path);

    // The journals in the folder whose names match one of the patterns,
    // sorted by name.
    static QStringList pending(const QString& folder, const QStringList& patterns);

    // Test seam: with KALDOR_HALT=<seam> (or <seam>#<n>) the process prints
    // "halt:" and the variable's value on stderr when it reaches that seam
    // (for the n-th time) and stops there until it is killed. The journal's
    // own seams: "undo" before a step is undone, "undid" after it is undone
    // and before it is marked, "finish" before each finishing step.
    static void halt(const char* seam);

private:
    bool record(const QStringList& fields);
    bool addStep(const QString& kind, const QStringList& fields);
    bool undoStep(const Step& step, const NoteHandler& handler);
    // Whether the folder of path is there, or was to be made by a step
    // older than before.
    bool reachable(const QString& path, int before) const;
    // Whether a step after this one, not undone, names its path or a path below it.
    bool neededLater(const Step& step) const;
    bool finishStep(const Step& step, const NoteHandler& handler);
    void close();

    QString m_path;
    QString m_job;
    Head m_head;
    QList<Step> m_steps;
    bool m_committed = false;
    bool m_uncertain = false;   // whether the commit line is on the disk is not known
    int m_fd = -1;
    QStringList m_touched;    // folders of the recorded paths, flushed at the commit
    Disposable m_disposable;
};

} // namespace kaldor
