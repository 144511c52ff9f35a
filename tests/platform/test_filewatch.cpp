#include "FileWatch.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct Folder {
    QTemporaryDir tmp;
    std::string root, sub, file, absent;

    Folder()
    {
        root = QDir(tmp.path()).canonicalPath().toStdString();
        sub = root + "/top/sub";
        file = sub + "/F.DAT";
        absent = sub + "/G.DAT";
        QDir().mkpath(QString::fromStdString(sub));
        QDir().mkpath(QString::fromStdString(root + "/other"));
        write(file, "first contents");
        ::link(file.c_str(), (root + "/other/L.DAT").c_str());
    }
    static void write(const std::string& path, const char* text, int flags = O_TRUNC)
    {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | flags, 0644);
        ASSERT_GE(fd, 0) << path;
        ASSERT_EQ(::write(fd, text, strlen(text)), ssize_t(strlen(text)));
        ::close(fd);
    }
};

} // namespace

// Every way in which a look-up by name could give another answer is heard
// of; what a search does beside the files (its output in the same folder, a
// read) is not.
TEST(FileWatch, HearsOfEveryChangeThatALookUpByNameWouldSee)
{
    struct Case {
        const char* what;
        std::function<void(Folder&)> act;
        bool changes;
    };
    const Case cases[] = {
        {"written in place", [](Folder& f) { Folder::write(f.file, " more", O_APPEND); }, true},
        {"truncated", [](Folder& f) { ASSERT_EQ(::truncate(f.file.c_str(), 3), 0); }, true},
        {"mode changed", [](Folder& f) { ASSERT_EQ(::chmod(f.file.c_str(), 0600), 0); }, true},
        {"times set back",
         [](Folder& f) {
             const timespec times[2] = {{1, 0}, {1, 0}};
             ASSERT_EQ(::utimensat(AT_FDCWD, f.file.c_str(), times, 0), 0);
         },
         true},
        {"renamed over",
         [](Folder& f) {
             Folder::write(f.sub + "/N.DAT", "new contents");
             ASSERT_EQ(::rename((f.sub + "/N.DAT").c_str(), f.file.c_str()), 0);
         },
         true},
        {"removed", [](Folder& f) { ASSERT_EQ(::unlink(f.file.c_str()), 0); }, true},
        {"renamed away", [](Folder& f) { ASSERT_EQ(::rename(f.file.c_str(), (f.sub + "/X").c_str()), 0); }, true},
        {"written through a link in another folder",
         [](Folder& f) { Folder::write(f.root + "/other/L.DAT", "changed", O_APPEND); }, true},
        {"folder above renamed",
         [](Folder& f) { ASSERT_EQ(::rename((f.root + "/top").c_str(), (f.root + "/top2").c_str()), 0); }, true},
        {"missing name created", [](Folder& f) { Folder::write(f.absent, "now here"); }, true},
        {"other files of the folder",
         [](Folder& f) {
             Folder::write(f.sub + "/OUT.TXT", "search output");
             ASSERT_EQ(::rename((f.sub + "/OUT.TXT").c_str(), (f.sub + "/OUT2.TXT").c_str()), 0);
             ASSERT_EQ(::unlink((f.sub + "/OUT2.TXT").c_str()), 0);
             QDir().mkpath(QString::fromStdString(f.root + "/top/side"));
         },
         false},
        {"read",
         [](Folder& f) {
             QFile in(QString::fromStdString(f.file));
             ASSERT_TRUE(in.open(QIODevice::ReadOnly));
             EXPECT_FALSE(in.readAll().isEmpty());
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder f;
        kaldor::FileWatch watch;
        if (!watch.watch({f.file, f.absent}))
            GTEST_SKIP() << "the temporary folder's file system does not report its changes";
        EXPECT_TRUE(watch.unchanged());
        c.act(f);
        EXPECT_EQ(watch.unchanged(), !c.changes);
        EXPECT_EQ(watch.unchanged(), !c.changes);   // a change stays reported
        EXPECT_EQ(watch.armed(), !c.changes);
    }
}

TEST(FileWatch, WatchesOnlyPlainPathsAndStartsAfresh)
{
    Folder f;
    kaldor::FileWatch watch;
    if (!watch.watch({f.file}))
        GTEST_SKIP() << "the temporary folder's file system does not report its changes";
    ASSERT_EQ(::symlink((f.root + "/top").c_str(), (f.root + "/link").c_str()), 0);
    ASSERT_EQ(::symlink(f.file.c_str(), (f.sub + "/S.DAT").c_str()), 0);
    for (const std::string& refused :
         {f.root + "/top/../top/sub/F.DAT", f.root + "/top/./sub/F.DAT", f.root + "//top/sub/F.DAT",
          f.root + "/link/sub/F.DAT", f.sub + "/S.DAT", f.sub, f.root + "/none/F.DAT", f.sub + "/"}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(watch.watch({f.file, refused}));
        EXPECT_FALSE(watch.armed());
        EXPECT_FALSE(watch.unchanged());
    }
    ASSERT_TRUE(watch.watch({f.file}));
    Folder::write(f.file, "again");
    EXPECT_FALSE(watch.unchanged());
    ASSERT_TRUE(watch.watch({f.file}));   // the change before the new watch is not reported again
    EXPECT_TRUE(watch.unchanged());
    watch.clear();
    EXPECT_FALSE(watch.unchanged());
}

// Settings name the data files from the program folder ("../qemdata/..."):
// such a name resolves afresh when the process or its folder moves.
TEST(FileWatch, RelativeNamesGoFromTheWorkingFolder)
{
    const QString before = QDir::currentPath();
    struct Case {
        const char* what;
        std::function<void(Folder&)> act;
        bool changes;
    };
    const Case cases[] = {
        {"nothing", [](Folder&) {}, false},
        {"working folder changed", [](Folder& f) { ASSERT_EQ(::chdir(f.sub.c_str()), 0); }, true},
        {"changed and back",
         [](Folder& f) {
             ASSERT_EQ(::chdir(f.root.c_str()), 0);
             ASSERT_EQ(::chdir((f.root + "/top/bin").c_str()), 0);
         },
         false},
        {"working folder moved elsewhere",
         [](Folder& f) { ASSERT_EQ(::rename((f.root + "/top/bin").c_str(), (f.root + "/other/bin").c_str()), 0); },
         true},
        {"file written", [](Folder& f) { Folder::write(f.file, "x", O_APPEND); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder f;
        QDir().mkpath(QString::fromStdString(f.root + "/top/bin"));
        ASSERT_EQ(::chdir((f.root + "/top/bin").c_str()), 0);
        kaldor::FileWatch watch;
        const bool watched = watch.watch({"../sub/F.DAT", "../../top/sub/G.DAT"});
        // ".." after a folder name goes through that folder, link or not.
        EXPECT_FALSE(kaldor::FileWatch().watch({"../sub/../sub/F.DAT"}));
        if (watched) {
            EXPECT_TRUE(watch.unchanged());
            c.act(f);
            EXPECT_EQ(watch.unchanged(), !c.changes);
        }
        ASSERT_TRUE(QDir::setCurrent(before));
        if (!watched)
            GTEST_SKIP() << "the temporary folder's file system does not report its changes";
    }
}

namespace {

// In a mount name space of its own (the process's user name space, or a new
// one where the process may not mount), so that nothing leaks out of it.
bool ownMountNameSpace()
{
    if (::unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = ::getuid();
        const gid_t gid = ::getgid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        auto put = [](const char* file, const std::string& text) {
            const int fd = ::open(file, O_WRONLY);
            const bool ok = fd >= 0 && ::write(fd, text.data(), text.size()) == ssize_t(text.size());
            if (fd >= 0)
                ::close(fd);
            return ok;
        };
        if (!put("/proc/self/setgroups", "deny") || !put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1")
            || !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

} // namespace

// What the kernel does not hear of through the watched folders: a data file
// that is a mount point of its own over a file system that does not report
// its changes, and any file on an overlay mount (a change to a lower layer
// from outside reaches no watch). A file mounted from a file system that
// reports is watched.
TEST(FileWatch, LooksAtTheFileSystemOfTheFileItself)
{
    struct Case {
        const char* what;
        std::function<bool(Folder&)> mountIt;   // false: could not be set up
        std::string (*path)(Folder&);
        bool watched;
    };
    const Case cases[] = {
        {"a file mounted from /proc",
         [](Folder& f) { return ::mount("/proc/self/status", f.file.c_str(), nullptr, MS_BIND, nullptr) == 0; },
         [](Folder& f) { return f.file; }, false},
        {"a folder of an overlay",
         [](Folder& f) {
             for (const char* d : {"/lower", "/upper", "/work", "/merged"})
                 QDir().mkpath(QString::fromStdString(f.root + d));
             Folder::write(f.root + "/lower/F.DAT", "lower");
             const std::string options =
                 "lowerdir=" + f.root + "/lower,upperdir=" + f.root + "/upper,workdir=" + f.root + "/work";
             return ::mount("overlay", (f.root + "/merged").c_str(), "overlay", 0, options.c_str()) == 0;
         },
         [](Folder& f) { return f.root + "/merged/F.DAT"; }, false},
        {"a file mounted from the same file system",
         [](Folder& f) {
             Folder::write(f.root + "/other/M.DAT", "mounted");
             return ::mount((f.root + "/other/M.DAT").c_str(), f.file.c_str(), nullptr, MS_BIND, nullptr) == 0;
         },
         [](Folder& f) { return f.file; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder f;
        if (!kaldor::FileWatch().watch({f.file}))
            GTEST_SKIP() << "the temporary folder's file system does not report its changes";
        // 0: refused, 1: watched, 2: the mount could not be made here.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!ownMountNameSpace() || !c.mountIt(f))
                ::_exit(2);
            ::_exit(kaldor::FileWatch().watch({c.path(f)}) ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 2) {
            std::printf("skipped: %s cannot be mounted here\n", c.what);
            continue;
        }
        EXPECT_EQ(WEXITSTATUS(status), c.watched ? 1 : 0);
    }
}
