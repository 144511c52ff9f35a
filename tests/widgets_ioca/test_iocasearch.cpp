// The raster figure search on the overseas demonstration catalogue, whose
// exploded diagrams are MMR image records, and the element rules shared
// with the vector search.
#include "SharedDemo.h"

#include "FigureCache.h"
#include "IOCAElement.h"
#include "IOCASearch.h"
#include "QemException.h"
#include "SVGBook.h"

#include "qem_src0.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

namespace {

const QString kCatalogue = QStringLiteral("5501E1");

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Sets the catalogue, dataset and vehicle date that loading a picture depends on, and makes
// addElement() callable so that the element rules can be tested without an image.
class RasterSearch : public CIOCASearch {
public:
    RasterSearch()
    {
        setCatalogueCode(kCatalogue);
        setDatasetKey(QStringLiteral("A1"));
        setProdYear(QStringLiteral("2022"));
        setProdMonth(QStringLiteral("05"));
    }
    using CFigureSearch::addElement;
};

// loadHit() takes its pictures from the figure's work file, so SetUp makes that of 1201 first. The
// demonstration table is left as it is here, and it yields one record for this figure.
class IOCASearchTest : public SharedDemoTest<DemoInstall::Area::EU> {
protected:
    void SetUp() override
    {
        SharedDemoTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(search.makeFigureWorkFile("1201"), 1);
    }

    RasterSearch search;
    SVGBook book;
};

} // namespace

TEST_F(IOCASearchTest, LoadsAPictureWithItsCallouts)
{
    // The arguments are the figure, the lowest state that gets a picture, the book, the page, the
    // picture wanted and the part filter; a null filter means no wanted parts.
    search.loadHit("1201", "1", &book, 0, -1, nullptr);
    ASSERT_EQ(book.pageCount(), 1);
    SVGPage* page = book.GetPage(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->title(), QString("1201"));
    // recordCount() counts the records of the work file and shownCount() the pictures loaded from
    // them, so the two can differ while a figure is partly loaded.
    EXPECT_EQ(page->recordCount(), 1);
    ASSERT_EQ(page->shownCount(), 1);
    const SVGItem* item = page->GetSVG(0);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->name().endsWith("/5501E1_1201_0001.bmp")) << qPrintable(item->name());
    EXPECT_EQ(item->level(), 3);
    EXPECT_TRUE(item->title3().startsWith("1201 FRONT BRAKE")) << qPrintable(item->title3());

    // The bitmap work file: a one-bit BMP of the whole sheet.
    const QImage bmp(item->name());
    ASSERT_FALSE(bmp.isNull());
    EXPECT_EQ(bmp.size(), QSize(2336, 1652));
    EXPECT_EQ(readBytes(item->name()).left(2), QByteArray("BM"));

    // Callouts: six part names (the dust shield by its name too), one
    // standard part and one figure reference.
    ASSERT_EQ(item->hitAreas().size(), 8);
    // The hit areas keep the order of the callouts, so the first part name and the closing figure
    // reference can be taken from the two ends.
    const IOCAElement& first = item->hitAreas().first();
    EXPECT_EQ(first.name(), QString("43512"));
    EXPECT_EQ(first.kind(), 3);
    EXPECT_EQ(first.rect().topLeft(), QPoint(120, 140));
    const IOCAElement& ref = item->hitAreas().last();
    EXPECT_EQ(ref.name(), QString("1302"));
    EXPECT_EQ(ref.kind(), 1);
    // Hit areas belong to the picture, elements to the book, and the name links the two.
    const SVGElement* part = book.FindElement("43512");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->kind(), SVGElement::PartNameCode);
    // The part name code, an empty line and the looked-up name; the name is also kept by itself in
    // attribute 2.
    EXPECT_EQ(part->text(), QString("43512\n\nNAME OF 43512"));
    EXPECT_EQ(part->attr(2), QString("NAME OF 43512"));
    EXPECT_EQ(part->attr(1), QString("01"));
    const SVGElement* standard = book.FindElement("477750K020");
    ASSERT_NE(standard, nullptr);
    EXPECT_EQ(standard->kind(), SVGElement::StandardPart);
    EXPECT_EQ(standard->text(), QString("47775-0K020"));
    const SVGElement* figureRef = book.FindElement("1302");
    ASSERT_NE(figureRef, nullptr);
    EXPECT_EQ(figureRef->kind(), SVGElement::FigureReference);
    EXPECT_EQ(figureRef->text(), QString("13-02"));
    EXPECT_TRUE(item->keys().contains("1302"));

    // Read once: a second load of the record adds nothing.
    search.loadHit("1201", "1", &book, 0, 0, nullptr);
    EXPECT_EQ(page->items().size(), 1);
    EXPECT_EQ(page->numbers(), QStringList({"0"}));
}

TEST_F(IOCASearchTest, LastPictureAndWantedPartNumbers)
{
    // Two sheets of the same figure in its work file (the second a copy).
    const QString path = search.figureWorkFile("1201");
    QFile f(path);
    // Opened for both, because readAll() leaves the position at the end of the file and the later
    // write() therefore appends.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray rec = f.readAll();
    ASSERT_EQ(rec.size(), 38);
    // Changes only the sheet number. The image key and the state stay, so both records lead to the
    // same image but to different bitmap names.
    rec.replace(4, 4, "0002");
    f.write(rec);
    // Closing flushes the second record to disk before the search reads the file.
    f.close();

    const QMap<QString, QString> wanted{{"43512", ""}};
    search.appendPage("1201", &book, 0, 1);
    // Afterwards the page knows both records but holds only the last picture, number 1 counting
    // from 0.
    search.loadHit("1201", "1", &book, 0, -9, &wanted);
    SVGPage* page = book.GetPage(0);
    EXPECT_EQ(page->recordCount(), 2);
    ASSERT_EQ(page->items().size(), 1);
    EXPECT_EQ(page->items().first().number(), 1);
    EXPECT_TRUE(page->items().first().name().endsWith("_1201_0002.bmp"));
    // The first picture that shows a wanted part became the current one.
    EXPECT_EQ(page->GetCurrentSVGNo(), 1);
    // Asks for picture 0, which is not loaded yet, so the number shown rises from one to two.
    search.loadHit("1201", "1", &book, 0, 0, &wanted);
    EXPECT_EQ(page->shownCount(), 2);
}

TEST_F(IOCASearchTest, RecordsBelowTheMinimumStateGetNoPicture)
{
    // The record's state lies below "4". The page still gets its item, but no bitmap is written
    // and no callouts are read.
    search.loadHit("1201", "4", &book, 0, -1, nullptr);
    const SVGItem* item = book.GetPage(0)->GetSVG(0);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->hitAreas().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(item->name()));
    EXPECT_EQ(book.FindElement("435120K010"), nullptr);
}

TEST_F(IOCASearchTest, DamagedArchiveRecordIsFatal)
{
    QStringList files;
    QString folder;
    file_settings_getmstfilename(&folder, "F062", "", "A1");
    const QString archive = kaldor::resolvePath(folder + "IOCA0001.dat");
    QFile f(archive);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Taken before the file is shortened, since these bytes are what is put back at the end.
    const QByteArray whole = f.readAll();
    // The first record's coded image cut short.
    ASSERT_TRUE(f.resize(200));
    f.close();
    // The destructor writes the archive back however the test ends, including the early return of
    // FAIL(), so later tests find it whole.
    struct Restore {
        QString path;
        QByteArray bytes;
        ~Restore()
        {
            QFile g(path);
            if (g.open(QIODevice::WriteOnly | QIODevice::Truncate))
                g.write(bytes);
        }
    } restore{archive, whole};
    try {
        search.loadHit("1201", "1", &book, 0, -1, nullptr);
        // Reached only when loadHit() returns normally, which would mean that the damage went
        // unnoticed.
        FAIL() << "no exception";
    } catch (const QEM_Exception& e) {
        EXPECT_EQ(e.getCode(), 5009);
        EXPECT_EQ(e.getFile(), QString("CIOCASearch"));
    }
}

TEST(IOCABitmapFile, FailedExpansionWritesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.bmp");
    // A header of a 16 x 2 picture whose coded data begins with an end of
    // line, which the coding does not allow.
    QByteArray record(21, '\0');
    record[12] = 16;
    record[14] = 2;
    record[18] = 2;
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end. In bits, 00 1c begins with eleven zeros and a one, the end-of-line code.
    record += QByteArray("\x00\x1c", 2);
    EXPECT_FALSE(CIOCASearch::writeBitmapFile(path, reinterpret_cast<const unsigned char*>(record.constData()),
                                              int(record.size())));
    EXPECT_FALSE(QFileInfo::exists(path));
    // A coded length beyond the record.
    record[18] = 100;
    record.replace(21, 2, QByteArray("\xff\xff", 2));
    EXPECT_FALSE(CIOCASearch::writeBitmapFile(path, reinterpret_cast<const unsigned char*>(record.constData()),
                                              int(record.size())));
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(FigureElements, FigureReferencesShareOneElement)
{
    // Every part code now gets the name BOLT, so the texts below do not depend on the catalogue.
    // The lookup is static and is reset at the end of the test.
    CFigureCache::setLookup([](const QString&, QString& name) {
        name = QStringLiteral("BOLT");
        return true;
    });
    RasterSearch s;
    SVGBook book;
    SVGItem item;
    // The text before the comma names the element and the text after it becomes a line of its own.
    // X and Y thus share element ABCD, and the repeated X adds neither a line nor a sub-key.
    s.addElement(&book, &item, SVGElement::FigureReference, "ABCD,X", nullptr);
    s.addElement(&book, &item, SVGElement::FigureReference, "ABCD,Y", nullptr);
    s.addElement(&book, &item, SVGElement::FigureReference, "ABCD,X", nullptr);
    const SVGElement* e = book.FindElement("ABCD");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text(), QString("AB-CD\nX\nY"));
    EXPECT_EQ(item.keys(), QStringList({"ABCD"}));
    ASSERT_NE(item.subKeys("ABCD"), nullptr);
    EXPECT_EQ(item.subKeys("ABCD")->size(), 2u);

    // A raster callout of six characters: four, a blank and one more.
    s.addElement(&book, &item, SVGElement::FigureReference, "1302 A", nullptr);
    EXPECT_EQ(book.FindElement("1302")->text(), QString("13-02\nA"));

    s.addElement(&book, &item, SVGElement::StandardPart, "123456789012", nullptr);
    EXPECT_EQ(book.FindElement("123456789012")->text(), QString("12345-67890-12"));
    EXPECT_EQ(book.FindElement("123456789012")->attr(0), QString("3"));

    const QMap<QString, QString> wanted{{"PN1", ""}};
    // The result tells whether the element is a wanted part: PN1 is a key of the map, PN2 is not.
    // The value stored with the key is empty here and does not stop the match.
    EXPECT_TRUE(s.addElement(&book, &item, SVGElement::PartNameCode, "PN1", &wanted));
    EXPECT_FALSE(s.addElement(&book, &item, SVGElement::PartNameCode, "PN2", &wanted));
    EXPECT_EQ(book.FindElement("PN1")->text(), QString("PN1\n\nBOLT"));
    CFigureCache::setLookup({});
    // Names already fetched stay in the shared cache after the lookup is removed, so it is emptied
    // to keep BOLT out of other tests.
    CFigureCache::instance()->clear();
}
