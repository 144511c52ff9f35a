// The service that loads models and turns models and elements into handles.
#pragma once

#include "ZRHandleManager.h"
#include "ZRService.h"


class IZRElement;
class IZRModel;

using ZRModelHandleManager = ZRReferenceCountableHandleManager<ZRHandle, IZRModel, 1>;
using ZRElementHandleManager = ZRReferenceCountableHandleManager<ZRHandle, IZRElement, 0>;

class IZRModelLifecycleService : public IZRService {
public:
    virtual ZRHandle LoadModel(IZRModelBuilder* builder) = 0;
    virtual int Reserved(std::int32_t value) = 0;
    virtual int AddModelReference(ZRHandle handle) = 0;
    virtual int ReleaseModel(ZRHandle handle) = 0;
    virtual IZRModel* GetModel(ZRHandle handle) = 0;
    virtual int HasModel(ZRHandle handle) = 0;
    virtual ZRHandle RegisterElement(IZRElement* element) = 0;
    virtual int ReleaseElement(ZRHandle handle) = 0;
    virtual IZRElement* GetElement(ZRHandle handle) = 0;
};

class ZRModelLifecycleService : public IZRModelLifecycleService, public virtual ZRObject {
public:
    ZRModelLifecycleService();
    ~ZRModelLifecycleService() override;
    ZRModelLifecycleService* AsModelLifecycleService() override { return this; }

    ZRHandle LoadModel(IZRModelBuilder* builder) override;
    int Reserved(std::int32_t) override { return 0; }
    int AddModelReference(ZRHandle handle) override;
    // Releases one reference; the model is destroyed with its last one, and
    // with it every element handle that names one of its elements.
    int ReleaseModel(ZRHandle handle) override;
    IZRModel* GetModel(ZRHandle handle) override;
    int HasModel(ZRHandle handle) override;
    ZRHandle RegisterElement(IZRElement* element) override;
    // The same for an element that the caller knows to be held by that
    // model (its entry names it without walking up from the element).
    ZRHandle RegisterElement(IZRElement* element, const IZRModel* holder);
    int ReleaseElement(ZRHandle handle) override;
    IZRElement* GetElement(ZRHandle handle) override;

    const ZRModelHandleManager& Models() const { return m_models; }
    const ZRElementHandleManager& Elements() const { return m_elements; }

private:
    ZRElementHandleManager m_elements;
    ZRModelHandleManager m_models;
    // (Each element handle's entry names the model that holds its element.)
};
