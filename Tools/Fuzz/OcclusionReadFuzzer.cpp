// libFuzzer driver for the binary read of scene settings (with their occlusion block), occlusion
// portals and occlusion areas: any bytes read as one must end within the input with at most a
// logged message, never a fault or a huge allocation; whatever was read must write and read back
// to the same bytes.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Camera/OcclusionArea.h"
#include "Runtime/Camera/OcclusionPortal.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<SceneSettings>(data, size);
    fuzz_object_read::ReadWriteRead<OcclusionPortal>(data, size);
    fuzz_object_read::ReadWriteRead<OcclusionArea>(data, size);
    return 0;
}
