// The command line of kmain and the spin-box geometry of its style.
#include "AppStyle.h"
#include "StartArguments.h"

#include "MiscUtil.h"

#include <gtest/gtest.h>

TEST(KmainStart, CommandLineModes)
{
    const struct {
        QStringList args;
        bool none, replace, version, setsMode;
        int mode;
        bool startScreenOnly;
        const char* target;
    } cases[] = {
        {{}, true, false, false, false, 0, false, ""},
        {{"-v"}, false, false, true, false, 0, false, ""},
        {{"-", "v"}, false, false, true, false, 0, false, ""},
        {{"-r", "3"}, false, true, false, true, MiscUtil::StartFromKp58, false, "-R"},
        {{"-r"}, false, true, false, true, MiscUtil::StartOverseas, false, "-R"},
        {{"-r", "x", "3"}, false, true, false, true, MiscUtil::StartNormal, false, "-R"},
        {{"3"}, false, false, false, false, 0, true, "3"},
        {{"g30100"}, false, false, false, true, MiscUtil::StartNormal, false, "G30100"},
        {{" 3 "}, false, false, false, false, 0, true, " 3 "},
        {{"-R", "3"}, false, false, false, true, MiscUtil::StartNormal, false, "-R"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.args.join(QLatin1Char('|'))));
        const StartArguments a = StartArguments::parse(c.args);
        EXPECT_EQ(a.none, c.none);
        EXPECT_EQ(a.replace, c.replace);
        EXPECT_EQ(a.versionOption, c.version);
        EXPECT_EQ(a.setsStartMode, c.setsMode);
        EXPECT_EQ(a.startMode, c.mode);
        EXPECT_EQ(a.startScreenOnly, c.startScreenOnly);
        EXPECT_EQ(a.target, QLatin1String(c.target));
    }
    EXPECT_EQ(StartArguments::parse({QStringLiteral("-r"), QStringLiteral("3")}).trace, QStringLiteral("kp58からの呼出"));
    EXPECT_EQ(StartArguments::parse({QStringLiteral("-r")}).trace, QStringLiteral("海外からの呼出"));
    EXPECT_EQ(StartArguments::parse({QStringLiteral("G20100")}).trace, QStringLiteral("通常の呼出"));
}

TEST(KmainStart, SpinBoxButtonsAreFourteenPixelsWide)
{
    // 20 pixels high, frame 2: buttons of 8; 14 high: 8 as well (the minimum).
    const struct {
        int w, h, fw;
        QStyle::SubControl part;
        QRect rect;
    } cases[] = {
        {60, 20, 2, QStyle::SC_SpinBoxUp, QRect(QPoint(44, 2), QPoint(57, 9))},
        {60, 20, 2, QStyle::SC_SpinBoxDown, QRect(QPoint(44, 10), QPoint(57, 17))},
        {60, 20, 2, QStyle::SC_SpinBoxEditField, QRect(QPoint(2, 2), QPoint(43, 17))},
        {60, 20, 2, QStyle::SC_SpinBoxFrame, QRect(0, 0, 60, 20)},
        {60, 14, 2, QStyle::SC_SpinBoxUp, QRect(QPoint(44, 2), QPoint(57, 9))},
        {60, 14, 2, QStyle::SC_SpinBoxDown, QRect(QPoint(44, 10), QPoint(57, 17))},
        {60, 20, 2, QStyle::SC_None, QRect(QPoint(0, 0), QPoint(-1, -1))},
    };
    for (const auto& c : cases) {
        const QRect r = AppStyle::spinBoxRect(c.part, c.w, c.h, c.fw);
        EXPECT_EQ(r, c.rect) << c.h << " " << int(c.part);
    }
    EXPECT_EQ(AppStyle::spinBoxRect(QStyle::SC_SpinBoxUp, 60, 20, 2).width(), 14);
}
