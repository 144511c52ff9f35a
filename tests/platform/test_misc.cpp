/*
 * Checks four small platform services: named locks kept as files in a folder, a clock that
 * environment variables can pin, dialogs answered without a user, and readings of the machine. The
 * first three are steered through process-wide state, namely the lock folder, the environment and
 * the dialog handler. Their tests set that state, call the service and put the state back at the
 * end, since a later test in the same process would otherwise inherit it.
 */
#include "Clock.h"
#include "Dialogs.h"
#include "LockFile.h"
#include "SysInfo.h"

#include "QtPrint.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace kaldor;

namespace {

TEST(LockFile, SecondHolderIsRefused)
{
    QTemporaryDir tmp;
    NamedMutex::setLockFolder(tmp.path());
    const QString name = QStringLiteral("KaldorMain/instance");   // "/" must not make a sub-folder
    {
        NamedMutex first(name);
        EXPECT_FALSE(NamedMutex::isHeldElsewhere(name));
        ASSERT_TRUE(first.tryLock());
        EXPECT_TRUE(first.isLocked());
        EXPECT_TRUE(first.filePath().startsWith(tmp.path() + "/"));
        EXPECT_FALSE(first.filePath().mid(tmp.path().size() + 1).contains('/'));
        // The query reports a lock held by this very process too, so it can be asked without
        // trying to take the lock.
        EXPECT_TRUE(NamedMutex::isHeldElsewhere(name));

        // This object lives in the same process as the holder, so the refusal must work between
        // objects; a lock owned by the process as a whole would let it through.
        NamedMutex second(name);
        EXPECT_FALSE(second.tryLock());
        EXPECT_FALSE(second.isLocked());

        // Another process is refused too.
        const pid_t child = ::fork();
        // The child answers through its exit code, 0 for refused and 1 for locked. It leaves with
        // _exit so that no destructor runs on its copies of first and tmp, which the parent still
        // uses.
        if (child == 0) {
            NamedMutex other(name);
            ::_exit(other.tryLock() ? 1 : 0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        // A different name in the same folder is free while the first is still held.
        NamedMutex unrelated(QStringLiteral("other"));
        EXPECT_TRUE(unrelated.tryLock());
    }
    // The lock ends with its holder.
    EXPECT_FALSE(NamedMutex::isHeldElsewhere(name));
    NamedMutex again(name);
    EXPECT_TRUE(again.tryLock());
    again.unlock();
    EXPECT_FALSE(again.isLocked());
    NamedMutex::setLockFolder(QString());
}

TEST(Clock, FixedByEnvironment)
{
    qputenv("KALDOR_TODAY", "20240229");
    qunsetenv("KALDOR_NOW");
    EXPECT_EQ(today(), QDate(2024, 2, 29));
    EXPECT_EQ(now().date(), QDate(2024, 2, 29));
    // With both variables set, KALDOR_NOW wins for the date as well: today() moves from 2024-02-29
    // to 2023-12-31.
    qputenv("KALDOR_NOW", "20231231235958");
    EXPECT_EQ(now(), QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58)));
    EXPECT_EQ(today(), QDate(2023, 12, 31));
    qunsetenv("KALDOR_NOW");
    qunsetenv("KALDOR_TODAY");
    EXPECT_EQ(today(), QDate::currentDate());
}

TEST(Dialogs, HandlerAndAutoAnswer)
{
    QList<Dialogs::Request> seen;
    // The handler keeps a reference to seen, so it must be cleared before this test returns.
    Dialogs::setHandler([&](const Dialogs::Request& r) {
        seen.append(r);
        Dialogs::Reply reply;
        reply.answer = r.kind == Dialogs::Kind::Question ? Dialogs::Answer::No : Dialogs::Answer::Ok;
        reply.path = "/tmp/chosen.csv";
        return reply;
    });
    EXPECT_FALSE(Dialogs::question(nullptr, "MB0001", "title", "delete?"));
    Dialogs::warning(nullptr, "ME0002", "t", "w");
    EXPECT_EQ(Dialogs::getOpenFileName(nullptr, "open", "c", "/tmp", "*.csv"), QString("/tmp/chosen.csv"));
    // Stops here on a wrong count, as the lines below index the list.
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0].id, QString("MB0001"));
    EXPECT_EQ(seen[1].kind, Dialogs::Kind::Warning);
    EXPECT_EQ(seen[2].filter, QString("*.csv"));
    Dialogs::clearHandler();

    struct Case {
        const char* env;
        bool yes;
    } cases[] = {{"yes", true}, {"ok", true}, {"no", false}, {"YES", true}};
    // The default passed is the opposite of the expected answer, so a case passes only if the
    // variable decided: "no" comes with default true and must still give false.
    for (const Case& c : cases) {
        qputenv("KALDOR_AUTO_ANSWER", c.env);
        EXPECT_EQ(Dialogs::question(nullptr, "MB0003", "t", "q", !c.yes), c.yes) << c.env;
    }
    // KALDOR_AUTO_ANSWER still holds "YES" from the last round. It carries no path, so the file
    // dialog after this gives an empty name.
    EXPECT_EQ(Dialogs::questionWithCancel(nullptr, "MB0004", "t", "q"), Dialogs::Answer::Yes);
    EXPECT_EQ(Dialogs::getSaveFileName(nullptr, "save", "c"), QString());
    qunsetenv("KALDOR_AUTO_ANSWER");
    // No QApplication: answered with the default, never blocks.
    EXPECT_TRUE(Dialogs::question(nullptr, "MB0005", "t", "q", true));
    EXPECT_FALSE(Dialogs::question(nullptr, "MB0005", "t", "q", false));
}

TEST(SysInfo, ReadsTheMachine)
{
    EXPECT_FALSE(osName().isEmpty());
    const MemoryInfo m = memoryInfo();
    ASSERT_TRUE(m.valid);
    EXPECT_GT(m.totalPhysical, 0u);
    EXPECT_LE(m.availablePhysical, m.totalPhysical);
    EXPECT_GE(m.load, 0);
    EXPECT_LE(m.load, 100);
    // Starting total at 0 makes the check below fail if the call succeeds without writing it. The
    // folder asked for does not exist, yet its disk must be found.
    quint64 freeBytes = 1, total = 0;
    EXPECT_TRUE(diskSpace(QDir::tempPath() + "/no/such/sub/folder", &freeBytes, &total));
    EXPECT_GT(total, 0u);
    EXPECT_LE(freeBytes, total);
    EXPECT_FALSE(processorIdentifier().isEmpty());
}

} // namespace
