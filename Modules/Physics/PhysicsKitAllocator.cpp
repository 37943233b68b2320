#include "Modules/Physics/PhysicsKitAllocator.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"

namespace
{
constexpr int kPhysicsKitAlignment = 16;
}

void* PhysicsKitAllocator::mallocDEBUG(size_t size, const char* fileName, int line)
{
    return MemoryAllocate(size, kPhysicsKitAlignment, kMemPhysics, kAllocateOptionNone, fileName, line);
}

void* PhysicsKitAllocator::mallocDEBUG(size_t size, const char* fileName, int line, const char*, NxMemoryType)
{
    return MemoryAllocate(size, kPhysicsKitAlignment, kMemPhysics, kAllocateOptionNone, fileName, line);
}

void* PhysicsKitAllocator::malloc(size_t size)
{
    return MemoryAllocate(size, kPhysicsKitAlignment, kMemPhysics, kAllocateOptionNone, __FILE__, __LINE__);
}

void* PhysicsKitAllocator::malloc(size_t size, NxMemoryType)
{
    return MemoryAllocate(size, kPhysicsKitAlignment, kMemPhysics, kAllocateOptionNone, __FILE__, __LINE__);
}

void* PhysicsKitAllocator::realloc(void* memory, size_t size)
{
    return MemoryReallocate(memory, size, kPhysicsKitAlignment, kMemPhysics, kAllocateOptionNone, __FILE__, __LINE__);
}

void PhysicsKitAllocator::free(void* memory)
{
    MemoryFree(memory, kMemPhysics);
}
