// mmrexpand RECORD OUT.pbm|OUT.bmp
//
// Expands one image record file (the 21-byte image header and the coded
// image, as the data-file engine's image loader returns it) with qem_ioca
// and writes the picture as a PBM (P4) or a one-bit BMP file.
#include "MiBitmap.h"
#include "MiExpand.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QString>

#include <cstdio>

namespace {

int fail(int status, const QString& text)
{
    std::fprintf(stderr, "mmrexpand: %s\n", text.toUtf8().constData());
    return status;
}

QByteArray toPbm(const MiBitmap* bmp)
{
    // P4 rows are (width + 7) / 8 bytes with 1 = black; the bitmap's 0 is black.
    QByteArray out = QByteArray("P4\n") + QByteArray::number(bmp->width) + ' '
        + QByteArray::number(bmp->height) + '\n';
    const int rowBytes = (bmp->width + 7) / 8;
    const qsizetype head = out.size();
    out.resize(head + qsizetype(rowBytes) * bmp->height);
    char* dst = out.data() + head;
    for (int y = 0; y < bmp->height; ++y) {
        const unsigned char* src = bmp->bits + qsizetype(y) * bmp->bytesPerRow;
        for (int i = 0; i < rowBytes; ++i)
            *dst++ = char(~src[i]);
        if (bmp->width & 7)
            dst[-1] = char(dst[-1] & char(0xFF << (8 - (bmp->width & 7))));
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return fail(1, QStringLiteral("usage: mmrexpand RECORD OUT.pbm|OUT.bmp"));
    const QString inPath = QFile::decodeName(argv[1]);
    const QString outPath = QFile::decodeName(argv[2]);
    const bool bmp = outPath.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive);
    if (!bmp && !outPath.endsWith(QLatin1String(".pbm"), Qt::CaseInsensitive))
        return fail(1, QStringLiteral("the output file must end in .pbm or .bmp: %1").arg(outPath));

    QFile in(inPath);
    if (!in.open(QIODevice::ReadOnly))
        return fail(2, QStringLiteral("cannot read %1: %2").arg(inPath, in.errorString()));
    const QByteArray record = in.readAll();
    in.close();
    if (record.size() < 21)
        return fail(2, QStringLiteral("%1 is shorter than an image header (%2 bytes)").arg(inPath).arg(record.size()));
    const auto* r = reinterpret_cast<const unsigned char*>(record.constData());
    const qsizetype coded = (qsizetype(r[16]) << 16) | (qsizetype(r[17]) << 8) | r[18];
    if (record.size() < 21 + coded)
        return fail(2, QStringLiteral("%1 holds %2 bytes of coded data, its header says %3")
                           .arg(inPath).arg(record.size() - 21).arg(coded));

    MiBitmapHandle bitmap = nullptr;
    const int result = MiExpand(r, &bitmap);
    if (result != MI_OK)
        return fail(3, QStringLiteral("expansion failed with result %1").arg(result));

    bool written;
    if (bmp) {
        written = MiBitmapWriteBmp(bitmap, outPath);
    } else {
        QSaveFile out(outPath);
        const QByteArray bytes = toPbm(bitmap);
        written = out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
    }
    const int w = bitmap->width, h = bitmap->height;
    MiDeleteBitmap(bitmap);
    if (!written)
        return fail(4, QStringLiteral("cannot write %1").arg(outPath));
    std::printf("%s: %d x %d\n", QFile::encodeName(outPath).constData(), w, h);
    return 0;
}
