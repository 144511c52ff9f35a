// qem_dbl: the image archive loader.
//
// Reads one image record (21-byte header, coded image, code-entry table)
// from a byte offset of an archive. Keeps no state and leaves the search
// state and the handle cache alone.
#include <algorithm>
#include <cstring>

#include "CdCommon.h"
#include "qem_dbl.h"

namespace {

// Copies a record's header and the coded image it announces into one caller buffer, then unpacks
// the code entries behind them into a second array. Archive holds the descriptor and a running
// position, so after one seek the reads walk the record front to back. The header must come first
// because it gives the sizes of both later parts. Early returns leave the closing to the
// destructor.
class Archive {
public:
    explicit Archive(int fd) : fd_(fd) {}
    ~Archive()
    {
        if (fd_ >= 0)
            cdeng::closeFile(fd_);
    }
    // Reads exactly n bytes at the current position.
    bool read(void* out, int64_t n)
    {
        const int64_t got = cdeng::readAt(fd_, pos_, out, n);
        if (got > 0)
            pos_ += got;
        // A short read fails, though the position has already moved past the bytes obtained.
        return got == n;
    }
    void seek(int64_t pos) { pos_ = pos; }
    bool close()
    {
        const bool ok = cdeng::closeFile(fd_);
        // Keeps the destructor from closing the same descriptor number again.
        fd_ = -1;
        return ok;
    }

private:
    int fd_;
    int64_t pos_ = 0;
};

} // namespace

extern "C" {

CD_EXPORT int Cd_ImageLoadToMemory(const char* path, int offsetByte, unsigned char* imageBuffer,
                                   int imageBufferBytes, CdImageCodeEntry* codes, int codeCapacity,
                                   int* codeCount)
{
    int ignored = 0;
    int* count = codeCount ? codeCount : &ignored;
    if (imageBufferBytes < CD_IMAGE_HEADER_BYTES || !imageBuffer)
        return CD_E_IMAGE_BUFFER;
    if (offsetByte < 0)
        return CD_E_IMAGE_OFFSET;
    if (!path || !cdeng::fileExists(path))
        return CD_E_IMAGE_OPEN;
    const int fd = cdeng::openReadOnly(path);
    if (fd < 0)
        return CD_E_IMAGE_OPEN;
    Archive archive(fd);
    const int64_t size = cdeng::fileSize(fd);
    if (size < 0)
        return CD_E_IMAGE_OPEN;
    if (offsetByte > size)   // an offset equal to the size passes
        return CD_E_IMAGE_OFFSET;

    archive.seek(offsetByte);
    if (!archive.read(imageBuffer, CD_IMAGE_HEADER_BYTES))
        return CD_E_IMAGE_READ;

    // Bytes 16 to 18 hold the coded length: 00 01 00 gives 256, which needs a 277-byte buffer
    // including the header.
    const int64_t coded = cdeng::be24(imageBuffer + 16);
    if (coded > int64_t(imageBufferBytes) - CD_IMAGE_HEADER_BYTES)
        return CD_E_IMAGE_BUFFER;
    unsigned char* out = imageBuffer + CD_IMAGE_HEADER_BYTES;
    for (int64_t done = 0; done < coded;) {
        const int64_t piece = std::min<int64_t>(CD_IMAGE_READ_PIECE, coded - done);
        if (!archive.read(out + done, piece))
            return CD_E_IMAGE_READ;
        done += piece;
    }

    // The header gives the table size in bytes; a trailing partial entry is dropped by the
    // division. Earlier returns leave *codeCount untouched.
    const int entries = cdeng::be16(imageBuffer + 19) / CD_IMAGE_CODE_STORED_BYTES;
    *count = 0;
    if (entries > codeCapacity || (entries > 0 && !codes))
        return CD_E_CODE_TABLE;
    for (int i = 0; i < entries; ++i) {
        unsigned char stored[CD_IMAGE_CODE_STORED_BYTES];
        if (!archive.read(stored, sizeof stored))
            return CD_E_IMAGE_READ;
        CdImageCodeEntry& e = codes[i];
        // The cast restores the sign: stored FF FF becomes -1.
        e.x1 = short(cdeng::be16(stored));
        e.y1 = short(cdeng::be16(stored + 2));
        e.x2 = short(cdeng::be16(stored + 4));
        e.y2 = short(cdeng::be16(stored + 6));
        std::memcpy(e.text, stored + 8, sizeof e.text);
        e.terminator = 0;
        // Counted per entry, so a failed read still reports the entries completed before it.
        ++*count;
    }
    if (!archive.close())
        return CD_E_IMAGE_CLOSE;
    return CD_OK;
}

} // extern "C"
