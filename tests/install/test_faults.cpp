// The overwrite installation as an administrator runs it from the sample
// medium (its program and every help text, install.ini FREESPACE=1) over an
// installation of the medium before: on a small drive that fills up, with
// each call that changes the disk failed in turn beneath the installer, and
// with a recovery of a run cut short whose calls fail in turn. After the
// next start every file on C: is the old one or the new one, byte for byte,
// the box or the log says which, and no journal, backup or temporary file
// is left.
#include "WizardFixture.h"

#include "../common/SysFault.h"
#include "../qemsetup/SmallDisk.h"

#include "CopySetupFile.h"
#include "CopySystemFile.h"

#include <QDirIterator>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryFile>

#include <unistd.h>

using kaldor::test::SysFaultInProcess;
using kaldor::test::sysFault;
using kaldor::test::sysFaultErrorFor;

namespace {

using Tree = QMap<QString, QByteArray>;


// What this process writes on stderr while it lives (the fault library
// names there each call it fails, with its path).
class StderrCapture {
public:
    StderrCapture()
    {
        m_file.open();
        std::fflush(stderr);
        m_saved = ::dup(2);
        ::dup2(m_file.handle(), 2);
    }
    ~StderrCapture() { stop(); }
    QByteArray stop()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, 2);
            ::close(m_saved);
            m_saved = -1;
            m_file.seek(0);
            m_text = m_file.readAll();
        }
        return m_text;
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
    QByteArray m_text;
};

class OverwriteFaultTest : public WizardFixture {
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        ASSERT_TRUE(fault.loaded()) << "the test runs with the fault library preloaded";
        // The sample medium of the build, with its help texts.
        const QString built = root + "/build/dovo";
        QDir().mkpath(built);
        write(built + "/qeminstall", "installer");
        ASSERT_TRUE(QFile::copy(QStringLiteral(KALDOR_PROGRAM_DIR "/kmain"), built + "/kmain"));
        ASSERT_TRUE(QFile::link(QStringLiteral(KALDOR_BINARY_DIR "/root/kaldor/help"), root + "/build/help"));
        QProcess script;
        script.start("bash", {QStringLiteral(KALDOR_SOURCE_DIR "/install/sample-medium.sh"), built, medium});
        ASSERT_TRUE(script.waitForFinished(30000));
        ASSERT_EQ(script.exitCode(), 0) << script.readAllStandardError().toStdString();
        QByteArray ini = read(medium + "/install.ini");
        ini.replace("FREESPACE=1000000", "FREESPACE=1");
        write(medium + "/install.ini", ini);
        CInstInf::destroy();
    }
    void TearDown() override
    {
        fault.clear();
        wizard.reset();
        disk.release();
        WizardFixture::TearDown();
    }

    // Every file on C: but the installer's log; folders as "<folder>".
    Tree tree() const
    {
        Tree out;
        QDirIterator it(c, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString rel = it.next().mid(c.size() + 1);
            if (rel == "kaldor/temp/QEM_Install_log.txt" || rel == ".filler")
                continue;
            out.insert(rel, it.fileInfo().isDir() ? QByteArray("<folder>") : read(c + "/" + rel));
        }
        return out;
    }
    void restore(const Tree& t)
    {
        for (const QString& name : QDir(c).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))
            kaldor::removeTree(c + "/" + name);
        for (auto it = t.cbegin(); it != t.cend(); ++it) {
            if (it.value() == "<folder>")
                QDir().mkpath(c + "/" + it.key());
            else
                write(c + "/" + it.key(), it.value());
        }
    }
    static std::string differences(const Tree& now, const Tree& old, const Tree& fresh)
    {
        QStringList out;
        for (auto it = now.cbegin(); it != now.cend(); ++it)
            if (old.value(it.key()) != it.value() && fresh.value(it.key()) != it.value())
                out << it.key() + " (" + QString::number(it.value().size()) + " bytes)";
        for (const QString& k : old.keys())
            if (!now.contains(k))
                out << k + " missing";
        return out.join(", ").toStdString();
    }
    QString log() const { return QString::fromLatin1(read(c + "/kaldor/temp/QEM_Install_log.txt")); }

    // The wizard as the administrator goes through it: a first
    // installation (kp58 alone, stand-alone) up to the shortcuts page.
    void installFirst()
    {
        G91310Impl* w = start();
        click(w->BT011);
        ASSERT_TRUE(reaches(6));
        click(w->BT071);
        ASSERT_TRUE(reaches(7));
        click(w->BT081);
        ASSERT_TRUE(reaches(10));
        wizard.reset();
        CInstInf::destroy();
    }
    // Again on the installed system: past the page that says so, the copy
    // runs; true when it went through (the shortcuts page came), false
    // when the wizard ended with its error box.
    bool overwrite()
    {
        boxes.clear();
        G91310Impl* w = start();
        click(w->BT011);
        EXPECT_TRUE(reaches(4));
        click(w->BT051);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isVisible() || w->currentPage() == 10; }, 20000));
        const bool done = w->isVisible();
        wizard.reset();
        CInstInf::destroy();
        return done;
    }
    // The medium of a newer version: the program and every help text changed.
    void newerMedium()
    {
        QDirIterator it(medium + "/qemsys", QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            if (f.endsWith(".txt") || f.endsWith("/kmain"))
                write(f, read(f) + " (version 2)");
        }
    }
    // The installation before and after an overwrite that went through.
    void prepare()
    {
        installFirst();
        before = tree();
        newerMedium();
        ASSERT_TRUE(overwrite()) << qPrintable(boxes.join(" | "));
        after = tree();
        ASSERT_NE(before, after);
        restore(before);
    }
    // The next start of the installer puts a run cut short right, as its
    // start does; then the tree must be the old or the new one.
    // told: the error box was shown; logged: the fault did not strike the
    // installer's log itself (which lies on the failing drive).
    void expectOldOrNew(bool done, bool told = true, bool logged = true)
    {
        fault.clear();
        EXPECT_TRUE(CCopySystemFile::settleCutShort("C:")) << qPrintable(log());
        const Tree now = tree();
        EXPECT_TRUE(now == (done ? after : before)) << (done ? "new" : "old") << " expected: "
                                                     << differences(now, before, after);
        if (!done) {
            if (told) {
                EXPECT_EQ(boxes.size(), 1) << qPrintable(boxes.join(" | "));
            }
            // The log says that the previous installation is there.
            if (logged) {
                EXPECT_TRUE(log().contains("rollBack,undone") || log().contains("rollBack,unchanged")
                            || log().contains("settle,undone"))
                    << qPrintable(log());
            }
        }
        EXPECT_FALSE(QFileInfo::exists(c + "/kbk_install.jnl"));
        EXPECT_FALSE(QFileInfo::exists(c + "/kbk_install"));
    }

    SysFaultInProcess fault;
    SmallDisk disk;
    Tree before, after;
};

} // namespace

TEST_F(OverwriteFaultTest, OnASmallDriveThatFillsUpEveryFileStaysWhole)
{
    // A C: of 4 MB; the overwrite with 240 kB and 680 kB free, and with
    // room for all but one small file (the most free space with which it
    // still fails, found between the two).
    const QString why = disk.mountTmpfs(c, 4 << 20);
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    prepare();
    auto runWith = [&](qint64 free) {
        restore(before);
        EXPECT_TRUE(SmallDisk::fillUpTo(c, free));
        const bool done = overwrite();
        QFile::remove(c + "/.filler");
        return done;
    };
    for (const qint64 free : {240 * 1024, 680 * 1024}) {
        SCOPED_TRACE(free);
        const bool done = runWith(free);
        EXPECT_FALSE(done);
        expectOldOrNew(done);
    }
    qint64 failing = 240 * 1024, passing = 4 << 20;
    ASSERT_TRUE(runWith(passing));
    while (passing - failing > 4096) {
        const qint64 mid = (failing + passing) / 2 / 4096 * 4096;
        (runWith(mid) ? passing : failing) = mid;
        expectOldOrNew(tree() == after);
        if (HasFailure())
            return;
    }
    SCOPED_TRACE(std::to_string(failing) + " bytes free, all but one small file");
    EXPECT_FALSE(runWith(failing));
    expectOldOrNew(false);
}

TEST_F(OverwriteFaultTest, EachCallFailingBeneathTheInstallerEndsOldOrNew)
{
    // Each kind of call the overwrite makes on C:, failed at its first, its
    // last and a spread of places between (at most four of each kind), and
    // the writes failing from one place on as a drive that stays full.
    prepare();
    ASSERT_TRUE(fault.set("@" + c));
    ASSERT_TRUE(overwrite());
    QMap<QString, long> counts;
    for (const QString& call : kaldor::test::sysFaultCalls())
        counts[call] = fault.count(call);
    fault.clear();
    restore(before);
    EXPECT_GT(counts["write"], 100);
    EXPECT_GT(counts["rename"], 100);
    int hits = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        for (const int n : kaldor::test::sysFaultPlaces(it.value(), 4)) {
            for (const bool onward : {false, true}) {
                if (onward && it.key() != "write")
                    continue;
                const QString f = sysFault(it.key(), n, sysFaultErrorFor(it.key()), c, onward);
                SCOPED_TRACE(f.toStdString());
                restore(before);
                ASSERT_TRUE(fault.set(f));
                StderrCapture struck;
                const bool done = overwrite();
                ASSERT_TRUE(fault.hit());
                ++hits;
                expectOldOrNew(done, true, !struck.stop().contains("QEM_Install_log.txt"));
                if (HasFailure())
                    return;
            }
        }
    }
    EXPECT_GT(hits, 20);
}

TEST_F(OverwriteFaultTest, ARecoveryWhoseCallsFailIsDoneByTheStartAfterIt)
{
    // The installation killed at a copy (and once after its commit), then
    // the next start's recovery with each of its calls failing in turn (at
    // most six of a kind: the first, the last and a spread), then a start
    // on a sound drive.
    prepare();
    auto killedAt = [&](const QString& seam) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KALDOR_DRIVES", "C=" + c);
        env.insert("KALDOR_HALT", seam);
        env.remove("LD_PRELOAD");
        p.setProcessEnvironment(env);
        p.setReadChannel(QProcess::StandardError);
        p.start(INSTALL_COPY_RUNNER, {medium, "3", "1", "1"});
        EXPECT_TRUE(p.waitForStarted(10000));
        QByteArray err;
        while (!err.contains("halt:" + seam.toLatin1() + "\n")) {
            if (!p.waitForReadyRead(20000)) {
                ADD_FAILURE() << "never reached " << seam.toStdString() << ": " << err.constData();
                return;
            }
            err += p.readAllStandardError();
        }
        p.kill();
        p.waitForFinished(10000);
    };
    for (const char* seam : {"install-copy#40", "install-commit"}) {
        const bool committed = QByteArray(seam) == "install-commit";
        restore(before);
        killedAt(seam);
        const Tree cut = tree();
        ASSERT_TRUE(cut.contains("kbk_install.jnl"));
        ASSERT_TRUE(fault.set("@" + c));
        ASSERT_TRUE(CCopySystemFile::settleCutShort("C:"));
        QMap<QString, long> counts;
        for (const QString& call : kaldor::test::sysFaultCalls())
            counts[call] = fault.count(call);
        fault.clear();
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            for (const int n : kaldor::test::sysFaultPlaces(it.value(), 6)) {
                const QString f = sysFault(it.key(), n, sysFaultErrorFor(it.key()), c);
                SCOPED_TRACE(std::string(seam) + ", recovery " + f.toStdString());
                restore(cut);
                ASSERT_TRUE(fault.set(f));
                StderrCapture struck;
                CCopySystemFile::settleCutShort("C:");
                ASSERT_TRUE(fault.hit());
                expectOldOrNew(committed, false, !struck.stop().contains("QEM_Install_log.txt"));
                if (HasFailure())
                    return;
            }
        }
    }
}

namespace {

// The group set-up step of the installer over the group files of an
// installation (GCODE.D and GHINMEI.D under kaldor/groupfil), converted
// from a medium of the former overseas form.
class GroupFilesFaultTest : public MediumFixture {
protected:
    void SetUp() override
    {
        MediumFixture::SetUp();
        ASSERT_TRUE(fault.loaded()) << "the test runs with the fault library preloaded";
        writeMedium("[GRPSETUP]\nNEWVER=GCODE.D, GHINMEI.D\nPREVVER_OV=GCGRPMEI.D,GCGRPPNC.D\n[SETUP]\n");
        QDir().mkpath(c + "/kaldor/dovo");
        QByteArray names(63, '\0');
        names[0] = 1;
        names += "G01" + QByteArray("Engine").leftJustified(60, ' ');
        write(e + "/GCGRPMEI.D", names);
        write(e + "/GCGRPPNC.D", QByteArray(600, 'a'));
        groups = c + "/kaldor/groupfil";
        write(groups + "/GCODE.D", "old codes");
        write(groups + "/GHINMEI.D", "old members");
        old = pair();
    }
    void TearDown() override
    {
        fault.clear();
        MediumFixture::TearDown();
    }
    QPair<QByteArray, QByteArray> pair() const { return {read(groups + "/GCODE.D"), read(groups + "/GHINMEI.D")}; }
    // The step as the wizard runs it; the event it posts.
    int run()
    {
        EventSink sink;
        CCopySetupFile worker(&sink, "E:", 3);
        worker.start();
        EXPECT_TRUE(worker.wait(20000));
        QCoreApplication::sendPostedEvents(&sink);
        EXPECT_EQ(sink.types.size(), 1);
        return sink.types.value(0);
    }
    SysFaultInProcess fault;
    QString groups;
    QPair<QByteArray, QByteArray> old;
};

} // namespace

TEST_F(GroupFilesFaultTest, TheConvertedGroupFilesLandTogether)
{
    // Each call of a clean step below the group folder failed in turn
    // (every one of them: a short step): GCODE.D and GHINMEI.D are both new
    // and the step done, or both old and the step failed; no temporary
    // file is left.
    ASSERT_TRUE(fault.set("@" + groups));
    ASSERT_EQ(run(), CCopySetupFile::Done);
    const QMap<QString, long> counts = fault.counts();
    fault.clear();
    const QPair<QByteArray, QByteArray> fresh = pair();
    ASSERT_NE(fresh.first, old.first);
    ASSERT_NE(fresh.second, old.second);
    ASSERT_GE(counts.value("rename"), 2);
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        for (int n = 1; n <= it.value(); ++n) {
            const QString f = sysFault(it.key(), n, sysFaultErrorFor(it.key()), groups);
            SCOPED_TRACE(f.toStdString());
            write(groups + "/GCODE.D", old.first);
            write(groups + "/GHINMEI.D", old.second);
            ASSERT_TRUE(fault.set(f));
            const int event = run();
            EXPECT_TRUE(fault.hit());
            fault.clear();
            const QPair<QByteArray, QByteArray> now = pair();
            EXPECT_TRUE(now == old || now == fresh) << now.first.left(20).constData() << " / " << now.second.left(20).constData();
            EXPECT_EQ(event, now == fresh ? int(CCopySetupFile::Done) : int(CCopySetupFile::CopyFailed));
            EXPECT_EQ(QDir(groups).entryList(QDir::Files | QDir::Hidden), (QStringList{"GCODE.D", "GHINMEI.D"}));
        }
    }
}
