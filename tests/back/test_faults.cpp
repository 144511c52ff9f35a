// The restore program's roll-back and data recovery, and the reception
// program's CD recovery, with the calls that change the disk failing
// beneath the programs (the suite's fault library, tests/sysfault): each
// call in turn in the run, and again in the recovery of a run killed at one
// of its seams; a data drive that is away at the next start; a real small
// disk. The programs are driven as the administrator drives them (the
// screens in a process of their own, back_driver). After a clean start the
// data are, file for file, the state before the job or the state after it,
// the message or the log says which, and nothing of the job is left over.
#include "BackSetup.h"
#include "SmallDisk.h"

#include "../common/SysFault.h"

#include "Codec.h"

#include <QDirIterator>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

using kaldor::test::sysFault;
using kaldor::test::sysFaultCounts;
using kaldor::test::sysFaultPlaces;

namespace {

// Every entry below folder: a file by its relative path with its bytes, a
// folder by its path with "/" and no bytes.
using Tree = QMap<QString, QByteArray>;

Tree treeOf(const QString& folder)
{
    Tree out;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = path.mid(folder.size() + 1);
        if (it.fileInfo().isDir()) {
            out.insert(rel + "/", QByteArray());
        } else {
            QFile f(path);
            out.insert(rel, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
        }
    }
    return out;
}

// Makes folder hold exactly the tree (the folder itself stays: it may be a
// mount point).
void putTree(const QString& folder, const Tree& tree)
{
    QDir().mkpath(folder);
    for (const QFileInfo& e : QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        kaldor::removeTree(e.absoluteFilePath());
    for (auto it = tree.cbegin(); it != tree.cend(); ++it) {
        if (it.key().endsWith('/')) {
            QDir().mkpath(folder + "/" + it.key());
            continue;
        }
        QDir().mkpath(QFileInfo(folder + "/" + it.key()).path());
        QFile f(folder + "/" + it.key());
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(it.value());
    }
}

// What a job leaves when it is cut short: its journal, the marker, the
// holding and staging folders, a temporary file of the writer.
QStringList leftovers(const MboxInstall& inst)
{
    QStringList out;
    for (const QString& folder : {inst.root() + "/ddrive", inst.root() + "/kaldor"}) {
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString name = it.fileName();
            if (name.endsWith(".rst") || name.endsWith(".jnl") || name == "qemsys.loc" || name == ".held"
                || name.endsWith(".qemcopy") || name.startsWith(".part-") || name.endsWith(".log.old")
                || path.endsWith("/qemdata.new") || path.endsWith("/qemdata.old"))
                out << path.mid(inst.root().size());
        }
    }
    return out;
}

class FaultedRestore : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo(kaldor::test::sysFaultLibrary()).isFile());
        inst.installProgram();
        backsetup::writeDoziro(inst);
        runsetup::writeOldState(inst);
        // Generation 1 is received a month before generation 2; the state
        // after generation 2 is the start of every roll-back.
        ASSERT_TRUE(kaldor::delivery::writeGeneration(inst.generationFile("001"), runsetup::generation1()));
        qputenv("KALDOR_NOW", "20260201090000");
        ASSERT_EQ(backsetup::runAutomaticReception(inst), 0);
        first = {inst.snapshot(), inst.qzValue()};
        ASSERT_TRUE(kaldor::delivery::writeGeneration(inst.generationFile("002"), runsetup::generation2()));
        qputenv("KALDOR_NOW", "20260301090000");
        ASSERT_EQ(backsetup::runAutomaticReception(inst), 0);
        qunsetenv("KALDOR_NOW");
        second = {inst.snapshot(), inst.qzValue()};
        ASSERT_NE(first.data, second.data);
        ASSERT_TRUE(QFileInfo(inst.data() + "/backup/002").isDir());
        saveReceived();
    }
    void saveReceived()
    {
        savedDrive = treeOf(inst.root() + "/ddrive");
        savedLog = treeOf(inst.root() + "/kaldor/log");
        savedDoziro = inst.read(inst.prog() + "/DOZIRO.INI");
    }
    // Back to the state after generation 2.
    void restoreReceived()
    {
        putTree(inst.root() + "/ddrive", savedDrive);
        putTree(inst.root() + "/kaldor/log", savedLog);
        inst.write(inst.prog() + "/DOZIRO.INI", savedDoziro);
    }
    struct State {
        QMap<QString, QByteArray> data;
        QString qz;
    };
    // Runs the driver with the fault (and the count file); with a seam it
    // is killed there. The exit code, -9 when killed.
    int drive(const QString& mode, const QString& fault = QString(), const QString& seam = QString(),
              const QString& countFile = QString(), const char* answer = "yes")
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KALDOR_AUTO_ANSWER", answer);
        env.remove("KALDOR_NOW");
        if (!fault.isEmpty() || !countFile.isEmpty())
            env = kaldor::test::withSysFault(env, fault, countFile, "back_driver");
        return backsetup::runDriver(inst, mode, env, seam, &lastErr);
    }
    // The calls of each kind that a clean run of the mode makes below folder.
    QMap<QString, long> countCalls(const QString& mode, const QString& folder, const char* answer = "yes")
    {
        const QString countFile = inst.root() + "/counts.txt";
        QFile::remove(countFile);
        drive(mode, "@" + folder, QString(), countFile, answer);
        return sysFaultCounts(countFile, "back_driver");
    }
    bool done() const { return lastErr.contains("message:処理が完了しました。"); }
    bool told() const { return done() || lastErr.contains("message:処理を選択し、F10を押してください。"); }
    QString backLog() const { return kaldor::fromSjis(inst.read(inst.root() + "/kaldor/log/qem_back.log")); }
    QString dataDrive() const { return inst.root() + "/ddrive"; }

    // The roll-back of generation 2 as it stands after a clean start: the
    // state after generation 2 with its backup and copy log (old), or that
    // after generation 1 without them (new). Which one, or what differs.
    std::string rollBackState()
    {
        const bool backup = QFileInfo(inst.data() + "/backup/002").isDir();
        const bool copyLog = !backsetup::logFiles(inst, "b*.log").isEmpty();
        if (inst.snapshot() == second.data && inst.qzValue() == second.qz && backup && copyLog
            && treeOf(inst.data() + "/backup") == backupAfterSecond())
            return "old";
        if (inst.snapshot() == first.data && inst.qzValue() == first.qz && !backup && !copyLog)
            return "new";
        // Neither: what differs, for the failure's message.
        QString why = QStringLiteral("neither:");
        if (inst.snapshot() != second.data && inst.snapshot() != first.data)
            why += " data " + QStringList(inst.snapshot().keys()).join(' ');
        if (inst.qzValue() != second.qz && inst.qzValue() != first.qz)
            why += " qz " + inst.qzValue();
        why += QString(" backup %1 copy log %2").arg(backup).arg(copyLog);
        if (backup)
            why += " backup tree " + QStringList(treeOf(inst.data() + "/backup").keys()).join(' ');
        return why.toStdString();
    }
    Tree backupAfterSecond() const
    {
        Tree out;
        for (auto it = savedDrive.cbegin(); it != savedDrive.cend(); ++it)
            if (it.key().startsWith("kaldor/qemdata/backup/") && it.key() != "kaldor/qemdata/backup/")
                out.insert(it.key().mid(QString("kaldor/qemdata/backup/").size()), it.value());
        return out;
    }

    MboxInstall inst;
    State first, second;
    Tree savedDrive, savedLog;
    QByteArray savedDoziro;
    QByteArray lastErr;
};

// The error each kind of call fails with: a full drive for what makes or
// writes, a broken one for the flushes, a read-only one for removals.
QString errorFor(const QString& call)
{
    if (call == "fsync" || call == "fdatasync" || call == "close")
        return "EIO";
    if (call == "unlink" || call == "rmdir")
        return "EROFS";
    return "ENOSPC";
}

// The cases of a loop: for each kind of call that the clean run made, the
// first, the last and a spread between them (up to four), each failing
// once; and every call from the first one on (a drive that stays full or
// broken).
QStringList faultCases(const QMap<QString, long>& counts, const QString& folder)
{
    QStringList out;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const QString& call = it.key();
        if (call == "any" || it.value() <= 0)
            continue;
        for (const int n : sysFaultPlaces(it.value(), 4))
            out << sysFault(call, n, errorFor(call), folder);
        out << sysFault(call, 1, errorFor(call), folder, true);
    }
    return out;
}

} // namespace

// The roll-back of generation 2, each call below the data drive failing in
// turn: it goes through (処理が完了しました。) or leaves generation 2 as it
// was with its backup, copy log and QZ date (処理を選択し...), never
// generation 1's info file over generation 2's files; a clean start after
// it leaves no journal, marker or holding folder. With a roll-back that
// failed, a later one with the disk well goes through.
TEST_F(FaultedRestore, RollBackWithEachCallOnTheDataDriveFailing)
{
    const QMap<QString, long> counts = countCalls("rollback", dataDrive());
    ASSERT_EQ(rollBackState(), "new");
    const QStringList cases = faultCases(counts, dataDrive());
    int failedRuns = 0;
    for (const QString& fault : cases) {
        SCOPED_TRACE(fault.toStdString());
        restoreReceived();
        ASSERT_EQ(drive("rollback", fault), 0) << lastErr.constData();
        ASSERT_TRUE(lastErr.contains("sys-fault:")) << "the fault never struck";
        ASSERT_TRUE(told()) << lastErr.constData();
        const bool said = done();
        ASSERT_EQ(drive("open"), 0) << lastErr.constData();
        EXPECT_EQ(rollBackState(), said ? "new" : "old");
        EXPECT_EQ(leftovers(inst), QStringList());
        if (!said) {
            ++failedRuns;
            ASSERT_EQ(drive("rollback"), 0);
            EXPECT_TRUE(done()) << lastErr.constData();
            EXPECT_EQ(rollBackState(), "new");
        }
    }
    EXPECT_GT(failedRuns, 0);
}

// The same on drive C: (the journal, the roll-back log and DOZIRO.INI):
// the QZ date goes with the data, and a roll-back log that cannot be made
// is told (ME912005) with nothing rolled back.
TEST_F(FaultedRestore, RollBackWithTheDateOrTheLogFailing)
{
    const QString log = inst.root() + "/kaldor/log";
    const QString doziro = inst.prog() + "/DOZIRO.INI";
    // (The first file each start makes in the log folder is its
    // language.log; the journal is the second, the roll-back log's
    // temporary file the third.)
    const struct {
        const char* name;
        QString fault;
        const char* struck;   // a part of the path the fault struck
        const char* box;
    } cases[] = {
        {"the DOZIRO.INI replacement", sysFault("rename", 1, "EIO", doziro, true), "DOZIRO.INI", nullptr},
        {"a full program folder", sysFault("write", 1, "ENOSPC", inst.prog(), true), "DOZIRO.INI", nullptr},
        {"the flush of DOZIRO.INI", sysFault("fsync", 1, "EIO", inst.prog()), "DOZIRO.INI", nullptr},
        {"the journal", sysFault("create", 2, "ENOSPC", log), ".rst", "ME912005"},
        {"the roll-back log", sysFault("create", 3, "ENOSPC", log), ".qemcopy", "ME912005"},
        {"the end of the roll-back log", sysFault("rename", 2, "ENOSPC", log, true), "/.f20", "ME912005"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restoreReceived();
        ASSERT_EQ(drive("rollback", c.fault), 0) << lastErr.constData();
        const QByteArray struck = lastErr.mid(lastErr.indexOf("sys-fault:")).split('\n').first();
        ASSERT_TRUE(struck.contains(c.struck)) << lastErr.constData();
        EXPECT_FALSE(done()) << lastErr.constData();
        if (c.box) {
            EXPECT_TRUE(lastErr.contains(QByteArray("id=") + c.box)) << lastErr.constData();
        }
        ASSERT_EQ(drive("open"), 0);
        EXPECT_EQ(rollBackState(), "old");
        EXPECT_EQ(leftovers(inst), QStringList());
        EXPECT_TRUE(backLog().contains("データ戻しに失敗したため、データは戻す前のままです。")) << qPrintable(backLog());
    }
}

// A roll-back killed halfway, its recovery at the next start failing at
// each call in turn (the undo of what the cut run did, then the roll-back
// run again): after one more clean start it is old or new, and the log's
// last line says which.
TEST_F(FaultedRestore, RecoveryOfAKilledRollBackWithEachCallFailing)
{
    restoreReceived();
    ASSERT_EQ(drive("rollback", QString(), "reversing#2"), -9) << lastErr.constData();
    const Tree cut = treeOf(dataDrive());
    const Tree cutLog = treeOf(inst.root() + "/kaldor/log");
    const QMap<QString, long> counts = countCalls("open", dataDrive());
    ASSERT_EQ(rollBackState(), "new");
    ASSERT_TRUE(backLog().endsWith("中断されたデータ戻しを完了しました。\r\n")) << qPrintable(backLog());
    for (const QString& fault : faultCases(counts, dataDrive())) {
        SCOPED_TRACE(fault.toStdString());
        putTree(dataDrive(), cut);
        putTree(inst.root() + "/kaldor/log", cutLog);
        inst.write(inst.prog() + "/DOZIRO.INI", savedDoziro);
        ASSERT_EQ(drive("open", fault), 0) << lastErr.constData();
        ASSERT_TRUE(lastErr.contains("sys-fault:")) << "the fault never struck";
        ASSERT_EQ(drive("open"), 0);
        const std::string state = rollBackState();
        EXPECT_TRUE(state == "new" || state == "old") << state;
        EXPECT_EQ(leftovers(inst), QStringList()) << qPrintable(backLog());
        const QString last = backLog().section("\r\n", -2, -2);
        EXPECT_TRUE(state == "new" ? last.endsWith("中断されたデータ戻しを完了しました。")
                                   : last.endsWith("データは戻す前のままです。"))
            << qPrintable(last);
    }
}

// A roll-back or a data recovery killed at one of its seams; the next
// starts find the data drive away (its folder an empty one left behind, or
// gone): nothing is made on it, the roll-back asked for says the drive
// cannot be reached, the journal waits. With the drive back, one start
// settles the job: nothing of the dealer's is lost.
TEST_F(FaultedRestore, AKilledJobWaitsWhileTheDataDriveIsAway)
{
    const QString source = inst.root() + "/edrive";
    inst.write(inst.prog() + "/drives.ini", ("[Drives]\nC=" + inst.root() + "\nD=" + dataDrive() + "\nE=" + source
                                             + "\n[Shares]\nqzbox/share=" + inst.share() + "\n")
                                                .toUtf8());
    inst.write(source + "/QEMDATA/info.ini", "[Information]\r\nNumber=7\r\nSedaiMax=9\r\nDate=20260701\r\n");
    inst.write(source + "/QEMDATA/FL/NEW.DAT", "recovered");
    const struct {
        const char* mode;
        const char* seam;
        const char* after;   // the state once the drive is back
    } cases[] = {{"rollback", "reversing#1", "new"}, {"rollback", "reversed", "new"}, {"rollback", "rolled", "new"},
                 {"recover", "swapping", "old"}};
    const QString away = inst.root() + "/ddrive.away";
    for (const auto& c : cases) {
        for (const bool leftEmpty : {true, false}) {
            SCOPED_TRACE(QString("%1 %2 %3").arg(c.mode, c.seam, leftEmpty ? "empty folder" : "no folder").toStdString());
            restoreReceived();
            ASSERT_EQ(drive(c.mode, QString(), c.seam), -9) << lastErr.constData();
            const int journals = backsetup::logFiles(inst, "*.rst").size();
            ASSERT_EQ(journals, 1);
            ASSERT_TRUE(QDir().rename(dataDrive(), away));
            if (leftEmpty) {
                ASSERT_TRUE(QDir().mkdir(dataDrive()));
            }
            ASSERT_EQ(drive("open"), 0) << lastErr.constData();
            ASSERT_EQ(drive("rollback"), 0) << lastErr.constData();
            EXPECT_TRUE(lastErr.contains("id=ME914013")) << lastErr.constData();
            EXPECT_TRUE(lastErr.contains("D:")) << lastErr.constData();
            ASSERT_EQ(drive("recover"), 0) << lastErr.constData();
            EXPECT_TRUE(lastErr.contains("id=ME914013")) << lastErr.constData();
            EXPECT_EQ(QFileInfo::exists(dataDrive()), leftEmpty);
            if (leftEmpty) {
                EXPECT_EQ(treeOf(dataDrive()), Tree());
            }
            EXPECT_EQ(backsetup::logFiles(inst, "*.rst").size(), journals);

            kaldor::removeTree(dataDrive());
            ASSERT_TRUE(QDir().rename(away, dataDrive()));
            ASSERT_EQ(drive("open"), 0) << lastErr.constData();
            EXPECT_EQ(rollBackState(), c.after);
            EXPECT_EQ(leftovers(inst), QStringList());
        }
    }
}

// The data recovery from E: to D: with each call below D: failing (the
// flush of every copied file among them): 処理が完了しました。 only when
// the recovered tree took the old one's place with its QZ date; otherwise
// the old tree, whole. Both answers: "はい" (the old tree deleted first)
// and "いいえ" (copied over).
TEST_F(FaultedRestore, DataRecoveryWithEachCallOnTheDataDriveFailing)
{
    const QString source = inst.root() + "/edrive";
    inst.write(inst.prog() + "/drives.ini", ("[Drives]\nC=" + inst.root() + "\nD=" + dataDrive() + "\nE=" + source
                                             + "\n[Shares]\nqzbox/share=" + inst.share() + "\n")
                                                .toUtf8());
    const QByteArray sourceInfo = "[Information]\r\nNumber=7\r\nSedaiMax=9\r\nDate=20260701\r\n";
    inst.write(source + "/QEMDATA/info.ini", sourceInfo);
    inst.write(source + "/QEMDATA/FL/NEW.DAT", "recovered");
    inst.write(source + "/QEMDATA/JP/image/x.ia0", "x recovered");
    const QMap<QString, QByteArray> replaced = {
        {"info.ini", sourceInfo}, {"FL/NEW.DAT", "recovered"}, {"JP/image/x.ia0", "x recovered"}};
    QMap<QString, QByteArray> merged = second.data;
    for (auto it = replaced.cbegin(); it != replaced.cend(); ++it)
        merged.insert(it.key(), it.value());
    const QString recoveredQz = "\\\\qzbox\\share,D,X,20260701";
    for (const char* answer : {"yes", "no"}) {
        const QMap<QString, QByteArray> recovered = QString(answer) == "yes" ? replaced : merged;
        restoreReceived();
        const QMap<QString, long> counts = countCalls("recover", dataDrive(), answer);
        ASSERT_TRUE(done()) << lastErr.constData();
        ASSERT_EQ(inst.snapshot(), recovered);
        // The flush of every copied file failing first (EIO), then the loop.
        QStringList cases = {sysFault("fsync", 1, "EIO", dataDrive(), true)};
        for (const QString& fault : faultCases(counts, dataDrive()))
            if (!cases.contains(fault))
                cases << fault;
        for (const QString& fault : cases) {
            SCOPED_TRACE(QString("%1 %2").arg(answer, fault).toStdString());
            restoreReceived();
            ASSERT_EQ(drive("recover", fault, QString(), QString(), answer), 0) << lastErr.constData();
            ASSERT_TRUE(lastErr.contains("sys-fault:")) << "the fault never struck";
            ASSERT_TRUE(told()) << lastErr.constData();
            const bool said = done();
            const QByteArray runErr = lastErr;
            ASSERT_EQ(drive("open"), 0);
            EXPECT_EQ(inst.snapshot(), said ? recovered : second.data);
            EXPECT_EQ(inst.qzValue(), said ? recoveredQz : second.qz);
            EXPECT_EQ(leftovers(inst), QStringList());
            // Not done: a box says why, or the log that the old data stay.
            if (!said) {
                EXPECT_TRUE(runErr.contains("id=ME9140") || backLog().endsWith("元のデータに戻しました。\r\n")
                            || backLog().endsWith("元のデータのままです。\r\n"))
                    << qPrintable(backLog()) << runErr.constData();
            }
        }
    }
}

// On a real small disk (a tmpfs, where the test may mount one), with data
// files larger than the room left: the roll-back with 4 kB free on D: is
// whole one way or the other; the reception of generation 2 again and a
// roll-back with room end as generation 1, byte for byte.
TEST_F(FaultedRestore, RollBackOnAFullDataDriveThenAgainWithRoom)
{
    SmallDisk disk;
    const QString why = disk.mountTmpfs(dataDrive(), 4 * 1024 * 1024);
    if (!why.isEmpty())
        GTEST_SKIP() << qPrintable(why);
    // The two generations anew on the small disk, each replacing a file of
    // 40 kB.
    putTree(inst.root() + "/kaldor/log", Tree());
    backsetup::writeDoziro(inst);
    runsetup::writeOldState(inst);
    inst.write(inst.data() + "/FL/BIG.DAT", QByteArray(40000, '0'));
    kaldor::delivery::Generation g1 = runsetup::generation1(), g2 = runsetup::generation2();
    g1.files.append({"/frame/BIG.DAT", QByteArray(40000, '1')});
    g2.files.append({"/frame/BIG.DAT", QByteArray(40000, '2')});
    ASSERT_TRUE(kaldor::delivery::writeGeneration(inst.generationFile("001"), g1));
    QFile::remove(inst.generationFile("002"));
    qputenv("KALDOR_NOW", "20260201090000");
    ASSERT_EQ(backsetup::runAutomaticReception(inst), 0);
    first = {inst.snapshot(), inst.qzValue()};
    ASSERT_TRUE(kaldor::delivery::writeGeneration(inst.generationFile("002"), g2));
    qputenv("KALDOR_NOW", "20260301090000");
    ASSERT_EQ(backsetup::runAutomaticReception(inst), 0);
    qunsetenv("KALDOR_NOW");
    second = {inst.snapshot(), inst.qzValue()};
    ASSERT_EQ(second.data.value("FL/BIG.DAT"), QByteArray(40000, '2'));
    saveReceived();

    ASSERT_TRUE(SmallDisk::fillUpTo(dataDrive(), 4096));
    ASSERT_EQ(drive("rollback"), 0) << lastErr.constData();
    ASSERT_TRUE(told()) << lastErr.constData();
    const bool said = done();
    ASSERT_EQ(drive("open"), 0);
    QFile::remove(dataDrive() + "/.filler");
    EXPECT_EQ(rollBackState(), said ? "new" : "old");
    EXPECT_EQ(leftovers(inst), QStringList());

    // The scheduler's reception with room: generation 2 again where it was
    // rolled back, nothing to do where it was not.
    ASSERT_EQ(backsetup::runAutomaticReception(inst), 0);
    EXPECT_EQ(inst.snapshot(), second.data);
    ASSERT_EQ(drive("rollback"), 0) << lastErr.constData();
    EXPECT_TRUE(done()) << lastErr.constData();
    EXPECT_EQ(inst.snapshot(), first.data);
    EXPECT_EQ(inst.read(inst.data() + "/FL/BIG.DAT"), QByteArray(40000, '1'));
    EXPECT_EQ(inst.qzValue(), first.qz);
}

namespace {

// The CD recovery G91220 from a one-disc data set in the CD drive E:. The
// reception program is put aside while it runs, so that the restart it
// asks for after a complete recovery fails with its box (ME000100) instead
// of starting the real one.
class FaultedCdRecovery : public FaultedRestore {
protected:
    void SetUp() override
    {
        FaultedRestore::SetUp();
        disc = inst.root() + "/disc";
        inst.write(inst.prog() + "/drives.ini", ("[Drives]\nC=" + inst.root() + "\nD=" + dataDrive() + "\nE=" + disc
                                                 + "\nEType=cdrom\n[Shares]\nqzbox/share=" + inst.share() + "\n")
                                                    .toUtf8());
        discInfo = "[Information]\r\nClass=CD\r\nDate=20260501\r\nNumber=5\r\nSedaiMax=9\r\nMaxLevel=1\r\nLevel=1\r\n";
        inst.write(disc + "/info.ini", discInfo);
        QDir().mkpath(disc + "/FL");
        ASSERT_TRUE(kaldor::delivery::writeZip(disc + "/FL/FRAME.ZIP", {{"A.DAT", "A from the disc"}, {"sub/C.DAT", "C"}}));
        fromDisc = {{"FL/A.DAT", "A from the disc"}, {"FL/sub/C.DAT", "C"}, {"info.ini", discInfo}};
        ASSERT_TRUE(QFile::rename(inst.prog() + "/qem_mbox", inst.prog() + "/qem_mbox.aside"));
    }
    int recoverFromDisc(const QString& fault = QString(), const QString& seam = QString())
    {
        return drive("cd", fault, seam, QString(), "ok");
    }
    bool restarted() const { return lastErr.contains("id=ME000100"); }
    bool failed() const { return lastErr.contains("message:ＣＤドライブを選択し、F10を押してください。"); }
    // The data after a clean start: the disc's tree with its date, or
    // generation 2 as it was; "" for neither.
    std::string cdState() const
    {
        if (inst.snapshot() == fromDisc && inst.qzValue() == "\\\\qzbox\\share,D,X,20260501")
            return "new";
        if (inst.snapshot() == second.data && inst.qzValue() == second.qz
            && treeOf(inst.data() + "/backup") == backupAfterSecond())
            return "old";
        return "neither: " + QStringList(inst.snapshot().keys()).join(' ').toStdString() + " qz "
               + inst.qzValue().toStdString();
    }
    QString runLog() const
    {
        QString all;
        for (const QString& n : backsetup::logFiles(inst, "2*.log"))
            all += kaldor::fromSjis(inst.read(inst.root() + "/kaldor/log/" + n));
        return all;
    }
    // The folder the discs are unpacked into, beside the data folder.
    QString datajobsStaging() const { return inst.data() + ".new"; }
    QString disc;
    QByteArray discInfo;
    QMap<QString, QByteArray> fromDisc;
};

} // namespace

// The copy of the disc's info.ini failing (the drive filling as it is
// written, or its file not made): its box and run log line, and the data
// folder as it was, info.ini and all; the next reception applies the
// generation that follows it.
TEST_F(FaultedCdRecovery, AFailedCopyOfTheDiscsInfoFileKeepsTheOldFolder)
{
    const QString temp = datajobsStaging() + "/.info.ini.qemcopy";
    const struct {
        const char* name;
        QString fault;
        const char* box;
        const char* logged;
    } cases[] = {
        {"the drive fills", sysFault("write", 1, "ENOSPC", temp, true), "ME912007",
         "ディスクの空き容量が不足しているため反映コピーに失敗しました。"},
        {"its file cannot be made", sysFault("create", 1, "EIO", temp), "ME912006",
         "退避先にinfo.iniファイルのコピーに失敗しました。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        restoreReceived();
        ASSERT_EQ(recoverFromDisc(c.fault), 0) << lastErr.constData();
        ASSERT_TRUE(lastErr.contains("sys-fault:")) << lastErr.constData();
        EXPECT_TRUE(lastErr.contains(QByteArray("id=") + c.box)) << lastErr.constData();
        EXPECT_TRUE(failed()) << lastErr.constData();
        EXPECT_TRUE(runLog().contains(QString::fromUtf8(c.logged))) << qPrintable(runLog());
        EXPECT_TRUE(runLog().contains("データは元の状態のままです。")) << qPrintable(runLog());
        EXPECT_EQ(cdState(), "old");
        EXPECT_EQ(leftovers(inst), QStringList());
    }
    kaldor::delivery::Generation g3;
    g3.folder = "003";
    g3.number = 3;
    g3.date = "20260401";
    g3.files = {{"/frame/C.DAT", "C new in 3"}};
    ASSERT_TRUE(kaldor::delivery::writeGeneration(inst.generationFile("003"), g3));
    ASSERT_TRUE(QFile::rename(inst.prog() + "/qem_mbox.aside", inst.prog() + "/qem_mbox"));
    ASSERT_EQ(backsetup::runAutomaticReception(inst), 0);
    EXPECT_EQ(inst.snapshot(), runsetup::applied(second.data, g3));
    EXPECT_TRUE(inst.receptionLog().contains(",003,正常終了")) << qPrintable(inst.receptionLog());
}

// Each call below the data drive failing in turn: the recovery restarts
// the reception program only when the disc's tree took the old one's
// place with its date; otherwise the old folder, whole, after the next
// start of a program that settles the journals.
TEST_F(FaultedCdRecovery, EachCallOnTheDataDriveFailing)
{
    restoreReceived();
    const QString countFile = inst.root() + "/counts.txt";
    QFile::remove(countFile);
    drive("cd", "@" + dataDrive(), QString(), countFile, "ok");
    ASSERT_TRUE(restarted()) << lastErr.constData();
    ASSERT_EQ(cdState(), "new");
    for (const QString& fault : faultCases(sysFaultCounts(countFile, "back_driver"), dataDrive())) {
        SCOPED_TRACE(fault.toStdString());
        restoreReceived();
        ASSERT_EQ(recoverFromDisc(fault), 0) << lastErr.constData();
        ASSERT_TRUE(lastErr.contains("sys-fault:")) << "the fault never struck";
        ASSERT_NE(restarted(), failed()) << lastErr.constData();
        const bool said = restarted();
        ASSERT_EQ(drive("open"), 0);
        EXPECT_EQ(cdState(), said ? "new" : "old");
        EXPECT_EQ(leftovers(inst), QStringList());
    }
}

// With the data drive away (its folder empty, or gone) the recovery names
// the drive and makes nothing there; a recovery killed as it swaps the
// folders waits in its journal while the drive is away and is settled once
// it is back.
TEST_F(FaultedCdRecovery, TheDataDriveAway)
{
    const QString away = inst.root() + "/ddrive.away";
    const struct {
        const char* seam;   // the recovery killed there first; "" for none
        const char* after;
    } cases[] = {{"", "old"}, {"swapping", "old"}, {"swapped", "new"}};
    for (const auto& c : cases) {
        for (const bool leftEmpty : {true, false}) {
            SCOPED_TRACE(QString("%1 %2").arg(c.seam, leftEmpty ? "empty folder" : "no folder").toStdString());
            restoreReceived();
            if (*c.seam) {
                ASSERT_EQ(recoverFromDisc(QString(), c.seam), -9) << lastErr.constData();
            }
            ASSERT_TRUE(QDir().rename(dataDrive(), away));
            if (leftEmpty) {
                ASSERT_TRUE(QDir().mkdir(dataDrive()));
            }
            ASSERT_EQ(recoverFromDisc(), 0) << lastErr.constData();
            EXPECT_TRUE(lastErr.contains("id=ME912203")) << lastErr.constData();
            EXPECT_TRUE(failed()) << lastErr.constData();
            EXPECT_TRUE(runLog().contains("データドライブ D: に接続できないため")) << qPrintable(runLog());
            ASSERT_EQ(drive("open"), 0);
            EXPECT_EQ(QFileInfo::exists(dataDrive()), leftEmpty);
            if (leftEmpty) {
                EXPECT_EQ(treeOf(dataDrive()), Tree());
            }
            kaldor::removeTree(dataDrive());
            ASSERT_TRUE(QDir().rename(away, dataDrive()));
            ASSERT_EQ(drive("open"), 0);
            EXPECT_EQ(cdState(), c.after);
            EXPECT_EQ(leftovers(inst), QStringList());
        }
    }
}
