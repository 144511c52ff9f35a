// The calls through which the file jobs change the disk (the safe writer,
// the journal and its undo steps, the copies that the jobs make), each one a
// thin cover of the system call of that name.
//
// They are there so that a test can make any one of them fail as a disk
// does: full (ENOSPC), broken (EIO), read-only (EROFS), or a drive that has
// gone away (from that call on, every call below its folder fails and its
// entries are not found). The fault is set in the process
// (setFault) or, for a program started by a test, with
//
//   KALDOR_IO_FAULT=<call>#<n>:<kind>[@<folder>]
//
// where <call> is open, write, flush, sync, rename, remove, mkdir or any,
// <n> counts the calls of that kind (below <folder> when given) from 1, and
// <kind> is ENOSPC, EIO, EROFS or gone. The first three fail that one call
// only; gone fails it and every call after it. When the fault strikes, "io-fault:" and the fault are
// printed on stderr, so a test can run a job with n = 1, 2, ... until the
// job no longer reaches the n-th call.
#pragma once

#include <QString>

#include <sys/stat.h>
#include <sys/types.h>

namespace kaldor::io {

enum class Call { Open, Write, Flush, Sync, Rename, Remove, MakeFolder, Any };

struct Fault {
    Call call = Call::Any;
    int nth = 0;          // 0: no fault
    int error = 0;        // errno; 0 for a drive gone
    QString folder;       // only calls below this folder count; "" for all
    bool gone() const { return error == 0; }
};

void setFault(const Fault& fault);
void clearFault();
// Whether the fault set has struck.
bool faultHit();
// Reads a fault written as KALDOR_IO_FAULT takes it; nth 0 when it cannot.
Fault parseFault(const QString& text);
QString faultText(const Fault& fault);

// Open for writing (O_WRONLY or O_RDWR) counts as "open"; for reading it
// fails only on a drive gone.
int open(const char* path, int flags, mode_t mode = 0);
ssize_t write(int fd, const void* data, size_t size);
// Writes all of it, repeating a short write; false with errno set.
bool writeAll(int fd, const char* data, size_t size);
// close(): where a file system reports a deferred write error; counts as
// "flush" for a file opened for writing.
int close(int fd);
int fsync(int fd);
int fdatasync(int fd);
int syncfs(int fd);
int rename(const char* from, const char* to);
// Swaps the two names in one step (both must exist); counts as "rename".
// EINVAL where the file system cannot.
int exchange(const char* from, const char* to);
int unlink(const char* path);
int rmdir(const char* path);
int mkdir(const char* path, mode_t mode);
int lstat(const char* path, struct stat* st);
int stat(const char* path, struct stat* st);

// Flushes the folder's entries (a rename or a new file in it) to the disk.
bool syncFolder(const QString& folder);
// Makes the folder and its missing parents; false when it cannot.
bool makePath(const QString& folder);

} // namespace kaldor::io
