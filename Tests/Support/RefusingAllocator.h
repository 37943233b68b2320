#pragma once
// An allocator that refuses every request, bound to a custom label, so that what callers do when
// memory cannot be had is seen without exhausting memory.
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"

class RefusingAllocator : public BaseAllocator
{
public:
    RefusingAllocator() : BaseAllocator("Refusing") {}
    void* Allocate(size_t, int) override { return nullptr; }
    void Deallocate(void*) override {}
    bool Contains(const void*) override { return false; }
};

constexpr MemoryLabel kRefusingLabel = kMemoryLabelCount + 41;

// Binds a refusing allocator to kRefusingLabel for its lifetime.
class ScopedRefusingLabel
{
public:
    ScopedRefusingLabel() { GetMemoryHub().SetCustomLabelAllocator(kRefusingLabel, &m_Allocator); }
    ~ScopedRefusingLabel() { GetMemoryHub().SetCustomLabelAllocator(kRefusingLabel, nullptr); }
    ScopedRefusingLabel(const ScopedRefusingLabel&) = delete;
    ScopedRefusingLabel& operator=(const ScopedRefusingLabel&) = delete;

private:
    RefusingAllocator m_Allocator;
};
