/*
 * Writes one tab-separated line per step to a journal file and keeps the same facts in memory,
 * from which the steps are later undone or finished. create() or load() must come first: both
 * reset the object and set the path and header that the other methods rely on. Each note method
 * sets its field and then appends its line, so rollBack() finds the same state in the run that
 * made the notes and in a later one that loaded them.
 */
#include "ReceptionJournal.h"

#include "ReceptionFiles.h"

#include "EnvSettings.h"
#include "MiscUtil.h"

#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kOpen[] = "open";

// lstat() does not follow links, so a link to a folder is no folder here and rollBack() deletes
// the link itself, not what it points to.
bool isFolder(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Moves back without the free-space test of the forward move: a rename
// needs no room, and a full disk must not keep files from going home.
bool moveBack(const QString& from, const QString& to)
{
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return true;
    // Only a move between two file systems falls back to copying; other errors fail at once.
    // QFile::copy() does not overwrite, so an existing target fails too.
    if (errno != EXDEV || !QFile::copy(from, to))
        return false;
    return QFile::remove(from);
}

// Removes the folder and its sub-folders as far as they are empty.
void removeEmptyFolders(const QString& folder)
{
    // Sub-folders go first, as a folder can only be empty once they are gone. Links are not
    // entered, which keeps the walk inside the tree.
    const QFileInfoList subs = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& s : subs)
        if (!s.isSymLink())
            removeEmptyFolders(s.absoluteFilePath());
    // rmdir() refuses a folder that still holds something, so no file is lost here.
    QDir().rmdir(folder);
}

QString retiredName(const QString& copyLog)
{
    QString base = copyLog;
    if (base.endsWith(QLatin1String(".log")))
        base.chop(4);
    return base + QStringLiteral(".undone");
}

} // namespace

QString ReceptionJournal::pathFor(const QString& copyLog)
{
    QString base = copyLog;
    if (base.endsWith(QLatin1String(".log")))
        base.chop(4);
    return base + QStringLiteral(".jnl");
}

QStringList ReceptionJournal::pending(const QString& logFolder)
{
    const QDir dir(absolutePath(logFolder));
    QStringList out;
    // The sort is by name, so "oldest first" holds as long as the stamps in the names sort by
    // time.
    for (const QString& name : dir.entryList({QStringLiteral("*.jnl")}, QDir::Files, QDir::Name))
        out << dir.absoluteFilePath(name);
    return out;
}

bool ReceptionJournal::append(const QStringList& fields)
{
    // Fields are not escaped, so a tab inside one would split it on reading. The closing newline
    // is load()'s proof that the line was written whole.
    return appendDurably(m_path, fields.join(QLatin1Char('\t')).toUtf8() + '\n');
}

bool ReceptionJournal::create(const QString& path, const JournalHeader& h)
{
    *this = ReceptionJournal();
    m_path = absolutePath(path);
    // An existing journal may be the only record of an interrupted run and must not be added to or
    // replaced.
    if (pathExists(m_path))
        return false;
    m_header = h;
    // The kind and seven header fields, in the order load() reads them back; both places must
    // change together.
    return append({QLatin1String(kOpen), h.dataPath, h.generation, h.infoFile, h.copyLog, h.oldBackup, h.newBackup,
                   h.workFolder});
}

bool ReceptionJournal::load(const QString& path)
{
    *this = ReceptionJournal();
    m_path = absolutePath(path);
    QFile f(m_path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    bool headed = false;
    while (!f.atEnd()) {
        QByteArray raw = f.readLine();
        if (!raw.endsWith('\n'))
            break;   // a line cut by the interruption: its step had not begun
        raw.chop(1);
        const QStringList l = QString::fromUtf8(raw).split(QLatin1Char('\t'));
        const QString kind = l.value(0);
        if (!headed) {
            if (kind != QLatin1String(kOpen) || l.size() < 8)
                return false;
            m_header = {l[1], l[2], l[3], l[4], l[5], l[6], l[7]};
            headed = true;
        } else if (kind == QLatin1String("newbackup")) {
            m_newBackupMade = l.value(1) == QLatin1String("0");
        } else if (kind == QLatin1String("infobackup")) {
            m_infoBackedUp = true;
        } else if (kind == QLatin1String("move") && l.size() >= 3) {
            m_moves.append({l[1], l[2]});
        } else if (kind == QLatin1String("extract") && l.size() >= 2) {
            m_extracted << l[1];
            m_extractedSet.insert(l[1]);
        } else if (kind == QLatin1String("info")) {
            m_infoReplaced = true;
        } else if (kind == QLatin1String("qz") && l.size() >= 4) {
            m_qzFile = l[1];
            m_qzSection = l[2];
            // The old value comes last because it may contain tabs: "a", tab, "b" arrives as
            // fields 3 and 4 and is joined again. An empty old value still gives a fourth field,
            // so it passes the size test.
            m_qzOld = l.mid(3).join(QLatin1Char('\t'));
            m_qzNoted = true;
        } else if (kind == QLatin1String("commit")) {
            m_committed = true;
        }
    }
    return headed;
}

bool ReceptionJournal::noteNewBackup(bool existedBefore)
{
    // The file holds whether the folder existed before, the field whether this run made it: "0" in
    // the file means true here.
    m_newBackupMade = !existedBefore;
    return append({QStringLiteral("newbackup"), existedBefore ? QStringLiteral("1") : QStringLiteral("0")});
}

bool ReceptionJournal::noteInfoBackup()
{
    m_infoBackedUp = true;
    return append({QStringLiteral("infobackup")});
}

bool ReceptionJournal::noteMove(const QString& dataFile, const QString& backupFile)
{
    m_moves.append({dataFile, backupFile});
    return append({QStringLiteral("move"), dataFile, backupFile});
}

bool ReceptionJournal::noteExtract(const QString& file)
{
    // The list keeps the order for rollBack(), the set makes hasExtracted() quick; both must be
    // filled together, as in load().
    m_extracted << file;
    m_extractedSet.insert(file);
    return append({QStringLiteral("extract"), file});
}

bool ReceptionJournal::noteInfoReplace()
{
    m_infoReplaced = true;
    return append({QStringLiteral("info")});
}

bool ReceptionJournal::noteQz(const QString& doziroPath, const QString& section, const QString& oldValue)
{
    m_qzFile = doziroPath;
    m_qzSection = section;
    m_qzOld = oldValue;
    // A flag of its own is needed because an empty old value is a valid one to restore.
    m_qzNoted = true;
    return append({QStringLiteral("qz"), doziroPath, section, oldValue});
}

bool ReceptionJournal::noteCommit()
{
    // rollBack() does not look at this flag; choosing between it and finishCommitted() is up to
    // the caller.
    m_committed = true;
    return append({QStringLiteral("commit")});
}

void ReceptionJournal::close()
{
    if (!m_path.isEmpty())
        QFile::remove(m_path);
}

bool ReceptionJournal::rollBack()
{
    const JournalHeader& h = m_header;
    // Unpacked files must go before the moves are undone: the loop below skips a data file whose
    // place is taken, so a delivered file left there would keep the original in the backup.
    for (auto it = m_extracted.crbegin(); it != m_extracted.crend(); ++it)
        if (pathExists(*it) && !isFolder(*it))
            ::unlink(QFile::encodeName(*it).constData());

    // One failed move does not stop the others, but it keeps the journal, the marker and the new
    // backup folder.
    bool allBack = true;
    for (auto it = m_moves.crbegin(); it != m_moves.crend(); ++it) {
        if (pathExists(it->dataFile) || !pathExists(it->backupFile))
            continue;   // never moved, or already back
        makeFolderPath(it->dataFile);
        if (!moveBack(it->backupFile, it->dataFile)) {
            qWarning("rollBack : cannot move back %s", qPrintable(it->dataFile));
            allBack = false;
        }
    }

    const QString savedInfo = h.newBackup + QLatin1Char('/') + h.infoFile;
    // Without a noted backup there is no saved copy to restore from, so both flags are needed.
    if (m_infoReplaced && m_infoBackedUp
        && MiscUtil::copyFile(savedInfo, h.dataPath + h.infoFile, 4096) != MiscUtil::CopyOk)
        allBack = false;
    if (m_qzNoted) {
        CEnvSettings doziro(m_qzFile);
        if (!doziro.isFileMissing())
            doziro.setValue(QStringLiteral("QZ"), m_qzOld, m_qzSection);
    }

    // A backup folder that existed before this run stays, and so does one that still holds files
    // which could not be moved back.
    if (allBack && m_newBackupMade) {
        if (m_infoBackedUp)
            QFile::remove(savedInfo);
        removeEmptyFolders(h.newBackup);
    }
    const QString parked = h.oldBackup + QStringLiteral("_old");
    // The previous backup gets its name back only if that name is free, so this has to follow the
    // removal above in case both paths are the same.
    if (isFolder(parked) && !pathExists(h.oldBackup))
        QDir().rename(parked, h.oldBackup);
    if (pathExists(h.copyLog)) {
        // QFile::rename() does not replace an existing file, so an earlier ".undone" has to go
        // first.
        QFile::remove(retiredName(h.copyLog));
        QFile::rename(h.copyLog, retiredName(h.copyLog));
    }
    // The path may come from a file, so the tree is removed only when it lies below the data
    // folder's work/.
    if (!h.workFolder.isEmpty() && kaldor::isInside(h.dataPath + QStringLiteral("work"), h.workFolder))
        removeFolderTree(h.workFolder + QLatin1Char('/'));
    if (allBack) {
        setSystemLock(h.dataPath, 1);
        close();
    }
    return allBack;
}

bool ReceptionJournal::finishCommitted()
{
    const JournalHeader& h = m_header;
    const QString parked = h.oldBackup + QStringLiteral("_old");
    if (isFolder(parked))
        removeFolderTree(parked + QLatin1Char('/'));
    if (!h.workFolder.isEmpty() && kaldor::isInside(h.dataPath + QStringLiteral("work"), h.workFolder))
        removeFolderTree(h.workFolder + QLatin1Char('/'));
    // The journal goes last: an interruption before that leaves it in place, and this clean-up can
    // be started again from it.
    setSystemLock(h.dataPath, 1);
    close();
    return true;
}

void ReceptionJournal::seam(const char* name)
{
    // Read once, at the first call; later changes to the environment have no effect.
    static const QByteArray wanted = qgetenv("KALDOR_RECEPTION_HALT");
    if (wanted.isEmpty() || wanted != name)
        return;
    std::fprintf(stderr, "halt:%s\n", name);
    std::fflush(stderr);
    // pause() returns after a handled signal, hence the loop.
    for (;;)
        ::pause();
}
