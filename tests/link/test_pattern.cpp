// The pattern export: the export file of the active link pattern from the
// link-order lines, and the start of the pattern's program.
#include "LinkFixture.h"

#include "LinkRecords.h"
#include "Tasystem.h"

#include "EnvSettings.h"
#include "ShellEnv.h"


using namespace linkfiles;

namespace {

Pattern pattern(const char* fkbn, const char* token, std::initializer_list<std::pair<const char*, int>> sections)
{
    Pattern p;
    p.fkbn = QLatin1String(fkbn);
    p.token = QLatin1String(token);
    for (const auto& s : sections) {
        p.ids << QLatin1String(s.first);
        p.lengths << s.second;
    }
    while (p.ids.size() < 19) {
        p.ids << QString();
        p.lengths << 0;
    }
    return p;
}

} // namespace

TEST_F(LinkFixture, TokenPatternLinesPerVehicle)
{
    // Pages 1 and 3 with parts, page 2 without: page 3's line carries page
    // 3's VIN and memo.
    addVehicle({"memo \"A\", front", "VIN1", "", ""});
    addVehicle({"two", "VIN2", "", ""});
    addVehicle({"", "VIN3", "", ""});
    addLine({"001", "", " ", "P-1", "2"});
    addLine({"001", "", " ", "P,2", "1"});
    addLine({"001", "", " ", "P3", "4"});
    addLine({"003", "", " ", "Q1", "1"});
    const Pattern p = pattern("2", ",", {{"S01", 0}, {"S09", 0}, {"H02", 0}, {"H04", 0}, {"H07", 0}});
    EXPECT_EQ(patternExportText(data(), p), QStringLiteral("VIN1,\"memo \"\"A\"\", front\",P-1,2\r\n"
                                                           "P2,1\r\n"
                                                           "P3,4\r\n"
                                                           "VIN3,\"\",Q1,1\r\n"));
    // Every section holds an ID: only the first line of each vehicle.
    Pattern full = pattern("2", ";", {});
    for (int i = 0; i < 19; ++i)
        full.ids[i] = i == 0 ? QStringLiteral("H02") : QStringLiteral("H04");
    const QString t = patternExportText(data(), full);
    EXPECT_EQ(t.count(QStringLiteral("P")), 1);
    EXPECT_TRUE(t.endsWith(QStringLiteral("Q1") + QStringLiteral(";1").repeated(18)));
}

TEST_F(LinkFixture, PatternCounterFieldsAndFixedForm)
{
    // The counter of LEN 2 stops the vehicle at 99 lines.
    addVehicle({"", "VIN", "ABC1234-5678901", "20243", "CAT01", "CAR", "NH1", "TR01", "MODEL-CODE-1234"}, true);
    addLines(1, 120);
    QString t = patternExportText(data(), pattern("2", ",", {{"S10", 2}, {"H02", 0}, {"H07", 0}}));
    EXPECT_TRUE(t.startsWith(QStringLiteral("99,P1000\r\nP1001\r\n")));
    EXPECT_EQ(t.count(QStringLiteral("\r\n")), 99);

    // Frame number split, year and month, then the fixed-length form, where
    // the end of line takes no data character away.
    t = patternExportText(data(), pattern("2", ",", {{"S02", 0}, {"S06", 0}, {"S11", 0}}));
    EXPECT_EQ(t, QStringLiteral("ABC1234,5678901,202403\r\n"));
    t = patternExportText(data(), pattern("1", ",", {{"S05", 10}, {"S07", 3}, {"S11", 2}, {"H02", 6}, {"H07", 2}}));
    EXPECT_TRUE(t.startsWith(QStringLiteral("MODEL-CODENH1\r\nP1000 \r\nP1001 \r\n"))) << qPrintable(t.left(40));
    // A car name in the token form loses the token, keeps the rest.
    data().linkCarNames[0] = QStringLiteral("CAR,NAME");
    t = patternExportText(data(), pattern("2", ",", {{"S04", 0}, {"S03", 0}, {"S11", 0}}));
    EXPECT_EQ(t, QStringLiteral("CARNAME,CAT01\r\n"));
}

class PatternExport : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        QDir().mkpath(root + QStringLiteral("/out"));
        QDir().mkpath(prog + QStringLiteral("/../SAVE"));
        QFile::copy(QStringLiteral(KALDOR_PROGRAM_DIR "/braxmain"), prog + QStringLiteral("/braxmain"));
        addVehicle({"M", "VIN1", "", ""});
        addLine({"001", "", " ", "P1", "2"});
    }
    void TearDown() override
    {
        ShellEnv::setSettings(nullptr);
        settings = nullptr;
        LinkFixture::TearDown();
    }
    void usePattern(const QString& name, const QByteArray& dir = "C:\\out\\", const QByteArray& partLen = "12")
    {
        write(prog + QStringLiteral("/DOZIRO.INI"), "[ENVSET]\r\nPattern=" + kaldor::encode8(name) + "\r\n");
        settings = new CEnvSettings(QStringLiteral("DOZIRO.INI"));
        ShellEnv::setSettings(settings);   // deletes the one before
        write(prog + QStringLiteral("/../SAVE/DEALER.pat"),
              "[HEADER]\r\nDir=" + dir + "\r\nFileName=export.csv\r\nFKBN=2\r\nTOKEN=,\r\nPGName=braxmain.exe\r\n"
              "[01]\r\nID=S01\r\nLEN=17\r\n[02]\r\nID=H02\r\nLEN=" + partLen + "\r\n[03]\r\nID=H07\r\nLEN=2\r\n");
    }
    CEnvSettings* settings = nullptr;   // owned by ShellEnv
};

TEST_F(PatternExport, WritesTheFileAndStartsTheProgram)
{
    usePattern(QStringLiteral("DEALER"));
    EXPECT_TRUE(Tasystem().exportByPattern());
    const QByteArray file = read(root + QStringLiteral("/out/export.csv"));
    EXPECT_EQ(file, golden("export.csv", file));
    EXPECT_EQ(file, QByteArray("VIN1,P1\r\n"));
    EXPECT_TRUE(read(prog + QStringLiteral("/../log/link.log")).contains("pattern DEALER: start braxmain.exe"));
    // The program runs on its own (not waited for); what was started is in
    // the link log above.
}

TEST_F(PatternExport, BadNameOrUnwritableFileStartsNothing)
{
    for (const char* name : {"../SAVE/DEALER", "..", "a\\b", "C:DEALER", "sub/DEALER", "DE..ALER"}) {
        SCOPED_TRACE(name);
        usePattern(QString::fromUtf8(name));
        EXPECT_FALSE(Tasystem().exportByPattern());
    }
    // No pattern, or a missing pattern file: nothing written or started.
    for (const char* name : {"", "NOSUCH"}) {
        usePattern(QString::fromUtf8(name));
        EXPECT_TRUE(Tasystem().exportByPattern());
    }
    // The export folder does not exist: reported, the program not started.
    usePattern(QStringLiteral("DEALER"), "C:\\missing\\folder\\");
    EXPECT_FALSE(Tasystem().exportByPattern());
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/out/export.csv")));
    EXPECT_FALSE(QFile::exists(prog + QStringLiteral("/../log/link.log")));
}

TEST_F(PatternExport, LengthBeyondTheEditorsBoundIsRefused)
{
    // A pattern file of a few bytes asking for a field of 1.5 GB per line
    // must not make that field: the pattern is refused, nothing written or
    // started.
    for (const char* len : {"1500000000", "1000", "-5", "12x", "99999999999999999999"}) {
        SCOPED_TRACE(len);
        usePattern(QStringLiteral("DEALER"), "C:\\out\\", len);
        EXPECT_FALSE(Tasystem().exportByPattern());
        EXPECT_FALSE(QFile::exists(root + QStringLiteral("/out/export.csv")));
        EXPECT_FALSE(QFile::exists(prog + QStringLiteral("/../log/link.log")));
    }
    // The longest length the editor takes still exports.
    usePattern(QStringLiteral("DEALER"), "C:\\out\\", "999");
    EXPECT_TRUE(Tasystem().exportByPattern());
    EXPECT_EQ(read(root + QStringLiteral("/out/export.csv")), QByteArray("VIN1,P1\r\n"));
}

// An overseas pattern as the settings program writes one that holds Western
// letters (in Latin-1, which its header names): the export goes into the
// folder and file it names, its separator between the fields, in the set
// the dealer's program reads; with Japanese screens (Shift-JIS) a separator
// that set cannot hold is not written when nobody can be asked.
TEST_F(PatternExport, AWesternPatternIsFollowedAsItWasWritten)
{
    QDir().mkpath(root + QString::fromUtf8("/out/Müller Straße"));
    struct Case {
        const char* language;
        const char* token;   // Latin-1
        QByteArray file;     // "" when nothing is written
    } cases[] = {
        {"01", "\xa7", "VIN1\xa7P1\r\n"},
        {"02", "\xa7", "VIN1\x81\x98P1\r\n"},   // "§" in Shift-JIS
        {"02", "\xa6", ""},                     // "¦": none there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.token);
        const QString exported = root + QString::fromUtf8("/out/Müller Straße/Señor.csv");
        QFile::remove(exported);
        write(prog + QStringLiteral("/DOZIRO.INI"),
              QByteArray("[ENVSET]\r\nPkgKBN=1\r\nPattern=DEALER\r\nScreenLANG=") + c.language + "\r\n");
        ShellEnv::setSettings(new CEnvSettings(QStringLiteral("DOZIRO.INI")));
        write(prog + QStringLiteral("/../SAVE/DEALER.pat"),
              QByteArray("[HEADER]\nPGName=\nDir=C:\\out\\M\xfcller Stra\xdf" "e\\\nFileName=Se\xf1or.csv\nFKBN=2\nTOKEN=")
                  + c.token + "\nCodec=ISO-8859-1\n[01]\nID=S01\nLEN=17\n[02]\nID=H02\nLEN=12\n[03]\nID=H07\nLEN=2\n");
        EXPECT_EQ(Tasystem().exportByPattern(), !c.file.isEmpty());
        EXPECT_EQ(read(exported), c.file.isEmpty() ? QByteArray("<missing>") : c.file);
    }
}
