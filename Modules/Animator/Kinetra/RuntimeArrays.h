#pragma once
// Arrays of the animator's per-evaluation records: value-initialised elements from a Kinetra
// allocator, nothing for an empty array.

#include "Modules/Animation/Kinetra/BlobTransfer.h"

#include <cstdint>
#include <new>

namespace kinetra
{
// count value-initialised elements, or null for 0 and when the allocator fails (told apart by
// the count).
template <class T>
T* AllocateRuntimeArray(uint32_t count, memory::Allocator& allocator)
{
    if (count == 0)
        return nullptr;
    void* storage = allocator.Allocate(static_cast<size_t>(count) * sizeof(T), BlobAlignmentOf<T>());
    if (storage == nullptr)
        return nullptr;
    T* elements = static_cast<T*>(storage);
    for (uint32_t i = 0; i < count; ++i)
        new (elements + i) T();
    return elements;
}

// Points the field at a new array; false when the allocator failed.
template <class T>
bool AssignRuntimeArray(OffsetPtr<T>& field, uint32_t count, memory::Allocator& allocator)
{
    field.Set(AllocateRuntimeArray<T>(count, allocator));
    return count == 0 || !field.IsNull();
}
} // namespace kinetra
