// The helpers of the file set-up screens: the shortened path display and
// the fixed fields, on single-byte and double-byte text.
#include "SetupFileKit.h"

#include "Codec.h"

#include <gtest/gtest.h>

namespace {

QString kanji(int n) { return QString(n, QChar(0x5C71)); }   // 山, two bytes each

} // namespace

TEST(SetupFileKit, ShortenedPathKeepsHeadAndTailWithinTwentyFiveBytes)
{
    const QString a57 = QString(57, QLatin1Char('a'));
    const QString b58 = QStringLiteral("0123456789012345678901234") + QString(8, QLatin1Char('x'))
                        + QStringLiteral("abcdefghijklmnopqrstuvwxy");
    struct Case {
        QString path;
        QString shown;
    } cases[] = {
        {a57, a57},
        {b58, QStringLiteral("0123456789012345678901234......abcdefghijklmnopqrstuvwxy")},
        // Five double-byte characters among the first 25 make 30 bytes: the
        // count starts at 23 (28 bytes) and goes down to 20 (25 bytes).
        {kanji(5) + QString(60, QLatin1Char('z')), kanji(5) + QString(15, QLatin1Char('z')) + QStringLiteral("......")
                                                       + QString(25, QLatin1Char('z'))},
        // Double-byte characters at the end shorten the tail the same way.
        {QString(40, QLatin1Char('z')) + kanji(25), QString(25, QLatin1Char('z')) + QStringLiteral("......") + kanji(12)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetupFileKit::shortenedPath(c.path), c.shown) << qPrintable(c.path);
        EXPECT_LE(kaldor::byteWidth(SetupFileKit::shortenedPath(c.path)), 57);
    }
}

TEST(SetupFileKit, FieldsHaveExactlyTheirWidthInBytes)
{
    EXPECT_EQ(SetupFileKit::textField(QStringLiteral("P12345678901234"), 12), QByteArray("P12345678901"));
    EXPECT_EQ(SetupFileKit::textField(QStringLiteral("P1234"), 12), QByteArray("P1234       "));
    EXPECT_EQ(SetupFileKit::textField(QString(), 4), QByteArray("    "));
    // A double-byte character that would cross the end is left out.
    EXPECT_EQ(SetupFileKit::textField(QStringLiteral("A") + kanji(3), 6), QByteArray("A") + kaldor::toSjis(kanji(2)) + " ");
    EXPECT_EQ(SetupFileKit::textField(kanji(3), 6), kaldor::toSjis(kanji(3)));
    // Fixed-length source bytes end at a zero byte and are blank-filled.
    EXPECT_EQ(SetupFileKit::sourceField(QByteArray("AB\0CD", 5), 8), QByteArray("AB      "));
    EXPECT_EQ(SetupFileKit::sourceField(QByteArray("ABCDEFGHIJ"), 8), QByteArray("ABCDEFGH"));
}
