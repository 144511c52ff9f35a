/*
 * Drives the start and end of the toolkit through the context it owns. initialize sets up the
 * context's services and registers a fresh model lifecycle service, whose handle
 * getModelLifecycleService later resolves through the registry; terminate detaches the registry
 * and lets initialize run again.
 */
#include "ZRModule.h"

#include "ZRModelLifecycleService.h"
#include "ZRToolkit.h"

ZRModule::ZRModule(ZRToolkitContext* context) : m_context(context) {}

ZRModule::~ZRModule() { delete m_context; }

int ZRModule::initialize()
{
    if (m_initialized == 1) {
        m_context->SetError(1, "ZRModule::initialize");
        return -1;
    }
    m_context->ClearError();
    m_context->InitializeServices();
    setModelLifecycleService(new ZRModelLifecycleService);
    m_initialized = 1;
    return 0;
}

int ZRModule::checkInitialized()
{
    if (m_initialized)
        return 0;
    m_context->SetError(2, "ZRModule::checkInitialized");
    return -1;
}

int ZRModule::terminate()
{
    if (checkInitialized() != 0)
        return -1;
    // The detached registry stays in use: models, elements and views live on.
    m_context->DetachServiceManager();
    // m_serviceHandle keeps its value, so the next initialize passes the old handle to
    // RemoveService before it registers a new service.
    m_initialized = 0;
    return 0;
}

ZRModelLifecycleService* ZRModule::getModelLifecycleService() const
{
    ZRServiceRegistry* registry = m_context->GetServiceManager();
    if (!registry)
        return nullptr;
    IZRService* service = registry->Get(m_serviceHandle);
    return service ? service->AsModelLifecycleService() : nullptr;
}

ZRHandle ZRModule::setModelLifecycleService(ZRModelLifecycleService* service)
{
    if (m_serviceHandle != 0)
        m_context->RemoveService(m_serviceHandle);
    m_serviceHandle = m_context->RegisterService(service);
    return m_serviceHandle;
}
