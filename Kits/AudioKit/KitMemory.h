#pragma once

#include "Kits/AudioKit/AudioKitTypes.h"

#include <cstddef>
#include <cstring>
#include <utility>

// Where the kit's bulk memory comes from: the owner's callbacks once Memory_Initialize has
// installed them, the C library before. Sample data, stream buffers and mixer buffers go
// through here with their memory type; small kit objects use the ordinary heap.
namespace AudioKit
{
// A fixed pool is not supported (pool must be null); the callbacks replace the C library's.
Result Memory_Initialize(void* pool, int poolLength, MemoryAllocCallback alloc, MemoryReallocCallback realloc,
                         MemoryFreeCallback free, MemoryType typeFlags);

void* KitAllocate(size_t size, MemoryType type);
void KitFree(void* pointer, MemoryType type);

// A growable array of plain values in kit memory of one type. Never shrinks its storage.
template <class T>
class KitBuffer
{
public:
    explicit KitBuffer(MemoryType type = kMemoryNormal) : m_Type(type) {}
    ~KitBuffer() { KitFree(m_Data, m_Type); }
    KitBuffer(const KitBuffer&) = delete;
    KitBuffer& operator=(const KitBuffer&) = delete;
    KitBuffer(KitBuffer&& other) noexcept
        : m_Type(other.m_Type), m_Data(std::exchange(other.m_Data, nullptr)), m_Size(std::exchange(other.m_Size, 0)),
          m_Capacity(std::exchange(other.m_Capacity, 0))
    {
    }

    // False (contents kept) when memory cannot be had.
    bool Reserve(size_t capacity)
    {
        if (capacity <= m_Capacity)
            return true;
        T* grown = static_cast<T*>(KitAllocate(capacity * sizeof(T), m_Type));
        if (grown == nullptr)
            return false;
        if (m_Size != 0)
            std::memcpy(grown, m_Data, m_Size * sizeof(T));
        KitFree(m_Data, m_Type);
        m_Data = grown;
        m_Capacity = capacity;
        return true;
    }
    // New elements are zero.
    bool Resize(size_t size)
    {
        if (size > m_Capacity && !Reserve(size > m_Capacity * 2 ? size : m_Capacity * 2))
            return false;
        if (size > m_Size)
            std::memset(static_cast<void*>(m_Data + m_Size), 0, (size - m_Size) * sizeof(T));
        m_Size = size;
        return true;
    }
    bool Append(const T* values, size_t count)
    {
        const size_t old = m_Size;
        if (!Resize(m_Size + count))
            return false;
        std::memcpy(m_Data + old, values, count * sizeof(T));
        return true;
    }
    void Clear() { m_Size = 0; }

    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    T& operator[](size_t index) { return m_Data[index]; }
    const T& operator[](size_t index) const { return m_Data[index]; }

private:
    MemoryType m_Type;
    T* m_Data = nullptr;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};
} // namespace AudioKit
