// libFuzzer driver for the binary read of render settings and skyboxes: any bytes read as either
// must end within the input with at most a logged corruption message, never a fault or a huge
// allocation; whatever was read must write and read back to the same bytes.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<RenderSettings>(data, size);
    fuzz_object_read::ReadWriteRead<Skybox>(data, size);
    return 0;
}
