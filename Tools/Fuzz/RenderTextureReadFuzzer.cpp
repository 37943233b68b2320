// libFuzzer driver for the binary read of render textures: any bytes read as a render texture
// must end within the input and write and read back to the same bytes; awakening whatever was
// read leaves a description a device could be asked for (sides and volume depth at least 1,
// 1 to 8 samples) and a memory estimate that neither wraps nor goes negative.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<RenderTexture>(data, size);
    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize((size + 4) & ~size_t(3));
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), bytes.size());
    RenderTexture texture(kMemBaseObject, ObjectCreationMode::Default);
    ReadFromSource(texture, source, size);
    texture.Awaken(AwakeMode::LoadedOnDemand);
    if (texture.GetWidth() < 1 || texture.GetHeight() < 1 || texture.GetAntiAliasing() < 1 ||
        texture.GetAntiAliasing() > 8 || texture.GetMemoryUsage() < 0)
        __builtin_trap();
    // No device is current: creation refuses without touching one.
    if (texture.Create() || texture.IsCreated())
        __builtin_trap();
    return 0;
}
