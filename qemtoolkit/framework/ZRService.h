// Service and builder interfaces of the toolkit framework.
#pragma once

#include "ZRObject.h"

class IZRModel;

// Every service that the context registers has this interface.
class IZRService : public virtual IZRObject {};

class IZRModelBuilder : public virtual IZRObject {
public:
    // A new model, or none (the builder has recorded why).
    virtual IZRModel* build() = 0;
};
