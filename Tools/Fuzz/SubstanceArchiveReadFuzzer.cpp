// libFuzzer driver for the binary read of procedural-texture package archives: any bytes read
// must end within the input and write and read back to the same bytes.

#include "Runtime/Textures/SubstanceArchive.h"
#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<SubstanceArchive>(data, size);
    return 0;
}
