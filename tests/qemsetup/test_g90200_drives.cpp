// The data set-up G90200 whose target drive is not there: the frame number
// data F2 and the main catalogue A1 set up onto E:, with E: away from the
// start (its folder gone, or the empty mount point of a volume that is not
// mounted), then back; and a run killed at its steps whose next start finds
// E: away, and the one after it E: back. Nothing is ever made on E: while it
// is away, the dealer's data on it is never removed, and the data ends old
// or new with its date.
#include "G90200Fixture.h"

#include "SetupDriver.h"
#include "TreeSnapshot.h"

#include "Journal.h"

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// How E: is away: its folder gone, or left as the empty mount point of a
// volume that is not mounted.
enum class Away { FolderGone, EmptyMountPoint };

class G90200DriveTest : public G90200Test {
protected:
    void SetUp() override
    {
        G90200Test::SetUp();
        edrive = root + QStringLiteral("/e");
        store = root + QStringLiteral("/estore");
        // A CD that is not found ends the run instead of asking again.
        for (const char* id : {"MG902001", "MG902004", "MG902006", "MG902007"})
            answers.insert(QLatin1String(id), kaldor::Dialogs::Answer::Cancel);
    }
    void TearDown() override
    {
        unmount();
        G90200Test::TearDown();
    }
    // E: in the drive table; a volume of its own for the mount point cases.
    void drives(bool volume)
    {
        qputenv("KALDOR_DRIVES", ("C=" + root + ";D=" + cd + ";DType=cdrom;E=" + edrive
                                  + (volume ? QStringLiteral(";EVolume=yes") : QString()))
                                     .toUtf8());
        kaldor::setProgramDir(prog);
    }
    QString edata(const QString& rel) const { return edrive + QStringLiteral("/kaldor/qemdata/") + rel; }
    QString sdata(const QString& rel) const { return store + QStringLiteral("/kaldor/qemdata/") + rel; }

    // The dealer's data of E: lies in store; E: is that folder (renamed
    // into its place) or a volume bind-mounted from it. "" when it can be
    // had, otherwise why not.
    QString driveBack(Away away)
    {
        if (away == Away::FolderGone) {
            if (!QDir().rename(store, edrive))
                return QStringLiteral("cannot put the drive's folder in place");
            return QString();
        }
        QDir().mkpath(edrive);
        if (::geteuid() != 0)
            return QStringLiteral("mounting the drive needs root with the right to mount");
        if (::mount(QFile::encodeName(store).constData(), QFile::encodeName(edrive).constData(), nullptr, MS_BIND,
                    nullptr)
            != 0)
            return QStringLiteral("cannot bind-mount the drive: ") + QString::fromLocal8Bit(std::strerror(errno));
        mounted = true;
        return QString();
    }
    void driveAway(Away away)
    {
        if (away == Away::FolderGone) {
            if (QFileInfo::exists(edrive)) {
                ASSERT_TRUE(QDir().rename(edrive, store));
            }
            return;
        }
        unmount();
        QDir().mkpath(edrive);
    }
    void unmount()
    {
        if (mounted)
            ::umount2(QFile::encodeName(edrive).constData(), MNT_DETACH);
        mounted = false;
    }
    // What E: shows now: nothing at all when its folder is gone.
    QMap<QString, QByteArray> onE() const
    {
        return QFileInfo::exists(edrive) ? treeOf(edrive) : QMap<QString, QByteArray>{{"<no folder>", ""}};
    }

    // The frame number data F2 of E:, partly replaced and partly added to
    // by the CD.
    void frameNumbers()
    {
        ini("[FDatasetSA0]\nF2=D,E,HD,20230101\n");
        insertCd("F2", "J", "20240101");
        cdFile("NewCD.DAT", "");
        cdFile("FRAME/a.dat", "new a");
        cdFile("FRAME/sub/c.dat", "new c");
        cdFile("FRAME/newdir/n.dat", "new n");
        writeAt(sdata("FL/DM/a.dat"), "old a");
        writeAt(sdata("FL/DM/keep.dat"), "the dealer's, not on the CD");
        writeAt(sdata("FL/DM/sub/c.dat"), "old c");
    }
    QMap<QString, QByteArray> newFrameNumbers(QMap<QString, QByteArray> old) const
    {
        old.insert(QStringLiteral("kaldor/qemdata/FL/DM/a.dat"), "new a");
        old.insert(QStringLiteral("kaldor/qemdata/FL/DM/sub/c.dat"), "new c");
        old.insert(QStringLiteral("kaldor/qemdata/FL/DM/newdir"), "<folder>");
        old.insert(QStringLiteral("kaldor/qemdata/FL/DM/newdir/n.dat"), "new n");
        return old;
    }
    // The main catalogue A1 of E: (its data root also holds the marker of
    // a run), replaced as a whole area by a newer CD.
    void mainCatalogue()
    {
        ini("[DatasetSA04]\nA1=D,E,HD,20240401\n");
        insertCd("A1", "J", "20240501");
        cdFile("DOVO/PGM/VERSION.INI", "5 20 01\r\n");
        cdFile("shamei.dat", "new names");
        cdFile("SECT/s0.dat", "new s0");
        cdFile("image/pic.ioc", "new picture");
        writeAt(sdata("JP/shamei.dat"), "old names");
        writeAt(sdata("JP/SECT/old.dat"), "the dealer's old section");
        writeAt(sdata("EU/other.dat"), "another area");
    }
    QMap<QString, QByteArray> newMainCatalogue(const QMap<QString, QByteArray>& old) const
    {
        QMap<QString, QByteArray> out;
        for (auto it = old.begin(); it != old.end(); ++it)
            if (!it.key().startsWith(QLatin1String("kaldor/qemdata/JP/")))
                out.insert(it.key(), it.value());
        out.insert(QStringLiteral("kaldor/qemdata/JP/shamei.dat"), "new names");
        out.insert(QStringLiteral("kaldor/qemdata/JP/SECT"), "<folder>");
        out.insert(QStringLiteral("kaldor/qemdata/JP/SECT/s0.dat"), "new s0");
        out.insert(QStringLiteral("kaldor/qemdata/JP/A1"), "<folder>");
        out.insert(QStringLiteral("kaldor/qemdata/JP/A1/pic.ioc"), "new picture");
        out.insert(QStringLiteral("kaldor/qemdata/JP/A1/cdinfo.ini"), readAt(cd + QStringLiteral("/cdinfo.ini")));
        return out;
    }
    void runFirstRow(const char* table)
    {
        start({QStringLiteral("G90200")});
        boxes.clear();
        clickRow(table, 0);
        pressKey(10);
    }
    // A case anew: no drive mounted, no journal or log, the data of the
    // frame numbers or of the main catalogue in store.
    void fresh(bool frame, Away away)
    {
        unmount();
        kaldor::removeTree(edrive);
        kaldor::removeTree(store);
        kaldor::removeTree(root + QStringLiteral("/kaldor/log"));
        QDir().mkpath(root + QStringLiteral("/kaldor/log"));
        drives(away == Away::EmptyMountPoint);
        if (frame)
            frameNumbers();
        else
            mainCatalogue();
    }
    QStringList journals() const
    {
        return QDir(root + QStringLiteral("/kaldor/log")).entryList({QStringLiteral("*.jnl")}, QDir::Files);
    }

    QString edrive, store;
    bool mounted = false;
};

struct SetUpCase {
    const char* name;
    bool frame;   // F2, otherwise A1
    Away away;
};

const SetUpCase kSetUps[] = {
    {"F2, E: folder gone", true, Away::FolderGone},
    {"F2, E: an empty mount point", true, Away::EmptyMountPoint},
    {"A1, E: folder gone", false, Away::FolderGone},
    {"A1, E: an empty mount point", false, Away::EmptyMountPoint},
};

} // namespace

TEST_F(G90200DriveTest, ASetUpWhoseTargetDriveIsAwayChangesNothingAndNamesTheDrive)
{
    // Started while E: is away: the run stops before it notes or copies
    // anything, and says which drive; a start while E: is still away and
    // one with E: back leave the dealer's data as it was; a run then goes
    // through.
    for (const SetUpCase& c : kSetUps) {
        SCOPED_TRACE(c.name);
        fresh(c.frame, c.away);
        const QByteArray oldIni = read(QStringLiteral("DOZIRO.INI"));
        const QMap<QString, QByteArray> dealers = treeOf(store);
        driveAway(c.away);
        const QMap<QString, QByteArray> away = onE();

        runFirstRow(c.frame ? "TBL002" : "TBL001");
        EXPECT_EQ(boxIds(), "MB902003 ME902111");
        EXPECT_TRUE(boxes.value(1).contains(QStringLiteral("E:"))) << qPrintable(boxes.value(1));
        EXPECT_TRUE(onE() == away) << describe(onE());
        EXPECT_EQ(read(QStringLiteral("DOZIRO.INI")), oldIni);
        EXPECT_EQ(journals(), QStringList());
        EXPECT_TRUE(front()->getButtonBar()->getButton(10)->isEnabled());

        // The next start, E: still away.
        start({QStringLiteral("G90200")});
        EXPECT_TRUE(onE() == away) << describe(onE());
        EXPECT_EQ(journals(), QStringList());

        // E: back: the dealer's data as it was, and the set-up goes through.
        const QString why = driveBack(c.away);
        if (!why.isEmpty()) {
            std::cout << "[  SKIPPED ] the drive back: " << why.toStdString() << std::endl;
            continue;
        }
        start({QStringLiteral("G90200")});
        EXPECT_TRUE(treeOf(edrive) == dealers) << describe(treeOf(edrive));
        boxes.clear();
        clickRow(c.frame ? "TBL002" : "TBL001", 0);
        pressKey(10);
        EXPECT_EQ(boxIds(), "MB902003 MB902102");
        EXPECT_TRUE(treeOf(edrive) == (c.frame ? newFrameNumbers(dealers) : newMainCatalogue(dealers)))
            << describe(treeOf(edrive));
        EXPECT_EQ(c.frame ? datasetValue("FDatasetSA0", "F2") : datasetValue("DatasetSA04", "A1"),
                  c.frame ? "D,E,HD,20240101" : "D,E,HD,20240501");
        EXPECT_EQ(journals(), QStringList());
    }
}

TEST_F(G90200DriveTest, AFirstSetUpOnANewEmptyVolumeGoesThrough)
{
    // A volume of its own, mounted and empty: there, and the data is made
    // on it.
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting the drive needs root with the right to mount";
    for (const bool frame : {true, false}) {
        SCOPED_TRACE(frame ? "F2" : "A1");
        fresh(frame, Away::EmptyMountPoint);
        kaldor::removeTree(store);
        QDir().mkpath(store);
        ASSERT_EQ(driveBack(Away::EmptyMountPoint), QString());
        runFirstRow(frame ? "TBL002" : "TBL001");
        EXPECT_EQ(boxIds(), "MB902003 MB902102");
        EXPECT_EQ(readAt(edata(frame ? QStringLiteral("FL/DM/newdir/n.dat") : QStringLiteral("JP/SECT/s0.dat"))),
                  frame ? "new n" : "new s0");
        EXPECT_EQ(journals(), QStringList());
    }
}

TEST_F(G90200DriveTest, KilledWithTheDriveThereThenStartedWithItAwayThenBack)
{
    // The run is killed at a step; the next start finds E: away and must
    // make nothing on it (its journal waits); the start after it, with E:
    // back, ends old or new and keeps every file of the dealer's.
    const struct {
        const char* seam;
        bool replaced;
    } seams[] = {{"setup-held", false}, {"setup-file#2", false}, {"setup-copied", false},
                 {"setup-dated", false}, {"setup-committed", true}};
    for (const SetUpCase& c : kSetUps) {
        for (const auto& s : seams) {
            SCOPED_TRACE(std::string(c.name) + " / " + s.seam);
            fresh(c.frame, c.away);
            const QMap<QString, QByteArray> dealers = treeOf(store);
            const QString why = driveBack(c.away);
            if (!why.isEmpty())
                GTEST_SKIP() << why.toStdString();
            SetupDriver driver(prog);
            ASSERT_TRUE(driver.go({QStringLiteral("run"), QLatin1String(c.frame ? "TBL002" : "TBL001"),
                                   QStringLiteral("0")},
                                  QLatin1String(s.seam)))
                << driver.errors().toStdString();
            driveAway(c.away);
            const QMap<QString, QByteArray> away = onE();
            ASSERT_TRUE(driver.go({QStringLiteral("open")})) << driver.errors().toStdString();
            EXPECT_TRUE(onE() == away) << describe(onE());
            ASSERT_EQ(driveBack(c.away), QString());
            ASSERT_TRUE(driver.go({QStringLiteral("open")})) << driver.errors().toStdString();
            const QMap<QString, QByteArray> expected =
                !s.replaced ? dealers : c.frame ? newFrameNumbers(dealers) : newMainCatalogue(dealers);
            EXPECT_TRUE(treeOf(edrive) == expected) << describe(treeOf(edrive));
            EXPECT_EQ(c.frame ? datasetValue("FDatasetSA0", "F2") : datasetValue("DatasetSA04", "A1"),
                      !s.replaced ? (c.frame ? "D,E,HD,20230101" : "D,E,HD,20240401")
                                  : (c.frame ? "D,E,HD,20240101" : "D,E,HD,20240501"));
            EXPECT_EQ(journals(), QStringList());
            const QByteArray log = read(QStringLiteral("../log/qemsetup.log"));
            EXPECT_TRUE(log.contains(s.replaced ? "the new data was completed" : "the previous data was put back"))
                << log.toStdString();
        }
    }
}

TEST_F(G90200DriveTest, WhatStandsOnAnotherVolumeThanTheRunMadeItOnIsNotRemoved)
{
    // E: is a folder of the disk with something in it, so the set-up takes
    // it for the drive; the run makes the frame number folder there and is
    // killed. Before the next start the real drive is mounted on E:, with
    // the dealer's frame number folder of the same name: the roll-back of
    // the folder the run made leaves it alone (it is not what the run made).
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting the drive needs root with the right to mount";
    drives(false);
    frameNumbers();
    const QMap<QString, QByteArray> dealers = treeOf(store);
    kaldor::removeTree(edrive);
    writeAt(edrive + QStringLiteral("/litter.txt"), "left on the disk beneath");
    SetupDriver driver(prog);
    ASSERT_TRUE(driver.go({QStringLiteral("run"), QStringLiteral("TBL002"), QStringLiteral("0")},
                          QStringLiteral("setup-copied")))
        << driver.errors().toStdString();
    ASSERT_EQ(readAt(edata(QStringLiteral("FL/DM/a.dat"))), "new a");
    if (::mount("tmpfs", QFile::encodeName(edrive).constData(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
    mounted = true;
    for (auto it = dealers.cbegin(); it != dealers.cend(); ++it)
        if (it.value() != "<folder>")
            writeAt(edrive + QLatin1Char('/') + it.key(), it.value());
    ASSERT_TRUE(driver.go({QStringLiteral("open")})) << driver.errors().toStdString();
    EXPECT_TRUE(treeOf(edrive) == dealers) << describe(treeOf(edrive));
    EXPECT_EQ(datasetValue("FDatasetSA0", "F2"), "D,E,HD,20230101");
    EXPECT_EQ(journals(), QStringList());
    const QByteArray log = read(QStringLiteral("../log/qemsetup.log"));
    EXPECT_TRUE(log.contains("on another volume")) << log.toStdString();
}
