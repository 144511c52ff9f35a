// Service and builder interfaces of the toolkit framework.
#pragma once

#include "ZRObject.h"

class IZRModel;
class IZRViewService;
class ZRModelLifecycleService;

// Every service that the context registers has this interface. The two
// kinds that the exports look up are reached without a cast across the
// virtual bases.
class IZRService : public virtual IZRObject {
public:
    virtual IZRViewService* AsViewService() { return nullptr; }
    virtual ZRModelLifecycleService* AsModelLifecycleService() { return nullptr; }
};

class IZRModelBuilder : public virtual IZRObject {
public:
    // A new model, or none (the builder has recorded why).
    virtual IZRModel* build() = 0;
};
