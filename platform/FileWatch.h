// Tells, in one system call, that a set of files has not changed since it
// was last looked at by name, so that a caller that keeps what it read from
// them between calls need not look each one up again.
//
// A change is anything after which a look-up by name could give another
// answer: a write or truncation, a change of mode, times or links, a file
// renamed or removed, a file created, renamed or removed under one of the
// names in their folders, a folder above them renamed or removed, and any
// mount or unmount. Writes through a shared memory mapping are not heard of
// (no program of this system writes its data files so).
//
// Only plain paths on file systems whose changes the kernel reports to this
// machine are watched: not a network drive, a user-space file system or an
// overlay (the file's own file system as well as its folder's), not a path
// through a symbolic link. A plain path is absolute, or relative with
// leading ".." parts only; for a relative one, a change of the working
// folder counts as a change too.
#pragma once

#include <string>
#include <vector>

namespace kaldor {

class FileWatch {
public:
    FileWatch() = default;
    ~FileWatch();
    FileWatch(const FileWatch&) = delete;
    FileWatch& operator=(const FileWatch&) = delete;

    // Forgets what was watched and watches these paths; a path whose file
    // does not exist yet is watched for its appearance. False, with nothing
    // watched, when one of them cannot be watched (see above) or the kernel
    // has no room for the watch.
    //
    // A change between the caller's own look-up and this call is not
    // reported: look the files up again after it, and clear() when they
    // differ from what was kept.
    bool watch(const std::vector<std::string>& paths);
    // True while nothing was reported since watch(). Once a change was
    // reported, false until the next watch().
    bool unchanged();
    bool armed() const { return m_armed; }
    void clear();

private:
    struct Watched {
        int wd;
        bool anyEvent;                    // a file: every event counts
        std::vector<std::string> names;   // a folder: events under these names count
    };
    bool add(const std::string& path, unsigned mask, bool anyEvent, const std::string& name);
    bool eventsChangeAnything();
    bool open();
    void drain();

    int m_epoll = -1, m_inotify = -1, m_mounts = -1;
    std::vector<Watched> m_watched;
    bool m_armed = false;
    std::string m_cwd;   // for relative paths: the working folder they go from
};

} // namespace kaldor
