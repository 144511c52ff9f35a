// qem_src4: prices from the domestic price file, KAKAKU.D and PRICE3.D, the
// price lines of the first-generation part list, and abbreviation meanings.
#include "DataFixture.h"

#include "QemException.h"
#include "qem_src4.h"

namespace {

// The Shift-JIS bytes that a text of one character per byte stands for.
QByteArray charsAsBytes(const QString& text)
{
    QByteArray bytes;
    // Casting to char keeps only the low byte, so this is right only for characters below 256, as
    // in text that carries one Shift-JIS byte per character; decoded kana would be cut.
    for (QChar c : text)
        bytes.append(char(c.unicode()));
    return bytes;
}

class Src4 : public DataFixture {
protected:
    void priceFiles()
    {
        // The part number has 12 bytes, the one price starts at 12, the remark at 20 and the name
        // at 30. Half-width kana take one Shift-JIS byte and full-width ones two, which decides
        // whether a text fits.
        table(driveFile(QStringLiteral("KAKAKU.D")),
              {rec(50, {{0, "9091501012"}, {12, "00001200"}, {20, "ｵｲﾙ"}, {30, "オイルフィルタ"}}),
               rec(50, {{0, "1234567890AB"}, {12, "00023500"}, {20, "SET"}, {30, "ブレーキパッド"}})},
              50, 0, 12);
        // Three 8-byte prices at 12, 20 and 28 push the remark to 36 and the name to 46, and 46 +
        // 20 gives the record length of 66. The second record has no remark, so that field stays
        // blank.
        table(driveFile(QStringLiteral("PRICE3.D")),
              {rec(66, {{0, "9091501012"}, {12, "    12.5"}, {20, "    10.0"}, {28, "     7.5"}, {36, "NEW"},
                        {46, "OIL FILTER"}}),
               rec(66, {{0, "1234567890AB"}, {12, "   235.0"}, {20, "   200.0"}, {28, "   150.0"},
                        {46, "BRAKE PAD"}})},
              66, 0, 12);
    }
};

TEST_F(Src4, PricesFromBothFileForms)
{
    priceFiles();
    // Prices are compared untrimmed, so their leading blanks must survive the look-up. Kind 2 has
    // one price and leaves the other two empty. The last case asks with blanks around the number
    // and must still find it.
    struct Case {
        int kind;
        const char* partNo;
        const char* list;
        const char* trade;
        const char* cost;
        QString remark;
        QString name;
    } cases[] = {
        {2, "9091501012", "00001200", "", "", QStringLiteral("ｵｲﾙ"), QStringLiteral("オイルフィルタ")},
        {2, "1234567890AB", "00023500", "", "", QStringLiteral("SET"), QStringLiteral("ブレーキパッド")},
        {3, "9091501012", "    12.5", "    10.0", "     7.5", QStringLiteral("NEW"), QStringLiteral("OIL FILTER")},
        {3, " 1234567890AB ", "   235.0", "   200.0", "   150.0", QString(), QStringLiteral("BRAKE PAD")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.partNo) + " kind " + std::to_string(c.kind));
        QList<PriceRow> rows;
        ASSERT_TRUE(QEM_GetPriceList(QString::fromLatin1(c.partNo), c.kind, rows, 1));
        EXPECT_EQ(errorCode(), 0);
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows[0].partNo.trimmed(), QString::fromLatin1(c.partNo).trimmed());
        EXPECT_EQ(rows[0].listPrice, QString::fromLatin1(c.list));
        EXPECT_EQ(rows[0].tradePrice, QString::fromLatin1(c.trade));
        EXPECT_EQ(rows[0].costPrice, QString::fromLatin1(c.cost));
        // Remark and name are handed over as their Shift-JIS bytes, blanks kept.
        EXPECT_EQ(rows[0].remark.size(), 10);
        // オイルフィルタ is seven characters but 14 Shift-JIS bytes; six blanks fill it up to 20, so a
        // name handed over decoded would fail here.
        EXPECT_EQ(rows[0].partName.size(), 20);
        EXPECT_EQ(kaldor::fromSjis(charsAsBytes(rows[0].remark)).trimmed(), c.remark);
        EXPECT_EQ(kaldor::fromSjis(charsAsBytes(rows[0].partName)).trimmed(), c.name);
    }
}

TEST_F(Src4, UnknownPartNumberGivesNoRowAndNoError)
{
    priceFiles();
    QList<PriceRow> rows;
    rows.append(PriceRow());
    EXPECT_TRUE(QEM_GetPriceList(QStringLiteral("0000000000"), 3, rows, 1));
    EXPECT_EQ(errorCode(), 0);
    EXPECT_EQ(rows.size(), 1);   // appended to, never emptied
}

TEST_F(Src4, MissingPriceFilesAreNoPrice)
{
    priceFiles();
    QList<PriceRow> rows;
    // No domestic price file in the data set, no such price kind.
    EXPECT_FALSE(QEM_GetPriceList(QStringLiteral("9091501012"), 1, rows, 1));
    EXPECT_EQ(errorCode(), 1000);
    EXPECT_FALSE(QEM_GetPriceList(QStringLiteral("9091501012"), 0, rows, 1));
    EXPECT_EQ(errorCode(), 1000);
    // PRICE3.D deleted by a new registration; index without data.
    QFile::remove(kaldor::resolvePath(driveFile(QStringLiteral("PRICE3.D"))));
    EXPECT_FALSE(QEM_GetPriceList(QStringLiteral("9091501012"), 3, rows, 1));
    EXPECT_EQ(errorCode(), 1000);
    // No price-files folder in the settings.
    writeIni(QString());
    // KAKAKU.D still lies on E:, so this call fails only because the settings no longer name the
    // drive.
    EXPECT_FALSE(QEM_GetPriceList(QStringLiteral("9091501012"), 2, rows, 1));
    EXPECT_EQ(errorCode(), 1000);
    EXPECT_TRUE(rows.isEmpty());
}

TEST_F(Src4, DamagedIndexIsThrown)
{
    priceFiles();
    // An empty index is not treated like a missing file: the look-up throws instead of returning
    // false with code 1000.
    fx.file(driveFile(QStringLiteral("KAKAKU.IA1")), QByteArray());
    QList<PriceRow> rows;
    try {
        QEM_GetPriceList(QStringLiteral("9091501012"), 2, rows, 1);
        FAIL() << "no exception";
    } catch (const QEM_Exception& e) {
        EXPECT_EQ(e.code, 5014);
        EXPECT_EQ(e.file, QStringLiteral(".\\srch401"));
    }
}

TEST_F(Src4, DomesticPricesAndPriceLinesOfTheFirstGeneration)
{
    // Same record layout as KAKAKU.D, but in the qemdata folder; both price kind 1 and the
    // first-generation price lines read it.
    table(dataFile(QStringLiteral("KAKAKU.DAT")),
          {rec(50, {{0, "12345"}, {12, "00000800"}, {20, "ﾎﾞﾙﾄ"}, {30, "ボルト"}}),
           rec(50, {{0, "1234567890"}, {12, "00004300"}, {30, "ナット"}})},
          50, 0, 12);

    QList<PriceRow> rows;
    ASSERT_TRUE(QEM_GetPriceList(QStringLiteral("12345"), 1, rows, 4));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0].listPrice, QStringLiteral("00000800"));

    QList<QEM_PriceRec> lines;
    // The part number starts at the seventh character of the text, after 110010, and s1 returns it
    // with its blanks. No catalogue file is written for FG00001, so the price file alone is enough
    // here.
    ASSERT_TRUE(QEM_GetPriceList2(QStringLiteral("FG00001"), QStringLiteral("110010") + QStringLiteral("1234567890  "),
                                  lines, QString()));
    EXPECT_EQ(errorCode(), 0);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines[0].s1, QStringLiteral("1234567890  "));
    EXPECT_EQ(lines[0].s2, QStringLiteral("00004300"));
    EXPECT_EQ(lines[0].s3, QStringLiteral("01"));
    EXPECT_EQ(lines[0].s4, QStringLiteral("*"));

    lines.clear();
    ASSERT_TRUE(QEM_GetPriceList2(QStringLiteral("FG00001"), QStringLiteral("1100109999999999"), lines, QString()));
    EXPECT_TRUE(lines.isEmpty());

    QFile::remove(kaldor::resolvePath(dataFile(QStringLiteral("KAKAKU.DAT"))));
    EXPECT_FALSE(QEM_GetPriceList2(QStringLiteral("FG00001"), QStringLiteral("1100101234567890"), lines, QString()));
    EXPECT_EQ(errorCode(), 1000);
}

TEST_F(Src4, AbbreviationMeanings)
{
    // rec() fills the record with blanks only, so the line end in bytes 123 and 124 is set by
    // hand; the meaning has bytes 20 to 122.
    auto line = [](const char* key, const QString& meaning) {
        QByteArray r = rec(125, {{0, QString::fromLatin1(key)}, {20, meaning}});
        r[123] = '\r';
        r[124] = '\n';
        return r;
    };
    table(dataFile(QStringLiteral("RYAKUG02.DAT")),
          {line("*ABS", QStringLiteral("アンチロックブレーキシステム")), line("*4WD", QStringLiteral("四輪駆動")),
           line("*A/T", QString())},
          125, 0, 20);

    // A missing star is added and outer blanks are dropped, so ABS finds *ABS. The whole key must
    // match: *AB and ABS4 find nothing, leave the text alone and raise no error.
    struct Case {
        const char* asked;
        bool found;
        QString meaning;
    } cases[] = {
        {"*ABS", true, QStringLiteral("アンチロックブレーキシステム")},
        {"ABS", true, QStringLiteral("アンチロックブレーキシステム")},
        {" 4WD ", true, QStringLiteral("四輪駆動")},
        {"*A/T", true, QStringLiteral("")},
        {"*AB", false, QStringLiteral("untouched")},
        {"ABS4", false, QStringLiteral("untouched")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        QString meaning = QStringLiteral("untouched");
        EXPECT_EQ(QEM_GetRyakugo(QString::fromLatin1(c.asked), &meaning), c.found);
        EXPECT_EQ(errorCode(), 0);
        EXPECT_EQ(meaning, c.meaning);
        // QString compares null and empty as equal, so the blank meaning of *A/T needs this extra
        // check to be told apart from a null text.
        EXPECT_FALSE(meaning.isNull());
    }

    QFile::remove(kaldor::resolvePath(dataFile(QStringLiteral("RYAKUG02.DAT"))));
    // On Unix a file held open can still be read after its removal, so open handles are closed
    // before asking again.
    QEM_AllCloseHandle();
    QString meaning;
    EXPECT_FALSE(QEM_GetRyakugo(QStringLiteral("*ABS"), &meaning));
    EXPECT_EQ(errorCode(), 1000);
    EXPECT_TRUE(meaning.isNull());
}

} // namespace
