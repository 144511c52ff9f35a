// qem_src6: substitutes, procurement alternatives, colours and the figure
// index over small files written with the catalogue writer.
#include "Src6Fixture.h"

#include "QemException.h"

namespace {

class Src6Lookups : public Src6Fixture {};

// Each case asks for the same part under a different distributor code. The outcome depends on the
// code in the record: the caller's own, or "99999", which matches every code asked here.
TEST_F(Src6Lookups, SubstitutesByDistributor)
{
    substitutes({substitute("ABCDE12345", "99999", "ABCDE12346", "01", "20200101", "01"),
                 substitute("ABCDE12345", "12345", "ABCDE12347", "02", "20210101", "01"),
                 substitute("ABCDE12345", "123", "ABCDE12348", "1", "20220101", "02"),
                 substitute("ABCDE12399", "99999", "XXXXX00000", "01", "20200101", "01")});
    struct Case {
        const char* distributor;
        QStringList expected;
    };
    // "54321" has no record of its own, so it gets only ABCDE12346 from the "99999" record, while
    // "12345" and "123" each get their own record added after it. ABCDE12399 also has a "99999"
    // record but is another part, so XXXXX00000 must not turn up.
    const Case cases[] = {{"12345", {"ABCDE12346", "ABCDE12347"}},
                          {"54321", {"ABCDE12346"}},
                          {"123", {"ABCDE12346", "ABCDE12348"}},
                          {" 12345", {"ABCDE12346"}}};   // the caller's code is compared as given
    for (const Case& c : cases) {
        QEM_DaihinList out;
        ASSERT_TRUE(QEM_GetDaihinAList("ABCDE12345", c.distributor, 0, out));
        QStringList got;
        for (const QEM_DaihinRec& r : out)
            got << r.substitutePartNo;
        EXPECT_EQ(got, c.expected) << c.distributor;
    }
    QEM_DaihinList out;
    ASSERT_TRUE(QEM_GetDaihinAList("ABCDE12345", "123", 0, out));
    ASSERT_EQ(out.size(), 2);
    // This is the distributor's own record, written with a three-character code and a
    // one-character quantity. Both come back without padding.
    const QEM_DaihinRec& r = out[1];
    EXPECT_EQ(r.partNo, QString("ABCDE12345"));
    EXPECT_EQ(r.distributorCode, QString("123"));
    EXPECT_EQ(r.quantity, QString("1"));
    EXPECT_EQ(r.date, QString("20220101"));
    EXPECT_EQ(r.kind, QString("02"));
}

TEST_F(Src6Lookups, ResultsAreAppendedAndBufferGrows)
{
    QList<QByteArray> many;
    // All 250 records share one part number. The counter is padded to four digits, so the
    // substitutes run from S0000 to S0249.
    for (int i = 0; i < 250; ++i)
        many << substitute("P0001", "99999", QStringLiteral("S%1").arg(i, 4, 10, QLatin1Char('0')), "01", "20200101", "01");
    substitutes(many);
    // One entry is in the list before the call, so 250 matches must make 251, with the old entry
    // still first.
    QEM_DaihinList out{QEM_DaihinRec{"kept", "", "", "", "", ""}};
    ASSERT_TRUE(QEM_GetDaihinAList("P0001", "00001", 0, out));
    ASSERT_EQ(out.size(), 251);
    EXPECT_EQ(out[0].partNo, QString("kept"));
    EXPECT_EQ(out[250].substitutePartNo, QString("S0249"));
}

TEST_F(Src6Lookups, ProcurementByDistributorNumber)
{
    // The three codes are close to each other on purpose of the queries below: "01" must not match
    // "001", and each query may take one record only.
    procurements({procurement("ABCDE12345", "001", "PROC000001", "20200101", ""),
                  procurement("ABCDE12345", "002", "PROC000002", "20200101", "20201231"),
                  procurement("ABCDE12345", "01", "PROC000003", "20300101 ", "")});
    QEM_ChohinList out;
    ASSERT_TRUE(QEM_GetChohinList("ABCDE12345", "001", out));
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].procurementPartNo, QString("PROC000001"));
    EXPECT_EQ(out[0].startDate, QString("20200101"));
    EXPECT_EQ(out[0].endDate, QString());
    out.clear();
    ASSERT_TRUE(QEM_GetChohinList("ABCDE12345", "01", out));   // dates are not tested here
    ASSERT_EQ(out.size(), 1);
    // The start date was written with a blank behind it and comes back without the blank.
    EXPECT_EQ(out[0].startDate, QString("20300101"));
}

TEST_F(Src6Lookups, Colours)
{
    colours({colour("ABCDE12345", QString::fromUtf8("ホワイトパール")), colour("ABCDE12345", "BLACK")});
    QEM_DaiColorList out;
    ASSERT_TRUE(QEM_GetDaiColorList("ABCDE12345", out));
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0].colour, QString::fromUtf8("ホワイトパール"));
    EXPECT_EQ(out[1].partNo, QString("ABCDE12345"));
    out.clear();
    ASSERT_TRUE(QEM_GetDaiColorList("NOCOLOUR01", out));
    // True with an empty list means the search ran and found nothing, so a caller has to look at
    // the list and not only at the result.
    EXPECT_TRUE(out.isEmpty());
}

TEST_F(Src6Lookups, FilesNotSetUp)
{
    // No file in the data folder: the data-file table still names it (R3),
    // so the engine cannot open it.
    EXPECT_THROW(
        {
            QEM_DaiColorList out;
            QEM_GetDaiColorList("X", out);
        },
        QEM_Exception);
    errorCode();

    // No data set at all: code 1000, false, the list unchanged.
    fx.ini("[ENVSET]\nSystemENV=1\nSystemKBN=2\nCDAreaVer=1\nDataLANG=02\n");
    // The call above already worked with the earlier settings, so the state is reset before the
    // new ini is put to use.
    qem::resetLibraryState();
    // The list starts with one blank record. A size of 1 afterwards shows that the refused call
    // neither cleared it nor added to it.
    QEM_DaihinList d{QEM_DaihinRec{}};
    QEM_ChohinList c;
    QEM_DaiColorList k;
    QEM_FigHinmeiList f;
    EXPECT_FALSE(QEM_GetDaihinAList("X", "99999", 0, d));
    EXPECT_EQ(errorCode(), 1000);
    EXPECT_EQ(d.size(), 1);
    EXPECT_FALSE(QEM_GetChohinList("X", "001", c));
    EXPECT_EQ(errorCode(), 1000);
    EXPECT_FALSE(QEM_GetDaiColorList("X", k));
    EXPECT_EQ(errorCode(), 1000);
    EXPECT_FALSE(QEM_GetHinmeicodeFromFigkensaku("1201A1", "ABCDE12345", "ABCDE12345", "A1", f));
    EXPECT_EQ(errorCode(), 1000);
}

TEST_F(Src6Lookups, EngineErrorIsThrownWithTheSource)
{
    substitutes({substitute("ABCDE12345", "99999", "S", "01", "20200101", "01")});
    // Only the index goes and the data file stays. The search must report this as an engine error
    // and not as a part without substitutes.
    QFile::remove(kaldor::resolvePath(dataFolder() + "DAIHIN.IA1"));
    try {
        QEM_DaihinList out;
        QEM_GetDaihinAList("ABCDE12345", "99999", 0, out);
        // Without this line a call that returned normally would pass the test unnoticed.
        FAIL() << "no exception";
    } catch (const QEM_Exception& e) {
        EXPECT_EQ(e.code, 5004);
        EXPECT_EQ(e.file, QString(".\\srch601"));
        EXPECT_TRUE(e.message.isEmpty());
    }
}

TEST_F(Src6Lookups, FigureIndexTakesRequestedNumbers)
{
    const QString cat = "1201A1";
    // The entries are not in part-number order, and their codes and figures count up in the order
    // written. The expected lists below are in part-number order.
    figures(cat, {figure("ABCDE12345AA", "H01001", "0101"), figure("ABCDE12345", "H01002", "0102"),
                  figure("ABCDE12345BB", "H01003", "0103"), figure("ABCDE12346AA", "H01004", "0104"),
                  figure("ABCDE12344AA", "H01005", "0105")});
    // The requested numbers are not an argument of the search but are set beforehand, so each call
    // of this helper sets them again before it searches.
    auto take = [&](const QStringList& requested, const QString& low, const QString& high) {
        qem6::setRequestedPartNumbers(requested);
        QEM_FigHinmeiList out;
        EXPECT_TRUE(QEM_GetHinmeicodeFromFigkensaku(cat, low, high, "A1", out));
        QStringList got;
        for (const QEM_FigHinmeiRec& r : out)
            got << r.partNo + "/" + r.hinmeiCode + "/" + r.figureNo;
        return got;
    };
    // A ten-character request takes every suffix. The number without a suffix comes back padded to
    // twelve characters and sorts first, because a blank is lower than a letter.
    EXPECT_EQ(take({"ABCDE12345"}, "ABCDE12345", "ABCDE12345"),
              QStringList({"ABCDE12345  /H01002/0102", "ABCDE12345AA/H01001/0101", "ABCDE12345BB/H01003/0103"}));
    EXPECT_EQ(take({"ABCDE12345AA"}, "ABCDE12345AA", "ABCDE12345AA"), QStringList({"ABCDE12345AA/H01001/0101"}));
    // The bounds cover every suffix of the ten-character numbers between them.
    EXPECT_EQ(take({"ABCDE12346AA", "ABCDE12344AA"}, "ABCDE12344AA", "ABCDE12346AA"),
              QStringList({"ABCDE12344AA/H01005/0105", "ABCDE12346AA/H01004/0104"}));
    EXPECT_TRUE(take({}, "ABCDE12344", "ABCDE12346").isEmpty());   // empty table: nothing taken
    EXPECT_TRUE(take({"ABCDE12345"}, "ABCDE12346", "ABCDE12345").isEmpty());   // empty range
    EXPECT_EQ(errorCode(), 0);
}

TEST(Src6DisplayForm, PartNumbers)
{
    // Hyphens go after the fifth and the tenth character, each only when more characters follow.
    EXPECT_EQ(qem6::displayPartNo("ABCDEFGHIJKL"), QString("ABCDE-FGHIJ-KL"));
    EXPECT_EQ(qem6::displayPartNo("ABCDEFGHIJK"), QString("ABCDE-FGHIJ-K"));
    // The blanks at both ends are dropped before the number is cut; otherwise the leading one
    // would move both hyphens.
    EXPECT_EQ(qem6::displayPartNo(" ABCDEFGHIJ "), QString("ABCDE-FGHIJ"));
    EXPECT_EQ(qem6::displayPartNo("ABCDEF"), QString("ABCDE-F"));
    // Exactly five characters leave nothing for a second group, so no hyphen is left hanging at
    // the end.
    EXPECT_EQ(qem6::displayPartNo("ABCDE"), QString("ABCDE"));
}

} // namespace
