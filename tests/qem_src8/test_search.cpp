// qem_src8: the part-number information search and the part-number list,
// over a small part-number file written with the catalogue writer.
#include "PartRecords.h"

#include "QemException.h"
#include "qem_src2.h"
#include "qem_src8.h"

#include <QDir>

namespace {

const QString kCat = QStringLiteral("ABCDEFG");

class Src8Search : public CatalogueFixture {
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        QEM_GetHinmeiClear();
        table(dataFile("HINMEI02.DAT"),
              {rec(66, {{0, "A00010"}, {6, "ボルト"}}), rec(66, {{0, "A00020"}, {6, "ナット"}}),
               rec(66, {{0, "A00030"}, {6, "ワッシャ"}})},
              66, 0, 6);
    }

    void parts(const QList<QByteArray>& records) { table(catalogueFile(kCat, "HNB"), records, 122, 0, 6); }

    // A002: normal and ZZZZ entries with texts and linked parts; A001: all
    // ZZZZ; A003: no ZZZZ entry, order marks.
    void standardParts()
    {
        parts({mainRec({"A00010", "ZZZZ", "90101-00001"}), mainRec({"A00010", "ZZZZ", "90101-00002"}),
               mainRec({"A00020", "", "90201-00001"}), textRec("A00020", '1', "前側"),
               textRec("A00020", '1', "左"), mainRec({"A00020", "ZZZZ", "90201-00099"}),
               textRec("A00020", '1', "共通"), textRec("A00020", '2', "注意"), textRec("A00020", '2', "事項"),
               linkRec("A00020", {"90201-00100", "02", "90201-00101", "1"}),
               [] { Part p{"A00030", "G1", "90301-00001"}; p.order = '0'; return mainRec(p); }(),
               [] { Part p{"A00030", "G1", "90301-00002"}; p.order = '1'; return mainRec(p); }(),
               [] { Part p{"A00030", "G1", "90301-00003"}; return mainRec(p); }(),
               [] { Part p{"A00030", "G2", "90301-00004"}; p.order = 'X'; return mainRec(p); }()});
    }

    QEM_PartNoInfoList search(QStringList inputs, bool zzzzOnly, bool withDetails, QString order = QString(),
                              QStringList* namesOut = nullptr, QStringList quantities = QStringList())
    {
        QStringList names;
        QEM_PartNoInfoList result;
        EXPECT_TRUE(QEM_HinbanKensaku2(kCat, "", order, &inputs, &names, &quantities, &result, zzzzOnly,
                                       withDetails));
        if (namesOut)
            *namesOut = names;
        return result;
    }

    static QStringList numbers(const QEM_PartNoInfoList& list)
    {
        QStringList out;
        for (const QEM_PartNoInfo& e : list)
            out << partNoOf(e);
        return out;
    }

    QStringList tempEntries() const
    {
        return QDir(kaldor::resolvePath("../TEMP/")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    }
};

TEST_F(Src8Search, PartNumbersAndCodes)
{
    standardParts();
    const QEM_PartNoInfoList r = search({"90999-12345678", "A00030"}, false, false, QString(), nullptr, {"  ", "3"});
    ASSERT_EQ(r.size(), 5);
    EXPECT_EQ(r[0].entryKind, 2);
    EXPECT_EQ(recordText(r[0], 0, 122), QString(10, ' ') + "90999-123456" + QString(100, ' '));
    EXPECT_EQ(r[0].quantity, QString("01"));
    EXPECT_TRUE(r[0].partName.isEmpty());
    EXPECT_EQ(r[1].entryKind, 1);
    EXPECT_EQ(r[1].quantity, QString("3 "));
    EXPECT_EQ(r[1].hasZzzzEntries, 0);   // A00030 has no ZZZZ entry
    EXPECT_EQ(numbers(r).mid(1), QStringList({"90301-00001", "90301-00002", "90301-00003", "90301-00004"}));
    EXPECT_EQ(r[1].matchLevel, '3');   // untouched members keep the constructor's values
}

TEST_F(Src8Search, ZzzzGroups)
{
    standardParts();
    // All ZZZZ: with zzzzOnly those alone, with details the (empty) normal group and them.
    EXPECT_EQ(numbers(search({"A00010"}, true, false)), QStringList({"90101-00001", "90101-00002"}));
    EXPECT_EQ(numbers(search({"A00010"}, true, true)), QStringList({"90101-00001", "90101-00002"}));
    // Mixed: zzzzOnly keeps the ZZZZ entries, otherwise normal ones first.
    EXPECT_EQ(numbers(search({"A00020"}, true, false)), QStringList({"90201-00099"}));
    const QEM_PartNoInfoList all = search({"A00020"}, false, false);
    EXPECT_EQ(numbers(all), QStringList({"90201-00001", "90201-00099"}));
    for (const QEM_PartNoInfo& e : all)
        EXPECT_EQ(e.hasZzzzEntries, 1);
    // A code with no ZZZZ entry: zzzzOnly gives its normal entries.
    EXPECT_EQ(search({"A00030"}, true, false).size(), 4);
}

TEST_F(Src8Search, TextsAndLinkedParts)
{
    standardParts();
    QStringList names;
    const QEM_PartNoInfoList r = search({"A00020"}, false, true, QString(), &names);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].remarksText1, QString("前側").leftJustified(80) + QString("左"));   // 82-byte lines joined
    EXPECT_EQ(r[0].remarksText2, QString(" "));                                      // no second text
    EXPECT_EQ(r[1].remarksText1, QString("共通"));
    EXPECT_EQ(r[1].remarksText2, QString("注意").leftJustified(80) + QString("事項"));
    EXPECT_EQ(r[1].linkedPartNo[0], QString("90201-00100"));
    EXPECT_EQ(r[1].linkedQuantity[0], QString("02"));
    EXPECT_EQ(r[1].linkedPartNo[1], QString("90201-00101"));
    EXPECT_EQ(r[1].linkedQuantity[1], QString("1"));
    EXPECT_TRUE(r[1].linkedPartNo[2].isEmpty());
    // The blank name was fetched, trimmed, and copied into every entry.
    EXPECT_EQ(names, QStringList({"ナット"}));
    EXPECT_EQ(r[0].partName, QString("ナット"));

    // Without details no text is read.
    const QEM_PartNoInfoList plain = search({"A00020"}, false, false);
    EXPECT_TRUE(plain[0].remarksText2.isEmpty());
    EXPECT_TRUE(plain[0].partName.isEmpty());
}

TEST_F(Src8Search, OrderMarksFirstOnlyWhenAsked)
{
    standardParts();
    const QStringList fileOrder = {"90301-00001", "90301-00002", "90301-00003", "90301-00004"};
    for (const QString& keep : {QString(), QString("0"), QString(" 0 "), QString("  ")})
        EXPECT_EQ(numbers(search({"A00030"}, false, false, keep)), fileOrder) << keep.toStdString();
    EXPECT_EQ(numbers(search({"A00030"}, false, false, "1")),
              QStringList({"90301-00002", "90301-00004", "90301-00001", "90301-00003"}));
}

TEST_F(Src8Search, CodesWithoutHits)
{
    standardParts();
    EXPECT_TRUE(search({"Z00000"}, false, false).isEmpty());
    QStringList names;
    const QEM_PartNoInfoList r = search({"Z00000"}, false, true, QString(), &names);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].entryKind, 0);
    EXPECT_EQ(recordText(r[0], 0, 122), QString("Z00000") + QString(116, ' '));
    EXPECT_EQ(names, QStringList({""}));
}

TEST_F(Src8Search, NotSetUpFilesAnswerFalse)
{
    standardParts();
    QStringList inputs = {"A00010"}, names, quantities;
    QEM_PartNoInfoList result;
    // No part-number file for another catalogue's data set.
    fx.ini(QStringLiteral("[ENVSET]\nSystemENV=1\nCDAreaVer=1\nDataLANG=02\n"));
    QEM_ReloadEnvSettings();
    qem::resetLibraryState();
    EXPECT_FALSE(QEM_HinbanKensaku2(kCat, "", "", &inputs, &names, &quantities, &result, false, false));
    EXPECT_EQ(errorCode(), 1000);
    // With details the part-name look-up answers 1000 first: false, record clear.
    names = {"", ""};
    EXPECT_FALSE(QEM_HinbanKensaku2(kCat, "", "", &inputs, &names, &quantities, &result, false, true));
    EXPECT_EQ(errorCode(), 0);
    EXPECT_TRUE(result.isEmpty());
}

TEST_F(Src8Search, IndexCopiedAfreshIntoAPrivateFolderAndRemoved)
{
    standardParts();
    // Stale level files of another data set lie in ../TEMP/.
    fx.file("../TEMP/HNBABCDE.IA1", QByteArray(300, 'Z'));
    const QStringList before = tempEntries();
    EXPECT_EQ(numbers(search({"A00020"}, false, false)), QStringList({"90201-00001", "90201-00099"}));
    EXPECT_EQ(tempEntries(), before);   // left as it was, no folder of the call remains

    // An engine failure (the data file gone) leaves nothing behind either.
    QEM_AllCloseHandle();
    removeData(catalogueFile(kCat, "HNB"));
    QStringList inputs = {"A00020"}, names, quantities;
    QEM_PartNoInfoList result;
    try {
        QEM_HinbanKensaku2(kCat, "", "", &inputs, &names, &quantities, &result, false, false);
        FAIL() << "no exception";
    } catch (const QEM_Exception& e) {
        EXPECT_EQ(e.code, 5001);
        EXPECT_EQ(e.file, QString(".\\srch801"));
    }
    EXPECT_EQ(tempEntries(), before);
}

TEST_F(Src8Search, ManyEntriesOfOneCode)
{
    QList<QByteArray> records;
    for (int i = 0; i < 1100; ++i)
        records << mainRec({"B00001", "", QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0'))});
    parts(records);
    const QEM_PartNoInfoList r = search({"B00001"}, false, false);
    ASSERT_EQ(r.size(), 1100);
    EXPECT_EQ(partNoOf(r.last()), QString("P01099"));
}

// --- the part-number list --------------------------------------------------------

class Src8List : public Src8Search {
protected:
    QEM_PartNoInfoList list(const QString& code, int mode, const QString& partNo, bool details)
    {
        QEM_PartNoInfoList r;
        EXPECT_TRUE(QEM_GetHinbanList2(kCat, code, mode, partNo, &r, "", details, -1, nullptr, nullptr));
        return r;
    }
    // The paged listing: entries (when converted), position and page kept.
    bool page(const QString& start, int pageSize, int* position, PartFileRecordList* page, QEM_PartNoInfoList* r,
              bool details = false)
    {
        return QEM_GetHinbanList2(kCat, "", 3, start, r, "", details, pageSize, position, page);
    }
};

TEST_F(Src8List, IndexedModes)
{
    standardParts();
    EXPECT_EQ(numbers(list("A00020", 1, "", false)), QStringList({"90201-00099"}));   // ZZZZ only
    EXPECT_EQ(list("A00030", 1, "", false).size(), 4);
    // The whole file: each code's ZZZZ entries or, without, all of them.
    EXPECT_EQ(numbers(list("", 1, "", false)),
              QStringList({"90101-00001", "90101-00002", "90201-00099", "90301-00001", "90301-00002",
                           "90301-00003", "90301-00004"}));
    EXPECT_EQ(list("A00030", 7, "", false).size(), 4);   // another mode behaves as 1

    // Mode 2: one part number, padded to 12; the list is filtered as a whole.
    QEM_PartNoInfoList r = list("A00030", 2, "90301-00003 ", false);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(partNoOf(r[0]), QString("90301-00003"));
    EXPECT_TRUE(list("A00030", 2, "90301-00003", false).isEmpty());
    r = list("A00030", 1, "", false);
    ASSERT_TRUE(QEM_GetHinbanList2(kCat, "A00010", 2, "90301-00001 ", &r, "", false, -1, nullptr, nullptr));
    EXPECT_EQ(numbers(r), QStringList({"90301-00001"}));

    // Texts: only with details, an empty second text becomes one blank.
    r = list("A00020", 1, "", true);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].remarksText1, QString("共通"));
    EXPECT_EQ(r[0].remarksText2, QString("注意").leftJustified(80) + QString("事項"));
    EXPECT_EQ(r[0].linkedPartNo[1], QString("90201-00101"));
    EXPECT_TRUE(r[0].partName.isEmpty());
    EXPECT_EQ(r[0].hasZzzzEntries, 1);
    r = list("A00020", 1, "", false);
    EXPECT_TRUE(r[0].remarksText2.isEmpty());

    r.clear();
    fx.ini(QStringLiteral("[ENVSET]\nSystemENV=1\nCDAreaVer=1\n"));
    qem::resetLibraryState();
    EXPECT_FALSE(QEM_GetHinbanList2(kCat, "", 1, "", &r, "", false, -1, nullptr, nullptr));
    EXPECT_EQ(errorCode(), 1000);
}

TEST_F(Src8List, PagedListingFromAStartMonth)
{
    auto p = [](const char* code, const char* no, const char* start) {
        Part x{code, "", no};
        x.start = start;
        return mainRec(x);
    };
    parts({p("C00001", "P1", "200001"), textRec("C00001", '1', "t1"), p("C00001", "P2", "200501"),
           p("C00002", "P3", "199912"), p("C00002", "P4", "200601"), textRec("C00002", '1', "t4", "200601"),
           linkRec("C00002", {"L1", "01"}, "200601"), p("C00003", "P5", "200701"), p("C00004", "P6", "200801")});

    // A short file: everything converted at once, position 0.
    int position = 0;
    PartFileRecordList kept;
    QEM_PartNoInfoList r;
    ASSERT_TRUE(page("000000", 50, &position, &kept, &r));
    EXPECT_EQ(numbers(r), QStringList({"P1", "P2", "P3", "P4", "P5", "P6"}));
    EXPECT_EQ(position, 0);

    // Page of two main records from 2000-01: P3 (1999-12) skipped.
    r.clear();
    ASSERT_TRUE(page("200001", 2, &position, &kept, &r));
    EXPECT_TRUE(r.isEmpty());
    EXPECT_EQ(position, 3 * 122);   // behind P2, the last record taken
    ASSERT_EQ(kept.size(), 3);      // P1, its text, P2
    // Convert the page alone.
    int none = 0;
    ASSERT_TRUE(page("200001", 0, &none, &kept, &r, true));
    EXPECT_EQ(numbers(r), QStringList({"P1", "P2"}));
    EXPECT_EQ(r[0].remarksText1, QString("t1"));

    // Or read on from the position: the page ends before P4, whose text and
    // linked parts come with it in the rest.
    r.clear();
    ASSERT_TRUE(page("200001", 0, &position, &kept, &r, true));
    EXPECT_EQ(numbers(r), QStringList({"P1", "P2", "P4", "P5", "P6"}));
    EXPECT_EQ(r[2].remarksText1, QString("t4"));
    EXPECT_EQ(r[2].linkedPartNo[0], QString("L1"));
    EXPECT_EQ(position, 0);
}

TEST_F(Src8List, PagedListingOfTheEncipheredFile)
{
    QList<QByteArray> records = {mainRec({"C00001", "", "P1"}), mainRec({"C00002", "", "P2"})};
    const QString acd = catalogueFile(kCat, "HNB").replace(".DAT", ".acd");
    table(acd, records, 122, 0, 6);
    int position = -1;
    QEM_PartNoInfoList r;
    ASSERT_TRUE(page("", 10, &position, nullptr, &r));
    EXPECT_EQ(numbers(r), QStringList({"P1", "P2"}));

    position = 5;   // no file at all: 5001 with the master name
    removeData(acd);
    try {
        page("", 0, &position, nullptr, &r);
        FAIL() << "no exception";
    } catch (const QEM_Exception& e) {
        EXPECT_EQ(e.code, 5001);
        EXPECT_TRUE(e.message.endsWith("HNBABCDE.DAT"));
    }
}

} // namespace
