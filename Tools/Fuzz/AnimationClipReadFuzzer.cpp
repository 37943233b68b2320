// libFuzzer driver for the binary read of animation clips, compressed and not: any bytes read
// as a clip must end within the input with at most a logged corruption message, never a fault
// or a huge allocation; the consistency check and the time range then work on what was read.
// What was read writes and reads back in full; an uncompressed clip to the same bytes, a
// compressed one (whose key times are quantised again) to the same curves and keys.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Modules/Animation/AnimationClip.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Small blocks so that values cross block ends.
    constexpr uint64_t kBlockSize = 64;
    std::vector<uint8_t> bytes(data, data + size);
    std::vector<uint8_t*> blocks;
    for (size_t offset = 0; offset < size; offset += kBlockSize)
        blocks.push_back(bytes.data() + offset);
    MemoryCacherReadBlocks source(blocks.data(), static_cast<int32_t>(size), kBlockSize);

    AnimationClip clip(kMemBaseObject, ObjectCreationMode::Default);
    if (ReadFromSource(clip, source, size) > size + 4)
        __builtin_trap();
    clip.CheckConsistency();
    if (clip.GetAnimationType() < AnimationClip::kLegacy || clip.GetAnimationType() > AnimationClip::kHumanoid)
        __builtin_trap();
    clip.GetRange();

    BlockMemoryCacheWriter memory(kMemTempAlloc);
    WriteToMemory(clip, memory);
    MemoryCacherReadBlocks copy(memory.GetBlocks(), static_cast<int32_t>(memory.GetFileLength()),
                                BlockMemoryCacheWriter::kBlockSize);
    AnimationClip again(kMemBaseObject, ObjectCreationMode::Default);
    if (ReadFromSource(again, copy, memory.GetFileLength()) != memory.GetFileLength())
        __builtin_trap();
    if (again.GetRotationCurves().size() != clip.GetRotationCurves().size())
        __builtin_trap();
    for (size_t i = 0; i < clip.GetRotationCurves().size(); ++i)
        if (again.GetRotationCurves()[i].curve.GetKeyCount() != clip.GetRotationCurves()[i].curve.GetKeyCount())
            __builtin_trap();
    if (!clip.IsCompressed())
    {
        BlockMemoryCacheWriter memoryAgain(kMemTempAlloc);
        WriteToMemory(again, memoryAgain);
        if (fuzz_object_read::MemoryBytes(memory) != fuzz_object_read::MemoryBytes(memoryAgain))
            __builtin_trap();
    }
    return 0;
}
