#pragma once
// Runs a constant record's binary transfers over flat bytes with the engine's own reader and
// writer: how tests, the data tool's fuzz seeds, the fuzz driver and the benchmarks move
// constants in and out of streams.

#include "Modules/Animation/Kinetra/BlobTransfer.h"
#include "Modules/Animation/Kinetra/LocalCursorBlobReader.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace kinetra::builder
{
// `flags` as the transfer's: kTransferSwapEndian writes and reads the other byte order.
template <class Record>
std::vector<uint8_t> WriteRecordBytes(Record& record, memory::Allocator& allocator, uint32_t flags = 0)
{
    BlockMemoryCacheWriter memory(kMemTempAlloc);
    BinaryWriteTransfer writer(flags);
    writer.GetCache().InitWrite(memory);
    BlobTransfer<BinaryWriteTransfer> blob(writer, allocator);
    blob.Transfer(record, "record");
    writer.GetCache().CompleteWriting();
    std::vector<uint8_t> bytes(memory.GetFileLength());
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = memory.GetBlocks()[i / BlockMemoryCacheWriter::kBlockSize][i % BlockMemoryCacheWriter::kBlockSize];
    return bytes;
}

struct ReadOutcome
{
    uint64_t end = 0;
    bool outOfBounds = false;
};

// Reads from blocks of blockSize bytes (0: one block), so values may cross block ends. Into a
// chained allocator the read takes the assets' local-cursor path; any other allocator gets the
// plain transfer.
template <class Record, class Allocator>
ReadOutcome ReadRecordBytes(Record& record, Allocator& allocator, std::vector<uint8_t> bytes, uint64_t blockSize = 0,
                            uint32_t flags = 0)
{
    const uint64_t size = bytes.size();
    bytes.resize((size + 4) & ~uint64_t(3));
    std::vector<uint8_t*> blocks;
    if (blockSize == 0)
    {
        blockSize = bytes.size();
        blocks.push_back(bytes.data());
    }
    else
    {
        for (uint64_t offset = 0; offset < bytes.size(); offset += blockSize)
            blocks.push_back(bytes.data() + offset);
    }
    MemoryCacherReadBlocks cacher(blocks.data(), static_cast<int32_t>(size), blockSize);
    BinaryReadTransfer reader(flags);
    reader.GetCache().InitRead(cacher, 0, size);
    if constexpr (std::is_same_v<Allocator, memory::ChainedAllocator>)
        ReadBlobRecord(reader, record, allocator, "record");
    else
    {
        BlobTransfer<BinaryReadTransfer> blob(reader, allocator);
        blob.Transfer(record, "record");
    }
    ReadOutcome outcome;
    outcome.outOfBounds = reader.GetCache().IsOutOfBounds();
    outcome.end = reader.GetCache().End();
    return outcome;
}
} // namespace kinetra::builder
