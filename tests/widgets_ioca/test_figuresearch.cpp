// The figure-search base: work files, applicability and figure lists, on
// the overseas demonstration catalogue with exploded-view records of its own.
#include "SharedDemo.h"

#include "FigureSearch.h"

#include "CatWriter.h"
#include "qem_src0.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace {

// Used by both the Search constructor and the fixture's SetUp, so the table rewritten there is the
// one the search reads. It also begins the work file names that the tests check.
const QString kCatalogue = QStringLiteral("5501E1");

// The search with its model codes open to the tests.
class Search : public CFigureSearch {
public:
    // Sets no vehicle date and no models, so a fresh object checks neither; a test that needs
    // those checks must set them itself.
    Search()
    {
        setCatalogueCode(kCatalogue);
        setDatasetKey(QStringLiteral("A1"));
    }
    // Empty bodies, because the tests here stop at work files and lists and load no page.
    void appendPage(const QString&, SVGBook*, int, int) override {}
    void loadHit(const QString&, const QString&, SVGBook*, int, int, const QMap<QString, QString>*) override {}
    // Replaces the lists directly. A record's model passes when any one of the inner lists holds
    // it, so the split into lists does not affect the result.
    void setModelCodes(const QList<QStringList>& codes) { m_modelCodes = codes; }
};

// One exploded-view record.
QByteArray view(const char* figure, const char* sheet, const char* imageKey, const char* from, const char* to,
                const char* model, quint32 caption = 1)
{
    // The caption number goes in as four bytes, lowest first, whatever the byte order of the host:
    // the default 1 becomes 01 00 00 00.
    QByteArray key(4, '\0');
    for (int i = 0; i < 4; ++i)
        key[i] = char((caption >> (8 * i)) & 0xff);
    // The fields lie end to end, 4 + 4 + 7 + 6 + 6 + 6 + 4 = 37 bytes. The offsets read back in
    // the tests (8 image key, 15 valid-from) come from here, so moving a field means changing
    // those too.
    return kaldor::catw::RecordBuilder(37)
        .putText(0, 4, figure)
        .putText(4, 4, sheet)
        .putText(8, 7, imageKey)
        .putText(15, 6, from)
        .putText(21, 6, to)
        .putText(27, 6, model)
        .put(33, key)
        .bytes();
}

// A file that cannot be opened gives an empty array, so the callers assert the size before they
// index into the bytes.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the search against a small exploded-view table with known records instead of the
// catalogue's own. Figures outside 9001 and 9002 have no records in it, though their titles can
// still be looked up.
class FigureSearchTest : public SharedDemoTest<DemoInstall::Area::EU> {
protected:
    void SetUp() override
    {
        SharedDemoTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // code below would go on with a half-built installation.
        if (HasFatalFailure())
            return;
        // The catalogue's exploded-view file replaced by records of the tests.
        QString master;
        file_settings_getmstfilename(&master, QStringLiteral("F033"), kCatalogue, QStringLiteral("A1"));
        ASSERT_FALSE(master.isEmpty());
        master = kaldor::resolvePath(master);
        QString stem = master;
        // The index files are named after the data file with another ending. The replacement is
        // case-sensitive, so a name ending in lower-case .dat would leave stem equal to master.
        stem.replace(QStringLiteral(".DAT"), QStringLiteral(".IA"));
        const QList<QByteArray> records = {
            // 9001: one picture in two records, the first out of date.
            view("9001", "0001", "9001A01", "202001", "202012", "MG0001"),
            view("9001", "0001", "9001A01", "202101", "999999", "MG0001"),
            view("9001", "0002", "9001A02", "202101", "999999", "MG0001"),
            // 9002: a picture in two records of which none applies, then one
            // for another model.
            view("9002", "0001", "9002A01", "203001", "999999", "MG0001"),
            view("9002", "0001", "9002A01", "203101", "999999", "MG0001"),
            view("9002", "0003", "9002A03", "202101", "999999", "XX0001"),
        };
        kaldor::catw::Layout layout;
        // Must equal the length that view() builds. The key is the figure number alone, so the
        // records of one figure share a key and are told apart by their order in the table.
        layout.recordLength = 37;
        layout.keyLength = 4;
        QString error;
        ASSERT_TRUE(kaldor::catw::writeTable(kaldor::catw::Form::Dbl, master, stem, records, layout, {}, &error))
            << qPrintable(error);
        // Comes after the write and before the first read by the search, so that no handle opened
        // on the former table stays in use.
        Cd_AllCloseHandle();
        // Gives the vehicle date 202205, against which the periods above are judged: 202001-202012
        // is over, 202101-999999 applies and 203001 has not begun.
        search.setProdYear(QStringLiteral("2022"));
        search.setProdMonth(QStringLiteral("05"));
    }

    // The framework builds a new fixture object for each test, so models set in one test do not
    // reach the next.
    Search search;
};

} // namespace

// recordState() answers "3" for a record that applies and "1" for one that does not. It works on
// the 37 record bytes alone, so no table or work file is needed here.
TEST(FigureSearchRules, Applicability)
{
    struct Case {
        const char* year;
        const char* month;
        const char* from;
        const char* to;
        const char* model;
        bool withModels;
        const char* expected;
    };
    // With a month the comparison is on year and month: 202205 lies before 202206, hence "1". With
    // the year alone, 202212 and 202201 both count as 2022 and the record applies. A blank
    // valid-to leaves the period open.
    const Case cases[] = {
        // Month known: both ends of the period count.
        {"2022", "05", "202101", "999999", "MG0001", false, "3"},
        {"2022", "05", "202206", "999999", "MG0001", false, "1"},
        {"2022", "05", "202205", "202205", "MG0001", false, "3"},
        {"2022", "05", "202101", "202204", "MG0001", false, "1"},
        {"2022", "05", "202206", "202212", "MG0001", false, "1"},   // before valid-from, valid-to set
        {"2022", "05", "202101", "      ", "MG0001", false, "3"},
        // Year only: the years as text.
        {"2022", "", "202212", "999999", "MG0001", false, "3"},
        {"2022", "", "202301", "999999", "MG0001", false, "1"},
        {"2022", "", "201801", "202112", "MG0001", false, "1"},
        {"2022", "", "201801", "202201", "MG0001", false, "3"},
        // No vehicle date, or no valid-from: no date check.
        {"", "", "209901", "209912", "MG0001", false, "3"},
        {"2022", "05", "      ", "200001", "MG0001", false, "3"},
        // Model codes: found in one of the lists, or not.
        {"2022", "05", "202101", "999999", "MG0002", true, "3"},
        {"2022", "05", "202101", "999999", "MH0009", true, "3"},
        {"2022", "05", "202101", "999999", "MG0003", true, "1"},
        {"2022", "05", "202206", "999999", "MG0002", true, "1"},
    };
    for (const Case& c : cases) {
        Search s;
        s.setProdYear(QString::fromLatin1(c.year));
        s.setProdMonth(QString::fromLatin1(c.month));
        // Without a model list the model field is not checked. With one, MG0002 and MH0009 pass
        // through different lists, MG0003 is in neither, and a matching model does not rescue a
        // record that is out of date.
        if (c.withModels) {
            s.setModelList({QStringLiteral("KE3")});
            s.setModelCodes({{"MG0001", "MG0002", "MG0004", "MG0005"}, {"MH0009"}});
        }
        EXPECT_EQ(s.recordState(view("1201", "0001", "1201A01", c.from, c.to, c.model)), QString::fromLatin1(c.expected))
            << c.year << "/" << c.month << " " << c.from << "-" << c.to << " " << c.model;
    }
    // A vehicle with models but no model codes at all: nothing applies.
    Search none;
    none.setModelList({QStringLiteral("KE3")});
    EXPECT_EQ(none.recordState(view("1201", "0001", "1201A01", "202101", "999999", "MG0001")), QString("1"));
}

TEST(FigureSearchRules, ElementTexts)
{
    // Dashes follow the fifth and tenth characters, and only when more text comes after them: six
    // characters give 12345-6, while five stay without a dash.
    EXPECT_EQ(CFigureSearch::dashedPartNumber("ABCDEFGHIJK"), QString("ABCDE-FGHIJ-K"));
    EXPECT_EQ(CFigureSearch::dashedPartNumber("123456789012"), QString("12345-67890-12"));
    EXPECT_EQ(CFigureSearch::dashedPartNumber("123456"), QString("12345-6"));
    EXPECT_EQ(CFigureSearch::dashedPartNumber("12345"), QString("12345"));
    EXPECT_EQ(CFigureSearch::figureReferenceText("ABCD", "X"), QString("AB-CD\nX"));
    // An empty second part adds no line break, so the text is the dashed figure number alone.
    EXPECT_EQ(CFigureSearch::figureReferenceText("1302", ""), QString("13-02"));

    // Tokens become parts of file names, so path separators, dots, colons and outer blanks are
    // refused, as is an empty token. A blank inside is allowed.
    EXPECT_TRUE(CFigureSearch::isPlainToken("5501E1"));
    EXPECT_TRUE(CFigureSearch::isPlainToken("0 1"));
    for (const char* bad : {"", "../x", "a/b", "a\\b", " 01", "01 ", "C:x", "a.b"})
        EXPECT_FALSE(CFigureSearch::isPlainToken(QString::fromLatin1(bad))) << bad;
}

TEST_F(FigureSearchTest, WorkFileKeepsTheApplicableRecordOfAPicture)
{
    ASSERT_TRUE(search.hasFigure("F033"));
    // 1 means the file was made and -1 that it was not. The call also leaves its results in the
    // search, where stateTexts() and firstImageKey() pick them up.
    ASSERT_EQ(search.makeFigureWorkFile("9001"), 1);
    const QString path = search.figureWorkFile("9001");
    EXPECT_TRUE(path.endsWith("/5501E1_9001.fwk")) << qPrintable(path);
    const QByteArray bytes = readAll(path);
    // Three table records show two pictures, so two are written, each with its 37 bytes and a
    // state character at offset 37.
    ASSERT_EQ(bytes.size(), 2 * 38);
    // Offset 15 is valid-from: the record ending 202012 was passed over for the later one of the
    // same picture.
    EXPECT_EQ(bytes.mid(15, 6), QByteArray("202101"));
    EXPECT_EQ(bytes.at(37), '3');
    // The second record starts at 38 and its image key lies 8 bytes further on.
    EXPECT_EQ(bytes.mid(38 + 8, 7), QByteArray("9001A02"));
    EXPECT_EQ(search.stateTexts(), QStringList({"3", "3"}));
    EXPECT_EQ(search.firstImageKey(), QString("9001A01"));

    // Made anew each time, never appended to an old file.
    ASSERT_EQ(search.makeFigureWorkFile("9001"), 1);
    EXPECT_EQ(readAll(path).size(), 2 * 38);

    // None applies: the first record of the picture; another model code.
    search.setModelList({QStringLiteral("KE3")});
    ASSERT_EQ(search.makeFigureWorkFile("9002"), 1);
    const QByteArray other = readAll(search.figureWorkFile("9002"));
    ASSERT_EQ(other.size(), 2 * 38);
    // Both records of 9002A01 lie in the future; 203001 rather than 203101 shows that the first
    // one stands in.
    EXPECT_EQ(other.mid(15, 6), QByteArray("203001"));
    EXPECT_EQ(search.stateTexts(), QStringList({"1", "1"}));
}

TEST_F(FigureSearchTest, WorkFilesLieInAFolderOfTheProcess)
{
    ASSERT_EQ(search.makeFigureWorkFile("9001"), 1);
    const QFileInfo file(search.figureWorkFile("9001"));
    const QFileInfo folder(file.absolutePath());
    // The work file lies one level below TEMP, in a folder of its own.
    EXPECT_EQ(folder.absolutePath(), QFileInfo(fx.path("kaldor/TEMP")).absoluteFilePath());
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(folder.absoluteFilePath()).constData(), &st), 0);
    // The mask drops the file type bits; 0700 leaves the folder open to its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Names that are not plain tokens make no file.
    EXPECT_EQ(search.makeFigureWorkFile("../x"), -1);
    Search bad;
    bad.setCatalogueCode("../../5501E1");
    bad.setDatasetKey("A1");
    EXPECT_EQ(bad.makeFigureWorkFile("9001"), -1);
    // A refused code gives an empty path, which a caller must check before opening anything.
    EXPECT_TRUE(bad.figureWorkFile("9001").isEmpty());
    EXPECT_TRUE(search.pictureWorkFile("9001", "0/1", ".bmp").isEmpty());
}

TEST_F(FigureSearchTest, FigureWithoutRecordsGetsTheBlankRecord)
{
    ASSERT_EQ(search.makeFigureWorkFile("9009"), 1);
    const QByteArray bytes = readAll(search.figureWorkFile("9009"));
    // The figure number, 33 blanks and state "1" make 38 bytes, so readers find the usual record
    // length even for a figure with no records.
    EXPECT_EQ(bytes, QByteArray("9009") + QByteArray(33, ' ') + "1");
    EXPECT_TRUE(search.firstImageKey().isEmpty());
}

TEST_F(FigureSearchTest, WorkFilesOfTheFigureListAndItsEntries)
{
    ASSERT_EQ(search.makeFigureWorkFile("9001"), 1);
    QStringList keys;
    // 9001 already has its file, while those of 9002 and 9009 are made here. The keys come back in
    // the order of the figures, with "0000000" for one that has no picture.
    search.writeWorkFile({"9001", "9002", "9009"}, &keys);
    EXPECT_EQ(keys, QStringList({"9001A01", "9002A01", "0000000"}));
    // Not yet evaluated: one record per picture, state "0".
    const QByteArray other = readAll(search.figureWorkFile("9002"));
    ASSERT_EQ(other.size(), 2 * 38);
    EXPECT_EQ(other.at(37), '0');
    EXPECT_EQ(other.mid(38 + 8, 7), QByteArray("9002A03"));
    // An existing work file is read, not written again.
    keys.clear();
    search.writeWorkFile({"9001", "9002"}, &keys);
    EXPECT_EQ(keys, QStringList({"9001A01", "9002A01"}));
    EXPECT_EQ(readAll(search.figureWorkFile("9002")).size(), 2 * 38);

    QStringList figures{"9001", "1201"};
    QList<StringQuad> entries;
    // The test table holds no records for 1201, so this makes the blank record; the entry still
    // gets its dashed number and title.
    search.makeFigureWorkFile("1201");
    search.readWorkFile(&figures, &entries, false);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(0).first, QString("9001A01"));
    EXPECT_EQ(entries.at(0).second, QString("90-01"));
    EXPECT_EQ(entries.at(1).second, QString("12-01"));
    EXPECT_EQ(entries.at(1).third, QString("FRONT BRAKE"));

    // With the last argument true, an item is a figure number followed by an image key: 1302 and
    // 1302A01.
    QStringList keyed{"13021302A01"};
    entries.clear();
    search.readWorkFile(&keyed, &entries, true);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.at(0).first, QString("1302A01"));
    EXPECT_EQ(entries.at(0).third, QString("REAR AXLE HUB"));

    QStringList imageKeys{"K1", "K2"}, names{"N1", "N2"}, noNames;
    entries.clear();
    // The three lists are matched by position. Where no names are given, as in the second call,
    // the title of the figure at that position is used instead.
    search.collectParts(&figures, &imageKeys, &names, &entries, false);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(1).first, QString("K2"));
    EXPECT_EQ(entries.at(1).third, QString("N2"));
    entries.clear();
    search.collectParts(&figures, &imageKeys, &noNames, &entries, false);
    EXPECT_EQ(entries.at(1).third, QString("FRONT BRAKE"));
}

TEST_F(FigureSearchTest, NoWorkFileWithoutExplodedViewData)
{
    Search other;
    // Only the dataset differs from the other tests, so the failure comes from the absent
    // exploded-view table and not from a refused name.
    other.setDatasetKey("Z9");
    EXPECT_FALSE(other.hasFigure("F033"));
    EXPECT_EQ(other.makeFigureWorkFile("9001"), -1);
    EXPECT_FALSE(QFileInfo::exists(other.figureWorkFile("9001")));
}
