// Object framework of the toolkit: the small interfaces every toolkit object
// implements, their do-nothing defaults, the common base ZRObject and the
// class identity by which concrete classes are told apart at run time.
#pragma once

#include <cstdint>
#include <iosfwd>

// Identity of a concrete class: the address of a static object that the class
// owns. ZRObject answers ZRNoClassId.
using ZRClassId = const void*;
#define ZRNoClassId (reinterpret_cast<ZRClassId>(static_cast<std::intptr_t>(-1)))

class IZRReadable {
public:
    virtual ~IZRReadable();
    virtual std::istream& Read(std::istream& in) = 0;
};

class IZRWritable {
public:
    virtual ~IZRWritable();
    virtual std::ostream& Write(std::ostream& out) = 0;
};

class IZRDumpable {
public:
    virtual ~IZRDumpable();
    virtual std::ostream& Dump(std::ostream& out) = 0;
};

class IZRSerializable : public virtual IZRReadable, public virtual IZRWritable {};

class IZRObject : public virtual IZRSerializable, public virtual IZRDumpable {
public:
    virtual ZRClassId GetClassId() const = 0;
};

class ZRDefaultReadable : public virtual IZRReadable {
public:
    std::istream& Read(std::istream& in) override;
};

class ZRDefaultWritable : public virtual IZRWritable {
public:
    std::ostream& Write(std::ostream& out) override;
};

class ZRDefaultDumpable : public virtual IZRDumpable {
public:
    std::ostream& Dump(std::ostream& out) override;
};

class ZRDefaultSerializable : public virtual ZRDefaultReadable,
                              public virtual ZRDefaultWritable,
                              public virtual IZRSerializable {};

class ZRObject : public virtual IZRObject,
                 public virtual ZRDefaultSerializable,
                 public virtual ZRDefaultDumpable {
public:
    ZRClassId GetClassId() const override;
};

// Reads a readable object from the stream (its Read) and returns the stream,
// so that reads can be chained.
std::istream& operator>>(std::istream& in, IZRReadable& object);

// Declares the static ClassId accessor and GetClassId of a class that must be
// recognised at run time; ZR_DEFINE_CLASS_ID goes into its source file.
#define ZR_DECLARE_CLASS_ID                 \
public:                                     \
    static ZRClassId ClassId();             \
    ZRClassId GetClassId() const override;

#define ZR_DEFINE_CLASS_ID(Class)                          \
    ZRClassId Class::ClassId()                             \
    {                                                      \
        static const char identity = 0;                    \
        return &identity;                                  \
    }                                                      \
    ZRClassId Class::GetClassId() const { return ClassId(); }
