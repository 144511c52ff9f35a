// The recall screen's access to the saved entries: SAVEINF.WRK as given,
// the names of an entry's files, deleting them, reading the vehicle.
#include "RecordsFixture.h"

#include "AppSettings.h"
#include "CG501301.h"
#include "EnvSettings.h"
#include "QemException.h"
#include "SavedFiles.h"

namespace {

// Exercises LCG501301, which reads and rewrites the management file, derives the names of an
// entry's files, deletes those files and loads the entry's vehicle. An entry is identified by
// header3 (a 14-digit id), header4 (a two-digit number) and the saved data number of its export
// files; these are set first, and the paths are then made from them. line() builds management
// lines with the same savedfiles code that validates them. The vehicle file is written by CG501310
// and read back here, so the two classes must agree on its format.
class SavedEntries : public RecordsFixture {
protected:
    static QByteArray line(const char* id, const char* number, const char* exportNo, const QString& memo = "")
    {
        SavedVehicleInfo v;
        v.Memo = memo;
        return savedfiles::makeKanriLine(id, number, exportNo, v, "20240615", "103000");
    }
};

TEST_F(SavedEntries, ManagementFileIsWrittenExactlyAsGiven)
{
    LCG501301 m;
    EXPECT_TRUE(m.loadKanri().isEmpty());   // no folder
    // With no save folder set, loading gives an empty list and saving returns false. A folder that
    // is set but does not exist raises 5023 instead, as the end of this test shows.
    EXPECT_FALSE(m.saveKanri({line("20240615090000", "01", "00001")}));
    m.setDefaultSaveDir();
    EXPECT_EQ(m.saveDir(), QString("../SAVE/"));
    EXPECT_TRUE(m.loadKanri().isEmpty());   // no file yet

    // Kept in the order given, not sorted.
    const QList<QByteArray> lines = {line("20240615120000", "01", "     "), line("20240615090000", "01", "00002")};
    ASSERT_TRUE(m.saveKanri(lines));
    EXPECT_EQ(m.loadKanri(), lines);
    // The lines follow one another directly, with no file header and nothing added between them.
    EXPECT_EQ(read(folder("SAVE") + "SAVEINF.WRK"), lines.at(0) + lines.at(1));

    // An empty list must clear the file; skipping the write would bring deleted entries back at
    // the next load.
    ASSERT_TRUE(m.saveKanri({}));
    EXPECT_EQ(read(folder("SAVE") + "SAVEINF.WRK"), QByteArray());

    LCG501301 elsewhere;
    elsewhere.setSaveDir("../NOFOLDER/");
    try {
        elsewhere.saveKanri(lines);
        FAIL() << "no exception";
    } catch (const QEM_Exception& e) {
        EXPECT_EQ(e.getCode(), 5023);
        EXPECT_EQ(e.getFile(), QString("CG501301"));
        EXPECT_EQ(e.getMessage(), QString("../NOFOLDER/SAVEINF.WRK"));
    }
}

TEST_F(SavedEntries, FileNamesOnlyFromFieldsThatNameAnEntry)
{
    struct Case {
        const char* id;
        const char* number;
        const char* exportNo;
        const char* vehicle;   // "" = no path
        const char* header;
    };
    // The first two rows are accepted, and five blanks count as an export number. The others break
    // one rule each per field: characters that are not digits, 13 digits instead of 14, four
    // instead of five, a slash, a letter in the last place. The double slash appears because a
    // separator is added to a folder that already ends in one.
    const Case cases[] = {
        {"20240615090000", "01", "00012", "../SAVE//20240615090000_01.swk", "../HOZON/00012.NYU"},
        {"20240615090000", "01", "     ", "../SAVE//20240615090000_01.swk", "../HOZON/     .NYU"},
        {"../../../etc/x", "01", "../..", "", ""},
        {"2024061509000", "01", "1234", "", ""},
        {"20240615090000", "1/", "0001/", "", ""},
        {"2024061509000a", " 1", "x", "", ""},
    };
    for (const Case& c : cases) {
        LCG501301 m;
        m.setHeader3(c.id);
        m.setHeader4(c.number);
        m.setSavedDataNumber(c.exportNo);
        m.makeVehicleFilePath();
        m.makePartsFilePath();
        EXPECT_EQ(m.vehicleFilePath(), QString(c.vehicle)) << c.id;
        EXPECT_EQ(m.partsFilePath().isEmpty(), QString(c.vehicle).isEmpty()) << c.id;
        EXPECT_EQ(m.hozonFileName(1), QString(c.header)) << c.exportNo;
    }
    LCG501301 m;
    // Surrounding blanks are stripped before the check, so this names 00012. Argument 1 of
    // hozonFileName() gives ".NYU" and 2 gives ".HIN".
    m.setSavedDataNumber(" 00012 ");
    EXPECT_EQ(m.hozonFileName(2), QString("../HOZON/00012.HIN"));
    // An empty number is stored as five blanks, the form in which a management line says that
    // there is no export.
    m.setSavedDataNumber("");
    EXPECT_EQ(m.savedDataNumber(), QString("     "));

    EXPECT_TRUE(savedfiles::isValidKanriLine(line("20240615090000", "01", "00012")));
    EXPECT_TRUE(savedfiles::isValidKanriLine(line("20240615090000", "01", "")));
    // This id is exactly 14 characters long and "ab/cd" below exactly five, so a check of lengths
    // alone would let both through; the digits have to be checked as well.
    EXPECT_FALSE(savedfiles::isValidKanriLine(line("../../../../..", "01", "")));
    EXPECT_FALSE(savedfiles::isValidKanriLine(line("20240615090000", "01", "ab/cd")));
}

TEST_F(SavedEntries, RemovingAnEntryDeletesItsFilesAndNothingElse)
{
    const QString save = folder("SAVE"), hozon = folder("HOZON");
    // Each file that must survive differs from the entry in one part of its name: another page
    // number in SAVE, another export number in HOZON.
    for (const QString& f : {save + "20240615090000_01.swk", save + "20240615090000_01.hwk",
                             save + "20240615090000_02.swk", hozon + "00012.NYU", hozon + "00012.HIN",
                             hozon + "00013.NYU"})
        write(f, "x");
    LCG501301 m;
    m.setHeader3("20240615090000");
    m.setHeader4("01");
    m.setSavedDataNumber("00012");
    // No make...FilePath() call comes before this one; the id, the number and the export number
    // are enough.
    m.removeEntryFiles();
    EXPECT_EQ(QDir(save).entryList(QDir::Files), QStringList({"20240615090000_02.swk"}));
    EXPECT_EQ(QDir(hozon).entryList(QDir::Files), QStringList({"00013.NYU"}));

    // Blank export number: the export files are left alone.
    LCG501301 blank;
    blank.setHeader3("20240615090000");
    blank.setHeader4("02");
    blank.setSavedDataNumber("     ");
    blank.removeEntryFiles();
    EXPECT_TRUE(QDir(save).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(QDir(hozon).entryList(QDir::Files), QStringList({"00013.NYU"}));
}

TEST_F(SavedEntries, VehicleOfAnEntry)
{
    CG501310 rec;
    // State "2" marks a later page of a look-up, so saveSyaryo() writes under the given id. State
    // "1" would make it look for a free id first, and the reader below depends on this exact one.
    rec.setHeader1("2");
    rec.setHeader3("20240615090000");
    rec.setHeader4("01");
    rec.makeVehicleFilePath();
    rec.setInfVIN("VIN1");
    rec.setInfMemo("file memo");
    rec.setCharacteristics5({"S1"});
    rec.setCarCodes({"C1", "C2"});
    rec.saveSyaryo();

    LCG501301 m;
    m.setHeader3("20240615090000");
    m.setHeader4("01");
    m.makeVehicleFilePath();
    ASSERT_TRUE(m.loadSyaryo());
    EXPECT_EQ(m.vehicle().VIN, QString("VIN1"));
    EXPECT_EQ(m.vehicle().Memo, QString("file memo"));   // no management line
    // The lists come back at a fixed length whatever was stored: two entries here, although none
    // were set, and 21 in characteristics5.
    EXPECT_EQ(m.characteristics10().size(), 2);
    EXPECT_EQ(m.characteristics5().first(), QString("S1"));
    EXPECT_EQ(m.carCodes(), QStringList({"C1", "C2"}));

    // Once a management line with the same id and number exists, its memo replaces the one in the
    // vehicle file. m has a save folder by now although the test did not set one, otherwise
    // nothing would be written.
    m.saveKanri({line("20240615090000", "01", "     ", QString::fromUtf8("一覧のメモ"))});
    LCG501301 again;
    again.setHeader3("20240615090000");
    again.setHeader4("01");
    again.makeVehicleFilePath();
    ASSERT_TRUE(again.loadSyaryo());
    EXPECT_EQ(again.vehicle().Memo, QString::fromUtf8("一覧のメモ"));

    LCG501301 none;
    EXPECT_FALSE(none.loadSyaryo());
    none.setHeader3("20990101000000");
    none.setHeader4("01");
    none.makeVehicleFilePath();
    // A missing file still returns true, with empty values; false means that no path was made. The
    // result therefore does not tell whether the file exists.
    ASSERT_TRUE(none.loadSyaryo());
    EXPECT_EQ(none.characteristics5().size(), 21);
}

TEST_F(SavedEntries, SystemEnvironment)
{
    // An empty value counts as another system, just like "3"; of these three cases "1" alone gives
    // false.
    for (const auto& c : {std::make_pair("1", false), std::make_pair("3", true), std::make_pair("", true)}) {
        write(prog + "/DOZIRO.INI", QByteArray("[ENVSET]\nSystemENV=") + c.first + "\n");
        CEnvSettings settings(prog + "/DOZIRO.INI");
        setAppSettings(&settings);
        // EXPECT, not ASSERT, so that a failure still reaches the reset below.
        EXPECT_EQ(LCG501301::isSystemEnvOther(), c.second) << c.first;
        // The application settings point to a local object that is destroyed at the end of this
        // pass, so the pointer must be cleared before that.
        setAppSettings(nullptr);
    }
}

} // namespace
