#pragma once
#include "Runtime/Foundation/Memory/MemoryLabel.h"
#include "Runtime/Serialize/CacheWriterBase.h"

#include <vector>

// Growable memory in 256-byte blocks: the sink of object copies. The written bytes can be read
// back through a MemoryCacherReadBlocks over GetBlocks() and GetFileLength().
class BlockMemoryCacheWriter : public CacheWriterBase
{
public:
    static constexpr uint64_t kBlockSize = 256;

    explicit BlockMemoryCacheWriter(MemoryLabel label);
    ~BlockMemoryCacheWriter() override;
    BlockMemoryCacheWriter(const BlockMemoryCacheWriter&) = delete;
    BlockMemoryCacheWriter& operator=(const BlockMemoryCacheWriter&) = delete;

    bool CompleteWriting(uint64_t size) override;
    void LockCacheBlock(int32_t block, uint8_t** start, uint8_t** end) override;
    void UnlockCacheBlock(int32_t block) override;
    uint64_t GetCacheSize() const override { return kBlockSize; }

    uint8_t* const* GetBlocks() const { return m_Blocks.data(); }
    uint64_t GetFileLength() const { return m_Size; }

private:
    MemoryLabel m_Label;
    std::vector<uint8_t*> m_Blocks;
    uint64_t m_Size = 0;
    int32_t m_LockCount = 0;
};
