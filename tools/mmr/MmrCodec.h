// MMR (ITU-T T.6, TIFF Group 4) coding through libtiff's Group 4 codec, and
// the image record around coded data. For the tools, tests and benchmarks;
// the library qem_ioca does not use libtiff.
#pragma once

#include "MonoImage.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace mmr {

// T.6 coding of the picture, ending with the end-of-facsimile-block code.
// Empty on failure (with the reason in *error).
QByteArray encodeG4(const MonoImage& image, QString* error = nullptr);

// Decodes T.6 data with libtiff's decoder. False when libtiff reports an
// error (a warning about data after the last row is not one).
bool decodeG4(const QByteArray& coded, int width, int height, MonoImage& out,
              QString* error = nullptr);

// An image record as the data-file engine's image loader returns it: the
// 21-byte header (bytes 11-12 width, 13-14 height, 16-18 coded length, 19-20
// code-table length, all big-endian; the other bytes `fill`) followed by the
// coded data.
QByteArray makeImageRecord(int width, int height, const QByteArray& coded,
                           int codeTableBytes = 0, char fill = 0);

// libtiff's Group 4 decoder prepared once over coded data held in memory,
// for decoding the same data again and again (benchmarks).
class TiffG4Decoder {
public:
    TiffG4Decoder(const QByteArray& coded, int width, int height);
    ~TiffG4Decoder();
    TiffG4Decoder(const TiffG4Decoder&) = delete;
    TiffG4Decoder& operator=(const TiffG4Decoder&) = delete;

    bool isOpen() const { return m_tiff != nullptr; }
    // Decodes the whole picture into `out` (rows of (width + 7) / 8 bytes,
    // 1 = black); false on an error of the decoder.
    bool decode(unsigned char* out, qsizetype outBytes);

    struct Memory; // the TIFF file in memory

private:
    Memory* m_memory = nullptr;
    void* m_tiff = nullptr;
};

} // namespace mmr
