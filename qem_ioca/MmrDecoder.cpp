#include "MmrDecoder.h"

#include <cstdlib>
#include <cstring>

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

// Modes of T.6, looked up in 7 bits.
enum ModeKind : uint8_t { kEscape = 0, kPass, kHorizontal, kVertical };

struct ModeEntry {
    uint8_t kind;
    int8_t offset; // a1 - b1 of a vertical mode
    uint8_t length;
    uint8_t pad;
};

struct ModeTable {
    ModeEntry e[128] = {};

    constexpr void put(const char* bits, ModeKind kind, int offset)
    {
        const int len = codeLength(bits);
        const unsigned first = codeValue(bits) << (7 - len);
        for (unsigned i = 0; i < (1u << (7 - len)); ++i)
            e[first + i] = ModeEntry{uint8_t(kind), int8_t(offset), uint8_t(len), 0};
    }

    constexpr ModeTable()
    {
        put("1", kVertical, 0);
        put("011", kVertical, 1);
        put("000011", kVertical, 2);
        put("0000011", kVertical, 3);
        put("010", kVertical, -1);
        put("000010", kVertical, -2);
        put("0000010", kVertical, -3);
        put("001", kHorizontal, 0);
        put("0001", kPass, 0);
        // 000000x stays kEscape: end of facsimile block or an error.
    }
};

constexpr ModeTable kModes{};

// End of facsimile block: two EOL codes, 000000000001 000000000001.
constexpr uint64_t kEofb = 0x001001;

// ---------------------------------------------------------------------------
// Bit reader over 32-bit words with a 64-bit window; at least 32 bits are
// valid after refill(). Words behind the buffer read as zeros.

struct BitReader {
    uint64_t window = 0;
    int valid = 0;
    const uint32_t* words = nullptr;
    size_t wordCount = 0;
    size_t next = 0;

    inline void refill()
    {
        if (valid < 32) {
            const uint64_t w = next < wordCount ? words[next] : 0u;
            ++next;
            window |= w << (32 - valid);
            valid += 32;
        }
    }
    inline unsigned peek(int n) const { return unsigned(window >> (64 - n)); }
    inline void consume(int n)
    {
        window <<= n;
        valid -= n;
    }
    // Bits consumed since the first coded bit.
    inline uint64_t position() const { return uint64_t(next) * 32u - uint64_t(valid); }
};

// Reads one run of the given colour (0 white, 1 black): codes of 64 and more
// are summed up to the first terminating code. -1 on a code that is not in
// the tables or a run longer than `limit`.
inline int readRun(BitReader& br, int colour, int limit)
{
    int run = 0;
    for (;;) {
        br.refill();
        RunEntry e;
        if (colour == 0) {
            e = kRuns.white1[br.peek(kWhiteBits1)];
            if (e == 0) {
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
        if (run > limit)
            return -1;
        if (v < 64)
            return run;
    }
}

// The run buffer grows in steps of this many bytes.
constexpr size_t kRunGrowthBytes = 1000000;
constexpr size_t kRunGrowthValues = kRunGrowthBytes / sizeof(uint16_t);

// Storage of a changing-element list: room for the opening entry at index
// -1, one entry per changing element, the end of a black run that reaches
// the edge and the closing entries.
struct LineBuffer {
    int32_t* base = nullptr;
    ~LineBuffer() { std::free(base); }
};

} // namespace

RunList::~RunList()
{
    release();
}

void RunList::release()
{
    std::free(rowTable);
    std::free(runs);
    rowTable = nullptr;
    runs = nullptr;
    valueCount = 0;
    rowsReached = 0;
}

bool mmrDecode(const uint32_t* words, size_t wordCount, uint32_t codedBytes,
               int width, int height, RunList& out)
{
    out.release();
    out.width = width;
    out.height = height;
    if (width < 0 || height < 0 || width > 65535)
        return false;

    // Changing elements of a row: at most one per column plus two at the
    // right edge; anything beyond that is malformed data.
    const int maxEntries = width + 4;
    const size_t lineSize = size_t(maxEntries) + 8;
    LineBuffer lineA, lineB;
    lineA.base = static_cast<int32_t*>(std::malloc(lineSize * sizeof(int32_t)));
    lineB.base = static_cast<int32_t*>(std::malloc(lineSize * sizeof(int32_t)));
    uint32_t* rowTable = static_cast<uint32_t*>(std::malloc((size_t(height) + 2) * sizeof(uint32_t)));
    if (!lineA.base || !lineB.base || !rowTable) {
        std::free(rowTable);
        return false;
    }
    out.rowTable = rowTable;

    // Index -1 of both lists is the opening entry (-1, white).
    int32_t* ref = lineA.base + 1;
    int32_t* cur = lineB.base + 1;
    ref[-1] = -1;
    cur[-1] = -1;
    // The imaginary all-white row above the first: only the closing entries.
    ref[0] = ref[1] = ref[2] = width;

    uint16_t* runs = nullptr;
    const size_t maxValues = size_t(height) * size_t(maxEntries + 1);
    size_t capacity = 0; // values
    size_t count = 0;    // values stored

    BitReader br;
    br.words = words;
    br.wordCount = wordCount;
    const uint64_t totalBits = uint64_t(codedBytes) * 8u;

    bool failed = false;
    bool ended = false;
    int row = 0;
    for (; row < height && !ended; ++row) {
        rowTable[row] = uint32_t(count);
        if (br.position() >= totalBits)
            break; // data used up at the end of the previous row

        int a0 = -1;    // -1 stands before the first column
        int colour = 0; // 0 white, 1 black
        int n = 0;      // entries in the coding line
        int bi = 0;     // reference index; its parity follows the colour
        while (a0 < width) {
            br.refill();
            const ModeEntry m = kModes.e[br.peek(7)];
            if (m.kind == kVertical) {
                // b1: the first changing element right of a0 whose colour
                // differs from the current one (even entries begin black).
                while (ref[bi] <= a0)
                    bi += 2;
                const int a1 = ref[bi] + m.offset;
                if (unsigned(a1) > unsigned(width) || a1 < a0 || n >= maxEntries) {
                    failed = true;
                    break;
                }
                br.consume(m.length);
                cur[n++] = a1;
                colour ^= 1;
                a0 = a1;
                bi += m.offset >= 0 ? 1 : -1;
            } else if (m.kind == kHorizontal) {
                br.consume(m.length);
                const int start = a0 < 0 ? 0 : a0;
                const int r1 = readRun(br, colour, width - start);
                if (r1 < 0) {
                    failed = true;
                    break;
                }
                const int a1 = start + r1;
                const int r2 = readRun(br, colour ^ 1, width - a1);
                if (r2 < 0 || n + 2 > maxEntries) {
                    failed = true;
                    break;
                }
                cur[n++] = a1;
                cur[n++] = a1 + r2;
                a0 = a1 + r2;
            } else if (m.kind == kPass) {
                while (ref[bi] <= a0)
                    bi += 2;
                const int b1 = ref[bi];
                int j = bi + 1;
                if (b1 < width) {
                    // b2: the next element of the current colour right of b1.
                    while (ref[j] <= b1)
                        j += 2;
                }
                br.consume(m.length);
                a0 = b1 < width ? ref[j] : width;
                bi = j + 1;
            } else {
                if ((br.window >> 40) == kEofb) {
                    ended = true;
                    break;
                }
                failed = true; // EOL, extension codes, fill bits
                break;
            }
        }
        // A row that ran past the coded data was read from the zero bits
        // behind it: the data is cut short.
        if (failed || br.position() > totalBits) {
            failed = true;
            break;
        }

        // A black run still open at the end of the row (or at the end of
        // the coded data) ends where decoding stopped.
        if (n & 1) {
            if (ended && a0 <= cur[n - 1])
                --n; // nothing of the run was coded yet
            else
                cur[n++] = ended ? a0 : width;
        }
        // Store the black runs of the row.
        if (n > 0) {
            if (count + size_t(n) > capacity) {
                // Steps of 1,000,000 bytes, but never more than the picture
                // can hold: two values per column and row, two more a row.
                size_t grown = capacity + kRunGrowthValues;
                if (grown > maxValues)
                    grown = maxValues;
                auto* p = static_cast<uint16_t*>(std::realloc(runs, grown * sizeof(uint16_t)));
                if (!p) {
                    failed = true;
                    break;
                }
                runs = p;
                capacity = grown;
            }
            uint16_t* dst = runs + count;
            for (int i = 0; i < n; i += 2) {
                const int s = cur[i];
                const int e = cur[i + 1];
                dst[0] = uint16_t(s);
                dst[1] = uint16_t(e);
                dst += (s < e) ? 2 : 0;
            }
            count = size_t(dst - runs);
        }
        // The coding line becomes the reference line of the next row.
        cur[n] = cur[n + 1] = cur[n + 2] = width;
        int32_t* t = ref;
        ref = cur;
        cur = t;
    }

    if (failed) {
        std::free(runs);
        out.release();
        return false;
    }
    // `row` counts the rows begun; an end of block at the start of a row
    // leaves that row without runs, which is the same.
    out.rowsReached = row;
    rowTable[row] = uint32_t(count);
    if (count == 0) {
        std::free(runs);
        out.release();
        out.rowsReached = row;
        return true;
    }
    // Trim the buffer to what it holds.
    if (auto* p = static_cast<uint16_t*>(std::realloc(runs, count * sizeof(uint16_t))))
        runs = p;
    out.runs = runs;
    out.valueCount = uint32_t(count);
    return true;
}

void drawRunList(const RunList& list, unsigned char* plane, int bytesPerRow)
{
    if (!list.hasRuns())
        return;
    const int rows = list.rowsReached < list.height ? list.rowsReached : list.height;
    for (int y = 0; y < rows; ++y) {
        unsigned char* line = plane + size_t(y) * size_t(bytesPerRow);
        const uint16_t* p = list.runs + list.rowTable[y];
        const uint16_t* end = list.runs + list.rowTable[y + 1];
        for (; p < end; p += 2) {
            const unsigned s = p[0];
            const unsigned last = unsigned(p[1]) - 1u; // inclusive
            const unsigned sb = s >> 3;
            const unsigned lb = last >> 3;
            const unsigned char left = (unsigned char)(0xFFu >> (s & 7));
            const unsigned char right = (unsigned char)(0xFF00u >> ((last & 7) + 1));
            if (sb == lb) {
                line[sb] |= (unsigned char)(left & right);
            } else {
                line[sb] |= left;
                for (unsigned b = sb + 1; b < lb; ++b)
                    line[b] = 0xFF;
                line[lb] |= right;
            }
        }
    }
}

} // namespace qem_ioca
