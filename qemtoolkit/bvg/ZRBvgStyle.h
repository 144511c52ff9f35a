// Style attributes: a style record's declaration text parsed into the eight
// drawing properties of a layer or element.
#pragma once

#include "ZRBvgDisplayData.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// fill, stroke: kind 0 none, 1 inherit, 2 colour (0x00BBGGRR).
struct ZRBvgPaint {
    enum { None = 0, Inherit = 1, Color = 2 };
    std::uint32_t color = 0;
    std::int32_t kind = Inherit;
};

// stroke-width: kind 0 inherit, 1 set; unit 0 px, 1 pt, 2 none.
struct ZRBvgLength {
    enum { Inherit = 0, Set = 1 };
    enum { Px = 0, Pt = 1, NoUnit = 2 };
    std::int32_t kind = Inherit;
    std::int32_t unit = NoUnit;
    float value = 0;
};

// stroke-dasharray: kind 0 none, 1 inherit, 2 list.
struct ZRBvgDashArray {
    enum { None = 0, Inherit = 1, List = 2 };
    std::vector<float> lengths;
    std::int32_t kind = Inherit;
    std::int32_t count() const { return static_cast<std::int32_t>(lengths.size()); }
};

// stroke-linecap (code 0 butt, 1 round, 2 square), stroke-linejoin (0 miter,
// 1 round, 2 bevel), miter-limit (value): kind 0 inherit, 1 set.
struct ZRBvgChoice {
    enum { Inherit = 0, Set = 1 };
    std::int32_t kind = Inherit;
    std::int32_t code = 0;
    float value = 0;
};

// font-size: kind 0 inherit, 1 set; unit 0 px, 1 pt, 2 keyword (index 0
// xx-small ... 6 xx-large), 5 none.
struct ZRBvgFontSize {
    enum { Inherit = 0, Set = 1 };
    enum { Px = 0, Pt = 1, Keyword = 2, NoUnit = 5 };
    std::int32_t kind = Inherit;
    std::int32_t unit = NoUnit;
    float value = 0;
    std::int32_t keyword = 0;
};

class ZRBvgStyleDisplayData : public _bvg_style_value_content,
                              public virtual IZRDisplayData,
                              public virtual ZRObject {
    ZR_DECLARE_CLASS_ID
public:
    // Without initial values every property inherits (style records of a
    // file); with them it is the renderer's starting style: fill black,
    // stroke none, width 1, no dashes, butt, miter, miter limit 4, medium.
    explicit ZRBvgStyleDisplayData(bool withInitialValues = false);
    ~ZRBvgStyleDisplayData() override;
    ZRBvgStyleDisplayData(const ZRBvgStyleDisplayData&) = delete;
    ZRBvgStyleDisplayData& operator=(const ZRBvgStyleDisplayData&) = delete;

    // Reads the style text (a negative length, or one larger than the bytes
    // left, fails the stream) and parses it when the stream is good.
    std::istream& Read(std::istream& in) override;
    void Accept(IZRDisplayVisitor& visitor) const override { visitor.VisitStyle(*this); }

    // Applies the declarations of a text in order; unknown names and values
    // that are not understood change nothing, as the rules say.
    void parse(std::string_view text);

    std::string_view GetText() const
    {
        return p_style ? std::string_view(p_style, static_cast<std::size_t>(length)) : std::string_view();
    }
    const ZRBvgPaint& GetFill() const { return m_fill; }
    const ZRBvgPaint& GetStroke() const { return m_stroke; }
    const ZRBvgLength& GetStrokeWidth() const { return m_strokeWidth; }
    const ZRBvgDashArray& GetDashArray() const { return m_dashArray; }
    const ZRBvgChoice& GetLineCap() const { return m_lineCap; }
    const ZRBvgChoice& GetLineJoin() const { return m_lineJoin; }
    const ZRBvgChoice& GetMiterLimit() const { return m_miterLimit; }
    const ZRBvgFontSize& GetFontSize() const { return m_fontSize; }

private:
    ZRBvgPaint m_fill;
    ZRBvgPaint m_stroke;
    ZRBvgLength m_strokeWidth;
    ZRBvgDashArray m_dashArray;
    ZRBvgChoice m_lineCap;
    ZRBvgChoice m_lineJoin;
    ZRBvgChoice m_miterLimit;
    ZRBvgFontSize m_fontSize;
};
