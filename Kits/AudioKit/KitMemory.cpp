#include "Kits/AudioKit/KitMemory.h"

#include <atomic>
#include <cstdlib>

namespace AudioKit
{
namespace
{
std::atomic<MemoryAllocCallback> s_Alloc{nullptr};
std::atomic<MemoryFreeCallback> s_Free{nullptr};
// Blocks must go back to the allocator they came from, so the callbacks change only while
// none is out.
std::atomic<long> s_LiveBlocks{0};
} // namespace

Result Memory_Initialize(void* pool, int poolLength, MemoryAllocCallback alloc, MemoryReallocCallback,
                         MemoryFreeCallback free, MemoryType)
{
    if (pool != nullptr || poolLength != 0)
        return kErrUnsupported;
    if ((alloc == nullptr) != (free == nullptr))
        return kErrInvalidParam;
    if (s_LiveBlocks.load() != 0)
        return kErrInitialized;
    s_Alloc.store(alloc);
    s_Free.store(free);
    return kOK;
}

void* KitAllocate(size_t size, MemoryType type)
{
    if (size == 0 || size > 0xffffffffu)
        return nullptr;
    MemoryAllocCallback alloc = s_Alloc.load();
    void* block = alloc != nullptr ? alloc(static_cast<unsigned>(size), type) : std::malloc(size);
    if (block != nullptr)
        ++s_LiveBlocks;
    return block;
}

void KitFree(void* pointer, MemoryType type)
{
    if (pointer == nullptr)
        return;
    --s_LiveBlocks;
    if (MemoryFreeCallback free = s_Free.load())
        free(pointer, type);
    else
        std::free(pointer);
}
} // namespace AudioKit
