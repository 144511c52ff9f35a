// A restore job killed with SIGKILL at its worst moments, followed by a
// new start of the restore screen or by the reception that a scheduler
// starts (itself killed while it recovers): the data folder is whole again,
// byte for byte the old tree or the new one.
#include "BackSetup.h"

#include "Codec.h"
#include "Journal.h"

#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

class KilledRestore : public ::testing::Test {
protected:
    void SetUp() override
    {
        inst.installProgram();
        backsetup::writeDoziro(inst);
        old = runsetup::writeOldState(inst);
        oldQz = inst.qzValue();
    }
    // Runs the driver; with a seam it is killed when it halts there.
    int drive(const QString& mode, const QString& seam = QString(), const char* answer = "yes")
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KALDOR_AUTO_ANSWER", answer);
        return backsetup::runDriver(inst, mode, env, seam, &lastErr);
    }
    // Generation 1 rolled back: the data, the QZ date as before it, its
    // journal, copy log and backup generation gone.
    void expectRolledBack()
    {
        EXPECT_EQ(inst.snapshot(), old);
        EXPECT_EQ(inst.qzValue(), oldQz);
        EXPECT_TRUE(backsetup::logFiles(inst, "*.rst").isEmpty());
        EXPECT_TRUE(backsetup::logFiles(inst, "b*.log").isEmpty());
        EXPECT_FALSE(QFileInfo::exists(inst.data() + "/backup/001"));
        EXPECT_FALSE(QFileInfo::exists(inst.data() + "/qemsys.loc"));
    }
    MboxInstall inst;
    QMap<QString, QByteArray> old;
    QString oldQz;
    QByteArray lastErr;
};

} // namespace

TEST_F(KilledRestore, RollBackCutOffIsCompletedByTheNextStart)
{
    // Cut in the roll-back, then (where given) cut again in the recovery
    // of the next start, then started once more.
    const struct {
        const char* seam;
        const char* recoverySeam;
    } cases[] = {{"reversing", ""}, {"reversed", ""}, {"reversing", "reversing#2"}, {"reversed", "reversed"}};
    for (const auto& c : cases) {
        const char* seam = c.seam;
        SCOPED_TRACE(std::string(c.seam) + " / " + c.recoverySeam);
        QDir(inst.data()).removeRecursively();
        QDir(inst.root() + "/kaldor/log").removeRecursively();
        QDir().mkpath(inst.root() + "/kaldor/log");
        backsetup::writeDoziro(inst);
        runsetup::writeOldState(inst);
        ASSERT_TRUE(kaldor::delivery::writeGeneration(inst.generationFile("001"), runsetup::generation1()));
        ASSERT_EQ(backsetup::runAutomaticReception(inst), 0);
        const QMap<QString, QByteArray> received = inst.snapshot();
        ASSERT_NE(received, old);

        ASSERT_EQ(drive("rollback", seam), -9) << lastErr.constData();
        EXPECT_EQ(backsetup::logFiles(inst, "*.rst").size(), 1);
        if (*c.recoverySeam) {
            ASSERT_EQ(drive("open", c.recoverySeam), -9) << lastErr.constData();
            EXPECT_EQ(backsetup::logFiles(inst, "*.rst").size(), 1);
        }
        ASSERT_EQ(drive("open"), 0) << lastErr.constData();
        expectRolledBack();
    }
}

TEST_F(KilledRestore, ARollBackCutOffByTheVersionBeforeIsCompleted)
{
    // The version before committed its roll-back journal at once and
    // reversed at the finish by copies, the info file first; it was cut
    // off after that copy. An update of the programs completes it.
    ASSERT_TRUE(kaldor::delivery::writeGeneration(inst.generationFile("001"), runsetup::generation1()));
    ASSERT_EQ(backsetup::runAutomaticReception(inst), 0);
    const QStringList copyLogs = backsetup::logFiles(inst, "b*.log");
    ASSERT_EQ(copyLogs.size(), 1);
    const QString data = inst.data() + "/";
    const QString copyLog = inst.root() + "/kaldor/log/" + copyLogs.first();
    const QString generation = data + "backup/001/";
    const QString stamp = "2026/03/01 10:00:00";
    const QList<kaldor::Journal::Step> steps = {
        {1, "note", {"reverse", "1", data, copyLog, generation, "info.ini", stamp}, false},
        {2, "note", {"qzdate", "DatasetSA04", data}, false},
        {3, "note", {"clean", "1", copyLog, generation}, false}};
    ASSERT_TRUE(kaldor::Journal::write(inst.root() + "/kaldor/log/qem_back20260301100000.rst", "roll-back",
                                       {{"data", data}}, steps, true));
    inst.write(data + "info.ini", inst.read(generation + "info.ini"));

    ASSERT_EQ(drive("open"), 0) << lastErr.constData();
    expectRolledBack();
    EXPECT_TRUE(kaldor::fromSjis(inst.read(inst.root() + "/kaldor/log/qem_back.log")).contains("中断されたデータ戻しを完了しました。"));
}

TEST_F(KilledRestore, DataRecoveryCutOffLeavesOneWholeTree)
{
    const QString source = inst.root() + "/edrive";
    inst.write(inst.prog() + "/drives.ini", ("[Drives]\nC=" + inst.root() + "\nD=" + inst.root() + "/ddrive\nE=" + source
                                             + "\n[Shares]\nqzbox/share=" + inst.share() + "\n")
                                                .toUtf8());
    inst.write(source + "/QEMDATA/info.ini", "[Information]\r\nNumber=7\r\nSedaiMax=9\r\nDate=20260701\r\n");
    inst.write(source + "/QEMDATA/FL/NEW.DAT", "recovered");
    for (const char* seam : {"copying", "swapping"}) {
        SCOPED_TRACE(seam);
        runsetup::writeOldState(inst);
        ASSERT_EQ(drive("recover", seam), -9) << lastErr.constData();
        ASSERT_EQ(drive("open"), 0) << lastErr.constData();
        // Cut before the new tree took the old one's place: the old one.
        EXPECT_EQ(inst.snapshot(), old);
        EXPECT_FALSE(QFileInfo::exists(inst.data() + ".new"));
        EXPECT_FALSE(QFileInfo::exists(inst.data() + ".old"));
        EXPECT_TRUE(backsetup::logFiles(inst, "*.rst").isEmpty());
    }
    // And the same job without a cut goes through.
    ASSERT_EQ(drive("recover"), 0) << lastErr.constData();
    EXPECT_TRUE(lastErr.contains("処理が完了しました")) << lastErr.constData();
    EXPECT_EQ(inst.read(inst.data() + "/FL/NEW.DAT"), "recovered");
    EXPECT_FALSE(QFileInfo::exists(inst.data() + "/KEEP.DAT"));
}

TEST_F(KilledRestore, ACutSwapIsSettledByTheSchedulersReceptionEvenWhenThatIsCutToo)
{
    const QString source = inst.root() + "/edrive";
    inst.write(inst.prog() + "/drives.ini", ("[Drives]\nC=" + inst.root() + "\nD=" + inst.root() + "/ddrive\nE=" + source
                                             + "\n[Shares]\nqzbox/share=" + inst.share() + "\n")
                                                .toUtf8());
    const QByteArray sourceInfo = "[Information]\r\nNumber=7\r\nSedaiMax=9\r\nDate=20260701\r\n";
    inst.write(source + "/QEMDATA/info.ini", sourceInfo);
    inst.write(source + "/QEMDATA/FL/NEW.DAT", "recovered");
    // "はい" replaces the data with the source's, "いいえ" copies the source
    // over it and keeps the rest.
    QMap<QString, QByteArray> replaced = {{"info.ini", sourceInfo}, {"FL/NEW.DAT", "recovered"}};
    QMap<QString, QByteArray> merged = old;
    merged.insert("info.ini", sourceInfo);
    merged.insert("FL/NEW.DAT", "recovered");
    for (const char* answer : {"yes", "no"}) {
        for (const char* seam : {"copying", "swapping", "swapped"}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(answer, seam).toStdString());
            QDir(inst.data()).removeRecursively();
            QDir(inst.root() + "/kaldor/log").removeRecursively();
            QDir().mkpath(inst.root() + "/kaldor/log");
            backsetup::writeDoziro(inst);
            runsetup::writeOldState(inst);
            ASSERT_EQ(drive("recover", seam, answer), -9) << lastErr.constData();

            // The scheduler's reception comes first; its first start is
            // killed after it undid (or finished) one step.
            const bool committed = QString(seam) == "swapped";
            backsetup::runAutomaticReception(inst, committed ? "finish#1" : "undid#1");
            ASSERT_EQ(backsetup::runAutomaticReception(inst), 0);
            const QMap<QString, QByteArray> expected = !committed ? old : QString(answer) == "yes" ? replaced : merged;
            EXPECT_EQ(inst.snapshot(), expected);
            EXPECT_FALSE(QFileInfo::exists(inst.data() + ".new"));
            EXPECT_FALSE(QFileInfo::exists(inst.data() + ".old"));
            EXPECT_FALSE(QFileInfo::exists(inst.data() + "/qemsys.loc"));
            EXPECT_TRUE(backsetup::logFiles(inst, "*.rst").isEmpty());
            EXPECT_EQ(inst.qzValue(), committed ? "\\\\qzbox\\share,D,X,20260701" : oldQz);
            EXPECT_TRUE(inst.receptionLog().contains(committed ? "中断されたデータの入れ替えを完了しました。"
                                                               : "中断されたデータの入れ替えを取り消し、元のデータに戻しました。"));
            // Nothing is left for the restore program.
            ASSERT_EQ(drive("open"), 0) << lastErr.constData();
            EXPECT_EQ(inst.snapshot(), expected);
        }
    }
}

TEST_F(KilledRestore, ARollBackFindsAReceptionCutOffAndUndoesOnlyThat)
{
    // Generation 1 went through; generation 2, a month later, was cut while
    // it was unpacked.
    ASSERT_TRUE(kaldor::delivery::writeGeneration(inst.generationFile("001"), runsetup::generation1()));
    qputenv("KALDOR_NOW", "20260201090000");
    ASSERT_EQ(backsetup::runAutomaticReception(inst), 0);
    const QMap<QString, QByteArray> received = inst.snapshot();
    ASSERT_TRUE(kaldor::delivery::writeGeneration(inst.generationFile("002"), runsetup::generation2()));
    qputenv("KALDOR_NOW", "20260301090000");
    const int cut = backsetup::runAutomaticReception(inst, "extracting");
    qunsetenv("KALDOR_NOW");
    ASSERT_EQ(cut, -9);
    ASSERT_EQ(backsetup::logFiles(inst, "b*.jnl").size(), 1);

    // The roll-back undoes the cut generation and tells so; generation 1 stays.
    ASSERT_EQ(drive("rollback"), 0) << lastErr.constData();
    EXPECT_TRUE(lastErr.contains("ME914009")) << lastErr.constData();
    EXPECT_EQ(inst.snapshot(), received);
    EXPECT_TRUE(backsetup::logFiles(inst, "*.jnl").isEmpty());
    EXPECT_TRUE(QFileInfo::exists(inst.data() + "/backup/001"));
    EXPECT_TRUE(kaldor::fromSjis(inst.read(inst.root() + "/kaldor/log/qem_back.log")).contains("中断された受信を元に戻しました。"));

    // A second roll-back undoes generation 1.
    ASSERT_EQ(drive("rollback"), 0) << lastErr.constData();
    EXPECT_EQ(inst.snapshot(), old);
}

TEST_F(KilledRestore, TwoGenerationsOfOneSecondKeepTheirOwnCopyLogs)
{
    // One reception applies generation 1 and, in the same second, fails
    // at generation 2 after its copy log was written (its send list names a
    // file that data.zip does not hold). Generation 1's copy log is still
    // there, and the roll-back undoes generation 1 by it.
    kaldor::delivery::Generation second = runsetup::generation2();
    second.extraRecords << kaldor::delivery::sendListRecord("/frame/C.DAT", 5);
    ASSERT_TRUE(kaldor::delivery::writeGeneration(inst.generationFile("001"), runsetup::generation1()));
    ASSERT_TRUE(kaldor::delivery::writeGeneration(inst.generationFile("002"), second));
    qputenv("KALDOR_NOW", "20260301090000");
    const int received = backsetup::runAutomaticReception(inst);
    qunsetenv("KALDOR_NOW");
    ASSERT_EQ(received, 0);
    const QString log = kaldor::fromSjis(inst.read(inst.root() + "/kaldor/log/QZ-AUTO.log"));
    ASSERT_TRUE(log.contains(",001,正常終了")) << log.toStdString();
    ASSERT_FALSE(log.contains(",002,正常終了")) << log.toStdString();
    EXPECT_EQ(inst.snapshot(), runsetup::applied(old, runsetup::generation1()));
    const QStringList copyLogs = backsetup::logFiles(inst, "b*.log");
    EXPECT_EQ(copyLogs.size(), 1);
    if (!copyLogs.isEmpty()) {
        EXPECT_TRUE(inst.read(inst.root() + "/kaldor/log/" + copyLogs.last()).contains("\r\n001,20260101\r\n"));
    }

    ASSERT_EQ(drive("rollback"), 0) << lastErr.constData();
    EXPECT_TRUE(lastErr.contains("message:処理が完了しました。")) << lastErr.constData();
    expectRolledBack();
}

TEST_F(KilledRestore, ARollBackWhileAnotherProgramOrACutSetUpHoldsTheDataSaysSoAndChangesNothing)
{
    ASSERT_TRUE(kaldor::delivery::writeGeneration(inst.generationFile("001"), runsetup::generation1()));
    ASSERT_EQ(backsetup::runAutomaticReception(inst), 0);
    const QMap<QString, QByteArray> received = inst.snapshot();
    // A reception holds the data folder's lock meanwhile.
    const int fd = ::open(QFile::encodeName(inst.data() + ".lck").constData(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    drive("rollback");
    ::close(fd);
    EXPECT_TRUE(lastErr.contains("ME914011")) << lastErr.constData();
    EXPECT_FALSE(lastErr.contains("ME914001")) << lastErr.constData();
    EXPECT_EQ(inst.snapshot(), received);

    // A data set-up of the settings program cut short on the folder holds
    // it as well, until the settings program puts it right.
    const QString marker = inst.data() + "/qemsys.loc";
    const QString journal = inst.root() + "/kaldor/log/qemsetup-run.jnl";
    ASSERT_TRUE(inst.markSetupCutShort());
    const QMap<QString, QByteArray> marked = inst.snapshot();
    drive("rollback");
    EXPECT_TRUE(lastErr.contains("ME914011")) << lastErr.constData();
    EXPECT_EQ(inst.snapshot(), marked);
    EXPECT_TRUE(QFile::exists(marker));
    QFile::remove(journal);
    QFile::remove(marker);

    // Once it is free, the roll-back goes through.
    ASSERT_EQ(drive("rollback"), 0) << lastErr.constData();
    EXPECT_EQ(inst.snapshot(), old);
}

TEST_F(KilledRestore, StartWithoutDoziroIniStopsTheProgram)
{
    // Only the folder it was started in counts.
    ASSERT_TRUE(QFile::copy(QStringLiteral(KALDOR_PROGRAM_DIR) + "/qem_back", inst.prog() + "/qem_back"));
    QFile::setPermissions(inst.prog() + "/qem_back", QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner);
    ASSERT_TRUE(QFile::remove(inst.prog() + "/DOZIRO.INI"));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("KALDOR_AUTO_ANSWER", "ok");
    env.remove("KALDOR_DRIVES");
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(inst.prog());
    p.start(inst.prog() + "/qem_back", {"any", "arguments"});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(p.readAllStandardError().contains("File DOZIRO.INI not found. Aborting."));
    EXPECT_EQ(inst.snapshot(), old);
}
