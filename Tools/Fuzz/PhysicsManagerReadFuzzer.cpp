// libFuzzer driver for the binary read of the physics settings: any bytes must end within the
// input with at most a logged corruption message, and whatever was read must write and read
// back to the same bytes, both without the physics kit (its values fall back) and with it
// (five values go into the kit's SDK and come back from it, some squared or negated).

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Modules/Physics/PhysicsManager.h"
#include "Modules/Physics/PhysicsWorld.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

namespace
{
bool g_KitStarted = false;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (g_KitStarted)
        ReleasePhysicsWorld();
    g_KitStarted = false;
    fuzz_object_read::ReadWriteRead<PhysicsManager>(data, size);
    g_KitStarted = CreatePhysicsSDK();
    fuzz_object_read::ReadWriteRead<PhysicsManager>(data, size);
    return 0;
}
