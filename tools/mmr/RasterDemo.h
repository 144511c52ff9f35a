// The raster exploded diagrams of the demonstration catalogue: an image
// archive with two MMR-coded figures and their code entries (part-name
// codes, standard parts and figure references with the rectangles of their
// callouts), and the archive's position index.
#pragma once

#include <QtCore/QList>
#include <QtCore/QString>

namespace mmr {

struct RasterDemoImage {
    QString figure;   // figure number, 4 characters
    QString imageKey; // 7 characters, the key of the position index
    QString title;
    qint64 offset = 0; // of the record in the archive, from 0
    qint64 size = 0;   // bytes of the record: header, coded image, code table
    int width = 0;
    int height = 0;
    int codeCount = 0;
};

// The archive's name inside the folder: NAME.dat (image records), NAME.ia0
// (position index records: image key 7 bytes, offset from 1 and size as
// 32-bit little-endian values) and its index levels NAME.ia1 ...
inline QString rasterDemoArchiveName()
{
    return QStringLiteral("IOCA0001");
}

// Writes the archive and its position index into `folder` (made when
// missing) and a listing images.csv of what it holds; *images (when given)
// receives the same. False with *error on failure.
bool writeRasterDemo(const QString& folder, QList<RasterDemoImage>* images = nullptr,
                     QString* error = nullptr);

} // namespace mmr
