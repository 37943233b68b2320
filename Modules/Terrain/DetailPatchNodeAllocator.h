#pragma once

#include <cstddef>
#include <new>

class BlockPool;

// The detail renderers' one pool of 64-byte map nodes ("PoolAlloc", 32 KiB slabs), made on first
// use: patch records come and go as the camera moves, and a pool keeps that from the heap.
BlockPool& GetDetailPatchNodePool();
inline constexpr size_t kDetailPatchNodeSize = 64;

template <class T>
struct DetailPatchNodeAllocator
{
    using value_type = T;

    DetailPatchNodeAllocator() = default;
    template <class U>
    DetailPatchNodeAllocator(const DetailPatchNodeAllocator<U>&)
    {
    }

    T* allocate(size_t count);
    void deallocate(T* pointer, size_t count);

    template <class U>
    friend bool operator==(const DetailPatchNodeAllocator&, const DetailPatchNodeAllocator<U>&)
    {
        return true;
    }
};

void* AllocateDetailPatchNode(size_t bytes);
void FreeDetailPatchNode(void* block, size_t bytes);

template <class T>
T* DetailPatchNodeAllocator<T>::allocate(size_t count)
{
    return static_cast<T*>(AllocateDetailPatchNode(sizeof(T) * count));
}

template <class T>
void DetailPatchNodeAllocator<T>::deallocate(T* pointer, size_t count)
{
    FreeDetailPatchNode(pointer, sizeof(T) * count);
}
