// libFuzzer driver for the binary read of legacy Animation components: any bytes read as one
// must end within the input with at most a logged corruption message, never a fault or a huge
// allocation; a culling type of 2 or 3 is never kept, and what was read writes and reads back to
// the same bytes.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Modules/Animation/Animation.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<Animation>(data, size);

    std::vector<uint8_t> bytes(data, data + size);
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), (size / 4 + 1) * 4);
    Animation animation(kMemBaseObject, ObjectCreationMode::Default);
    ReadFromSource(animation, source, size);
    if (animation.GetCullingType() == 2 || animation.GetCullingType() == 3)
        __builtin_trap();
    return 0;
}
