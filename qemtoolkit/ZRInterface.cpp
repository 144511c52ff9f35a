// The exported functions of the toolkit that initialise and end it, load
// models and report errors.
#include "ZRToolkitInternal.h"

#include "bvg/ZRBvgDisplayData.h"
#include "bvg/ZRBvgLayer.h"
#include "bvg/ZRBvgModelBuilder.h"
#include "bvg/ZRBvgStream.h"
#include "framework/ZRModelLifecycleService.h"
#include "framework/ZRModule.h"
#include "framework/ZRToolkit.h"

#include <cstdlib>
#include <string>

namespace {

// Starts and ends the toolkit, loads BVG files into model handles and reads model data and the
// last error back through plain C functions. Callers hold integer handles; the model lifecycle
// service turns them into objects, and ZRGetBvgModel and ZRGetElementLayer do that look-up for the
// toolkit's own code. Loading, removing and querying models need the module, so ZRInitialize comes
// first. Failure is 0 where a handle is returned and -1 for a status.
const char kSource[] = "ZRInterface";

} // namespace

ZRBvgModel* ZRGetBvgModel(ZRModelHandle handle)
{
    ZRModelLifecycleService* service = ZRGetModelLifecycleService();
    if (!service)
        return nullptr;
    IZRModel* model = service->GetModel(handle);
    // The class ids must be equal, so a model of a derived class with its own id is refused even
    // though the cast below would accept it.
    if (!model || model->GetClassId() != ZRBvgModel::ClassId())
        return nullptr;
    return dynamic_cast<ZRBvgModel*>(model);
}

ZRBvgLayer* ZRGetElementLayer(ZRElementHandle handle)
{
    ZRModelLifecycleService* service = ZRGetModelLifecycleService();
    if (!service)
        return nullptr;
    return dynamic_cast<ZRBvgLayer*>(service->GetElement(handle));
}

extern "C" {

std::int32_t ZRInitialize()
{
    return ZRCreateModule()->initialize();
}

std::int32_t ZRTerminate()
{
    ZRModule* module = ZRGetModule();
    if (module && module->isInitialized())
        module->terminate();
    // The picture store belongs to the process, not to the module, so it is emptied even when no
    // module was initialised.
    ZRForgetDecodedPictures();
    return 0;
}

std::int32_t ZRGetErrorInfo(ZRErrorInfo* info)
{
    ZRModule* module = ZRGetModule();
    if (!module || !info)
        return -1;
    const ZRErrorRecord* record = module->getContext()->GetLastError();
    if (!record)
        return -1;
    // The size is filled in here and not checked on entry, unlike in ZRGetModelInfo.
    info->size = static_cast<std::int32_t>(sizeof(ZRErrorInfo));
    info->code = record->code;
    return 0;
}

ZRModelHandle ZRLoadBVGFile(const char* path)
{
    if (!ZRGetModule())
        return 0;
    ZRModelLifecycleService* service = ZRGetModelLifecycleService();
    if (!service) {
        ZRRecordError(ZR_ERR_INTERNAL, kSource, __LINE__, "no model lifecycle service");
        return 0;
    }
    std::string content;
    // The buffer takes the pointer and size of content, so the file has to be read before the
    // buffer is built, and content must stay unchanged while the stream is in use.
    bool opened = ZRReadFile(path, content);
    ZRMemoryStreamBuf buffer(content.data(), content.size());
    std::istream in(&buffer);
    // An unreadable file reaches the builder as a failed stream, which tells it apart from a file
    // that was read but is empty.
    if (!opened)
        in.setstate(std::ios::failbit);
    ZRBvgModelBuilder builder(in);
    return service->LoadModel(&builder);
}

std::int32_t ZRRemoveModelHandle(ZRModelHandle model)
{
    if (!ZRGetModule())
        return -1;
    ZRModelLifecycleService* service = ZRGetModelLifecycleService();
    if (!service) {
        ZRRecordError(ZR_ERR_INTERNAL, kSource, __LINE__);
        return -1;
    }
    return service->ReleaseModel(model);
}

std::int32_t ZRGetModelInfo(ZRModelHandle model, ZRModelInfo* info)
{
    if (!ZRGetModule())
        return -1;
    // The caller sets size and flags before the call; any other size is refused before a field is
    // written. Groups whose flag is not set keep their old values.
    if (!info || info->size != static_cast<std::int32_t>(sizeof(ZRModelInfo))) {
        ZRRecordError(ZR_ERR_MODEL_INFO, kSource, __LINE__);
        return -1;
    }
    ZRBvgModel* bvg = ZRGetBvgModel(model);
    if (!bvg) {
        ZRRecordError(ZR_ERR_MODEL_INFO, kSource, __LINE__);
        return -1;
    }
    if (info->flags & ZR_MODELINFO_VIEWBOX) {
        const BVGViewBox* box = bvg->GetEffectiveViewBox();
        info->viewBoxX = box->min_x;
        info->viewBoxY = box->min_y;
        info->viewBoxWidth = box->width;
        info->viewBoxHeight = box->height;
    }
    if (info->flags & ZR_MODELINFO_VIEWPORT) {
        info->viewportWidth = bvg->GetViewport()->width;
        info->viewportHeight = bvg->GetViewport()->height;
    }
    return 0;
}

std::int32_t ZREqualHandle(std::int32_t a, std::int32_t b) { return a == b ? 1 : 0; }

// Uses free, so it fits only blocks from the malloc family; null does nothing.
void ZRFreeMemory(void* memory) { std::free(memory); }

} // extern "C"
