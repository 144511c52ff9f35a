/*
 * Runs a real helper program to check how programs are found, how command lines are split and how
 * arguments, exit code and working folder reach or leave the child. The fixture copies the helper
 * into a temporary program folder and makes that the working folder. The helper writes its
 * arguments, one per line, to the file named by its first argument and exits with their number, so
 * the tests read back what the child received.
 */
#include "Paths.h"
#include "Runner.h"

#include "QtPrint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace kaldor;

namespace {

// Drops one final line break only, so that empty last arguments stay visible. A missing file gives
// a marker line, which lets a caller poll before the file exists.
QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {QStringLiteral("<missing>")};
    QString all = QString::fromUtf8(f.readAll());
    if (all.endsWith('\n'))
        all.chop(1);
    return all.split('\n');
}

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        prog = tmp.path() + "/kaldor/dovo";
        QDir().mkpath(prog);
        // Copied without an .exe ending, so names with one must be mapped to it.
        ASSERT_TRUE(QFile::copy(ARGDUMP_PATH, prog + "/argdump"));
        setProgramDir(prog);
        oldCwd = QDir::currentPath();
        QDir::setCurrent(prog);
    }
    void TearDown() override
    {
        QDir::setCurrent(oldCwd);
        setProgramDir(QString());
    }
    QTemporaryDir tmp;
    QString prog;
    QString oldCwd;
};

TEST_F(RunnerTest, ArgumentsReachTheChildUnchanged)
{
    const QString out = tmp.path() + "/args.txt";
    const QString marker = tmp.path() + "/pwned";
    // A shell would split, expand or run these; a marker file would then appear or the lines would
    // differ.
    const QStringList args = {"a;touch " + marker, "$(touch " + marker + ")", "`touch " + marker + "`",
                              "two words", "*", "'quoted'", "\"dq\"", "x|y&&z", QString::fromUtf8("部品")};
    const RunResult r = runProgram("argdump.exe", QStringList{out} + args);
    ASSERT_TRUE(r.started) << qPrintable(r.error);
    // The nine arguments count, the output file before them does not.
    EXPECT_EQ(r.exitCode, args.size());
    EXPECT_EQ(readLines(out), args);
    EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(RunnerTest, ProgramNamesAndCommandLines)
{
    // Case and the .exe ending are ignored in the search. If nothing is found, a name with .exe
    // still points to the program folder, while a bare name is returned unchanged.
    EXPECT_EQ(resolveProgram("argdump.exe"), prog + "/argdump");
    EXPECT_EQ(resolveProgram("ARGDUMP.EXE"), prog + "/argdump");
    EXPECT_EQ(resolveProgram("argdump"), prog + "/argdump");
    EXPECT_EQ(resolveProgram("C:\\KALDOR\\DOVO\\argdump.exe"), prog + "/argdump");
    EXPECT_EQ(resolveProgram("qem_prn.exe"), prog + "/qem_prn");   // not built yet: still the program folder
    EXPECT_EQ(resolveProgram("sort"), QString("sort"));             // left to the search path

    EXPECT_EQ(splitCommandLine("qem_prn.exe 1 G50100"), (QStringList{"qem_prn.exe", "1", "G50100"}));
    EXPECT_EQ(splitCommandLine("\"my prog.exe\"  a  \"b c\""), (QStringList{"my prog.exe", "a", "b c"}));

    // The child resolves ../cmd.txt from its working folder kaldor/dovo, so the file lands in
    // kaldor. Two arguments follow it, hence exit code 2.
    const RunResult r = runCommandLine("argdump.exe ../cmd.txt 1 G50100");
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(readLines(tmp.path() + "/kaldor/cmd.txt"), (QStringList{"1", "G50100"}));

    const RunResult missing = runProgram("nosuchprogram.exe", {});
    EXPECT_FALSE(missing.started);
    EXPECT_FALSE(missing.error.isEmpty());
}

TEST_F(RunnerTest, DetachedStartAndWorkingFolder)
{
    QDir().mkpath(tmp.path() + "/work");
    // The relative det.txt shows which folder the child was started in.
    const RunResult r = runProgram("argdump", {"det.txt", "x"}, RunMode::Detached, tmp.path() + "/work");
    ASSERT_TRUE(r.started);
    EXPECT_GT(r.pid, 0);
    const QString out = tmp.path() + "/work/det.txt";
    // A detached start does not wait, so this polls for up to two seconds. It compares the
    // content, as the file may exist before its line is written.
    for (int i = 0; i < 200 && readLines(out) != QStringList{"x"}; ++i)
        QThread::msleep(10);
    EXPECT_EQ(readLines(out), QStringList{"x"});
}

} // namespace
