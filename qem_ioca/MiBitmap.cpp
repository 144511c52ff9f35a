/*
 * Turns a one-bit, top-down bitmap into a QImage or the bytes of a BMP file, and saves the latter.
 * Both conversions copy packed rows unchanged, since bit order and black/white values already
 * agree; only row padding and, for BMP, row order differ. The caller keeps ownership of the source
 * bitmap.
 */
#include "MiBitmap.h"

#include <QtCore/QSaveFile>

#include <cstring>

QImage MiBitmapToImage(const MiBitmap* bitmap)
{
    if (!bitmap || !bitmap->bits || bitmap->width <= 0 || bitmap->height <= 0)
        return QImage();
    QImage image(bitmap->width, bitmap->height, QImage::Format_Mono);
    // QImage is null when its pixel memory cannot be allocated; scanLine must not be used then.
    if (image.isNull())
        return image;
    image.setColorCount(2);
    image.setColor(0, qRgb(0, 0, 0));
    image.setColor(1, qRgb(255, 255, 255));
    // Only bytes that hold pixels: width 17 copies 3 of the source row's 4.
    const int rowBytes = (bitmap->width + 7) / 8;
    for (int y = 0; y < bitmap->height; ++y)
        std::memcpy(image.scanLine(y), bitmap->bits + size_t(y) * size_t(bitmap->bytesPerRow), size_t(rowBytes));
    return image;
}

namespace {

void put16(char* p, quint16 v)
{
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}

void put32(char* p, quint32 v)
{
    // Lowest byte first, as BMP requires, whatever the host's byte order.
    for (int i = 0; i < 4; ++i)
        p[i] = char((v >> (8 * i)) & 0xFF);
}

} // namespace

QByteArray MiBitmapToBmp(const MiBitmap* bitmap)
{
    if (!bitmap || !bitmap->bits || bitmap->width <= 0 || bitmap->height <= 0)
        return QByteArray();
    const int width = bitmap->width;
    const int height = bitmap->height;
    // Width 33 gives 8 bytes, while the source row has 6.
    const int dibRow = ((width + 31) / 32) * 4;
    const quint32 imageBytes = quint32(dibRow) * quint32(height);
    const quint32 offset = 14 + 40 + 8;
    const quint32 fileBytes = offset + imageBytes;

    QByteArray out(qsizetype(fileBytes), '\0');
    char* p = out.data();
    // File header.
    p[0] = 'B';
    p[1] = 'M';
    put32(p + 2, fileBytes);
    put16(p + 6, 0);
    put16(p + 8, 0);
    put32(p + 10, offset);
    // Info header: one bit per pixel, no compression, rows from the bottom.
    char* h = p + 14;
    put32(h + 0, 40);
    put32(h + 4, quint32(width));
    // A positive height marks the rows as bottom-up, matching the copy loop below.
    put32(h + 8, quint32(height));
    put16(h + 12, 1);
    put16(h + 14, 1);
    put32(h + 16, 0);
    put32(h + 20, imageBytes);
    put32(h + 24, 0);
    put32(h + 28, 0);
    put32(h + 32, 0);
    put32(h + 36, 0);
    // Colour table: black, then white (blue, green, red, reserved).
    char* c = p + 54;
    std::memset(c, 0, 4);
    c[4] = c[5] = c[6] = char(0xFF);
    c[7] = 0;
    // Pixel rows, the bottom row first; the padding bits stay white.
    const int copy = bitmap->bytesPerRow < dibRow ? bitmap->bytesPerRow : dibRow;
    for (int y = 0; y < height; ++y) {
        char* dst = p + offset + size_t(height - 1 - y) * size_t(dibRow);
        std::memcpy(dst, bitmap->bits + size_t(y) * size_t(bitmap->bytesPerRow), size_t(copy));
        std::memset(dst + copy, 0xFF, size_t(dibRow - copy));
    }
    return out;
}

bool MiBitmapWriteBmp(const MiBitmap* bitmap, const QString& path)
{
    const QByteArray bytes = MiBitmapToBmp(bitmap);
    if (bytes.isEmpty())
        return false;
    // Returning before commit() discards the temporary file and leaves an existing target
    // untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}
