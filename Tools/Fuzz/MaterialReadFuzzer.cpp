// libFuzzer driver for the binary read of materials, shaders and the script mapper: any bytes
// read as one of them must end within the input with at most a logged corruption message, never a
// fault or a huge allocation; whatever was read must write and read back to the same bytes.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<Material>(data, size);
    fuzz_object_read::ReadWriteRead<Shader>(data, size);
    fuzz_object_read::ReadWriteRead<ScriptMapper>(data, size);
    return 0;
}
