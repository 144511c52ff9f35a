// qem_src7 on the demonstration catalogue: picture-index tabs with names,
// figure names (also from the enciphered form), image indexes, exploded
// views, images, positions, notes, block copies, part-name codes, the
// illustration index and the section data; the name files, kept between
// calls, read afresh when they change.
#include "DemoInstall.h"

#include "CatWriter.h"
#include "QemException.h"
#include "QemRecords.h"
#include "qem_src7.h"

#include <QDateTime>

#include <cstdio>
#include <functional>

namespace {

// Reduces the records to their figure numbers, so that a test can compare content and order in one
// step.
QStringList figures(const QList<QEM_EmokujiFigRec>& list)
{
    QStringList out;
    for (const QEM_EmokujiFigRec& e : list)
        out << e.figureNo;
    return out;
}

// GoogleTest builds a new fixture object for each test, so every test gets its own DemoInstall and
// changes to its files do not carry over.
class Src7 : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so a missing catalogue shows as
    // this message and not as a series of failed look-ups.
    void SetUp() override { ASSERT_TRUE(fx.ok) << "demonstration catalogue missing: " KALDOR_DEMO_DIR; }
    DemoInstall fx;
};

} // namespace

TEST_F(Src7, PictureIndexTabsWithNames)
{
    // The search fills four lists, one per tab, whatever the number of kinds passed, so the array
    // must always have four elements.
    QList<QEM_EmokujiFigRec> tabs[4];
    ASSERT_TRUE(QEM_GetEmokujiFigNoMeisyoHanshita({"1", "2", "3", "4"}, "1201A1", "A1", tabs));
    EXPECT_EQ(figures(tabs[0]), QStringList({"0101", "0102", "0301"}));
    EXPECT_EQ(figures(tabs[1]), QStringList({"0201"}));
    EXPECT_EQ(figures(tabs[2]), QStringList({"0401", "0501"}));
    EXPECT_TRUE(tabs[3].isEmpty());
    const QEM_EmokujiFigRec& first = tabs[0].at(0);
    EXPECT_EQ(first.imageKey, QString("0101A01"));
    // The two names come from two separate files, and the second one here is the longer wording.
    EXPECT_EQ(first.figureName, QString::fromUtf8("シリンダブロック"));
    EXPECT_EQ(first.figureName2, QString::fromUtf8("シリンダブロック・ピストン"));
    // A name only in the first file shows twice; one only in the second
    // leaves the first empty.
    EXPECT_EQ(tabs[0].at(1).figureName2, QString::fromUtf8("シリンダヘッド"));
    EXPECT_EQ(tabs[2].at(1).figureName, QString());
    EXPECT_EQ(tabs[2].at(1).figureName2, QString::fromUtf8("リヤゲート"));

    // The fourth list takes every category the first three do not name.
    QList<QEM_EmokujiFigRec> other[4];
    ASSERT_TRUE(QEM_GetEmokujiFigNoMeisyoHanshita({"1", "2", "4", "3"}, "1201A1", "A1", other));
    EXPECT_EQ(figures(other[3]), QStringList({"0401", "0501"}));
    // Fewer than four tab kinds: the missing ones name nothing.
    QList<QEM_EmokujiFigRec> two[4];
    // The third list has no kind here, so the figures of kind "3" end up in the fourth.
    ASSERT_TRUE(QEM_GetEmokujiFigNoMeisyoHanshita({"1", "2"}, "1201A1", "A1", two));
    EXPECT_EQ(figures(two[3]), QStringList({"0401", "0501"}));
    QList<QEM_EmokujiFigRec> none[4];
    ASSERT_TRUE(QEM_GetEmokujiFigNoMeisyoHanshita({}, "1201A1", "A1", none));
    // With no kinds at all the fourth list takes everything: 3, 1 and 2 figures from the tabs
    // above make 6.
    EXPECT_EQ(none[3].size(), 6);

    // Entries out of figure order in the file come out sorted.
    QList<QEM_EmokujiFigRec> beta[4];
    ASSERT_TRUE(QEM_GetEmokujiFigNoMeisyoHanshita({"1", "2", "3", "4"}, "1305B2", "A2", beta));
    EXPECT_EQ(figures(beta[1]), QStringList({"0201", "0601"}));
    QList<QEM_EmokujiFigRec> kind;
    // The search for a single kind gives the same order as the tabs but fills in no names.
    EXPECT_TRUE(QEM_GetEmokujiFigNo("2", "1305B2", "A2", kind));
    EXPECT_EQ(figures(kind), QStringList({"0201", "0601"}));
    EXPECT_EQ(kind.first().figureName, QString());

    // A catalogue without a picture index file.
    QList<QEM_EmokujiFigRec> missing[4];
    try {
        QEM_GetEmokujiFigNoMeisyoHanshita({"A", "B", "C", "D"}, "7777X7", "A1", missing);
        // Reaching this line means the missing file was passed over in silence, perhaps as an
        // empty index.
        FAIL() << "no exception";
    } catch (const QEM_Exception& e) {
        EXPECT_EQ(e.getCode(), 5001);
        EXPECT_EQ(e.getFile(), QString(".\\srch701"));
    }
}

TEST_F(Src7, FigureNames)
{
    QString name;
    EXPECT_TRUE(QEM_GetEmokujiFigName("0101", name));
    EXPECT_EQ(name, QString::fromUtf8("シリンダブロック"));
    // An unknown figure also returns true. The name is emptied, so the one from the call before
    // cannot be mistaken for it.
    EXPECT_TRUE(QEM_GetEmokujiFigName("0999", name));
    EXPECT_EQ(name, QString());
    QEM_FigName("0201", name);
    EXPECT_EQ(name.trimmed(), QString::fromUtf8("フロントブレーキ"));
    // This function returns the whole 120-byte field with its padding, while QEM_GetEmokujiFigName
    // returns the name trimmed. The check counts bytes and not characters, as the text is
    // Japanese.
    EXPECT_EQ(kaldor::byteWidth(name), 120);   // as stored
    QList<QEM_FigNameRec> all;
    // The stale entry must be gone afterwards: this call replaces the list, where
    // QEM_GetEmokujiImageIndex adds to it.
    all.append(QEM_FigNameRec{"stale"});
    EXPECT_TRUE(QEM_GetEmokujiFigNameAll(all));
    ASSERT_EQ(all.size(), 22);   // with the body figures of 1410C1
    // The raw record starts with the four characters of the figure number.
    EXPECT_EQ(all.first().raw.left(4), QByteArray("0101"));
    EXPECT_EQ(errorCode(), 0);
}

TEST(Src7Overseas, EncipheredFigureNamesAndRasterDiagrams)
{
    DemoInstall fx(DemoInstall::Area::EU);
    ASSERT_TRUE(fx.ok);
    // FIGMEI01 is delivered only in its enciphered form.
    ASSERT_FALSE(QFileInfo::exists(fx.path("VEDAZUV3/qemdata/EU/FIGMEI01.DAT")));
    QList<QEM_EmokujiFigRec> tabs[4];
    // With the plain file shown to be absent, the first names checked below can only come from the
    // enciphered one.
    ASSERT_TRUE(QEM_GetEmokujiFigNoMeisyoHanshita({"1", "2", "3", "4"}, "5501E1", "A1", tabs));
    ASSERT_EQ(figures(tabs[1]), QStringList({"1201", "1302"}));
    EXPECT_EQ(tabs[1].at(0).figureName, QString("FRONT BRAKE"));
    EXPECT_EQ(tabs[1].at(0).figureName2, QString("FRONT DISC BRAKE"));
    QString name;
    EXPECT_TRUE(QEM_GetEmokujiFigName("1302", name));
    EXPECT_EQ(name, QString("REAR AXLE HUB"));

    // The raster archive: its name from the illustration index's first
    // record, the position of an image from its position index.
    QString archive;
    // The empty key with true asks for the first record of the index and not for a particular
    // figure.
    QEM_SVGsearch("", archive, "A1", true);
    EXPECT_EQ(archive, QString("IOCA0001"));
    QStringList files;
    ASSERT_TRUE(QEM_GetEmokujiImageIndex("F062", "", "A1", &files) || !files.isEmpty());
    ASSERT_FALSE(files.isEmpty());
    // The folder and the archive name together give the common stem; the two extensions then
    // select the files passed to the position look-up.
    const QString base = files.first() + archive;
    int position = -1, length = -1;
    EXPECT_TRUE(QEM_GetBunkaizuPos("1302A01", base + ".ia0", base + ".ia", &position, &length));
    // Positions count from 1, which is why 1 is added to the 12056 bytes before the image. That
    // leaves 0 free to mean that there is no image.
    EXPECT_EQ(position, 12056 + 1);   // after the record of 12-01
    EXPECT_EQ(length, 8296);
    // An unknown image is not a failure: the result is true, and position and length are set to 0.
    // A caller must test the position before it reads.
    EXPECT_TRUE(QEM_GetBunkaizuPos("9999A99", base + ".ia0", base + ".ia", &position, &length));
    EXPECT_EQ(position, 0);
    EXPECT_EQ(length, 0);
    // A stem that names no archive is answered in the same way, with true and position 0.
    EXPECT_TRUE(QEM_GetBunkaizuPos("1302A01", base + "X.ia0", base + "X.ia", &position, &length));
    EXPECT_EQ(position, 0);

    QList<QEM_BuiImgRec> positions;
    EXPECT_TRUE(QEM_GetBuiImgInfo("5501E1", "1201A01", positions));
    ASSERT_EQ(positions.size(), 1);
    EXPECT_EQ(positions.first().raw.left(7), QByteArray("1201A01"));
}

TEST_F(Src7, ImageIndexNames)
{
    // The entry already in the list stays first, so the two names added make three.
    QStringList files{"kept"};
    EXPECT_TRUE(QEM_GetEmokujiImageIndex("F086", "1201A1", "", &files));
    ASSERT_EQ(files.size(), 3);
    // The .IA0 name comes before the .IA name, and callers depend on that order. The folder has
    // the full catalogue code, the file its first five characters.
    EXPECT_TRUE(files.at(1).endsWith("1201A1/BEM1201A.IA0")) << files.at(1).toStdString();
    EXPECT_TRUE(files.at(2).endsWith("1201A1/BEM1201A.IA"));
    QStringList untouched{"kept"};
    // An unknown kind is refused before anything is added to the list.
    EXPECT_FALSE(QEM_GetEmokujiImageIndex("F999", "1201A1", "", &untouched));
    EXPECT_EQ(errorCode(), QEM_NOT_AVAILABLE);
    EXPECT_EQ(untouched, QStringList({"kept"}));
    // A null list is answered with the same code as an unknown kind.
    EXPECT_FALSE(QEM_GetEmokujiImageIndex("F086", "1201A1", "", nullptr));
    EXPECT_EQ(errorCode(), QEM_NOT_AVAILABLE);
}

TEST_F(Src7, ExplodedViewsImagesAndFigureRecords)
{
    QList<QEM_BunkaizuInfoRec> views;
    ASSERT_TRUE(QEM_GetBunkaizuInfo("1201A1", "A1", "0201", views));
    ASSERT_EQ(views.size(), 1);
    EXPECT_EQ(views.first().raw.size(), 37);
    EXPECT_EQ(views.first().raw.mid(8, 7), QByteArray("0201A01"));
    // The image number is one byte of the record. Without the cast, a value of 128 or more would
    // turn negative where char is signed.
    const int imageNo = static_cast<unsigned char>(views.first().raw.at(33));

    QList<QEM_BunkaizuImgRec> images;
    // The number taken from the exploded-view record leads to the image record, whose text starts
    // at byte 5 and names the same figure, 0201.
    QEM_GetBunkaizuImg(imageNo, "1201A1", "A1", images);
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(kaldor::decode8(images.first().raw.mid(5, 100)).trimmed(), QString::fromUtf8("0201 フロントブレーキ"));
    images.clear();
    // 258 is 1 times 256 plus 2, and the key holds the low byte first. A key cut to one byte would
    // ask for image 2 instead.
    QEM_GetBunkaizuImg(258, "1201A1", "A1", images);   // key 02 01 00 00
    EXPECT_TRUE(images.isEmpty());

    QList<QEM_FigNoInfoRec> info;
    // The key joins the catalogue code 1201A1 and the figure 0301.
    ASSERT_TRUE(QEM_GetFigNoInfo("1201A1", "1201A10301", info, "A1"));
    ASSERT_EQ(info.size(), 1);
    EXPECT_EQ(info.first().raw.mid(18, 4), QByteArray("0301"));

    // A missing exploded-view file is thrown with the file name.
    QList<QEM_BunkaizuInfoRec> none;
    // The list is filled beforehand to show that it is emptied even when the call ends in an
    // exception.
    none.append(QEM_BunkaizuInfoRec{"x"});
    try {
        QEM_GetBunkaizuInfo("7777X7", "A1", "0101", none);
        FAIL() << "no exception";
    } catch (const QEM_Exception& e) {
        EXPECT_EQ(e.getCode(), 5001);
        EXPECT_TRUE(e.getMessage().endsWith("BZI7777X.DAT"));
        EXPECT_TRUE(none.isEmpty());
    }
}

TEST_F(Src7, NotesBlockCopiesAndPartNameCodes)
{
    QString text = QStringLiteral("old");
    QEM_GetChukiEx("N01", text);
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("※1 シリンダブロック")));
    // An unknown note number empties the text, so the note read before does not linger.
    QEM_GetChukiEx("N99", text);
    EXPECT_EQ(text, QString());

    QStringList copies;
    QEM_GetFigHansitalist("A010", "A011", "1201A1", "A1", copies);
    EXPECT_EQ(copies, QStringList({"01010101A01"}));
    copies.clear();
    // "A01" and "0A011" join to A010A011, the same key as "A010" and "A011" above, so the same
    // copy is found.
    QEM_GetFigHansitalist("A01", "0A011", "1201A1", "A1", copies);   // the codes are joined, not padded
    EXPECT_EQ(copies, QStringList({"01010101A01"}));

    EXPECT_TRUE(QEM_HinmeiCode("1201A1", "11041", "A1"));
    EXPECT_FALSE(QEM_HinmeiCode("1201A1", "99999", "A1"));
    EXPECT_FALSE(QEM_HinmeiCode("7777X7", "11041", "A1"));   // no part-name code file
    // A missing part-name code file counts as "code not present" and leaves no error behind.
    EXPECT_EQ(errorCode(), 0);
}

TEST_F(Src7, IllustrationIndex)
{
    QString name;
    // Any figure key with the same five first characters.
    QEM_SVGsearch("0101A99", name, "A1", false);
    // The name keeps the padding of its eight-character field, so a caller must trim it before
    // building a file name.
    EXPECT_EQ(name, QString("FIG0101 "));
    QEM_SVGsearch("0301Azz", name, "A1", false);
    EXPECT_EQ(name, QString("FIG0301 "));
    // A figure without an illustration empties the name left by the call before.
    QEM_SVGsearch("0102A01", name, "A1", false);
    EXPECT_EQ(name, QString());
    QEM_SVGsearch("", name, "A1", true);
    EXPECT_EQ(name, QString("FIG0101 "));
    // The named vector illustration lies in the illustration folder.
    QStringList folder;
    QEM_GetEmokujiImageIndex("F062", "", "A1", &folder);
    ASSERT_FALSE(folder.isEmpty());
    // The file name is written without the blank that ends the name in the index.
    EXPECT_TRUE(QFileInfo::exists(kaldor::resolvePath(folder.first() + "FIG0101.bvg")))
        << folder.first().toStdString();
}

TEST_F(Src7, SectionData)
{
    QList<QEM_BlockNoRec> blocks;
    EXPECT_TRUE(QEM_GetBlockNo("1201A1", blocks));
    // In the order of the section search's tabs.
    ASSERT_EQ(blocks.size(), 3);
    // D040 comes before A010, so the list must not be sorted by code.
    EXPECT_EQ(blocks.first().raw, QByteArray("D040D040S01"));
    EXPECT_EQ(blocks.at(1).raw, QByteArray("A010A010S01"));

    QString name = QStringLiteral("kept");
    EXPECT_TRUE(QEM_DaibunruiName("", "B020", name));
    EXPECT_EQ(name.trimmed(), QString::fromUtf8("足まわり・ブレーキ"));
    name = QStringLiteral("kept");
    // The result is true for an unknown section too, but here the name keeps its old value. A
    // caller that needs to tell the two apart must clear the name first.
    EXPECT_TRUE(QEM_DaibunruiName("", "Z999", name));
    EXPECT_EQ(name, QString("kept"));

    QList<QEM_BuiBunruiRec> middles;
    EXPECT_TRUE(QEM_Buityubunrui("1201A1", "", "A1", middles));
    ASSERT_EQ(middles.size(), 8);
    // The exhaust pipe under the engine's block.
    EXPECT_EQ(middles.at(2).parentCode, QString("A010"));
    EXPECT_EQ(middles.at(2).middleCode, QString("C031"));
    EXPECT_EQ(middles.at(2).imageKey, QString("C031S01"));

    QString code;
    QEM_GetChuChuBunCode("A011", "0001", "1201A1", "A1", code);
    EXPECT_EQ(code, QString("A111"));
    // An unknown number empties the code, unlike the section name above, which is left alone.
    QEM_GetChuChuBunCode("A011", "0009", "1201A1", "A1", code);
    EXPECT_EQ(code, QString());
}

TEST_F(Src7, LocalPartFiguresWithoutTheLocalFile)
{
    QList<QEM_FigNoListRec> list;
    // An empty key is refused with code 0, so here false alone does not point to missing data. The
    // call below differs only in the code it leaves.
    EXPECT_FALSE(QEM_GetFigNoList("", 0, list));
    EXPECT_EQ(errorCode(), 0);
    // No local-parts file: no data, not an error.
    EXPECT_FALSE(QEM_GetFigNoList("GRP001", 0, list));
    EXPECT_EQ(errorCode(), QEM_NOT_AVAILABLE);
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(Src7, LocalPartFigures)
{
    // A local-parts file of our own on the local drive.
    namespace cw = kaldor::catw;
    QList<QByteArray> records;
    // The figure 0001 is written twice on purpose of the two modes tested below: one joins the
    // repeated records, the other returns both. Each record has the group at byte 0, the figure at
    // byte 6 and a text from byte 10.
    for (const char* figure : {"0001", "0001", "0002"})
        records << cw::RecordBuilder(132).putText(0, 6, "GRP001").putText(6, 4, figure)
                       .putText(10, 30, QByteArray("TEXT ") + figure).bytes();
    // Another group uses the same figure number, so a search that ignored the group would return
    // too many rows.
    records << cw::RecordBuilder(132).putText(0, 6, "GRP002").putText(6, 4, "0001").bytes();
    cw::Layout layout;
    layout.recordLength = 132;
    // The key is the six characters of the group and the four of the figure.
    layout.keyLength = 10;
    QDir().mkpath(fx.path("local"));
    ASSERT_TRUE(cw::writeTable(cw::Form::Dbl, fx.path("local/LOCALP3.D"), fx.path("local/LOCALP3.IA"), records, layout));
    QFile ini(fx.dovo() + "/DOZIRO.INI");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    // The folder of the test instead of the demonstration's own (kept under another key).
    const QByteArray content = ini.readAll().replace("LocalFileDrv=", "LocalFileDrv=C:/local\r\nDemoLocalFileDrv=");
    // The file is closed before the changed settings are written.
    ini.close();
    fx.ini(content);

    QList<QEM_FigNoListRec> list;
    // Mode 0 searches by the group alone. Its three records give two rows, because the second 0001
    // is left out.
    ASSERT_TRUE(QEM_GetFigNoList("GRP001", 0, list));   // one record per figure
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).figureNo, QString("0001"));
    EXPECT_EQ(list.at(0).text3.trimmed(), QString("TEXT 0001"));
    EXPECT_EQ(list.at(1).figureNo, QString("0002"));
    list.clear();
    // Mode 1 takes the group and figure as one ten-character key and returns both records of 0001.
    ASSERT_TRUE(QEM_GetFigNoList("GRP0010001", 1, list));   // every record of the key
    EXPECT_EQ(list.size(), 2);
}

namespace {

// The picture-index entry of a figure on any tab, or an empty one.
QEM_EmokujiFigRec pictureEntry(const QString& figure)
{
    QList<QEM_EmokujiFigRec> tabs[4];
    // EXPECT is used because the ASSERT macros cannot stand in a function that returns a value.
    EXPECT_TRUE(QEM_GetEmokujiFigNoMeisyoHanshita({"1", "2", "3", "4"}, "1201A1", "A1", tabs));
    for (const QList<QEM_EmokujiFigRec>& tab : tabs)
        for (const QEM_EmokujiFigRec& e : tab)
            if (e.figureNo == figure)
                return e;
    // A figure that is not found looks the same as one without names, so callers need the image
    // key to tell them apart.
    return QEM_EmokujiFigRec();
}

// Turns a file kind into the path on the test machine. The path depends on the current
// installation, so a DemoInstall must exist first.
QString nameFile(const char* kind)
{
    QString path;
    file_settings_getmstfilename(&path, kind, QString(), QString());
    return kaldor::resolvePath(path);
}

// A file that cannot be opened reads as empty.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The old content is dropped on opening, and a short write counts as failure. The file is closed
// on return, before a caller sets its time.
bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The time can be set only on an open file. ReadWrite is used because it leaves the content in
// place, where WriteOnly alone would truncate it.
bool setTime(const QString& path, const QDateTime& time)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) && f.setFileTime(time, QFileDevice::FileModificationTime);
}

// The figure must have exactly four characters: with the 120 bytes of the name they make the
// 124-byte record that renamed() steps by.
QByteArray nameRecord(const char* figure, const char* name)
{
    return QByteArray(figure) + qem::fixedText(QString::fromUtf8(name), 120);
}

// The name of a figure's record replaced in place: same size.
QByteArray renamed(QByteArray bytes, const char* figure, const char* name)
{
    // The condition stops before an incomplete record at the end. With 300 bytes, for example,
    // only the records at 0 and 124 are looked at.
    for (int at = 0; at + 124 <= bytes.size(); at += 124)
        if (bytes.mid(at, 4) == figure) {
            // Old and new record are equally long, so the file size and the place of all other
            // records stay the same.
            bytes.replace(at, 124, nameRecord(figure, name));
            break;
        }
    return bytes;
}

} // namespace

// The names are kept between calls; a name file that changed in any way
// is read afresh, one that is gone gives no names.
TEST(Src7NameFiles, AChangedNameFileIsReadAfresh)
{
    // The change gets the paths of both name files and returns whether it worked. The two names
    // are those expected for the figure afterwards, following the rule that a name found only in
    // the first file shows twice.
    struct Case {
        const char* what;
        std::function<bool(const QString& first, const QString& second)> change;
        const char* figure;
        const char* name;
        const char* name2;
    };
    const Case cases[] = {
        {"a name changed in place, same size, later time",
         [](const QString& first, const QString&) {
             const QFileInfo before(first);
             // Five seconds make the new time differ even where file times are coarse. The size
             // does not change, so the time is what gives this case away.
             return writeAll(first, renamed(readAll(first), "0101", "ブロック改"))
                    && setTime(first, before.lastModified().addSecs(5));
         },
         "0101", "ブロック改", "シリンダブロック・ピストン"},
        {"another file renamed over it, same size and time",
         [](const QString& first, const QString&) {
             // The time is taken before anything is written and is then given to the new file.
             // Size and time therefore match the old file, and comparing those two would not
             // reveal the change.
             const QDateTime time = QFileInfo(first).lastModified();
             // The new file lies beside the old one, so the rename stays on one file system. The C
             // function is used because QFile::rename does not replace an existing file.
             const QString other = first + ".new";
             return writeAll(other, renamed(readAll(first), "0102", "ヘッド改"))
                    && setTime(other, time)
                    && ::rename(QFile::encodeName(other).constData(), QFile::encodeName(first).constData()) == 0;
         },
         "0102", "ヘッド改", "ヘッド改"},
        {"a record added for a figure that had only a second name",
         [](const QString& first, const QString&) {
             QFile f(first);
             // Appending lengthens the file by one record of 124 bytes. Figure 0501 had only its
             // second name before and must keep it.
             return f.open(QIODevice::Append) && f.write(nameRecord("0501", "バックドア")) == 124;
         },
         "0501", "バックドア", "リヤゲート"},
        {"the second name file removed",
         [](const QString&, const QString& second) { return QFile::remove(second); },
         "0101", "シリンダブロック", "シリンダブロック"},
        {"the first name file removed",
         [](const QString& first, const QString&) { return QFile::remove(first); },
         "0102", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new installation, so a file changed or removed by one case is whole
        // again for the next.
        DemoInstall fx;
        ASSERT_TRUE(fx.ok);
        // This look-up comes before the change so that the names are already kept in memory.
        // Without it the second look-up would be the first reading and would prove nothing.
        const QEM_EmokujiFigRec before = pictureEntry(c.figure);
        // A figure without any name before the change would make the comparison meaningless, above
        // all in the case that expects empty names.
        ASSERT_FALSE(before.figureName.isEmpty() && before.figureName2.isEmpty());
        ASSERT_TRUE(c.change(nameFile("F007"), nameFile("F017")));
        const QEM_EmokujiFigRec after = pictureEntry(c.figure);
        EXPECT_EQ(after.figureName, QString::fromUtf8(c.name));
        EXPECT_EQ(after.figureName2, QString::fromUtf8(c.name2));
        // With the first name file gone, both names of 0102 are empty, just as in the record
        // returned for a figure not found. The unchanged image key shows that the figure itself
        // was still found.
        EXPECT_EQ(after.imageKey, before.imageKey);
    }
}
