// The fixed-width export files ".NYU" and ".HIN" and their numbering.
#include "RecordsFixture.h"

#include "ListExport.h"
#include "QemException.h"

#include <QDateTime>

namespace {

// Runs writeListExport() against the temporary HOZON folder and checks the bytes it leaves there:
// a 526-byte header file ".NYU" and a ".HIN" file of 278 bytes per line. vehicle() and list()
// supply the input, and the number returned through the last argument names both files. The folder
// starts out empty, so the tests expect 00001 unless they put files there themselves. Numbering is
// also tested directly on CG501310, where existing names and file times decide the result.
class ListExportFiles : public RecordsFixture {
protected:
    // The blanks around FrameNoK and the '@' before FrameNo must not reach the header: the golden
    // test expects "KR1A" padded to 7 bytes, a hyphen and "123456" padded to 12, together 20
    // bytes.
    static SavedVehicleInfo vehicle()
    {
        SavedVehicleInfo v = sampleVehicle();
        v.FrameNoK = " KR1A ";
        v.FrameNo = "@123456";
        v.Trim = "T01";
        return v;
    }

    // A list with two lines of one part-name code, a part of another code
    // with a selected dealer-parts entry, and records that give no line.
    static QEM_PartNoInfoList list()
    {
        QEM_PartNoInfo a = part("H01001", "ABCDE12345AA", QString::fromUtf8("ブレーキパッド"), "02");
        a.selected = 1;
        QEM_PartNoInfo b = part("H01001", "ABCDE12345AB", QStringLiteral("PAD KIT"), "01");
        b.selected = 1;
        QEM_PartNoInfo unselected = part("H09009", "ZZZZZ00000");
        // Kind 2 gives no line even though the record is selected; without this case a filter on
        // selection alone would pass.
        QEM_PartNoInfo direct = part("H08008", "DIRECT0001", QStringLiteral("TYPED"), "01", 2);
        direct.selected = 1;
        // The record itself is not marked as selected here. Its line comes from braxiSelected, and
        // the three braxi lists run parallel: index 1 is selected, so the line takes BRX000000002
        // with quantity 03.
        QEM_PartNoInfo dealer = part("H02002", "XYZAB12345");
        dealer.braxiLookedUp = 1;
        dealer.braxiRecords = {dealerRecord("BRX000000001", "FIRST"), dealerRecord("BRX000000002", "SECOND")};
        dealer.braxiQuantities = {"01", "03"};
        dealer.braxiSelected = {false, true};
        return {a, unselected, b, direct, dealer};
    }
};

TEST_F(ListExportFiles, GoldenHeaderAndLineFiles)
{
    QString number;
    ASSERT_TRUE(writeListExport(list(), vehicle(), &number));
    EXPECT_EQ(number, QString("00001"));
    const QByteArray head = read(folder("HOZON") + "00001.NYU");
    const QByteArray lines = read(folder("HOZON") + "00001.HIN");
    expectGolden(head, "export.NYU");
    expectGolden(lines, "export.HIN");

    ASSERT_EQ(head.size(), 526);
    EXPECT_EQ(head.mid(8, 20), QByteArray("KR1A-ABC            "));
    EXPECT_EQ(head.mid(28, 20), QByteArray("KR1A   -123456      "));
    EXPECT_EQ(head.mid(52, 10), QByteArray("2021" "04" "A120"));
    EXPECT_EQ(head.mid(62, 7), QByteArray("A1B" "T01 "));
    // The four kana take two bytes each and the blanks twelve, which fills the 20 bytes exactly,
    // so the bracketed range of CarName is cut off.
    EXPECT_EQ(kaldor::decode8(head.mid(194, 20)), QString::fromUtf8("アルファ            "));

    // Five records go in and three lines come out: a, b and the dealer entry.
    ASSERT_EQ(lines.size(), 3 * 278);
    const QByteArray first = lines.left(278), second = lines.mid(278, 278), third = lines.mid(556);
    // The fields are 3 + 2 + 1 + 6 + 12 + 2 = 26 bytes. The leading number counts part-name codes,
    // not lines: both H01001 lines carry 000 and H02002 gets 001.
    EXPECT_EQ(first.left(26), QByteArray("000" "1A" "0" "H01001" "ABCDE12345AA" "02"));
    EXPECT_EQ(first.mid(34, 3), QByteArray("100"));
    EXPECT_EQ(kaldor::decode8(first.mid(125, 60)).trimmed(), QString::fromUtf8("ブレーキパッド"));
    EXPECT_EQ(second.left(26), QByteArray("000" "1A" "0" "H01001" "ABCDE12345AB" "01"));
    EXPECT_EQ(third.left(26), QByteArray("001" "1A" "X" "H02002" "BRX000000002" "03"));
    EXPECT_EQ(third.mid(34, 3), QByteArray("1  "));
    EXPECT_EQ(third.mid(125, 60).trimmed(), QByteArray("SECOND"));
}

TEST_F(ListExportFiles, NoSelectedPartWritesTheHeaderOnly)
{
    // Having no lines is not a failure: the call returns true and still takes a number, but no
    // ".HIN" file is created.
    QString number;
    ASSERT_TRUE(writeListExport({part("H01001", "ABCDE12345")}, vehicle(), &number));
    EXPECT_EQ(QDir(folder("HOZON")).entryList(QDir::Files), QStringList({"00001.NYU"}));
}

TEST_F(ListExportFiles, LongValuesAreCutToTheirFieldsOnCharacterBoundaries)
{
    SavedVehicleInfo v = vehicle();
    v.Model = QString(30, QLatin1Char('M'));
    v.Trim = QString::fromUtf8("内装");   // 4 bytes: fits
    v.Color = QString::fromUtf8("赤色");  // 4 bytes into 3: one character and a blank
    // The first 59 bytes are filled so that the two-byte character after them would straddle the
    // end of the 60-byte field; it is dropped whole and a blank fills byte 60.
    QEM_PartNoInfo p = part("H01001", "ABCDE12345AA", QString(59, QLatin1Char('a')) + QString::fromUtf8("名前"), "02");
    p.selected = 1;
    QString number;
    ASSERT_TRUE(writeListExport({p}, v, &number));
    const QByteArray head = read(folder("HOZON") + "00001.NYU");
    ASSERT_EQ(head.size(), 526);
    EXPECT_EQ(head.mid(8, 20), QByteArray(20, 'M'));
    EXPECT_EQ(kaldor::decode8(head.mid(62, 7)), QString::fromUtf8("赤 内装"));
    const QByteArray line = read(folder("HOZON") + "00001.HIN");
    ASSERT_EQ(line.size(), 278);
    EXPECT_EQ(line.mid(125, 60), QByteArray(59, 'a') + ' ');
}

TEST_F(ListExportFiles, NumberingTakesTheNextFreeNumber)
{
    const QString hozon = folder("HOZON");
    // age is in seconds before now. The times are set explicitly because files written in quick
    // succession could not be told apart reliably, and the newest file decides where numbering
    // starts.
    auto touch = [&](const QString& name, int age) {
        write(hozon + name, "x");
        QFile f(hozon + name);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime));
    };
    CG501310 rec;
    EXPECT_EQ(rec.nextExportNumber(), QString("00001"));
    EXPECT_EQ(rec.exportField(0), QString("../HOZON/00001"));

    touch("00004.NYU", 300);
    touch("00007.NYU", 100);   // the newest
    touch("00008.HIN", 400);   // a line file alone also holds its number
    touch("00009.NYU", 200);
    // The count starts after the newest numbered file, not after the highest number: 00007 leads
    // to 00008, which is held by the line file, then 00009, which is held too, then 00010.
    EXPECT_EQ(rec.nextExportNumber(), QString("00010"));

    touch("notes.NYU", 10);    // newest, but no number
    touch("99999.NYU", 50);
    // notes.NYU is passed over, so 99999 is the newest number and the next one wraps round to
    // 00001.
    EXPECT_EQ(rec.nextExportNumber(), QString("00001"));
    touch("00001.NYU", 500);
    touch("00002.NYU", 500);
    EXPECT_EQ(rec.nextExportNumber(), QString("00003"));   // wraps past the numbers in use
}

TEST_F(ListExportFiles, MissingFolderRaisesAfterTheFirstNumber)
{
    QDir(folder("HOZON")).removeRecursively();
    QString number;
    try {
        writeListExport(list(), vehicle(), &number);
        FAIL() << "no exception";
    } catch (const QEM_Exception& e) {
        EXPECT_EQ(e.getCode(), 5023);
        EXPECT_EQ(e.getMessage(), QString("../HOZON/00001.NYU"));
    }
    // The number is handed out before the header file is opened, so a caller has it even when the
    // exception arrives.
    EXPECT_EQ(number, QString("00001"));
}

} // namespace
