#pragma once

// The round trip the object-reading fuzz drivers share: any bytes read into a fresh object must
// end within the input (at most a logged corruption message, never a fault or a huge
// allocation), and whatever was read must write and read back to the same bytes.

#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Tools/Fixtures/TransferSample.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fuzz_object_read
{
inline std::vector<uint8_t> MemoryBytes(const BlockMemoryCacheWriter& memory)
{
    std::vector<uint8_t> bytes(memory.GetFileLength());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = memory.GetBlocks()[i / BlockMemoryCacheWriter::kBlockSize][i % BlockMemoryCacheWriter::kBlockSize];
    return bytes;
}

template <class T>
void ReadWriteRead(const uint8_t* data, size_t size)
{
    // Small blocks so that values cross block ends.
    constexpr uint64_t kBlockSize = 64;
    std::vector<uint8_t> bytes(data, data + size);
    std::vector<uint8_t*> blocks;
    for (size_t offset = 0; offset < size; offset += kBlockSize)
        blocks.push_back(bytes.data() + offset);
    MemoryCacherReadBlocks source(blocks.data(), static_cast<int32_t>(size), kBlockSize);

    T object(kMemBaseObject, ObjectCreationMode::Default);
    if (ReadFromSource(object, source, size) > size + 4)
        __builtin_trap();
    BlockMemoryCacheWriter memory(kMemTempAlloc);
    WriteToMemory(object, memory);

    MemoryCacherReadBlocks copy(memory.GetBlocks(), static_cast<int32_t>(memory.GetFileLength()),
                                BlockMemoryCacheWriter::kBlockSize);
    T again(kMemBaseObject, ObjectCreationMode::Default);
    if (ReadFromSource(again, copy, memory.GetFileLength()) != memory.GetFileLength())
        __builtin_trap();
    BlockMemoryCacheWriter memoryAgain(kMemTempAlloc);
    WriteToMemory(again, memoryAgain);
    if (MemoryBytes(memory) != MemoryBytes(memoryAgain))
        __builtin_trap();
}
} // namespace fuzz_object_read
