/*
 * Draws black and white pictures into packed rows of bits, from single pixels up to whole random
 * test sheets. Frames, lines, rings, discs and letters are broken into rectangles for fillRect,
 * while hatching and noise go pixel by pixel through set; both clip to the picture, so shapes may
 * run over its edges. drawSheet sits on top: it seeds one Random, and each part takes its place,
 * size and kind from that running sequence, so adding or removing a draw changes what is drawn
 * after it.
 */
#include "MonoImage.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mmr {

MonoImage::MonoImage(int width, int height)
{
    // A size of zero or less leaves the null picture; drawing into it changes nothing, because
    // clipping leaves an empty area.
    if (width <= 0 || height <= 0)
        return;
    m_width = width;
    m_height = height;
    // Rounded up to whole bytes: a row of 10 pixels takes 2 bytes, the last 6 bits being padding.
    m_stride = (width + 7) / 8;
    m_bits = QByteArray(qsizetype(m_stride) * height, '\0');
}

bool MonoImage::pixel(int x, int y) const
{
    // Must come before row(), which does not check its argument; outside the picture reads as
    // white.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return false;
    // For x = 10 this takes byte 1 and shifts it right by 5, so the tested bit is 0x20.
    return (row(y)[x >> 3] >> (7 - (x & 7))) & 1;
}

void MonoImage::set(int x, int y, bool black)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    // The non-const data() detaches the shared buffer first, so an earlier copy of the picture
    // keeps its own pixels.
    char& b = m_bits.data()[qsizetype(y) * m_stride + (x >> 3)];
    const char mask = char(0x80 >> (x & 7));
    b = black ? char(b | mask) : char(b & ~mask);
}

void MonoImage::fillRect(int x0, int y0, int x1, int y1, bool black)
{
    // Corners may come in either order; the loops below need them ascending.
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, m_width - 1);
    y1 = std::min(y1, m_height - 1);
    // Empty after clipping when the rectangle lies wholly outside, and for a null picture.
    if (x0 > x1 || y0 > y1)
        return;
    unsigned char* base = reinterpret_cast<unsigned char*>(m_bits.data());
    for (int y = y0; y <= y1; ++y) {
        unsigned char* r = base + qsizetype(y) * m_stride;
        for (int x = x0; x <= x1;) {
            // Whole bytes are written at once, the ragged ends bit by bit: for x = 5 ... 20,
            // pixels 5 to 7 go singly, 8 to 15 as one byte, 16 to 20 singly. As x1 is below the
            // width, padding bits are not touched.
            if ((x & 7) == 0 && x + 7 <= x1) {
                r[x >> 3] = black ? 0xFF : 0x00;
                x += 8;
            } else {
                const unsigned char mask = (unsigned char)(0x80 >> (x & 7));
                r[x >> 3] = black ? (unsigned char)(r[x >> 3] | mask) : (unsigned char)(r[x >> 3] & ~mask);
                ++x;
            }
        }
    }
}

// The border grows inward from the given corners: with x1 = 9 and t = 3 the right side covers
// columns 7 to 9. t must be at least 1, since fillRect swaps reversed corners and would still
// paint for 0.
void MonoImage::frame(int x0, int y0, int x1, int y1, int t)
{
    fillRect(x0, y0, x1, y0 + t - 1);
    fillRect(x0, y1 - t + 1, x1, y1);
    fillRect(x0, y0, x0 + t - 1, y1);
    fillRect(x1 - t + 1, y0, x1, y1);
}

// Bresenham's algorithm for all directions, stamping a square pen at each step. Points outside the
// picture are walked too and clipped by fillRect.
void MonoImage::line(int x0, int y0, int x1, int y1, int thickness)
{
    const int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    const int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    // Integer division drops the fraction toward zero, so the pen is exactly `thickness` wide: 3
    // gives -1 ... 1, 2 gives 0 ... 1, 4 gives -1 ... 2.
    const int lo = -(thickness - 1) / 2, hi = thickness / 2;
    int err = dx + dy;
    for (;;) {
        fillRect(x0 + lo, y0 + lo, x0 + hi, y0 + hi);
        if (x0 == x1 && y0 == y1)
            break;
        // Both tests use this one value, so a step can move in x and y together. From (0, 0) to
        // (3, 1), err starts at 2 and the pen visits (0, 0), (1, 0), (2, 1) and (3, 1).
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Fills the ring row by row between two radii, half the thickness to either side of `radius`.
// Radius 10 with thickness 2 gives radii 9 and 11, so the middle row gets columns 9 to 11 on each
// side of the centre.
void MonoImage::circle(int cx, int cy, int radius, int thickness)
{
    const double outer = radius + thickness / 2.0;
    const double inner = std::max(0.0, radius - thickness / 2.0);
    const int r = int(std::ceil(outer));
    for (int dy = -r; dy <= r; ++dy) {
        const double yy = double(dy) * dy;
        // r is rounded up, so the outermost rows can miss the ring, and the square root below
        // would get a negative number: with outer 10.5, row 11 is skipped.
        if (yy > outer * outer)
            continue;
        const int xo = int(std::floor(std::sqrt(outer * outer - yy)));
        // Rows above and below the hole are one run; rows through the hole are two.
        if (yy >= inner * inner) {
            fillRect(cx - xo, cy + dy, cx + xo, cy + dy);
        } else {
            // The two square roots differ by at least the thickness, so for a thickness of 1 or
            // more xi does not pass xo after rounding.
            const int xi = int(std::ceil(std::sqrt(inner * inner - yy)));
            fillRect(cx - xo, cy + dy, cx - xi, cy + dy);
            fillRect(cx + xi, cy + dy, cx + xo, cy + dy);
        }
    }
}

// Radius 0 gives a single pixel, a negative radius nothing. With radius 4, row 3 reaches
// floor(sqrt(7)) = 2 pixels to each side.
void MonoImage::disc(int cx, int cy, int radius, bool black)
{
    for (int dy = -radius; dy <= radius; ++dy) {
        const int xo = int(std::floor(std::sqrt(double(radius) * radius - double(dy) * dy)));
        fillRect(cx - xo, cy + dy, cx + xo, cy + dy, black);
    }
}

namespace {

// 5 x 7 glyphs, one byte per row, bit 4 the leftmost column.
struct Glyph {
    char c;
    unsigned char rows[7];
};

// Searched by character, so the order of entries does not matter, but letters must be entered in
// upper case to be found.
constexpr Glyph kFont[] = {
    {'0', {0x0E, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0E}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'3', {0x1F, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0E}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
    {'5', {0x1F, 0x10, 0x1E, 0x01, 0x01, 0x11, 0x0E}},
    {'6', {0x06, 0x08, 0x10, 0x1E, 0x11, 0x11, 0x0E}},
    {'7', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08}},
    {'8', {0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E}},
    {'9', {0x0E, 0x11, 0x11, 0x0F, 0x01, 0x02, 0x0C}},
    {'A', {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'B', {0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E}},
    {'C', {0x0E, 0x11, 0x10, 0x10, 0x10, 0x11, 0x0E}},
    {'D', {0x1C, 0x12, 0x11, 0x11, 0x11, 0x12, 0x1C}},
    {'E', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F}},
    {'F', {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x10}},
    {'G', {0x0E, 0x11, 0x10, 0x17, 0x11, 0x11, 0x0F}},
    {'H', {0x11, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}},
    {'I', {0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'J', {0x07, 0x02, 0x02, 0x02, 0x02, 0x12, 0x0C}},
    {'K', {0x11, 0x12, 0x14, 0x18, 0x14, 0x12, 0x11}},
    {'L', {0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x1F}},
    {'M', {0x11, 0x1B, 0x15, 0x15, 0x11, 0x11, 0x11}},
    {'N', {0x11, 0x11, 0x19, 0x15, 0x13, 0x11, 0x11}},
    {'O', {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'P', {0x1E, 0x11, 0x11, 0x1E, 0x10, 0x10, 0x10}},
    {'Q', {0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D}},
    {'R', {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}},
    {'S', {0x0F, 0x10, 0x10, 0x0E, 0x01, 0x01, 0x1E}},
    {'T', {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}},
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}},
    {'V', {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04}},
    {'W', {0x11, 0x11, 0x11, 0x15, 0x15, 0x15, 0x0A}},
    {'X', {0x11, 0x11, 0x0A, 0x04, 0x0A, 0x11, 0x11}},
    {'Y', {0x11, 0x11, 0x11, 0x0A, 0x04, 0x04, 0x04}},
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'-', {0x00, 0x00, 0x00, 0x1F, 0x00, 0x00, 0x00}},
    {'.', {0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x0C}},
    {'/', {0x01, 0x01, 0x02, 0x04, 0x08, 0x10, 0x10}},
};

// Lower case finds the upper-case glyph. A character outside Latin-1 becomes 0, which has no
// entry, so it yields nullptr like a blank.
const Glyph* glyphOf(QChar c)
{
    const char u = char(c.toUpper().toLatin1());
    for (const Glyph& g : kFont)
        if (g.c == u)
            return &g;
    return nullptr;
}

} // namespace

// The returned width includes the empty column after the last character and so agrees with
// textWidth: two characters at scale 2 return 24, though their ink ends by column 21.
int MonoImage::text(int x, int y, const QString& s, int scale)
{
    int cx = x;
    for (const QChar c : s) {
        if (const Glyph* g = glyphOf(c)) {
            for (int r = 0; r < 7; ++r)
                for (int col = 0; col < 5; ++col)
                    if ((g->rows[r] >> (4 - col)) & 1)
                        fillRect(cx + col * scale, y + r * scale, cx + col * scale + scale - 1,
                                 y + r * scale + scale - 1);
        }
        // Advances for characters without a glyph too, which is how blanks become gaps.
        cx += 6 * scale;
    }
    return cx - x;
}

// Blackens pixels whose x + y falls in the first `thickness` values of each period: spacing 10 and
// thickness 2 take sums 0, 1, 10, 11 and so on. The phase hangs on the picture's origin, so
// neighbouring rectangles join up. spacing must not be 0.
void MonoImage::hatch(int x0, int y0, int x1, int y1, int spacing, int thickness)
{
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    for (int y = std::max(y0, 0); y <= std::min(y1, m_height - 1); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, m_width - 1); ++x)
            if (((x + y) % spacing) < thickness)
                set(x, y);
}

// Runs its own generator, so the number of pixels covered does not disturb the caller's sequence.
// Density 0 sets nothing and 1 sets every pixel, as unit() stays below 1. Corners must be
// ascending here.
void MonoImage::noise(int x0, int y0, int x1, int y1, double density, uint64_t seed)
{
    Random rnd(seed);
    for (int y = std::max(y0, 0); y <= std::min(y1, m_height - 1); ++y)
        for (int x = std::max(x0, 0); x <= std::min(x1, m_width - 1); ++x)
            if (rnd.unit() < density)
                set(x, y);
}

// Compares pixels, not bytes, so padding bits written through bits() do not make two pictures
// differ.
bool MonoImage::operator==(const MonoImage& o) const
{
    if (m_width != o.m_width || m_height != o.m_height)
        return false;
    for (int y = 0; y < m_height; ++y)
        for (int x = 0; x < m_width; ++x)
            if (pixel(x, y) != o.pixel(x, y))
                return false;
    return true;
}

uint64_t Random::next()
{
    // The state is a plain counter with an odd step, wrapping modulo 2^64, so it runs through all
    // 64-bit values before repeating; the lines below only mix a copy of it.
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::range(int lo, int hi)
{
    // An empty or single-value range takes no number from the sequence.
    if (hi <= lo)
        return lo;
    return lo + int(next() % uint64_t(hi - lo + 1));
}

double Random::unit()
{
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the
    // largest result is still below 1.
    return double(next() >> 11) * (1.0 / 9007199254740992.0);
}

namespace {

void drawPart(MonoImage& img, Random& rnd, int w, int h)
{
    // On a sheet whose shorter side is 1652, scale is 4 and size falls between 41 and 206; the
    // lower bounds keep tiny sheets drawable.
    const int scale = std::max(1, std::min(w, h) / 400);
    const int cx = rnd.range(w / 12, w - w / 12);
    const int cy = rnd.range(h / 12, h - h / 12);
    const int size = rnd.range(std::max(4, std::min(w, h) / 40), std::max(6, std::min(w, h) / 8));
    const int t = rnd.range(1, 2 + scale);
    switch (rnd.range(0, 4)) {
    case 0: // bolt: head, shank, thread lines
        img.frame(cx - size / 3, cy - size / 2, cx + size / 3, cy - size / 3, t);
        img.frame(cx - size / 6, cy - size / 3, cx + size / 6, cy + size, t);
        // The step of at least 2 keeps the loop moving when size / 10 is 0.
        for (int y = cy; y < cy + size; y += std::max(2, size / 10))
            img.line(cx - size / 6, y, cx + size / 6, y + std::max(1, size / 20), std::max(1, t / 2));
        break;
    case 1: // washer or bearing: concentric circles
        img.circle(cx, cy, size / 2, t);
        img.circle(cx, cy, size / 4, t);
        if (rnd.range(0, 1))
            img.circle(cx, cy, size * 3 / 8, std::max(1, t / 2));
        break;
    case 2: // bracket: polygon outline with holes
    {
        const int x0 = cx - size, y0 = cy - size / 2, x1 = cx + size, y1 = cy + size / 2;
        img.line(x0, y0, x1, y0 + size / 4, t);
        img.line(x1, y0 + size / 4, x1, y1, t);
        img.line(x1, y1, x0, y1, t);
        img.line(x0, y1, x0, y0, t);
        img.circle(cx - size / 2, cy, size / 8, t);
        img.circle(cx + size / 2, cy + size / 8, size / 8, t);
        break;
    }
    case 3: // gear-like wheel with spokes
    {
        img.circle(cx, cy, size / 2, t);
        img.circle(cx, cy, size / 8, t);
        const int spokes = rnd.range(4, 8);
        for (int i = 0; i < spokes; ++i) {
            const double a = 6.283185307 * i / spokes;
            img.line(cx + int(std::cos(a) * size / 8), cy + int(std::sin(a) * size / 8),
                     cx + int(std::cos(a) * size / 2), cy + int(std::sin(a) * size / 2), t);
        }
        break;
    }
    default: // plate with a hatched section
        img.frame(cx - size, cy - size / 3, cx + size, cy + size / 3, t);
        // Hatches only the left half, inset by the outline's thickness.
        img.hatch(cx - size + t, cy - size / 3 + t, cx - t, cy + size / 3 - t, std::max(3, size / 8), 1);
        break;
    }
    // Leader line and callout number.
    const int lx = std::clamp(cx + rnd.range(-size * 2, size * 2), 0, w - 1);
    // Clamped so the leader ends on the sheet; the label beside it may still be cut off at the
    // edge.
    const int ly = std::clamp(cy + rnd.range(-size * 2, size * 2), 0, h - 1);
    img.line(cx, cy, lx, ly, 1);
    const QString label = QString::number(rnd.range(10, 99999));
    img.text(lx + 2, ly - 4 * scale, label, scale);
}

} // namespace

// Adds to what the picture already holds; nothing is cleared first.
void drawSheet(MonoImage& img, SheetKind kind, uint64_t seed)
{
    // Also keeps w - 1 and h - 1 from going negative, which std::clamp in drawPart relies on.
    if (img.isNull())
        return;
    Random rnd(seed);
    const int w = img.width(), h = img.height();
    const int scale = std::max(1, std::min(w, h) / 400);
    if (kind == SheetKind::Text) {
        const int lineHeight = 9 * scale;
        // Glyphs are 7 units high with 2 units between lines; a line that would not fit whole is
        // left out.
        for (int y = 2 * scale; y + 7 * scale < h; y += lineHeight) {
            int x = 2 * scale;
            while (x < w) {
                QString word;
                const int len = rnd.range(1, 9);
                // The first draw is 0 one time in four, so about a quarter of the characters are
                // digits.
                for (int i = 0; i < len; ++i)
                    word += QChar(rnd.range(0, 3) ? 'A' + rnd.range(0, 25) : '0' + rnd.range(0, 9));
                // One blank cell follows each word. Words have at least one character, so x always
                // grows and the loop ends.
                x += img.text(x, y, word, scale) + 6 * scale;
            }
        }
        return;
    }
    // Frame and title block as on a catalogue sheet.
    const int t = std::max(1, scale);
    if (w > 8 && h > 8) {
        img.frame(0, 0, w - 1, h - 1, t);
        img.frame(w - w / 4, h - h / 10, w - 1, h - 1, t);
        img.text(w - w / 4 + 4 * scale, h - h / 10 + 4 * scale, QStringLiteral("FIG 12-34"), scale);
    }
    // Grows with the area: 2336 x 1652 gives 23 * 16 / 4 + 4 = 96 parts, a sheet under 100 pixels
    // wide gets 4.
    const int parts = std::max(1, (w / 100) * (h / 100) / 4 + 4);
    for (int i = 0; i < parts; ++i)
        drawPart(img, rnd, w, h);
    if (kind == SheetKind::Dense) {
        // Shaded areas, fine hatching and a halftone field.
        for (int i = 0; i < 8; ++i) {
            const int x0 = rnd.range(0, w - 1), y0 = rnd.range(0, h - 1);
            const int x1 = std::min(w - 1, x0 + rnd.range(w / 10, w / 3));
            const int y1 = std::min(h - 1, y0 + rnd.range(h / 10, h / 3));
            // Rounds 0, 3 and 6 are noise, the other five hatching.
            if (i % 3 == 0)
                img.noise(x0, y0, x1, y1, 0.25, rnd.next());
            else
                img.hatch(x0, y0, x1, y1, rnd.range(3, 7), rnd.range(1, 2));
        }
        // One random line for every six rows, 275 on a sheet 1652 high.
        const int lines = std::max(1, h / 6);
        for (int i = 0; i < lines; ++i)
            img.line(rnd.range(0, w - 1), rnd.range(0, h - 1), rnd.range(0, w - 1), rnd.range(0, h - 1), 1);
    }
}

} // namespace mmr
