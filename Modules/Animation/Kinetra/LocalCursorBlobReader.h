#pragma once
// The read of a whole blob record tree (a controller or avatar constant) with the read cursor
// and the allocator's free room held in locals. Read through the reader and the allocator
// themselves, every field stores a record member through a pointer the compiler cannot tell
// apart from the cursor or the room position, so both go back to memory after each field and
// each allocation is a call. Here the record's whole transfer is inlined into one function
// (ReadBlobRecord) and the state lives in a local whose address never leaves it, so it stays in
// registers. Reads and allocations that do not fit the locked block or the current room hand
// the state back and let the reader or allocator do exactly what they always do, then take it
// again: what is read, where it lands and every error are those of the plain read.
//
// The object doubles as the transfer and as its cache, as BlobTransfer and the stored-array
// helpers reach the cache through GetCache().

#include "Modules/Animation/Kinetra/BlobTransfer.h"
#include "Modules/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace kinetra
{
class LocalCursorBlobReader
{
public:
    static constexpr bool kIsReading = true;
    static constexpr bool kIsWriting = false;
    static constexpr bool kIsRemapping = false;
    static constexpr bool kIsBuildingTypeTree = false;

    LocalCursorBlobReader(BinaryReadTransfer& transfer, memory::ChainedAllocator& allocator)
        : m_Cache(transfer.GetCache()), m_Allocator(allocator), m_Flags(transfer.GetFlags())
    {
        Take();
        TakeRoom();
    }
    ~LocalCursorBlobReader()
    {
        Give();
        GiveRoom();
    }
    LocalCursorBlobReader(const LocalCursorBlobReader&) = delete;
    LocalCursorBlobReader& operator=(const LocalCursorBlobReader&) = delete;

    uint32_t GetFlags() const { return m_Flags; }
    LocalCursorBlobReader& GetCache() { return *this; }
    void SetVersion(int32_t) {}

    template <class T>
    [[gnu::always_inline]] void Transfer(T& data, const char*, uint32_t = 0)
    {
        if constexpr (std::is_arithmetic_v<T>)
            TransferBasicData(data);
        else
        {
            // A plain record (vectors, transforms) wholly in the block is one copy of its bytes;
            // one that crosses the block end goes field by field, as the reader reads it.
            if constexpr (SerializeTraits<T>::kIsBulkData && SerializeTraits<T>::kMinimumStreamSize == sizeof(T))
            {
                if (Left() >= sizeof(T) && (m_Flags & kTransferSwapEndian) == 0) [[likely]]
                {
                    std::memcpy(&data, m_Cursor, sizeof(T));
                    m_Cursor += sizeof(T);
                    return;
                }
            }
            SerializeTraits<T>::Transfer(data, *this);
        }
    }
    template <class T>
    [[gnu::always_inline]] void TransferBasicData(T& data)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            uint8_t byte = 0;
            ReadValue(byte);
            data = byte != 0;
        }
        else
            ReadValue(data);
    }

    // The cache's inline paths, on the local cursor.
    template <class T>
    [[gnu::always_inline]] void ReadValue(T& value)
    {
        if (Left() >= sizeof(T)) [[likely]]
        {
            T read;
            std::memcpy(&read, m_Cursor, sizeof(T));
            m_Cursor += sizeof(T);
            value = read;
        }
        else
            Slow([&value](BlockCacheReader& cache) { cache.Read(&value, sizeof(T)); });
    }
    [[gnu::always_inline]] void ReadDirect(void* destination, uint64_t size)
    {
        if (Left() >= size) [[likely]]
        {
            // Most arrays of a constant hold a few values: their bytes are moved inline.
            uint8_t* out = static_cast<uint8_t*>(destination);
            if (size <= BlockCacheReader::kShortReadLimit)
                BlockCacheReader::CopyShort(out, m_Cursor, static_cast<uint32_t>(size));
            else if (size <= 2 * kWord)
            {
                uint8_t first[kWord], last[kWord];
                std::memcpy(first, m_Cursor, kWord);
                std::memcpy(last, m_Cursor + size - kWord, kWord);
                std::memcpy(out, first, kWord);
                std::memcpy(out + size - kWord, last, kWord);
            }
            else
                std::memcpy(out, m_Cursor, size);
            m_Cursor += size;
        }
        else
            Slow([destination, size](BlockCacheReader& cache) { cache.ReadDirect(destination, size); });
    }
    [[gnu::always_inline]] void Skip(uint64_t size)
    {
        if (Left() >= size) [[likely]]
            m_Cursor += size;
        else
            Slow([size](BlockCacheReader& cache) { cache.Skip(size); });
    }
    [[gnu::always_inline]] void Align()
    {
        const uint64_t offset = static_cast<uint64_t>(m_Cursor - m_BlockStart);
        Skip(((offset + 3) & ~uint64_t(3)) - offset);
    }
    [[gnu::always_inline]] bool CanReadElements(uint64_t count, uint64_t elementSize)
    {
        if (!m_OutOfBounds && (count | elementSize) <= UINT32_MAX && count * elementSize <= Left()) [[likely]]
            return true;
        bool readable = false;
        Slow([&readable, count, elementSize](BlockCacheReader& cache) {
            readable = cache.CanReadElements(count, elementSize);
        });
        return readable;
    }
    uint64_t GetBytesLeftInBlock() const { return Left(); }

    // ChainedAllocator::Allocate on the local room.
    [[gnu::always_inline]] void* AllocateStorage(size_t size, size_t alignment)
    {
        const uintptr_t padding = alignment - 1;
        if (m_RoomEnd != 0 && alignment <= memory::ChainedAllocator::kMaxAlignment && (alignment & padding) == 0 &&
            size <= m_RoomEnd - m_RoomPosition && m_RoomEnd - m_RoomPosition - size >= padding) [[likely]]
        {
            const uintptr_t result = (m_RoomPosition + padding) & ~padding;
            m_RoomPosition = result + size;
            return reinterpret_cast<void*>(result);
        }
        GiveRoom();
        void* storage = m_Allocator.Allocate(size, alignment);
        TakeRoom();
        return storage;
    }

private:
    static constexpr uint64_t kWord = 16;

    uint64_t Left() const { return static_cast<uint64_t>(m_BlockEnd - m_Cursor); }

    void Take()
    {
        m_Cursor = m_Cache.GetCursor();
        m_BlockStart = m_Cache.GetBlockStart();
        m_BlockEnd = m_Cache.GetBlockEnd();
        m_OutOfBounds = m_Cache.IsOutOfBounds();
    }
    void Give() { m_Cache.SetCursor(m_Cursor); }
    void TakeRoom()
    {
        m_RoomPosition = m_Allocator.GetRoomPosition();
        m_RoomEnd = m_Allocator.GetRoomEnd();
    }
    void GiveRoom() { m_Allocator.SetRoomPosition(m_RoomPosition); }

    // Inlined like the rest, and only the cache is passed on, never this object: its address
    // never escapes, so the locals stay out of memory.
    template <class Read>
    [[gnu::always_inline]] void Slow(const Read& read)
    {
        Give();
        read(m_Cache);
        Take();
    }

    BlockCacheReader& m_Cache;
    memory::ChainedAllocator& m_Allocator;
    uint8_t* m_Cursor = nullptr;
    uint8_t* m_BlockStart = nullptr;
    uint8_t* m_BlockEnd = nullptr;
    uintptr_t m_RoomPosition = 0;
    uintptr_t m_RoomEnd = 0;
    uint32_t m_Flags = 0;
    bool m_OutOfBounds = false;
};

// A blob record read over its existing parts, as BlobTransfer reads it. Flattened: every
// transfer below is inlined here, which is what keeps the reader's state in registers.
template <class Record>
[[gnu::flatten]] void ReadBlobRecord(BinaryReadTransfer& transfer, Record& record, memory::ChainedAllocator& allocator,
                                     const char* name)
{
    LocalCursorBlobReader reader(transfer, allocator);
    BlobTransfer<LocalCursorBlobReader> blob(reader, allocator);
    blob.Transfer(record, name);
}
} // namespace kinetra
