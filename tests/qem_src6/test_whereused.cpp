// qem_src6: where-used rows of part numbers and the part-number list of a
// part-name code over a small catalogue: four catalogues (one hidden, one of
// a component without "A" or "B"), figure indexes, part numbers, part names,
// substitutes and procurement alternatives, "today" fixed at 2024-06-15.
#include "Src6Fixture.h"

#include "qem_src2.h"

#include <QCoreApplication>
#include <QTimer>

namespace {

// These labels are passed into the searches, which write them beside a replacement according to
// its kind. Kind "01" gets k01 and kind "04" gets kOther. For kind "02" the first substitute gets
// k02First and the following ones k02Next.
const QString kOther = QString::fromUtf8("特殊代");
const QString k01 = QString::fromUtf8("代替新");
const QString k02First = QString::fromUtf8("メイン");
const QString k02Next = QString::fromUtf8("子部品");

// The tests share one data set in which each part number stands for a case: ABCDE12345 for
// suffixes and dated substitutes, PQRST00001 for procurement against substitutes, and the KIND
// numbers for the substitute kinds "02" and "04". Changing a record here can shift the expected
// rows of several tests.
class Src6WhereUsed : public Src6Fixture {
protected:
    void SetUp() override
    {
        Src6Fixture::SetUp();
        QEM_GetHinmeiClear();
        // ABCDE12345AA is entered in all four catalogues below, so the catalogue codes in a result
        // show which of them were searched. 1410C1 appears only when hidden catalogues are asked
        // for.
        catalogues({catalogue("1201A1", "ALPHA", "A1"), catalogue("1305B2", "BETA", "A2"),
                    catalogue("1410C1", "GAMMA", "A1", true), catalogue("1500C3", "DELTA", "C1")});
        figures("1201A1", {figure("ABCDE12345AA", "H01001", "0101"), figure("ABCDE12345BB", "H01001", "0101"),
                           figure("ABCDE12399", "H02002", "0201"), figure("PQRST00001", "H03003", "0301")});
        figures("1305B2", {figure("ABCDE12345AA", "H01001", "0301")});
        figures("1410C1", {figure("ABCDE12345AA", "H01001", "0101")});
        figures("1500C3", {figure("ABCDE12345AA", "H01001", "0101")});
        // The two text records belong to the entry before them and become its remarks. The second
        // ABCDE12345AA entry carries the flag '1' and must give no row. Entries written without
        // dates come out as starting 202001 with no end.
        parts("1201A1", {part("H01001", "ABCDE12345AA", "02"), partText("H01001", '1', QString::fromUtf8("前側;左")),
                         partText("H01001", '2', QString::fromUtf8("注意")),
                         part("H01001", "ABCDE12345AA", "02", "201801", "201912", '1'),
                         part("H01001", "ABCDE12345BB", "20", "202001", "202212"),
                         part("H02002", "ABCDE12399", "0X"), part("H03003", "PQRST00001", "01"),
                         part("H04004", "KIND020001", "02"), part("H04004", "KIND040001", "01")});
        parts("1305B2", {part("H01001", "ABCDE12345AA", "01", "201901")});
        parts("1410C1", {part("H01001", "ABCDE12345AA", "04")});
        parts("1500C3", {part("H01001", "ABCDE12345AA", "04")});
        // A name record is 66 bytes long, with the code at byte 0 and the name from byte 6.
        names({rec(66, {{0, "H01001"}, {6, QString::fromUtf8("ブレーキパッド")}}),
               rec(66, {{0, "H02002"}, {6, QString::fromUtf8("ボルト")}}),
               rec(66, {{0, "H03003"}, {6, QString::fromUtf8("ホース")}})});
        // With today at 2024-06-15, the third substitute of ABCDE12345AA has not begun, and of the
        // other two the later one, NEW0000002, is taken. The quantities are chosen for the
        // products: 02 times 03 gives 06, while 20 times 06 is 120, which does not fit two digits
        // and shows as " Y".
        substitutes({substitute("ABCDE12345AA", "99999", "NEW0000001", "03", "20230101", "01"),
                     substitute("ABCDE12345AA", "99999", "NEW0000002", "03", "20240101", "01"),
                     substitute("ABCDE12345AA", "99999", "NEW0000003", "03", "20250101", "01"),
                     substitute("ABCDE12345BB", "99999", "NEW0000004", "06", "20200101", "01"),
                     substitute("ABCDE12399", "99999", "ABC0000009", "01", "20200101", "01"),
                     substitute("PQRST00001", "99999", "SUBST00001", "02", "20200101", "01"),
                     substitute("KIND020001", "99999", "MAIN000001", "01", "20200101", "02"),
                     substitute("KIND020001", "99999", "CHILD00001", "1X", "20200101", "02"),
                     substitute("KIND020001", "99999", "CHILD00002", "", "20200101", "02"),
                     substitute("KIND020001", "99999", "CHILD00003", "60", "20200101", "02"),
                     substitute("KIND040001", "99999", "SPECIAL001", "01", "20200101", "04")});
        // For distributor "001" the third alternative ended in 2019, which leaves an open-ended
        // one and one that ends in 2026. The fourth belongs to "002" and must not be taken by any
        // test here.
        procurements({procurement("PQRST00001", "001", "PROC000001", "20200101", ""),
                      procurement("PQRST00001", "001", "PROC000002", "20230101", "20261231"),
                      procurement("PQRST00001", "001", "PROC000003", "20100101", "20191231"),
                      procurement("PQRST00001", "002", "PROC000004", "20200101", "")});
    }

    // One list per part number.
    QList<TekiyouRowList> tekiyou(const QStringList& components, const QStringList& partNos,
                                  const QString& sw = "0", char hidden = 0, bool* result = nullptr)
    {
        // The search gets only a pointer to the first list, so there must be as many lists as part
        // numbers before the call. Rows for partNos[i] arrive in lists[i].
        QList<TekiyouRowList> lists(partNos.size());
        const bool ok = QEM_Hinbantekiyou(&components, &partNos, "", kOther, k01, k02First, k02Next, "12345",
                                          "001", sw, 0, hidden, lists.data());
        // A caller that passes a pointer judges the outcome itself; for the others a failed search
        // fails the test here.
        if (result)
            *result = ok;
        else
            EXPECT_TRUE(ok);
        return lists;
    }

    // The quantity can hold a line break. "02\n06" is the part's own quantity followed by that of
    // its replacement; without a replacement there is only the first line.
    static QString brief(const TekiyouRow& r)
    {
        return QStringList{r.partNo, r.catalogCode, r.quantity, r.replacementPartNo, r.replacementKind}.join('|');
    }
    static QStringList briefs(const TekiyouRowList& rows)
    {
        QStringList out;
        for (const TekiyouRow& r : rows)
            out << brief(r);
        return out;
    }
};

TEST_F(Src6WhereUsed, RowsOfAPartNumberInEveryCatalogue)
{
    // Component C1 is asked for by name here, so the absence of 1500C3 from the rows comes from
    // the search and not from the request.
    const QList<TekiyouRowList> lists = tekiyou({"A1", "A2", "C1"}, {"ABCDE12345", "ABCDE12399"});
    // Ten characters match every suffix; the excluded entry (flag "1") gives
    // no row; component C1 contributes nothing; the hidden catalogue is left out.
    EXPECT_EQ(briefs(lists[0]), QStringList({"ABCDE12345AA|1201A1|02\n06|NEW00-00002|" + k01,
                                             "ABCDE12345BB|1201A1|20\n Y|NEW00-00004|" + k01,
                                             "ABCDE12345AA|1305B2|01\n03|NEW00-00002|" + k01}));
    EXPECT_EQ(briefs(lists[1]), QStringList({"ABCDE12399  |1201A1|0X\n0X|ABC00-00009|" + k01}));

    const TekiyouRow& r = lists[0][0];
    EXPECT_EQ(r.hinmeiCode, QString("H01001"));
    EXPECT_EQ(r.hinmei.trimmed(), QString::fromUtf8("ブレーキパッド"));
    // The remarks join both text records with a line break, while remarks2 holds the second one
    // alone.
    EXPECT_EQ(r.remarks, QString::fromUtf8("前側;左\n注意"));
    EXPECT_EQ(r.remarks2, QString::fromUtf8("注意"));
    // The car name keeps the padding of its 20-character field, unlike the names above, which the
    // test trims itself.
    EXPECT_EQ(r.carName, QString("ALPHA").leftJustified(20));
    EXPECT_EQ(r.fromYm, QString("202001"));
    EXPECT_EQ(r.toYm, QString());
    EXPECT_EQ(lists[0][1].toYm, QString("202212"));
    EXPECT_EQ(lists[1][0].hinmei.trimmed(), QString::fromUtf8("ボルト"));
    EXPECT_EQ(errorCode(), 0);
}

// A part's replacement is looked up once per search, and afresh by the next.
TEST_F(Src6WhereUsed, EachSearchReadsTheReplacementsAfresh)
{
    // The same part is found in two catalogues, so its replacement is needed twice within one
    // search. Both rows must agree.
    EXPECT_EQ(briefs(tekiyou({"A1", "A2"}, {"ABCDE12345AA"})[0]),
              QStringList({"ABCDE12345AA|1201A1|02\n06|NEW00-00002|" + k01,
                           "ABCDE12345AA|1305B2|01\n03|NEW00-00002|" + k01}));
    // The new substitute began on 2024-03-01, later than NEW0000002 and before today, so a fresh
    // reading must choose it. A result kept from the first search would still show NEW00-00002.
    substitutes({substitute("ABCDE12345AA", "99999", "NEW0000005", "02", "20240301", "01")});
    procurements({procurement("ABCDE12345AA", "001", "PROC000009", "20240101", "")});
    // Switch "1" leaves procurement out, so the new substitute shows: 02 times 02 gives 04, and 01
    // times 02 gives 02.
    EXPECT_EQ(briefs(tekiyou({"A1", "A2"}, {"ABCDE12345AA"}, "1")[0]),
              QStringList({"ABCDE12345AA|1201A1|02\n04|NEW00-00005|" + k01,
                           "ABCDE12345AA|1305B2|01\n02|NEW00-00005|" + k01}));
    // With the default switch "0" the new procurement part goes before the substitute. It repeats
    // the part's own quantity and carries no label.
    EXPECT_EQ(briefs(tekiyou({"A1", "A2"}, {"ABCDE12345AA"})[0]),
              QStringList({"ABCDE12345AA|1201A1|02\n02|PROC0-00009|", "ABCDE12345AA|1305B2|01\n01|PROC0-00009|"}));
}

TEST_F(Src6WhereUsed, TwelveCharactersMatchOnlyThemselvesAndHiddenCatalogues)
{
    // The suffix is part of the request, so the ABCDE12345BB entry of the same catalogue gives no
    // row.
    QList<TekiyouRowList> lists = tekiyou({"A1"}, {"ABCDE12345AA"});
    EXPECT_EQ(briefs(lists[0]), QStringList({"ABCDE12345AA|1201A1|02\n06|NEW00-00002|" + k01}));
    // Asking for hidden catalogues adds 1410C1 behind the visible one. It belongs to component A1
    // too, so the flag alone decides.
    lists = tekiyou({"A1"}, {"ABCDE12345AA"}, "0", 1);
    ASSERT_EQ(lists[0].size(), 2);
    EXPECT_EQ(lists[0][1].catalogCode, QString("1410C1"));
}

TEST_F(Src6WhereUsed, ProcurementAndSubstitutesBySwitch)
{
    struct Case {
        const char* sw;
        QString pqrst;
        QString abcde;
    };
    // PQRST00001 has both kinds of replacement and ABCDE12345AA only substitutes. Switch "0" takes
    // procurement first and falls back to substitutes, "1" takes substitutes only, and "2" takes
    // procurement only, which leaves ABCDE12345AA without a replacement.
    const Case cases[] = {
        // The open-ended procurement part wins over the one ending 2026-12.
        {"0", "PQRST00001  |1201A1|01\n01|PROC0-00001|", "ABCDE12345AA|1201A1|02\n06|NEW00-00002|" + k01},
        {"1", "PQRST00001  |1201A1|01\n02|SUBST-00001|" + k01, "ABCDE12345AA|1201A1|02\n06|NEW00-00002|" + k01},
        {"2", "PQRST00001  |1201A1|01\n01|PROC0-00001|", "ABCDE12345AA|1201A1|02||"},
    };
    for (const Case& c : cases) {
        // Both numbers go into one call, which also checks that each one's rows land in its own
        // list.
        const QList<TekiyouRowList> lists = tekiyou({"A1"}, {"PQRST00001", "ABCDE12345AA"}, c.sw);
        EXPECT_EQ(briefs(lists[0]), QStringList({c.pqrst})) << c.sw;
        EXPECT_EQ(briefs(lists[1]), QStringList({c.abcde})) << c.sw;
    }
    qputenv("KALDOR_TODAY", "20270101");   // the 2026 alternative has ended; so has none of the open one
    EXPECT_EQ(briefs(tekiyou({"A1"}, {"PQRST00001"})[0]), QStringList({"PQRST00001  |1201A1|01\n01|PROC0-00001|"}));
    // The variable belongs to the whole process, so this date stays in force until it is set
    // again. With no substitute begun, the quantity has no second line.
    qputenv("KALDOR_TODAY", "20221231");   // before both substitutes of ABCDE12345AA
    EXPECT_EQ(briefs(tekiyou({"A1"}, {"ABCDE12345AA"})[0]), QStringList({"ABCDE12345AA|1201A1|02||"}));
}

TEST_F(Src6WhereUsed, PartNameFileMissing)
{
    // It starts as false, so a true afterwards can only come from the search.
    bool ok = false;
    QFile::remove(kaldor::resolvePath(dataFile("HINMEI02.DAT")));
    QFile::remove(kaldor::resolvePath(dataFile("HINMEI02.IA1")));
    // The name file's look-up answers an engine failure with an empty name.
    const QList<TekiyouRowList> lists = tekiyou({"A1"}, {"ABCDE12399"}, "0", 0, &ok);
    EXPECT_TRUE(ok);
    ASSERT_EQ(lists[0].size(), 1);
    EXPECT_TRUE(lists[0][0].hinmei.isEmpty());
}

TEST_F(Src6WhereUsed, PartNumberListOfACode)
{
    const QStringList components{"A1"};
    HinbanItiranRowList rows;
    RemarksPairList remarks;
    ASSERT_TRUE(QEM_Hinbanitichan(&components, "H01001", kOther, k01, k02First, k02Next, "12345", "001", "0", 0,
                                  false, &rows, &remarks));
    // Two entries of 1201A1 remain for this code: the flagged one is skipped and the one in hidden
    // catalogue 1410C1 is not searched. The remarks list runs beside the rows, one pair per row.
    ASSERT_EQ(rows.size(), 2);
    ASSERT_EQ(remarks.size(), 2);
    // Each text is one cell of several lines: the part itself comes first and its replacements
    // follow below.
    EXPECT_EQ(rows[0].hinmeiCodeText, "H01001\n" + k01);
    EXPECT_EQ(rows[0].partNoText, QString("ABCDE-12345-AA\nNEW00-00002"));
    EXPECT_EQ(rows[0].catalogCode, QString("1201A1"));
    EXPECT_EQ(rows[0].period, QString("202001-"));
    EXPECT_EQ(rows[0].quantity, QString("02\n06"));
    // In the cell the semicolon becomes a line break, while the remarks pair checked below keeps
    // the text as stored.
    EXPECT_EQ(rows[0].remarks, QString::fromUtf8("前側\n左\n注意"));
    // The remarks take three lines, yet the count is 2: it follows the lines of part numbers.
    EXPECT_EQ(rows[0].lineCount, 2);
    EXPECT_EQ(remarks[0].remarks1, QString::fromUtf8("前側;左"));
    EXPECT_EQ(remarks[0].remarks2, QString::fromUtf8("注意"));
    // A period with an end is split after the hyphen, and the end stands on the second line behind
    // a blank.
    EXPECT_EQ(rows[1].period, QString("202001-\n 202212"));
    EXPECT_EQ(rows[1].lineCount, 2);

    rows.clear();
    remarks.clear();
    ASSERT_TRUE(QEM_Hinbanitichan(&components, "H04004", kOther, k01, k02First, k02Next, "12345", "001", "0", 0,
                                  false, &rows, &remarks));
    ASSERT_EQ(rows.size(), 2);
    // Kind "02" lists all four substitutes together, where kind "01" showed a single one. Only the
    // first gets k02First.
    EXPECT_EQ(rows[0].hinmeiCodeText, "H04004\n" + k02First + "\n" + k02Next + "\n" + k02Next + "\n" + k02Next);
    EXPECT_EQ(rows[0].partNoText, QString("KIND0-20001\nMAIN0-00001\nCHILD-00001\nCHILD-00002\nCHILD-00003"));
    // The lines are the part's own 02, then 02 times 01 as 02, then the "1X" substitute, which
    // also shows 02. An empty quantity stays blank, and 02 times 60 is 120, shown as " Y".
    EXPECT_EQ(rows[0].quantity, QString("02\n02\n02\n  \n Y"));
    EXPECT_EQ(rows[0].lineCount, 5);
    // Kind "04" adds only its label. The number SPECIAL001 is not shown, so the part number and
    // the quantity stay at one line and the count is 1.
    EXPECT_EQ(rows[1].hinmeiCodeText, "H04004\n" + kOther);
    EXPECT_EQ(rows[1].partNoText, QString("KIND0-40001"));
    EXPECT_EQ(rows[1].quantity, QString("01"));
    EXPECT_EQ(rows[1].lineCount, 1);

    // Switch "2": no substitutes.
    rows.clear();
    ASSERT_TRUE(QEM_Hinbanitichan(&components, "H04004", kOther, k01, k02First, k02Next, "12345", "001", "2", 0,
                                  false, &rows, &remarks));
    EXPECT_EQ(rows[0].partNoText, QString("KIND0-20001"));
}

TEST_F(Src6WhereUsed, PartNumberListDoesNotStartAgainFromItsOwnEvents)
{
    // QCoreApplication keeps references to argc and argv, so both must live as long as the
    // application object.
    int argc = 1;
    char name[] = "qem_src6_tests";
    char* argv[] = {name};
    QCoreApplication app(argc, argv);
    const QStringList components{"A1", "A2"};
    // Both values start as the opposite of what is expected. If the timer never fired, the checks
    // at the end would fail.
    bool nestedResult = true;
    int nestedRows = -1;
    // No event loop is run in this test, so the timer can fire only while the outer search handles
    // events itself. The nested call then meets a search that is still running.
    QTimer::singleShot(0, [&] {
        HinbanItiranRowList rows;
        RemarksPairList remarks;
        nestedResult = QEM_Hinbanitichan(&components, "H01001", kOther, k01, k02First, k02Next, "12345", "001",
                                         "0", 0, false, &rows, &remarks);
        nestedRows = int(rows.size());
    });
    HinbanItiranRowList rows;
    RemarksPairList remarks;
    ASSERT_TRUE(QEM_Hinbanitichan(&components, "H01001", kOther, k01, k02First, k02Next, "12345", "001", "0", 0,
                                  false, &rows, &remarks));
    // The nested call is refused and adds no rows, and the outer search still finishes with its
    // full result: two rows from 1201A1 and one from 1305B2.
    EXPECT_FALSE(nestedResult);
    EXPECT_EQ(nestedRows, 0);
    EXPECT_EQ(rows.size(), 3);
}

TEST_F(Src6WhereUsed, CatalogueFileNotSetUp)
{
    // These settings name no data set, so the search returns false and leaves the rows empty.
    fx.ini("[ENVSET]\nSystemENV=1\nSystemKBN=2\nCDAreaVer=1\nDataLANG=02\n");
    qem::resetLibraryState();
    const QStringList components{"A1"};
    HinbanItiranRowList rows;
    RemarksPairList remarks;
    EXPECT_FALSE(QEM_Hinbanitichan(&components, "H01001", kOther, k01, k02First, k02Next, "12345", "001", "0", 0,
                                   false, &rows, &remarks));
    EXPECT_TRUE(rows.isEmpty());
}

// Substitute and procurement files that are not set up (their data set's
// disc mark is missing) while the catalogue's own files are: every entry is
// listed, without replacement, and no code 1000 is left over.
class Src6NoSubstitutes : public Src6Fixture {
protected:
    void SetUp() override
    {
        Src6Fixture::SetUp();
        QEM_GetHinmeiClear();
        // A1 and A2 on the hard disk of drive C:, the catalogue file and the
        // part names in the local data folder; only A2 carries its disc mark.
        fx.ini(QStringLiteral("[ENVSET]\nSystemENV=1\nSystemKBN=2\nCDAreaVer=1\nDataLANG=02\nScreenLANG=02\n"
                              "[DatasetSA01]\nA1=,C,HD,20240101\nA2=,C,HD,20240101\n"));
        // This marks A2 alone as present. A1 is listed in the settings too but gets no such file.
        fx.file("C:/kaldor/qemdata/EU/A2/cdinfo.ini");
        // The three numbers describe the table: record length, start of the key and its length.
        // The names below, for example, are 66-byte records keyed by the six characters of the
        // code.
        table(local("SHAMEI.DAT"), {catalogue("1305B2", "BETA", "A2"), catalogue("1306B2", "BETA2", "A2")}, 110, 23, 6);
        table(local("HINMEI02.DAT"), {rec(66, {{0, "H01001"}, {6, QString::fromUtf8("ブレーキパッド")}})}, 66, 0, 6);
        for (const char* cat : {"1305B2", "1306B2"}) {
            // The folder has the full catalogue code but the file name only its first five
            // characters, as in 1305B2/FGI1305B.DAT.
            table(local(QString("%1/FGI%2.DAT").arg(cat, QString(cat).left(5))),
                  {figure("ABCDE12345AA", "H01001", "0301"), figure("ABCDE12345BB", "H01001", "0301")}, 22, 0, 12);
            table(local(QString("%1/HNB%2.DAT").arg(cat, QString(cat).left(5))),
                  {part("H01001", "ABCDE12345AA", "01"), part("H01001", "ABCDE12345BB", "01")}, 122, 0, 6);
        }
    }
    static QString local(const QString& name) { return "C:/kaldor/qemdata/EU/" + name; }
};

TEST_F(Src6NoSubstitutes, EveryEntryListedWithoutReplacement)
{
    QEM_DaihinList d;
    // Asked directly, the substitute search reports the missing set-up with false and 1000. This
    // confirms the condition that the two larger searches below have to cope with.
    EXPECT_FALSE(QEM_GetDaihinAList("ABCDE12345AA", "99999", 0, d));
    EXPECT_EQ(errorCode(), 1000);

    const QStringList components{"A2"};
    const QStringList partNos{"ABCDE12345"};
    TekiyouRowList list;
    // One part number needs one list, so the address of a single list is enough.
    ASSERT_TRUE(QEM_Hinbantekiyou(&components, &partNos, "", kOther, k01, k02First, k02Next, "12345", "001", "0", 0,
                                  0, &list));
    QStringList got;
    for (const TekiyouRow& r : list)
        got << r.partNo + "|" + r.catalogCode + "|" + r.quantity + "|" + r.replacementPartNo;
    EXPECT_EQ(got, QStringList({"ABCDE12345AA|1305B2|01|", "ABCDE12345BB|1305B2|01|", "ABCDE12345AA|1306B2|01|",
                                "ABCDE12345BB|1306B2|01|"}));
    // The 1000 from the inner look-up must not reach the caller, who would take a complete result
    // for a failed one.
    EXPECT_EQ(errorCode(), 0);

    HinbanItiranRowList rows;
    RemarksPairList remarks;
    ASSERT_TRUE(QEM_Hinbanitichan(&components, "H01001", kOther, k01, k02First, k02Next, "12345", "001", "0", 0,
                                  false, &rows, &remarks));
    // Two catalogues with two part numbers each give four rows.
    EXPECT_EQ(rows.size(), 4);
    EXPECT_EQ(errorCode(), 0);
}

} // namespace
