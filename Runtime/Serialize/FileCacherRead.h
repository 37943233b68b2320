#pragma once
#include "Runtime/Foundation/Files/StdioFile.h"
#include "Runtime/Foundation/Memory/LabelledStlAllocator.h"
#include "Runtime/Serialize/CacheReaderBase.h"

#include <map>

// A file on disk read through a small least-recently-used cache of blocks.
class FileCacherRead : public CacheReaderBase
{
public:
    struct CacheBlock
    {
        uint8_t* data = nullptr;
        int32_t block = 0;
        int32_t lockCount = 0;
        uint32_t lastUse = 0;
    };

    // The object exists whether or not the file opened; a file that did not open has length 0.
    FileCacherRead(const std::string& path, uint64_t blockSize, uint64_t maxCachedBlocks);
    ~FileCacherRead() override;
    FileCacherRead(const FileCacherRead&) = delete;
    FileCacherRead& operator=(const FileCacherRead&) = delete;

    void DirectRead(void* destination, uint64_t position, uint64_t size) override;
    void LockCacheBlock(int32_t block, uint8_t** start, uint8_t** end) override;
    void UnlockCacheBlock(int32_t block) override;
    uint64_t GetCacheSize() const override { return m_BlockSize; }
    std::string GetPathName() const override { return m_Path; }
    uint64_t GetFileLength() const override { return static_cast<uint64_t>(m_FileSize); }
    void* GetAddressOfMemory() override;

    size_t GetCachedBlockCount() const { return m_CachedBlocks.size(); }
    bool IsBlockCached(int32_t block) const { return m_CachedBlocks.count(block) != 0; }

private:
    void EvictOneBlock();
    uint64_t ValidBytesInBlock(int32_t block) const;

    using BlockMap = std::map<int32_t, CacheBlock, std::less<int32_t>,
                              LabelledStlAllocator<std::pair<const int32_t, CacheBlock>, kMemFile>>;
    BlockMap m_CachedBlocks;
    uint64_t m_BlockSize;
    uint64_t m_MaxCachedBlocks;
    int64_t m_FileSize = 0;
    uint32_t m_UseCounter = 0;
    std::string m_Path;
    StdioFile m_File;
};
