/*
 * Checks the answers that the settings object derives from DOZIRO.INI, from disc labels and, on a
 * client, from the server's settings file. A test writes the ini text, builds a fresh object
 * through settings() and compares the getters with a table of cases. Drive letters are mapped to
 * folders below the test root, so discs and the server are ordinary folders that a test can fill,
 * change or remove. The current object is also registered as the application's settings, which
 * ties its lifetime to the order of calls in the fixture.
 */
#include "../common/TreeFixture.h"

#include "AppSettings.h"
#include "EnvSettings.h"

#include <memory>

namespace {

class EnvTest : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        kaldor::DriveTable::instance().set('E', root + "/discE", kaldor::DriveKind::Cdrom);
        kaldor::DriveTable::instance().set('G', root + "/discG", kaldor::DriveKind::Cdrom);
        // D is a drive whose folder does not exist, so a search over the drives also meets one
        // that cannot be read.
        kaldor::DriveTable::instance().set('D', root + "/noSuchFolder", kaldor::DriveKind::Cdrom);
        QDir().mkpath(root + "/discE");
        QDir().mkpath(root + "/discG");
    }
    void TearDown() override
    {
        // The registered pointer refers to obj, which is destroyed with the fixture after this, so
        // it is withdrawn first.
        setAppSettings(nullptr);
        TreeFixture::TearDown();
    }
    // A DOZIRO.INI in the program folder, also the application's object.
    CEnvSettings& settings(const QByteArray& contents)
    {
        write(prog + "/DOZIRO.INI", contents);
        // Assigning obj destroys the object before it, which is still registered, so the
        // registration is cleared first.
        setAppSettings(nullptr);
        obj = std::make_unique<CEnvSettings>("./DOZIRO.INI");
        setAppSettings(obj.get());
        // The reference is good until the next call of settings(), which replaces the object.
        // Tests that make a second one must not use the first again.
        return *obj;
    }
    void disc(const char* letter, const QByteArray& cdinfo)
    {
        // The letter picks the folder that SetUp mapped to that drive; a second call replaces the
        // label.
        write(root + "/disc" + letter + "/cdinfo.ini", cdinfo);
    }
    std::unique_ptr<CEnvSettings> obj;
};

TEST_F(EnvTest, EnvironmentKeys)
{
    struct Case {
        QByteArray lines;
        int area, env, kbn, dest;
        bool printer;
    } cases[] = {
        {"CDAreaVer=7\r\nSystemENV=4\r\nSystemKBN=1\r\n", 1, 0, 0, 0, true},
        {"CDAreaVer=\r\nSystemENV=1\r\nSystemKBN=2\r\nDestKBN=1\r\nPrinter=1\r\n", 1, 1, 1, 1, false},
        {"CDAreaVer=x\r\nSystemENV=3\r\nSystemKBN=3\r\nDestKBN=2\r\n", 1, 3, 2, 0, true},
        {"CDAreaVer=3\r\nSystemENV=2\r\nPrinter=2\r\n", 3, 2, 2, 0, true},
        {"CDAreaVer=4\r\nSystemENV=x\r\n", 4, 0, 2, 0, true},
    };
    // An area outside 1 to 4, an empty one or a word falls back to 1. SystemKBN is returned one
    // lower than it is written, 1 as 0 and 3 as 2, and a missing key gives 2. SystemENV 4 and a
    // word both give 0. Printer is true unless the file says 1.
    for (const Case& c : cases) {
        const CEnvSettings& s = settings("[ENVSET]\r\n" + c.lines);
        EXPECT_EQ(s.getCDAreaVer(), c.area) << c.lines.constData();
        EXPECT_EQ(s.getSystemEnv(), c.env) << c.lines.constData();
        EXPECT_EQ(s.getSystemKbn(), c.kbn) << c.lines.constData();
        EXPECT_EQ(s.getDestKbn(), c.dest) << c.lines.constData();
        EXPECT_EQ(s.getPrinter(), c.printer) << c.lines.constData();
    }
    // SystemENV 4 gives sections without the kind part.
    const CEnvSettings& s = settings("[ENVSET]\r\nSystemENV=4\r\nCDAreaVer=2\r\n[Dataset02]\r\nA1=E,C,HD,20240101\r\n"
                                     "[DatasetSA02]\r\nA1=wrong\r\n[FDataset1]\r\nF1=x\r\n");
    // Area -1 stands for the file's own CDAreaVer, here 2, written with two digits in the section
    // name: Dataset02.
    EXPECT_EQ(s.getDatasetValue("A1", -1, false), "E,C,HD,20240101");
    // Frame sections carry one digit, so area 1 is FDataset1 and not FDataset01.
    EXPECT_EQ(s.getFDatasetValue("F1", 1, false), "x");
    EXPECT_EQ(s.getDatasetValue("A1", 9, false), "");   // no digits outside 1 to 4: section "Dataset"
}

TEST_F(EnvTest, DiscDriveIsResolvedOverTheDriveTable)
{
    disc("E", "[CD_label]\r\nDestination=J\r\nCdNo=A1\r\nDate=20240101\r\n");
    disc("G", "[CD_label]\r\nDestination=J\r\nCdNo=A1\r\n");         // later letter: E wins
    write(root + "/discG/x", "");
    CEnvSettings& s = settings("[ENVSET]\r\nSystemENV=1\r\nCDAreaVer=4\r\n[DatasetSA04]\r\n"
                               "A1=*,C,CD,20240101\r\nA2=*,C,CD,20240101\r\nQZ=Q,C,HD,20230101\r\n");
    // Both discs carry the label A1 and E comes first in letter order. The unreadable drive D
    // before it does not stop the search.
    EXPECT_EQ(s.readCDLabel("A1"), "E");
    // The last argument asks for the star to be replaced by the letter of the drive that holds the
    // disc; with false the stored text comes back as it is.
    EXPECT_EQ(s.getDatasetValue("A1", -1, true), "E,C,CD,20240101");
    EXPECT_EQ(s.getDatasetValue("A1", 4, false), "*,C,CD,20240101");
    EXPECT_EQ(s.getDatasetValue("A2", -1, true), "*,C,CD,20240101");   // no such disc: unchanged
    // The Japanese name is accepted in place of the key QZ and reads the same line.
    EXPECT_EQ(s.getDatasetValue(QString::fromUtf8("衛星"), -1, false), "Q,C,HD,20230101");
    EXPECT_EQ(s.getDatasetSetupDate("QZ"), "20230101");
    // A disc without Destination does not count.
    disc("E", "[CD_label]\r\nCdNo=A1\r\n");
    // The same settings object now answers G, so the labels are read again at each call and not
    // remembered.
    EXPECT_EQ(s.readCDLabel("A1"), "G");
    // A star is the answer for no disc found, the same sign that the ini line uses for an open
    // drive.
    EXPECT_EQ(s.readCDLabel("A2"), "*");
}

TEST_F(EnvTest, UsableDatasets)
{
    // The fields of a set are drive, a second letter, medium and date. HD needs a date to count,
    // SV does not. The receiver QZ is asked only when neither A1 nor A2 has a line: in the fourth
    // case its valid date does not help, in the fifth it does.
    struct Case {
        QByteArray lines;
        bool parts, m1;
    } cases[] = {
        {"A1=D,C,HD,\r\n", false, false},            // copied set without its date
        {"A1=D,C,SV,\r\n", true, false},             // on the server: no date needed
        {"A1=D,C,CD\r\nA2=D,C,HD,20240101\r\n", true, false},
        {"A1=D,C,CD,\r\nA2=D,C,HD,\r\nQZ=,,HD,20240101\r\n", false, false},   // both set, neither usable
        {"QZ=,,HD,20240101\r\nM1=D,C,HD,20240101\r\n", true, true},   // neither set: the receiver decides
        {"QZ=,,HD,\r\nM1=,,XX,\r\n", false, true},
    };
    for (const Case& c : cases) {
        const CEnvSettings& s = settings("[ENVSET]\r\nSystemENV=1\r\nCDAreaVer=4\r\n[DatasetSA04]\r\n" + c.lines);
        EXPECT_EQ(s.partsDatasetsAvailable(), c.parts) << c.lines.constData();
        // M1 is judged apart from the parts sets, and in the last case the medium XX counts
        // without a date.
        EXPECT_EQ(s.hasM1Dataset(), c.m1) << c.lines.constData();
    }
    // An overseas package never has the receiver.
    const CEnvSettings& s = settings("[ENVSET]\r\nPkgKBN=1\r\nSystemENV=1\r\nCDAreaVer=4\r\n[DatasetSA04]\r\nQZ=,,HD,20240101\r\n");
    EXPECT_FALSE(s.hasQZDataset());
    // A1 and A2 have no lines, so the answer rests on the receiver, which PkgKBN=1 rules out in
    // spite of its date.
    EXPECT_FALSE(s.partsDatasetsAvailable());
}

TEST_F(EnvTest, HanbaiCodeAndListMode)
{
    CEnvSettings& dom = settings("[ENVSET]\r\nHanbaiCode=12345\r\nListMode=1\r\n");
    // Without PkgKBN the package is domestic, and an empty code is replaced by 85000 both in
    // memory and in the file.
    dom.setHanbaiCode("", false);
    EXPECT_EQ(dom.getHanbaiCode(), "85000");
    dom.setListMode("2", false);
    EXPECT_EQ(read(prog + "/DOZIRO.INI"), QByteArray("[ENVSET]\r\nHanbaiCode=85000\r\nListMode=2\r\n"));
    CEnvSettings& over = settings("[ENVSET]\r\nPkgKBN=1\r\nHanbaiCode=12345\r\n");
    // An overseas package keeps the empty code. The true makes the change in memory alone, so the
    // file still holds 12345.
    over.setHanbaiCode("", true);
    EXPECT_EQ(over.getHanbaiCode(), "");
    over.setDaiChoSearch("1", false);
    // Saving one key writes just that key: HanbaiCode, changed in memory before, keeps its old
    // line. The new line goes behind it.
    EXPECT_EQ(read(prog + "/DOZIRO.INI"), QByteArray("[ENVSET]\r\nPkgKBN=1\r\nHanbaiCode=12345\r\nDaiChoSearch=1\r\n"));
}

TEST_F(EnvTest, DatasetLists)
{
    // The lines mix usable and unusable sets: A2 is HD without a date and B1 has the short date
    // 2024, and neither is expected in the lists made without includeAll. S1 is complete but is
    // expected only with SystemKBN=1.
    const QByteArray sets = "A1=E,C,HD,20240101\r\nA2=E,C,HD,\r\nM1=,,SV,\r\nB1=E,C,HD,2024\r\nY1=E,C,CD,20230505\r\n"
                            "T2=E,C,SV,\r\nS1=E,C,HD,20220202\r\n";
    // This text brings its own section line, so whatever stands before it in a file ends there.
    const QByteArray fsets = "[FDatasetSA0]\r\nF1=E,C,HD,20240101\r\nF3=,,SV,\r\nF5=E,C,HD,\r\n";
    struct Case {
        const char* name;
        QByteArray envset;
        int area;
        bool includeAll;
        QStringList expected;
    } cases[] = {
        {"domestic stand-alone", "SystemENV=1\r\nSystemKBN=2\r\n", 4, false, {"A1", "M1", "Y1", "T2"}},
        {"with S1", "SystemENV=1\r\nSystemKBN=1\r\n", 4, false, {"A1", "M1", "Y1", "T2", "S1"}},
        {"client", "SystemENV=3\r\nServerDrive=Z\r\n", 4, false, {"A1", "Y1", "T2"}},
        {"all", "SystemENV=1\r\nSystemKBN=2\r\n", 4, true,
         {"A1", "M1", "M2", "M3", "A2", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9", "Y1", "Y2", "Y3",
          "T1", "T2", "T3"}},
        {"areas 1 to 3", "SystemENV=1\r\n", 1, true,
         {"A1", "A2", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9", "M1", "M2", "M3", "T1", "T2", "T3", "Y1",
          "Y2", "Y3"}},
        {"no installation kind", "SystemENV=0\r\n", 4, true, {}},
    };
    for (const Case& c : cases) {
        // Stand-alone reads the SA section and a client the CL section, so both get the same sets.
        // DatasetSA01 stays empty because fsets opens a new section at once; the case for area 1
        // still lists its 20 keys, since includeAll does not look at the lines.
        const QByteArray ini = "[ENVSET]\r\n" + c.envset + "[DatasetSA04]\r\n" + sets + "[DatasetCL04]\r\n" + sets + "[DatasetSA01]\r\n" + fsets;
        const CEnvSettings& s = settings(ini);
        // The area is passed in, as these files have no CDAreaVer. It also decides the order: M1
        // to M3 follow A1 in area 4 but come after B9 in area 1. With SystemENV=0 the list is
        // empty even with includeAll.
        EXPECT_EQ(s.getDatasetList(false, c.area, c.includeAll), c.expected) << c.name;
    }
    const CEnvSettings& s = settings("[ENVSET]\r\nSystemENV=1\r\nCDAreaVer=4\r\n[DatasetSA04]\r\n" + sets + fsets);
    // The first argument adds the stored value behind the key.
    EXPECT_EQ(s.getDatasetList(true, -1, false).first(), "A1,E,C,HD,20240101");
    // CDAreaVer 4 reads the frame section with digit 0. Frame sets are listed from F9 down, so F3
    // comes before F1; F5 is HD without a date and drops out.
    EXPECT_EQ(s.getFDatasetList(false, -1, false), (QStringList{"F3", "F1"}));
    EXPECT_EQ(s.getFDatasetList(false, 0, true), (QStringList{"F9", "F8", "F7", "F6", "F5", "F4", "F3", "F2", "F1"}));
    // The parts sets come first, then the frame sets. With true the date follows a comma, and a
    // set on the server without one leaves the comma bare, as in "M1,".
    EXPECT_EQ(s.getDatasetComponents(true), (QStringList{"A1,20240101", "M1,", "Y1,20230505", "T2,", "F3,", "F1,20240101"}));
    EXPECT_EQ(s.getDatasetComponents(false), (QStringList{"A1", "M1", "Y1", "T2", "F3", "F1"}));
    EXPECT_EQ(s.hasFrameDatasets(), 1);

    // With the receiver every component is offered, dated by the receiver's set.
    const CEnvSettings& qz = settings("[ENVSET]\r\nSystemENV=1\r\nCDAreaVer=4\r\n[DatasetSA04]\r\nQZ=,,HD,20240606\r\n");
    const QStringList all = qz.getDatasetComponents(true);
    ASSERT_EQ(all.size(), 26);
    EXPECT_EQ(all.first(), "A1,20240606");
    EXPECT_EQ(all.last(), "F9,20240606");
    EXPECT_EQ(qz.getDatasetList(false, -1, false), QStringList());   // values empty, no date: not listed
    // The frame list behaves differently from the list above: with the receiver present it has its
    // nine entries although the file has no frame section.
    EXPECT_EQ(qz.getFDatasetList(false, -1, false).size(), 9);
}

TEST_F(EnvTest, AccessoryAndTechnicalSets)
{
    CEnvSettings& s = settings("[ENVSET]\r\nSystemENV=1\r\nCDAreaVer=4\r\n[DatasetSA04]\r\n"
                               "Y1=E,C,HD,\r\nY2=E,C,HD,20240101\r\nT3=,,SV,\r\n");
    // The caller provides three ints for each call and leaves them unset; the calls fill every
    // slot with 0 or 1, slot 0 for Y1 or T1.
    int y[3], t[3];
    s.getAccessoryDatasets(y);
    s.getTechDatasets(t);
    // Y1 is HD without a date and gives 0, Y2 has one and gives 1, and Y3 has no line.
    EXPECT_EQ(QList<int>({y[0], y[1], y[2]}), QList<int>({0, 1, 0}));
    EXPECT_EQ(QList<int>({t[0], t[1], t[2]}), QList<int>({0, 0, 1}));
    // The flags are turned back into a key: slot 1 is set, so the key is Y2. With no slot set the
    // key is empty.
    EXPECT_EQ(CEnvSettings::accessoryDatasetKey(y), "Y2");
    EXPECT_EQ(CEnvSettings::techDatasetKey(t), "T3");
    const int none[3] = {0, 0, 0};
    EXPECT_EQ(CEnvSettings::techDatasetKey(none), "");

    // A client asks the server's settings, in its own area.
    kaldor::DriveTable::instance().set('S', root + "/server");
    write(root + "/server/dovo/doziro.ini", "[ENVSET]\r\nSystemENV=2\r\nCDAreaVer=1\r\n[DatasetSV04]\r\nY1=,,SV,\r\n"
                                            "[DatasetSV01]\r\nY3=,,SV,\r\n");
    // Three outcomes can be told apart here. The server's section for the client's area 4 gives
    // Y1, the server's own area 1 would give Y3, and the client's own section would give Y2.
    CEnvSettings& client = settings("[ENVSET]\r\nSystemENV=3\r\nServerDrive=S\r\nCDAreaVer=4\r\n[DatasetCL04]\r\nY2=,,SV,\r\n");
    client.getAccessoryDatasets(y);
    EXPECT_EQ(QList<int>({y[0], y[1], y[2]}), QList<int>({1, 0, 0}));
}

TEST_F(EnvTest, ClientRemembersTheReceiverAnswer)
{
    kaldor::DriveTable::instance().set('S', root + "/server");
    const QString server = root + "/server/dovo/doziro.ini";
    // The two areas disagree on purpose: QZ has a date in area 4 and none in area 1, so the answer
    // shows which section was asked.
    write(server, "[ENVSET]\r\nSystemENV=2\r\n[DatasetSV04]\r\nQZ=,,HD,20240101\r\n[DatasetSV01]\r\nQZ=,,HD,\r\n");
    CEnvSettings& client = settings("[ENVSET]\r\nSystemENV=3\r\nServerDrive=S\r\nCDAreaVer=4\r\n");
    // The counter may stand anywhere: an area change always asks the server.
    client.setValue("CDAreaVer", "1", "ENVSET", true);
    EXPECT_FALSE(client.hasQZDataset());
    // The true keeps the new area in memory; the client's ini file is not rewritten.
    client.setValue("CDAreaVer", "4", "ENVSET", true);
    EXPECT_TRUE(client.hasQZDataset());
    // The server's file changes: the remembered answer holds ...
    write(server, "[ENVSET]\r\nSystemENV=2\r\n[DatasetSV04]\r\nQZ=,,HD,\r\n");
    // Starts at 1 for the call that was just checked and that fetched the remembered answer.
    int calls = 1;
    bool answer = true;
    // The limit is about twice the expected 10000 calls, so an answer that stays true ends in a
    // failed check and not in an endless loop.
    while (answer && calls < 20001) {
        answer = client.hasQZDataset();
        ++calls;
    }
    // ... until the counter comes round (at most 10000 calls later).
    EXPECT_FALSE(answer);
    EXPECT_LE(calls, 10001);
    EXPECT_GE(calls, 2);
}

TEST_F(EnvTest, DiscStatus)
{
    // A1 and F1 leave the drive open, A2 is a set copied to HD, and Y1 names drive G. B1 has no
    // line at all, which gives status 100.
    const QByteArray ini = "[ENVSET]\r\nSystemENV=1\r\nCDAreaVer=4\r\nDestKBN=0\r\n[DatasetSA04]\r\n"
                           "A1=*,C,CD,20240301\r\nA2=E,C,HD,20240301\r\nY1=G,C,CD,20240301\r\n"
                           "[FDatasetSA0]\r\nF1=*,C,CD,20240301\r\n";
    struct Case {
        const char* name;
        const char* component;
        QByteArray cdinfoE;      // "" = no cdinfo.ini on E:
        bool dovo, newcd;
        int includeAll;
        // For a disc that fits, the dates decide: 20240301 in the ini against 20240201 on the disc
        // gives 0, the same date 1, and 20240401 on the disc 2. A copied set gives 5 unless
        // includeAll is 1; then it is compared like a disc.
        int status;
    } cases[] = {
        {"same date", "A1", "[CD_label]\r\nDestination=J\r\nCdNo=A1\r\nDate=20240301\r\n", true, false, 0, 1},
        {"set newer", "A1", "[CD_label]\r\nDestination=J\r\nCdNo=A1\r\nDate=20240201\r\n", true, false, 0, 0},
        {"disc newer", "A1", "[CD_label]\r\nDestination=T\r\nCdNo=A1\r\nDate=20240401\r\n", true, false, 0, 2},
        {"no DOVO folder", "A1", "[CD_label]\r\nDestination=J\r\nCdNo=A1\r\nDate=20240301\r\n", false, false, 0, 7},
        {"no cdinfo.ini", "A1", "", true, false, 0, 3},
        {"other disc", "A1", "[CD_label]\r\nDestination=J\r\nCdNo=A2\r\n", true, false, 0, 4},
        {"other area", "A1", "[CD_label]\r\nDestination=E\r\nCdNo=A1\r\nDate=20240301\r\n", true, false, 0, 4},
        {"copied set", "A2", "[CD_label]\r\nDestination=J\r\nCdNo=A2\r\nDate=20240301\r\n", true, false, 0, 5},
        {"copied set, all", "A2", "[CD_label]\r\nDestination=J\r\nCdNo=A2\r\nDate=20240301\r\n", true, false, 1, 1},
        {"not set up", "B1", "", true, false, 0, 100},
        {"drive root missing", "Y1", "", true, false, 0, 4},
        {"frame disc", "F1", "[CD_label]\r\nDestination=J\r\nCdNo=F1\r\nDate=20240301\r\n", false, true, 0, 1},
        {"frame disc without marker", "F1", "[CD_label]\r\nDestination=J\r\nCdNo=F1\r\n", false, false, 0, 6},
    };
    for (const Case& c : cases) {
        // Both folders go, so no label or marker is left from the case before. Only E is made
        // again, which is why Y1 on G meets a missing drive root.
        kaldor::removeTree(root + "/discE");
        kaldor::removeTree(root + "/discG");
        QDir().mkpath(root + "/discE");
        if (!c.cdinfoE.isEmpty())
            disc("E", c.cdinfoE);
        // An ordinary disc needs the DOVO folder, or the status is 7. A frame disc needs NewCD.DAT
        // in its root instead, or the status is 6.
        if (c.dovo)
            QDir().mkpath(root + "/discE/DOVO");
        if (c.newcd)
            write(root + "/discE/NewCD.DAT", "");
        const CEnvSettings& s = settings(ini);
        EXPECT_EQ(s.readCDInfo(c.component, c.includeAll), c.status) << c.name;
    }
}

TEST_F(EnvTest, DiscAreas)
{
    // E, G, U and J stand for areas 1 to 4 whatever area is asked about: J with area 1 still gives
    // 4. T, Y and M give back the area passed in. For frame discs J is 0, and U is refused with
    // -1.
    struct Case {
        const char* destination;
        int area;
        bool frame;
        int expected;
    } cases[] = {
        {"E", 4, false, 1}, {"G", 4, false, 2}, {"U", 4, false, 3}, {"J", 1, false, 4},
        {"T", 3, false, 3}, {"Y", 2, false, 2}, {"M", 4, false, 4}, {"X", 4, false, -1},
        {"", 4, false, -1}, {"J", 4, true, 0},  {"E", 4, true, 1},  {"U", 4, true, -1},
    };
    const CEnvSettings& s = settings("[ENVSET]\r\n");
    for (const Case& c : cases) {
        // The added xx shows that the first character alone counts. In the row with an empty
        // destination the value is therefore xx, which names no area.
        disc("E", QByteArray("[CD_label]\r\nDestination=") + c.destination + "xx\r\n");
        EXPECT_EQ(s.getDiscArea("E:", c.area, c.frame), c.expected) << c.destination << c.frame;
    }
}

TEST_F(EnvTest, PriceAndLocalPartsFilesAndLinks)
{
    // A1 on the server needs no date, so this one line makes the parts sets available.
    const QByteArray parts = "[DatasetSA04]\r\nA1=,,SV,\r\n";
    write(root + "/price/PRICE3.D", "");
    write(root + "/kakaku/KAKAKU.D", "");
    write(root + "/local/LOCALP2.D", "");
    // A domestic package gets kind 1 from its parts sets without naming a price folder. An
    // overseas one needs the folder too: PRICE3.D there gives 3, KAKAKU.D gives 2, and a folder
    // with neither gives 0. Upper case and backslashes in the path still find the lower-case
    // folder.
    struct Case {
        QByteArray lines;
        int kind;
    } cases[] = {
        {"[ENVSET]\r\nSystemENV=1\r\nCDAreaVer=4\r\n" + parts, 1},
        {"[ENVSET]\r\nSystemENV=1\r\nCDAreaVer=4\r\n", 0},
        {"[ENVSET]\r\nPkgKBN=1\r\nSystemENV=1\r\nCDAreaVer=4\r\n" + parts + "[DataFile]\r\nPriceFileDrv=C:\\PRICE\r\n", 3},
        {"[ENVSET]\r\nPkgKBN=1\r\nSystemENV=1\r\nCDAreaVer=4\r\n" + parts + "[DataFile]\r\nPriceFileDrv=C:/kakaku\r\n", 2},
        {"[ENVSET]\r\nPkgKBN=1\r\nSystemENV=1\r\nCDAreaVer=4\r\n" + parts + "[DataFile]\r\nPriceFileDrv=C:/local\r\n", 0},
        {"[ENVSET]\r\nPkgKBN=1\r\nSystemENV=1\r\nCDAreaVer=4\r\n" + parts, 0},
    };
    for (const Case& c : cases) {
        const CEnvSettings& s = settings(c.lines);
        EXPECT_EQ(s.priceFileKind(), c.kind) << c.lines.constData();
        EXPECT_EQ(s.isPriceFileAvailable(), c.kind != 0);
    }
    const CEnvSettings& over = settings("[ENVSET]\r\nPkgKBN=1\r\n[DataFile]\r\nLocalFileDrv=C:\\Local\r\n");
    EXPECT_TRUE(over.hasLocalPartsFile2());
    EXPECT_FALSE(over.hasLocalPartsFile1());
    // LOCALP2.D alone is not enough for this answer.
    EXPECT_FALSE(over.hasLocalPartsFiles());
    const CEnvSettings& dom = settings("[ENVSET]\r\n[DataFile]\r\nLocalFileDrv=C:/local\r\n");
    // The same file is there, but a domestic package gets false. The call that takes a file name
    // looks for the file without regard to the package kind.
    EXPECT_FALSE(dom.hasLocalPartsFile2());
    EXPECT_TRUE(dom.hasLocalPartsFile("LOCALP2.D"));

    write(prog + "/wexmain", "");
    write(prog + "/braxmain", "");
    struct Link {
        QByteArray lines;
        bool wex, brax;
    } links[] = {
        {"SystemKBN=3\r\n", true, true},
        {"SystemKBN=1\r\n", false, false},
        {"SystemKBN=2\r\n", false, true},
        {"PkgKBN=1\r\n", false, false},
    };
    // Both program files exist here, so the differences come from the keys alone. SystemKBN=2
    // allows just the second link, and PkgKBN=1 shuts off both.
    for (const Link& l : links) {
        const CEnvSettings& s = settings("[ENVSET]\r\n" + l.lines);
        EXPECT_EQ(s.isWexLinkAvailable(), l.wex) << l.lines.constData();
        EXPECT_EQ(s.isBraxLinkAvailable(), l.brax) << l.lines.constData();
    }
    QFile::remove(prog + "/wexmain");
    // A missing SystemKBN counts like 3, which allowed this link above, so the false comes from
    // the removed program file.
    EXPECT_FALSE(settings("[ENVSET]\r\n").isWexLinkAvailable());
}

TEST_F(EnvTest, GroupFolder)
{
    kaldor::DriveTable::instance().set('S', root + "/server");
    struct Case {
        QByteArray lines;
        const char* folder;
        bool missing;
    } cases[] = {
        {"SystemENV=1\r\n", "../groupfil/", true},
        {"SystemENV=2\r\n", "../groupfil/", false},
        {"SystemENV=3\r\nServerDrive=S\r\n", "S:/groupfil/", true},
        {"SystemENV=3\r\nServerDrive=S\r\nPkgKBN=1\r\n", "S:/VEDAZUV3/groupfil/", false},
        {"SystemENV=5\r\n", "", false},
    };
    // The marker is put in the program's own group folder and in the server's folder for overseas
    // packages, but not in S:/groupfil, so the domestic client reports it missing.
    write(root + "/kaldor/groupfil/groupsetup.loc", "");
    write(root + "/server/VEDAZUV3/groupfil/groupsetup.loc", "");
    for (const Case& c : cases) {
        const CEnvSettings& s = settings("[ENVSET]\r\n" + c.lines);
        EXPECT_EQ(s.getGroupFolder(), c.folder) << c.lines.constData();
        // SystemENV 1 and 2 share one folder, and the marker is in it, yet 1 expects true and 2
        // false: the answer depends on the installation kind as well as on the file. Without a
        // folder, as with SystemENV=5, nothing is reported missing.
        EXPECT_EQ(s.isGroupSetupMissing(), c.missing) << c.lines.constData();
    }
    // The drive letter, backslashes and upper case are resolved to the lower-case path written
    // above.
    EXPECT_TRUE(CEnvSettings::fileExists("C:\\KALDOR\\GROUPFIL\\GROUPSETUP.LOC"));
    EXPECT_FALSE(CEnvSettings::fileExists("C:/kaldor/groupfil/none"));
}

} // namespace
