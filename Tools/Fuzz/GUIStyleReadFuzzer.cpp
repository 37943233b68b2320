// libFuzzer driver for the binary read of GUI styles and rectangle offsets (the form script
// fields of GUIStyle and RectOffset take): any bytes must end with at most the reader's error
// flag, never a fault or a huge allocation; what was read must write, read back and write again
// to the same bytes.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
struct StyleAndOffset
{
    GUIStyle style;
    RectOffset offset;
};

// Reads from the blocks; answers whether the read stayed within them.
bool Read(StyleAndOffset& value, CacheReaderBase& source, uint64_t size)
{
    BinaryReadTransfer reader(0);
    reader.GetCache().InitRead(source, 0, size);
    value.style.Transfer(reader);
    value.offset.Transfer(reader);
    return !reader.GetCache().IsOutOfBounds();
}

std::vector<uint8_t> Write(StyleAndOffset& value, BlockMemoryCacheWriter& memory)
{
    BinaryWriteTransfer writer(0);
    writer.GetCache().InitWrite(memory);
    value.style.Transfer(writer);
    value.offset.Transfer(writer);
    writer.GetCache().CompleteWriting();
    return fuzz_object_read::MemoryBytes(memory);
}
} // namespace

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
    StyleAndOffset value;
    Read(value, source, size);

    BlockMemoryCacheWriter memory(kMemTempAlloc);
    const std::vector<uint8_t> written = Write(value, memory);
    MemoryCacherReadBlocks copy(memory.GetBlocks(), static_cast<int32_t>(memory.GetFileLength()),
                                BlockMemoryCacheWriter::kBlockSize);
    StyleAndOffset again;
    if (!Read(again, copy, memory.GetFileLength()))
        __builtin_trap();
    BlockMemoryCacheWriter memoryAgain(kMemTempAlloc);
    if (Write(again, memoryAgain) != written)
        __builtin_trap();
    return 0;
}
