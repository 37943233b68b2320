// The replacement of the global allocation operators: all C++ allocation goes through the
// memory manager under "NewDelete". Linked into every engine executable.
#include "Runtime/Foundation/Memory/GlobalOperators.h"

#include <new>

namespace
{
void* AllocateOrThrow(size_t size, bool arrayForm)
{
    // The out-of-memory report has been written by now; a null result from a throwing
    // operator new would have the constructor run on null, so it throws instead.
    void* block = AllocateForOperatorNew(size, arrayForm);
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}

void* AllocateAlignedOrThrow(size_t size, std::align_val_t alignment)
{
    void* block = AllocateAlignedForOperatorNew(size, static_cast<size_t>(alignment));
    if (block == nullptr)
        throw std::bad_alloc();
    return block;
}
}

void* operator new(size_t size) { return AllocateOrThrow(size, false); }
void* operator new[](size_t size) { return AllocateOrThrow(size, true); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return AllocateForOperatorNewNothrow(size, false); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return AllocateForOperatorNewNothrow(size, true); }
void* operator new(size_t size, std::align_val_t alignment) { return AllocateAlignedOrThrow(size, alignment); }
void* operator new[](size_t size, std::align_val_t alignment) { return AllocateAlignedOrThrow(size, alignment); }
void* operator new(size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateAlignedForOperatorNew(size, static_cast<size_t>(alignment));
}
void* operator new[](size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return AllocateAlignedForOperatorNew(size, static_cast<size_t>(alignment));
}

void operator delete(void* pointer) noexcept { FreeForOperatorDelete(pointer); }
void operator delete[](void* pointer) noexcept { FreeForOperatorDelete(pointer); }
void operator delete(void* pointer, size_t) noexcept { FreeForOperatorDelete(pointer); }
void operator delete[](void* pointer, size_t) noexcept { FreeForOperatorDelete(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { FreeForOperatorDelete(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { FreeForOperatorDelete(pointer); }
void operator delete(void* pointer, std::align_val_t) noexcept { FreeForOperatorDelete(pointer); }
void operator delete[](void* pointer, std::align_val_t) noexcept { FreeForOperatorDelete(pointer); }
void operator delete(void* pointer, size_t, std::align_val_t) noexcept { FreeForOperatorDelete(pointer); }
void operator delete[](void* pointer, size_t, std::align_val_t) noexcept { FreeForOperatorDelete(pointer); }
void operator delete(void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { FreeForOperatorDelete(pointer); }
void operator delete[](void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { FreeForOperatorDelete(pointer); }
