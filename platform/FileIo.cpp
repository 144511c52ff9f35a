/*
 * Puts a test for a planned fault in front of system calls that touch the disk. The wrappers ask
 * strikes(), or strikesFd() when they have only a descriptor, and make the real call if no fault
 * is due. The fault, its count and a table from descriptors to paths share one State under a
 * mutex, while g_armed lets calls skip the lock when nothing is set. open() fills that table and
 * close() empties it, so a write can be matched to the fault's folder. The environment is read at
 * most once, and not at all after setFault().
 */
#include "FileIo.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QStringList>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

namespace kaldor::io {

namespace {

struct State {
    std::mutex mutex;
    Fault fault;
    QByteArray folder;            // the fault's folder, as the system spells it, with a trailing "/"
    // Matching calls since arm(); the one that brings it to fault.nth fails.
    int counted = 0;
    bool hit = false;
    bool announce = false;        // set from the environment: a test reads stderr
    QHash<int, QByteArray> files; // descriptors opened for writing -> their paths
};

// Whether any fault is set: the calls cost one load without one.
std::atomic<bool> g_armed{false};
std::atomic<bool> g_envRead{false};

State& state()
{
    // Never destroyed: still there for a call from an exit handler.
    static State& s = *new State;
    return s;
}

// The caller holds s.mutex. Setting the same fault again starts its count anew, and an nth of 0
// disarms; the table of open descriptors stays.
void arm(State& s, const Fault& f)
{
    s.fault = f;
    s.counted = 0;
    s.hit = false;
    s.folder = QFile::encodeName(f.folder);
    if (!s.folder.isEmpty() && !s.folder.endsWith('/'))
        s.folder += '/';
    g_armed = f.nth > 0;
}

void readEnvironment()
{
    if (g_envRead.exchange(true))
        return;
    const QByteArray text = qgetenv("KALDOR_IO_FAULT");
    if (text.isEmpty())
        return;
    State& s = state();
    const std::lock_guard<std::mutex> guard(s.mutex);
    arm(s, parseFault(QString::fromUtf8(text)));
    s.announce = true;
}

// Compares text only: links and ".." are not resolved. A null path, from a descriptor without an
// entry, matches only a fault without a folder.
bool below(const State& s, const char* path)
{
    if (s.folder.isEmpty())
        return true;
    if (!path)
        return false;
    QByteArray p(path);
    if (!p.startsWith('/')) {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd))
            p = QByteArray(cwd) + '/' + p;
    }
    // The added slashes let the folder itself count and keep its neighbours out: for "/mnt/x/",
    // "/mnt/x" matches and "/mnt/xy" does not.
    return (p + '/').startsWith(s.folder);
}

// Whether the call fails; errno is set when it does.
bool strikes(Call call, const char* path)
{
    readEnvironment();
    if (!g_armed.load(std::memory_order_relaxed))
        return false;
    State& s = state();
    const std::lock_guard<std::mutex> guard(s.mutex);
    // Looks at nth again under the lock, as another thread may have cleared the fault since the
    // load above.
    if (s.fault.nth <= 0 || !below(s, path))
        return false;
    // After a drive has gone, calls of all kinds below the folder fail, the uncounted Call::Any
    // ones included.
    if (s.hit && s.fault.gone()) {
        errno = call == Call::Write || call == Call::Flush || call == Call::Sync ? EIO : ENOENT;
        return true;
    }
    // A fault of the other kinds strikes once. Call::Any marks look-ups and opens for reading,
    // which do not move the count.
    if (s.hit || call == Call::Any)
        return false;
    if (s.fault.call != Call::Any && s.fault.call != call)
        return false;
    // With write#2 the first write makes the count 1 and goes through; the second makes it 2 and
    // fails.
    if (++s.counted != s.fault.nth)
        return false;
    s.hit = true;
    if (s.announce) {
        std::fprintf(stderr, "io-fault:%s\n", faultText(s.fault).toUtf8().constData());
        std::fflush(stderr);
    }
    errno = s.fault.gone() ? (call == Call::Write || call == Call::Flush || call == Call::Sync ? EIO : ENOENT)
                           : s.fault.error;
    return true;
}

// Returns a copy and releases the lock, so that strikesFd() can go on to strikes(), which locks
// the same non-recursive mutex.
QByteArray pathOf(int fd)
{
    if (!g_armed.load(std::memory_order_relaxed))
        return QByteArray();
    State& s = state();
    const std::lock_guard<std::mutex> guard(s.mutex);
    return s.files.value(fd);
}

bool strikesFd(Call call, int fd)
{
    // The short way out needs the environment to have been read; otherwise a fault waiting there
    // would be missed by the first call.
    if (!g_armed.load(std::memory_order_relaxed) && g_envRead.load(std::memory_order_relaxed))
        return false;
    readEnvironment();
    if (!g_armed.load(std::memory_order_relaxed))
        return false;
    // A descriptor opened before the fault was set has no path: it counts
    // only for a fault without a folder (below() decides).
    const QByteArray path = pathOf(fd);
    return strikes(call, path.isEmpty() ? nullptr : path.constData());
}

const struct {
    Call call;
    const char* name;
} kCalls[] = {{Call::Open, "open"},     {Call::Write, "write"},   {Call::Flush, "flush"},
              {Call::Sync, "sync"},     {Call::Rename, "rename"}, {Call::Remove, "remove"},
              {Call::MakeFolder, "mkdir"}, {Call::Any, "any"}};

const struct {
    int error;
    const char* name;
} kErrors[] = {{ENOSPC, "ENOSPC"}, {EIO, "EIO"}, {EROFS, "EROFS"}, {0, "gone"}};

} // namespace

void setFault(const Fault& fault)
{
    // Marks the environment as read, so that the next call does not replace this fault with the
    // one written there.
    g_envRead = true;
    State& s = state();
    const std::lock_guard<std::mutex> guard(s.mutex);
    arm(s, fault);
    s.announce = false;
}

// Also resets the hit flag, so ask faultHit() before clearing.
void clearFault() { setFault(Fault()); }

bool faultHit()
{
    readEnvironment();
    State& s = state();
    const std::lock_guard<std::mutex> guard(s.mutex);
    return s.hit;
}

// For "write#2:ENOSPC@/mnt/x" the folder is cut off first, so a "#" or ":" in it does no harm.
// That leaves "write#2:ENOSPC" with the hash at 5 and the colon at 7, and the text between them
// gives nth 2.
Fault parseFault(const QString& text)
{
    Fault f;
    QString rest = text;
    const int at = rest.indexOf(QLatin1Char('@'));
    if (at >= 0) {
        f.folder = rest.mid(at + 1);
        rest = rest.left(at);
    }
    const int hash = rest.indexOf(QLatin1Char('#'));
    const int colon = rest.indexOf(QLatin1Char(':'));
    // A missing colon is -1 and so falls under the second test.
    if (hash < 0 || colon < hash)
        return Fault();
    const QString call = rest.left(hash);
    const QString kind = rest.mid(colon + 1);
    bool known = false;
    for (const auto& c : kCalls)
        if (call == QLatin1String(c.name)) {
            f.call = c.call;
            known = true;
        }
    bool knownKind = false;
    for (const auto& e : kErrors)
        if (kind == QLatin1String(e.name)) {
            f.error = e.error;
            knownKind = true;
        }
    // An unknown word gives 0, and so does a count that is not a number, because toInt() returns 0
    // for it.
    f.nth = known && knownKind ? rest.mid(hash + 1, colon - hash - 1).toInt() : 0;
    return f;
}

// The reverse of parseFault(). An errno that is not in kErrors leaves the kind empty.
QString faultText(const Fault& fault)
{
    QString call, kind;
    for (const auto& c : kCalls)
        if (c.call == fault.call)
            call = QLatin1String(c.name);
    for (const auto& e : kErrors)
        if (e.error == fault.error)
            kind = QLatin1String(e.name);
    QString text = QStringLiteral("%1#%2:%3").arg(call).arg(fault.nth).arg(kind);
    if (!fault.folder.isEmpty())
        text += QLatin1Char('@') + fault.folder;
    return text;
}

int open(const char* path, int flags, mode_t mode)
{
    const bool writing = (flags & O_ACCMODE) != O_RDONLY;
    if (writing ? strikes(Call::Open, path) : strikes(Call::Any, path))
        return -1;
    const int fd = ::open(path, flags | O_CLOEXEC, mode);
    // The path is recorded only while a fault is set, and made absolute now, because the working
    // folder may change before the descriptor is next used.
    if (fd >= 0 && writing && g_armed.load(std::memory_order_relaxed)) {
        State& s = state();
        const std::lock_guard<std::mutex> guard(s.mutex);
        QByteArray p(path);
        if (!p.startsWith('/')) {
            char cwd[4096];
            if (::getcwd(cwd, sizeof cwd))
                p = QByteArray(cwd) + '/' + p;
        }
        s.files.insert(fd, p);
    }
    return fd;
}

ssize_t write(int fd, const void* data, size_t size)
{
    if (strikesFd(Call::Write, fd))
        return -1;
    return ::write(fd, data, size);
}

bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        // Interrupted before a byte was written: the same piece is tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // A write of zero bytes sets no errno, and repeating it might never end, so it is reported
        // as a full disk.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        // If 4 of 10 bytes were taken, the next round writes the 6 that start at data + 4.
        data += n;
        size -= size_t(n);
    }
    return true;
}

int close(int fd)
{
    bool fails = false;
    if (g_armed.load(std::memory_order_relaxed)) {
        const bool written = !pathOf(fd).isEmpty();
        // Asked before the entry goes, since the path is needed for the match. The entry goes
        // before ::close(), after which another thread may get the same number.
        fails = written && strikesFd(Call::Flush, fd);
        State& s = state();
        const std::lock_guard<std::mutex> guard(s.mutex);
        s.files.remove(fd);
    }
    // The descriptor is really closed even when a fault strikes, so the caller must not close it
    // again. errno is saved because ::close() may change it.
    const int saved = errno;
    const int r = ::close(fd);
    if (fails) {
        errno = saved;
        return -1;
    }
    return r;
}

int fsync(int fd) { return strikesFd(Call::Sync, fd) ? -1 : ::fsync(fd); }
int fdatasync(int fd) { return strikesFd(Call::Sync, fd) ? -1 : ::fdatasync(fd); }
int syncfs(int fd) { return strikesFd(Call::Sync, fd) ? -1 : ::syncfs(fd); }

int rename(const char* from, const char* to)
{
    // The target's path is the one counted; the source can fail the call only when it lies on a
    // drive that has gone.
    if (strikes(Call::Rename, to) || (!g_armed.load(std::memory_order_relaxed) ? false : strikes(Call::Any, from)))
        return -1;
    return ::rename(from, to);
}

int exchange(const char* from, const char* to)
{
    if (strikes(Call::Rename, to) || (!g_armed.load(std::memory_order_relaxed) ? false : strikes(Call::Any, from)))
        return -1;
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_EXCHANGE);
}

int unlink(const char* path) { return strikes(Call::Remove, path) ? -1 : ::unlink(path); }
int rmdir(const char* path) { return strikes(Call::Remove, path) ? -1 : ::rmdir(path); }
int mkdir(const char* path, mode_t mode) { return strikes(Call::MakeFolder, path) ? -1 : ::mkdir(path, mode); }
int lstat(const char* path, struct stat* st) { return strikes(Call::Any, path) ? -1 : ::lstat(path, st); }
int stat(const char* path, struct stat* st) { return strikes(Call::Any, path) ? -1 : ::stat(path, st); }

bool syncFolder(const QString& folder)
{
    const int fd = open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    // A folder opened for reading: its flush counts as "sync" all the same.
    const bool ok = (strikes(Call::Sync, QFile::encodeName(folder + QStringLiteral("/.")).constData()) ? false
                                                                                                   : ::fsync(fd) == 0);
    ::close(fd);
    return ok;
}

// Works upwards until a folder exists, then creates on the way back: with only "/a" there,
// "/a/b/c" makes "/a/b" and then "/a/b/c". A plain file in the place of a folder gives false.
bool makePath(const QString& folder)
{
    if (folder.isEmpty())
        return false;
    struct stat st;
    const QByteArray native = QFile::encodeName(folder);
    if (io::stat(native.constData(), &st) == 0)
        return S_ISDIR(st.st_mode);
    if (errno != ENOENT)
        return false;
    QString parent = folder;
    // Without this "/a/b/" would yield "/a/b" as its own parent.
    while (parent.size() > 1 && parent.endsWith(QLatin1Char('/')))
        parent.chop(1);
    const int slash = parent.lastIndexOf(QLatin1Char('/'));
    if (slash > 0 && !makePath(parent.left(slash)))
        return false;
    // EEXIST is a success: someone else may have made the folder since the check.
    return mkdir(native.constData(), 0777) == 0 || errno == EEXIST;
}

} // namespace kaldor::io
