// qem_dbl: searches to memory and to file, the handle cache, close-all.
//
// The data file and the level files of the last search stay open in the
// handle cache, so that a look-up that runs several searches on one data
// file opens it once. The cache is keyed by the data file path together with
// the index stem: a search of the same data file through another index must
// not walk the levels of the first one.
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "CdCommon.h"
#include "CdWalk.h"
#include "qem_dbl.h"

#include <FileWatch.h>

namespace {

constexpr int kMaxLevels = 5;
constexpr int kMaxRecord = 300;
constexpr int kSearchesBeforeWatch = 8;

// Tells that none of the files of the handle cache changed since they were
// last looked at, so that a search need not look each one up by name
// again. It keeps its descriptors for the process and is never destroyed:
// a program may close the data files from an exit handler, after the
// destructors of this library's statics would have run.
kaldor::FileWatch& fileWatch()
{
    static kaldor::FileWatch* watch = new kaldor::FileWatch;
    return *watch;
}

struct CdHandleCache {
    int dataFd = -1;
    std::string dataPath;        // the file opened (the name or its ".acd" form)
    cdeng::FileId dataId;        // its state when last looked at
    std::string indexStem;
    int levelFd[kMaxLevels] = {-1, -1, -1, -1, -1};
    std::string levelPath[kMaxLevels];
    cdeng::FileId levelId[kMaxLevels];   // their state when last looked at
    bool mayWatch = true;   // false where the files cannot be watched
    int searchesInARow = 0;   // on these files, since they were opened or last watched
    bool levelsAsNamed = true;   // the level files were found under their names, not through the resolver

    int levelCount() const
    {
        int n = 0;
        while (n < kMaxLevels && levelFd[n] >= 0)
            ++n;
        return n;
    }
    // The name of the level after the last one open ("" when there is no
    // index or no room for another level): a delivery that adds a level
    // to an index rewritten in place leaves the other files their inodes.
    std::string nextLevelPath() const
    {
        const int n = levelCount();
        return indexStem.empty() || n >= kMaxLevels ? std::string() : indexStem + char('1' + n);
    }
    // Whether the next level is there. Where the others were found under
    // their names, one look-up of the name does (no folder listing of the
    // path resolver on every search). Without any level open (the index was
    // missing) the name is looked up as the open does, so that an index
    // that comes back under its name in another case is walked too.
    bool nextLevelExists() const
    {
        const std::string next = nextLevelPath();
        if (next.empty())
            return false;
        cdeng::FileId ignored;
        return levelsAsNamed && levelCount() > 0 ? kaldor::fileStateAt(next.c_str(), &ignored)
                                                 : cdeng::fileExists(next.c_str());
    }

    // Closes everything; the first failure as a code (5002 data, 5005 level).
    int closeAll()
    {
        int rc = CD_OK;
        if (dataFd >= 0 && !cdeng::closeFile(dataFd))
            rc = CD_E_DATA_CLOSE;
        fileWatch().clear();
        mayWatch = true;
        searchesInARow = 0;
        dataFd = -1;
        dataPath.clear();
        dataId = cdeng::FileId();
        indexStem.clear();
        for (int i = 0; i < kMaxLevels; ++i) {
            if (levelFd[i] >= 0 && !cdeng::closeFile(levelFd[i]) && rc == CD_OK)
                rc = CD_E_INDEX_CLOSE;
            levelFd[i] = -1;
            levelPath[i].clear();
            levelId[i] = cdeng::FileId();
        }
        levelsAsNamed = true;
        return rc;
    }

    ~CdHandleCache() { closeAll(); }
};

// The engine's state lives until the process ends (see fileWatch()).
CdHandleCache* g_cache = nullptr;
cdeng::Walker& g_walker = *new cdeng::Walker(cdeng::Form::Dbl);
// Level files of a second index: opened for one search, never cached.
std::vector<int>& g_extraLevels = *new std::vector<int>;

CdHandleCache& cache()
{
    if (!g_cache)
        g_cache = new CdHandleCache;
    return *g_cache;
}

int closeExtraLevels()
{
    int rc = CD_OK;
    for (int fd : g_extraLevels)
        if (!cdeng::closeFile(fd) && rc == CD_OK)
            rc = CD_E_INDEX_CLOSE;
    g_extraLevels.clear();
    return rc;
}

// Closes the files of the search and removes them from the cache, so that
// the next search opens them again.
int closeSearchFiles()
{
    int rc = cache().closeAll();
    const int rc2 = closeExtraLevels();
    return rc != CD_OK ? rc : rc2;
}

void endSearch()
{
    g_walker.release();
    closeExtraLevels();
}

bool endsWithAcd(const char* path)
{
    const size_t len = std::strlen(path);
    if (len < 4)
        return false;
    const char* tail = path + len - 4;
    return tail[0] == '.' && (tail[1] | 0x20) == 'a' && (tail[2] | 0x20) == 'c' && (tail[3] | 0x20) == 'd';
}

// Watches the files the cache holds, then looks them up by name once more:
// a change after that look-up is heard of, one before it is seen in it.
// Files found only through the path resolver are not watched: the resolver
// answers by the drive table and the names in a folder, not by the path.
// The name of the next level is watched too, for its appearance.
void watchFiles(CdHandleCache& c)
{
    std::vector<std::string> paths{c.dataPath};
    const int levels = c.levelCount();
    for (int i = 0; i < levels; ++i)
        paths.push_back(c.levelPath[i]);
    const std::string next = c.nextLevelPath();
    if (!next.empty())
        paths.push_back(next);
    if (!fileWatch().watch(paths)) {
        c.mayWatch = false;
        return;
    }
    for (int i = 0; i <= levels; ++i) {
        cdeng::FileId now;
        if (!kaldor::fileStateAt(paths[size_t(i)].c_str(), &now)) {
            fileWatch().clear();
            c.mayWatch = false;
            return;
        }
        if (now != (i == 0 ? c.dataId : c.levelId[i - 1])) {
            fileWatch().clear();
            return;
        }
    }
    if (c.nextLevelExists())
        fileWatch().clear();
}

// The common start of both search exports: checks, data file (or its ".acd"
// form), cache, level files, level 1 positioned.
int commonStart(const CdSearchSpec* spec)
{
    if (!spec)
        return CD_E_DATA_OPEN;
    const int checked = cdeng::checkSpec(*spec, {kMaxRecord, true});
    if (checked != CD_OK)
        return checked;

    const char* stem = cdeng::given(spec->indexFile) ? spec->indexFile : "";
    CdHandleCache& c = cache();
    // While the watch hears of no change, the files of the last search are
    // as they were when last looked up by name: none is looked up again.
    const bool quiet = c.dataFd >= 0 && c.dataPath == spec->dataFile && c.indexStem == stem && fileWatch().unchanged();

    // The name as given, or its ".acd" form when only that exists. Names
    // are shorter than 260 bytes (checked), so the other form fits here.
    const char* dataPath = spec->dataFile;
    char acdPath[264];
    bool enciphered = endsWithAcd(dataPath);
    cdeng::FileId named = c.dataId;
    if (!quiet && !cdeng::statFile(dataPath, &named)) {
        const size_t len = std::strlen(dataPath);
        if (len < 3)
            return CD_E_DATA_OPEN;
        std::memcpy(acdPath, dataPath, len - 3);
        std::memcpy(acdPath + len - 3, "acd", 4);
        dataPath = acdPath;
        if (!cdeng::statFile(dataPath, &named))
            return CD_E_DATA_OPEN;
        enciphered = true;
    }

    bool cached = c.dataFd >= 0 && c.dataPath == dataPath && c.indexStem == stem;
    // Otherwise the files are looked up by name on every search: a file
    // changed in place is read afresh, and a file that another one replaced
    // under its name (a delivery renames the new files over the old) is
    // opened again with the others, instead of reading on through the old
    // handles. levels and levelIds are kept between searches for their room
    // only.
    static std::vector<cdeng::FileId>& levelIds = *new std::vector<cdeng::FileId>;
    static std::vector<int>& levels = *new std::vector<int>;
    levelIds.clear();
    levels.clear();
    if (cached && !named.sameFileAs(c.dataId))
        cached = false;
    for (int i = 0; cached && i < kMaxLevels && c.levelFd[i] >= 0; ++i) {
        cdeng::FileId id = c.levelId[i];
        if (!quiet && (!cdeng::statFile(c.levelPath[i].c_str(), &id) || !id.sameFileAs(c.levelId[i])))
            cached = false;
        else
            levelIds.push_back(c.levelId[i] = id);
    }
    if (cached && !quiet && c.nextLevelExists())
        cached = false;
    if (!cached) {
        levelIds.clear();
        c.closeAll();
        const int fd = cdeng::openReadOnly(dataPath);
        if (fd < 0)
            return CD_E_DATA_OPEN;
        c.dataFd = fd;
        c.dataPath = dataPath;
        c.indexStem = stem;
    }
    // While the name still leads to the file the handle holds, unchanged,
    // its look-up tells the handle's state too.
    cdeng::FileId dataId;
    if (cached && named == c.dataId)
        dataId = named;
    else if (!cdeng::fileIdOf(c.dataFd, &dataId))
        return CD_E_DATA_OPEN;
    c.dataId = dataId;

    if (stem[0] != '\0') {
        for (int i = 0; i < kMaxLevels; ++i) {
            if (cached) {
                if (c.levelFd[i] < 0)
                    break;
            } else {
                const std::string name = std::string(stem) + char('1' + i);
                const int fd = cdeng::openReadOnly(name.c_str());
                if (fd < 0)
                    break;
                cdeng::FileId id;
                if (!cdeng::fileIdOf(fd, &id)) {
                    cdeng::closeFile(fd);
                    return CD_E_INDEX_OPEN;
                }
                cdeng::FileId named;
                if (!kaldor::fileStateAt(name.c_str(), &named) || !named.sameFileAs(id))
                    c.levelsAsNamed = false;
                c.levelFd[i] = fd;
                c.levelPath[i] = name;
                c.levelId[i] = id;
                levelIds.push_back(id);
            }
            levels.push_back(c.levelFd[i]);
        }
        if (cdeng::given(spec->secondIndexFile)) {
            const std::string second = spec->secondIndexFile;
            for (int i = 0; int(levels.size()) < kMaxLevels; ++i) {
                const std::string name = second + char('1' + i);
                const int fd = cdeng::openReadOnly(name.c_str());
                if (fd < 0)
                    break;
                g_extraLevels.push_back(fd);
                levels.push_back(fd);
                cdeng::FileId id;
                if (!cdeng::fileIdOf(fd, &id))
                    return CD_E_INDEX_OPEN;
                levelIds.push_back(id);
            }
        }
        if (levels.empty())
            return CD_E_INDEX_OPEN;
    }
    // Watched after some searches in a row on the same files (setting the
    // watches costs as much as that many look-ups): a look-up that goes
    // from table to table does not pay for watches it never uses, nor one
    // whose files keep changing.
    if (!quiet && cached && c.mayWatch && c.dataPath == spec->dataFile && ++c.searchesInARow >= kSearchesBeforeWatch) {
        c.searchesInARow = 0;
        watchFiles(c);
    }
    return g_walker.prepare(*spec, c.dataFd, enciphered, levels, &Cd_DecryptoExec, &dataId, &levelIds);
}

} // namespace

extern "C" {

CD_EXPORT int Cd_SearchToMemory(const CdSearchSpec* spec, unsigned char* buffer, int bufferBytes,
                                int* count)
{
    int ignored = 0;
    int* n = count ? count : &ignored;
    *n = 0;
    const int started = commonStart(spec);
    if (started != CD_OK) {
        endSearch();
        return started;
    }
    const int rl = spec->recordLength;
    long long room = buffer ? bufferBytes : 0;
    unsigned char record[kMaxRecord];
    for (;;) {
        // While there is room for it, the record is fetched into its place.
        unsigned char* const at = room > rl ? buffer + size_t(*n) * size_t(rl) : record;
        const int r = g_walker.fetch(at);
        if (r == 0) {
            endSearch();
            return CD_OK;
        }
        if (r != 1) {
            closeSearchFiles();
            endSearch();
            return r;
        }
        // A buffer of exactly n records holds n - 1: callers grow and retry.
        if (room <= rl) {
            endSearch();
            return CD_E_BUFFER_FULL;
        }
        room -= rl;
        ++*n;
    }
}

CD_EXPORT int Cd_SearchToFile(const CdSearchSpec* spec, const char* outputPath, int* count)
{
    int ignored = 0;
    int* n = count ? count : &ignored;
    *n = 0;
    const int started = commonStart(spec);
    if (started != CD_OK) {
        endSearch();
        return started;
    }
    std::string used;
    const int out = cdeng::createOutput(outputPath, &used);
    if (out < 0) {
        closeSearchFiles();
        endSearch();
        return CD_E_OUTPUT_CREATE;
    }
    auto fail = [&](int code, bool closeOutput) {
        if (closeOutput)
            ::close(out);
        ::unlink(used.c_str());
        closeSearchFiles();
        endSearch();
        return code;
    };

    const int rl = spec->recordLength;
    std::vector<unsigned char> pending;
    pending.reserve(64 * 1024);
    unsigned char record[kMaxRecord];
    for (;;) {
        const int r = g_walker.fetch(record);
        if (r == 0)
            break;
        if (r != 1)
            return fail(r, true);
        pending.insert(pending.end(), record, record + rl);
        if (pending.size() >= 60 * 1024) {
            if (!cdeng::writeAll(out, pending.data(), pending.size()))
                return fail(CD_E_OUTPUT_WRITE, true);
            pending.clear();
        }
        ++*n;
    }
    if (!pending.empty() && !cdeng::writeAll(out, pending.data(), pending.size()))
        return fail(CD_E_OUTPUT_WRITE, true);
    if (::close(out) != 0)
        return fail(CD_E_OUTPUT_WRITE, false);
    const int closed = closeSearchFiles();
    if (closed != CD_OK) {
        ::unlink(used.c_str());
        endSearch();
        return closed;
    }
    endSearch();
    return CD_OK;
}

CD_EXPORT void Cd_AllCloseHandle(void)
{
    cache().closeAll();
    delete g_cache;
    g_cache = nullptr;
}

CD_EXPORT const char* Cd_GetErrorText(int code)
{
    return cdeng::errorText(code, true);
}

} // extern "C"
