#include "Runtime/Player/RuntimeInitialize.h"

#include "Runtime/Foundation/Files/BaseDirectory.h"
#include "Runtime/Foundation/Jobs/JobScheduler.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Foundation/Threads/ThreadID.h"
#include "Runtime/Foundation/Utilities/StartupTable.h"

#include <cstdlib>

namespace
{
bool s_RuntimeInitialized = false;
bool s_RuntimeCleanedUp = false;

void RuntimeCleanupAtExit()
{
    RuntimeCleanup();
}
}

void RuntimeInitialize()
{
    if (s_RuntimeInitialized)
        return;
    s_RuntimeInitialized = true;
    SetMainThreadID(CurrentThreadID());
    MemoryThreadInitialize();
    RunStartupCallbacks();
    std::atexit(RuntimeCleanupAtExit);
}

void RuntimeCleanup()
{
    if (!s_RuntimeInitialized || s_RuntimeCleanedUp)
        return;
    s_RuntimeCleanedUp = true;
    // A process that started the engine's graphics but never cleaned the engine up (a test
    // binary, an early exit) still has job workers; one just starting would build its
    // temporary allocator out of memory that is being torn down.
    DestroyJobScheduler();
    RunShutdownCallbacks();
    ClearBaseDirectory();
    GetMemoryHub().FrameMaintenance(1);
    MemoryThreadCleanup();
}

bool IsRuntimeInitialized()
{
    return s_RuntimeInitialized && !s_RuntimeCleanedUp;
}
