/*
 * Fixed-size fields are pulled straight from a stream's buffer, and a short read sets eofbit and
 * failbit, so later calls give up at their first test. The multi-byte readers go through
 * readBytes() and readSome() and store the result only after all four bytes came.
 * ZRMemoryStreamBuf offers the same reads and positioning over a block of memory, which must
 * outlive it.
 */
#include "ZRBvgStream.h"

#include <cstring>

namespace zrbvg {

std::size_t readSome(std::istream& in, void* out, std::size_t n)
{
    if (!in)
        return 0;
    if (n == 0)
        return 0;
    // Straight from the buffer: the stream's own read would only add its
    // sentry, and these streams have neither a tie nor white space to skip.
    std::streambuf* buf = in.rdbuf();
    const std::streamsize got = buf ? buf->sgetn(static_cast<char*>(out), static_cast<std::streamsize>(n)) : 0;
    if (got < 0 || static_cast<std::size_t>(got) != n) {
        in.setstate(std::ios::eofbit | std::ios::failbit);
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }
    return n;
}

bool readBytes(std::istream& in, void* out, std::size_t n)
{
    // Needed besides the test in readSome(): for n == 0 on a failed stream that returns 0, which
    // would compare equal to n and pass as success.
    if (!in)
        return false;
    return readSome(in, out, n) == n;
}

bool readU8(std::istream& in, std::uint8_t& out)
{
    if (!in)
        return false;
    std::streambuf* buf = in.rdbuf();
    const auto c = buf ? buf->sbumpc() : std::char_traits<char>::eof();
    // A 0xFF byte arrives as 255 and differs from eof, so it is read as data.
    if (std::char_traits<char>::eq_int_type(c, std::char_traits<char>::eof())) {
        in.setstate(std::ios::eofbit | std::ios::failbit);
        return false;
    }
    out = static_cast<std::uint8_t>(std::char_traits<char>::to_char_type(c));
    return true;
}

bool readU32(std::istream& in, std::uint32_t& out)
{
    unsigned char b[4];
    if (!readBytes(in, b, 4))
        return false;
    // Built by shifts, so the host's byte order does not matter: bytes 01 02 00 00 give 513.
    out = std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 |
          std::uint32_t(b[3]) << 24;
    return true;
}

bool readI32(std::istream& in, std::int32_t& out)
{
    std::uint32_t u;
    if (!readU32(in, u))
        return false;
    out = static_cast<std::int32_t>(u);
    return true;
}

bool readF32(std::istream& in, float& out)
{
    std::uint32_t u;
    if (!readU32(in, u))
        return false;
    std::memcpy(&out, &u, 4);
    return true;
}

std::uint64_t bytesLeft(std::istream& in)
{
    if (!in)
        return 0;
    std::streambuf* buf = in.rdbuf();
    if (!buf)
        return 0;
    std::streampos here = buf->pubseekoff(0, std::ios::cur, std::ios::in);
    if (here == std::streampos(-1))
        return 0;
    std::streampos end = buf->pubseekoff(0, std::ios::end, std::ios::in);
    // The read position is put back before the end is judged, so that a failed query does not
    // leave the stream moved.
    buf->pubseekpos(here, std::ios::in);
    if (end == std::streampos(-1) || end < here)
        return 0;
    return static_cast<std::uint64_t>(end - here);
}

bool skipBytes(std::istream& in, std::uint64_t n)
{
    if (!in)
        return false;
    char chunk[4096];
    while (n > 0) {
        // Reading instead of seeking also works where the buffer has no positioning, and notices
        // missing bytes. 10000 bytes go as 4096, 4096 and 1808.
        std::size_t step = n > sizeof chunk ? sizeof chunk : static_cast<std::size_t>(n);
        if (!readBytes(in, chunk, step))
            return false;
        n -= step;
    }
    return true;
}

} // namespace zrbvg

ZRMemoryStreamBuf::ZRMemoryStreamBuf(const char* data, std::size_t size)
{
    // setg() wants non-const pointers; nothing in this class writes through them.
    char* begin = const_cast<char*>(data);
    setg(begin, begin, begin + size);
}

std::streambuf::pos_type ZRMemoryStreamBuf::seekoff(off_type off, std::ios::seekdir dir, std::ios::openmode which)
{
    if (!(which & std::ios::in))
        return pos_type(off_type(-1));
    off_type base = dir == std::ios::beg ? 0 : dir == std::ios::cur ? gptr() - eback() : egptr() - eback();
    off_type target = base + off;
    // The end itself is a valid target, since bytesLeft() seeks there; a refused seek leaves the
    // position alone.
    if (target < 0 || target > egptr() - eback())
        return pos_type(off_type(-1));
    setg(eback(), eback() + target, egptr());
    return pos_type(target);
}

std::streambuf::pos_type ZRMemoryStreamBuf::seekpos(pos_type pos, std::ios::openmode which)
{
    return seekoff(off_type(pos), std::ios::beg, which);
}

std::streamsize ZRMemoryStreamBuf::xsgetn(char* s, std::streamsize n)
{
    std::streamsize available = egptr() - gptr();
    std::streamsize count = n < available ? n : available;
    if (count > 0) {
        std::memcpy(s, gptr(), static_cast<std::size_t>(count));
        gbump(static_cast<int>(count));
    }
    return count;
}
