#include "FileWatch.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/epoll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace kaldor {

namespace {

// File systems whose every change passes through this machine's kernel, so
// that it reports them: not NFS, SMB or FUSE, where another machine or a
// user-space server changes the files unseen, and not overlay, whose lower
// layers change beneath it unreported.
bool changesAreReported(const char* path)
{
    struct statfs fs;
    if (::statfs(path, &fs) != 0)
        return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53UL:        // ext2, ext3, ext4
    case 0x58465342UL:    // xfs
    case 0x9123683EUL:    // btrfs
    case 0x2FC12FC1UL:    // zfs
    case 0xF2F52010UL:    // f2fs
    case 0x3153464AUL:    // jfs
    case 0x01021994UL:    // tmpfs
    case 0x858458F6UL:    // ramfs
    case 0x9660UL:        // iso9660
    case 0x15013346UL:    // udf
    case 0x4D44UL:        // vfat, msdos
    case 0x2011BAB0UL:    // exfat
    case 0x7366746EUL:    // ntfs3
        return true;
    default:
        return false;
    }
}

// The path as the kernel resolves it, from the working folder for a
// relative one: an absolute path, or one of leading ".." parts only, whose
// other parts are not empty, "." or "..". Empty where the path has another
// form: a "." or ".." after a folder name resolves through that folder
// whether or not it is a link, which the lexical form would not show.
std::string plainForm(const std::string& path, const std::string& cwd)
{
    if (path.empty() || path.back() == '/')
        return std::string();
    std::vector<std::string> parts;
    size_t start = 0;
    if (path[0] == '/') {
        start = 1;
    } else {
        if (cwd.empty() || cwd[0] != '/')
            return std::string();
        for (size_t from = 1; from < cwd.size();) {
            size_t end = cwd.find('/', from);
            if (end == std::string::npos)
                end = cwd.size();
            parts.push_back(cwd.substr(from, end - from));
            from = end + 1;
        }
    }
    bool leading = path[0] != '/';
    while (start < path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        start = end + 1;
        if (leading && part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        leading = false;
        if (part.empty() || part == "." || part == "..")
            return std::string();
        parts.push_back(part);
    }
    std::string out;
    for (const std::string& part : parts)
        out += "/" + part;
    return out;
}

std::string folderOf(const std::string& absolute)
{
    const size_t slash = absolute.rfind('/');
    return slash == 0 ? std::string("/") : absolute.substr(0, slash);
}

// No part of the folder is a symbolic link: the folders watched are the
// ones the name passes through.
bool isItsOwnRealPath(const std::string& folder)
{
    char real[PATH_MAX];
    return ::realpath(folder.c_str(), real) != nullptr && folder == real;
}

std::string workingFolder()
{
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

constexpr unsigned kFileEvents = IN_MODIFY | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_DONT_FOLLOW;
constexpr unsigned kFolderEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr unsigned kAboveEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

FileWatch::~FileWatch()
{
    for (int fd : {m_epoll, m_inotify, m_mounts})
        if (fd >= 0)
            ::close(fd);
}

void FileWatch::clear()
{
    for (const Watched& w : m_watched)
        ::inotify_rm_watch(m_inotify, w.wd);
    m_watched.clear();
    m_cwd.clear();
    m_armed = false;
}

// The descriptors stay for the life of the watch: closing an inotify
// descriptor that held watches waits for the kernel to retire them, which
// takes milliseconds.
bool FileWatch::open()
{
    if (m_epoll >= 0)
        return true;
    m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    // Reading the mount table is not needed: it reports a mount or an
    // unmount as an exceptional condition on the open file.
    m_mounts = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
    const int epoll = ::epoll_create1(EPOLL_CLOEXEC);
    epoll_event in{}, pri{};
    in.events = EPOLLIN;
    in.data.fd = m_inotify;
    pri.events = EPOLLPRI;
    pri.data.fd = m_mounts;
    if (m_inotify < 0 || m_mounts < 0 || epoll < 0 || ::epoll_ctl(epoll, EPOLL_CTL_ADD, m_inotify, &in) != 0
        || ::epoll_ctl(epoll, EPOLL_CTL_ADD, m_mounts, &pri) != 0) {
        for (int* fd : {&m_inotify, &m_mounts})
            if (*fd >= 0)
                ::close(*fd);
        m_inotify = m_mounts = -1;
        if (epoll >= 0)
            ::close(epoll);
        return false;
    }
    m_epoll = epoll;
    return true;
}

// Reads away what was reported so far: changes, the end of watches no
// longer needed, any mount since the last look.
void FileWatch::drain()
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_inotify, buffer, sizeof buffer);
        if (n > 0 || (n < 0 && errno == EINTR))
            continue;
        break;
    }
    epoll_event ready[2];
    while (::epoll_wait(m_epoll, ready, 2, 0) < 0 && errno == EINTR) {
    }
}

bool FileWatch::add(const std::string& path, unsigned mask, bool anyEvent, const std::string& name)
{
    const int wd = ::inotify_add_watch(m_inotify, path.c_str(), mask | IN_MASK_ADD);
    if (wd < 0)
        return false;
    auto it = std::find_if(m_watched.begin(), m_watched.end(), [wd](const Watched& w) { return w.wd == wd; });
    if (it == m_watched.end()) {
        m_watched.push_back({wd, false, {}});
        it = m_watched.end() - 1;
    }
    it->anyEvent = it->anyEvent || anyEvent;
    if (!name.empty() && std::find(it->names.begin(), it->names.end(), name) == it->names.end())
        it->names.push_back(name);
    return true;
}

bool FileWatch::watch(const std::vector<std::string>& paths)
{
    // Watches that the new paths need again are kept: removing a watch and
    // setting it again costs more than the look-ups it saves.
    std::vector<Watched> before;
    before.swap(m_watched);
    m_cwd.clear();
    m_armed = false;
    auto refuse = [this, &before]() {
        m_watched.insert(m_watched.end(), before.begin(), before.end());
        clear();
        return false;
    };
    if (paths.empty())
        return refuse();
    std::vector<std::string> plain;
    std::vector<std::string> folders;   // checked already (the files of a table share theirs)
    bool relative = false;
    const std::string cwd = workingFolder();
    for (const std::string& path : paths) {
        relative = relative || (!path.empty() && path[0] != '/');
        plain.push_back(plainForm(path, cwd));
        const std::string& p = plain.back();
        if (p.size() < 2)
            return refuse();
        const std::string folder = folderOf(p);
        // A file that is a mount point of its own lies on its own file
        // system, whatever its folder's is.
        struct stat st;
        if (::lstat(p.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || !changesAreReported(p.c_str())))
            return refuse();
        if (std::find(folders.begin(), folders.end(), folder) != folders.end())
            continue;
        if (!isItsOwnRealPath(folder) || !changesAreReported(folder.c_str()))
            return refuse();
        folders.push_back(folder);
    }
    if ((relative && !isItsOwnRealPath(cwd)) || !open())
        return refuse();

    std::vector<std::string> above;   // watched already as a folder above
    auto addAbove = [this, &above](std::string folder) {
        while (folder != "/") {
            folder = folderOf(folder);
            if (std::find(above.begin(), above.end(), folder) != above.end())
                return true;   // and every one above it
            if (!add(folder, kAboveEvents, false, std::string()))
                return false;
            above.push_back(folder);
        }
        return true;
    };
    for (const std::string& path : plain) {
        const std::string folder = folderOf(path);
        // A file that is not there yet is watched through its folder alone.
        if ((!add(path, kFileEvents, true, std::string()) && errno != ENOENT)
            || !add(folder, kFolderEvents, false, path.substr(path.rfind('/') + 1)) || !addAbove(folder)) {
            return refuse();
        }
    }
    // A relative name goes up from the working folder: that folder and the
    // ones above it must stay where they are, and the process in it.
    if (relative) {
        if ((cwd != "/" && !add(cwd, kAboveEvents, false, std::string())) || !addAbove(cwd)) {
            return refuse();
        }
        m_cwd = cwd;
    }
    for (const Watched& w : before)
        if (std::none_of(m_watched.begin(), m_watched.end(), [&w](const Watched& n) { return n.wd == w.wd; }))
            ::inotify_rm_watch(m_inotify, w.wd);
    // What the queue holds now came before the caller's next look-up by
    // name, which sees it: only what comes after counts.
    drain();
    m_armed = true;
    return true;
}

bool FileWatch::eventsChangeAnything()
{
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(m_inotify, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno != EAGAIN;
        }
        if (n == 0)
            return false;
        for (ssize_t at = 0; at + ssize_t(sizeof(inotify_event)) <= n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event)) + ssize_t(e->len);
            if (e->wd < 0 || (e->mask & (IN_Q_OVERFLOW | IN_IGNORED | IN_UNMOUNT)))
                return true;
            const auto it = std::find_if(m_watched.begin(), m_watched.end(),
                                         [e](const Watched& w) { return w.wd == e->wd; });
            if (it == m_watched.end() || it->anyEvent || e->len == 0)
                return true;
            // An event of a folder under some other name (a search writing
            // its output file there) changes nothing watched.
            if (std::find(it->names.begin(), it->names.end(), std::string(e->name)) != it->names.end())
                return true;
        }
    }
}

bool FileWatch::unchanged()
{
    if (!m_armed)
        return false;
    epoll_event ready[2];
    int n;
    do
        n = ::epoll_wait(m_epoll, ready, 2, 0);
    while (n < 0 && errno == EINTR);
    bool changed = n < 0 || (!m_cwd.empty() && workingFolder() != m_cwd);
    for (int i = 0; !changed && i < n; ++i)
        changed = ready[i].data.fd != m_inotify || eventsChangeAnything();
    if (changed)
        clear();
    return !changed;
}

} // namespace kaldor
