// The data-file table on DOZIRO.INI fixtures of a domestic and an overseas
// package with hard-disk, CD and server data sets, a client of a server,
// the satellite (QZ) data set, the frame-number data and the checks of the
// codes that become parts of paths.
#include "InstallFixture.h"

#include "EnvSettings.h"
#include "KeptPaths.h"
#include "QemException.h"
#include "ScreensDefinition.h"

#include <functional>
#include <memory>

namespace {

// Settings of a single station with its data sets on hard disk D:. The expected names elsewhere
// come from these values: LocalFileDrv gives E:/LOCALP1.D, PriceFileDrv gives F:/KAKAKU.D, and
// DataLANG=02 gives the 02 in RYAKUG02.DAT.
const char* const kStandAlone =
    "[ENVSET]\n"
    "SystemENV=1\n"
    "CDAreaVer=1\n"
    "DataLANG=02\n"
    "ScreenLANG=02\n"
    "SystemKBN=1\n"
    "[DataFile]\n"
    "LocalFileDrv=E:\n"
    "PriceFileDrv=F:\n"
    "[DatasetSA01]\n"
    "A1=,D,HD,20240101\n"
    "M1=,D,HD,20240101\n"
    "T1=,D,HD,20240101\n"
    "Y1=,D,HD,20240101\n"
    "[FDatasetSA0]\n"
    "F1=,D,HD,20240101\n";

// Base of the tests here. A test writes DOZIRO.INI and the files it needs first, and calls table()
// only then, because the settings are read from the file in that call.
class FileTable : public ::testing::Test {
protected:
    // Reads ./DOZIRO.INI afresh and puts a table on the result. The table works on the object that
    // env owns, so a second call destroys the settings under a table returned earlier; use the
    // older table no more after that.
    FileSettings table()
    {
        env = std::make_unique<CEnvSettings>(QStringLiteral("./DOZIRO.INI"));
        return FileSettings::on(env.get());
    }
    // Text in extra goes after kStandAlone and may open a section a second time, as
    // "[ENVSET]\nPkgKBN=1\n" does; the tests count on the keys of both parts being read.
    void standAlone(const QString& extra = QString())
    {
        // Drive D must be in the drive table before the files below are written, since file()
        // resolves "D:/..." through it.
        fx.drive('D');
        fx.ini(QString::fromUtf8(kStandAlone) + extra);
        // This file marks the A1 data as present. Without it a lookup in A1 gives an empty name
        // and the box MB0000007, as MissingDataMediumAnswersNothingAndSaysSo shows.
        fx.file(QStringLiteral("D:/kaldor/qemdata/EU/A1/cdinfo.ini"));
        fx.file(QStringLiteral("D:/kaldor/qemdata/NKOV/M1/cdinfo.ini"));
    }

    // Declared before env, so it is destroyed after it: the settings object goes while the working
    // folder and the drive table are still those of the test.
    InstallFixture fx;
    std::unique_ptr<CEnvSettings> env;
};

struct Expect {
    const char* kind;
    const char* catalogue;
    const char* component;
    const char* language;
    const char* master;
    const char* index;
};

// Asks for master and index of each row. The checks don't stop the loop, so one run reports every
// wrong row, and the trace tells which id and catalogue it was.
void expectTable(FileSettings& fs, const std::vector<Expect>& cases)
{
    for (const Expect& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.catalogue);
        EXPECT_EQ(fs.getmstfilename(c.kind, c.catalogue, c.component, QString::fromUtf8(c.language)),
                  QString::fromUtf8(c.master));
        EXPECT_EQ(fs.getIDXfilename(c.kind, c.catalogue, c.component, QString::fromUtf8(c.language)),
                  QString::fromUtf8(c.index));
    }
}

// Nearly none of the files named here exist: the names are put together from the settings alone. A
// catalogue's files carry the first five characters of its code, so ABCDEFG gives the folder
// ABCDEFG but the file KPTABCDE.DAT.
TEST_F(FileTable, StandAloneHardDiskCopy)
{
    standAlone();
    FileSettings fs = table();
    expectTable(fs, {
        {"F031", "ABCDEFG", "", "", "D:/kaldor/qemdata/EU/ABCDEFG/KPTABCDE.DAT", "D:/kaldor/qemdata/EU/ABCDEFG/KPTABCDE.IA"},
        {"F086", "ABCDEFG", "", "", "D:/kaldor/qemdata/EU/ABCDEFG/BEMABCDE.IA0", "D:/kaldor/qemdata/EU/ABCDEFG/BEMABCDE.IA"},
        {"F038", "ABCDEFG", "", "", "D:/kaldor/qemdata/EU/ABCDEFG/TKMABCDE.D02", ""},
        {"F039", "ABCDEFG", "", "03", "D:/kaldor/qemdata/EU/ABCDEFG/KIGABCDE.D03", ""},
        {"F002", "", "", "", "D:/kaldor/qemdata/EU/JOHOKT.DAT", "D:/kaldor/qemdata/EU/JOHOKT.IA"},
        {"NKOV", "", "", "", "D:/kaldor/qemdata/EU/JOHONK.DAT", "D:/kaldor/qemdata/EU/JOHONK.IA"},
        {"F001", "", "", "", "D:/kaldor/qemdata/EU/SHAMEI.DAT", "D:/kaldor/qemdata/EU/SHAMEI.IA"},
        // Not in the local folder: the data-set folder, without a catalogue subfolder.
        {"F012", "ABCDEFG", "", "", "D:/kaldor/qemdata/EU/SIYOPT/ABCDEFG.DAT", "D:/kaldor/qemdata/EU/SIYOPT/ABCDEFG.IA"},
        {"F012", "", "", "", "D:/kaldor/qemdata/EU/SIYOPT.DAT", "D:/kaldor/qemdata/EU/SIYOPT.IA"},
        {"F085", "", "", "", "D:/kaldor/qemdata/EU/BUIMEI02.DAT", "D:/kaldor/qemdata/EU/BUIMEI02.IA"},
        {"F061", "", "", "", "D:/kaldor/qemdata/EU/A1/BUNZKR.DAT", "D:/kaldor/qemdata/EU/A1/BUNZKR.IA"},
        {"F062", "", "", "", "D:/kaldor/qemdata/EU/A1/", ""},
        {"F063", "ABCDEFG", "", "", "D:/kaldor/qemdata/EU/ABCDEFG/A1/", ""},
        {"F301", "", "", "", "D:/kaldor/qemdata/NKOV/M1/", ""},
        {"F014", "", "", "", "../setfil/LNGKBN.DAT", ""},
        {"FL41", "", "", "", "E:/LOCALP1.D", "E:/LOCALP1.IA"},
        {"FL44", "", "", "", "LOCALP", ""},
        {"FL4A", "", "", "", "E:", ""},
        {"FL48", "", "", "", "../groupfil/GHINMEI.D", ""},
        {"FL51", "", "", "", "GCODE.D", ""},
        {"FL91", "", "", "", "F:/KAKAKU.D", "F:/KAKAKU.IA"},
        {"FL92", "", "", "", "F:/PRICE3.D", "F:/PRICE3.IA"},
        {"FL95", "", "", "", "PRICE%03d.CSV", ""},
        {"FL31", "", "", "", "L:/kaldor/qemdata/braxi/BRAXI.DAT", "L:/kaldor/qemdata/braxi/BRAXI.IA"},
        {"F099", "", "", "", "", ""},
        {"", "", "", "", "", ""},
    });
    // Data sets on hard disk must neither show a box nor count as a request for a disc, even for
    // the unknown id F099 and the empty id.
    EXPECT_TRUE(fx.boxes.isEmpty());
    EXPECT_FALSE(fs.cdRequested());
}

// PkgKBN=1 moves the data from D:/kaldor to D:/VEDAZUV3. The test writes a cdinfo.ini of its own
// there, as the one from standAlone() lies under D:/kaldor.
TEST_F(FileTable, OverseasPackageUsesItsOwnFolder)
{
    standAlone(QStringLiteral("[ENVSET]\nPkgKBN=1\n"));
    fx.file(QStringLiteral("D:/VEDAZUV3/qemdata/EU/A1/cdinfo.ini"));
    FileSettings fs = table();
    EXPECT_EQ(fs.getmstfilename("F031", "ABCDEFG", ""), QString("D:/VEDAZUV3/qemdata/EU/ABCDEFG/KPTABCDE.DAT"));
}

TEST_F(FileTable, LocalDataFolderFirstWithTheEncipheredForm)
{
    standAlone();
    FileSettings fs = table();
    // Nothing local yet: the data-set folder.
    EXPECT_EQ(fs.getmstfilename("F006"), QString("D:/kaldor/qemdata/EU/RYAKUG02.DAT"));
    // Only the .acd form exists, yet the answer is the .DAT name: the presence of one form is
    // enough to choose the local folder, and the caller still gets the plain name.
    fx.file(QStringLiteral("../qemdata/EU/RYAKUG02.acd"));
    fx.file(QStringLiteral("../qemdata/EU/RYAKUG02.IA1"));
    EXPECT_EQ(fs.getmstfilename("F006"), QString("../qemdata/EU/RYAKUG02.DAT"));
    EXPECT_EQ(fs.getIDXfilename("F006"), QString("../qemdata/EU/RYAKUG02.IA"));
    // The index counts as present only with its level-1 file.
    fx.file(QStringLiteral("../qemdata/EU/HINMEI02.DAT"));
    // Master and index are decided separately. HINMEI02.DAT is local and is taken from there,
    // while the index stays on D: because no local HINMEI02.IA1 exists.
    EXPECT_EQ(fs.getmstfilename("F008"), QString("../qemdata/EU/HINMEI02.DAT"));
    EXPECT_EQ(fs.getIDXfilename("F008"), QString("D:/kaldor/qemdata/EU/HINMEI02.IA"));
}

// A local copy that appears after the table missed it is taken at once
// under the name the table looks for; in another case, after the events
// that may have brought it: settings read again or a data set changed
// (another program ran), a data disc asked for, the drive table changed.
TEST_F(FileTable, LocalCopiesMissedBeforeAreFoundAfterTheEvents)
{
    standAlone();
    FileSettings fs = table();
    const QString local = QStringLiteral("../qemdata/EU/RYAKUG02.DAT");
    const QString onD = QStringLiteral("D:/kaldor/qemdata/EU/RYAKUG02.DAT");
    // Each event is run by the loop below on the same table and the same settings object; the
    // lambdas hold references to both, so neither may be replaced in between.
    const struct {
        const char* event;
        std::function<void()> run;
    } events[] = {
        {"settings read again", [&] { env->reload(); }},
        {"data set changed", [&] { env->setValue("A2", ",D,HD,20240102", "DatasetSA01", true); }},
        {"data disc asked for", [&] { fs.requestDataCD(QString(), QStringLiteral("A1")); }},
        {"drive table changed", [&] { fx.drive('G'); }},
    };
    for (const auto& e : events) {
        SCOPED_TRACE(e.event);
        // This lookup has to come before the copy is written: it makes the table miss the local
        // file, which is the state that the event must undo.
        EXPECT_EQ(fs.getmstfilename("F006"), onD);
        // C: is the installation root, so this is the folder that the table reaches as
        // ../qemdata/EU, only spelled in another case. The answer expected afterwards keeps the
        // table's own spelling.
        fx.file(QStringLiteral("C:/kaldor/QEMDATA/eu/ryakug02.dat"));
        e.run();
        EXPECT_EQ(fs.getmstfilename("F006"), local);
        // Stops the test if the copy can't be removed, because the next round would then find it
        // at once and prove nothing about its event.
        ASSERT_TRUE(kaldor::removeTree(fx.root() + QStringLiteral("/kaldor/QEMDATA")));
    }
    EXPECT_EQ(fs.getmstfilename("F006"), onD);
    // Written in exactly the spelling the table looks for, and no event follows: the next lookup
    // must find it all the same.
    fx.file(local);
    EXPECT_EQ(fs.getmstfilename("F006"), local);
}

TEST_F(FileTable, PartsDataOnTheProgramDriveIsLookedForLocally)
{
    fx.ini(QStringLiteral("[ENVSET]\nSystemENV=1\nCDAreaVer=1\n[DatasetSA01]\nA1=,C,HD,20240101\n"));
    fx.file(QStringLiteral("../qemdata/EU/SHAMEI.DAT"));
    FileSettings fs = table();
    EXPECT_EQ(fs.getmstfilename("F001"), QString("../qemdata/EU/SHAMEI.DAT"));
}

TEST_F(FileTable, MissingDataMediumAnswersNothingAndSaysSo)
{
    // The same settings as in standAlone(), but without the cdinfo.ini files, so the drive is
    // there and the data on it is not.
    fx.drive('D');
    fx.ini(QString::fromUtf8(kStandAlone));
    FileSettings fs = table();
    EXPECT_EQ(fs.getmstfilename("F031", "ABCDEFG"), QString());
    // Must stop the test on failure, since the next line takes the first text and the list could
    // be empty.
    ASSERT_EQ(fx.boxes, QStringList{"MB0000007"});
    EXPECT_TRUE(fx.texts.first().contains("A1")) << fx.texts.first().toStdString();
}

// Without an S1 entry SystemKBN chooses the fixed folder: 1 gives L:/kaldor/qemdata/braxi, 2 gives
// C:/kaldor/braxi. An S1 entry goes before both, as the last case shows with SystemKBN still 2.
TEST_F(FileTable, BraxiFixedFoldersWithoutItsDataSet)
{
    fx.ini(QStringLiteral("[ENVSET]\nSystemENV=1\nSystemKBN=1\n"));
    EXPECT_EQ(table().getmstfilename("FL31"), QString("L:/kaldor/qemdata/braxi/BRAXI.DAT"));
    fx.ini(QStringLiteral("[ENVSET]\nSystemENV=1\nSystemKBN=2\n"));
    EXPECT_EQ(table().getmstfilename("FL31"), QString("C:/kaldor/braxi/BRAXI.DAT"));
    fx.ini(QStringLiteral("[ENVSET]\nSystemENV=1\nSystemKBN=2\n[DatasetSA01]\nS1=,D,HD,20240101\n"));
    fx.drive('D');
    EXPECT_EQ(table().getmstfilename("FL31"), QString("D:/kaldor/qemdata/BRAXI/BRAXI.DAT"));
}

// With no drive in the settings, joining the parts would leave a path that starts at the root of
// whatever drive is current. The whole name has to be empty instead, so that callers can test for
// it.
TEST_F(FileTable, DrivesThatAreNotSetUpNameNothing)
{
    fx.ini(QStringLiteral("[ENVSET]\nSystemENV=0\n"));
    FileSettings fs = table();
    EXPECT_EQ(fs.getmstfilename("FL41"), QString());   // never "/LOCALP1.D"
    EXPECT_EQ(fs.getmstfilename("FL91"), QString());
    EXPECT_EQ(fs.getmstfilename("FL48"), QString());   // no group folder
    EXPECT_EQ(fs.getmstfilename("F031", "ABCDEFG"), QString());
}

// Areas 1 to 4 each have a folder and a message. For another value, or none, both arguments must
// keep what the caller put in, which the preset "unchanged" makes visible.
TEST_F(FileTable, AreaTexts)
{
    struct Case {
        const char* area;
        const char* folder;
        const char* messageId;
    } cases[] = {{"1", "EU/", "MB0000020"}, {"2", "GR/", "MB0000021"}, {"3", "US/", "MB0000022"},
                 {"4", "JP/", "MB0000023"}, {"9", "unchanged", nullptr}, {"", "unchanged", nullptr}};
    for (const Case& c : cases) {
        fx.ini(QStringLiteral("[ENVSET]\nCDAreaVer=%1\n").arg(c.area));
        FileSettings fs = table();
        QString message = "unchanged", folder = "unchanged";
        fs.cdRequestMessage(&message, &folder);
        EXPECT_EQ(folder, QString(c.folder)) << c.area;
        if (c.messageId) {
            // Checked apart from the comparison below, because two empty texts would be equal too
            // if the message files had not been loaded.
            EXPECT_FALSE(message.isEmpty());
            EXPECT_EQ(message, CScreensDefinition::instance()->getMessage(c.messageId));
        } else {
            EXPECT_EQ(message, QString("unchanged"));
        }
    }
    // The text for hard copies is a different one from the disc request of the same area: area 2
    // gives MB0000031 here and MB0000021 above.
    fx.ini(QStringLiteral("[ENVSET]\nCDAreaVer=2\n"));
    QString hardCopy;
    table().hardCopyAreaMessage(&hardCopy);
    EXPECT_EQ(hardCopy, CScreensDefinition::instance()->getMessage("MB0000031"));
}

TEST_F(FileTable, MissingDozirIniThrows555)
{
    // Made without settings of its own, so it depends on the process's settings object. The
    // fixture has cleared that and written no DOZIRO.INI, and the error comes on the first lookup,
    // not from the constructor.
    FileSettings fs;
    try {
        fs.getmstfilename("F001");
        FAIL() << "no exception";
    } catch (const QEM_Exception& e) {
        EXPECT_EQ(e.code, 555);
        EXPECT_EQ(e.line, 1896);
        EXPECT_EQ(e.file, QString("..\\FileSettings"));
        EXPECT_EQ(e.message, QString("DOZIRO.INI not found"));
    }
    // With the file in place the process's settings object is made from it.
    standAlone();
    // A new table, made after the file exists, creates the process's settings object on its first
    // lookup. That object outlives the table; the fixture's destructor clears it for the next
    // test.
    FileSettings again;
    EXPECT_EQ(again.getmstfilename("F002"), QString("D:/kaldor/qemdata/EU/JOHOKT.DAT"));
    EXPECT_TRUE(hasAppSettings());
}

// Codes from outside become folder and file names, so each bad code is tried in each place that
// accepts one: catalogue, component, language, frame stem, accessory and technical catalogue. The
// answer must be an empty name, not a shortened or repaired one.
TEST_F(FileTable, CodesThatWouldLeaveTheirFolderNameNothing)
{
    standAlone();
    FileSettings fs = table();
    for (const char* bad : {"../x", "..", "AB/CD", "AB\\CD", "A:B", "ABC.D", "A B", "部品"}) {
        EXPECT_EQ(fs.getmstfilename("F031", bad), QString()) << bad;
        EXPECT_EQ(fs.getmstfilename("F012", bad), QString()) << bad;
        EXPECT_EQ(fs.getmstfilename("F002", "", bad), QString()) << bad;   // as component
        EXPECT_EQ(fs.getmstfilename("F006", "", "", bad), QString()) << bad;  // as language
        // "AB/CD" is left out because a single slash is valid in a frame stem; FrameNumberData
        // expects KZJ95/@123 to be accepted and KZJ95/12/3, with two, to be refused.
        if (QByteArray(bad) != "AB/CD") {   // a frame stem is model "/" serial head
            EXPECT_EQ(fs.frameNoFileName("F072", bad, "", 1), QString()) << bad;
        }
        EXPECT_EQ(fs.getAccessoryFileName("F103", "", bad, "", "", "", 0), QString()) << bad;
        EXPECT_EQ(fs.getPlovFileName("F210", "", bad, "", 0), QString()) << bad;
    }
    // Too long by itself, though each character is allowed: 17 characters for a catalogue here,
    // and below five each for component and language, and a stem of 12 and 13 characters around
    // the slash.
    const QString tooLong = "ABCDEFGHIJKLMNOPQ";
    EXPECT_EQ(fs.getmstfilename("F031", tooLong), QString());
    EXPECT_EQ(fs.getmstfilename("F002", "", "A1234"), QString());
    EXPECT_EQ(fs.getmstfilename("F006", "", "", "02345"), QString());
    EXPECT_EQ(fs.frameNoFileName("F072", "ABCDEFGHIJKL/MNOPQRSTUVWXY", "", 1), QString());
    // A fixed-width field's trailing blanks are not part of the code.
    EXPECT_EQ(fs.getmstfilename("F031", "ABCDEFG   "), QString("D:/kaldor/qemdata/EU/ABCDEFG/KPTABCDE.DAT"));
    // A refused code is answered silently; the user is not asked for a disc or told of missing
    // data.
    EXPECT_TRUE(fx.boxes.isEmpty());
}

// --- catalogue CD -----------------------------------------------------------

class CdTable : public FileTable {
protected:
    // The entries name no drive letter, and E: is registered as the CD-ROM drive on which the
    // tests expect the files. The drive starts without a disc. A2 lacks its date on purpose, for
    // StatusWithoutQuestionEndsAtOnce.
    void SetUp() override
    {
        fx.drive('E', kaldor::DriveKind::Cdrom);
        fx.ini(QStringLiteral("[ENVSET]\nSystemENV=1\nCDAreaVer=1\nDataLANG=02\n"
                              "[DatasetSA01]\nA1=*,,CD,20240101\nA2=*,,CD,\nB1=*,,CD,20240101\n"));
    }
};

// On the disc the catalogue folders lie at the root, so the name is E:/ABCDEFG/KPTABCDE.DAT with
// no kaldor/qemdata/EU in front, unlike the hard-disk copy.
TEST_F(CdTable, DiscInTheDrive)
{
    fx.disc('E', "A1", "EU", "20240101");
    FileSettings fs = table();
    EXPECT_EQ(fs.getmstfilename("F031", "ABCDEFG"), QString("E:/ABCDEFG/KPTABCDE.DAT"));
    // Set although no box appeared: it tells that the lookup went to a disc, not that the user was
    // asked.
    EXPECT_TRUE(fs.cdRequested());
    EXPECT_EQ(fs.getIDXfilename("F002"), QString("E:/JOHOKT.IA"));
    EXPECT_EQ(fs.getmstfilename("F062"), QString("E:/IMAGE/"));
    EXPECT_TRUE(fx.boxes.isEmpty());
}

TEST_F(CdTable, FrameNumberAndTechnicalCatalogueDiscs)
{
    // Replaces the file from SetUp(), which has no entries for F1 and T1. It must be written
    // before table() reads it.
    fx.ini(QStringLiteral("[ENVSET]\nSystemENV=1\nCDAreaVer=1\n[FDatasetSA0]\nF1=*,,CD,20240101\n"
                          "[DatasetSA01]\nT1=*,,CD,20240101\n"));
    FileSettings fs = table();
    EXPECT_EQ(fs.frameNoFileName("F072", "KZJ95", "", 1), QString());   // no disc, and nobody to insert one
    EXPECT_TRUE(fs.cdRequested());
    fx.disc('E', "F1", "J", "20240101");
    fx.file(QStringLiteral("E:/NewCD.DAT"));
    EXPECT_EQ(fs.frameNoFileName("F072", "KZJ95", "", 1), QString("E:/FRAME/KZJ95.DAT"));
    // Writes over the cdinfo.ini of the F1 disc, so that E: now holds T1. NewCD.DAT from the disc
    // before stays in the folder.
    fx.disc('E', "T1", "T", "20240101");
    EXPECT_EQ(fs.getPlovFileName("F201", "", "", "", 0), QString("E:/catalog.csv"));
    EXPECT_TRUE(fs.cdRequested());
}

// The catalogue code NO-reqCDROM is an instruction and not a folder: the lookup must not ask for a
// disc or count as a request. With the disc present it gives E:/SIYOPT.DAT, without a catalogue
// part.
TEST_F(CdTable, NoCdRequestForNoReqCdrom)
{
    FileSettings fs = table();
    // No disc: nothing, and no question.
    EXPECT_EQ(fs.getmstfilename("F012", "NO-reqCDROM"), QString());
    fx.disc('E', "A1", "EU", "20240101");
    EXPECT_EQ(fs.getmstfilename("F012", "NO-reqCDROM"), QString("E:/SIYOPT.DAT"));
    EXPECT_FALSE(fs.cdRequested());
    EXPECT_TRUE(fx.boxes.isEmpty());
}

TEST_F(CdTable, AskedForTheDiscUntilItIsThere)
{
    // First no disc: the user puts it in and presses OK.
    fx.answerYes = true;
    // The fixture runs onBox before it returns the answer, so the disc is in the drive by the time
    // the table sees Yes and looks again. That is why exactly one box is expected.
    fx.onBox = [this](const kaldor::Dialogs::Request&) { fx.disc('E', "B1", "EU", "20240101"); };
    FileSettings fs = table();
    EXPECT_EQ(fs.getmstfilename("F002", "", "B1"), QString("E:/JOHOKT.DAT"));
    EXPECT_EQ(fx.boxes, QStringList{"MB0000004"});
    EXPECT_TRUE(fx.texts.first().contains("B1"));
}

// Every row must end with an empty name after a single box. The second row matters most: the user
// answers Yes but the drive stays as it was, and the table has to give up instead of asking
// forever. Dates are compared with the set's 20240101, so 20230101 is older and 20250101 newer.
TEST_F(CdTable, GivingUpOrAnAnswerThatCannotChangeEndsTheRequest)
{
    struct Case {
        const char* disc;       // CdNo of the disc in E:, "" for none
        const char* date;
        bool answerYes;
        QStringList boxes;
    } cases[] = {
        {"", "", false, {"MB0000004"}},                    // Cancel
        {"", "", true, {"MB0000004"}},                     // OK, and nobody can change the disc
        {"B2", "20240101", false, {"MB0000005"}},          // another disc
        {"B1", "20230101", false, {"MB0000003"}},          // the disc is older than the set
        {"B1", "20250101", false, {"MB0000002"}},          // newer: OK only, then no
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.disc) + " " + c.date);
        // Takes out the disc of the row before, so that a row with an empty disc code really
        // starts with an empty drive, wherever it stands in the list.
        QFile::remove(kaldor::resolvePath("E:/cdinfo.ini"));
        if (*c.disc)
            fx.disc('E', c.disc, "EU", c.date);
        // The list belongs to the fixture and would otherwise still hold the boxes of earlier
        // rows.
        fx.boxes.clear();
        fx.answerYes = c.answerYes;
        FileSettings fs = table();
        EXPECT_EQ(fs.getmstfilename("F031", "ABCDEFG", "B1"), QString());
        EXPECT_EQ(fx.boxes, c.boxes);
        // Giving up doesn't take the request back: the flag is still set after the empty answer.
        EXPECT_TRUE(fs.cdRequested());
    }
}

TEST_F(CdTable, StatusWithoutQuestionEndsAtOnce)
{
    // A2 has no date: the disc status is 100, which no disc can put right.
    FileSettings fs = table();
    // Yes would keep a question going, so an empty box list shows that none was asked, not merely
    // that it was turned down.
    fx.answerYes = true;
    EXPECT_EQ(fs.getmstfilename("F002", "", "A2"), QString());
    EXPECT_TRUE(fx.boxes.isEmpty());
    EXPECT_FALSE(fs.requestDataCD(QString(), "Z9"));   // in no data-set list
    // An A1 drive without the disc's program folder (status 7).
    EXPECT_EQ(fs.getmstfilename("F002"), QString());
    EXPECT_TRUE(fx.boxes.isEmpty());
}

// --- server and client -----------------------------------------------------------

TEST_F(FileTable, ServerInstallationWithServerDataSet)
{
    fx.drive('S');
    // SystemENV=2 reads its data sets from [DatasetSV01], where the drive stands in the first
    // field. The data lies under S:/kaldor/qemdata; a client of a server sees it without the
    // kaldor folder, as the ClientTable tests show.
    fx.ini(QStringLiteral("[ENVSET]\nSystemENV=2\nCDAreaVer=1\n[DatasetSV01]\nA1=S,,SV,20240101\n"));
    fx.file(QStringLiteral("S:/kaldor/qemdata/EU/A1/cdinfo.ini"));
    FileSettings fs = table();
    EXPECT_EQ(fs.getmstfilename("F031", "ABCDEFG"), QString("S:/kaldor/qemdata/EU/ABCDEFG/KPTABCDE.DAT"));
}

class ClientTable : public FileTable {
protected:
    // A client has two settings files: its own, with ServerDrive=S and [DatasetCL01], and the
    // server's at S:/dovo/doziro.ini, which tells how the server holds the data. The lookup needs
    // both, so both are written here.
    void SetUp() override
    {
        fx.drive('S');
        fx.ini(QStringLiteral("[ENVSET]\nSystemENV=3\nServerDrive=S\nCDAreaVer=1\nDataLANG=02\n"
                              "[DatasetCL01]\nA1=S,,SV,20240101\n"));
        server(QStringLiteral("A1=,D,HD,20240101"));
        fx.file(QStringLiteral("S:/qemdata/EU/A1/cdinfo.ini"));
    }
    // Gives the server a different A1 entry. Call it before table(); it replaces the whole file
    // that SetUp() wrote.
    void server(const QString& a1)
    {
        fx.text(QStringLiteral("S:/dovo/doziro.ini"),
                QStringLiteral("[ENVSET]\nSystemENV=2\nCDAreaVer=1\n[DatasetSV01]\n") + a1 + QLatin1Char('\n'));
        // Has to follow the write: the cache is shared by all tables, and an entry read earlier
        // would hide the new text.
        FileSettings::resetServerCache();
    }
};

// The server's entry names its own drive D:, which means nothing on the client. The names
// therefore start at S:, the client's drive for the server, with qemdata/EU below it.
TEST_F(ClientTable, ServerDataOnItsHardDisk)
{
    FileSettings fs = table();
    EXPECT_EQ(fs.getmstfilename("F031", "ABCDEFG"), QString("S:/qemdata/EU/ABCDEFG/KPTABCDE.DAT"));
    EXPECT_EQ(fs.getmstfilename("F002"), QString("S:/qemdata/EU/JOHOKT.DAT"));
    EXPECT_EQ(fs.getIDXfilename("F001"), QString("S:/qemdata/EU/SHAMEI.IA"));
    EXPECT_EQ(fs.getmstfilename("F006"), QString("S:/qemdata/EU/RYAKUG02.DAT"));
    EXPECT_TRUE(fx.boxes.isEmpty());
    // Starts as false so that the true expected below can only come from the call.
    bool onHd = false;
    QString comp = "A1";
    EXPECT_EQ(fs.serverDataFolder(&comp, "S", &onHd), QString("S:/qemdata/EU/"));
    EXPECT_TRUE(onHd);
}

// When the server reads A1 from its CD, the client finds the files directly at S:/, laid out as on
// the disc: S:/JOHOKT.DAT and not S:/qemdata/EU/JOHOKT.DAT.
TEST_F(ClientTable, ServerReadingItsDisc)
{
    server(QStringLiteral("A1=E,,CD,20240101"));
    FileSettings fs = table();
    EXPECT_EQ(fs.getmstfilename("F002"), QString("S:/JOHOKT.DAT"));
}

TEST_F(ClientTable, BusyServer)
{
    // The presence of qemsys.loc in the server's data folder marks the server as busy. The lookup
    // then gives no name and shows MB0000006, though the data itself is there.
    fx.file(QStringLiteral("S:/qemdata/qemsys.loc"));
    FileSettings fs = table();
    EXPECT_EQ(fs.getmstfilename("F031", "ABCDEFG"), QString());
    EXPECT_EQ(fx.boxes, QStringList{"MB0000006"});
}

// The client's A1 entry is HD on its own drive D: instead of SV. Even with D: registered, the
// answer is an empty name.
TEST_F(ClientTable, ClientWithoutServerDataSetNamesNothing)
{
    fx.drive('D');
    fx.ini(QStringLiteral("[ENVSET]\nSystemENV=3\nServerDrive=S\nCDAreaVer=1\n[DatasetCL01]\nA1=,D,HD,20240101\n"));
    FileSettings fs = table();
    EXPECT_EQ(fs.getmstfilename("F031", "ABCDEFG"), QString());
    EXPECT_EQ(fs.getmstfilename("F002"), QString());
}

// --- satellite data set and frame numbers ---------------------------------------

TEST_F(FileTable, SatelliteDataSet)
{
    fx.drive('D');
    fx.ini(QStringLiteral("[ENVSET]\nSystemENV=1\nCDAreaVer=4\n[DatasetSA04]\nQZ=,D,HD,20240101\n"));
    FileSettings fs = table();
    EXPECT_EQ(fs.getmstfilename("F031", "ABCDEFG"), QString("D:/kaldor/qemdata/JP/ABCDEFG/KPTABCDE.DAT"));
    EXPECT_EQ(fs.getmstfilename("F062"), QString("D:/kaldor/qemdata/JP/IMAGE/"));
    EXPECT_EQ(fs.getmstfilename("F061"), QString("D:/kaldor/qemdata/JP/BUNZKR.DAT"));
    EXPECT_EQ(fs.frameNoFileName("F072", "KZJ95", "", 1), QString("D:/kaldor/qemdata/FL/KZJ95.DAT"));
    EXPECT_TRUE(fx.boxes.isEmpty());
}

// The illustration index and pictures of a domestic hard-disk copy with
// its delivery mark: where the disc was copied as delivered, at the area
// folder and in IMAGE/; where the CD set-up copied it, in the component's
// folder, which then holds the index (a stray index left at the area folder
// does not count); without the mark, always the component's folder.
TEST_F(FileTable, IllustrationFilesLieWhereTheCopyPutThem)
{
    // In each row, files is what the copy left on the disk, and index and pictures are the answers
    // expected from it. The third row has an index in both places, and the one in A1 wins.
    const struct {
        const char* name;
        bool mark;
        QStringList files;
        const char* index;
        const char* pictures;
    } cases[] = {
        {"delivered", true, {"D:/kaldor/qemdata/JP/BUNZKR.DAT", "D:/kaldor/qemdata/JP/IMAGE/FIG0101.dat"},
         "D:/kaldor/qemdata/JP/BUNZKR.DAT", "D:/kaldor/qemdata/JP/IMAGE/"},
        {"set-up copy", true, {"D:/kaldor/qemdata/JP/A1/bunzkr.dat", "D:/kaldor/qemdata/JP/A1/FIG0101.dat"},
         "D:/kaldor/qemdata/JP/A1/BUNZKR.DAT", "D:/kaldor/qemdata/JP/A1/"},
        {"set-up copy over a delivered one", true,
         {"D:/kaldor/qemdata/JP/BUNZKR.DAT", "D:/kaldor/qemdata/JP/A1/bunzkr.dat"},
         "D:/kaldor/qemdata/JP/A1/BUNZKR.DAT", "D:/kaldor/qemdata/JP/A1/"},
        {"no mark", false, {"D:/kaldor/qemdata/JP/BUNZKR.DAT"}, "D:/kaldor/qemdata/JP/A1/BUNZKR.DAT",
         "D:/kaldor/qemdata/JP/A1/"},
    };
    fx.drive('D');
    fx.ini(QStringLiteral("[ENVSET]\nSystemENV=1\nCDAreaVer=4\n[DatasetSA04]\nA1=,D,HD,20240101\n"));
    // Stays for all rows, so the A1 data counts as present throughout and only the delivery mark
    // and the index files decide the answer.
    fx.file(QStringLiteral("D:/kaldor/qemdata/JP/A1/cdinfo.ini"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because the mark is added to it and the same list serves for the removal at the
        // end of the round.
        QStringList files = c.files;
        if (c.mark)
            files << QStringLiteral("D:/kaldor/qemdata/info.ini");
        for (const QString& f : std::as_const(files))
            fx.file(f);
        // As after a set-up by another program.
        kaldor::forgetResolvedPaths();
        FileSettings fs = table();
        EXPECT_EQ(fs.getmstfilename("F061"), QString::fromLatin1(c.index));
        EXPECT_EQ(fs.getIDXfilename("F061"), QString::fromLatin1(c.index).replace(".DAT", ".IA"));
        EXPECT_EQ(fs.getmstfilename("F062"), QString::fromLatin1(c.pictures));
        // Without a catalogue F063 gives the same folder as F062.
        EXPECT_EQ(fs.getmstfilename("F063"), QString::fromLatin1(c.pictures));
        EXPECT_TRUE(fx.boxes.isEmpty()) << fx.boxes.join(' ').toStdString();
        // The files must go, the mark included: a leftover info.ini would turn the "no mark" row
        // into the delivered case.
        for (const QString& f : std::as_const(files))
            QFile::remove(kaldor::resolvePath(f));
    }
}

// The last argument chooses the file: 1 gives the .DAT master and 2 the .IA index. F07X gives only
// the folder and so needs no stem, while F072 with an empty stem names nothing.
TEST_F(FileTable, FrameNumberData)
{
    standAlone();
    FileSettings fs = table();
    EXPECT_EQ(fs.frameNoFileName("F072", "KZJ95", "", 1), QString("D:/kaldor/qemdata/FL/DM/KZJ95.DAT"));
    EXPECT_EQ(fs.frameNoFileName("F072", "KZJ95", "F1", 2), QString("D:/kaldor/qemdata/FL/DM/KZJ95.IA"));
    // The stem the vehicle input passes: frame model, "/" and the serial head.
    EXPECT_EQ(fs.frameNoFileName("F072", "KZJ95/@123", "", 1), QString("D:/kaldor/qemdata/FL/DM/KZJ95/@123.DAT"));
    EXPECT_EQ(fs.frameNoFileName("F072", "KZJ95/12/3", "", 1), QString());
    EXPECT_EQ(fs.frameNoFileName("F07X", "", "", 1), QString("D:/kaldor/qemdata/FL/DM/"));
    EXPECT_EQ(fs.frameNoFileName("F072", "", "", 1), QString());
    EXPECT_EQ(fs.frameNoFileName("F072", "KZJ95", "F2", 1), QString());   // F2 not set up

    // DestKBN=1 changes two things at once: the entry is read from [FDatasetSA1] instead of
    // [FDatasetSA0], and the folder becomes FL/OV instead of FL/DM.
    fx.ini(QString::fromUtf8(kStandAlone) + "[ENVSET]\nDestKBN=1\n[FDatasetSA1]\nF1=,D,HD,20240101\n");
    // From here on fs must not be used, because table() has replaced the settings object it worked
    // on.
    EXPECT_EQ(table().frameNoFileName("F072", "KZJ95", "", 1), QString("D:/kaldor/qemdata/FL/OV/KZJ95.DAT"));

    // Area 4 of a domestic package with the delivery mark of the hard disk.
    fx.ini(QStringLiteral("[ENVSET]\nSystemENV=1\nCDAreaVer=4\n[FDatasetSA0]\nF1=,D,HD,20240101\n"));
    // The mark at the qemdata folder goes together with area 4: the stem then lies directly in FL,
    // without DM.
    fx.file(QStringLiteral("D:/kaldor/qemdata/info.ini"));
    EXPECT_EQ(table().frameNoFileName("F072", "KZJ95", "", 1), QString("D:/kaldor/qemdata/FL/KZJ95.DAT"));
}

// Numbers and codes become part of the file names: 3 gives IC1003.jpg, and S2 with 7 gives
// BS27.jpg. An id whose path needs a part that is empty, such as F205 without its second code,
// names nothing.
TEST_F(FileTable, TechnicalCatalogueAndAccessoryFiles)
{
    standAlone();
    FileSettings fs = table();
    EXPECT_EQ(fs.getPlovFileName("F201", "", "", "", 0), QString("D:/kaldor/qemdata/PLOV/catalog.csv"));
    EXPECT_EQ(fs.getPlovFileName("F205", "", "C100", "S2", 0), QString("D:/kaldor/qemdata/PLOV/C100/S2/partdata.csv"));
    EXPECT_EQ(fs.getPlovFileName("F206", "", "C100", "", 3), QString("D:/kaldor/qemdata/PLOV/C100/IC1003.jpg"));
    EXPECT_EQ(fs.getPlovFileName("F211", "", "C100", "S2", 7), QString("D:/kaldor/qemdata/PLOV/C100/S2/BS27.jpg"));
    EXPECT_EQ(fs.getPlovFileName("F213", "", "", "", 0), QString("D:/kaldor/qemdata/MODEL.csv"));
    EXPECT_EQ(fs.getPlovFileName("F205", "", "C100", "", 0), QString());
    EXPECT_EQ(fs.getAccessoryFileName("F101", "", "", "", "", "", 0), QString("D:/kaldor/qemdata/YOUHIN/syaryoulist.csv"));
    // The number fills three places with blanks in front, so "1" and "5" give "1  5.csv", while
    // "123" leaves no room for blanks and gives 2123.csv. "5x" below is not a number and names
    // nothing.
    EXPECT_EQ(fs.getAccessoryFileName("F107", "", "AB12", "1", "5", "", 0), QString("D:/kaldor/qemdata/YOUHIN/AB12/1  5.csv"));
    EXPECT_EQ(fs.getAccessoryFileName("F107", "", "AB12", "2", "123", "", 0), QString("D:/kaldor/qemdata/YOUHIN/AB12/2123.csv"));
    EXPECT_EQ(fs.getAccessoryFileName("F108", "", "AB12", "", "", "K9", 4), QString("D:/kaldor/qemdata/YOUHIN/AB12/KSK9-4.jpg"));
    EXPECT_EQ(fs.getAccessoryFileName("F109", "", "AB12", "", "", "", 0), QString("D:/kaldor/qemdata/YOUHIN/AB12/AB12.jpg"));
    EXPECT_EQ(fs.getAccessoryFileName("F110", "", "", "", "", "", 0), QString("D:/kaldor/qemdata/MODEL.csv"));
    EXPECT_EQ(fs.getAccessoryFileName("F111", "", "AB12", "", "", "", 0), QString("D:/kaldor/qemdata/YOUHIN/AB12/"));
    EXPECT_EQ(fs.getAccessoryFileName("F107", "", "AB12", "1", "5x", "", 0), QString());
}

// --- data availability tests ------------------------------------------------------

TEST_F(FileTable, DataAvailabilityTests)
{
    // Adds to [DatasetSA01] a second time: B1 is read from a CD, and B2 is on D: without a
    // cdinfo.ini of its own.
    standAlone(QStringLiteral("[DatasetSA01]\nB1=E,,CD,20240101\nB2=,D,HD,20240101\n"));
    CEnvSettings settings(QStringLiteral("./DOZIRO.INI"));
    // Mind the sense of the result: false means that the data is in order on the hard disk, true
    // that it is not.
    EXPECT_FALSE(settings.getDatasetCheck("A1"));   // its cdinfo.ini is there
    EXPECT_TRUE(settings.getDatasetCheck("B1"));    // read from the disc
    EXPECT_TRUE(settings.getDatasetCheck("B2"));    // no copy of the disc
    EXPECT_EQ(fx.boxes, QStringList{"MB0000007"});

    // A value the calls don't return, so the -1 and 0 below must have been set by them. A refused
    // code gives -1; a valid code gives 0 whether the file is there or not, and only the result
    // tells which.
    short status = 9;
    EXPECT_FALSE(settings.hasFigureNameFile("../x", "", &status));
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(settings.hasFigureNameFile("ABCDEFG", "", &status));
    EXPECT_EQ(status, 0);
    fx.file(QStringLiteral("D:/kaldor/qemdata/EU/ABCDEFG/BIDABCDE.DAT"));
    EXPECT_TRUE(settings.hasFigureNameFile("ABCDEFG", "", &status));
    EXPECT_EQ(status, 0);

    EXPECT_FALSE(settings.hasBraxPartsFile());
    // The drive has to be registered before the file can be written to it; until then the test for
    // the file must fail.
    fx.drive('L');
    fx.file(QStringLiteral("L:/kaldor/qemdata/braxi/BRAXI.DAT"));
    EXPECT_TRUE(settings.hasBraxPartsFile());
    fx.ini(QString::fromUtf8(kStandAlone) + "[ENVSET]\nPkgKBN=1\n");
    CEnvSettings overseas(QStringLiteral("./DOZIRO.INI"));
    // BRAXI.DAT is still on L: at this point, so the answer comes from PkgKBN=1 and not from a
    // missing file.
    EXPECT_FALSE(overseas.hasBraxPartsFile());

    fx.ini(QStringLiteral("[ENVSET]\nSystemENV=1\nCDAreaVer=4\n[DatasetSA04]\nQZ=,D,HD,20240101\nB1=E,,CD,20240101\n"));
    CEnvSettings satellite(QStringLiteral("./DOZIRO.INI"));
    // The same CD entry for B1 gave true above; with the QZ set present the check answers false.
    EXPECT_FALSE(satellite.getDatasetCheck("B1"));
}

} // namespace

// --- the qem-files command ----------------------------------------------------------

#include <QProcess>

namespace {

// Runs the command as a process of its own, which shares no memory with the test. It inherits the
// working folder, the fixture's program folder, and has to learn everything else from files and
// arguments.
TEST_F(FileTable, QemFilesPrintsWhatEveryIdResolvesTo)
{
    standAlone();
    fx.file(QStringLiteral("D:/kaldor/qemdata/EU/ABCDEFG/KPTABCDE.DAT"));
    fx.file(QStringLiteral("D:/kaldor/qemdata/EU/ABCDEFG/KPTABCDE.IA1"));
    // The drive table that the fixture set up exists only in this process, so the same folders are
    // handed over in a file.
    fx.text(QStringLiteral("./drives.ini"), QStringLiteral("[Drives]\nC=%1\nD=%2\n")
                                                .arg(fx.root(), kaldor::DriveTable::instance().folder('D')));
    QProcess run;
    // Keeps error messages out of the standard output, so that results and the message of the
    // failing run below can be checked separately.
    run.setProcessChannelMode(QProcess::SeparateChannels);
    const QString program = QStringLiteral(KALDOR_PROGRAM_DIR "/qem-files");
    run.start(program, {"--catalogue", "ABCDEFG", "--stem", "KZJ95", fx.dovo() + "/DOZIRO.INI"});
    // The exit code and the complete output are there only after the process has ended, so nothing
    // below makes sense if this fails.
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 0);
    const QString output = QString::fromUtf8(run.readAllStandardOutput());
    const QString d = kaldor::DriveTable::instance().folder('D');
    EXPECT_TRUE(output.contains("F031  master D:/kaldor/qemdata/EU/ABCDEFG/KPTABCDE.DAT  ->  " + d
                                + "/kaldor/qemdata/EU/ABCDEFG/KPTABCDE.DAT  [found]"))
        << output.toStdString();
    // Only KPTABCDE.IA1 was written. The index is still reported under its .IA name, with the note
    // that the level-1 file was found.
    EXPECT_TRUE(output.contains("F031  index  D:/kaldor/qemdata/EU/ABCDEFG/KPTABCDE.IA  ->  " + d
                                + "/kaldor/qemdata/EU/ABCDEFG/KPTABCDE.IA  [found (level 1)]"));
    EXPECT_TRUE(output.contains("F002  master D:/kaldor/qemdata/EU/JOHOKT.DAT  ->  "));   // no catalogue folder
    EXPECT_TRUE(output.contains("F072  master D:/kaldor/qemdata/FL/DM/KZJ95.DAT"));

    // The same QProcess may be started again because the first run has finished. A settings file
    // that doesn't exist must give exit code 1 and the message on the error channel.
    run.start(program, {fx.dovo() + "/NOPE.INI"});
    ASSERT_TRUE(run.waitForFinished(30000));
    EXPECT_EQ(run.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(run.readAllStandardError()).contains("DOZIRO.INI not found"));
}

} // namespace
