#pragma once
#include "Runtime/Serialize/CacheReaderBase.h"
#include "Runtime/Serialize/ResourceImage.h"

#include <cstring>
#include <string>

// Where the bytes of a field kept in a streamed companion file lie.
struct StreamedResource
{
    uint64_t offset = 0;
    uint64_t size = 0;
    std::string path;
};

// The read cursor of all binary reading: walks a cacher's blocks holding one block lock, keeps
// reads inside the object's window [minimum, maximum) and turns every read outside it into
// zeros after one corruption message.
class BlockCacheReader
{
public:
    BlockCacheReader() = default;
    BlockCacheReader(const BlockCacheReader&) = delete;
    BlockCacheReader& operator=(const BlockCacheReader&) = delete;

    void InitRead(CacheReaderBase& cacher, uint64_t position, uint64_t size);
    // Checks the final position, releases the block and answers the position.
    uint64_t End();

    void SetResourceImages(const ResourceImageGroup& images) { m_Images = images; }
    const ResourceImageGroup& GetResourceImages() const { return m_Images; }
    // Chosen by a class's reading code just before an array field that keeps its bytes there.
    void SetActiveResourceImage(ResourceImageKind kind) { m_ActiveImage = m_Images[static_cast<int>(kind)]; }
    void ClearActiveResourceImage() { m_ActiveImage = nullptr; }
    ResourceImage* GetActiveResourceImage() const { return m_ActiveImage; }
    // A pointer offset bytes into the active image; null with the "couldn't be loaded" error when
    // there is no active image or [offset, offset + size) does not lie inside its data.
    uint8_t* GetResourceImageData(uint64_t offset, uint64_t size);
    void GetStreamedResourceInfo(uint64_t offset, uint64_t size, StreamedResource& record) const;

    // The inline path of every fixed-size read: one copy inside the locked block, a call only at
    // the block's end. The value is stored as a T, not by a byte copy, so the compiler knows the
    // store leaves the cursor alone and keeps it in a register over a run of reads.
    template <class T>
    [[gnu::always_inline]] void ReadValue(T& value)
    {
        uint8_t* cursor = m_Cursor;
        if (static_cast<size_t>(m_BlockEnd - cursor) >= sizeof(T))
        {
            T read;
            std::memcpy(&read, cursor, sizeof(T));
            m_Cursor = cursor + sizeof(T);
            value = read;
        }
        else
            Read(&value, sizeof(T));
    }
    void ReadUInt8(uint8_t& value) { ReadValue(value); }

    // The crossing read behind ReadValue.
    void Read(void* destination, uint64_t size);
    // A read of any length; whole blocks go straight from the cacher into the destination.
    [[gnu::always_inline]] void ReadDirect(void* destination, uint64_t size)
    {
        if (static_cast<uint64_t>(m_BlockEnd - m_Cursor) >= size)
        {
            std::memcpy(destination, m_Cursor, size);
            m_Cursor += size;
        }
        else
            ReadDirectAcrossBlocks(destination, size);
    }
    // ReadDirect for at most kShortReadLimit bytes, copied by CopyShort.
    static constexpr uint32_t kShortReadLimit = 16;
    [[gnu::always_inline]] void ReadShort(void* destination, uint32_t size)
    {
        uint8_t* cursor = m_Cursor;
        if (static_cast<uint64_t>(m_BlockEnd - cursor) < size)
        {
            ReadDirect(destination, size);
            return;
        }
        CopyShort(static_cast<uint8_t*>(destination), cursor, size);
        m_Cursor = cursor + size;
    }
    [[gnu::always_inline]] void Skip(uint64_t size)
    {
        if (static_cast<uint64_t>(m_BlockEnd - m_Cursor) >= size)
            m_Cursor += size;
        else
            SkipAcrossBlocks(size);
    }
    [[gnu::always_inline]] void Align()
    {
        const uint64_t offset = static_cast<uint64_t>(m_Cursor - m_BlockStart);
        Skip(((offset + 3) & ~uint64_t(3)) - offset);
    }

    // Whether count elements of at least elementSize bytes each can still come from the window.
    // When they cannot, the reader logs the corruption message (once per reader), turns out of
    // bounds and answers false: callers then read an empty container instead of allocating.
    [[gnu::always_inline]] bool CanReadElements(uint64_t count, uint64_t elementSize)
    {
        // The locked block ends at the window's end at the latest: what fits in it can be read.
        // Both factors below 2^32 keep the product exact.
        if (!m_OutOfBounds && (count | elementSize) <= UINT32_MAX &&
            count * elementSize <= static_cast<uint64_t>(m_BlockEnd - m_Cursor))
            return true;
        return CanReadElementsAcrossBlocks(count, elementSize);
    }

    uint64_t GetPosition() const
    {
        return static_cast<uint64_t>(m_Cursor - m_BlockStart) + static_cast<uint64_t>(m_Block) * m_BlockSize;
    }
    // Bytes that can be read before the locked block or the window ends, whichever comes first.
    uint64_t GetBytesLeftInBlock() const { return static_cast<uint64_t>(m_BlockEnd - m_Cursor); }
    // Bytes from the position to the end of the window (or of the source, when that comes first).
    uint64_t GetBytesLeft() const;
    bool IsOutOfBounds() const { return m_OutOfBounds; }
    CacheReaderBase* GetCacher() const { return m_Cacher; }

    // For readers that hold the cursor in a local over a run of reads inside the locked block
    // (LocalCursorReadTransfer): the block's bounds, and the cursor, which is handed back before
    // any other read and must lie in [GetBlockStart(), GetBlockEnd()].
    uint8_t* GetCursor() const { return m_Cursor; }
    uint8_t* GetBlockStart() const { return m_BlockStart; }
    uint8_t* GetBlockEnd() const { return m_BlockEnd; }
    void SetCursor(uint8_t* cursor) { m_Cursor = cursor; }

    // At most kShortReadLimit bytes by overlapping word moves instead of a library call.
    [[gnu::always_inline]] static void CopyShort(uint8_t* destination, const uint8_t* source, uint32_t size)
    {
        if (size >= 8)
            CopyWordPair<uint64_t>(destination, source, size);
        else if (size >= 4)
            CopyWordPair<uint32_t>(destination, source, size);
        else if (size != 0)
        {
            destination[0] = source[0];
            destination[size / 2] = source[size / 2];
            destination[size - 1] = source[size - 1];
        }
    }

private:
    template <class Word>
    [[gnu::always_inline]] static void CopyWordPair(uint8_t* destination, const uint8_t* source, uint32_t size)
    {
        Word first, last;
        std::memcpy(&first, source, sizeof(Word));
        std::memcpy(&last, source + size - sizeof(Word), sizeof(Word));
        std::memcpy(destination, &first, sizeof(Word));
        std::memcpy(destination + size - sizeof(Word), &last, sizeof(Word));
    }
    void UpdateReadCache(uint64_t position);
    void SkipAcrossBlocks(uint64_t size);
    void ReadDirectAcrossBlocks(void* destination, uint64_t size);
    bool CanReadElementsAcrossBlocks(uint64_t count, uint64_t elementSize);
    void CheckRange(uint64_t position, uint64_t size);
    void ReportOutOfBounds(uint64_t end, const char* comparison, uint64_t limit);
    void LockBlock(int64_t block);
    void UnlockBlock();

    uint8_t* m_Cursor = nullptr;
    uint8_t* m_BlockStart = nullptr;
    uint8_t* m_BlockEnd = nullptr;
    CacheReaderBase* m_Cacher = nullptr;
    int64_t m_Block = -1;
    uint64_t m_BlockSize = 0;
    uint64_t m_MinimumPosition = 0;
    uint64_t m_MaximumPosition = 0;
    bool m_OutOfBounds = false;
    ResourceImage* m_ActiveImage = nullptr;
    ResourceImageGroup m_Images = {};
};
