// libFuzzer driver for the binary read of rect transforms: any bytes read as one must end within
// the input with at most a logged corruption message, never a fault or a huge allocation;
// whatever was read must write and read back to the same bytes, and the rectangle of the values
// read (NaN and infinity included) must be computed without faulting.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/UI/RectTransform.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<RectTransform>(data, size);

    std::vector<uint8_t> bytes(data, data + size);
    uint8_t* block = bytes.data();
    // One block as long as the input, rounded up to the reader's 4-byte block granularity.
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), (size / 4 + 1) * 4);
    RectTransform rect(kMemBaseObject, ObjectCreationMode::Default);
    ReadFromSource(rect, source, size);
    // The links name objects of no file here: the rectangle is computed on its own.
    rect.SetParentLinkInternal(nullptr);
    rect.ClearChildEntries();
    rect.SetGameObjectInternal(nullptr);
    rect.CheckConsistency();
    const TransformRect computed = rect.GetRect();
    if (computed.width != rect.GetRect().width && computed.width == computed.width)
        __builtin_trap();
    return 0;
}
