#include "Modules/Animation/Kinetra/ClipMuscleConstant.h"

namespace kinetra
{
ClipMuscleConstant* CreateClipMuscleConstant(memory::Allocator& allocator)
{
    return ConstructInBlob<ClipMuscleConstant>(allocator, kClipMuscleConstantAlignment);
}

ValueConstant* AllocateValueConstants(memory::Allocator& allocator, uint32_t count, size_t alignment)
{
    if (count == 0)
        return nullptr;
    void* storage = allocator.Allocate(static_cast<size_t>(count) * sizeof(ValueConstant), alignment);
    if (storage == nullptr)
        return nullptr;
    auto* values = static_cast<ValueConstant*>(storage);
    for (uint32_t i = 0; i < count; ++i)
        new (values + i) ValueConstant();
    return values;
}
} // namespace kinetra
