/*
 * Tests the layer that turns Windows-style paths into real files, remembers such answers, checks
 * that a path stays inside a folder, and copies, removes or replaces files. The fixture builds a
 * small installation in a temporary folder, makes it the program folder and fills the drive table
 * from it; the tests then compare resolved paths as plain strings. The program folder, drive
 * table, working folder and environment belong to the whole process, so they are set in a fixed
 * order before a test and put back after it.
 */
#include "KeptPaths.h"
#include "Paths.h"

#include "QtPrint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <vector>

using namespace kaldor;

namespace {

// Creates missing parent folders and leaves a one-byte file, cutting an existing one down to that.
// A failed ASSERT here ends only this helper, not the test that called it.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// Members are destroyed after TearDown, so the tree still exists while the process-wide settings
// are being put back.
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        // The temporary folder may itself be reached through a link; the canonical form keeps
        // string comparisons with resolved paths exact.
        root = QFileInfo(tmp.path()).canonicalFilePath();
        oldCwd = QDir::currentPath();
        // root/kaldor/dovo is the program folder, root stands for C:.
        QDir().mkpath(root + "/kaldor/dovo");
        // TEMP and the DOVO folder below are upper case on purpose, so that lower-case requests
        // have to be matched against the disk.
        QDir().mkpath(root + "/kaldor/TEMP");
        QDir().mkpath(root + "/cdrom/DOVO");
        touch(root + "/kaldor/dovo/DOZIRO.INI");
        touch(root + "/cdrom/cdinfo.ini");
        ASSERT_EQ(::symlink(QFile::encodeName(root + "/cdrom").constData(),
                            QFile::encodeName(root + "/kaldor/CdLink").constData()), 0);
        // The order matters: reload() reads the environment and the drives.ini of the program
        // folder, so both must be settled first. It also discards entries made with set(), so E:
        // is added after it.
        setProgramDir(root + "/kaldor/dovo");
        qunsetenv("KALDOR_DRIVES");
        DriveTable::instance().reload();
        DriveTable::instance().set('E', root + "/cdrom", DriveKind::Cdrom);
        QDir::setCurrent(root + "/kaldor/dovo");
    }
    void TearDown() override
    {
        // The process must leave the temporary tree before tmp deletes it. The reload comes last,
        // so that the table no longer rests on this test's program folder.
        QDir::setCurrent(oldCwd);
        setProgramDir(QString());
        DriveTable::instance().reload();
    }
    QTemporaryDir tmp;
    QString root;
    QString oldCwd;
};

TEST_F(PathsTest, ResolvesDriveLettersCaseAndDots)
{
    // Each part of a path is matched to the name on disk: for "e:\CDINFO.INI", E: gives root/cdrom
    // and CDINFO.INI then finds cdinfo.ini. Parts that do not exist keep the spelling given, and a
    // trailing slash is kept.
    struct Case {
        const char* in;
        QString out;
    } cases[] = {
        {"C:\\KALDOR\\DOVO\\doziro.ini", root + "/kaldor/dovo/DOZIRO.INI"},
        {"c:/kaldor/dovo/DOZIRO.INI", root + "/kaldor/dovo/DOZIRO.INI"},
        {"C:", root},
        {"e:\\CDINFO.INI", root + "/cdrom/cdinfo.ini"},
        {"E:/dovo/", root + "/cdrom/DOVO/"},
        {"../temp/", root + "/kaldor/TEMP/"},
        {"..\\TEMP\\new.txt", root + "/kaldor/TEMP/new.txt"},      // new files keep their case
        {"./Doziro.ini", root + "/kaldor/dovo/DOZIRO.INI"},
        {"../DOVO/./../dovo/doziro.INI", root + "/kaldor/dovo/DOZIRO.INI"},
        {"C:/../../kaldor/dovo", root + "/kaldor/dovo"},           // ".." stops at the drive root
        {"C:/NoSuch/Folder/File.TXT", root + "/NoSuch/Folder/File.TXT"},
        {"C:/KALDOR/cdlink/CDINFO.ini", root + "/kaldor/CdLink/cdinfo.ini"},   // through a link
        {"C:/kaldor/cdlink/../dovo", root + "/kaldor/dovo"},   // ".." is taken by name, as on Windows
        {"Q:/kaldor", "Q:/kaldor"},                                // unknown drive stays as given
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolvePath(QString::fromUtf8(c.in)), c.out) << c.in;
}

TEST_F(PathsTest, AsciiCaseOnlyIsFolded)
{
    touch(root + "/kaldor/dovo/ÄPFEL.txt");
    // The small ä does not match the Ä on disk, so the name counts as a new file and comes back as
    // typed, including its TXT.
    EXPECT_EQ(resolvePath("C:/kaldor/dovo/äpfel.TXT"), root + "/kaldor/dovo/äpfel.TXT");
    // Here only ASCII letters differ, so the file on disk is found and its own spelling returned.
    EXPECT_EQ(resolvePath("C:/kaldor/dovo/Äpfel.TXT"), root + "/kaldor/dovo/ÄPFEL.txt");
}

TEST_F(PathsTest, DriveTableFromFileAndEnvironment)
{
    QFile ini(root + "/kaldor/dovo/drives.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // D= is relative and starts at the program folder: root/kaldor/dovo/../../cdrom is root/cdrom.
    // F= is given here and in the environment below with different folders, to show which one
    // counts.
    ini.write("[Drives]\r\nD=../../cdrom\r\nDType=cdrom\r\nF=/srv/f\r\n[Shares]\r\nbox/share=" + root.toUtf8()
              + "/kaldor\r\n");
    // Closing writes the buffered text out before reload() reads the file.
    ini.close();
    qputenv("KALDOR_DRIVES", ("F=" + root + "/kaldor;G=/mnt/g;GType=removable;").toUtf8());
    DriveTable::instance().reload();
    DriveTable& t = DriveTable::instance();
    // E: from SetUp is gone, because a reload builds the table anew instead of adding to it.
    EXPECT_EQ(t.letters(), (QList<QChar>{'C', 'D', 'F', 'G'}));
    EXPECT_EQ(t.folder('C'), root);                      // default: installation root
    EXPECT_EQ(t.folder('d'), root + "/cdrom");           // relative to the program folder
    EXPECT_EQ(t.kind('D'), DriveKind::Cdrom);
    EXPECT_EQ(t.folder('F'), root + "/kaldor");          // the environment wins
    EXPECT_EQ(t.kind('G'), DriveKind::Removable);
    EXPECT_EQ(t.lettersAfter('C'), (QList<QChar>{'D', 'F', 'G'}));
    // The share is found whatever its case and slashes: \\BOX\Share becomes root/kaldor, and the
    // rest is then matched to the disk like any other path. An unknown share stays as given.
    EXPECT_EQ(resolvePath("\\\\BOX\\Share\\dovo\\doziro.ini"), root + "/kaldor/dovo/DOZIRO.INI");
    EXPECT_EQ(resolvePath("//other/share/x"), "//other/share/x");
    // Must come before TearDown, whose reload would otherwise take these drives in again.
    qunsetenv("KALDOR_DRIVES");
}

// The kept answers of the resolver never show a file that is gone or miss
// one that came under the name given; what one stat cannot see (another
// case, another drive folder) is seen after the events that drop them.
TEST_F(PathsTest, KeptAnswersFollowTheFilesAndTheDriveTable)
{
    QDir().mkpath(root + "/d1/kaldor/qemdata");
    QDir().mkpath(root + "/d2/kaldor/qemdata");
    DriveTable::instance().set('D', root + "/d1");
    // Starts as true so that the first miss has to write false.
    bool exists = true;

    // Missed, then there under the name given: seen at once.
    const QString name = "D:/KALDOR/QEMDATA/EU/DAIHIN.DAT";
    // Only the folders that exist take their spelling from the disk: KALDOR/QEMDATA becomes
    // kaldor/qemdata, while EU/DAIHIN.DAT stays as asked.
    EXPECT_EQ(resolvePathKept(name, &exists), root + "/d1/kaldor/qemdata/EU/DAIHIN.DAT");
    EXPECT_FALSE(exists);
    touch(root + "/d1/kaldor/qemdata/EU/DAIHIN.DAT");
    EXPECT_EQ(resolvePathKept(name, &exists), root + "/d1/kaldor/qemdata/EU/DAIHIN.DAT");
    EXPECT_TRUE(exists);

    // Gone: missed at once.
    QFile::remove(root + "/d1/kaldor/qemdata/EU/DAIHIN.DAT");
    EXPECT_EQ(resolvePathKept(name, &exists), root + "/d1/kaldor/qemdata/EU/DAIHIN.DAT");
    EXPECT_FALSE(exists);

    // A file that appears in another case after a miss is found once the
    // answers are dropped.
    const QString other = "D:/kaldor/qemdata/eu/CHOHIN.DAT";
    // This miss leaves a kept answer ending in CHOHIN.DAT. The file created next is chohin.dat,
    // which a look at the kept name alone does not find, hence the call that drops the answers.
    resolvePathKept(other, &exists);
    EXPECT_FALSE(exists);
    touch(root + "/d1/kaldor/qemdata/EU/chohin.dat");
    forgetResolvedPaths();
    EXPECT_EQ(resolvePathKept(other, &exists), root + "/d1/kaldor/qemdata/EU/chohin.dat");
    EXPECT_TRUE(exists);

    // Every change of the drive table drops them too.
    touch(root + "/d2/kaldor/qemdata/EU/chohin.dat");
    // Each entry pairs a change with the answer expected after it. Apart from the first, the
    // changes take D: out of the table, so the path comes back exactly as given.
    const struct {
        std::function<void()> change;
        QString answer;
    } changes[] = {
        {[&] { DriveTable::instance().set('D', root + "/d2"); }, root + "/d2/kaldor/qemdata/EU/chohin.dat"},
        {[&] { DriveTable::instance().remove('D'); }, other},
        {[&] { DriveTable::instance().clear(); }, other},
        {[&] { DriveTable::instance().reload(); }, other},
        {[&] { setProgramDir(root + "/kaldor/dovo"); }, other},
    };
    for (const auto& c : changes) {
        // Puts D: back on d1 and resolves once, so that an answer is kept before the change;
        // without it a stale answer could not show up.
        DriveTable::instance().set('D', root + "/d1");
        EXPECT_EQ(resolvePathKept(other), root + "/d1/kaldor/qemdata/EU/chohin.dat");
        c.change();
        EXPECT_EQ(resolvePathKept(other), c.answer);
    }
}

// The same relative text is resolved from two working folders. The files differ in case as well,
// a.txt and A.TXT, so an answer kept under the text alone would be caught.
TEST_F(PathsTest, KeptAnswersOfRelativePathsAreThoseOfTheirWorkingFolder)
{
    touch(root + "/kaldor/TEMP/a.txt");
    touch(root + "/cdrom/TEMP/A.TXT");
    EXPECT_EQ(resolvePathKept("../temp/A.TXT"), root + "/kaldor/TEMP/a.txt");
    QDir::setCurrent(root + "/cdrom/DOVO");
    EXPECT_EQ(resolvePathKept("../temp/A.TXT"), root + "/cdrom/TEMP/A.TXT");
}

TEST_F(PathsTest, ContainmentCheck)
{
    const QString base = root + "/kaldor/TEMP";
    QDir().mkpath(base + "/sub");
    QDir().mkpath(root + "/outside");
    ASSERT_EQ(::symlink(QFile::encodeName(root + "/outside").constData(),
                        QFile::encodeName(base + "/escape").constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(base + "/sub").constData(),
                        QFile::encodeName(base + "/inner").constData()), 0);
    // Inside means strictly below the base, and the path need not exist. Names and links both
    // count: "sub/../../x" climbs out by name, "escape/file" leaves through a link, and "TEMP2/x"
    // merely shares the first letters of the base.
    struct Case {
        QString path;
        bool inside;
    } cases[] = {
        {base + "/a.txt", true},
        {base + "/sub/../b.txt", true},
        {base + "/new/dir/c.txt", true},
        {base, false},
        {base + "/", false},
        {base + "/../x", false},
        {base + "/sub/../../x", false},
        {base + "\\..\\x", false},
        {base + "2/x", false},                      // a sibling with a longer name
        {base + "/escape/file", false},             // through a link out of the folder
        {base + "/escape", false},
        {base + "/inner/file", true},               // a link that stays inside
        {base + "/inner/../../x", false},
        {"../TEMP/rel.txt", true},                  // relative to the working folder
    };
    for (const Case& c : cases)
        EXPECT_EQ(isInside(base, c.path), c.inside) << qPrintable(c.path);
    // Returns the joined path, or an empty string when the result would leave the base. Absolute
    // paths and drive letters are refused, not appended to the base.
    EXPECT_EQ(insidePath(base, "sub/x.txt"), base + "/sub/x.txt");
    EXPECT_EQ(insidePath(base, "../x.txt"), QString());
    EXPECT_EQ(insidePath(base, "/etc/passwd"), QString());
    EXPECT_EQ(insidePath(base, "C:/x"), QString());
}

// A safe name is a single path component. Blanks and non-ASCII letters are allowed; separators of
// either kind, a colon, control characters, the two dot names and an empty name are not.
TEST(SafeName, Components)
{
    for (const char* ok : {"G50100", "A1", "model.pat", "部品", "a b"})
        EXPECT_TRUE(isSafeName(QString::fromUtf8(ok))) << ok;
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "C:", "a\nb", "a\tb"})
        EXPECT_FALSE(isSafeName(QString::fromUtf8(bad))) << bad;
}

TEST_F(PathsTest, RemoveAndCopyTreesNeverFollowLinks)
{
    // Lies outside the tree and is reached only through links, so its file shows whether a removal
    // went through one.
    const QString victim = root + "/victim";
    touch(victim + "/keep.txt");
    const QString tree = root + "/tree";
    touch(tree + "/a/b.txt");
    touch(tree + "/c.txt");
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(tree + "/a/link").constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(victim + "/keep.txt").constData(),
                        QFile::encodeName(tree + "/filelink").constData()), 0);

    const QString copy = root + "/copy";
    EXPECT_TRUE(copyTree(tree, copy));
    EXPECT_TRUE(QFile::exists(copy + "/a/b.txt"));
    EXPECT_TRUE(QFile::exists(copy + "/c.txt"));
    // exists() follows links, and both targets still exist, so false means that no link was made
    // in the copy.
    EXPECT_FALSE(QFileInfo(copy + "/a/link").exists());
    EXPECT_FALSE(QFileInfo(copy + "/filelink").exists());

    // A link in the target is replaced, not written through.
    ASSERT_EQ(::symlink(QFile::encodeName(victim + "/keep.txt").constData(),
                        QFile::encodeName(copy + "/c.txt.new").constData()), 0);
    // A single file is accepted as the source too.
    EXPECT_TRUE(copyTree(tree + "/c.txt", copy + "/c.txt.new"));
    EXPECT_FALSE(QFileInfo(copy + "/c.txt.new").isSymLink());

    EXPECT_TRUE(removeTree(tree));
    EXPECT_FALSE(QFileInfo::exists(tree));
    EXPECT_TRUE(QFile::exists(victim + "/keep.txt"));
    // A tree that is already gone counts as removed.
    EXPECT_TRUE(removeTree(root + "/does-not-exist"));
}

TEST_F(PathsTest, CopiedFilesKeepTheirBytesAndPermissionsAndLeaveNothingElse)
{
    const QString tree = root + "/src";
    QDir().mkpath(tree + "/sub");
    // 307207 bytes, so the last 1024-byte block is only partly filled. The pattern runs through
    // all 256 byte values before it repeats, for example 9 * 31 = 279 is stored as 23, so bytes
    // shifted within a block show up.
    QByteArray big(300 * 1024 + 7, '\0');
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 31);
    const struct {
        const char* name;
        QByteArray bytes;
        QFile::Permissions perms;
    } files[] = {
        {"/empty.dat", QByteArray(), QFile::ReadOwner | QFile::WriteOwner},
        {"/sub/big.dat", big, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup},
        {"/run.sh", "#!/bin/sh\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner},
        {"/sub/readonly.ini", "[A]\n", QFile::ReadOwner},
    };
    for (const auto& f : files) {
        QFile out(tree + f.name);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(f.bytes);
        out.close();
        // Set after writing, since one of the files ends up read-only and must still be copied.
        ASSERT_TRUE(out.setPermissions(f.perms));
    }
    const QString copy = root + "/dst";
    touch(copy + "/sub/big.dat");   // an older file is replaced
    ASSERT_TRUE(copyTree(tree, copy));
    for (const auto& f : files) {
        QFile in(copy + f.name);
        ASSERT_TRUE(in.open(QIODevice::ReadOnly)) << f.name;
        EXPECT_EQ(in.readAll(), f.bytes) << f.name;
        // The mask keeps the owner and group bits and drops those for others and for the current
        // user, which Qt reports in addition. For big.dat 0x6040 is compared.
        EXPECT_EQ(in.permissions() & 0x7070, f.perms & 0x7070) << f.name;
    }
    // Two files lie in each folder of the source, so a leftover temporary file, hidden or not,
    // would raise the count.
    EXPECT_EQ(QDir(copy).entryList(QDir::Files | QDir::Hidden).size(), 2);
    EXPECT_EQ(QDir(copy + "/sub").entryList(QDir::Files | QDir::Hidden).size(), 2);
    // A name at the length limit copies as well.
    const QString longName = "/" + QString(255 - 4, QLatin1Char('n')) + ".ini";
    // The name is 251 letters plus ".ini", 255 in all, so a temporary name made by lengthening it
    // would not fit.
    touch(tree + longName);
    EXPECT_TRUE(copyTree(tree + longName, copy + longName));
    EXPECT_TRUE(QFileInfo::exists(copy + longName));
    // A source that cannot be read copies nothing under the target's name.
    EXPECT_FALSE(copyTree(tree + "/missing.dat", copy + "/missing.dat"));
    EXPECT_FALSE(QFileInfo::exists(copy + "/missing.dat"));
}

TEST_F(PathsTest, ReplacedFilesHoldTheNewBytesKeepTheirPermissionsAndLeaveNothingElse)
{
    const QString folder = root + "/jobs";
    QDir().mkpath(folder);
    const QString job = folder + "/JOB.PRN";
    ASSERT_TRUE(writeFileReplacing(job, "first\n"));
    // A new file gets the permissions of any new file of the process.
    QFile plain(folder + "/plain");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(QFile(job).permissions(), plain.permissions());
    // Removed again because the last check expects JOB.PRN to be the only file.
    ASSERT_TRUE(plain.remove());

    // An existing file is replaced whole and keeps its permissions.
    ASSERT_TRUE(QFile(job).setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(writeFileReplacing(job, QByteArray("second")));
    QFile in(job);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    EXPECT_EQ(in.readAll(), QByteArray("second"));
    EXPECT_EQ(in.permissions() & 0x7070, QFile::Permissions(QFile::ReadOwner | QFile::WriteOwner) & 0x7070);
    // Empty content is valid and leaves an empty file, not an error.
    ASSERT_TRUE(writeFileReplacing(job, QByteArray()));
    EXPECT_EQ(QFileInfo(job).size(), 0);

    // What cannot be written leaves the target as it was and no temporary file.
    QDir().mkpath(folder + "/sub");
    // A folder under the target's name makes the write fail, as do a missing parent folder and an
    // empty name.
    EXPECT_FALSE(writeFileReplacing(folder + "/sub", "x"));
    EXPECT_TRUE(QFileInfo(folder + "/sub").isDir());
    EXPECT_FALSE(writeFileReplacing(folder + "/missing/JOB.PRN", "x"));
    EXPECT_FALSE(writeFileReplacing(QString(), "x"));
    // Hidden files are listed so that a temporary file with a leading dot is noticed; the folder
    // sub is not a file and does not count.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"JOB.PRN"}));
}

} // namespace
