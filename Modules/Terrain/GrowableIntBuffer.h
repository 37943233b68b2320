#pragma once

#include "Runtime/Foundation/Memory/MemoryLabel.h"

#include <cstdint>

// An append-only list of 32-bit values in a chain of blocks, each twice the size of the one
// before it (the first 4096 bytes), so appending never moves what is stored; Gather copies the
// values into one block.
class GrowableIntBuffer
{
public:
    static constexpr uint32_t kFirstBlockBytes = 4096;

    explicit GrowableIntBuffer(MemoryLabel label);
    ~GrowableIntBuffer();
    GrowableIntBuffer(const GrowableIntBuffer&) = delete;
    GrowableIntBuffer& operator=(const GrowableIntBuffer&) = delete;

    // False when no block could be had (the value is not stored).
    bool Append(uint32_t value);
    uint32_t GetCount() const { return m_Count; }
    // The last value appended; the buffer must not be empty.
    uint32_t GetLast() const;
    // Writes every value, in order, to out (room for GetCount values).
    void Gather(uint32_t* out) const;
    void Clear();

private:
    struct Block
    {
        Block* next;
        uint32_t capacity;
        uint32_t used;
        // The values follow the header.
        uint32_t* Values() { return reinterpret_cast<uint32_t*>(this + 1); }
        const uint32_t* Values() const { return reinterpret_cast<const uint32_t*>(this + 1); }
    };

    MemoryLabel m_Label;
    Block* m_First = nullptr;
    Block* m_Last = nullptr;
    uint32_t m_Count = 0;
};
