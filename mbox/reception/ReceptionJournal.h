// The journal of one generation being applied, kept beside its copy log
// ("../log/b<stamp>.jnl" next to "b<stamp>.log").
//
// Every change to the data folder is written to the journal, and flushed
// to the disk, before it is made: the rename of the previous backup folder,
// each move of a data file into the backup, each file unpacked into the
// data folder, the replacement of the info file and the old QZ entry. The
// copy log cannot serve for this: its "End:" line is written before the
// delivered data is unpacked. The journal is deleted when the generation
// went through ("commit" and the clean-up after it) or was rolled back;
// one that is still there at start means a run was interrupted.
#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

struct JournalHeader {
    QString dataPath;        // the data folder, absolute, with trailing "/"
    QString generation;      // "001", "ZW002"
    QString infoFile;        // "info.ini" or "infoZW.ini"
    QString copyLog;         // absolute path of the copy log
    QString oldBackup;       // absolute path of the previous backup folder (no "/")
    QString newBackup;       // absolute path of this generation's backup folder (no "/")
    QString workFolder;      // the generation's folder below work/
};

class ReceptionJournal {
public:
    // The journal path that belongs to a copy log ("x.log" -> "x.jnl").
    static QString pathFor(const QString& copyLog);
    // The journals in the folder, oldest first.
    static QStringList pending(const QString& logFolder);

    // Starts a journal (fails when one exists already or it cannot be written).
    bool create(const QString& path, const JournalHeader& header);
    // Reads a journal; false when it has no complete header.
    bool load(const QString& path);

    bool noteNewBackup(bool existedBefore);
    bool noteInfoBackup();
    bool noteMove(const QString& dataFile, const QString& backupFile);
    bool noteExtract(const QString& file);
    bool hasExtracted(const QString& file) const { return m_extractedSet.contains(file); }
    bool noteInfoReplace();
    bool noteQz(const QString& doziroPath, const QString& section, const QString& oldValue);
    bool noteCommit();
    // Deletes the journal file.
    void close();

    const JournalHeader& header() const { return m_header; }
    QString path() const { return m_path; }
    bool committed() const { return m_committed; }

    // Undoes what the journal lists, newest first: deletes the unpacked
    // files, moves the backed-up files back, restores the info file and the
    // QZ entry, removes the backup folder it made, gives the previous
    // backup folder its name back, retires the copy log (".log" becomes
    // ".undone", so that the restore program never reverses it), removes
    // the generation's work folder and the marker qemsys.loc. True when
    // every file is back; then the journal is deleted.
    bool rollBack();
    // Finishes a committed generation: the previous backup folder and the
    // work folder go, the marker goes, the journal is deleted.
    bool finishCommitted();

    // Test seam: with KALDOR_RECEPTION_HALT=<seam> the program prints
    // "halt:<seam>" on stderr when it reaches that seam and stops there
    // until it is killed.
    static void seam(const char* name);

private:
    bool append(const QStringList& fields);

    QString m_path;
    JournalHeader m_header;
    bool m_newBackupMade = false;
    bool m_infoBackedUp = false;
    bool m_infoReplaced = false;
    bool m_committed = false;
    QString m_qzFile, m_qzSection, m_qzOld;
    bool m_qzNoted = false;
    struct Move {
        QString dataFile, backupFile;
    };
    QList<Move> m_moves;
    QStringList m_extracted;
    QSet<QString> m_extractedSet;
};
