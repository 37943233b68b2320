#pragma once
// An object's stored bytes through the binary transfers, and a read from such bytes.
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Tools/Fixtures/TransferSample.h"

#include <cstdint>
#include <vector>

template <class T>
std::vector<uint8_t> ObjectBytes(T& object)
{
    BlockMemoryCacheWriter memory(kMemTempAlloc);
    WriteToMemory(object, memory);
    std::vector<uint8_t> bytes(memory.GetFileLength());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = memory.GetBlocks()[i / BlockMemoryCacheWriter::kBlockSize][i % BlockMemoryCacheWriter::kBlockSize];
    return bytes;
}

// The position the read ended at.
template <class T>
uint64_t ReadObjectBytes(T& object, std::vector<uint8_t> bytes)
{
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(bytes.size()), (bytes.size() / 4 + 1) * 4);
    return ReadFromSource(object, source, bytes.size());
}
