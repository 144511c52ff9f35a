// kmain as a process in a prepared program folder (offscreen, every box
// answered through KALDOR_AUTO_ANSWER; one start on an X display of the
// test's own).
#include "KmainTree.h"
#include "XvfbServer.h"

#include "../common/SysFault.h"

#include "Codec.h"
#include "Paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

quint32 pidInFile(const KmainTree& tree)
{
    const QByteArray b = tree.readFile(QStringLiteral("../WORK/PROCESSID.FIL"));
    if (b.size() != 4)
        return 0;
    return quint32(quint8(b[0])) | quint32(quint8(b[1])) << 8 | quint32(quint8(b[2])) << 16
           | quint32(quint8(b[3])) << 24;
}

QByteArray pidBytes(quint32 pid)
{
    QByteArray b(4, '\0');
    for (int i = 0; i < 4; ++i)
        b[i] = char((pid >> (8 * i)) & 0xFF);
    return b;
}

// A ready tree with a first copy running.
struct Running {
    explicit Running(const QString& name) : tree(name)
    {
        tree.installTranslations();
        tree.writeIni();
        first = tree.start();
        ready = tree.waitUntilRunning();
    }
    KmainTree tree;
    QProcess* first = nullptr;
    bool ready = false;
};

bool waitForPid(const KmainTree& tree, quint32 pid, int timeoutMs = 15000)
{
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        if (pidInFile(tree) == pid)
            return true;
        QThread::msleep(50);
    }
    return false;
}

// Reads the error output of a running process until it holds the text; the
// output read stays in *seen (the process's later output is read by
// KmainTree::finish). False when the process ends first.
bool waitForOutput(QProcess* p, const QString& text, QByteArray* seen, int timeoutMs = 15000)
{
    const QByteArray wanted = text.toUtf8();
    p->setReadChannel(QProcess::StandardError);
    QElapsedTimer clock;
    clock.start();
    while (!seen->contains(wanted)) {
        if (p->state() == QProcess::NotRunning || clock.hasExpired(timeoutMs))
            return false;
        p->waitForReadyRead(100);
        *seen += p->readAllStandardError();
    }
    return true;
}

} // namespace

TEST(KmainProcess, MissingStartFilesEndWithStatusOne)
{
    struct Case {
        const char* name;
        bool ini, version;
        const char* withoutQm;
        const char* text;
    };
    const Case cases[] = {
        {"no_ini", false, true, "", "File DOZIRO.INI not found. Aborting."},
        {"no_version", true, false, "", "File VERSION.INI not found. Aborting."},
        {"no_qm", true, true, "03", "C:/KALDOR/DOVO/TRANSLATIONS/pelkora_03 not found. Aborting . "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KmainTree tree(QString::fromLatin1(c.name));
        tree.installTranslations(QString::fromLatin1(c.withoutQm));
        if (c.ini)
            tree.writeIni();
        if (!c.version)
            QFile::remove(tree.path(QStringLiteral("VERSION.INI")));
        const KmainTree::Result r = tree.run();
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.text))) << qPrintable(r.err);
        EXPECT_FALSE(tree.exists(QStringLiteral("../WORK/PROCESSID.FIL")));
    }
}

TEST(KmainProcess, SecondCopyRaisesTheFirstAndEnds)
{
    Running run(QStringLiteral("second_copy"));
    ASSERT_TRUE(run.ready);
    const quint32 firstPid = pidInFile(run.tree);
    EXPECT_EQ(firstPid, quint32(run.first->processId()));

    const KmainTree::Result second = run.tree.run();
    ASSERT_TRUE(second.finished);
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_TRUE(second.err.contains(QStringLiteral("error:application already running")));
    // The process id file is the first copy's.
    EXPECT_EQ(pidInFile(run.tree), firstPid);
    EXPECT_EQ(run.first->state(), QProcess::Running);
    run.first->terminate();
    const KmainTree::Result first = KmainTree::finish(run.first);
    EXPECT_TRUE(first.err.contains(QStringLiteral("raisedapp:カルドル電子カタログシステム"))) << qPrintable(first.err);

    // "-r" without the dealer system's link file is refused the same way.
    Running again(QStringLiteral("second_copy_r"));
    ASSERT_TRUE(again.ready);
    const KmainTree::Result refused = again.tree.run({QStringLiteral("-r")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_FALSE(refused.err.contains(QStringLiteral("MB910701")));
    EXPECT_EQ(again.first->state(), QProcess::Running);
}

TEST(KmainProcess, DealerCallReplacesTheRunningCopyAfterAsking)
{
    Running run(QStringLiteral("replace"));
    ASSERT_TRUE(run.ready);
    run.tree.writeFile(QStringLiteral("../WORK/RENKEI.FIL"), "link\r\n");

    QProcess* second = run.tree.start({QStringLiteral("-r"), QStringLiteral("3")});
    // The first copy ends; the second takes over the process id file and runs.
    const KmainTree::Result first = KmainTree::finish(run.first, 15000);
    EXPECT_TRUE(first.finished);
    ASSERT_TRUE(waitForPid(run.tree, quint32(second->processId())));
    // The second copy has taken over and logged its start mode.
    QByteArray secondSeen;
    EXPECT_TRUE(waitForOutput(second, QStringLiteral("kp58からの呼出"), &secondSeen)) << secondSeen.constData();
    EXPECT_EQ(second->state(), QProcess::Running);

    // A third dealer call ends the second copy in turn.
    QProcess* third = run.tree.start({QStringLiteral("-r")});
    const KmainTree::Result secondResult = KmainTree::finish(second, 15000);
    EXPECT_TRUE(secondResult.finished);
    EXPECT_TRUE(waitForPid(run.tree, quint32(third->processId())));
    // Ended only once it has logged its start mode.
    QByteArray thirdSeen;
    EXPECT_TRUE(waitForOutput(third, QStringLiteral("海外からの呼出"), &thirdSeen)) << thirdSeen.constData();
    third->terminate();
    const KmainTree::Result thirdResult = KmainTree::finish(third);
    const QString thirdErr = QString::fromUtf8(thirdSeen) + thirdResult.err;
    EXPECT_TRUE(thirdErr.contains(QStringLiteral("[dialog auto] question id=MB910701"))) << qPrintable(thirdErr);
}

TEST(KmainProcess, DealerCallIsRefusedWhenItCannotReplaceSafely)
{
    Running run(QStringLiteral("replace_refused"));
    ASSERT_TRUE(run.ready);
    run.tree.writeFile(QStringLiteral("../WORK/RENKEI.FIL"), "link\r\n");

    // The user answers No.
    QProcessEnvironment no = run.tree.environment();
    no.insert(QStringLiteral("KALDOR_AUTO_ANSWER"), QStringLiteral("no"));
    KmainTree::Result r = run.tree.run({QStringLiteral("-r"), QStringLiteral("3")}, no);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("question id=MB910701")));

    // The process id file names a process that is not a running kmain: it
    // is left alone.
    QProcess other;
    other.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(other.waitForStarted());
    run.tree.writeFile(QStringLiteral("../WORK/PROCESSID.FIL"), pidBytes(quint32(other.processId())));
    r = run.tree.run({QStringLiteral("-r"), QStringLiteral("3")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("critical id=MB910702"))) << qPrintable(r.err);
    EXPECT_EQ(other.state(), QProcess::Running);
    other.kill();
    other.waitForFinished();
    run.tree.writeFile(QStringLiteral("../WORK/PROCESSID.FIL"), pidBytes(quint32(run.first->processId())));

    // The settings program runs.
    const QString lock = run.tree.runtimeDir() + QStringLiteral("/kaldor/qemsetup.lock");
    const int fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    r = run.tree.run({QStringLiteral("-r")});
    ::close(fd);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("critical id=MB910700"))) << qPrintable(r.err);
    EXPECT_FALSE(r.err.contains(QStringLiteral("MB910701")));
    EXPECT_EQ(run.first->state(), QProcess::Running);
}

TEST(KmainProcess, FatalErrorShowsTheBoxWritesTheLogAndEndsWithOne)
{
    KmainTree tree(QStringLiteral("fatal"));
    tree.installTranslations();
    tree.writeIni();
    QProcessEnvironment env = tree.environment();
    env.insert(QStringLiteral("KALDOR_TEST_THROW"), QStringLiteral("5001"));
    const KmainTree::Result r = tree.run({}, env);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("[dialog auto] critical id=EX05001 title=\"カルドル電子カタログシステム5 20 01 : Error\" "
                                              "text=\"<B>code</B>=5001<br><br>画面を印刷し、問合せ窓口へお問い合せください。\"")))
        << qPrintable(r.err);
    EXPECT_TRUE(tree.readFile(QStringLiteral("../TEMP/HARDCOPY.PRN")).contains("\nErrorCode=05001\n"));

    const QStringList log = kaldor::decode8(tree.readFile(QStringLiteral("../log/syslog.txt"))).split(QLatin1Char('\n'));
    ASSERT_GT(log.size(), 20);
    EXPECT_EQ(log.first(), QStringLiteral("--- System information ---"));
    EXPECT_TRUE(log.at(1).startsWith(QStringLiteral("  OS     : ")));
    EXPECT_TRUE(log.at(2).startsWith(QStringLiteral("  CPU    : ")));
    const int qem = int(log.indexOf(QStringLiteral("--- QEM information ----")));
    ASSERT_GT(qem, 5);
    EXPECT_TRUE(log.at(qem - 1).isEmpty());
    EXPECT_TRUE(log.at(qem - 2).startsWith(QStringLiteral("  disk free  space : ")));
    EXPECT_TRUE(log.at(qem - 2).endsWith(QStringLiteral("MB")));
    const QStringList expected = {
        QStringLiteral("version      : カルドル電子カタログシステム 5 20 01"),
        QStringLiteral("Screen ID    : G10100"),
        QStringLiteral("Error  ID    : 5001"),
        QStringLiteral("Source information:"),
        QStringLiteral("-File        : shell/kmain/main.cpp"),
    };
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(log.value(qem + 1 + i), expected.at(i));
    EXPECT_TRUE(log.value(qem + 6).startsWith(QStringLiteral("-Line#       : ")));
    EXPECT_EQ(log.value(qem + 7), QStringLiteral("-History     : G10100(0)"));
    EXPECT_EQ(log.value(qem + 8), QStringLiteral("Model information:"));
    EXPECT_EQ(log.value(qem + 17), QStringLiteral("-FIGNo       : "));
    EXPECT_EQ(log.value(qem + 18), QStringLiteral("-PNC         : "));
    EXPECT_TRUE(log.last().isEmpty());   // every line ends with a line feed
}

// The start benchmark's seam ends the run at the first paint of the
// business menu's window: the splash screen, repainted while the menu is
// built, must not end it before the menu's window is shown.
TEST(KmainProcess, FirstPaintSeamWaitsForTheBusinessMenu)
{
    KmainTree tree(QStringLiteral("first_paint"));
    tree.installTranslations();
    tree.writeIni();
    QProcessEnvironment env = tree.environment();
    env.insert(QStringLiteral("KALDOR_FIRST_PAINT_EXIT"), QStringLiteral("1"));
    const KmainTree::Result r = tree.run({}, env);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    const qsizetype shown = r.err.indexOf(QStringLiteral("#ts#PWF::gotoscreenC (show window)"));
    const qsizetype painted = r.err.indexOf(QStringLiteral("first paint"));
    ASSERT_GE(shown, 0) << qPrintable(r.err);
    EXPECT_GT(painted, shown) << qPrintable(r.err);
    EXPECT_EQ(r.err.count(QStringLiteral("first paint")), 1);
}

// On an X display the start takes the X platform, whose plugin is loaded
// ahead on a thread of its own while the splash waits for the display: the
// business menu is shown and painted once, with no complaint of the toolkit,
// whether the platform is named or left to the toolkit's choice.
TEST(KmainProcess, OnAnXDisplayTheBusinessMenuIsPainted)
{
    XvfbServer display(QStringLiteral("1024x768x24"));
    if (display.display.isEmpty())
        GTEST_SKIP() << qPrintable(display.why);
    KmainTree tree(QStringLiteral("x_display"));
    tree.installTranslations();
    tree.writeIni();
    for (const char* platform : {"xcb", ""}) {
        SCOPED_TRACE(platform);
        QProcessEnvironment env = tree.environment();
        env.insert(QStringLiteral("DISPLAY"), display.display);
        if (*platform)
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QLatin1String(platform));
        else
            env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("QT_PLUGIN_PATH"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM_PLUGIN_PATH"));
        env.insert(QStringLiteral("KALDOR_FIRST_PAINT_EXIT"), QStringLiteral("1"));
        const KmainTree::Result r = tree.run({}, env);
        ASSERT_TRUE(r.finished);
        EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
        const qsizetype shown = r.err.indexOf(QStringLiteral("#ts#PWF::gotoscreenC (show window)"));
        ASSERT_GE(shown, 0) << qPrintable(r.err);
        EXPECT_GT(r.err.indexOf(QStringLiteral("first paint")), shown) << qPrintable(r.err);
        EXPECT_EQ(r.err.count(QStringLiteral("first paint")), 1);
        EXPECT_FALSE(r.err.contains(QStringLiteral("qt.qpa"))) << qPrintable(r.err);
        EXPECT_FALSE(r.err.contains(QStringLiteral("plugin"), Qt::CaseInsensitive)) << qPrintable(r.err);
    }
}

TEST(KmainProcess, NewerServerVersionStartsTheUpdaterAndEnds)
{
    KmainTree tree(QStringLiteral("update"));
    tree.installTranslations();
    tree.installProgram(QStringLiteral("binrenew"));
    const QString server = tree.root() + QStringLiteral("/server");
    QDir().mkpath(server + QStringLiteral("/kaldor/qemdata/dovo"));
    QFile v(server + QStringLiteral("/kaldor/qemdata/dovo/VERSION.INI"));
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("5 20 02\r\n");
    v.close();
    tree.writeIni("[DatasetSA01]\r\nA1=C,C,HD,20240315\r\nQZ=C,S,HD,20240315\r\n");
    tree.writeFile(QStringLiteral("../TEMP/old.wk"), "x");
    QProcessEnvironment env = tree.environment();
    env.insert(QStringLiteral("KALDOR_DRIVES"), QStringLiteral("C=%1;S=%2").arg(tree.root(), server));

    // "-v": no update; the settings backup is made all the same.
    KmainTree::Result r = tree.run({QStringLiteral("-v")}, env, 4000);
    EXPECT_FALSE(r.finished);
    EXPECT_FALSE(tree.exists(QStringLiteral("../log/binrenew.log")));
    EXPECT_TRUE(tree.exists(QStringLiteral("DOZIRO.BAK")));

    r = tree.run({}, env);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
    for (int i = 0; i < 50 && !tree.exists(QStringLiteral("../log/binrenew.log")); ++i)
        QThread::msleep(100);
    EXPECT_TRUE(tree.exists(QStringLiteral("../log/binrenew.log")));
    EXPECT_TRUE(QDir(tree.path(QStringLiteral("../TEMP"))).entryList(QDir::Files).isEmpty());
}

// A dealer system's start on the demonstration catalogue: "-r3" with the
// kp58 system's SYARYO.DAT opens the domestic vehicle input, "-r" with the
// overseas link's RENKEI.FIL the overseas one; each file is consumed.
TEST(KmainProcess, DealerStartsOpenTheVehicleInputFromTheLinkFile)
{
    struct Case {
        const char* name;
        const char* ini;
        QStringList args;
        const char* file;
        QByteArray content;
        const char* screen;
    };
    const Case cases[] = {
        {"start_r3", "DOZIRO.INI", {QStringLiteral("-r3")}, "../WORK/SYARYO.DAT",
         "1" + QByteArray("KA10-DEMO").leftJustified(20) + "1004567" + "202403" + "000" + "    " + "\r\n", "G30100"},
        {"start_r", "DOZIRO_EU.INI", {QStringLiteral("-r")}, "../WORK/RENKEI.FIL",
         "1" + QByteArray("JKE30VIN000000001") + QByteArray("KE30-DEMO").leftJustified(20) + "3001234" + "202401", "G30101"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KmainTree tree(QString::fromLatin1(c.name));
        ASSERT_TRUE(kaldor::copyTree(QStringLiteral(KALDOR_DEMO_DIR "/root"), tree.root()));
        tree.installProgram(QStringLiteral("kmain"));
        tree.installTranslations();
        QFile ini(tree.path(QLatin1String(c.ini)));
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        QByteArray settings = ini.readAll().replace("debug=0", "debug=1");
        ini.close();
        tree.writeFile(QStringLiteral("DOZIRO.INI"), settings);
        tree.writeFile(QLatin1String(c.file), c.content);

        QProcess* p = tree.start(c.args);
        QByteArray seen;
        EXPECT_TRUE(waitForOutput(p, QStringLiteral("first screen=") + QLatin1String(c.screen), &seen))
            << seen.right(2000).constData();
        EXPECT_FALSE(tree.exists(QLatin1String(c.file)));
        p->terminate();
        KmainTree::finish(p);
    }
}

// A start on a domestic installation with a satellite data set whose
// DOZIRO.INI lacks AreaLang and HanbaiCode and has no copy DOZIRO.BAK yet,
// each call of the start below the program folder failed in turn beneath
// kmain (its writes, flushes, renames and file creations at their first
// and last places, sysFaultPlaces with a limit of 2): DOZIRO.INI with both
// defaults and DOZIRO.BAK the same, without a box; or DOZIRO.INI as it was
// with the box ME101004 and DOZIRO.BAK its copy, or no copy and the box
// ME101005. The start goes on to the business menu either way.
TEST(KmainProcess, TheStartsSettingsAndTheirCopyLandTogetherOrAreTold)
{
    KmainTree tree(QStringLiteral("start_settings"));
    tree.installTranslations();
    const QByteArray old = "[ENVSET]\r\nScreenLANG=02\r\nPkgKBN=0\r\nSystemENV=1\r\nCDAreaVer=1\r\ndebug=1\r\n"
                           "[DatasetSA01]\r\nQZ=C,C,HD,20240315\r\n";
    QProcessEnvironment env = tree.environment();
    env.insert(QStringLiteral("KALDOR_FIRST_PAINT_EXIT"), QStringLiteral("1"));
    const QString countFile = tree.root() + QStringLiteral("/start.counts");
    const auto run = [&](const QString& fault, const QString& count = QString()) {
        tree.writeFile(QStringLiteral("DOZIRO.INI"), old);
        QFile::remove(tree.path(QStringLiteral("DOZIRO.BAK")));
        return tree.run({QStringLiteral("-v")}, kaldor::test::withSysFault(env, fault, count, QStringLiteral("kmain")));
    };
    KmainTree::Result r = run(QStringLiteral("@") + tree.prog(), countFile);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
    const QByteArray fresh = tree.readFile(QStringLiteral("DOZIRO.INI"));
    ASSERT_TRUE(fresh.contains("AreaLang=0\r\n") && fresh.contains("HanbaiCode=85000\r\n")) << fresh.constData();
    EXPECT_EQ(tree.readFile(QStringLiteral("DOZIRO.BAK")), fresh);
    EXPECT_FALSE(r.err.contains(QStringLiteral("ME10100"))) << qPrintable(r.err);
    const QMap<QString, long> counts = kaldor::test::sysFaultCounts(countFile, QStringLiteral("kmain"));
    EXPECT_GE(counts.value(QStringLiteral("rename")), 2) << "DOZIRO.INI and DOZIRO.BAK";
    for (const QString& call : {QStringLiteral("write"), QStringLiteral("fsync"), QStringLiteral("rename"), QStringLiteral("create")})
        for (const int n : kaldor::test::sysFaultPlaces(counts.value(call), 2)) {
            const QString fault = kaldor::test::sysFault(call, n, QStringLiteral("EIO"), tree.prog());
            SCOPED_TRACE(fault.toStdString());
            r = run(fault);
            ASSERT_TRUE(r.finished);
            EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
            EXPECT_TRUE(r.err.contains(QStringLiteral("sys-fault:"))) << qPrintable(r.err);
            const QByteArray ini = tree.readFile(QStringLiteral("DOZIRO.INI"));
            const bool copied = tree.exists(QStringLiteral("DOZIRO.BAK"));
            EXPECT_TRUE(ini == old || ini == fresh) << ini.constData();
            EXPECT_EQ(r.err.contains(QStringLiteral("ME101004")), ini == old) << qPrintable(r.err);
            EXPECT_EQ(r.err.contains(QStringLiteral("ME101005")), !copied) << qPrintable(r.err);
            if (copied) {
                EXPECT_EQ(tree.readFile(QStringLiteral("DOZIRO.BAK")), ini);
            }
            EXPECT_TRUE(r.err.contains(QStringLiteral("first paint")));
        }

    // Nothing to default, only the copy to make: DOZIRO.BAK whole, or none
    // and the box ME101005.
    const auto copyRun = [&](const QString& fault, const QString& count = QString()) {
        tree.writeFile(QStringLiteral("DOZIRO.INI"), fresh);
        QFile::remove(tree.path(QStringLiteral("DOZIRO.BAK")));
        return tree.run({QStringLiteral("-v")}, kaldor::test::withSysFault(env, fault, count, QStringLiteral("kmain")));
    };
    QFile::remove(countFile);
    r = copyRun(QStringLiteral("@") + tree.prog(), countFile);
    EXPECT_EQ(tree.readFile(QStringLiteral("DOZIRO.BAK")), fresh);
    const QMap<QString, long> copyCounts = kaldor::test::sysFaultCounts(countFile, QStringLiteral("kmain"));
    int told = 0;
    for (const QString& call : {QStringLiteral("write"), QStringLiteral("fsync"), QStringLiteral("rename"), QStringLiteral("create")})
        for (const int n : kaldor::test::sysFaultPlaces(copyCounts.value(call), 2)) {
            const QString fault = kaldor::test::sysFault(call, n, QStringLiteral("ENOSPC"), tree.prog());
            SCOPED_TRACE(fault.toStdString());
            r = copyRun(fault);
            ASSERT_TRUE(r.finished);
            EXPECT_EQ(r.exitCode, 0) << qPrintable(r.err);
            EXPECT_TRUE(r.err.contains(QStringLiteral("sys-fault:"))) << qPrintable(r.err);
            const bool copied = tree.exists(QStringLiteral("DOZIRO.BAK"));
            EXPECT_EQ(r.err.contains(QStringLiteral("ME101005")), !copied) << qPrintable(r.err);
            told += copied ? 0 : 1;
            if (copied) {
                EXPECT_EQ(tree.readFile(QStringLiteral("DOZIRO.BAK")), fresh);
            }
            EXPECT_EQ(tree.readFile(QStringLiteral("DOZIRO.INI")), fresh);
            EXPECT_EQ(QDir(tree.prog()).entryList({QStringLiteral(".*qemcopy"), QStringLiteral(".part-*")}, QDir::Files | QDir::Hidden),
                      QStringList());
        }
    EXPECT_GT(told, 0);
}
