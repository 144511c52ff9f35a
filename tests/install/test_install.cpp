/*
 * Tests the parts of an installation one by one, without the wizard: the settings read from the
 * medium, the texts, the environment check, the shortcut worker and the folder operations. A test
 * writes a small medium into the fixture's tree and then asks CInstInf, one shared instance that
 * must be destroyed before a changed medium is read. The workers are threads that report by
 * posting custom events, so a test waits for the thread, delivers the posted events by hand and
 * compares the codes an EventSink has gathered. Paths with a drive letter such as C:/src land
 * below the tree's root.
 */
#include "../common/TreeFixture.h"

#include "CheckEnv.h"
#include "CreateShortcut.h"
#include "FolderOps.h"
#include "InstInf.h"
#include "InstScreensDef.h"

#include <QCoreApplication>
#include <QEvent>
#include <QRegularExpression>

#include <sys/stat.h>

namespace {

// Collects the custom events the worker threads post.
class EventSink : public QObject {
public:
    QList<int> types;
    bool event(QEvent* e) override
    {
        // QEvent::User is 1000, so worker codes such as 12331 are kept here while Qt's own events
        // go on to the base class.
        if (e->type() >= QEvent::User) {
            types.append(e->type());
            return true;
        }
        return QObject::event(e);
    }
};

// The working folder is the root of an installation medium; the target
// drive C: is the tree's root.
class InstallTest : public TreeFixture {
protected:
    // The medium is found through the working folder, so that folder is set before a test first
    // asks for CInstInf. An instance left from earlier would still hold another medium's settings.
    void SetUp() override
    {
        TreeFixture::SetUp();
        medium = root + "/medium";
        QDir().mkpath(medium);
        QDir::setCurrent(medium);
        CInstInf::destroy();
    }
    void TearDown() override
    {
        CInstInf::destroy();
        // The query is static, so a function left installed would go on answering for the tests
        // that follow.
        CCheckEnv::setFreeSpaceQuery({});
        TreeFixture::TearDown();
    }
    void medium_(const QByteArray& installIni, const QByteArray& pkgKbnLine)
    {
        write(medium + "/install.ini", installIni);
        // Null and empty differ: a null line writes no doziro.ini at all, an empty one would still
        // write the file with its section. A file that is already there stays in both cases unless
        // the caller removes it.
        if (!pkgKbnLine.isNull())
            write(medium + "/qemsys/dovo/doziro.ini", "[ENVSET]\n" + pkgKbnLine + "\n");
    }
    // Runs the check to its end and returns the code it posted. wait() only ends the thread; its
    // event stays queued for the sink until sendPostedEvents() delivers it. With no event value(0)
    // gives 0, so the caller's comparison fails instead of reading past the list.
    int check(EventSink* sink)
    {
        CCheckEnv thread(sink);
        thread.start();
        EXPECT_TRUE(thread.wait(20000));
        QCoreApplication::sendPostedEvents(sink);
        EXPECT_EQ(sink->types.size(), 1);
        return sink->types.value(0);
    }
    QString medium;
};

TEST_F(InstallTest, InstallIniSectionsKeysAndLists)
{
    medium_("# comment line\n"
            "[DISK]\nFREESPACE=200000000\n"
            "[CHECK]\nEXEFILE=kaldor/dovo/kmain\nFREESPACE = 5\n=no key\n"
            "[DIR]\nkaldor/dovo\n#kept\n"
            "[COPYFILE]\nU:kaldor/dovo/kmain\n#a line without equals\nK:kaldor/dovo/DOZIRO.INI\n"
            "[GRP]SETUP]\nNEWVER=a,b\n"
            "[OTHER]\nplain line\n"
            "[DISK]\nFREESPACE=300\n",
            "PkgKBN=0");
    CInstInf* inf = CInstInf::instance();
    EXPECT_EQ(inf->getValue("FREESPACE", "DISK"), "300");   // the later line hides the first
    EXPECT_EQ(inf->getValue("EXEFILE", "CHECK"), "kaldor/dovo/kmain");
    EXPECT_EQ(inf->getValue("FREESPACE", "CHECK"), "");
    // The blank before the equals sign belongs to the key, the one after it is dropped from the
    // value: "FREESPACE = 5" is found as "FREESPACE " with "5".
    EXPECT_EQ(inf->getValue("FREESPACE ", "CHECK"), "5");
    // The bracket inside "[GRP]SETUP]" is dropped from the section's name.
    EXPECT_EQ(inf->getValue("NEWVER", "GRPSETUP"), "a,b");
    EXPECT_EQ(inf->dirCount(), 2);
    // In the list sections a leading # does not make a comment, so such lines count as entries and
    // shift the indexes after them.
    EXPECT_EQ(inf->dirEntry(1), "#kept");
    EXPECT_EQ(inf->copyFileCount(), 3);
    EXPECT_EQ(inf->copyFileEntry(1), "#a line without equals");
    // An index past the end gives an empty string.
    EXPECT_EQ(inf->copyFileEntry(7), "");
    EXPECT_EQ(inf->hanbaiCount(), 0);
}

TEST_F(InstallTest, PackageKindFromTheMediumsEnvironmentFile)
{
    struct Case {
        const char* name;
        QByteArray line;    // null: no file on the medium
        // A file without a PkgKBN line means domestic, but a missing file means overseas.
        bool domestic;
        const char* folder;
    } cases[] = {
        {"PkgKBN 1", "PkgKBN=1", false, "vedazuv3"},
        {"PkgKBN 0", "PkgKBN=0", true, "kaldor"},
        {"no PkgKBN line", "ScreenLANG=02", true, "kaldor"},
        {"no file", QByteArray(), false, "vedazuv3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInstInf::destroy();
        // The "no file" case writes nothing, so the file of the case before it has to go first.
        kaldor::removeTree(medium + "/qemsys");
        medium_("", c.line);
        CInstInf* inf = CInstInf::instance();
        inf->setInstallDrive("D:");
        EXPECT_EQ(inf->isDomestic(), c.domestic);
        EXPECT_EQ(inf->installFolder(), c.folder);
        // A domestic package stays on C: even though D: was set just above; only an overseas one
        // takes the chosen drive.
        EXPECT_EQ(inf->installDrive(), c.domestic ? "C:" : "D:");
        EXPECT_EQ(inf->serverProgramFolder(), inf->installDrive() + "/" + c.folder + "/QEMDATA/DOVO/");
    }
}

TEST_F(InstallTest, TitlesAndMessages)
{
    CInstScreensDef* def = CInstScreensDef::instance();
    EXPECT_EQ(def->getTitle("G91310"), "カルドル電子カタログシステム インストール");
    EXPECT_EQ(def->getTitle("G91300"), "");
    EXPECT_EQ(def->getMessage("MG913099"), "");
    const QString cancel = def->getMessage("MB913001");
    // The blanks at both ends are part of the message and must survive.
    EXPECT_TRUE(cancel.startsWith("     イ"));
    EXPECT_TRUE(cancel.endsWith("か？          "));
    EXPECT_EQ(def->getMessage("MG913014").arg(200), def->getMessage("MG913014").replace("%1", "200"));
    EXPECT_EQ(CInstScreensDef::windowIcon().size(), QSize(16, 16));
    CInstScreensDef::destroy();
}

TEST_F(InstallTest, EnvironmentCheckChoosesTheInstallKind)
{
    // Free space is compared as need against free bytes: 5000000000 against 5000000000 passes,
    // 5000000001 fails with 12330 and leaves kind 0. Both figures lie above 4294967295, the
    // largest 32-bit value. An empty FREESPACE sets no limit, so even 0 free bytes pass.
    struct Case {
        const char* name;
        QByteArray pkgKbn;
        bool program;
        bool env;
        QByteArray freeSpace;
        quint64 free;
        int event;
        int kind;
    } cases[] = {
        {"no FREESPACE never lacks space", "PkgKBN=0", false, false, "", 0, 12331, 1},
        {"equal to the free bytes is enough", "PkgKBN=0", false, false, "5000000000", 5000000000ull, 12331, 1},
        {"one byte short, beyond 32 bits", "PkgKBN=0", false, false, "5000000001", 5000000000ull, 12330, 0},
        {"program and environment file: overwrite", "PkgKBN=0", true, true, "", 0, 12331, 3},
        {"program only, domestic: re-installation", "PkgKBN=0", true, false, "", 0, 12331, 2},
        {"program only, overseas: new", "PkgKBN=1", true, false, "", 0, 12331, 1},
        {"environment file only: new", "PkgKBN=0", false, true, "", 0, 12331, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CInstInf::destroy();
        // The kind depends on which files are already installed, so what an earlier case wrote is
        // cleared away.
        kaldor::removeTree(root + "/kaldor");
        kaldor::removeTree(root + "/vedazuv3");
        medium_("[DISK]\nFREESPACE=" + c.freeSpace + "\n[CHECK]\nEXEFILE=kaldor/dovo/kmain\nINIFILE=kaldor/dovo/DOZIRO.INI\n",
                c.pkgKbn);
        if (c.program)
            write(root + "/kaldor/dovo/kmain", "program");
        if (c.env)
            write(root + "/kaldor/dovo/DOZIRO.INI", "[ENVSET]\nSystemKBN=2\nSystemENV=3\n");
        // The query is called from the worker and stays installed after this round, so it holds
        // its own copy of the figure.
        const quint64 free = c.free;
        CCheckEnv::setFreeSpaceQuery([free](const QString&, quint64* bytes) {
            *bytes = free;
            return true;
        });
        CInstInf* inf = CInstInf::instance();
        inf->setInstallDrive("C:");
        EventSink sink;
        EXPECT_EQ(check(&sink), c.event);
        EXPECT_EQ(inf->installKind(), c.kind);
        // An overwrite takes over the settings of the file already installed, 2 and 3 here.
        if (c.kind == 3) {
            EXPECT_EQ(inf->systemKbn(), 2);
            EXPECT_EQ(inf->systemEnv(), 3);
        }
    }
}

TEST_F(InstallTest, FailedFreeSpaceQueryCountsAsNoSpace)
{
    medium_("[DISK]\nFREESPACE=1\n", "PkgKBN=1");
    // No query is set, so the real one runs and fails for this drive; that gives 12330 although a
    // single byte would do.
    CInstInf::instance()->setInstallDrive("Q:");    // not in the drive table
    EventSink sink;
    EXPECT_EQ(check(&sink), 12330);
    // The real query on a real folder answers 64-bit figures.
    quint64 bytes = 0;
    EXPECT_TRUE(CCheckEnv::freeBytes(root, &bytes));
    EXPECT_GT(bytes, 0u);
    EXPECT_FALSE(CCheckEnv::freeBytes(root + "/missing", &bytes));
    // A failed query sets the figure to 0 and does not leave the one from the call before.
    EXPECT_EQ(bytes, 0u);
}

TEST_F(InstallTest, ExistingSystemKindOnlyForDomesticPackages)
{
    medium_("", "PkgKBN=1");
    CInstInf* inf = CInstInf::instance();
    inf->setInstallDrive("C:");
    // These lines stand under no section header and are still read. Of the two SystemENV lines the
    // result is the 2 of the second, while SystemKBN=3 is left out and the kind stays 0.
    write(root + "/vedazuv3/dovo/doziro.ini", "SystemKBN=3\nSystemENV=x\nSystemENV=2\n");
    inf->readExistingEnv();
    EXPECT_EQ(inf->systemKbn(), 0);
    EXPECT_EQ(inf->systemEnv(), 2);
}

TEST_F(InstallTest, ShortcutsInTheMenuGroupAndOnTheDesktop)
{
    const QString data = root + "/home/share";
    const QString desktop = root + "/home/Desktop";
    // Both variables belong to the whole process, so they are set before the worker starts and
    // unset at the end of the test.
    qputenv("XDG_DATA_HOME", data.toUtf8());
    qputenv("XDG_DESKTOP_DIR", desktop.toUtf8());
    medium_("[ICON]\nFILE=kaldor/dovo/kmain\nNAME=Kaldor EPC\nDIR=kaldor/dovo\nGROUP=Kaldor/Catalogue\n", "PkgKBN=0");
    for (int pass = 0; pass < 2; ++pass) {      // the second run replaces both files
        EventSink sink;
        CCreateShortcut thread(&sink);
        thread.start();
        ASSERT_TRUE(thread.wait(20000));
        QCoreApplication::sendPostedEvents(&sink);
        EXPECT_EQ(sink.types, QList<int>{12390});
    }
    const QByteArray menu = read(data + "/applications/Kaldor/Catalogue/Kaldor EPC.desktop");
    EXPECT_TRUE(menu.contains("Exec=\"" + (root + "/kaldor/dovo/kmain").toUtf8() + "\"\n")) << menu.toStdString();
    EXPECT_TRUE(menu.contains("Path=" + (root + "/kaldor/dovo").toUtf8() + "\n"));
    EXPECT_TRUE(menu.contains("Name=Kaldor EPC\n"));
    EXPECT_EQ(read(desktop + "/Kaldor EPC.desktop"), menu);
    // Two rounds of escaping: quoting the argument puts a backslash before the quote and the
    // dollar sign, then the string rule of desktop entries doubles each backslash. So x"$y becomes
    // x\\"\\$y, and the blank needs only the outer quotes.
    EXPECT_EQ(CCreateShortcut::execValue("/a b/x\"$y"), "\"/a b/x\\\\\"\\\\$y\"");

    // No name: no shortcut.
    CInstInf::destroy();
    medium_("[ICON]\nFILE=kaldor/dovo/kmain\n", "PkgKBN=0");
    EventSink sink;
    CCreateShortcut thread(&sink);
    thread.start();
    ASSERT_TRUE(thread.wait(20000));
    QCoreApplication::sendPostedEvents(&sink);
    EXPECT_EQ(sink.types, QList<int>{32000});
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_DESKTOP_DIR");
}

TEST_F(InstallTest, FolderTreeOperations)
{
    write(root + "/src/a.txt", "a");
    write(root + "/src/sub/b.txt", "b");
    write(root + "/outside/secret", "s");
    ASSERT_TRUE(QFile::link(root + "/outside", root + "/src/link"));
    // The read-only mode has to reach the copy, and the second copy then has to replace a file
    // that cannot be opened for writing.
    QFile::setPermissions(root + "/src/a.txt", QFileDevice::ReadOwner);

    // Copy into a new folder two levels deep; links are not followed.
    EXPECT_TRUE(copyDirectory("C:/src", "C:/new/deep"));
    EXPECT_EQ(read(root + "/new/deep/sub/b.txt"), "b");
    EXPECT_FALSE(QFileInfo::exists(root + "/new/deep/link"));
    EXPECT_FALSE(QFileInfo(root + "/new/deep/a.txt").permissions() & QFileDevice::WriteOwner);
    // Copying again replaces the read-only copy.
    write(root + "/src/sub/b.txt", "b2");
    EXPECT_TRUE(copyDirectory("C:/src", "C:/new/deep"));
    EXPECT_EQ(read(root + "/new/deep/sub/b.txt"), "b2");
    EXPECT_FALSE(copyDirectory("C:/missing", "C:/new"));
    EXPECT_FALSE(copyDirectory("C:/src", "Z:/x"));

    // Writable: the owner's write bit added, read and execute kept; qemdata
    // below an installation root is left alone, QEMDATA is not.
    write(root + "/kaldor/dovo/kmain", "p");
    write(root + "/kaldor/qemdata/data.d", "d");
    write(root + "/kaldor/QEMDATA/other.d", "d");
    ::chmod(QFile::encodeName(root + "/kaldor/dovo/kmain").constData(), 0555);
    ::chmod(QFile::encodeName(root + "/kaldor/qemdata/data.d").constData(), 0444);
    ::chmod(QFile::encodeName(root + "/kaldor/QEMDATA/other.d").constData(), 0444);
    EXPECT_TRUE(makeDirectoryWritable("C:/kaldor"));
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(root + "/kaldor/dovo/kmain").constData(), &st), 0);
    // 0555 with the owner's write bit 0200 is 0755; likewise 0444 becomes 0644 below QEMDATA.
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    ASSERT_EQ(::stat(QFile::encodeName(root + "/kaldor/qemdata/data.d").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    ASSERT_EQ(::stat(QFile::encodeName(root + "/kaldor/QEMDATA/other.d").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    // Removal takes links as links.
    EXPECT_TRUE(removeDirectory("C:/src"));
    EXPECT_FALSE(QFileInfo::exists(root + "/src"));
    // A removal that followed src/link would have emptied the folder outside.
    EXPECT_EQ(read(root + "/outside/secret"), "s");
    EXPECT_FALSE(removeDirectory("C:/src"));
}

} // namespace
