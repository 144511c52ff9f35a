#include "Journal.h"

#include "FileIo.h"
#include "FileWrite.h"
#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kaldor {

namespace {

const char kMagic[] = "journal";
const char kVersion[] = "1";

QByteArray native(const QString& path) { return QFile::encodeName(path); }

bool exists(const QString& path)
{
    struct stat st;
    return io::lstat(native(path).constData(), &st) == 0;
}

bool isFolder(const QString& path)
{
    struct stat st;
    return io::lstat(native(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

QString parentOf(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const int slash = p.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : p.left(slash);
}

bool syncFolder(const QString& folder) { return io::syncFolder(folder); }

bool writeAll(int fd, const QByteArray& bytes) { return io::writeAll(fd, bytes.constData(), size_t(bytes.size())); }

// Whether the two files hold the same bytes; false when either cannot be read.
bool sameBytes(const QString& a, const QString& b)
{
    const int fa = io::open(native(a).constData(), O_RDONLY | O_NOFOLLOW);
    if (fa < 0)
        return false;
    const int fb = io::open(native(b).constData(), O_RDONLY | O_NOFOLLOW);
    if (fb < 0) {
        ::close(fa);
        return false;
    }
    struct stat sa, sb;
    bool same = ::fstat(fa, &sa) == 0 && ::fstat(fb, &sb) == 0 && S_ISREG(sa.st_mode) && S_ISREG(sb.st_mode)
                && sa.st_size == sb.st_size;
    static thread_local char ba[65536];
    static thread_local char bb[65536];
    while (same) {
        const ssize_t na = ::read(fa, ba, sizeof ba);
        if (na < 0 && errno == EINTR)
            continue;
        if (na <= 0) {
            same = na == 0;
            break;
        }
        ssize_t got = 0;
        while (got < na) {
            const ssize_t nb = ::read(fb, bb + got, size_t(na - got));
            if (nb < 0 && errno == EINTR)
                continue;
            if (nb <= 0)
                break;
            got += nb;
        }
        same = got == na && std::memcmp(ba, bb, size_t(na)) == 0;
    }
    ::close(fa);
    ::close(fb);
    return same;
}

QString escaped(const QString& field)
{
    QString out;
    out.reserve(field.size());
    for (const QChar c : field) {
        if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\r'))
            out += QLatin1String("\\r");
        else
            out += c;
    }
    return out;
}

QString unescaped(const QString& field)
{
    QString out;
    out.reserve(field.size());
    for (int i = 0; i < field.size(); ++i) {
        const QChar c = field.at(i);
        if (c != QLatin1Char('\\') || i + 1 == field.size()) {
            out += c;
            continue;
        }
        const QChar n = field.at(++i);
        out += n == QLatin1Char('t') ? QChar('\t') : n == QLatin1Char('n') ? QChar('\n') : n == QLatin1Char('r') ? QChar('\r') : n;
    }
    return out;
}

QByteArray line(const QStringList& fields)
{
    QStringList out;
    for (const QString& f : fields)
        out << escaped(f);
    return out.join(QLatin1Char('\t')).toUtf8() + '\n';
}

// Removes the folder and its sub-folders as far as they are empty; true
// when nothing of it is left.
bool removeEmptyTree(const QString& folder)
{
    const QFileInfoList subs =
        QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    for (const QFileInfo& s : subs)
        if (!s.isSymLink())
            removeEmptyTree(s.absoluteFilePath());
    io::rmdir(native(folder).constData());
    return !exists(folder);
}

bool isEmptyFolder(const QString& path)
{
    return isFolder(path)
           && QDir(path).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

bool isStep(const QString& kind)
{
    static const QSet<QString> kinds = {QStringLiteral("make"), QStringLiteral("scratch"), QStringLiteral("move"),
                                        QStringLiteral("keep"), QStringLiteral("drop"),    QStringLiteral("note")};
    return kinds.contains(kind);
}

int fieldCount(const QString& kind)
{
    return kind == QLatin1String("move") || kind == QLatin1String("keep") ? 2 : 1;
}

} // namespace

Journal::Journal() = default;

Journal::~Journal() { close(); }

void Journal::close()
{
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        io::close(m_fd);
        m_fd = -1;
    }
}

QString Journal::head(const QString& key) const
{
    for (const auto& h : m_head)
        if (h.first == key)
            return h.second;
    return QString();
}

bool Journal::begin(const QString& path, const QString& job, const Head& head)
{
    close();
    m_path = path;
    m_job = job;
    m_head = head;
    m_steps.clear();
    m_touched.clear();
    m_committed = false;
    m_uncertain = false;
    io::makePath(parentOf(path));
    const int fd = io::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND, 0644);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    QByteArray text = line({QLatin1String(kMagic), QLatin1String(kVersion), job});
    for (const auto& h : head)
        text += line({QStringLiteral("head"), h.first, h.second});
    if (!writeAll(m_fd, text) || io::fdatasync(m_fd) != 0 || !syncFolder(parentOf(path))) {
        close();
        // An empty or cut journal is harmless to a later start; one that
        // cannot be removed now is taken as such then.
        ::unlink(native(path).constData());
        return false;
    }
    return true;
}

Journal::Opened Journal::open(const QString& path)
{
    close();
    m_path = path;
    m_job.clear();
    m_head.clear();
    m_steps.clear();
    m_touched.clear();
    m_committed = false;
    m_uncertain = false;
    const int fd = io::open(native(path).constData(), O_RDWR | O_APPEND | O_NOFOLLOW);
    if (fd < 0)
        return Opened::Unreadable;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return Opened::Live;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_nlink == 0) {
        // Settled and deleted by another recovery meanwhile.
        ::close(fd);
        return Opened::Live;
    }
    QByteArray bytes;
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return Opened::Unreadable;
        }
        if (n == 0)
            break;
        bytes.append(buffer, int(n));
        at += n;
    }
    m_fd = fd;
    // The part after the last line break was cut off: its step never began.
    const qsizetype end = bytes.lastIndexOf('\n');
    const QList<QByteArray> lines = end < 0 ? QList<QByteArray>() : bytes.left(end).split('\n');
    if (lines.isEmpty())
        return Opened::Empty;
    auto fieldsOf = [](const QByteArray& raw) {
        QStringList f = QString::fromUtf8(raw).split(QLatin1Char('\t'));
        for (QString& s : f)
            s = unescaped(s);
        return f;
    };
    const QStringList first = fieldsOf(lines.first());
    if (first.value(0) != QLatin1String(kMagic))
        return Opened::Foreign;
    if (first.value(1) != QLatin1String(kVersion) || first.size() < 3) {
        close();
        return Opened::Unreadable;
    }
    m_job = first.at(2);
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList f = fieldsOf(lines.at(i));
        const QString kind = f.value(0);
        if (kind == QLatin1String("head") && f.size() == 3) {
            m_head.append({f.at(1), f.at(2)});
        } else if (isStep(kind) && f.size() >= 1 + fieldCount(kind)) {
            Step s;
            s.number = int(m_steps.size()) + 1;
            s.kind = kind;
            s.fields = f.mid(1);
            m_steps.append(s);
        } else if (kind == QLatin1String("commit")) {
            m_committed = true;
        } else if (kind == QLatin1String("undone") && f.size() == 2) {
            const int n = f.at(1).toInt();
            if (n >= 1 && n <= m_steps.size())
                m_steps[n - 1].undone = true;
        } else {
            close();
            return Opened::Unreadable;
        }
    }
    return Opened::Ready;
}

bool Journal::write(const QString& path, const QString& job, const Head& head, const QList<Step>& steps,
                    bool committed)
{
    QByteArray text = line({QLatin1String(kMagic), QLatin1String(kVersion), job});
    for (const auto& h : head)
        text += line({QStringLiteral("head"), h.first, h.second});
    for (const Step& s : steps)
        text += line(QStringList{s.kind} + s.fields);
    if (committed)
        text += line({QStringLiteral("commit")});
    for (const Step& s : steps)
        if (s.undone)
            text += line({QStringLiteral("undone"), QString::number(s.number)});
    io::makePath(parentOf(path));
    return replaceFile(path, text);
}

bool Journal::record(const QStringList& fields)
{
    if (m_fd < 0)
        return false;
    return writeAll(m_fd, line(fields)) && io::fdatasync(m_fd) == 0;
}

bool Journal::addStep(const QString& kind, const QStringList& fields)
{
    if (!record(QStringList{kind} + fields))
        return false;
    Step s;
    s.number = int(m_steps.size()) + 1;
    s.kind = kind;
    s.fields = fields;
    m_steps.append(s);
    if (kind != QLatin1String("note"))
        for (const QString& p : fields)
            if (!m_touched.contains(parentOf(p)))
                m_touched << parentOf(p);
    return true;
}

bool Journal::make(const QString& path)
{
    if (exists(path))
        return false;
    return addStep(QStringLiteral("make"), {path});
}

bool Journal::scratch(const QString& path) { return addStep(QStringLiteral("scratch"), {path}); }

bool Journal::noteMove(const QString& from, const QString& to)
{
    if (!exists(from) || exists(to))
        return false;
    return addStep(QStringLiteral("move"), {from, to});
}

bool Journal::move(const QString& from, const QString& to)
{
    return noteMove(from, to) && io::rename(native(from).constData(), native(to).constData()) == 0;
}

bool Journal::noteKeep(const QString& file, const QString& copy)
{
    return exists(copy) && addStep(QStringLiteral("keep"), {file, copy});
}

bool Journal::keepCopy(const QString& file, const QString& copy)
{
    // The copy appears whole or not at all: a copy cut by a full disk is
    // never taken for the kept file.
    return make(copy) && replaceFileByCopy(file, copy) && noteKeep(file, copy);
}

bool Journal::drop(const QString& path) { return addStep(QStringLiteral("drop"), {path}); }

bool Journal::note(const QString& word, const QStringList& fields)
{
    return addStep(QStringLiteral("note"), QStringList{word} + fields);
}

bool Journal::commit()
{
    // What the job wrote reaches the disk before the commit line does:
    // each file system it touched is flushed once.
    QSet<dev_t> flushed;
    for (const QString& folder : m_touched) {
        QString f = folder;
        while (!isFolder(f) && f != QLatin1String("/"))
            f = parentOf(f);
        const int fd = io::open(native(f).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return false;   // a drive gone: what was written there may be lost
        struct stat st;
        bool ok = true;
        if (::fstat(fd, &st) == 0 && !flushed.contains(st.st_dev)) {
            flushed.insert(st.st_dev);
            ok = io::syncfs(fd) == 0;
        }
        ::close(fd);
        if (!ok)
            return false;
    }
    const off_t before = ::lseek(m_fd, 0, SEEK_END);
    if (!record({QStringLiteral("commit")})) {
        // The line may have reached the file though its flush failed: it
        // is cut off again, so that a later start does not finish a job
        // that this one rolls back. When even that fails, the journal is
        // left for the next start to settle by what the disk holds.
        if (before < 0 || ::ftruncate(m_fd, before) != 0 || io::fdatasync(m_fd) != 0)
            m_uncertain = true;
        return false;
    }
    m_committed = true;
    return true;
}

bool Journal::folderReachable(const QString& path)
{
    // A drive of the table must be there (not an empty or left-over mount
    // point); then the folder is, or only folders are missing, below one
    // that holds something or is a mount point itself (of a drive mounted
    // on a folder of another). A path left in its drive form ("E:/...")
    // names a drive the table does not know: nothing there can be reached.
    if (!path.startsWith(QLatin1Char('/')))
        return false;
    Drive drive;
    if (driveOfPath(path, &drive) && !driveThere(drive))
        return false;
    const QString folder = parentOf(path);
    if (isFolder(folder))
        return true;
    QString present = parentOf(folder);
    while (!exists(present) && present != QLatin1String("/"))
        present = parentOf(present);
    return isFolder(present) && (!isEmptyFolder(present) || isMountPoint(present));
}

bool Journal::reachable(const QString& path, int before) const
{
    if (folderReachable(path))
        return true;
    const QString folder = parentOf(path);
    // A folder that an earlier step of the job was to make, and that the
    // roll-back removed already: so far as the place of that folder is there.
    for (const Step& s : m_steps) {
        if (s.number >= before)
            break;
        if (s.kind == QLatin1String("make")) {
            const QString made = s.fields.value(0);
            if ((folder == made || folder.startsWith(made + QLatin1Char('/'))) && reachable(made, s.number))
                return true;
        }
    }
    return false;
}

bool Journal::neededLater(const Step& step) const
{
    const QString path = step.fields.value(0);
    for (const Step& s : m_steps) {
        if (s.number <= step.number || s.undone || s.kind == QLatin1String("note"))
            continue;
        for (const QString& f : s.fields)
            if (f == path || f.startsWith(path + QLatin1Char('/')))
                return true;
    }
    return false;
}

bool Journal::undoStep(const Step& step, const NoteHandler& handler)
{
    const QString a = step.fields.value(0);
    const QString b = step.fields.value(1);
    if (step.kind == QLatin1String("make") || step.kind == QLatin1String("scratch")) {
        // Nothing that a step not undone yet relies on (the copy a keep
        // puts back, the folder a moved entry waits in) is removed.
        if (neededLater(step))
            return false;
        if (!exists(a))
            return reachable(a, step.number);   // on a drive that is not there: not done yet
        if (step.kind == QLatin1String("scratch"))
            return removeTree(a);
        // A file that an earlier step moved away and that was moved back
        // already is the original again, not the one this job made.
        for (const Step& s : m_steps) {
            if (s.number >= step.number)
                break;
            // (A move stays on one file system: a is there, so is the drive of the other place.)
            if (s.kind == QLatin1String("move") && s.fields.value(0) == a && !exists(s.fields.value(1)))
                return true;
        }
        if (isFolder(a))
            return removeEmptyTree(a);
        return io::unlink(native(a).constData()) == 0 || errno == ENOENT;
    }
    if (step.kind == QLatin1String("move")) {
        if (!exists(b)) {
            // Never moved, or already back; unless either place cannot be
            // reached now (a drive, or a volume mounted inside it, that is
            // not there): a copy that cannot be seen is never taken as back.
            // (Not the folders that this job made: a folder held aside into
            // one made on the drive root says nothing of the drive.)
            return exists(a) || (folderReachable(a) && folderReachable(b));
        }
        if (exists(a)) {
            // Something took the old place meanwhile: it goes only when it
            // holds nothing of value; otherwise both stay.
            const bool disposable = m_disposable ? m_disposable(a) : isEmptyFolder(a);
            if (!disposable || !removeTree(a))
                return false;
        }
        io::makePath(parentOf(a));
        if (io::rename(native(b).constData(), native(a).constData()) != 0)
            return false;
        if (syncFolder(parentOf(a)))
            return true;
        // Not on the disk: the entry goes back where the step left it, so
        // that an older step undone meanwhile finds the place as recorded
        // (and never takes this entry's place).
        io::rename(native(a).constData(), native(b).constData());
        return false;
    }
    if (step.kind == QLatin1String("keep")) {
        if (!reachable(a, step.number) || !reachable(b, step.number))
            return false;
        if (!exists(b)) {
            // The copy goes only by the rename below (its make is undone
            // after this step only): it was put back already.
            return exists(a);
        }
        // A file never replaced needs nothing, and no room on its drive.
        if (sameBytes(a, b))
            return true;
        // Put back by a rename, which needs no room and leaves the file
        // whole; across file systems through a copy beside it.
        if (io::rename(native(b).constData(), native(a).constData()) == 0)
            return syncFolder(parentOf(a));
        if (errno != EXDEV)
            return false;
        return replaceFileByCopy(b, a);
    }
    if (step.kind == QLatin1String("drop"))
        return true;
    return handler && handler(step, true);
}

bool Journal::finishStep(const Step& step, const NoteHandler& handler)
{
    if (step.kind == QLatin1String("scratch") || step.kind == QLatin1String("drop"))
        return removeTree(step.fields.value(0));
    if (step.kind == QLatin1String("note"))
        return handler && handler(step, false);
    return true;
}

bool Journal::rollBack(const NoteHandler& handler)
{
    if (m_fd < 0)
        return false;
    if (m_uncertain) {
        close();
        return false;
    }
    bool all = true;
    for (auto it = m_steps.rbegin(); it != m_steps.rend(); ++it) {
        if (it->undone)
            continue;
        halt("undo");
        if (!undoStep(*it, handler)) {
            all = false;
            continue;
        }
        halt("undid");
        // A mark that cannot be written (a full drive) only makes a later
        // roll-back look at the step again.
        it->undone = true;
        record({QStringLiteral("undone"), QString::number(it->number)});
    }
    if (all)
        all = io::unlink(native(m_path).constData()) == 0 || errno == ENOENT;
    close();
    return all;
}

bool Journal::finish(const NoteHandler& handler)
{
    if (m_fd < 0 || !m_committed)
        return false;
    bool all = true;
    for (const Step& s : m_steps) {
        halt("finish");
        all = finishStep(s, handler) && all;
    }
    if (all)
        all = io::unlink(native(m_path).constData()) == 0 || errno == ENOENT;
    close();
    return all;
}

void Journal::remove()
{
    if (!m_path.isEmpty())
        io::unlink(native(m_path).constData());
    close();
}

QStringList Journal::pending(const QString& folder, const QStringList& patterns)
{
    const QDir dir(folder);
    QStringList out;
    for (const QString& name : dir.entryList(patterns, QDir::Files, QDir::Name))
        out << dir.absoluteFilePath(name);
    return out;
}

void Journal::halt(const char* seam)
{
    const QByteArray wanted = qgetenv("KALDOR_HALT");
    if (wanted.isEmpty())
        return;
    const qsizetype hash = wanted.indexOf('#');
    const QByteArray name = hash < 0 ? wanted : wanted.left(hash);
    const int nth = hash < 0 ? 1 : wanted.mid(hash + 1).toInt();
    if (name != seam)
        return;
    // Never destroyed: still there for a call from an exit handler.
    static std::mutex& mutex = *new std::mutex;
    // Never destroyed: still there for a call from an exit handler.
    static QHash<QByteArray, int>& reached = *new QHash<QByteArray, int>;
    {
        const std::lock_guard<std::mutex> guard(mutex);
        if (++reached[name] != nth)
            return;
    }
    std::fprintf(stderr, "halt:%s\n", wanted.constData());
    std::fflush(stderr);
    for (;;)
        ::pause();
}

} // namespace kaldor
