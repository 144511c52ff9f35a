#include "MiExpand.h"

#include "MmrDecoder.h"
#include "qem_dbl.h"

#include <cstdlib>
#include <cstring>
#include <new>

using namespace qem_ioca;

namespace {

// Frees a malloc'ed buffer when it goes out of scope.
template <typename T>
struct Buffer {
    T* p = nullptr;
    explicit Buffer(T* q) : p(q) {}
    ~Buffer() { std::free(p); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    T* take()
    {
        T* q = p;
        p = nullptr;
        return q;
    }
};

} // namespace

extern "C" int MiExpand(const unsigned char* record, MiBitmapHandle* bitmap)
{
    if (!record || !bitmap)
        return MI_DECODE_FAILED;

    // The image record of the data-file engine's image loader.
    const int width = cdImageWidth(record);
    const int height = cdImageHeight(record);
    const uint32_t codedLength = uint32_t(cdImageCodedLength(record));
    // A plane of no pixels cannot be made, whatever the coded data holds.
    if (width == 0 || height == 0)
        return MI_PLANE_FAILED;

    // 1. The bitmap's pixels. The coded bytes are decoded from the record
    // itself, and every row straight into these pixels as soon as it is
    // known: black 0, white and the row padding 1. Rows that the data does
    // not reach and the bytes that round the size up stay white.
    const int bytesPerRow = 2 * ((width + 15) / 16);
    const size_t planeBytes = ((size_t(bytesPerRow) * size_t(height)) + 3) & ~size_t(3);
    Buffer<unsigned char> bits(static_cast<unsigned char*>(std::malloc(planeBytes)));
    if (!bits.p)
        return MI_PLANE_FAILED;

    // 2. Decoding.
    const int rows = mmrDecode(cdImageCodedData(record), codedLength, width, height, bits.p, bytesPerRow);
    if (rows < 0)
        return MI_DECODE_FAILED;
    const size_t painted = size_t(rows) * size_t(bytesPerRow);
    std::memset(bits.p + painted, 0xFF, planeBytes - painted);

    auto* result = new (std::nothrow) MiBitmap;
    if (!result) {
        *bitmap = nullptr;
        return MI_BITMAP_FAILED;
    }
    result->width = width;
    result->height = height;
    result->bytesPerRow = bytesPerRow;
    result->byteCount = int(planeBytes);
    result->bits = bits.take();
    *bitmap = result;
    return MI_OK;
}

extern "C" void MiDeleteBitmap(MiBitmapHandle bitmap)
{
    if (!bitmap)
        return;
    std::free(bitmap->bits);
    delete bitmap;
}
