// The picture archive reader on whole, truncated, duplicate and corrupt
// archives.
#include "PicturesFixture.h"

#include "EMKIndexReader.h"
#include "PictureArchive.h"

#include <Dialogs.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <limits>
#include <memory>

using kaldor::catw::pictureIndexRecord;

namespace {

class ReaderTest : public PicturesTest {};

} // namespace

// Checks the reader against a sound archive of two pictures, then against keys and stem forms that
// differ slightly from the stored ones.
TEST_F(ReaderTest, ReadsPicturesByKey)
{
    const QByteArray red = pngBytes(Qt::red), blue = pngBytes(Qt::blue, 20, 10);
    const QString stem = archive(QStringLiteral("EMK1"), {{QStringLiteral("0101A01"), red}, {QStringLiteral("0102A01"), blue}});
    CEMKIndexReader reader(stem, QStringLiteral(".ia0"));
    EXPECT_TRUE(reader.isOpen());
    EXPECT_EQ(reader.entryCount(), 2);
    EXPECT_EQ(reader.imagePath(), stem + ".dat");

    // Position 1 is the first byte of the picture file.
    QByteArray bytes;
    // getPicture returns the picture's length and fills the buffer. The buffer may be longer than
    // the picture, so just its first red.size() bytes are compared.
    EXPECT_EQ(reader.getPicture(QStringLiteral("0101A01"), bytes), red.size());
    EXPECT_EQ(bytes.left(red.size()), red);
    EXPECT_EQ(reader.getPicture(QStringLiteral("0102A01"), bytes), blue.size());
    EXPECT_EQ(bytes.left(blue.size()), blue);
    EXPECT_EQ(reader.getImageLen(QStringLiteral("0102A01")), blue.size());

    // getPixmap returns a raw pointer that the caller owns, so it is put into a unique_ptr at
    // once.
    std::unique_ptr<QImage> image(reader.getPixmap(QStringLiteral("0102A01")));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(20, 10));
    EXPECT_EQ(QColor(image->pixel(5, 5)), QColor(Qt::blue));

    // Keys of the wrong length are refused before the look-up; keys are
    // case-sensitive.
    for (const QString& key : {QString(), QStringLiteral("0101A0"), QStringLiteral("0101A011"), QStringLiteral("0101a01"),
                               QStringLiteral("9999A01")}) {
        // The keys are empty, one character short, one too long, in the wrong case, and well
        // formed but absent. All three look-ups must agree: -1 for a length, null for an image.
        EXPECT_EQ(reader.getImageLen(key), -1) << key.toStdString();
        EXPECT_EQ(reader.getPicture(key, bytes), -1) << key.toStdString();
        EXPECT_EQ(reader.getPixmap(key), nullptr) << key.toStdString();
    }
    // Windows-form stems read the same files.
    QString windowsStem = stem;
    // The reader itself has to turn backslashes into the separators of the platform, as no file
    // has the replaced name on a system that uses slashes.
    windowsStem.replace(QLatin1Char('/'), QLatin1Char('\\'));
    CEMKIndexReader again(windowsStem);
    EXPECT_EQ(again.getImageLen(QStringLiteral("0101A01")), red.size());
}

TEST_F(ReaderTest, TruncatedIndexLosesOnlyItsLastRecord)
{
    const QByteArray data = pngBytes(Qt::green);
    // A record is 15 bytes long, and its key takes the first 7.
    const QByteArray whole = pictureIndexRecord("AAAAAAA", 1, data.size()) + pictureIndexRecord("BBBBBBB", 1, 10);
    // Cut inside the last key, right after it, and inside its length.
    for (int cut : {3, 7, 13}) {
        // The stem contains the cut, so each round has its own files. A cut of 3 leaves 18 of the
        // 30 index bytes: one whole record and a 3-byte rest, which must be dropped.
        const QString stem = rawArchive(QStringLiteral("cut%1").arg(cut), data, whole.left(15 + cut));
        CEMKIndexReader reader(stem);
        EXPECT_EQ(reader.entryCount(), 1) << cut;
        EXPECT_EQ(reader.getImageLen("AAAAAAA"), data.size()) << cut;
        EXPECT_EQ(reader.getImageLen("BBBBBBB"), -1) << cut;
    }
    CEMKIndexReader complete(rawArchive("whole", data, whole));
    // The same record is found once it is complete, which shows that the cut and not its content
    // made it vanish above.
    EXPECT_EQ(complete.getImageLen("BBBBBBB"), 10);
}

TEST_F(ReaderTest, LaterDuplicateWins)
{
    const QByteArray a = pngBytes(Qt::red), b = pngBytes(Qt::yellow, 8, 8);
    // Positions count from 1, so the second picture, directly behind the first, starts at a.size()
    // + 1.
    const QString stem = rawArchive("dup", a + b,
                                    pictureIndexRecord("KEY0001", 1, a.size())
                                        + pictureIndexRecord("KEY0001", a.size() + 1, b.size()));
    CEMKIndexReader reader(stem);
    // Both records share one key and so make one entry. The 8 x 8 size below shows that the entry
    // points at the second picture.
    EXPECT_EQ(reader.entryCount(), 1);
    std::unique_ptr<QImage> image(reader.getPixmap("KEY0001"));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(8, 8));
}

TEST_F(ReaderTest, CorruptRecordsGiveNoPicture)
{
    const QByteArray png = pngBytes(Qt::red);
    const QByteArray data = png + QByteArray("this is not a picture");
    const int size = int(data.size());
    // PASTEND starts on the last byte and asks for 2, one byte too many, while EXACTLY covers the
    // file from first byte to last. HUGELEN and INTMIN1 probe the range check itself: 1 +
    // 0x7fffffff and the smallest qint32 minus 1 both overflow 32 bits.
    const QString stem = rawArchive("bad", data,
                                    pictureIndexRecord("GOODPNG", 1, png.size())
                                        + pictureIndexRecord("NOTPNG1", png.size() + 1, 21)
                                        + pictureIndexRecord("NEGLEN1", 1, -5)
                                        + pictureIndexRecord("NEGPOS1", -3, 4)
                                        + pictureIndexRecord("ZEROPOS", 0, 4)
                                        + pictureIndexRecord("PASTEND", size, 2)
                                        + pictureIndexRecord("HUGELEN", 1, 0x7fffffff)
                                        + pictureIndexRecord("INTMIN1", std::numeric_limits<qint32>::min(), 4)
                                        + pictureIndexRecord("EXACTLY", 1, size));
    CEMKIndexReader reader(stem);
    // All nine records are indexed, bad ones included. A bad range is refused at look-up, not
    // while the index is loaded.
    EXPECT_EQ(reader.entryCount(), 9);
    QByteArray bytes;
    for (const char* key : {"NEGLEN1", "NEGPOS1", "ZEROPOS", "PASTEND", "HUGELEN", "INTMIN1"}) {
        EXPECT_EQ(reader.getImageLen(key), -1) << key;
        EXPECT_EQ(reader.getPicture(key, bytes), -1) << key;
        EXPECT_EQ(reader.getPixmap(key), nullptr) << key;
    }
    // The refused reads must not have grown the buffer beyond the file, as sizing it from HUGELEN
    // before the check would.
    EXPECT_LE(bytes.size(), size);
    EXPECT_EQ(reader.getPicture("EXACTLY", bytes), size);

    // Bytes that are no PNG come back as a blank picture, not as null.
    std::unique_ptr<QImage> blank(reader.getPixmap("NOTPNG1"));
    ASSERT_TRUE(blank);
    EXPECT_EQ(blank->size(), QSize(152, 222));
    EXPECT_EQ(blank->depth(), 32);
    // The mask drops the top byte, so the test demands black but leaves alpha open.
    EXPECT_EQ(blank->pixel(10, 10) & 0xffffff, 0u);
}

TEST_F(ReaderTest, MissingPictureFileLeavesIndexEmpty)
{
    // The index file stays in place with one good record, yet the entry count must be 0: without
    // its picture file the index is not loaded.
    const QString stem = rawArchive("gone", pngBytes(Qt::red), pictureIndexRecord("AAAAAAA", 1, 10));
    QFile::remove(stem + ".dat");
    CEMKIndexReader reader(stem);
    EXPECT_FALSE(reader.isOpen());
    EXPECT_EQ(reader.entryCount(), 0);
    EXPECT_EQ(reader.getPixmap("AAAAAAA"), nullptr);
    // A missing index file: the pictures file opens, nothing is indexed.
    const QString noIndex = rawArchive("noindex", pngBytes(Qt::red), QByteArray());
    QFile::remove(noIndex + ".ia0");
    CEMKIndexReader second(noIndex);
    EXPECT_TRUE(second.isOpen());
    EXPECT_EQ(second.entryCount(), 0);
    // Calling the index reading again by hand reports the failure that the constructor can't
    // return.
    EXPECT_FALSE(second.readIndexData());
}

TEST_F(ReaderTest, CdRequestOnlyWhenAllowedAndAnswered)
{
    int boxes = 0;
    // Counts the message boxes and answers each with a default reply, so a box that appears by
    // mistake shows up in the count and does not block the run.
    kaldor::Dialogs::setHandler([&boxes](const kaldor::Dialogs::Request&) {
        ++boxes;
        return kaldor::Dialogs::Reply();
    });
    const QString stem = dir() + "/nowhere/EMK12345";
    // Without a data-file id no CD is asked for, even with retry set.
    {
        CEMKIndexReader reader(stem);
        // Both flags start as true, so a flag that is still true was left alone and a false one
        // was cleared by the reader.
        bool asked = true, retry = true;
        EXPECT_EQ(reader.getImage("AAAAAAA", &asked, &retry), nullptr);
        EXPECT_TRUE(retry);
    }
    // With an id but no request that brings the file, the reader gives up
    // once and clears retry instead of trying for ever.
    {
        CEMKIndexReader reader(stem, "F064", "1201A1", "A1", ".ia0");
        bool asked = true, retry = true;
        reader.setParam(&asked, &retry);
        EXPECT_FALSE(asked);
        EXPECT_FALSE(retry);
        EXPECT_FALSE(reader.isOpen());
    }
    EXPECT_EQ(boxes, 0);
    // The handler holds a reference to the local counter, so it must be gone before the test
    // returns.
    kaldor::Dialogs::clearHandler();
}

TEST_F(ReaderTest, SaveImageFile)
{
    const QString path = dir() + "/out.png";
    const QByteArray data("0123456789");
    // The last argument is the number of bytes to write from the front of the data, here 4 of 10.
    EXPECT_TRUE(CEMKIndexReader::saveImageFile(path, data, 4));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("0123"));
    f.close();
    // A length of 0 is valid and empties the file written before. Lengths below 0 or above the 10
    // bytes present are refused, and so is a path whose folder does not exist.
    EXPECT_TRUE(CEMKIndexReader::saveImageFile(path, data, 0));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_FALSE(CEMKIndexReader::saveImageFile(path, data, -1));
    EXPECT_FALSE(CEMKIndexReader::saveImageFile(path, data, 11));
    EXPECT_FALSE(CEMKIndexReader::saveImageFile(dir() + "/no/such/folder/x.png", data, 2));
}
