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

// The coded bytes of the record as 32-bit words whose most significant bit
// is the earliest coded bit, followed by spare zero words that keep the
// decoder's look-ahead inside the buffer.
constexpr size_t kSpareWords = 3;

uint32_t* makeCodedWords(const unsigned char* data, uint32_t length, size_t& wordCount)
{
    const size_t full = length / 4;
    wordCount = (size_t(length) + 3) / 4 + kSpareWords;
    auto* w = static_cast<uint32_t*>(std::malloc(wordCount * sizeof(uint32_t)));
    if (!w)
        return nullptr;
    const unsigned char* p = data;
    for (size_t i = 0; i < full; ++i, p += 4)
        w[i] = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    size_t i = full;
    if (const uint32_t rest = length & 3) {
        uint32_t v = 0;
        for (uint32_t k = 0; k < rest; ++k)
            v |= uint32_t(p[k]) << (24 - 8 * k);
        w[i++] = v;
    }
    for (; i < wordCount; ++i)
        w[i] = 0;
    return w;
}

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

    // 1. Coded-data buffer.
    size_t wordCount = 0;
    Buffer<uint32_t> coded(makeCodedWords(cdImageCodedData(record), codedLength, wordCount));
    if (!coded.p)
        return MI_DECODE_FAILED;

    // 2. Run list.
    RunList runs;
    if (!mmrDecode(coded.p, wordCount, codedLength, width, height, runs))
        return MI_DECODE_FAILED;
    std::free(coded.take());

    // 3. Bitmap plane at the image's own size, zero-filled.
    const int bytesPerRow = 2 * ((width + 15) / 16);
    const size_t planeBytes = ((size_t(bytesPerRow) * size_t(height)) + 3) & ~size_t(3);
    Buffer<unsigned char> plane(static_cast<unsigned char*>(std::calloc(planeBytes, 1)));
    if (!plane.p)
        return MI_PLANE_FAILED;

    // 4. Black runs as 1 bits.
    drawRunList(runs, plane.p, bytesPerRow);
    runs.release();

    // 5. and 6. The bitmap gets the inverted plane: black 0, white and the
    // row padding 1.
    Buffer<unsigned char> bits(static_cast<unsigned char*>(std::malloc(planeBytes)));
    if (!bits.p)
        return MI_BITS_FAILED;
    {
        const size_t words = planeBytes / 8;
        for (size_t i = 0; i < words; ++i) {
            uint64_t v;
            std::memcpy(&v, plane.p + i * 8, 8);
            v = ~v;
            std::memcpy(bits.p + i * 8, &v, 8);
        }
        for (size_t i = words * 8; i < planeBytes; ++i)
            bits.p[i] = (unsigned char)~plane.p[i];
    }
    std::free(plane.take());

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
