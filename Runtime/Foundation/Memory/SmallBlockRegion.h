#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

class SmallBlockHeap;
struct SmallBlockThreadCache;

// One 16 KB page of the small-block region: blocks of a single size class, owned by one
// thread's cache of one heap. The descriptors live in a table beside the pages, so that the
// owner of any block is found by address arithmetic and one table read.
struct SmallPage
{
    // A free block holds the next free block and a tag that tells it from a live one, so that
    // a second free of the same block is caught without a bitmap to keep up on every call.
    struct FreeBlock
    {
        FreeBlock* next;
        uint64_t tag;
    };

    // Written when the page is handed out; read by any thread that frees into it.
    std::atomic<SmallBlockHeap*> heap{nullptr};
    std::atomic<SmallBlockThreadCache*> thread{nullptr};
    uint32_t blockSize = 0;
    uint32_t capacity = 0;
    // Multiplier turning an offset in the page into a block index without a division.
    uint32_t indexMultiplier = 0;
    uint32_t sizeClass = 0;

    // Owner-only state.
    uint32_t liveCount = 0;
    FreeBlock* freeList = nullptr;
    SmallPage* previous = nullptr;
    SmallPage* next = nullptr;

    // Frees from other threads, taken over by the owner when it runs short.
    alignas(64) std::atomic<FreeBlock*> remoteFree{nullptr};
};
static_assert(sizeof(SmallPage) == 128, "page descriptors are indexed with a shift");

// The address range small blocks are cut from: reserved once, committed as it grows, and
// never returned, so that a pointer's page is known from its address alone.
namespace SmallBlockRegion
{
constexpr size_t kPageShift = 14;
constexpr size_t kPageSize = size_t(1) << kPageShift;

// Set once when the region is reserved; the committed size only grows.
extern std::atomic<uintptr_t> g_Base;
extern std::atomic<size_t> g_CommittedBytes;
extern SmallPage* g_Descriptors;
// Mixed into every free-block tag, so that no fixed byte pattern in live data can pass for one.
extern uint64_t g_TagSecret;

// Whether the pointer lies in a committed page of the region.
inline bool Contains(const void* pointer)
{
    const uintptr_t offset = reinterpret_cast<uintptr_t>(pointer) - g_Base.load(std::memory_order_relaxed);
    return offset < g_CommittedBytes.load(std::memory_order_relaxed);
}

// The descriptor of the page holding the pointer; the pointer must lie in the region.
inline SmallPage* PageOf(const void* pointer)
{
    const uintptr_t offset = reinterpret_cast<uintptr_t>(pointer) - g_Base.load(std::memory_order_relaxed);
    return &g_Descriptors[offset >> kPageShift];
}

inline char* PageStart(const SmallPage* page)
{
    return reinterpret_cast<char*>(g_Base.load(std::memory_order_relaxed)) +
           (static_cast<size_t>(page - g_Descriptors) << kPageShift);
}

// The tag a free block at this address carries.
inline uint64_t FreeTag(const void* block)
{
    return (reinterpret_cast<uintptr_t>(block) * 0xC2B2AE3D27D4EB4Full) ^ g_TagSecret;
}

// A zeroed page descriptor whose page is committed, or null when the region is exhausted
// or could not be reserved.
SmallPage* AcquirePage();
void ReleasePage(SmallPage* page);

// Pages committed and pages free for reuse (for tests and benchmarks).
size_t CommittedPageCount();
size_t FreePageCount();
}
