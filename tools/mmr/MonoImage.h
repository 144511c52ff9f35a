// A packed one-bit picture for writing MMR test and demonstration images:
// 1 = black, bit 7 of a byte the leftmost pixel, rows of (width + 7) / 8
// bytes. Drawing clips to the picture.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <cstdint>

namespace mmr {

class MonoImage {
public:
    MonoImage() = default;
    MonoImage(int width, int height);

    int width() const { return m_width; }
    int height() const { return m_height; }
    int stride() const { return m_stride; }
    bool isNull() const { return m_width <= 0 || m_height <= 0; }
    const QByteArray& bits() const { return m_bits; }
    QByteArray& bits() { return m_bits; }
    const unsigned char* row(int y) const
    {
        return reinterpret_cast<const unsigned char*>(m_bits.constData()) + qsizetype(y) * m_stride;
    }

    bool pixel(int x, int y) const;
    void set(int x, int y, bool black = true);
    void fillRect(int x0, int y0, int x1, int y1, bool black = true); // inclusive corners
    void frame(int x0, int y0, int x1, int y1, int thickness);
    void line(int x0, int y0, int x1, int y1, int thickness);
    void circle(int cx, int cy, int radius, int thickness);
    void disc(int cx, int cy, int radius, bool black = true);
    // Upper-case letters, digits, '-', '.', '/' and blanks in a 5 x 7 cell
    // font, each font pixel scale x scale pixels; returns the text's width.
    int text(int x, int y, const QString& text, int scale);
    static int textWidth(const QString& text, int scale) { return int(text.size()) * 6 * scale; }
    // Diagonal hatching of a rectangle.
    void hatch(int x0, int y0, int x1, int y1, int spacing, int thickness);
    // Random pixels of the given density (0 ... 1) inside a rectangle.
    void noise(int x0, int y0, int x1, int y1, double density, uint64_t seed);

    bool operator==(const MonoImage& o) const;
    bool operator!=(const MonoImage& o) const { return !(*this == o); }

private:
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    QByteArray m_bits;
};

// A small deterministic generator (splitmix64) for repeatable pictures.
class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed) {}
    uint64_t next();
    int range(int lo, int hi); // lo ... hi inclusive
    double unit();             // [0, 1)

private:
    uint64_t m_state;
};

// Test sheets in the style of the catalogue's scanned drawings.
enum class SheetKind {
    Drawing, // exploded-diagram style: outlines, bolts, leader lines, callouts
    Text,    // lines of small text
    Dense    // a drawing under hatching, shading and halftone areas
};
void drawSheet(MonoImage& image, SheetKind kind, uint64_t seed);

} // namespace mmr
