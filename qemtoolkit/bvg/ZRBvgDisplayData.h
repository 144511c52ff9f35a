// Display-list entries: the begin and end markers of an element's section
// and the records read from a BVG file (text runs, path commands, images,
// styles).
#pragma once

#include "../framework/ZRObject.h"
#include "ZRBvgTypes.h"

#include <QImage>

#include <cstdint>
#include <istream>
#include <string_view>
#include <vector>

class ZRBvgElement;
class ZRBvgImageDisplayData;
class ZRBvgPathDisplayData;
class ZRBvgStyleDisplayData;
class ZRBvgTextDisplayData;
struct ZRBvgTempAttributes;

// Receives each kind of display-list entry with its concrete type, so that
// the renderer need not cast the entries it walks.
class IZRDisplayVisitor {
public:
    virtual void VisitBegin(ZRBvgElement* owner) = 0;
    virtual void VisitEnd(ZRBvgElement* owner) = 0;
    virtual void VisitStyle(const ZRBvgStyleDisplayData& style) = 0;
    virtual void VisitAttributes(const ZRBvgTempAttributes& attributes) = 0;
    virtual void VisitText(const ZRBvgTextDisplayData& text) = 0;
    virtual void VisitPath(const ZRBvgPathDisplayData& path) = 0;
    virtual void VisitImage(const ZRBvgImageDisplayData& image) = 0;
    // An entry of no kind the visitor knows.
    virtual void VisitUnknown() = 0;

protected:
    ~IZRDisplayVisitor() = default;
};

class IZRDisplayData : public virtual IZRObject {
public:
    virtual void Accept(IZRDisplayVisitor& visitor) const { visitor.VisitUnknown(); }
};

class ZRBvgBeginDisplayData : public virtual IZRDisplayData, public virtual ZRObject {
    ZR_DECLARE_CLASS_ID
public:
    explicit ZRBvgBeginDisplayData(ZRBvgElement* owner) : m_owner(owner) {}
    ZRBvgElement* GetOwner() const { return m_owner; }
    void Accept(IZRDisplayVisitor& visitor) const override { visitor.VisitBegin(m_owner); }

private:
    ZRBvgElement* m_owner;   // not owned
};

class ZRBvgEndDisplayData : public virtual IZRDisplayData, public virtual ZRObject {
    ZR_DECLARE_CLASS_ID
public:
    explicit ZRBvgEndDisplayData(ZRBvgElement* owner) : m_owner(owner) {}
    ZRBvgElement* GetOwner() const { return m_owner; }
    void Accept(IZRDisplayVisitor& visitor) const override { visitor.VisitEnd(m_owner); }

private:
    ZRBvgElement* m_owner;   // not owned
};

// One text run. A negative length, or one larger than the bytes left in the
// stream, fails the stream.
class ZRBvgTextDisplayData : public _bvg_text_data_value_content,
                             public virtual IZRDisplayData,
                             public virtual ZRObject {
    ZR_DECLARE_CLASS_ID
public:
    ZRBvgTextDisplayData() = default;
    ~ZRBvgTextDisplayData() override;
    ZRBvgTextDisplayData(const ZRBvgTextDisplayData&) = delete;
    ZRBvgTextDisplayData& operator=(const ZRBvgTextDisplayData&) = delete;

    std::istream& Read(std::istream& in) override;
    void Accept(IZRDisplayVisitor& visitor) const override { visitor.VisitText(*this); }

    bool HasCoord() const { return has_coord != 0; }
    BVGPoint GetCoord() const { return coord; }
    // The text bytes as they stand in the file (Shift-JIS in catalogue data).
    std::string_view GetText() const
    {
        return p_text ? std::string_view(p_text, static_cast<std::size_t>(length)) : std::string_view();
    }
};

// One path command with its operands. Only whole values (4 bytes) and whole
// arcs (22 bytes) are read; the rest of list_size stays in the stream.
class ZRBvgPathDisplayData : public _bvg_path_data_value_content,
                             public virtual IZRDisplayData,
                             public virtual ZRObject {
    ZR_DECLARE_CLASS_ID
public:
    ZRBvgPathDisplayData() = default;
    ~ZRBvgPathDisplayData() override;
    ZRBvgPathDisplayData(const ZRBvgPathDisplayData&) = delete;
    ZRBvgPathDisplayData& operator=(const ZRBvgPathDisplayData&) = delete;

    std::istream& Read(std::istream& in) override;
    std::ostream& Dump(std::ostream& out) override;
    void Accept(IZRDisplayVisitor& visitor) const override { visitor.VisitPath(*this); }

    char GetCommand() const { return static_cast<char>(command); }
    bool IsArc() const { return command == 'A' || command == 'a'; }
    // Coordinate pairs (list_size / 8): the count for M L T C S Q.
    std::uint32_t GetCoordCount() const { return m_coordCount; }
    // Values (list_size / 4): the count for H and V, and the length of GetValues.
    std::uint32_t GetFloatCount() const { return m_floatCount; }
    // Arcs (list_size / 22): the count for A and a, and the length of GetArcs.
    std::uint32_t GetArcCount() const { return m_arcCount; }
    const float* GetValues() const { return p_coord; }
    const _bvg_arc* GetArcs() const { return p_arc; }

private:
    std::uint32_t m_coordCount = 0;
    std::uint32_t m_floatCount = 0;
    std::uint32_t m_arcCount = 0;
};

// An image element's record: position and size in user units and the PNG
// picture decoded while it is read. A negative image_size, or one larger
// than the bytes left in the stream, fails the stream. Reading always goes
// on behind the image_size bytes of PNG data, however far the decoder read.
class ZRBvgImageDisplayData : public _bvg_image_data_value_content,
                              public virtual IZRDisplayData,
                              public virtual ZRObject {
    ZR_DECLARE_CLASS_ID
public:
    ZRBvgImageDisplayData() = default;
    std::istream& Read(std::istream& in) override;
    void Accept(IZRDisplayVisitor& visitor) const override { visitor.VisitImage(*this); }

    BVGPoint GetCoord() const { return coord; }
    float GetWidth() const { return width; }
    float GetHeight() const { return height; }
    std::int32_t GetImageSize() const { return image_size; }
    // Null when the PNG data could not be decoded.
    const QImage& GetImage() const { return m_image; }
    bool HasImage() const { return !m_image.isNull(); }

private:
    QImage m_image;
};

// Decodes one PNG stream of at most imageSize bytes from the stream into a
// picture (see ZRBvgPng.cpp for the formats). Failures record error 8 and
// give a null image; consumed receives the bytes the decoder took.
QImage ZRDecodePng(std::istream& in, std::int32_t imageSize, std::int32_t* consumed);
// Drops the pictures that image records keep for the process (ZRTerminate).
void ZRForgetDecodedPictures();
