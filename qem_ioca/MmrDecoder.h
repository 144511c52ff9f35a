// Decoder of two-dimensional MMR coding (ITU-T T.6) straight into a bitmap
// plane: every row is painted as soon as its changing elements are known,
// so no run list of the whole image is kept. Every buffer belongs to the
// call that made it; nothing is shared between calls.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qem_ioca {

// Decodes codedBytes bytes of coded data (the earliest coded bit the most
// significant bit of the first byte) into a plane of `height` rows of
// bytesPerRow bytes, bit 7 of a byte the leftmost pixel. Every row that the
// data reaches is written whole: its black runs as 0 bits, its white pixels
// and the padding behind the width as 1 bits. Rows from the returned count
// on are not touched. -1 on a decoding error or when a buffer is not
// available; the plane then holds no meaning. Nothing behind the coded
// bytes is read.
int mmrDecode(const unsigned char* coded, uint32_t codedBytes, int width, int height, unsigned char* plane,
              int bytesPerRow);

} // namespace qem_ioca
