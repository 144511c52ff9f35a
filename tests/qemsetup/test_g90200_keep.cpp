// The data set-up G90200 as an administrator meets its failures: a disk
// that fills up half way (a write-failure seam, and a real small tmpfs), a
// read-only target, Escape during the copy, a settings write that fails,
// kill -9 at each step of a run and of the recovery at the next start. Every data file afterwards is the old one or the new one, byte
// for byte, the box says which, and no holding folder or marker is left.
#include "G90200Fixture.h"

#include "SetupDriver.h"
#include "SmallDisk.h"
#include "TreeSnapshot.h"

#include "EnvSettings.h"
#include "FileIo.h"

#include <QDirIterator>
#include <QProcess>
#include <cerrno>

namespace {

// How a run fails.
enum class Failure { None, DiskFull, Escape, SettingsWrite };

struct Counter {
    static inline int files = 0;
    static inline int failAt = 0;
    static inline std::function<void()> escape;
    static bool hook(const QString&)
    {
        ++files;
        if (escape && files == failAt) {
            escape();
            return true;
        }
        return failAt == 0 || files < failAt;
    }
};

// Once the run is confirmed, the settings cannot be written: a folder
// stands in the place of their copy DOZIRO.BAK (nothing is written then),
// or takes its place once the first write went through whole (the run then
// must write back dates that reached the settings, and nothing more can
// be written); afterFirst is called as the first write is put in place.
struct IniBlocker {
    static inline QString backup;
    static inline int writes = 0;
    static inline std::function<void()> afterFirst;
    static void block()
    {
        QFile::remove(backup);
        QDir().mkpath(backup + QStringLiteral("/blocked"));
    }
    static void blockAfterTheFirst()
    {
        if (writes++ > 0)
            block();
        else if (afterFirst)
            afterFirst();
    }
    static void unblock()
    {
        kaldor::removeTree(backup);
        writes = 0;
        afterFirst = nullptr;
    }
};

class G90200KeepTest : public G90200Test {
protected:
    void TearDown() override
    {
        CEnvSettings::setCommitHook(nullptr);
        kaldor::io::clearFault();
        IniBlocker::unblock();
        Counter::escape = nullptr;
        disk.release();
        G90200Test::TearDown();
    }
    void restartProgram()
    {
        delete app;
        app = nullptr;
        delete language;
        language = nullptr;
    }
    void failWith(Failure failure, int atFile)
    {
        Counter::files = 0;
        Counter::failAt = failure == Failure::DiskFull || failure == Failure::Escape ? atFile : 0;
        Counter::escape = nullptr;
        if (failure == Failure::Escape)
            Counter::escape = [this] { QTest::keyClick(front()->getButtonBar()->getButton(1), Qt::Key_Escape); };
        MiscUtil::setFolderCopyHook(&Counter::hook);
        IniBlocker::backup = path(QStringLiteral("DOZIRO.BAK"));
        onBox = [failure](const QString& id) {
            if (id == QLatin1String("MB902003") && failure == Failure::SettingsWrite)
                IniBlocker::block();
        };
    }
    QString caption() const { return front()->caption(); }
    QString qemdata() const { return root + QStringLiteral("/kaldor/qemdata"); }

    // The main catalogue A1 set up again from a newer CD while A2 is newer
    // still (so the whole area folder is replaced), on the usual layout
    // where A1's target is the local data folder ../qemdata/JP/. The area
    // holds an old hidden holding of a set-up of long ago, which stays.
    void mainCatalogue(int fileSize = 16)
    {
        ini("[DatasetSA04]\nA1=D,C,HD,20240401\nA2=D,C,HD,20240601\n");
        insertCd("A1", "J", "20240501");
        cdFile("DOVO/PGM/VERSION.INI", "5 20 01\r\n");
        cdFile("shamei.dat", "new names");
        cdFile("hinmei.dat", "new part names");
        for (int i = 0; i < 9; ++i)
            cdFile(QStringLiteral("SECT/s%1.dat").arg(i), QByteArray(fileSize, char('0' + i)));
        cdFile("image/pic.ioc", "new picture");
        cdFile("bunzkr.dat", "new index");
        cdFile("bunzkr.ia1", "new index level");
        writeAt(data("JP/shamei.dat"), "old names");
        writeAt(data("JP/SECT/old.dat"), "old section");
        writeAt(data("JP/SECT/s0.dat"), "old s0");
        writeAt(data("JP/A1/cdinfo.ini"), "[CD_label]\nCdNo=A1\nDate=20240401\n");
        writeAt(data("JP/A2/pic2.ioc"), "A2 picture");
        writeAt(data("JP/.zz.dat.qemsetup-hold"), "set aside long ago");
        writeAt(data("EU/other.dat"), "another area");
    }
    QMap<QString, QByteArray> newMainCatalogue(const QMap<QString, QByteArray>& old) const
    {
        QMap<QString, QByteArray> out;
        for (auto it = old.begin(); it != old.end(); ++it)
            if (!it.key().startsWith(QLatin1String("JP/")) || it.key() == QLatin1String("JP/.zz.dat.qemsetup-hold"))
                out.insert(it.key(), it.value());
        out.insert(QStringLiteral("JP/shamei.dat"), "new names");
        out.insert(QStringLiteral("JP/hinmei.dat"), "new part names");
        out.insert(QStringLiteral("JP/SECT"), "<folder>");
        for (int i = 0; i < 9; ++i)
            out.insert(QStringLiteral("JP/SECT/s%1.dat").arg(i), readAt(cd + QStringLiteral("/SECT/s%1.dat").arg(i)));
        out.insert(QStringLiteral("JP/A1"), "<folder>");
        out.insert(QStringLiteral("JP/A1/pic.ioc"), "new picture");
        out.insert(QStringLiteral("JP/A1/bunzkr.dat"), "new index");
        out.insert(QStringLiteral("JP/A1/bunzkr.ia1"), "new index level");
        out.insert(QStringLiteral("JP/A1/cdinfo.ini"), readAt(cd + QStringLiteral("/cdinfo.ini")));
        return out;
    }
    // A frame number CD whose files partly replace, partly join the frame number data in place.
    void frameNumberCd()
    {
        kaldor::removeTree(qemdata());
        ini("[FDatasetSA0]\nF2=D,C,HD,20230101\n");
        insertCd("F2", "J", "20240101");
        cdFile("NewCD.DAT", "");
        cdFile("FRAME/a.dat", "new a");
        cdFile("FRAME/b.dat", "new b");
        cdFile("FRAME/newdir/n.dat", "new n");
        cdFile("FRAME/sub/c.dat", "new c");
        cdFile("FRAME/sub/new.dat", "new file");
        writeAt(data("FL/DM/a.dat"), "old a");
        writeAt(data("FL/DM/b.dat"), "old b");
        writeAt(data("FL/DM/keep.dat"), "not on the CD");
        writeAt(data("FL/DM/sub/c.dat"), "old c");
    }
    void runFirstRow(const char* table)
    {
        start({QStringLiteral("G90200")});
        boxes.clear();
        clickRow(table, 0);
        pressKey(10);
    }

    SmallDisk disk;
};

} // namespace

TEST_F(G90200KeepTest, TheMainCatalogueSetUpAgainIsTheWholeOldOrTheWholeNewArea)
{
    const struct {
        const char* name;
        Failure failure;
        int atFile;
        const char* boxes;
        bool replaced;
    } cases[] = {
        {"completed", Failure::None, 0, "MB902003 MB902102", true},
        {"disk full at the third file", Failure::DiskFull, 3, "MB902003 MG902003", false},
        {"disk full near the end", Failure::DiskFull, 14, "MB902003 MG902003", false},
        {"Escape during the copy", Failure::Escape, 4, "MB902003", false},
        {"the settings write fails", Failure::SettingsWrite, 0, "MB902003 ME902108", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kaldor::removeTree(qemdata());
        mainCatalogue();
        const QMap<QString, QByteArray> before = treeOf(qemdata());
        const QMap<QString, QByteArray> after = newMainCatalogue(before);
        failWith(c.failure, c.atFile);
        runFirstRow("TBL001");
        IniBlocker::unblock();
        EXPECT_EQ(boxIds(), std::string(c.boxes));
        const QMap<QString, QByteArray> now = treeOf(qemdata());
        EXPECT_TRUE(now == (c.replaced ? after : before)) << describe(now);
        EXPECT_EQ(datasetValue("DatasetSA04", "A1"), c.replaced ? "D,C,HD,20240501" : "D,C,HD,20240401");
        EXPECT_EQ(datasetValue("DatasetSA04", "A2"), c.replaced ? "D,C,HD," : "D,C,HD,20240601");
        // The caption shows the date of the data in place.
        EXPECT_TRUE(caption().contains(c.replaced ? QStringLiteral("JP:20240501") : QStringLiteral("JP:20240401")))
            << qPrintable(caption());
        EXPECT_FALSE(SetupStaging::isPending(QStringLiteral("cd")));
        EXPECT_FALSE(SetupStaging::isPending(QStringLiteral("run")));
        EXPECT_TRUE(front()->getButtonBar()->getButton(10)->isEnabled());
        restartProgram();
    }
}

TEST_F(G90200KeepTest, ASettingsWriteThatFailsAtAnyCallKeepsTheOldAreaAndSaysSo)
{
    // The data fit, then the program folder's drive refuses a write of
    // DOZIRO.INI or its copy (full at the flush, say): never the box of a
    // completed set-up, and the area and the settings are the old ones.
    using kaldor::io::Call;
    for (const Call call : {Call::Open, Call::Write, Call::Sync, Call::Rename}) {
        for (int n = 1; n <= 2; ++n) {
            const kaldor::io::Fault fault{call, n, ENOSPC, prog};
            SCOPED_TRACE(kaldor::io::faultText(fault).toStdString());
            kaldor::removeTree(qemdata());
            mainCatalogue();
            write(QStringLiteral("DOZIRO.INI"), read(QStringLiteral("DOZIRO.INI")).replace("\n", "\r\n"));
            const QByteArray oldIni = read(QStringLiteral("DOZIRO.INI"));
            const QMap<QString, QByteArray> before = treeOf(qemdata());
            onBox = [fault](const QString& id) {
                if (id == QLatin1String("MB902003"))
                    kaldor::io::setFault(fault);
            };
            runFirstRow("TBL001");
            const bool hit = kaldor::io::faultHit();
            kaldor::io::clearFault();
            ASSERT_TRUE(hit);
            EXPECT_EQ(boxIds(), "MB902003 ME902108");
            const QMap<QString, QByteArray> now = treeOf(qemdata());
            EXPECT_TRUE(now == before) << describe(now);
            EXPECT_EQ(read(QStringLiteral("DOZIRO.INI")), oldIni);
            EXPECT_FALSE(SetupStaging::isPending(QStringLiteral("cd")));
            restartProgram();
        }
    }
}

TEST_F(G90200KeepTest, FrameNumberDataIsSetAsideLikeTheOtherData)
{
    const struct {
        const char* name;
        int failAt;   // the file whose write fails (0: none)
        bool replaced;
    } cases[] = {{"completed", 0, true},
                 {"disk full at a replaced file", 2, false},
                 {"disk full at a new file in an old folder", 5, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frameNumberCd();
        const QMap<QString, QByteArray> before = treeOf(qemdata());
        failWith(c.failAt ? Failure::DiskFull : Failure::None, c.failAt);
        runFirstRow("TBL002");
        EXPECT_EQ(boxIds(), c.replaced ? "MB902003 MB902102" : "MB902003 MG902003");
        QMap<QString, QByteArray> expected = before;
        if (c.replaced) {
            expected.insert(QStringLiteral("FL/DM/a.dat"), "new a");
            expected.insert(QStringLiteral("FL/DM/b.dat"), "new b");
            expected.insert(QStringLiteral("FL/DM/newdir"), "<folder>");
            expected.insert(QStringLiteral("FL/DM/newdir/n.dat"), "new n");
            expected.insert(QStringLiteral("FL/DM/sub/c.dat"), "new c");
            expected.insert(QStringLiteral("FL/DM/sub/new.dat"), "new file");
        }
        const QMap<QString, QByteArray> now = treeOf(qemdata());
        EXPECT_TRUE(now == expected) << describe(now);
        EXPECT_EQ(datasetValue("FDatasetSA0", "F2"), c.replaced ? "D,C,HD,20240101" : "D,C,HD,20230101");
        restartProgram();
    }
}

TEST_F(G90200KeepTest, ARealSmallDiskThatFillsUpKeepsTheOldArea)
{
    // C:'s data folder on a tmpfs of 8 MB with about 500 kB free; the CD
    // brings about 900 kB (less than the whole MB the space check counts).
    const QString why = disk.mountTmpfs(qemdata(), 8 * 1024 * 1024);
    if (!why.isEmpty())
        GTEST_SKIP() << qPrintable(why);
    mainCatalogue(100 * 1024);
    ASSERT_TRUE(SmallDisk::fillUpTo(qemdata(), 500 * 1024));
    const QMap<QString, QByteArray> before = treeOf(qemdata());
    runFirstRow("TBL001");
    EXPECT_EQ(boxIds(), "MB902003 MG902003");
    EXPECT_TRUE(treeOf(qemdata()) == before) << describe(treeOf(qemdata()));
    EXPECT_EQ(datasetValue("DatasetSA04", "A1"), QStringLiteral("D,C,HD,20240401"));
}

TEST_F(G90200KeepTest, AReadOnlyTargetKeepsTheOldArea)
{
    mainCatalogue();
    const QString why = disk.makeReadOnly(data("JP"));
    if (!why.isEmpty())
        GTEST_SKIP() << qPrintable(why);
    const QMap<QString, QByteArray> before = treeOf(qemdata());
    runFirstRow("TBL001");
    EXPECT_EQ(boxIds(), "MB902003 MG902003");
    EXPECT_TRUE(treeOf(qemdata()) == before) << describe(treeOf(qemdata()));
    EXPECT_EQ(datasetValue("DatasetSA04", "A1"), QStringLiteral("D,C,HD,20240401"));
}

TEST_F(G90200KeepTest, OldDataThatCannotBePutBackIsPutBackByTheNextStart)
{
    // The family's dates reach DOZIRO.INI and its copy; then the step
    // fails (its journal's commit line cannot be written: the next write),
    // and from then on no settings write succeeds: the old dates cannot be
    // written back.
    mainCatalogue();
    const QMap<QString, QByteArray> before = treeOf(qemdata());
    IniBlocker::backup = path(QStringLiteral("DOZIRO.BAK"));
    IniBlocker::afterFirst = [] { kaldor::io::setFault({kaldor::io::Call::Write, 1, ENOSPC, QString()}); };
    onBox = [](const QString& id) {
        if (id == QLatin1String("MB902003"))
            CEnvSettings::setCommitHook(&IniBlocker::blockAfterTheFirst);
    };
    runFirstRow("TBL001");
    CEnvSettings::setCommitHook(nullptr);
    EXPECT_TRUE(kaldor::io::faultHit());
    kaldor::io::clearFault();
    EXPECT_EQ(boxIds(), "MB902003 ME902109");
    // Until then the marker keeps the other programs away.
    EXPECT_TRUE(QFileInfo::exists(data("qemsys.loc")));
    EXPECT_TRUE(SetupStaging::isPending(QStringLiteral("cd")));

    // F10 again on the same screen while the old data is still set aside
    // claims nothing of the kind and changes nothing.
    // (the row stays chosen)
    onBox = nullptr;
    boxes.clear();
    ASSERT_TRUE(selected("TBL001", 0));
    pressKey(10);
    EXPECT_EQ(boxIds(), "MB902003 ME902109");
    EXPECT_TRUE(SetupStaging::isPending(QStringLiteral("cd")));
    EXPECT_TRUE(QFileInfo::exists(data("qemsys.loc")));

    // A start while the settings still cannot be written leaves it set
    // aside, and the marker stays with it.
    restartProgram();
    start({QStringLiteral("G90200")});
    EXPECT_TRUE(SetupStaging::isPending(QStringLiteral("cd")));
    EXPECT_TRUE(QFileInfo::exists(data("qemsys.loc")));
    EXPECT_TRUE(SetupStaging::isPending(QStringLiteral("run")));

    // The next start, with the settings writable again, puts it back.
    IniBlocker::unblock();
    restartProgram();
    start({QStringLiteral("G90200")});
    EXPECT_TRUE(treeOf(qemdata()) == before) << describe(treeOf(qemdata()));
    EXPECT_EQ(datasetValue("DatasetSA04", "A1"), QStringLiteral("D,C,HD,20240401"));
    EXPECT_FALSE(SetupStaging::isPending(QStringLiteral("cd")));
    EXPECT_FALSE(SetupStaging::isPending(QStringLiteral("run")));
    EXPECT_TRUE(read(QStringLiteral("../log/qemsetup.log")).contains("the previous data was put back"));
    EXPECT_TRUE(caption().contains(QStringLiteral("JP:20240401"))) << qPrintable(caption());
}

TEST_F(G90200KeepTest, KilledAtAnyStepTheNextStartFinishesOrUndoesTheRun)
{
    // Killed during the run, then (where given) killed again during the
    // recovery of the next start, then started once more: every data file
    // is the old or the new one, no holding folder, journal or marker is
    // left, and the log tells what was done.
    const struct {
        const char* seam;
        const char* recoverySeam;
        bool replaced;
    } cases[] = {{"setup-held", "undo#2", false},      {"setup-file#2", "undid#3", false},
                 {"setup-file#9", "", false},          {"setup-copied", "undo#5", false},
                 {"setup-dated", "undo#1", false},     {"setup-committed", "finish#2", true},
                 {"finish#3", "", true},               {"undo#1", "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.seam) + " / " + c.recoverySeam);
        kaldor::removeTree(qemdata());
        kaldor::removeTree(root + QStringLiteral("/kaldor/log"));
        mainCatalogue();
        // The settings file as the programs write it: a roll-back leaves it byte for byte.
        write(QStringLiteral("DOZIRO.INI"), read(QStringLiteral("DOZIRO.INI")).replace("\n", "\r\n"));
        const QByteArray oldIni = read(QStringLiteral("DOZIRO.INI"));
        const QMap<QString, QByteArray> before = treeOf(qemdata());
        const QMap<QString, QByteArray> after = newMainCatalogue(before);
        SetupDriver driver(prog);
        ASSERT_TRUE(driver.go({QStringLiteral("run"), QStringLiteral("TBL001"), QStringLiteral("0")},
                              QLatin1String(c.seam)))
            << driver.errors().toStdString();
        EXPECT_TRUE(QFileInfo::exists(data("qemsys.loc")));
        if (*c.recoverySeam) {
            ASSERT_TRUE(driver.go({QStringLiteral("open")}, QLatin1String(c.recoverySeam)))
                << driver.errors().toStdString();
        }
        ASSERT_TRUE(driver.go({QStringLiteral("open")})) << driver.errors().toStdString();
        const QMap<QString, QByteArray> now = treeOf(qemdata());
        EXPECT_TRUE(now == (c.replaced ? after : before)) << describe(now);
        EXPECT_EQ(datasetValue("DatasetSA04", "A1"), c.replaced ? "D,C,HD,20240501" : "D,C,HD,20240401");
        EXPECT_EQ(datasetValue("DatasetSA04", "A2"), c.replaced ? "D,C,HD," : "D,C,HD,20240601");
        if (!c.replaced)
            EXPECT_EQ(read(QStringLiteral("DOZIRO.INI")), oldIni);
        EXPECT_EQ(QDir(root + QStringLiteral("/kaldor/log")).entryList({QStringLiteral("*.jnl")}, QDir::Files),
                  QStringList());
        const QByteArray log = read(QStringLiteral("../log/qemsetup.log"));
        EXPECT_TRUE(log.contains("setup-run: cut short")) << log.toStdString();
        if (QByteArray(c.seam) != "undo#1") {
            EXPECT_TRUE(log.contains(c.replaced ? "the new data was completed" : "the previous data was put back"))
                << log.toStdString();
        }
    }
}

TEST_F(G90200KeepTest, ARunCutShortWhoseDriveIsAbsentAtTheNextStartWaitsForIt)
{
    // The data drive is a folder mounted on the data folder; the run is
    // killed after the copy, the next start finds the drive unmounted (an
    // empty folder), the one after it has the drive back.
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting the data drive needs root with the right to mount";
    const QString store = root + QStringLiteral("/edisk");
    QDir().mkpath(store);
    QDir().mkpath(qemdata());
    const QByteArray q = QFile::encodeName(qemdata());
    if (::mount(QFile::encodeName(store).constData(), q.constData(), nullptr, MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot bind-mount the data drive: " << std::strerror(errno);
    struct Unmount {
        QByteArray at;
        ~Unmount() { ::umount2(at.constData(), MNT_DETACH); }
    } unmount{q};
    mainCatalogue();
    const QMap<QString, QByteArray> before = treeOf(qemdata());
    SetupDriver driver(prog);
    ASSERT_TRUE(driver.go({QStringLiteral("run"), QStringLiteral("TBL001"), QStringLiteral("0")},
                          QStringLiteral("setup-copied")))
        << driver.errors().toStdString();
    const QString log = root + QStringLiteral("/kaldor/log");
    ASSERT_EQ(::umount2(q.constData(), 0), 0) << std::strerror(errno);
    ASSERT_TRUE(driver.go({QStringLiteral("open")})) << driver.errors().toStdString();
    EXPECT_TRUE(read(QStringLiteral("../log/qemsetup.log")).contains("not everything could be put back yet"));
    EXPECT_FALSE(QDir(log).entryList({QStringLiteral("qemsetup-*.jnl")}, QDir::Files).isEmpty());
    ASSERT_EQ(::mount(QFile::encodeName(store).constData(), q.constData(), nullptr, MS_BIND, nullptr), 0);
    EXPECT_TRUE(QFileInfo::exists(data(QStringLiteral("qemsys.loc"))));
    ASSERT_TRUE(driver.go({QStringLiteral("open")})) << driver.errors().toStdString();
    const QMap<QString, QByteArray> now = treeOf(qemdata());
    EXPECT_TRUE(now == before) << describe(now);
    EXPECT_EQ(datasetValue("DatasetSA04", "A1"), QStringLiteral("D,C,HD,20240401"));
    EXPECT_EQ(QDir(log).entryList({QStringLiteral("*.jnl")}, QDir::Files), QStringList());
    EXPECT_FALSE(QFileInfo::exists(data(QStringLiteral("qemsys.loc"))));
}

TEST_F(G90200KeepTest, KilledDuringAFrameNumberCopyTheNextStartEndsWithTheOldOrTheNewFiles)
{
    // The frame number data is replaced file by file in place; cut at a
    // step of the run and again inside the recovery, the next start leaves
    // every file old or every file new.
    const struct {
        const char* seam;
        const char* recoverySeam;
        bool replaced;
    } cases[] = {{"setup-held", "", false},          {"setup-file#3", "", false},
                 {"setup-file#3", "undid#2", false}, {"setup-copied", "undo#3", false},
                 {"setup-dated", "undid#1", false},  {"setup-committed", "finish#2", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.seam) + " / " + c.recoverySeam);
        kaldor::removeTree(root + QStringLiteral("/kaldor/log"));
        frameNumberCd();
        const QMap<QString, QByteArray> before = treeOf(qemdata());
        QMap<QString, QByteArray> after = before;
        after.insert(QStringLiteral("FL/DM/a.dat"), "new a");
        after.insert(QStringLiteral("FL/DM/b.dat"), "new b");
        after.insert(QStringLiteral("FL/DM/newdir"), "<folder>");
        after.insert(QStringLiteral("FL/DM/newdir/n.dat"), "new n");
        after.insert(QStringLiteral("FL/DM/sub/c.dat"), "new c");
        after.insert(QStringLiteral("FL/DM/sub/new.dat"), "new file");
        SetupDriver driver(prog);
        ASSERT_TRUE(driver.cutRecoverAndStart({QStringLiteral("run"), QStringLiteral("TBL002"), QStringLiteral("0")}, QLatin1String(c.seam),
                                              QLatin1String(c.recoverySeam)))
            << driver.errors().toStdString();
        const QMap<QString, QByteArray> now = treeOf(qemdata());
        EXPECT_TRUE(now == (c.replaced ? after : before)) << describe(now);
        EXPECT_EQ(datasetValue("FDatasetSA0", "F2"), c.replaced ? "D,C,HD,20240101" : "D,C,HD,20230101");
        EXPECT_EQ(QDir(root + QStringLiteral("/kaldor/log")).entryList({QStringLiteral("*.jnl")}, QDir::Files),
                  QStringList());
        const QByteArray log = read(QStringLiteral("../log/qemsetup.log"));
        EXPECT_TRUE(log.contains(c.replaced ? "the new data was completed" : "the previous data was put back"))
            << log.toStdString();
    }
}

TEST_F(G90200KeepTest, ARestoreCutBetweenItsRenamesIsSettledBeforeTheSetUpTouchesTheDataFolder)
{
    // The restore program replaced the data folder as a whole and was cut
    // after the old tree went to its retired name, before the complete
    // copy took its place: no data folder stands now. The set-up takes the
    // folder's lock, settles that job first (the old tree comes back), and
    // then sets the main catalogue up on it.
    mainCatalogue();
    const QMap<QString, QByteArray> before = treeOf(qemdata());
    const QMap<QString, QByteArray> after = newMainCatalogue(before);
    const QString live = qemdata();
    {
        kaldor::Journal cut;
        ASSERT_TRUE(cut.begin(root + QStringLiteral("/kaldor/log/qem_back20261219080000.rst"), QStringLiteral("swap"),
                              {{QStringLiteral("data"), live + QLatin1Char('/')}}));
        ASSERT_TRUE(cut.scratch(live + QStringLiteral(".new")));
        writeAt(live + QStringLiteral(".new/JP/shamei.dat"), "restored names");
        ASSERT_TRUE(cut.move(live, live + QStringLiteral(".old")));
    }
    runFirstRow("TBL001");
    EXPECT_EQ(boxIds(), "MB902003 MB902102");
    EXPECT_TRUE(treeOf(qemdata()) == after) << describe(treeOf(qemdata()));
    EXPECT_FALSE(QFileInfo::exists(live + QStringLiteral(".old")));
    EXPECT_FALSE(QFileInfo::exists(live + QStringLiteral(".new")));
    EXPECT_EQ(QDir(root + QStringLiteral("/kaldor/log")).entryList({QStringLiteral("*.rst"), QStringLiteral("*.jnl")}),
              QStringList());
    EXPECT_TRUE(read(QStringLiteral("../log/qemsetup.log")).contains("swap"))
        << read(QStringLiteral("../log/qemsetup.log")).toStdString();
}

TEST_F(G90200KeepTest, ARestoreThatCannotBeSettledKeepsTheSetUpFromStarting)
{
    // The same cut restore, but a data folder with data stands again where
    // the old tree must go back: the restore cannot be settled, and the
    // set-up changes nothing and says why.
    const QString live = qemdata();
    writeAt(live + QStringLiteral("/JP/shamei.dat"), "retired names");
    {
        kaldor::Journal cut;
        ASSERT_TRUE(cut.begin(root + QStringLiteral("/kaldor/log/qem_back20261219080000.rst"), QStringLiteral("swap"),
                              {{QStringLiteral("data"), live + QLatin1Char('/')}}));
        ASSERT_TRUE(cut.scratch(live + QStringLiteral(".new")));
        ASSERT_TRUE(cut.move(live, live + QStringLiteral(".old")));
    }
    mainCatalogue();
    const QMap<QString, QByteArray> before = treeOf(qemdata());
    runFirstRow("TBL001");
    EXPECT_EQ(boxIds(), "MB902003 ME902110");
    EXPECT_TRUE(treeOf(qemdata()) == before) << describe(treeOf(qemdata()));
    EXPECT_EQ(readAt(live + QStringLiteral(".old/JP/shamei.dat")), "retired names");
    EXPECT_EQ(datasetValue("DatasetSA04", "A1"), QStringLiteral("D,C,HD,20240401"));
    EXPECT_FALSE(SetupStaging::isPending(QStringLiteral("run")));
    EXPECT_TRUE(front()->getButtonBar()->getButton(10)->isEnabled());
}

namespace {

// Every file below from, copied to the same place below to.
void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

} // namespace

TEST_F(G90200KeepTest, TheDemonstrationCatalogueSetUpAgainAndKilledIsTheOldOrTheNewTree)
{
    // The demonstration catalogue's whole data folder installed; a CD of
    // its main catalogue with a newer label (its master files and
    // catalogue folders, one file changed). The run is killed at its steps
    // and again in the recovery; the next start leaves the whole data
    // folder, byte for byte, as it was or as a run that went through.
    ini("[DatasetSA04]\nA1=D,C,HD,20240401\nA2=D,C,HD,20240601\n");
    auto install = [this] {
        kaldor::removeTree(qemdata());
        kaldor::removeTree(root + QStringLiteral("/kaldor/log"));
        copyTree(demo(QStringLiteral("kaldor/qemdata")), qemdata());
        ini("[DatasetSA04]\nA1=D,C,HD,20240401\nA2=D,C,HD,20240601\n");
    };
    install();
    insertCd("A1", "J", "20240501");
    copyTree(demo(QStringLiteral("kaldor/qemdata/JP")), cd);
    writeAt(cd + QStringLiteral("/cdinfo.ini"), "[CD_label]\nCdNo=A1\nDestination=J\nDate=20240501\n");
    cdFile("DOVO/PGM/VERSION.INI", "5 20 01\r\n");
    writeAt(cd + QStringLiteral("/HINMEI02.DAT"), readAt(cd + QStringLiteral("/HINMEI02.DAT")) + "changed");
    const QMap<QString, QByteArray> before = treeOf(qemdata());
    ASSERT_GT(before.size(), 50);
    SetupDriver driver(prog);
    ASSERT_TRUE(driver.go({QStringLiteral("run"), QStringLiteral("TBL001"), QStringLiteral("0")}))
        << driver.errors().toStdString();
    const QMap<QString, QByteArray> after = treeOf(qemdata());
    ASSERT_NE(after, before);
    ASSERT_EQ(datasetValue("DatasetSA04", "A1"), QStringLiteral("D,C,HD,20240501"));

    const struct {
        const char* seam;
        const char* recoverySeam;
        bool replaced;
    } cases[] = {{"setup-held", "undo#3", false},   {"setup-file#20", "undid#4", false},
                 {"setup-copied", "", false},       {"setup-dated", "undo#1", false},
                 {"setup-committed", "finish#3", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.seam) + " / " + c.recoverySeam);
        install();
        ASSERT_TRUE(treeOf(qemdata()) == before);
        ASSERT_TRUE(driver.cutRecoverAndStart({QStringLiteral("run"), QStringLiteral("TBL001"), QStringLiteral("0")}, QLatin1String(c.seam),
                                              QLatin1String(c.recoverySeam)))
            << driver.errors().toStdString();
        const QMap<QString, QByteArray> now = treeOf(qemdata());
        EXPECT_TRUE(now == (c.replaced ? after : before)) << describe(now);
        EXPECT_EQ(datasetValue("DatasetSA04", "A1"), c.replaced ? "D,C,HD,20240501" : "D,C,HD,20240401");
        EXPECT_EQ(QDir(root + QStringLiteral("/kaldor/log")).entryList({QStringLiteral("*.jnl")}, QDir::Files),
                  QStringList());
    }
}
