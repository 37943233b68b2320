// libFuzzer driver for the binary read of the script manager (script references and assembly
// names): any bytes must end within the input with at most a logged corruption message, never
// a fault or a huge allocation; whatever was read must write and read back to the same bytes.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Mono/MonoManager.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<MonoManager>(data, size);
    return 0;
}
