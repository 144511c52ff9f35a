/*
 * Fills the BVG header records from a binary stream, taking the fields in file order, so the order
 * of the reads is the file layout. The file header passes its stream on to two small readers that
 * write through references into its own members. The layer header keeps its ids in an array it
 * owns, and a copy gets an array of its own.
 */
#include "ZRBvgReaders.h"

#include "ZRBvgStream.h"

#include <cstring>
#include <string>

using namespace zrbvg;

std::istream& ZRViewportReader::Read(std::istream& in)
{
    readF32(in, m_target.width) && readF32(in, m_target.height);
    return in;
}

std::istream& ZRViewBoxReader::Read(std::istream& in)
{
    readF32(in, m_target.min_x) && readF32(in, m_target.min_y) && readF32(in, m_target.width) &&
        readF32(in, m_target.height);
    return in;
}

ZRBVGHeader::ZRBVGHeader(std::istream& in) { Read(in); }

std::istream& ZRBVGHeader::Read(std::istream& in)
{
    if (!(readF32(in, version) && readBytes(in, tool_name, sizeof tool_name) &&
          readBytes(in, generation_day, sizeof generation_day)))
        return in;
    ZRViewportReader viewportReader(viewport);
    ZRViewBoxReader viewBoxReader(viewBox);
    in >> viewportReader >> viewBoxReader;
    // A box with just one zero side, such as 0 x 50, stays as read.
    if (in && viewBox.width == 0.0f && viewBox.height == 0.0f) {
        viewBox.width = viewport.width;
        viewBox.height = viewport.height;
    }
    return in;
}

ZRDatumType::ZRDatumType(std::istream& in) { Read(in); }

std::istream& ZRDatumType::Read(std::istream& in)
{
    std::uint8_t byte;
    // On a failed read the earlier type stays.
    if (readU8(in, byte))
        m_type = byte;
    return in;
}

ZRBVGLayerHeader::ZRBVGLayerHeader(std::uint8_t datumType) { datum_type = datumType; }

ZRBVGLayerHeader::~ZRBVGLayerHeader() { delete[] p_layer_id; }

std::istream& ZRBVGLayerHeader::Read(std::istream& in)
{
    if (!readBytes(in, layer_id, sizeof layer_id) || !readU32(in, list_size))
        return in;
    // Checked before the allocation, so a damaged size cannot ask for a huge table.
    if (list_size > bytesLeft(in)) {
        in.setstate(std::ios::failbit);
        return in;
    }
    // For a list_size of 100, count is 2: 80 bytes are read and 20 skipped.
    std::uint32_t count = list_size / kBvgIdSize;
    delete[] p_layer_id;
    // Nulled so that the destructor frees nothing twice if the new below throws.
    p_layer_id = nullptr;
    if (count > 0) {
        p_layer_id = new char[count][kBvgIdSize];
        if (!readBytes(in, p_layer_id, std::size_t(count) * kBvgIdSize))
            return in;
    }
    skipBytes(in, list_size - count * kBvgIdSize);
    return in;
}

_bvg_layer_header* ZRBVGLayerHeader::CopyContent() const
{
    auto* copy = new _bvg_layer_header;
    copy->datum_type = datum_type;
    std::string id = ZRFixedText(layer_id, sizeof layer_id);
    std::memcpy(copy->layer_id, id.data(), id.size());
    // Kept unrounded; dividing it again gives the same count.
    copy->list_size = list_size;
    std::uint32_t count = ZRLayerHeaderIdCount(*this);
    if (list_size != 0 && count > 0) {
        copy->p_layer_id = new char[count][kBvgIdSize];
        std::memcpy(copy->p_layer_id, p_layer_id, std::size_t(count) * kBvgIdSize);
    }
    return copy;
}

void ZRDeleteLayerHeader(_bvg_layer_header* header)
{
    if (!header)
        return;
    delete[] header->p_layer_id;
    delete header;
}

std::string ZRFixedText(const char* field, std::size_t size)
{
    std::size_t n = 0;
    // The bound is tested first, since a full field has no zero byte.
    while (n < size && field[n] != '\0')
        ++n;
    return std::string(field, n);
}
