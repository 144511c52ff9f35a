#include "../common/SysFault.h"
#include "../common/TreeFixture.h"
#include "../qemsetup/SmallDisk.h"

#include "AppSettings.h"
#include "Codec.h"
#include "EnvSettings.h"
#include "FileIo.h"

#include <sys/wait.h>
#include <unistd.h>

namespace {

class IniTest : public TreeFixture {
protected:
    QString file(const QString& name, const QByteArray& contents)
    {
        const QString p = prog + "/" + name;
        write(p, contents);
        return p;
    }
};

TEST_F(IniTest, ReadingSyntax)
{
    const QString p = file("syntax.ini",
                           "top=before any section\r\n"
                           "  [ENVSET]  \r\n"
                           "ScreenLANG = 02 \r\n"
                           "a=b=c\r\n"
                           "=invalid\r\n"
                           "#comment=ignored\r\n"
                           ";semi=colon\r\n"
                           "key =blank before equals\r\n"
                           "free text without equals\r\n"
                           "dup=first\r\n"
                           "dup=second\r\n"
                           "empty=\r\n"
                           "[ with blanks ]\r\n"
                           "x=1\r\n"
                           "[[doubled]]\r\n"
                           "y=2\r\n"
                           "[bracket=1]\r\n"
                           "z=3\r\n"
                           "[envset]\r\n"
                           "ScreenLANG=01\r\n"
                           "\r\n"
                           "[ENVSET]\r\n"
                           "late=in a second block\n");
    const CEnvSettings s(p);
    EXPECT_FALSE(s.isFileMissing());
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"", "top", "before any section"},
        {"ENVSET", "ScreenLANG ", "02"},          // the blank before "=" is part of the key
        {"ENVSET", "ScreenLANG", ""},
        {"ENVSET", "a", "b=c"},
        {"ENVSET", "", ""},
        {"ENVSET", "#comment", ""},
        {"ENVSET", ";semi", "colon"},
        {"ENVSET", "key ", "blank before equals"},
        {"ENVSET", "dup", "second"},
        {"ENVSET", "empty", ""},
        {" with blanks ", "x", "1"},
        {"with blanks", "x", ""},
        {"doubled", "y", "2"},
        {"doubled", "[bracket", "1]"},           // a bracketed line with "=" is a key line
        {"doubled", "z", "3"},
        {"envset", "ScreenLANG", "01"},           // sections are case-sensitive
        {"ENVSET", "late", "in a second block"},
        {"", "ScreenLANG", ""},
    };
    for (const Case& c : cases) {
        const QString v = s.getValue(QString::fromUtf8(c.key), QString::fromUtf8(c.section));
        EXPECT_EQ(v, QString::fromUtf8(c.value)) << c.section << "/" << c.key;
        EXPECT_FALSE(v.isNull());
    }
}

TEST_F(IniTest, StopKeyAndShiftJis)
{
    const QString p = file("msg.ini", "[A]\r\nk1=1\r\n[B]\r\nSTOP=here\r\nk2=" + kaldor::toSjis(QString::fromUtf8("部品"))
                                          + "\r\n[C]\r\nSTOP=again\r\n");
    const CEnvSettings stopped(p, true, 0, "STOP");
    EXPECT_EQ(stopped.getValue("k1", "A"), "1");
    EXPECT_EQ(stopped.getValue("STOP", "B"), "here");
    EXPECT_EQ(stopped.getValue("k2", "B"), "");
    EXPECT_EQ(stopped.getValue("STOP", "C"), "");
    const CEnvSettings whole(p);
    EXPECT_EQ(whole.getValue("k2", "B"), QString::fromUtf8("部品"));
    EXPECT_EQ(whole.getValue("STOP", "C"), "again");

    const QString l1 = file("latin.ini", "t=Gr\xf6\xdf" "e\r\n");
    const CEnvSettings latin(l1, true, CEnvSettings::Latin1);
    EXPECT_EQ(latin.getValue("t"), QString::fromUtf8("Größe"));
}

TEST_F(IniTest, PackageKindAndMissingFile)
{
    const CEnvSettings missing(prog + "/none.ini");
    EXPECT_TRUE(missing.isFileMissing());
    EXPECT_FALSE(missing.isDomesticPackage());
    EXPECT_EQ(missing.getValue("x", "ENVSET"), "");

    struct Case {
        const char* contents;
        bool domestic;
    } cases[] = {{"[ENVSET]\r\nCDAreaVer=4\r\n", true},
                 {"[ENVSET]\r\nPkgKBN=1\r\n", false},
                 {"[ENVSET]\r\nPkgKBN=0\r\n", true},
                 {"[envset]\r\nPkgKBN=1\r\n", true}};
    for (const Case& c : cases) {
        CEnvSettings s(file("pkg.ini", c.contents));
        EXPECT_EQ(s.isDomesticPackage(), c.domestic) << c.contents;
        EXPECT_FALSE(s.isFileMissing());
    }
    CEnvSettings s(file("pkg.ini", "[ENVSET]\r\nPkgKBN=0\r\n"));
    EXPECT_EQ(s.setValue("PkgKBN", "1", "ENVSET", true), 1);
    EXPECT_FALSE(s.isDomesticPackage());
}

TEST_F(IniTest, SetValuePlacesLines)
{
    const QByteArray base = "; head\r\n"
                            "[ENVSET]\r\n"
                            "HanbaiCode=85000\r\n"
                            "dup=1\r\n"
                            "dup=2\r\n"
                            "key =blank\r\n"
                            "  # a comment  \r\n"
                            "\r\n"
                            "[Other]\r\n"
                            "o=1\r\n";
    struct Case {
        const char* name;
        const char* key;
        const char* value;
        const char* section;
        int result;
        QByteArray expected;
    } cases[] = {
        {"existing key: its last line", "dup", "3", "ENVSET", 0,
         "; head\r\n[ENVSET]\r\nHanbaiCode=85000\r\ndup=1\r\ndup=3\r\nkey =blank\r\n# a comment\r\n\r\n[Other]\r\no=1\r\n"},
        {"new key: after the section line", "New", "v", "Other", 0,
         "; head\r\n[ENVSET]\r\nHanbaiCode=85000\r\ndup=1\r\ndup=2\r\nkey =blank\r\n# a comment\r\n\r\n[Other]\r\nNew=v\r\no=1\r\n"},
        {"new section at the end", "k", "v", "Fresh", 0,
         "; head\r\n[ENVSET]\r\nHanbaiCode=85000\r\ndup=1\r\ndup=2\r\nkey =blank\r\n# a comment\r\n\r\n[Other]\r\no=1\r\n[Fresh]\r\nk=v\r\n"},
        {"empty section: first line", "k", "v", "", 0,
         "k=v\r\n; head\r\n[ENVSET]\r\nHanbaiCode=85000\r\ndup=1\r\ndup=2\r\nkey =blank\r\n# a comment\r\n\r\n[Other]\r\no=1\r\n"},
        {"DaiChoSearch after HanbaiCode", "DaiChoSearch", "1", "ENVSET", 0,
         "; head\r\n[ENVSET]\r\nHanbaiCode=85000\r\nDaiChoSearch=1\r\ndup=1\r\ndup=2\r\nkey =blank\r\n# a comment\r\n\r\n[Other]\r\no=1\r\n"},
        {"DaiChoSearch without HanbaiCode", "DaiChoSearch", "1", "Other", 0,
         "; head\r\n[ENVSET]\r\nHanbaiCode=85000\r\ndup=1\r\ndup=2\r\nkey =blank\r\n# a comment\r\n\r\n[Other]\r\nDaiChoSearch=1\r\no=1\r\n"},
        {"key without the blank is new", "key", "x", "ENVSET", 0,
         "; head\r\n[ENVSET]\r\nkey=x\r\nHanbaiCode=85000\r\ndup=1\r\ndup=2\r\nkey =blank\r\n# a comment\r\n\r\n[Other]\r\no=1\r\n"},
        {"line feed refused", "dup", "a\n[ENVSET]\nPkgKBN=1", "ENVSET", -1, base},
        {"carriage return refused", "New", "a\rb", "Other", -1, base},
    };
    for (const Case& c : cases) {
        const QString p = file("place.ini", base);
        CEnvSettings s(p);
        EXPECT_EQ(s.setValue(c.key, c.value, c.section), c.result) << c.name;
        EXPECT_EQ(read(p), c.expected) << c.name;
        if (c.result == 0)
            EXPECT_EQ(s.getValue(c.key, c.section), c.value) << c.name;
        else
            EXPECT_NE(s.getValue(c.key, c.section), c.value) << c.name;
    }
}

TEST_F(IniTest, SetValueResults)
{
    // memoryOnly first: the key then counts as existing but has no line.
    const QString p = file("mem.ini", "[ENVSET]\r\na=1\r\n");
    CEnvSettings s(p);
    EXPECT_EQ(s.setValue("ListMode", "2", "ENVSET", true), 1);
    EXPECT_EQ(s.getValue("ListMode", "ENVSET"), "2");
    EXPECT_EQ(s.setValue("ListMode", "3", "ENVSET"), -1);
    EXPECT_EQ(s.getValue("ListMode", "ENVSET"), "3");
    EXPECT_EQ(read(p), QByteArray("[ENVSET]\r\na=1\r\n"));

    // The file vanished: the value stays in memory, nothing is created.
    const QString gone = file("gone.ini", "[S]\r\nk=1\r\n");
    CEnvSettings g(gone);
    QFile::remove(gone);
    EXPECT_EQ(g.setValue("k", "2", "S"), 0);
    EXPECT_EQ(g.getValue("k", "S"), "2");
    EXPECT_FALSE(QFile::exists(gone));

    // Long lines and the bytes of untouched lines stay whole.
    const QByteArray longLine = "long=" + QByteArray(3000, 'x');
    const QByteArray sjis = "name=" + kaldor::toSjis(QString::fromUtf8("～①Ⅱ㈱ｱｲｳ"));
    const QString l = file("long.ini", "[S]\r\n" + longLine + "\r\n" + sjis + "\r\nk=1");
    CEnvSettings ls(l);
    EXPECT_EQ(ls.getValue("long", "S").size(), 3000);
    EXPECT_EQ(ls.setValue("k", QString::fromUtf8("値"), "S"), 0);
    EXPECT_EQ(read(l), "[S]\r\n" + longLine + "\r\n" + sjis + "\r\nk=" + kaldor::toSjis(QString::fromUtf8("値")) + "\r\n");
}

TEST_F(IniTest, SetValueInAnySectionBlock)
{
    // A section given twice: the last line of the key in any of its blocks.
    const QString p = file("twice.ini", "[A]\r\nx=1\r\n[B]\r\nb=1\r\n[A]\r\ny=2\r\n");
    CEnvSettings s(p);
    EXPECT_EQ(s.setValue("x", "9", "A"), 0);
    EXPECT_EQ(s.setValue("y", "8", "A"), 0);
    EXPECT_EQ(s.setValue("n", "7", "A"), 0);
    EXPECT_EQ(read(p), QByteArray("[A]\r\nx=9\r\n[B]\r\nb=1\r\n[A]\r\nn=7\r\ny=8\r\n"));
}

TEST_F(IniTest, SetValueChangesTheLineTheReaderTakes)
{
    // A written value must be the one read at the next start. Lines that
    // begin with "[" but are no section line for the reader (a damaged
    // line, a bracketed key line) do not end the section's block.
    struct Case {
        const char* name;
        QByteArray contents;
        const char* key;
        QByteArray expected;
    } cases[] = {
        {"damaged line inside the section", "[ENVSET]\r\nHanbaiCode=1\r\n[DataFil\r\nHanbaiCode=2\r\n", "HanbaiCode",
         "[ENVSET]\r\nHanbaiCode=1\r\n[DataFil\r\nHanbaiCode=9\r\n"},
        {"bracketed key line", "[ENVSET]\r\nk=1\r\n[x=1]\r\nk=2\r\n", "k", "[ENVSET]\r\nk=1\r\n[x=1]\r\nk=9\r\n"},
        {"doubled brackets name the section too", "[[ENVSET]]\r\nk=1\r\n", "k", "[[ENVSET]]\r\nk=9\r\n"},
        // A line that ends in the first byte of a double-byte character is
        // no section line; at the end of the file it becomes one that is
        // none once the writer has ended it.
        {"first byte of a pair before the line end", "[ENVSET]\x81\r\nk=1\r\n", "k",
         "[ENVSET]\x81\r\nk=1\r\n[ENVSET]\r\nk=9\r\n"},
        {"first byte of a pair at the end of the file", "x=1\r\n[ENVSET]\x81", "k",
         "x=1\r\n[ENVSET]\x81\r\n[ENVSET]\r\nk=9\r\n"},
    };
    for (const Case& c : cases) {
        const QString p = file("reader.ini", c.contents);
        CEnvSettings s(p);
        EXPECT_EQ(s.setValue(c.key, "9", "ENVSET"), 0) << c.name;
        EXPECT_EQ(read(p), c.expected) << c.name;
        EXPECT_EQ(CEnvSettings(p).getValue(c.key, "ENVSET"), "9") << c.name;
    }
}

TEST_F(IniTest, ReloadReplacesEntries)
{
    const QString p = file("r.ini", "[S]\r\na=1\r\nb=2\r\n");
    CEnvSettings s(p);
    write(p, "[S]\r\na=3\r\na=4\r\n");
    EXPECT_TRUE(s.reload());
    EXPECT_EQ(s.getValue("a", "S"), "4");
    EXPECT_EQ(s.getValue("b", "S"), "");   // removed from the file
    write(p, "[ENVSET]\r\nPkgKBN=1\r\n");
    EXPECT_TRUE(s.reload());
    EXPECT_FALSE(s.isDomesticPackage());
    EXPECT_EQ(s.getValue("a", "S"), "");
    QFile::remove(p);
    EXPECT_FALSE(s.reload());
    EXPECT_EQ(s.getValue("PkgKBN", "ENVSET"), "1");   // a failed read keeps what was there
    EXPECT_FALSE(s.isFileMissing());                  // set only by the constructor
}

TEST_F(IniTest, BackupOnlyOfTheProgramFoldersOwnFile)
{
    const QByteArray oldBak = "old backup\r\n";
    write(prog + "/DOZIRO.BAK", oldBak);
    // Other ini files, the server's doziro.ini among them, leave DOZIRO.BAK alone.
    const QString server = root + "/server/dovo/doziro.ini";
    write(server, "[ENVSET]\r\nA=1\r\n");
    for (const QString& other : {server, file("link.pat", "[ENVSET]\r\nA=1\r\n"), file("info.ini", "[ENVSET]\r\nA=1\r\n")}) {
        CEnvSettings s(other);
        EXPECT_EQ(s.setValue("A", "2", "ENVSET"), 0);
        EXPECT_EQ(read(other), QByteArray("[ENVSET]\r\nA=2\r\n"));
        EXPECT_EQ(read(prog + "/DOZIRO.BAK"), oldBak) << qPrintable(other);
    }
    // The program folder's own file, named in any case or path form.
    file("doziro.ini", "[ENVSET]\r\nCDAreaVer=4\r\n");
    int area = 1;
    for (const char* name : {"./DOZIRO.INI", "C:\\KALDOR\\DOVO\\DOZIRO.INI", "../dovo/doziro.ini"}) {
        CEnvSettings s(name);
        EXPECT_FALSE(s.isFileMissing()) << name;
        EXPECT_EQ(s.setValue("CDAreaVer", QString::number(area), "ENVSET"), 0) << name;
        EXPECT_EQ(read(prog + "/doziro.ini"), "[ENVSET]\r\nCDAreaVer=" + QByteArray::number(area) + "\r\n") << name;
        EXPECT_EQ(read(prog + "/DOZIRO.BAK"), read(prog + "/doziro.ini")) << name;
        ++area;
    }
    // No new files beside them (temporary copies are gone).
    EXPECT_EQ(QDir(prog).entryList(QDir::Files, QDir::Name),
              (QStringList{"DOZIRO.BAK", "doziro.ini", "info.ini", "link.pat"}));
}

void crashBeforeCommit()
{
    ::_exit(7);
}

TEST_F(IniTest, CrashBetweenWriteAndRenameLeavesBothFiles)
{
    const QByteArray ini = "[ENVSET]\r\nHanbaiCode=12345\r\n";
    const QByteArray bak = "[ENVSET]\r\nHanbaiCode=12345\r\n";
    write(prog + "/DOZIRO.INI", ini);
    write(prog + "/DOZIRO.BAK", bak);
    const pid_t child = ::fork();
    if (child == 0) {
        CEnvSettings::setCommitHook(crashBeforeCommit);
        CEnvSettings s("./DOZIRO.INI");
        s.setValue("HanbaiCode", "99999", "ENVSET");
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7);
    EXPECT_EQ(read(prog + "/DOZIRO.INI"), ini);
    EXPECT_EQ(read(prog + "/DOZIRO.BAK"), bak);

    // Without the crash both are replaced.
    CEnvSettings s("./DOZIRO.INI");
    EXPECT_EQ(s.setValue("HanbaiCode", "99999", "ENVSET"), 0);
    EXPECT_EQ(read(prog + "/DOZIRO.INI"), QByteArray("[ENVSET]\r\nHanbaiCode=99999\r\n"));
    EXPECT_EQ(read(prog + "/DOZIRO.BAK"), read(prog + "/DOZIRO.INI"));
}

// Every entry of the program folder but the two settings files.
QStringList othersIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    names.removeAll("DOZIRO.INI");
    names.removeAll("DOZIRO.BAK");
    names.removeAll(".filler");
    return names;
}

TEST_F(IniTest, AWriteThatFailsAtAnyCallLeavesWholeFilesAndSaysSo)
{
    using kaldor::io::Call;
    const QByteArray ini = "[ENVSET]\r\nPrinter=OP001\r\nHanbaiCode=12345\r\n";
    const QByteArray fresh = "[ENVSET]\r\nPrinter=OP002\r\nHanbaiCode=12345\r\n";
    for (const int error : {ENOSPC, EIO, EROFS, 0}) {
        for (int n = 1;; ++n) {
            const kaldor::io::Fault fault{Call::Any, n, error, QString()};
            SCOPED_TRACE(kaldor::io::faultText(fault).toStdString());
            write(prog + "/DOZIRO.INI", ini);
            write(prog + "/DOZIRO.BAK", ini);
            CEnvSettings s("./DOZIRO.INI");
            kaldor::io::setFault(fault);
            const int result = s.setValue("Printer", "OP002", "ENVSET");
            const bool hit = kaldor::io::faultHit();
            kaldor::io::clearFault();
            const QByteArray nowIni = read(prog + "/DOZIRO.INI");
            const QByteArray nowBak = read(prog + "/DOZIRO.BAK");
            EXPECT_TRUE(nowIni == ini || nowIni == fresh) << nowIni.constData();
            EXPECT_TRUE(nowBak == ini || nowBak == fresh) << nowBak.constData();
            EXPECT_EQ(othersIn(prog), QStringList());
            if (!hit) {
                EXPECT_EQ(result, 0);
                EXPECT_EQ(nowIni, fresh);
                EXPECT_EQ(nowBak, fresh);
                break;
            }
            // Reported whenever the two do not both hold the new lines.
            if (nowIni != fresh || nowBak != fresh)
                EXPECT_EQ(result, -1);
            ASSERT_LT(n, 20);
        }
    }
}

TEST_F(IniTest, ASaveOnAFullDriveKeepsTheFileAndSaysSo)
{
    SmallDisk disk;
    const QString why = disk.mountTmpfs(prog, 64 * 1024);
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QByteArray ini = "[ENVSET]\r\nPrinter=OP001\r\n";
    for (int i = 0; i < 300; ++i)
        ini += "[DatasetSA" + QByteArray::number(i) + "]\r\nA1=D,C,HD,20240401\r\n";
    write(prog + "/DOZIRO.INI", ini);
    write(prog + "/DOZIRO.BAK", ini);
    ASSERT_TRUE(SmallDisk::fillUpTo(prog, 4096));
    CEnvSettings s("./DOZIRO.INI");
    EXPECT_EQ(s.setValue("Printer", "OP002", "ENVSET"), -1);
    EXPECT_EQ(read(prog + "/DOZIRO.INI"), ini);
    EXPECT_EQ(read(prog + "/DOZIRO.BAK"), ini);
    EXPECT_EQ(othersIn(prog), QStringList());
    // With room again the same save goes through.
    QFile::remove(prog + "/.filler");
    EXPECT_EQ(s.setValue("Printer", "OP002", "ENVSET"), 0);
    EXPECT_TRUE(read(prog + "/DOZIRO.INI").startsWith("[ENVSET]\r\nPrinter=OP002\r\n"));
    EXPECT_EQ(read(prog + "/DOZIRO.BAK"), read(prog + "/DOZIRO.INI"));
    QDir::setCurrent(root);   // off the mount before it goes
}

// Several keys in one write: placed as setValue places them, a new key
// and a new section among them, in one rewrite of the file and its copy.
TEST_F(IniTest, SeveralKeysAreWrittenInOneRewrite)
{
    write(prog + "/DOZIRO.INI", "[ENVSET]\r\nCDAreaVer=01\r\nDataLANG=01\r\n[GUI]\r\nx=1\r\n");
    CEnvSettings s("./DOZIRO.INI");
    ASSERT_TRUE(s.setValues({{"ENVSET", "CDAreaVer", "04"},
                             {"ENVSET", "DestKBN", "0"},
                             {"DataFile", "PriceFileDrv", "D:/VEDAZUV3/qemdata/Price"},
                             {"ENVSET", "DataLANG", "02"}}));
    const QByteArray fresh = "[ENVSET]\r\nDestKBN=0\r\nCDAreaVer=04\r\nDataLANG=02\r\n[GUI]\r\nx=1\r\n"
                             "[DataFile]\r\nPriceFileDrv=D:/VEDAZUV3/qemdata/Price\r\n";
    EXPECT_EQ(read(prog + "/DOZIRO.INI"), fresh);
    EXPECT_EQ(read(prog + "/DOZIRO.BAK"), fresh);
    EXPECT_EQ(s.getValue("DestKBN", "ENVSET"), "0");
    EXPECT_EQ(s.getValue("PriceFileDrv", "DataFile"), "D:/VEDAZUV3/qemdata/Price");

    // A key that memory holds without a line is added; a line break refuses
    // the whole write.
    EXPECT_EQ(s.setValue("ListMode", "2", "ENVSET", true), 1);
    ASSERT_TRUE(s.setValues({{"ENVSET", "ListMode", "3"}}));
    EXPECT_TRUE(read(prog + "/DOZIRO.INI").startsWith("[ENVSET]\r\nListMode=3\r\n"));
    const QByteArray now = read(prog + "/DOZIRO.INI");
    EXPECT_FALSE(s.setValues({{"ENVSET", "CDAreaVer", "02"}, {"ENVSET", "Name", "a\nb"}}));
    EXPECT_EQ(read(prog + "/DOZIRO.INI"), now);
    EXPECT_EQ(s.getValue("CDAreaVer", "ENVSET"), "04");

    // A missing file: refused, or made from the values when asked.
    CEnvSettings order("./plovorder.ini", false);
    EXPECT_FALSE(order.setValues({{"", "Order", "A"}}));
    EXPECT_FALSE(QFile::exists(prog + "/plovorder.ini"));
    EXPECT_TRUE(order.setValues({{"", "Order", "A"}, {"", "Dep", "B"}}, true));
    EXPECT_EQ(read(prog + "/plovorder.ini"), "Order=A\r\nDep=B\r\n");
    EXPECT_EQ(read(prog + "/DOZIRO.BAK"), now);   // only DOZIRO.INI is mirrored
}

// Every call of the write failed in turn beneath it: DOZIRO.INI and
// DOZIRO.BAK both old, memory old and false; or both new, memory new and
// true; never anything else in the folder. Each kind of call that the
// write makes below the program folder is failed at every place
// (sysFaultPlaces with its default limit: a write makes few of each), and
// the writes, creations and flushes also from that place on (a drive that
// stays full).
TEST_F(IniTest, SeveralKeysLandTogetherWithTheirCopyOrNotAtAll)
{
    kaldor::test::SysFaultInProcess fault;
    ASSERT_TRUE(fault.loaded());
    const QByteArray old = "[ENVSET]\r\nCDAreaVer=01\r\nDataLANG=01\r\n";
    const QByteArray fresh = "[ENVSET]\r\nCDAreaVer=03\r\nDataLANG=05\r\n";
    const QList<CEnvSettings::KeyValue> values{{"ENVSET", "CDAreaVer", "03"}, {"ENVSET", "DataLANG", "05"}};
    // With an old copy, and with none yet (the copy is a new file then).
    for (const bool copyBefore : {true, false}) {
        SCOPED_TRACE(copyBefore ? "DOZIRO.BAK there" : "no DOZIRO.BAK");
        const auto reset = [&] {
            write(prog + "/DOZIRO.INI", old);
            QFile::remove(prog + "/DOZIRO.BAK");
            if (copyBefore)
                write(prog + "/DOZIRO.BAK", old);
        };
        reset();
        {
            CEnvSettings clean("./DOZIRO.INI");
            ASSERT_TRUE(fault.set("@" + prog));
            ASSERT_TRUE(clean.setValues(values));
        }
        const QMap<QString, long> counts = fault.counts();
        fault.clear();
        EXPECT_GE(counts.value("rename"), 2);
        EXPECT_GE(counts.value("fsync"), 3) << "both files and their folder";
        for (const QString& spec : kaldor::test::sysFaultSpecs(counts, "EIO", prog, 8, {"write", "create", "fsync"})) {
            SCOPED_TRACE(spec.toStdString());
            reset();
            CEnvSettings s("./DOZIRO.INI");
            ASSERT_TRUE(fault.set(spec));
            const bool ok = s.setValues(values);
            const bool hit = fault.hit();
            fault.clear();
            const QByteArray ini = read(prog + "/DOZIRO.INI");
            EXPECT_TRUE(hit);
            EXPECT_EQ(ini, ok ? fresh : old);
            EXPECT_EQ(read(prog + "/DOZIRO.BAK"), ok || copyBefore ? ini : QByteArray("<missing>"));
            EXPECT_EQ(s.getValue("CDAreaVer", "ENVSET"), ok ? "03" : "01");
            EXPECT_EQ(othersIn(prog), QStringList());
            // The write goes round a temporary file it cannot empty, tries
            // the old file's removal twice and needs no close once the files
            // are flushed; the rest it cannot do without.
            if (QStringList{"write", "create", "fsync", "rename"}.contains(spec.section('#', 0, 0))) {
                EXPECT_FALSE(ok);
            }
        }
    }
}

// A single key whose write fails leaves memory as the file is.
TEST_F(IniTest, AFailedWriteOfOneKeyLeavesMemoryAsTheFile)
{
    SmallDisk disk;
    write(prog + "/DOZIRO.INI", "[ENVSET]\r\nPrinter=0\r\n");
    CEnvSettings s("./DOZIRO.INI");
    const QString why = disk.makeReadOnly(prog);
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    EXPECT_EQ(s.setValue("Printer", "1", "ENVSET"), -1);
    EXPECT_EQ(s.getValue("Printer", "ENVSET"), "0");
    EXPECT_EQ(s.setValue("AreaLang", "0", "ENVSET"), -1);
    EXPECT_FALSE(s.hasValue("AreaLang", "ENVSET"));
    EXPECT_FALSE(s.setValues({{"ENVSET", "Printer", "1"}}));
    EXPECT_EQ(s.getValue("Printer", "ENVSET"), "0");
    QDir::setCurrent(root);
}

TEST_F(IniTest, ApplicationSettingsObject)
{
    write(prog + "/DOZIRO.INI", "[ENVSET]\r\nCDAreaVer=3\r\n");
    setAppSettings(nullptr);
    EXPECT_FALSE(hasAppSettings());
    EXPECT_EQ(appSettings().getCDAreaVer(), 3);   // made on first use from ./DOZIRO.INI
    EXPECT_TRUE(hasAppSettings());
    CEnvSettings mine(prog + "/DOZIRO.INI");
    mine.setValue("CDAreaVer", "2", "ENVSET", true);
    setAppSettings(&mine);
    EXPECT_EQ(&appSettings(), &mine);
    EXPECT_EQ(appSettings().getCDAreaVer(), 2);
    setAppSettings(nullptr);
    EXPECT_FALSE(hasAppSettings());
}

} // namespace
