#include "ZRToolkit.h"

#include "ZRContext.h"
#include "ZRModelLifecycleService.h"
#include "ZRModule.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ZRModule* g_module = nullptr;

// Owns the module for the life of the library. Unloading the library (also
// at the end of the process) first ends the toolkit as ZRTerminate does,
// then destroys the module and with it the context.
struct ZRModuleHolder {
    ZRModule* module = nullptr;
    ~ZRModuleHolder()
    {
        ZRModule* m = module;
        module = nullptr;
        if (m && m->isInitialized())
            m->terminate();
        g_module = nullptr;
        delete m;
    }
};

ZRModuleHolder g_holder;

ZRHandle g_handleCounter = 0;
ZRViewId g_viewCounter = 0;

} // namespace

ZRModule* ZRGetModule() { return g_module; }

ZRModule* ZRCreateModule()
{
    if (!g_module) {
        g_holder.module = new ZRModule(new ZRToolkitContext);
        g_module = g_holder.module;
    }
    return g_module;
}

ZRModelLifecycleService* ZRGetModelLifecycleService()
{
    return g_module ? g_module->getModelLifecycleService() : nullptr;
}

void ZRRecordError(std::int32_t code, const char* source, int line, const char* message)
{
    if (!g_module)
        return;
    char text[1024];
    if (message)
        std::snprintf(text, sizeof text, "%s : file: %s [line=%d]", message, source, line);
    else
        std::snprintf(text, sizeof text, "file: %s [line=%d]", source, line);
    g_module->getContext()->SetError(code, text);
}

std::int32_t ZRRecordedErrorCode()
{
    if (!g_module)
        return 0;
    const ZRErrorRecord* record = g_module->getContext()->GetLastError();
    return record ? record->code : 0;
}

std::uint64_t ZRErrorSerial() { return g_module ? g_module->getContext()->ErrorSerial() : 0; }

ZRHandle ZRNextHandleValue()
{
    g_handleCounter = g_handleCounter >= 0x7fffffff ? 1 : g_handleCounter + 1;
    return g_handleCounter;
}

void ZRRecordUnknownHandle(const char* source, int line) { ZRRecordError(9998, source, line); }

ZRViewId ZRNewViewId() { return ++g_viewCounter; }

ZRToolkitSettings& ZRSettings()
{
    // Never destroyed: still there for a call from an exit handler.
    static ZRToolkitSettings& settings = *new ZRToolkitSettings;
    return settings;
}

void* ZRAllocateMemory(std::size_t bytes) { return std::malloc(bytes ? bytes : 1); }

bool ZRReadFile(const char* path, std::string& content)
{
    content.clear();
    if (!path)
        return false;
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // A plain file tells its size and is read in one go; anything else is
    // read to its end.
    struct stat st;
    const bool sized = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    content.resize(sized ? static_cast<std::size_t>(st.st_size) : 65536);
    std::size_t done = 0;
    bool ok = true;
    for (;;) {
        if (done == content.size()) {
            if (sized)
                break;
            content.resize(content.size() * 2);
        }
        const ssize_t got = ::read(fd, &content[done], content.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ok = false;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    ::close(fd);
    ok = ok && (!sized || done == content.size());
    content.resize(ok ? done : 0);
    return ok;
}
