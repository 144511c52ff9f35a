// What tells one state of a file from another, for data kept from a file
// between calls: device, inode, size, modification and change time. What
// was read from a file stays valid while its state is equal; a file renamed
// over the name, rewritten in place or given another mode is read afresh.
#pragma once

#include <cstdint>

namespace kaldor {

struct FileState {
    std::uint64_t device = 0, inode = 0;
    std::int64_t size = -1;
    std::int64_t mtimeSec = 0, mtimeNsec = 0;
    std::int64_t ctimeSec = 0, ctimeNsec = 0;
    std::int64_t links = 0;   // names the file still has (0 once removed); not part of the state

    bool operator==(const FileState& o) const
    {
        return size >= 0 && device == o.device && inode == o.inode && size == o.size && mtimeSec == o.mtimeSec
               && mtimeNsec == o.mtimeNsec && ctimeSec == o.ctimeSec && ctimeNsec == o.ctimeNsec;
    }
    bool operator!=(const FileState& o) const { return !(*this == o); }
    // The same file, whatever its state (another one renamed over the name
    // is not).
    bool sameFileAs(const FileState& o) const { return device == o.device && inode == o.inode; }
};

// The state of an open file; false on failure.
bool fileStateOf(int fd, FileState* state);
// The state of the regular file at a path as given (no drive or case
// resolution); false when there is none.
bool fileStateAt(const char* path, FileState* state);

} // namespace kaldor
