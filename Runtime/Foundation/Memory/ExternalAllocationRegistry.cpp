// The registry of memory taken outside the allocators (graphics buffers and textures), so
// that the memory overview can account for it.
#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/LabelledStlAllocator.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Threads/RecursiveMutex.h"

#include <functional>
#include <map>

namespace
{
struct ExternalAllocation
{
    uint64_t size;
    const void* related;
    const char* file;
    int32_t line;
};

using ExternalAllocationMap =
    std::map<const void*, ExternalAllocation, std::less<const void*>,
             LabelledStlAllocator<std::pair<const void* const, ExternalAllocation>, kMemMemoryProfiler>>;

struct ExternalAllocationRegistry
{
    RecursiveMutex mutex;
    ExternalAllocationMap* allocations = nullptr;
    uint64_t totalBytes = 0;
};

ExternalAllocationRegistry& GetRegistry()
{
    static ExternalAllocationRegistry registry;
    return registry;
}
}

void RegisterExternalAllocation(const void* address, size_t size, const void* related, const char* file, int line)
{
    ExternalAllocationRegistry& registry = GetRegistry();
    RecursiveMutexAutoLock lock(registry.mutex);
    if (registry.allocations == nullptr)
        registry.allocations = new ExternalAllocationMap();
    if (file == nullptr)
        file = "";

    const auto found = registry.allocations->find(address);
    if (found != registry.allocations->end())
    {
        const ExternalAllocation& stored = found->second;
        const std::string message =
            FormatString("allocation 0x%p already registered @ %s:l%d size %d; now calling from %s:l%d size %d?",
                         address, stored.file, stored.line, static_cast<int>(stored.size), file, line,
                         static_cast<int>(size));
        ReportLogMessage(message.c_str(), 0, "", 1151, kLogModeError, 0);
    }
    else
    {
        registry.allocations->emplace(
            address, ExternalAllocation{size, related != nullptr ? related : address, file, line});
    }
    registry.totalBytes += size;
}

void UnregisterExternalAllocation(const void* address)
{
    if (address == nullptr)
        return;
    ExternalAllocationRegistry& registry = GetRegistry();
    RecursiveMutexAutoLock lock(registry.mutex);
    if (registry.allocations == nullptr)
        return;
    const auto found = registry.allocations->find(address);
    if (found == registry.allocations->end())
        return;
    registry.totalBytes -= found->second.size;
    registry.allocations->erase(found);
}

uint64_t GetRegisteredExternalBytes()
{
    ExternalAllocationRegistry& registry = GetRegistry();
    RecursiveMutexAutoLock lock(registry.mutex);
    return registry.totalBytes;
}
