// The set-up file copy G90400: extract into the transfer folder of a
// drive with the copied DOZIRO.INI cleaned (and this installation's own
// files untouched), reflect back with the old DOZIRO.INI kept, the boxes
// of missing and read-only files, and the runs that must stop.
#include "FilesFixture.h"
#include "SmallDisk.h"

#include "../common/SysFault.h"

#include "EnvSettings.h"

#include "Paths.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QComboBox>

namespace {

const QByteArray kDatasets = "[DatasetSA01]\r\nA1=1,2,3,4,5\r\nB1=a,b,c,\r\nM3=\r\n"
                             "[DatasetSA04]\r\nQZ=q1,q2,q3,q4\r\nA2=x,y\r\n"
                             "[DatasetCL04]\r\nQZ=c1,c2,c3,c4\r\n"
                             "[FDatasetSA0]\r\nF1=f1,f2,f3,f4,f5\r\n";

class G90400Test : public FilesFixture {
protected:
    void SetUp() override
    {
        FilesFixture::SetUp();
        qputenv("KALDOR_DRIVES", ("C=" + root + ";E=" + root + "/e;F=" + root + "/f;FType=cdrom").toUtf8());
        kaldor::DriveTable::instance().reload();
        // E: is a folder of the disk that holds something (an empty one
        // would be the mount point of a drive that is not there).
        writeFile(root + QStringLiteral("/e/other.txt"), "on the drive before");
        writeFile(root + QStringLiteral("/f/cdinfo.ini"), "a disc in the drive");
        writeFile(group(QStringLiteral("GHINMEI.D")), "group names");
        writeFile(group(QStringLiteral("GCODE.D")), "group codes");
        write(QStringLiteral("DOZIRO.BAK"), "backup before");
    }
    QString group(const QString& name) const { return path(QStringLiteral("../groupfil/") + name); }
    QString transfer(const QString& rel) const { return root + QStringLiteral("/e/DOZIRO/") + rel; }
    void open(const QByteArray& pkg = "0")
    {
        writeIni(kDatasets, pkg);
        start({QStringLiteral("G90400")});
        ASSERT_EQ(frontName(), QStringLiteral("G90400"));
    }
    // The drive that many entries below the first (C:, E:, F:).
    void chooseDrive(int downs)
    {
        auto* cb = widget<QComboBox>("CB001");
        cb->setFocus();
        for (int i = 0; i < cb->count(); ++i)
            QTest::keyClick(cb, Qt::Key_Up);
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(cb, Qt::Key_Down);
    }
    QCheckBox* box(const char* name) const { return widget<QCheckBox>(name); }
    bool keyEnabled(int key) const { return front()->getButtonBar()->getButton(key)->isEnabled(); }
    static QString value(const QString& file, const char* section, const char* key)
    {
        const CEnvSettings env(file);
        return env.getValue(QLatin1String(key), QLatin1String(section));
    }
};

} // namespace

TEST_F(G90400Test, ExtractCopiesAndCleansTheTransferCopyOnly)
{
    open();
    EXPECT_EQ(widget<QComboBox>("CB001")->count(), 3);
    chooseDrive(1);
    ASSERT_EQ(widget<QComboBox>("CB001")->currentText(), QStringLiteral("E:/"));
    // Domestic package: no screen texts.
    EXPECT_TRUE(box("CH001")->isChecked());
    EXPECT_TRUE(box("CH002")->isChecked());
    EXPECT_FALSE(box("CH003")->isChecked());
    EXPECT_FALSE(box("CH003")->isEnabled());
    const QByteArray ownIni = read(QStringLiteral("DOZIRO.INI"));

    pressKey(8);
    EXPECT_EQ(message(), messageOf(QStringLiteral("MG904000")));
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(readFile(transfer(QStringLiteral("GCODE_INFO/GHINMEI.D"))), "group names");
    EXPECT_EQ(readFile(transfer(QStringLiteral("GCODE_INFO/GCODE.D"))), "group codes");
    const QString copy = transfer(QStringLiteral("DOZIRO.INI"));
    struct Expect {
        const char* section;
        const char* key;
        const char* value;
    } expected[] = {
        {"ENVSET", "Pattern", ""},          {"DataFile", "LocalFileDrv", ""},  {"DataFile", "PriceFileDrv", ""},
        {"DatasetSA01", "A1", "1,2,3,"},    {"DatasetSA01", "B1", "a,b,c,"},   {"DatasetSA01", "M3", ""},
        {"DatasetSA04", "QZ", "q1,q2,q3,"}, {"DatasetSA04", "A2", "x,y,,"},    {"DatasetCL04", "QZ", "c1,c2,c3,c4"},
        {"FDatasetSA0", "F1", "f1,f2,f3,"}, {"ENVSET", "SystemENV", "1"},
    };
    for (const Expect& e : expected)
        EXPECT_EQ(value(copy, e.section, e.key), QLatin1String(e.value)) << e.section << " " << e.key;
    // No key is added by the clean-up of data sets.
    EXPECT_FALSE(readFile(copy).contains("[DatasetSA02]"));
    // This installation's files are as they were, the backup included.
    EXPECT_EQ(read(QStringLiteral("DOZIRO.INI")), ownIni);
    EXPECT_EQ(read(QStringLiteral("DOZIRO.BAK")), "backup before");

    // A read-only copy from before is offered to be overwritten.
    QFile::setPermissions(copy, QFile::ReadOwner);
    answers[QStringLiteral("MB904001")] = {Answer::No};
    pressKey(8);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("MB904001")});
    EXPECT_FALSE(QFile::permissions(copy) & QFile::WriteOwner);
    answers[QStringLiteral("MB904001")] = {Answer::Yes};
    pressKey(8);
    EXPECT_TRUE(QFile::permissions(copy) & QFile::WriteOwner);
    EXPECT_EQ(value(copy, "DatasetSA01", "A1"), QStringLiteral("1,2,3,"));
}

TEST_F(G90400Test, RunsStopAtAFileThatCannotBeCopied)
{
    open();
    // A CD-ROM drive cannot be written: the first file stops the run.
    chooseDrive(2);
    pressKey(8);
    EXPECT_EQ(message(), messageOf(QStringLiteral("ME904001")));
    EXPECT_TRUE(QDir(root + QStringLiteral("/f/DOZIRO/GCODE_INFO")).isEmpty());

    // An unreadable group file (a folder in its place) stops the run
    // before the environment files.
    chooseDrive(1);
    QFile::remove(group(QStringLiteral("GCODE.D")));
    QDir().mkpath(group(QStringLiteral("GCODE.D")));
    pressKey(8);
    EXPECT_EQ(message(), messageOf(QStringLiteral("ME904003"), group(QStringLiteral("GCODE.D"))));
    EXPECT_FALSE(QFileInfo::exists(transfer(QStringLiteral("DOZIRO.INI"))));
}

TEST_F(G90400Test, MissingGroupFilesAskAndTheAnswerDecides)
{
    QFile::remove(group(QStringLiteral("GCODE.D")));
    open();
    chooseDrive(1);
    // Stop: nothing is copied.
    answers[QStringLiteral("MB904002")] = {Answer::Yes};
    pressKey(8);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("MB904002")});
    EXPECT_FALSE(QFileInfo::exists(transfer(QStringLiteral("DOZIRO.INI"))));
    // Retry, then skip: the environment files follow.
    boxes.clear();
    answers[QStringLiteral("MB904002")] = {Answer::No, Answer::Cancel};
    pressKey(8);
    EXPECT_EQ(boxes, QStringList({QStringLiteral("MB904002"), QStringLiteral("MB904002")}));
    EXPECT_TRUE(QFileInfo::exists(transfer(QStringLiteral("DOZIRO.INI"))));
    EXPECT_FALSE(QFileInfo::exists(transfer(QStringLiteral("GCODE_INFO/GHINMEI.D"))));
    // With group codes alone the box has two buttons.
    click("CH002");
    boxes.clear();
    answers[QStringLiteral("MB904005")] = {Answer::Yes};
    pressKey(8);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("MB904005")});
}

TEST_F(G90400Test, ReflectReplacesTheFilesAndKeepsTheOldEnvironment)
{
    writeFile(transfer(QStringLiteral("GCODE_INFO/GHINMEI.D")), "new names");
    writeFile(transfer(QStringLiteral("GCODE_INFO/GCODE.D")), "new codes");
    writeFile(transfer(QStringLiteral("DOZIRO.INI")), "[ENVSET]\r\nSystemENV=1\r\nPkgKBN=1\r\nHanbaiCode=NEW\r\n");
    writeFile(transfer(QStringLiteral("translations/pelkora_01.ini")), "MG000001=new\n");
    open("1");
    EXPECT_TRUE(box("CH003")->isChecked());
    const QByteArray ownIni = read(QStringLiteral("DOZIRO.INI"));
    const QByteArray ownTexts = read(QStringLiteral("translations/pelkora_02.ini"));
    chooseDrive(1);
    pressKey(6);
    EXPECT_EQ(message(), messageOf(QStringLiteral("MG904000")));
    EXPECT_EQ(readFile(group(QStringLiteral("GCODE.D"))), "new codes");
    EXPECT_EQ(read(QStringLiteral("DOZIRO.INI")), readFile(transfer(QStringLiteral("DOZIRO.INI"))));
    EXPECT_EQ(read(QStringLiteral("DOZIRO.BAK")), ownIni);
    EXPECT_EQ(read(QStringLiteral("translations/pelkora_01.ini")), "MG000001=new\n");
    EXPECT_EQ(read(QStringLiteral("translations/pelkora_02.ini")), ownTexts);
    EXPECT_TRUE(boxes.isEmpty());
    EXPECT_EQ(read(QStringLiteral("DOZIRO_REFLECT.BAK")), ownIni);

    // No screen file in the transfer folder at all.
    QFile::remove(transfer(QStringLiteral("translations/pelkora_01.ini")));
    click("CH001");
    click("CH002");
    answers[QStringLiteral("MB904007")] = {Answer::No, Answer::Yes};
    pressKey(6);
    EXPECT_EQ(boxes, QStringList({QStringLiteral("MB904007"), QStringLiteral("MB904007")}));
    EXPECT_EQ(message(), messageOf(QStringLiteral("MG904000")));
}

TEST_F(G90400Test, TicksDecideTheKeysAndTheInstallationKindTheBoxes)
{
    open();
    click("CH001");
    EXPECT_TRUE(keyEnabled(6));
    click("CH002");
    EXPECT_FALSE(keyEnabled(6));
    EXPECT_FALSE(keyEnabled(8));
    EXPECT_FALSE(front()->getMenuBar()->itemAction(7, 15)->isEnabled());
    click("CH002");
    EXPECT_TRUE(keyEnabled(8));
    EXPECT_TRUE(front()->getMenuBar()->itemAction(7, 16)->isEnabled());
}

TEST_F(G90400Test, ClientInstallationCannotCarryGroupCodes)
{
    writeIni(kDatasets);
    write(QStringLiteral("DOZIRO.INI"), read(QStringLiteral("DOZIRO.INI")).replace("SystemENV=1", "SystemENV=3"));
    start({QStringLiteral("G90400")});
    EXPECT_FALSE(box("CH001")->isChecked());
    EXPECT_FALSE(box("CH001")->isEnabled());
    EXPECT_TRUE(box("CH002")->isChecked());
}

TEST_F(G90400Test, SetUpMenuOpensTheFileScreensAndTheyReturnToIt)
{
    writeIni(kDatasets, "1");
    start();
    ASSERT_EQ(frontName(), QStringLiteral("G90100"));
    for (const auto& [key, screen] : {std::pair<int, const char*>{8, "G90400"}, {9, "G90500"}, {10, "G90600"}}) {
        SCOPED_TRACE(screen);
        pressKey(key);
        settle();
        ASSERT_EQ(frontName(), QLatin1String(screen));
        pressKey(2);
        settle();
        ASSERT_EQ(frontName(), QStringLiteral("G90100"));
    }
}

TEST_F(G90400Test, TheReflectBackupOutlivesTheNextSettingsWrite)
{
    writeFile(transfer(QStringLiteral("DOZIRO.INI")), "[ENVSET]\r\nSystemENV=1\r\nPkgKBN=0\r\nPrinter=0\r\n");
    open();
    const QByteArray ownIni = read(QStringLiteral("DOZIRO.INI"));
    click("CH001");
    chooseDrive(1);
    pressKey(6);
    ASSERT_EQ(read(QStringLiteral("DOZIRO.INI")), readFile(transfer(QStringLiteral("DOZIRO.INI"))));

    // The printer kind saved on the transferred file: DOZIRO.BAK mirrors
    // the file written, the reflect's backup still holds the old one.
    start({QStringLiteral("G91500")});
    ASSERT_EQ(frontName(), QStringLiteral("G91500"));
    EXPECT_EQ(loopStatusAfter([this] { pressKey(8); }), 0);
    EXPECT_EQ(envValue(QStringLiteral("Printer")), QStringLiteral("0"));
    EXPECT_EQ(read(QStringLiteral("DOZIRO.BAK")), read(QStringLiteral("DOZIRO.INI")));
    EXPECT_EQ(read(QStringLiteral("DOZIRO_REFLECT.BAK")), ownIni);
}

TEST_F(G90400Test, AnExtractOntoADriveThatFillsUpLeavesNoPartOfTheEnvironment)
{
    // The transfer drive with less and less room: the run either goes
    // through with a cleaned copy, or stops and leaves no DOZIRO.INI there
    // (a copy cleaned in part would name this installation's drives).
    SmallDisk disk;
    const QString why = disk.mountTmpfs(root + QStringLiteral("/e"), 256 * 1024);
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    open();
    chooseDrive(1);
    const QByteArray ownIni = read(QStringLiteral("DOZIRO.INI"));
    bool stopped = false;
    for (int pages = 12; pages >= 0; --pages) {
        SCOPED_TRACE(pages);
        kaldor::removeTree(root + QStringLiteral("/e/DOZIRO"));
        QFile::remove(root + QStringLiteral("/e/.filler"));
        ASSERT_TRUE(SmallDisk::fillUpTo(root + QStringLiteral("/e"), pages * 4096));
        pressKey(8);
        const QString copy = transfer(QStringLiteral("DOZIRO.INI"));
        if (message() == messageOf(QStringLiteral("MG904000"))) {
            EXPECT_EQ(value(copy, "DatasetSA01", "A1"), QStringLiteral("1,2,3,"));
            EXPECT_EQ(value(copy, "DataFile", "LocalFileDrv"), QString());
        } else {
            stopped = true;
            EXPECT_FALSE(QFileInfo::exists(copy)) << readFile(copy).constData();
        }
        QDirIterator it(root + QStringLiteral("/e"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString name = QFileInfo(it.next()).fileName();
            EXPECT_TRUE(name == QStringLiteral(".filler") || !name.startsWith(QLatin1Char('.'))) << name.toStdString();
        }
        EXPECT_EQ(read(QStringLiteral("DOZIRO.INI")), ownIni);
    }
    EXPECT_TRUE(stopped);
}

// The copied DOZIRO.INI is cleaned in one rewrite: with every call onto
// the copy failing from the n-th on (the drive gone bad under it, so that
// even the removal of a copy the run gives up fails; each n of a clean
// run's calls onto it), the run either goes through with the cleaned copy
// or stops with ME904001 and leaves no copy or the copy as it was copied,
// never one with some of this installation's keys cleaned and others not.
TEST_F(G90400Test, AnExtractWhoseCopyCannotBeCleanedLeavesItUncleanedOrNone)
{
    kaldor::test::SysFaultInProcess fault;
    ASSERT_TRUE(fault.loaded());
    open();
    chooseDrive(1);
    const QByteArray ownIni = read(QStringLiteral("DOZIRO.INI"));
    const QString copy = transfer(QStringLiteral("DOZIRO.INI"));
    ASSERT_TRUE(fault.set(QStringLiteral("@") + copy));
    pressKey(8);
    const long calls = fault.count(QStringLiteral("any"));
    fault.clear();
    ASSERT_EQ(message(), messageOf(QStringLiteral("MG904000")));
    const QByteArray cleaned = readFile(copy);
    ASSERT_NE(cleaned, ownIni);
    ASSERT_GE(calls, 2);
    for (long n = 1; n <= calls; ++n) {
        SCOPED_TRACE(n);
        kaldor::removeTree(root + QStringLiteral("/e/DOZIRO"));
        ASSERT_TRUE(fault.set(kaldor::test::sysFault(QStringLiteral("any"), int(n), QStringLiteral("EIO"), copy, true)));
        pressKey(8);
        EXPECT_TRUE(fault.hit());
        fault.clear();
        if (message() == messageOf(QStringLiteral("MG904000"))) {
            EXPECT_EQ(readFile(copy), cleaned);
        } else {
            EXPECT_EQ(message(), messageOf(QStringLiteral("ME904001")));
            EXPECT_TRUE(!QFileInfo::exists(copy) || readFile(copy) == ownIni) << readFile(copy).constData();
        }
        EXPECT_TRUE(boxes.isEmpty()) << qPrintable(boxes.join(' '));
        EXPECT_EQ(read(QStringLiteral("DOZIRO.INI")), ownIni);
    }
}

// A reflect that the full translations drive stops keeps what it copied;
// the stop box and the settings program's log name each file it replaced,
// and no other.
TEST_F(G90400Test, AReflectStoppedByAFullDriveNamesTheFilesItReplaced)
{
    // This PC's own screen files, put back onto the small disk.
    QMap<QString, QByteArray> own;
    for (const QString& n : QDir(path(QStringLiteral("translations"))).entryList(QDir::Files))
        own.insert(n, read(QStringLiteral("translations/") + n));
    SmallDisk disk;
    const QString why = disk.mountTmpfs(path(QStringLiteral("translations")), 256 * 1024);
    if (!why.isEmpty())
        GTEST_SKIP() << qPrintable(why);
    for (auto it = own.cbegin(); it != own.cend(); ++it)
        write(QStringLiteral("translations/") + it.key(), it.value());
    // The other PC's files: more than the disk holds.
    QStringList offered;
    for (const char* form : {"pelkora_%1.qm", "pelkora_%1.ts"})
        for (const char* l : {"01", "02", "03", "04", "05", "99"})
            offered << QString::fromLatin1(form).arg(QLatin1String(l));
    for (const QString& n : offered)
        writeFile(transfer(QStringLiteral("translations/") + n), QByteArray(40 * 1024, n.at(9).toLatin1()));
    open("1");
    click("CH001");
    click("CH002");
    ASSERT_FALSE(box("CH001")->isChecked());
    ASSERT_TRUE(box("CH003")->isChecked());
    chooseDrive(1);
    pressKey(6);
    EXPECT_EQ(message(), messageOf(QStringLiteral("ME904002")));
    ASSERT_EQ(boxes, QStringList{QStringLiteral("ME904010")});

    QStringList replaced, kept;
    for (const QString& n : offered) {
        const QString local = path(QStringLiteral("translations/") + n);
        (read(QStringLiteral("translations/") + n) == readFile(transfer(QStringLiteral("translations/") + n)) ? replaced
                                                                                                              : kept)
            << local;
    }
    ASSERT_FALSE(replaced.isEmpty());
    ASSERT_FALSE(kept.isEmpty());
    const QString log = QString::fromUtf8(readFile(root + QStringLiteral("/kaldor/log/qemsetup.log")));
    for (const QString& f : replaced) {
        EXPECT_TRUE(boxTexts.first().contains(f)) << qPrintable(f);
        EXPECT_TRUE(log.contains(f)) << qPrintable(f);
    }
    for (const QString& f : kept) {
        EXPECT_FALSE(boxTexts.first().contains(f)) << qPrintable(f);
        EXPECT_FALSE(log.contains(f)) << qPrintable(f);
    }
    // Files this PC had and the reflect did not reach are its own still.
    for (auto it = own.cbegin(); it != own.cend(); ++it)
        if (!replaced.contains(path(QStringLiteral("translations/") + it.key())))
            EXPECT_EQ(read(QStringLiteral("translations/") + it.key()), it.value()) << qPrintable(it.key());
}

TEST_F(G90400Test, AnExtractToADriveThatIsAwayMakesNothingThereAndNamesIt)
{
    // The floppy drive A: without its disk: its folder gone, or the empty
    // mount point of a volume not mounted. Nothing lands on the disk
    // beneath; the box names the drive.
    for (const bool volume : {false, true}) {
        SCOPED_TRACE(volume ? "empty mount point" : "folder gone");
        const QString a = root + QStringLiteral("/a");
        kaldor::removeTree(a);
        if (volume)
            QDir().mkpath(a);
        qputenv("KALDOR_DRIVES", ("C=" + root + ";A=" + a + ";AType=removable" + (volume ? ";AVolume=yes" : "")
                                  + ";E=" + root + "/e;F=" + root + "/f;FType=cdrom")
                                     .toUtf8());
        kaldor::DriveTable::instance().reload();
        open();
        chooseDrive(0);
        ASSERT_EQ(widget<QComboBox>("CB001")->currentText(), QStringLiteral("A:/"));
        boxes.clear();
        pressKey(8);
        EXPECT_EQ(boxes, QStringList{QStringLiteral("ME904011")});
        EXPECT_TRUE(boxTexts.value(0).contains(QStringLiteral("A:"))) << qPrintable(boxTexts.value(0));
        EXPECT_EQ(message(), messageOf(QStringLiteral("MG904000")));
        EXPECT_EQ(QFileInfo::exists(a), volume);
        if (volume) {
            EXPECT_TRUE(QDir(a).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        }
    }
}
