// Readers of the BVG header, the datum type and the layer header.
#pragma once

#include "../framework/ZRObject.h"
#include "ZRBvgTypes.h"

#include <cstdint>
#include <istream>
#include <string>

class ZRViewportReader : public IZRReadable {
public:
    explicit ZRViewportReader(BVGViewport& target) : m_target(target) {}
    std::istream& Read(std::istream& in) override;

private:
    BVGViewport& m_target;
};

class ZRViewBoxReader : public IZRReadable {
public:
    explicit ZRViewBoxReader(BVGViewBox& target) : m_target(target) {}
    std::istream& Read(std::istream& in) override;

private:
    BVGViewBox& m_target;
};

// The 42-byte file header, read in the constructor. A view box of exactly
// 0 x 0 takes the viewport's size (its origin stays as read).
class ZRBVGHeader : public IZRReadable {
public:
    explicit ZRBVGHeader(std::istream& in);
    std::istream& Read(std::istream& in) override;

    float version = 0;
    char tool_name[10] = {};
    char generation_day[4] = {};
    BVGViewport viewport;
    BVGViewBox viewBox;
};

// The datum type byte, read in the constructor; 255 when no byte could be read.
class ZRDatumType : public IZRReadable {
public:
    explicit ZRDatumType(std::istream& in);
    std::istream& Read(std::istream& in) override;
    int type() const { return m_type; }

private:
    int m_type = BVG_DT_UNKNOWN;
};

// The layer header record. Owns its id table.
class ZRBVGLayerHeader : public _bvg_layer_header, public virtual ZRObject {
public:
    explicit ZRBVGLayerHeader(std::uint8_t datumType);
    ~ZRBVGLayerHeader() override;
    ZRBVGLayerHeader(const ZRBVGLayerHeader&) = delete;
    ZRBVGLayerHeader& operator=(const ZRBVGLayerHeader&) = delete;

    // Reads the id, list_size and the id table. A list_size larger than the
    // bytes left in the stream fails the stream; bytes after the last whole
    // 40-byte id are skipped.
    std::istream& Read(std::istream& in) override;

    // A new record with the same datum type, id, list_size and ids (null table
    // when list_size is 0); it belongs to the caller (ZRDeleteLayerHeader).
    _bvg_layer_header* CopyContent() const;
};

// Frees a header record made by CopyContent, with its id table.
void ZRDeleteLayerHeader(_bvg_layer_header* header);
// Number of whole ids in a header's table.
inline std::uint32_t ZRLayerHeaderIdCount(const _bvg_layer_header& header)
{
    return header.p_layer_id ? header.list_size / kBvgIdSize : 0;
}
// A fixed-size text field up to its first zero byte (at most size bytes).
std::string ZRFixedText(const char* field, std::size_t size);
