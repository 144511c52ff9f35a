// The restore's file operations: text splitting, the reversal of a copy
// log (and what it refuses to touch), tree copies and forced removal.
#include "RestoreFiles.h"

#include "Journal.h"

#include "../common/TreeFixture.h"

#include <QTextStream>

namespace {

// Fixture for the tests that reverse a copy log. Each test lays out data and backup files, builds
// a log with copyLog() and passes it to reverse(), then checks the result code and what is on
// disk.
class RestoreFiles : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        // Both folder paths end in a slash, because the tests append relative names to them
        // directly.
        data = root + "/kaldor/qemdata/";
        backup = data + "backup/";
        // The backup folder lies below the data folder, so this one call creates both.
        QDir().mkpath(backup + "001");
    }
    // Wraps the entries in a start line, a generation line and an end line, all separated by CRLF.
    // The values 001 and 20260101 are the ones reverse() expects back in h0 and h1. The path is
    // the same on every call.
    QString copyLog(const QStringList& entries)
    {
        const QString path = root + "/kaldor/log/b20260201000000.log";
        write(path, ("Start:         2026/02/01 00:00:00\r\n001,20260101\r\n" + entries.join("\r\n")
                     + "\r\nEnd:           2026/02/01 00:00:01\r\n")
                        .toUtf8());
        return path;
    }
    // Reverses the copy log in a journal of its own, committed and finished
    // when the reversal went through (the files set aside go then) and left
    // as it stands otherwise.
    int reverse(const QString& log, QString* written = nullptr)
    {
        QString out;
        QTextStream s(&out);
        QString h0, h1;
        kaldor::Journal journal;
        if (!journal.begin(root + "/kaldor/log/reverse.jnl", "test"))
            return -1;
        const QString hold = backup + "001/.held";
        QDir().mkpath(hold);
        const int r = reverseChangeList(journal, s, log, h0, h1, data, backup, hold);
        // The order matters: the drop of the hold folder has to be in the journal before the
        // commit, and finish() comes after it. A journal failure gives -1, which no test expects,
        // so it can't pass for a result of the reversal.
        if (r == 0 && (!journal.drop(hold) || !journal.commit() || !journal.finish()))
            return -1;
        journal.remove();
        // 9 is the result for a log that doesn't exist, so there is no header to compare. After a
        // refusal (1) the header must still have been read.
        if (r != 9) {
            EXPECT_EQ(h0, "001");
            EXPECT_EQ(h1, "20260101");
        }
        if (written)
            *written = out;
        return r;
    }
    QString data, backup;
};

} // namespace

TEST(SplitText, PiecesAndSeparators)
{
    // A doubled separator gives an empty piece, but a trailing one adds none. With true as the
    // last argument, each piece keeps its separator.
    EXPECT_EQ(splitText(",", "a,,b,", false), (QStringList{"a", "", "b"}));
    EXPECT_EQ(splitText("/", "C:/x/y", true), (QStringList{"C:/", "x/", "y"}));
    EXPECT_TRUE(splitText(",", "", false).isEmpty());
}

TEST_F(RestoreFiles, ReversesAddAndUpdInFileOrder)
{
    write(data + "a/b/x.dat", "new file");
    write(data + "FL/A.DAT", "new A");
    write(backup + "001/FL/A.DAT", "old A");
    QString written;
    // The added file has no backup copy: undoing an Add only deletes, so its output line names one
    // path, while Upd names two.
    EXPECT_EQ(reverse(copyLog({"Add," + data + "a/b/x.dat," + backup + "001/a/b/x.dat,001.dat",
                               "Upd," + data + "FL/A.DAT," + backup + "001/FL/A.DAT,001.dat"}),
                      &written),
              0);
    EXPECT_EQ(written, "Del," + data + "a/b/x.dat\r\nUpd," + data + "FL/A.DAT," + backup + "001/FL/A.DAT\r\n");
    // The emptied folders go, the data folder stays.
    EXPECT_FALSE(QFileInfo::exists(data + "a"));
    EXPECT_TRUE(QFileInfo(data).isDir());
    EXPECT_EQ(read(data + "FL/A.DAT"), "old A");
}

TEST_F(RestoreFiles, StopsAtAMissingBackupOrAPathOutsideItsFolders)
{
    write(data + "FL/A.DAT", "new A");
    write(data + "FL/B.DAT", "new B");
    write(backup + "001/FL/B.DAT", "old B");
    write(root + "/elsewhere.txt", "not ours");
    // Each case is refused for its own reason. The climbing path begins with the data folder's
    // text, yet its two steps up from kaldor/qemdata end at root, on the same elsewhere.txt as the
    // case before.
    const struct {
        const char* name;
        QStringList entries;
    } cases[] = {
        {"missing backup", {"Upd," + data + "FL/A.DAT," + backup + "001/FL/A.DAT,001.dat"}},
        {"data path outside", {"Add," + root + "/elsewhere.txt," + backup + "001/x,001.dat"}},
        {"climbing out", {"Add," + data + "../../elsewhere.txt," + backup + "001/x,001.dat"}},
        {"backup outside", {"Upd," + data + "FL/A.DAT," + root + "/elsewhere.txt,001.dat"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList entries = c.entries;
        // A valid entry follows the refused one. B.DAT has a backup and would turn into "old B" if
        // the reversal went on.
        entries << "Upd," + data + "FL/B.DAT," + backup + "001/FL/B.DAT,001.dat";
        EXPECT_EQ(reverse(copyLog(entries)), 1);
        EXPECT_EQ(read(root + "/elsewhere.txt"), "not ours");
        EXPECT_EQ(read(data + "FL/A.DAT"), "new A");
        EXPECT_EQ(read(data + "FL/B.DAT"), "new B");   // nothing after the refused entry
    }
    EXPECT_EQ(reverse(root + "/kaldor/log/missing.log"), 9);
}

TEST_F(RestoreFiles, PruningNeverLeavesTheDataFolderAndNeverFollowsLinks)
{
    QDir().mkpath(root + "/outside/keep");
    write(root + "/outside/keep/file", "kept");
    ASSERT_TRUE(QFile::link(root + "/outside/keep", data + "link"));
    write(data + "only.dat", "x");
    // The first entry is carried out before the second is refused, and its deletion stands
    // although the result is 1.
    EXPECT_EQ(reverse(copyLog({"Add," + data + "only.dat," + backup + "001/only.dat,001.dat",
                               "Add," + data + "link," + backup + "001/link,001.dat"})),
              1);   // the link resolves outside the data folder: refused
    EXPECT_FALSE(QFileInfo::exists(data + "only.dat"));
    EXPECT_TRUE(QFileInfo(data).isDir());
    EXPECT_EQ(read(root + "/outside/keep/file"), "kept");
}

TEST_F(RestoreFiles, TreeCopiesAndForcedRemoval)
{
    write(root + "/src/a/x.dat", "x");
    write(root + "/src/ro.dat", "ro");
    QFile::setPermissions(root + "/src/ro.dat", QFile::ReadOwner);
    EXPECT_FALSE(copyFolderTree(root + "/src/", "Q:/target/", nullptr, false, nullptr));
    EXPECT_FALSE(QFileInfo::exists(root + "/target"));

    write(root + "/dst/ro.dat", "older");
    EXPECT_TRUE(copyFolderTree(root + "/src/", root + "/dst/", nullptr, false, nullptr));
    EXPECT_EQ(read(root + "/dst/a/x.dat"), "x");
    EXPECT_EQ(read(root + "/dst/ro.dat"), "ro");
    EXPECT_TRUE(QFileInfo(root + "/dst/ro.dat").isWritable());
    // Starts at a wrong value so that a size left unset, or added to, shows up. The expected 3 is
    // one byte of "x" plus two of "ro".
    quint64 size = 99;
    EXPECT_TRUE(copyFolderTree(root + "/src/", root + "/dst/", nullptr, true, &size));
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(folderTreeSize(root + "/src/"), 3u);
    // A transfer never replaces a file.
    EXPECT_FALSE(transferFolderTree(root + "/src/", root + "/dst/", false, nullptr));

    // The names begin with a dash or hold parentheses, which a removal through a command line
    // could misread.
    write(root + "/gone/-a", "1");
    write(root + "/gone/(b)/c", "2");
    QFile::setPermissions(root + "/gone/-a", QFile::ReadOwner);
    // Without write permission on the folder, an ordinary user can't delete c inside it, so the
    // removal has to restore that permission first.
    QFile::setPermissions(root + "/gone/(b)", QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_TRUE(forceRemoveFolderTree(root + "/gone/"));
    EXPECT_FALSE(QFileInfo::exists(root + "/gone"));
}
