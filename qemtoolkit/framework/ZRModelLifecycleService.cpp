/*
 * Hands out handles for models and elements and ties the element handles to the life of their
 * model. LoadModel builds a model and registers it; RegisterElement registers an element and notes
 * in its entry the model that holds it. ReleaseModel uses that note to drop a model's element
 * handles along with its last reference, so an entry without the right owner would be left behind.
 */
#include "ZRModelLifecycleService.h"

#include "../bvg/ZRBvgElement.h"
#include "../bvg/ZRBvgLayer.h"

ZRModelLifecycleService::ZRModelLifecycleService() = default;

ZRModelLifecycleService::~ZRModelLifecycleService()
{
    // Element entries point at models as their owners, so they go first.
    m_elements.Clear();
    m_models.Clear();
}

ZRHandle ZRModelLifecycleService::LoadModel(IZRModelBuilder* builder)
{
    IZRModel* model = builder ? builder->build() : nullptr;
    if (!model)
        return 0;
    return m_models.Register(model);
}

int ZRModelLifecycleService::AddModelReference(ZRHandle handle)
{
    return m_models.AddReference(handle);
}

int ZRModelLifecycleService::ReleaseModel(ZRHandle handle)
{
    IZRModel* model = m_models.Get(handle);
    // The count is read before Release lowers it: with two references the first call leaves the
    // element handles alone and the second forgets them.
    if (model && m_models.GetReferences(handle) <= 1) {
        // The model goes now: no element handle may outlive it.
        m_elements.ForgetIf([&](const ZRHandleEntry<IZRElement>& entry) { return entry.owner == model; });
    }
    return m_models.Release(handle);
}

IZRModel* ZRModelLifecycleService::GetModel(ZRHandle handle) { return m_models.Get(handle); }

int ZRModelLifecycleService::HasModel(ZRHandle handle) { return m_models.Get(handle) ? 1 : 0; }

ZRHandle ZRModelLifecycleService::RegisterElement(IZRElement* element)
{
    return RegisterElement(element, nullptr);
}

ZRHandle ZRModelLifecycleService::RegisterElement(IZRElement* element, const IZRModel* holder)
{
    ZRHandle handle = m_elements.Register(element);
    ZRHandleEntry<IZRElement>* entry = handle != 0 ? m_elements.Entry(handle) : nullptr;
    // An owner already noted stays, even when a later call names another holder.
    if (entry && !entry->owner) {
        const IZRModel* model = holder;
        if (!model) {
            // Walk up to the model that holds the element.
            model = element->AsModel();
            for (IZRLayer* up = element->GetParent(); !model && up; up = up->GetParent())
                model = up->AsModel();
        }
        entry->owner = model;
    }
    return handle;
}

int ZRModelLifecycleService::ReleaseElement(ZRHandle handle)
{
    return m_elements.Release(handle);
}

IZRElement* ZRModelLifecycleService::GetElement(ZRHandle handle) { return m_elements.Get(handle); }
