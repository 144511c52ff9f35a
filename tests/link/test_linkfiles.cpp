// The dealer link files: the readers of the dealer systems' vehicle files,
// and HONYAKU.DAT, INTFACE.FIL, INTFACE.RMK and BUPKG.FIL as Tasystem
// writes them from the link-order lines.
#include "LinkFixture.h"
#include "../common/SysFault.h"

#include "LinkRecords.h"
#include "Tasystem.h"

#include "QemException.h"

#include <QDir>

using namespace linkfiles;

namespace {
QByteArray sjis(const char* utf8) { return kaldor::toSjis(QString::fromUtf8(utf8)); }
} // namespace

TEST(LinkReaders, SyaryoFieldsByCharacterPosition)
{
    struct Case {
        QByteArray line;
        bool lookUp;
        const char *model, *frame, *ym, *colour, *trim;
    };
    const Case cases[] = {
        // Full record with a line end and a tail past byte 43.
        {"1" + QByteArray("ABC-DEF12").leftJustified(20) + "1234567" + "202403" + "A1B" + "T001" + "\r\nMORE", true,
         "ABC-DEF12           ", "1234567", "202403", "A1B", "T001"},
        // Not a look-up.
        {"0" + QByteArray("ABC").leftJustified(20), false, "ABC                 ", "", "", "", ""},
        // Short, no line end: only the leading fields.
        {"1XY", true, "XY", "", "", "", ""},
        // Ends inside the frame number with CR LF.
        {"1" + QByteArray(20, 'M') + "123\r\n", true, "MMMMMMMMMMMMMMMMMMMM", "123", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.constData());
        const Kp58Vehicle v = parseSyaryo(c.line);
        EXPECT_EQ(v.lookUp, c.lookUp);
        EXPECT_EQ(v.modelCode, QLatin1String(c.model));
        EXPECT_EQ(v.frameNo, QLatin1String(c.frame));
        EXPECT_EQ(v.yearMonth, QLatin1String(c.ym));
        EXPECT_EQ(v.colourCode, QLatin1String(c.colour));
        EXPECT_EQ(v.trimCode, QLatin1String(c.trim));
    }
    // A double-byte character cut at byte 43 and bytes that are no Shift-JIS
    // leave the fields before them as they are, never a crash.
    const Kp58Vehicle cut = parseSyaryo("1" + QByteArray(20, 'M') + "1234567202403A1BT00X" + sjis("ト"));
    EXPECT_EQ(cut.trimCode, QStringLiteral("T00X"));
    EXPECT_EQ(cut.colourCode, QStringLiteral("A1B"));
    const Kp58Vehicle bad = parseSyaryo(QByteArray("1\x81\xff\xfe\x80", 5));
    EXPECT_TRUE(bad.lookUp);
    EXPECT_LE(bad.modelCode.size(), 4);
}

TEST(LinkReaders, RenkeiFieldsAndPartNamePairs)
{
    const QString vehicle = QStringLiteral("1HGCM82633A004352") + QStringLiteral("MODEL-X").leftJustified(20)
                            + QStringLiteral("FRM1234") + QStringLiteral("202402") + QStringLiteral("NH1")
                            + QStringLiteral("TR01");
    // Kind 3 with a tail of 17 characters: two pairs, then a code of one
    // character and an empty quantity.
    OverseasCall c = parseRenkei(QLatin1Char('3') + vehicle + QStringLiteral("12345 0298765 10X"));
    EXPECT_EQ(c.kind, QStringLiteral("3"));
    EXPECT_EQ(c.vehicleFields, QStringList({"1HGCM82633A004352", "MODEL-X", "FRM1234", "202402", "NH1", "TR01"}));
    EXPECT_EQ(c.partNameCodes, QStringList({"12345", "98765", "X"}));
    EXPECT_EQ(c.quantities, QStringList({"02", "10", ""}));
    // Kind 1: the tail is ignored.
    c = parseRenkei(QLatin1Char('1') + vehicle + QStringLiteral("12345 02"));
    EXPECT_TRUE(c.partNameCodes.isEmpty());
    EXPECT_EQ(c.vehicleFields.size(), 6);
    // A short line fills only the leading fields; a bare kind none.
    c = parseRenkei(QStringLiteral("3 VIN123"));
    EXPECT_EQ(c.vehicleFields, QStringList({"VIN123"}));
    EXPECT_TRUE(c.partNameCodes.isEmpty());
    c = parseRenkei(QStringLiteral("3"));
    EXPECT_TRUE(c.vehicleFields.isEmpty());
    c = parseRenkei(QString());
    EXPECT_TRUE(c.kind.isEmpty());
    // A very long tail still ends, one pair per eight characters.
    c = parseRenkei(QLatin1Char('3') + vehicle + QString(8000, QLatin1Char('A')));
    EXPECT_EQ(c.partNameCodes.size(), 1000);
}

TEST_F(LinkFixture, HonyakuFieldsAndFile)
{
    struct Case {
        const char *partNo, *kind, *expected;
    };
    for (const Case& c : {Case{"ABCDEFGHIJ", " ", "ABCDE-FGHIJ"}, Case{"ABCDEFGHIJK", " ", "ABCDE-FGHIJ-K"},
                          Case{" ABCDEFGHIJKL ", " ", "ABCDE-FGHIJ-KL"}, Case{"ABCDEF", " ", "ABCDE-F"},
                          Case{"ABCDE", " ", "ABCDE"}, Case{"ABCDEFGHIJK", "X", "ABCDEFGHIJK"},
                          Case{"AB-CD", "X", "AB-CD"}})
        EXPECT_EQ(honyakuPartNumber(QLatin1String(c.partNo), QLatin1String(c.kind)), QLatin1String(c.expected))
            << c.partNo;

    addLine({"001", "MODEL-A", " ", "1104154G00", "5", "10010", "オイルフィルター", "1234"});
    addLine({"001", "MODEL-A", "X", "BRX-99", "123", "10010", "DEALER PART", ""});
    addLine({"002", "MODEL-B-LONGER-THAN-TWENTY", " ", "ABCDEFGHIJKL", "", "200", "ガスケット", "12345678"});
    const QStringList lines = honyakuText(data()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lines.at(i).size(), 110) << i;   // characters, not bytes
    EXPECT_EQ(lines.at(0).mid(101, 9), QStringLiteral(" 5   1234"));
    EXPECT_EQ(lines.at(1).mid(101, 9), QStringLiteral("23@@@@@@@"));
    EXPECT_EQ(lines.at(2).mid(101, 9), QStringLiteral("  2345678"));
    EXPECT_EQ(lines.at(2).left(20), QStringLiteral("MODEL-B-LONGER-THAN-"));

    // kp58 start: the result list's lines; then kmain ends (no loop runs here).
    MiscUtil::setStartMode(MiscUtil::StartFromKp58);
    Tasystem().writeHonyakuFile(QStringLiteral("G50100"));
    const QByteArray file = read(work("HONYAKU.DAT"));
    EXPECT_EQ(file, golden("HONYAKU.DAT", file));
    EXPECT_EQ(file, kaldor::encode8(honyakuText(data())));
    // The menu's end after a kp58 start leaves an empty file ...
    Tasystem().writeHonyakuFile(QStringLiteral("G10100"));
    EXPECT_EQ(read(work("HONYAKU.DAT")), QByteArray());
    // ... after a normal start none.
    QFile::remove(work("HONYAKU.DAT"));
    MiscUtil::setStartMode(MiscUtil::StartNormal);
    Tasystem().writeHonyakuFile(QStringLiteral("G10100"));
    EXPECT_FALSE(QFile::exists(work("HONYAKU.DAT")));
}

TEST_F(LinkFixture, IntfaceAndRemarksFiles)
{
    addLine({"001", "MODEL-A", " ", "ABCDE-FGHIJ-KL", "3"});
    addLine({"001", "MODEL-A", "X", "AB-12", "123456"});
    addLine({"002", "MODEL-LONGER-THAN-10", "", "1104154G00", "10"});
    EXPECT_EQ(intfaceText(data()), QStringLiteral(" ABCDEFGHIJKL      3") + QStringLiteral("XAB-12         23456")
                                        + QStringLiteral(" 1104154G00       10"));
    EXPECT_EQ(requestHeader(QStringLiteral("I78 ")), QStringLiteral("I78  ") + QString(15, QLatin1Char(' ')));
    EXPECT_EQ(remarksText(data()), QStringLiteral("MODEL-A   001MODEL-A   001MODEL-LONG002"));

    // A file left from an earlier hand-over is replaced whole; a request
    // kind puts one header in front.
    write(work("INTFACE.FIL"), "WEXH                OLD CONTENT OF AN EARLIER HAND-OVER");
    Tasystem link;
    link.writeIntfaceFile(QStringLiteral("WEXKM"));
    link.writeIntfaceFile(QStringLiteral("WEXM "));
    QByteArray fil = read(work("INTFACE.FIL"));
    EXPECT_EQ(fil, golden("INTFACE.FIL", fil));
    EXPECT_TRUE(fil.startsWith("WEXM                 ABCDEFGHIJKL"));
    EXPECT_EQ(fil.count("WEX"), 1);

    // INTFACE.RMK unless SETUP.FIL has "0" at offset 668, or the caller is a
    // technical or accessory screen.
    const QString setup = prog + QStringLiteral("/../setfil/SETUP.FIL");
    struct Case {
        const char* name;
        int setupBytes;   // -1: no SETUP.FIL
        char last;
        const char* screen;
        bool remarks;
    };
    for (const Case& c : {Case{"no setup file", -1, ' ', "G50100", true}, Case{"669 bytes, 0", 669, '0', "G50100", false},
                          Case{"669 bytes, 1", 669, '1', "G50100", true}, Case{"668 bytes", 668, '0', "G50100", true},
                          Case{"accessory screen", -1, ' ', "G70500", false}}) {
        SCOPED_TRACE(c.name);
        QFile::remove(work("INTFACE.RMK"));
        QFile::remove(setup);
        if (c.setupBytes > 0)
            write(setup, QByteArray(c.setupBytes - 1, ' ') + c.last);
        link.writeLinkFiles(QLatin1String(c.screen));
        EXPECT_TRUE(QFile::exists(work("INTFACE.FIL")));
        EXPECT_EQ(QFile::exists(work("INTFACE.RMK")), c.remarks);
    }
    QFile::remove(setup);
    link.writeLinkFiles(QStringLiteral("G20400"));
    const QByteArray rmk = read(work("INTFACE.RMK"));
    EXPECT_EQ(rmk, golden("INTFACE.RMK", rmk));
}

TEST_F(LinkFixture, BupkgRecordsPerVehicle)
{
    const QDate day(2025, 3, 14);
    // One vehicle, 30 lines: vehicle record, 25 entries, 5 entries and 400 blanks.
    addVehicle({"MEMO", "VIN123456789", "ABC1234-5678901", "202403"});
    addLines(1, 30);
    QString t = bupkgText(data(), day);
    ASSERT_EQ(t.size(), 1503);
    EXPECT_EQ(t.left(62), QStringLiteral("0011MEMO      20250314VIN123456MODEL     ABC1234-5678901202403"));
    EXPECT_EQ(t.mid(501, 21), QStringLiteral("1 P1000             1"));
    EXPECT_EQ(t.mid(1002, 101), QStringLiteral("1 P1025             1 P1026             1 P1027             1 P1028             1 P1029             1"));
    EXPECT_EQ(t.mid(1103), QString(400, QLatin1Char(' ')));

    // Exactly 25 lines and no others: one full part record.
    clearLinkLines();
    addVehicle({"", "", "", ""});
    addLines(1, 25);
    EXPECT_EQ(bupkgText(data(), day).size(), 1002);

    // Two vehicles, the first with exactly 25: an empty part record follows it.
    clearLinkLines();
    addVehicle({"A", "", "", ""});
    addVehicle({"B", "", "", ""});
    addLines(1, 25);
    addLines(2, 1, "MODEL2");
    t = bupkgText(data(), day);
    ASSERT_EQ(t.size(), 501 * 5);
    EXPECT_EQ(t.mid(1002, 501), QLatin1Char('1') + QString(500, QLatin1Char(' ')));
    EXPECT_TRUE(t.mid(1503).startsWith(QStringLiteral("0011B         20250314         MODEL2")));

    // Three pages, parts on pages 1 and 3 only: page 3's lines stay with
    // page 3's vehicle; page 2 writes nothing.
    clearLinkLines();
    addVehicle({"ONE", "V1", "F1", "202401"});
    addVehicle({"TWO", "V2", "F2", "202402"});
    addVehicle({"THREE", "V3", "F3", "202403"});
    addLines(1, 2, "M1");
    addLines(3, 1, "M3");
    Tasystem().writeBupkgFile();
    const QByteArray file = read(prog + QStringLiteral("/../rendou/BUPKG.FIL"));
    EXPECT_EQ(file, golden("BUPKG.FIL", file));
    ASSERT_EQ(file.size(), 501 * 4);
    EXPECT_TRUE(file.mid(1002).startsWith("0011THREE     20250314V3       M3        F3             202403"));
    EXPECT_EQ(file.mid(1503, 21), QByteArray("1 P3000             1"));
}

// INTFACE.FIL and INTFACE.RMK are one hand-over: each call of their writing
// below ../WORK failed in turn (those of a clean write, counted; every one
// of them, as they are few) leaves the old pair whole with the fatal error
// of the link files (5023 when a file cannot be made, 5012 otherwise), or
// the new pair; never a new INTFACE.FIL beside the old remarks.
TEST_F(LinkFixture, TheOrderFileAndItsRemarksLandTogether)
{
    kaldor::test::SysFaultInProcess fault;
    if (!fault.loaded())
        GTEST_SKIP() << "runs with the fault library preloaded (ctest)";
    addLine({"001", "MODEL-A", " ", "ABCDE-FGHIJ-KL", "3"});
    addLine({"002", "MODEL-B", "X", "AB-12", "12"});
    const QString folder = prog + QStringLiteral("/../WORK");
    const QByteArray oldFil = "OLD ORDER FILE OF AN EARLIER HAND-OVER", oldRmk = "OLD REMARKS";
    auto putOld = [&] {
        write(work("INTFACE.FIL"), oldFil);
        write(work("INTFACE.RMK"), oldRmk);
    };
    putOld();
    ASSERT_TRUE(fault.set(QLatin1Char('@') + QDir(folder).absolutePath()));
    Tasystem().writeLinkFiles(QStringLiteral("G50100"));
    QMap<QString, long> counts;
    for (const QString& call : kaldor::test::sysFaultCalls())
        if (const long n = fault.count(call); n > 0)
            counts[call] = n;
    fault.clear();
    const QByteArray newFil = read(work("INTFACE.FIL")), newRmk = read(work("INTFACE.RMK"));
    ASSERT_EQ(newFil, kaldor::encode8(intfaceText(data())));
    ASSERT_EQ(newRmk, kaldor::encode8(remarksText(data())));
    EXPECT_GE(counts.value(QStringLiteral("rename")), 2) << "two files, each put in place";

    int failed = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        for (int n : kaldor::test::sysFaultPlaces(it.value(), 24)) {
            SCOPED_TRACE(QStringLiteral("%1#%2").arg(it.key()).arg(n).toStdString());
            putOld();
            ASSERT_TRUE(fault.set(kaldor::test::sysFault(it.key(), n, QStringLiteral("EIO"),
                                                         QDir(folder).absolutePath())));
            int code = 0;
            try {
                Tasystem().writeLinkFiles(QStringLiteral("G50100"));
            } catch (const QEM_Exception& e) {
                code = e.getCode();
            }
            const bool hit = fault.hit();
            fault.clear();
            if (!hit)
                continue;
            EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                      QStringList({QStringLiteral("INTFACE.FIL"), QStringLiteral("INTFACE.RMK")}));
            if (code == 0) {
                EXPECT_EQ(read(work("INTFACE.FIL")), newFil);
                EXPECT_EQ(read(work("INTFACE.RMK")), newRmk);
            } else {
                ++failed;
                EXPECT_TRUE(code == 5012 || (code == 5023 && it.key() == QLatin1String("create"))) << code;
                EXPECT_EQ(read(work("INTFACE.FIL")), oldFil);
                EXPECT_EQ(read(work("INTFACE.RMK")), oldRmk);
            }
        }
    }
    EXPECT_GT(failed, 10);
}

TEST_F(LinkFixture, LinkFileErrorsAreFatal)
{
    addLines(1, 1);
    // The work folder is a file: nothing can be opened in it.
    QDir(prog + QStringLiteral("/../WORK")).removeRecursively();
    write(prog + QStringLiteral("/../WORK"), "not a folder");
    try {
        Tasystem().writeIntfaceFile();
        FAIL() << "no exception";
    } catch (const QEM_Exception& e) {
        EXPECT_EQ(e.getCode(), 5023);
    }
}
