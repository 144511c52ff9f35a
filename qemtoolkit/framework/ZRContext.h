// The toolkit context: the process-wide registry of services and the record
// of the last error.
#pragma once

#include "ZRErrorInfo.h"
#include "ZRHandleManager.h"
#include "ZRService.h"

#include <cstdint>
#include <vector>

// Joins a replaceable service registry with an error store that can pass its work to a delegate.
// InitializeServices has to run before services can be registered; until then registering gives 0,
// looking up gives null and removing fails with -1. Error calls go to the delegate while one is
// set, otherwise to the context's own record.
template <class K, class S, class M>
class IZRContext : public virtual IZRErrorInformer {
public:
    virtual K RegisterService(S* service) = 0;
    virtual S* GetService(K handle) = 0;
    virtual int RemoveService(K handle) = 0;
    virtual M* GetServiceManager() = 0;
    virtual void InitializeServices() = 0;
    virtual M* DetachServiceManager() = 0;
    virtual int HasError() const = 0;
};

template <class K, class S, class M>
class ZRContext : public virtual IZRContext<K, S, M>,
                  public virtual IZRErrorInformer,
                  public IZRErrorInfoManager {
public:
    ZRContext() = default;
    ZRContext(const ZRContext&) = delete;
    ZRContext& operator=(const ZRContext&) = delete;

    ~ZRContext() override
    {
        // Deleted whatever m_ownsServiceManager says: a registry detached but not yet replaced is
        // still held here, so the caller of DetachServiceManager must not delete it. It goes
        // before the error store, which is thus still there while service destructors run.
        delete m_serviceManager;
        // Registries that a terminate detached and a later initialise
        // replaced are nobody's: they go with the context.
        for (M* old : m_replaced)
            delete old;
        delete m_lastError;
        if (m_ownsErrorInfoManager)
            delete m_errorInfoManager;
    }

    // --- IZRErrorInfoManager: the context's own error store
    void SetError(std::int32_t code, const std::string& text) override
    {
        if (m_errorInfoManager) {
            m_errorInfoManager->SetError(code, text);
        } else {
            ownClearError();
            m_lastError = new ZRErrorRecord{8, code, text};
        }
        // Delegated errors count too, and ClearError leaves the count alone, so a repeat of the
        // same error still shows.
        ++m_errorSerial;
    }
    void ClearError() override
    {
        if (m_errorInfoManager)
            m_errorInfoManager->ClearError();
        else
            ownClearError();
    }
    const ZRErrorRecord* GetLastError() const override
    {
        return m_errorInfoManager ? m_errorInfoManager->GetLastError() : m_lastError;
    }
    int HasError() const override { return GetLastError() ? 1 : 0; }

    // --- IZRErrorInformer
    void SetErrorInfoManager(IZRErrorInfoManager* manager) override
    {
        // Setting the same manager again must not delete it; passing null deletes the old delegate
        // and brings the context's own record back into use.
        if (m_ownsErrorInfoManager && m_errorInfoManager != manager)
            delete m_errorInfoManager;
        m_errorInfoManager = manager;
        m_ownsErrorInfoManager = manager != nullptr;
    }

    // --- IZRContext
    K RegisterService(S* service) override
    {
        return m_serviceManager ? m_serviceManager->Register(service) : 0;
    }
    S* GetService(K handle) override
    {
        return m_serviceManager ? m_serviceManager->Get(handle) : nullptr;
    }
    int RemoveService(K handle) override
    {
        if (!m_serviceManager) {
            ZRRecordUnknownHandle("framework/ZRContext", __LINE__);
            return -1;
        }
        return m_serviceManager->Remove(handle);
    }
    M* GetServiceManager() override { return m_serviceManager; }

    void InitializeServices() override
    {
        ClearError();
        // An owned registry is destroyed here; a detached one was handed out and may still be in
        // use, so it is parked. Initialise (A), detach, initialise (B): A waits in m_replaced, B
        // is current, and the destructor frees both.
        if (m_ownsServiceManager)
            delete m_serviceManager;
        else if (m_serviceManager)
            m_replaced.push_back(m_serviceManager);
        m_serviceManager = new M;
        m_ownsServiceManager = true;
    }

    M* DetachServiceManager() override
    {
        // The pointer stays set, so GetService keeps finding services in the detached registry
        // until the next InitializeServices.
        m_ownsServiceManager = false;
        return m_serviceManager;
    }

    // Counts every SetError: a caller compares two readings to learn whether
    // an error was recorded in between.
    std::uint64_t ErrorSerial() const { return m_errorSerial; }

private:
    void ownClearError()
    {
        delete m_lastError;
        m_lastError = nullptr;
    }

    M* m_serviceManager = nullptr;
    bool m_ownsServiceManager = false;
    ZRErrorRecord* m_lastError = nullptr;
    IZRErrorInfoManager* m_errorInfoManager = nullptr;
    bool m_ownsErrorInfoManager = false;
    std::vector<M*> m_replaced;
    std::uint64_t m_errorSerial = 0;
};

using ZRServiceRegistry = ZRSingletonObjectHandleManager<ZRHandle, IZRService, 1>;
using ZRToolkitContext = ZRContext<ZRHandle, IZRService, ZRServiceRegistry>;
