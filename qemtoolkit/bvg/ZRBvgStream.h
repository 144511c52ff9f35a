// Little-endian field reads from a binary input stream. Each read fails the
// stream when the bytes are not all there.
#pragma once

#include <cstdint>
#include <istream>
#include <streambuf>

namespace zrbvg {

bool readBytes(std::istream& in, void* out, std::size_t n);
// Reads up to n bytes and returns how many came; fails the stream when that
// is fewer than n.
std::size_t readSome(std::istream& in, void* out, std::size_t n);
bool readU8(std::istream& in, std::uint8_t& out);
bool readU32(std::istream& in, std::uint32_t& out);
bool readI32(std::istream& in, std::int32_t& out);
bool readF32(std::istream& in, float& out);
// Bytes between the read position and the end of the stream (0 when the
// stream has failed or cannot tell).
std::uint64_t bytesLeft(std::istream& in);
// Skips n bytes forward; fails the stream when they are not all there.
bool skipBytes(std::istream& in, std::uint64_t n);

} // namespace zrbvg

// A read-only stream buffer over bytes in memory (not copied, not owned),
// with positioning, so that bytesLeft() costs nothing.
class ZRMemoryStreamBuf : public std::streambuf {
public:
    ZRMemoryStreamBuf(const char* data, std::size_t size);

protected:
    pos_type seekoff(off_type off, std::ios::seekdir dir, std::ios::openmode which) override;
    pos_type seekpos(pos_type pos, std::ios::openmode which) override;
    std::streamsize xsgetn(char* s, std::streamsize n) override;
};
