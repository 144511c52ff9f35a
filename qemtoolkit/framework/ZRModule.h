// The one object the interface functions reach: it initialises and ends the
// toolkit and knows the handle of the model lifecycle service.
#pragma once

#include "ZRContext.h"

class ZRModelLifecycleService;

class ZRModule {
public:
    explicit ZRModule(ZRToolkitContext* context);   // takes the context over
    virtual ~ZRModule();
    ZRModule(const ZRModule&) = delete;
    ZRModule& operator=(const ZRModule&) = delete;

    int initialize();
    int checkInitialized();
    int terminate();
    int isInitialized() const { return m_initialized; }
    ZRToolkitContext* getContext() const { return m_context; }
    ZRModelLifecycleService* getModelLifecycleService() const;
    ZRHandle setModelLifecycleService(ZRModelLifecycleService* service);
    ZRHandle serviceHandle() const { return m_serviceHandle; }

private:
    ZRToolkitContext* m_context;
    ZRHandle m_serviceHandle = 0;
    int m_initialized = 0;
};
