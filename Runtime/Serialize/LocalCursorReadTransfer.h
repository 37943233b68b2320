#pragma once
#include "Runtime/Foundation/Memory/CopyArrayBytes.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"

#include <cstring>
#include <string>
#include <vector>

// A binary read over a run of small fields (a list of records) that holds the read cursor in a
// local instead of the reader: the compiler then keeps it in a register while it stores what it
// reads, where a store into a string or array could otherwise alias the reader's cursor and force
// it back through memory after every field. Only reads that lie wholly inside the locked block
// are done here; everything else (a block end, the window's end, a reader out of bounds, an active
// resource image, the other byte order, file references) hands the cursor back and lets the
// underlying reader do exactly what it always does. Strings, vectors, values and references only:
// a record with other fields does not compile here.
class LocalCursorReadTransfer
{
public:
    static constexpr bool kIsReading = true;
    static constexpr bool kIsWriting = false;
    static constexpr bool kIsRemapping = false;
    static constexpr bool kIsBuildingTypeTree = false;

    explicit LocalCursorReadTransfer(BinaryReadTransfer& transfer) : m_Transfer(transfer) { Take(); }
    ~LocalCursorReadTransfer() { Give(); }
    LocalCursorReadTransfer(const LocalCursorReadTransfer&) = delete;
    LocalCursorReadTransfer& operator=(const LocalCursorReadTransfer&) = delete;

    uint32_t GetFlags() const { return m_Flags; }
    bool IsCloning() const { return (GetFlags() & kTransferCloning) != 0; }

    template <class T>
    void Transfer(T& data, const char*, uint32_t = 0)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }
    void SetVersion(int32_t) {}

    void Align()
    {
        // The distance to the next multiple of 4 counted from the block's start.
        const uint64_t padding = static_cast<uint64_t>(m_BlockStart - m_Cursor) & 3;
        if (padding <= Left())
            m_Cursor += padding;
        else
            Slow([](BinaryReadTransfer& transfer) { transfer.Align(); });
    }

    template <class T>
    void TransferBasicData(T& data)
    {
        if constexpr (!std::is_same_v<T, bool>)
        {
            if (sizeof(T) <= Left())
            {
                T read;
                std::memcpy(&read, m_Cursor, sizeof(T));
                m_Cursor += sizeof(T);
                data = read;
                return;
            }
        }
        Slow([&data](BinaryReadTransfer& transfer) { transfer.TransferBasicData(data); });
    }

    bool TransferReference(int32_t& instanceID)
    {
        if (!m_FileReferences && sizeof(FileReference) <= Left())
        {
            FileReference reference;
            std::memcpy(&reference, m_Cursor, sizeof(FileReference));
            m_Cursor += sizeof(FileReference);
            instanceID = reference.fileID;
            return true;
        }
        bool stored = false;
        Slow([&](BinaryReadTransfer& transfer) { stored = transfer.TransferReference(instanceID); });
        return stored;
    }

    template <class String>
    void TransferString(String& string)
    {
        uint32_t length = 0;
        if (PeekCount(length, 1))
        {
            m_Cursor += sizeof(uint32_t);
            string.resize(length);
            if (length <= BlockCacheReader::kShortReadLimit)
                BlockCacheReader::CopyShort(reinterpret_cast<uint8_t*>(string.data()), m_Cursor, length);
            else
                std::memcpy(string.data(), m_Cursor, length);
            m_Cursor += length;
        }
        else
            Slow([&string](BinaryReadTransfer& transfer) { transfer.TransferString(string); });
    }

    // A string and the alignment to 4 after it. A short one (names, paths) is checked once,
    // against the most bytes it can take, before its length is read.
    template <class String>
    void TransferStringAndAlign(String& string)
    {
        constexpr uint64_t kShortMost = sizeof(uint32_t) + BlockCacheReader::kShortReadLimit + 3;
        if (kShortMost <= Left())
        {
            uint32_t length;
            std::memcpy(&length, m_Cursor, sizeof(uint32_t));
            if (length <= BlockCacheReader::kShortReadLimit)
            {
                const uint8_t* text = m_Cursor + sizeof(uint32_t);
                uint8_t* end = m_Cursor + sizeof(uint32_t) + length;
                m_Cursor = end + (static_cast<uint64_t>(m_BlockStart - end) & 3);
                string.resize(length);
                BlockCacheReader::CopyShort(reinterpret_cast<uint8_t*>(string.data()), text, length);
                return;
            }
        }
        TransferString(string);
        Align();
    }

    // A list of plain elements followed by fixed-size values (a curve's keys and wrap modes),
    // checked once when all of it lies in the block.
    template <class T, class Allocator, class... Values>
    void TransferArrayAndValues(std::vector<T, Allocator>& container, Values&... values)
    {
        static_assert((std::is_arithmetic_v<Values> && ...) && !(std::is_same_v<Values, bool> || ...));
        constexpr uint64_t kValueBytes = (sizeof(Values) + ...);
        if constexpr (SerializeTraits<T>::kIsBulkData)
        {
            if (sizeof(uint32_t) + kValueBytes <= Left())
            {
                uint32_t count;
                std::memcpy(&count, m_Cursor, sizeof(uint32_t));
                // A count below 2^32 and an element size below 2^32 keep the product exact.
                const uint64_t bytes = static_cast<uint64_t>(count) * sizeof(T);
                if (bytes <= Left() - sizeof(uint32_t) - kValueBytes)
                {
                    const uint8_t* elements = m_Cursor + sizeof(uint32_t);
                    const uint8_t* valueBytes = elements + bytes;
                    m_Cursor = const_cast<uint8_t*>(valueBytes) + kValueBytes;
                    ReadValuesInBlock(valueBytes, values...);
                    AssignPlainElements(container, elements, count);
                    return;
                }
            }
        }
        TransferArray(container);
        (TransferBasicData(values), ...);
    }

    // The layout of a clip's curve records: a curve (keys and wrap modes) and then names, each
    // aligned to 4. When all of it lies in the block and every name is short, it is read after
    // one bounds check for the whole run (and one for the keys). Otherwise false, and the record
    // reads itself field by field from the same start (over what may already have been stored,
    // with the same values).
    template <class T, class... Strings>
    [[gnu::always_inline]] bool ReadCurveAndShortNames(AnimationCurveTpl<T>& curve, Strings&... names)
    {
        using Key = typename AnimationCurveTpl<T>::KeyframeType;
        static_assert(SerializeTraits<Key>::kIsBulkData);
        constexpr uint64_t kNameMost = sizeof(uint32_t) + BlockCacheReader::kShortReadLimit + 3;
        constexpr uint64_t kFixedMost = sizeof(uint32_t) + 2 * sizeof(int32_t) + sizeof...(Strings) * kNameMost;
        if (kFixedMost > Left())
            return false;
        uint32_t count;
        std::memcpy(&count, m_Cursor, sizeof(uint32_t));
        const uint64_t keyBytes = static_cast<uint64_t>(count) * sizeof(Key);
        if (keyBytes > Left() - kFixedMost)
            return false;
        const uint8_t* keys = m_Cursor + sizeof(uint32_t);
        const uint8_t* wrapModes = keys + keyBytes;
        const uint8_t* at = wrapModes + 2 * sizeof(int32_t);
        if (!(ReadShortName(at, names) && ...))
            return false;
        m_Cursor = const_cast<uint8_t*>(at);
        int32_t preInfinity, postInfinity;
        std::memcpy(&preInfinity, wrapModes, sizeof(int32_t));
        std::memcpy(&postInfinity, wrapModes + sizeof(int32_t), sizeof(int32_t));
        AssignPlainElements(curve.GetKeysForTransfer(), keys, count);
        curve.SetWrapModes(static_cast<CurveWrapMode>(preInfinity), static_cast<CurveWrapMode>(postInfinity));
        return true;
    }

    // A 32-bit value and a reference after it (a record's class and script), with one check.
    template <class T>
    [[gnu::always_inline]] void TransferValueAndReference(int32_t& value, PPtr<T>& reference)
    {
        if (!m_FileReferences && sizeof(int32_t) + sizeof(FileReference) <= Left())
        {
            FileReference stored;
            std::memcpy(&value, m_Cursor, sizeof(int32_t));
            std::memcpy(&stored, m_Cursor + sizeof(int32_t), sizeof(FileReference));
            m_Cursor += sizeof(int32_t) + sizeof(FileReference);
            reference.SetInstanceID(stored.fileID);
            return;
        }
        Transfer(value, "value");
        Transfer(reference, "reference");
    }

    template <class T, class Allocator>
    void TransferArray(std::vector<T, Allocator>& container)
    {
        // Plain elements are copied as they lie in memory, so all their bytes must be in the block.
        constexpr uint64_t kElementSize = SerializeTraits<T>::kIsBulkData && sizeof(T) > SerializeTraits<T>::kMinimumStreamSize
                                              ? sizeof(T)
                                              : SerializeTraits<T>::kMinimumStreamSize;
        uint32_t count = 0;
        if (!PeekCount(count, kElementSize))
        {
            Slow([&container](BinaryReadTransfer& transfer) { transfer.TransferArray(container); });
            return;
        }
        m_Cursor += sizeof(uint32_t);
        // A list read over itself keeps its elements and their storage.
        if constexpr (SerializeTraits<T>::kIsBulkData)
        {
            AssignPlainElements(container, m_Cursor, count);
            m_Cursor += static_cast<size_t>(count) * sizeof(T);
        }
        else
        {
            if (container.size() != count)
                container.resize(count);
            for (T& element : container)
                Transfer(element, "data");
        }
    }

private:
    // A short name at `at` (known to lie in the block with its alignment) and the position after it.
    template <class String>
    [[gnu::always_inline]] bool ReadShortName(const uint8_t*& at, String& name) const
    {
        uint32_t length;
        std::memcpy(&length, at, sizeof(uint32_t));
        if (length > BlockCacheReader::kShortReadLimit)
            return false;
        name.resize(length);
        BlockCacheReader::CopyShort(reinterpret_cast<uint8_t*>(name.data()), at + sizeof(uint32_t), length);
        at += sizeof(uint32_t) + length;
        at += static_cast<uint64_t>(m_BlockStart - at) & 3;
        return true;
    }

    // Plain elements from the block; a list read over one of the same length keeps its storage.
    template <class T, class Allocator>
    static void AssignPlainElements(std::vector<T, Allocator>& container, const uint8_t* bytes, uint32_t count)
    {
        if (container.size() != count)
            container.resize(count);
        CopyArrayBytes(container.data(), bytes, static_cast<size_t>(count) * sizeof(T));
    }

    template <class... Values>
    static void ReadValuesInBlock(const uint8_t* bytes, Values&... values)
    {
        ((std::memcpy(&values, bytes, sizeof(Values)), bytes += sizeof(Values)), ...);
    }

    uint64_t Left() const { return static_cast<uint64_t>(m_BlockEnd - m_Cursor); }

    // Whether a count and at least count elements of elementSize bytes lie inside the block, as
    // the reader's own check would find them; the count is read but not consumed.
    bool PeekCount(uint32_t& count, uint64_t elementSize) const
    {
        if (Left() < sizeof(uint32_t))
            return false;
        std::memcpy(&count, m_Cursor, sizeof(uint32_t));
        // A count and an element size below 2^32 keep the product exact.
        return static_cast<uint64_t>(count) * elementSize <= Left() - sizeof(uint32_t);
    }

    void Take()
    {
        BlockCacheReader& cache = m_Transfer.GetCache();
        m_Cursor = cache.GetCursor();
        m_BlockStart = cache.GetBlockStart();
        m_BlockEnd = cache.GetBlockEnd();
        m_Flags = m_Transfer.GetFlags();
        m_FileReferences = (m_Flags & kTransferFileReferences) != 0;
        // A read the fast paths must not do sees an empty block: every field then goes to the reader.
        if (cache.IsOutOfBounds() || cache.GetActiveResourceImage() != nullptr || (m_Flags & kTransferSwapEndian) != 0)
            m_BlockEnd = m_Cursor;
    }
    void Give() { m_Transfer.GetCache().SetCursor(m_Cursor); }

    // The underlying reader reads the field, from the local cursor on; the local takes its cursor
    // and block back afterwards. Only the reader is passed on, never this object, so the
    // compiler can keep the local cursor out of memory.
    template <class Read>
    void Slow(const Read& read)
    {
        Give();
        read(m_Transfer);
        Take();
    }

    BinaryReadTransfer& m_Transfer;
    uint8_t* m_Cursor = nullptr;
    uint8_t* m_BlockStart = nullptr;
    uint8_t* m_BlockEnd = nullptr;
    uint32_t m_Flags = 0;
    bool m_FileReferences = false;
};
