// Decoder of two-dimensional MMR coding (ITU-T T.6) into a run list of the
// black runs of every row, and the drawing of a run list into a bitmap
// plane. Every buffer belongs to the call that made it; nothing is shared
// between calls.
#pragma once

#include <cstddef>
#include <cstdint>

namespace qem_ioca {

// The black runs of an image. Row r's runs are the pairs
// runs[rowTable[r]] ... runs[rowTable[r + 1] - 1], each pair (start, end)
// with the end exclusive: end is the column at which the next white run
// begins, the width for a run that reaches the right edge. Rows from
// rowsReached on have no runs. When no black run was found the list holds
// neither a row table nor runs.
class RunList {
public:
    RunList() = default;
    ~RunList();
    RunList(const RunList&) = delete;
    RunList& operator=(const RunList&) = delete;

    void release();
    bool hasRuns() const { return runs != nullptr && valueCount > 0; }

    int width = 0;
    int height = 0;
    int rowsReached = 0;
    uint32_t* rowTable = nullptr; // height + 2 entries
    uint16_t* runs = nullptr;     // valueCount values, two per run
    uint32_t valueCount = 0;
};

// The coded data as 32-bit words whose most significant bit is the
// earliest coded bit; codedBytes of them are data, the words behind them
// are read as zero bits. False on a decoding error or when a buffer is not
// available; the run list is then empty.
bool mmrDecode(const uint32_t* words, size_t wordCount, uint32_t codedBytes,
               int width, int height, RunList& out);

// Paints every run of the list as 1 bits into a zero-filled plane of
// list.height rows of bytesPerRow bytes (bit 7 the leftmost pixel of a byte).
void drawRunList(const RunList& list, unsigned char* plane, int bytesPerRow);

} // namespace qem_ioca
