// Rendering: a model's display list drawn into a painter whose mapping the
// view service has set (every coordinate in logical units, ten per model
// unit), or laid out in hit-region mode, which gives every path, text and
// image element its region for the view (in model units).
#pragma once

#include "../framework/ZRToolkit.h"
#include "../qemtoolkit.h"

#include <QRect>
#include <QRegion>

class QPainter;
class ZRBvgLayer;
class ZRBvgModel;

// What the renderer takes from the view service that draws.
struct ZRViewLook {
    ZRViewId view = 0;
    float scaleRatio = 1;       // viewport width / effective view box width
    ZRColorRef highlightTextColor = 0;
    ZRColorRef highlightTextBackgroundColor = 0x00FFFF;
    ZRColorRef reverseTextColor = 0xFFFFFF;
    ZRColorRef reverseTextBackgroundColor = 0;
    ZRColorRef highlightPathColor = 0x00FFFF;
    ZRColorRef highlightFillColor = 0x00FFFF;
};

enum class ZRRenderMode { Drawing, HitRegion };

struct ZRRenderTarget {
    QPainter* painter = nullptr;    // drawing mode: mapping set; not used for hit regions
    QRect clientLogical;            // the client area in logical units (white background)
    double dpi = 96;                // vertical resolution of the device
    bool cull = false;              // skip elements whose box cannot be seen
    QRegion visible;                // what of the device can be seen, device pixels
    // Drawing: the view's regions are laid out for regionDpi but made only
    // as they are needed. Culling makes, for every leaf it looks at that has
    // none yet, its region or a box known to contain it; images get their
    // regions before they are drawn.
    bool regionsDue = false;
    double regionDpi = 96;
};

// Draws (or lays out) the model's display list; 0. An unknown entry records
// 9998 and is skipped.
int ZRDrawDisplayList(ZRBvgModel& model, const ZRViewLook& look, ZRRenderMode mode, const ZRRenderTarget& target);

// Lays out the regions of a layer's subtree (a layer of the model, or the
// model) for a view at a resolution, under the styles and attributes of the
// layers above it, as a hit-region pass of the whole list would; leaves that
// hold their region in the view keep it.
void ZRLayOutRegions(ZRBvgModel& model, const ZRViewLook& look, ZRBvgLayer& layer, double dpi);

// 1 when drawing the model paints the white background (its first drawable
// entry is no image).
bool ZRFillsBackground(ZRBvgModel& model);

// Character height (logical units, positive) of the fonts of a font-size
// value for a view (exposed for the tests).
struct ZRBvgFontSize;
int ZRFontHeight(const ZRBvgFontSize& size, float scaleRatio, double dpi, ZRBvgModel& model);
