#include "ZRBvgDisplayData.h"

#include "../qemtoolkit.h"
#include "../framework/ZRToolkit.h"
#include "ZRBvgStream.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <deque>
#include <istream>
#include <mutex>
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

// Pictures decoded before, by their PNG bytes: drawings of one catalogue
// carry the same few pictures (a maker's logo, a title block), so a picture
// is decoded once for the process. Only pictures that decoded without an
// error or warning are kept (a picture found here records nothing, as its
// decoding did not). Bounded: the oldest go first; ZRTerminate drops all.
class DecodedPictures {
public:
    static DecodedPictures& instance()
    {
        // Never destroyed: still there for a call from an exit handler.
        static DecodedPictures& pictures = *new DecodedPictures;
        return pictures;
    }

    bool find(const QByteArray& png, QImage& image)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_pictures.constFind(png);
        if (it == m_pictures.constEnd())
            return false;
        image = *it;
        return true;
    }

    void keep(const QByteArray& png, const QImage& image)
    {
        const std::size_t bytes = std::size_t(png.size()) + std::size_t(image.sizeInBytes());
        if (bytes > kMaxBytes / 8)
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_pictures.contains(png))
            return;
        while (!m_order.empty() && (m_bytes + bytes > kMaxBytes || m_order.size() >= kMaxPictures)) {
            const auto it = m_pictures.constFind(m_order.front());
            m_bytes -= std::size_t(m_order.front().size()) + std::size_t(it->sizeInBytes());
            m_pictures.erase(it);
            m_order.pop_front();
        }
        m_pictures.insert(png, image);
        m_order.push_back(png);
        m_bytes += bytes;
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pictures.clear();
        m_order.clear();
        m_bytes = 0;
    }

private:
    static constexpr std::size_t kMaxBytes = std::size_t(8) << 20;
    static constexpr std::size_t kMaxPictures = 64;

    std::mutex m_mutex;
    QHash<QByteArray, QImage> m_pictures;
    std::deque<QByteArray> m_order;
    std::size_t m_bytes = 0;
};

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
    // The bytes are all there (just checked): taken whole, they go to the
    // decoder, which stops where it likes, and the stream is behind them.
    QByteArray png(qsizetype(image_size), Qt::Uninitialized);
    if (!readBytes(in, png.data(), std::size_t(image_size)))
        return in;
    if (DecodedPictures::instance().find(png, m_image))
        return in;
    const std::uint64_t errors = ZRErrorSerial();
    ZRMemoryStreamBuf buffer(png.constData(), std::size_t(png.size()));
    std::istream data(&buffer);
    std::int32_t consumed = 0;
    m_image = ZRDecodePng(data, image_size, &consumed);
    if (m_image.isNull())
        ZRRecordError(ZR_ERR_IMAGE, "bvg/ZRBvgDisplayData", __LINE__);
    else if (ZRGetModule() && ZRErrorSerial() == errors)
        DecodedPictures::instance().keep(png, m_image);   // decoded without a word from the decoder
    return in;
}

void ZRForgetDecodedPictures() { DecodedPictures::instance().clear(); }
