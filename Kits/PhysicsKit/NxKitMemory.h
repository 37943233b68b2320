#pragma once

#include "Kits/PhysicsKit/NxUserAllocator.h"

#include <cstddef>
#include <new>
#include <utility>

// Every block of the kit, its own objects and the simulation library's alike, comes from the
// allocator of the live SDK. Blocks carry the pointer the allocator gave in front of them so
// that any alignment can be served from its 16-byte aligned blocks.

// Routes the simulation library's allocations to the allocator; null restores its defaults.
void NxSetKitAllocator(NxUserAllocator* allocator);
NxUserAllocator* NxGetKitAllocator();

void* NxKitAllocate(size_t size, size_t alignment = 16);
void NxKitFree(void* block);

template <class T, class... Arguments>
T* NxKitNew(Arguments&&... arguments)
{
    void* block = NxKitAllocate(sizeof(T), alignof(T) > 16 ? alignof(T) : 16);
    return block != nullptr ? new (block) T(std::forward<Arguments>(arguments)...) : nullptr;
}

template <class T>
void NxKitDelete(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    NxKitFree(object);
}
