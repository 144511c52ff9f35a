// bvgdump FILE: prints the header, the effective view box and the layer tree
// of a BVG illustration as the toolkit reads it, or the toolkit's error code
// (exit status 1).
#include "Codec.h"
#include "ZRToolkitInternal.h"
#include "bvg/ZRBvgDisplayData.h"
#include "bvg/ZRBvgLayer.h"
#include "bvg/ZRBvgStyle.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Loads an illustration through the toolkit and prints it in two parts: the raw header fields,
// read straight from the file's first bytes, and then the toolkit's own model. main walks the
// model's children with dumpElement, which calls itself for the elements inside a layer and hands
// the display data of other elements to dumpEntry; the depth passed along sets the indentation.
// Texts pass through shown, which turns Shift-JIS into quoted UTF-8. The tree has to be printed
// before its model handle is removed and the toolkit is shut down.
const char* kindName(ZRClassId id)
{
    if (id == ZRBvgNormalLayer::ClassId())
        return "layer 1 (normal)";
    if (id == ZRBvgLayerWithSelectableText::ClassId())
        return "layer 2 (selectable text)";
    if (id == ZRBvgLayerWithSelectablePath::ClassId())
        return "layer 3 (selectable path)";
    if (id == ZRBvgNormalChildLayer::ClassId())
        return "layer 4 (normal child)";
    if (id == ZRBvgChildLayerWithSelectablePath::ClassId())
        return "layer 5 (child, selectable path)";
    if (id == ZRBvgPath::ClassId())
        return "path";
    if (id == ZRBvgText::ClassId())
        return "text";
    if (id == ZRBvgImage::ClassId())
        return "image";
    return "element";
}

// The bytes are copied with their length, so the view need not end in a zero byte. The quotes keep
// an empty text, or one with spaces at its ends, visible in the dump.
std::string shown(std::string_view bytes)
{
    QString text = kaldor::fromSjis(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return "\"" + text.toStdString() + "\"";
}

void indent(int depth) { std::printf("%*s", depth * 2, ""); }

void dumpEntry(IZRDisplayData* entry, int depth)
{
    if (auto* style = dynamic_cast<ZRBvgStyleDisplayData*>(entry)) {
        indent(depth);
        std::printf("style %s\n", shown(style->GetText()).c_str());
    } else if (auto* path = dynamic_cast<ZRBvgPathDisplayData*>(entry)) {
        indent(depth);
        // GetArcs is read for an arc command and GetValues for the others, each up to its own
        // count, so a command without values prints just its letter.
        if (path->IsArc()) {
            std::printf("%c", path->GetCommand());
            for (std::uint32_t i = 0; i < path->GetArcCount(); ++i) {
                const _bvg_arc& a = path->GetArcs()[i];
                std::printf(" (%g %g %g %d %d %g %g)", a.rx, a.ry, a.x_axis_rotaition, a.large_arc_flag,
                            a.sweep_flag, a.arc_end.x, a.arc_end.y);
            }
        } else {
            std::printf("%c", path->GetCommand());
            for (std::uint32_t i = 0; i < path->GetFloatCount(); ++i)
                std::printf(" %g", path->GetValues()[i]);
        }
        std::printf("\n");
    } else if (auto* text = dynamic_cast<ZRBvgTextDisplayData*>(entry)) {
        indent(depth);
        if (text->HasCoord())
            std::printf("run at %g %g %s\n", text->GetCoord().x, text->GetCoord().y, shown(text->GetText()).c_str());
        else
            std::printf("run %s\n", shown(text->GetText()).c_str());
    } else if (auto* image = dynamic_cast<ZRBvgImageDisplayData*>(entry)) {
        indent(depth);
        std::printf("picture at %g %g size %g x %g, %d bytes of PNG, ", image->GetCoord().x, image->GetCoord().y,
                    image->GetWidth(), image->GetHeight(), image->GetImageSize());
        if (image->HasImage())
            std::printf("%d x %d pixels, %d bits\n", image->GetImage().width(), image->GetImage().height(),
                        image->GetImage().depth());
        else
            std::printf("not decoded\n");
    }
}

// A layer prints its own line, its style and its child elements one level deeper; anything else
// prints its display data. The layer branch returns early, so display data held by a layer itself
// is not shown.
void dumpElement(IZRElement* element, int depth)
{
    indent(depth);
    std::printf("%s", kindName(element->GetClassId()));
    auto* layer = dynamic_cast<ZRBvgLayer*>(element);
    if (layer) {
        std::printf(" %s", shown(layer->GetId()).c_str());
        std::vector<std::string> ids = layer->GetChildIds();
        if (!ids.empty()) {
            std::printf(" lists");
            for (const std::string& id : ids)
                std::printf(" %s", shown(id).c_str());
        }
        std::printf("\n");
        if (layer->GetStyle()) {
            indent(depth + 1);
            std::printf("style %s\n", shown(layer->GetStyle()->GetText()).c_str());
        }
        for (IZRElement* child : layer->GetChildren())
            dumpElement(child, depth + 1);
        return;
    }
    std::printf("\n");
    for (IZRDisplayData* entry : element->GetDisplayData())
        dumpEntry(entry, depth + 1);
}

// Cuts the field at its first zero byte; a field filled to its last byte has none and is taken
// whole.
std::string fixedText(const QByteArray& field)
{
    int n = field.indexOf('\0');
    return kaldor::fromSjis(n < 0 ? field : field.left(n)).toStdString();
}

// Builds the value from little-endian bytes whatever the byte order of the host: 00 00 80 3f gives
// 0x3f800000, which is 1. The caller must make sure that four bytes follow from the offset; main
// does so by testing for 42 bytes.
float floatAt(const QByteArray& data, int offset)
{
    std::uint32_t v = std::uint32_t(std::uint8_t(data[offset])) | std::uint32_t(std::uint8_t(data[offset + 1])) << 8 |
                      std::uint32_t(std::uint8_t(data[offset + 2])) << 16 |
                      std::uint32_t(std::uint8_t(data[offset + 3])) << 24;
    float f;
    // Copying the bits avoids reading an integer through a float pointer, which the language does
    // not allow.
    std::memcpy(&f, &v, 4);
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bvgdump FILE\n");
        return 2;
    }
    ZRInitialize();
    ZRModelHandle model = ZRLoadBVGFile(argv[1]);
    if (model == 0) {
        ZRErrorInfo info{};
        info.size = sizeof info;
        int code = ZRGetErrorInfo(&info) == 0 ? info.code : 0;
        std::fprintf(stderr, "bvgdump: %s: toolkit error %d\n", argv[1], code);
        std::printf("error %d\n", code);
        ZRTerminate();
        return 1;
    }

    QFile file(QFile::decodeName(argv[1]));
    QByteArray head;
    if (file.open(QIODevice::ReadOnly))
        head = file.read(42);
    // The fields add up to 42 bytes: a 4-byte version, 10 and 4 bytes of text, then six 4-byte
    // floats from offset 18, the last at 38. If the file cannot be opened here or is shorter, this
    // part is left out and the dump goes on.
    if (head.size() == 42) {
        std::printf("header\n");
        std::printf("  version        %g\n", floatAt(head, 0));
        std::printf("  tool name      %s\n", fixedText(head.mid(4, 10)).c_str());
        std::printf("  generation day %s\n", fixedText(head.mid(14, 4)).c_str());
        std::printf("  viewport       %g x %g\n", floatAt(head, 18), floatAt(head, 22));
        std::printf("  view box       %g %g %g x %g\n", floatAt(head, 26), floatAt(head, 30), floatAt(head, 34),
                    floatAt(head, 38));
    }
    ZRModelInfo info{};
    info.size = sizeof info;
    info.flags = ZR_MODELINFO_VIEWBOX | ZR_MODELINFO_VIEWPORT;
    if (ZRGetModelInfo(model, &info) == 0)
        std::printf("effective view box %g %g %g x %g\n", info.viewBoxX, info.viewBoxY, info.viewBoxWidth,
                    info.viewBoxHeight);
    if (ZRBvgModel* bvg = ZRGetBvgModel(model)) {
        std::printf("model \"%s\"\n", bvg->GetId().c_str());
        if (bvg->GetStyle())
            std::printf("  style %s\n", shown(bvg->GetStyle()->GetText()).c_str());
        for (IZRElement* child : bvg->GetChildren())
            dumpElement(child, 1);
    }
    ZRRemoveModelHandle(model);
    ZRTerminate();
    return 0;
}
