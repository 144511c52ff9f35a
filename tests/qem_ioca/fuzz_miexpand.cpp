// libFuzzer target of MiExpand. Input: width and height (16-bit big-endian
// each, taken modulo 8193 and 257 to keep the plane small), then the coded
// data.
// Besides the sanitizers it checks what every successful expansion must
// give: the header's size and white padding bits.
#include "MiExpand.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const unsigned width = ((unsigned(data[0]) << 8) | data[1]) % 8193;
    const unsigned height = ((unsigned(data[2]) << 8) | data[3]) % 257;
    size_t coded = size - 4;
    if (coded > 0xFFFFFF)
        coded = 0xFFFFFF;
    // The record exactly as long as its header says: a read past it is a fault.
    std::vector<unsigned char> record(21 + coded);
    record[11] = (unsigned char)(width >> 8);
    record[12] = (unsigned char)width;
    record[13] = (unsigned char)(height >> 8);
    record[14] = (unsigned char)height;
    record[16] = (unsigned char)(coded >> 16);
    record[17] = (unsigned char)(coded >> 8);
    record[18] = (unsigned char)coded;
    for (size_t i = 0; i < coded; ++i)
        record[21 + i] = data[4 + i];

    MiBitmapHandle bitmap = nullptr;
    const int result = MiExpand(record.data(), &bitmap);
    if (result != MI_OK) {
        if (result != MI_DECODE_FAILED && result != MI_PLANE_FAILED)
            std::abort();
        if (bitmap)
            std::abort();
        return 0;
    }
    if (!bitmap || bitmap->width != int(width) || bitmap->height != int(height)
        || bitmap->bytesPerRow != int(2 * ((width + 15) / 16)))
        std::abort();
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = width; x < unsigned(8 * bitmap->bytesPerRow); ++x)
            if (!((bitmap->bits[y * unsigned(bitmap->bytesPerRow) + x / 8] >> (7 - x % 8)) & 1))
                std::abort();
    MiDeleteBitmap(bitmap);
    return 0;
}
