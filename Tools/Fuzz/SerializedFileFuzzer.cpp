// libFuzzer driver for whole serialized files opened from memory, as downloaded bundles are:
// any bytes must be refused or opened with logged errors, never fault or over-allocate, and
// every object an opened file lists must read without faults.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Engine/EngineRegistration.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tools/Fixtures/SerializedFileFixtures.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
void SetUpOnce()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterAllClasses();
    ClassRegistry::Initialize();
    SampleAsset::Register();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetUpOnce();
    MemoryFileBlocks blocks(std::vector<uint8_t>(data, data + size));
    ObjectFile file;
    if (!file.OpenFromMemory(blocks.Blocks(), blocks.Size(), 0, 0))
        return 0;
    std::vector<int32_t> pathIDs;
    file.CollectObjectIDs(pathIDs);
    for (int32_t pathID : pathIDs)
    {
        // Only the sample class reads fields; the other classes are read as their bytes' owners.
        Object* object = nullptr;
        file.ReadObject(pathID, 0, ObjectCreationMode::Default, false, nullptr, object);
        DeleteObject(object);
    }
    return 0;
}
