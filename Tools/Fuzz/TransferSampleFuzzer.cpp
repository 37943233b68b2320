// libFuzzer driver for the binary reader: any bytes read as an object of every value kind must
// give zero-filled or empty fields and at most a logged corruption message, never a fault or a
// huge allocation. Whatever is read must then write and read back to the same bytes.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Tools/Fixtures/TransferSample.h"

#include "Runtime/Serialize/MemoryCacherReadBlocks.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Small blocks so that values cross block ends; the input is split into its blocks.
    constexpr uint64_t kBlockSize = 64;
    std::vector<uint8_t> bytes(data, data + size);
    std::vector<uint8_t*> blocks;
    for (size_t offset = 0; offset < size; offset += kBlockSize)
        blocks.push_back(bytes.data() + offset);
    MemoryCacherReadBlocks source(blocks.data(), static_cast<int32_t>(size), kBlockSize);

    TransferSample sample;
    const uint64_t end = ReadFromSource(sample, source, size);
    if (end > size && sample.m_Blob.size() > size)
        __builtin_trap();

    BlockMemoryCacheWriter memory(kMemTempAlloc);
    WriteToMemory(sample, memory);
    MemoryCacherReadBlocks copy(memory.GetBlocks(), static_cast<int32_t>(memory.GetFileLength()),
                                BlockMemoryCacheWriter::kBlockSize);
    TransferSample again;
    if (ReadFromSource(again, copy, memory.GetFileLength()) != memory.GetFileLength())
        __builtin_trap();
    if (again.m_Name != sample.m_Name || again.m_Strings != sample.m_Strings || again.m_Table != sample.m_Table ||
        again.m_Blob != sample.m_Blob)
        __builtin_trap();
    return 0;
}
