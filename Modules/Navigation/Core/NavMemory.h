#pragma once
// Every block of navigation storage comes from the engine allocator under the "Navigation"
// label, 16-byte aligned. A failed allocation answers null; callers report it as out of memory.

#include "Runtime/Foundation/Memory/MemoryLabel.h"

#include <cstddef>
#include <new>
#include <utility>

void* NavAlloc(size_t size);
// Grows or shrinks a block keeping its contents; a null pointer allocates.
void* NavRealloc(void* pointer, size_t size);
// A null pointer is ignored.
void NavFree(void* pointer);

// The label blocks are taken under: kMemNavigation, unless a caller that must see what happens
// when memory runs out (a test) binds a refusing label for a while.
MemoryLabel GetNavMemoryLabel();
void SetNavMemoryLabel(MemoryLabel label);

// An object in navigation storage: null when the memory runs out.
template <typename T, typename... Arguments>
T* NavNew(Arguments&&... arguments)
{
    void* block = NavAlloc(sizeof(T));
    return block != nullptr ? new (block) T(std::forward<Arguments>(arguments)...) : nullptr;
}

template <typename T>
void NavDelete(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    NavFree(object);
}
