// Style text: the declarations and what each property keeps.
#include "bvg/ZRBvgStyle.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each call gives a fresh object, so no row sees what an earlier one set. The caller owns it: in a
// chained call such as parsed(...)->GetLineCap().code it lives only to the end of that full
// expression, so copy the number out and don't keep a reference.
std::unique_ptr<ZRBvgStyleDisplayData> parsed(const char* text)
{
    // With true, fill would start as kind 2 with colour 0, and the rows that expect an untouched
    // paint of kind 1 would fail.
    auto style = std::make_unique<ZRBvgStyleDisplayData>(false);
    style->parse(text);
    return style;
}

} // namespace

TEST(BvgStyle, Paints)
{
    // Colours hold red in the lowest byte and blue in the third, so #ff8000 becomes 0x0080ff.
    // Digits are read in pairs and a missing pair counts 0: #ff80 gives the same colour, and #abc
    // has only the pair ab, which is red.
    struct Case {
        const char* text;
        int kind;
        std::uint32_t color;
    } cases[] = {
        {"fill:#FF0000", 2, 0x0000ff},
        {"fill:rgb(255,0,0)", 2, 0x0000ff},
        {"fill: rgb( 1 , 2 ,3 )", 2, 0x030201},
        {"fill:rgb(256,0,0)", 2, 0x000000},      // each component is one byte
        {"fill:rgb(255,0)", 1, 0},               // a missing "," leaves the paint
        {"fill:#ff8000", 2, 0x0080ff},
        {"fill:#ff80", 2, 0x0080ff},
        {"fill:#abc", 2, 0x0000ab},              // no short form
        {"fill:#zz00ff", 2, 0xff0000},           // a pair that is not hexadecimal counts 0
        {"FILL : None", 0, 0},
        {"fill:inherit", 1, 0},
        {"fill:currentColor", 1, 0},
        {"fill:", 1, 0},
        {"fill:red", 1, 0},                      // colour names leave the paint
        {"fill:#00ff00;fill:red", 2, 0x00ff00},
        {"fill:a:none", 0, 0},                   // the value follows the last colon
        {";;fill:none;;", 0, 0},
        {"\"fill:#0000ff\"", 2, 0xff0000},
        {"  fill:#0000ff ;", 2, 0xff0000},
        {"opacity:0.5", 1, 0},
        {"fill", 1, 0},                          // no colon: ignored
    };
    for (const Case& c : cases) {
        auto s = parsed(c.text);
        EXPECT_EQ(s->GetFill().kind, c.kind) << c.text;
        // The colour has a meaning only for kind 2; the 0 in the other rows is a filler and is not
        // compared.
        if (c.kind == 2) {
            EXPECT_EQ(s->GetFill().color, c.color) << c.text;
        }
    }
    auto stroke = parsed("stroke:#123456;fill:none");
    EXPECT_EQ(stroke->GetStroke().kind, 2);
    EXPECT_EQ(stroke->GetStroke().color, 0x563412u);
    EXPECT_EQ(stroke->GetFill().kind, 0);
}

TEST(BvgStyle, StrokeWidthsAndFontSizes)
{
    // A bare number and em both give unit 2, pt gives 1 and px gives 0. The e of -2.5e1 is an
    // exponent and not the start of a unit, hence -25. A word such as thick still sets the
    // property, with value 0, while a percentage leaves it at kind 0.
    struct Case {
        const char* text;
        int kind, unit;
        float value;
    } widths[] = {
        {"stroke-width:2", 1, 2, 2.0f},
        {"stroke-width:1.5pt", 1, 1, 1.5f},
        {"stroke-width: 3 px", 1, 0, 3.0f},
        {"stroke-width:4em", 1, 2, 4.0f},
        {"stroke-width:50%", 0, 0, 0},
        {"stroke-width:inherit", 0, 0, 0},
        {"stroke-width:-2.5e1", 1, 2, -25.0f},
        {"stroke-width:thick", 1, 2, 0.0f},
    };
    for (const Case& c : widths) {
        auto s = parsed(c.text);
        EXPECT_EQ(s->GetStrokeWidth().kind, c.kind) << c.text;
        if (c.kind == 1) {
            EXPECT_EQ(s->GetStrokeWidth().unit, c.unit) << c.text;
            EXPECT_FLOAT_EQ(s->GetStrokeWidth().value, c.value) << c.text;
        }
    }
    // A bare number has unit 5 here, not 2 as for widths. Unit 2 marks a size given by keyword,
    // whose index stands in keyword, without regard to case.
    struct FontCase {
        const char* text;
        int kind, unit, keyword;
        float value;
    } fonts[] = {
        {"font-size:12", 1, 5, 0, 12.0f},
        {"font-size:9pt", 1, 1, 0, 9.0f},
        {"font-size:14px", 1, 0, 0, 14.0f},
        {"font-size:large", 1, 2, 4, 0},
        {"font-size:XX-Small", 1, 2, 0, 0},
        {"font-size:larger", 0, 0, 0, 0},
        {"font-size:smaller", 0, 0, 0, 0},
        {"font-size:120%", 0, 0, 0, 0},
    };
    for (const FontCase& c : fonts) {
        auto s = parsed(c.text);
        EXPECT_EQ(s->GetFontSize().kind, c.kind) << c.text;
        if (c.kind == 1) {
            EXPECT_EQ(s->GetFontSize().unit, c.unit) << c.text;
            // A row fills either keyword or value, so only the one that its unit selects is
            // compared.
            if (c.unit == 2) {
                EXPECT_EQ(s->GetFontSize().keyword, c.keyword) << c.text;
            } else {
                EXPECT_FLOAT_EQ(s->GetFontSize().value, c.value) << c.text;
            }
        }
    }
}

TEST(BvgStyle, CapsJoinsAndMiterLimit)
{
    EXPECT_EQ(parsed("stroke-linecap:ROUND")->GetLineCap().code, 1);
    EXPECT_EQ(parsed("stroke-linecap:square")->GetLineCap().code, 2);
    EXPECT_EQ(parsed("stroke-linecap:butt")->GetLineCap().kind, 1);
    EXPECT_EQ(parsed("stroke-linecap:pointed")->GetLineCap().kind, 0);
    // An unknown cap undoes the earlier one, unlike an unknown paint: fill:red after a valid fill
    // keeps the colour.
    EXPECT_EQ(parsed("stroke-linecap:round;stroke-linecap:odd")->GetLineCap().kind, 0);
    EXPECT_EQ(parsed("stroke-linejoin:bevel")->GetLineJoin().code, 2);
    EXPECT_EQ(parsed("stroke-linejoin:miter")->GetLineJoin().kind, 1);
    EXPECT_EQ(parsed("stroke-linejoin:inherit")->GetLineJoin().kind, 0);
    auto m = parsed("miter-limit:7.5");
    EXPECT_EQ(m->GetMiterLimit().kind, 1);
    EXPECT_FLOAT_EQ(m->GetMiterLimit().value, 7.5f);
    EXPECT_FLOAT_EQ(parsed("miter-limit:abc")->GetMiterLimit().value, 0.0f);
}

TEST(BvgStyle, DashArrays)
{
    // A comma and a blank each end an item, so "5, 3" has an empty item between them that counts
    // 0, and a trailing comma adds one more. After a quoted item the rest up to the comma is
    // dropped.
    struct Case {
        const char* text;
        int kind;
        std::vector<float> lengths;
    } cases[] = {
        {"stroke-dasharray:none", 0, {}},
        {"stroke-dasharray:inherit", 1, {}},
        {"stroke-dasharray:4,2", 2, {4, 2}},
        {"stroke-dasharray:5 3", 2, {5, 3}},
        {"stroke-dasharray:5, 3", 2, {5, 0, 3}},
        {"stroke-dasharray:5,3,", 2, {5, 3, 0}},
        {"stroke-dasharray:\"7\"\"x\",2", 2, {7, 2}},
        {"stroke-dasharray:\"7\" junk ,2", 2, {7, 2}},
        {"stroke-dasharray:\"7", 2, {7}},
        {"stroke-dasharray:a,1.5", 2, {0, 1.5f}},
    };
    for (const Case& c : cases) {
        auto s = parsed(c.text);
        EXPECT_EQ(s->GetDashArray().kind, c.kind) << c.text;
        // This compares the number of items and their exact values, for kinds 0 and 1 too, where
        // the list must be empty.
        EXPECT_EQ(s->GetDashArray().lengths, c.lengths) << c.text;
    }
}

TEST(BvgStyle, InitialValuesAndInheritance)
{
    // Nothing is parsed here: these are the kinds that the tests above rely on for a property left
    // alone. For fill, dash array and stroke width they equal what inherit gives.
    ZRBvgStyleDisplayData file(false);
    EXPECT_EQ(file.GetFill().kind, 1);
    EXPECT_EQ(file.GetStroke().kind, 1);
    EXPECT_EQ(file.GetDashArray().kind, 1);
    EXPECT_EQ(file.GetStrokeWidth().kind, 0);
    EXPECT_EQ(file.GetLineCap().kind, 0);
    EXPECT_EQ(file.GetFontSize().kind, 0);

    // With true, each property checked here has a concrete value or none, and no paint is left at
    // kind 1.
    ZRBvgStyleDisplayData initial(true);
    EXPECT_EQ(initial.GetFill().kind, 2);
    EXPECT_EQ(initial.GetFill().color, 0u);
    EXPECT_EQ(initial.GetStroke().kind, 0);
    EXPECT_EQ(initial.GetStrokeWidth().unit, 2);
    EXPECT_FLOAT_EQ(initial.GetStrokeWidth().value, 1.0f);
    EXPECT_EQ(initial.GetDashArray().kind, 0);
    EXPECT_EQ(initial.GetLineCap().kind, 1);
    EXPECT_EQ(initial.GetLineJoin().code, 0);
    EXPECT_FLOAT_EQ(initial.GetMiterLimit().value, 4.0f);
    EXPECT_EQ(initial.GetFontSize().unit, 2);
    EXPECT_EQ(initial.GetFontSize().keyword, 3);
}

TEST(BvgStyle, OverlongDeclarationsAreIgnored)
{
    // A value past the parser's 511 bytes would otherwise read as blue.
    std::string text = "fill:#ff0000;stroke:#ff0000" + std::string(600, '0') + ";fill" + std::string(600, ' ') + ":#00ff00";
    auto s = parsed(text.c_str());
    // Kind 1 is the untouched state, so the overlong value was dropped whole and not cut to its
    // first digits.
    EXPECT_EQ(s->GetStroke().kind, 1);
    // The first fill alone would give 0x0000ff, so this colour can only come from the last
    // declaration, despite the 600 blanks before its colon.
    EXPECT_EQ(s->GetFill().color, 0x00ff00u) << "blanks around a name do not count";
}
