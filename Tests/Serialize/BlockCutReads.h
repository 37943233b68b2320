#pragma once
// Reading a list back from its stream bytes cut into blocks of a chosen size and a window that
// may end early, through the reader itself or through the local-cursor reader over it: what the
// local cursor reads must be what the reader reads, wherever blocks and window end.
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/LocalCursorReadTransfer.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

#include <cstdint>
#include <vector>

template <class List>
std::vector<uint8_t> WriteListBytes(List& list, uint32_t flags)
{
    BlockMemoryCacheWriter memory(kMemTempAlloc);
    BinaryWriteTransfer writer(flags);
    writer.GetCache().InitWrite(memory);
    writer.Transfer(list, "list");
    writer.GetCache().CompleteWriting();
    std::vector<uint8_t> bytes(memory.GetFileLength());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = memory.GetBlocks()[i / BlockMemoryCacheWriter::kBlockSize][i % BlockMemoryCacheWriter::kBlockSize];
    return bytes;
}

template <class List>
struct BlockCutRead
{
    List list;
    uint64_t position = 0;
    bool outOfBounds = false;
};

// Reads the list from [0, window) of the bytes cut into blocks; the list read into starts as
// `start` (reading over an existing list).
template <class List>
BlockCutRead<List> ReadListInBlocks(const std::vector<uint8_t>& bytes, uint64_t blockSize, uint64_t window,
                                    uint32_t flags, bool local, const List& start)
{
    std::vector<uint8_t> padded(bytes);
    padded.resize((bytes.size() + blockSize) / blockSize * blockSize);
    std::vector<uint8_t*> blocks;
    for (size_t offset = 0; offset < padded.size(); offset += blockSize)
        blocks.push_back(padded.data() + offset);
    MemoryCacherReadBlocks cacher(blocks.data(), static_cast<int32_t>(bytes.size()), blockSize);
    BlockCutRead<List> result;
    result.list = start;
    BinaryReadTransfer reader(flags);
    reader.GetCache().InitRead(cacher, 0, window);
    if (local)
    {
        LocalCursorReadTransfer cursor(reader);
        cursor.Transfer(result.list, "list");
    }
    else
        reader.Transfer(result.list, "list");
    result.outOfBounds = reader.GetCache().IsOutOfBounds();
    result.position = reader.GetCache().End();
    return result;
}
