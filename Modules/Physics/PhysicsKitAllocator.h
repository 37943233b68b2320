#pragma once

#include "Kits/PhysicsKit/NxUserAllocator.h"

// The kit's memory in the engine's, under the label "Physics", every block 16-byte aligned.
class PhysicsKitAllocator final : public NxUserAllocator
{
public:
    void* mallocDEBUG(size_t size, const char* fileName, int line) override;
    void* mallocDEBUG(size_t size, const char* fileName, int line, const char* className, NxMemoryType type) override;
    void* malloc(size_t size) override;
    void* malloc(size_t size, NxMemoryType type) override;
    void* realloc(void* memory, size_t size) override;
    void free(void* memory) override;
};
