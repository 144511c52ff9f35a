/*
 * Maps drive-letter, share and plain paths to paths of the local file system, and holds the
 * containment, copy and removal helpers around that. DriveTable fills itself on first use from
 * drives.ini and then KALDOR_DRIVES; resolvePath takes a drive's or share's folder from it and
 * matches the remaining segments without regard to ASCII case. resolvePathKept stores such answers
 * in a hash, and changes of the table empty that hash once the table's lock is released. Loading
 * the table asks for the program folder, so the table's mutex is taken before pathsMutex(), and
 * code holding pathsMutex() must not call into the table.
 */
#include "Paths.h"
#include "KeptPaths.h"
#include "FileIo.h"
#include "FileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kaldor {

namespace {

// Guards programDirOverride().
QMutex& pathsMutex()
{
    // Never destroyed: still there for a call from an exit handler.
    static QMutex& m = *new QMutex;
    return m;
}

// An empty string means "not worked out yet": programDir() then fills it from the executable, and
// setProgramDir() with an empty folder returns to that state. Read and write it with pathsMutex()
// held.
QString& programDirOverride()
{
    // Never destroyed: still there for a call from an exit handler.
    static QString& dir = *new QString;
    return dir;
}

// Compares code units, so letters outside ASCII, which QChar::isLetter() would accept, cannot
// become drive letters.
bool isAsciiLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// Independent of the locale; characters outside a-z come back unchanged.
QChar upperAscii(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') ? QChar(u - 'a' + 'A') : c;
}

// Equality without regard to ASCII case; other characters must match exactly.
bool equalsAsciiNoCase(const QString& a, const QString& b)
{
    // Folding works character by character and leaves the length alone, so different sizes settle
    // the answer.
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (upperAscii(a.at(i)) != upperAscii(b.at(i)))
            return false;
    }
    return true;
}

// The 8-bit form that system calls take. Callers use constData() of the temporary within the same
// expression; a pointer kept longer would dangle.
QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

// lstat(2): true when something (also a dangling link) exists at path.
bool entryExists(const QString& path, struct stat* st = nullptr)
{
    struct stat s;
    if (io::lstat(nativePath(path).constData(), &s) != 0)
        return false;
    // st is filled only on success, so callers must look at the result before reading it.
    if (st)
        *st = s;
    return true;
}

// Works on the text alone: ".." is folded without following links. With the current folder /w,
// "a\..\b" becomes /w/b.
QString cleanAbsolute(const QString& path)
{
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!p.startsWith(QLatin1Char('/')))
        p = QDir::currentPath() + QLatin1Char('/') + p;
    return QDir::cleanPath(p);
}

// An empty result means "no folder given", which callers take as a reason to skip or remove the
// entry. A relative folder is placed under base: "data/c" with base /opt/k gives /opt/k/data/c.
QString normaliseFolder(const QString& folder, const QString& base)
{
    QString f = folder.trimmed();
    if (f.isEmpty())
        return f;
    if (!f.startsWith(QLatin1Char('/')))
        f = base + QLatin1Char('/') + f;
    return QDir::cleanPath(f);
}

// Whether the cleaned absolute path p lies strictly below the cleaned absolute folder f.
bool lexicallyBelow(const QString& f, const QString& p)
{
    // The root already ends in a slash, so the test for a slash after the folder name would look
    // one character too far.
    if (f == QLatin1String("/"))
        return p.size() > 1 && p.startsWith(QLatin1Char('/'));
    // Requiring the slash keeps /a/bc from counting as below /a/b. The size test comes first
    // because it keeps at() in range, and it also excludes the folder itself.
    return p.size() > f.size() + 1 && p.startsWith(f) && p.at(f.size()) == QLatin1Char('/');
}

// The link is resolved to the real binary, so a program started through a symbolic link still gets
// the folder it is installed in. The current folder stands in when the link cannot be resolved.
QString programDirOfExecutable()
{
    const QFileInfo exe(QStringLiteral("/proc/self/exe"));
    const QString target = exe.canonicalFilePath();
    if (target.isEmpty())
        return QDir::currentPath();
    return QFileInfo(target).absolutePath();
}

// "DVolume": whether drive D: is a volume of its own, mounted at its folder.
bool isVolumeKey(const QString& key)
{
    // Seven characters: the drive letter and the six of "Volume".
    return key.size() == 7 && isAsciiLetter(key.at(0))
           && key.mid(1).compare(QLatin1String("Volume"), Qt::CaseInsensitive) == 0;
}

// Anything else, an empty value included, counts as no.
bool isYes(const QString& value)
{
    const QString v = value.trimmed().toLower();
    return v == QLatin1String("yes") || v == QLatin1String("1") || v == QLatin1String("true");
}

// Parses the [Drives] and [Shares] sections of drives.ini (plain ASCII/UTF-8 text).
void parseDrivesFile(const QString& file, QMap<QChar, Drive>& drives, QMap<QString, QString>& shares,
                     const QString& base)
{
    // A file that cannot be opened leaves both maps as they were.
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QString section;
    // Types and volume flags are collected here and applied after the loop, so "DType=cdrom" may
    // stand before the "D=" line it belongs to.
    QMap<QChar, DriveKind> kinds;
    QMap<QChar, bool> volumes;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')) || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // Lower-cased, so "[ Drives ]" matches too. Entries before the first header belong to
            // no section and are dropped.
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            continue;
        }
        // Split at the first "=", so a folder may contain further ones; a line without "=" or
        // without a key is skipped.
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (section == QLatin1String("drives")) {
            if (key.size() == 1 && isAsciiLetter(key.at(0))) {
                Drive d;
                d.letter = upperAscii(key.at(0));
                d.folder = normaliseFolder(value, base);
                d.kind = drives.value(d.letter).kind;
                // An empty folder is ignored here, whereas in KALDOR_DRIVES it removes the drive.
                if (!d.folder.isEmpty())
                    drives.insert(d.letter, d);
            } else if (key.size() == 5 && isAsciiLetter(key.at(0))
                       && key.mid(1).compare(QLatin1String("Type"), Qt::CaseInsensitive) == 0) {
                kinds.insert(upperAscii(key.at(0)), DriveTable::kindFromName(value));
            } else if (isVolumeKey(key)) {
                volumes.insert(upperAscii(key.at(0)), isYes(value));
            }
        } else if (section == QLatin1String("shares")) {
            QString name = key;
            name.replace(QLatin1Char('\\'), QLatin1Char('/'));
            // "\\Box\Share" and "Box/Share" end up under the same key, "box/share".
            while (name.startsWith(QLatin1Char('/')))
                name.remove(0, 1);
            const QString folder = normaliseFolder(value, base);
            if (!name.isEmpty() && !folder.isEmpty())
                shares.insert(name.toLower(), folder);
        }
    }
    // A type for a letter without a folder is dropped; without the contains() test, operator[]
    // would create a drive that has no folder.
    for (auto it = kinds.constBegin(); it != kinds.constEnd(); ++it) {
        if (drives.contains(it.key()))
            drives[it.key()].kind = it.value();
    }
    for (auto it = volumes.constBegin(); it != volumes.constEnd(); ++it) {
        if (drives.contains(it.key()))
            drives[it.key()].volume = it.value();
    }
}

} // namespace

namespace {

// Drops the kept answers of the resolver once a change of the drive table
// is complete (declared before the table's lock, so run after its release).
struct ForgetAfterChange {
    ForgetAfterChange() = default;
    ForgetAfterChange(const ForgetAfterChange&) = delete;
    ForgetAfterChange& operator=(const ForgetAfterChange&) = delete;
    // The timing matters: were the answers dropped before the change, a resolver could still read
    // the old folder afterwards and keep an answer under the new generation.
    ~ForgetAfterChange() { forgetResolvedPaths(); }
};

} // namespace

// The mutex is not recursive, so code that holds it, load() included, must not call the public
// methods that lock it.
struct DriveTable::Data {
    mutable QMutex mutex;
    // Set by load() and clear(). While it is false, methods that read or edit entries load first.
    bool loaded = false;
    QMap<QChar, Drive> drives;
    QMap<QString, QString> shares;   // lower-case "box/share" -> folder
};

DriveTable::DriveTable() : d(new Data) {}

// The table starts empty and unloaded; drives.ini is read when an entry is first needed, not here.
DriveTable& DriveTable::instance()
{
    // Never destroyed: still there for a call from an exit handler.
    static DriveTable& table = *new DriveTable;
    return table;
}

// The order sets the precedence: drives.ini first, then KALDOR_DRIVES over it, and the default for
// C: last.
void DriveTable::load()
{
    // Called with d->mutex held.
    d->drives.clear();
    d->shares.clear();
    const QString prog = programDir();
    QString file = prog + QStringLiteral("/drives.ini");
    if (!QFileInfo::exists(file)) {
        // QDir matches name filters without regard to case unless told otherwise, so this also
        // finds a file spelled "Drives.INI".
        const QStringList found = QDir(prog).entryList(QStringList() << QStringLiteral("drives.ini"),
                                                       QDir::Files | QDir::Hidden);
        file = found.isEmpty() ? QString() : prog + QLatin1Char('/') + found.first();
    }
    if (!file.isEmpty())
        parseDrivesFile(file, d->drives, d->shares, prog);

    // Entries are separated by ";", as in "D=/mnt/d;DType=cdrom;E=". Keys read as in the [Drives]
    // section, but relative folders start at the current folder instead of the program folder.
    const QString env = QString::fromLocal8Bit(qgetenv("KALDOR_DRIVES"));
    QMap<QChar, DriveKind> kinds;
    QMap<QChar, bool> volumes;
    for (const QString& part : env.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = part.left(eq).trimmed();
        const QString value = part.mid(eq + 1).trimmed();
        if (key.size() == 1 && isAsciiLetter(key.at(0))) {
            const QChar letter = upperAscii(key.at(0));
            const QString folder = normaliseFolder(value, QDir::currentPath());
            // "E=" takes away a drive that drives.ini defined.
            if (folder.isEmpty()) {
                d->drives.remove(letter);
                continue;
            }
            Drive drv;
            drv.letter = letter;
            drv.folder = folder;
            // Kind and volume flag from drives.ini outlive a change of the folder alone; a "DType"
            // or "DVolume" entry replaces them below.
            drv.kind = d->drives.value(letter).kind;
            drv.volume = d->drives.value(letter).volume;
            d->drives.insert(letter, drv);
        } else if (key.size() == 5 && isAsciiLetter(key.at(0))
                   && key.mid(1).compare(QLatin1String("Type"), Qt::CaseInsensitive) == 0) {
            kinds.insert(upperAscii(key.at(0)), kindFromName(value));
        } else if (isVolumeKey(key)) {
            volumes.insert(upperAscii(key.at(0)), isYes(value));
        }
    }
    // Applied after all entries are read, so their order within the variable does not matter.
    for (auto it = kinds.constBegin(); it != kinds.constEnd(); ++it) {
        if (d->drives.contains(it.key()))
            d->drives[it.key()].kind = it.value();
    }
    for (auto it = volumes.constBegin(); it != volumes.constEnd(); ++it) {
        if (d->drives.contains(it.key()))
            d->drives[it.key()].volume = it.value();
    }
    // Every load ends with a C: drive. Even "C=" in the variable only removes the configured
    // folder, and C: then falls back to the install root.
    if (!d->drives.contains(QLatin1Char('C'))) {
        Drive c;
        c.letter = QLatin1Char('C');
        c.folder = installRoot();
        d->drives.insert(c.letter, c);
    }
    d->loaded = true;
}

void DriveTable::reload()
{
    const ForgetAfterChange forget;
    QMutexLocker lock(&d->mutex);
    load();
}

void DriveTable::clear()
{
    const ForgetAfterChange forget;
    QMutexLocker lock(&d->mutex);
    d->drives.clear();
    d->shares.clear();
    // Counts as loaded although empty; otherwise the next lookup would read drives.ini and bring
    // the drives back.
    d->loaded = true;
}

// An empty or blank folder removes the drive. A relative one is fixed against the current folder
// now, so a later change of directory does not move it.
void DriveTable::set(QChar letter, const QString& folder, DriveKind kind)
{
    if (!isAsciiLetter(letter))
        return;
    const ForgetAfterChange forget;
    QMutexLocker lock(&d->mutex);
    // Load before editing: load() starts by clearing the maps, so a lazy load afterwards would
    // wipe out this entry.
    if (!d->loaded)
        load();
    Drive drv;
    drv.letter = upperAscii(letter);
    drv.folder = normaliseFolder(folder, QDir::currentPath());
    drv.kind = kind;
    if (drv.folder.isEmpty())
        d->drives.remove(drv.letter);
    else
        d->drives.insert(drv.letter, drv);
}

void DriveTable::remove(QChar letter)
{
    const ForgetAfterChange forget;
    QMutexLocker lock(&d->mutex);
    if (!d->loaded)
        load();
    d->drives.remove(upperAscii(letter));
}

// The name is brought to the form shareFolder() looks up: "\\Box\Share\" is stored as "box/share".
// An empty folder removes the share.
void DriveTable::setShare(const QString& uncName, const QString& folder)
{
    QString name = uncName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    const ForgetAfterChange forget;
    QMutexLocker lock(&d->mutex);
    if (!d->loaded)
        load();
    const QString f = normaliseFolder(folder, QDir::currentPath());
    if (f.isEmpty())
        d->shares.remove(name.toLower());
    else
        d->shares.insert(name.toLower(), f);
}

bool DriveTable::has(QChar letter) const
{
    QMutexLocker lock(&d->mutex);
    // Loading on demand changes the table behind a const method; load() needs the mutex, which is
    // already held here.
    if (!d->loaded)
        const_cast<DriveTable*>(this)->load();
    return d->drives.contains(upperAscii(letter));
}

// Empty for an unknown letter, which resolvePath() takes as "no such drive".
QString DriveTable::folder(QChar letter) const
{
    QMutexLocker lock(&d->mutex);
    if (!d->loaded)
        const_cast<DriveTable*>(this)->load();
    return d->drives.value(upperAscii(letter)).folder;
}

// An unknown letter yields the kind of a default Drive, so use has() to tell the two cases apart.
DriveKind DriveTable::kind(QChar letter) const
{
    QMutexLocker lock(&d->mutex);
    if (!d->loaded)
        const_cast<DriveTable*>(this)->load();
    return d->drives.value(upperAscii(letter)).kind;
}

// A copy in ascending order, as QMap sorts its keys; later changes of the table do not reach it.
QList<QChar> DriveTable::letters() const
{
    QMutexLocker lock(&d->mutex);
    if (!d->loaded)
        const_cast<DriveTable*>(this)->load();
    return d->drives.keys();
}

QList<Drive> DriveTable::drives() const
{
    QMutexLocker lock(&d->mutex);
    if (!d->loaded)
        const_cast<DriveTable*>(this)->load();
    return d->drives.values();
}

// Takes no lock itself because letters() does; locking here as well would deadlock. With C, D and
// F defined, 'c' gives D and F.
QList<QChar> DriveTable::lettersAfter(QChar letter) const
{
    const QChar after = upperAscii(letter);
    QList<QChar> result;
    for (const QChar c : letters()) {
        if (c > after)
            result.append(c);
    }
    return result;
}

// Normalises the name the same way as setShare(), so slash direction, outer slashes and case do
// not matter. Empty for an unknown share.
QString DriveTable::shareFolder(const QString& uncName) const
{
    QString name = uncName;
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (name.startsWith(QLatin1Char('/')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('/')))
        name.chop(1);
    QMutexLocker lock(&d->mutex);
    if (!d->loaded)
        const_cast<DriveTable*>(this)->load();
    return d->shares.value(name.toLower());
}

// Unknown names, an empty one included, count as a fixed drive.
DriveKind DriveTable::kindFromName(const QString& name)
{
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("cdrom"))
        return DriveKind::Cdrom;
    if (n == QLatin1String("remote"))
        return DriveKind::Remote;
    if (n == QLatin1String("removable"))
        return DriveKind::Removable;
    return DriveKind::Fixed;
}

// Gives the spellings that kindFromName() reads back to the same kind.
QString DriveTable::kindName(DriveKind kind)
{
    switch (kind) {
    case DriveKind::Cdrom: return QStringLiteral("cdrom");
    case DriveKind::Remote: return QStringLiteral("remote");
    case DriveKind::Removable: return QStringLiteral("removable");
    case DriveKind::Fixed: break;
    }
    return QStringLiteral("fixed");
}

// Worked out at the first call and kept until setProgramDir() changes it.
QString programDir()
{
    QMutexLocker lock(&pathsMutex());
    if (programDirOverride().isEmpty())
        programDirOverride() = programDirOfExecutable();
    return programDirOverride();
}

void setProgramDir(const QString& folder)
{
    {
        // The inner block releases this lock before the reload below, since load() calls
        // programDir(), which takes it again.
        QMutexLocker lock(&pathsMutex());
        programDirOverride() = folder.isEmpty() ? QString() : cleanAbsolute(folder);
    }
    // The drive table hangs on the program folder (drives.ini, default C:);
    // its reload also drops the resolver's kept answers.
    DriveTable::instance().reload();
}

// Two levels above the program folder, folded as text: /opt/k/bin/x gives /opt/k.
QString installRoot()
{
    return QDir::cleanPath(programDir() + QStringLiteral("/../.."));
}

// A null QChar means that the path does not start with a drive letter and colon.
QChar driveLetterOf(const QString& path)
{
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':') && isAsciiLetter(path.at(0)))
        return upperAscii(path.at(0));
    return QChar();
}

QString resolvePath(const QString& path)
{
    if (path.isEmpty())
        return path;
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Remembered here because splitting into segments loses it; it is put back at the end.
    const bool trailingSlash = p.endsWith(QLatin1Char('/'));

    QString base;          // exact folder the rest is resolved in
    QString rest;
    bool clampAtBase;      // ".." never climbs above a drive or share root
    if (p.size() >= 2 && p.at(1) == QLatin1Char(':') && isAsciiLetter(p.at(0))) {
        // For an unknown drive the path goes back unresolved, with only its backslashes turned.
        const QString folder = DriveTable::instance().folder(p.at(0));
        if (folder.isEmpty())
            return p;
        base = folder;
        rest = p.mid(2);
        clampAtBase = true;
    } else if (p.startsWith(QLatin1String("//"))) {
        // "//Box/Share/a/b" looks up "Box/Share" and leaves "a/b" to resolve in its folder. A host
        // without a share name cannot be looked up.
        const QStringList parts = p.mid(2).split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.size() < 2)
            return p;
        const QString folder = DriveTable::instance().shareFolder(parts.at(0) + QLatin1Char('/') + parts.at(1));
        if (folder.isEmpty())
            return p;
        base = folder;
        rest = parts.mid(2).join(QLatin1Char('/'));
        clampAtBase = true;
    } else if (p.startsWith(QLatin1Char('/'))) {
        base = QStringLiteral("/");
        rest = p;
        clampAtBase = true;
    } else {
        base = QStringLiteral("/");
        // The current folder becomes part of the segments, so ".." can climb out of it.
        rest = QDir::currentPath() + QLatin1Char('/') + p;
        clampAtBase = true;
    }

    // Lexical "." and ".." first, as the Windows file system does.
    QStringList segments;
    // "a/../../b" adds a, removes it, drops the second ".." at the root and ends as just b.
    for (const QString& s : rest.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (s == QLatin1String("."))
            continue;
        if (s == QLatin1String("..")) {
            if (!segments.isEmpty())
                segments.removeLast();
            else if (!clampAtBase)
                segments.append(s);
            continue;
        }
        segments.append(s);
    }

    // Adds a slash only where one is lacking, so the base "/" gives "/a" and not "//a".
    auto join = [&](const QString& b, const QStringList& segs) {
        QString r = b;
        for (const QString& s : segs) {
            if (!r.endsWith(QLatin1Char('/')))
                r += QLatin1Char('/');
            r += s;
        }
        return r;
    };

    QString exact = join(base, segments);
    // An exact spelling wins and costs a single lookup; folders are listed only when it is
    // missing.
    if (!entryExists(exact)) {
        // Match segment by segment without regard to ASCII case.
        QString cur = base;
        int i = 0;
        for (; i < segments.size(); ++i) {
            // The exact name is tried first at each level too, so with both "Data" and "data"
            // present the caller's spelling is the one used.
            QString next = join(cur, QStringList() << segments.at(i));
            if (!entryExists(next)) {
                QString found;
                QDir dir(cur);
                // The System flag also lists dangling links and special files. Sorting by name
                // makes the choice among several matching spellings independent of the directory's
                // own order.
                const QStringList names = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                            | QDir::NoDotAndDotDot,
                                                        QDir::Name);
                for (const QString& n : names) {
                    if (equalsAsciiNoCase(n, segments.at(i))) {
                        found = n;
                        break;
                    }
                }
                // The segments matched so far keep their corrected spelling and the rest stays as
                // given, which suits a file yet to be created: with D: at /mnt/d holding "Data",
                // "D:\data\New.txt" gives /mnt/d/Data/New.txt.
                if (found.isEmpty())
                    break;
                segments[i] = found;
                next = join(cur, QStringList() << found);
            }
            cur = next;
        }
        exact = join(base, segments);
    }
    if (trailingSlash && !exact.endsWith(QLatin1Char('/')))
        exact += QLatin1Char('/');
    return exact;
}

namespace {

struct KeptAnswer {
    QString path;
    bool exists = false;
};

struct KeptAnswers {
    QMutex mutex;
    QHash<QString, KeptAnswer> answers;
    // Counts the times the answers were forgotten: an answer worked out
    // while they were is not kept.
    quint64 generation = 0;
};

KeptAnswers& keptAnswers()
{
    static KeptAnswers kept;
    return kept;
}

// Whether something exists at path, links followed.
bool existsFollowed(const QString& path)
{
    // Unlike entryExists(), this reports a dangling link as missing.
    struct stat s;
    return ::stat(nativePath(path).constData(), &s) == 0;
}

// "D:x" does not count as relative, since resolvePath() starts it at the drive's folder whatever
// the current folder is.
bool isRelativeForm(const QString& path)
{
    if (path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\')))
        return false;
    return !(path.size() >= 2 && path.at(1) == QLatin1Char(':') && isAsciiLetter(path.at(0)));
}

} // namespace

// Returns the same path as resolvePath() but reuses an earlier answer while its existence is
// unchanged. exists may be null; it tells whether the target is there with links followed.
QString resolvePathKept(const QString& path, bool* exists)
{
    if (path.isEmpty()) {
        if (exists)
            *exists = false;
        return path;
    }
    // A relative path means something else after a change of directory, so the current folder is
    // part of its key.
    const QString key = isRelativeForm(path) ? QDir::currentPath() + QLatin1Char('\n') + path : path;
    KeptAnswers& kept = keptAnswers();
    quint64 generation = 0;
    {
        QMutexLocker lock(&kept.mutex);
        // Read before the path is resolved, to notice below whether the answers were forgotten
        // meanwhile.
        generation = kept.generation;
        const auto it = kept.answers.constFind(key);
        if (it != kept.answers.constEnd()) {
            // Copied because the iterator must not be used once the lock is released; the file
            // system is then asked without making other threads wait.
            const KeptAnswer answer = *it;
            lock.unlock();
            // If the file has appeared or gone since, the kept answer is passed over and the path
            // resolved afresh, as the spelling on disk may differ now.
            if (existsFollowed(answer.path) == answer.exists) {
                if (exists)
                    *exists = answer.exists;
                return answer.path;
            }
        }
    }
    KeptAnswer answer;
    // Runs without the lock, so two threads may work out the same path; the later insert simply
    // replaces the earlier one.
    answer.path = resolvePath(path);
    answer.exists = existsFollowed(answer.path);
    {
        QMutexLocker lock(&kept.mutex);
        // A changed generation means the drive table may have changed while resolving. The answer
        // still goes to this caller but is not kept for others.
        if (kept.generation == generation)
            kept.answers.insert(key, answer);
    }
    if (exists)
        *exists = answer.exists;
    return answer.path;
}

void forgetResolvedPaths()
{
    KeptAnswers& kept = keptAnswers();
    QMutexLocker lock(&kept.mutex);
    kept.answers.clear();
    // Clearing alone would not stop a resolver already under way from inserting its older answer;
    // the new number does.
    ++kept.generation;
}

// Resolves an absolute path as the kernel would: links of existing entries
// are followed before a ".." is applied. "" for a dangling link on the way.
static QString physicalPath(const QString& absolute)
{
    QString cur = QStringLiteral("/");
    bool existing = true;
    for (const QString& s : absolute.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (s == QLatin1String("."))
            continue;
        if (s == QLatin1String("..")) {
            // The parent of the place reached so far, not of the text: if /a/l links to /x/y,
            // "/a/l/../f" becomes /x/f, while folding the text would give /a/f. At "/" it stays
            // "/".
            cur = QFileInfo(cur).path();
            continue;
        }
        cur = (cur == QLatin1String("/") ? cur : cur + QLatin1Char('/')) + s;
        if (existing) {
            struct stat st;
            if (!entryExists(cur, &st)) {
                existing = false;
                continue;
            }
            if (S_ISLNK(st.st_mode)) {
                // Follows the whole chain of links in one go and is empty when the chain ends at
                // something missing.
                cur = QFileInfo(cur).canonicalFilePath();
                if (cur.isEmpty())
                    return QString();
            }
        }
    }
    return cur;
}

namespace {

// The mount points of the system, as /proc/self/mountinfo lists them (the
// fifth field, with "\040" and the like for blanks).
bool listedAsMountPoint(const QString& folder)
{
    QFile f(QStringLiteral("/proc/self/mountinfo"));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray wanted = QFile::encodeName(folder);
    for (const QByteArray& line : f.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // Also skips the empty piece after the last newline.
        if (fields.size() < 5)
            continue;
        const QByteArray& coded = fields.at(4);
        QByteArray point;
        point.reserve(coded.size());
        for (int i = 0; i < coded.size(); ++i) {
            // A backslash starts three octal digits: "\040" gives 4 * 8 = 32, a blank. Adding 3
            // here and 1 in the loop header passes all four characters.
            if (coded.at(i) == '\\' && i + 3 < coded.size()) {
                point += char(coded.mid(i + 1, 3).toInt(nullptr, 8));
                i += 3;
            } else {
                point += coded.at(i);
            }
        }
        if (point == wanted)
            return true;
    }
    return false;
}

} // namespace

// A folder on another device than its parent has a file system mounted on it. A missing path or a
// file is not a mount point.
bool isMountPoint(const QString& folder)
{
    struct stat st, up;
    const QByteArray self = QFile::encodeName(folder);
    const QByteArray parent = QFile::encodeName(QFileInfo(folder).path());
    if (::stat(self.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // The root is its own parent, so comparing devices could not reveal it.
    if (folder == QLatin1String("/") || (::stat(parent.constData(), &up) == 0 && up.st_dev != st.st_dev))
        return true;
    return listedAsMountPoint(folder);   // a bind mount of the same disk
}

namespace {

// Stops at the first entry other than "." and ".."; a folder that cannot be opened counts as
// empty.
bool holdsSomething(const QString& folder)
{
    DIR* dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return false;
    bool found = false;
    while (const dirent* e = ::readdir(dir)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) {
            found = true;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace

// A mounted drive is there even when empty. An unmounted one counts only if it is not marked as a
// volume and its folder holds something: with "DVolume=yes", files left in the bare mount folder
// do not make D: present.
bool driveThere(const Drive& drive)
{
    const QString folder = QDir::cleanPath(drive.folder);
    struct stat st;
    if (folder.isEmpty() || ::stat(QFile::encodeName(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (isMountPoint(folder))
        return true;
    return !drive.volume && holdsSomething(folder);
}

// The longest matching root wins: with C: at /opt/k and D: at /opt/k/d, the path /opt/k/d/x
// belongs to D:. drive may be null and is left untouched when no drive matches.
bool driveOfPath(const QString& path, Drive* drive)
{
    const QString p = QDir::cleanPath(path);
    int best = -1;
    for (const Drive& d : DriveTable::instance().drives()) {
        const QString root = QDir::cleanPath(d.folder);
        // The strict comparison leaves a folder shared by two drives to the first letter. "/"
        // needs its own test, since adding a slash would make it "//".
        if (root.size() > best && (p == root || p.startsWith(root + QLatin1Char('/')) || root == QLatin1String("/"))) {
            best = int(root.size());
            if (drive)
                *drive = d;
        }
    }
    return best >= 0;
}

// Checks twice, first the text and then the place the links lead to; both must lie below folder.
// The folder itself is not inside itself.
bool isInside(const QString& folder, const QString& path)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    const QString f = cleanAbsolute(folder);
    // Kept with its ".." segments for physicalPath(), which has to follow links before applying
    // them; a cleaned path would have lost them.
    QString raw = path;
    raw.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (!raw.startsWith(QLatin1Char('/')))
        raw = QDir::currentPath() + QLatin1Char('/') + raw;
    if (!lexicallyBelow(f, QDir::cleanPath(raw)))
        return false;
    // Follow the links of whatever exists, as opening the path would.
    const QString cf = QFileInfo(f).canonicalFilePath();
    if (cf.isEmpty())
        return true;   // nothing exists below a missing folder
    const QString phys = physicalPath(raw);
    // Both sides have their links followed by now. If /a/b/l links to /etc, then /a/b/l/x passes
    // the first test as text but becomes /etc/x here and is refused.
    return !phys.isEmpty() && lexicallyBelow(cf, phys);
}

// Accepts a single path component. Separators would make it several, and a colon could make it
// read as a drive letter.
bool isSafeName(const QString& component)
{
    if (component.isEmpty() || component == QLatin1String(".") || component == QLatin1String(".."))
        return false;
    for (const QChar c : component) {
        const ushort u = c.unicode();
        if (u < 0x20 || u == 0x7f || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            return false;
    }
    return true;
}

// Empty when relative is empty, starts at a root or drive, or leads out of folder.
QString insidePath(const QString& folder, const QString& relative)
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (rel.isEmpty() || rel.startsWith(QLatin1Char('/')) || driveLetterOf(rel) != QChar())
        return QString();
    QString f = folder;
    while (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    const QString p = f + QLatin1Char('/') + rel;
    // The path is returned as joined, not cleaned, so "a/../b" keeps its ".." when the result
    // stays inside.
    return isInside(f, p) ? p : QString();
}

// Something already gone counts as success, so a repeated call does no harm. The entry is examined
// without following links, so a link to a folder is itself removed and the folder's contents stay.
bool removeTree(const QString& path)
{
    if (path.isEmpty())
        return false;
    struct stat st;
    if (!entryExists(path, &st))
        return true;
    const QByteArray native = nativePath(path);
    if (!S_ISDIR(st.st_mode))
        return io::unlink(native.constData()) == 0;
    bool ok = true;
    if (DIR* dir = ::opendir(native.constData())) {
        // All names are read and the directory closed before anything is deleted: readdir() need
        // not cope with entries vanishing, and deep trees do not pile up open descriptors.
        QStringList names;
        while (struct dirent* e = ::readdir(dir)) {
            const QByteArray n(e->d_name);
            if (n == "." || n == "..")
                continue;
            names.append(QFile::decodeName(n));
        }
        ::closedir(dir);
        for (const QString& n : names)
            ok = removeTree(path + QLatin1Char('/') + n) && ok;
    } else {
        ok = false;
    }
    // Tried even after a failure; a folder that still holds something is refused by rmdir.
    return io::rmdir(native.constData()) == 0 && ok;
}

namespace {

// One regular file, with the source's permissions. Unlike QFile::copy it
// does not flush every file to the disk: the trees copied here are working
// copies (demonstration installs, test trees), and a flush per file made
// copying a catalogue of a few thousand files wait on the disk.
bool copyFile(const QString& source, const QString& target, const struct stat& st)
{
    const int in = ::open(nativePath(source).constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    // The mask keeps the permission bits and drops those for the file type.
    FileReplacement out(target, FileReplacement::Flush::NotFlushed, int(st.st_mode & 07777));
    bool viaSendfile = true;
    char buffer[65536];
    while (out.ok()) {
        ssize_t n = -1;
        if (viaSendfile) {
            // The null offset makes sendfile use and advance the position of in, so a switch to
            // read() goes on exactly where it stopped. One call moves at most 1 GiB; the loop
            // repeats until 0 marks the end.
            n = ::sendfile(out.fd(), in, nullptr, 1 << 30);
            // These bytes reach the descriptor without passing through out.write(), so they are
            // reported separately.
            if (n > 0)
                out.wrote(n);
            if (n < 0 && (errno == EINVAL || errno == ENOSYS)) {
                viaSendfile = false;   // a file system that cannot: plain reads
                continue;
            }
        } else {
            n = ::read(in, buffer, sizeof buffer);
            if (n > 0 && !out.write(buffer, std::size_t(n)))
                break;
        }
        // An interrupted call has moved nothing and is repeated; other errors are handed to out
        // before the loop ends.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            out.fail(errno);
        if (n <= 0)
            break;
    }
    ::close(in);
    return out.commit();
}

} // namespace

bool writeFileReplacing(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        return false;
    struct stat st;
    const bool exists = ::stat(nativePath(path).constData(), &st) == 0;
    // Folders, devices and pipes are refused. A missing path is fine, and stat() follows links, so
    // one to a regular file passes this test.
    if (exists && !S_ISREG(st.st_mode))
        return false;
    FileReplacement out(path, FileReplacement::Flush::NotFlushed);
    out.write(bytes.constData(), std::size_t(bytes.size()));
    return out.commit();
}

// Merges into an existing target: entries there without a counterpart in source stay. After a
// failure the siblings are still copied, but the result is false.
bool copyTree(const QString& source, const QString& target)
{
    if (source.isEmpty() || target.isEmpty())
        return false;
    struct stat st;
    if (!entryExists(source, &st))
        return false;
    if (S_ISLNK(st.st_mode))
        return true;   // links are neither followed nor copied
    struct stat tst;
    const bool targetExists = entryExists(target, &tst);
    if (targetExists && S_ISLNK(tst.st_mode))
        ::unlink(nativePath(target).constData());   // never write through a link
    if (S_ISDIR(st.st_mode)) {
        // tst still describes a link that was just removed, hence the separate test for links; any
        // other entry that is not a folder blocks the copy.
        if (targetExists && !S_ISLNK(tst.st_mode) && !S_ISDIR(tst.st_mode))
            return false;
        if (!QDir().mkpath(target))
            return false;
        bool ok = true;
        if (DIR* dir = ::opendir(nativePath(source).constData())) {
            // Names are gathered first so that the directory is closed before descending and open
            // descriptors do not add up with depth.
            QStringList names;
            while (struct dirent* e = ::readdir(dir)) {
                const QByteArray n(e->d_name);
                if (n == "." || n == "..")
                    continue;
                names.append(QFile::decodeName(n));
            }
            ::closedir(dir);
            for (const QString& n : names)
                ok = copyTree(source + QLatin1Char('/') + n, target + QLatin1Char('/') + n) && ok;
        } else {
            ok = false;
        }
        return ok;
    }
    // Pipes, sockets and devices cannot be copied as contents; opening a pipe for reading could
    // wait forever.
    if (!S_ISREG(st.st_mode))
        return false;
    if (targetExists && S_ISDIR(tst.st_mode))
        return false;
    // st from the check above supplies the permissions of the copy.
    return copyFile(source, target, st);
}

} // namespace kaldor
