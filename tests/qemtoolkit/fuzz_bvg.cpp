// libFuzzer target: every input is written to a file and loaded through
// ZRLoadBVGFile; a model that loads is walked and removed again.
#include "qemtoolkit.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static bool initialised = (ZRInitialize(), true);
    static std::string path = "/tmp/fuzz_bvg_" + std::to_string(getpid()) + ".bvg";
    (void)initialised;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return 0;
    if (size > 0)
        std::fwrite(data, 1, size, file);
    std::fclose(file);
    ZRModelHandle model = ZRLoadBVGFile(path.c_str());
    if (model != 0) {
        ZRModelInfo info{};
        info.size = sizeof info;
        info.flags = ZR_MODELINFO_VIEWBOX | ZR_MODELINFO_VIEWPORT;
        ZRGetModelInfo(model, &info);
        ZRRemoveModelHandle(model);
    }
    return 0;
}
