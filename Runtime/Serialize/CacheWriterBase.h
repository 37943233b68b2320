#pragma once
#include <cstdint>

// A byte sink taken in fixed-size blocks by the write cursor.
class CacheWriterBase
{
public:
    virtual ~CacheWriterBase() = default;
    // Called once when writing ends, with the number of bytes written.
    virtual bool CompleteWriting(uint64_t size) = 0;
    virtual void LockCacheBlock(int32_t block, uint8_t** start, uint8_t** end) = 0;
    virtual void UnlockCacheBlock(int32_t block) = 0;
    virtual uint64_t GetCacheSize() const = 0;
};
