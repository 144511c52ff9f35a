// The fault library beneath the program: each kind of call fails below its
// folder and nowhere else, in this process and in a program started with it;
// and the writers of the programs failed at each of their calls.

#include "../common/SysFault.h"

#include "FileGroup.h"
#include "FileWrite.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kaldor::test::SysFaultInProcess;
using kaldor::test::sysFault;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList entries(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

class SysFaultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fault.loaded()) << "the test runs with the fault library preloaded";
        ASSERT_TRUE(tmp.isValid());
        dir = tmp.path() + "/drive";
        other = tmp.path() + "/other";
        ASSERT_TRUE(QDir().mkpath(dir));
        ASSERT_TRUE(QDir().mkpath(other));
    }
    SysFaultInProcess fault;
    QTemporaryDir tmp;
    QString dir;
    QString other;
};

} // namespace

// The safe writer, failed at each kind of call it makes: false, and the old
// file whole with nothing beside it; the same writer outside the folder is
// not touched.
TEST_F(SysFaultTest, EachCallOfTheWriterFailsBelowTheFolderOnly)
{
    const QString target = dir + "/DOZIRO.INI";
    put(target, "old");
    put(other + "/DOZIRO.INI", "old");
    ASSERT_TRUE(fault.set("@" + dir));
    ASSERT_TRUE(kaldor::replaceFile(target, "counted"));
    QMap<QString, long> counts;
    for (const QString& call : kaldor::test::sysFaultCalls())
        counts[call] = fault.count(call);
    EXPECT_GE(counts["create"], 1);
    EXPECT_GE(counts["write"], 1);
    EXPECT_GE(counts["fsync"], 2) << "the file and its folder";
    EXPECT_EQ(counts["rename"], 1);
    put(target, "old");

    int failed = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        for (long n = 1; n <= it.value(); ++n) {
            for (const char* error : {"ENOSPC", "EIO", "EROFS"}) {
                SCOPED_TRACE(QString("%1#%2 %3").arg(it.key()).arg(n).arg(error).toStdString());
                ASSERT_TRUE(fault.set(sysFault(it.key(), int(n), error, dir)));
                const bool ok = kaldor::replaceFile(target, "new");
                ASSERT_TRUE(fault.hit());
                // The old file or, where the writer could go round the
                // failed call (a temporary name it cannot empty), the new.
                EXPECT_EQ(readAll(target), ok ? "new" : "old");
                ++failed;
                put(target, "old");
                EXPECT_EQ(QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                          QStringList{"DOZIRO.INI"});
                ASSERT_TRUE(fault.set(sysFault(it.key(), int(n), error, dir)));
                EXPECT_TRUE(kaldor::replaceFile(other + "/DOZIRO.INI", "new"));
                EXPECT_FALSE(fault.hit());
                put(other + "/DOZIRO.INI", "old");
            }
        }
    }
    EXPECT_GT(failed, 0);
}

// Qt's own file calls go through it too: QSaveFile's unnamed file and its
// link, QFile::copy, rename and remove, and folders made and removed.
TEST_F(SysFaultTest, QtFileCallsFail)
{
    put(dir + "/a.txt", "a");
    put(dir + "/r.txt", "r");
    struct Case {
        const char* fault;
        std::function<bool()> run;
    };
    const QString d = dir;
    const Case cases[] = {
        {"create#1:ENOSPC", [d] { QSaveFile s(d + "/b.txt"); return s.open(QIODevice::WriteOnly); }},
        // (QFile::rename copies the file when the rename fails: the copy's
        // file is the second name made.)
        {"rename#1+:EIO", [d] { return QFile::rename(d + "/r.txt", d + "/c.txt") && false; }},
        {"unlink#1:EROFS", [d] { return QFile::remove(d + "/a.txt"); }},
        {"mkdir#1:ENOSPC", [d] { return QDir().mkpath(d + "/x/y"); }},
        // (QFile::copy makes its file in the system's temporary folder when
        // it cannot make it beside the target, and links it in.)
        {"any#1+:ENOSPC", [d] { return QFile::copy(d + "/a.txt", d + "/copy.txt"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        ASSERT_TRUE(fault.set(QString(c.fault) + "@" + dir));
        EXPECT_FALSE(c.run());
        EXPECT_TRUE(fault.hit());
    }
    fault.clear();
    EXPECT_EQ(readAll(dir + "/a.txt"), "a");
    ASSERT_TRUE(QDir().mkpath(dir + "/empty"));
    ASSERT_TRUE(fault.set("rmdir#1:EROFS@" + dir));
    EXPECT_FALSE(QDir(dir).rmdir("empty"));
    EXPECT_TRUE(QFileInfo(dir + "/empty").isDir());
}

// "+": the n-th call and every one after it fail, as on a drive that stays
// full; without it only the n-th.
TEST_F(SysFaultTest, OnwardFailsEveryLaterCall)
{
    QFile f(dir + "/log.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    ASSERT_TRUE(fault.set("write#2:ENOSPC@" + dir));
    QFile again(dir + "/log2.txt");
    ASSERT_TRUE(again.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    EXPECT_EQ(again.write("1"), 1);
    EXPECT_EQ(again.write("2"), -1);
    EXPECT_EQ(again.write("3"), 1);
    ASSERT_TRUE(fault.set("write#2+:ENOSPC@" + dir));
    QFile onward(dir + "/log3.txt");
    ASSERT_TRUE(onward.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    EXPECT_EQ(onward.write("1"), 1);
    EXPECT_EQ(onward.write("2"), -1);
    EXPECT_EQ(onward.write("3"), -1);
    EXPECT_FALSE(fault.set("write#0:ENOSPC@" + dir)) << "a fault it cannot read is refused";
    EXPECT_FALSE(fault.set("write#1:EWHAT@" + dir));
}

// A program started with the fault: it fails there, names the call on
// stderr, and counts into the count file; limited to another program it
// runs clean.
TEST_F(SysFaultTest, AProgramStartedWithTheFault)
{
    const QString cp = QStandardPaths::findExecutable("cp");
    if (cp.isEmpty())
        GTEST_SKIP() << "no cp on this machine";
    put(other + "/src.dat", QByteArray(100000, 'x'));
    const QString counts = tmp.path() + "/counts.txt";
    auto run = [&](const QString& faultText, const QString& program, QByteArray* err) {
        QProcess p;
        p.setProcessEnvironment(kaldor::test::withSysFault(QProcessEnvironment::systemEnvironment(), faultText,
                                                          counts, program));
        p.start(cp, {other + "/src.dat", dir + "/dst.dat"});
        p.waitForFinished(30000);
        *err = p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    };
    QByteArray err;
    EXPECT_TRUE(run("@" + dir, QString(), &err)) << err.constData();
    const QMap<QString, long> seen = kaldor::test::sysFaultCounts(counts, "cp");
    EXPECT_EQ(seen.value("create"), 1);
    EXPECT_GE(seen.value("write") + seen.value("copy_file_range") + seen.value("sendfile"), 1);
    QFile::remove(dir + "/dst.dat");

    EXPECT_FALSE(run("create#1:ENOSPC@" + dir, QString(), &err));
    EXPECT_TRUE(err.contains("sys-fault: create#1:ENOSPC")) << err.constData();
    EXPECT_FALSE(QFile::exists(dir + "/dst.dat"));
    EXPECT_TRUE(run("create#1:ENOSPC@" + dir, "not-cp", &err)) << err.constData();
    EXPECT_EQ(readAll(dir + "/dst.dat").size(), 100000);
}

// An old file replaced and a new one made, in two folders: every call of
// every kind failed in turn with each error.
TEST(FileGroup, EachFailedCallLeavesEveryOldFile)
{
    SysFaultInProcess fault;
    ASSERT_TRUE(fault.loaded()) << "the test runs with the fault library preloaded";
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString root = tmp.path() + "/drive";
    const QString save = root + "/SAVE", hozon = root + "/HOZON";
    ASSERT_TRUE(QDir().mkpath(save));
    ASSERT_TRUE(QDir().mkpath(hozon));
    const QString kanri = save + "/SAVEINF.WRK", entry = save + "/E_01.swk", header = hozon + "/00001.NYU";
    auto reset = [&] {
        put(kanri, "old lines");
        QFile::remove(entry);
        QFile::remove(header);
    };
    auto run = [&](kaldor::FileGroupReplacement& g) {
        g.add(header, "header");
        g.add(entry, "vehicle");
        g.add(kanri, "new lines");
        return g.commit();
    };

    reset();
    ASSERT_TRUE(fault.set("@" + root));
    {
        kaldor::FileGroupReplacement g;
        ASSERT_TRUE(run(g)) << g.errorText().toStdString();
    }
    QMap<QString, long> counts;
    for (const QString& call : kaldor::test::sysFaultCalls())
        if (const long n = fault.count(call); n > 0)
            counts[call] = n;
    fault.clear();
    EXPECT_EQ(readAll(kanri), "new lines");
    EXPECT_EQ(readAll(entry), "vehicle");
    EXPECT_EQ(readAll(header), "header");
    EXPECT_EQ(entries(save), QStringList({"E_01.swk", "SAVEINF.WRK"}));
    EXPECT_EQ(entries(hozon), QStringList{"00001.NYU"});
    // Three files, each flushed and put in place, two folders flushed at
    // the end, the old SAVEINF.WRK let go.
    EXPECT_GE(counts.value("rename"), 3);
    EXPECT_GE(counts.value("fsync"), 5);
    EXPECT_GE(counts.value("unlink"), 1);

    int failures = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        // Few enough to fail every one of them.
        for (long n : kaldor::test::sysFaultPlaces(it.value(), 40)) {
            for (const char* error : {"ENOSPC", "EIO"}) {
                SCOPED_TRACE(QString("%1#%2 %3").arg(it.key()).arg(n).arg(error).toStdString());
                reset();
                ASSERT_TRUE(fault.set(sysFault(it.key(), int(n), error, root)));
                kaldor::FileGroupReplacement g;
                const bool ok = run(g);
                const bool hit = fault.hit();
                fault.clear();
                if (!hit)
                    continue;   // a call of a leftover's removal that found nothing to remove
                if (ok) {
                    // Only where the group could go round the failed call.
                    EXPECT_EQ(readAll(kanri), "new lines");
                    EXPECT_EQ(readAll(entry), "vehicle");
                    EXPECT_EQ(readAll(header), "header");
                    EXPECT_EQ(entries(save), QStringList({"E_01.swk", "SAVEINF.WRK"}));
                } else {
                    ++failures;
                    EXPECT_EQ(readAll(kanri), "old lines");
                    EXPECT_EQ(entries(save), QStringList{"SAVEINF.WRK"});
                    EXPECT_EQ(entries(hozon), QStringList());
                    EXPECT_FALSE(g.failedTarget().isEmpty());
                    EXPECT_TRUE(g.errorText().startsWith(g.failedTarget())) << g.errorText().toStdString();
                }
            }
        }
    }
    EXPECT_GT(failures, 20);
}

// A caller's own failure, or a folder where a file must go, fails the group
// before anything is placed; a group given up leaves nothing either.
TEST(FileGroup, AFailedAddOrACancelPlacesNothing)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString dir = tmp.path();
    put(dir + "/A", "old");
    ASSERT_TRUE(QDir().mkpath(dir + "/B"));
    {
        kaldor::FileGroupReplacement g;
        EXPECT_TRUE(g.add(dir + "/A", "new"));
        EXPECT_FALSE(g.add(dir + "/B", "new"));
        EXPECT_EQ(g.failedTarget(), dir + "/B");
        EXPECT_EQ(g.failedStep(), QStringLiteral("target"));
        EXPECT_FALSE(g.add(dir + "/C", "new"));
        EXPECT_FALSE(g.commit());
    }
    {
        kaldor::FileGroupReplacement g;
        EXPECT_TRUE(g.add(dir + "/A", "new"));
        g.fail(dir + "/D", EIO, "read");
        EXPECT_FALSE(g.commit());
        EXPECT_EQ(g.failedStep(), QStringLiteral("read"));
    }
    {
        kaldor::FileGroupReplacement g;
        EXPECT_TRUE(g.add(dir + "/A", "new"));
        EXPECT_TRUE(g.add(dir + "/C", "new"));
    }
    EXPECT_EQ(readAll(dir + "/A"), "old");
    EXPECT_EQ(entries(dir), QStringList({"A", "B"}));
}
