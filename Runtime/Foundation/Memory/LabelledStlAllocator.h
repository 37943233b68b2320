#pragma once

#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <cstddef>
#include <limits>
#include <new>

// A standard-library allocator that takes its storage from the memory manager under a label.
template <class T, MemoryLabel Label>
class LabelledStlAllocator
{
public:
    using value_type = T;

    template <class U>
    struct rebind
    {
        using other = LabelledStlAllocator<U, Label>;
    };

    LabelledStlAllocator() noexcept = default;
    template <class U>
    LabelledStlAllocator(const LabelledStlAllocator<U, Label>&) noexcept
    {
    }

    T* allocate(size_t count)
    {
        void* block = MemoryAllocate(count * sizeof(T), alignof(T), Label, kAllocateOptionNone, "", __LINE__);
        if (block == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }

    void deallocate(T* pointer, size_t) noexcept { MemoryFree(pointer, Label); }

    template <class U>
    bool operator==(const LabelledStlAllocator<U, Label>&) const noexcept
    {
        return true;
    }
};

// The same, with the member types the sparse and dense hash tables ask of an allocator.
template <class T, MemoryLabel Label>
class LabelledHashTableAllocator : public LabelledStlAllocator<T, Label>
{
public:
    using pointer = T*;
    using const_pointer = const T*;
    using reference = T&;
    using const_reference = const T&;
    using size_type = size_t;
    using difference_type = ptrdiff_t;

    template <class U>
    struct rebind
    {
        using other = LabelledHashTableAllocator<U, Label>;
    };

    LabelledHashTableAllocator() noexcept = default;
    template <class U>
    LabelledHashTableAllocator(const LabelledHashTableAllocator<U, Label>&) noexcept
    {
    }
    size_type max_size() const { return std::numeric_limits<size_type>::max() / sizeof(T); }
};
