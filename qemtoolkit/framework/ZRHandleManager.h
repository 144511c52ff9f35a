// Handle managers: tables that turn objects into 32-bit handles.
//
// Handles come from one process-wide counter (never 0, never an address).
// Registering the same object again gives the same handle, two live objects
// never share one, and a value can only come back for a new object after the
// counter has gone round.
#pragma once

#include "ZRObject.h"

#include <cstdint>
#include <map>
#include <unordered_map>

using ZRHandle = std::int32_t;

// The next value of the process-wide handle counter: 1, 2, ... up to the
// largest i32, then 1 again.
ZRHandle ZRNextHandleValue();

// Records 9998 with "file: %s [line=%d]" for a handle that a manager does
// not hold.
void ZRRecordUnknownHandle(const char* source, int line);

template <class K, class T>
class IZRHandleManager : public virtual IZRObject {
public:
    virtual K Register(T* object) = 0;
    virtual T* Get(K handle) = 0;
    virtual int Remove(K handle) = 0;
    virtual int Clear() = 0;
};

template <class K, class T>
class IZRReferenceCountableHandleManager : public IZRHandleManager<K, T> {
public:
    virtual int AddReference(K handle) = 0;
    virtual int Release(K handle) = 0;
};

template <class T>
struct ZRHandleEntry {
    T* object = nullptr;
    std::int32_t references = 0;
    const void* owner = nullptr;    // what the user of the manager says holds the object
};

template <class K, class T, int owns>
class ZRReferenceCountableHandleManager : public IZRReferenceCountableHandleManager<K, T>,
                                          public virtual ZRObject {
public:
    ZRReferenceCountableHandleManager() = default;
    ZRReferenceCountableHandleManager(const ZRReferenceCountableHandleManager&) = delete;
    ZRReferenceCountableHandleManager& operator=(const ZRReferenceCountableHandleManager&) = delete;
    ~ZRReferenceCountableHandleManager() override { Clear(); }

    K Register(T* object) override
    {
        if (!object)
            return 0;
        K handle;
        auto known = m_byObject.find(object);
        if (known == m_byObject.end()) {
            handle = newHandle();
            m_entries.emplace(handle, ZRHandleEntry<T>{object, 0});
            m_byObject.emplace(object, handle);
        } else {
            handle = known->second;
        }
        return AddReference(handle) == 0 ? handle : 0;
    }

    T* Get(K handle) override
    {
        auto it = m_entries.find(handle);
        return it == m_entries.end() ? nullptr : it->second.object;
    }

    int Remove(K handle) override { return Release(handle); }

    int Clear() override
    {
        while (!m_entries.empty()) {
            auto first = m_entries.begin();
            T* object = first->second.object;
            m_byObject.erase(object);
            m_entries.erase(first);
            if (owns)
                delete object;
        }
        return 0;
    }

    int AddReference(K handle) override
    {
        auto it = m_entries.find(handle);
        if (it == m_entries.end()) {
            ZRRecordUnknownHandle("framework/ZRReferenceCountableHandleManager", __LINE__);
            return -1;
        }
        ++it->second.references;
        return 0;
    }

    int Release(K handle) override
    {
        auto it = m_entries.find(handle);
        if (it == m_entries.end()) {
            ZRRecordUnknownHandle("framework/ZRReferenceCountableHandleManager", __LINE__);
            return -1;
        }
        if (it->second.references > 0)
            --it->second.references;
        if (it->second.references > 0)
            return 0;
        T* object = it->second.object;
        m_byObject.erase(object);
        m_entries.erase(it);
        if (owns)
            delete object;
        return 0;
    }

    // References of a handle, 0 when it is not held.
    std::int32_t GetReferences(K handle) const
    {
        auto it = m_entries.find(handle);
        return it == m_entries.end() ? 0 : it->second.references;
    }

    std::size_t Count() const { return m_entries.size(); }

    // The entry of a handle, null when it is not held.
    ZRHandleEntry<T>* Entry(K handle)
    {
        auto it = m_entries.find(handle);
        return it == m_entries.end() ? nullptr : &it->second;
    }

    // Forgets every entry that the predicate accepts, whatever its
    // references (the objects themselves are left alone).
    template <class Predicate>
    void ForgetIf(Predicate accept)
    {
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (accept(it->second)) {
                m_byObject.erase(it->second.object);
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    K newHandle()
    {
        for (;;) {
            K candidate = ZRNextHandleValue();
            if (m_entries.find(candidate) == m_entries.end())
                return candidate;
        }
    }

    std::map<K, ZRHandleEntry<T>> m_entries;
    std::unordered_map<const T*, K> m_byObject;
};

template <class K, class T, int owns>
class ZRSingletonObjectHandleManager : public IZRHandleManager<K, T>, public virtual ZRObject {
public:
    ZRSingletonObjectHandleManager() = default;
    ZRSingletonObjectHandleManager(const ZRSingletonObjectHandleManager&) = delete;
    ZRSingletonObjectHandleManager& operator=(const ZRSingletonObjectHandleManager&) = delete;
    ~ZRSingletonObjectHandleManager() override { Clear(); }

    K Register(T* object) override
    {
        if (!object)
            return 0;
        auto known = m_byObject.find(object);
        if (known != m_byObject.end())
            return known->second;
        K handle;
        do {
            handle = ZRNextHandleValue();
        } while (m_objects.find(handle) != m_objects.end());
        m_objects.emplace(handle, object);
        m_byObject.emplace(object, handle);
        return handle;
    }

    T* Get(K handle) override
    {
        auto it = m_objects.find(handle);
        return it == m_objects.end() ? nullptr : it->second;
    }

    int Remove(K handle) override
    {
        auto it = m_objects.find(handle);
        if (it == m_objects.end()) {
            ZRRecordUnknownHandle("framework/ZRSingletonObjectHandleManager", __LINE__);
            return -1;
        }
        T* object = it->second;
        m_byObject.erase(object);
        m_objects.erase(it);
        if (owns)
            delete object;
        return 0;
    }

    int Clear() override
    {
        while (!m_objects.empty()) {
            auto first = m_objects.begin();
            T* object = first->second;
            m_byObject.erase(object);
            m_objects.erase(first);
            if (owns)
                delete object;
        }
        return 0;
    }

    std::size_t Count() const { return m_objects.size(); }

private:
    std::map<K, T*> m_objects;
    std::unordered_map<const T*, K> m_byObject;
};
