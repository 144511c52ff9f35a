// mmrdemo FOLDER: writes the demonstration catalogue's raster exploded
// diagrams (image archive, position index, listing) into FOLDER.
#include "RasterDemo.h"

#include <QtCore/QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mmrdemo FOLDER\n");
        return 1;
    }
    QList<mmr::RasterDemoImage> images;
    QString error;
    if (!mmr::writeRasterDemo(QFile::decodeName(argv[1]), &images, &error)) {
        std::fprintf(stderr, "mmrdemo: %s\n", error.toUtf8().constData());
        return 1;
    }
    for (const mmr::RasterDemoImage& i : images)
        std::printf("figure %s image %s: %d x %d, %lld bytes at %lld, %d codes\n",
                    i.figure.toUtf8().constData(), i.imageKey.toUtf8().constData(), i.width, i.height,
                    (long long)i.size, (long long)i.offset, i.codeCount);
    return 0;
}
