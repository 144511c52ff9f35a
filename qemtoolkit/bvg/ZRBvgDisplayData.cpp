#include "ZRBvgDisplayData.h"

#include "../qemtoolkit.h"
#include "../framework/ZRToolkit.h"
#include "ZRBvgStream.h"

#include <algorithm>
#include <cstring>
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

// The little-endian float at b.
float f32At(const unsigned char* b)
{
    const std::uint32_t u = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
                            std::uint32_t(b[3]) << 24;
    float f;
    std::memcpy(&f, &u, 4);
    return f;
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
        // In chunks of whole records; a record cut short ends the list.
        unsigned char chunk[64 * kBvgArcSize];
        for (std::uint32_t i = 0; i < n;) {
            const std::uint32_t want = std::min<std::uint32_t>(n - i, 64);
            const std::size_t got = readSome(in, chunk, std::size_t(want) * kBvgArcSize) / kBvgArcSize;
            for (std::size_t k = 0; k < got; ++k, ++i) {
                const unsigned char* b = chunk + k * kBvgArcSize;
                _bvg_arc& a = p_arc[i];
                a.rx = f32At(b);
                a.ry = f32At(b + 4);
                a.x_axis_rotaition = f32At(b + 8);
                a.large_arc_flag = b[12];
                a.sweep_flag = b[13];
                a.arc_end.x = f32At(b + 14);
                a.arc_end.y = f32At(b + 18);
            }
            m_arcCount = i;
            if (got < want)
                return in;
        }
    } else {
        std::uint32_t n = list_size / 4;
        p_coord = new float[n];
        const std::size_t got = readSome(in, p_coord, std::size_t(n) * 4) / 4;
        // The file's byte order, whatever the machine's.
        const auto* bytes = reinterpret_cast<const unsigned char*>(p_coord);
        for (std::size_t i = 0; i < got; ++i)
            p_coord[i] = f32At(bytes + 4 * i);
        m_floatCount = static_cast<std::uint32_t>(got);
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
