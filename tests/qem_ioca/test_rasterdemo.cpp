// The demonstration catalogue's raster diagrams, read back the way the
// viewer reads them: position index, image loader, MiExpand.
#include "MiBitmap.h"
#include "MiExpand.h"
#include "RasterDemo.h"
#include "qem_dbl.h"

#include <gtest/gtest.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <cstring>
#include <vector>

// Writes the demonstration archive to a temporary folder and follows its pictures from key to
// pixels. The first test searches the index, takes offset and size from the record found, loads
// the image with its code entries and hands the buffer to MiExpand, then compares the entries'
// coordinates with the expanded pixels. The second runs mmrexpand as a separate process, by key
// and on a cut-out record, and compares the two output files. The descriptions that
// writeRasterDemo returns are the expected values in both.
TEST(RasterDemo, ArchiveLoadsAndExpands)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QList<mmr::RasterDemoImage> images;
    QString error;
    ASSERT_TRUE(mmr::writeRasterDemo(dir.path(), &images, &error)) << error.toStdString();
    ASSERT_EQ(images.size(), 2);
    const QString base = QDir(dir.path()).filePath(mmr::rasterDemoArchiveName());
    const QByteArray archive = QFile::encodeName(base + QStringLiteral(".dat"));
    const QByteArray master = QFile::encodeName(base + QStringLiteral(".ia0"));
    const QByteArray stem = QFile::encodeName(base + QStringLiteral(".ia"));

    for (const mmr::RasterDemoImage& image : images) {
        SCOPED_TRACE(image.figure.toStdString());
        // Position index: key, offset from 1, size.
        const QByteArray key = image.imageKey.toLatin1();
        ASSERT_EQ(key.size(), 7);
        CdSearchSpec spec;
        std::memset(&spec, 0, sizeof spec);
        // The spec holds bare pointers into master, stem and key, so these byte arrays must
        // outlive the search.
        spec.dataFile = master.constData();
        // 7 key bytes, then 4 for the offset and 4 for the size.
        spec.recordLength = 15;
        spec.indexFile = stem.constData();
        spec.indexType = 'B';
        spec.keyType = 'c';
        spec.keyLength = 7;
        spec.keyFrom = reinterpret_cast<const unsigned char*>(key.constData());
        // Both ends of the range are the same key, which makes this an exact match.
        spec.keyTo = spec.keyFrom;
        // Has room for four records, although exactly one is expected.
        unsigned char found[15 * 4] = {};
        int count = 0;
        ASSERT_EQ(Cd_SearchToMemory(&spec, found, sizeof found, &count), 0);
        Cd_AllCloseHandle();
        ASSERT_EQ(count, 1);
        int offset1 = 0, size = 0;
        // Copied bytewise because the numbers start at bytes 7 and 11 of the record, where an int
        // may be misaligned.
        std::memcpy(&offset1, found + 7, 4);
        std::memcpy(&size, found + 11, 4);
        EXPECT_EQ(offset1, image.offset + 1);
        EXPECT_EQ(size, image.size);

        std::vector<unsigned char> buffer(size_t(size), 0);
        std::vector<CdImageCodeEntry> codes(1024);
        int codeCount = 0;
        // The loader counts from 0 and the index from 1, hence the subtraction; passing offset1
        // unchanged would start one byte into the record.
        ASSERT_EQ(Cd_ImageLoadToMemory(archive.constData(), offset1 - 1, buffer.data(), size,
                                       codes.data(), 1024, &codeCount),
                  0);
        EXPECT_EQ(codeCount, image.codeCount);
        int partNames = 0, standardParts = 0, figureRefs = 0;
        for (int i = 0; i < codeCount; ++i) {
            // Fields of the packed entry copied out before comparing.
            const int x1 = codes[size_t(i)].x1, y1 = codes[size_t(i)].y1;
            const int x2 = codes[size_t(i)].x2, y2 = codes[size_t(i)].y2;
            EXPECT_LT(x1, x2);
            EXPECT_LT(y1, y2);
            EXPECT_LE(x2, image.width);
            EXPECT_LE(y2, image.height);
            // Each comparison adds 0 or 1, so an entry counts by the first character of its text
            // alone.
            partNames += codes[size_t(i)].text[0] == '3';
            standardParts += codes[size_t(i)].text[0] == '4';
            figureRefs += codes[size_t(i)].text[0] == '1';
        }
        EXPECT_GE(partNames, 4);
        EXPECT_EQ(standardParts, 1);
        EXPECT_EQ(figureRefs, 1);

        MiBitmapHandle bitmap = nullptr;
        ASSERT_EQ(MiExpand(buffer.data(), &bitmap), MI_OK);
        EXPECT_EQ(bitmap->width, image.width);
        EXPECT_EQ(bitmap->height, image.height);
        // Callout frames are black where the code entries say, their margins white.
        const QImage q = MiBitmapToImage(bitmap);
        for (int i = 0; i < codeCount; ++i) {
            const int x1 = codes[size_t(i)].x1, y1 = codes[size_t(i)].y1;
            const int x2 = codes[size_t(i)].x2, y2 = codes[size_t(i)].y2;
            EXPECT_EQ(q.pixel(x1, y1), qRgb(0, 0, 0));
            EXPECT_EQ(q.pixel(x2, y2), qRgb(0, 0, 0));
            // Six pixels in from the upper left corner lies between the frame line and the text,
            // so a callout filled with black would fail here.
            EXPECT_EQ(q.pixel(x1 + 6, y1 + 6), qRgb(255, 255, 255));
        }
        // With the variable set to a folder, the expanded pictures are kept there as PNG for
        // viewing; the temporary folder vanishes with the test.
        if (qEnvironmentVariableIsSet("KALDOR_KEEP_RASTER_DEMO"))
            q.save(QDir(qEnvironmentVariable("KALDOR_KEEP_RASTER_DEMO")).filePath(image.imageKey + QStringLiteral(".png")));
        // Freed only after the last use of q, which may still depend on the bitmap's bits.
        MiDeleteBitmap(bitmap);
    }
}

// mmrexpand takes an archive and a picture key as well as a record cut out by
// hand: both give the same picture.
TEST(RasterDemo, MmrexpandFindsThePictureByItsKey)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QList<mmr::RasterDemoImage> images;
    ASSERT_TRUE(mmr::writeRasterDemo(dir.path(), &images));
    const QString base = QDir(dir.path()).filePath(mmr::rasterDemoArchiveName());
    QFile archive(base + QStringLiteral(".dat"));
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    const QByteArray archiveBytes = archive.readAll();

    // Gives the program's exit code, or -1 when it does not start, crashes or runs longer than 30
    // seconds, so such a failure cannot pass for the expected 0 or 2.
    auto run = [](const QStringList& args, QString* out = nullptr) {
        QProcess p;
        // The folder macro must expand to a string literal, since it is joined to the program name
        // at compile time.
        p.start(QStringLiteral(KALDOR_PROGRAM_DIR "/mmrexpand"), args);
        if (!p.waitForFinished(30000))
            return -1;
        if (out)
            *out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    auto bytesOf = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const mmr::RasterDemoImage& image : images) {
        SCOPED_TRACE(image.imageKey.toStdString());
        const QString byKey = dir.filePath(image.imageKey + QStringLiteral("-key.pbm"));
        QString text;
        ASSERT_EQ(run({base + QStringLiteral(".dat"), image.imageKey, byKey}, &text), 0) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("%1 x %2").arg(image.width).arg(image.height))) << text.toStdString();

        const QString recordPath = dir.filePath(image.imageKey + QStringLiteral(".rec"));
        QFile record(recordPath);
        ASSERT_TRUE(record.open(QIODevice::WriteOnly));
        // Here image.offset is used as it stands, because it counts from 0 like the byte array.
        record.write(archiveBytes.mid(image.offset, image.size));
        // Closing flushes the record to disk before the other process opens it.
        record.close();
        const QString byRecord = dir.filePath(image.imageKey + QStringLiteral("-record.pbm"));
        ASSERT_EQ(run({recordPath, byRecord}), 0);
        const QByteArray picture = bytesOf(byKey);
        // Checked before the comparison below: bytesOf gives an empty array for a file it cannot
        // open, and two missing files would otherwise compare equal.
        EXPECT_TRUE(picture.startsWith(QStringLiteral("P4\n%1 %2\n").arg(image.width).arg(image.height).toLatin1()));
        EXPECT_EQ(picture, bytesOf(byRecord));
    }

    // A key the index does not hold, an archive that is not there: no picture.
    const QString out = dir.filePath(QStringLiteral("none.pbm"));
    QString text;
    // The archive is named without its .dat ending here, unlike in the runs above. Exit code 2
    // together with the message shows that the key was looked up and not found.
    EXPECT_EQ(run({base, QStringLiteral("9999Z99"), out}, &text), 2);
    EXPECT_TRUE(text.contains(QStringLiteral("no picture 9999Z99"))) << text.toStdString();
    EXPECT_EQ(run({dir.filePath(QStringLiteral("NONE.dat")), images.first().imageKey, out}), 2);
    // Both failing runs were given the same output path, so one check covers them.
    EXPECT_FALSE(QFile::exists(out));
}
