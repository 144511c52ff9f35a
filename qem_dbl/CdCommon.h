// Internal helpers shared by qem_dbl and qem_dbl2: explicit byte-order
// conversions, key comparison and blank tests, file access, checks of the
// search specification and the engine texts. Not part of the public API.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "qem_dbl.h"

#include <FileState.h>

namespace cdeng {

// --- byte order -----------------------------------------------------------

inline uint32_t le32(const unsigned char* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
inline uint16_t be16(const unsigned char* p)
{
    return uint16_t((p[0] << 8) | p[1]);
}
inline uint32_t be24(const unsigned char* p)
{
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]);
}

// --- keys -------------------------------------------------------------------

// A run is blank when all its bytes are 0x00 or all are 0x20 (length 0: blank).
inline bool isBlank(const unsigned char* p, int len)
{
    if (len <= 0)
        return true;
    const unsigned char first = p[0];
    if (first != 0x00 && first != 0x20)
        return false;
    for (int i = 1; i < len; ++i)
        if (p[i] != first)
            return false;
    return true;
}

// Unsigned byte comparison; backward compares from the last byte to the
// first (key type 'l'). <0, 0, >0.
inline int compareKeys(const unsigned char* a, const unsigned char* b, int len, bool backward)
{
    if (!backward) {
        // Keys are short: eight bytes at a time, read as big-endian numbers,
        // compare in the order of their bytes.
        for (; len >= 8; a += 8, b += 8, len -= 8) {
            uint64_t x, y;
            std::memcpy(&x, a, 8);
            std::memcpy(&y, b, 8);
            if (x != y) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
                x = __builtin_bswap64(x);
                y = __builtin_bswap64(y);
#endif
                return x < y ? -1 : 1;
            }
        }
        for (; len > 0; ++a, ++b, --len)
            if (*a != *b)
                return *a < *b ? -1 : 1;
        return 0;
    }
    for (int i = len - 1; i >= 0; --i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

// --- files ------------------------------------------------------------------

// Read-only open: the path as given first, then through the platform's path
// resolver (drive letters, case-insensitive match). -1 when neither opens.
int openReadOnly(const char* path);
// True when the path names an existing regular file (same resolution).
bool fileExists(const char* path);
// Size of an open file, -1 on failure.
int64_t fileSize(int fd);

// What tells one state of a file from another (device, inode, size,
// modification and change time). Buffers read from a file stay valid while
// it is equal.
using FileId = kaldor::FileState;
// The identity of an open file; false on failure.
bool fileIdOf(int fd, FileId* id);
// The identity of the regular file a path names (same resolution as
// openReadOnly); false when there is none.
bool statFile(const char* path, FileId* id);
// Reads up to len bytes at offset, retrying partial reads; bytes read, -1 on error.
int64_t readAt(int fd, int64_t offset, void* buffer, int64_t len);
// Closes; false on failure. A negative fd counts as closed.
bool closeFile(int fd);
// Creates (or truncates) an output file: the path as given, then through the
// path resolver. The descriptor, -1 on failure; *used = the path opened.
int createOutput(const char* path, std::string* used);
// Writes all n bytes; false on a short write.
bool writeAll(int fd, const unsigned char* p, size_t n);

// --- specification ----------------------------------------------------------

struct CheckRules {
    int maxRecordLength;   // 300 (qem_dbl) or 2048 (qem_dbl2)
    bool checkKeyType;     // qem_dbl checks 'c', 'm', 'l'
};

inline bool given(const char* s)
{
    return s != nullptr && s[0] != '\0';
}

// The checks of the common start, in their order; 0 or the first failing code.
int checkSpec(const CdSearchSpec& spec, const CheckRules& rules);

// --- texts -------------------------------------------------------------------

// Shift-JIS text of an engine code; withKeyTypeTexts false gives the second
// engine's table (no texts for 5037 and 5038).
const char* errorText(int code, bool withKeyTypeTexts);

} // namespace cdeng
