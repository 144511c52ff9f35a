/*
 * build reads the header, makes the model and then loops: it takes one datum type, and handle
 * reads that record's body and attaches it to the tree. The stack has the model at the bottom and
 * the open layer above it, so its depth decides whether a record may come now. m_current is the
 * path or text element still open for styles and values. After each record build tests the stream
 * and the error flag, and destroys the model if either has failed.
 */
#include "ZRBvgModelBuilder.h"

#include "../framework/ZRToolkit.h"
#include "../qemtoolkit.h"
#include "ZRBvgDisplayData.h"
#include "ZRBvgElement.h"
#include "ZRBvgLayer.h"
#include "ZRBvgReaders.h"
#include "ZRBvgStyle.h"

#include <cmath>

namespace {

const char kSource[] = "bvg/ZRBvgModelBuilder";

bool finitePositive(float v) { return std::isfinite(v) && v > 0.0f; }

// After the 0 x 0 rule, sizes that would divide by zero (or overflow) later
// make the header unusable.
bool usableHeader(const ZRBVGHeader& h)
{
    if (!finitePositive(h.viewport.width) || !finitePositive(h.viewport.height) ||
        !finitePositive(h.viewBox.width) || !finitePositive(h.viewBox.height) ||
        !std::isfinite(h.viewBox.min_x) || !std::isfinite(h.viewBox.min_y))
        return false;
    // Finite positive inputs can still give a zero or infinite size in float arithmetic, so the
    // derived box is tested as well.
    BVGViewBox effective = ZREffectiveViewBox(h.viewport, h.viewBox);
    return finitePositive(effective.width) && finitePositive(effective.height);
}

} // namespace

ZRBvgLayer* ZRBvgModelBuilder::CreateLayer(std::istream& in, int datumType)
{
    // The caller has already read the type, so it is passed in and the stream must stand just
    // behind it.
    ZRBVGLayerHeader header(static_cast<std::uint8_t>(datumType));
    in >> header;
    if (!in) {
        ZRRecordError(ZR_ERR_INTERNAL, kSource, __LINE__);
        return nullptr;
    }
    switch (datumType) {
    case BVG_DT_LAYER_NORMAL: return new ZRBvgNormalLayer(header.CopyContent());
    case BVG_DT_LAYER_SELECTABLE_TEXT: return new ZRBvgLayerWithSelectableText(header.CopyContent());
    case BVG_DT_LAYER_SELECTABLE_PATH: return new ZRBvgLayerWithSelectablePath(header.CopyContent());
    case BVG_DT_LAYER_NORMAL_CHILD: return new ZRBvgNormalChildLayer(header.CopyContent());
    case BVG_DT_LAYER_CHILD_SELECTABLE_PATH:
        return new ZRBvgChildLayerWithSelectablePath(header.CopyContent());
    default: return nullptr;
    }
}

// Does not stop handle by itself: the caller has to leave its case, and build sees the flag once
// handle returns. The line is the caller's, so the record points at the check that failed.
void ZRBvgModelBuilder::fail(const char* message, int line)
{
    ZRRecordError(ZR_ERR_BVG_READ, kSource, line, message);
    m_error = true;
}

IZRModel* ZRBvgModelBuilder::build()
{
    if (!m_in) {
        ZRRecordError(ZR_ERR_STREAM, kSource, __LINE__);
        return nullptr;
    }
    const std::uint64_t serialAtStart = ZRErrorSerial();
    ZRBVGHeader header(m_in);
    if (!m_in || !usableHeader(header)) {
        ZRRecordError(ZR_ERR_BVG_READ, kSource, __LINE__, "BVGHeader read error");
        return nullptr;
    }
    m_model = new ZRBvgModel(header.viewport, header.viewBox);
    // Depth 1 means directly under the model, depth 2 inside a layer; the checks in handle rely on
    // the model being the bottom entry.
    m_stack.assign(1, m_model);
    m_current = nullptr;
    m_done = false;
    m_error = false;

    for (;;) {
        ZRDatumType datum(m_in);
        int type = datum.type();
        // The layer types are tested as a range and must stay consecutive. A type added to handle
        // has to be added here too, or build ends before reaching it.
        bool known = type == BVG_DT_BVG_TERMINATOR || (type >= BVG_DT_LAYER_NORMAL && type <= BVG_DT_LAYER_CHILD_SELECTABLE_PATH) ||
                     type == BVG_DT_LAYER_TERMINATOR || type == BVG_DT_DATA_PATH || type == BVG_DT_DATA_TEXT ||
                     type == BVG_DT_DATA_IMAGE || type == BVG_DT_STYLE_VALUE || type == BVG_DT_PATH_DATA_VALUE ||
                     type == BVG_DT_TEXT_DATA_VALUE || type == BVG_DT_DATA_TERMINATOR;
        if (!known) {
            delete m_model;
            m_model = nullptr;
            m_stack.clear();
            ZRRecordError(ZR_ERR_INTERNAL, kSource, __LINE__, "error : Unknown datum type");
            return nullptr;
        }
        handle(type);
        // Apart from layers, handle attaches records without testing the stream, so a record cut
        // short is already in the tree here and goes with the model.
        if (!m_in || m_error) {
            delete m_model;
            m_model = nullptr;
            m_stack.clear();
            // Every failing build records its own code: the abort code unless
            // this build has recorded an error already.
            if (ZRErrorSerial() == serialAtStart)
                ZRRecordError(ZR_ERR_BVG_READ, kSource, __LINE__,
                              "error : building model ABORT ( stream.fail() )");
            return nullptr;
        }
        if (m_done) {
            ZRBvgModel* model = m_model;
            m_model = nullptr;
            m_stack.clear();
            return model;
        }
    }
}

void ZRBvgModelBuilder::handle(int type)
{
    const std::size_t depth = m_stack.size();
    switch (type) {
    case BVG_DT_BVG_TERMINATOR:
        if (m_stack.empty()) {
            fail("BVGTerminator read error", __LINE__);
            return;
        }
        // With only the model on the stack the pop empties it and the build is done; with a layer
        // still open an entry remains and the build fails.
        m_stack.pop_back();
        if (m_stack.empty())
            m_done = true;
        else
            fail("BVGTerminator read error", __LINE__);
        return;

    case BVG_DT_LAYER_NORMAL:
    case BVG_DT_LAYER_SELECTABLE_TEXT:
    case BVG_DT_LAYER_SELECTABLE_PATH:
    case BVG_DT_LAYER_NORMAL_CHILD:
    case BVG_DT_LAYER_CHILD_SELECTABLE_PATH: {
        ZRBvgLayer* layer = CreateLayer(m_in, type);
        if (!layer) {
            fail("BVGLayer read error", __LINE__);
            return;
        }
        // The parent is looked up by the layer's id, not taken from the stack, so a child layer
        // can come after its parent's terminator.
        ZRBvgLayer* parent = m_model->FindParentLayer(layer->GetId());
        if (parent->AddChild(layer) != 0) {
            delete layer;
            m_error = true;
            return;
        }
        // The depth is not tested here, but a layer opened inside another makes it 3, which
        // neither terminator accepts.
        m_stack.push_back(layer);
        return;
    }

    case BVG_DT_LAYER_TERMINATOR:
        if (depth == 2)
            m_stack.pop_back();
        else
            fail("BVGLayerTerminator read error", __LINE__);
        return;

    case BVG_DT_DATA_PATH:
    case BVG_DT_DATA_TEXT: {
        if (depth <= 1) {
            fail(type == BVG_DT_DATA_PATH ? "BVGPathData read error" : "BVGTextData read error", __LINE__);
            return;
        }
        ZRBvgElement* element;
        if (type == BVG_DT_DATA_PATH)
            element = new ZRBvgPath;
        else
            element = new ZRBvgText;
        // Until AddChild returns 0 the element is still this method's to delete; afterwards it
        // goes with the model.
        if (m_stack.back()->AddChild(element) != 0) {
            delete element;
            m_error = true;
            return;
        }
        element->AddDisplayData(new ZRBvgBeginDisplayData(element));
        m_current = element;
        return;
    }

    case BVG_DT_DATA_IMAGE: {
        // An image is one complete record directly under the model: begin, data and end are added
        // together, and no data terminator follows.
        if (depth != 1) {
            fail("BVGImageData read error", __LINE__);
            return;
        }
        auto* image = new ZRBvgImage;
        if (m_model->AddChild(image) != 0) {
            delete image;
            m_error = true;
            return;
        }
        auto* data = new ZRBvgImageDisplayData;
        m_in >> *data;
        image->AddDisplayData(new ZRBvgBeginDisplayData(image));
        image->AddDisplayData(data);
        image->AddDisplayData(new ZRBvgEndDisplayData(image));
        m_current = nullptr;
        return;
    }

    case BVG_DT_STYLE_VALUE: {
        if (depth <= 1) {
            fail("BVGStyleValue read error", __LINE__);
            return;
        }
        auto* style = new ZRBvgStyleDisplayData(false);
        m_in >> *style;
        // While an element is open, a style joins its display data in stream order; otherwise it
        // becomes the style of the layer.
        if (m_current)
            m_current->AddDisplayData(style);
        else
            m_stack.back()->SetStyle(style);
        return;
    }

    case BVG_DT_PATH_DATA_VALUE:
    case BVG_DT_TEXT_DATA_VALUE: {
        if (!m_current || depth <= 1) {
            fail(type == BVG_DT_PATH_DATA_VALUE ? "BVGPathDataValue read error" : "BVGTextDataValue read error",
                 __LINE__);
            return;
        }
        IZRDisplayData* record;
        if (type == BVG_DT_PATH_DATA_VALUE) {
            auto* path = new ZRBvgPathDisplayData;
            m_in >> *path;
            record = path;
        } else {
            auto* text = new ZRBvgTextDisplayData;
            m_in >> *text;
            record = text;
        }
        m_current->AddDisplayData(record);
        return;
    }

    case BVG_DT_DATA_TERMINATOR:
        if (m_current && depth >= 2) {
            // Pairs with the begin record added when the element was opened. Clearing m_current
            // makes a second terminator fail and sends later styles to the layer.
            m_current->AddDisplayData(new ZRBvgEndDisplayData(m_current));
            m_current = nullptr;
        } else {
            fail("BVGDataTerminator read error", __LINE__);
        }
        return;

    default:
        return;
    }
}
