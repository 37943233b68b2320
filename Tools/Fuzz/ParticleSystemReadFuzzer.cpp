// libFuzzer driver for the binary read of a particle system with its sixteen modules: any bytes
// must end within the input with at most a logged corruption message, never a fault or a huge
// allocation; whatever was read must write and read back to the same bytes, and its curves must
// evaluate and bound without a fault.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Modules/Particles/ParticleSystem.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<ParticleSystem>(data, size);

    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize((size + 4) / 4 * 4);
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), bytes.size());
    ParticleSystem system(kMemBaseObject, ObjectCreationMode::Default);
    ReadFromSource(system, source, size);
    for (MinMaxCurve* curve : {&system.GetInitialModule().startLifetime, &system.GetInitialModule().startSize,
                               &system.GetEmissionModule().rate, &system.GetUVModule().frameOverTime,
                               &system.GetClampVelocityModule().magnitude})
    {
        float low = 0.0f, high = 0.0f;
        curve->GetRange(low, high);
        curve->GetIntegralRange(low, high);
        curve->GetDoubleIntegralRange(low, high);
        for (const float t : {0.0f, 0.5f, 1.0f})
            (void)curve->Evaluate(t, 0.5f);
    }
    return 0;
}
