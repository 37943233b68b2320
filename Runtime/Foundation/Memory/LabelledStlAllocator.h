#pragma once

#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <cstddef>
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
