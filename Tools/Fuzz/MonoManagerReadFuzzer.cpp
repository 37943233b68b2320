// libFuzzer driver for the binary read of the script manager (script references and assembly
// names): any bytes must end within the input with at most a logged corruption message, never
// a fault or a huge allocation; whatever was read must write and read back to the same bytes.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Tests/Serialize/TransferSample.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace
{
std::vector<uint8_t> MemoryBytes(const BlockMemoryCacheWriter& memory)
{
    std::vector<uint8_t> bytes(memory.GetFileLength());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = memory.GetBlocks()[i / BlockMemoryCacheWriter::kBlockSize][i % BlockMemoryCacheWriter::kBlockSize];
    return bytes;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    constexpr uint64_t kBlockSize = 64;
    std::vector<uint8_t> bytes(data, data + size);
    std::vector<uint8_t*> blocks;
    for (size_t offset = 0; offset < size; offset += kBlockSize)
        blocks.push_back(bytes.data() + offset);
    MemoryCacherReadBlocks source(blocks.data(), static_cast<int32_t>(size), kBlockSize);

    MonoManager manager(kMemBaseObject, ObjectCreationMode::Default);
    if (ReadFromSource(manager, source, size) > size + 4)
        __builtin_trap();
    BlockMemoryCacheWriter memory(kMemTempAlloc);
    WriteToMemory(manager, memory);
    const std::vector<uint8_t> written = MemoryBytes(memory);

    MemoryCacherReadBlocks copy(memory.GetBlocks(), static_cast<int32_t>(memory.GetFileLength()),
                                BlockMemoryCacheWriter::kBlockSize);
    MonoManager again(kMemBaseObject, ObjectCreationMode::Default);
    if (ReadFromSource(again, copy, memory.GetFileLength()) != memory.GetFileLength())
        __builtin_trap();
    BlockMemoryCacheWriter memoryAgain(kMemTempAlloc);
    WriteToMemory(again, memoryAgain);
    if (written != MemoryBytes(memoryAgain))
        __builtin_trap();
    return 0;
}
