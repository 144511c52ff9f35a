// qem_dbl2: searches over files laid out in 2048-byte sectors.
//
// Every call opens the data file and its level files and closes them before
// it returns; nothing outlives a call.
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "CdCommon.h"
#include "CdWalk.h"
#include "qem_dbl2.h"

namespace {

// Runs one search per call over the data file and its level files, and delivers the matching
// records to memory or to a new file. Both search entry points go through start, which checks the
// specification, opens the files and prepares the shared walker, then call fetch until it returns
// something other than 1. A result of 0 is the normal end, and any other code is passed to the
// caller. Each way out releases the walker before the descriptors are closed. Because the one
// walker holds the search state, two searches must not overlap.
constexpr int kMaxLevels = 9;
constexpr int kMaxRecord = 2048;

// Never destroyed: a program may search from an exit handler.
cdeng::Walker& g_walker = *new cdeng::Walker(cdeng::Form::Dbl2);

struct SearchFiles {
    int dataFd = -1;
    std::vector<int> levels;

    // 0, or 5002 (data file) / 5005 (level file) for the first close that failed.
    int close()
    {
        // The members are reset as they are closed, so a second call, such as the destructor's
        // after an explicit close, finds nothing to do and returns 0. A failure does not stop the
        // remaining files from being closed.
        int rc = CD_OK;
        if (dataFd >= 0 && !cdeng::closeFile(dataFd))
            rc = CD_E_DATA_CLOSE;
        dataFd = -1;
        for (int fd : levels)
            if (!cdeng::closeFile(fd) && rc == CD_OK)
                rc = CD_E_INDEX_CLOSE;
        levels.clear();
        return rc;
    }
    ~SearchFiles() { close(); }
};

int openLevels(const char* stem, std::vector<int>& levels)
{
    const std::string base = stem;
    // The suffix restarts at '1' for each stem and stops at the first file that does not open,
    // while the limit counts levels of both stems: after three from the first, the second can add
    // at most six.
    for (int i = 0; int(levels.size()) < kMaxLevels; ++i) {
        const std::string name = base + char('1' + i);
        const int fd = cdeng::openReadOnly(name.c_str());
        if (fd < 0)
            break;
        levels.push_back(fd);
    }
    return int(levels.size());
}

int start(const CdSearchSpec* spec, SearchFiles& files)
{
    if (!spec)
        return CD_E_DATA_OPEN;
    const int checked = cdeng::checkSpec(*spec, {kMaxRecord, false});
    if (checked != CD_OK)
        return checked;
    files.dataFd = cdeng::openReadOnly(spec->dataFile);
    if (files.dataFd < 0)
        return CD_E_DATA_OPEN;
    if (cdeng::given(spec->indexFile)) {
        openLevels(spec->indexFile, files.levels);
        if (cdeng::given(spec->secondIndexFile))
            openLevels(spec->secondIndexFile, files.levels);
        // An index that was named but yields no level is an error; only a specification without an
        // index name goes on with no levels, which the walker reads in order.
        if (files.levels.empty())
            return CD_E_INDEX_OPEN;
    }
    return g_walker.prepare(*spec, files.dataFd, false, files.levels, nullptr);
}

} // namespace

extern "C" {

CD2_EXPORT int Cd_SearchToMemory2(const CdSearchSpec* spec, unsigned char* buffer, int bufferBytes,
                                  int* count)
{
    int ignored = 0;
    int* n = count ? count : &ignored;
    *n = 0;
    SearchFiles files;
    const int started = start(spec, files);
    if (started != CD_OK) {
        g_walker.release();
        files.close();
        return started;
    }
    const int rl = spec->recordLength;
    // With a null buffer the room is 0, so the first record found ends the call with 5013, while a
    // search without matches still succeeds.
    long long room = buffer ? bufferBytes : 0;
    std::vector<unsigned char> record(kMaxRecord);
    for (;;) {
        const int r = g_walker.fetch(record.data());
        if (r == 0) {
            g_walker.release();
            return files.close();
        }
        if (r != 1) {
            g_walker.release();
            files.close();
            return r;
        }
        // A buffer of exactly n records holds n - 1: callers grow and retry.
        if (room <= rl) {
            g_walker.release();
            files.close();
            return CD_E_BUFFER_FULL;
        }
        std::memcpy(buffer + size_t(*n) * size_t(rl), record.data(), size_t(rl));
        room -= rl;
        ++*n;
    }
}

CD2_EXPORT int Cd_SearchToFile2(const CdSearchSpec* spec, const char* outputPath, int* count)
{
    int ignored = 0;
    int* n = count ? count : &ignored;
    *n = 0;
    SearchFiles files;
    const int started = start(spec, files);
    if (started != CD_OK) {
        g_walker.release();
        files.close();
        return started;
    }
    std::string used;
    const int out = cdeng::createOutput(outputPath, &used);
    if (out < 0) {
        g_walker.release();
        files.close();
        return CD_E_OUTPUT_CREATE;
    }
    // closeOutput is false only once ::close has been tried, so the descriptor is not closed
    // twice.
    auto fail = [&](int code, bool closeOutput) {
        if (closeOutput)
            ::close(out);
        ::unlink(used.c_str());
        g_walker.release();
        files.close();
        return code;
    };

    const int rl = spec->recordLength;
    std::vector<unsigned char> record(kMaxRecord);
    std::vector<unsigned char> pending;
    pending.reserve(64 * 1024);
    for (;;) {
        const int r = g_walker.fetch(record.data());
        if (r == 0)
            break;
        if (r != 1)
            return fail(r, true);
        pending.insert(pending.end(), record.begin(), record.begin() + rl);
        // Flushing at 61440 bytes keeps the vector within its reserve: at most 61439 + 2048 =
        // 63487 of 65536 bytes.
        if (pending.size() >= 60 * 1024) {
            if (!cdeng::writeAll(out, pending.data(), pending.size()))
                return fail(CD_E_OUTPUT_WRITE, true);
            pending.clear();
        }
        // Counts records as they are buffered, so after a failed write the count can exceed what
        // reached the file.
        ++*n;
    }
    if (!pending.empty() && !cdeng::writeAll(out, pending.data(), pending.size()))
        return fail(CD_E_OUTPUT_WRITE, true);
    if (::close(out) != 0)
        return fail(CD_E_OUTPUT_WRITE, false);
    g_walker.release();
    // Even a complete output is removed if closing the search's files fails.
    const int closed = files.close();
    if (closed != CD_OK)
        ::unlink(used.c_str());
    return closed;
}

CD2_EXPORT const char* Cd_GetErrorText2(int code)
{
    return cdeng::errorText(code, false);
}

} // extern "C"
