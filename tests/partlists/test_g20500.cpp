// The saved-data recall G20500 opened from the business menu (F7): the list
// of saved look-ups, deletion with the files, recall into the common data.
#include "PartListsFixture.h"

#include "G20500Ctrl.h"

#include "G501310Record.h"
#include "SavedFiles.h"
#include "SpecialTableHandler.h"
#include "Table2.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

namespace {

// Exercises the recall screen against real files: each test writes look-ups with saveLookup, opens
// the screen with openRecall, marks rows with clickRow and presses F9 to delete or F10 to recall.
// A look-up consists of a .swk file for the vehicle, a .hwk file for the part numbers and a line
// in SAVEINF.WRK, and the tests check that these stay in step. Recalled values are read from the
// lists in CommonData. Look-ups must be saved before the screen is opened to be listed, and some
// tests change files afterwards to see how the screen copes.
class G20500Test : public PartListsFixture {
protected:
    QString save(const QString& relative) const { return fx.path(QStringLiteral("kaldor/SAVE/") + relative); }

    // A look-up saved as the result list saves it: the vehicle file, the
    // part-number file and its line in SAVEINF.WRK.
    void saveLookup(const QString& id, const QString& serial, const QString& catalogue, const QString& memo,
                    const QString& exportNumber = QString())
    {
        QDir().mkpath(save(QString()));
        CG501310 record;
        record.setHeader1(QStringLiteral("2"));
        record.setHeader3(id);
        record.setHeader4(serial);
        record.setHeader5(exportNumber);
        // Id and serial are already set when the paths are made, because they form the file name:
        // id 20240601101010 and serial 01 give 20240601101010_01.
        record.setDefaultSaveDir();
        record.makeVehicleFilePath();
        record.makePartsFilePath();
        SavedVehicleInfo& v = record.vehicle();
        v.VIN = QStringLiteral("JKD0000000A000001");
        v.FrameNoK = QStringLiteral("ABC12");
        v.FrameNo = QStringLiteral("100001");
        v.CatalogCD = catalogue;
        // The car name is padded to 20 characters and the period follows after a space. Here the
        // name has 10 half-width characters, so 10 blanks are added before " 201301-999999".
        v.CarName = QStringLiteral("ｱﾙﾃｨｽ ｾﾀﾞﾝ").leftJustified(20) + QStringLiteral(" 201301-999999");
        v.Model = QStringLiteral("ABC12-DEF");
        v.Color = QStringLiteral("1F7");
        v.Trim = QStringLiteral("FA20");
        v.Memo = memo;
        v.From = QStringLiteral("201301");
        v.To = QStringLiteral("999999");
        v.Year = QStringLiteral("2015");
        v.Month = QStringLiteral("04");
        v.TokuKbn = QStringLiteral("1");
        // Two values here and five in the next call give seven feature codes in a row, which the
        // recall test later finds at positions 0 to 6.
        record.setCharacteristics10({QStringLiteral("A1"), QStringLiteral("B2")});
        record.setCharacteristics5({QStringLiteral("c1"), QStringLiteral("c2"), QStringLiteral("c3"),
                                    QStringLiteral("c4"), QStringLiteral("c5")});
        record.setCarCodes({QStringLiteral("CAR1")});
        record.setModelNumbers({QStringLiteral("M01"), QStringLiteral("M02")});
        record.saveSyaryo();
        record.save(true);
        record.saveKanri();
        // An exported look-up also has a .NYU and a .HIN file in HOZON, named by its export
        // number. Empty ones are enough, because the tests look only at whether they exist.
        if (!exportNumber.isEmpty())
            for (const char* ext : {".NYU", ".HIN"}) {
                QDir().mkpath(fx.path(QStringLiteral("kaldor/HOZON")));
                QFile f(fx.path(QStringLiteral("kaldor/HOZON/") + exportNumber + QLatin1String(ext)));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            }
    }

    QStringList listedIds() const
    {
        QStringList ids;
        // A line of SAVEINF.WRK starts with the 14-character id and the 2-character serial; joined
        // with an underscore they match the base name of the look-up's files.
        for (const QByteArray& line : savedfiles::readKanri(save(QStringLiteral("SAVEINF.WRK"))))
            ids << QString::fromLatin1(line.left(14)) + QLatin1Char('_') + QString::fromLatin1(line.mid(14, 2));
        return ids;
    }

    // Does not check which screen is shown, because without saved data the program stays on the
    // menu, and one test relies on that.
    void openRecall()
    {
        startMenu();
        fkey("G10100", 7);
    }

    Table2* table() const { return widget<Table2>("G20500", "table1"); }

    void clickRow(int row)
    {
        Table2* t = table();
        ASSERT_NE(t, nullptr);
        // Clicks the middle of the cell in column 1, in viewport coordinates as visualItemRect
        // gives them. The selection is then waited for, since a key pressed too early would act on
        // the old one.
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, t->visualItemRect(t->item(row, 1)).center());
        QTRY_VERIFY_WITH_TIMEOUT(t->sptHandler()->isSelected(row), 3000);
    }
};

TEST_F(G20500Test, WithoutSavedDataItReturnsAtOnceAndTheMenuSaysSo)
{
    openRecall();
    EXPECT_EQ(current(), QStringLiteral("G10100"));
    EXPECT_FALSE(CommonData::instance()->savedDataAvailable);
    EXPECT_EQ(message("G10100"), messageOf("ME101003"));
}

TEST_F(G20500Test, ListShowsTheRecordsInFileOrder)
{
    // The blanks around the memo are there to be trimmed: column 7 must show "first memo" without
    // them.
    saveLookup(QStringLiteral("20240601101010"), QStringLiteral("01"), QStringLiteral("1201A1"),
               QStringLiteral("  first memo  "), QStringLiteral("00012"));
    saveLookup(QStringLiteral("20240602101010"), QStringLiteral("07"), QStringLiteral("1201A1"), QString());
    openRecall();
    ASSERT_EQ(current(), QStringLiteral("G20500"));
    EXPECT_TRUE(CommonData::instance()->savedDataAvailable);
    Table2* t = table();
    ASSERT_EQ(t->numRows(), 2);
    EXPECT_EQ(t->numCols(), 9);
    // Column 0 is the running row number and column 2 the serial of the record. Both read 01 in
    // this row, but the second record has row number 02 and serial 07.
    EXPECT_EQ(t->text(0, 0), QStringLiteral("01"));
    EXPECT_EQ(t->text(0, 1), QStringLiteral("20240601101010"));
    EXPECT_EQ(t->text(0, 2), QStringLiteral("01"));
    EXPECT_EQ(t->text(0, 3), QStringLiteral("00012"));
    EXPECT_EQ(t->text(0, 4), QStringLiteral("1201A1"));
    // Frame model and frame number are each padded to seven characters and joined by a hyphen, so
    // ABC12 gains two blanks and 100001 gains one.
    EXPECT_EQ(t->text(0, 6), QStringLiteral("ABC12  -100001 "));
    EXPECT_EQ(t->text(0, 7), QStringLiteral("first memo"));
    EXPECT_EQ(t->text(1, 7), QString());
    // This column shows the fixed date of the test, not the first of June contained in the
    // record's id.
    EXPECT_EQ(t->text(0, 8), QStringLiteral("2024/06/15"));
    EXPECT_EQ(t->text(1, 0), QStringLiteral("02"));
}

// F9 re-reads SAVEINF.WRK: a look-up saved after the list was shown (from
// another window) survives, only the chosen records and their own files go,
// and files that no record names are left alone.
TEST_F(G20500Test, DeleteRemovesOnlyTheChosenRecordsAndKeepsLaterSaves)
{
    // Makes ids for the first to the fifth of June 2024; only the first has an export number, and
    // with it files in HOZON.
    for (int i = 1; i <= 5; ++i)
        saveLookup(QStringLiteral("2024060") + QString::number(i) + QStringLiteral("101010"), QStringLiteral("01"), QStringLiteral("1201A1"),
                   QString(), i == 1 ? QStringLiteral("00001") : QString());
    // This file has the name pattern of a look-up but no line in SAVEINF.WRK, so a deletion that
    // cleared out unlisted files would take it too.
    QFile stray(save(QStringLiteral("19990101000000_01.swk")));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();
    openRecall();
    ASSERT_EQ(table()->numRows(), 5);
    // Saved behind the screen's back: the table still has five rows while SAVEINF.WRK now has six
    // lines. Writing the file back from the table would lose this one.
    saveLookup(QStringLiteral("20240609101010"), QStringLiteral("01"), QStringLiteral("1201A1"), QString());

    // Rows 0 and 2 are the look-ups of 1 and 3 June, with an unselected row between them, so
    // removing by a range or by shifting row numbers would show.
    clickRow(0);
    clickRow(2);
    fkey("G20500", 9);
    EXPECT_TRUE(boxes.contains(QStringLiteral("MB205001")));
    EXPECT_EQ(listedIds(), (QStringList{QStringLiteral("20240602101010_01"), QStringLiteral("20240604101010_01"),
                                        QStringLiteral("20240605101010_01"), QStringLiteral("20240609101010_01")}));
    for (const char* gone : {"20240601101010_01.swk", "20240601101010_01.hwk", "20240603101010_01.swk",
                             "20240603101010_01.hwk"})
        EXPECT_FALSE(QFileInfo::exists(save(QLatin1String(gone)))) << gone;
    for (const char* kept : {"20240602101010_01.swk", "20240609101010_01.swk", "20240609101010_01.hwk",
                             "19990101000000_01.swk"})
        EXPECT_TRUE(QFileInfo::exists(save(QLatin1String(kept)))) << kept;
    // The export files go together with the record that carries their number.
    EXPECT_FALSE(QFileInfo::exists(fx.path(QStringLiteral("kaldor/HOZON/00001.NYU"))));
    EXPECT_FALSE(QFileInfo::exists(fx.path(QStringLiteral("kaldor/HOZON/00001.HIN"))));
    // Six records less the two deleted: the table has been filled again and now includes the late
    // one.
    EXPECT_EQ(table()->numRows(), 4);
}

TEST_F(G20500Test, DeleteAnsweredNoOrWithoutSelectionKeepsEverything)
{
    saveLookup(QStringLiteral("20240601101010"), QStringLiteral("01"), QStringLiteral("1201A1"), QString());
    openRecall();
    // Nothing is selected yet, so F9 ends with a message and there is nothing to confirm.
    fkey("G20500", 9);
    EXPECT_EQ(message("G20500"), messageOf("ME205001"));
    // The message-box handler reads this member at the moment of the question, so setting it here
    // is in time for the next F9.
    answer = kaldor::Dialogs::Answer::No;
    clickRow(0);
    fkey("G20500", 9);
    EXPECT_EQ(listedIds().size(), 1);
    EXPECT_TRUE(QFileInfo::exists(save(QStringLiteral("20240601101010_01.swk"))));
}

TEST_F(G20500Test, DeletingTheLastRecordGoesToTheBusinessMenu)
{
    saveLookup(QStringLiteral("20240601101010"), QStringLiteral("01"), QStringLiteral("1201A1"), QString());
    openRecall();
    clickRow(0);
    fkey("G20500", 9);
    // The record's line has gone from SAVEINF.WRK, and with no row left to show, the screen gives
    // way to the menu.
    EXPECT_TRUE(listedIds().isEmpty());
    EXPECT_EQ(current(), QStringLiteral("G10100"));
}

// A look-up saved by the result list comes back whole into the common data;
// the result list is not built yet, so the screen says so and stays.
TEST_F(G20500Test, RecallFillsTheCommonDataOfASavedLookUp)
{
    // The serial is 07 rather than 01 to show below that it comes back as the number 7, without
    // its leading zero.
    saveLookup(QStringLiteral("20240601101010"), QStringLiteral("07"), QStringLiteral("1201A1"),
               QStringLiteral("memo"));
    openRecall();
    clickRow(0);
    fkey("G20500", 10);
    const CommonData* d = CommonData::instance();
    EXPECT_TRUE(d->savedDataRecalled);
    EXPECT_EQ(d->frameModelList, QStringList{QStringLiteral("ABC12")});
    EXPECT_EQ(d->frameSerialList, QStringList{QStringLiteral("100001")});
    EXPECT_EQ(d->vinList, QStringList{QStringLiteral("JKD0000000A000001")});
    EXPECT_EQ(d->catalogCDList, QStringList{QStringLiteral("1201A1")});
    EXPECT_EQ(d->cdNoList.size(), 1);
    // The saved text held the padded name and the period together; the recall splits them, so the
    // name returns without its padding and the period fills the two lists checked next.
    EXPECT_EQ(d->carNameList, QStringList{QStringLiteral("ｱﾙﾃｨｽ ｾﾀﾞﾝ")});
    EXPECT_EQ(d->periodFromList, QStringList{QStringLiteral("201301")});
    EXPECT_EQ(d->periodToList, QStringList{QStringLiteral("999999")});
    EXPECT_EQ(d->modelCodeList, QStringList{QStringLiteral("ABC12-DEF")});
    EXPECT_EQ(d->memoList, QStringList{QStringLiteral("memo")});
    // The year 2015 and the month 04 are saved apart and come back joined as 201504.
    EXPECT_EQ(d->productionDateList, QStringList{QStringLiteral("201504")});
    // The list has a fixed length of 23: A1 and B2 fill positions 0 and 1, c1 to c5 fill 2 to 6,
    // and the remaining 16 are empty.
    ASSERT_EQ(d->featureCodeList.size(), 23);
    EXPECT_EQ(d->featureCodeList.at(1), QStringLiteral("B2"));
    EXPECT_EQ(d->featureCodeList.at(6), QStringLiteral("c5"));
    EXPECT_EQ(d->featureCodeList.at(22), QString());
    EXPECT_EQ(d->carCDList, QStringList{QStringLiteral("CAR1")});
    // The model numbers return as separate entries in their saved order, not as one joined text.
    EXPECT_EQ(d->modelNoList, (QStringList{QStringLiteral("M01"), QStringLiteral("M02")}));
    EXPECT_EQ(d->tokuKbnList, QStringList{QStringLiteral("1")});
    EXPECT_EQ(d->savedDataName, QStringLiteral("20240601101010"));
    EXPECT_EQ(d->savedDataNumber, 7);
    EXPECT_EQ(d->savedDataState, 1);
    // The recall opens the result list on the saved page.
    EXPECT_EQ(current(), QStringLiteral("G50100"));
}

TEST_F(G20500Test, RecallNeedsExactlyOneRow)
{
    saveLookup(QStringLiteral("20240601101010"), QStringLiteral("01"), QStringLiteral("1201A1"), QString());
    saveLookup(QStringLiteral("20240602101010"), QStringLiteral("01"), QStringLiteral("1201A1"), QString());
    openRecall();
    // F10 is tried with no row and then with two; each case has its own message, and neither may
    // mark data as recalled.
    fkey("G20500", 10);
    EXPECT_EQ(message("G20500"), messageOf("ME205001"));
    clickRow(0);
    clickRow(1);
    fkey("G20500", 10);
    EXPECT_EQ(message("G20500"), messageOf("ME205002"));
    EXPECT_FALSE(CommonData::instance()->savedDataRecalled);
}

// Stand-alone system (SystemENV=1): a record whose vehicle file has gone is
// not recalled; the list is read again.
TEST_F(G20500Test, RecallOfARecordWhoseFileHasGoneReloadsTheList)
{
    saveLookup(QStringLiteral("20240601101010"), QStringLiteral("01"), QStringLiteral("1201A1"), QString());
    saveLookup(QStringLiteral("20240602101010"), QStringLiteral("01"), QStringLiteral("1201A1"), QString());
    openRecall();
    // The file is removed after the list has been read, so the row is still there to click and the
    // loss is noticed only on recall.
    ASSERT_TRUE(QFile::remove(save(QStringLiteral("20240601101010_01.swk"))));
    // A marker for the current look-up: if the recall emptied the common data before finding the
    // file gone, KEEP would be lost.
    CommonData::instance()->vinList << QStringLiteral("KEEP");
    clickRow(0);
    fkey("G20500", 10);
    EXPECT_EQ(message("G20500"), messageOf("ME205003"));
    EXPECT_FALSE(CommonData::instance()->savedDataRecalled);
    EXPECT_EQ(CommonData::instance()->vinList, QStringList{QStringLiteral("KEEP")});
}

// A catalogue whose data is not set up stops the recall before anything of
// the current look-up is emptied, with a message.
TEST_F(G20500Test, RecallOfACatalogueNotSetUpLeavesTheCommonDataAlone)
{
    // Saving does not check the catalogue code, so a record with 9999Z9 is listed as usual and is
    // stopped only at F10.
    saveLookup(QStringLiteral("20240601101010"), QStringLiteral("01"), QStringLiteral("9999Z9"), QString());
    openRecall();
    CommonData::instance()->vinList << QStringLiteral("KEEP");
    clickRow(0);
    fkey("G20500", 10);
    // The message names the catalogue that is missing, with its code filled in as the first
    // argument.
    EXPECT_EQ(message("G20500"), messageOf("ME205006", QStringLiteral("9999Z9")));
    EXPECT_FALSE(CommonData::instance()->savedDataRecalled);
    EXPECT_EQ(CommonData::instance()->vinList, QStringList{QStringLiteral("KEEP")});
    EXPECT_EQ(current(), QStringLiteral("G20500"));
}

// Saved look-ups as the result list wrote them before a saved vehicle named
// the set of its memo (kept in tests/data/saved_lookups): the overseas memo
// is in the file codec there, with two-byte forms of "±" and "°" (and the
// "?" that "ü" became then). Each is listed and recalled with its memo, and
// deleted with its files.
struct Earlier {
    DemoInstall::Area area;
    const char* folder;
    const char* memo;
};

class G20500Earlier : public PartListsFixture, public ::testing::WithParamInterface<Earlier> {
protected:
    // The area has to be passed on here, because the base class builds its demonstration install
    // in its own constructor, before SetUp runs.
    G20500Earlier() : PartListsFixture(GetParam().area) {}
    QString save(const QString& relative) const { return fx.path(QStringLiteral("kaldor/SAVE/") + relative); }
    Table2* table() const { return widget<Table2>("G20500", "table1"); }
    void chooseRow()
    {
        Table2* t = table();
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->numRows(), 1);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, Qt::NoModifier, t->visualItemRect(t->item(0, 1)).center());
        QTRY_VERIFY_WITH_TIMEOUT(t->sptHandler()->isSelected(0), 3000);
    }
};

TEST_P(G20500Earlier, ListedRecalledWithTheirMemoAndDeleted)
{
    // The expected memo is a plain byte string in the parameter, so it is decoded as UTF-8
    // explicitly before it is compared with text from the screen.
    const QString memo = QString::fromUtf8(GetParam().memo);
    const QDir data(QStringLiteral(KALDOR_TEST_DATA_DIR "/saved_lookups/") + QLatin1String(GetParam().folder));
    QDir().mkpath(save(QString()));
    const QStringList files = data.entryList(QDir::Files);
    ASSERT_EQ(files.size(), 3);
    // The saved files are copied into the temporary install before the menu is started; the
    // deletion at the end therefore works on copies and leaves the test data as it was.
    for (const QString& name : files)
        ASSERT_TRUE(QFile::copy(data.filePath(name), save(name))) << name.toStdString();

    startMenu();
    fkey("G10100", 7);
    ASSERT_EQ(current(), QStringLiteral("G20500"));
    EXPECT_EQ(table()->text(0, 1), QStringLiteral("20240615101112"));
    EXPECT_EQ(table()->text(0, 7), memo);
    chooseRow();
    fkey("G20500", 10);
    ASSERT_EQ(current(), QStringLiteral("G50100"));
    // The memo is checked both in the field of the result list and in CommonData, since one could
    // be right while the other is garbled.
    EXPECT_EQ(widget<QLineEdit>("G50100", "IN007")->text(), memo);
    EXPECT_EQ(CommonData::instance()->memoList, QStringList{memo});

    // The business menu (menu 戻る > 業務メニューへ戻る), F7 again.
    screen("G50100")->getController()->menuEvent(35);
    settle();
    ASSERT_EQ(current(), QStringLiteral("G10100"));
    fkey("G10100", 7);
    ASSERT_EQ(current(), QStringLiteral("G20500"));
    // The recall screen has been opened anew, so the row must be selected again before F9.
    chooseRow();
    fkey("G20500", 9);
    // The deleted record was the only one, so the screen returns to the menu by itself.
    EXPECT_EQ(current(), QStringLiteral("G10100"));
    for (const char* gone : {"20240615101112_01.swk", "20240615101112_01.hwk"})
        EXPECT_FALSE(QFileInfo::exists(save(QLatin1String(gone)))) << gone;
    EXPECT_TRUE(savedfiles::readKanri(save(QStringLiteral("SAVEINF.WRK"))).isEmpty());
}

// Each set of files runs as a test of its own in the matching area. The folder name becomes the
// end of the test name, so it must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(SavedBefore, G20500Earlier,
                         ::testing::Values(Earlier{DemoInstall::Area::JP, "domestic", "田中様 見積り"},
                                           Earlier{DemoInstall::Area::EU, "overseas", "±5° M?ller"}),
                         [](const ::testing::TestParamInfo<Earlier>& info) { return std::string(info.param.folder); });

// Calls the static function directly, so neither an install nor a screen is needed.
TEST(G20500CarName, SplitsTheCarNameFromThePeriodCodes)
{
    struct Case {
        QString value, name, from, to;
    } cases[] = {
        {QStringLiteral("ABC"), QStringLiteral("ABC"), QString(), QString()},
        {QStringLiteral("ｱﾙﾃｨｽ ｾﾀﾞﾝ").leftJustified(20) + QStringLiteral(" 201301-999999"), QStringLiteral("ｱﾙﾃｨｽ ｾﾀﾞﾝ"), QStringLiteral("201301"),
         QStringLiteral("999999")},
        // Ten full-width characters make the 20 bytes.
        {QStringLiteral("アルティスセダン４Ｄ 201301-202012"), QStringLiteral("アルティスセダン４Ｄ"),
         QStringLiteral("201301"), QStringLiteral("202012")},
    };
    // A value without a period comes back whole with both dates empty. Otherwise the name ends at
    // 20 bytes, not 20 characters: 20 half-width or 10 full-width ones, with trailing blanks
    // removed.
    for (const Case& c : cases) {
        QString name, from, to;
        G20500Ctrl::splitCarName(c.value, &name, &from, &to);
        EXPECT_EQ(name, c.name) << c.value.toStdString();
        EXPECT_EQ(from, c.from) << c.value.toStdString();
        EXPECT_EQ(to, c.to) << c.value.toStdString();
    }
}

} // namespace
