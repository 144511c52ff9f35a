// The data set-up screen G90200: its tables, selections and summary, and
// the set-up run with its copies, dates and refusals.
#include "G90200Fixture.h"

namespace {

// B4 of 欧州 copied to the hard disk: two folders, a root file and the
// illustration index; old data of B4 and of another data set in place.
// A1 is dated as the B4 CD, so the family holds no older predecessor.
const QByteArray kEuropeB4 = "[DatasetSA01]\nA1=D,C,HD,20250301\nB4=D,C,HD,20240101\n";

} // namespace

TEST_F(G90200Test, TablesShowTheConfiguredDataSetsOfTheChosenArea)
{
    ini("[DatasetSA02]\nB3=D,C,HD,20120615\n[DatasetSA04]\nA1=*,C,CD,\nA2=,C,HD,\nB1=D,C,SV,20240101\n"
        "Y1=D,C,CD,20230101\nT2=*,,CD,\n[FDatasetSA0]\nF2=D,C,HD,20240202\n[FDatasetSA1]\nF5=D,C,HD,\n");
    start({QStringLiteral("G90200")});
    ASSERT_EQ(frontName(), QStringLiteral("G90200"));
    // 日本 and 国内 from CDAreaVer 04 and DestKBN 0; the second list reads 海外 first.
    EXPECT_EQ(widget<QListWidget>("LS001")->currentRow(), 3);
    EXPECT_EQ(widget<QListWidget>("LS002")->item(0)->text(), QStringLiteral("海外"));
    EXPECT_EQ(widget<QListWidget>("LS002")->currentRow(), 1);
    // A2 has no source and is not listed; "*" shows as 任意.
    EXPECT_EQ(column("TBL001", 0), QStringList({"A1", "B1"}));
    EXPECT_EQ(column("TBL001", 1), QStringList({"CD-ROM", "サーバー"}));
    EXPECT_EQ(column("TBL001", 2), QStringList({"任意", "D:"}));
    EXPECT_EQ(column("TBL001", 4), QStringList({"", "20240101"}));
    EXPECT_EQ(column("TBL002", 0), QStringList{"F2"});
    EXPECT_EQ(column("TBL003", 0), QStringList({"Y1", "T2"}));
    EXPECT_EQ(column("TBL003", 3), QStringList({"C:", ""}));
    EXPECT_EQ(message(), messageOf(QStringLiteral("MG902000")));
    // Without the satellite data set F10 runs and F4 does nothing.
    EXPECT_TRUE(front()->getButtonBar()->getButton(10)->isEnabled());
    EXPECT_FALSE(front()->getButtonBar()->getButton(4)->isEnabled());

    // 一般地 lists B3 with its folder and date; the pairing moves the
    // destination to 海外, which has F5.
    chooseArea("LS001", 1);
    EXPECT_EQ(column("TBL001", 0), QStringList{"B3"});
    EXPECT_EQ(column("TBL001", 1), QStringList{"ハードディスク"});
    EXPECT_EQ(column("TBL001", 3), QStringList{"C:"});
    EXPECT_EQ(column("TBL001", 4), QStringList{"20120615"});
    EXPECT_EQ(widget<QListWidget>("LS002")->currentRow(), 0);
    EXPECT_EQ(column("TBL002", 0), QStringList{"F5"});
    // 国内 brings 日本 back.
    chooseArea("LS002", 1);
    EXPECT_EQ(widget<QListWidget>("LS001")->currentRow(), 3);
}

TEST_F(G90200Test, SatelliteRowSwitchesTheKeysAndAClientOnlyLooks)
{
    ini("[DatasetSA04]\nQZ=X,C,HD,20240101\nA1=D,C,HD,\n[DatasetSA01]\nA1=D,C,HD,\n", "");
    write(QStringLiteral("DOZIRO.INI"), read(QStringLiteral("DOZIRO.INI")).replace("SystemKBN=0", "SystemKBN=1"));
    start({QStringLiteral("G90200")});
    EXPECT_EQ(column("TBL001", 0), QStringList({"衛星", "A1"}));
    EXPECT_TRUE(front()->getButtonBar()->getButton(4)->isEnabled());
    EXPECT_FALSE(front()->getButtonBar()->getButton(10)->isEnabled());
    chooseArea("LS001", 0);
    EXPECT_EQ(column("TBL001", 0), QStringList{"A1"});
    EXPECT_FALSE(front()->getButtonBar()->getButton(4)->isEnabled());
    EXPECT_TRUE(front()->getButtonBar()->getButton(10)->isEnabled());
    delete app;
    app = nullptr;
    delete language;
    language = nullptr;

    // A client whose server lacks the satellite data set shows the server's dates.
    QDir().mkpath(root + QStringLiteral("/srv/dovo"));
    writeAt(root + QStringLiteral("/srv/dovo/doziro.ini"), "[ENVSET]\nSystemENV=2\n[DatasetSV04]\nA1=D,C,HD,20220202\n");
    qputenv("KALDOR_DRIVES", ("C=" + root + ";D=" + cd + ";M=" + root + "/srv;MType=remote").toUtf8());
    kaldor::setProgramDir(prog);
    ini("[DatasetCL04]\nA1=D,C,HD,20200101\n");
    write(QStringLiteral("DOZIRO.INI"),
          read(QStringLiteral("DOZIRO.INI")).replace("SystemENV=1", "SystemENV=3\nServerDrive=M"));
    start({QStringLiteral("G90200")});
    EXPECT_EQ(column("TBL001", 4), QStringList{"20220202"});
    EXPECT_FALSE(front()->getButtonBar()->getButton(10)->isEnabled());
    EXPECT_FALSE(front()->getButtonBar()->getButton(4)->isEnabled());
}

TEST_F(G90200Test, SelectionsAreKeptPerAreaAndAFrameKeyRunsFromTheTop)
{
    ini("[DatasetSA01]\nA1=D,C,HD,20240101\nB1=D,C,HD,\n[DatasetSA04]\nA1=D,C,HD,\nB2=D,C,HD,\n"
        "[FDatasetSA0]\nF1=D,C,HD,\nF2=D,C,HD,\nF5=D,C,HD,\n");
    start({QStringLiteral("G90200")});
    clickRow("TBL001", 1);
    ASSERT_TRUE(selected("TBL001", 1));
    chooseArea("LS001", 0);
    EXPECT_FALSE(selected("TBL001", 1));
    clickRow("TBL001", 0);
    chooseArea("LS001", 3);
    EXPECT_TRUE(selected("TBL001", 1));
    EXPECT_FALSE(selected("TBL001", 0));
    clickRow("TBL002", 0);
    clickRow("TBL002", 2);

    // B2 of 日本 without a dated A1/A2 there is refused, naming the area.
    answers.insert(QStringLiteral("MB902003"), kaldor::Dialogs::Answer::Cancel);
    pressKey(10);
    ASSERT_EQ(boxIds(), "MG902005");
    EXPECT_TRUE(boxes.first().contains(QStringLiteral("日本")));
    // With A1 selected too it passes to the summary; F5 comes before F1.
    clickRow("TBL001", 0);
    boxes.clear();
    pressKey(10);
    ASSERT_EQ(boxIds(), "MB902003");
    const QString summary = boxes.first();
    EXPECT_TRUE(summary.contains(QStringLiteral("欧州    : A1"))) << qPrintable(summary);
    EXPECT_TRUE(summary.contains(QStringLiteral("日本    : A1 / B2"))) << qPrintable(summary);
    EXPECT_TRUE(summary.contains(QStringLiteral("国内    : F5 / F1"))) << qPrintable(summary);
}

TEST_F(G90200Test, HardDiskCopyOfACatalogueComponent)
{
    ini(kEuropeB4);
    write(QStringLiteral("DOZIRO.INI"), read(QStringLiteral("DOZIRO.INI")).replace("CDAreaVer=04", "CDAreaVer=01"));
    insertCd("B4", "E", "20250301");
    cdFile("SECT/s1.dat", "sect");
    cdFile("image/pic1.ioc", "picture");
    cdFile("dovo/setup.exe", "program");
    cdFile("BUNZKR.DAT", "index");
    cdFile("bunzkr.ia1", "index level");
    cdFile("parts.dat", "parts");
    writeAt(data("EU/SECT/old.dat"), "old section");
    writeAt(data("EU/B4/oldpic.ioc"), "old picture");
    writeAt(data("EU/OTHER/keep.dat"), "another data set");

    bool lockDuringCopy = false;
    static bool* seen = nullptr;
    static QString lockPath;
    seen = &lockDuringCopy;
    lockPath = data("qemsys.loc");
    MiscUtil::setFolderCopyHook([](const QString&) {
        *seen = *seen || QFile::exists(lockPath);
        return true;
    });
    start({QStringLiteral("G90200")});
    ASSERT_EQ(column("TBL001", 0), QStringList({"A1", "B4"}));
    clickRow("TBL001", 1);
    pressKey(10);
    EXPECT_EQ(boxIds(), "MB902003 MB902102");
    // The CD's folders except dovo, its files except the index, then the
    // image folder becomes the component's folder with the index in it.
    EXPECT_EQ(readAt(data("EU/SECT/s1.dat")), "sect");
    // With the base data set dated, only the CD's folders are copied.
    EXPECT_FALSE(QFileInfo::exists(data("EU/parts.dat")));
    EXPECT_FALSE(QFileInfo::exists(data("EU/SECT/old.dat")));
    EXPECT_FALSE(QFileInfo::exists(data("EU/dovo")));
    EXPECT_FALSE(QFileInfo::exists(data("EU/BUNZKR.DAT")));
    EXPECT_EQ(readAt(data("EU/B4/pic1.ioc")), "picture");
    EXPECT_FALSE(QFileInfo::exists(data("EU/B4/oldpic.ioc")));
    EXPECT_EQ(readAt(data("EU/B4/bunzkr.ia1")), "index level");
    EXPECT_TRUE(readAt(data("EU/B4/cdinfo.ini")).contains("CdNo=B4"));
    EXPECT_EQ(readAt(data("EU/OTHER/keep.dat")), "another data set");
    for (const QString& name : QDir(data("EU")).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot))
        EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << qPrintable(name);
    // The date is recorded; the marker file stood during the copy only.
    EXPECT_EQ(datasetValue("DatasetSA01", "B4"), QStringLiteral("D,C,HD,20250301"));
    EXPECT_TRUE(lockDuringCopy);
    EXPECT_FALSE(QFileInfo::exists(data("qemsys.loc")));
    EXPECT_EQ(message(), messageOf(QStringLiteral("MG902000")));
}

TEST_F(G90200Test, FailedOrStoppedCopyLeavesTheOldDataAsItWas)
{
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopped" : "disk full");
        boxes.clear();
        ini(kEuropeB4);
        write(QStringLiteral("DOZIRO.INI"), read(QStringLiteral("DOZIRO.INI")).replace("CDAreaVer=04", "CDAreaVer=01"));
        kaldor::removeTree(root + QStringLiteral("/kaldor/qemdata"));
        insertCd("B4", "E", "20250301");
        for (int i = 0; i < 5; ++i)
            cdFile(QStringLiteral("SECT/s%1.dat").arg(i), "new");
        cdFile("image/pic1.ioc", "new picture");
        writeAt(data("EU/SECT/s0.dat"), "old 0");
        writeAt(data("EU/SECT/old.dat"), "old only");
        writeAt(data("EU/B4/oldpic.ioc"), "old picture");

        // The third file fails as on a full disk, or Escape is pressed
        // while the second file is copied.
        static int files = 0;
        static bool stopping = false;
        static std::function<void()> escape;
        static bool lockKept = true;
        static QString lockPath;
        files = 0;
        stopping = stop;
        lockKept = true;
        lockPath = data("qemsys.loc");
        escape = [this] { QTest::keyClick(front()->getButtonBar()->getButton(1), Qt::Key_Escape); };
        MiscUtil::setFolderCopyHook([](const QString&) {
            ++files;
            if (stopping && files == 2) {
                escape();
                lockKept = QFile::exists(lockPath);
            }
            return stopping || files < 3;
        });
        start({QStringLiteral("G90200")});
        clickRow("TBL001", 1);
        pressKey(10);
        EXPECT_EQ(boxIds(), stop ? "MB902003" : "MB902003 MG902003");
        if (stop) {
            EXPECT_EQ(files, 2);
            EXPECT_TRUE(lockKept);
        }
        EXPECT_EQ(readAt(data("EU/SECT/s0.dat")), "old 0");
        EXPECT_EQ(readAt(data("EU/SECT/old.dat")), "old only");
        EXPECT_FALSE(QFileInfo::exists(data("EU/SECT/s1.dat")));
        EXPECT_EQ(readAt(data("EU/B4/oldpic.ioc")), "old picture");
        EXPECT_EQ(QDir(data("EU")).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList({"B4", "SECT"}));
        EXPECT_EQ(datasetValue("DatasetSA01", "B4"), QStringLiteral("D,C,HD,20240101"));
        EXPECT_FALSE(QFileInfo::exists(data("qemsys.loc")));
        EXPECT_TRUE(front()->getButtonBar()->getButton(10)->isEnabled());
        EXPECT_EQ(message(), messageOf(QStringLiteral("MG902000")));
        MiscUtil::setFolderCopyHook(nullptr);
        delete app;
        app = nullptr;
        delete language;
        language = nullptr;
    }
}

TEST_F(G90200Test, NotEnoughSpaceStopsBeforeAnythingIsRemoved)
{
    ini(kEuropeB4);
    write(QStringLiteral("DOZIRO.INI"), read(QStringLiteral("DOZIRO.INI")).replace("CDAreaVer=04", "CDAreaVer=01"));
    insertCd("B4", "E", "20250301");
    cdFile("SECT/s1.dat", QByteArray(2000000, 'x'));
    writeAt(data("EU/SECT/old.dat"), "old");
    G90200Ctrl::setFreeSpaceHook([](const QString&) -> qint64 { return 1; });
    start({QStringLiteral("G90200")});
    clickRow("TBL001", 1);
    pressKey(10);
    EXPECT_EQ(boxIds(), "MB902003 MB902002");
    EXPECT_EQ(readAt(data("EU/SECT/old.dat")), "old");
    EXPECT_FALSE(QFileInfo::exists(data("EU/SECT/s1.dat")));
    EXPECT_EQ(datasetValue("DatasetSA01", "B4"), QStringLiteral("D,C,HD,20240101"));
}

TEST_F(G90200Test, DateRulesOfTheFamilies)
{
    struct Case {
        const char* name;
        QByteArray datasets;
        const char* row;       // table and row selected
        int rowIndex;
        const char* cdCode;    // the CD in the drive ("" none)
        const char* cdDest;
        const char* cdDate;
        const char* boxes;     // answered OK / はい, the run's MB902003 first
        const char* section;   // values afterwards
        QStringList keys;
        QStringList values;
    };
    const Case cases[] = {
        // The B2 CD is missing while A1 is dated: the message names A1's date plus three months.
        {"successor CD missing", "[DatasetSA03]\nA1=D,C,CD,20120615\nB2=D,C,CD,\n", "TBL001", 1, "", "", "",
         "MB902003 MG902004", "DatasetSA03", {"B2"}, {"D,C,CD,"}},
        // A CD older than the installed data asks first; the later member loses its date.
        {"older CD clears later dates", "[DatasetSA04]\nY1=D,C,CD,20240101\nY2=D,C,CD,20240301\nY3=D,C,CD,20240101\n",
         "TBL003", 0, "Y1", "Y", "20231201", "MB902003 MB902001 MB902102", "DatasetSA02", {"Y1", "Y2", "Y3"},
         {"D,C,CD,20231201", "D,C,CD,", ""}},
        // A newer Y2 CD over an older Y1: the predecessor is older (MG902004).
        {"predecessor older", "[DatasetSA04]\nY1=D,C,CD,20230101\nY2=D,C,CD,20230101\n", "TBL003", 1, "Y2", "Y",
         "20240101", "MB902003 MG902004", "DatasetSA04", {"Y2"}, {"D,C,CD,20230101"}},
        // Data on the server: no question, the date stays.
        {"server data skipped", "[DatasetSA04]\nA1=D,C,SV,20230101\n", "TBL001", 0, "", "", "",
         "MB902003 MB902102", "DatasetSA04", {"A1"}, {"D,C,SV,20230101"}},
        // A frame-number CD: its date goes into the destination's section.
        {"frame date", "[FDatasetSA0]\nF2=D,C,CD,20230101\n", "TBL002", 0, "F2", "J", "20240101",
         "MB902003 MB902102", "FDatasetSA0", {"F2"}, {"D,C,CD,20240101"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.clear();
        ini(c.datasets);
        if (QByteArray(c.name) == "successor CD missing")
            write(QStringLiteral("DOZIRO.INI"), read(QStringLiteral("DOZIRO.INI")).replace("CDAreaVer=04", "CDAreaVer=03"));
        kaldor::removeTree(cd);
        QDir().mkpath(cd);
        if (*c.cdCode) {
            insertCd(c.cdCode, c.cdDest, c.cdDate);
            cdFile("NewCD.DAT", "");
        }
        // The retry boxes are cancelled; the other questions answered yes.
        answers.insert(QStringLiteral("MG902004"), kaldor::Dialogs::Answer::Cancel);
        answers.insert(QStringLiteral("MG902001"), kaldor::Dialogs::Answer::Cancel);
        start({QStringLiteral("G90200")});
        clickRow(c.row, c.rowIndex);
        pressKey(10);
        EXPECT_EQ(boxIds(), std::string(c.boxes));
        if (QByteArray(c.name) == "successor CD missing") {
            EXPECT_TRUE(boxes.value(1).contains(QStringLiteral("北米:A1(2012/09)以前のB2"))) << qPrintable(boxes.value(1));
        }
        const QString section = QLatin1String(c.section);
        for (int i = 0; i < c.keys.size(); ++i)
            EXPECT_EQ(datasetValue(c.section, qPrintable(c.keys.at(i))), c.values.at(i))
                << qPrintable(section + QLatin1Char(' ') + c.keys.at(i));
        EXPECT_FALSE(QFileInfo::exists(data("qemsys.loc")));
        delete app;
        app = nullptr;
        delete language;
        language = nullptr;
    }
}

TEST_F(G90200Test, MainCatalogueFromTheCdCopiesItsMasterFiles)
{
    ini("[DatasetSA04]\nA1=D,C,CD,20240101\n");
    insertCd("A1", "J", "20250101");
    cdFile("DOVO/PGM/VERSION.INI", "5 21 01\r\n");
    cdFile("shamei.dat", "names");
    cdFile("HINMEI.D", "part names");
    cdFile("other.dat", "not a master file");
    cdFile("SIYOPT/opt1.dat", "option");
    const QString local = root + QStringLiteral("/kaldor/qemdata/JP/");
    writeAt(local + "shamei.dat", "old names");
    writeAt(local + "A1/cdinfo.ini", "[CD_label]\nDate=20240101\n");

    // 99 units free on A1's drive: nothing is copied, the old files stay.
    G90200Ctrl::setFreeSpaceHook([](const QString&) -> qint64 { return 99; });
    start({QStringLiteral("G90200")});
    clickRow("TBL001", 0);
    pressKey(10);
    EXPECT_EQ(boxIds(), "MB902003 MB902002");
    EXPECT_EQ(readAt(local + "shamei.dat"), "old names");
    EXPECT_EQ(datasetValue("DatasetSA04", "A1"), QStringLiteral("D,C,CD,20240101"));

    // With room: the master files, the options, the newer cdinfo.ini, and
    // the newer program version on the CD is reported at the end.
    G90200Ctrl::setFreeSpaceHook([](const QString&) -> qint64 { return 100; });
    boxes.clear();
    pressKey(10);
    EXPECT_EQ(boxIds(), "MB902003 MB902102 MB902008");
    EXPECT_TRUE(boxes.value(2).contains(QStringLiteral("5 21 01")));
    EXPECT_EQ(readAt(local + "shamei.dat"), "names");
    EXPECT_EQ(readAt(local + "HINMEI.D"), "part names");
    EXPECT_FALSE(QFileInfo::exists(local + "other.dat"));
    EXPECT_EQ(readAt(local + "SIYOPT/opt1.dat"), "option");
    EXPECT_TRUE(readAt(local + "A1/cdinfo.ini").contains("Date=20250101"));
    EXPECT_EQ(datasetValue("DatasetSA04", "A1"), QStringLiteral("D,C,CD,20250101"));
}

TEST_F(G90200Test, VersionsCompareByTheirThreeParts)
{
    const struct {
        const char* a;
        const char* b;
        bool older;
    } cases[] = {{"5 20 01", "5 21 01", true}, {"5 20 01", "5 20 02", true}, {"5 20 01", "5 20 01", false},
                 {"6 00 00", "5 99 99", false}, {"5 20", "5 21", false}, {"5 20 01", "5 20 01 x", false}};
    for (const auto& c : cases)
        EXPECT_EQ(G90200Ctrl::isVersionOlder(QLatin1String(c.a), QLatin1String(c.b)), c.older) << c.a << " / " << c.b;
}

TEST_F(G90200Test, StartedDirectlyF2EndsTheProgram)
{
    ini("[DatasetSA04]\nA1=D,C,CD,\n");
    start({QStringLiteral("G90200")});
    EXPECT_EQ(loopStatusAfter([this] { pressKey(2); }), 0);
}
