// libFuzzer target: random index level files and data files for both
// engines' walks, and random image archives for the loader. Every call must
// end with a result code, without reading outside its buffers.
//
// Input: 8 bytes of parameters, then the files, each as a 16-bit
// little-endian length and its bytes: data file, level 1, level 2, ...
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "qem_dbl.h"
#include "qem_dbl2.h"

namespace {

// Made once per process, at the first call, and reused by every later input; if mkdtemp fails, the
// files go straight into /tmp.
std::string folder()
{
    static const std::string f = [] {
        char pattern[] = "/tmp/cdfuzz-XXXXXX";
        const char* d = ::mkdtemp(pattern);
        return std::string(d ? d : "/tmp");
    }();
    return f;
}

void writeFile(const std::string& path, const uint8_t* p, size_t n)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    // An empty file comes with a null pointer; opening with "wb" has already cut the file to zero
    // length.
    if (n)
        std::fwrite(p, 1, n, f);
    std::fclose(f);
}

int keepSome(const unsigned char* record)
{
    return 1 + (record[0] % 6);   // 1 ... 6: keeps, skips, ends
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    const uint8_t* p = data + 8;
    size_t left = size - 8;
    const bool second = data[0] & 1;
    const char indexTypes[] = {'B', 'F', 'A', 'B'};
    const char keyTypes[] = {'c', 'm', 'l', 'c'};
    // The three values are drawn independently, so a key may reach past its record (length 1, key
    // length 12), which leaves the engines' own checks to refuse it.
    const int recordLength = 1 + data[1] % (second ? 240 : 64);
    const int keyLength = 1 + data[2] % 12;
    const int keyOffset = data[3] % 8;

    const std::string dir = folder();
    const std::string dataPath = dir + "/F.DAT";
    const std::string stem = dir + "/F.IA";
    // Level files left from the previous input would otherwise be walked as further levels of this
    // one. Nine names match the loop below, which writes at most one data file and nine levels.
    for (int i = 1; i <= 9; ++i)
        ::unlink((stem + std::to_string(i)).c_str());

    int files = 0;
    while (left >= 2 && files < 10) {
        size_t n = size_t(p[0]) | (size_t(p[1]) << 8);
        p += 2;
        left -= 2;
        // A length beyond the input is cut to what is left: 65535 with 10 bytes remaining gives a
        // file of 10.
        if (n > left)
            n = left;
        const std::string name = files == 0 ? dataPath : stem + std::to_string(files);
        writeFile(name, p, n);
        p += n;
        left -= n;
        ++files;
    }
    if (files == 0)
        writeFile(dataPath, nullptr, 0);

    // Sixteen bytes cover the longest key of 12. As each end repeats one byte, the swap puts them
    // in order whichever end of the key is compared first.
    unsigned char from[16], to[16];
    std::memset(from, data[4], sizeof from);
    std::memset(to, data[5], sizeof to);
    if (data[4] > data[5])
        std::swap(from, to);

    CdSearchSpec spec;
    std::memset(&spec, 0, sizeof spec);
    spec.dataFile = dataPath.c_str();
    spec.recordLength = recordLength;
    spec.keyOffset = keyOffset;
    // Byte 6 holds three fields: 0x15 gives an index, type 'F' and key type 'm'.
    spec.indexFile = (data[6] & 3) == 0 ? nullptr : stem.c_str();
    spec.indexType = indexTypes[(data[6] >> 2) & 3];
    spec.keyType = keyTypes[(data[6] >> 4) & 3];
    spec.keyLength = keyLength;
    spec.keyFrom = from;
    spec.keyTo = to;
    spec.filter = (data[7] & 1) ? keepSome : nullptr;

    // Byte 7 sets the room as well as the flags: 39 gives 40 records with filter, search to file
    // and closing all on.
    std::vector<unsigned char> buffer(size_t(recordLength) * (1 + data[7] % 40));
    int count = 0;
    if (second)
        Cd_SearchToMemory2(&spec, buffer.data(), int(buffer.size()), &count);
    else
        Cd_SearchToMemory(&spec, buffer.data(), int(buffer.size()), &count);
    // The result code is ignored, but the count must fit the buffer even after a failed search.
    if (count < 0 || size_t(count) * size_t(recordLength) > buffer.size())
        __builtin_trap();
    if (data[7] & 2) {
        const std::string out = dir + "/out.bin";
        if (second)
            Cd_SearchToFile2(&spec, out.c_str(), &count);
        else
            Cd_SearchToFile(&spec, out.c_str(), &count);
    }
    // Without this bit, files the engine keeps open carry over into the next input.
    if (data[7] & 4)
        Cd_AllCloseHandle();

    // The data file as an image archive.
    std::vector<unsigned char> image(21 + data[1] * 4);
    // Zero to seven entries, so an empty table is tried too.
    std::vector<CdImageCodeEntry> codes(data[2] % 8);
    int codeCount = 0;
    Cd_ImageLoadToMemory(dataPath.c_str(), data[3] % 16, image.data(), int(image.size()), codes.data(),
                         int(codes.size()), &codeCount);
    if (codeCount < 0 || size_t(codeCount) > codes.size())
        __builtin_trap();
    return 0;
}
