#include "MmrDecoder.h"

#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qem_ioca {

namespace {

// ---------------------------------------------------------------------------
// Code tables of ITU-T T.4 (run lengths) and T.6 (modes).

struct RunCode {
    uint16_t run;
    const char* bits;
};

constexpr RunCode kWhiteCodes[] = {
    {0, "00110101"}, {1, "000111"}, {2, "0111"}, {3, "1000"}, {4, "1011"},
    {5, "1100"}, {6, "1110"}, {7, "1111"}, {8, "10011"}, {9, "10100"},
    {10, "00111"}, {11, "01000"}, {12, "001000"}, {13, "000011"},
    {14, "110100"}, {15, "110101"}, {16, "101010"}, {17, "101011"},
    {18, "0100111"}, {19, "0001100"}, {20, "0001000"}, {21, "0010111"},
    {22, "0000011"}, {23, "0000100"}, {24, "0101000"}, {25, "0101011"},
    {26, "0010011"}, {27, "0100100"}, {28, "0011000"}, {29, "00000010"},
    {30, "00000011"}, {31, "00011010"}, {32, "00011011"}, {33, "00010010"},
    {34, "00010011"}, {35, "00010100"}, {36, "00010101"}, {37, "00010110"},
    {38, "00010111"}, {39, "00101000"}, {40, "00101001"}, {41, "00101010"},
    {42, "00101011"}, {43, "00101100"}, {44, "00101101"}, {45, "00000100"},
    {46, "00000101"}, {47, "00001010"}, {48, "00001011"}, {49, "01010010"},
    {50, "01010011"}, {51, "01010100"}, {52, "01010101"}, {53, "00100100"},
    {54, "00100101"}, {55, "01011000"}, {56, "01011001"}, {57, "01011010"},
    {58, "01011011"}, {59, "01001010"}, {60, "01001011"}, {61, "00110010"},
    {62, "00110011"}, {63, "00110100"},
    // make-up codes
    {64, "11011"}, {128, "10010"}, {192, "010111"}, {256, "0110111"},
    {320, "00110110"}, {384, "00110111"}, {448, "01100100"},
    {512, "01100101"}, {576, "01101000"}, {640, "01100111"},
    {704, "011001100"}, {768, "011001101"}, {832, "011010010"},
    {896, "011010011"}, {960, "011010100"}, {1024, "011010101"},
    {1088, "011010110"}, {1152, "011010111"}, {1216, "011011000"},
    {1280, "011011001"}, {1344, "011011010"}, {1408, "011011011"},
    {1472, "010011000"}, {1536, "010011001"}, {1600, "010011010"},
    {1664, "011000"}, {1728, "010011011"},
};

constexpr RunCode kBlackCodes[] = {
    {0, "0000110111"}, {1, "010"}, {2, "11"}, {3, "10"}, {4, "011"},
    {5, "0011"}, {6, "0010"}, {7, "00011"}, {8, "000101"}, {9, "000100"},
    {10, "0000100"}, {11, "0000101"}, {12, "0000111"}, {13, "00000100"},
    {14, "00000111"}, {15, "000011000"}, {16, "0000010111"},
    {17, "0000011000"}, {18, "0000001000"}, {19, "00001100111"},
    {20, "00001101000"}, {21, "00001101100"}, {22, "00000110111"},
    {23, "00000101000"}, {24, "00000010111"}, {25, "00000011000"},
    {26, "000011001010"}, {27, "000011001011"}, {28, "000011001100"},
    {29, "000011001101"}, {30, "000001101000"}, {31, "000001101001"},
    {32, "000001101010"}, {33, "000001101011"}, {34, "000011010010"},
    {35, "000011010011"}, {36, "000011010100"}, {37, "000011010101"},
    {38, "000011010110"}, {39, "000011010111"}, {40, "000001101100"},
    {41, "000001101101"}, {42, "000011011010"}, {43, "000011011011"},
    {44, "000001010100"}, {45, "000001010101"}, {46, "000001010110"},
    {47, "000001010111"}, {48, "000001100100"}, {49, "000001100101"},
    {50, "000001010010"}, {51, "000001010011"}, {52, "000000100100"},
    {53, "000000110111"}, {54, "000000111000"}, {55, "000000100111"},
    {56, "000000101000"}, {57, "000001011000"}, {58, "000001011001"},
    {59, "000000101011"}, {60, "000000101100"}, {61, "000001011010"},
    {62, "000001100110"}, {63, "000001100111"},
    // make-up codes
    {64, "0000001111"}, {128, "000011001000"}, {192, "000011001001"},
    {256, "000001011011"}, {320, "000000110011"}, {384, "000000110100"},
    {448, "000000110101"}, {512, "0000001101100"}, {576, "0000001101101"},
    {640, "0000001001010"}, {704, "0000001001011"}, {768, "0000001001100"},
    {832, "0000001001101"}, {896, "0000001110010"}, {960, "0000001110011"},
    {1024, "0000001110100"}, {1088, "0000001110101"},
    {1152, "0000001110110"}, {1216, "0000001110111"},
    {1280, "0000001010010"}, {1344, "0000001010011"},
    {1408, "0000001010100"}, {1472, "0000001010101"},
    {1536, "0000001011010"}, {1600, "0000001011011"},
    {1664, "0000001100100"}, {1728, "0000001100101"},
};

// Extended make-up codes, the same for both colours.
constexpr RunCode kExtendedCodes[] = {
    {1792, "00000001000"}, {1856, "00000001100"}, {1920, "00000001101"},
    {1984, "000000010010"}, {2048, "000000010011"}, {2112, "000000010100"},
    {2176, "000000010101"}, {2240, "000000010110"}, {2304, "000000010111"},
    {2368, "000000011100"}, {2432, "000000011101"}, {2496, "000000011110"},
    {2560, "000000011111"},
};

// A run table entry: run << 4 | code length; 0 = no code.
using RunEntry = uint16_t;

constexpr int codeLength(const char* s)
{
    int n = 0;
    while (s[n] != '\0')
        ++n;
    return n;
}

constexpr unsigned codeValue(const char* s)
{
    unsigned v = 0;
    for (int i = 0; s[i] != '\0'; ++i)
        v = (v << 1) | unsigned(s[i] - '0');
    return v;
}

// Fills every entry of a table indexed by `indexBits` bits whose top bits
// are the code.
template <size_t N>
constexpr void enter(RunEntry (&table)[N], int indexBits, const RunCode& c)
{
    const int len = codeLength(c.bits);
    const unsigned first = codeValue(c.bits) << (indexBits - len);
    const unsigned count = 1u << (indexBits - len);
    for (unsigned i = 0; i < count; ++i)
        table[first + i] = RunEntry((c.run << 4) | len);
}

// White codes are looked up in 9 bits; the codes longer than 9 bits all
// begin with seven zeros and are looked up again in 12 bits (values < 32).
constexpr int kWhiteBits1 = 9;
constexpr int kWhiteBits2 = 12;
// Black codes of up to 7 bits are looked up in 7 bits; every code that
// begins with four zeros is looked up again in 13 bits (values < 512).
constexpr int kBlackBits1 = 7;
constexpr int kBlackBits2 = 13;

struct RunTables {
    RunEntry white1[1 << kWhiteBits1] = {};
    RunEntry white2[32] = {};
    RunEntry black1[1 << kBlackBits1] = {};
    RunEntry black2[512] = {};

    constexpr RunTables()
    {
        for (const RunCode& c : kWhiteCodes)
            enter(white1, kWhiteBits1, c);
        for (const RunCode& c : kExtendedCodes) {
            // Entered through a 12-bit index table: only the first 32 of its
            // entries can be reached (seven leading zeros).
            const int len = codeLength(c.bits);
            const unsigned first = codeValue(c.bits) << (kWhiteBits2 - len);
            for (unsigned i = 0; i < (1u << (kWhiteBits2 - len)); ++i)
                white2[first + i] = RunEntry((c.run << 4) | len);
        }
        for (const RunCode& c : kBlackCodes) {
            const int len = codeLength(c.bits);
            if (c.bits[0] == '0' && c.bits[1] == '0' && c.bits[2] == '0' && c.bits[3] == '0') {
                const unsigned first = codeValue(c.bits) << (kBlackBits2 - len);
                for (unsigned i = 0; i < (1u << (kBlackBits2 - len)); ++i)
                    black2[first + i] = RunEntry((c.run << 4) | len);
            } else {
                enter(black1, kBlackBits1, c);
            }
        }
        for (const RunCode& c : kExtendedCodes) {
            const int len = codeLength(c.bits);
            const unsigned first = codeValue(c.bits) << (kBlackBits2 - len);
            for (unsigned i = 0; i < (1u << (kBlackBits2 - len)); ++i)
                black2[first + i] = RunEntry((c.run << 4) | len);
        }
    }
};

constexpr RunTables kRuns{};

// Both runs of a horizontal mode in one look-up, for the commonest case of
// two terminating codes that together take at most kPairBits bits: an
// entry holds the first run (bits 10-15), the second (bits 4-9) and the
// length of both codes (bits 0-3); 0 when the bits begin otherwise. One
// table for a white first run, one for a black.
constexpr int kPairBits = 12;
using PairEntry = uint16_t;

struct PairTables {
    // Indexed by the colour of the first run (0 white, 1 black).
    PairEntry byColour[2][1 << kPairBits] = {};

    static constexpr void put(PairEntry (&table)[1 << kPairBits], const RunCode& a, const RunCode& b)
    {
        const int la = codeLength(a.bits);
        const int lb = codeLength(b.bits);
        if (la + lb > kPairBits)
            return;
        const unsigned code = (codeValue(a.bits) << lb) | codeValue(b.bits);
        const unsigned first = code << (kPairBits - la - lb);
        for (unsigned i = 0; i < (1u << (kPairBits - la - lb)); ++i)
            table[first + i] = PairEntry((a.run << 10) | (b.run << 4) | unsigned(la + lb));
    }

    constexpr PairTables()
    {
        // The first 64 codes of each table are the terminating codes 0-63.
        for (int w = 0; w < 64; ++w)
            for (int b = 0; b < 64; ++b) {
                put(byColour[0], kWhiteCodes[w], kBlackCodes[b]);
                put(byColour[1], kBlackCodes[b], kWhiteCodes[w]);
            }
    }
};

constexpr PairTables kPairs{};

// Modes of T.6. One look-up in kModeBits bits yields either every vertical
// code that lies wholly in those bits, one after another (the commonest
// codes are one and three bits long, so a look-up often yields several), or
// when the first code is not vertical, that code's mode.
enum ModeKind : uint32_t { kEscape = 0, kPass, kHorizontal };

// 13 bits: a table of 32 KiB; each bit more takes a few more codes per
// look-up, and so fewer look-ups and fewer ends of the loop below.
constexpr int kModeBits = 13;
// The most vertical codes one look-up yields (3 bits each from bit 8 on).
constexpr int kMaxVerticalCodes = 8;
// The most vertical codes an entry of a pass code yields behind it (3 bits
// each from bit 13 on).
constexpr int kMaxPassVerticalCodes = 6;

// A mode entry: bits 0-3 the number of vertical codes (0: the mode of bits
// 4-5 instead), bits 4-7 the bits they take together, from bit 8 on 3 bits
// per vertical code, its offset a1 - b1 plus 3. An entry of a pass code also
// holds the vertical codes that follow the pass wholly within the bits (a
// pass followed by a few vertical codes, common on shaded areas and noise,
// so takes one look-up instead of two): their number in bits 6-8, the bits
// they take in bits 9-12, their offsets from bit 13 on.
using ModeEntry = uint32_t;

// Code length of the vertical code of offset k, indexed by k + 3.
constexpr uint8_t kVerticalLength[7] = {7, 6, 3, 1, 3, 6, 7};

struct ModeTable {
    ModeEntry e[1 << kModeBits] = {};

    // The vertical code at the top of `bits` bits of v: its offset + 3, or
    // -1 when the bits do not begin with a whole vertical code.
    static constexpr int vertical(unsigned v, int bits)
    {
        const char* const codes[7] = {"0000010", "000010", "010", "1", "011", "000011", "0000011"};
        for (int k = 0; k < 7; ++k) {
            const int len = codeLength(codes[k]);
            if (len <= bits && (v >> (bits - len)) == codeValue(codes[k]))
                return k;
        }
        return -1;
    }

    // The vertical codes, at most `most`, that lie wholly within the low
    // `bits` bits of v, from the top: their count and offsets + 3 (3 bits
    // each, the first lowest); returns the bits left behind them.
    static int verticalCodes(unsigned v, int bits, unsigned most, unsigned& count, uint32_t& offsets)
    {
        count = 0;
        offsets = 0;
        while (bits > 0 && count < most) {
            const int k = vertical(v & ((1u << bits) - 1), bits);
            if (k < 0)
                break;
            offsets |= uint32_t(k) << (3 * count);
            ++count;
            bits -= kVerticalLength[k];
        }
        return bits;
    }

    // Filled at run time: 8,192 entries of up to eight codes
    // each take more steps than a compiler's constant evaluation allows by
    // default (clang stops at about a million), and the table costs well
    // under a millisecond to compute.
    void fill()
    {
        for (unsigned i = 0; i < (1u << kModeBits); ++i) {
            unsigned count;
            uint32_t offsets;
            int left = verticalCodes(i, kModeBits, kMaxVerticalCodes, count, offsets);
            if (count > 0) {
                e[i] = count | uint32_t(kModeBits - left) << 4 | (offsets << 8);
                continue;
            }
            // Not vertical: 001 horizontal, 0001 pass, 000000x an end of
            // block or an error (kEscape).
            if ((i >> (kModeBits - 3)) == 1) {
                e[i] = uint32_t(kHorizontal) << 4;
            } else if ((i >> (kModeBits - 4)) == 1) {
                // A pass code, and the vertical codes behind it.
                left = verticalCodes(i, kModeBits - 4, kMaxPassVerticalCodes, count, offsets);
                e[i] = uint32_t(kPass) << 4 | count << 6 | uint32_t(kModeBits - 4 - left) << 9 | offsets << 13;
            } else {
                e[i] = uint32_t(kEscape) << 4;
            }
        }
    }
};

// Filled at the first decoding, not when the library is loaded: a program
// that links the library starts without paying for a table it may never use.
// Until then it holds zeros (no code runs for it at the load). The decoder
// reads it at its fixed place.
ModeTable g_modes;

void fillModeTableOnce()
{
    static const bool filled = (g_modes.fill(), true);
    (void)filled;
}

// End of facsimile block: two EOL codes, 000000000001 000000000001.
constexpr uint64_t kEofb = 0x001001;

// ---------------------------------------------------------------------------
// Bit reader over the coded bytes with a 64-bit window; at least 56 bits
// are valid after refill(). The refill has no branch on the bits left: it
// reads the eight bytes from the first one not yet counted and ORs them in
// under the counted bits. The bits below the count that it brings in are
// the coded bits that follow, so the next refill ORs the same bits again,
// and the count grows by whole bytes. Bytes behind the coded length read as
// zeros.

struct BitReader {
    uint64_t window = 0;
    int valid = 0;
    const unsigned char* data = nullptr;
    uint64_t length = 0;
    uint64_t next = 0; // bytes counted into the window, maybe past the end

    inline void refill()
    {
        uint64_t w;
        if (__builtin_expect(next + 8 <= length, 1)) {
            std::memcpy(&w, data + next, 8);
            w = __builtin_bswap64(w);
        } else {
            w = 0;
            for (unsigned k = 0; k < 8; ++k)
                if (next + k < length)
                    w |= uint64_t(data[next + k]) << (56 - 8 * k);
        }
        window |= w >> valid;
        next += unsigned(63 - valid) >> 3;
        valid |= 56;
    }
    inline unsigned peek(int n) const { return unsigned(window >> (64 - n)); }
    inline void consume(int n)
    {
        window <<= n;
        valid -= n;
    }
    // Bits consumed since the first coded bit.
    inline uint64_t position() const { return next * 8u - uint64_t(valid); }
};

// Reads one run of the given colour (0 white, 1 black): codes of 64 and more
// are summed up to the first terminating code. -1 on a code that is not in
// the tables or a run longer than `limit`.
template <int Colour>
inline int readRun(BitReader& br, int limit)
{
    int run = 0;
    for (;;) {
        br.refill();
        RunEntry e;
        if (Colour == 0) {
            e = kRuns.white1[br.peek(kWhiteBits1)];
            if (__builtin_expect(e == 0, 0)) {
                const unsigned v = br.peek(kWhiteBits2);
                if (v >= 32)
                    return -1;
                e = kRuns.white2[v];
                if (e == 0)
                    return -1;
            }
        } else {
            e = kRuns.black1[br.peek(kBlackBits1)];
            if (e == 0) {
                e = kRuns.black2[br.peek(kBlackBits2)]; // four leading zeros: < 512
                if (e == 0)
                    return -1;
            }
        }
        br.consume(e & 15);
        const int v = e >> 4;
        run += v;
        if (__builtin_expect(run > limit, 0))
            return -1;
        if (__builtin_expect(v < 64, 1))
            return run;
    }
}

// Storage of a changing-element list: room for the opening entry at index
// -1, one entry per changing element, the end of a black run that reaches
// the edge, the closing entries, and behind them room for the reads and
// writes of whole groups of elements (below).
constexpr int kClosingEntries = 3;
constexpr int kSlackEntries = 24;
template <typename T>
struct LineBuffer {
    T* base = nullptr;
    ~LineBuffer() { std::free(base); }
};

// The words of a row as it is painted: one for every word of the row and
// one for an element at the width right behind the last whole word.
inline size_t rowWordCount(size_t bytes) { return bytes / 8 + 1; }

// The flips of an element at each column of a word: its bit and every
// bit behind it.
struct FlipMasks {
    uint64_t from[64] = {};
    constexpr FlipMasks()
    {
        for (int i = 0; i < 64; ++i)
            from[i] = ~uint64_t(0) >> i;
    }
};
constexpr FlipMasks kFlips{};

// The flips summed up in a word so far, or none when `w` is another word
// than `last`: a conditional move (compilers make a branch of it, or four
// instructions).
inline uint64_t sumInWord(uint64_t acc, unsigned w, unsigned last)
{
#if defined(__x86_64__)
    const uint64_t none = 0;
    asm("cmpl %1, %2\n\tcmovne %3, %0" : "+r"(acc) : "r"(w), "r"(last), "r"(none) : "cc");
    return acc;
#else
    return acc & (uint64_t(0) - uint64_t(w == last));
#endif
}

// Paints the row of the changing elements e[0 ... n-1] into `line`: black
// pixels 0 bits, white pixels and everything behind the width 1 bits.
// Each element flips the colour from its column to the end of the row: in
// its own word the bits from the column on, in every later word all bits.
// The flips of the elements of one word are summed up in a register as the
// elements come, in order, and the word is stored, not read; no branch per
// element, and a run of length 0 flips nothing. A word then begins black
// when an odd count of elements lies before it; every element flips the
// last bit of its word, so that bit of a word's flips tells whether the
// count of its elements is odd. `words` (rowWordCount(bytes) words) is all
// 0 before and after. Kept out of the decoding loop: inlined, its
// registers crowd the loop's.
__attribute__((noinline)) void paintRow(unsigned char* line, size_t bytes, uint64_t* __restrict words, const int32_t* __restrict e,
                     int n)
{
    uint64_t acc = 0;
    unsigned last = ~0u;
    int i = 0;
    // Two elements a step (a black run, mostly within one word).
    for (; i + 1 < n; i += 2) {
        const unsigned p = unsigned(e[i]), q = unsigned(e[i + 1]);
        const unsigned w = p >> 6, v = q >> 6;
        acc = sumInWord(acc, w, last) ^ kFlips.from[p & 63];
        words[w] = acc;
        acc = sumInWord(acc, v, w) ^ kFlips.from[q & 63];
        words[v] = acc;
        last = v;
    }
    if (i < n) {
        const unsigned p = unsigned(e[i]);
        const unsigned w = p >> 6;
        words[w] = sumInWord(acc, w, last) ^ kFlips.from[p & 63];
    }
    uint64_t odd = 0;   // 1: an odd count of elements before the word
    const size_t whole = bytes / 8;
    for (size_t w = 0; w < whole; ++w) {
        const uint64_t f = words[w];
        words[w] = 0;
        const uint64_t word = __builtin_bswap64(~(f ^ (uint64_t(0) - odd)));
        std::memcpy(line + 8 * w, &word, 8);
        odd ^= f & 1;
    }
    const uint64_t f = words[whole];
    words[whole] = 0;
    if (bytes % 8) {
        const uint64_t word = __builtin_bswap64(~(f ^ (uint64_t(0) - odd)));
        std::memcpy(line + 8 * whole, &word, bytes % 8);
    }
}

// The first of rb[0], rb[2], rb[4] ... right of a0: b1 for a0 when rb is an
// element of the colour b1 needs, not right of b1. The reference line's
// closing entries end the search.
inline const int32_t* findB1(const int32_t* rb, int a0)
{
    rb += 2 * int(*rb <= a0);
    if (__builtin_expect(*rb > a0, 1))
        return rb;
#if defined(__SSE2__)
    // Eight elements at a time: the first even one of those right of a0.
    const __m128i v = _mm_set1_epi32(a0);
    for (;;) {
        const __m128i x0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rb));
        const __m128i x1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rb + 4));
        const unsigned right = unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(x0, v))))
            | unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(x1, v)))) << 4;
        if (right & 0x55)
            return rb + __builtin_ctz(right & 0x55);
        rb += 8;
    }
#else
    do
        rb += 2;
    while (*rb <= a0);
    return rb;
#endif
}

} // namespace

int mmrDecode(const unsigned char* coded, uint32_t codedBytes, int width, int height, unsigned char* plane,
              int bytesPerRow)
{
    if (width < 0 || height < 0 || width > 65535 || bytesPerRow < (width + 7) / 8)
        return -1;

    // Changing elements of a row: at most one per column plus two at the
    // right edge; anything beyond that is malformed data.
    const int maxEntries = width + 4;
    const size_t lineSize = size_t(maxEntries) + 2 + kClosingEntries + kSlackEntries;
    LineBuffer<int32_t> lineA, lineB;
    lineA.base = static_cast<int32_t*>(std::calloc(lineSize, sizeof(int32_t)));
    lineB.base = static_cast<int32_t*>(std::calloc(lineSize, sizeof(int32_t)));
    // The flips of a row as it is painted.
    LineBuffer<uint64_t> rowWords;
    rowWords.base = static_cast<uint64_t*>(std::calloc(rowWordCount(size_t(bytesPerRow)), sizeof(uint64_t)));
    if (!lineA.base || !lineB.base || !rowWords.base)
        return -1;

    // Index -1 of both lists is the opening entry (white). It is never b1
    // and stands left of every element; as 0 it bounds the a1 of a code
    // on the guess below from the left, and a search for b1 steps over
    // it like over any element not right of a0 (a0 is 0 or more then).
    int32_t* ref = lineA.base + 1;
    int32_t* cur = lineB.base + 1;
    ref[-1] = 0;
    cur[-1] = 0;
    // The imaginary all-white row above the first: only the closing entries.
    for (int i = 0; i < kClosingEntries; ++i)
        ref[i] = width;

    fillModeTableOnce();
    const ModeEntry* const modes = g_modes.e;
    BitReader br;
    br.data = coded;
    br.length = codedBytes;
    const uint64_t totalBits = uint64_t(codedBytes) * 8u;
#if defined(__SSE2__)
    const __m128i offsetScale = _mm_setr_epi16(1 << 13, 1 << 10, 1 << 7, 1 << 4, 1 << 1, 1 << 6, 1 << 3, 1);
    const __m128i three = _mm_set1_epi32(3);
    const __m128i zero = _mm_setzero_si128();
#endif

    bool ended = false;
    int row = 0;
    for (; row < height && !ended; ++row) {
        if (br.position() >= totalBits)
            break; // data used up at the end of the previous row

        int a0 = -1;              // -1 stands before the first column
        int32_t* out = cur;       // the next entry of the coding line; its parity is the colour
        // b1 for a0: the first changing element of the reference line right
        // of a0 whose colour differs from the current one (even entries
        // begin black). Every code below leaves it so for the a0 it leaves
        // (while a0 is left of the width).
        const int32_t* rb = ref;
        while (a0 < width) {
            br.refill();
            const ModeEntry m = modes[br.peek(kModeBits)];
            unsigned count = unsigned(m) & 15;
            uint32_t offsets;
            int codeBits;
            if (__builtin_expect(count != 0, 1)) {
                offsets = m >> 8;
                codeBits = int(m >> 4) & 15;
            takeVerticalCodes:
                unsigned left = count;   // codes of the look-up not yet taken
                uint32_t ks = offsets;   // their offsets + 3, the next one lowest
#if defined(__SSE2__)
                // The codes of the look-up side by side, on the guess that
                // each code's b1 is the element right behind the b1 of the
                // code before. That is so when a1 lies between the reference
                // elements on either side of its b1, which are of the other
                // colour: an element left of a1 is never the next b1, an
                // element right of it is. Under that guess the elements are
                // b1 + offset of consecutive reference elements. The guess
                // is checked for every code but the last (no code of the
                // look-up follows that one), and each code with the checks
                // of a decoded code (a1 within the row, not left of a0).
                // The codes are taken up to the first one behind which the
                // guess fails (or all), b1 is searched for the next, and the
                // rest are taken code by code below, like the codes of a
                // look-up in which a code fails or the row ends. Eight elements are
                // read and written whatever the count: the lists have room
                // behind their ends.
                do {
                    // Offsets 0-4 lie in the low 16 bits, 5-7 in bits 8-23.
                    __m128i k = _mm_cvtsi32_si128(int((ks & 0xFFFF) | (ks >> 8) << 16));
                    k = _mm_unpacklo_epi64(k, k);
                    k = _mm_shufflehi_epi16(_mm_shufflelo_epi16(k, _MM_SHUFFLE(0, 0, 0, 0)), _MM_SHUFFLE(1, 1, 1, 0));
                    k = _mm_srli_epi16(_mm_mullo_epi16(k, offsetScale), 13);
                    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rb));
                    const __m128i b4 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rb + 4));
                    const __m128i a1lo = _mm_sub_epi32(_mm_add_epi32(b0, _mm_unpacklo_epi16(k, zero)), three);
                    const __m128i a1hi = _mm_sub_epi32(_mm_add_epi32(b4, _mm_unpackhi_epi16(k, zero)), three);
                    const __m128i leftLo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rb - 1));
                    const __m128i leftHi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rb + 3));
                    const __m128i rightLo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rb + 1));
                    const __m128i rightHi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rb + 5));
                    // a0 of each code: the a1 of the code before.
                    const __m128i a0lo = _mm_or_si128(_mm_slli_si128(a1lo, 4), _mm_cvtsi32_si128(a0));
                    const __m128i a0hi = _mm_or_si128(_mm_slli_si128(a1hi, 4), _mm_srli_si128(a1lo, 12));
                    // Codes that fail: a1 left of a0.
                    const __m128i failLo = _mm_cmpgt_epi32(a0lo, a1lo);
                    const __m128i failHi = _mm_cmpgt_epi32(a0hi, a1hi);
                    // Codes behind which the guess holds. Their a1 lies
                    // within the row: not left of an element (0 or more:
                    // the opening entry is 0 here) and left of one (the
                    // width at most).
                    const __m128i guessLo = _mm_andnot_si128(_mm_cmpgt_epi32(leftLo, a1lo), _mm_cmpgt_epi32(rightLo, a1lo));
                    const __m128i guessHi = _mm_andnot_si128(_mm_cmpgt_epi32(leftHi, a1hi), _mm_cmpgt_epi32(rightHi, a1hi));
                    const unsigned lanes = (1u << left) - 1;
                    const unsigned fail = (unsigned(_mm_movemask_ps(_mm_castsi128_ps(failLo)))
                                           | unsigned(_mm_movemask_ps(_mm_castsi128_ps(failHi))) << 4) & lanes;
                    const unsigned missed = ~(unsigned(_mm_movemask_ps(_mm_castsi128_ps(guessLo)))
                                              | unsigned(_mm_movemask_ps(_mm_castsi128_ps(guessHi))) << 4) & lanes;
                    // Every code taken when the guess holds behind all but
                    // the last and the last one's a1 lies within the row; b1
                    // is then searched for behind the last as behind a code
                    // taken alone (a branch less than when a missed guess on
                    // the last code went the long way). The step below does
                    // the same for the codes up to a missed guess; taking
                    // all of them in a branch of its own, as here, keeps
                    // the common case over a third quicker on hatching and
                    // an eighth on the dense sheet than one step for both.
                    const int kLast = int((ks >> (3 * (left - 1))) & 7);
                    const int aLast = rb[left - 1] + kLast - 3;
                    if (__builtin_expect((fail | (missed & (lanes >> 1))) == 0 && unsigned(aLast) < unsigned(width), 1)) {
                        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), a1lo);
                        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), a1hi);
                        a0 = aLast;
                        out += left;
                        rb = findB1(rb + left - 1 + (kLast >= 3 ? 1 : -1), a0);
                        left = 0;
                        break;
                    }
                    // The codes up to the first one behind which the guess
                    // fails, when none of them fails and that one's a1 lies
                    // within the row.
                    if (missed == 0)
                        break;
                    const unsigned last = unsigned(__builtin_ctz(missed));
                    const int kl = int((ks >> (3 * last)) & 7);
                    const int a1 = rb[last] + kl - 3;
                    if ((fail & ((2u << last) - 1)) != 0 || unsigned(a1) >= unsigned(width))
                        break;
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), a1lo);
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), a1hi);
                    a0 = a1;
                    out += last + 1;
                    rb = findB1(rb + last + (kl >= 3 ? 1 : -1), a0);
                    left -= last + 1;
                    ks >>= 3 * (last + 1);
                } while (false);
#endif
                // Code by code.
                while (left != 0 && a0 < width) {
                    const int k = int(ks & 7);
                    ks >>= 3;
                    const int a1 = *rb + k - 3;
                    if (__builtin_expect(unsigned(a1) > unsigned(width) || a1 < a0, 0))
                        return -1;
                    *out++ = a1;
                    a0 = a1;
                    --left;
                    // b1 of the next code is searched from the element
                    // behind b1 from offset 0 on, from the one before b1
                    // for a1 left of b1.
                    if (a0 < width)
                        rb = findB1(rb + ((k + 5) >> 3) * 2 - 1, a0);
                }
                if (__builtin_expect(left == 0, 1)) {
                    br.consume(codeBits);
                } else {
                    // The row ended before the look-up's last code: the
                    // bits of the codes taken.
                    for (unsigned i = 0; i < count - left; ++i)
                        br.consume(kVerticalLength[(offsets >> (3 * i)) & 7]);
                }
                if (__builtin_expect(out - cur > maxEntries, 0))
                    return -1;
            } else if (m == (uint32_t(kHorizontal) << 4)) {
                br.consume(3);
                const int n = int(out - cur);
                const int start = a0 < 0 ? 0 : a0;
                int a1, a2;
                const PairEntry pair = kPairs.byColour[n & 1][br.peek(kPairBits)];
                if (pair != 0) {
                    br.consume(pair & 15);
                    a1 = start + (pair >> 10);
                    a2 = a1 + ((pair >> 4) & 63);
                    if (a2 > width) // a1 is not behind it
                        return -1;
                } else if ((n & 1) == 0) {
                    const int r1 = readRun<0>(br, width - start);
                    if (r1 < 0)
                        return -1;
                    a1 = start + r1;
                    const int r2 = readRun<1>(br, width - a1);
                    if (r2 < 0)
                        return -1;
                    a2 = a1 + r2;
                } else {
                    const int r1 = readRun<1>(br, width - start);
                    if (r1 < 0)
                        return -1;
                    a1 = start + r1;
                    const int r2 = readRun<0>(br, width - a1);
                    if (r2 < 0)
                        return -1;
                    a2 = a1 + r2;
                }
                if (n + 2 > maxEntries)
                    return -1;
                out[0] = a1;
                out[1] = a2;
                out += 2;
                a0 = a2;
                if (a0 < width)
                    rb = findB1(rb, a0);
            } else if ((m & 0x3F) == (uint32_t(kPass) << 4)) {
                const int b1 = *rb;
                const int32_t* b2 = rb + 1;
                if (b1 < width) {
                    // b2: the next element of the current colour right of b1.
                    while (*b2 <= b1)
                        b2 += 2;
                }
                br.consume(4);
                a0 = b1 < width ? *b2 : width;
                rb = b2 + 1;
                if (a0 < width) {
                    rb = findB1(rb, a0);
                    // The vertical codes behind it in the same look-up are
                    // taken as those of a look-up of their own. When the
                    // pass ended the row, they belong to the next row and
                    // are looked up again there.
                    count = (m >> 6) & 7;
                    if (count != 0) {
                        offsets = m >> 13;
                        codeBits = int(m >> 9) & 15;
                        goto takeVerticalCodes;
                    }
                }
            } else {
                if ((br.window >> 40) == kEofb) {
                    ended = true;
                    break;
                }
                return -1; // EOL, extension codes, fill bits
            }
        }
        // A row that ran past the coded data was read from the zero bits
        // behind it: the data is cut short.
        if (br.position() > totalBits)
            return -1;

        // A black run still open at the end of the row (or at the end of
        // the coded data) ends where decoding stopped.
        int n = int(out - cur);
        if (n & 1) {
            if (ended && a0 <= cur[n - 1])
                --n; // nothing of the run was coded yet
            else
                cur[n++] = ended ? a0 : width;
        }
        paintRow(plane + size_t(row) * size_t(bytesPerRow), size_t(bytesPerRow), rowWords.base, cur, n);
        // The coding line becomes the reference line of the next row.
        for (int i = 0; i < kClosingEntries; ++i)
            cur[n + i] = width;
        int32_t* t = ref;
        ref = cur;
        cur = t;
    }
    // `row` counts the rows begun; an end of block at the start of a row
    // leaves that row white, which is the same as not reaching it.
    return row;
}

} // namespace qem_ioca
