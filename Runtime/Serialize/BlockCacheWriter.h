#pragma once
#include "Runtime/Serialize/CacheWriterBase.h"

#include <cstring>

// The write cursor of all binary writing: fills the sink's blocks one locked block at a time.
class BlockCacheWriter
{
public:
    BlockCacheWriter() = default;
    BlockCacheWriter(const BlockCacheWriter&) = delete;
    BlockCacheWriter& operator=(const BlockCacheWriter&) = delete;

    void InitWrite(CacheWriterBase& cacher);
    // Releases the block and tells the sink how much was written.
    bool CompleteWriting();

    // The inline path of every fixed-size write; the cursor never rests on a block's end.
    template <class T>
    void WriteValue(const T& value)
    {
        if (static_cast<size_t>(m_BlockEnd - m_Cursor) > sizeof(T))
        {
            std::memcpy(m_Cursor, &value, sizeof(T));
            m_Cursor += sizeof(T);
        }
        else
            Write(&value, sizeof(T));
    }
    void WriteUInt8(uint8_t value) { WriteValue(value); }
    void WriteChar(char value) { WriteValue(value); }

    void WriteBytes(const void* source, uint64_t size);
    // The crossing write, for at most one block.
    void Write(const void* source, uint64_t size);
    void Align();

    uint64_t GetPosition() const
    {
        return static_cast<uint64_t>(m_Cursor - m_BlockStart) + static_cast<uint64_t>(m_Block) * m_Cacher->GetCacheSize();
    }

private:
    void UpdateWriteCache(uint64_t position);

    uint8_t* m_Cursor = nullptr;
    uint8_t* m_BlockStart = nullptr;
    uint8_t* m_BlockEnd = nullptr;
    int32_t m_Block = -1;
    CacheWriterBase* m_Cacher = nullptr;
};
