/*
 * Fills a FileState from fstat() or stat() through one shared conversion, so that states taken by
 * descriptor and by path can be compared.
 */
#include "FileState.h"

#include <sys/stat.h>

namespace kaldor {

namespace {
void fill(const struct stat& st, FileState* state)
{
    state->device = std::uint64_t(st.st_dev);
    state->inode = std::uint64_t(st.st_ino);
    state->size = std::int64_t(st.st_size);
    state->mtimeSec = std::int64_t(st.st_mtim.tv_sec);
    state->mtimeNsec = std::int64_t(st.st_mtim.tv_nsec);
    state->ctimeSec = std::int64_t(st.st_ctim.tv_sec);
    state->ctimeNsec = std::int64_t(st.st_ctim.tv_nsec);
    state->links = std::int64_t(st.st_nlink);
}
} // namespace

bool fileStateOf(int fd, FileState* state)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    fill(st, state);
    return true;
}

bool fileStateAt(const char* path, FileState* state)
{
    struct stat st;
    // A symbolic link is followed: the state is that of the file it leads to. On false, *state
    // keeps its old values.
    if (!path || ::stat(path, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    fill(st, state);
    return true;
}

} // namespace kaldor
