// Forwards of qem_src0's error record, close-all and settings reload under
// qem_src1's ordinals. The export names are those of qem_src0, so the
// forward reaches qem_src0's own definitions through its library handle
// (never this library's symbol of the same name).
#include "qem_src1.h"
#include "qem_src0.h"

#include <dlfcn.h>

namespace {

void* src0Symbol(const char* name)
{
    static void* handle = [] {
        Dl_info info{};
        // QEM_SetErrorStatus exists in qem_src0 alone.
        if (!dladdr(reinterpret_cast<void*>(&QEM_SetErrorStatus), &info) || !info.dli_fname)
            return static_cast<void*>(nullptr);
        return dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    }();
    return handle ? dlsym(handle, name) : nullptr;
}

template <typename F>
F src0(const char* name)
{
    return reinterpret_cast<F>(src0Symbol(name));
}

} // namespace

extern "C" {

int QEM_GetErrorStatus(int* detail, QString* source, QString* text)
{
    using Fn = int (*)(int*, QString*, QString*);
    static const Fn f = src0<Fn>("QEM_GetErrorStatus");
    return f ? f(detail, source, text) : 0;
}

void QEM_AllCloseHandle()
{
    using Fn = void (*)();
    static const Fn f = src0<Fn>("QEM_AllCloseHandle");
    if (f)
        f();
}

void QEM_ReloadEnvSettings()
{
    using Fn = void (*)();
    static const Fn f = src0<Fn>("QEM_ReloadEnvSettings");
    if (f)
        f();
}

} // extern "C"
