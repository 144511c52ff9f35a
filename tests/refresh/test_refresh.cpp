/*
 * Runs the updater on a client and a server folder in a test tree and compares files, log lines
 * and recorded starts of kmain with what each case should leave. The usual path is
 * clientOneVersionBehind(), then CUpdaterApp::start(), which must answer UpdateDue, then a
 * CUpdateRun or CUpdateDlg that takes its folders and versions from that app. Failures come from a
 * hook on single copies, from faults in the file calls, from a full drive or from killing a child
 * process. A journal beside the backup folder carries a cut run over to the next start, which
 * settles it first.
 */
#include "RefreshFixture.h"
#include "../qemsetup/SmallDisk.h"

#include "UpdateDlg.h"
#include "UpdateRun.h"
#include "UpdaterApp.h"

#include <Codec.h>
#include <FileIo.h>
#include <LockFile.h>

#include <QDirIterator>
#include <QLabel>
#include <QMenu>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

// Versions are compared byte by byte: in "10.0" against "9.0" the first bytes are 0x31 and 0x39,
// so the local version counts as older and an update is due.
TEST_F(RefreshTest, StartDecidesWhetherAnUpdateIsDue)
{
    struct Case {
        const char* name;
        QByteArray envset;
        QByteArray local;
        QByteArray remote;
        CUpdaterApp::Start start;
        // True goes with MainStarted; the two other results must leave the launch list empty.
        bool startsMainWithV;
    } cases[] = {
        {"no SystemENV", "ServerDrive=L\n", "V1\n", "V2\n", CUpdaterApp::Start::MainStarted, true},
        {"stand-alone", "SystemENV=1\nServerDrive=L\n", "V1\n", "V2\n", CUpdaterApp::Start::MainStarted, true},
        {"server", "SystemENV=2\nServerDrive=L\n", "V1\n", "V2\n", CUpdaterApp::Start::MainStarted, true},
        {"no local version", "SystemENV=3\nServerDrive=L\n", "", "V2\n", CUpdaterApp::Start::NothingStarted, false},
        {"same version", "SystemENV=3\nServerDrive=L\n", "V2\n", "V2\n", CUpdaterApp::Start::MainStarted, true},
        {"local newer by its last character", "SystemENV=3\nServerDrive=L\n", "V1.01\n", "V1.00\n",
         CUpdaterApp::Start::MainStarted, true},
        {"bytes, not numbers: 10 sorts before 9", "SystemENV=3\nServerDrive=L\n", "10.0\n", "9.0\n",
         CUpdaterApp::Start::UpdateDue, false},
        {"no server drive", "SystemENV=3\n", "V1\n", "V2\n", CUpdaterApp::Start::MainStarted, true},
        {"unknown server drive", "SystemENV=3\nServerDrive=Q\n", "V1\n", "V2\n", CUpdaterApp::Start::MainStarted,
         true},
        {"update due", "SystemENV=3\nServerDrive=L\n", "V1\n", "V2\n", CUpdaterApp::Start::UpdateDue, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launches.clear();
        environment(c.envset);
        // An empty local version stands for a missing file, so the one written by the case before
        // has to be removed first.
        QFile::remove(prog + "/VERSION.INI");
        if (!c.local.isEmpty())
            write(prog + "/VERSION.INI", c.local);
        write(serverProgram() + "/VERSION.INI", c.remote);
        CUpdaterApp app;
        EXPECT_EQ(app.start(prog), c.start);
        if (c.startsMainWithV) {
            ASSERT_EQ(launches.size(), 1);
            EXPECT_EQ(launches[0].program, prog + "/kmain");
            EXPECT_EQ(launches[0].arguments, QStringList{"-v"});
        } else {
            EXPECT_TRUE(launches.isEmpty());
        }
    }
}

TEST_F(RefreshTest, FoldersAndMessagesFollowThePackage)
{
    // PkgKBN=1 changes two things at once: the server folder gains the VEDAZUV3 level and the
    // texts come from binrefr_01.ini.
    environment("SystemENV=3\nServerDrive=L\nPkgKBN=1\n");
    write(prog + "/VERSION.INI", "V1\n");
    // This is the one version file on the server side, so UpdateDue also proves that the deeper
    // folder was read.
    write(server + "/VEDAZUV3/QEMDATA/DOVO/VERSION.INI", "V2\n");
    // The doubled backslash puts a backslash and an n into the file, which the lookup turns into a
    // line break; the single "\n" ends an entry. The line without an equals sign must not stop the
    // entries after it from loading.
    write(prog + "/translations/binrefr_01.ini",
          "IDC_LB001=first\\nsecond\nno equals sign\n\nIDC_LB002=a=b\nIDC_LB002=later wins\n");
    CUpdaterApp app;
    ASSERT_EQ(app.start(prog), CUpdaterApp::Start::UpdateDue);
    EXPECT_EQ(app.serverFolder(), server + "/VEDAZUV3/QEMDATA/DOVO/");
    EXPECT_EQ(app.backupFolder(), prog + "_BAK/");
    EXPECT_EQ(app.programFolder(), prog + "/");
    EXPECT_EQ(CUpdaterApp::lookupMessage("IDC_LB001"), "first\nsecond");
    EXPECT_EQ(CUpdaterApp::lookupMessage("IDC_LB002"), "later wins");
    // A key the file does not have gives an empty text, not the key itself.
    EXPECT_EQ(CUpdaterApp::lookupMessage("MG921000"), "");
    EXPECT_EQ(CUpdaterApp::serverFolderFor("L", 0), "L:/QEMDATA/DOVO/");
}

TEST_F(RefreshTest, UpdateReplacesTheProgramFolderAndKeepsABackup)
{
    clientOneVersionBehind();
    // A file that only an earlier backup holds must vanish, or the folder would mix two
    // generations.
    write(prog + "_BAK/stale.txt", "left by an earlier update");
    // The owner may not write to the old kmain, so the update has to get past a read-only target.
    QFile::setPermissions(prog + "/kmain", QFileDevice::ReadOwner);
    CUpdaterApp app;
    ASSERT_EQ(app.start(prog), CUpdaterApp::Start::UpdateDue);
    // start() comes first because the folders and both versions handed to the run are read from
    // the app afterwards.
    CUpdateRun run(app.programFolder(), app.serverFolder(), app.backupFolder());
    EXPECT_EQ(run.run(app.localVersion(), app.serverVersion()), CUpdateRun::Result::Updated);

    const QMap<QString, QByteArray> program = snapshot(prog);
    EXPECT_EQ(program.value("kmain"), "new kmain");
    EXPECT_EQ(program.value("lib/libqem_src1.so"), "new library");
    EXPECT_EQ(program.value("lib/new/libqem_yohn.so"), "new folder, new file");
    EXPECT_EQ(program.value("VERSION.INI"), "V01.00.00-002\r\n");
    // The update adds and replaces files but does not delete those the server lacks.
    EXPECT_EQ(program.value("local.txt"), "kept: not on the server");
    // The updater is never copied, whatever its case or folder.
    EXPECT_FALSE(program.contains("BinRefresh.EXE"));
    EXPECT_FALSE(program.contains("tools/binrefresh"));
    // No temporary copy is left behind.
    for (const QString& name : program.keys())
        EXPECT_FALSE(QFileInfo(name).fileName().startsWith('.')) << name.toStdString();

    const QMap<QString, QByteArray> backup = snapshot(prog + "_BAK");
    EXPECT_EQ(backup.value("kmain"), "old kmain");
    EXPECT_EQ(backup.value("lib/libqem_src1.so"), "old library");
    // A file that is new with this version had no predecessor to save.
    EXPECT_FALSE(backup.contains("lib/new/libqem_yohn.so"));
    EXPECT_FALSE(backup.contains("stale.txt"));
    // The server's version line of 13 characters with its 13th made "9",
    // alone and without a line end.
    EXPECT_EQ(backup.value("VERSION.INI"), "V01.00.00-009");

    // A successful run logs two lines, the version change and the result, with no file names.
    EXPECT_EQ(logLines(), (QStringList{"2026/12/17 09:30:05 V01.00.00-001 -> V01.00.00-002",
                                       "2026/12/17 09:30:05 プログラム更新が成功しました。"}));
}

TEST_F(RefreshTest, AFailedCopyRollsEverythingBack)
{
    struct Case {
        const char* name;
        // Install is the copy into the program folder and Backup the copy that saves the old file;
        // kind and file together pick the one copy that fails.
        CUpdateRun::CopyKind kind;
        QString file;
    } cases[] = {
        {"program copy of a file in a new folder", CUpdateRun::CopyKind::Install, "lib/new/libqem_yohn.so"},
        {"program copy of the last file", CUpdateRun::CopyKind::Install, "VERSION.INI"},
        {"backup copy of a replaced file", CUpdateRun::CopyKind::Backup, "lib/libqem_src1.so"},
        {"backup copy of the version file", CUpdateRun::CopyKind::Backup, "VERSION.INI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one tree, so program folder, backup and log start afresh; a log kept
        // from the last case would spoil the line count below.
        kaldor::removeTree(prog);
        kaldor::removeTree(prog + "_BAK");
        QFile::remove(root + "/kaldor/log/Binrefresh.log");
        clientOneVersionBehind();
        const QMap<QString, QByteArray> before = snapshot(prog);
        CUpdaterApp app;
        ASSERT_EQ(app.start(prog), CUpdaterApp::Start::UpdateDue);
        CUpdateRun run(app.programFolder(), app.serverFolder(), app.backupFolder());
        // The hook refuses exactly one copy by returning true. It refers to the loop variable,
        // which is fine because run() ends within the same pass.
        run.setFailureHook([&](CUpdateRun::CopyKind kind, const QString& rel) {
            return kind == c.kind && rel == c.file;
        });
        EXPECT_EQ(run.run(app.localVersion(), app.serverVersion()), CUpdateRun::Result::Failed);
        EXPECT_EQ(snapshot(prog), before);
        // snapshot() lists files only, so a new folder left behind empty would slip through the
        // comparison above.
        EXPECT_FALSE(QFileInfo::exists(prog + "/lib/new"));
        const QStringList log = logLines();
        // Told once: the files put back are not failures.
        ASSERT_EQ(log.size(), 3) << log.join("\n").toStdString();
        EXPECT_EQ(log[1], "2026/12/17 09:30:05 プログラム更新が失敗しました。");
        // The file name is indented by the width of the time stamp: 10 characters of date, a
        // space, 8 of time and a space make 20, which puts it under the message text.
        EXPECT_EQ(log[2], QString(20, ' ') + c.file);
        // A roll-back that is finished removes its journal, so the next start has nothing to
        // recover.
        EXPECT_FALSE(QFileInfo::exists(prog + "_BAK.jnl"));
    }
}

// The outer counter n fails the n-th file call of the update, the inner k the k-th call of the
// recovery after it. Neither total is known beforehand: each loop goes on until its fault is no
// longer reached.
TEST_F(RefreshTest, EachCallFailingInTheUpdateAndInTheNextStartEndsOldOrNew)
{
    using kaldor::io::Call;
    // On a memory file system where the test may mount one: each run flushes
    // its files to the disk.
    SmallDisk disk;
    // An empty text means the mount worked. The mount covers the folders the fixture made below
    // it, so they are made again and the current directory is moved into the new ones.
    if (disk.mountTmpfs(root + "/kaldor", 16 << 20).isEmpty()) {
        QDir().mkpath(prog);
        QDir().mkpath(root + "/kaldor/log");
        QDir::setCurrent(prog);
    }
    clientOneVersionBehind();
    const QMap<QString, QByteArray> client = snapshot(prog);
    const QMap<QString, QByteArray> serverFiles = snapshot(server);
    const QString log = root + "/kaldor/log/Binrefresh.log";
    // The expected result starts from the client's own files, so local.txt stays in it and the
    // server's two updaters stay out.
    QMap<QString, QByteArray> fresh = client;
    fresh.insert("kmain", "new kmain");
    fresh.insert("lib/libqem_src1.so", "new library");
    fresh.insert("lib/new/libqem_yohn.so", "new folder, new file");
    fresh.insert("VERSION.INI", "V01.00.00-002\r\n");
    // Only the program folder and its backup fail: the server is read.
    const QString below = root + "/kaldor";
    int runs = 0, recoveries = 0;
    for (const int error : {ENOSPC, EIO, EROFS, 0}) {
        for (int n = 1;; ++n) {
            bool runHit = false;
            for (int k = 1;; ++k) {
                const kaldor::io::Fault inRun{Call::Any, n, error, below};
                const kaldor::io::Fault inRecovery{Call::Any, k, error, below};
                SCOPED_TRACE((kaldor::io::faultText(inRun) + " then " + kaldor::io::faultText(inRecovery)).toStdString());
                // Every pass rebuilds the client, journal and log included, so that n counts the
                // same sequence of calls each time.
                kaldor::removeTree(prog);
                kaldor::removeTree(prog + "_BAK");
                QFile::remove(prog + "_BAK.jnl");
                QFile::remove(log);
                clientOneVersionBehind();
                CUpdaterApp app;
                ASSERT_EQ(app.start(prog), CUpdaterApp::Start::UpdateDue);
                CUpdateRun run(app.programFolder(), app.serverFolder(), app.backupFolder());
                // The fault is set only after start(), so that n counts the calls of the run
                // alone, and is cleared before the test reads files itself.
                kaldor::io::setFault(inRun);
                const CUpdateRun::Result result = run.run(app.localVersion(), app.serverVersion());
                runHit = kaldor::io::faultHit();
                kaldor::io::clearFault();
                // The run made fewer than n calls, so nothing failed and the update must be
                // complete; the check after the inner loop then ends this error's series.
                if (!runHit) {
                    EXPECT_EQ(result, CUpdateRun::Result::Updated);
                    EXPECT_EQ(snapshot(prog), fresh);
                    break;
                }
                const bool updated = result == CUpdateRun::Result::Updated;
                // The journal's commit line decides the direction: a run can report Failed after
                // writing it, and the recovery must then finish the new version instead of
                // bringing back the old one. The line breaks around the word keep a path that
                // contains it from matching.
                const bool committed = updated || read(prog + "_BAK.jnl").contains("\ncommit\n");
                if (!updated)
                    EXPECT_TRUE(kaldor::fromSjis(read(log)).contains("プログラム更新が失敗しました。"));
                // The next start, on a drive that fails once more; then one with a sound drive.
                kaldor::io::setFault(inRecovery);
                // The result is ignored because this recovery may fail or succeed; what counts is
                // that a second one can pick up wherever it stopped.
                CUpdateRun::recoverRun(prog, prog + "_BAK", log);
                const bool recoveryHit = kaldor::io::faultHit();
                kaldor::io::clearFault();
                EXPECT_TRUE(CUpdateRun::recoverRun(prog, prog + "_BAK", log));
                // One version or the other, whole: a mix of old and new files matches neither map.
                EXPECT_EQ(snapshot(prog), committed ? fresh : client);
                EXPECT_FALSE(QFileInfo::exists(prog + "_BAK.jnl"));
                EXPECT_EQ(snapshot(server), serverFiles);
                // The recovery made fewer than k calls, so larger values of k would only repeat
                // this pass.
                if (!recoveryHit || HasFailure())
                    break;
                ++recoveries;
                // The recovery on a drive that fills again: every call of
                // it in turn; the other faults once in the run.
                if (error != ENOSPC)
                    break;
            }
            if (!runHit || HasFailure())
                break;
            // A bound in case the fault is hit for every n and the loop would never end.
            ASSERT_LT(n, 300);
            // This keeps the last n that was hit, not a sum over the errors, so the check below
            // looks at the length of the final series.
            runs = n;
        }
    }
    // Some runs left their journal to the next start.
    EXPECT_GT(runs, 50);
    EXPECT_GT(recoveries, 10);
    // The current directory leaves the mounted folder before disk goes out of scope, since a
    // process standing in a file system keeps it busy.
    QDir::setCurrent(root);
}

TEST_F(RefreshTest, AnUpdateOnADriveTooSmallIsPutBackAndTheNextStartWithRoomUpdates)
{
    SmallDisk disk;
    const QString why = disk.mountTmpfs(root + "/kaldor", 2 << 20);
    // Unlike the test before, this one cannot fall back on the ordinary disk, because it needs a
    // drive it can fill.
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QDir().mkpath(prog);
    QDir().mkpath(root + "/kaldor/log");
    QDir::setCurrent(prog);
    clientOneVersionBehind();
    // Large files: the backups and the new files do not fit beside the old ones.
    for (int i = 0; i < 6; ++i) {
        const QString name = QStringLiteral("lib/libqem_big%1.so").arg(i);
        // Old contents are lower case and new ones upper case, so file 5 goes from 'f' to 'F',
        // which the last check reads. The server folder lies outside the small drive and takes
        // none of its room.
        write(prog + "/" + name, QByteArray(40 * 1024, char('a' + i)));
        write(serverProgram() + "/" + name, QByteArray(40 * 1024, char('A' + i)));
    }
    const QMap<QString, QByteArray> before = snapshot(prog);
    // The backups of these six files alone need 6 x 40 = 240 KiB, more than the 200 KiB asked for
    // here, so the run must hit the full drive.
    ASSERT_TRUE(SmallDisk::fillUpTo(root + "/kaldor", 200 * 1024));
    {
        CUpdaterApp app;
        ASSERT_EQ(app.start(prog), CUpdaterApp::Start::UpdateDue);
        CUpdateRun run(app.programFolder(), app.serverFolder(), app.backupFolder());
        EXPECT_EQ(run.run(app.localVersion(), app.serverVersion()), CUpdateRun::Result::Failed);
    }
    // Putting the old files back has to work while the drive is still full.
    EXPECT_EQ(snapshot(prog), before);
    EXPECT_FALSE(QFileInfo::exists(prog + "_BAK.jnl"));
    // With room the next start has nothing to settle, and updates.
    QFile::remove(root + "/kaldor/.filler");
    // Without a journal there is nothing to do, and that counts as success.
    EXPECT_TRUE(CUpdateRun::recoverRun(prog, prog + "_BAK", root + "/kaldor/log/Binrefresh.log"));
    EXPECT_FALSE(kaldor::fromSjis(read(root + "/kaldor/log/Binrefresh.log")).contains("元に戻せませんでした"));
    CUpdaterApp app;
    ASSERT_EQ(app.start(prog), CUpdaterApp::Start::UpdateDue);
    CUpdateRun run(app.programFolder(), app.serverFolder(), app.backupFolder());
    EXPECT_EQ(run.run(app.localVersion(), app.serverVersion()), CUpdateRun::Result::Updated);
    EXPECT_EQ(read(prog + "/lib/libqem_big5.so"), QByteArray(40 * 1024, 'F'));
    QDir::setCurrent(root);
}

TEST_F(RefreshTest, ALinkInTheServerTreeRefusesTheUpdate)
{
    clientOneVersionBehind();
    write(root + "/elsewhere/secret", "outside the server folder");
    // The link leads to a folder outside the server's program folder; following it would bring
    // foreign files into the client.
    ASSERT_TRUE(QFile::link(root + "/elsewhere", serverProgram() + "/lib/linked"));
    const QMap<QString, QByteArray> before = snapshot(prog);
    CUpdaterApp app;
    // The version check does not look at the tree, so the update is still offered and the refusal
    // comes from the run.
    ASSERT_EQ(app.start(prog), CUpdaterApp::Start::UpdateDue);
    CUpdateRun run(app.programFolder(), app.serverFolder(), app.backupFolder());
    EXPECT_EQ(run.run(app.localVersion(), app.serverVersion()), CUpdateRun::Result::Failed);
    EXPECT_EQ(snapshot(prog), before);
    // The third log line names the link itself, not a file behind it. value() gives an empty text
    // when the log is shorter, so the check fails without a crash.
    EXPECT_EQ(logLines().value(2), QString(20, ' ') + "lib/linked");
}

TEST_F(RefreshTest, DialogRefusesWhileKmainRunsThenUpdates)
{
    clientOneVersionBehind();
    write(prog + "/translations/binrefr_00.ini",
          "IDC_APLNAME=Update (%s)\nIDC_BT001=Yes\nIDC_BT002=No\nMG921000=may update\nME921001=end kmain\\nfirst\n");
    CUpdaterApp app;
    ASSERT_EQ(app.start(prog), CUpdaterApp::Start::UpdateDue);

    // The test takes the lock that a running kmain would hold; the pointer lets it be released
    // halfway through.
    auto kmain = std::make_unique<kaldor::NamedMutex>("kmain");
    ASSERT_TRUE(kmain->tryLock());
    CUpdateDlg dlg(&app);
    dlg.show();
    auto* guide = dlg.findChild<QLabel*>("TX_GUIDE");
    auto* yes = dlg.findChild<QPushButton*>("BT001");
    ASSERT_TRUE(guide && yes);
    // The %s of the title is filled with the local version, not the server's.
    EXPECT_EQ(dlg.windowTitle(), "Update (V01.00.00-001)");
    EXPECT_EQ(dlg.findChild<QLabel*>("TX_NOW")->text(), "V01.00.00-001");
    EXPECT_EQ(dlg.findChild<QLabel*>("TX_NEW")->text(), "V01.00.00-002");
    // With the lock taken, the guide shows ME921001 in place of MG921000, and the \n in the file
    // has become a line break.
    EXPECT_EQ(guide->text(), "end kmain\nfirst");
    EXPECT_TRUE(dlg.mainProgramWasRunning());

    // The click finds the lock still taken: the dialog stays open, no file changes and kmain is
    // not started.
    QTest::mouseClick(yes, Qt::LeftButton);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_TRUE(launches.isEmpty());
    EXPECT_EQ(read(prog + "/kmain"), "old kmain");

    kmain.reset();      // kmain ends
    // The same dialog now goes ahead, so the lock is tried again on each click and not just once
    // on opening. The update has ended when mouseClick() returns, which is why the files can be
    // checked at once.
    QTest::mouseClick(yes, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(read(prog + "/kmain"), "new kmain");
    ASSERT_EQ(launches.size(), 1);
    // After a successful update kmain starts without "-v"; the tests for a later or failed update
    // expect it with that argument.
    EXPECT_TRUE(launches[0].arguments.isEmpty());
    // The lock was given back for kmain to take.
    EXPECT_FALSE(kaldor::NamedMutex::isHeldElsewhere("kmain"));
}

TEST_F(RefreshTest, LaterStartsKmainWithVAndChangesNothing)
{
    clientOneVersionBehind();
    CUpdaterApp app;
    ASSERT_EQ(app.start(prog), CUpdaterApp::Start::UpdateDue);
    CUpdateDlg dlg(&app);
    dlg.show();
    // Closing with Escape has to count as putting the update off, so kmain must still start.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    ASSERT_EQ(launches.size(), 1);
    EXPECT_EQ(launches[0].arguments, QStringList{"-v"});
    EXPECT_EQ(read(prog + "/kmain"), "old kmain");
}

TEST_F(RefreshTest, ThePlantedFailureOfTheDialogsRunStartsKmainWithV)
{
    clientOneVersionBehind();
    CUpdaterApp app;
    ASSERT_EQ(app.start(prog), CUpdaterApp::Start::UpdateDue);
    CUpdateDlg dlg(&app);
    // The hook goes onto the dialog's own run and has to be in place before the click that starts
    // it.
    dlg.updateRun().setFailureHook(
        [](CUpdateRun::CopyKind kind, const QString& rel) { return kind == CUpdateRun::CopyKind::Install && rel == "kmain"; });
    dlg.show();
    QTest::mouseClick(dlg.findChild<QPushButton*>("BT001"), Qt::LeftButton);
    ASSERT_EQ(launches.size(), 1);
    EXPECT_EQ(launches[0].arguments, QStringList{"-v"});
    EXPECT_EQ(read(prog + "/kmain"), "old kmain");
    // With the old version back in place, the next start finds the update due again.
    EXPECT_EQ(read(prog + "/VERSION.INI"), "V01.00.00-001\r\n");
}

TEST_F(RefreshTest, KilledAtSeveralCopiesThenAFailingAndASucceedingRunLeaveOneVersion)
{
    // One start of the updater in a process of its own; -9 when it was
    // killed at the seam.
    auto start = [this](const QByteArray& seam, const QString& failing = QString()) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child does not share this process's drive table; without the variable it finds L:
        // through the drives.ini that install() writes.
        env.remove("KALDOR_DRIVES");
        env.insert("KALDOR_HALT", QString::fromLatin1(seam));
        p.setProcessEnvironment(env);
        // The driver reports on standard error, so bytesAvailable() and waitForReadyRead() must
        // watch that channel.
        p.setReadChannel(QProcess::StandardError);
        QStringList args{prog};
        if (!failing.isEmpty())
            args << failing;
        p.start(QStringLiteral(KALDOR_TEST_DIR "/refresh_driver"), args);
        QByteArray err;
        // The loop also runs on while bytes are unread, so output sent just before the child ended
        // is not lost.
        while (p.state() != QProcess::NotRunning || p.bytesAvailable()) {
            p.waitForReadyRead(200);
            err += p.readAllStandardError();
            if (!seam.isEmpty() && err.contains("halt:" + seam)) {
                // The child is killed only after it has announced the point. On Unix kill() sends
                // SIGKILL, so no destructor or clean-up of the child runs.
                p.kill();
                p.waitForFinished(10000);
                return -9;
            }
        }
        // A child that crashes gives -1, which keeps it apart from the driver's own exit codes and
        // from the wanted kill.
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    auto install = [this] {
        kaldor::removeTree(prog);
        kaldor::removeTree(prog + "_BAK");
        QFile::remove(prog + "_BAK.jnl");
        QFile::remove(root + "/kaldor/log/Binrefresh.log");
        clientOneVersionBehind();
        write(prog + "/drives.ini", ("[Drives]\nC=" + root + "\nL=" + server + "\n").toUtf8());
    };
    install();
    // Taken after install(), so drives.ini is part of both expected states; the server has no such
    // file and the update leaves it alone.
    const QMap<QString, QByteArray> before = snapshot(prog);
    QMap<QString, QByteArray> fresh = before;
    fresh.insert("kmain", "new kmain");
    fresh.insert("lib/libqem_src1.so", "new library");
    fresh.insert("lib/new/libqem_yohn.so", "new folder, new file");
    fresh.insert("VERSION.INI", "V01.00.00-002\r\n");

    // The files are copied in the order kmain, the two libraries,
    // VERSION.INI: "copy#n" cuts the run before its n-th file; "commit"
    // after the last copy, once the update is complete.
    for (const QByteArray seam : {"copy#1", "copy#2", "copy#3", "copy#4", "commit"}) {
        SCOPED_TRACE(seam.constData());
        install();
        // Without this check a run that passed its seam unnoticed would look like a cut one.
        ASSERT_EQ(start(seam), -9);
        const bool complete = seam == "commit";
        if (seam == "copy#3") {
            // The program folder is a mix now; the start that follows is
            // killed too, inside its roll-back.
            EXPECT_EQ(snapshot(prog).value("kmain"), "new kmain");
            // VERSION.INI is copied last, so a half-updated folder still carries the old version.
            EXPECT_EQ(snapshot(prog).value("VERSION.INI"), "V01.00.00-001\r\n");
            // The roll-back is cut as well, so the start after it must recover from an interrupted
            // recovery.
            EXPECT_EQ(start("undid#2"), -9);
        }
        if (complete) {
            // Completed by the next start: nothing left to update.
            EXPECT_EQ(start(QByteArray()), 2);
            EXPECT_EQ(snapshot(prog), fresh);
            EXPECT_TRUE(logLines().last().endsWith("中断されたプログラム更新を完了しました。"));
            // The recovery also finishes the backup's version file, which ends in 9 here just as
            // after an uninterrupted update.
            EXPECT_EQ(read(prog + "_BAK/VERSION.INI"), "V01.00.00-009");
            continue;
        }
        // A start whose own update fails: its roll-back has the originals.
        EXPECT_EQ(start(QByteArray(), "lib/new/libqem_yohn.so"), 1);
        // Two roll-backs lie behind this state: the cut run was undone first, then the update of
        // this same start. Had the second backup been taken from the mixed folder, new files would
        // turn up here.
        EXPECT_EQ(snapshot(prog), before);
        EXPECT_TRUE(logLines().join("\n").contains("中断されたプログラム更新を元に戻しました。"));
        EXPECT_FALSE(QFile::exists(prog + "_BAK.jnl"));
        // And one that goes through.
        EXPECT_EQ(start(QByteArray()), 0);
        EXPECT_EQ(snapshot(prog), fresh);
        EXPECT_EQ(read(prog + "_BAK/kmain"), "old kmain");
        EXPECT_EQ(read(prog + "_BAK/VERSION.INI"), "V01.00.00-009");
        EXPECT_FALSE(QFile::exists(prog + "_BAK.jnl"));
    }
}

TEST_F(RefreshTest, ProgramOnAStandAloneSystemStartsKmainWithV)
{
    environment("SystemENV=1\n");
    // A stand-in kmain that records its arguments.
    write(prog + "/kmain", "#!/bin/sh\necho \"args:$*\" > started.txt\n");
    QFile::setPermissions(prog + "/kmain", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess p;
    // No folder is passed to binrefresh, so it has to work from its current directory; the
    // script's relative started.txt is expected there too.
    p.setWorkingDirectory(prog);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KALDOR_PROGRAM_DIR "/binrefresh"), {});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    // binrefresh may end before the script has written its file, so the test polls for up to 20
    // seconds instead of reading once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return read(prog + "/started.txt") == "args:-v\n"; }, 20000))
        << read(prog + "/started.txt").toStdString();
}

} // namespace

// The package's message file of the build decides every text of the
// dialog, its menu and its about box.
class RefreshLanguageTest : public RefreshTest {
protected:
    // A failed ASSERT in here leaves only this helper, not the test that called it, which is one
    // reason the tests check aboutAction() before using it.
    void installPackage(const char* pkgKbn, const char* file)
    {
        clientOneVersionBehind();
        // This has to follow clientOneVersionBehind(), whose settings have no PkgKBN and would
        // otherwise replace these.
        environment(QByteArray("SystemENV=3\nServerDrive=L\nPkgKBN=") + pkgKbn + "\n");
        // An overseas package's server folder lies one level deeper.
        write(server + "/VEDAZUV3/QEMDATA/DOVO/VERSION.INI", "V01.00.00-002\r\n");
        QDir().mkpath(prog + "/translations");
        ASSERT_TRUE(QFile::copy(QStringLiteral(KALDOR_PROGRAM_DIR "/translations/") + QLatin1String(file),
                                prog + "/translations/" + QLatin1String(file)));
        ASSERT_EQ(app.start(prog), CUpdaterApp::Start::UpdateDue);
    }
    // The app is a member because the dialogs get a pointer to it and are built after
    // installPackage() has returned.
    CUpdaterApp app;
};

TEST_F(RefreshLanguageTest, DomesticPackageInJapanese)
{
    installPackage("0", "binrefr_00.ini");
    CUpdateDlg dlg(&app);
    ASSERT_NE(dlg.aboutAction(), nullptr);
    EXPECT_EQ(dlg.aboutAction()->text(), QString::fromUtf8("binrefresh のﾊﾞｰｼﾞｮﾝ情報(&A)..."));
    EXPECT_EQ(dlg.findChild<QPushButton*>("BT001")->text(), QString::fromUtf8("は　い"));
}

TEST_F(RefreshLanguageTest, OverseasPackageInEnglish)
{
    installPackage("1", "binrefr_01.ini");
    CUpdateDlg dlg(&app);
    ASSERT_NE(dlg.aboutAction(), nullptr);
    EXPECT_EQ(dlg.aboutAction()->text(), "About binrefresh(&A)...");
    // The title of the menu is reached through the action's parent widget, and the about box's
    // text through the table, since that box is not opened here.
    QStringList texts{dlg.windowTitle(), qobject_cast<QMenu*>(dlg.aboutAction()->parentWidget())->title(),
                      CUpdaterApp::lookupMessage("IDD_ABOUTBOX")};
    for (const QLabel* l : dlg.findChildren<QLabel*>())
        texts << l->text();
    for (const QPushButton* b : dlg.findChildren<QPushButton*>())
        texts << b->text();
    // Kana and kanji lie at 0x3000 and above, half-width kana included: は is 0x306F. A single
    // Japanese character left in an English text therefore fails, and an empty text points to a
    // missing message.
    for (const QString& t : texts) {
        EXPECT_FALSE(t.isEmpty());
        for (const QChar c : t)
            EXPECT_LT(c.unicode(), 0x3000) << t.toStdString();
    }
}
