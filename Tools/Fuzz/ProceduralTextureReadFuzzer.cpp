// libFuzzer driver for the binary read of procedural textures: any bytes read must end within
// the input and write and read back to the same bytes; the output format reads as 0 to 3.

#include "Runtime/Textures/ProceduralTexture.h"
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
    fuzz_object_read::ReadWriteRead<ProceduralTexture>(data, size);
    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize((size + 4) & ~size_t(3));
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), bytes.size());
    ProceduralTexture texture(kMemBaseObject, ObjectCreationMode::Default);
    ReadFromSource(texture, source, size);
    if (texture.GetFormat() < 0 || texture.GetFormat() > 3)
        __builtin_trap();
    return 0;
}
