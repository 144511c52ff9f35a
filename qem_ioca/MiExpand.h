// qem_ioca: expansion of the catalogue's raster illustration records
// (two-dimensional MMR coding, ITU-T T.6) into one-bit bitmaps.
//
// Exports (extern "C", bound by name):
//
//   ordinal | name
//   --------+----------------
//         1 | MiExpand
//         2 | MiDeleteBitmap
//
// The bitmap takes the place of a device-dependent monochrome bitmap: one
// plane, one bit per pixel, rows from the top down, every row padded to a
// 16-bit boundary, bit 7 of a byte the leftmost of its pixels, a 0 bit black
// and a 1 bit white (the padding bits are 1).
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef struct MiBitmap {
    int width;           // pixels per row
    int height;          // rows
    int bytesPerRow;     // 2 * ceil(width / 16)
    int byteCount;       // bytesPerRow * height, rounded up to a multiple of 4
    unsigned char* bits; // byteCount bytes, owned by the bitmap
} MiBitmap;

// The handle that MiExpand hands out; the caller releases it with MiDeleteBitmap.
typedef MiBitmap* MiBitmapHandle;

// Results of MiExpand.
enum MiExpandResult {
    MI_OK = 0,              // bitmap made; the handle is stored through the second argument
    MI_DECODE_FAILED = 1,   // the coded data cannot be decoded, or a working buffer not available
    MI_PLANE_FAILED = 2,    // width or height 0, or the bitmap's pixel memory not available
    MI_BITS_FAILED = 3,     // kept for its number: the pixels are decoded straight into the
                            // bitmap's own memory, so no separate step can fail this way
    MI_BITMAP_FAILED = 4    // the bitmap itself not available; the handle is set to null
};

// Expands one image record (the 21-byte image header followed by the coded
// image, as the data-file engine's image loader returns it). The record
// must hold at least 21 + coded length bytes. The caller owns the bitmap
// and releases it with MiDeleteBitmap. Nothing is kept between calls, so
// calls may overlap.
int MiExpand(const unsigned char* record, MiBitmapHandle* bitmap);

// Releases a bitmap made by MiExpand; a null handle is ignored.
void MiDeleteBitmap(MiBitmapHandle bitmap);

#ifdef __cplusplus
}
#endif
