/*
 * Runs the system file copy and the group set-up copy against a small medium and checks the files,
 * posted events and log they leave. The fixtures build on one another: CopyTest lays out a medium,
 * OverwriteTest adds an older installation, and CutShortTest adds snapshots of C: and a child
 * process that is killed at a named seam. The choices reach the copy worker through the CInstInf
 * singleton, so they must be set before the worker starts, and the singleton is destroyed when a
 * test changes the medium. A worker reports by one event, which a sink in the test's thread
 * collects. SetupTest does the same for the group files and also calls the converters directly.
 */
#include "MediumFixture.h"

#include "CopySetupFile.h"
#include "CopySystemFile.h"
#include "CreateShortcut.h"
#include "FolderOps.h"

#include <Journal.h>

#include <QDirIterator>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

// The first folder of a path is the one on the target drive; on the medium it is replaced by
// qemsys, so kaldor/dovo/kmain is read from ./qemsys/dovo/kmain. The setfil_T line is the
// exception on the target side, as it lands in setfil.
const QByteArray kIni = "[DIR]\nkaldor/dovo\nkaldor/temp\nkaldor/setfil\nkaldor/groupfil\n"
                        "[COPYFILE]\nU:kaldor/dovo/kmain\nK:kaldor/dovo/DOZIRO.INI\n"
                        "[HANBAI]\nK:kaldor/setfil/hanbai.dat\n"
                        "[KYOHAN]\nK:kaldor/setfil_T/kyohan.dat\n";

class CopyTest : public MediumFixture {
protected:
    // The base fixture must be set up first, as the medium is written into the folders it
    // provides.
    void SetUp() override
    {
        MediumFixture::SetUp();
        writeMedium(kIni);
        mediumFile("dovo/kmain", "new kmain");
        mediumFile("setfil/hanbai.dat", "hanbai");
        mediumFile("setfil_T/kyohan.dat", "kyohan");
    }
    // Runs the system file copy with the given choices; the one event.
    int copy(int installKind, int systemKbn, int systemEnv, const QString& serverDrive = QString())
    {
        // The worker takes no choices of its own. It reads them from this shared instance, so
        // every one is set on each call and nothing carries over from an earlier run in the same
        // test.
        CInstInf* inf = CInstInf::instance();
        inf->setInstallKind(installKind);
        inf->setSystemKbn(systemKbn);
        inf->setSystemEnv(systemEnv);
        inf->setServerDrive(serverDrive);
        // Emptied first, so that the count of one below speaks of this run alone.
        sink.types.clear();
        sink.texts.clear();
        CCopySystemFile worker(&sink);
        worker.start();
        EXPECT_TRUE(worker.wait(20000));
        // No event loop runs in the test, so an event posted from the worker's thread stays queued
        // until it is delivered here. This has to follow the wait, or the event might not have
        // been posted yet.
        QCoreApplication::sendPostedEvents(&sink);
        // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value.
        // With no event at all, value(0) yields 0 instead of reading past the end.
        EXPECT_EQ(sink.types.size(), 1);
        return sink.types.value(0);
    }
    QString env() { return QString::fromLatin1(read(c + "/kaldor/dovo/DOZIRO.INI")); }
    EventSink sink;
};

TEST_F(CopyTest, NewInstallationCopiesTheTreeWritesTheKeysAndTheLog)
{
    ASSERT_EQ(copy(1, 1, 1), CCopySystemFile::Done);
    EXPECT_EQ(read(c + "/kaldor/dovo/kmain"), "new kmain");
    EXPECT_EQ(read(c + "/kaldor/setfil/hanbai.dat"), "hanbai");
    // SystemKBN and SystemENV are the second and third arguments of copy(); ServerDrive is empty
    // because the call leaves out its last argument.
    EXPECT_EQ(env(), "[ENVSET]\nPkgKBN=0\nSystemKBN=1\nSystemENV=1\nServerDrive=\n");
    // The time is the same on each line, so the whole log can be compared as one string.
    const QByteArray t = "10:11:12.000,CCopySystemFile,";
    // The order matters as much as the text: each [COPYFILE] entry logs its progress, paths,
    // result and the change of its write permission, then the [HANBAI] file follows, and the
    // environment keys come last. The [KYOHAN] file leaves no line with these choices.
    const QByteArray expected = t + "CopyFileA,start\n"
        + t + "setProgress,start\n" + t + "setProgress,end\n" + t + "sFileName = kaldor/dovo/kmain\n"
        + t + "copySource = ./qemsys/dovo/kmain\n" + t + "copyTo     = C:/kaldor/dovo/kmain\n" + t + "bRet = 1\n"
        + t + "_S_IWRITE,start\n" + t + "_S_IWRITE,end\n"
        + t + "setProgress,start\n" + t + "setProgress,end\n" + t + "sFileName = kaldor/dovo/DOZIRO.INI\n"
        + t + "copySource = ./qemsys/dovo/DOZIRO.INI\n" + t + "copyTo     = C:/kaldor/dovo/DOZIRO.INI\n"
        + t + "bRet = 1\n" + t + "_S_IWRITE,start\n" + t + "_S_IWRITE,end\n"
        + t + "CopyFileA,end\n" + t + "Hanbai_CopyFileA,start\n"
        + t + "copySource = ./qemsys/setfil/hanbai.dat\n" + t + "copyTo     = C:/kaldor/setfil/hanbai.dat\n"
        + t + "Hanbai_CopyFileA,end\n"
        + t + "write_DOZIRO.INI,start\n" + t + "write_DOZIRO.INI,Normal_end\n" + t + "write_DOZIRO.INI,end\n";
    EXPECT_EQ(read(c + "/kaldor/temp/QEM_Install_log.txt"), expected);
}

TEST_F(CopyTest, EnvironmentKeysByPackageAndEnvironment)
{
    struct Case { bool domestic; int env; const char* server; const char* expected; };
    // Each row runs with system kind 2. The overseas row must still yield SystemKBN=0, so the
    // value written depends on the package and not only on the choice.
    const Case cases[] = {
        {true, 3, "N", "[ENVSET]\nPkgKBN=0\nSystemKBN=2\nSystemENV=3\nServerDrive=N\n"},
        {true, 2, "", "[ENVSET]\nPkgKBN=0\nSystemKBN=2\nSystemENV=2\nServerDrive=\n"},
        // Overseas: no SYSTEMKBN; the installation goes to the chosen drive.
        {false, 1, "", "[ENVSET]\nPkgKBN=1\nSystemKBN=0\nSystemENV=1\nServerDrive=\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.expected);
        // The next instance() starts afresh, without the settings of the row before.
        CInstInf::destroy();
        // Both possible targets are cleared, so a file found at the end can only come from this
        // row.
        removeDirectory(c + "/kaldor");
        removeDirectory(d + "/vedazuv3");
        // The copy of kIni is needed because replace() changes the array in place. For the
        // overseas row U:kaldor/dovo/kmain becomes U:vedazuv3/dovo/kmain, in every section alike.
        writeMedium(QByteArray(kIni).replace("kaldor/", k.domestic ? "kaldor/" : "vedazuv3/"), k.domestic);
        // Set for the domestic rows too: they must still install to C:, which shows that the
        // chosen drive counts for the overseas package only.
        CInstInf::instance()->setInstallDrive("D:");
        ASSERT_EQ(copy(1, 2, k.env, k.server), CCopySystemFile::Done);
        const QString file = k.domestic ? c + "/kaldor/dovo/DOZIRO.INI" : d + "/vedazuv3/dovo/DOZIRO.INI";
        EXPECT_EQ(read(file), k.expected);
        if (k.domestic) {   // [KYOHAN]: setfil_T goes to setfil
            EXPECT_EQ(read(c + "/kaldor/setfil/kyohan.dat"), "kyohan");
        }
    }
}

TEST_F(CopyTest, FailuresPostTheirEvents)
{
    // No environment file among the installed files.
    writeMedium(QByteArray(kIni).replace("K:kaldor/dovo/DOZIRO.INI\n", ""));
    CInstInf::destroy();
    // Without its K: line DOZIRO.INI is never copied, so there is no file to take the keys. The
    // event's text names the full path where it was expected.
    EXPECT_EQ(copy(1, 1, 1), CCopySystemFile::EnvFileMissing);
    EXPECT_EQ(sink.texts.value(0), "C:/kaldor/dovo/DOZIRO.INI");

    // A source missing on the medium.
    CInstInf::destroy();
    writeMedium(kIni);
    // The entry stays in install.ini while its file goes, so the failure comes up during the copy.
    // The text then names the source, not the target.
    QFile::remove(medium + "/qemsys/setfil/hanbai.dat");
    EXPECT_EQ(copy(1, 1, 1), CCopySystemFile::SourceMissing);
    EXPECT_EQ(sink.texts.value(0), "./qemsys/setfil/hanbai.dat");

    // Re-installation while the backup folder is in use.
    QDir().mkpath(c + "/kbk_kaldor");
    // A re-installation moves the old tree to kbk_kaldor, so a folder of that name blocks it. It
    // must stop before anything is moved: the tree left by the steps above has to be still in
    // place.
    EXPECT_EQ(copy(2, 1, 1), CCopySystemFile::BackupFailed);
    EXPECT_TRUE(QFileInfo::exists(c + "/kaldor/dovo/kmain"));
}

TEST_F(CopyTest, DestinationsLeavingTheDriveAreRefused)
{
    struct Case { const char* ini; int event; };
    // Folders and files are checked separately, hence the two events. In kaldor/../../outside the
    // first ".." only cancels kaldor and the second one leaves the drive's folder, so a check of
    // the beginning of the path alone would let it through.
    const Case cases[] = {
        {"[DIR]\n../outside\n", CCopySystemFile::MkdirFailed},
        {"[DIR]\n/tmp/abs\n", CCopySystemFile::MkdirFailed},
        {"[COPYFILE]\nU:kaldor/../../outside\n", CCopySystemFile::CopyFailed},
        {"[COPYFILE]\nU:D:/kaldor/x\n", CCopySystemFile::CopyFailed},
        {"[COPYFILE]\nU:/kaldor/x\n", CCopySystemFile::CopyFailed},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.ini);
        CInstInf::destroy();
        writeMedium(k.ini);
        EXPECT_EQ(copy(1, 0, 1), k.event);
    }
    // Looked at after the loop, so one check covers every row that aims at the same place. Both
    // ../outside and kaldor/../../outside would end up here.
    EXPECT_FALSE(QFileInfo::exists(root + "/outside"));
    EXPECT_FALSE(QFileInfo::exists("/tmp/abs"));

    // The shortcut's program, working folder and group likewise.
    qputenv("XDG_DATA_HOME", QFile::encodeName(root + "/xdg"));
    CCreateShortcut links(&sink);
    // One argument is bad in each refused call: a program that climbs out, an absolute program, a
    // working folder above the drive, and a group where a/../.. climbs one level more than it went
    // down.
    EXPECT_FALSE(links.createLink("../bin/sh", "K", CCreateShortcut::CommonPrograms, "kaldor/dovo", ""));
    EXPECT_FALSE(links.createLink("/bin/sh", "K", CCreateShortcut::CommonPrograms, "kaldor/dovo", ""));
    EXPECT_FALSE(links.createLink("kaldor/dovo/kmain", "K", CCreateShortcut::CommonPrograms, "C:/..", ""));
    EXPECT_FALSE(links.createLink("kaldor/dovo/kmain", "K", CCreateShortcut::CommonPrograms, "kaldor", "a/../.."));
    // The counterpart with only good paths. It shows that the calls above were refused for their
    // paths and not because links cannot be made here at all.
    EXPECT_TRUE(links.createLink("kaldor/dovo/kmain", "K", CCreateShortcut::CommonPrograms, "kaldor/dovo", "a"));
    // The environment belongs to the whole process, so it is put back for the tests that follow.
    qunsetenv("XDG_DATA_HOME");
}

TEST_F(CopyTest, ReinstallationMovesTheOldTreeAsideAndCopiesItsFoldersBack)
{
    write(c + "/kaldor/dovo/kmain", "old kmain");
    // This file is not on the medium, so after the run it can only have come from the old tree.
    write(c + "/kaldor/setfil/own.dat", "own");
    write(c + "/kaldor/cdidx/index", "x");
    ASSERT_EQ(copy(2, 1, 1), CCopySystemFile::Done);
    EXPECT_EQ(read(c + "/kaldor/setfil/own.dat"), "own");
    EXPECT_EQ(read(c + "/kaldor/dovo/kmain"), "new kmain");
    // The program is the new one in the installed tree while the old one stays in the backup, so
    // the copying back must not bring old programs over new ones.
    EXPECT_EQ(read(c + "/kbk_kaldor/dovo/kmain"), "old kmain");
    EXPECT_FALSE(QFileInfo::exists(c + "/kbk_kaldor/cdidx"));
    const QByteArray log = read(c + "/kaldor/temp/QEM_Install_log.txt");
    EXPECT_TRUE(log.contains(",CCopySystemFile,copyFolder_wexdata,end\n"));
}

// The sample medium of install/sample-medium.sh, made from a program folder
// with the build's help texts beside it: the installation carries them into
// "../help/" beside the installed program folder, where the help screen
// reads them.
TEST_F(CopyTest, TheSampleMediumCarriesTheHelpTexts)
{
    const QString prog = root + "/build/dovo";
    QDir().mkpath(prog);
    write(prog + "/qeminstall", "installer");
    // The help folder has to lie beside the program folder, where the script looks for it. A link
    // is enough, as the texts are only read.
    ASSERT_TRUE(QFile::link(QStringLiteral(KALDOR_BINARY_DIR "/root/kaldor/help"), root + "/build/help"));
    QProcess script;
    script.start("bash", {QStringLiteral(KALDOR_SOURCE_DIR "/install/sample-medium.sh"), prog, medium});
    ASSERT_TRUE(script.waitForFinished(30000));
    ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
    // The script has written a new medium, so the instance must not outlive the old one.
    CInstInf::destroy();

    ASSERT_EQ(copy(1, 1, 1), CCopySystemFile::Done);
    const QDir built(QStringLiteral(KALDOR_BINARY_DIR "/root/kaldor/help"));
    // The names are taken from the build and not from C:, so a text that the installation left out
    // is noticed too. The check for an empty list keeps the loop from passing without comparing
    // anything.
    const QStringList texts = built.entryList({"*.txt"}, QDir::Files);
    ASSERT_FALSE(texts.isEmpty());
    for (const QString& name : texts)
        EXPECT_EQ(read(c + "/kaldor/help/" + name), read(built.filePath(name))) << name.toStdString();
}

// An installation to be overwritten, with a server copy under QEMDATA. DOVO and dovo are two
// different folders here, which needs a file system that tells upper from lower case.
class OverwriteTest : public CopyTest {
protected:
    void SetUp() override
    {
        CopyTest::SetUp();
        // The order of the lines counts for the tests below: last is the fourth "U" line, so when
        // its source is missing three files have already been dealt with.
        writeMedium("[DIR]\nkaldor/dovo\nkaldor/temp\n"
                    "[COPYFILE]\nU:kaldor/DOVO/kmain\nK:kaldor/DOVO/keep.ini\nU:kaldor/dovo/lower\n"
                    "U:kaldor/DOVO/added\nU:kaldor/DOVO/last\n");
        // The content holds the path, for example "new DOVO/kmain", so a file taken from the wrong
        // one of the two folders shows up.
        for (const char* f : {"DOVO/kmain", "DOVO/keep.ini", "dovo/lower", "DOVO/added", "DOVO/last"})
            mediumFile(f, QByteArray("new ") + f);
        // There is no old "added", so undoing has to remove a file as well as put files back.
        // "gone" exists only in the server copy, to show whether that copy is renewed as a whole.
        write(c + "/kaldor/DOVO/kmain", "old kmain");
        write(c + "/kaldor/DOVO/keep.ini", "old keep");
        write(c + "/kaldor/dovo/lower", "old lower");
        write(c + "/kaldor/QEMDATA/DOVO/kmain", "old server kmain");
        write(c + "/kaldor/QEMDATA/DOVO/gone", "old server file");
        write(c + "/kaldor/DOVO/last", "old last");
    }
};

TEST_F(OverwriteTest, ReplacesULinesKeepsOthersAndRenewsTheServerCopy)
{
    ASSERT_EQ(copy(3, 1, 2), CCopySystemFile::Done);
    EXPECT_EQ(read(c + "/kaldor/DOVO/kmain"), "new DOVO/kmain");
    EXPECT_EQ(read(c + "/kaldor/DOVO/keep.ini"), "old keep");
    EXPECT_EQ(read(c + "/kaldor/DOVO/added"), "new DOVO/added");
    EXPECT_EQ(read(c + "/kaldor/dovo/lower"), "new dovo/lower");
    // The server copy holds the "U" lines from DOVO (upper case) only.
    EXPECT_EQ(read(c + "/kaldor/QEMDATA/DOVO/kmain"), "new DOVO/kmain");
    EXPECT_EQ(read(c + "/kaldor/QEMDATA/DOVO/added"), "new DOVO/added");
    EXPECT_FALSE(QFileInfo::exists(c + "/kaldor/QEMDATA/DOVO/lower"));
    EXPECT_FALSE(QFileInfo::exists(c + "/kaldor/QEMDATA/DOVO/gone"));
    // DOVO.new and kbk_install are working folders of the run; neither may be left after success
    // or failure.
    EXPECT_FALSE(QFileInfo::exists(c + "/kaldor/QEMDATA/DOVO.new"));
    EXPECT_FALSE(QFileInfo::exists(c + "/kbk_install"));
    // An overwrite installation leaves the environment file alone.
    EXPECT_FALSE(read(c + "/kaldor/temp/QEM_Install_log.txt").contains("Normal_end"));
}

TEST_F(OverwriteTest, FailureMidCopyLeavesTheOldTree)
{
    // The run gets through three "U" lines before it fails, so replaced files, the added one and
    // the server copy all have to be as they were.
    QFile::remove(medium + "/qemsys/DOVO/last");
    ASSERT_EQ(copy(3, 1, 2), CCopySystemFile::SourceMissing);
    EXPECT_EQ(read(c + "/kaldor/DOVO/kmain"), "old kmain");
    EXPECT_EQ(read(c + "/kaldor/dovo/lower"), "old lower");
    EXPECT_EQ(read(c + "/kaldor/DOVO/last"), "old last");
    EXPECT_FALSE(QFileInfo::exists(c + "/kaldor/DOVO/added"));
    EXPECT_EQ(read(c + "/kaldor/QEMDATA/DOVO/kmain"), "old server kmain");
    EXPECT_EQ(read(c + "/kaldor/QEMDATA/DOVO/gone"), "old server file");
    EXPECT_FALSE(QFileInfo::exists(c + "/kaldor/QEMDATA/DOVO.new"));
    EXPECT_FALSE(QFileInfo::exists(c + "/kbk_install"));
}

// An overwrite installation killed at each of its file copies, and in the
// recovery of the next start: the tree on C: is the old or the new one,
// file for file, after every next run, and no original is lost.
class CutShortTest : public OverwriteTest {
protected:
    using Tree = QMap<QString, QByteArray>;
    // Every file on C: but the installer's log.
    Tree tree() const
    {
        Tree out;
        // Hidden and system files are included so that leftovers of the installer cannot go
        // unnoticed. Folders are not listed, so an empty one makes no difference to a comparison.
        QDirIterator it(c, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            // Cuts off the drive's folder and the slash after it: with c as "/t/c",
            // "/t/c/kbk_install.jnl" from position 5 on gives "kbk_install.jnl".
            const QString rel = it.next().mid(c.size() + 1);
            if (rel != "kaldor/temp/QEM_Install_log.txt")
                out.insert(rel, read(c + "/" + rel));
        }
        return out;
    }
    void restore(const Tree& t)
    {
        // Everything goes, including a journal or backup, so that no run is influenced by the one
        // before.
        QDir(c).removeRecursively();
        QDir().mkpath(c);
        for (auto it = t.cbegin(); it != t.cend(); ++it)
            write(c + "/" + it.key(), it.value());
    }
    // The installation as a process of its own, killed when it reaches seam.
    void runKilledAt(const QString& seam)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KALDOR_DRIVES", "C=" + c);
        env.insert("KALDOR_HALT", seam);
        p.setProcessEnvironment(env);
        // The marker comes on stderr, and waitForReadyRead() watches only the current read
        // channel.
        p.setReadChannel(QProcess::StandardError);
        // The same choices as copy(3, 1, 2), so that the killed run and the next one do the same
        // work.
        p.start(INSTALL_COPY_RUNNER, {medium, "3", "1", "2"});
        ASSERT_TRUE(p.waitForStarted(10000));
        // The line end belongs to the marker: without it "install-copy#1" would also match
        // "install-copy#10".
        const QByteArray marker = "halt:" + seam.toLatin1() + "\n";
        QByteArray err;
        // The output may arrive in pieces, so it is gathered until the marker is complete. Each
        // wait has its own limit, and a process that ends or falls silent without reaching the
        // seam fails the test.
        while (!err.contains(marker)) {
            ASSERT_TRUE(p.waitForReadyRead(20000)) << "never reached " << seam.toStdString() << ": " << err.constData()
                                                   << p.readAllStandardOutput().constData();
            err += p.readAllStandardError();
        }
        // Killed and not asked to end, so the process gets no chance to tidy up, much as in a
        // power cut.
        p.kill();
        ASSERT_TRUE(p.waitForFinished(10000));
    }
};

TEST_F(CutShortTest, NextRunEndsWithTheOldOrTheNewTree)
{
    const Tree before = tree();
    ASSERT_EQ(copy(3, 1, 2), CCopySystemFile::Done);
    const Tree after = tree();
    // If both trees were equal, the comparisons below would hold whatever the installer did.
    ASSERT_NE(before, after);
    ASSERT_FALSE(after.contains("kbk_install.jnl"));

    // Four "U" lines reach a copy; the commit ends the run.
    QStringList seams = {"install-copy#1", "install-copy#2", "install-copy#3", "install-copy#4", "install-commit"};
    for (const QString& seam : seams) {
        // A second run that succeeds gives the new tree whatever the recovery did. Only one that
        // fails and undoes its own work shows the tree that the recovery left.
        for (const bool rerunFails : {false, true}) {
            SCOPED_TRACE(seam.toStdString() + (rerunFails ? ", run again to a failure" : ", run again to success"));
            restore(before);
            runKilledAt(seam);
            const Tree cut = tree();
            ASSERT_TRUE(cut.contains("kbk_install.jnl"));
            if (rerunFails)
                QFile::rename(medium + "/qemsys/DOVO/last", medium + "/last.away");
            // The event is kept and checked later, so that the medium is whole again before any
            // check.
            const int event = copy(3, 1, 2);
            if (rerunFails)
                QFile::rename(medium + "/last.away", medium + "/qemsys/DOVO/last");
            EXPECT_EQ(event, rerunFails ? int(CCopySystemFile::SourceMissing) : int(CCopySystemFile::Done));
            // A run that was committed is finished by the next start, which
            // then installs over the new tree.
            const bool committed = seam == "install-commit";
            // Cut at install-copy#2, a failing second run must end with the old tree, as the
            // recovery undid the cut run. Cut at install-commit, it must end with the new tree, as
            // the recovery completed that run and the failure only undoes what came after.
            EXPECT_EQ(tree(), rerunFails && !committed ? before : after);
        }
    }
}

TEST_F(CutShortTest, ARecoveryCutShortIsRepeatedByTheNextStart)
{
    const Tree before = tree();
    ASSERT_EQ(copy(3, 1, 2), CCopySystemFile::Done);
    const Tree after = tree();
    restore(before);
    runKilledAt("install-copy#4");
    // The journal's undo seams: before a step is undone, after it is
    // undone and before it is marked.
    for (const char* seam : {"undo#1", "undid#1", "undo#3", "undid#5"}) {
        SCOPED_TRACE(seam);
        // The tree is not restored between the rounds: each recovery starts from what the last
        // killed one left, so a step already undone but not yet marked must bear being undone
        // again.
        runKilledAt(QString::fromLatin1(seam));
        EXPECT_TRUE(QFileInfo::exists(c + "/kbk_install.jnl"));
    }
    // Put right, the tree is the old one: a failing run leaves it so.
    QFile::rename(medium + "/qemsys/DOVO/last", medium + "/last.away");
    // The failing run shows the recovered tree, since it adds nothing of its own. The successful
    // one after it shows that the medium and the tree are still fit for use.
    EXPECT_EQ(copy(3, 1, 2), CCopySystemFile::SourceMissing);
    QFile::rename(medium + "/last.away", medium + "/qemsys/DOVO/last");
    EXPECT_EQ(tree(), before);
    EXPECT_EQ(copy(3, 1, 2), CCopySystemFile::Done);
    EXPECT_EQ(tree(), after);
}

// A journal that a running installer holds keeps the next one out, with
// nothing changed.
TEST_F(CutShortTest, AJournalHeldByAnotherInstallerIsLeftAlone)
{
    const Tree before = tree();
    kaldor::Journal held;
    ASSERT_TRUE(held.begin(CCopySystemFile::journalPath("C:"), "install"));
    EXPECT_EQ(copy(3, 1, 2), CCopySystemFile::BackupFailed);
    Tree now = tree();
    // The held journal lies on C: itself and is the one permitted difference.
    now.remove("kbk_install.jnl");
    EXPECT_EQ(now, before);
    // No step was recorded in this journal, so rolling it back just ends it.
    held.rollBack();
}

// ---- Group set-up files --------------------------------------------------

class SetupTest : public MediumFixture {
protected:
    void SetUp() override
    {
        MediumFixture::SetUp();
        // The blank after the comma in NEWVER is deliberate, as the name behind it must still be
        // recognised. SETUP.FIL is listed twice because its first and second entry are treated
        // differently.
        writeMedium("[GRPSETUP]\nNEWVER=GCODE.D, GHINMEI.D\nPREVVER_DM=GINDEX.D,GSHASYU.D,GROUPMEI.D,GHINMEI.D\n"
                    "PREVVER_OV=GCGRPMEI.D,GCGRPPNC.D\n"
                    "[SETUP]\nsetup/SETUP.FIL\nsetup/other.ini\nsetup/SETUP.FIL\n");
        QDir().mkpath(c + "/kaldor/dovo");
    }
    int run(int kind)
    {
        sink.types.clear();
        CCopySetupFile worker(&sink, "E:", kind);
        worker.start();
        EXPECT_TRUE(worker.wait(20000));
        QCoreApplication::sendPostedEvents(&sink);
        EXPECT_EQ(sink.types.size(), 1);
        return sink.types.value(0);
    }
    // A two-byte key with the low byte first, so rec2(9) is 09 00. It is built from counted parts
    // because a string literal would end at the zero byte.
    static QByteArray rec2(int key) { return QByteArray(1, char(key)) + QByteArray(1, '\0'); }
    EventSink sink;
};

TEST_F(SetupTest, RecognisesTheSetupKind)
{
    EXPECT_EQ(CCopySetupFile::detectGroupSetupKind("A:"), -1);
    // The files are added one after another and the order matters, as each result rests on all
    // files so far: 0 for none known, 4 for set-up files alone, 3 for the former overseas pair, 1
    // for the complete current pair, which wins over the others.
    EXPECT_EQ(CCopySetupFile::detectGroupSetupKind("E:"), 0);
    write(e + "/setup/other.ini", "x");
    EXPECT_EQ(CCopySetupFile::detectGroupSetupKind("E:"), 4);
    write(e + "/GCGRPMEI.D", "x");
    write(e + "/GCGRPPNC.D", "x");
    EXPECT_EQ(CCopySetupFile::detectGroupSetupKind("E:"), 3);
    write(e + "/GCODE.D", "x");   // NEWVER incomplete: the next list counts
    EXPECT_EQ(CCopySetupFile::detectGroupSetupKind("E:"), 3);
    write(e + "/GHINMEI.D", "x");
    EXPECT_EQ(CCopySetupFile::detectGroupSetupKind("E:"), 1);
}

TEST_F(SetupTest, CopiesCurrentGroupFilesAndTheSetupFiles)
{
    write(e + "/GCODE.D", "code");
    write(e + "/GHINMEI.D", "hinmei");
    write(e + "/setup/SETUP.FIL", "setup");
    write(e + "/setup/other.ini", "other");
    CInstInf::instance()->setSystemKbn(1);
    ASSERT_EQ(run(1), CCopySetupFile::Done);
    EXPECT_EQ(read(c + "/kaldor/groupfil/GCODE.D"), "code");
    EXPECT_EQ(read(c + "/kaldor/dovo/other.ini"), "other");
    // The first SETUP.FIL only for system kind 3 of a domestic package; a second one goes to dovo.
    EXPECT_EQ(read(c + "/kaldor/dovo/SETUP.FIL"), "setup");
    EXPECT_FALSE(QFileInfo::exists(c + "/kaldor/SETUP.FIL"));
    // Removed so that the second run cannot be judged by a file of the first.
    QFile::remove(c + "/kaldor/dovo/SETUP.FIL");
    CInstInf::instance()->setSystemKbn(3);
    ASSERT_EQ(run(1), CCopySetupFile::Done);
    EXPECT_EQ(read(c + "/kaldor/SETUP.FIL"), "setup");

    // A file named in NEWVER is required, so its absence ends the run with an event of its own.
    QFile::remove(e + "/GHINMEI.D");
    ASSERT_EQ(run(1), CCopySetupFile::SourceMissing);
}

TEST_F(SetupTest, ConvertsTheFormerDomesticFormat)
{
    // Group 1: key 1/1 with 50 part-name records; group 2: a name key without record.
    write(e + "/GINDEX.D", rec2(1) + rec2(1) + "    " + rec2(2) + rec2(9) + "    ");
    write(e + "/GROUPMEI.D", rec2(1) + QByteArray("Brakes") + QByteArray(14, '\0') + "   ");
    // The records stand in reverse order, key 2 before key 1, so they must be found by key and not
    // by position.
    write(e + "/GSHASYU.D", rec2(2) + QByteArray(150, 'S') + "   " + rec2(1) + QByteArray(150, 'D') + "   ");
    QByteArray hinmei;
    for (int i = 0; i < 50; ++i)
        hinmei += QByteArray::number(100000 + i) + QByteArray(62, '-');
    write(e + "/GHINMEI.D", hinmei);
    ASSERT_EQ(run(2), CCopySetupFile::Done);
    const QByteArray gcode = read(c + "/kaldor/groupfil/GCODE.D");
    // A GCODE.D record has 213 bytes: 3 for the group number, 60 for the name and 150 for the text
    // from GSHASYU.D.
    ASSERT_EQ(gcode.size(), 2 * 213);
    EXPECT_EQ(gcode.left(213), "001" + QByteArray("Brakes") + QByteArray(54, ' ') + QByteArray(150, 'D'));
    // The first index key, 2, finds the S text. The second one, 9, has no name record, so the name
    // is 60 blanks and the group is still written.
    EXPECT_EQ(gcode.mid(213), "002" + QByteArray(60, ' ') + QByteArray(150, 'S'));
    const QByteArray gh = read(c + "/kaldor/groupfil/GHINMEI.D");
    // A GHINMEI.D record has 603 bytes: 3 for the group number and room for 100 part numbers of 6
    // bytes.
    ASSERT_EQ(gh.size(), 2 * 603);
    EXPECT_EQ(gh.mid(3, 12), "100000100001");
    EXPECT_EQ(gh.mid(3 + 44 * 6, 6), "100044");
    // A group takes 45 part numbers at most: 100044 is the last, at offset 3 + 44 * 6 = 267, and
    // the place after it is blank although the source has more.
    EXPECT_EQ(gh.mid(3 + 45 * 6, 6), "      ");
    EXPECT_EQ(gh.mid(603 + 3, 6), "100045");   // the next group goes on where the first stopped
}

TEST_F(SetupTest, DomesticConversionStopsAtGroup999AndKeepsOldFilesWhenASourceIsUnreadable)
{
    QByteArray index;
    for (int i = 0; i < 1001; ++i)
        index += rec2(1) + rec2(1) + "    ";
    write(e + "/GINDEX.D", index);
    write(e + "/GROUPMEI.D", "");
    write(e + "/GSHASYU.D", "");
    write(e + "/GHINMEI.D", "");
    CCopySetupFile worker(&sink, "E:", 2);
    int leftOut = 0;
    ASSERT_TRUE(worker.convertDomesticGroupFiles("E:", &leftOut));
    // The group number has three digits, so 999 of the 1001 index records fit and the other two
    // are counted as left out. That is still a success.
    EXPECT_EQ(leftOut, 2);
    const QByteArray gcode = read(c + "/kaldor/groupfil/GCODE.D");
    EXPECT_EQ(gcode.size(), 999 * 213);
    EXPECT_EQ(gcode.mid(998 * 213, 3), "999");

    // A source that cannot be read (a folder in its place).
    QFile::remove(e + "/GSHASYU.D");
    QDir().mkpath(e + "/GSHASYU.D");
    EXPECT_FALSE(worker.convertDomesticGroupFiles("E:"));
    // The size is that of the first conversion, so the failed one has not touched the file.
    EXPECT_EQ(read(c + "/kaldor/groupfil/GCODE.D").size(), 999 * 213);
    EXPECT_EQ(run(2), CCopySetupFile::CopyFailed);
}

TEST_F(SetupTest, ConvertsTheFormerOverseasFormat)
{
    QByteArray mei(63, '\0');
    mei[0] = 2;
    mei += "G01" + QByteArray("Engine").leftJustified(60, ' ') + "G02" + QByteArray("Body").leftJustified(60, ' ');
    write(e + "/GCGRPMEI.D", mei);
    // This file has neither header nor group codes: the first 600 bytes belong to the first name
    // record, the next 600 to the second.
    write(e + "/GCGRPPNC.D", QByteArray(600, 'a') + QByteArray(600, 'b'));
    CCopySetupFile worker(&sink, "E:", 3);
    ASSERT_TRUE(worker.convertOverseasGroupFiles("E:"));
    // The former format has no counterpart to the last 150 bytes of a record, so they are filled
    // with blanks.
    EXPECT_EQ(read(c + "/kaldor/groupfil/GCODE.D"),
              "G01" + QByteArray("Engine").leftJustified(60, ' ') + QByteArray(150, ' ') + "G02"
                  + QByteArray("Body").leftJustified(60, ' ') + QByteArray(150, ' '));
    // The group code comes from the names file and is put before each block, which makes 3 + 600
    // bytes a record.
    EXPECT_EQ(read(c + "/kaldor/groupfil/GHINMEI.D"), "G01" + QByteArray(600, 'a') + "G02" + QByteArray(600, 'b'));
    // A count beyond the records: reported, the files stay as they were.
    mei[0] = 3;
    write(e + "/GCGRPMEI.D", mei);
    EXPECT_FALSE(worker.convertOverseasGroupFiles("E:"));
    EXPECT_EQ(read(c + "/kaldor/groupfil/GHINMEI.D").size(), 2 * 603);
}

} // namespace
