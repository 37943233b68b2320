// libFuzzer driver for the binary read of procedural materials: any bytes read must end within
// the input and write and read back to the same bytes, without the load-time flag bits.

#include "Runtime/Textures/ProceduralMaterial.h"
#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<ProceduralMaterial>(data, size);
    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize((size + 4) & ~size_t(3));
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), bytes.size());
    ProceduralMaterial material(kMemBaseObject, ObjectCreationMode::Default);
    ReadFromSource(material, source, size);
    if (material.HasFlag(ProceduralMaterial::kFlagLegacyLoadingBehavior | ProceduralMaterial::kFlagCacheStale))
        __builtin_trap();
    return 0;
}
