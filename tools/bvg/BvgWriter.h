// Writer of BVG illustration files (and of the PNG pictures they embed), for
// the tests and the demonstration catalogue.
//
// The writer appends records in the order they are called; it does not check
// the record grammar, so that tests can also write malformed files (the raw
// pieces at the end serve the same purpose).
#pragma once

#include <QByteArray>
#include <QList>
#include <QRgb>
#include <QString>

#include <cstdint>

class QImage;

namespace bvg {

enum class LayerKind : std::uint8_t {
    Normal = 1,                 // not selectable
    SelectableText = 2,         // selectable, found by element search
    SelectablePath = 3,         // selectable, found by element search
    NormalChild = 4,            // not selectable
    ChildSelectablePath = 5     // selectable, counts inside its parent layer
};

struct Arc {
    float rx = 0;
    float ry = 0;
    float rotation = 0;     // degrees
    bool largeArc = false;
    bool sweep = false;
    float x = 0;            // end point
    float y = 0;
};

class Writer {
public:
    Writer() = default;

    // The 42-byte header. A view box of 0 x 0 stands for the viewport.
    Writer& header(float viewportWidth, float viewportHeight, float minX = 0, float minY = 0,
                   float width = 0, float height = 0, float version = 1.0f,
                   const QByteArray& toolName = "KALDOR", const QByteArray& generationDay = "2412");

    // Opens a layer with its id and the ids of its child layers (each cut to
    // 40 bytes). rawListSize >= 0 writes that list size instead of the real one.
    Writer& layer(LayerKind kind, const QByteArray& id, const QList<QByteArray>& childIds = {});
    Writer& layerWithListSize(LayerKind kind, const QByteArray& id, std::uint32_t listSize,
                              const QByteArray& listBytes);
    Writer& endLayer();

    Writer& path();
    Writer& text();
    Writer& endData();

    // A style record with declarations such as "fill:#ff0000;stroke:none".
    Writer& style(const QByteArray& declarations);

    // One path command (every letter but A and a) with its values.
    Writer& pathData(char command, const QList<float>& values = {});
    // An A or a command with its arcs.
    Writer& arcs(char command, const QList<Arc>& arcs);

    // A text run in Shift-JIS starting at (x, y), or continuing where the
    // previous run ended.
    Writer& textAt(const QString& text, float x, float y);
    Writer& textHere(const QString& text);
    Writer& textBytes(const QByteArray& bytes, bool hasCoord, float x, float y);

    // A complete image element with its PNG data.
    Writer& image(float x, float y, float width, float height, const QByteArray& png);

    // The end of the illustration's data.
    Writer& end();

    // Raw pieces.
    Writer& u8(std::uint8_t value);
    Writer& u32(std::uint32_t value);
    Writer& i32(std::int32_t value);
    Writer& f32(float value);
    Writer& bytes(const QByteArray& data);

    const QByteArray& data() const { return m_data; }
    bool save(const QString& fileName) const;

private:
    QByteArray m_data;
};

// The Shift-JIS form of a text (the texts of catalogue BVG files).
QByteArray sjis(const QString& text);

// A PNG picture for tests: samples row by row, one value per sample (grey;
// grey, alpha; palette index; red, green, blue; red, green, blue, alpha),
// each within the bit depth.
struct PngPicture {
    int width = 1;
    int height = 1;
    int colorType = 2;      // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;
    QList<QRgb> palette;
    QList<std::uint16_t> samples;
};

// Encodes the picture with libpng's write side; empty on failure.
QByteArray encodePng(const PngPicture& picture);
// An 8-bit RGB PNG of a QImage.
QByteArray encodePng(const QImage& image);
// The same PNG with a wrong CRC on every chunk.
QByteArray breakCrcs(const QByteArray& png);

} // namespace bvg
