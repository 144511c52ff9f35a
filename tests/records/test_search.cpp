// The part-number information search over a small catalogue with
// substitute and procurement files, "today" fixed at 2024-06-15.
#include "Src6Fixture.h"

#include "G501310Record.h"
#include "HinbanInfoSearch.h"
#include "qem_src8.h"
#include "qem_src2.h"

#include <cstring>

namespace {

// Searches a small catalogue with searchHinbanInfo() and checks what is added to the records it
// finds: quantity, name, procurement texts and substitutes. SetUp() writes the files, with dates
// placed around the fixed day so that each validity limit is met from both sides. The annotation
// step is also called alone through annotateHinbanInfo(), with look-ups that count their calls.
// Procurement goes first, and its result decides whether substitutes are looked up at all, so the
// order of the two matters.
class HinbanSearch : public Src6Fixture {
protected:
    void SetUp() override
    {
        Src6Fixture::SetUp();
        QEM_GetHinmeiClear();
        // ABCDE12345AA occurs under two codes with another part number between them, so its
        // records do not all lie next to each other in the result.
        parts("1201A1", {part("H01001", "ABCDE12345AA", "02"), part("H01001", "ABCDE12345AA", "02", "201801"),
                         part("H02002", "XYZAB12345", "01"), part("H03003", "ABCDE12345AA", "01")});
        names({rec(66, {{0, "H01001"}, {6, QString::fromUtf8("ブレーキパッド")}}),
               rec(66, {{0, "H02002"}, {6, QString::fromUtf8("ボルト")}}),
               rec(66, {{0, "H03003"}, {6, QString::fromUtf8("ホース")}})});
        // Seen from 2024-06-15, the first has no end, the second ends this month, the third starts
        // next month and the fourth ended last month. The first two are valid.
        procurements({procurement("ABCDE12345AA", "001", "PROCOPEN01", "20230101", ""),
                      procurement("ABCDE12345AA", "001", "PROCENDS01", "20240101", "20240630"),
                      procurement("ABCDE12345AA", "001", "PROCLATER1", "20240701", ""),
                      procurement("ABCDE12345AA", "001", "PROCENDED1", "20200101", "20240531")});
        // This substitute is valid by date; it must stay out of the ordinary search because its
        // part number has procurement texts.
        substitutes({substitute("ABCDE12345AA", "99999", "NEVERTAKEN", "01", "20200101", "01"),
                     substitute("XYZAB12345", "99999", "SUBTODAY01", "02", "20240615", "01"),
                     substitute("XYZAB12345", "99999", "SUBTOMORRO", "02", "20240616", "01")});
    }

    // A search with the vehicle conditions the narrowing passes over.
    QEM_PartNoInfoList search(QStringList codes, const QStringList& quantities, const QString& mode = "0",
                              bool resultList = true)
    {
        QEM_PartNoInfoList result;
        const QStringList empty;
        // The search gets a pointer to the code list. codes is a parameter passed by value, so the
        // caller's list stays as it was whatever the search does with it.
        searchHinbanInfo("1201A1", "A1", "", "", "", "", "", "", "1", "", "85000", "001", mode, 1, empty, empty,
                         &codes, {}, quantities, &result, 0, 0, resultList ? 1 : 0);
        return result;
    }

    static QEM_PartNoInfo record(const char* partNo, int kind = 1)
    {
        // Just the part number, from byte 10, and the kind are filled in, which is enough for the
        // annotation step.
        QEM_PartNoInfo p;
        std::memset(p.partRecord, ' ', sizeof p.partRecord);
        std::memcpy(p.partRecord + 10, partNo, std::strlen(partNo));
        p.entryKind = kind;
        return p;
    }

    // The library's look-ups, counted.
    struct Counted {
        int procurements = 0;
        int substitutes = 0;
        HinbanLookups lookups()
        {
            // The real look-ups are copied into the lambdas, since this local is gone when they
            // run. The counters are reached through this, so the Counted object must outlive the
            // returned look-ups.
            HinbanLookups real = HinbanLookups::library();
            HinbanLookups l;
            l.procurements = [this, real](const QString& p, const QString& d, QEM_ChohinList& out) {
                ++procurements;
                return real.procurements(p, d, out);
            };
            l.substitutes = [this, real](const QString& p, const QString& s, int dom, QEM_DaihinList& out) {
                ++substitutes;
                return real.substitutes(p, s, dom, out);
            };
            return l;
        }
    };

    static QStringList substituteParts(const QEM_PartNoInfo& p)
    {
        QStringList l;
        for (const HinbanInfoRec& s : p.substituteList)
            l << s.s3;
        return l;
    }
};

TEST_F(HinbanSearch, FillsQuantitiesAndAnnotatesTheFoundRecords)
{
    const QEM_PartNoInfoList found = search({"H01001", "H02002", "H03003", "H09999"}, {"03"});
    // H01001 gives two records, H02002 and H03003 one each, and the unknown H09999 gives a
    // placeholder: 2 + 1 + 1 + 1 = 5. The indexes below follow this order.
    ASSERT_EQ(found.size(), 5);
    // The quantity comes from the caller's list, not from the catalogue, which has 02 for this
    // part.
    EXPECT_EQ(found.at(0).quantity, QString("03"));
    EXPECT_EQ(found.at(2).quantity, QString("01"));   // the missing quantities become "01"
    EXPECT_EQ(found.at(3).quantity, QString("01"));
    EXPECT_EQ(found.at(2).partName, QString::fromUtf8("ボルト"));
    EXPECT_EQ(found.at(4).entryKind, 0);             // a code without part numbers

    // Procurement texts valid this month: open, and ending this month.
    const QStringList texts = {"999999,202301,PROCOPEN01", "202406,202401,PROCENDS01"};
    EXPECT_EQ(found.at(0).newPartNoTexts, texts);
    EXPECT_EQ(found.at(1).newPartNoTexts, texts);
    EXPECT_EQ(found.at(3).newPartNoTexts, texts);
    // A part number with procurement texts gets no substitutes.
    EXPECT_TRUE(found.at(0).substituteList.isEmpty());
    // The substitute valid from today; not the one from tomorrow.
    EXPECT_TRUE(found.at(2).newPartNoTexts.isEmpty());
    EXPECT_EQ(substituteParts(found.at(2)), QStringList({"SUBTODAY01"}));
    // The substitute number is the third field, the one substituteParts() collects.
    EXPECT_EQ(found.at(2).substituteList.at(0).toCsvLine(), QString("XYZAB12345,99999,SUBTODAY01,02,20240615,01"));

    // Outside the result list nothing is annotated.
    const QEM_PartNoInfoList plain = search({"H01001", "H02002"}, {}, "0", false);
    ASSERT_EQ(plain.size(), 3);
    EXPECT_TRUE(plain.at(0).newPartNoTexts.isEmpty());
    EXPECT_TRUE(plain.at(2).substituteList.isEmpty());
    // The quantity is still filled in; leaving the result list turns off the annotation alone.
    EXPECT_EQ(plain.at(2).quantity, QString("01"));
}

// The list build shows the number of the greatest procurement text that
// the search wrote under the part number.
TEST_F(HinbanSearch, TheListShowsTheProcuredNumber)
{
    CG501310 record;
    // The result goes to the list build unchanged, so this test ties the text format written by
    // the search to the one the list expects.
    record.partList() = search({"H01001"}, {"01"});
    ASSERT_FALSE(record.partList().isEmpty());
    QStringList rows, ranges;
    const QString t;
    QEM_ListHinban2(&rows, &record, QString(), 1, true, false, false, false, false, "1201A1", "A1", "", t, t, t, t, t,
                    t, t, t, t, t, t, t, t, t, t, t, t, &ranges);
    ASSERT_GE(rows.size(), 14);
    // Compared as text, "999999,202301,PROCOPEN01" is greater than "202406,202401,PROCENDS01", so
    // an open end wins. The number stands on a second line with a hyphen after five characters.
    EXPECT_EQ(rows.at(5), QStringLiteral("ABCDE-12345-AA\nPROCO-PEN01"));
}

TEST_F(HinbanSearch, OneLookUpPerRunOfEqualPartNumbersAndByMode)
{
    struct Case {
        const char* mode;
        int procurements, substitutes;   // calls
        bool texts, subs;                // results present
    };
    // Records: A A (a run), X, A again (not adjacent), a kind-0 record.
    const Case cases[] = {{"0", 3, 1, true, true}, {"1", 0, 3, false, true}, {"2", 3, 0, true, false},
                          {"9", 0, 0, false, false}};
    // The first four records form three runs: A A, X and A. Mode 0 makes 3 procurement calls but 1
    // substitute call, for X, because both A runs have texts. Mode 1 skips procurement, so all 3
    // runs ask for substitutes. Mode 2 makes the 3 procurement calls alone, and mode 9 makes none.
    for (const Case& c : cases) {
        // The second record has kind 2, which does not break the run; it shares the look-up of the
        // first.
        QEM_PartNoInfoList list = {record("ABCDE12345AA"), record("ABCDE12345AA", 2), record("XYZAB12345"),
                                   record("ABCDE12345AA"), record("XYZAB12345", 0)};
        // The kind-0 record is filled beforehand, so that both a look-up and a mere clearing of
        // its lists would show.
        list[4].newPartNoTexts = {"kept"};
        list[4].substituteList = {HinbanInfoRec("k", "", "", "", "", "")};
        Counted counted;
        annotateHinbanInfo(&list, c.mode, "001", "85000", true, counted.lookups());
        EXPECT_EQ(counted.procurements, c.procurements) << c.mode;
        EXPECT_EQ(counted.substitutes, c.substitutes) << c.mode;
        // The second record of the run must get the result too, although no call was made for it.
        EXPECT_EQ(list.at(0).newPartNoTexts, list.at(1).newPartNoTexts) << c.mode;
        EXPECT_EQ(list.at(0).newPartNoTexts.isEmpty(), !c.texts) << c.mode;
        EXPECT_EQ(list.at(2).substituteList.isEmpty(), !c.subs) << c.mode;
        if (QString(c.mode) == "1") {
            // Without procurement the repeated part number takes its substitutes.
            EXPECT_EQ(substituteParts(list.at(1)), QStringList({"NEVERTAKEN"}));
        }
        EXPECT_EQ(list.at(4).newPartNoTexts, QStringList({"kept"})) << c.mode;
        EXPECT_EQ(list.at(4).substituteList.size(), 1) << c.mode;
    }
}

TEST_F(HinbanSearch, NarrowingArgumentsKeepEachPairOnce)
{
    HinbanSiborikomiArgs args;
    // The two lists are read as pairs: M1/O1, M2/O2, M1/O1, M1/O3. The third repeats the first and
    // is dropped. M1 stays twice because its partner differs, so removing duplicates from each
    // list separately would break the pairing.
    EXPECT_TRUE(args.set(" 1201A1 ", "A1\t", "", "", "", "", "", "", "", " x ", {"M1", "M2", "M1", "M1"},
                         {"O1", "O2", "O1", "O3"}, 0, 1, 1));
    // The index counts from 1 in the order of the arguments, and blanks and tabs are stripped from
    // the values.
    EXPECT_EQ(args.text(1), QString("1201A1"));
    EXPECT_EQ(args.text(10), QString("x"));
    EXPECT_EQ(args.listA(), QStringList({"M1", "M2", "M1"}));
    EXPECT_EQ(args.listB(), QStringList({"O1", "O2", "O3"}));
    HinbanSiborikomiArgs missing;
    // The second value is empty once its blank is stripped, and set() then refuses the whole set
    // of arguments.
    EXPECT_FALSE(missing.set("1201A1", " ", "", "", "", "", "", "", "", "", {}, {}, 0, 0, 0));
}

} // namespace
