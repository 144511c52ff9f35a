// Conversions of a qem_ioca bitmap for display and for the bitmap work files.
#pragma once

#include "MiExpand.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QImage>

// The bitmap as a QImage of Format_Mono: colour index 0 black, 1 white.
// A null bitmap gives a null image.
QImage MiBitmapToImage(const MiBitmap* bitmap);

// The bitmap as a Windows BMP file of one bit per pixel: 14-byte file
// header, 40-byte info header without compression, a colour table of black
// then white, rows from the bottom up, each padded to 4 bytes. A null
// bitmap gives an empty array.
QByteArray MiBitmapToBmp(const MiBitmap* bitmap);

// Writes MiBitmapToBmp to a file in one piece (an existing file is replaced
// only when the new one is complete). False when the file cannot be written.
bool MiBitmapWriteBmp(const MiBitmap* bitmap, const QString& path);
