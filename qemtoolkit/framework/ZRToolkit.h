// Library-wide accessors of the toolkit and the helpers through which every
// part of it records its errors.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

class ZRModule;
class ZRModelLifecycleService;
template <class K, class S, class M> class ZRContext;

// Null until the first ZRInitialize has created the context and the module.
ZRModule* ZRGetModule();
// Creates the context and the module on the first call; afterwards returns
// the one module.
ZRModule* ZRCreateModule();
// The module's model lifecycle service, or null.
ZRModelLifecycleService* ZRGetModelLifecycleService();

// Records an error in the context (nothing happens before the context
// exists). The text is "%s : file: %s [line=%d]" from the message, or
// "file: %s [line=%d]" without one.
void ZRRecordError(std::int32_t code, const char* source, int line, const char* message = nullptr);
// The code of the recorded error, 0 when none is recorded.
std::int32_t ZRRecordedErrorCode();
// Counts recorded errors, so that a caller can tell whether an error was
// recorded since an earlier reading.
std::uint64_t ZRErrorSerial();

// Memory handed out by the library, freed with ZRFreeMemory.
void* ZRAllocateMemory(std::size_t bytes);

// The whole content of a file (false when it cannot be opened or read).
bool ZRReadFile(const char* path, std::string& content);

// Float to integer conversions that never overflow: NaN gives 0, values
// beyond the range the nearest end of it.
inline std::int32_t ZRTruncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

// Unique identifiers of view services, never reused in a process: the key
// of an element's per-view attributes. 0 names no view.
using ZRViewId = std::uint64_t;
ZRViewId ZRNewViewId();

// Settings the library holds for the life of the process (the [text],
// [selectable_text], [intersect] and [pick] keys of the toolkit profile),
// with their built-in defaults.
struct ZRToolkitSettings {
    std::string textFontName;
    int textWeight = 400;
    std::string textPitch = "variable";
    std::string selectableFontName;
    int selectableWeight = 400;
    std::string selectablePitch;
    int marginWidth = 5;   // [intersect] margin_width
    int rectSize = 6;      // [pick] rect_size
};
ZRToolkitSettings& ZRSettings();
