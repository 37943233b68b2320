#pragma once
#include <cstdint>
#include <string>

// A byte source handed out in fixed-size blocks to the read cursor. Block b covers the source
// bytes [b * block size, (b + 1) * block size), the last block ending at the source length.
class CacheReaderBase
{
public:
    virtual ~CacheReaderBase() = default;

    // Copies size bytes starting at position into destination, bypassing the block cache.
    virtual void DirectRead(void* destination, uint64_t position, uint64_t size) = 0;
    // Makes the block available until the matching unlock; end is one past its last valid byte.
    virtual void LockCacheBlock(int32_t block, uint8_t** start, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(int32_t block) = 0;
    virtual uint64_t GetCacheSize() const = 0;
    // Names the source in messages.
    virtual std::string GetPathName() const = 0;
    virtual uint64_t GetFileLength() const = 0;
    // Where the source's bytes lie when they are in memory; null otherwise.
    virtual void* GetAddressOfMemory() = 0;
};
