// The journal of a file job: a job that goes through, one that fails, and a
// job killed (SIGKILL, in a child process) at each of its steps followed by
// recoveries that are killed too, at each of theirs, until one completes:
// the tree is then byte for byte the old one, or the new one once the job
// had committed.
#include "FileIo.h"
#include "FileWrite.h"
#include "Journal.h"
#include "Paths.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

using kaldor::Journal;

namespace {

void put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray get(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file and folder below root: relative path -> content ("/" for a folder).
QMap<QString, QByteArray> tree(const QString& root)
{
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(path.mid(root.size() + 1), it.fileInfo().isDir() ? QByteArray("/") : get(path));
    }
    return out;
}

// Runs fn in a child process with KALDOR_HALT=seam; kills it with SIGKILL
// when it reports the halt. True when it halted, false when it ran to its end.
bool runKilledAt(const QByteArray& seam, const std::function<void()>& fn)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        ::dup2(fds[1], 2);
        if (seam.isEmpty())
            ::unsetenv("KALDOR_HALT");
        else
            ::setenv("KALDOR_HALT", seam.constData(), 1);
        fn();
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray err;
    char buffer[256];
    bool halted = false;
    for (;;) {
        const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
        if (n <= 0)
            break;
        err.append(buffer, int(n));
        if (err.contains("halt:")) {
            halted = true;
            ::kill(child, SIGKILL);
            break;
        }
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return halted;
}

class JournalTest : public ::testing::Test {
protected:
    // On a memory file system where there is one: the jobs flush every step.
    JournalTest() : tmp(QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm/journal-XXXXXX") : QString()) {}
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        data = tmp.path() + "/data";
        log = tmp.path() + "/log/job.jnl";
        oldTree();
    }
    void oldTree()
    {
        QDir(data).removeRecursively();
        QFile::remove(log);
        put(data + "/A.DAT", "A old");
        put(data + "/KEEP.DAT", "untouched");
        put(data + "/info.ini", "info old");
        put(data + "/backup/prev/A.DAT", "A older");
        put(data + "/value", "old value");
    }
    // The job of a delivery in small: the previous backup parked, a new
    // backup made, the info file kept there, A.DAT moved into it and made
    // anew, C.DAT added, the info file replaced, a value changed; committed;
    // the parked backup dropped at the finish.
    void job(bool fail = false)
    {
        Journal j;
        if (!j.begin(log, "test", {{"data", data}}))
            return;
        j.move(data + "/backup/prev", data + "/backup/prev_old");
        Journal::halt("job");
        j.make(data + "/backup/new");
        QDir().mkpath(data + "/backup/new");
        Journal::halt("job");
        j.keepCopy(data + "/info.ini", data + "/backup/new/info.ini");
        Journal::halt("job");
        j.move(data + "/A.DAT", data + "/backup/new/A.DAT");
        Journal::halt("job");
        j.make(data + "/A.DAT");
        put(data + "/A.DAT", "A new");
        Journal::halt("job");
        j.make(data + "/sub");
        j.make(data + "/sub/C.DAT");
        put(data + "/sub/C.DAT", "C new");
        Journal::halt("job");
        put(data + "/info.ini.tmp", "info new");
        QFile::remove(data + "/info.ini");
        QFile::rename(data + "/info.ini.tmp", data + "/info.ini");
        Journal::halt("job");
        j.note("value", {data + "/value", "old value"});
        put(data + "/value", "new value");
        Journal::halt("job");
        if (fail) {
            j.rollBack(handler());
            return;
        }
        j.drop(data + "/backup/prev_old");
        j.commit();
        Journal::halt("job");
        j.finish(handler());
    }
    Journal::NoteHandler handler() const
    {
        return [](const Journal::Step& s, bool undo) {
            if (s.word() == "value" && undo) {
                put(s.fields.at(1), s.fields.at(2).toUtf8());
                return true;
            }
            return s.word() == "value";
        };
    }
    // The same job as a program does it, every call checked: on the first
    // failure it rolls back. Its files are written by the safe writer.
    bool checkedJob()
    {
        using kaldor::replaceFile;
        Journal j;
        if (!j.begin(log, "test", {{"data", data}}))
            return false;
        auto fail = [&] {
            j.rollBack(checkedHandler());
            return false;
        };
        if (!j.move(data + "/backup/prev", data + "/backup/prev_old"))
            return fail();
        if (!j.make(data + "/backup/new") || !kaldor::io::makePath(data + "/backup/new"))
            return fail();
        if (!j.keepCopy(data + "/info.ini", data + "/backup/new/info.ini"))
            return fail();
        if (!j.move(data + "/A.DAT", data + "/backup/new/A.DAT"))
            return fail();
        if (!j.make(data + "/A.DAT") || !replaceFile(data + "/A.DAT", "A new"))
            return fail();
        if (!j.make(data + "/sub") || !kaldor::io::makePath(data + "/sub") || !j.make(data + "/sub/C.DAT")
            || !replaceFile(data + "/sub/C.DAT", "C new"))
            return fail();
        if (!replaceFile(data + "/info.ini", "info new"))
            return fail();
        if (!j.note("value", {data + "/value", "old value"}) || !replaceFile(data + "/value", "new value"))
            return fail();
        if (!j.drop(data + "/backup/prev_old") || !j.commit())
            return fail();
        return j.finish(checkedHandler());
    }
    Journal::NoteHandler checkedHandler() const
    {
        return [](const Journal::Step& s, bool undo) {
            if (s.word() != "value")
                return false;
            return !undo || kaldor::replaceFile(s.fields.at(1), s.fields.at(2).toUtf8());
        };
    }
    void checkedRecovery() const
    {
        Journal j;
        if (j.open(log) == Journal::Opened::Ready)
            j.settle(checkedHandler());
    }

    // One recovery of the journal the job left.
    void recover() const
    {
        Journal j;
        if (j.open(log) == Journal::Opened::Ready)
            j.settle(handler());
    }

    QTemporaryDir tmp;
    QString data, log;
};

TEST_F(JournalTest, AJobThatGoesThroughLeavesTheNewTreeAndNoJournal)
{
    const QMap<QString, QByteArray> old = tree(data);
    job();
    const QMap<QString, QByteArray> fresh = tree(data);
    EXPECT_FALSE(QFile::exists(log));
    EXPECT_EQ(fresh.value("A.DAT"), "A new");
    EXPECT_EQ(fresh.value("sub/C.DAT"), "C new");
    EXPECT_EQ(fresh.value("info.ini"), "info new");
    EXPECT_EQ(fresh.value("value"), "new value");
    EXPECT_EQ(fresh.value("backup/new/A.DAT"), "A old");
    EXPECT_EQ(fresh.value("backup/new/info.ini"), "info old");
    EXPECT_FALSE(fresh.contains("backup/prev_old"));
    EXPECT_FALSE(fresh.contains("backup/prev"));

    // The same job failing puts back every byte.
    oldTree();
    job(true);
    EXPECT_EQ(tree(data), old);
    EXPECT_FALSE(QFile::exists(log));
}

TEST_F(JournalTest, KilledAtEachStepAndAgainInTheRecoveryEndsOldOrNew)
{
    const QMap<QString, QByteArray> old = tree(data);
    job();
    const QMap<QString, QByteArray> fresh = tree(data);
    // The job is killed after its n-th step. The first recovery is killed
    // at its k-th step (before it: "undo"; after it, before its mark:
    // "undid"; a finishing step: "finish"), the next one at its first, and
    // a third one goes through.
    for (int n = 1;; ++n) {
        oldTree();
        if (!runKilledAt("job#" + QByteArray::number(n), [this] { job(); })) {
            EXPECT_EQ(tree(data), fresh);
            ASSERT_GT(n, 9);
            break;
        }
        for (const QByteArray seam : {"undo", "undid", "finish"}) {
            for (int k = 1;; ++k) {
                SCOPED_TRACE(QStringLiteral("job#%1, recovery %2#%3").arg(n).arg(seam.constData()).arg(k).toStdString());
                oldTree();
                ASSERT_TRUE(runKilledAt("job#" + QByteArray::number(n), [this] { job(); }));
                const bool committed = get(log).contains("\ncommit\n");
                const bool halted = runKilledAt(seam + "#" + QByteArray::number(k), [this] { recover(); });
                if (halted)
                    runKilledAt(seam + "#1", [this] { recover(); });
                runKilledAt(QByteArray(), [this] { recover(); });
                EXPECT_EQ(tree(data), committed ? fresh : old);
                EXPECT_FALSE(QFile::exists(log));
                if (!halted)
                    break;
            }
        }
    }
}

TEST_F(JournalTest, EachCallFailingInTheJobAndAgainInTheRecoveryEndsOldOrNew)
{
    using kaldor::io::Call;
    using kaldor::io::Fault;
    const QMap<QString, QByteArray> old = tree(data);
    ASSERT_TRUE(checkedJob());
    const QMap<QString, QByteArray> fresh = tree(data);
    ASSERT_NE(fresh, old);
    // The job fails at its n-th call (a full disk, a broken or read-only
    // one, or the drive gone from then on); the recovery at the next start
    // fails at its k-th; a third start has a sound disk.
    for (const int error : {ENOSPC, EIO, EROFS, 0}) {
        for (int n = 1;; ++n) {
            bool jobHit = false;
            for (int k = 1;; ++k) {
                const Fault inJob{Call::Any, n, error, QString()};
                const Fault inRecovery{Call::Any, k, error, QString()};
                SCOPED_TRACE((kaldor::io::faultText(inJob) + " then " + kaldor::io::faultText(inRecovery)).toStdString());
                oldTree();
                kaldor::io::setFault(inJob);
                const bool done = checkedJob();
                jobHit = kaldor::io::faultHit();
                kaldor::io::clearFault();
                if (!jobHit) {
                    EXPECT_TRUE(done);
                    EXPECT_EQ(tree(data), fresh);
                    break;
                }
                EXPECT_FALSE(done && !QFile::exists(log) && tree(data) != fresh);
                const bool committed = done || get(log).contains("\ncommit\n");
                kaldor::io::setFault(inRecovery);
                checkedRecovery();
                const bool recoveryHit = kaldor::io::faultHit();
                kaldor::io::clearFault();
                checkedRecovery();
                EXPECT_EQ(tree(data), committed ? fresh : old) << done << recoveryHit;
                EXPECT_FALSE(QFile::exists(log));
                if (!recoveryHit || HasFailure())
                    break;
            }
            if (!jobHit || HasFailure())
                break;
            ASSERT_LT(n, 200);
        }
    }
}

TEST_F(JournalTest, AKeepOfAnUnchangedFileOrOnAFullDriveNeedsNoRoom)
{
    using kaldor::io::Call;
    using kaldor::io::Fault;
    // A keep undone while every write and every new file fails (the drive
    // is full): an unchanged file is left as it is, a replaced one is put
    // back by a rename; the copy that a keep not undone needs is never removed.
    for (const bool replaced : {false, true}) {
        SCOPED_TRACE(replaced ? "replaced" : "unchanged");
        oldTree();
        Journal j;
        ASSERT_TRUE(j.begin(log, "update"));
        ASSERT_TRUE(j.make(data + "/backup/new"));
        QDir().mkpath(data + "/backup/new");
        ASSERT_TRUE(j.keepCopy(data + "/info.ini", data + "/backup/new/info.ini"));
        if (replaced) {
            ASSERT_TRUE(kaldor::replaceFile(data + "/info.ini", "info new"));
        }
        kaldor::io::setFault(Fault{Call::Open, 1, ENOSPC, QString()});
        EXPECT_TRUE(j.rollBack());
        kaldor::io::clearFault();
        EXPECT_EQ(get(data + "/info.ini"), "info old");
        EXPECT_FALSE(QFile::exists(data + "/backup/new"));
        EXPECT_FALSE(QFile::exists(log));
    }
    // A keep that cannot be undone yet (its file's folder is read-only)
    // keeps its copy and the journal; once it can, all goes back.
    oldTree();
    {
        Journal j;
        ASSERT_TRUE(j.begin(log, "update"));
        ASSERT_TRUE(j.make(data + "/backup/new"));
        QDir().mkpath(data + "/backup/new");
        ASSERT_TRUE(j.keepCopy(data + "/info.ini", data + "/backup/new/info.ini"));
        ASSERT_TRUE(kaldor::replaceFile(data + "/info.ini", "info new"));
        kaldor::io::setFault(Fault{Call::Rename, 1, EROFS, QString()});
        EXPECT_FALSE(j.rollBack());
        kaldor::io::clearFault();
    }
    EXPECT_EQ(get(data + "/backup/new/info.ini"), "info old");
    EXPECT_EQ(get(data + "/info.ini"), "info new");
    Journal again;
    ASSERT_EQ(again.open(log), Journal::Opened::Ready);
    EXPECT_TRUE(again.rollBack());
    EXPECT_EQ(get(data + "/info.ini"), "info old");
    EXPECT_FALSE(QFile::exists(data + "/backup/new"));
}

TEST_F(JournalTest, AMoveOnADriveThatIsNotThereIsNotDoneYet)
{
    // Held aside on a drive that is absent at the next start: neither place
    // is there, so the step waits; with the drive back it is put back.
    const QString drive = tmp.path() + "/E";
    put(drive + "/kaldor/qemdata/JP/A.DAT", "A old");
    Journal j;
    ASSERT_TRUE(j.begin(log, "setup"));
    ASSERT_TRUE(j.move(drive + "/kaldor/qemdata/JP", drive + "/kaldor/qemdata/.JP.hold"));
    ASSERT_TRUE(j.make(drive + "/kaldor/qemdata/JP"));
    ASSERT_TRUE(j.make(drive + "/kaldor/qemdata/JP/A.DAT"));
    put(drive + "/kaldor/qemdata/JP/A.DAT", "A new");
    j.remove();   // (the journal stays as the killed run left it)
    ASSERT_TRUE(Journal::write(log, "setup", {}, j.steps(), false));
    // As unmounted: the drive's folder is there, and empty.
    ASSERT_TRUE(QDir().rename(drive + "/kaldor", tmp.path() + "/away"));
    {
        Journal recovery;
        ASSERT_EQ(recovery.open(log), Journal::Opened::Ready);
        EXPECT_FALSE(recovery.rollBack());
    }
    EXPECT_TRUE(QFile::exists(log));
    ASSERT_TRUE(QDir().rename(tmp.path() + "/away", drive + "/kaldor"));
    Journal recovery;
    ASSERT_EQ(recovery.open(log), Journal::Opened::Ready);
    EXPECT_TRUE(recovery.rollBack());
    EXPECT_EQ(tree(drive), (QMap<QString, QByteArray>{{"kaldor", "/"},
                                                      {"kaldor/qemdata", "/"},
                                                      {"kaldor/qemdata/JP", "/"},
                                                      {"kaldor/qemdata/JP/A.DAT", "A old"}}));
}

TEST_F(JournalTest, AMoveWhoseCopyCannotBeReachedIsNotDoneYet)
{
    // The original's folder is there, the copy's is an empty folder (the
    // mount point of a volume that is not mounted): the copy is not known
    // to be back, so the step waits; with the volume back it is put back.
    put(data + "/FL/KEEP.DAT", "keep");
    const QString vol = data + "/vol";
    QDir().mkpath(vol);
    const Journal::Step moved{1, "move", {data + "/FL/A.DAT", vol + "/held/A.DAT"}, false};
    ASSERT_TRUE(Journal::write(log, "job", {}, {moved}, false));
    {
        Journal recovery;
        ASSERT_EQ(recovery.open(log), Journal::Opened::Ready);
        EXPECT_FALSE(recovery.rollBack());
    }
    ASSERT_TRUE(QFile::exists(log));
    put(vol + "/held/A.DAT", "A old");
    Journal recovery;
    ASSERT_EQ(recovery.open(log), Journal::Opened::Ready);
    EXPECT_TRUE(recovery.rollBack());
    EXPECT_EQ(get(data + "/FL/A.DAT"), "A old");
}

TEST_F(JournalTest, AnUndoRepeatedWithoutMarksNeverDeletesWhatWasPutBack)
{
    // A journal of an older format has no undo marks: its conversion lists
    // the steps only. A.DAT was moved into the backup and made anew, and
    // the first roll-back had moved the original back when it was cut off.
    Journal::Step moved{1, "move", {data + "/A.DAT", data + "/backup/new/A.DAT"}, false};
    Journal::Step made{2, "make", {data + "/A.DAT"}, false};
    Journal::Step added{3, "make", {data + "/C.DAT"}, false};
    put(data + "/C.DAT", "C new");
    ASSERT_TRUE(Journal::write(log, "old", {}, {moved, made, added}, false));
    Journal j;
    ASSERT_EQ(j.open(log), Journal::Opened::Ready);
    EXPECT_TRUE(j.rollBack());
    EXPECT_EQ(get(data + "/A.DAT"), "A old");
    EXPECT_FALSE(QFile::exists(data + "/C.DAT"));
    EXPECT_FALSE(QFile::exists(log));
}

TEST_F(JournalTest, AnEntryMovedBackThatIsNotOnTheDiskKeepsItsPlace)
{
    using kaldor::io::Call;
    using kaldor::io::Fault;
    // A file replaced in two renames: the old one moved aside, the new one
    // moved into its place. The undo of the second renames the new one back
    // but cannot flush its folder: it goes where the step left it, so that
    // the undo of the first never puts the old file in a place that the
    // journal still gives to the new one. A later roll-back, the disk well,
    // puts both back.
    put(data + "/backup/new/A.DAT", "A new");
    QDir().mkpath(data + "/held");
    {
        Journal j;
        ASSERT_TRUE(j.begin(log, "roll-back"));
        ASSERT_TRUE(j.move(data + "/A.DAT", data + "/held/A.DAT"));
        ASSERT_TRUE(j.move(data + "/backup/new/A.DAT", data + "/A.DAT"));
        kaldor::io::setFault(Fault{Call::Sync, 1, EIO, data});
        EXPECT_FALSE(j.rollBack());
        EXPECT_TRUE(kaldor::io::faultHit());
        kaldor::io::clearFault();
    }
    EXPECT_EQ(get(data + "/A.DAT"), "A new");
    EXPECT_EQ(get(data + "/held/A.DAT"), "A old");
    Journal again;
    ASSERT_EQ(again.open(log), Journal::Opened::Ready);
    EXPECT_TRUE(again.rollBack());
    EXPECT_EQ(get(data + "/A.DAT"), "A old");
    EXPECT_EQ(get(data + "/backup/new/A.DAT"), "A new");
    EXPECT_FALSE(QFile::exists(data + "/held/A.DAT"));
    EXPECT_FALSE(QFile::exists(log));
}

TEST_F(JournalTest, AFolderMovedBackNeverRemovesWhatTookItsPlace)
{
    // A folder moved away, and meanwhile another program made the old
    // place anew: empty, or with a file in it.
    for (const bool withFile : {false, true}) {
        SCOPED_TRACE(withFile ? "something in it" : "empty");
        oldTree();
        Journal j;
        ASSERT_TRUE(j.begin(log, "swap"));
        ASSERT_TRUE(j.move(data, data + ".old"));
        QDir().mkpath(data);
        if (withFile)
            put(data + "/made.txt", "by another program");
        EXPECT_EQ(j.rollBack(), !withFile);
        EXPECT_EQ(get(data + "/A.DAT"), withFile ? QByteArray("<missing>") : QByteArray("A old"));
        EXPECT_EQ(QFile::exists(data + ".old"), withFile);
        EXPECT_EQ(QFile::exists(log), withFile);
        if (withFile) {
            // A judgement of the program's own lets it go.
            Journal again;
            again.setDisposable([](const QString& path) { return QFileInfo(path + "/made.txt").exists(); });
            ASSERT_EQ(again.open(log), Journal::Opened::Ready);
            EXPECT_TRUE(again.rollBack());
            EXPECT_EQ(get(data + "/A.DAT"), "A old");
        }
    }
}

TEST_F(JournalTest, OpenTellsLiveCutAndForeignJournals)
{
    {
        Journal live;
        ASSERT_TRUE(live.begin(log, "test"));
        EXPECT_FALSE(Journal().begin(log, "test"));   // one job per journal
        Journal other;
        EXPECT_EQ(other.open(log), Journal::Opened::Live);
        ASSERT_TRUE(live.make(data + "/new"));
        EXPECT_FALSE(live.make(data + "/A.DAT"));     // exists: not the job's to make
        EXPECT_FALSE(live.noteMove(data + "/missing", data + "/x"));
        EXPECT_FALSE(live.noteMove(data + "/A.DAT", data + "/KEEP.DAT"));
    }
    // A line cut off by the kill: its step never began.
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("make\t" + QFile::encodeName(data) + "/A.D");
    f.close();
    Journal cut;
    ASSERT_EQ(cut.open(log), Journal::Opened::Ready);
    EXPECT_EQ(cut.job(), "test");
    ASSERT_EQ(cut.steps().size(), 1);
    EXPECT_EQ(cut.steps().first().fields, QStringList{data + "/new"});
    EXPECT_TRUE(cut.rollBack());
    EXPECT_EQ(get(data + "/A.DAT"), "A old");

    const struct {
        QByteArray text;
        Journal::Opened opened;
    } cases[] = {{"", Journal::Opened::Empty},
                 {"journal\t1\tte", Journal::Opened::Empty},
                 {"open\t/d/\t001\n", Journal::Opened::Foreign},
                 {"journal\t7\tfuture\n", Journal::Opened::Unreadable},
                 {"journal\t1\ttest\nfly\t/x\n", Journal::Opened::Unreadable}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.constData());
        put(log, c.text);
        EXPECT_EQ(Journal().open(log), c.opened);
    }
    EXPECT_EQ(Journal().open(log + ".none"), Journal::Opened::Unreadable);
}

TEST_F(JournalTest, FieldsKeepTabsAndLineBreaks)
{
    const QString odd = data + "/a\tb\\n\nc";
    put(odd, "odd name");
    Journal j;
    ASSERT_TRUE(j.begin(log, "test", {{"key", "x\ty"}}));
    ASSERT_TRUE(j.move(odd, data + "/plain"));
    Journal read;
    ASSERT_EQ(read.open(log), Journal::Opened::Live);
    j.remove();
    ASSERT_TRUE(Journal::write(log, "test", {{"key", "x\ty"}}, {{1, "move", {odd, data + "/plain"}, false}}, false));
    ASSERT_EQ(read.open(log), Journal::Opened::Ready);
    EXPECT_EQ(read.head("key"), "x\ty");
    EXPECT_TRUE(read.rollBack());
    EXPECT_EQ(get(odd), "odd name");
}

} // namespace

// A drive of the table that is not there: its folder missing, or left as
// an empty mount point, or (marked as a volume of its own) a folder of the
// disk beneath that something wrote into while the drive was away. A
// mounted drive is there even empty (a new drive); an unmarked folder that
// holds something is there, missing folders on it included.
TEST_F(JournalTest, ADriveIsReachableOnlyWhenItIsThere)
{
    const QString d = tmp.path() + "/D";
    struct Case {
        const char* what;
        QString folder;
        bool volume;
        std::function<void()> prepare;
        bool reachable;
    };
    const Case cases[] = {
        {"folder missing", d, false, [] {}, false},
        {"empty mount point", d, false, [d] { QDir().mkpath(d); }, false},
        {"a folder that holds something", d, false, [d] { put(d + "/other.txt", "x"); }, true},
        {"a volume not mounted, written into", d, true, [d] { put(d + "/kaldor/qemdata/info.ini", "1"); }, false},
        {"a mounted volume", "/proc", true, [] {}, true},
        {"a mounted folder", "/proc", false, [] {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(d).removeRecursively();
        c.prepare();
        QString table = "D=" + c.folder + (c.volume ? ";DVolume=yes" : "");
        qputenv("KALDOR_DRIVES", table.toUtf8());
        kaldor::DriveTable::instance().reload();
        ASSERT_EQ(kaldor::DriveTable::instance().drives().last().volume, c.volume);
        const QStringList before = QDir(d).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        EXPECT_EQ(Journal::folderReachable(c.folder + "/kaldor/qemdata/FL/F1.DAT"), c.reachable);
        EXPECT_EQ(Journal::folderReachable(c.folder + "/kaldor.lck"), c.reachable);
        EXPECT_EQ(QDir(d).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before) << "nothing is made on it";
    }
    qunsetenv("KALDOR_DRIVES");
    kaldor::DriveTable::instance().reload();
}

// The same with a real drive: a memory file system mounted at the drive's
// folder and taken away again (where the test may mount one).
TEST_F(JournalTest, AMountedDriveEvenEmptyIsThereAndItsMountPointIsNot)
{
    const QString d = tmp.path() + "/D";
    QDir().mkpath(d);
    const QByteArray target = QFile::encodeName(d);
    if (::geteuid() != 0 || std::system(("mount -t tmpfs -o size=1m none '" + target + "' 2>/dev/null").constData()) != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
    qputenv("KALDOR_DRIVES", ("D=" + d + ";DVolume=yes").toUtf8());
    kaldor::DriveTable::instance().reload();
    EXPECT_TRUE(Journal::folderReachable(d + "/kaldor/qemdata/info.ini")) << "a new, empty drive";
    ASSERT_EQ(std::system(("umount '" + target + "'").constData()), 0);
    EXPECT_FALSE(Journal::folderReachable(d + "/kaldor/qemdata/info.ini")) << "its empty mount point";
    qunsetenv("KALDOR_DRIVES");
    kaldor::DriveTable::instance().reload();
}
