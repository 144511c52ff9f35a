// The text helpers of the where-used list: the wrapping of remarks by bytes
// and pixels, the part-number and row-number forms, and the print lines of
// one record.
#include "G20100Ctrl.h"

#include "Fonts.h"

#include <Codec.h>

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

} // namespace

TEST(G20100Wrap, BytesBreakBeforeTheOverflowOrAtTheLastBlank)
{
    const struct {
        const char* text;
        int limit;
        bool domestic;
        const char* wrapped;
    } cases[] = {
        {"ABCDEFGHIJ", 4, true, "ABCD\nEFGH\nIJ"},
        {"AB CD EFG", 6, true, "AB CD \nEFG"},
        {"AB CD EFG", 6, false, "AB CD\nEFG"},
        {"ABCD EFGH", 6, false, "ABCD\nEFGH"},
        // A blank at the start of the piece is no break point.
        {" ABCDEFG", 4, false, " ABC\nDEFG"},
        {"ABCDEFG", 3, false, "ABC\nDEF\nG"},
        // Double-byte characters count two bytes and are never split.
        {"アイウエオ", 5, true, "アイ\nウエ\nオ"},
        // Half-width kana count one byte; a character outside the basic
        // plane stays whole (Shift-JIS has no code for it: one byte).
        {"ｱｲｳｴｵｶｷ", 4, true, "ｱｲｳｴ\nｵｶｷ"},
        {"ｱアｲ", 2, true, "ｱ\nア\nｲ"},
        {"A\U00020BB7B", 2, true, "A\U00020BB7\nB"},
        {"前側;左", 36, true, "前側;左"},
        // Lines end at line breaks; empty lines and a trailing break go.
        {"AB\n\nCD\n", 10, true, "AB\nCD"},
        {"A", 0, true, "A"},
        {"", 5, true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(G20100Ctrl::wrapBytes(u(c.text), c.limit, c.domestic), u(c.wrapped))
            << c.text << " / " << c.limit << (c.domestic ? " domestic" : " overseas");
}

TEST(G20100Wrap, BytesAreCountedInTheCodecInForce)
{
    ASSERT_TRUE(kaldor::setFileCodec("ISO-8859-1"));
    const QString latin = G20100Ctrl::wrapBytes(u("アイウ"), 2, true);
    ASSERT_TRUE(kaldor::setFileCodec("Shift-JIS"));
    EXPECT_EQ(latin, u("アイ\nウ"));
    EXPECT_EQ(G20100Ctrl::wrapBytes(u("アイウ"), 2, true), u("ア\nイ\nウ"));
}

TEST(G20100Wrap, PixelsOfEachFontAreItsOwn)
{
    // The same text in a font and in one twice as large, one after the
    // other: each wrap fits its own font.
    QFont small = Fonts::listFont();
    QFont large = small;
    large.setPointSizeF(small.pointSizeF() > 0 ? small.pointSizeF() * 2 : 24);
    const QString text = u("前側 左右共通 4WD車 寒冷地仕様を除く MGA001 MGA002 MGA003 ﾌﾛﾝﾄ");
    const int width = 300;
    int previousLines = 0;
    for (const QFont* each : {&small, &large, &small}) {
        const QFont& font = *each;
        const QFontMetrics metrics(font);
        const QStringList lines = G20100Ctrl::wrapRemarks(text, 65536, width, font, true).split(QLatin1Char('\n'));
        for (int k = 0; k < lines.size(); ++k) {
            EXPECT_LE(metrics.horizontalAdvance(lines.at(k)), width - 10) << lines.at(k).toStdString();
            if (k + 1 < lines.size()) {
                EXPECT_GT(metrics.horizontalAdvance(lines.at(k) + lines.at(k + 1).left(1)), width - 10);
            }
        }
        EXPECT_EQ(lines.join(QString()), text);
        if (each == &large) {
            EXPECT_GT(lines.size(), previousLines);
        }
        previousLines = int(lines.size());
    }
}

TEST(G20100Wrap, PixelsBreakWhereTheWholePieceWouldBeTooWide)
{
    // Every piece fits the width less 10 pixels measured as a whole, and
    // the next character would not have fitted.
    const QFont font = Fonts::listFont();
    const QFontMetrics metrics(font);
    const QStringList texts = {u("前側 左右共通 4WD車 寒冷地仕様を除く MGA001 MGA002 MGA003"),
                               QStringLiteral("FRONT LEFT AND RIGHT SET EXCEPT COLD CLIMATE SPECIFICATION")};
    for (bool domestic : {true, false}) {
        for (const QString& text : texts) {
            const int width = 160;
            const QString wrapped = G20100Ctrl::wrapRemarks(text, 65536, width, font, domestic);
            const QStringList lines = wrapped.split(QLatin1Char('\n'));
            ASSERT_GT(lines.size(), 1) << text.toStdString();
            for (int k = 0; k < lines.size(); ++k) {
                EXPECT_LE(metrics.horizontalAdvance(lines.at(k)), width - 10) << lines.at(k).toStdString();
                if (domestic && k + 1 < lines.size()) {
                    EXPECT_GT(metrics.horizontalAdvance(lines.at(k) + lines.at(k + 1).left(1)), width - 10);
                }
            }
            QString joined = lines.join(domestic ? QString() : QStringLiteral(" "));
            EXPECT_EQ(joined, text);
        }
    }
    // The overseas byte limit of double-byte remarks.
    EXPECT_EQ(G20100Ctrl::wrapRemarks(u("アイウエオカキクケコサシスセソタチツテトナニヌネノ"), 35, 100000, font, false),
              u("アイウエオカキクケコサシスセソタチ\nツテトナニヌネノ"));
}

TEST(G20100Wrap, PartAndRowNumbers)
{
    EXPECT_EQ(G20100Ctrl::displayPartNo(QStringLiteral("1234567890  ")), QStringLiteral("12345-67890"));
    EXPECT_EQ(G20100Ctrl::displayPartNo(QStringLiteral("123456789012")), QStringLiteral("12345-67890-12"));
    EXPECT_EQ(G20100Ctrl::displayPartNo(QStringLiteral("1234567890A ")), QStringLiteral("12345-67890-A"));
    EXPECT_EQ(G20100Ctrl::rowNumber(1), QStringLiteral("001"));
    EXPECT_EQ(G20100Ctrl::rowNumber(999), QStringLiteral("999"));
    EXPECT_EQ(G20100Ctrl::rowNumber(1000), QStringLiteral("000"));
    EXPECT_EQ(G20100Ctrl::rowNumber(1001), QStringLiteral("001"));
}

TEST(G20100Print, RecordLinesFollowTheTallestCell)
{
    TekiyouRow r;
    r.partNo = QStringLiteral("1234567890  ");
    r.hinmeiCode = QStringLiteral("12345 ");
    r.hinmei = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");   // 31 bytes
    r.catalogCode = QStringLiteral("1201A1");
    r.carName = QStringLiteral("ALPHA");
    r.fromYm = QStringLiteral("202001");
    r.quantity = QStringLiteral("01");
    const QList<QByteArray> lines = G20100Ctrl::printLines(r, true);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0), QByteArray("12345-67890     12345     ABCDEFGHIJKLMNOPQRSTUVWXYZ012    01   1201A1     ALPHA   "
                                      "              202001-        ")
                               + QByteArray(40, ' ') + "\n");
    EXPECT_EQ(lines.at(1).left(56), QByteArray(26, ' ') + "34" + QByteArray(28, ' '));
    for (const QByteArray& l : lines)
        EXPECT_EQ(l.size(), 112 + 40 + 1);

    // A twelve-character number with today's replacement and remarks over
    // 36 bytes: the tallest cell decides, missing lines are blank.
    r.partNo = QStringLiteral("123456789012");
    r.hinmei = u("ガスケット");
    r.replacementPartNo = QStringLiteral("12345-67890-13");
    r.replacementKind = u("代替新");
    r.quantity = QStringLiteral("01\n01");
    r.toYm = QStringLiteral("202306");
    r.remarks = QStringLiteral("MGA001 MGA002 MGA003 MGA004 MGA005 MGA006;FRONT");
    const QList<QByteArray> three = G20100Ctrl::printLines(r, true);
    ASSERT_EQ(three.size(), 3);
    EXPECT_TRUE(three.at(0).startsWith("12345-67890-12  12345     "));
    EXPECT_TRUE(three.at(1).startsWith("12345-67890-13  " + kaldor::encode8(u("代替新")) + "    "));
    EXPECT_EQ(three.at(0).mid(97, 15), QByteArray("202001-202306  "));
    EXPECT_EQ(three.at(0).mid(112).trimmed(), QByteArray("MGA001 MGA002 MGA003 MGA004 MGA005 M"));
    EXPECT_EQ(three.at(1).mid(112).trimmed(), QByteArray("GA006"));
    EXPECT_EQ(three.at(2).left(112), QByteArray(112, ' '));
    EXPECT_EQ(three.at(2).mid(112).trimmed(), QByteArray("FRONT"));
}
