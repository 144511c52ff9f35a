// Records of the BVG file format as they are held in memory.
#pragma once

#include <cstdint>

// Datum types: the byte that opens every record after the header.
enum ZRBvgDatumTypeValue : std::uint8_t {
    BVG_DT_BVG_TERMINATOR = 0,
    BVG_DT_LAYER_NORMAL = 1,                        // ZRBvgNormalLayer
    BVG_DT_LAYER_SELECTABLE_TEXT = 2,               // ZRBvgLayerWithSelectableText
    BVG_DT_LAYER_SELECTABLE_PATH = 3,               // ZRBvgLayerWithSelectablePath
    BVG_DT_LAYER_NORMAL_CHILD = 4,                  // ZRBvgNormalChildLayer
    BVG_DT_LAYER_CHILD_SELECTABLE_PATH = 5,         // ZRBvgChildLayerWithSelectablePath
    BVG_DT_LAYER_TERMINATOR = 10,
    BVG_DT_DATA_PATH = 11,
    BVG_DT_DATA_TEXT = 12,
    BVG_DT_DATA_IMAGE = 13,
    BVG_DT_STYLE_VALUE = 100,
    BVG_DT_PATH_DATA_VALUE = 101,
    BVG_DT_TEXT_DATA_VALUE = 102,
    BVG_DT_DATA_TERMINATOR = 200,
    BVG_DT_UNKNOWN = 255                            // also: no byte could be read
};

constexpr int kBvgHeaderSize = 42;
constexpr int kBvgIdSize = 40;          // a layer id or a child-id entry
constexpr int kBvgArcSize = 22;         // one arc record in the file

struct BVGViewport {
    float width = 0;
    float height = 0;
};

struct BVGViewBox {
    float min_x = 0;
    float min_y = 0;
    float width = 0;
    float height = 0;
};

struct BVGPoint {
    float x = 0;
    float y = 0;
};

// The layer header: datum type, id, and the ids of the child layers.
struct _bvg_layer_header {
    std::uint8_t datum_type = 0;
    char layer_id[kBvgIdSize] = {};
    std::uint32_t list_size = 0;
    char (*p_layer_id)[kBvgIdSize] = nullptr;   // list_size / 40 entries; null when none
};

// One elliptical arc of an A or a command.
struct _bvg_arc {
    float rx = 0;
    float ry = 0;
    float x_axis_rotaition = 0;     // degrees
    std::uint8_t large_arc_flag = 0;
    std::uint8_t sweep_flag = 0;
    BVGPoint arc_end;
};

struct _bvg_path_data_value_content {
    std::uint8_t command = 0;
    std::uint32_t list_size = 0;
    float* p_coord = nullptr;       // every command but A and a
    _bvg_arc* p_arc = nullptr;      // A and a
};

struct _bvg_text_data_value_content {
    std::uint8_t has_coord = 0;
    BVGPoint coord;
    std::int32_t length = 0;
    char* p_text = nullptr;         // length bytes and a zero byte
};

struct _bvg_image_data_value_content {
    BVGPoint coord;
    float width = 0;
    float height = 0;
    std::int32_t image_size = 0;
};

struct _bvg_style_value_content {
    std::int32_t length = 0;
    char* p_style = nullptr;        // length bytes and a zero byte
};
