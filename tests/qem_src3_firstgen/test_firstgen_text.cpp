// Texts of the first-generation part list: display forms, breaks, the name
// cut, remark paragraphs, price lines and dealer-parts codes.
#include "FirstGenText.h"

#include "qem_src4.h"

#include <Codec.h>

#include <gtest/gtest.h>

using namespace qem::firstgen;

namespace {

// Part numbers are trimmed on both sides and get a dash after the fifth and the tenth character,
// but only where more characters follow, so "12345" has none. A validity without a start month is
// empty even if an end is given. An end that is blank or 999999 counts as open and leaves just the
// dash after the start.
TEST(FirstGenText, DisplayPartNumbersAndValidity)
{
    const std::pair<const char*, const char*> numbers[] = {
        {"12345       ", "12345"},        {"1234567890  ", "12345-67890"}, {"1234567890AB", "12345-67890-AB"},
        {"123456      ", "12345-6"},      {"  12        ", "12"},          {"12345678901 ", "12345-67890-1"},
    };
    for (const auto& n : numbers)
        EXPECT_EQ(displayPartNo(QString::fromLatin1(n.first)), QString::fromLatin1(n.second)) << n.first;

    EXPECT_EQ(validity(QStringLiteral("      "), QStringLiteral("200812")), QString());
    EXPECT_EQ(validity(QStringLiteral("200101"), QStringLiteral("999999")), QStringLiteral("200101-"));
    EXPECT_EQ(validity(QStringLiteral("200101"), QStringLiteral("      ")), QStringLiteral("200101-"));
    EXPECT_EQ(validity(QStringLiteral("200101"), QStringLiteral("200812")), QStringLiteral("200101-\n 200812"));
}

TEST(FirstGenText, WrappingAndBreaks)
{
    // The flag decides whether the width counts characters or bytes. A line breaks at the last
    // blank that fits, and the blank is dropped; a word that is too long is cut hard. Semicolons
    // break too, and empty pieces between them vanish. With 5 bytes only two double-byte
    // characters fit, since a third would need 6.
    struct Case {
        QString text;
        int width;
        bool bytes;
        QString want;
    } cases[] = {
        {QStringLiteral("AAA BBB CCC"), 7, false, QStringLiteral("AAA BBB\nCCC")},
        {QStringLiteral("ABCDEFGHIJ"), 4, false, QStringLiteral("ABCD\nEFGH\nIJ")},
        {QStringLiteral("A;B;;C;"), 10, false, QStringLiteral("A\nB\nC")},
        {QStringLiteral("あいうえお かきく"), 10, true, QStringLiteral("あいうえお\nかきく")},
        {QStringLiteral("あいうえおかきく"), 5, true, QStringLiteral("あい\nうえ\nおか\nきく")},
        {QStringLiteral("short"), 41, true, QStringLiteral("short")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wrap(c.text, c.width, c.bytes), c.want) << c.text.toStdString();

    // Breaks never fall inside a double-byte character.
    EXPECT_EQ(breakAtBytes(QStringLiteral("ABCあいう"), 6), QStringLiteral("ABCあ\nいう"));
    EXPECT_EQ(chunkBytes(QStringLiteral("あいうえおか"), 5), QStringLiteral("あい\nうえ\nおか"));
    // A remark line holds 30 bytes. Two groups of ten and a blank make 21, and a third would make
    // 32, so the break falls before it. Without a blank the cut comes at exactly 30, which is
    // fifteen double-byte characters.
    EXPECT_EQ(breakRemark(QStringLiteral("0123456789 0123456789 0123456789 X"), false),
              QStringLiteral("0123456789 0123456789\n0123456789 X"));
    EXPECT_EQ(breakRemark(QString(35, QLatin1Char('A')), false), QString(30, QLatin1Char('A')) + QStringLiteral("\nAAAAA"));
    EXPECT_EQ(breakRemark(QStringLiteral("ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰ"), true),
              QStringLiteral("ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯ\nＰ"));

    QString head, rest;
    // Ten of the fifteen characters stay in the head and five move to the rest.
    cutName(QStringLiteral("オイルフィルタエレメントセット"), 330, true, &head, &rest);
    EXPECT_EQ(head, QStringLiteral("オイルフィルタエレメ"));
    EXPECT_EQ(rest, QStringLiteral("ントセット"));
    // Both strings still hold the previous result, so this also checks that a name that fits
    // empties the rest.
    cutName(QStringLiteral("SHORT NAME"), 330, false, &head, &rest);
    EXPECT_EQ(head, QStringLiteral("SHORT NAME"));
    EXPECT_TRUE(rest.isEmpty());
}

TEST(FirstGenText, RemarkParagraphs)
{
    auto r = [](int n, const char* p, const QString& text) {
        return QEM_RemarkRec(n, QString::fromLatin1(p), QStringLiteral("01"),
                             kaldor::encodeFixed(text, 50).constData());
    };
    // Only the unbroken run of records with the wanted number counts. For 7 it starts at "FIRST"
    // and ends at the record of number 5, so "LATER" is not reached although its number matches.
    const QList<QEM_RemarkRec> list = {r(9, "1", QStringLiteral("NINE")),    r(7, "1", QStringLiteral("FIRST")),
                                       r(7, "1", QStringLiteral("MORE")),    r(7, "2", QStringLiteral("MIDDLE")),
                                       r(7, "3", QStringLiteral("寒冷地")), r(5, "1", QStringLiteral("FIVE")),
                                       r(7, "1", QStringLiteral("LATER"))};
    EXPECT_EQ(remarkText(list, 9, false), QStringLiteral("NINE"));
    // Texts of one paragraph run on (the 50-byte texts joined); of several
    // paragraphs the first and the last are shown.
    const QString seven = remarkText(list, 7, true);
    EXPECT_TRUE(seven.startsWith(QStringLiteral("FIRST"))) << seven.toStdString();
    EXPECT_TRUE(seven.endsWith(QStringLiteral("\n寒冷地"))) << seven.toStdString();
    EXPECT_TRUE(seven.contains(QStringLiteral("MORE")));
    EXPECT_FALSE(seven.contains(QStringLiteral("MIDDLE")));
    EXPECT_FALSE(seven.contains(QStringLiteral("LATER")));
    // A number without records gives an empty text, not an error.
    EXPECT_EQ(remarkText(list, 8, false), QString());
}

TEST(FirstGenText, PriceLines)
{
    const PriceCaptions captions{QStringLiteral("[M]"), QStringLiteral("[S]"), QStringLiteral("[F]"),
                                 QStringLiteral("[+]")};
    // A record with "*" adds only a caption to the name. One ordinary record also adds its part
    // number in display form and the product of both quantities: 2 x 3 gives "06", while 2 x 60 =
    // 120 exceeds two digits and gives "Y". An "X" in the code column carries over, and a quantity
    // such as "SET" is shown as it stands. With several records each quantity is shown
    // unmultiplied, "1" rather than "01".
    struct Case {
        QList<QEM_PriceRec> prices;
        const char* code;
        QString name, partNo, codeColumn;
        int lines;
    } cases[] = {
        {{QEM_PriceRec("", "", " 1", "*", "")}, "02", QStringLiteral("N\n[M]"), QStringLiteral("P"),
         QStringLiteral("02"), 2},
        {{QEM_PriceRec("", "", "01", "1234567890", "3")}, "02", QStringLiteral("N\n[S]"),
         QStringLiteral("P\n12345-67890"), QStringLiteral("02\n06"), 2},
        {{QEM_PriceRec("", "", "01", "12345", "60")}, "02", QStringLiteral("N\n[S]"), QStringLiteral("P\n12345"),
         QStringLiteral("02\nY"), 2},
        // Numbers of any length: no overflow, and leading zeros count nothing.
        {{QEM_PriceRec("", "", "01", "12345", "999999999999999999")}, "999999999999999999", QStringLiteral("N\n[S]"),
         QStringLiteral("P\n12345"), QStringLiteral("999999999999999999\nY"), 2},
        {{QEM_PriceRec("", "", "01", "12345", "0000000000000000000000003")}, "2", QStringLiteral("N\n[S]"),
         QStringLiteral("P\n12345"), QStringLiteral("2\n06"), 2},
        {{QEM_PriceRec("", "", "01", "12345", "0")}, "12345678901234567890123", QStringLiteral("N\n[S]"),
         QStringLiteral("P\n12345"), QStringLiteral("12345678901234567890123\n00"), 2},
        {{QEM_PriceRec("", "", "01", "12345", "SET")}, "02", QStringLiteral("N\n[S]"), QStringLiteral("P\n12345"),
         QStringLiteral("02\nSET"), 2},
        {{QEM_PriceRec("", "", "01", "12345", "4")}, "X ", QStringLiteral("N\n[S]"), QStringLiteral("P\n12345"),
         QStringLiteral("X \nX"), 2},
        {{QEM_PriceRec("", "", "01", "12345", "1"), QEM_PriceRec("", "", "02", "123456", "2"),
          QEM_PriceRec("", "", "03", "1234567", "3")},
         "01", QStringLiteral("N\n[F]\n[+]\n[+]"), QStringLiteral("P\n12345\n12345-6\n12345-67"),
         QStringLiteral("01\n1\n2\n3"), 4},
    };
    for (const Case& c : cases) {
        // The columns are extended in place, and the line count starts at 1 for the text already
        // there, so three price records end at 4.
        QString name = QStringLiteral("N"), partNo = QStringLiteral("P"), code = QString::fromLatin1(c.code);
        int lines = 1;
        addPriceLines(c.prices, captions, &name, &partNo, &code, &lines);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(partNo, c.partNo);
        EXPECT_EQ(code, c.codeColumn);
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(FirstGenText, DealerPartsCodes)
{
    // An "X" or "Y" on either side decides the result before any arithmetic. Otherwise the two
    // quantities are multiplied: 2 x 3 gives "06", and 20 x 5 = 100 no longer fits two digits and
    // gives " Y", here with a leading blank unlike in the price lines. A blank side counts as
    // zero. The long numbers check that size is judged without overflow, that leading zeros do not
    // count, and that a zero factor still gives "00".
    const struct {
        const char* line;
        const char* record;
        const char* want;
    } cases[] = {{"X ", " 2", "X"}, {"02", " X", "X"}, {"Y ", " 2", " Y"}, {"02", " Y", " Y"},
                 {"20", " 5", " Y"}, {"02", " 3", "06"}, {"  ", " 3", "00"}, {"AB", "  ", "00"},
                 {"999999999999999999", "999999999999999999", " Y"}, {"00000000000000000000002", " 3", "06"},
                 {"12345678901234567890", " 0", "00"}};
    for (const auto& c : cases)
        EXPECT_EQ(braxiCode(QString::fromLatin1(c.line), QString::fromLatin1(c.record)), QString::fromLatin1(c.want))
            << c.line << "|" << c.record;
}

} // namespace
