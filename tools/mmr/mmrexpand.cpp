// mmrexpand RECORD OUT.pbm|OUT.bmp
// mmrexpand ARCHIVE[.dat] KEY OUT.pbm|OUT.bmp
//
// Expands one image record file (the 21-byte image header and the coded
// image, as the data-file engine's image loader returns it) with qem_ioca
// and writes the picture as a PBM (P4) or a one-bit BMP file. With an image
// archive and a picture key the record is found as the viewer finds it: the
// key's position and size in the archive's position index (ARCHIVE.ia0 with
// its index levels ARCHIVE.ia1 ...), the record through the engine's image
// loader.
#include "MiBitmap.h"
#include "MiExpand.h"
#include "QemException.h"
#include "qem_dbl.h"
#include "qem_src7.h"

#include <QtCore/QFile>
#include <QtCore/QSaveFile>
#include <QtCore/QString>

#include <cstdio>
#include <vector>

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

// The record of the picture key in the archive, through its position index
// and the image loader; "" in *problem on success.
QByteArray archiveRecord(const QString& archive, const QString& key, QString* problem)
{
    QString base = archive;
    if (base.endsWith(QLatin1String(".dat"), Qt::CaseInsensitive))
        base.chop(4);
    const QString data = base == archive ? archive + QStringLiteral(".dat") : archive;
    int position = 0, size = 0;
    try {
        QEM_GetBunkaizuPos(key, base + QStringLiteral(".ia0"), base + QStringLiteral(".ia"), &position, &size);
    } catch (const QEM_Exception& e) {
        *problem = QStringLiteral("the position index of %1 cannot be read (engine code %2)").arg(base).arg(e.getCode());
        return QByteArray();
    }
    Cd_AllCloseHandle();
    if (size <= 0 || position < 1) {
        *problem = QStringLiteral("no picture %1 in the position index %2.ia0").arg(key, base);
        return QByteArray();
    }
    QByteArray record(size, '\0');
    // Each code entry takes 22 bytes of the record: room for all of them.
    std::vector<CdImageCodeEntry> codes(size_t(size / CD_IMAGE_CODE_STORED_BYTES + 1));
    int codeCount = 0;
    const int rc = Cd_ImageLoadToMemory(QFile::encodeName(data).constData(), position - 1,
                                        reinterpret_cast<unsigned char*>(record.data()), size, codes.data(),
                                        int(codes.size()), &codeCount);
    if (rc != 0) {
        *problem = QStringLiteral("the image loader cannot read %1 at %2 (engine code %3)").arg(data).arg(position - 1).arg(rc);
        return QByteArray();
    }
    return record;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
        return fail(1, QStringLiteral("usage: mmrexpand RECORD OUT.pbm|OUT.bmp\n"
                                      "       mmrexpand ARCHIVE[.dat] KEY OUT.pbm|OUT.bmp"));
    const QString inPath = QFile::decodeName(argv[1]);
    const QString outPath = QFile::decodeName(argv[argc - 1]);
    const bool bmp = outPath.endsWith(QLatin1String(".bmp"), Qt::CaseInsensitive);
    if (!bmp && !outPath.endsWith(QLatin1String(".pbm"), Qt::CaseInsensitive))
        return fail(1, QStringLiteral("the output file must end in .pbm or .bmp: %1").arg(outPath));

    QByteArray record;
    if (argc == 4) {
        QString problem;
        record = archiveRecord(inPath, QString::fromUtf8(argv[2]), &problem);
        if (!problem.isEmpty())
            return fail(2, problem);
    } else {
        QFile in(inPath);
        if (!in.open(QIODevice::ReadOnly))
            return fail(2, QStringLiteral("cannot read %1: %2").arg(inPath, in.errorString()));
        record = in.readAll();
    }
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
