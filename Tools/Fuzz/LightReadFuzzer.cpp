// libFuzzer driver for the binary read of lights: any bytes read as a light must end within the
// input with at most a logged corruption message, never a fault or a huge allocation; whatever
// was read must write and read back to the same bytes, and the load's consistency check must
// bring every stored value into range without faulting.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Camera/Light.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<Light>(data, size);

    std::vector<uint8_t> bytes(data, data + size);
    uint8_t* block = bytes.data();
    // The reader takes whole 4-byte blocks; one block covering the input keeps it a single read.
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), (size / 4 + 1) * 4);
    Light light(kMemBaseObject, ObjectCreationMode::Default);
    ReadFromSource(light, source, size);
    light.CheckConsistency();
    light.Precompute();
    if (!(light.GetSpotAngle() >= 1.0f && light.GetSpotAngle() <= 179.0f) || !(light.GetRange() >= 0.0f))
        __builtin_trap();
    return 0;
}
