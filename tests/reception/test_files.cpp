// The reception's file operations: sizes and send-list places, zip
// extraction of good, damaged and hostile archives, and the send list's
// moves into the backup folder.
#include "MboxInstall.h"

#include "DeliveryWriter.h"
#include "ReceptionFiles.h"

#include "Codec.h"
#include "Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace kaldor::delivery;

namespace {

ZipEntry entry(const QByteArray& name, const QByteArray& data = "x")
{
    ZipEntry e;
    e.name = name;
    e.data = data;
    return e;
}

// Works inside an entered installation, so that paths starting with "D:" reach its data drive.
// dest ends in a slash because the tests append entry names to it directly, and it lies one level
// below the root, so an entry climbing out with ".." would land in inst.root().
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        inst.enter();
        dest = inst.root() + "/dest/";
        QDir().mkpath(dest);
    }
    void TearDown() override { inst.leave(); }
    QString zip(const QList<ZipEntry>& entries, const QString& name = "a.zip")
    {
        const QString p = inst.root() + "/" + name;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a QString.
        EXPECT_TRUE(writeZip(p, entries));
        return p;
    }
    MboxInstall inst;
    QString dest;
};

} // namespace

TEST(ReceptionText, SizeTextAndSendListPlaces)
{
    // The texts are the reception's own format and not a plain division: 0 and 1023 bytes both
    // read "1 KB", 1536 bytes read "1.52 KB" and exactly 3 MB reads "3.1 MB". The casts to qint64
    // are needed because 5 << 30 does not fit a 32-bit int.
    const struct {
        qint64 n;
        const char* text;
    } sizes[] = {{0, "1 KB"},         {1023, "1 KB"},         {1536, "1.52 KB"},
                 {3 << 20, "3.1 MB"}, {qint64(5) << 30, "5.1 GB"}, {qint64(2) << 40, "2.1 TB"}};
    for (const auto& c : sizes)
        EXPECT_EQ(sizeText(c.n), QString::fromLatin1(c.text)) << c.n;

    // The first folder decides the place, in either case: frame becomes FL, and image goes below
    // JP. MODEL.CSV keeps its path under youhin and plov, while other files there get the folder
    // name in capitals put in front. A file at the root stays where it is.
    const struct {
        const char* from;
        const char* to;
    } places[] = {{"/frame/A.DAT", "/FL/A.DAT"},           {"/FRAME/B.DAT", "/FL/B.DAT"},
                  {"/youhin/MODEL.CSV", "/youhin/MODEL.CSV"}, {"/youhin/A.JPG", "/YOUHIN/youhin/A.JPG"},
                  {"/image/x.ia0", "/JP/image/x.ia0"},     {"/plov/MODEL.CSV", "/plov/MODEL.CSV"},
                  {"/plov/P.DAT", "/PLOV/plov/P.DAT"},     {"/GCODE.D", "/GCODE.D"}};
    for (const auto& c : places)
        EXPECT_EQ(sendListTarget(c.from), QString::fromLatin1(c.to)) << c.from;
}

TEST_F(FilesTest, ExtractsEntriesWithFoldersCaseAndNameCodes)
{
    // Two name encodings share one archive: this entry carries the UTF-8 flag, while the 部品 entry
    // has Shift JIS bytes and no flag. Both must come out under their proper Unicode names.
    ZipEntry utf8 = entry("data/ü.txt", "u");
    utf8.utf8 = true;
    const QString a = zip({entry("data/INFO.INI", "[Information]\r\n"), entry("data/templist.dat", "t"),
                           entry(kaldor::toSjis("data/部品.DAT"), "sjis"), utf8});

    QStringList folders;
    ASSERT_TRUE(unzipFiles(a, dest, true, &folders, 0, "info.ini"));   // base name, any case
    // The recorded folder is the full destination path with a closing slash, not the name inside
    // the archive.
    EXPECT_EQ(folders, QStringList{dest + "data/"});
    EXPECT_TRUE(QFile::exists(dest + "data/INFO.INI"));
    EXPECT_FALSE(QFile::exists(dest + "data/templist.dat"));

    int count = 0;
    QStringList files;
    // An empty name filter takes the whole archive. INFO.INI is already there from the first call
    // and is extracted again, so the count is 4 and not 3.
    ASSERT_TRUE(unzipArchive(&count, a, dest, true, &files, 0, QString()));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(files.size(), 4);
    EXPECT_EQ(inst.read(dest + QString::fromUtf8("data/部品.DAT")), "sjis");
    EXPECT_EQ(inst.read(dest + QString::fromUtf8("data/ü.txt")), "u");
    // Mode 0 leaves the archive in place, unlike mode 9 in the next test.
    EXPECT_TRUE(QFile::exists(a));

    // Root entries: no folder recorded, none created.
    const QString r = zip({entry("ROOT.DAT", "r")}, "root.zip");
    QStringList none;
    ASSERT_TRUE(unzipFiles(r, dest, true, &none, 0, "root.dat"));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_TRUE(QFile::exists(dest + "ROOT.DAT"));
}

TEST_F(FilesTest, NothingExtractedFailsAndModeNineDeletesTheArchive)
{
    const QString a = zip({entry("a.dat")}, "nomatch.zip");
    // The archive goes even though the filter matched no entry and the call reports failure.
    EXPECT_FALSE(unzipFiles(a, dest, false, nullptr, 9, "other.dat"));
    EXPECT_FALSE(QFile::exists(a));
    // An archive that cannot be opened (minizip opens no archive without
    // entries) is left alone.
    const QString e = zip({}, "empty.zip");
    EXPECT_FALSE(unzipFiles(e, dest, false, nullptr, 9, QString()));
    EXPECT_TRUE(QFile::exists(e));
    EXPECT_FALSE(unzipFiles(inst.root() + "/missing.zip", dest, false, nullptr, 0, QString()));
}

// Archives as Info-ZIP's zip writes them for a delivery: stored and
// deflated entries come out byte for byte; bzip2-packed and encrypted ones
// are refused before anything is written, naming the entry.
TEST_F(FilesTest, InfoZipArchivesOfEachMethod)
{
    const QString zipProgram = QStandardPaths::findExecutable("zip");
    if (zipProgram.isEmpty())
        GTEST_SKIP() << "Info-ZIP's zip is not installed";
    // Fixed but varied text, starting "0 7919 5831 ", made of digits and blanks only. It is long
    // enough for deflate and bzip2 to shrink it, so zip really uses the method asked for; data
    // that does not shrink would be stored instead.
    QByteArray plain;
    for (int i = 0; i < 2000; ++i)
        plain += QByteArray::number(i * 7919 % 10007) + ' ';
    const QString src = inst.root() + "/src";
    inst.write(src + "/FL/F1.DAT", plain);
    inst.write(src + "/FL/F2.DAT", "second");
    const struct {
        const char* name;
        QStringList options;
        // The wanted end of the reason text; the entry name comes before it.
        const char* reason;   // null: extracted
    } cases[] = {
        {"stored", {"-0"}, nullptr},
        {"deflated", {"-9"}, nullptr},
        {"bzip2", {"-Z", "bzip2"}, "圧縮方式 12 には対応していません"},
        {"encrypted", {"-P", "secret"}, "暗号化されています"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored and deflated cases leave files behind, which would spoil the check below that
        // a refused archive writes nothing.
        QDir(dest).removeRecursively();
        QDir().mkpath(dest);
        const QString archive = inst.root() + "/" + c.name + ".zip";
        QProcess zip;
        zip.setWorkingDirectory(src);
        // F2.DAT comes first on purpose. Its six bytes do not shrink, so zip stores them even
        // under bzip2, and the archive starts with an entry that could be extracted. That dest
        // still stays empty shows that the entries are checked before the first one is written.
        zip.start(zipProgram, QStringList{"-q", "-X"} + c.options + QStringList{archive, "FL/F2.DAT", "FL/F1.DAT"});
        ASSERT_TRUE(zip.waitForFinished(30000));
        ASSERT_EQ(zip.exitCode(), 0) << zip.readAllStandardError().constData();
        QString reason;
        int count = 0;
        // The default UnzipGuard is passed only to reach the reason argument behind it.
        const bool ok = unzipArchive(&count, archive, dest, false, nullptr, 0, QString(), UnzipGuard(), &reason);
        if (!c.reason) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(inst.read(dest + "FL/F1.DAT"), plain);
            EXPECT_EQ(inst.read(dest + "FL/F2.DAT"), "second");
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(count, 0);
        // The prefix fits both files, because the entry at fault differs: F1.DAT is the one packed
        // with bzip2, while encryption covers F2.DAT as well.
        EXPECT_TRUE(reason.startsWith("FL/F")) << qPrintable(reason);
        EXPECT_TRUE(reason.endsWith(QString::fromUtf8(c.reason))) << qPrintable(reason);
        EXPECT_TRUE(QDir(dest).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot)) << "nothing written";
    }
}

// A stored entry whose recorded size or CRC is not that of its bytes.
TEST_F(FilesTest, WrittenSizeAndCrcMustBeTheEntrys)
{
    const QString a = zip({entry("a.dat", "0123456789")}, "sized.zip");
    QByteArray bytes = inst.read(a);
    // The uncompressed size of the local header and the central directory.
    const qsizetype central = bytes.indexOf(QByteArray("PK\x01\x02", 4));
    ASSERT_GT(central, 0);
    // The uncompressed size lies at offset 22 of a local header and at offset 24 of a central
    // record, low byte first. Changing 10 to 12 in both places keeps the headers in agreement with
    // each other, so the mismatch shows only against the ten bytes of data.
    bytes[22] = char(12);
    bytes[central + 24] = char(12);
    inst.write(a, bytes);
    QString reason;
    int count = 0;
    EXPECT_FALSE(unzipArchive(&count, a, dest, false, nullptr, 0, QString(), UnzipGuard(), &reason));
    EXPECT_TRUE(reason.startsWith("a.dat：")) << qPrintable(reason);
}

TEST_F(FilesTest, HostileAndDamagedArchivesFail)
{
    // For a symbolic link the entry's data is the link target.
    ZipEntry link = entry("data/link", "/etc/passwd");
    link.symlink = true;
    ZipEntry crc = entry("data/bad.dat", "some content");
    crc.badCrc = true;
    // The cases all start with a harmless ok.dat, so the call must fail as a whole although one
    // entry is good.
    const struct {
        const char* name;
        QList<ZipEntry> entries;
        const char* outside;   // a file that must not appear
    } cases[] = {
        {"dotdot", {entry("ok.dat"), entry("../escaped.dat")}, "escaped.dat"},
        {"backslash dotdot", {entry("ok.dat"), entry("sub\\..\\..\\escaped.dat")}, "escaped.dat"},
        {"absolute", {entry("ok.dat"), entry("/abs.dat")}, "abs.dat"},
        {"drive letter", {entry("ok.dat"), entry("C:/win.dat")}, "win.dat"},
        {"link", {entry("ok.dat"), link}, nullptr},
        {"crc", {entry("ok.dat"), crc}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(dest).removeRecursively();
        QDir().mkpath(dest);
        const QString a = zip(c.entries, "hostile.zip");
        int count = 0;
        EXPECT_FALSE(unzipArchive(&count, a, dest, false, nullptr, 0, QString()));
        if (c.outside) {
            // Covers the places a bad name could lead to. From root/dest/, "../escaped.dat" and
            // "sub\..\..\escaped.dat" both end at root/escaped.dat, and "C:/win.dat" would be
            // root/win.dat because drives.ini maps C: to the root. The check at "/" below is for
            // "/abs.dat".
            EXPECT_FALSE(QFile::exists(inst.root() + "/" + c.outside));
            EXPECT_FALSE(QFile::exists("/" + QString::fromLatin1(c.outside)));
        }
        EXPECT_FALSE(QFileInfo(dest + "data/link").isSymLink());
    }

    // A truncated archive is no archive.
    const QString a = zip({entry("a.dat", QByteArray(5000, 'a')), entry("b.dat", QByteArray(5000, 'b'))}, "cut.zip");
    QByteArray bytes = inst.read(a);
    // A zip archive keeps its directory at the end, so the first half has entry data but no
    // directory to open it by.
    inst.write(a, bytes.left(bytes.size() / 2));
    EXPECT_FALSE(unzipFiles(a, dest, false, nullptr, 0, QString()));

    // A link planted in the destination is not written through.
    QDir(dest).removeRecursively();
    QDir().mkpath(dest);
    inst.write(inst.root() + "/victim.dat", "keep");
    QFile::link(inst.root() + "/victim.dat", dest + "p.dat");
    const QString p = zip({entry("p.dat", "new")}, "planted.zip");
    // The result is left unchecked: refusing the entry and replacing the link are both acceptable,
    // as long as the link's target keeps its content.
    unzipFiles(p, dest, false, nullptr, 0, QString());
    EXPECT_EQ(inst.read(inst.root() + "/victim.dat"), "keep");
}

TEST_F(FilesTest, SendListMovesReplacedFilesIntoTheBackup)
{
    // The program's name for the folder that inst.data() gives as a real path; drives.ini connects
    // the two. The calls get the first form, the checks on disk use the second.
    const QString dataPath = "D:/kaldor/qemdata/";
    const QString work = inst.data() + "/work/001/";
    inst.write(inst.data() + "/FL/A.DAT", "old A");
    inst.write(inst.data() + "/JP/image/x.ia0", "old x");
    inst.write(work + "templist.dat", sendListRecord("/frame/A.DAT", 5) + sendListRecord("\\image\\x.ia0", 5)
                                          + sendListRecord("/NEW.DAT", 3));
    int lines = 0;
    // The total is the sum of the recorded sizes, 5 + 5 + 3, not of files on disk; the work folder
    // holds nothing but the list here.
    EXPECT_EQ(sendListTotalSize(work, &lines), 13);
    EXPECT_EQ(lines, 3);

    QString log;
    QTextStream s(&log);
    EXPECT_EQ(applySendList(&s, dataPath, work, "001"), 0);
    s.flush();
    const QString d = inst.data();
    // The log carries real paths although the data path was given with its drive letter. NEW.DAT
    // has no old file, so its line says Add, yet it names a backup place all the same.
    EXPECT_EQ(log, "Upd," + d + "/FL/A.DAT," + d + "/backup/001/FL/A.DAT,001.dat\r\n"
                   "Upd," + d + "/JP/image/x.ia0," + d + "/backup/001/JP/image/x.ia0,001.dat\r\n"
                   "Add," + d + "/NEW.DAT," + d + "/backup/001/NEW.DAT,001.dat\r\n");
    // The old file has been moved and not copied, so its place is empty until the new one is put
    // there.
    EXPECT_FALSE(QFile::exists(d + "/FL/A.DAT"));
    EXPECT_EQ(inst.read(d + "/backup/001/FL/A.DAT"), "old A");
    EXPECT_EQ(inst.read(d + "/backup/001/JP/image/x.ia0"), "old x");
}

// A send-list record with the size field as given.
QByteArray recordWithSize(const QByteArray& path, const QByteArray& size)
{
    // A record is 63 bytes plus CR LF, with the path at byte 0 and the size right-aligned in bytes
    // 30 to 48. Keep the path within 30 characters and the size within 19: a longer path is partly
    // overwritten by the size, and a longer size makes the record grow.
    QByteArray r(63, ' ');
    r.replace(0, path.size(), path);
    r.replace(30, 19, size.rightJustified(19, ' '));
    return r + "\r\n";
}

TEST_F(FilesTest, SendListSizesThatNoFileCanHaveMarkADamagedDelivery)
{
    const QString work = inst.data() + "/work/001/";
    const QByteArray longPath = "/frame/A_NAME_THAT_REACHES_30.DAT";
    // A total of -1 marks the delivery as damaged. The first case adds 5 + 1000 + 7 = 1012. In the
    // second, "12abc" counts as 0 and not as 12. 1e19 is above the signed 64-bit limit of about
    // 9.22e18; 9e18 alone is below it, but two of them make 1.8e19.
    const struct {
        const char* name;
        QList<QByteArray> sizes;
        qint64 total;
    } cases[] = {
        {"decimal and exponent", {"5", "1e3", "  7"}, 1012},
        {"not a number counts as 0", {"5", "12abc", ""}, 5},
        {"beyond 64 bits", {"5", "1e19"}, -1},
        {"infinite", {"inf"}, -1},
        {"not a number at all", {"nan"}, -1},
        {"negative", {"-5"}, -1},
        {"a sum beyond 64 bits", {"9e18", "9e18"}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray list;
        for (const QByteArray& size : c.sizes)
            list += recordWithSize("/A.DAT", size);
        inst.write(work + "templist.dat", list);
        int lines = 0;
        EXPECT_EQ(sendListTotalSize(work, &lines), c.total);
        // The lines are counted in full even when the total is -1.
        EXPECT_EQ(lines, c.sizes.size());
    }
    // A path that reaches character 30 leaves no readable size: 0.
    inst.write(work + "templist.dat", sendListRecord(QString::fromLatin1(longPath), 99) + sendListRecord("/B.DAT", 4));
    int lines = 0;
    EXPECT_EQ(sendListTotalSize(work, &lines), 4);
    EXPECT_EQ(lines, 2);
}

TEST_F(FilesTest, SendListFailures)
{
    const QString dataPath = "D:/kaldor/qemdata/";
    const QString work = inst.data() + "/work/001/";
    QString log;
    QTextStream s(&log);

    // Missing and unreadable send lists both stop the application.
    EXPECT_EQ(applySendList(&s, dataPath, work, "001"), 9);
    inst.write(work + "templist.dat", sendListRecord("/A.DAT", 1));
    QFile::setPermissions(work + "templist.dat", QFile::WriteOwner);
    // Root can read the file whatever its mode, so the check runs only where taking the permission
    // away had an effect.
    if (!QFileInfo(work + "templist.dat").isReadable()) {
        EXPECT_EQ(applySendList(&s, dataPath, work, "001"), 9);
    }
    // Writing to an existing file keeps its mode, so without this the lists written below would be
    // unreadable too.
    QFile::setPermissions(work + "templist.dat", QFile::ReadOwner | QFile::WriteOwner);

    // A path that climbs out of the data folder moves nothing.
    inst.write(inst.root() + "/ddrive/kaldor/secret.dat", "secret");
    // From the data folder, "/../secret.dat" leads to ddrive/kaldor/secret.dat, the file written
    // just above.
    inst.write(work + "templist.dat", sendListRecord("/../secret.dat", 6));
    EXPECT_EQ(applySendList(&s, dataPath, work, "001"), 6);
    EXPECT_EQ(inst.read(inst.root() + "/ddrive/kaldor/secret.dat"), "secret");

    // A file in the way of a move stops the list.
    inst.write(inst.data() + "/A.DAT", "a");
    inst.write(work + "templist.dat", sendListRecord("/A.DAT", 1));
    // Puts a folder where the backup of A.DAT should go. The subfolder keeps it from being empty,
    // so it cannot simply be removed or replaced by the file.
    QDir().mkpath(inst.data() + "/backup/001/A.DAT/sub");
    EXPECT_EQ(applySendList(&s, dataPath, work, "001"), 6);
    EXPECT_EQ(inst.read(inst.data() + "/A.DAT"), "a");

    // A failed move in the middle fails the list, though the last one worked.
    inst.write(inst.data() + "/P/B.DAT", "b");
    inst.write(inst.data() + "/C.DAT", "c");
    inst.write(work + "templist.dat", sendListRecord("/P/B.DAT", 1) + sendListRecord("/C.DAT", 1));
    QDir().mkpath(inst.data() + "/backup/001/P");
    // Without write permission the folder accepts no new file, so the move of P/B.DAT fails while
    // C.DAT, which goes one level higher, can still be moved.
    QFile::setPermissions(inst.data() + "/backup/001/P", QFile::ReadOwner | QFile::ExeOwner);
    if (!QFileInfo(inst.data() + "/backup/001/P").isWritable()) {   // not for root
        // The result is 1 and not 6: the list went on after the failed record, as the moved C.DAT
        // shows, and the later success did not hide the failure.
        EXPECT_EQ(applySendList(&s, dataPath, work, "001"), 1);
        EXPECT_EQ(inst.read(inst.data() + "/P/B.DAT"), "b");
        EXPECT_EQ(inst.read(inst.data() + "/backup/001/C.DAT"), "c");
    }
    // Write permission has to come back, or the temporary installation could not delete what lies
    // in this folder.
    QFile::setPermissions(inst.data() + "/backup/001/P", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(FilesTest, FoldersAndSystemLock)
{
    // The path ends in a file name; what matters is that the folders above it appear, three levels
    // at once.
    EXPECT_TRUE(makeFolderPath(inst.root() + "/x/y/z/file.dat"));
    EXPECT_TRUE(QFileInfo(inst.root() + "/x/y/z").isDir());
    inst.write(inst.root() + "/x/y/keep.ini", "k");
    inst.write(inst.root() + "/x/y/z/gone.dat", "g");
    // keep.ini survives one level down, and so do the folders leading to it, while z goes together
    // with its file.
    removeFolderTreeExcept(inst.root() + "/x/", "keep.ini", true);
    EXPECT_TRUE(QFile::exists(inst.root() + "/x/y/keep.ini"));
    EXPECT_FALSE(QFileInfo::exists(inst.root() + "/x/y/z"));
    removeFolderTree(inst.root() + "/x/");
    EXPECT_FALSE(QFileInfo::exists(inst.root() + "/x"));

    EXPECT_EQ(receptionDataPath(true, "D"), "D:/kaldor/qemdata/");
    // The constructor makes no VEDAZUV3 folder, so the isDir() check below shows that asking for
    // the path also creates it.
    EXPECT_EQ(receptionDataPath(false, "D"), "D:/VEDAZUV3/qemdata/");
    EXPECT_TRUE(QFileInfo(inst.root() + "/ddrive/VEDAZUV3/qemdata").isDir());
    // Mode 0 creates the marker qemsys.loc and mode 1 removes it; another value such as 2 is
    // refused.
    EXPECT_TRUE(setSystemLock("D:/kaldor/qemdata/", 0));
    EXPECT_TRUE(QFile::exists(inst.data() + "/qemsys.loc"));
    EXPECT_TRUE(setSystemLock("D:/kaldor/qemdata/", 1));
    EXPECT_FALSE(QFile::exists(inst.data() + "/qemsys.loc"));
    EXPECT_FALSE(setSystemLock("D:/kaldor/qemdata/", 2));
}
