// The exported functions of view services and element attributes.
#include "ZRToolkitInternal.h"

#include "bvg/ZRBvgLayer.h"
#include "bvg/ZRBvgOptionalModelAttribute.h"
#include "bvg/ZRBvgViewService.h"
#include "framework/ZRModelLifecycleService.h"
#include "framework/ZRModule.h"
#include "framework/ZRToolkit.h"

#include <cstring>
#include <vector>

namespace {

// Creates and removes view services, passes drawing, view settings and searches on to them, and
// reads or changes the display attributes of single layers. Each exported call first needs the
// module and fails without it, with 0 from ZRCreateViewService and -1 from the others. A view
// handle is resolved through the module's context, an element handle through the model lifecycle
// service. ZRSearchElements produces the element handles that the attribute calls take, and
// ZRRemoveElementHandle gives them back. Structures passed in carry their own size, which must
// match exactly, and flags that choose the fields to read or write.
const char kSource[] = "ZRViewInterface";

// The view service of a handle; records 5 when there is none.
IZRViewService* lookupView(ZRViewServiceHandle handle, int line)
{
    // A missing module, an unknown handle and a service that is no view all end in the same null
    // and the same error record. The line comes from the caller, so the record points to the
    // exported function and not to this helper.
    ZRModule* module = ZRGetModule();
    IZRService* service = module ? module->getContext()->GetService(handle) : nullptr;
    IZRViewService* view = service ? service->AsViewService() : nullptr;
    if (!view)
        ZRRecordError(ZR_ERR_NO_VIEW, kSource, line, "no view service");
    return view;
}

ZRBvgAttributePair toLayerPair(const ZRAttributePair& p) { return ZRBvgAttributePair{p.set, p.value}; }

ZRAttributePair toInterfacePair(const ZRBvgAttributePair& p) { return ZRAttributePair{p.set, p.value}; }

// Applies 1 (do), 0 (undo), -1 (refused, 9999) or anything else (nothing).
int applyFlag(ZRBvgLayer* layer, std::int32_t value, void (ZRBvgLayer::*on)(), void (ZRBvgLayer::*off)(), int line)
{
    // Only -1 makes the caller stop. A value such as 2 calls neither method and still returns 0,
    // so the layer keeps its state and the call goes on.
    if (value == 1)
        (layer->*on)();
    else if (value == 0)
        (layer->*off)();
    else if (value == -1) {
        ZRRecordError(ZR_ERR_VALUE, kSource, line, "attribute value -1");
        return -1;
    }
    return 0;
}

} // namespace

ZRBvgViewService* ZRGetViewService(ZRViewServiceHandle handle)
{
    ZRModule* module = ZRGetModule();
    IZRService* service = module ? module->getContext()->GetService(handle) : nullptr;
    // Narrower than lookupView: the service must be a ZRBvgViewService, not just some
    // IZRViewService.
    return dynamic_cast<ZRBvgViewService*>(service);
}

extern "C" {

ZRViewServiceHandle ZRCreateViewService(QWidget* window, ZRModelHandle model, const ZRViewServiceOptions* options)
{
    ZRModule* module = ZRGetModule();
    ZRModelLifecycleService* lifecycle = ZRGetModelLifecycleService();
    if (!module || !lifecycle)
        return 0;
    IZRModel* found = lifecycle->GetModel(model);
    if (!found) {
        ZRRecordError(ZR_ERR_INTERNAL, kSource, __LINE__, "no model");
        return 0;
    }
    // A model of another class gives 0 without an error record, unlike an unknown handle above.
    // The exact class check also means that the cast below cannot yield null.
    if (found->GetClassId() != ZRBvgModel::ClassId())
        return 0;
    auto* view = new ZRBvgViewService(window, dynamic_cast<ZRBvgModel*>(found), options);
    ZRViewServiceHandle handle = module->getContext()->RegisterService(view);
    // Handle 0 means that the context did not take the view, so it still belongs to this function
    // and is deleted here.
    if (handle == 0)
        delete view;
    return handle;
}

std::int32_t ZRRemoveViewService(ZRViewServiceHandle view)
{
    ZRModule* module = ZRGetModule();
    if (!module)
        return -1;
    IZRService* service = module->getContext()->GetService(view);
    // An unknown handle gives a null service and passes this test; RemoveService then decides the
    // result.
    if (service && !dynamic_cast<IZRViewService*>(service)) {
        // Never another service (the model lifecycle service) by this call.
        ZRRecordError(ZR_ERR_NO_VIEW, kSource, __LINE__, "not a view service");
        return -1;
    }
    return module->getContext()->RemoveService(view);
}

std::int32_t ZRUpdateView(ZRViewServiceHandle view, QPainter* dc)
{
    if (!ZRGetModule())
        return -1;
    IZRViewService* service = lookupView(view, __LINE__);
    return service ? service->UpdateView(dc) : -1;
}

std::int32_t ZRInvalidateChangedArea(ZRViewServiceHandle view)
{
    if (!ZRGetModule())
        return -1;
    IZRViewService* service = lookupView(view, __LINE__);
    if (!service) {
        ZRRecordError(ZR_ERR_NO_VIEW, kSource, __LINE__, "ZRInvalidateChangedArea");
        return -1;
    }
    return service->InvalidateChangedArea();
}

std::int32_t ZRSetViewInfo(ZRViewServiceHandle view, const ZRViewInfo* info)
{
    if (!ZRGetModule())
        return -1;
    // A visible area and a zoom cannot be set in one call: either flag alone passes, both together
    // are an argument error. The checks come before the view look-up, so bad arguments are
    // reported even when the view handle is bad too.
    if (!info || info->size != std::int32_t(sizeof(ZRViewInfo)) ||
        ((info->flags & ZR_VIEWINFO_VISIBLE) && (info->flags & ZR_VIEWINFO_ZOOM))) {
        ZRRecordError(ZR_ERR_ARGUMENT, kSource, __LINE__, "ZRSetViewInfo");
        return -1;
    }
    IZRViewService* service = lookupView(view, __LINE__);
    return service ? service->SetViewInfo(*info) : -1;
}

std::int32_t ZRGetViewInfo(ZRViewServiceHandle view, ZRViewInfo* info)
{
    if (!ZRGetModule())
        return -1;
    // A null or wrongly sized structure is refused without an error record, unlike in
    // ZRSetViewInfo.
    if (!info || info->size != std::int32_t(sizeof(ZRViewInfo)))
        return -1;
    IZRViewService* service = lookupView(view, __LINE__);
    if (!service)
        return -1;
    // The view fills a local structure first, so the caller's fields change only after GetViewInfo
    // has succeeded, and then only the groups asked for in flags.
    ZRViewInfo full{};
    full.size = sizeof full;
    if (service->GetViewInfo(full) != 0)
        return -1;
    info->size = sizeof(ZRViewInfo);
    const std::uint32_t flags = info->flags;
    if (flags & ZR_VIEWINFO_VISIBLE) {
        info->visibleX = full.visibleX;
        info->visibleY = full.visibleY;
        info->visibleWidth = full.visibleWidth;
        info->visibleHeight = full.visibleHeight;
    }
    if (flags & ZR_VIEWINFO_CLIENT) {
        info->clientWidth = full.clientWidth;
        info->clientHeight = full.clientHeight;
    }
    if (flags & ZR_VIEWINFO_VIEWBOX) {
        info->viewBoxX = full.viewBoxX;
        info->viewBoxY = full.viewBoxY;
        info->viewBoxWidth = full.viewBoxWidth;
        info->viewBoxHeight = full.viewBoxHeight;
    }
    if (flags & ZR_VIEWINFO_VIEWPORT) {
        info->viewportWidth = full.viewportWidth;
        info->viewportHeight = full.viewportHeight;
    }
    if (flags & ZR_VIEWINFO_ZOOM)
        info->zoom = full.zoom;
    return 0;
}

std::int32_t ZRSearchElements(ZRViewServiceHandle view, const ZRSearchCriteria* criteria, std::uint32_t* count,
                              ZRElementHandle** handles)
{
    if (!ZRGetModule())
        return -1;
    // This refusal and the one for a missing view leave both count and handles untouched; the
    // later exits set count.
    if (!criteria || criteria->size != std::int32_t(sizeof(ZRSearchCriteria)) || !count || !handles) {
        ZRRecordError(ZR_ERR_ARGUMENT, kSource, __LINE__, "ZRSearchElements");
        return -1;
    }
    IZRViewService* service = lookupView(view, __LINE__);
    if (!service)
        return -1;
    // The list is the search's own for the length of the call and emptied
    // before it returns (its storage is kept, so that a search allocates
    // none).
    static thread_local std::vector<IZRElement*> list;
    // The destructor empties the list on every return path below, so no element pointers remain in
    // it for the next search on this thread.
    struct Emptied {
        std::vector<IZRElement*>& list;
        ~Emptied() { list.clear(); }
    } emptied{list};
    std::vector<IZRElement*>& found = list;
    const IZRModel* holder = nullptr;
    const int result = service->SearchElements(*criteria, found, holder);
    ZRModelLifecycleService* lifecycle = ZRGetModelLifecycleService();
    // A search without a hit is a success: the result is 0 and count is 0, but handles is not
    // written. Callers must therefore look at count before they use the array.
    if (result != 0 || found.empty() || !lifecycle) {
        *count = 0;
        return result;
    }
    // The array passes to the caller, who has to release it. Three hits, for example, take three
    // times the size of a handle.
    auto* array = static_cast<ZRElementHandle*>(ZRAllocateMemory(found.size() * sizeof(ZRElementHandle)));
    if (!array) {
        ZRRecordError(ZR_ERR_INTERNAL, kSource, __LINE__, "out of memory");
        *count = 0;
        return -1;
    }
    // Handles stand in the order in which the search found the elements. Each is registered
    // together with the model that the search reported as holder.
    for (std::size_t i = 0; i < found.size(); ++i)
        array[i] = lifecycle->RegisterElement(found[i], holder);
    *count = std::uint32_t(found.size());
    *handles = array;
    return 0;
}

// The view handle is not used: the layers are found by their element handles alone. The same
// attributes go to each handle in turn.
std::int32_t ZRSetElementAttributes(ZRViewServiceHandle, std::uint32_t count, const ZRElementHandle* handles,
                                    const ZRElementAttributes* attributes)
{
    if (!ZRGetModule())
        return -1;
    // Tested before the pointers, so a call with count 0 succeeds even with null attributes and
    // null handles.
    if (count == 0)
        return 0;
    if (!attributes) {
        ZRRecordError(ZR_ERR_INTERNAL, kSource, __LINE__, "no attributes");
        return -1;
    }
    if (attributes->size != std::int32_t(sizeof(ZRElementAttributes))) {
        ZRRecordError(ZR_ERR_ARGUMENT, kSource, __LINE__, "ZRSetElementAttributes");
        return -1;
    }
    if (!handles) {
        ZRRecordError(ZR_ERR_ARGUMENT, kSource, __LINE__, "no handles");
        return -1;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        ZRBvgLayer* layer = ZRGetElementLayer(handles[i]);
        // A bad handle ends the call at once. Layers earlier in the array keep the changes already
        // made; later ones are not reached.
        if (!layer) {
            ZRRecordError(ZR_ERR_INTERNAL, kSource, __LINE__, "no element");
            return -1;
        }
        // Without the display flag nothing is changed, but the loop still checks that each handle
        // leads to a layer.
        if (!(attributes->flags & ZR_ELEMENT_DISPLAY))
            continue;
        const ZRDisplayAttributes* d = attributes->display;
        if (!d || d->size != std::int32_t(sizeof(ZRDisplayAttributes))) {
            ZRRecordError(ZR_ERR_ARGUMENT, kSource, __LINE__, "ZRSetElementAttributes display");
            return -1;
        }
        // A layer that cannot be selected is skipped without an error, and none of the colours or
        // the font weight are applied to it either.
        if (!layer->IsSelectable())
            continue;
        // Selection is applied before highlighting, so a highlight value of -1 fails the call
        // after the selection of this layer has already changed.
        if ((d->flags & ZR_DISPLAY_SELECTED) &&
            applyFlag(layer, d->selected, &ZRBvgLayer::Select, &ZRBvgLayer::Unselect, __LINE__) != 0)
            return -1;
        if ((d->flags & ZR_DISPLAY_HIGHLIGHTED) &&
            applyFlag(layer, d->highlighted, &ZRBvgLayer::Highlight, &ZRBvgLayer::Unhighlight, __LINE__) != 0)
            return -1;
        // One local pair is refilled for each flagged attribute. Attributes without their flag are
        // not passed to the layer and keep what they had.
        ZRBvgAttributePair pair;
        if (d->flags & ZR_DISPLAY_TEXT_COLOR) {
            pair = toLayerPair(d->textColor);
            layer->SetTextColor(&pair);
        }
        if (d->flags & ZR_DISPLAY_TEXT_BACKGROUND_COLOR) {
            pair = toLayerPair(d->textBackgroundColor);
            layer->SetTextBackgroundColor(&pair);
        }
        if (d->flags & ZR_DISPLAY_FONT_WEIGHT) {
            pair = toLayerPair(d->fontWeight);
            layer->SetFontWeight(&pair);
        }
        if (d->flags & ZR_DISPLAY_LINE_COLOR) {
            pair = toLayerPair(d->lineColor);
            layer->SetLineColor(&pair);
        }
        if (d->flags & ZR_DISPLAY_FILL_COLOR) {
            pair = toLayerPair(d->fillColor);
            layer->SetFillColor(&pair);
        }
    }
    return 0;
}

// Fills only what the flags ask for, at two levels: the flags of the element structure and, when
// its display flag is set, those of the display structure, which the caller supplies with its size
// set. The view handle matters only for the bounds.
std::int32_t ZRGetElementAttributes(ZRViewServiceHandle view, ZRElementHandle element,
                                    ZRElementAttributes* attributes)
{
    if (!ZRGetModule())
        return -1;
    if (!attributes || attributes->size != std::int32_t(sizeof(ZRElementAttributes))) {
        ZRRecordError(ZR_ERR_ARGUMENT, kSource, __LINE__, "ZRGetElementAttributes");
        return -1;
    }
    ZRModelLifecycleService* lifecycle = ZRGetModelLifecycleService();
    IZRElement* object = lifecycle ? lifecycle->GetElement(element) : nullptr;
    if (!object) {
        ZRRecordError(ZR_ERR_NO_ELEMENT, kSource, __LINE__, "no element");
        return -1;
    }
    const ZRClassId id = object->GetClassId();
    const bool text = id == ZRBvgLayerWithSelectableText::ClassId();
    // Only these two exact classes are answered. The cast to ZRBvgLayer below relies on this
    // check, and kind follows from it: 1 for text, 2 for a path.
    if (!text && id != ZRBvgLayerWithSelectablePath::ClassId()) {
        ZRRecordError(ZR_ERR_INTERNAL, kSource, __LINE__, "not a selectable layer");
        return -1;
    }
    auto* layer = dynamic_cast<ZRBvgLayer*>(object);
    const std::uint32_t flags = attributes->flags;
    if (flags & ZR_ELEMENT_RESERVED)
        attributes->reserved = 0;
    if (flags & ZR_ELEMENT_HAS_CHILDREN)
        attributes->hasChildren = layer->GetChildren().empty() ? 0 : 1;
    if (flags & ZR_ELEMENT_KIND)
        attributes->kind = text ? 1 : 2;
    if (!(flags & ZR_ELEMENT_DISPLAY))
        return 0;
    ZRDisplayAttributes* d = attributes->display;
    // The fields of the outer structure are already written at this point, so they hold new values
    // even when the display structure is refused.
    if (!d || d->size != std::int32_t(sizeof(ZRDisplayAttributes))) {
        ZRRecordError(ZR_ERR_ARGUMENT, kSource, __LINE__, "ZRGetElementAttributes display");
        return -1;
    }
    // The caller gets its own copy, including the closing zero byte: an id of 3 characters takes 4
    // bytes. When the memory cannot be had, id becomes null and the call still goes on to the
    // other fields.
    if (d->flags & ZR_DISPLAY_ID) {
        const std::string& layerId = layer->GetId();
        auto* copy = static_cast<char*>(ZRAllocateMemory(layerId.size() + 1));
        if (copy)
            std::memcpy(copy, layerId.c_str(), layerId.size() + 1);
        d->id = copy;
    }
    // The class check above let only the two selectable classes through, so the layer is not asked
    // again.
    if (d->flags & ZR_DISPLAY_SELECTABLE)
        d->selectable = 1;
    if (d->flags & ZR_DISPLAY_SELECTED)
        d->selected = layer->IsSelected();
    if (d->flags & ZR_DISPLAY_HIGHLIGHTED)
        d->highlighted = layer->IsHighlighted();
    if (d->flags & ZR_DISPLAY_BOUNDS) {
        ZRRect box;
        // The bounds depend on the view, so the handle is resolved only here. Without a view an
        // error is recorded, but the call continues and hands out the box as it was constructed.
        IZRViewService* service = lookupView(view, __LINE__);
        if (auto* bvgView = dynamic_cast<ZRBvgViewService*>(service))
            bvgView->GetLayerBounds(*layer, box);
        d->boundsLeft = box.left;
        d->boundsTop = box.top;
        d->boundsRight = box.right;
        d->boundsBottom = box.bottom;
    }
    const ZRBvgTempAttributes& t = layer->GetTempAttributes();
    if (d->flags & ZR_DISPLAY_TEXT_COLOR)
        d->textColor = toInterfacePair(t.textColor);
    if (d->flags & ZR_DISPLAY_TEXT_BACKGROUND_COLOR)
        d->textBackgroundColor = toInterfacePair(t.textBackgroundColor);
    if (d->flags & ZR_DISPLAY_FONT_WEIGHT)
        d->fontWeight = toInterfacePair(t.fontWeight);
    if (d->flags & ZR_DISPLAY_LINE_COLOR)
        d->lineColor = toInterfacePair(t.lineColor);
    if (d->flags & ZR_DISPLAY_FILL_COLOR)
        d->fillColor = toInterfacePair(t.fillColor);
    return 0;
}

std::int32_t ZRRemoveElementHandle(ZRViewServiceHandle, std::uint32_t count, const ZRElementHandle* handles)
{
    if (!ZRGetModule())
        return -1;
    ZRModelLifecycleService* lifecycle = ZRGetModelLifecycleService();
    // Null handles or a count of 0 skip the loop and give 0. Entries of 0 are passed over, so an
    // array with gaps may be handed in.
    for (std::uint32_t i = 0; handles && i < count; ++i) {
        if (handles[i] == 0)
            continue;
        // The outcome of a single release does not change the result, and without the service an
        // error is recorded for each handle that is not 0 while the function still returns 0.
        if (lifecycle)
            lifecycle->ReleaseElement(handles[i]);
        else
            ZRRecordError(ZR_ERR_INTERNAL, kSource, __LINE__, "no model lifecycle service");
    }
    return 0;
}

std::int32_t ZRCreateBitmapImageForPrinting(ZRViewServiceHandle view, QPainter* dc, QImage* bitmap)
{
    if (!ZRGetModule())
        return -1;
    IZRViewService* service = lookupView(view, __LINE__);
    return service ? service->CreateBitmapImageForPrinting(dc, bitmap) : -1;
}

} // extern "C"
