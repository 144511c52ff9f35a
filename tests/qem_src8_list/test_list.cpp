// QEM_ListHinban2: the rows of the result list for part entries made in the
// test, with local, dealer and switch-over side files written by the
// catalogue writer.
#include "ListFixture.h"

#include "QemException.h"

namespace {

class ListRows : public ListFixture {
protected:
    static QEM_PartNoInfo entry(const QString& code, const QString& partNo, char level = '3')
    {
        Entry x;
        x.code = code;
        x.partNo = partNo;
        x.level = level;
        return makeEntry(x);
    }
    // An entry of kind 2: a part number given directly.
    static QEM_PartNoInfo direct(const QString& partNo)
    {
        QEM_PartNoInfo e;
        // The blanks come first because the code field must stay blank, which gives the row a code
        // cell of six blanks, and a short number needs its padding. The number may have at most 12
        // bytes, or it would run into the unit at offset 22.
        std::memset(e.partRecord, ' ', 122);
        std::memcpy(e.partRecord + 10, partNo.toLatin1().constData(), size_t(partNo.size()));
        e.entryKind = 2;
        e.quantity = "01";
        return e;
    }
};

TEST_F(ListRows, EmptyPartList)
{
    CG501310 record;
    // No entries still means success, with no rows at all, not even a separator.
    EXPECT_TRUE(list(record).isEmpty());
    EXPECT_FALSE(record.listTruncated());
}

TEST_F(ListRows, RowsColumnByColumn)
{
    CG501310 record;
    Entry a;
    a.partNo = "ABCDE12345AB";
    a.unit = "02";
    a.to = "202212";
    QEM_PartNoInfo e0 = makeEntry(a);
    // The semicolon turns into a line break. With the blank line that follows, the remarks cell
    // has three lines against two in the period cell, and the tallest cell sets column 11, here 3.
    e0.remarksText1 = QString::fromUtf8("前側;左");
    e0.remarksText2 = " ";
    e0.selected = 1;
    QEM_PartNoInfo e4;
    // This is the form in which the search, asked for details, returns a code without hits: the
    // code followed by 116 blanks. The listing answers it with a no-part row.
    std::memset(e4.partRecord, ' ', 122);
    std::memcpy(e4.partRecord, "H04004", 6);
    record.partList() << e0 << entry("H01001", "ABCDE12345") << entry("H02002", "ABCDE", '1')
                      << entry("H03003", "ABCDE123456") << e4 << direct("PQRST00001");
    const QList<QStringList> rows = list(record);
    const QString noPart = QString::fromUtf8("該当品番無し");
    const QString name = QString::fromUtf8("ブレーキパッド");
    // Column 2 numbers the rows from 1 and counts no-part rows too, while column 13 is the index
    // in partList() from 0. The code stands only on the first row of its group, so the second
    // H01001 row has an empty cell. Part numbers get hyphens after the fifth and the tenth
    // character, the latter only if more follows.
    const QList<QStringList> expected = {
        {"TRUE", "FALSE", "1", "H01001", "01", "ABCDE-12345-AB", "02", "202001-\n 202212", name,
         QString::fromUtf8("前側\n左\n "), " ", "3", "1", "0"},
        separatorRow(),
        {"TRUE", "FALSE", "2", "", "01", "ABCDE-12345", "01", "202001-", name, "", "", "1", "0", "1"},
        separatorRow(),
        // H02002 is below the threshold: its group gets a no-part row.
        {"FALSE", "TRUE", "3", "H02002", "", noPart, "", "", "", "", "", "1", "0", ""},
        separatorRow(),
        {"TRUE", "FALSE", "4", "H03003", "01", "ABCDE-12345-6", "01", "202001-", name, "", "", "1", "0", "3"},
        separatorRow(),
        {"FALSE", "TRUE", "5", "H04004", "", noPart, "", "", "", "", "", "1", "0", ""},
        separatorRow(),
        {"TRUE", "FALSE", "6", "      ", "01", "PQRST-00001", "", "", QString::fromUtf8("ﾀﾞｲﾚｸﾄ品番"), "", "",
         "1", "0", "5"},
        separatorRow(),
    };
    ASSERT_EQ(rows.size(), expected.size());
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i], expected[i]) << "row " << i;
}

TEST_F(ListRows, ThresholdAndZzzzEntries)
{
    CG501310 record;
    QEM_PartNoInfo fits = entry("H01001", "AAAAA00001", '3');       // level 3, not ZZZZ: hidden below 3
    QEM_PartNoInfo partly = entry("H01001", "AAAAA00002", '2');
    Entry z;
    z.partNo = "AAAAA00003";
    // At threshold 2 this entry stays visible with its default level '3', while the plain level
    // '3' entry of the same code is dropped.
    z.group = "ZZZZ";
    QEM_PartNoInfo zzzz = makeEntry(z);
    QEM_PartNoInfo chosen = entry("H01001", "AAAAA00004", '1');      // below the threshold but selected
    chosen.selected = 1;
    record.partList() << fits << partly << zzzz << chosen;
    Call c;
    c.threshold = 2;
    QStringList shown;
    for (const QStringList& r : list(record, c)) {
        // Separators have an empty column 5. A no-part row would have text there and would turn up
        // in the result.
        if (!r[5].isEmpty())
            shown << r[5];
    }
    EXPECT_EQ(shown, QStringList({"AAAAA-00002", "AAAAA-00003", "AAAAA-00004"}));
    // Without ZZZZ entries in the code every entry at the threshold shows.
    for (QEM_PartNoInfo& e : record.partList())
        e.hasZzzzEntries = 0;
    shown.clear();
    for (const QStringList& r : list(record, c)) {
        if (!r[5].isEmpty())
            shown << r[5];
    }
    // The first entry is back because its code no longer counts as having ZZZZ entries. The last,
    // at level '1', shows in both listings only through its selected mark.
    EXPECT_EQ(shown, QStringList({"AAAAA-00001", "AAAAA-00002", "AAAAA-00003", "AAAAA-00004"}));
}

TEST_F(ListRows, LocalAlternativesAreLookedUpOnce)
{
    // The key is the main part number. Both records under ABCDE12345AB become rows, in file order;
    // the third belongs to a number that is not in the part list.
    localParts({local("ABCDE12345AB", "LOC1234567", "3012", "3101", "LOCAL TEXT"),
                local("ABCDE12345AB", "LOC7654321", "2001", "9999", "SECOND"),
                local("OTHER0000001", "LOC0000000", "2001", "9999", "")});
    CG501310 record;
    record.partList() << entry("H01001", "ABCDE12345AB");
    Call c;
    c.readLocal = true;
    const QString name = QString::fromUtf8("ブレーキパッド");
    // Local rows come before the main row, so the code moves up into a separator of its own and
    // the main row's code cell stays empty. A local tag is the entry's index, an L and the
    // alternative's index: 0L1 is the second alternative of entry 0.
    const QList<QStringList> expected = {
        separatorRow("H01001"),
        {"TRUE", "FALSE", "1", "(LOCAL)", "01", "LOC12-34567", "", "203012-\n 193101", name, "LOCAL TEXT", " ", "2",
         "0", "0L0"},
        {"TRUE", "FALSE", "2", "(LOCAL)", "01", "LOC76-54321", "", "202001-", name, "SECOND", " ", "1", "0", "0L1"},
        {"TRUE", "FALSE", "3", "", "01", "ABCDE-12345-AB", "01", "202001-", name, "", "", "1", "0", "0"},
        separatorRow(),
    };
    EXPECT_EQ(list(record, c), expected);
    const QEM_PartNoInfo& e = record.partList().first();
    EXPECT_EQ(e.localLookedUp, 1);
    EXPECT_EQ(e.localQuantities, QStringList({"01", "01"}));
    EXPECT_EQ(e.localSelected, QList<bool>({false, false}));

    // A second listing uses what the entry holds.
    QFile::remove(kaldor::resolvePath("E:/LOCALP1.D"));
    // The data file is gone, so these rows can only come from what the first listing stored in the
    // entry.
    EXPECT_EQ(list(record, c), expected);
}

TEST_F(ListRows, KeptEntryShowsOnlyItsChosenAlternatives)
{
    localParts({local("ABCDE12345AB", "LOC1234567", "3012", "3101", "A"),
                local("ABCDE12345AB", "LOC7654321", "2001", "9999", "B")});
    CG501310 record;
    record.partList() << entry("H01001", "ABCDE12345AB");
    Call c;
    c.readLocal = true;
    // This first listing loads the two alternatives; localSelected below then holds one flag for
    // each, in the same order.
    list(record, c);
    // The reference is used across further listings. That works here because insertSets is off; a
    // listing that inserts entries into partList() may leave it dangling.
    QEM_PartNoInfo& e = record.partList().first();
    e.entryFlag = 1;
    // For an entry with entryFlag set, each row depends on its own mark: 0L0 is dropped, 0L1
    // stays. The rows that remain have FALSE and TRUE in the first two cells, the reverse of an
    // ordinary part row.
    e.localSelected = {false, true};
    const QList<QStringList> rows = list(record, c);
    ASSERT_EQ(rows.size(), 3);   // separator, the chosen local row, separator: the main row is not selected
    EXPECT_EQ(rows[1].mid(0, 2), QStringList({"FALSE", "TRUE"}));
    EXPECT_EQ(rows[1][5], QString("LOC76-54321"));
    EXPECT_EQ(rows[1][12], QString("1"));
    EXPECT_EQ(rows[1][13], QString("0L1"));
    // The main row follows the entry's own selected mark, so setting it brings the main row back
    // as the fourth row.
    e.selected = 1;
    const QList<QStringList> again = list(record, c);
    ASSERT_EQ(again.size(), 4);
    EXPECT_EQ(again[2].mid(0, 2), QStringList({"FALSE", "TRUE"}));
    EXPECT_EQ(again[2][12], QString("1"));
}

TEST_F(ListRows, LocalPartSetsAreInsertedOnce)
{
    // The key is the set key plus the code. H01001 finds its set, whose text loses its outer
    // blanks; H09999 is not in the part list, so its record adds nothing.
    localSets({local("ABCDEFH01001", "SET0000001", "3012", "9999", " SET TEXT "),
               local("ABCDEFH09999", "SET0000009", "2001", "2012", "")});
    CG501310 record;
    record.partList() << entry("H01001", "ABCDE12345AB") << entry("H02002", "XYZAB12345");
    Call c;
    c.insertSets = true;
    const QString name = QString::fromUtf8("ブレーキパッド");
    // The tags jump from 1 to 3 because entry 2 is a marker that has no row. A set is an entry of
    // its own, so its tag is a plain index without an L.
    const QList<QStringList> expected = {
        separatorRow("H01001"),
        {"TRUE", "FALSE", "1", "(LOCAL)", "01", "SET00-00001", "", "203012-", name, "SET TEXT", " ", "1", "0", "0"},
        separatorRow(),
        {"TRUE", "FALSE", "2", "", "01", "ABCDE-12345-AB", "01", "202001-", name, "", "", "1", "0", "1"},
        separatorRow(),
        {"TRUE", "FALSE", "3", "H02002", "01", "XYZAB-12345", "01", "202001-", name, "", "", "1", "0", "3"},
        separatorRow(),
    };
    EXPECT_EQ(list(record, c), expected);
    const QEM_PartNoInfoList& l = record.partList();
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0].entryKind, 4);
    // The inserted record has the usual layout: the number padded to 12 bytes, unit 01, then the
    // months widened from 3012 to 203012 and from 9999 to 999999.
    EXPECT_EQ(QString::fromLatin1(l[0].partRecord + 10, 26), QString("SET0000001  01203012999999"));
    EXPECT_EQ(l[0].remarksText1, QString("SET TEXT"));
    // H02002 has no set, and a marker of kind 6 is put before it instead. The second listing below
    // therefore finds both codes dealt with and the list stays at four entries.
    EXPECT_EQ(l[2].entryKind, 6);
    EXPECT_EQ(list(record, c), expected);
    EXPECT_EQ(record.partList().size(), 4);
}

TEST_F(ListRows, SwitchOverNotes)
{
    // A record of kind '1' gives the vehicle without a serial and its note on the next line, with
    // the @ removed. Kind '0' adds the serial and indents its note by five blanks.
    switchOvers({switchOver("K01", '1', "KA10", "", "", "", "NOTE@A"),
                 switchOver("K01", '0', "KA10", "1002000", "KA10", "1003000", "CHK"),
                 switchOver("K01", '0', "KB20", "1002000", "KB20", "1003000", ""),   // another vehicle: not loaded
                 switchOver("K002", '0', "KA10", "1000000", "KA10", "1004000", ""),  // the end of the range
                 switchOver("K002", '0', "KA10", "1000000", "KA10", "1000001", ""),  // the start of the range
                 switchOver("K002", '0', "KA10", "1000000", "KB20", "1000002", ""),
                 switchOver("K09", '0', "KA10", "*000001", "KA10", "1000002", "")});
    Entry a;
    a.partNo = "ABCDE12345AB";
    a.key1 = "K01";
    a.key2 = "K002";
    Entry b = a;
    b.partNo = "ABCDE12345AC";
    b.key1 = "K09";
    b.key2 = "";
    Entry none = a;
    none.partNo = "ABCDE12345AD";
    none.key1 = none.key2 = "";
    CG501310 record;
    record.partList() << makeEntry(a) << makeEntry(b) << makeEntry(none);
    Call c;
    c.serial = "1004567";
    // The range runs from 1000001 to 1004000. An upper serial of 1004000 equals its end and gives
    // no line, while 1000001, its start, is still printed.
    c.ranges = {"10000011004000"};
    const QList<QStringList> rows = list(record, c);
    ASSERT_EQ(rows.size(), 6);
    const QString name = QString::fromUtf8("ブレーキパッド");
    // The From lines come from the K01 records and use the lower serial; the To line comes from
    // K002 and uses the upper one. The three-character key is right-aligned to four places, hence
    // the blank before K01.
    EXPECT_EQ(rows[0][8], name + "\n** Rev.Ref.No **\n(From- K01, To-K002)\nFrom KA10\nNOTEA"
                              "\nFrom KA10    - 1002000\n     CHK\nTo   KA10    - 1000001");
    EXPECT_EQ(rows[0][11], QString("8"));
    // The only K09 record has a lower serial that starts with an asterisk. No line comes of it,
    // and the heading is left out as well.
    EXPECT_EQ(rows[2][8], name);
    EXPECT_EQ(rows[4][8], name);
    const QEM_PartNoInfo& e = record.partList().first();
    EXPECT_EQ(e.switchOverRecords1.size(), 2);
    // All three K002 records are loaded, as each names KA10 in its first field. The one with KB20
    // in the second field is kept here but prints nothing.
    EXPECT_EQ(e.switchOverRecords2.size(), 3);

    // Without the vehicle's serial no notes are shown.
    c.serial.clear();
    EXPECT_EQ(list(record, c)[0][8], name);
}

TEST_F(ListRows, SubstituteAndNewPartNumberLines)
{
    Entry a;
    a.partNo = "ABCDE12345AB";
    a.unit = "02";
    QEM_PartNoInfo renewed = makeEntry(a);
    // Procurement texts as the part-number information search writes them:
    // end, start and the number.
    renewed.newPartNoTexts = {"999999,202401,NEW0000002", "202412,202301,NEW0000001"};
    // The entry above has two new numbers but gets one extra line, for the first text, NEW0000002,
    // with the unit repeated. Here, with kind 01, the latest date wins and the first of equal
    // dates is taken: SUB0000002, not SUB0000003.
    QEM_PartNoInfo one = makeEntry(a);
    one.substituteList = {HinbanInfoRec("", "", "SUB0000001", "03", "20230101", "01"),
                          HinbanInfoRec("", "", "SUB0000002", "03", "20240101", "01"),
                          HinbanInfoRec("", "", "SUB0000003", "03", "20240101", "01")};
    QEM_PartNoInfo all = makeEntry(a);
    // With kind 02 every record gets a line, the first labelled as main part and the others as
    // child parts. Quantities are multiplied by the unit 02: 01 gives 02, and 60 gives 120, which
    // does not fit two digits and appears as " Y". The non-numeric 1X becomes " X" and an empty
    // quantity two blanks.
    all.substituteList = {HinbanInfoRec("", "", "MAIN000001", "01", "1", "02"),
                          HinbanInfoRec("", "", "CHILD00001", "1X", "2", "02"),
                          HinbanInfoRec("", "", "CHILD00002", "", "3", "02"),
                          HinbanInfoRec("", "", "CHILD00003", "60", "4", "02")};
    QEM_PartNoInfo base = makeEntry(a);
    base.substituteList = {HinbanInfoRec("", "", "AB23456900", "01", "1", "04")};
    QEM_PartNoInfo special = makeEntry(a);
    // The same kind as the entry before, but with XX after the ten characters. The row then shows
    // only the special label and no second number; its line count is still 2 because the code cell
    // has two lines.
    special.substituteList = {HinbanInfoRec("", "", "AB23456900XX", "01", "1", "04")};
    CG501310 record;
    record.partList() << renewed << one << all << base << special;
    const QList<QStringList> rows = list(record);
    ASSERT_EQ(rows.size(), 10);
    struct Expect {
        QString code, partNo, unit, lines;
    };
    // The five entries share one code, so only the first row prints it. The other code cells start
    // with an empty line, which keeps each label level with its substitute's number.
    const Expect expected[] = {
        {"H01001", "ABCDE-12345-AB\nNEW00-00002", "02\n02", "2"},
        {QString::fromUtf8("\n代替新"), "ABCDE-12345-AB\nSUB00-00002", "02\n06", "2"},
        {QString::fromUtf8("\nメイン\n子部品\n子部品\n子部品"),
         "ABCDE-12345-AB\nMAIN0-00001\nCHILD-00001\nCHILD-00002\nCHILD-00003", "02\n02\n X\n  \n Y", "5"},
        {QString::fromUtf8("\n素地品"), "ABCDE-12345-AB\nAB234-56900", "02\n02", "2"},
        {QString::fromUtf8("\n特殊代"), "ABCDE-12345-AB", "02", "2"},
    };
    for (int i = 0; i < 5; ++i) {
        const QStringList& r = rows[2 * i];
        EXPECT_EQ(r[3], expected[i].code) << i;
        EXPECT_EQ(r[5], expected[i].partNo) << i;
        EXPECT_EQ(r[6], expected[i].unit) << i;
        EXPECT_EQ(r[11], expected[i].lines) << i;
    }
}

TEST_F(ListRows, DealerAlternatives)
{
    // Both kinds share the key, the kind at offset 20 and the dealer number at 21. Kind '1' adds a
    // quantity, a 71-byte text and a short text; kind '2' holds only more text, from offset 35.
    auto braxiRec = [](const QByteArray& braxiNo, char kind, const QByteArray& quantity, const QByteArray& text49,
                       const QByteArray& shortText) {
        kaldor::catw::RecordBuilder b(204);
        b.putText(0, 14, QByteArray("ABCDE12345AB")).put(20, QByteArray(1, kind)).putText(21, 14, braxiNo);
        if (kind == '1')
            b.putText(47, 2, quantity).putText(49, 71, text49).putText(120, 60, shortText);
        else
            b.putText(35, 169, text49);
        return b.bytes();
    };
    const QByteArray jis("\x30\x21\x30\x22", 4);   // 亜唖 in JIS X 0208
    // The second record continues the first, so the four records make three alternatives. BRX-0009
    // has a continuation without a record of kind '1' before it.
    braxi({braxiRec("BRX-0001", '1', "03", jis + QByteArray(16, ' ') + "MAIN", "SHORT TEXT"),
           braxiRec("BRX-0001", '2', "", "MORE", ""),
           braxiRec("BRX-0002", '1', "X", "", QByteArray(40, 'S')),
           braxiRec("BRX-0009", '2', "", "ORPHAN", "")});
    Entry a;
    a.partNo = "ABCDE12345AB";
    a.unit = "02";
    a.name = QString::fromUtf8("あいうえおかきくけこさしすせそたちつてと");   // 40 bytes
    CG501310 record;
    record.partList() << makeEntry(a);
    Call c;
    c.braxiMode = true;
    c.readBraxi = true;
    const QList<QStringList> rows = list(record, c);
    ASSERT_EQ(rows.size(), 5);   // main row, three dealer rows, separator
    // The name is broken after 15 characters, that is 30 bytes at two bytes each.
    EXPECT_EQ(rows[0][8], QString::fromUtf8("あいうえおかきくけこさしすせそ\nたちつてと"));
    const QEM_PartNoInfo& e = record.partList().first();
    ASSERT_EQ(e.braxiRecords.size(), 3);
    // The first text keeps its full 71 bytes before the continuation is added: 4 bytes of
    // Japanese, 16 blanks and MAIN make 24, which leaves 47 blanks.
    EXPECT_EQ(e.braxiTexts[0], QString::fromUtf8("亜唖") + QString(16, ' ') + "MAIN" + QString(47, ' ') + "MORE");
    EXPECT_EQ(e.braxiTexts[2], QString());

    EXPECT_EQ(rows[1][3], QString("(BRAXI)"));
    EXPECT_EQ(rows[1][5], QString("BRX0001"));
    // The dealer quantity 03 times the entry's unit 02. A quantity that is not a number, like the
    // X below, is shown unchanged.
    EXPECT_EQ(rows[1][6], QString("06"));
    EXPECT_EQ(rows[1][8], QString("SHORT TEXT"));
    // The remarks break after 20 bytes: two double-byte characters and 16 blanks fill the first
    // line, and MAIN starts the next.
    EXPECT_EQ(rows[1][9].section('\n', 0, 0), QString::fromUtf8("亜唖") + QString(16, ' '));
    EXPECT_EQ(rows[1][13], QString("0T0"));
    EXPECT_EQ(rows[2][6], QString("X"));
    EXPECT_EQ(rows[2][8], QString(40, 'S').left(45));   // 40 characters, 40 bytes: one line
    EXPECT_EQ(rows[2][13], QString("0T1"));
    // The lone continuation still gets a row with its number, but its text is dropped. Dealer rows
    // follow the main row, unlike local ones, and are tagged with a T.
    EXPECT_EQ(rows[3][5], QString("BRX0009"));
    EXPECT_EQ(rows[3][9], QString());
}

TEST_F(ListRows, RowLimitIsReported)
{
    // The two totals lie on either side of the limit: 3000 entries fit exactly and must not set
    // the flag, 3005 give the same 3000 rows and set it. Each pass has a fresh record, so no flag
    // carries over.
    for (int total : {3000, 3005}) {
        CG501310 record;
        for (int i = 0; i < total; ++i)
            record.partList() << entry("H01001", QStringLiteral("P%1").arg(i, 9, 10, QLatin1Char('0')));
        const QList<QStringList> rows = list(record);
        int partRows = 0;
        for (const QStringList& r : rows)
            partRows += r[5].isEmpty() ? 0 : 1;
        EXPECT_EQ(partRows, 3000) << total;
        EXPECT_EQ(record.listTruncated(), total > 3000) << total;
    }
}

TEST_F(ListRows, SideFileNotSetUp)
{
    writeIni(QStringLiteral("02"));   // no local parts drive
    // The reset belongs with the rewritten settings, so that the listing does not go on with state
    // from the earlier ones.
    qem::resetLibraryState();
    CG501310 record;
    record.partList() << entry("H01001", "ABCDE12345AB");
    Call c;
    c.readLocal = true;
    EXPECT_TRUE(list(record, c, false).isEmpty());
    EXPECT_EQ(errorCode(), 1000);
    c.readLocal = false;
    // Part sets are tried on their own, with the alternatives switched off, because either read
    // alone has to make the listing fail with 1000 and no rows.
    c.insertSets = true;
    EXPECT_TRUE(list(record, c, false).isEmpty());
    EXPECT_EQ(errorCode(), 1000);
}

} // namespace
