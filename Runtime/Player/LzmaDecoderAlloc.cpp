#include "Runtime/Player/LzmaDecoderAlloc.h"

#include "Runtime/Foundation/Memory/MemoryHub.h"

#include <mutex>

namespace
{
// Constructed before any stream can exist: a constant-initialised mutex and plain data.
std::mutex s_RetainedLock;
void* s_RetainedBlock = nullptr;
bool s_RetainedInUse = false;
} // namespace

void* LzmaDecoderAlloc(void*, size_t size)
{
    if (size == kRetainedLzmaBlockSize)
    {
        std::lock_guard<std::mutex> lock(s_RetainedLock);
        if (!s_RetainedInUse)
        {
            if (s_RetainedBlock == nullptr)
                s_RetainedBlock = MemoryAllocate(size, 16, kMemFile, kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__);
            if (s_RetainedBlock != nullptr)
            {
                s_RetainedInUse = true;
                return s_RetainedBlock;
            }
        }
    }
    return MemoryAllocate(size, 16, kMemFile, kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__);
}

void LzmaDecoderFree(void*, void* address)
{
    if (address == nullptr)
        return;
    {
        std::lock_guard<std::mutex> lock(s_RetainedLock);
        if (address == s_RetainedBlock)
        {
            s_RetainedInUse = false;
            return;
        }
    }
    MemoryFree(address, kMemFile);
}

bool IsRetainedLzmaBlockInUse()
{
    std::lock_guard<std::mutex> lock(s_RetainedLock);
    return s_RetainedInUse;
}

bool IsRetainedLzmaBlockAllocated()
{
    std::lock_guard<std::mutex> lock(s_RetainedLock);
    return s_RetainedBlock != nullptr;
}

void ReleaseRetainedLzmaBlock()
{
    std::lock_guard<std::mutex> lock(s_RetainedLock);
    // A decoder still holding it (a stream that outlives shutdown) keeps it; it is process memory
    // either way.
    if (s_RetainedBlock == nullptr || s_RetainedInUse)
        return;
    MemoryFree(s_RetainedBlock, kMemFile);
    s_RetainedBlock = nullptr;
}
