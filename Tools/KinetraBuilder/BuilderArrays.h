#pragma once
// Copies of description vectors into a constant's allocator.

#include "Modules/Animation/Kinetra/BlobTransfer.h"

#include <cstdint>
#include <new>
#include <vector>

namespace kinetra::builder
{
// count default records at T's blob alignment; null for 0 or when the allocator gives nothing.
template <class T>
T* AllocateRecords(uint32_t count, memory::Allocator& allocator)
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

// Sets pointer and count to a copy of the values.
template <class T, class Source>
void AssignArray(OffsetPtr<T>& pointer, uint32_t& count, const std::vector<Source>& values, memory::Allocator& allocator)
{
    T* elements = AllocateRecords<T>(static_cast<uint32_t>(values.size()), allocator);
    for (size_t i = 0; elements != nullptr && i < values.size(); ++i)
        elements[i] = static_cast<T>(values[i]);
    pointer.Set(elements);
    count = elements != nullptr ? static_cast<uint32_t>(values.size()) : 0;
}
} // namespace kinetra::builder
