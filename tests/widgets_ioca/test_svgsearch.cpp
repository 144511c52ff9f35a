// The vector figure search on the domestic demonstration catalogue, with a
// picture archive of the test's own beside its illustrations.
#include "SharedDemo.h"

#include "FigureCache.h"
#include "SVGBook.h"
#include "SVGSearch.h"

#include "qem_src0.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Lowest byte first whatever the host's byte order, so le32(4) gives 04 00 00 00.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((v >> (8 * i)) & 0xff);
    return b;
}

// One table entry of 13 bytes: the kind, then the key filled with blanks to 12. leftJustified does
// not cut, so a longer key would shift every entry after it. An empty key becomes twelve blanks.
QByteArray entry(char kind, const QByteArray& key)
{
    return QByteArray(1, kind) + key.leftJustified(12, ' ');
}

// One picture record: the unused word, lengths A and B, picture, table.
QByteArray pictureRecord(const QByteArray& picture, const QByteArray& table, quint32 a = 0, quint32 b = 0)
{
    // A zero length stands for the real size, so a length of 0 cannot be forced through these
    // parameters. Three 4-byte fields put the picture at byte 12.
    return le32(7) + le32(a ? a : quint32(picture.size())) + le32(b ? b : quint32(table.size())) + picture + table;
}

class SVGSearchTest : public SharedDemoTest<DemoInstall::Area::JP> {
protected:
    void SetUp() override
    {
        // A fatal failure in the base set-up only returns from that function, so it has to be
        // asked for here before the catalogue is used.
        SharedDemoTest::SetUp();
        if (HasFatalFailure())
            return;
        search.setCatalogueCode("1201A1");
        search.setDatasetKey("A1");
        QString folder;
        file_settings_getmstfilename(&folder, "F062", "", "A1");
        ASSERT_FALSE(folder.isEmpty());
        stem = kaldor::resolvePath(folder) + "/FIG0201";
    }

    // The archive of FIG0201 with the one record for the picture 0201A01.
    void writeArchive(const QByteArray& record)
    {
        // The offset in the index counts from 1: the three bytes "PAD" put the record at byte 3,
        // which is stored as 4. One index entry is 7 bytes of key, 4 of offset and 4 of length.
        QFile dat(stem + ".dat");
        ASSERT_TRUE(dat.open(QIODevice::WriteOnly | QIODevice::Truncate));
        dat.write("PAD");
        dat.write(record);
        dat.close();
        QFile index(stem + ".ia0");
        ASSERT_TRUE(index.open(QIODevice::WriteOnly | QIODevice::Truncate));
        index.write("0201A01" + le32(4) + le32(quint32(record.size())));
        index.close();
    }

    CSVGSearch search;
    SVGBook book;
    QString stem;
};

} // namespace

TEST_F(SVGSearchTest, PictureAndElementsOfTheArchive)
{
    const QByteArray picture = "BVG picture bytes";
    // The blanks before the first key are dropped when it is read. The two '5' entries share the
    // key 0301 and become one element with the sub keys X and Y, so five entries give four keys.
    const QByteArray table = entry('3', "  435120K010") + entry('4', "ABCDEFGHIJK") + entry('5', "0301,X")
                             + entry('5', "0301,Y") + entry('6', "N01") + entry('3', "") + entry('3', "NEVER");
    writeArchive(pictureRecord(picture, table));
    ASSERT_EQ(search.makeFigureWorkFile("0201"), 1);
    search.loadHit("0201", "1", &book, 0, -1, nullptr);

    SVGPage* page = book.GetPage(0);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->shownCount(), 1);
    const SVGItem* item = page->GetSVG(0);
    EXPECT_TRUE(item->name().endsWith("/1201A1_0201_0001.iwk")) << qPrintable(item->name());
    QFile work(item->name());
    ASSERT_TRUE(work.open(QIODevice::ReadOnly));
    EXPECT_EQ(work.readAll(), picture);
    EXPECT_TRUE(item->hitAreas().isEmpty());

    EXPECT_EQ(book.FindElement("435120K010")->text(), QString("435120K010\n\nNAME OF 435120K010"));
    EXPECT_EQ(book.FindElement("ABCDEFGHIJK")->text(), QString("ABCDE-FGHIJ-K"));
    EXPECT_EQ(book.FindElement("0301")->text(), QString("03-01\nX\nY"));
    EXPECT_EQ(book.FindElement("N01")->kind(), SVGElement::Note);
    EXPECT_FALSE(book.FindElement("N01")->text().isEmpty());
    // The table ends at the first empty key.
    EXPECT_EQ(book.FindElement("NEVER"), nullptr);
    EXPECT_EQ(item->keys(), QStringList({"435120K010", "ABCDEFGHIJK", "0301", "N01"}));
    EXPECT_EQ(item->subKeys("0301")->size(), 2u);
}

TEST_F(SVGSearchTest, LengthsBeyondTheRecordGiveNoPicture)
{
    const QByteArray table = entry('3', "435120K010");
    // The third pair of lengths is chosen for 32-bit overflow: 0xfffffff0 + 20 wraps to 4, which
    // would seem to fit in the 28-byte record. "short" has not even the 12 bytes of the three
    // leading fields.
    for (const QByteArray& record : {pictureRecord("BVG", table, 1000, 0), pictureRecord("BVG", table, 0, 0x7fffffff),
                                     pictureRecord("BVG", table, 0xfffffff0u, 20), QByteArray("short")}) {
        writeArchive(record);
        // A new book each turn, and no work file left from an earlier one, so that nothing from a
        // previous record can pass for a result of this one.
        SVGBook fresh;
        ASSERT_EQ(search.makeFigureWorkFile("0201"), 1);
        QFile::remove(search.pictureWorkFile("0201", "0001", ".iwk"));
        search.loadHit("0201", "1", &fresh, 0, -1, nullptr);
        // The item is still added to the page; only its file and its elements are absent.
        ASSERT_NE(fresh.GetPage(0)->GetSVG(0), nullptr);
        EXPECT_FALSE(QFileInfo::exists(fresh.GetPage(0)->GetSVG(0)->name()));
        EXPECT_EQ(fresh.FindElement("435120K010"), nullptr);
    }
    CSVGSearch::PictureRecord parsed;
    EXPECT_TRUE(CSVGSearch::parsePicture(pictureRecord("BVG", table), &parsed));
    EXPECT_EQ(parsed.picture, QByteArray("BVG"));
    ASSERT_EQ(parsed.elements.size(), 1);
    EXPECT_EQ(parsed.elements.first().second, QString("435120K010"));
}

TEST_F(SVGSearchTest, WorkFileOfTenRecordsFromTheLast)
{
    ASSERT_EQ(search.makeFigureWorkFile("0201"), 1);
    // Ten records, of which only record 6 applies.
    const QString path = search.figureWorkFile("0201");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const QByteArray first = f.readAll();
    ASSERT_EQ(first.size(), 38);
    // readAll left the position at the end. Without the seek the ten records would follow the
    // first one and make eleven.
    f.seek(0);
    for (int i = 0; i < 10; ++i) {
        QByteArray r = first;
        // Bytes 4 to 7 hold the number counted from 1, while the item's number counts from 0:
        // record 6 carries 0007, hence the file name ending in _0007.
        r.replace(4, 4, QByteArray::number(i + 1).rightJustified(4, '0'));
        r[37] = i == 6 ? '3' : '1';
        f.write(r);
    }
    f.close();
    writeArchive(pictureRecord("BVG", entry('3', "435120K010")));
    search.appendPage("0201", &book, 0, 1);
    search.loadHit("0201", "1", &book, 0, -9, nullptr);
    SVGPage* page = book.GetPage(0);
    EXPECT_EQ(page->recordCount(), 10);
    ASSERT_EQ(page->items().size(), 1);
    EXPECT_EQ(page->items().first().number(), 6);
    EXPECT_TRUE(page->items().first().name().endsWith("_0201_0007.iwk"));
    // Read once.
    search.loadHit("0201", "1", &book, 0, 6, nullptr);
    EXPECT_EQ(page->items().size(), 1);
}

TEST_F(SVGSearchTest, MissingPageIsFatal)
{
    ASSERT_EQ(search.makeFigureWorkFile("0201"), 1);
    // Unlike the call with -1 in the first test, -9 needs a page that appendPage has already put
    // in the book. In the "threadsafe" style the child process runs this test again from its
    // start, so the work file is made there too.
    EXPECT_DEATH(search.loadHit("0201", "1", &book, 0, -9, nullptr), "page is NULL");
}
