// qem_src8: narrowing of part-number hits against a vehicle, the switch-over
// ranges and the model-code tables, over small model-code, switch-over and
// option files written with the catalogue writer.
#include "PartRecords.h"

#include "qem_src8.h"

namespace {

// Checks how the narrowing grades part entries against a vehicle, one test per criterion, with
// small tables written anew for each test. The levels read as '3' for a fit, '2' for a partial
// fit, '1' for a failure and '0' for an entry set aside or excluded. Each test builds entries from
// Part records, fills in the vehicle fields its criterion needs and calls narrow, which changes
// the entries in place. Levels and switch-over results are then compared as strings in list order.
const QString kCat = QStringLiteral("ABCDEFG");
const QString kValue = QStringLiteral("ABC1234");   // the vehicle's selection value

// An empty field leaves its criterion out, so a test sets just what it examines and other criteria
// cannot disturb the level.
struct Vehicle {
    QString frameNo;
    QString year;
    QString month;
    QString code3;
    QString codeText;
    QString optionKey;
    // The default "1" skips the boundary-month and options tests; tests of those two must set "0".
    QString skipBoundary = QStringLiteral("1");
    QStringList modelCodes;
    QStringList optionCodes;
    char zzzzRuleOff = 0;
    char comparePeriods = 0;
};

class Narrowing : public CatalogueFixture {
protected:
    // The numbers after each record list match its layout: the model-code table has nine-byte
    // records with the three-character prefix at 6, the switch-over records have 68 bytes with a
    // four-character key at 0, and the option records have 12 bytes with code and key in the first
    // eight.
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        // Model-code table: group code and model-code prefix.
        table(catalogueFile(kCat, "KPT"), {rec(9, {{0, "MG0001"}, {6, "A12"}}), rec(9, {{0, "MG0002"}, {6, "B34"}}),
                                           rec(9, {{0, "MG0003"}, {6, "A12"}})},
              9, 6, 3);
        // Switch-over records.
        table(catalogueFile(kCat, "KRK"),
              {krk("K001", '0', kValue, "0001000", "0002000"), krk("K002", '1', "", "", ""),
               krk("K003", '0', kValue, "0001000", "0003000"), krk("K003", '0', kValue, "0002000", "0004000"),
               krk("K004", '0', "XYZ9999", "0001000", "0009000"), krk("K005", '0', kValue, "*", "0009000")},
              68, 0, 4);
        // Option values of the vehicle (code OP01, key KEY1) and of the parts.
        table(dataFile("SIYOPT/OP01.DAT"),
              {opt("OP01", "KEY1", "A1B2"), opt("OP01", "KEY1", "C3D4"), opt("OP01", "OPT1", "A1B2"),
               opt("OP01", "OPT2", "A1B2"), opt("OP01", "OPT2", "C3D4"), opt("OP01", "OPT3", "ZZ99")},
              12, 0, 8);
    }

    // The selection value is written before each limit, at 8 and at 28, with the limits at 16 and
    // 36. Records of one key may repeat, as K003 does, and then jointly define its range.
    static QByteArray krk(const QString& key, char kind, const QString& value, const QString& low,
                          const QString& high)
    {
        return rec(68, {{0, key}, {4, QString(QLatin1Char(kind))}, {8, value}, {16, low}, {28, value}, {36, high}});
    }
    static QByteArray opt(const QString& code, const QString& key, const QString& value)
    {
        return rec(12, {{0, code}, {4, key}, {8, value}});
    }

    // The vehicle is a copy because its code lists are passed by modifiable pointer. The narrowing
    // returns false in all these runs, including successful ones, so the outcome has to be read
    // from the entries.
    static void narrow(QEM_PartNoInfoList& parts, Vehicle v)
    {
        EXPECT_FALSE(QEM_HinbanSiborikomi2(&parts, kCat, "", kValue, v.frameNo, v.year, v.month, v.code3,
                                           v.codeText, v.optionKey, v.skipBoundary, &v.modelCodes,
                                           &v.optionCodes, 0, v.zzzzRuleOff, v.comparePeriods));
    }
    static QString levels(const QEM_PartNoInfoList& parts)
    {
        QString s;
        for (const QEM_PartNoInfo& e : parts)
            s += QLatin1Char(e.matchLevel);
        return s;
    }
    static QString results(const QEM_PartNoInfoList& parts)
    {
        QString s;
        for (const QEM_PartNoInfo& e : parts)
            s += QLatin1Char(e.switchOverResult);
        return s;
    }
    // The group stays blank, which makes this a normal entry; tests set "ZZZZ" themselves where
    // they need it.
    static Part period(const QString& start, const QString& end, const QString& code = "P00001")
    {
        Part p(code, "", "90000-00001");
        p.start = start;
        p.end = end;
        return p;
    }
};

TEST_F(Narrowing, EmptyListAndSelectionMarks)
{
    QEM_PartNoInfoList parts;
    narrow(parts, Vehicle{});
    EXPECT_TRUE(parts.isEmpty());

    QEM_PartNoInfoList two = {entryOf(Part("P00001", "", "1")), entryOf(Part("P00001", "", "2"))};
    // Leftovers of an earlier run: the narrowing must replace them with level '3' and result '1',
    // not build on them.
    two[0].selected = 1;
    two[0].matchLevel = '0';
    two[0].switchOverResult = '3';
    two[1].selected = 1;
    two[1].entryFlag = 1;   // kept by the screen: its marks stay
    narrow(two, Vehicle{});
    EXPECT_EQ(two[0].selected, 0);
    EXPECT_EQ(two[1].selected, 1);
    EXPECT_EQ(levels(two), QString("33"));
    // Without a frame number the switch-over result is '1' even for entries that have no key.
    EXPECT_EQ(results(two), QString("11"));
}

TEST_F(Narrowing, ProductionPeriod)
{
    // Limits are inclusive, and a one-digit month is accepted: 2005 and 6 fit the period 200506 to
    // 200506. A blank end month is open. Without a month the years decide, so 2005 fails against a
    // start of 200601. Without a year even a reversed period passes.
    struct Case {
        const char* start;
        const char* end;
        const char* year;
        const char* month;
        char level;
    } cases[] = {
        {"200001", "999999", "2005", "06", '3'}, {"200601", "999999", "2005", "06", '1'},
        {"200001", "200412", "2005", "06", '1'}, {"200001", "      ", "2005", "06", '3'},
        {"200506", "200506", "2005", "6", '3'},  {"200501", "200512", "2005", "", '3'},
        {"200601", "999999", "2005", "", '1'},   {"200001", "200412", "2005", "", '1'},
        {"200601", "200412", "", "", '3'},   // no year: no test
    };
    for (const Case& c : cases) {
        // The ZZZZ mark is 0 so that a failure shows as '1'; with the mark set, a normal entry
        // would get '0'.
        QEM_PartNoInfoList parts = {entryOf(period(c.start, c.end), 0)};
        Vehicle v;
        v.year = c.year;
        v.month = c.month;
        narrow(parts, v);
        EXPECT_EQ(parts[0].matchLevel, c.level) << c.start << "-" << c.end << " " << c.year << c.month;
    }
}

TEST_F(Narrowing, ZzzzRuleAndExclusion)
{
    // A function makes the list because each run needs entries untouched by the one before.
    auto list = [] {
        Part late = period("200601", "999999", "P00001");
        Part zzzzLate = late;
        zzzzLate.group = "ZZZZ";
        Part otherCode = period("200601", "999999", "P00002");
        Part excluded = period("200001", "999999", "P00003");
        excluded.exclusion = '1';
        Part fits = period("200001", "999999", "P00001");
        return QEM_PartNoInfoList{entryOf(late, 1), entryOf(zzzzLate, 1), entryOf(otherCode, 0),
                                  entryOf(excluded, 0), entryOf(fits, 1)};
    };
    Vehicle v;
    v.year = "2005";
    v.month = "06";
    QEM_PartNoInfoList on = list();
    narrow(on, v);
    // Failing: "0" for a normal entry of a code with ZZZZ entries, else "1".
    EXPECT_EQ(levels(on), QString("01103"));

    v.zzzzRuleOff = 1;
    QEM_PartNoInfoList off = list();
    narrow(off, v);
    // Off: failing entries get "1"; the normal entries of a code with ZZZZ
    // entries are set aside from the start; the exclusion mark still counts.
    EXPECT_EQ(levels(off), QString("01100"));
}

TEST_F(Narrowing, TenAndFifteenCodes)
{
    // The first two characters of the vehicle's text are passed over and the rest is sought among
    // the part's two-character codes: XXAB looks for AB and finds it in CDAB. A # accepts any
    // second character, or none, so A# fits both XXAB and XXA, while AB fails for XXA. A blank
    // list sets no condition.
    struct Case {
        const char* ten;
        const char* codeText;
        char level;
    } tens[] = {
        {"", "XXAB", '3'},     {"AB", "XXAB", '3'}, {"A#", "XXAB", '3'}, {"CDAB", "XXAB", '3'},
        {"CD", "XXAB", '1'},   {"AB", "XXA", '1'},  {"A#", "XXA", '3'},
        {"CD", "XX", '3'},   // two characters or fewer: no test
    };
    for (const Case& c : tens) {
        Part p = period("200001", "999999");
        p.ten = c.ten;
        QEM_PartNoInfoList parts = {entryOf(p, 0)};
        Vehicle v;
        v.codeText = c.codeText;
        narrow(parts, v);
        EXPECT_EQ(parts[0].matchLevel, c.level) << c.ten << " " << c.codeText;
    }
    // The codes are three characters each, so K11K12 contains K12 and K11 does not. A star after
    // 42 blanks stands at the start of the fifteenth and last code and lets the part through.
    struct Fifteen {
        QString codes;
        char level;
    } fifteens[] = {
        {"", '3'}, {"K11K12", '3'}, {"K11", '1'}, {QString(42, ' ') + "*", '3'}, {"K1 ", '1'},
    };
    for (const Fifteen& c : fifteens) {
        Part p = period("200001", "999999");
        p.fifteen = c.codes;
        QEM_PartNoInfoList parts = {entryOf(p, 0)};
        Vehicle v;
        // The blanks around the code must not count, or K11K12 would not fit.
        v.code3 = " K12 ";
        narrow(parts, v);
        EXPECT_EQ(parts[0].matchLevel, c.level) << c.codes.toStdString();
    }
}

TEST_F(Narrowing, ModelCodes)
{
    auto withGroup = [](const char* group) {
        Part p = period("200001", "999999");
        p.modelGroup = group;
        return entryOf(p, 0);
    };
    QEM_PartNoInfoList parts = {withGroup("MG0001"), withGroup("MG0002"), withGroup(""), withGroup("MG0003")};
    Vehicle v;
    v.modelCodes = {"A12"};
    narrow(parts, v);
    // MG0001 and MG0003 are listed under A12, MG0002 under B34 and so fails. A blank group sets no
    // condition.
    EXPECT_EQ(levels(parts), QString("3133"));

    ModelCodeTableList tables;
    // Codes are cut to three characters, so A12X and A12Y share one table. A shorter code is
    // filled with a blank, which keeps B3 from matching B34.
    QStringList codes = {"A12X", "A12Y", "B3", "C99"};
    ASSERT_TRUE(QEM_GetKatashikiNoAll3(kCat, &codes, "", &tables));
    ASSERT_EQ(tables.size(), 1);   // "B3 " and "C99" have no records
    EXPECT_EQ(tables[0].prefix, QString("A12"));
    EXPECT_EQ(tables[0].records, QList<QByteArray>({"MG0001A12", "MG0003A12"}));

    fx.ini(QStringLiteral("[ENVSET]\nSystemENV=1\nCDAreaVer=1\n"));
    // The library state is reset after the settings change so that the next calls work with the
    // new ones.
    qem::resetLibraryState();
    EXPECT_FALSE(QEM_GetKatashikiNoAll3(kCat, &codes, "", &tables));
    EXPECT_EQ(errorCode(), 1000);
    // Without the table the test is skipped.
    narrow(parts, v);
    // The second entry rises from 1 to 3: levels are worked out anew in each run, and a table that
    // cannot be read must not reject parts.
    EXPECT_EQ(levels(parts), QString("3333"));
}

TEST_F(Narrowing, RangesOfASwitchOverKey)
{
    // No records give the full range. Overlapping records are cut down to their common part, the
    // higher start and the lower end, here 0002000 to 0003000. Separate ranges are both kept.
    auto ranges = [](QList<FrameRange> records) {
        QStringList out;
        for (const FrameRange& r : qemSwitchOverRanges(records))
            out << r.start + "-" + r.end;
        return out;
    };
    EXPECT_EQ(ranges({}), QStringList({"0000000-Z999999"}));
    EXPECT_EQ(ranges({{"0001000", "0002000"}}), QStringList({"0001000-0002000"}));
    EXPECT_EQ(ranges({{"0001000", "0003000"}, {"0002000", "0004000"}}), QStringList({"0002000-0003000"}));
    EXPECT_EQ(ranges({{"0001000", "0002000"}, {"0003000", "0004000"}}),
              QStringList({"0001000-0002000", "0003000-0004000"}));
}

TEST_F(Narrowing, SwitchOverResults)
{
    // '1' means the frame number is in range, '2' that it is not or that no key applies, and '3'
    // comes from the kind '1' record K002. With an end month set, the second key counts too: K001
    // and K003 together leave just 0002000, so 0001500 gives '2' although K001 alone would accept
    // it. An end month without a second key also gives '2'.
    struct Case {
        const char* key1;
        const char* key2;
        const char* end;
        const char* frame;
        char result;
    } cases[] = {
        {"K001", "", "999999", "0001500", '1'}, {"K001", "", "999999", "0002000", '1'},
        {"K001", "", "999999", "0001000", '1'}, {"K001", "", "999999", "0002500", '2'},
        {"K002", "", "999999", "0001500", '3'}, {"K003", "", "999999", "0002500", '1'},
        {"K003", "", "999999", "0001500", '2'}, {"", "", "999999", "0001500", '2'},
        {"K001", "", "200512", "0001500", '2'}, {"", "K002", "999999", "0001500", '3'},
        {"K001", "K003", "200512", "0002000", '1'}, {"K001", "K003", "200512", "0001500", '2'},
        {"K004", "", "999999", "0001500", '2'},   // another vehicle's record is not read
        {"K005", "", "999999", "0001500", '2'},   // a lower limit of "*" is not set
        {"K002", "K001", "200512", "0001500", '3'},
    };
    for (const Case& c : cases) {
        Part p = period("200001", c.end);
        p.key1 = c.key1;
        p.key2 = c.key2;
        QEM_PartNoInfoList parts = {entryOf(p, 0)};
        Vehicle v;
        v.frameNo = c.frame;
        narrow(parts, v);
        EXPECT_EQ(parts[0].switchOverResult, c.result) << c.key1 << "/" << c.key2 << " " << c.end << " " << c.frame;
        // The switch-over result alone does not lower the level; that takes the boundary-month
        // test or the comparison of periods, both off here.
        EXPECT_EQ(parts[0].matchLevel, '3');
    }
    // The records read are kept in the entry.
    Part p = period("200001", "999999");
    p.key1 = "K003";
    QEM_PartNoInfoList parts = {entryOf(p, 0)};
    Vehicle v;
    v.frameNo = "0002500";
    narrow(parts, v);
    // K003 has two records, and both are kept even though they merge into one range. The blank
    // second key leaves its list empty.
    EXPECT_EQ(parts[0].switchOverRecords1.size(), 2);
    EXPECT_TRUE(parts[0].switchOverRecords2.isEmpty());
}

TEST_F(Narrowing, BoundaryMonth)
{
    struct Case {
        const char* start;
        const char* end;
        const char* frame;
        char level;
    } cases[] = {
        {"200506", "999999", "0001000", '3'},   // the lower limit is inside
        {"200506", "999999", "0002000", '3'},   // the upper limit too
        {"200506", "999999", "0003000", '2'},
        {"200001", "200506", "0003000", '2'},   // end month: the second key's records
        {"200001", "999999", "0003000", '3'},   // no boundary month
    };
    for (const Case& c : cases) {
        Part p = period(c.start, c.end);
        // Both keys name the same range, 0001000 to 0002000, so the start-month and end-month
        // cases can be compared with the same frame numbers.
        p.key1 = "K001";
        p.key2 = "K001";
        QEM_PartNoInfoList parts = {entryOf(p, 0)};
        Vehicle v;
        v.frameNo = c.frame;
        v.year = "2005";
        v.month = "06";
        // Without this the default would skip the test and every case would give '3'.
        v.skipBoundary = "0";
        narrow(parts, v);
        EXPECT_EQ(parts[0].matchLevel, c.level) << c.start << "-" << c.end << " " << c.frame;
    }
}

TEST_F(Narrowing, OptionValues)
{
    // Stops here if the option file is not in place, since the levels below depend on its values.
    ASSERT_TRUE(QFileInfo::exists(kaldor::resolvePath(dataFile("SIYOPT/OP01.DAT"))));
    auto part = [](const char* code, const char* group, const char* option, const char* start = "200001",
                   const char* end = "999999") {
        Part p = period(start, end, code);
        p.group = group;
        p.option = option;
        return entryOf(p, 0);
    };
    Vehicle v;
    v.year = "2005";
    v.month = "06";
    v.skipBoundary = "0";
    // KEY1 gives the vehicle the values A1B2 and C3D4. A part's count is how many of these its
    // option shares: OPT1 has one, OPT2 both, OPT3 none, and a blank option counts as -1.
    v.optionKey = "KEY1";
    v.optionCodes = {"OP01"};

    // Counts 1, 2 (the best), 0 and -1.
    QEM_PartNoInfoList parts = {part("P00001", "OP01", "OPT1"), part("P00001", "OP01", "OPT2"),
                                part("P00001", "OP01", "OPT3"), part("P00001", "OP01", "")};
    narrow(parts, v);
    EXPECT_EQ(levels(parts), QString("2322"));

    // The best entry ends in the production month: entries starting in it
    // with a lower count, or none, are raised again.
    parts = {part("P00001", "OP01", "OPT1", "200506"), part("P00001", "OP01", "OPT2", "200001", "200506"),
             part("P00001", "OP01", "OPT3", "200506"), part("P00001", "OP01", "", "200506")};
    narrow(parts, v);
    // The third entry starts in the same month but stays at 2: a count of 0 means its option was
    // compared and did not fit, whereas the blank option of the fourth was never compared.
    EXPECT_EQ(levels(parts), QString("3323"));

    // No count above 0: blank options keep "3" under one of the vehicle's
    // codes; a blank group mark is taken when nothing else is.
    parts = {part("P00002", "OP01", ""), part("P00002", "XX99", ""), part("P00003", "OP01", "OPT3"),
             part("P00003", "", "")};
    narrow(parts, v);
    // Each code is judged by itself. In P00002 the blank option under OP01 keeps 3 and the one
    // under XX99 drops. In P00003 OPT3 shares no value, so the entry with neither group nor option
    // is taken.
    EXPECT_EQ(levels(parts), QString("3223"));

    // A best entry with its exclusion mark set is excluded.
    Part excluded = period("200001", "999999", "P00004");
    excluded.group = "OP01";
    excluded.option = "OPT2";
    excluded.exclusion = '1';
    parts = {entryOf(excluded, 0), part("P00004", "OP01", "OPT1")};
    narrow(parts, v);
    // The second entry stays at 2: excluding the best entry does not promote the next one.
    EXPECT_EQ(levels(parts), QString("02"));

    // "1" skips the boundary and options tests.
    parts = {part("P00001", "OP01", "OPT1"), part("P00001", "OP01", "OPT2")};
    v.skipBoundary = "1";
    narrow(parts, v);
    // The same two entries gave 2 and 3 when the options test ran.
    EXPECT_EQ(levels(parts), QString("33"));
}

TEST_F(Narrowing, PartlyFittingEntriesOfACodeWithZzzzEntries)
{
    // A boundary month outside the frame range gives "2", which the ZZZZ
    // rule turns into "0" for a normal entry of a code with ZZZZ entries.
    Part p = period("200506", "999999");
    p.key1 = "K001";
    Part z = p;
    z.group = "ZZZZ";
    // The same part appears with the mark set and without it, so the first and third levels differ
    // by that mark alone.
    QEM_PartNoInfoList parts = {entryOf(p, 1), entryOf(z, 1), entryOf(p, 0)};
    Vehicle v;
    v.frameNo = "0003000";
    v.year = "2005";
    v.month = "06";
    v.skipBoundary = "0";
    narrow(parts, v);
    EXPECT_EQ(levels(parts), QString("022"));
}

TEST_F(Narrowing, PeriodsOfSwitchedOverEntries)
{
    Part switched = period("200001", "200312", "Q00001");
    switched.key1 = "K001";
    // The end month is set, so the second key is needed as well; with the first alone the result
    // would be '2' and there would be no switched-over entry to compare with.
    switched.key2 = "K001";
    QEM_PartNoInfoList parts = {entryOf(switched, 0), entryOf(period("200401", "999999", "Q00001"), 0),
                                entryOf(period("200301", "200402", "Q00001"), 0),
                                entryOf(period("200401", "999999", "Q00002"), 0)};
    Vehicle v;
    v.frameNo = "0001500";
    v.comparePeriods = 1;
    narrow(parts, v);
    EXPECT_EQ(results(parts), QString("1222"));
    // The switched-over entry runs to 200312. The second entry starts in 200401, after it, and
    // fails; the third starts in 200301, overlaps it and keeps 3.
    EXPECT_EQ(levels(parts), QString("3131"));   // Q00002 has no switched-over entry at all

    // The same list is narrowed again with the comparison off, and the 1s of the first run must
    // not remain.
    v.comparePeriods = 0;
    narrow(parts, v);
    EXPECT_EQ(levels(parts), QString("3333"));
}

} // namespace
