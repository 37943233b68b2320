// libFuzzer driver for the binary read of lightmap settings and LOD groups: any bytes read as
// either must end within the input with at most a logged corruption message, never a fault or a
// huge allocation; whatever was read must write and read back to the same bytes. A LOD group
// read from damaged bytes is then checked, as loading does, and keeps at most eight levels.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Camera/LODGroup.h"
#include "Runtime/Camera/LightmapSettings.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<LightmapSettings>(data, size);
    fuzz_object_read::ReadWriteRead<LODGroup>(data, size);

    std::vector<uint8_t> bytes(data, data + size);
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), (size / 4 + 1) * 4);
    LODGroup group(kMemBaseObject, ObjectCreationMode::Default);
    ReadFromSource(group, source, size);
    group.CheckConsistency();
    if (group.GetLODs().size() > 8)
        __builtin_trap();
    LightmapSettings settings(kMemManager, ObjectCreationMode::Default);
    MemoryCacherReadBlocks again(&block, static_cast<int32_t>(size), (size / 4 + 1) * 4);
    ReadFromSource(settings, again, size);
    settings.RebuildTextureCache();
    LightmapSettings::GetModeName(settings.GetLightmapsMode());
    return 0;
}
