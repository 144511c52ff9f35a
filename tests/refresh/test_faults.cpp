// binrefresh with the calls that change the disk failing beneath it (the
// suite's fault library): the update of a client one version behind with
// each call failed in turn, and the recovery of an update killed at a copy
// (or after its commit) with each of its calls failed in turn. After the
// next start, at which the administrator answers "いいえ", the program
// folder is the old version or the new one, byte for byte, the log says
// which, and no journal or temporary file is left.
#include "RefreshFixture.h"

#include "../common/SysFault.h"

#include <QProcess>
#include <QProcessEnvironment>

using kaldor::test::sysFault;
using kaldor::test::sysFaultErrorFor;

namespace {


class RefreshFaultTest : public RefreshTest {
protected:
    void SetUp() override
    {
        RefreshTest::SetUp();
        counts = root + "/counts.txt";
        install();
        old = snapshot(prog);
        fresh = old;
        fresh.insert("kmain", "new kmain");
        fresh.insert("lib/libqem_src1.so", "new library");
        fresh.insert("lib/new/libqem_yohn.so", "new folder, new file");
        fresh.insert("VERSION.INI", "V01.00.00-002\r\n");
    }
    void install()
    {
        kaldor::removeTree(prog);
        kaldor::removeTree(prog + "_BAK");
        QFile::remove(prog + "_BAK.jnl");
        QFile::remove(root + "/kaldor/log/Binrefresh.log");
        clientOneVersionBehind();
        // The backup of the update before this one.
        write(prog + "_BAK/kmain", "a backup of long ago");
        write(prog + "/drives.ini", ("[Drives]\nC=" + root + "\nL=" + server + "\n").toUtf8());
    }
    // One start of the updater (refresh_driver) with the fault beneath it
    // ("" for none, "@<folder>" to count only); its exit code, -9 when it
    // was killed at the seam.
    int start(const QString& fault, const QStringList& args = {}, const QByteArray& seam = QByteArray())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("KALDOR_DRIVES");
        if (seam.isEmpty())
            env.remove("KALDOR_HALT");
        else
            env.insert("KALDOR_HALT", QString::fromLatin1(seam));
        env = fault.isEmpty() ? env : kaldor::test::withSysFault(env, fault, fault.startsWith('@') ? counts : QString());
        if (fault.isEmpty())
            env.remove("LD_PRELOAD");
        QProcess p;
        p.setProcessEnvironment(env);
        p.setReadChannel(QProcess::StandardError);
        p.start(QStringLiteral(KALDOR_TEST_DIR "/refresh_driver"), QStringList{prog} + args);
        if (!p.waitForStarted(10000))
            return -1;
        stderrText.clear();
        while (p.state() != QProcess::NotRunning || p.bytesAvailable()) {
            p.waitForReadyRead(200);
            stderrText += p.readAllStandardError();
            if (!seam.isEmpty() && stderrText.contains("halt:" + seam)) {
                p.kill();
                p.waitForFinished(10000);
                return -9;
            }
        }
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QMap<QString, long> countedCalls(const QStringList& args = {}, const QByteArray& seam = QByteArray())
    {
        QFile::remove(counts);
        start("@" + below(), args, seam);
        return kaldor::test::sysFaultCounts(counts, "refresh_driver");
    }
    QString below() const { return root + "/kaldor"; }
    QString log() const { return kaldor::fromSjis(read(root + "/kaldor/log/Binrefresh.log")); }
    // The next start, with room again, the administrator answering "いいえ":
    // the program folder old or new; the log says which unless the fault
    // struck the log itself.
    void expectOldOrNew(bool updated)
    {
        const bool logStruck = stderrText.contains("Binrefresh.log");
        EXPECT_EQ(start(QString(), {"--later"}), updated ? 2 : 4) << stderrText.constData();
        EXPECT_TRUE(snapshot(prog) == (updated ? fresh : old)) << (updated ? "new" : "old") << " expected";
        EXPECT_FALSE(QFileInfo::exists(prog + "_BAK.jnl"));
        for (const QString& name : snapshot(prog + "_BAK").keys())
            EXPECT_FALSE(QFileInfo(name).fileName().startsWith('.')) << name.toStdString();
        if (!logStruck) {
            const QString l = log();
            EXPECT_TRUE(updated ? l.contains("成功しました") || l.contains("完了しました")
                                : l.contains("失敗しました") || l.contains("元に戻しました"))
                << l.toStdString();
        }
    }

    QString counts;
    QByteArray stderrText;
    QMap<QString, QByteArray> old, fresh;
};

} // namespace

TEST_F(RefreshFaultTest, EachCallFailingInTheUpdateEndsOldOrNew)
{
    // Every kind of call the update makes below the installation, failed at
    // its first, last and a spread of places (at most six of each kind);
    // the writes also from one place on, as a drive that stays full.
    const QMap<QString, long> calls = countedCalls();
    ASSERT_EQ(snapshot(prog), fresh);
    EXPECT_GT(calls.value("rename"), 3);
    int hits = 0;
    for (auto it = calls.cbegin(); it != calls.cend(); ++it) {
        for (const int n : kaldor::test::sysFaultPlaces(it.value(), 6)) {
            for (const bool onward : {false, true}) {
                if (onward && it.key() != "write")
                    continue;
                const QString f = sysFault(it.key(), n, sysFaultErrorFor(it.key()), below(), onward);
                SCOPED_TRACE(f.toStdString());
                install();
                const int result = start(f);
                ASSERT_TRUE(result == 0 || result == 1) << result << stderrText.constData();
                ASSERT_TRUE(stderrText.contains("sys-fault:")) << stderrText.constData();
                ++hits;
                expectOldOrNew(result == 0);
                if (HasFailure())
                    return;
            }
        }
    }
    EXPECT_GT(hits, 20);
}

TEST_F(RefreshFaultTest, ARecoveryWhoseCallsFailIsDoneByTheStartAfterIt)
{
    // Killed before its first or third copy (a mix of new and old files),
    // or after its commit; the next start's recovery with each of its calls
    // failing in turn (every one of these short recoveries, up to eight of
    // a kind), then a sound start.
    // "undo#2": an update whose copy of a new file failed, killed in its
    // own roll-back.
    for (const QByteArray& seam : {QByteArray("copy#1"), QByteArray("copy#3"), QByteArray("undo#2"),
                                   QByteArray("commit")}) {
        const bool committed = seam == "commit";
        install();
        const QStringList failing = seam == "undo#2" ? QStringList{"lib/new/libqem_yohn.so"} : QStringList{};
        ASSERT_EQ(start(QString(), failing, seam), -9);
        const QMap<QString, QByteArray> cutProgram = snapshot(prog);
        const QMap<QString, QByteArray> cutBackup = snapshot(prog + "_BAK");
        const QByteArray cutJournal = read(prog + "_BAK.jnl");
        auto cutAgain = [&] {
            install();
            kaldor::removeTree(prog);
            kaldor::removeTree(prog + "_BAK");
            for (auto it = cutProgram.cbegin(); it != cutProgram.cend(); ++it)
                write(prog + "/" + it.key(), it.value());
            for (auto it = cutBackup.cbegin(); it != cutBackup.cend(); ++it)
                write(prog + "_BAK/" + it.key(), it.value());
            write(prog + "_BAK.jnl", cutJournal);
        };
        cutAgain();
        const QMap<QString, long> calls = countedCalls({"--later"});
        for (auto it = calls.cbegin(); it != calls.cend(); ++it) {
            for (const int n : kaldor::test::sysFaultPlaces(it.value(), 8)) {
                const QString f = sysFault(it.key(), n, sysFaultErrorFor(it.key()), below());
                SCOPED_TRACE(std::string(seam.constData()) + ", recovery " + f.toStdString());
                cutAgain();
                start(f, {"--later"});
                ASSERT_TRUE(stderrText.contains("sys-fault:")) << stderrText.constData();
                expectOldOrNew(committed);
                if (HasFailure())
                    return;
            }
        }
    }
}
