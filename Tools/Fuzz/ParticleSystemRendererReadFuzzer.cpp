// libFuzzer driver for the binary read of a particle system renderer: any bytes must end within
// the input, never a fault or a huge allocation; whatever was read must write and read back to
// the same bytes, and the consistency clamps and the mesh cache must then hold up.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Modules/Particles/ParticleSystemRenderer.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<ParticleSystemRenderer>(data, size);

    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize((size + 4) / 4 * 4);
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), bytes.size());
    ParticleSystemRenderer renderer(kMemBaseObject, ObjectCreationMode::Default);
    ReadFromSource(renderer, source, size);
    renderer.CheckConsistency();
    if (!(renderer.m_MaxParticleSize >= 0.0f) || !(renderer.m_NormalDirection >= 0.0f) ||
        !(renderer.m_NormalDirection <= 1.0f))
        __builtin_trap();
    renderer.RebuildMeshCache();
    return 0;
}
