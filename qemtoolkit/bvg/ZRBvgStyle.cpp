/*
 * Style text becomes eight property values, each of which can also say that it inherits. Read()
 * takes a length and that many bytes from the stream, keeps them as p_style and hands them to
 * parse(). parse() cuts the text at semicolons, lower-cases name and value into local buffers and
 * passes the value to the apply function for that property. Declarations work on the members in
 * order, so a later one overrides an earlier one, and properties that are not named keep what they
 * had.
 */
#include "ZRBvgStyle.h"

#include "ZRBvgStream.h"

#include <charconv>
#include <cstring>

ZR_DEFINE_CLASS_ID(ZRBvgStyleDisplayData)

namespace {

// Declaration names and values longer than this are ignored.
constexpr std::size_t kMaxField = 511;

// A fixed set of characters, so that parsing does not depend on the locale.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view trimSpaces(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && isSpace(s[b]))
        ++b;
    while (e > b && isSpace(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// s in lower case, written into out (room for kMaxField characters).
std::string_view lower(std::string_view s, char* out)
{
    // The length is not checked here; parse() drops longer fields before it calls this.
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        out[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return std::string_view(out, s.size());
}

// The usual text-to-integer rules: leading white space, an optional sign,
// digits up to the first non-digit; saturated at the ends of the i32 range.
long long readInteger(std::string_view s, std::size_t pos)
{
    while (pos < s.size() && isSpace(s[pos]))
        ++pos;
    bool negative = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
        negative = s[pos++] == '-';
    long long value = 0;
    while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') {
        // Further digits are passed over once the value has reached 2^31, so it stays below
        // 21474836480 and cannot overflow, however long the run of digits is.
        if (value < 0x80000000LL)
            value = value * 10 + (s[pos] - '0');
        ++pos;
    }
    if (value > 0x80000000LL)
        value = 0x80000000LL;
    return negative ? -value : value;
}

// The usual text-to-number rules, independent of the locale. end receives
// the position after the number (the start when there is none; the value is
// then 0).
double readNumber(std::string_view s, std::size_t& end)
{
    std::size_t pos = 0;
    while (pos < s.size() && isSpace(s[pos]))
        ++pos;
    bool negative = false;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-'))
        negative = s[pos++] == '-';
    double value = 0;
    const char* first = s.data() + pos;
    const char* last = s.data() + s.size();
    // from_chars would accept a minus of its own, so a second sign is refused here: "+-5" holds no
    // number.
    if (pos < s.size() && s[pos] != '+' && s[pos] != '-') {
        auto result = std::from_chars(first, last, value, std::chars_format::general);
        // For a number out of range from_chars leaves value at 0 but moves ptr past the digits, so
        // the unit after it is still found.
        if (result.ec == std::errc() || result.ec == std::errc::result_out_of_range) {
            end = static_cast<std::size_t>(result.ptr - s.data());
            return negative ? -value : value;
        }
    }
    end = 0;
    return 0;
}

int hexPair(std::string_view s, std::size_t pos)
{
    int value = 0;
    // Stops at the first character that is no hex digit, so "8x" gives 8.
    for (std::size_t i = pos; i < pos + 2 && i < s.size(); ++i) {
        char c = s[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            break;
        value = value * 16 + digit;
    }
    return value;
}

// Each channel keeps just its low byte, so values wrap instead of being clamped: 300 becomes 44.
// Red is lowest: 255, 128, 0 gives 0x0080FF.
std::uint32_t colorRef(long long r, long long g, long long b)
{
    return std::uint32_t(std::uint8_t(r)) | std::uint32_t(std::uint8_t(g)) << 8 |
           std::uint32_t(std::uint8_t(b)) << 16;
}

void applyPaint(ZRBvgPaint& paint, std::string_view value)
{
    // The test for an empty value must come first, because the '#' branch looks at value[0].
    // Inherit and None change the kind and leave the old colour in place.
    if (value.empty() || value == "inherit" || value == "currentcolor") {
        paint.kind = ZRBvgPaint::Inherit;
    } else if (value == "none") {
        paint.kind = ZRBvgPaint::None;
    } else if (value.substr(0, 3) == "rgb") {
        // A missing parenthesis or comma returns before anything is written, so the earlier paint
        // stays. The closing parenthesis is not looked for, as readInteger() stops at the first
        // non-digit.
        std::size_t open = value.find('(');
        if (open == std::string_view::npos)
            return;
        std::size_t comma1 = value.find(',', open + 1);
        if (comma1 == std::string_view::npos)
            return;
        std::size_t comma2 = value.find(',', comma1 + 1);
        if (comma2 == std::string_view::npos)
            return;
        paint.color = colorRef(readInteger(value, open + 1), readInteger(value, comma1 + 1),
                               readInteger(value, comma2 + 1));
        paint.kind = ZRBvgPaint::Color;
    } else if (value[0] == '#') {
        // A channel is read only if both its digits are present, and is 0 otherwise: "#ff80" gives
        // red 255, green 128, blue 0.
        int part[3] = {0, 0, 0};
        for (std::size_t n = 0; n < 3; ++n)
            if (value.size() >= 2 * n + 3)
                part[n] = hexPair(value, 1 + 2 * n);
        paint.color = colorRef(part[0], part[1], part[2]);
        paint.kind = ZRBvgPaint::Color;
    }
    // Colour names and anything else leave the paint as it was.
}

// Number and unit: unit is the next run of non-white-space characters after
// the number.
float numberAndUnit(std::string_view value, std::string_view& unit)
{
    std::size_t end = 0;
    double number = readNumber(value, end);
    // "12pt" and "12 pt" both give 12 and "pt". Without a number the unit starts at the beginning
    // of the text, so "thin" gives 0 and "thin".
    std::size_t pos = end;
    while (pos < value.size() && isSpace(value[pos]))
        ++pos;
    std::size_t stop = pos;
    while (stop < value.size() && !isSpace(value[stop]))
        ++stop;
    unit = value.substr(pos, stop - pos);
    return static_cast<float>(number);
}

void applyLength(ZRBvgLength& length, std::string_view value)
{
    if (value.empty() || value == "inherit") {
        length.kind = ZRBvgLength::Inherit;
        return;
    }
    std::string_view unit;
    float number = numberAndUnit(value, unit);
    if (unit == "%") {
        length.kind = ZRBvgLength::Inherit;   // percentages are not supported
        return;
    }
    // A unit other than pt and px counts as none, and the number is kept: "5em" is stored as 5
    // with NoUnit.
    length.unit = unit == "pt" ? ZRBvgLength::Pt : unit == "px" ? ZRBvgLength::Px : ZRBvgLength::NoUnit;
    length.kind = ZRBvgLength::Set;
    length.value = number;
}

float entryNumber(std::string_view entry)
{
    std::size_t end = 0;
    return static_cast<float>(readNumber(entry, end));
}

void applyDashArray(ZRBvgDashArray& dash, std::string_view value)
{
    if (value.empty() || value == "inherit") {
        dash.kind = ZRBvgDashArray::Inherit;
        dash.lengths.clear();
        return;
    }
    if (value == "none") {
        dash.kind = ZRBvgDashArray::None;
        dash.lengths.clear();
        return;
    }
    // Each pass of the loop adds one entry and then either moves pos forward or ends, so the loop
    // finishes and a List holds at least one length. A single space or comma ends an entry: "5,3"
    // gives 5 and 3, but "5, 3" gives 5, 0, 3, and "5," gives 5, 0.
    std::vector<float> entries;
    std::size_t pos = 0;
    const std::size_t n = value.size();
    for (;;) {
        if (pos >= n) {                       // end of the text: an empty entry, the last
            entries.push_back(0);
            break;
        }
        char c = value[pos];
        if (c == ' ' || c == ',') {           // an empty entry
            entries.push_back(0);
            ++pos;
            continue;
        }
        if (c == '"') {                       // a quoted entry, "" stands for one quote
            std::string text;
            std::size_t i = pos + 1;
            bool closed = false;
            while (i < n) {
                if (value[i] == '"') {
                    if (i + 1 < n && value[i + 1] == '"') {
                        text += '"';
                        i += 2;
                        continue;
                    }
                    closed = true;
                    break;
                }
                text += value[i++];
            }
            entries.push_back(entryNumber(text));
            // An unclosed quote makes this the last entry. This happens in ordinary text too,
            // since parse() strips a quote at the very end of the style: "5","3" arrives without
            // its last quote and still gives 5 and 3.
            if (!closed)
                break;
            // Whatever stands between the closing quote and the next comma is skipped.
            std::size_t comma = value.find(',', i + 1);
            if (comma == std::string_view::npos)
                break;
            pos = comma + 1;
            continue;
        }
        // A line break ends the entry and, unlike a space or comma, the whole list.
        std::size_t stop = pos;
        while (stop < n && value[stop] != ' ' && value[stop] != ',' && value[stop] != '\r' &&
               value[stop] != '\n')
            ++stop;
        entries.push_back(entryNumber(value.substr(pos, stop - pos)));
        if (stop < n && (value[stop] == ' ' || value[stop] == ',')) {
            pos = stop + 1;
            continue;
        }
        break;
    }
    dash.lengths = std::move(entries);
    dash.kind = ZRBvgDashArray::List;
}

// The index in words is the stored code, so the order of the tables in parse() must match the
// codes in the header: "square" is 2. Any other word, the empty value and "inherit" included, sets
// Inherit and so replaces an earlier choice.
void applyChoice(ZRBvgChoice& choice, std::string_view value, const char* const words[3])
{
    for (int i = 0; i < 3; ++i) {
        if (value == words[i]) {
            choice.kind = ZRBvgChoice::Set;
            choice.code = i;
            return;
        }
    }
    choice.kind = ZRBvgChoice::Inherit;
}

void applyMiterLimit(ZRBvgChoice& choice, std::string_view value)
{
    if (value.empty() || value == "inherit") {
        choice.kind = ZRBvgChoice::Inherit;
        return;
    }
    // Text after the number is ignored, and a value without a number sets the limit to 0.
    std::size_t end = 0;
    choice.kind = ZRBvgChoice::Set;
    choice.value = static_cast<float>(readNumber(value, end));
}

void applyFontSize(ZRBvgFontSize& size, std::string_view value)
{
    // The position in this table is the stored keyword index, from 0 for xx-small to 6 for
    // xx-large.
    static const char* const keywords[] = {"xx-small", "x-small", "small",   "medium",
                                           "large",    "x-large", "xx-large"};
    if (value.empty() || value == "inherit" || value == "larger" || value == "smaller") {
        size.kind = ZRBvgFontSize::Inherit;
        return;
    }
    for (int i = 0; i < 7; ++i) {
        if (value == keywords[i]) {
            size.kind = ZRBvgFontSize::Set;
            size.unit = ZRBvgFontSize::Keyword;
            size.keyword = i;
            return;
        }
    }
    std::string_view unit;
    float number = numberAndUnit(value, unit);
    if (unit == "%") {
        size.kind = ZRBvgFontSize::Inherit;
        return;
    }
    // NoUnit is 5 here but 2 in ZRBvgLength, so the unit codes of the two types must not be mixed.
    size.unit = unit == "pt" ? ZRBvgFontSize::Pt : unit == "px" ? ZRBvgFontSize::Px : ZRBvgFontSize::NoUnit;
    size.kind = ZRBvgFontSize::Set;
    size.value = number;
}

} // namespace

ZRBvgStyleDisplayData::ZRBvgStyleDisplayData(bool withInitialValues)
{
    if (!withInitialValues)
        return;   // every property inherits
    // The colour comes first in ZRBvgPaint, then the kind: this is black, 0, as a Color.
    m_fill = {0, ZRBvgPaint::Color};
    m_stroke = {0, ZRBvgPaint::None};
    m_strokeWidth = {ZRBvgLength::Set, ZRBvgLength::NoUnit, 1.0f};
    m_dashArray.kind = ZRBvgDashArray::None;
    m_lineCap = {ZRBvgChoice::Set, 0, 0};
    m_lineJoin = {ZRBvgChoice::Set, 0, 0};
    m_miterLimit = {ZRBvgChoice::Set, 0, 4.0f};
    // Keyword index 3 is "medium"; the 0 before it is the value, which a keyword does not use.
    m_fontSize = {ZRBvgFontSize::Set, ZRBvgFontSize::Keyword, 0, 3};
}

// The base struct holds p_style as a plain pointer and frees nothing, so the buffer belongs to
// this class; copying is deleted to keep one owner.
ZRBvgStyleDisplayData::~ZRBvgStyleDisplayData() { delete[] p_style; }

std::istream& ZRBvgStyleDisplayData::Read(std::istream& in)
{
    if (!zrbvg::readI32(in, length))
        return in;
    // Checked before the allocation, so that a damaged length cannot ask for up to 2 GB.
    // bytesLeft() gives 0 for a stream without positioning, where only an empty text gets through.
    if (length < 0 || static_cast<std::uint64_t>(length) > zrbvg::bytesLeft(in)) {
        in.setstate(std::ios::failbit);
        return in;
    }
    delete[] p_style;
    // One byte more than length, for the closing zero that the record promises.
    p_style = new char[static_cast<std::size_t>(length) + 1];
    p_style[0] = '\0';
    if (!zrbvg::readBytes(in, p_style, static_cast<std::size_t>(length)))
        return in;
    p_style[length] = '\0';
    parse(std::string_view(p_style, static_cast<std::size_t>(length)));
    return in;
}

void ZRBvgStyleDisplayData::parse(std::string_view input)
{
    // Spaces and double quotes around the whole text go; inside they stay.
    std::size_t b = 0, e = input.size();
    while (b < e && (input[b] == ' ' || input[b] == '"'))
        ++b;
    while (e > b && (input[e - 1] == ' ' || input[e - 1] == '"'))
        --e;
    const std::string_view text = input.substr(b, e - b);

    // name and value are views into these buffers, which the next declaration overwrites, so the
    // apply functions must copy whatever they keep.
    char nameBuffer[kMaxField], valueBuffer[kMaxField];
    std::size_t start = 0;
    // With <= an empty text or a trailing semicolon costs one more pass with an empty declaration.
    // The last pass sets start to size + 1, which ends the loop.
    while (start <= text.size()) {
        std::size_t semi = text.find(';', start);
        if (semi == std::string_view::npos)
            semi = text.size();
        const std::string_view declaration = text.substr(start, semi - start);
        // Moved on before the tests below, as their continue would otherwise repeat the same
        // declaration forever.
        start = semi + 1;
        if (declaration.empty())
            continue;
        std::size_t firstColon = declaration.find(':');
        if (firstColon == std::string_view::npos || firstColon == 0)
            continue;   // no name or no value: the declaration is ignored
        // The name ends at the first colon but the value starts after the last, so "stroke:x:none"
        // sets stroke to none. "fill:" gets through with an empty value, which means Inherit.
        std::size_t lastColon = declaration.rfind(':');
        const std::string_view rawName = trimSpaces(declaration.substr(0, firstColon));
        const std::string_view rawValue = trimSpaces(declaration.substr(lastColon + 1));
        if (rawName.size() > kMaxField || rawValue.size() > kMaxField)
            continue;
        const std::string_view name = lower(rawName, nameBuffer);
        const std::string_view value = lower(rawValue, valueBuffer);

        static const char* const caps[3] = {"butt", "round", "square"};
        static const char* const joins[3] = {"miter", "round", "bevel"};
        // Names are compared in lower case, so "FILL" matches as well; a name outside this chain
        // has no effect.
        if (name == "fill")
            applyPaint(m_fill, value);
        else if (name == "stroke")
            applyPaint(m_stroke, value);
        else if (name == "stroke-width")
            applyLength(m_strokeWidth, value);
        else if (name == "stroke-linecap")
            applyChoice(m_lineCap, value, caps);
        else if (name == "stroke-linejoin")
            applyChoice(m_lineJoin, value, joins);
        else if (name == "miter-limit")
            applyMiterLimit(m_miterLimit, value);
        else if (name == "font-size")
            applyFontSize(m_fontSize, value);
        else if (name == "stroke-dasharray")
            applyDashArray(m_dashArray, value);
    }
}
