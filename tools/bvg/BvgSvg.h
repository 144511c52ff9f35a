// Test-only writer of a loaded BVG illustration as SVG: the same drawing
// (paths as the toolkit lays them out, texts, images, styles) for renderers
// to compare with, such as the benchmark against QtSvg. Selection, highlight
// and overrides are not written.
#pragma once

#include <QByteArray>

class ZRBvgModel;

namespace bvg {

// The SVG document of a model, sized as its viewport, with the effective
// view box. Fonts are sized as the toolkit sizes them at 96 dpi.
QByteArray toSvg(ZRBvgModel& model);

// The SVG document of a BVG file's bytes; empty when they do not load.
QByteArray bvgToSvg(const QByteArray& bvg);

} // namespace bvg
