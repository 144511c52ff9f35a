// qem_mbox as a process: the automatic reception from start to exit code,
// a start without DOZIRO.INI, a full disk while the data is unpacked, and
// kill -9 at each step of a generation and at the steps of the recovery
// that follows, followed by new starts.
#include "MboxInstall.h"
#include "MboxProcess.h"
#include "RunSetup.h"

#include "Journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using runsetup::applied;

namespace {

class MboxProcess : public ::testing::Test {
protected:
    void SetUp() override
    {
        inst.installProgram();
        old = runsetup::writeOldState(inst);
        ASSERT_TRUE(kaldor::delivery::writeGeneration(inst.generationFile("001"), runsetup::generation1()));
    }
    QStringList logFiles(const QString& pattern) const
    {
        return QDir(inst.root() + "/kaldor/log").entryList({pattern}, QDir::Files);
    }
    MboxInstall inst;
    QMap<QString, QByteArray> old;
};

} // namespace

TEST_F(MboxProcess, AutomaticReceptionAppliesTwoGenerationsAndEnds)
{
    ASSERT_TRUE(kaldor::delivery::writeGeneration(inst.generationFile("002"), runsetup::generation2()));
    Mbox m(inst);
    EXPECT_EQ(m.run({"0"}), 0) << m.err.constData();
    EXPECT_EQ(inst.snapshot(), applied(applied(old, runsetup::generation1()), runsetup::generation2()));
    EXPECT_TRUE(inst.receptionLog().contains(",002,正常終了\r\n"));
    EXPECT_EQ(inst.qzValue(), "\\\\qzbox\\share,D,X,20260301");
    EXPECT_EQ(logFiles("b*.log").size(), 1);
    EXPECT_FALSE(m.err.contains("s3cret-pw"));

    // Nothing newer on the next start.
    Mbox again(inst);
    EXPECT_EQ(again.run({"0"}), 0);
    EXPECT_TRUE(inst.receptionLog().endsWith(",ZW001,データは最新です。\r\n"));
}

TEST_F(MboxProcess, MissingStartFilesStopTheProgram)
{
    // Only the folder it was started in counts: no second place is tried.
    const struct {
        const char* file;
        const char* text;
    } cases[] = {{"DOZIRO.INI", "File DOZIRO.INI not found. Aborting."},
                 {"translations/pelkora_05.qm", "File translations/pelkora_05.qm not found. Aborting."},
                 {"VERSION.INI", "File VERSION.INI not found. Aborting."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = inst.prog() + "/" + c.file;
        const QByteArray saved = inst.read(path);
        QFile::remove(path);
        Mbox m(inst);
        EXPECT_EQ(m.run({"0"}), 1);
        EXPECT_TRUE(m.err.contains(c.text)) << m.err.constData();
        EXPECT_EQ(inst.snapshot(), old);
        inst.write(path, saved);
    }
}

TEST_F(MboxProcess, FullDiskWhileUnpackingRollsBack)
{
    // A delivered file far larger than the file-size limit, but small packed.
    kaldor::delivery::Generation g = runsetup::generation1();
    g.files.append({"/BIG.DAT", QByteArray(4 << 20, '\0')});
    ASSERT_TRUE(kaldor::delivery::writeGeneration(inst.generationFile("001"), g));
    ASSERT_LT(QFileInfo(inst.generationFile("001")).size(), 256 * 1024);
    Mbox m(inst);
    m.start({"0"}, QString(), 1 << 20);
    EXPECT_EQ(m.finish(), 0) << m.err.constData();
    EXPECT_EQ(inst.snapshot(), old);
    EXPECT_TRUE(inst.receptionLog().contains(",001,配信データの解凍に失敗しました。BIG.DAT：書き込めません\r\n"))
        << qPrintable(inst.receptionLog());
    EXPECT_FALSE(QFile::exists(inst.data() + "/qemsys.loc"));
}

TEST_F(MboxProcess, ARollBackOfAFailedGenerationCutShortIsCompletedByTheNextStart)
{
    // The disk fills while the generation is unpacked; the run's own
    // roll-back is killed after it undid a step (before marking it) or
    // before a step; the next start (the box barred) completes it.
    kaldor::delivery::Generation g = runsetup::generation1();
    g.files.append({"/BIG.DAT", QByteArray(4 << 20, '\0')});
    const QByteArray doziro = inst.read(inst.prog() + "/DOZIRO.INI");
    for (const char* seam : {"undid#2", "undo#3", "undid#4"}) {
        SCOPED_TRACE(seam);
        QDir(inst.data()).removeRecursively();
        QDir(inst.root() + "/kaldor/log").removeRecursively();
        QDir().mkpath(inst.root() + "/kaldor/log");
        inst.write(inst.prog() + "/DOZIRO.INI", doziro);
        runsetup::writeOldState(inst);
        ASSERT_TRUE(kaldor::delivery::writeGeneration(inst.generationFile("001"), g));
        inst.setBoxStatus(0);
        Mbox killed(inst);
        killed.start({"0"}, QString::fromLatin1(seam), 1 << 20);
        ASSERT_TRUE(killed.killAtSeam(QString::fromLatin1(seam))) << killed.err.constData();

        inst.setBoxStatus(1);
        Mbox recover(inst);
        EXPECT_EQ(recover.run({"0"}), 0) << recover.err.constData();
        EXPECT_EQ(inst.snapshot(), old);
        EXPECT_FALSE(QFile::exists(inst.data() + "/qemsys.loc"));
        EXPECT_TRUE(logFiles("*.jnl").isEmpty());
        EXPECT_EQ(inst.read(inst.prog() + "/DOZIRO.INI"), doziro);
        EXPECT_TRUE(inst.receptionLog().contains(",001,中断された受信を元に戻しました。\r\n")) << inst.receptionLog().toStdString();
    }
}

TEST_F(MboxProcess, KilledAtEachStepTheDataIsOldOrNew)
{
    const QMap<QString, QByteArray> fresh = applied(old, runsetup::generation1());
    const struct {
        const char* seam;
        bool committed;
    } seams[] = {{"old", false},        {"moving", false}, {"moved-one", false}, {"moved", false},
                 {"extracting", false}, {"info", false},   {"qz", false},        {"commit", true}};
    const QByteArray doziro = inst.read(inst.prog() + "/DOZIRO.INI");
    for (const auto& s : seams) {
        SCOPED_TRACE(s.seam);
        // Back to the old state, with the old backup folder in place.
        QDir(inst.data()).removeRecursively();
        QDir(inst.root() + "/kaldor/log").removeRecursively();
        QDir().mkpath(inst.root() + "/kaldor/log");
        inst.write(inst.prog() + "/DOZIRO.INI", doziro);
        runsetup::writeOldState(inst);
        inst.write(inst.data() + "/backup/003/FL/A.DAT", "backup of generation 3");
        inst.setBoxStatus(0);

        Mbox killed(inst);
        killed.start({"0"}, QString::fromLatin1(s.seam));
        ASSERT_TRUE(killed.killAtSeam(QString::fromLatin1(s.seam))) << killed.err.constData();

        // A new start while the box is barred only recovers; the first one
        // is killed in the middle of its recovery, the second completes it.
        inst.setBoxStatus(1);
        Mbox cut(inst);
        EXPECT_TRUE(cut.runKilledAt({"0"}, s.committed ? "finish#2" : "undid#2")) << cut.err.constData();
        Mbox recover(inst);
        EXPECT_EQ(recover.run({"0"}), 0) << recover.err.constData();
        EXPECT_EQ(inst.snapshot(), s.committed ? fresh : old);
        EXPECT_FALSE(QFile::exists(inst.data() + "/qemsys.loc"));
        EXPECT_TRUE(logFiles("*.jnl").isEmpty());
        EXPECT_TRUE(inst.receptionLog().contains(s.committed ? "中断された受信の後始末をしました。"
                                                             : "中断された受信を元に戻しました。"));
        EXPECT_EQ(inst.qzValue(), s.committed ? "\\\\qzbox\\share,D,X,20260201" : "\\\\qzbox\\share,D,X,20260101");
        if (!s.committed) {
            EXPECT_EQ(inst.read(inst.data() + "/backup/003/FL/A.DAT"), "backup of generation 3");
            EXPECT_FALSE(QFileInfo::exists(inst.data() + "/backup/001"));
            EXPECT_TRUE(logFiles("b*.log").isEmpty());
        } else {
            EXPECT_FALSE(QFileInfo::exists(inst.data() + "/backup/003"));
            EXPECT_FALSE(QFileInfo::exists(inst.data() + "/backup/003_old"));
        }

        // Then the next start with the box usable applies the generation.
        inst.setBoxStatus(0);
        Mbox next(inst);
        EXPECT_EQ(next.run({"0"}), 0);
        EXPECT_EQ(inst.snapshot(), fresh);
    }
}

TEST_F(MboxProcess, ANewStartNeverRollsBackALiveRun)
{
    Mbox live(inst);
    live.start({"0"}, "moved-one");
    const QByteArray marker = "halt:moved-one\n";
    while (!live.err.contains(marker)) {
        ASSERT_TRUE(live.p.waitForReadyRead(30000));
        live.err += live.p.readAllStandardError();
    }
    const QMap<QString, QByteArray> during = inst.snapshot();
    ASSERT_NE(during, old);

    Mbox second(inst);
    EXPECT_EQ(second.run({"0"}), 0);
    EXPECT_EQ(inst.snapshot(), during);   // nothing of the live run was undone
    EXPECT_TRUE(inst.receptionLog().contains("他のプログラムがデータを更新中のため、受信できませんでした。"));
    EXPECT_EQ(logFiles("*.jnl").size(), 1);

    live.p.kill();
    live.p.waitForFinished(10000);
    inst.setBoxStatus(1);
    Mbox recover(inst);
    EXPECT_EQ(recover.run({"0"}), 0);
    EXPECT_EQ(inst.snapshot(), old);
}

namespace {

// The delivery of the fault: it replaces FL/F1.DAT and sub/CAT.DAT and adds
// one file.
kaldor::delivery::Generation replacingTwoFiles()
{
    kaldor::delivery::Generation g;
    g.folder = "001";
    g.number = 1;
    g.date = "20260201";
    g.files = {{"/frame/F1.DAT", "F1 generation 1"}, {"/sub/CAT.DAT", "CAT generation 1"}, {"/ADDED.DAT", "added in 1"}};
    return g;
}

} // namespace

TEST_F(MboxProcess, ARollBackCutAtEachOfItsStepsNeverDeletesAnOriginal)
{
    inst.write(inst.data() + "/FL/F1.DAT", "F1 generation 0");
    inst.write(inst.data() + "/sub/CAT.DAT", "CAT generation 0");
    const QMap<QString, QByteArray> before = inst.snapshot();
    ASSERT_TRUE(kaldor::delivery::writeGeneration(inst.generationFile("001"), replacingTwoFiles()));
    const QByteArray doziro = inst.read(inst.prog() + "/DOZIRO.INI");
    // Each start after the cut is killed again inside its roll-back: after
    // one more step is undone (and before it is marked so), or before the
    // next one begins, until a start completes it.
    for (const char* recoverySeam : {"undid#2", "undo#2"}) {
        SCOPED_TRACE(recoverySeam);
        inst.setBoxStatus(0);
        Mbox killed(inst);
        killed.start({"0"}, "extracting");
        ASSERT_TRUE(killed.killAtSeam("extracting")) << killed.err.constData();
        ASSERT_NE(inst.snapshot(), before);

        inst.setBoxStatus(1);   // the box barred: the starts only recover
        int cuts = 0;
        for (;; ++cuts) {
            ASSERT_LT(cuts, 40);
            Mbox recovering(inst);
            if (!recovering.runKilledAt({"0"}, recoverySeam))
                break;
        }
        EXPECT_GT(cuts, 5);
        EXPECT_EQ(inst.snapshot(), before);
        EXPECT_EQ(inst.read(inst.data() + "/FL/F1.DAT"), "F1 generation 0");
        EXPECT_EQ(inst.read(inst.data() + "/sub/CAT.DAT"), "CAT generation 0");
        EXPECT_TRUE(logFiles("*.jnl").isEmpty());
        EXPECT_FALSE(QFileInfo::exists(inst.data() + "/backup/001"));
        EXPECT_EQ(inst.read(inst.prog() + "/DOZIRO.INI"), doziro);
        EXPECT_TRUE(inst.receptionLog().contains(",001,中断された受信を元に戻しました。\r\n"));
    }
}

TEST_F(MboxProcess, ARecoveryThatAppliesTheGenerationAgainWritesItsDate)
{
    // Cut after the QZ entry got the new date: the recovery puts the old one
    // back, and the same start applies the generation again.
    Mbox killed(inst);
    killed.start({"0"}, "qz");
    ASSERT_TRUE(killed.killAtSeam("qz")) << killed.err.constData();
    EXPECT_EQ(inst.qzValue(), "\\\\qzbox\\share,D,X,20260201");
    Mbox again(inst);
    EXPECT_EQ(again.run({"0"}), 0) << again.err.constData();
    EXPECT_EQ(inst.snapshot(), applied(old, runsetup::generation1()));
    EXPECT_EQ(inst.qzValue(), "\\\\qzbox\\share,D,X,20260201");
    EXPECT_TRUE(inst.receptionLog().contains(",001,中断された受信を元に戻しました。\r\n"));
    EXPECT_TRUE(inst.receptionLog().contains(",001,正常終了\r\n"));
}

TEST_F(MboxProcess, ADataSetUpCutShortKeepsTheReceptionOffTheFolder)
{
    // The settings program was killed during a CD set-up on this data
    // folder: its marker stands and old data may still be set aside. The
    // scheduler's reception leaves the folder alone, marker included,
    // until the settings program has put it right.
    const QString marker = inst.data() + "/qemsys.loc";
    const QString journal = inst.root() + "/kaldor/log/qemsetup-run.jnl";
    ASSERT_TRUE(inst.markSetupCutShort());
    const QMap<QString, QByteArray> before = inst.snapshot();
    Mbox cut(inst);
    EXPECT_EQ(cut.run({"0"}), 0) << cut.err.constData();
    EXPECT_EQ(inst.snapshot(), before);
    EXPECT_TRUE(QFile::exists(marker));
    EXPECT_TRUE(inst.receptionLog().contains("データのセットアップが中断されたままのため、受信できませんでした。"))
        << inst.receptionLog().toStdString();

    // Settled (the settings program removed its journal and marker), the
    // next reception applies the generation.
    QFile::remove(journal);
    QFile::remove(marker);
    Mbox next(inst);
    EXPECT_EQ(next.run({"0"}), 0) << next.err.constData();
    EXPECT_EQ(inst.snapshot(), applied(old, runsetup::generation1()));
}
