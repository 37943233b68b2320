#pragma once

#include "Runtime/Foundation/Memory/AddressPageTable.h"
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/LowLevelAllocator.h"
#include "Runtime/Foundation/Memory/SmallBlockHeap.h"
#include "Runtime/Foundation/Threads/RecursiveMutex.h"

// The allocator behind the global allocation operators. Blocks of up to 256 bytes come from
// a small-block heap with a lock-free path per thread; larger ones straight from the platform
// heap, whose pointers it records so that ownership can be answered without asking the C
// library about blocks it may never have seen.
class IphoneNewLabelAllocator : public BaseAllocator
{
public:
    // The platform's own alignment; larger requests are served by an aligned allocation.
    static constexpr int kPlatformAlignment = 16;
    // Under the address checker every block comes from the platform heap: the checker guards
    // each of its blocks and tracks them for leaks, while the small-block pages are memory it
    // cannot see into, so an overrun of a small block would go unnoticed.
#if defined(KESTO_SANITIZE)
    static constexpr bool kUsesSmallBlocks = false;
#else
    static constexpr bool kUsesSmallBlocks = true;
#endif

    explicit IphoneNewLabelAllocator(const char* name) : BaseAllocator(name) {}

    void* Allocate(size_t size, int alignment) override;
    void* Reallocate(void* pointer, size_t size, int alignment) override;
    void Deallocate(void* pointer) override;
    bool DeallocateIfOwned(void* pointer) override;
    bool Contains(const void* pointer) override;
    void ThreadCleanup() override { m_SmallBlocks.ReleaseThreadCache(); }
    // The usable size, so that a block moved to another allocator keeps all its bytes.
    size_t BlockSize(const void* pointer) const override { return UsableSize(pointer); }

    // The platform's usable size of one of this allocator's blocks; 0 for any other pointer.
    size_t UsableSize(const void* pointer) const;

private:
    using PageTable = AddressPageTable<LowLevelAllocator>;
    using MarkResult = PageTable::MarkResult;

    static void* PlatformAllocate(size_t size, int alignment);
    // Kept out of line so that the small-block paths stay short.
    __attribute__((noinline)) void* AllocatePlatformBlock(size_t size, int alignment);
    __attribute__((noinline)) bool DeallocatePlatformBlock(void* pointer);
    void* ReallocateSmallBlock(void* pointer, size_t size, int alignment);

    SmallBlockHeap m_SmallBlocks;
    PageTable m_PageTable;
    mutable RecursiveMutex m_Mutex;
};
