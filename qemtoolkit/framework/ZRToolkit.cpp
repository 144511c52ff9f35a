#include "ZRToolkit.h"

#include "ZRContext.h"
#include "ZRModelLifecycleService.h"
#include "ZRModule.h"

#include <cstdio>
#include <cstdlib>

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
    static ZRToolkitSettings settings;
    return settings;
}

void* ZRAllocateMemory(std::size_t bytes) { return std::malloc(bytes ? bytes : 1); }
