// Handle managers: tables that turn objects into 32-bit handles.
//
// Handles come from one process-wide counter (never 0, never an address).
// Registering the same object again gives the same handle, two live objects
// never share one, and a value can only come back for a new object after the
// counter has gone round.
#pragma once

#include "ZRObject.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <type_traits>
#include <unordered_map>
#include <vector>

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

// A table of keys and values in one array (open addressing): finding,
// adding and forgetting a key allocate nothing once the table has grown to
// its use. The key's value-initialised form (0, null) marks a free place and
// is never held. Pointers to values stay valid until the next Insert.
template <class Key, class Value>
class ZRFlatTable {
public:
    Value* Find(Key key)
    {
        if (key == Key() || m_slots.empty())
            return nullptr;
        for (std::size_t i = home(key);; i = next(i)) {
            if (m_slots[i].key == key)
                return &m_slots[i].value;
            if (m_slots[i].key == Key())
                return nullptr;
        }
    }
    const Value* Find(Key key) const { return const_cast<ZRFlatTable*>(this)->Find(key); }

    // Adds a key that is not held.
    Value& Insert(Key key, const Value& value)
    {
        if ((m_count + 1) * 2 > m_slots.size())
            grow();
        std::size_t i = home(key);
        while (m_slots[i].key != Key())
            i = next(i);
        m_slots[i].key = key;
        m_slots[i].value = value;
        ++m_count;
        return m_slots[i].value;
    }

    // Forgets a key; false when it is not held. The keys after it in its run
    // move back, so that no place is left marked as once used.
    bool Erase(Key key)
    {
        if (key == Key() || m_slots.empty())
            return false;
        std::size_t hole = home(key);
        while (m_slots[hole].key != key) {
            if (m_slots[hole].key == Key())
                return false;
            hole = next(hole);
        }
        for (std::size_t j = next(hole); m_slots[j].key != Key(); j = next(j)) {
            // The key at j may fill the hole when the hole lies between its
            // home and j.
            const std::size_t mask = m_slots.size() - 1;
            if (((j - home(m_slots[j].key)) & mask) >= ((j - hole) & mask)) {
                m_slots[hole] = m_slots[j];
                hole = j;
            }
        }
        m_slots[hole] = Slot{};
        --m_count;
        return true;
    }

    std::size_t Size() const { return m_count; }
    bool Empty() const { return m_count == 0; }
    void Clear()
    {
        m_slots.clear();
        m_count = 0;
    }

    // Calls f(key, value) for every key held; f must not change the table.
    template <class F>
    void ForEach(F f) const
    {
        for (const Slot& slot : m_slots)
            if (slot.key != Key())
                f(slot.key, slot.value);
    }

private:
    struct Slot {
        Key key{};
        Value value{};
    };

    static std::uint64_t bits(Key key)
    {
        if constexpr (std::is_pointer_v<Key>)
            return std::uint64_t(reinterpret_cast<std::uintptr_t>(key));
        else
            return std::uint64_t(std::make_unsigned_t<Key>(key));
    }
    std::size_t home(Key key) const { return std::size_t((bits(key) * 0x9E3779B97F4A7C15ull) >> m_shift); }
    std::size_t next(std::size_t i) const { return (i + 1) & (m_slots.size() - 1); }

    void grow()
    {
        std::vector<Slot> old;
        old.swap(m_slots);
        const std::size_t size = old.empty() ? 16 : old.size() * 2;
        m_slots.assign(size, Slot{});
        m_shift = 64;
        for (std::size_t n = size; n > 1; n /= 2)
            --m_shift;
        m_count = 0;
        for (const Slot& slot : old)
            if (slot.key != Key())
                Insert(slot.key, slot.value);
    }

    std::vector<Slot> m_slots;   // a power of two of places, at most half of them held
    std::size_t m_count = 0;
    int m_shift = 64;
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
        if (const K* known = m_byObject.Find(object)) {
            handle = *known;
        } else {
            handle = newHandle();
            m_entries.Insert(handle, ZRHandleEntry<T>{object, 0});
            m_byObject.Insert(object, handle);
        }
        return AddReference(handle) == 0 ? handle : 0;
    }

    T* Get(K handle) override
    {
        const ZRHandleEntry<T>* entry = m_entries.Find(handle);
        return entry ? entry->object : nullptr;
    }

    int Remove(K handle) override { return Release(handle); }

    // Forgets every handle; the objects that the table owns are destroyed in
    // the order of their handles' values.
    int Clear() override
    {
        while (!m_entries.Empty()) {
            std::vector<K> handles;
            handles.reserve(m_entries.Size());
            m_entries.ForEach([&](K handle, const ZRHandleEntry<T>&) { handles.push_back(handle); });
            std::sort(handles.begin(), handles.end());
            for (K handle : handles) {
                const ZRHandleEntry<T>* entry = m_entries.Find(handle);
                if (!entry)
                    continue;
                T* object = entry->object;
                m_byObject.Erase(object);
                m_entries.Erase(handle);
                if (owns)
                    delete object;
            }
        }
        return 0;
    }

    int AddReference(K handle) override
    {
        ZRHandleEntry<T>* entry = m_entries.Find(handle);
        if (!entry) {
            ZRRecordUnknownHandle("framework/ZRReferenceCountableHandleManager", __LINE__);
            return -1;
        }
        ++entry->references;
        return 0;
    }

    int Release(K handle) override
    {
        ZRHandleEntry<T>* entry = m_entries.Find(handle);
        if (!entry) {
            ZRRecordUnknownHandle("framework/ZRReferenceCountableHandleManager", __LINE__);
            return -1;
        }
        if (entry->references > 0)
            --entry->references;
        if (entry->references > 0)
            return 0;
        T* object = entry->object;
        m_byObject.Erase(object);
        m_entries.Erase(handle);
        if (owns)
            delete object;
        return 0;
    }

    // References of a handle, 0 when it is not held.
    std::int32_t GetReferences(K handle) const
    {
        const ZRHandleEntry<T>* entry = m_entries.Find(handle);
        return entry ? entry->references : 0;
    }

    std::size_t Count() const { return m_entries.Size(); }

    // The entry of a handle, null when it is not held (valid until the next
    // handle is registered).
    ZRHandleEntry<T>* Entry(K handle) { return m_entries.Find(handle); }

    // Forgets every entry that the predicate accepts, whatever its
    // references (the objects themselves are left alone).
    template <class Predicate>
    void ForgetIf(Predicate accept)
    {
        std::vector<K> forgotten;
        m_entries.ForEach([&](K handle, const ZRHandleEntry<T>& entry) {
            if (accept(entry))
                forgotten.push_back(handle);
        });
        for (K handle : forgotten) {
            m_byObject.Erase(m_entries.Find(handle)->object);
            m_entries.Erase(handle);
        }
    }

private:
    K newHandle()
    {
        for (;;) {
            K candidate = ZRNextHandleValue();
            if (!m_entries.Find(candidate))
                return candidate;
        }
    }

    ZRFlatTable<K, ZRHandleEntry<T>> m_entries;
    ZRFlatTable<const T*, K> m_byObject;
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
