#pragma once

#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <cassert>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The engine's growable array of plain elements. It carries the memory label of its storage
// and can wrap storage it does not own (a range of another buffer, static data) without
// copying; the first operation that needs more room copies the elements into its own storage.
// Elements are copied bytewise; their constructors and destructors are not run.
template <class T, size_t Alignment = alignof(T)>
class DynamicArray
{
    static_assert(std::is_trivially_copyable_v<T>, "DynamicArray holds plain elements only");

public:
    explicit DynamicArray(MemoryLabel label = kMemDynamicArray) : m_Label(label) {}
    ~DynamicArray() { Clear(); }
    DynamicArray(const DynamicArray& other) : m_Label(other.m_Label) { AssignRange(other.begin(), other.end()); }
    DynamicArray& operator=(const DynamicArray& other)
    {
        if (this != &other)
            AssignRange(other.begin(), other.end());
        return *this;
    }

    T* data() { return m_Data; }
    const T* data() const { return m_Data; }
    size_t size() const { return m_Size; }
    bool empty() const { return m_Size == 0; }
    size_t capacity() const { return m_Capacity & kCapacityMask; }
    bool OwnsStorage() const { return (m_Capacity & kExternalBit) == 0; }
    MemoryLabel GetLabel() const { return m_Label; }

    T* begin() { return m_Data; }
    T* end() { return m_Data + m_Size; }
    const T* begin() const { return m_Data; }
    const T* end() const { return m_Data + m_Size; }
    T& operator[](size_t index)
    {
        assert(index < m_Size);
        return m_Data[index];
    }
    const T& operator[](size_t index) const
    {
        assert(index < m_Size);
        return m_Data[index];
    }

    // Makes room for count elements; false when the storage could not be had (the array
    // is then unchanged).
    bool Reserve(size_t count)
    {
        if (count <= capacity())
            return true;
        if (count > kCapacityMask / sizeof(T))
            return false;
        if (!OwnsStorage())
        {
            T* storage = static_cast<T*>(
                MemoryAllocate(count * sizeof(T), Alignment, m_Label, kAllocateOptionNone, "", __LINE__));
            if (storage == nullptr)
                return false;
            if (m_Size != 0)
                std::memcpy(storage, m_Data, m_Size * sizeof(T));
            m_Data = storage;
            m_Capacity = count;
            return true;
        }
        T* storage = static_cast<T*>(
            MemoryReallocate(m_Data, count * sizeof(T), Alignment, m_Label, kAllocateOptionNone, "", __LINE__));
        if (storage == nullptr)
            return false;
        m_Data = storage;
        m_Capacity = count;
        return true;
    }

    // Grows the size by one and returns the new last element for the caller to write;
    // null when no room could be had.
    T* AppendSlot()
    {
        if (m_Size + 1 > capacity() && !Reserve(capacity() == 0 ? 1 : capacity() * 2))
            return nullptr;
        return &m_Data[m_Size++];
    }

    void push_back(const T& value)
    {
        if (T* slot = AppendSlot())
            *slot = value;
    }

    void ResizeWithValue(size_t count, const T& value, bool grow = true)
    {
        if (count > capacity())
        {
            const size_t doubled = capacity() * 2;
            if (!Reserve(grow && count < doubled ? doubled : count))
                return;
        }
        for (size_t i = m_Size; i < count; ++i)
            m_Data[i] = value;
        m_Size = count;
    }

    // Sets the size without writing the new elements (the caller does); grows by doubling
    // unless grow is false.
    void ResizeUninitialized(size_t count, bool grow = true)
    {
        if (count > capacity())
        {
            const size_t doubled = capacity() * 2;
            if (!Reserve(grow && count < doubled ? doubled : count))
                return;
        }
        m_Size = count;
    }

    // Inserts [first, last) before position; returns the first inserted element, or null
    // when no room could be had. The range must not lie inside this array.
    T* InsertRange(T* position, const T* first, const T* last)
    {
        const size_t offset = static_cast<size_t>(position - m_Data);
        const size_t count = static_cast<size_t>(last - first);
        assert(offset <= m_Size);
        const size_t newSize = m_Size + count;
        if (newSize > capacity())
        {
            const size_t doubled = capacity() * 2;
            if (!Reserve(doubled > newSize ? doubled : newSize))
                return nullptr;
        }
        if (count == 0)
            return m_Data + offset;
        std::memmove(m_Data + offset + count, m_Data + offset, (m_Size - offset) * sizeof(T));
        std::memcpy(m_Data + offset, first, count * sizeof(T));
        m_Size = newSize;
        return m_Data + offset;
    }

    void AssignRange(const T* first, const T* last)
    {
        const size_t count = static_cast<size_t>(last - first);
        if (count > capacity() && !Reserve(count))
            return;
        if (count != 0)
            std::memmove(m_Data, first, count * sizeof(T));
        m_Size = count;
    }

    // Refers to storage the array does not own; it is never freed or reallocated by the array.
    void AttachExternal(T* first, T* last)
    {
        FreeOwnedStorage();
        m_Data = first;
        m_Size = static_cast<size_t>(last - first);
        m_Capacity = m_Size | kExternalBit;
    }

    void Clear()
    {
        FreeOwnedStorage();
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
    }

private:
    static constexpr uint64_t kExternalBit = uint64_t(1) << 63;
    static constexpr uint64_t kCapacityMask = kExternalBit - 1;

    void FreeOwnedStorage()
    {
        if (OwnsStorage() && m_Data != nullptr)
            MemoryFree(m_Data, m_Label);
    }

    T* m_Data = nullptr;
    MemoryLabel m_Label;
    uint64_t m_Size = 0;
    uint64_t m_Capacity = 0;
};
