// Program entry. Until the player stands, the program starts the engine's run-time, shows
// what it has set up and shuts it down again.
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Foundation/Memory/BaseAllocator.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Utilities/CommandLine.h"
#include "Runtime/Mono/ScriptingBackend.h"
#include "Runtime/Player/RuntimeInitialize.h"

namespace
{
constexpr const char* kEngineVersion = "4.6.3f1";

void PrintAllocators(const MemoryHub& hub)
{
    for (int i = 0; i < hub.GetAllocatorCount(); ++i)
    {
        const BaseAllocator* allocator = hub.GetAllocator(i);
        ConsolePrintf("  %-18s used %10zu B  peak %10zu B  reserved %10zu B\n", allocator->GetName(),
                      allocator->GetAllocatedMemorySize(), allocator->GetPeakAllocatedMemorySize(),
                      allocator->GetReservedSizeTotal());
    }
}
}

int main(int argc, char** argv)
{
    RuntimeInitialize();
    ParseCommandLine(argc, const_cast<const char**>(argv));
    CreateRootScriptingDomain();
    ConsolePrintf("Kesto engine %s: run-time started\n", kEngineVersion);
    ConsolePrintf("Memory allocators:\n");
    PrintAllocators(GetMemoryHub());
    ConsolePrintf("Managed runtime: root domain started\n");
    ConsolePrintf("The player is not built yet; shutting down.\n");
    ScriptingRunPendingFinalizers();
    RuntimeCleanup();
    return 0;
}
