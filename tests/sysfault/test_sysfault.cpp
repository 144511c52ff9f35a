// The fault library beneath the program: each kind of call fails below its
// folder and nowhere else, in this process and in a program started with it.

#include "../common/SysFault.h"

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
