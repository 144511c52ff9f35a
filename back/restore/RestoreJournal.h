// The journal of a restore job, "../log/qem_back<stamp>.rst": written, and
// flushed to the disk, before the job changes anything, and deleted when
// the job is complete. One that is still there when the restore program
// starts again means a job was cut off; the new start completes it or puts
// the old state back, so that the data folder is whole again.
//
// Lines (tab-separated):
//   swap  <folder>                         a tree replaced through staging
//   roll  <kind> <dataFolder> <copyLog> <generationFolder> <infoFile> <section>
//   done  <kind>                           that roll-back reversed completely
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct RollBackPart {
    int kind = 1;                 // 1 main data, 2 ZW data
    QString dataFolder;           // absolute, with "/"
    QString copyLog;              // absolute path of the copy log
    QString generationFolder;     // absolute path of the backup generation, with "/"
    QString infoFile;             // "info.ini" or "infoZW.ini"
    QString section;              // the data-set section of the QZ key
    bool reversed = false;
};

class RestoreJournal {
public:
    explicit RestoreJournal(const QString& path = QString());
    // A journal file named by the stamp's digits in the log folder.
    static QString pathFor(const QString& stampDigits);
    // The journals left in the log folder.
    static QStringList pending();

    bool noteSwap(const QString& folder);
    bool noteRollBack(const RollBackPart& part);
    bool noteReversed(int kind);
    bool load();
    void remove();

    QString path() const { return m_path; }
    const QStringList& swaps() const { return m_swaps; }
    const QList<RollBackPart>& parts() const { return m_parts; }

private:
    bool append(const QStringList& fields);
    QString m_path;
    QStringList m_swaps;
    QList<RollBackPart> m_parts;
};
