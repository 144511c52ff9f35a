/*
 * Codes one-bit pictures as CCITT Group 4 data and decodes them again by having libtiff work on a
 * TIFF file held in memory. Encoding writes the picture as a single strip, closes the file and
 * reopens it to take out the raw strip bytes. Decoding goes the other way: the bare data is
 * wrapped in a TIFF as its one strip, which libtiff then decodes. The last libtiff error is kept
 * per thread and cleared before each run, because it goes into the error texts and also decides
 * whether a decode counts as successful.
 */
#include "MmrCodec.h"

#include <tiffio.h>

#include <cstring>

namespace mmr {

// A TIFF file in memory for libtiff's client procedures.
struct TiffG4Decoder::Memory {
    QByteArray data;
    // Reads and writes share this one position, and openMemory sets it back to 0 before each use.
    toff_t pos = 0;
};

namespace {

using Memory = TiffG4Decoder::Memory;

tmsize_t memRead(thandle_t h, void* buf, tmsize_t size)
{
    auto* m = static_cast<Memory*>(h);
    // toff_t is unsigned, so the subtraction is made only when the position lies before the end; a
    // seek beyond it reads 0 bytes.
    const toff_t avail = toff_t(m->data.size()) > m->pos ? toff_t(m->data.size()) - m->pos : 0;
    // Near the end the read is short: 20 bytes asked at position 90 of 100 give 10.
    const tmsize_t n = tmsize_t(size) < tmsize_t(avail) ? size : tmsize_t(avail);
    if (n > 0)
        std::memcpy(buf, m->data.constData() + m->pos, size_t(n));
    m->pos += toff_t(n);
    return n;
}

tmsize_t memWrite(thandle_t h, void* buf, tmsize_t size)
{
    auto* m = static_cast<Memory*>(h);
    // The array grows only when the write passes its end; libtiff also goes back to overwrite
    // earlier bytes, and then the size stays.
    const toff_t end = m->pos + toff_t(size);
    if (end > toff_t(m->data.size()))
        m->data.resize(qsizetype(end));
    std::memcpy(m->data.data() + m->pos, buf, size_t(size));
    m->pos = end;
    return size;
}

toff_t memSeek(thandle_t h, toff_t off, int whence)
{
    auto* m = static_cast<Memory*>(h);
    toff_t base = 0;
    if (whence == SEEK_CUR)
        base = m->pos;
    else if (whence == SEEK_END)
        base = toff_t(m->data.size());
    // SEEK_SET leaves base at 0. A negative offset arrives as a huge unsigned value, and the
    // wrapping sum still comes out right: 10 plus -4 gives 6. Seeking past the end does not resize
    // the data.
    m->pos = base + off;
    return m->pos;
}

// The bytes belong to the Memory and not to the TIFF handle, so they survive TIFFClose; encodeG4
// and the decoder rely on this to reopen what was written.
int memClose(thandle_t)
{
    return 0;
}

toff_t memSize(thandle_t h)
{
    return toff_t(static_cast<Memory*>(h)->data.size());
}

// Hands out the array itself without a copy, so data must not be resized while a TIFF that maps it
// is open.
int memMap(thandle_t h, void** base, toff_t* size)
{
    auto* m = static_cast<Memory*>(h);
    *base = m->data.data();
    *size = toff_t(m->data.size());
    return 1;
}

void memUnmap(thandle_t, void*, toff_t)
{
}

// libtiff reports through process-wide handlers; the tools collect the
// last error text instead of printing it.
thread_local QString lastTiffError;

// A later message replaces an earlier one, and text beyond 511 bytes is cut off.
void onTiffError(const char* module, const char* fmt, va_list ap)
{
    char text[512];
    vsnprintf(text, sizeof text, fmt, ap);
    lastTiffError = QString::fromUtf8(module ? module : "libtiff") + QStringLiteral(": ")
        + QString::fromUtf8(text);
}

// Warnings are dropped, so they never reach lastTiffError and cannot make decode fail.
void onTiffWarning(const char*, const char*, va_list)
{
}

void installHandlers()
{
    TIFFSetErrorHandler(onTiffError);
    TIFFSetWarningHandler(onTiffWarning);
}

TIFF* openMemory(Memory* m, const char* mode)
{
    installHandlers();
    m->pos = 0;
    return TIFFClientOpen("memory", mode, thandle_t(m), memRead, memWrite, memSeek, memClose,
                          memSize, memMap, memUnmap);
}

void setG4Fields(TIFF* tif, int width, int height)
{
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, uint32_t(width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, uint32_t(height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE);
    TIFFSetField(tif, TIFFTAG_FILLORDER, FILLORDER_MSB2LSB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    // As many rows per strip as the picture has puts everything into strip 0, the only strip the
    // rest of the code addresses.
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, uint32_t(height));
    TIFFSetField(tif, TIFFTAG_GROUP4OPTIONS, 0);
}

void setError(QString* error, const QString& text)
{
    if (error)
        *error = lastTiffError.isEmpty() ? text : text + QStringLiteral(" (") + lastTiffError + QLatin1Char(')');
}

// A TIFF file holding the coded data as its one strip.
bool wrapCoded(Memory& m, const QByteArray& coded, int width, int height)
{
    TIFF* tif = openMemory(&m, "w");
    if (!tif)
        return false;
    setG4Fields(tif, width, height);
    // The raw call stores the bytes as they are, since they are already coded.
    const bool ok = TIFFWriteRawStrip(tif, 0, const_cast<char*>(coded.constData()), coded.size()) == coded.size();
    TIFFClose(tif);
    return ok;
}

} // namespace

QByteArray encodeG4(const MonoImage& image, QString* error)
{
    lastTiffError.clear();
    if (image.isNull()) {
        setError(error, QStringLiteral("empty picture"));
        return QByteArray();
    }
    Memory m;
    TIFF* tif = openMemory(&m, "w");
    if (!tif) {
        setError(error, QStringLiteral("cannot open a TIFF in memory"));
        return QByteArray();
    }
    setG4Fields(tif, image.width(), image.height());
    // libtiff takes a writable buffer; data() on this separate array detaches it, so the caller's
    // picture stays untouched.
    QByteArray rows = image.bits(); // rows of (width + 7) / 8 bytes, as libtiff wants them
    const bool ok = TIFFWriteEncodedStrip(tif, 0, rows.data(), rows.size()) >= 0;
    // Closing writes out the directory, which the reopening below needs, and it happens before the
    // test of ok so that a failure also frees the handle.
    TIFFClose(tif);
    if (!ok) {
        setError(error, QStringLiteral("Group 4 coding failed"));
        return QByteArray();
    }
    // The "m" turns off memory mapping, so the strip comes through memRead.
    tif = openMemory(&m, "rm");
    if (!tif) {
        setError(error, QStringLiteral("cannot read the coded TIFF back"));
        return QByteArray();
    }
    QByteArray coded;
    const uint64_t* counts = nullptr;
    if (TIFFGetField(tif, TIFFTAG_STRIPBYTECOUNTS, &counts) && counts) {
        // Strip 0 has to deliver exactly its recorded byte count; otherwise coded is emptied,
        // which is reported as an error below.
        coded.resize(qsizetype(counts[0]));
        if (TIFFReadRawStrip(tif, 0, coded.data(), coded.size()) != coded.size())
            coded.clear();
    }
    TIFFClose(tif);
    if (coded.isEmpty())
        setError(error, QStringLiteral("no coded strip"));
    return coded;
}

bool decodeG4(const QByteArray& coded, int width, int height, MonoImage& out, QString* error)
{
    TiffG4Decoder decoder(coded, width, height);
    if (!decoder.isOpen()) {
        setError(error, QStringLiteral("cannot open the coded data with libtiff"));
        return false;
    }
    // out is replaced only once the decoder is open; if decoding then fails, it no longer holds
    // the caller's earlier picture.
    out = MonoImage(width, height);
    if (!decoder.decode(reinterpret_cast<unsigned char*>(out.bits().data()), out.bits().size())) {
        setError(error, QStringLiteral("libtiff cannot decode the data"));
        return false;
    }
    return true;
}

// Puts a 21-byte header before the coded data, numbers high byte first: width 1728 (0x06C0)
// becomes 06 C0 in bytes 11 and 12. Bytes 0 to 10 and 15 keep the fill value.
QByteArray makeImageRecord(int width, int height, const QByteArray& coded, int codeTableBytes, char fill)
{
    QByteArray r(21, fill);
    r[11] = char((width >> 8) & 0xFF);
    r[12] = char(width & 0xFF);
    r[13] = char((height >> 8) & 0xFF);
    r[14] = char(height & 0xFF);
    const qsizetype len = coded.size();
    // Three bytes hold lengths up to 16777215; 70000 becomes 01 11 70.
    r[16] = char((len >> 16) & 0xFF);
    r[17] = char((len >> 8) & 0xFF);
    r[18] = char(len & 0xFF);
    r[19] = char((codeTableBytes >> 8) & 0xFF);
    r[20] = char(codeTableBytes & 0xFF);
    r += coded;
    return r;
}

TiffG4Decoder::TiffG4Decoder(const QByteArray& coded, int width, int height)
    : m_memory(new Memory)
{
    lastTiffError.clear();
    if (width <= 0 || height <= 0 || !wrapCoded(*m_memory, coded, width, height))
        return;
    // wrapCoded has closed its writing handle by now, so the finished file is read from the same
    // Memory.
    m_tiff = openMemory(m_memory, "r");
}

TiffG4Decoder::~TiffG4Decoder()
{
    // The TIFF goes first, because closing it still calls the client procedures with the Memory as
    // their handle.
    if (m_tiff)
        TIFFClose(static_cast<TIFF*>(m_tiff));
    delete m_memory;
}

bool TiffG4Decoder::decode(unsigned char* out, qsizetype outBytes)
{
    if (!m_tiff)
        return false;
    lastTiffError.clear();
    // libtiff can report bad code words and still return a byte count, so an error message alone
    // also counts as failure.
    return TIFFReadEncodedStrip(static_cast<TIFF*>(m_tiff), 0, out, tmsize_t(outBytes)) >= 0
        && lastTiffError.isEmpty();
}

} // namespace mmr
