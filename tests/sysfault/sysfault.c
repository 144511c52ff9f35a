/* The suite's fault library: loaded beneath a program (LD_PRELOAD), it makes
 * the calls that change the disk fail as a full, broken or read-only drive
 * does, whatever layer of the program makes them (our own writer, Qt's
 * QSaveFile and QFile::copy, a tool the program starts).
 *
 *   KALDOR_SYSFAULT=<call>#<n>[+]:<error>[@<folder>]
 *
 * <call> is one of write, pwrite, writev, copy_file_range, sendfile,
 * ftruncate, fsync, fdatasync, close, rename, link, unlink, rmdir, mkdir,
 * create (an open that may create a file: O_CREAT or O_TMPFILE), or any
 * (all of them counted together). <n> counts those calls from 1 (below
 * <folder> when given: for a call on a path, the path or, for rename and
 * link, either path; for a call on a descriptor, the file it was opened on);
 * the n-th fails, or with "+" the n-th and every one after it (a drive that
 * stays full). <error> is ENOSPC, EIO, EROFS or EDQUOT. A failed call does
 * nothing, but close(), which releases the descriptor all the same.
 * "@<folder>" alone only counts.
 *
 * When the fault strikes, "sys-fault:" with the call and its path is printed
 * on stderr. With KALDOR_SYSFAULT_COUNT=<file> each process appends, when it
 * ends normally, a line "<program> <call> <count>" for every kind of call it
 * made below the folder, so that a test can see how many calls a clean run
 * makes and choose which to fail. KALDOR_SYSFAULT_PROGRAM=<name> limits all
 * of it to the processes of that program (the base name of its executable).
 *
 * A test program that runs with the library preloaded sets the fault in its
 * own process through kaldor_sysfault_set() (found with dlsym), and asks
 * kaldor_sysfault_hit() and kaldor_sysfault_count().
 *
 * Calls that the C library makes inside itself (the writes of stdio) do not
 * pass through here. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

/* Stands in front of the C library's file calls, counts those that concern a chosen folder and
   makes selected ones fail. A wrapper finds the real function with RESOLVE, lets init() read the
   environment once, and asks strikeFd(), strikePath() or strikePaths() before it forwards the
   call. Opening a file records its descriptor in g_fds, which is how later calls on a bare
   descriptor are matched to the folder. strike() does the counting and decides by g_spec, and
   writeCounts() reports at the end. The counters are atomic but g_spec is not locked, so
   kaldor_sysfault_set() belongs where no other thread is making file calls. */
#define EXPORT __attribute__((visibility("default")))

/* The values index both g_counts and kCallNames, so the order must match the names. C_ANY equals
   C_COUNT: it has a name but no counter of its own, as g_any holds the total. */
enum {
    C_WRITE, C_PWRITE, C_WRITEV, C_COPY_FILE_RANGE, C_SENDFILE, C_FTRUNCATE, C_FSYNC, C_FDATASYNC,
    C_CLOSE, C_RENAME, C_LINK, C_UNLINK, C_RMDIR, C_MKDIR, C_CREATE, C_COUNT, C_ANY = C_COUNT
};
static const char* const kCallNames[C_COUNT + 1] = {
    "write", "pwrite", "writev", "copy_file_range", "sendfile", "ftruncate", "fsync", "fdatasync",
    "close", "rename", "link", "unlink", "rmdir", "mkdir", "create", "any"};

/* Filled by parseSpec() and read by the wrappers. A cleared structure has active 0, which turns
   counting and failing off together. */
static struct {
    int call;            /* C_*; -1: count only */
    /* Counts from 1; parseSpec() refuses zero and negative numbers. */
    long nth;
    int onward;
    int error;
    /* Absolute and cleaned. With folderLen 0 there is no folder, and then any path counts, as does
       any descriptor above 2. */
    char folder[PATH_MAX];
    size_t folderLen;
    /* The folder with its symbolic links resolved, kept only when it differs from folder;
       otherwise realFolderLen stays 0. */
    char realFolder[PATH_MAX];
    size_t realFolderLen;
    int active;          /* a spec is set and this process takes part */
} g_spec;

/* Failed calls are counted as well, so the numbers are those of attempts, not of successes. */
static long g_counts[C_COUNT];
static long g_any;
/* Stays 1 once a call has been made to fail, until resetCounts(). */
static int g_hit;
static int g_initialised;
static char g_countFile[PATH_MAX];
static char g_program[PATH_MAX];

/* Descriptors opened below the folder: 1 read, 2 opened for writing. */
#define MAX_FD 8192
/* Indexed by descriptor; 0 means not opened below the folder. Numbers from MAX_FD up are not
   recorded, so with a folder given their calls pass uncounted. */
static unsigned char g_fds[MAX_FD];

/* ---- the real calls */
#define REAL(ret, name, args) static ret(*real_##name) args
/* Each pointer is null until the wrapper of the same name resolves it. The signature must match
   the C library's, as nothing checks the result of dlsym() against it. */
REAL(int, open, (const char*, int, ...));
REAL(int, open64, (const char*, int, ...));
REAL(int, openat, (int, const char*, int, ...));
REAL(int, openat64, (int, const char*, int, ...));
REAL(int, __open_2, (const char*, int));
REAL(int, __open64_2, (const char*, int));
REAL(int, __openat_2, (int, const char*, int));
REAL(int, __openat64_2, (int, const char*, int));
REAL(int, creat, (const char*, mode_t));
REAL(int, creat64, (const char*, mode_t));
REAL(ssize_t, write, (int, const void*, size_t));
REAL(ssize_t, pwrite, (int, const void*, size_t, off_t));
REAL(ssize_t, pwrite64, (int, const void*, size_t, off64_t));
REAL(ssize_t, writev, (int, const struct iovec*, int));
REAL(ssize_t, pwritev, (int, const struct iovec*, int, off_t));
REAL(ssize_t, copy_file_range, (int, off64_t*, int, off64_t*, size_t, unsigned int));
REAL(ssize_t, sendfile, (int, int, off_t*, size_t));
REAL(ssize_t, sendfile64, (int, int, off64_t*, size_t));
REAL(int, ftruncate, (int, off_t));
REAL(int, ftruncate64, (int, off64_t));
REAL(int, truncate, (const char*, off_t));
REAL(int, truncate64, (const char*, off64_t));
REAL(int, fsync, (int));
REAL(int, fdatasync, (int));
REAL(int, close, (int));
REAL(int, rename, (const char*, const char*));
REAL(int, renameat, (int, const char*, int, const char*));
REAL(int, renameat2, (int, const char*, int, const char*, unsigned int));
REAL(int, link, (const char*, const char*));
REAL(int, linkat, (int, const char*, int, const char*, int));
REAL(int, unlink, (const char*));
REAL(int, unlinkat, (int, const char*, int));
REAL(int, rmdir, (const char*));
REAL(int, mkdir, (const char*, mode_t));
REAL(int, mkdirat, (int, const char*, mode_t));
REAL(int, dup, (int));
REAL(int, dup2, (int, int));
REAL(int, dup3, (int, int, int));

/* RTLD_NEXT looks behind this library in the search order, so the wrapper gets the real function
   and not itself. The store goes through void** because ISO C has no conversion from an object
   pointer to a function pointer. */
#define RESOLVE(name) \
    do { \
        if (!real_##name) \
            *(void**)(&real_##name) = dlsym(RTLD_NEXT, #name); \
    } while (0)

/* Uses the raw system call, so the message neither passes through the write() wrapper nor gets
   counted. Short writes are continued; an error ends the message silently. */
static void say(const char* text)
{
    size_t n = strlen(text);
    while (n > 0) {
        ssize_t w = syscall(SYS_write, 2, text, n);
        if (w <= 0)
            return;
        text += w;
        n -= (size_t)w;
    }
}

/* Cleans an absolute path in place: "//", "/./" and "/x/../" go. */
static void cleanPath(char* path)
{
    /* Builds the result one "/segment" at a time: "/a//b/./../c" becomes "/a", "/a/b", "/a" and at
       last "/a/c". It works on the text alone and does not follow symbolic links. */
    char out[PATH_MAX];
    size_t len = 0;
    const char* p = path;
    while (*p) {
        while (*p == '/')
            ++p;
        if (!*p)
            break;
        const char* end = strchr(p, '/');
        size_t seg = end ? (size_t)(end - p) : strlen(p);
        if (seg == 1 && p[0] == '.') {
        } else if (seg == 2 && p[0] == '.' && p[1] == '.') {
            /* Drops the last segment and then its slash. At the root len is already 0, so ".."
               stays there. */
            while (len > 0 && out[len - 1] != '/')
                --len;
            if (len > 0)
                --len;
        } else if (len + 1 + seg < sizeof out) {
            out[len++] = '/';
            memcpy(out + len, p, seg);
            len += seg;
        }
        p += seg;
    }
    /* A path whose segments have all gone, or an empty one, becomes the root. */
    if (len == 0)
        out[len++] = '/';
    out[len] = 0;
    memcpy(path, out, len + 1);
}

/* The absolute form of path as seen from dirfd (AT_FDCWD: the working folder). */
static int absolute(int dirfd, const char* path, char* out)
{
    /* The result is 1 with out filled, or 0 when the path is null, too long or its base cannot be
       found. The buffer must hold PATH_MAX bytes. */
    if (!path)
        return 0;
    if (path[0] == '/') {
        if (strlen(path) >= PATH_MAX)
            return 0;
        strcpy(out, path);
    } else {
        char base[PATH_MAX];
        if (dirfd == AT_FDCWD) {
            if (!getcwd(base, sizeof base))
                return 0;
        } else {
            char link[64];
            snprintf(link, sizeof link, "/proc/self/fd/%d", dirfd);
            /* The link in /proc names the folder that dirfd was opened on. readlink() writes no
               terminator, hence the byte kept free for it. */
            ssize_t n = readlink(link, base, sizeof base - 1);
            if (n <= 0)
                return 0;
            base[n] = 0;
        }
        const size_t baseLen = strlen(base), pathLen = strlen(path);
        /* The 1 stands for the joining slash, and >= keeps room for the terminator. */
        if (baseLen + 1 + pathLen >= PATH_MAX)
            return 0;
        memcpy(out, base, baseLen);
        out[baseLen] = '/';
        memcpy(out + baseLen + 1, path, pathLen + 1);
    }
    /* Without this, "../x" seen from /t/work would still begin with /t/work and count as below it;
       cleaned it is /t/x. */
    cleanPath(out);
    return 1;
}

static int below(const char* abs, const char* folder, size_t len)
{
    if (len == 0)
        return 0;
    /* The root needs its own case: the test below would look for a second slash behind the first. */
    if (len == 1 && folder[0] == '/')
        return 1;
    /* The character behind the prefix must end a segment, so /t/ab is not below /t/a, while /t/a
       itself is. */
    return strncmp(abs, folder, len) == 0 && (abs[len] == 0 || abs[len] == '/');
}

static int pathBelow(int dirfd, const char* path)
{
    if (!g_spec.active)
        return 0;
    if (g_spec.folderLen == 0)
        return 1;
    char abs[PATH_MAX];
    if (!absolute(dirfd, path, abs))
        return 0;
    /* The program may name the folder by its link or by its real path, so either form counts. A
       path that could not be made absolute has already been left out. */
    return below(abs, g_spec.folder, g_spec.folderLen)
           || (g_spec.realFolderLen && below(abs, g_spec.realFolder, g_spec.realFolderLen));
}

static int fdBelow(int fd)
{
    if (!g_spec.active)
        return 0;
    /* Without a folder the standard streams are left alone, but any other descriptor counts, pipes
       and sockets included. */
    if (g_spec.folderLen == 0)
        return fd > 2;
    return fd >= 0 && fd < MAX_FD && __atomic_load_n(&g_fds[fd], __ATOMIC_RELAXED) != 0;
}

static void noteFd(int fd, int flags, int isBelow)
{
    if (fd < 0 || fd >= MAX_FD)
        return;
    /* The entry is written even for a file outside the folder, so a reused number does not keep
       the mark of an earlier file. */
    unsigned char v = 0;
    /* O_RDWR gives 2 and plain O_RDONLY 1; O_RDONLY with O_CREAT gives 2 as well, so its close
       counts. */
    if (isBelow)
        v = (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT) ? 2 : 1;
    __atomic_store_n(&g_fds[fd], v, __ATOMIC_RELAXED);
}

/* Returns 0 for an unknown name, which no errno constant uses. A new error must be added to
   errorName() too, or the message shows "?". */
static int parseError(const char* name)
{
    static const struct { const char* name; int value; } kErrors[] = {
        {"ENOSPC", ENOSPC}, {"EIO", EIO}, {"EROFS", EROFS}, {"EDQUOT", EDQUOT}};
    for (size_t i = 0; i < sizeof kErrors / sizeof kErrors[0]; ++i)
        if (strcmp(kErrors[i].name, name) == 0)
            return kErrors[i].value;
    return 0;
}

static const char* errorName(int error)
{
    switch (error) {
    case ENOSPC: return "ENOSPC";
    case EIO: return "EIO";
    case EROFS: return "EROFS";
    case EDQUOT: return "EDQUOT";
    default: return "?";
    }
}

static void programName(void)
{
    char exe[PATH_MAX];
    /* The link leads to the running executable, so a script appears under the name of its
       interpreter. */
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) {
        strcpy(g_program, "?");
        return;
    }
    exe[n] = 0;
    const char* base = strrchr(exe, '/');
    base = base ? base + 1 : exe;
    memmove(g_program, base, strlen(base) + 1);
}

/* Parses a spec into g_spec; 0 when it is malformed. */
static int parseSpec(const char* text)
{
    memset(&g_spec, 0, sizeof g_spec);
    /* Zero would mean C_WRITE after the memset, so "count only" has to be set explicitly. */
    g_spec.call = -1;
    /* A null or empty spec is valid and leaves active at 0, which switches the library off. */
    if (!text || !*text)
        return 1;
    char buf[PATH_MAX + 64];
    snprintf(buf, sizeof buf, "%s", text);
    /* The folder is split off at the first "@" before the rest is searched, so it may itself
       contain "#", ":" or further "@". */
    char* at = strchr(buf, '@');
    if (at) {
        *at = 0;
        const char* folder = at + 1;
        if (folder[0] != '/' || strlen(folder) >= PATH_MAX)
            return 0;
        strcpy(g_spec.folder, folder);
        cleanPath(g_spec.folder);
        g_spec.folderLen = strlen(g_spec.folder);
        char real[PATH_MAX];
        /* realpath() fails for a folder that does not exist yet; then only the given spelling is
           compared. */
        if (realpath(g_spec.folder, real) && strcmp(real, g_spec.folder) != 0) {
            strcpy(g_spec.realFolder, real);
            g_spec.realFolderLen = strlen(real);
        }
    }
    /* "write#3+:ENOSPC" is cut into "write", "3+" and "ENOSPC". With "@/t" alone nothing is left
       here and call stays -1. */
    if (buf[0]) {
        char* hash = strchr(buf, '#');
        char* colon = strchr(buf, ':');
        if (!hash || !colon || colon < hash)
            return 0;
        *hash = 0;
        *colon = 0;
        int call = -1;
        for (int i = 0; i <= C_ANY; ++i)
            if (strcmp(buf, kCallNames[i]) == 0)
                call = i;
        if (call < 0)
            return 0;
        char* end = NULL;
        long nth = strtol(hash + 1, &end, 10);
        /* Missing digits are caught here too, since strtol() then returns 0. */
        if (nth <= 0 || !end)
            return 0;
        int onward = 0;
        if (*end == '+') {
            onward = 1;
            ++end;
        }
        /* Only a single "+" may follow the number; "3x" and "3++" are refused. */
        if (*end)
            return 0;
        int error = parseError(colon + 1);
        if (!error)
            return 0;
        /* The fault is stored only after all its parts have been accepted. On refusal the folder
           may already be filled in, and the callers clear the structure. */
        g_spec.call = call;
        g_spec.nth = nth;
        g_spec.onward = onward;
        g_spec.error = error;
    } else if (!at) {
        return 0;
    }
    g_spec.active = 1;
    return 1;
}

/* Restarts the numbering, so that <n> in a new spec counts from the moment it was set. */
static void resetCounts(void)
{
    for (int i = 0; i < C_COUNT; ++i)
        __atomic_store_n(&g_counts[i], 0, __ATOMIC_RELAXED);
    __atomic_store_n(&g_any, 0, __ATOMIC_RELAXED);
    __atomic_store_n(&g_hit, 0, __ATOMIC_RELAXED);
}

static void init(void)
{
    /* The wrappers call this first, so the environment is read at the first intercepted call and
       later changes to it have no effect. The acquire pairs with the release at the end: a thread
       that sees 1 also sees the finished g_spec. */
    if (__atomic_load_n(&g_initialised, __ATOMIC_ACQUIRE))
        return;
    programName();
    const char* only = getenv("KALDOR_SYSFAULT_PROGRAM");
    const char* spec = getenv("KALDOR_SYSFAULT");
    const char* count = getenv("KALDOR_SYSFAULT_COUNT");
    /* A name too long for the buffer is ignored, and no counts are written. */
    if (count && strlen(count) < sizeof g_countFile)
        strcpy(g_countFile, count);
    if (spec && *spec) {
        /* An unreadable spec is reported on stderr and the program runs on with the library
           switched off. */
        if (!parseSpec(spec)) {
            say("sys-fault: cannot read KALDOR_SYSFAULT=");
            say(spec);
            say("\n");
            memset(&g_spec, 0, sizeof g_spec);
        } else if (only && *only && strcmp(only, g_program) != 0) {
            /* Only the spec from the environment is limited by program name; one set through
               kaldor_sysfault_set() takes effect regardless. */
            g_spec.active = 0;
        }
    }
    __atomic_store_n(&g_initialised, 1, __ATOMIC_RELEASE);
}

/* Counts one call below the folder; true when it is to fail (errno set). */
static int strike(int call, const char* path)
{
    /* Counted before the decision, so a call that is made to fail uses up its number like the
       others. */
    long n = __atomic_add_fetch(&g_counts[call], 1, __ATOMIC_RELAXED);
    long any = __atomic_add_fetch(&g_any, 1, __ATOMIC_RELAXED);
    if (g_spec.call < 0)
        return 0;
    /* Under "any" the total decides; otherwise only the named kind does, and 0 marks a call of
       another kind. */
    long seen = g_spec.call == C_ANY ? any : (g_spec.call == call ? n : 0);
    /* With write#2 the first write sees 1 and passes, the second fails and the third passes again;
       with write#2+ the third fails too. */
    if (seen == 0 || seen < g_spec.nth || (seen > g_spec.nth && !g_spec.onward))
        return 0;
    __atomic_store_n(&g_hit, 1, __ATOMIC_RELAXED);
    char line[PATH_MAX + 128];
    /* The line gives the spec first and then the call that was actually hit, which under "any" is
       the only place its kind appears. */
    snprintf(line, sizeof line, "sys-fault: %s#%ld%s:%s %s %s\n", kCallNames[g_spec.call], g_spec.nth,
             g_spec.onward ? "+" : "", errorName(g_spec.error), kCallNames[call], path ? path : "");
    say(line);
    /* Set after say(), whose system call may change errno itself. */
    errno = g_spec.error;
    return 1;
}

/* Returns buf, which must hold PATH_MAX bytes, or an empty string when the link cannot be read. */
static const char* fdPath(int fd, char* buf)
{
    char link[64];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    ssize_t n = readlink(link, buf, PATH_MAX - 1);
    if (n <= 0)
        return "";
    buf[n] = 0;
    return buf;
}

static int strikeFd(int call, int fd)
{
    if (!fdBelow(fd))
        return 0;
    char buf[PATH_MAX];
    /* The path serves only for the message, so a run that merely counts is spared a readlink() for
       each call. */
    return strike(call, g_spec.call >= 0 ? fdPath(fd, buf) : "");
}

static int strikePath(int call, int dirfd, const char* path)
{
    if (!pathBelow(dirfd, path))
        return 0;
    return strike(call, path);
}

static int strikePaths(int call, int dirfd1, const char* a, int dirfd2, const char* b)
{
    /* One of the two paths is enough, and the call counts once even if both lie below the folder. */
    if (!pathBelow(dirfd1, a) && !pathBelow(dirfd2, b))
        return 0;
    /* Names the path that matched: for a file moved in from outside that is the target. */
    return strike(call, pathBelow(dirfd1, a) ? a : b);
}

/* Runs when the process exits normally or the library is unloaded; _exit() or a fatal signal
   leaves no report. */
__attribute__((destructor)) static void writeCounts(void)
{
    /* A count file alone is not enough: without a spec nothing is active. "@<folder>" is the least
       that makes it count. */
    if (!g_countFile[0] || !g_spec.active)
        return;
    /* Raw system calls keep the report out of the counts and out of reach of the fault. O_APPEND
       lets several processes add to one file. */
    int fd = (int)syscall(SYS_openat, AT_FDCWD, g_countFile, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    for (int i = 0; i < C_COUNT; ++i) {
        long n = __atomic_load_n(&g_counts[i], __ATOMIC_RELAXED);
        if (n == 0)
            continue;
        char line[PATH_MAX + 64];
        int len = snprintf(line, sizeof line, "%s %s %ld\n", g_program, kCallNames[i], n);
        if (len > 0)
            (void)syscall(SYS_write, fd, line, (size_t)len);
    }
    syscall(SYS_close, fd);
}

/* ---- the control of a test program that runs with the library loaded */
EXPORT int kaldor_sysfault_set(const char* spec)
{
    /* Must come first: otherwise the next wrapper would still run init() and put the spec from the
       environment over this one. */
    init();
    resetCounts();
    /* Files already open lose their marks, so with a folder given a test has to open its files
       after setting the spec for their descriptors to count. */
    for (int i = 0; i < MAX_FD; ++i)
        __atomic_store_n(&g_fds[i], 0, __ATOMIC_RELAXED);
    /* A malformed spec gives -1 and leaves the library switched off, not with the previous fault. */
    if (!parseSpec(spec)) {
        memset(&g_spec, 0, sizeof g_spec);
        return -1;
    }
    return 0;
}

EXPORT int kaldor_sysfault_hit(void)
{
    return __atomic_load_n(&g_hit, __ATOMIC_RELAXED);
}

/* Returns -1 for an unknown name and 0 for null. The numbers start at the last
   kaldor_sysfault_set(), or at program start without one. */
EXPORT long kaldor_sysfault_count(const char* call)
{
    if (!call)
        return 0;
    if (strcmp(call, "any") == 0)
        return __atomic_load_n(&g_any, __ATOMIC_RELAXED);
    for (int i = 0; i < C_COUNT; ++i)
        if (strcmp(call, kCallNames[i]) == 0)
            return __atomic_load_n(&g_counts[i], __ATOMIC_RELAXED);
    return -1;
}

/* ---- opening */
static int creates(int flags)
{
    /* These are also the cases in which open() takes a mode. O_TMPFILE includes the O_DIRECTORY
       bit, so its own bit is tested, lest opening a folder count as creating. */
    return (flags & O_CREAT) || (flags & __O_TMPFILE) == __O_TMPFILE;
}

/* A failed open records nothing. The mark follows the path as the caller gave it, seen from dirfd. */
static int afterOpen(int fd, int dirfd, const char* path, int flags)
{
    if (fd >= 0)
        noteFd(fd, flags, pathBelow(dirfd, path));
    return fd;
}

/* Expects the parameters path and flags in the function that uses it. The mode is read only when
   the caller had to pass one, since fetching a missing argument is undefined. realcall is pasted
   in as text, so the real open runs only in the last line, after the fault had its chance. */
#define OPEN_BODY(realcall, dirfd) \
    init(); \
    mode_t mode = 0; \
    if (creates(flags)) { \
        va_list ap; \
        va_start(ap, flags); \
        mode = va_arg(ap, mode_t); \
        va_end(ap); \
        if (strikePath(C_CREATE, dirfd, path)) \
            return -1; \
    } \
    return afterOpen(realcall, dirfd, path, flags)

EXPORT int open(const char* path, int flags, ...)
{
    RESOLVE(open);
    OPEN_BODY(real_open(path, flags, mode), AT_FDCWD);
}

/* Programs built for large files call the 64-bit names, which are separate symbols and need
   wrappers of their own. */
EXPORT int open64(const char* path, int flags, ...)
{
    RESOLVE(open64);
    OPEN_BODY(real_open64(path, flags, mode), AT_FDCWD);
}

EXPORT int openat(int dirfd, const char* path, int flags, ...)
{
    RESOLVE(openat);
    OPEN_BODY(real_openat(dirfd, path, flags, mode), dirfd);
}

EXPORT int openat64(int dirfd, const char* path, int flags, ...)
{
    RESOLVE(openat64);
    OPEN_BODY(real_openat64(dirfd, path, flags, mode), dirfd);
}

/* The checked forms that _FORTIFY_SOURCE calls take no mode: they never create. */
EXPORT int __open_2(const char* path, int flags)
{
    RESOLVE(__open_2);
    init();
    /* No fault can strike the opening itself, but the descriptor is recorded so that later calls
       on it count. */
    return afterOpen(real___open_2(path, flags), AT_FDCWD, path, flags);
}

EXPORT int __open64_2(const char* path, int flags)
{
    RESOLVE(__open64_2);
    init();
    return afterOpen(real___open64_2(path, flags), AT_FDCWD, path, flags);
}

EXPORT int __openat_2(int dirfd, const char* path, int flags)
{
    RESOLVE(__openat_2);
    init();
    return afterOpen(real___openat_2(dirfd, path, flags), dirfd, path, flags);
}

EXPORT int __openat64_2(int dirfd, const char* path, int flags)
{
    RESOLVE(__openat64_2);
    init();
    return afterOpen(real___openat64_2(dirfd, path, flags), dirfd, path, flags);
}

EXPORT int creat(const char* path, mode_t mode)
{
    RESOLVE(creat);
    init();
    if (strikePath(C_CREATE, AT_FDCWD, path))
        return -1;
    /* creat() has no flags argument, so the equivalent ones are passed on; they mark the
       descriptor as opened for writing. */
    return afterOpen(real_creat(path, mode), AT_FDCWD, path, O_WRONLY | O_CREAT);
}

EXPORT int creat64(const char* path, mode_t mode)
{
    RESOLVE(creat64);
    init();
    if (strikePath(C_CREATE, AT_FDCWD, path))
        return -1;
    return afterOpen(real_creat64(path, mode), AT_FDCWD, path, O_WRONLY | O_CREAT);
}

/* The copy refers to the same open file, so it inherits the mark; without it, writes through the
   copy would go uncounted. */
EXPORT int dup(int fd)
{
    RESOLVE(dup);
    init();
    int r = real_dup(fd);
    if (r >= 0 && r < MAX_FD && fd >= 0 && fd < MAX_FD)
        __atomic_store_n(&g_fds[r], __atomic_load_n(&g_fds[fd], __ATOMIC_RELAXED), __ATOMIC_RELAXED);
    return r;
}

EXPORT int dup2(int fd, int to)
{
    RESOLVE(dup2);
    init();
    int r = real_dup2(fd, to);
    /* The mark is copied even when it is 0, which clears what the replaced descriptor had. Its
       closing happens inside the kernel and is not counted as a close. */
    if (r >= 0 && r < MAX_FD && fd >= 0 && fd < MAX_FD)
        __atomic_store_n(&g_fds[r], __atomic_load_n(&g_fds[fd], __ATOMIC_RELAXED), __ATOMIC_RELAXED);
    return r;
}

EXPORT int dup3(int fd, int to, int flags)
{
    RESOLVE(dup3);
    init();
    int r = real_dup3(fd, to, flags);
    if (r >= 0 && r < MAX_FD && fd >= 0 && fd < MAX_FD)
        __atomic_store_n(&g_fds[r], __atomic_load_n(&g_fds[fd], __ATOMIC_RELAXED), __ATOMIC_RELAXED);
    return r;
}

/* ---- writing */
EXPORT ssize_t write(int fd, const void* data, size_t size)
{
    RESOLVE(write);
    init();
    /* The fault is decided before the real call, so a failing write leaves the file untouched. */
    if (strikeFd(C_WRITE, fd))
        return -1;
    return real_write(fd, data, size);
}

EXPORT ssize_t pwrite(int fd, const void* data, size_t size, off_t offset)
{
    RESOLVE(pwrite);
    init();
    if (strikeFd(C_PWRITE, fd))
        return -1;
    return real_pwrite(fd, data, size, offset);
}

EXPORT ssize_t pwrite64(int fd, const void* data, size_t size, off64_t offset)
{
    RESOLVE(pwrite64);
    init();
    /* Shares its counter with pwrite(), so a spec need not know which of the two a program was
       built to call. */
    if (strikeFd(C_PWRITE, fd))
        return -1;
    return real_pwrite64(fd, data, size, offset);
}

EXPORT ssize_t writev(int fd, const struct iovec* iov, int count)
{
    RESOLVE(writev);
    init();
    if (strikeFd(C_WRITEV, fd))
        return -1;
    return real_writev(fd, iov, count);
}

EXPORT ssize_t pwritev(int fd, const struct iovec* iov, int count, off_t offset)
{
    RESOLVE(pwritev);
    init();
    /* Counted as writev; there is no separate name for it in a spec. */
    if (strikeFd(C_WRITEV, fd))
        return -1;
    return real_pwritev(fd, iov, count, offset);
}

EXPORT ssize_t copy_file_range(int in, off64_t* inOffset, int out, off64_t* outOffset, size_t size,
                               unsigned int flags)
{
    RESOLVE(copy_file_range);
    init();
    /* Only the target decides: copying out of the folder to a place outside it is not counted. */
    if (strikeFd(C_COPY_FILE_RANGE, out))
        return -1;
    return real_copy_file_range(in, inOffset, out, outOffset, size, flags);
}

EXPORT ssize_t sendfile(int out, int in, off_t* offset, size_t size)
{
    RESOLVE(sendfile);
    init();
    /* The target comes first here, the reverse of copy_file_range(). */
    if (strikeFd(C_SENDFILE, out))
        return -1;
    return real_sendfile(out, in, offset, size);
}

EXPORT ssize_t sendfile64(int out, int in, off64_t* offset, size_t size)
{
    RESOLVE(sendfile64);
    init();
    if (strikeFd(C_SENDFILE, out))
        return -1;
    return real_sendfile64(out, in, offset, size);
}

EXPORT int ftruncate(int fd, off_t size)
{
    RESOLVE(ftruncate);
    init();
    if (strikeFd(C_FTRUNCATE, fd))
        return -1;
    return real_ftruncate(fd, size);
}

EXPORT int ftruncate64(int fd, off64_t size)
{
    RESOLVE(ftruncate64);
    init();
    if (strikeFd(C_FTRUNCATE, fd))
        return -1;
    return real_ftruncate64(fd, size);
}

EXPORT int truncate(const char* path, off_t size)
{
    RESOLVE(truncate);
    init();
    /* Counted as ftruncate although it takes a path, so the folder test uses the path and not
       g_fds. */
    if (strikePath(C_FTRUNCATE, AT_FDCWD, path))
        return -1;
    return real_truncate(path, size);
}

EXPORT int truncate64(const char* path, off64_t size)
{
    RESOLVE(truncate64);
    init();
    if (strikePath(C_FTRUNCATE, AT_FDCWD, path))
        return -1;
    return real_truncate64(path, size);
}

EXPORT int fsync(int fd)
{
    RESOLVE(fsync);
    init();
    if (strikeFd(C_FSYNC, fd))
        return -1;
    return real_fsync(fd);
}

EXPORT int fdatasync(int fd)
{
    RESOLVE(fdatasync);
    init();
    if (strikeFd(C_FDATASYNC, fd))
        return -1;
    return real_fdatasync(fd);
}

/* A failed close releases the descriptor all the same, as the kernel's does.
 * Only descriptors opened for writing count: a close is where a file system
 * reports a write it could not do. */
EXPORT int close(int fd)
{
    RESOLVE(close);
    init();
    int fail = 0;
    /* Has to run before the mark is cleared, because strikeFd() looks it up again in g_fds. */
    if (fd >= 0 && fd < MAX_FD && __atomic_load_n(&g_fds[fd], __ATOMIC_RELAXED) == 2 && g_spec.active)
        fail = strikeFd(C_CLOSE, fd);
    if (fd >= 0 && fd < MAX_FD)
        __atomic_store_n(&g_fds[fd], 0, __ATOMIC_RELAXED);
    int r = real_close(fd);
    if (fail) {
        /* Set again because the real close may have changed errno since strike() set it. */
        errno = g_spec.error;
        return -1;
    }
    return r;
}

/* ---- names */
EXPORT int rename(const char* from, const char* to)
{
    RESOLVE(rename);
    init();
    /* Moving a file into the folder, out of it or within it counts once as a rename. */
    if (strikePaths(C_RENAME, AT_FDCWD, from, AT_FDCWD, to))
        return -1;
    return real_rename(from, to);
}

EXPORT int renameat(int fromDir, const char* from, int toDir, const char* to)
{
    RESOLVE(renameat);
    init();
    if (strikePaths(C_RENAME, fromDir, from, toDir, to))
        return -1;
    return real_renameat(fromDir, from, toDir, to);
}

EXPORT int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned int flags)
{
    RESOLVE(renameat2);
    init();
    /* The flags, such as those for exchanging two names, play no part in the counting. */
    if (strikePaths(C_RENAME, fromDir, from, toDir, to))
        return -1;
    return real_renameat2(fromDir, from, toDir, to, flags);
}

EXPORT int link(const char* from, const char* to)
{
    RESOLVE(link);
    init();
    if (strikePaths(C_LINK, AT_FDCWD, from, AT_FDCWD, to))
        return -1;
    return real_link(from, to);
}

EXPORT int linkat(int fromDir, const char* from, int toDir, const char* to, int flags)
{
    RESOLVE(linkat);
    init();
    /* QSaveFile names its unnamed file through /proc/self/fd: the new name counts. */
    if (strikePaths(C_LINK, fromDir, from, toDir, to))
        return -1;
    return real_linkat(fromDir, from, toDir, to, flags);
}

EXPORT int unlink(const char* path)
{
    RESOLVE(unlink);
    init();
    if (strikePath(C_UNLINK, AT_FDCWD, path))
        return -1;
    return real_unlink(path);
}

EXPORT int unlinkat(int dirfd, const char* path, int flags)
{
    RESOLVE(unlinkat);
    init();
    /* With AT_REMOVEDIR the call removes a folder, so it shares the counter of rmdir() and not
       that of unlink(). */
    if (strikePath((flags & AT_REMOVEDIR) ? C_RMDIR : C_UNLINK, dirfd, path))
        return -1;
    return real_unlinkat(dirfd, path, flags);
}

EXPORT int rmdir(const char* path)
{
    RESOLVE(rmdir);
    init();
    if (strikePath(C_RMDIR, AT_FDCWD, path))
        return -1;
    return real_rmdir(path);
}

EXPORT int mkdir(const char* path, mode_t mode)
{
    RESOLVE(mkdir);
    init();
    /* Counted before the real call, so trying to make a folder that already exists uses up a
       number too. */
    if (strikePath(C_MKDIR, AT_FDCWD, path))
        return -1;
    return real_mkdir(path, mode);
}

EXPORT int mkdirat(int dirfd, const char* path, mode_t mode)
{
    RESOLVE(mkdirat);
    init();
    /* A relative path is resolved from dirfd, so it can lie below the folder even when the working
       folder does not. */
    if (strikePath(C_MKDIR, dirfd, path))
        return -1;
    return real_mkdirat(dirfd, path, mode);
}
