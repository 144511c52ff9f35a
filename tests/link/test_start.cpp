// The first screen of a start by a dealer system: SYARYO.DAT ("-r3") and
// RENKEI.FIL ("-r") are read once, in their own start mode, and deleted.
#include "LinkFixture.h"

#include "Tasystem.h"

#include "QemException.h"

namespace {
// One fixed-width record: flag (1), model code padded to 20, frame number (7), year and month (6),
// colour (3), trim (4), line end. The flag decides whether the start is a look-up: '1' opens the
// vehicle input, '0' leads to the business menu.
QByteArray syaryo(char flag)
{
    return QByteArray(1, flag) + QByteArray("KAT-MODEL").leftJustified(20) + "1234567" + "202403" + "A1B" + "T001" + "\r\n";
}
} // namespace

// The steps build on each other: the '0' record must leave the link lists empty, so that the
// values checked after the '1' record can come from that record alone.
TEST_F(LinkFixture, Kp58StartReadsAndDeletesSyaryo)
{
    MiscUtil::setStartMode(MiscUtil::StartFromKp58);
    // No file: the business menu.
    EXPECT_EQ(Tasystem().firstScreen(), QStringLiteral("G10100"));

    // Not a look-up: deleted, nothing filled.
    write(work("SYARYO.DAT"), syaryo('0'));
    EXPECT_EQ(Tasystem().firstScreen(), QStringLiteral("G10100"));
    EXPECT_FALSE(QFile::exists(work("SYARYO.DAT")));
    EXPECT_TRUE(data().linkModelCodes.isEmpty());
    EXPECT_FALSE(data().linkDataPending);

    write(work("SYARYO.DAT"), syaryo('1'));
    EXPECT_EQ(Tasystem().firstScreen(), QStringLiteral("G30100"));
    EXPECT_FALSE(QFile::exists(work("SYARYO.DAT")));
    const CommonData& d = data();
    // The padding to 20 characters is kept here, unlike the model code from RENKEI.FIL, which
    // arrives trimmed.
    EXPECT_EQ(d.linkModelCodes, QStringList({"KAT-MODEL           "}));
    EXPECT_EQ(d.linkFirstModelCode, QStringLiteral("KAT-MODEL           "));
    EXPECT_EQ(d.linkFrameNos, QStringList({"1234567"}));
    EXPECT_EQ(d.linkYearMonths, QStringList({"202403"}));
    EXPECT_EQ(d.linkColorCodes, QStringList({"A1B"}));
    EXPECT_EQ(d.linkTrimCodes, QStringList({"T001"}));
    // The vehicle input's own link lines, for its search.
    EXPECT_TRUE(d.linkDataPending);
    EXPECT_EQ(d.linkModelCodeLines, d.linkModelCodes);
    EXPECT_EQ(d.linkFrameSerialLines, QStringList({"1234567"}));

    // An empty file cannot be read: fatal 5026, and it is gone all the same.
    write(work("SYARYO.DAT"), QByteArray());
    // Written out instead of using EXPECT_THROW because the code inside the exception is checked
    // as well; ADD_FAILURE catches the run where nothing is thrown.
    try {
        Tasystem().firstScreen();
        ADD_FAILURE() << "no exception";
    } catch (const QEM_Exception& e) {
        EXPECT_EQ(e.getCode(), 5026);
    }
    EXPECT_FALSE(QFile::exists(work("SYARYO.DAT")));
}

// The first byte of RENKEI.FIL selects the kind: '1' is a vehicle, '3' a vehicle followed by part
// names, and the other kinds tried here open the business menu. An empty file also leads to the
// menu, where an empty SYARYO.DAT is fatal.
TEST_F(LinkFixture, OverseasStartReadsAndDeletesRenkei)
{
    MiscUtil::setStartMode(MiscUtil::StartOverseas);
    EXPECT_EQ(Tasystem().firstScreen(), QStringLiteral("G10100"));

    const QByteArray vehicle = QByteArray("VIN00000000000001") + QByteArray("MODEL-X").leftJustified(20) + "FRM1234"
                               + "202402" + "NH1" + "TR01";
    struct Case {
        const char* name;
        QByteArray content;
        const char* screen;
        // Number of part name codes expected. Each takes 8 characters, so "10010 0210020 01"
        // splits into "10010 02" and "10020 01" and gives 2.
        int codes;
    };
    const Case cases[] = {
        {"vehicle", "1" + vehicle + "\r\nsecond line ignored", "G30101", 0},
        {"no look-up", "2" + vehicle, "G10100", 0},
        {"vehicle and part names, no line end", "3" + vehicle + "10010 0210020 01", "G30101", 2},
        {"unknown kind", "9" + vehicle, "G10100", 0},
        {"empty", "", "G10100", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lists outlast a case, and codes left from the one before would spoil the count.
        clearLinkLines();
        write(work("RENKEI.FIL"), c.content);
        EXPECT_EQ(Tasystem().firstScreen(), QLatin1String(c.screen));
        EXPECT_FALSE(QFile::exists(work("RENKEI.FIL")));
        EXPECT_EQ(data().linkPartNameCodes.size(), c.codes);
        // The pending flag must be set exactly when the vehicle screen opens; the menu cases leave
        // it off.
        EXPECT_EQ(data().linkDataPending, QLatin1String(c.screen) == QLatin1String("G30101"));
    }
    // A reference, so it shows what the firstScreen() call below fills in.
    const CommonData& d = data();
    clearLinkLines();
    write(work("RENKEI.FIL"), "3" + vehicle + "10010 02");
    Tasystem().firstScreen();
    EXPECT_EQ(d.linkCallKind, QStringLiteral("3"));
    EXPECT_EQ(d.linkVins, QStringList({"VIN00000000000001"}));
    EXPECT_EQ(d.linkDesignationLines, d.linkVins);
    EXPECT_EQ(d.linkModelCodes, QStringList({"MODEL-X"}));
    EXPECT_EQ(d.linkTrimCodes, QStringList({"TR01"}));
    // "10010 02" is split into the code and its two-digit quantity, which go into parallel lists.
    EXPECT_EQ(d.linkPartNameLines, QStringList({"10010"}));
    EXPECT_EQ(d.linkPartQuantityLines, QStringList({"02"}));
}

TEST_F(LinkFixture, OtherStartsLeaveTheLinkFilesAlone)
{
    write(work("SYARYO.DAT"), syaryo('1'));
    write(work("RENKEI.FIL"), "1VIN");
    // In these modes no first screen is chosen, which the empty string tells the caller, and both
    // files stay for the check that follows.
    for (int mode : {int(MiscUtil::StartNormal), 0}) {
        MiscUtil::setStartMode(mode);
        EXPECT_EQ(Tasystem().firstScreen(), QString());
    }
    // Each file belongs to its own start mode only.
    MiscUtil::setStartMode(MiscUtil::StartOverseas);
    // The screen name is of no interest here; the call is made for its effect on the two files.
    Tasystem().firstScreen();
    EXPECT_TRUE(QFile::exists(work("SYARYO.DAT")));
    EXPECT_FALSE(QFile::exists(work("RENKEI.FIL")));
}
