// The settings program's folder copies: no overwrite, overwrite, move.
#include "MiscUtil.h"

#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Maps drive letters to subfolders of a temporary folder, so that the copies under test work on
// real files. Every test starts from the same source tree on D:, with files at three depths and
// one hidden file, and usually copies it to E:.
class FolderCopyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        base = dir.path();
        // Only the folders behind D: and E: are made. The one behind C: is left out on purpose: a
        // test needs a mapped drive whose root is absent.
        QDir().mkpath(base + "/d");
        QDir().mkpath(base + "/e");
        // The drive table is one shared instance. Clearing it first drops whatever mapping was
        // there before, so that a letter not set here, such as Q:, is unmapped for certain.
        kaldor::DriveTable::instance().clear();
        kaldor::DriveTable::instance().set(QLatin1Char('C'), base + "/c");
        kaldor::DriveTable::instance().set(QLatin1Char('D'), base + "/d");
        kaldor::DriveTable::instance().set(QLatin1Char('E'), base + "/e");
        put("d/src/a.txt", "a");
        put("d/src/sub/b.txt", "b");
        put("d/src/sub/deeper/c.txt", "c");
        put("d/src/.hidden", "h");
    }
    void TearDown() override
    {
        // The hook and the drive table both outlive the fixture. A hook left in place would still
        // be asked during the next test's copies, and the drive letters would go on pointing into
        // a deleted folder.
        MiscUtil::setFolderCopyHook(nullptr);
        kaldor::DriveTable::instance().reload();
    }
    // Makes the parent folders as needed and truncates an existing file. The assertion inside
    // leaves only this helper, not the calling test, though the test is still marked as failed.
    void put(const QString& rel, const QByteArray& content)
    {
        const QString file = base + QLatin1Char('/') + rel;
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    }
    // A file that cannot be opened reads as "<missing>", which keeps it apart from one that exists
    // and is empty.
    QByteArray get(const QString& rel) const
    {
        QFile f(base + QLatin1Char('/') + rel);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Follows links, so a link whose target is gone counts as absent. Tests that must rule out the
    // link itself ask isSymLink() as well.
    bool exists(const QString& rel) const { return QFileInfo::exists(base + QLatin1Char('/') + rel); }

    QTemporaryDir dir;
    QString base;
};

using Copy = bool (*)(QString, QString, int, QCoreApplication*);

} // namespace

TEST_F(FolderCopyTest, BothVariantsCopyTheTreeAndLeaveHiddenEntriesAndLinksOut)
{
    ASSERT_TRUE(QFile::link(base + "/d/src/a.txt", base + "/d/src/link.txt"));
    ASSERT_TRUE(QFile::link(base + "/d/src/sub", base + "/d/src/linkdir"));
    // The last source is written with a backslash and in capitals, while the folder on disk is
    // "src": the lookup has to bridge both. The targets do not exist yet, the first one through
    // several levels.
    const struct {
        const char* name;
        Copy copy;
        const char* source;
        const char* target;
    } cases[] = {{"no overwrite", &MiscUtil::copyFolder, "D:/src", "E:/x/y/z"},
                 {"no overwrite, trailing slashes", &MiscUtil::copyFolder, "D:/src/", "E:/x2/"},
                 {"overwrite", &MiscUtil::copyFolderTree, "D:\\SRC", "E:/x3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.copy(QLatin1String(c.source), QLatin1String(c.target), 0, nullptr));
        // Turns the drive path into one below the base folder by dropping "E:/": "E:/x/y/z"
        // becomes "e/x/y/z". A trailing slash only gives a doubled one later, which the file
        // system ignores.
        const QString t = QStringLiteral("e/") + QLatin1String(c.target).mid(3);
        EXPECT_EQ(get(t + "/a.txt"), "a");
        EXPECT_EQ(get(t + "/sub/b.txt"), "b");
        EXPECT_EQ(get(t + "/sub/deeper/c.txt"), "c");
        EXPECT_FALSE(exists(t + "/.hidden"));
        // Both questions are needed: exists() alone would also be false for a copied link that
        // points nowhere.
        EXPECT_FALSE(QFileInfo(base + "/" + t + "/link.txt").exists() || QFileInfo(base + "/" + t + "/link.txt").isSymLink());
        EXPECT_FALSE(QFileInfo(base + "/" + t + "/linkdir").isSymLink() || exists(t + "/linkdir"));
    }
    // The source is left as it was.
    EXPECT_EQ(get("d/src/a.txt"), "a");
}

TEST_F(FolderCopyTest, MissingSourceOrDriveRootFailsWithoutCreatingAnything)
{
    EXPECT_FALSE(MiscUtil::copyFolder(QStringLiteral("D:/nothing"), QStringLiteral("E:/t"), 0, nullptr));
    EXPECT_FALSE(MiscUtil::copyFolderTree(QStringLiteral("D:/nothing"), QStringLiteral("E:/t"), 0, nullptr));
    EXPECT_FALSE(exists("e/t"));
    // Drive C: is mapped to a folder that does not exist; Q: is not mapped.
    EXPECT_FALSE(MiscUtil::copyFolder(QStringLiteral("D:/src"), QStringLiteral("C:/t"), 0, nullptr));
    EXPECT_FALSE(MiscUtil::copyFolderTree(QStringLiteral("D:/src"), QStringLiteral("Q:/t"), 0, nullptr));
    // The copy must not make up for a missing drive root by creating it.
    EXPECT_FALSE(exists("c"));
    // An empty source gives an empty target.
    QDir().mkpath(base + "/d/empty");
    EXPECT_TRUE(MiscUtil::copyFolder(QStringLiteral("D:/empty"), QStringLiteral("E:/empty/copy"), 0, nullptr));
    EXPECT_TRUE(QFileInfo(base + "/e/empty/copy").isDir());
    EXPECT_TRUE(QDir(base + "/e/empty/copy").isEmpty());
}

TEST_F(FolderCopyTest, ExistingFilesStopTheFirstVariantAndAreReplacedByTheSecond)
{
    ASSERT_TRUE(MiscUtil::copyFolder(QStringLiteral("D:/src"), QStringLiteral("E:/t"), 0, nullptr));
    put("e/t/sub/b.txt", "changed");
    // Without write permission on the old file, the replacing variant cannot pass simply by
    // opening it and writing over it.
    QFile::setPermissions(base + "/e/t/sub/b.txt", QFile::ReadOwner);
    put("d/src/a.txt", "new a");
    // The source now has "new a", yet the target must still read "a" afterwards: the refusal may
    // not come after some files have already been replaced.
    EXPECT_FALSE(MiscUtil::copyFolder(QStringLiteral("D:/src"), QStringLiteral("E:/t"), 0, nullptr));
    EXPECT_EQ(get("e/t/a.txt"), "a");
    EXPECT_EQ(get("e/t/sub/b.txt"), "changed");
    EXPECT_TRUE(MiscUtil::copyFolderTree(QStringLiteral("D:/src"), QStringLiteral("E:/t"), 0, nullptr));
    EXPECT_EQ(get("e/t/a.txt"), "new a");
    EXPECT_EQ(get("e/t/sub/b.txt"), "b");
}

TEST_F(FolderCopyTest, MoveEmptiesTheSource)
{
    // A read-only source file must be moved like the others. The third argument selects this: 1
    // moves, 0 copies.
    QFile::setPermissions(base + "/d/src/sub/b.txt", QFile::ReadOwner);
    ASSERT_TRUE(MiscUtil::copyFolderTree(QStringLiteral("D:/src"), QStringLiteral("E:/moved"), 1, nullptr));
    EXPECT_EQ(get("e/moved/sub/deeper/c.txt"), "c");
    EXPECT_EQ(get("e/moved/sub/b.txt"), "b");
    // Only the hidden file, which is not moved, stays behind.
    EXPECT_EQ(QDir(base + "/d/src").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{".hidden"});
}

TEST_F(FolderCopyTest, AFailedWriteStopsTheCopyAndLeavesNoPartFile)
{
    static int calls = 0;
    calls = 0;
    // The hook lets a file through by returning true. The count is 1 for a.txt, which passes, and
    // 2 for b.txt, which is refused; a final count of 2 therefore also proves that c.txt was never
    // tried.
    MiscUtil::setFolderCopyHook([](const QString&) { return ++calls < 2; });
    EXPECT_FALSE(MiscUtil::copyFolderTree(QStringLiteral("D:/src"), QStringLiteral("E:/t"), 1, nullptr));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(get("e/t/a.txt"), "a");
    EXPECT_FALSE(exists("e/t/sub/b.txt"));
    // Moving stopped: what was not copied is still in the source.
    EXPECT_FALSE(exists("d/src/a.txt"));
    EXPECT_EQ(get("d/src/sub/b.txt"), "b");

    // A stop asked for ends the copy before its next file.
    MiscUtil::setFolderCopyHook(nullptr);
    MiscUtil::requestFolderCopyStop(true);
    EXPECT_FALSE(MiscUtil::copyFolder(QStringLiteral("D:/src"), QStringLiteral("E:/u"), 0, nullptr));
    // The request is taken back at once, so that it cannot stop the copies of a later test.
    MiscUtil::requestFolderCopyStop(false);
    EXPECT_FALSE(exists("e/u/sub/b.txt"));
}

TEST_F(FolderCopyTest, AReplacingCopyThatFailsHalfWayKeepsEveryOldFileWhole)
{
    // The second file fails as on a full disk: the first is new, the
    // second still the old one (never deleted before its successor is
    // whole), the third untouched; no temporary file stays.
    ASSERT_TRUE(MiscUtil::copyFolder(QStringLiteral("D:/src"), QStringLiteral("E:/t"), 0, nullptr));
    put("d/src/a.txt", "new a");
    put("d/src/sub/b.txt", "new b");
    put("d/src/sub/deeper/c.txt", "new c");
    // The old file is read-only here, so that keeping and later replacing it are both tested in
    // the harder case.
    QFile::setPermissions(base + "/e/t/sub/b.txt", QFile::ReadOwner);
    static QStringList written;
    written.clear();
    // Notes each target name and refuses the second, so the list shows both the order of the copy
    // and where it ended.
    MiscUtil::setFolderCopyHook([](const QString& to) {
        written << QFileInfo(to).fileName();
        return written.size() < 2;
    });
    EXPECT_FALSE(MiscUtil::copyFolderTree(QStringLiteral("D:/src"), QStringLiteral("E:/t"), 0, nullptr));
    EXPECT_EQ(written, QStringList({"a.txt", "b.txt"}));
    EXPECT_EQ(get("e/t/a.txt"), "new a");
    EXPECT_EQ(get("e/t/sub/b.txt"), "b");
    EXPECT_EQ(get("e/t/sub/deeper/c.txt"), "c");
    // Listing with and without hidden files gives the same result only if there are no hidden
    // ones. A temporary file has a name starting with a dot, such as ".b.txt.qemcopy", and would
    // show up as the difference.
    for (const char* folder : {"e/t", "e/t/sub"})
        EXPECT_EQ(QDir(base + "/" + folder).entryList(QDir::Files | QDir::Hidden), QDir(base + "/" + folder).entryList(QDir::Files))
            << folder;

    // A temporary file left by an interrupted copy is simply written again.
    put("e/t/sub/.b.txt.qemcopy", "left over");
    MiscUtil::setFolderCopyHook(nullptr);
    ASSERT_TRUE(MiscUtil::copyFolderTree(QStringLiteral("D:/src"), QStringLiteral("E:/t"), 0, nullptr));
    EXPECT_EQ(get("e/t/sub/b.txt"), "new b");
    EXPECT_FALSE(exists("e/t/sub/.b.txt.qemcopy"));
    // The old target file was made read-only above; its replacement must not inherit that.
    EXPECT_TRUE(QFileInfo(base + "/e/t/sub/b.txt").isWritable());
}
