// The part-number file (".hwk", Hinban.wk, FW41.csv): golden bytes, the
// round trip, which records are written, and damaged files.
#include "RecordsFixture.h"

#include "QemException.h"
#include "SavedFiles.h"

#include <QtEndian>

namespace {

// Writes part lists to a file through CG501310::save(), reads them back with load() and checks the
// bytes, the values and the behaviour on broken input. A file is a plain sequence of blocks: a
// 133-byte head, five text lines, then lists that each start with a 32-bit count. Nothing in the
// file gives the position of a block, so a reader finds each field by consuming the ones before
// it, and one wrong length shifts all that follows. sample() and saveList() feed most tests; some
// call encodePartBlock() and decodePartBlocks() directly to work on single blocks and cut data.
class PartFile : public RecordsFixture {
protected:
    // A record with every stored member set, and a plain one.
    static QEM_PartNoInfoList sample()
    {
        QEM_PartNoInfo full = part("H01001", "ABCDE12345AA", QString::fromUtf8("ブレーキパッド"), "02");
        full.selected = 1;
        full.switchOverResult = '2';
        full.matchLevel = '0';
        full.remarksText1 = QStringLiteral("FRONT;LH");
        // The outer blanks show where trimming takes place: the reader returns the text without
        // them.
        full.remarksText2 = QString::fromUtf8("  前側  ");
        full.newPartNoTexts = {"999999,202301,PROC000001", "202412,202401,PROC000002"};
        full.substituteList = {HinbanInfoRec("ABCDE12345AA", "99999", "ABCDE12346", "01", "20200101", "01")};
        full.localLookedUp = 1;
        full.localRecords = {QByteArray(62, 'L')};
        full.localQuantities = {"03"};
        full.localSelected = {true};
        // The four braxi lists after this mark belong together by index. The empty second text
        // must keep its place, or the texts would no longer match their records.
        full.braxiLookedUp = 1;
        full.braxiRecords = {dealerRecord("BRX000000001", "BRAXI PART"), dealerRecord("BRX000000002", "OTHER")};
        full.braxiQuantities = {"01", "02"};
        full.braxiTexts = {"first text", ""};
        full.braxiSelected = {false, true};
        full.switchOverRecords1 = {QByteArray(68, 'A')};
        full.switchOverRecords2 = {QByteArray(68, 'B'), QByteArray(68, 'C')};
        QEM_PartNoInfo plain = part("H02002", "XYZAB12345", QStringLiteral("BOLT"));
        // The first record keeps flag 0 and this one has 1, so the round trip sees both values.
        plain.entryFlag = 1;
        plain.selected = 1;
        return {full, plain};
    }

    QString path() const { return folder("TEMP") + "Hinban.wk"; }

    // A new CG501310 for each save keeps paths and lists of an earlier save out of the result.
    // With overwrite false the blocks are added to the end of the file.
    bool saveList(const QEM_PartNoInfoList& list, bool overwrite = true)
    {
        CG501310 rec;
        rec.setPartsFilePath(path());
        rec.partList() = list;
        return rec.save(overwrite);
    }
};

TEST_F(PartFile, GoldenBytesAndRoundTrip)
{
    const QEM_PartNoInfoList list = sample();
    ASSERT_TRUE(saveList(list));
    const QByteArray bytes = read(path());
    expectGolden(bytes, "parts.hwk");
    // The head of the first block as the layout gives it.
    ASSERT_GE(bytes.size(), 133);
    // The head is 1 flag byte, 4 bytes of kind, 122 bytes of record, 5 status characters and a
    // newline: 1 + 4 + 122 + 5 + 1 = 133. The record therefore starts at 5 and the status
    // characters at 127.
    EXPECT_EQ(bytes.at(0), '0');
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 1), 1);
    EXPECT_EQ(bytes.mid(5, 12), QByteArray("H01001    AB"));
    EXPECT_EQ(bytes.mid(127, 6), QByteArray("12011\n"));

    CG501310 back;
    back.setPartsFilePath(path());
    // With false, load() keeps the stored entryFlag; with true it would set the flag in each
    // record, and the check for 0 below would fail.
    ASSERT_TRUE(back.load(false));
    ASSERT_EQ(back.partList().size(), 2);
    const QEM_PartNoInfo& a = back.partList().at(0);
    const QEM_PartNoInfo& b = list.at(0);
    EXPECT_EQ(a.entryFlag, 0);
    EXPECT_EQ(a.entryKind, 1);
    // The record is a fixed array without a terminator, so the length has to be given for the
    // comparison.
    EXPECT_EQ(QByteArray(a.partRecord, 122), QByteArray(b.partRecord, 122));
    EXPECT_EQ(a.selected, 1);
    EXPECT_EQ(a.switchOverResult, '2');
    EXPECT_EQ(a.matchLevel, '0');
    EXPECT_EQ(a.partName, b.partName);
    EXPECT_EQ(a.quantity, QString("02"));
    EXPECT_EQ(a.remarksText1, b.remarksText1);
    EXPECT_EQ(a.remarksText2, QString::fromUtf8("前側"));   // stripped on reading
    EXPECT_EQ(a.newPartNoTexts, b.newPartNoTexts);
    ASSERT_EQ(a.substituteList.size(), 1);
    EXPECT_EQ(a.substituteList.at(0).toCsvLine(), b.substituteList.at(0).toCsvLine());
    EXPECT_EQ(a.localLookedUp, 1);
    EXPECT_EQ(a.localRecords, b.localRecords);
    EXPECT_EQ(a.localQuantities, b.localQuantities);
    EXPECT_EQ(a.localSelected, b.localSelected);
    EXPECT_EQ(a.braxiLookedUp, 1);
    EXPECT_EQ(a.braxiRecords, b.braxiRecords);
    EXPECT_EQ(a.braxiQuantities, b.braxiQuantities);
    EXPECT_EQ(a.braxiTexts, b.braxiTexts);
    EXPECT_EQ(a.braxiSelected, b.braxiSelected);
    EXPECT_EQ(a.switchOverRecords1, b.switchOverRecords1);
    EXPECT_EQ(a.switchOverRecords2, b.switchOverRecords2);
    // Not stored: start values.
    EXPECT_EQ(a.hasZzzzEntries, 1);
    EXPECT_TRUE(a.linkedPartNo[0].isEmpty());

    const QEM_PartNoInfo& p = back.partList().at(1);
    EXPECT_EQ(p.entryFlag, 1);
    EXPECT_TRUE(p.newPartNoTexts.isEmpty());   // an empty procurement line gives no entry
    EXPECT_TRUE(p.substituteList.isEmpty());
    EXPECT_TRUE(p.braxiRecords.isEmpty());
}

TEST_F(PartFile, EmptyListsAreCountsAndSeparators)
{
    QEM_PartNoInfo p = part("H02002", "XYZAB12345");
    p.selected = 1;
    const QByteArray block = savedfiles::encodePartBlock(p);
    // head, "\n", five text lines, then: substitutes 0; local 0 "\n";
    // dealer 0 "\n"; list 2 0 "\n"; list 3 0 "\n".
    const QByteArray tail = QByteArray("\n01\n\n\n\n", 7) + QByteArray(4, '\0') + QByteArray(4, '\0') + "\n"
        + QByteArray(4, '\0') + "\n" + QByteArray(4, '\0') + "\n" + QByteArray(4, '\0') + "\n";
    // The tail has 7 bytes of text lines, five counts of 4 bytes and four newlines, together 31,
    // so the block has 132 + 1 + 31 = 164 bytes. The substitute count is the one with no newline
    // after it.
    EXPECT_EQ(block.size(), 132 + 1 + tail.size());
    EXPECT_TRUE(block.endsWith(tail));
}

TEST_F(PartFile, OnlySelectedRecordsAreWrittenAndAppendAdds)
{
    QEM_PartNoInfo none = part("H01001", "AAAAA11111");
    QEM_PartNoInfo local = part("H01002", "BBBBB22222");
    // Neither this record nor the dealer one is selected itself; one selected local or dealer
    // entry is enough for the whole record to be written.
    local.localRecords = {QByteArray(62, ' ')};
    local.localSelected = {true};
    QEM_PartNoInfo dealer = part("H01003", "CCCCC33333");
    dealer.braxiRecords = {dealerRecord("D1", "X")};
    dealer.braxiSelected = {true};

    ASSERT_TRUE(saveList({none}));
    // The call still succeeds, and a later load would find an empty list.
    EXPECT_EQ(read(path()), QByteArray());   // nothing selected: an empty file

    ASSERT_TRUE(saveList({none, local}));
    ASSERT_TRUE(saveList({dealer}, false));
    CG501310 back;
    back.setPartsFilePath(path());
    ASSERT_TRUE(back.load(false));
    ASSERT_EQ(back.partList().size(), 2);
    // Part numbers come back as 12 bytes, so the ten characters are followed by two blanks.
    EXPECT_EQ(back.partList().at(0).partNumberBytes(), QByteArray("BBBBB22222  "));
    EXPECT_EQ(back.partList().at(1).partNumberBytes(), QByteArray("CCCCC33333  "));

    // With no path set, both calls return false; the exception is kept for a path that cannot be
    // opened.
    CG501310 nopath;
    EXPECT_FALSE(nopath.save(true));
    EXPECT_FALSE(nopath.load(false));
}

TEST_F(PartFile, KeepMarksEveryRecordSoClearingLeavesTheSelection)
{
    ASSERT_TRUE(saveList(sample()));
    CG501310 back;
    back.setPartsFilePath(path());
    ASSERT_TRUE(back.load(true));
    for (QEM_PartNoInfo& p : back.partList()) {
        // The first sample record is stored with flag 0, so its 1 here comes from load(true).
        // clearSelection() leaves the flag alone, and selectionKind() still reports the record as
        // selected.
        EXPECT_EQ(p.entryFlag, 1);
        p.clearSelection();
        EXPECT_EQ(p.selectionKind(), 1);
    }
}

TEST_F(PartFile, DamagedFilesEndTheReadingWithoutRunningOn)
{
    ASSERT_TRUE(saveList(sample()));
    const QByteArray good = read(path());
    // This is also the offset at which the second block starts.
    const int firstBlock = int(savedfiles::encodePartBlock(sample().at(0)).size());

    // Every cut inside a block: the complete blocks before it are kept.
    for (int cut = 1; cut < good.size(); ++cut) {
        // A cut exactly between the blocks leaves a valid file of one block, which reads without
        // error.
        if (cut == firstBlock)
            continue;
        QEM_PartNoInfoList out;
        EXPECT_FALSE(savedfiles::decodePartBlocks(good.left(cut), false, &out)) << cut;
        // The function returns false but leaves the finished blocks in out: none up to the end of
        // the first block, one after it.
        EXPECT_EQ(out.size(), cut > firstBlock ? 1 : 0) << cut;
    }

    // Counts that the remaining bytes cannot hold, or negative ones.
    const int substituteCount = good.indexOf("PROC000002\n") + 11;
    // The true count is 1. The value 2 is the subtle case: there are bytes enough to go on
    // reading, but they belong to the next fields and do not form a second substitute.
    for (qint32 bad : {qint32(0x7fffffff), qint32(-1), qint32(2)}) {
        QByteArray damaged = good;
        char b[4];
        qToLittleEndian<qint32>(bad, b);
        // Four bytes replace four, so the rest of the file stays where it was and the count is the
        // sole damage.
        damaged.replace(substituteCount, 4, QByteArray(b, 4));
        write(path(), damaged);
        CG501310 back;
        back.setPartsFilePath(path());
        EXPECT_FALSE(back.load(false)) << bad;
        EXPECT_LE(back.partList().size(), 1);
    }
}

TEST_F(PartFile, OverlongLineIsCutAndTheFieldsAfterItStayInPlace)
{
    QEM_PartNoInfo p = part("H01001", "ABCDE12345", QString(150, QLatin1Char('N')), "02");
    p.selected = 1;
    p.remarksText1 = QStringLiteral("after");
    ASSERT_TRUE(saveList({p}));
    CG501310 back;
    back.setPartsFilePath(path());
    ASSERT_TRUE(back.load(false));
    ASSERT_EQ(back.partList().size(), 1);
    // 99 of the 150 characters are kept. The other 51 must not stay in the line stream, or they
    // would be read as the quantity and push each later field one line down.
    EXPECT_EQ(back.partList().at(0).partName, QString(99, QLatin1Char('N')));
    EXPECT_EQ(back.partList().at(0).quantity, QString("02"));
    EXPECT_EQ(back.partList().at(0).remarksText1, QString("after"));
}

TEST_F(PartFile, UnopenableFilesRaise5023)
{
    CG501310 rec;
    // The parent folder is missing, so the file can be neither read nor created, and the same path
    // serves for load() and save().
    rec.setPartsFilePath(folder("TEMP") + "missing/Hinban.wk");
    try {
        rec.load(false);
        FAIL() << "no exception";
    } catch (const QEM_Exception& e) {
        EXPECT_EQ(e.getCode(), 5023);
        EXPECT_EQ(e.getFile(), QString("CG501310"));
        EXPECT_EQ(e.getMessage(), rec.partsFilePath());
    }
    EXPECT_THROW(rec.save(true), QEM_Exception);
}

} // namespace
