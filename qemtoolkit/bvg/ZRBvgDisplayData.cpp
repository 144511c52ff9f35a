#include "ZRBvgDisplayData.h"

#include "../qemtoolkit.h"
#include "../framework/ZRToolkit.h"
#include "ZRBvgStream.h"

#include <ostream>

ZR_DEFINE_CLASS_ID(ZRBvgBeginDisplayData)
ZR_DEFINE_CLASS_ID(ZRBvgEndDisplayData)
ZR_DEFINE_CLASS_ID(ZRBvgTextDisplayData)
ZR_DEFINE_CLASS_ID(ZRBvgPathDisplayData)
ZR_DEFINE_CLASS_ID(ZRBvgImageDisplayData)

using namespace zrbvg;

namespace {

// A length read from the file must be 0 or more and fit into the bytes that
// are left; otherwise the record is a read failure.
bool acceptLength(std::istream& in, std::int64_t length)
{
    if (length < 0 || static_cast<std::uint64_t>(length) > bytesLeft(in)) {
        in.setstate(std::ios::failbit);
        return false;
    }
    return true;
}

} // namespace

ZRBvgTextDisplayData::~ZRBvgTextDisplayData() { delete[] p_text; }

std::istream& ZRBvgTextDisplayData::Read(std::istream& in)
{
    if (!(readU8(in, has_coord) && readF32(in, coord.x) && readF32(in, coord.y) && readI32(in, length)))
        return in;
    if (!acceptLength(in, length))
        return in;
    delete[] p_text;
    p_text = new char[static_cast<std::size_t>(length) + 1];
    p_text[0] = '\0';
    if (readBytes(in, p_text, static_cast<std::size_t>(length)))
        p_text[length] = '\0';
    return in;
}

ZRBvgPathDisplayData::~ZRBvgPathDisplayData()
{
    delete[] p_coord;
    delete[] p_arc;
}

std::istream& ZRBvgPathDisplayData::Read(std::istream& in)
{
    if (!readU8(in, command))
        return in;
    if (command == 'z')
        command = 'Z';
    if (!readU32(in, list_size) || list_size == 0)
        return in;
    if (!acceptLength(in, list_size))
        return in;
    m_coordCount = list_size / 8;
    if (IsArc()) {
        std::uint32_t n = list_size / kBvgArcSize;
        p_arc = new _bvg_arc[n];
        for (std::uint32_t i = 0; i < n; ++i) {
            _bvg_arc& a = p_arc[i];
            if (!(readF32(in, a.rx) && readF32(in, a.ry) && readF32(in, a.x_axis_rotaition) &&
                  readU8(in, a.large_arc_flag) && readU8(in, a.sweep_flag) && readF32(in, a.arc_end.x) &&
                  readF32(in, a.arc_end.y)))
                return in;
            m_arcCount = i + 1;
        }
    } else {
        std::uint32_t n = list_size / 4;
        p_coord = new float[n];
        for (std::uint32_t i = 0; i < n; ++i) {
            if (!readF32(in, p_coord[i]))
                return in;
            m_floatCount = i + 1;
        }
    }
    return in;
}

std::ostream& ZRBvgPathDisplayData::Dump(std::ostream& out)
{
    out << "  class name : ZRBvgPathDisplayData\n";
    out << "    command    : " << static_cast<char>(command) << "\n";
    if (IsArc()) {
        out << "    EllipticalArc \n";
    } else {
        out << "    coordcount : " << m_coordCount << "\n";
        out << "    floatcout  : " << m_floatCount << "\n";
        for (std::uint32_t i = 0; i < m_floatCount && p_coord; ++i)
            out << ZR::Format("    value[%d]  : %f", static_cast<int>(i), static_cast<double>(p_coord[i]))
                << "\n";
    }
    out << "  ----------------------------------\n";
    return out;
}

std::istream& ZRBvgImageDisplayData::Read(std::istream& in)
{
    if (!(readF32(in, coord.x) && readF32(in, coord.y) && readF32(in, width) && readF32(in, height) &&
          readI32(in, image_size)))
        return in;
    if (!acceptLength(in, image_size))
        return in;
    std::int32_t consumed = 0;
    m_image = ZRDecodePng(in, image_size, &consumed);
    if (m_image.isNull())
        ZRRecordError(ZR_ERR_IMAGE, "bvg/ZRBvgDisplayData", __LINE__);
    // Go on behind the image data, however far the decoder read.
    if (in && consumed < image_size)
        skipBytes(in, static_cast<std::uint64_t>(image_size - consumed));
    return in;
}
