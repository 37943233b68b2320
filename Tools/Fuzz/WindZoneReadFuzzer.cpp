// libFuzzer driver for the binary read of wind zones: reads end within the input with at most
// logged messages and write back to the same bytes; the zone read then computes its force over
// a box as the trees and particles ask for it.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Renderers/WindZone.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<WindZone>(data, size);
    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize((size + 4) & ~size_t(3));
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), bytes.size());
    WindZone zone(kMemBaseObject, ObjectCreationMode::Default);
    ReadFromSource(zone, source, size);
    zone.ComputeWindForce(AABB(Vector3f(1, 2, 3), Vector3f(0.5f, 4, 0.5f)), 12.5f);
    zone.GetPulsedWindMain(3.0f);
    return 0;
}
