#pragma once
// Runs an object's own binary transfers over flat bytes, and small builders for such bytes.
#include "Runtime/Objects/Object.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

#include <cstdint>
#include <string>
#include <vector>

inline std::vector<uint8_t> WriteObjectBytes(Object& object, uint32_t flags = 0)
{
    BlockMemoryCacheWriter memory(kMemTempAlloc);
    BinaryWriteTransfer writer(flags);
    writer.GetCache().InitWrite(memory);
    object.VirtualTransferWrite(writer);
    writer.GetCache().CompleteWriting();
    std::vector<uint8_t> bytes(memory.GetFileLength());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = memory.GetBlocks()[i / BlockMemoryCacheWriter::kBlockSize][i % BlockMemoryCacheWriter::kBlockSize];
    return bytes;
}

// Answers the position where reading ended.
inline uint64_t ReadObjectBytes(Object& object, std::vector<uint8_t> bytes, uint32_t flags = 0)
{
    const uint64_t size = bytes.size();
    bytes.resize((size + 4) & ~uint64_t(3));
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks cacher(&block, static_cast<int32_t>(size), bytes.size());
    BinaryReadTransfer reader(flags);
    reader.GetCache().InitRead(cacher, 0, size);
    object.VirtualTransferRead(reader);
    return reader.GetCache().End();
}

inline void AppendWord(std::vector<uint8_t>& bytes, uint32_t word)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(word >> (8 * i)));
}

// Length, bytes, then zero bytes up to a multiple of 4.
inline void AppendAlignedString(std::vector<uint8_t>& bytes, const std::string& text)
{
    AppendWord(bytes, static_cast<uint32_t>(text.size()));
    bytes.insert(bytes.end(), text.begin(), text.end());
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}
