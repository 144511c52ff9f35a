/*
 * Gives toolkit objects neutral defaults: reading, writing and dumping return the stream
 * untouched, the class identity is ZRNoClassId, and operator>> reaches an override through the
 * virtual Read.
 */
#include "ZRObject.h"

#include <istream>
#include <ostream>

IZRReadable::~IZRReadable() = default;
IZRWritable::~IZRWritable() = default;
IZRDumpable::~IZRDumpable() = default;

std::istream& ZRDefaultReadable::Read(std::istream& in) { return in; }
std::ostream& ZRDefaultWritable::Write(std::ostream& out) { return out; }
std::ostream& ZRDefaultDumpable::Dump(std::ostream& out) { return out; }

ZRClassId ZRObject::GetClassId() const { return ZRNoClassId; }

std::istream& operator>>(std::istream& in, IZRReadable& object)
{
    return object.Read(in);
}
