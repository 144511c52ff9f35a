#include "CharWidths.h"
#include "Codec.h"
#include "PrintText.h"

#include "QtPrint.h"

#include <QTextCodec>

#include <gtest/gtest.h>

using namespace kaldor;

namespace {

TEST(Codec, ShiftJisRoundTripWithWindowsExtensions)
{
    const QString text = QString::fromUtf8("～①Ⅱ㈱ｱｲｳ");
    const QByteArray sjis = toSjis(text);
    EXPECT_EQ(sjis.toHex(), QByteArray("816087408755878ab1b2b3"));
    EXPECT_EQ(fromSjis(sjis), text);
    EXPECT_EQ(decode8(encode8(text)), text);
    EXPECT_EQ(fromSjis(sjis.constData(), -1), text);
    EXPECT_EQ(fromSjis(sjis.constData(), 2), QString::fromUtf8("～"));
}

TEST(Codec, ByteWidthsAndCuts)
{
    struct Case {
        const char* text;
        int width;       // bytes in Shift-JIS
        int cut;         // cut to this many bytes ...
        const char* cutText;   // ... gives this
    } cases[] = {
        {"ABC", 3, 2, "AB"},
        {"ｱｲｳ", 3, 2, "ｱｲ"},                       // half-width katakana: one byte each
        {"部品名", 6, 5, "部品"},                  // never half a character
        {"部品名", 6, 6, "部品名"},
        {"A部B", 4, 2, "A"},
        {"A部B", 4, 3, "A部"},
        {"", 0, 4, ""},
        {"ABC", 3, 0, ""},
        {"～①", 4, 3, "～"},
    };
    for (const Case& c : cases) {
        const QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(byteWidth(t), c.width) << c.text;
        EXPECT_EQ(cutToBytes(t, c.cut), QString::fromUtf8(c.cutText)) << c.text << " " << c.cut;
    }
    // The 60-byte cut of a name: "亜" is 88 9F, so byte 60 of thirty of
    // them is a second byte that could also begin a character; the cut
    // keeps all thirty. One byte further on, the thirtieth is split and goes.
    const QString thirty(30, QChar(0x4E9C));
    ASSERT_EQ(toSjis(thirty).at(59), char(0x9F));
    EXPECT_EQ(cutToBytes(thirty + QLatin1Char('A'), 60), thirty);
    EXPECT_EQ(cutToBytes(QLatin1Char('A') + thirty, 60), QLatin1Char('A') + thirty.left(29));
    EXPECT_EQ(padToBytes(QString::fromUtf8("部品名"), 5), QString::fromUtf8("部品 "));
    EXPECT_EQ(padToBytes("AB", 4, '*'), QString("AB**"));
    EXPECT_EQ(encodeFixed(QString::fromUtf8("A部品"), 4), QByteArray("A\x95\x94 ", 4));
    EXPECT_EQ(encodeFixed("ABCDEF", 4), QByteArray("ABCD"));
}

TEST(PrintText, MarkUpWordsOfThePrintProgramLoseTheirMeaning)
{
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"<b>A</b>", "＜b>A＜/b>"},
        {"<list></list><head></head>", "＜list>＜/list>＜head>＜/head>"},
        {"<next> <hr> <font=14>x</font>", "＜next> ＜hr> ＜font=14>x＜/font>"},
        // Only a "<" that starts a mark: other angles and other cases stay.
        {"a<b <B> <br> 1<2 <<b>", "a<b <B> <br> 1<2 <＜b>"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withoutPrintMarks(QString::fromUtf8(c.text)), QString::fromUtf8(c.written)) << c.text;
    // The substitute is one byte longer in Shift-JIS.
    EXPECT_EQ(byteWidth(withoutPrintMarks(QStringLiteral("<b>"))), 4);
}

// Fields decoded one after the other give what each gives on its own, also
// after a field that ends in the middle of a double-byte character or holds
// bytes that are no characters.
TEST(Codec, FieldsDecodedInTurnEachAsOnItsOwn)
{
    QTextCodec* sjis = QTextCodec::codecForName("Shift-JIS");
    ASSERT_NE(sjis, nullptr);
    const QByteArray fields[] = {
        QByteArray("KX10-0001   "),
        QByteArray("\x95\x94\x95\x69", 4),   // 部品
        QByteArray("AB\x95", 3),               // ends in a lead byte
        QByteArray("\x69\x96\xbc", 3),        // its would-be trail, then a lead byte again
        QByteArray("\xb1\xb2\xb3", 3),        // half-width kana
        QByteArray("\x81", 1),
        QByteArray("\x0a", 1),
        QByteArray("\x81\x30\xfd\xff\xa0", 5),   // a lead byte before no trail, bytes of no character
        QByteArray("\x00" "A" "\x00", 3),
        QByteArray("\x5c\x7e\x1a\x1c\x7f", 5),   // bytes the codec maps to other ones
        QByteArray(),
        QByteArray("\x88\x9f", 2),             // 亜
    };
    for (int round = 0; round < 2; ++round)
        for (const QByteArray& f : fields) {
            EXPECT_EQ(fromSjis(f), sjis->toUnicode(f)) << f.toHex().constData();
            EXPECT_EQ(decode8(f.constData(), int(f.size())), sjis->toUnicode(f)) << f.toHex().constData();
        }
}

TEST(Codec, LatinOneWhenTheLanguageSwitchSaysSo)
{
    const QString text = QString::fromUtf8("Größe");
    ASSERT_TRUE(setFileCodec("ISO-8859-1"));
    EXPECT_EQ(encode8(text), QByteArray("Gr\xf6\xdf" "e"));
    EXPECT_EQ(byteWidth(text), 5);
    EXPECT_EQ(decode8(QByteArray("\xe9t\xe9")), QString::fromUtf8("été"));
    // The explicit Shift-JIS helpers do not follow the switch.
    EXPECT_EQ(fromSjis(QByteArray("\x95\x94", 2)), QString::fromUtf8("部"));
    EXPECT_FALSE(setFileCodec("no-such-codec"));
    EXPECT_EQ(fileCodecName(), QByteArray("ISO-8859-1"));
    ASSERT_TRUE(setFileCodec("Shift-JIS"));
    EXPECT_EQ(byteWidth(QString::fromUtf8("部")), 2);
}

} // namespace

// The width of every character of the basic plane is that of its encoded
// form under the codec in force, also after the codec changed back and forth.
TEST(Codec, CharacterWidthsAreThoseOfTheEncodedCharacter)
{
    const auto allAgree = [] {
        int wrong = 0;
        for (char32_t u = 0; u < 0x10000; ++u) {
            if (u >= 0xD800 && u < 0xE000)
                continue;
            if (charByteWidth(u) != byteWidth(QString(QChar(char16_t(u)))) && ++wrong < 5)
                ADD_FAILURE() << "U+" << std::hex << unsigned(u) << " in " << fileCodecName().constData();
        }
        return wrong == 0;
    };
    ASSERT_TRUE(setFileCodec("Shift-JIS"));
    EXPECT_EQ(charByteWidth(U'A'), 1);
    EXPECT_EQ(charByteWidth(U'\uFF71'), 1);   // half-width katakana A
    EXPECT_EQ(charByteWidth(U'\u30A2'), 2);   // katakana A
    EXPECT_EQ(charByteWidth(U'\u524D'), 2);
    EXPECT_EQ(charByteWidth(U'\U00020BB7'), byteWidth(QString::fromUcs4(U"\U00020BB7", 1)));
    EXPECT_TRUE(allAgree());
    ASSERT_TRUE(setFileCodec("ISO-8859-1"));
    EXPECT_EQ(charByteWidth(U'\u524D'), 1);
    EXPECT_EQ(charByteWidth(U'\u00E9'), 1);
    EXPECT_TRUE(allAgree());
    ASSERT_TRUE(setFileCodec("Shift-JIS"));
    EXPECT_EQ(charByteWidth(U'\u524D'), 2);
}

// What the clerk types is refused only where the clerk-text codec has no
// bytes for it.
TEST(Codec, TheClerkTextCodecRefusesOnlyWhatItCannotHold)
{
    struct Case {
        const char* codec;
        const char* text;
        int refused;
    };
    const Case cases[] = {
        {"Shift-JIS", "部品アｱ", -1},
        // The Windows forms and extensions; the JIS forms of the same
        // signs have no bytes of their own.
        {"Shift-JIS", "～－∥￢①Ⅰ㈱髙", -1},
        {"Shift-JIS", "a〜", 1},
        {"Shift-JIS", "a−", 1},
        {"Shift-JIS", "?", -1},
        {"Shift-JIS", "abü", 2},
        {"ISO-8859-1", "Müller Straße é ñ ø", -1},
        {"ISO-8859-1", "a€", 1},
        {"ISO-8859-1", "ő", 0},
        {"ISO-8859-1", "a部", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.codec) + " " + c.text);
        ASSERT_TRUE(setClerkTextCodec(c.codec));
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(clerkTextRefused(text), c.refused);
        if (c.refused < 0) {
            const QByteArray bytes = encodeClerkText(text);
            EXPECT_EQ(clerkTextWidth(text), bytes.size());
            EXPECT_EQ(encodeClerkTextFixed(text, int(bytes.size()) + 2), bytes + "  ");
        }
    }
    // A cut never splits a double-byte character.
    ASSERT_TRUE(setClerkTextCodec("Shift-JIS"));
    EXPECT_EQ(encodeClerkTextFixed(QString::fromUtf8("a部品"), 4), QByteArray("a\x95\x94 ", 4));
    // The file codec is another: catalogue data keep theirs.
    ASSERT_TRUE(setClerkTextCodec("ISO-8859-1"));
    EXPECT_EQ(encode8(QString::fromUtf8("部")), QByteArray("\x95\x94", 2));
    ASSERT_TRUE(setClerkTextCodec("Shift-JIS"));
}
