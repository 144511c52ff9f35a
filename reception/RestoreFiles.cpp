/*
 * Undoes a reception's copy log by renames, and copies, moves, measures and deletes folder trees.
 * The undo reads the log from top to bottom and turns its entries into steps of a journal that
 * belongs to the caller, so nothing here commits or rolls back. Folders made under the hold folder
 * and the pruning of emptied folders go past that journal. The tree operations use no journal:
 * copy, transfer and size-only runs share one recursive walk steered by flags, and what it did
 * before a failure stays.
 */
#include "RestoreFiles.h"

#include "ReceptionFiles.h"

#include "MiscUtil.h"

#include "Codec.h"
#include "FileIo.h"
#include "FileWrite.h"
#include "Journal.h"
#include "Paths.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>

#include <sys/stat.h>

namespace io = kaldor::io;

namespace {

// Links and hidden entries are not in this filter, so copying and measuring pass over them, while
// deleting and pruning list hidden and system entries with a wider filter of their own.
const QDir::Filters kTree = QDir::Dirs | QDir::Files | QDir::Drives | QDir::NoDotAndDotDot | QDir::NoSymLinks;

QByteArray native(const QString& path) { return QFile::encodeName(path); }

QString chopSlash(QString path)
{
    if (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

// The slash goes first because QFileInfo takes "/a/b/" for an unnamed entry inside "/a/b" and
// would return the folder itself as its own parent.
QString parentOf(const QString& path) { return QFileInfo(chopSlash(path)).path(); }

bool isFolder(const QString& path)
{
    // lstat looks at the entry itself, so a link to a folder is no folder here, and a path that
    // cannot be examined counts as none.
    struct stat st;
    return io::lstat(native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isFile(const QString& path)
{
    struct stat st;
    return io::lstat(native(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

void makeWritable(const QString& path)
{
    QFileInfo info(path);
    if (info.isSymLink() || !info.exists())
        return;
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::WriteUser);
}

// Makes the missing folders of folder, each a step of the journal, so that
// an undo removes them again.
bool makeFolders(kaldor::Journal& journal, const QString& folder)
{
    QStringList missing;
    // Climbs to the nearest folder that exists and puts each missing one in front, so parents are
    // made before children: with "/d" there, "/d/a/b" gives "/d/a", then "/d/a/b".
    for (QString f = chopSlash(folder); !pathExists(f); f = parentOf(f)) {
        if (f == parentOf(f))
            return false;
        missing.prepend(f);
    }
    // The journal gets the step before the folder is made, so a stop between the two leaves no
    // folder the journal has not heard of.
    for (const QString& f : missing)
        if (!journal.make(f) || io::mkdir(native(f).constData(), 0777) != 0)
            return false;
    return true;
}

// Prunes the folders that the removal of file left empty, from its own
// folder upwards, stopping at dataFolder. An undo of the job brings back
// the folders it needs: a file moved back gets its folder made again.
void pruneEmptyFolders(const QString& file, const QString& dataFolder)
{
    const QString top = chopSlash(QDir::cleanPath(dataFolder));
    QString folder = QFileInfo(file).path();
    while (kaldor::isInside(top, folder)) {
        QDir dir(folder);
        if (QFileInfo(folder).isSymLink() || !dir.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System))
            break;
        if (io::rmdir(native(folder).constData()) != 0)
            break;
        folder = QFileInfo(folder).path();
    }
}

// Walks source depth first. sizeOnly adds to *size and writes nothing, replace lets an existing
// file be overwritten, and move deletes each source file once its copy stands. After a move the
// top source folder itself remains.
bool treeCopy(const QString& source, const QString& target, QApplication* app, bool sizeOnly, quint64* size,
              bool replace, bool move)
{
    const QString from = absolutePath(source);
    const QString to = absolutePath(target);
    if (!QFileInfo(from).isDir() || QFileInfo(from).isSymLink())
        return false;
    if (!kaldor::driveLetterOf(target).isNull() && !QFileInfo::exists(absolutePath(target.left(3))))
        return false;
    // A drive that is not there (a missing folder, an empty mount point)
    // gets nothing made on it.
    if (!sizeOnly && (!kaldor::Journal::folderReachable(chopSlash(to) + QStringLiteral("/.")) || !io::makePath(to)))
        return false;
    const QFileInfoList entries =
        QDir(from).entryInfoList(kTree, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& e : entries) {
        const QString name = e.fileName();
        const QString src = chopSlash(from) + QLatin1Char('/') + name;
        const QString dst = chopSlash(to) + QLatin1Char('/') + name;
        if (e.isDir()) {
            if (!sizeOnly) {
                if (!io::makePath(dst))
                    return false;
                // The owner needs write and enter rights at once, because the recursion fills this
                // folder next; a read-only source folder would otherwise give a copy nothing can
                // be put into.
                QFile::setPermissions(dst, e.permissions() | QFile::WriteOwner | QFile::ExeOwner);
            }
            // The recursion adds to a counter of its own, which is then added to *size: files of
            // 10 and 20 bytes beside a subfolder holding 5 give 35.
            quint64 sub = 0;
            if (!treeCopy(src, dst, app, sizeOnly, &sub, replace, move))
                return false;
            if (sizeOnly && size)
                *size += sub;
            // A folder that still holds something the filter passed over, such as a link, cannot
            // be removed; it stays and the move still succeeds.
            if (move)
                io::rmdir(native(src).constData());
            continue;
        }
        if (app)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
        if (sizeOnly) {
            if (size)
                *size += quint64(e.size());
            continue;
        }
        if (pathExists(dst) && !replace)
            return false;
        // Whole and on the disk before it takes the name, in place of the
        // file that stood there: a copy cut short never stands as the file.
        if (!kaldor::replaceFileByCopy(src, dst))
            return false;
        if (replace)
            makeWritable(dst);
        if (move) {
            makeWritable(src);
            if (io::unlink(native(src).constData()) != 0)
                return false;
        }
    }
    return true;
}

} // namespace

QStringList splitText(const QString& separator, const QString& text, bool keepSeparator)
{
    // Each match drops one character from the rest: "a,,b," gives "a", "", "b", and with
    // keepSeparator "a,", ",", "b,".
    QStringList out;
    QString rest = text;
    while (!rest.isEmpty()) {
        const int pos = int(rest.indexOf(separator));
        if (pos < 0) {
            out << rest;
            break;
        }
        out << rest.left(keepSeparator ? pos + 1 : pos);
        rest.remove(0, pos + 1);
    }
    return out;
}

bool putBack(kaldor::Journal& journal, const QString& backup, const QString& target, const QString& held)
{
    if (!isFile(backup))
        return false;
    if (pathExists(target)) {
        // The standing file is moved away first, so its content survives in held and an undo of
        // the journal can bring it back.
        if (isFolder(target) || !io::makePath(parentOf(held)) || !journal.move(target, held))
            return false;
    } else if (!makeFolders(journal, parentOf(target))) {
        return false;
    }
    return journal.move(backup, target);
}

bool putBackTree(kaldor::Journal& journal, const QString& backup, const QString& target)
{
    const QString from = chopSlash(backup);
    const QString to = chopSlash(target);
    if (!isFolder(from))
        return true;
    if (!pathExists(to))
        return makeFolders(journal, parentOf(to)) && journal.move(from, to);
    if (!isFolder(to))
        return true;   // a file stands where the folder was: it stays
    for (const QFileInfo& e : QDir(from).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QString src = from + QLatin1Char('/') + e.fileName();
        const QString dst = to + QLatin1Char('/') + e.fileName();
        // isDir follows links, so the link test keeps a linked folder from being entered; it is
        // moved as a single entry like a file.
        if (e.isDir() && !e.isSymLink()) {
            if (!putBackTree(journal, src, dst))
                return false;
        } else if (!pathExists(dst) && !journal.move(src, dst)) {
            return false;
        }
    }
    return true;
}

int reverseChangeList(kaldor::Journal& journal, QTextStream& rollBackLog, const QString& copyLogPath,
                      QString& headerField0, QString& headerField1, const QString& dataFolder,
                      const QString& backupRoot, const QString& holdFolder)
{
    QFile file(absolutePath(copyLogPath));
    if (!file.open(QIODevice::ReadOnly))
        return 9;
    auto readLine = [&file]() {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        return kaldor::decode8(line);
    };
    // The first line is read and dropped; the second carries the two header fields, and a short
    // one leaves them empty.
    readLine();
    const QStringList header = splitText(QStringLiteral(","), readLine(), false);
    headerField0 = header.value(0);
    headerField1 = header.value(1);
    const QString data = absolutePath(dataFolder);
    const QString backups = absolutePath(backupRoot);
    const QString hold = chopSlash(absolutePath(holdFolder));
    // The files given back so far: an "Add" of the same file later in the
    // log never takes away what an "Upd" put back.
    QSet<QString> restored;

    int result = 0;
    while (!file.atEnd()) {
        const QStringList f = splitText(QStringLiteral(","), readLine(), false);
        const QString kind = f.value(0);
        const QString target = f.value(1);
        const QString backup = f.value(2);
        // Blank lines and other kinds are passed over without stopping the reversal.
        if (kind != QLatin1String("Add") && kind != QLatin1String("Upd") && kind != QLatin1String("Del"))
            continue;
        // Only the data folder and the backup root are ever touched.
        if (!kaldor::isInside(data, target) || (kind != QLatin1String("Add") && !kaldor::isInside(backups, backup))) {
            result = 1;
            break;
        }
        const QString place = QDir::cleanPath(target);
        // Keeps the path below the data folder: with data "/d" and hold "/h", "/d/sub/a.dat" is
        // held as "/h/sub/a.dat", so equal names from different folders do not collide.
        const QString held = hold + QLatin1Char('/') + QDir(QDir::cleanPath(data)).relativeFilePath(place);
        if (kind == QLatin1String("Del")) {
            rollBackLog << "Add," << target << ',' << backup << "\r\n";
            letEventsRun();
            if (!putBackTree(journal, backup, target)) {
                result = 1;
                break;
            }
        } else if (kind == QLatin1String("Upd")) {
            rollBackLog << "Upd," << target << ',' << backup << "\r\n";
            letEventsRun();
            if (!putBack(journal, backup, target, held)) {
                result = 1;
                break;
            }
            // Stored as the cleaned path, so a later "Add" of the same file matches despite a
            // different spelling such as "/d/./a.dat".
            restored.insert(place);
        } else {
            rollBackLog << "Del," << target << "\r\n";
            letEventsRun();
            if (isFolder(target))
                continue;   // a file entry never removes a folder
            if (restored.contains(place) || !pathExists(target))
                continue;
            if (!io::makePath(parentOf(held)) || !journal.move(target, held)) {
                result = 1;
                break;
            }
            pruneEmptyFolders(target, data);
        }
        kaldor::Journal::halt("reversing");
    }
    rollBackLog.flush();
    return result;
}

bool copyFolderTree(const QString& source, const QString& target, QApplication* app, bool sizeOnly, quint64* size)
{
    // The walk only adds to *size, so it has to start from zero here.
    if (sizeOnly && size)
        *size = 0;
    return treeCopy(source, target, app, sizeOnly, size, true, false);
}

bool transferFolderTree(const QString& source, const QString& target, bool move, QApplication* app)
{
    return treeCopy(source, target, app, false, nullptr, false, move);
}

quint64 folderTreeSize(const QString& folder)
{
    quint64 total = 0;
    const QString from = absolutePath(folder);
    for (const QFileInfo& e : QDir(from).entryInfoList(kTree, QDir::Name | QDir::IgnoreCase)) {
        if (e.isDir())
            total += folderTreeSize(chopSlash(from) + QLatin1Char('/') + e.fileName() + QLatin1Char('/'));
        else
            total += quint64(e.size());
    }
    return total;
}

bool forceRemoveFolderTree(const QString& folder)
{
    const QString path = chopSlash(absolutePath(folder));
    QFileInfo info(path);
    if (info.isSymLink()) {
        io::unlink(native(path).constData());
        return true;
    }
    if (!info.isDir())
        return true;
    // Entries can only be removed from a folder that is writable, so this comes before its
    // children are deleted.
    makeWritable(path);
    for (const QFileInfo& e : QDir(path).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        const QString child = path + QLatin1Char('/') + e.fileName();
        if (e.isDir() && !e.isSymLink()) {
            forceRemoveFolderTree(child + QLatin1Char('/'));
        } else {
            letEventsRun();
            makeWritable(child);
            io::unlink(native(child).constData());
        }
    }
    makeWritable(path);
    // rmdir refuses a folder that still has entries, so one child that could not be removed leaves
    // its parents standing.
    io::rmdir(native(path).constData());
    return true;
}
