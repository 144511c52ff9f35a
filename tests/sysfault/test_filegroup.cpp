// Files replaced together, failed at each call they make: the targets are
// all old or all new, with nothing beside them, and a failure names the file.
#include "../common/SysFault.h"

#include "FileGroup.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kaldor::test::SysFaultInProcess;
using kaldor::test::sysFault;

namespace filegroup {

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

} // namespace filegroup

using filegroup::entries;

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
        filegroup::put(kanri, "old lines");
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
    EXPECT_EQ(filegroup::readAll(kanri), "new lines");
    EXPECT_EQ(filegroup::readAll(entry), "vehicle");
    EXPECT_EQ(filegroup::readAll(header), "header");
    EXPECT_EQ(entries(save), QStringList({"E_01.swk", "SAVEINF.WRK"}));
    EXPECT_EQ(entries(hozon), QStringList{"00001.NYU"});
    // Three staged files, each renamed into place, two folders flushed at
    // the end, the old SAVEINF.WRK let go.
    EXPECT_GE(counts.value("rename"), 6);
    EXPECT_GE(counts.value("fsync"), 8);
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
                    EXPECT_EQ(filegroup::readAll(kanri), "new lines");
                    EXPECT_EQ(filegroup::readAll(entry), "vehicle");
                    EXPECT_EQ(filegroup::readAll(header), "header");
                    EXPECT_EQ(entries(save), QStringList({"E_01.swk", "SAVEINF.WRK"}));
                } else {
                    ++failures;
                    EXPECT_EQ(filegroup::readAll(kanri), "old lines");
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
    filegroup::put(dir + "/A", "old");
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
    EXPECT_EQ(filegroup::readAll(dir + "/A"), "old");
    EXPECT_EQ(entries(dir), QStringList({"A", "B"}));
}
