// The group-code library over small group files of our own.
#include "../common/TreeFixture.h"
#include "../qemsetup/SmallDisk.h"

#include "QemLookup.h"
#include "qem_src0.h"
#include "qem_src5.h"

#include <QDir>
#include <QFile>

namespace {

QByteArray groupLine(const char* code, const char* name, const QStringList& keys)
{
    QByteArray k;
    for (const QString& key : keys)
        k += key.toLatin1().leftJustified(3, ' ');
    return QByteArray(code).leftJustified(3, ' ') + QByteArray(name).leftJustified(60, ' ') + k.leftJustified(150, ' ');
}

QByteArray memberLine(const char* code, const QStringList& codes)
{
    QByteArray c;
    for (const QString& one : codes)
        c += one.toLatin1().leftJustified(6, ' ');
    return QByteArray(code).leftJustified(3, ' ') + c.leftJustified(600, ' ');
}

int errorCode()
{
    int detail = 0;
    QString source, text;
    return QEM_GetErrorStatus(&detail, &source, &text);
}

// The group folder of the stand-alone tree: <root>/kaldor/groupfil.
class Groups : public TreeFixture {
protected:
    void SetUp() override
    {
        TreeFixture::SetUp();
        writeIni("1");
        // The 50th key place of G02 holds "ZZZ"; the code file ends in a
        // cut record.
        QStringList many;
        for (int i = 0; i < 49; ++i)
            many << QStringLiteral("   ");
        many << QStringLiteral("ZZZ");
        write(root + "/kaldor/groupfil/GCODE.D",
              groupLine("G01", "ENGINE", {"120", "550"}) + groupLine("G02", "BODY", many) + groupLine("G3", "SHORT", {"120"})
                  + QByteArray("G04PART"));
        write(root + "/kaldor/groupfil/GHINMEI.D", memberLine("G01", {"11041", "11101"}) + memberLine("G3", {"43512"}));
    }
    void TearDown() override
    {
        qem::resetLibraryState();
        TreeFixture::TearDown();
    }
    void writeIni(const char* systemEnv)
    {
        write(prog + "/DOZIRO.INI", QByteArray("[ENVSET]\r\nSystemENV=") + systemEnv + "\r\nDataLANG=02\r\n");
        qem::resetLibraryState();
    }
};

} // namespace

TEST_F(Groups, LinesAndPartNameCodesOfACode)
{
    QString line = QStringLiteral("stale");
    EXPECT_TRUE(QEM_GetGroupLine("G01", &line));
    EXPECT_EQ(line.size(), 213);
    EXPECT_EQ(line.left(9), QStringLiteral("G01ENGINE"));
    EXPECT_EQ(line.mid(63, 6), QStringLiteral("120550"));
    // A code of two characters is compared blank-padded.
    EXPECT_TRUE(QEM_GetGroupLine("G3", &line));
    EXPECT_EQ(line.left(8), QStringLiteral("G3 SHORT"));
    // Unknown codes give an empty line, also the code of the cut record.
    for (const char* unknown : {"X99", "G04", ""}) {
        EXPECT_TRUE(QEM_GetGroupLine(unknown, &line)) << unknown;
        EXPECT_TRUE(line.isEmpty()) << unknown;
    }

    QString codes;
    EXPECT_TRUE(QEM_GetGroupHinmeiCodes("G01", &codes));
    EXPECT_EQ(codes.size(), 600);
    EXPECT_EQ(codes.left(12), QStringLiteral("11041 11101 "));
    EXPECT_TRUE(codes.mid(12).trimmed().isEmpty());
    // G02 has no member line.
    EXPECT_TRUE(QEM_GetGroupHinmeiCodes("G02", &codes));
    EXPECT_TRUE(codes.isEmpty());
    EXPECT_EQ(errorCode(), 0);
}

TEST_F(Groups, GroupsOfACatalogueKey)
{
    struct Case {
        const char* key;
        QStringList codes;
    };
    const Case cases[] = {
        {"120", {"G01", "G3 "}},
        {"120A1", {"G01", "G3 "}},   // a longer key counts by its first three characters
        {"550", {"G01"}},
        {"ZZZ", {"G02"}},            // the last key place
        {"999", {}},
        {"", {}},                    // blank key places never match
    };
    for (const Case& c : cases) {
        QStringList lines{QStringLiteral("stale")};
        EXPECT_TRUE(QEM_GetGroupList(c.key, &lines)) << c.key;
        QStringList codes;
        for (const QString& l : lines)
            codes << l.left(3);
        EXPECT_EQ(codes, c.codes) << c.key;
    }
    QStringList all;
    EXPECT_TRUE(QEM_GetGroupCodeLines(&all));
    EXPECT_EQ(all.size(), 3);
}

TEST_F(Groups, PutReplacesTheFilesWithRecordsOfTheirWidth)
{
    QStringList lines{QStringLiteral("A01") + QStringLiteral("NEW").leftJustified(60) + QStringLiteral("120"),
                      QString::fromLatin1(groupLine("B01", "OTHER", {"550"}))};
    EXPECT_TRUE(QEM_PutGroupCodeLines(&lines));
    const QByteArray written = read(root + "/kaldor/groupfil/GCODE.D");
    ASSERT_EQ(written.size(), 2 * 213);
    EXPECT_EQ(written.mid(63, 3), QByteArray("120"));
    QStringList back;
    EXPECT_TRUE(QEM_GetGroupCodeLines(&back));
    ASSERT_EQ(back.size(), 2);
    EXPECT_EQ(back.at(1), lines.at(1));
    QStringList groups;
    EXPECT_TRUE(QEM_GetGroupList("120", &groups));
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups.first().left(3), QStringLiteral("A01"));

    QStringList members{QStringLiteral("A0111041 ")};
    EXPECT_TRUE(QEM_PutGroupMemberLines(&members));
    EXPECT_EQ(read(root + "/kaldor/groupfil/GHINMEI.D").size(), 603);
    QStringList memberBack;
    EXPECT_TRUE(QEM_GetGroupMemberLines(&memberBack));
    ASSERT_EQ(memberBack.size(), 1);
    QString codes;
    EXPECT_TRUE(QEM_GetGroupHinmeiCodes("A01", &codes));
    EXPECT_EQ(codes.left(6), QStringLiteral("11041 "));
}

TEST_F(Groups, FailuresAreReportedAndLoseNothing)
{
    // A group file that cannot be written: false, code 5004, the old file whole.
    const QByteArray before = read(root + "/kaldor/groupfil/GCODE.D");
    QDir(root + "/kaldor/groupfil").rename("GCODE.D", "GCODE.D.keep");
    QDir().mkpath(root + "/kaldor/groupfil/GCODE.D");   // a folder in the file's place
    QStringList lines{QStringLiteral("N01")};
    EXPECT_FALSE(QEM_PutGroupCodeLines(&lines));
    EXPECT_EQ(errorCode(), qemgroup::WriteFailure);
    QDir(root + "/kaldor/groupfil/GCODE.D").removeRecursively();
    QDir(root + "/kaldor/groupfil").rename("GCODE.D.keep", "GCODE.D");
    EXPECT_EQ(read(root + "/kaldor/groupfil/GCODE.D"), before);

    // Missing files hold no groups.
    QFile::remove(root + "/kaldor/groupfil/GHINMEI.D");
    QString codes = QStringLiteral("stale");
    EXPECT_TRUE(QEM_GetGroupHinmeiCodes("G01", &codes));
    EXPECT_TRUE(codes.isEmpty());
    EXPECT_EQ(errorCode(), 0);

    // Without a group folder (no system environment) nothing is set up.
    writeIni("0");
    QString line;
    QStringList list;
    EXPECT_FALSE(QEM_GetGroupLine("G01", &line));
    EXPECT_EQ(errorCode(), QEM_NOT_AVAILABLE);
    EXPECT_FALSE(QEM_GetGroupList("120", &list));
    EXPECT_EQ(errorCode(), QEM_NOT_AVAILABLE);
    EXPECT_FALSE(QEM_PutGroupMemberLines(&list));
    EXPECT_EQ(errorCode(), QEM_NOT_AVAILABLE);
}

TEST_F(Groups, APutOnAFullDriveKeepsEveryGroupCode)
{
    // The group folder on a drive with a few bytes free: the new code file
    // does not fit, and the old one stays whole (it is all the dealer's groups).
    const QString folder = root + "/kaldor/groupfil";
    const QByteArray codes = read(folder + "/GCODE.D");
    const QByteArray members = read(folder + "/GHINMEI.D");
    SmallDisk disk;
    const QString why = disk.mountTmpfs(folder, 256 * 1024);
    if (!why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    write(folder + "/GCODE.D", codes);
    write(folder + "/GHINMEI.D", members);
    ASSERT_TRUE(SmallDisk::fillUpTo(folder, 1024));
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines << QStringLiteral("N%1NEW GROUP").arg(i, 2, 10, QLatin1Char('0'));
    EXPECT_FALSE(QEM_PutGroupCodeLines(&lines));
    EXPECT_EQ(errorCode(), qemgroup::WriteFailure);
    EXPECT_EQ(read(folder + "/GCODE.D"), codes);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{".filler", "GCODE.D", "GHINMEI.D"}));
    // With room the same put goes through.
    QFile::remove(folder + "/.filler");
    EXPECT_TRUE(QEM_PutGroupCodeLines(&lines));
    EXPECT_EQ(read(folder + "/GCODE.D").size(), 40 * 213);
}
