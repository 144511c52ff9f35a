// The safe writer under every kind of failure of each of its calls in turn:
// the target is then the whole old file (the flush of the folder after the
// rename included), the failure is reported, and no temporary file is left.
#include "FileIo.h"
#include "FileWrite.h"
#include "PrintText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace writer_tests {

using kaldor::io::Call;
using kaldor::io::Fault;

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

QStringList leftovers(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

const int kErrors[] = {ENOSPC, EIO, EROFS, 0};

TEST(FileWrite, EachCallFailingLeavesTheOldFileAndSaysSo)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString target = tmp.path() + "/DOZIRO.INI";
    const QByteArray old = "[ENVSET]\r\nPrinter=OP001\r\n";
    const QByteArray fresh = "[ENVSET]\r\nPrinter=OP002\r\nDebug=0\r\n";
    for (const Call call : {Call::Open, Call::Write, Call::Flush, Call::Sync, Call::Rename, Call::Any}) {
        for (const int error : kErrors) {
            for (int n = 1;; ++n) {
                const Fault fault{call, n, error, QString()};
                SCOPED_TRACE(kaldor::io::faultText(fault).toStdString());
                kaldor::io::clearFault();
                QFile::remove(target);
                {
                    QFile f(target);
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    f.write(old);
                }
                ::chmod(QFile::encodeName(target).constData(), 0640);
                kaldor::io::setFault(fault);
                QString why;
                const bool ok = kaldor::replaceFile(target, fresh, &why);
                const bool hit = kaldor::io::faultHit();
                kaldor::io::clearFault();
                EXPECT_EQ(leftovers(tmp.path()), QStringList{"DOZIRO.INI"});
                if (!hit) {
                    EXPECT_TRUE(ok);
                    EXPECT_EQ(bytesOf(target), fresh);
                    struct stat st;
                    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
                    EXPECT_EQ(st.st_mode & 0777, 0640u);   // the target's own bits are kept
                    break;
                }
                if (ok) {
                    // The call that failed was the removal of the old file
                    // after the new one was in place: done all the same.
                    EXPECT_EQ(bytesOf(target), fresh);
                    continue;
                }
                EXPECT_FALSE(why.isEmpty());
                // Even where the folder's flush failed after the new file
                // took the old one's place, the old one is back; only a
                // drive that went away then keeps the new one.
                const bool renamed = why.contains("folder flush");
                EXPECT_EQ(bytesOf(target), renamed && error == 0 ? fresh : old);
                ASSERT_LT(n, 10);
            }
        }
    }
}

TEST(FileWrite, ShortWritesAndRefusedTargets)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // A folder in the target's place, and a folder that does not exist.
    QDir().mkpath(tmp.path() + "/GCODE.D");
    QString why;
    EXPECT_FALSE(kaldor::replaceFile(tmp.path() + "/GCODE.D", "x", &why));
    EXPECT_TRUE(QFileInfo(tmp.path() + "/GCODE.D").isDir());
    EXPECT_FALSE(kaldor::replaceFile(tmp.path() + "/none/GCODE.D", "x", &why));
    EXPECT_EQ(leftovers(tmp.path()), QStringList{"GCODE.D"});
    // A copy onto a file of another length replaces it whole.
    const QString source = tmp.path() + "/src";
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(200000, 'k'));
    }
    EXPECT_TRUE(kaldor::replaceFileByCopy(source, tmp.path() + "/copy"));
    EXPECT_EQ(bytesOf(tmp.path() + "/copy"), QByteArray(200000, 'k'));
    // A fault below another folder leaves this one alone.
    kaldor::io::setFault(Fault{Call::Any, 1, 0, tmp.path() + "/none"});
    EXPECT_TRUE(kaldor::replaceFile(tmp.path() + "/other", "y"));
    EXPECT_FALSE(kaldor::io::faultHit());
    kaldor::io::clearFault();
}

// A print job that fails at any call leaves no job at all: neither a cut
// one nor the job of the print before it, which the print program would
// otherwise print again.
TEST(FileWrite, APrintJobIsWholeOrAbsent)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString job = tmp.path() + "/G50100.PRN";
    const QByteArray fresh = "printsize=1\n<head>\n</head>\n<list>\n</list>";
    for (const Call call : {Call::Open, Call::Write, Call::Flush, Call::Rename}) {
        for (int n = 1;; ++n) {
            const Fault fault{call, n, ENOSPC, QString()};
            SCOPED_TRACE(kaldor::io::faultText(fault).toStdString());
            {
                QFile f(job);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
                f.write("the job of the print before");
            }
            kaldor::io::setFault(fault);
            const bool ok = kaldor::writePrintJob(job, fresh);
            const bool hit = kaldor::io::faultHit();
            kaldor::io::clearFault();
            if (!hit) {
                EXPECT_TRUE(ok);
                EXPECT_EQ(bytesOf(job), fresh);
                EXPECT_EQ(leftovers(tmp.path()), QStringList{"G50100.PRN"});
                break;
            }
            EXPECT_FALSE(ok);
            EXPECT_TRUE(leftovers(tmp.path()).isEmpty()) << leftovers(tmp.path()).join(' ').toStdString();
            ASSERT_LT(n, 10);
        }
    }
}

TEST(FileWrite, FaultsReadFromTheirText)
{
    const struct {
        const char* text;
        Call call;
        int nth;
        int error;
        const char* folder;
    } cases[] = {{"write#3:ENOSPC", Call::Write, 3, ENOSPC, ""},
                 {"sync#1:EIO", Call::Sync, 1, EIO, ""},
                 {"any#7:gone@/mnt/e", Call::Any, 7, 0, "/mnt/e"},
                 {"rename#2:EROFS", Call::Rename, 2, EROFS, ""},
                 {"fly#2:EIO", Call::Any, 0, EIO, ""},
                 {"write#2:EFULL", Call::Write, 0, 0, ""},
                 {"write3:EIO", Call::Any, 0, 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Fault f = kaldor::io::parseFault(c.text);
        EXPECT_EQ(f.nth, c.nth);
        if (c.nth == 0)
            continue;
        EXPECT_EQ(f.call, c.call);
        EXPECT_EQ(f.error, c.error);
        EXPECT_EQ(f.folder, c.folder);
        EXPECT_EQ(kaldor::io::faultText(f), c.text);
    }
}

} // namespace writer_tests
