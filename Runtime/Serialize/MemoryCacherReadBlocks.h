#pragma once
#include "Runtime/Serialize/CacheReaderBase.h"

// A source already held in memory blocks that the caller owns; every block but the last is
// blockSize bytes long. Nothing is copied or freed here.
class MemoryCacherReadBlocks : public CacheReaderBase
{
public:
    MemoryCacherReadBlocks(uint8_t* const* blocks, int32_t length, uint64_t blockSize);

    void DirectRead(void* destination, uint64_t position, uint64_t size) override;
    void LockCacheBlock(int32_t block, uint8_t** start, uint8_t** end) override;
    void UnlockCacheBlock(int32_t) override {}
    uint64_t GetCacheSize() const override { return m_BlockSize; }
    // "none" unless the owner names the bytes (a memory file's path, for messages).
    std::string GetPathName() const override { return m_PathName; }
    void SetPathName(const std::string& pathName) { m_PathName = pathName; }
    uint64_t GetFileLength() const override { return m_Length > 0 ? static_cast<uint64_t>(m_Length) : 0; }
    void* GetAddressOfMemory() override { return m_Length > 0 ? m_Blocks[0] : nullptr; }

private:
    uint8_t* const* m_Blocks;
    int32_t m_Length;
    uint64_t m_BlockSize;
    std::string m_PathName = "none";
};
