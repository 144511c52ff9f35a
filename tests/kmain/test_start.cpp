// The command line of kmain, the spin-box geometry of its style, its
// spin-box arrows and the style's icons.
#include "AppStyle.h"
#include "StartArguments.h"

#include "MiscUtil.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>
#include <QStyleOption>

#include <gtest/gtest.h>

// Each row is parsed on its own and all its fields are compared, so a row states the complete
// result, including the flags that must stay off.
TEST(KmainStart, CommandLineModes)
{
    // Two words "-" and "v" count as "-v". After "-r" the number of words decides the mode: "-r 3"
    // gives StartFromKp58, "-r" alone StartOverseas, three words StartNormal. A lone "3" asks for
    // the start screen only, blanks around it or not, and the target keeps those blanks. Otherwise
    // the target is the first word in upper case ("g30100" becomes "G30100"), and an upper-case
    // "-R" does not mean replace.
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
        // The separator keeps {"-v"} and {"-", "v"} apart in a failure message: they show as "-v"
        // and "-|v".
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
    // The trace text names the caller that the chosen mode stands for, one text for each of the
    // three modes.
    EXPECT_EQ(StartArguments::parse({QStringLiteral("-r"), QStringLiteral("3")}).trace, QStringLiteral("kp58からの呼出"));
    EXPECT_EQ(StartArguments::parse({QStringLiteral("-r")}).trace, QStringLiteral("海外からの呼出"));
    EXPECT_EQ(StartArguments::parse({QStringLiteral("G20100")}).trace, QStringLiteral("通常の呼出"));
}

// Corner points are inclusive. For a box 60 wide with frame 2 the last column inside the frame is
// 57, so a 14-pixel button starts at 44 and the edit field ends at 43. Height 20 gives (20 - 4) /
// 2 = 8 rows a button; height 14 would give 5, so the minimum of 8 applies and the down button
// reaches row 17, below the box itself.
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

TEST(KmainStart, StyleIconsReadOnFirstUseAreTheBaseStylesIcons)
{
    // Created on the heap because the test deletes the style before its end, while an icon from it
    // is still held.
    auto* style = new AppStyle();
    const QStyle* base = style->baseStyle();
    QStyleOption rightToLeft;
    rightToLeft.direction = Qt::RightToLeft;
    const QStyle::StandardPixmap icons[] = {QStyle::SP_TitleBarNormalButton, QStyle::SP_TitleBarCloseButton,
                                           QStyle::SP_ToolBarHorizontalExtensionButton,
                                           QStyle::SP_ToolBarVerticalExtensionButton, QStyle::SP_ArrowBack};
    QIcon kept;
    for (const QStyle::StandardPixmap which : icons) {
        const QStyleOption* const options[] = {nullptr, &rightToLeft};
        for (const QStyleOption* option : options) {
            SCOPED_TRACE(testing::Message() << int(which) << (option ? " right to left" : ""));
            const QIcon icon = style->standardIcon(which, option, nullptr);
            const QIcon expected = base->standardIcon(which, option, nullptr);
            // Two null icons would agree in every comparison below, so the base style must really
            // supply one.
            ASSERT_FALSE(expected.isNull());
            EXPECT_FALSE(icon.isNull());
            EXPECT_EQ(icon.availableSizes(), expected.availableSizes());
            for (const int side : {12, 16, 32}) {
                EXPECT_EQ(icon.actualSize(QSize(side, side)), expected.actualSize(QSize(side, side)));
                for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
                    EXPECT_EQ(icon.pixmap(side, mode).toImage(), expected.pixmap(side, mode).toImage()) << side;
            }
            // A new QImage has undefined pixels, so both are cleared before painting; otherwise
            // the comparison could fail on leftovers.
            QImage drawn(20, 20, QImage::Format_ARGB32_Premultiplied), wanted = drawn;
            drawn.fill(Qt::transparent);
            wanted.fill(Qt::transparent);
            {
                // The inner block ends the painter before the image is compared. The 2-pixel
                // margin around the target makes any drawing outside the rectangle count as a
                // difference too.
                QPainter p(&drawn);
                icon.paint(&p, QRect(2, 2, 16, 16));
            }
            {
                QPainter p(&wanted);
                expected.paint(&p, QRect(2, 2, 16, 16));
            }
            EXPECT_EQ(drawn, wanted);
        }
    }
    // An icon not yet read outlives the style it came from.
    kept = style->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, nullptr);
    // The icon was fetched anew just before and no pixmap has been taken from it, so the pixmap
    // below is first requested when the style no longer exists.
    delete style;
    EXPECT_FALSE(kept.pixmap(16).isNull());
}

// Each button of a spin box shows its arrow: a solid triangle in the text
// colour of the buttons, in the disabled colour when the box is off, for
// the lowest buttons the geometry allows and for taller ones.
TEST(KmainStart, SpinBoxButtonsShowTheirArrows)
{
    // Declared before the boxes, so it is destroyed after them: setStyle does not take ownership
    // of the style.
    AppStyle style;
    const struct {
        int w, h;
        bool enabled;
    } cases[] = {{60, 20, true}, {60, 18, true}, {80, 30, true}, {60, 20, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.enabled ? "" : " disabled"));
        QSpinBox box;
        box.setStyle(&style);
        box.setRange(0, 10);
        // A value between the limits lets the box step both ways; at 0 or 10 one arrow would be
        // drawn as disabled.
        box.setValue(5);
        box.setEnabled(c.enabled);
        box.resize(c.w, c.h);
        const QImage shown = box.grab().toImage();
        const QColor arrow =
            box.palette().color(c.enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
        const int fw = style.pixelMetric(QStyle::PM_SpinBoxFrameWidth, nullptr, &box);
        for (const QStyle::SubControl part : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
            // Because of the minimum button height, a rectangle can reach below a low box. Cutting
            // it to the image keeps pixelColor within valid coordinates.
            const QRect button = AppStyle::spinBoxRect(part, c.w, c.h, fw) & QRect(QPoint(0, 0), shown.size());
            int inArrow = 0;
            for (int y = button.top(); y <= button.bottom(); ++y)
                for (int x = button.left(); x <= button.right(); ++x)
                    inArrow += shown.pixelColor(x, y) == arrow ? 1 : 0;
            // Only pixels of exactly the arrow colour count, so blended edge pixels do not help to
            // reach 12.
            EXPECT_GE(inArrow, 12) << (part == QStyle::SC_SpinBoxUp ? "up" : "down");
        }
    }
}
