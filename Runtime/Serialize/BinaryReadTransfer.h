#pragma once
#include "Runtime/Foundation/Memory/CopyArrayBytes.h"
#include "Runtime/Serialize/BlockCacheReader.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/SerializeTraits.h"

// The binary read transfer: reads what BinaryWriteTransfer wrote, in the running engine's
// layout. Counts and lengths from the stream are checked against the bytes left in the
// object's window before anything is allocated; damaged data reads as empty or zero.
class BinaryReadTransfer
{
public:
    static constexpr bool kIsReading = true;
    static constexpr bool kIsWriting = false;
    static constexpr bool kIsRemapping = false;
    static constexpr bool kIsBuildingTypeTree = false;

    explicit BinaryReadTransfer(uint32_t flags) : m_Flags(flags) {}

    uint32_t GetFlags() const { return m_Flags; }
    bool IsCloning() const { return (m_Flags & kTransferCloning) != 0; }
    BlockCacheReader& GetCache() { return m_Cache; }

    template <class T>
    void Transfer(T& data, const char*, uint32_t = 0)
    {
        SerializeTraits<T>::Transfer(data, *this);
    }
    // Values and strings read inline where they stand: a call per field costs more than the read.
    template <class T>
        requires std::is_arithmetic_v<T>
    [[gnu::always_inline]] void Transfer(T& data, const char*, uint32_t = 0)
    {
        TransferBasicData(data);
    }
    [[gnu::always_inline]] void Transfer(std::string& data, const char*, uint32_t = 0) { TransferString(data); }
    void SetVersion(int32_t) {}
    void Align() { m_Cache.Align(); }
    // The next array field keeps its elements in this resource image of the file.
    void SetActiveResourceImage(ResourceImageKind kind) { m_Cache.SetActiveResourceImage(kind); }

    template <class T>
    [[gnu::always_inline]] void TransferBasicData(T& data)
    {
        if constexpr (std::is_same_v<T, bool>)
        {
            uint8_t byte = 0;
            m_Cache.ReadUInt8(byte);
            data = byte != 0;
        }
        else
            m_Cache.ReadValue(data);
    }
    // Always stores back: the instance ID, or the file reference converted to one.
    [[gnu::always_inline]] bool TransferReference(int32_t& instanceID)
    {
        if ((m_Flags & kTransferFileReferences) != 0)
            return TransferFileReference(instanceID);
        FileReference reference;
        m_Cache.ReadValue(reference.fileID);
        m_Cache.ReadValue(reference.pathID);
        instanceID = reference.fileID;
        return true;
    }

    template <class String>
    [[gnu::always_inline]] void TransferString(String& string)
    {
        if (m_Cache.GetActiveResourceImage() != nullptr)
        {
            SkipArrayInResourceImage(1);
            return;
        }
        uint32_t length = 0;
        m_Cache.ReadValue(length);
        if (!m_Cache.CanReadElements(length, 1))
        {
            string.clear();
            return;
        }
        // Names and paths are short: their bytes are copied inline rather than by a library call.
        string.resize(length);
        if (length <= BlockCacheReader::kShortReadLimit)
            m_Cache.ReadShort(string.data(), length);
        else
            m_Cache.ReadDirect(string.data(), length);
    }

    template <class T, class Allocator>
    void TransferArray(std::vector<T, Allocator>& container)
    {
        if (m_Cache.GetActiveResourceImage() != nullptr)
        {
            SkipArrayInResourceImage(SerializeTraits<T>::kMinimumStreamSize);
            return;
        }
        uint32_t count = 0;
        m_Cache.ReadValue(count);
        if (!m_Cache.CanReadElements(count, SerializeTraits<T>::kMinimumStreamSize))
        {
            container.clear();
            return;
        }
        container.resize(count);
        ReadElements(container.data(), count);
    }

    template <class T, size_t Alignment>
    void TransferArray(DynamicArray<T, Alignment>& array)
    {
        if (m_Cache.GetActiveResourceImage() != nullptr)
        {
            ReadArrayFromResourceImage(array);
            return;
        }
        uint32_t count = 0;
        m_Cache.ReadValue(count);
        if (!m_Cache.CanReadElements(count, SerializeTraits<T>::kMinimumStreamSize) || !ResizeArray(array, count))
        {
            array.Clear();
            return;
        }
        ReadElements(array.data(), count);
    }

    template <class Map>
    void TransferMap(Map& map)
    {
        using Entry = std::pair<typename Map::key_type, typename Map::mapped_type>;
        uint32_t count = 0;
        m_Cache.ReadValue(count);
        map.clear();
        if (!m_Cache.CanReadElements(count, SerializeTraits<Entry>::kMinimumStreamSize))
            return;
        for (uint32_t i = 0; i < count; ++i)
        {
            Entry entry{};
            Transfer(entry.first, "first");
            Transfer(entry.second, "second");
            map.insert(std::move(entry));
        }
    }

    void TransferTypeless(uint32_t* length, const char*, uint32_t) { ReadTypelessLength(*length); }
    void TransferTypelessData(uint32_t length, void* destination) { ReadTypelessData(length, destination); }
    // A length the window cannot hold reads as 0 (after the corruption message).
    void ReadTypelessLength(uint32_t& length);
    // Skips the bytes when there is no destination; a length of 0 reads nothing and does not align.
    void ReadTypelessData(uint32_t length, void* destination);
    // The slow path of every inline read.
    void ReadBytes(void* destination, uint64_t count) { m_Cache.Read(destination, count); }

private:
    bool TransferFileReference(int32_t& instanceID);

    template <class T>
    void ReadElements(T* elements, uint32_t count)
    {
        if (count == 0)
            return;
        // A stream in the other byte order holds different bytes than memory: element by element.
        if constexpr (SerializeTraits<T>::kIsBulkData)
        {
            if ((m_Flags & kTransferSwapEndian) == 0)
            {
                const uint64_t size = static_cast<uint64_t>(count) * sizeof(T);
                if (size <= m_Cache.GetBytesLeftInBlock())
                {
                    CopyArrayBytes(elements, m_Cache.GetCursor(), size);
                    m_Cache.SetCursor(m_Cache.GetCursor() + size);
                }
                else
                    m_Cache.ReadDirect(elements, size);
                return;
            }
        }
        for (uint32_t i = 0; i < count; ++i)
            Transfer(elements[i], "data");
    }

    template <class T, size_t Alignment>
    static bool ResizeArray(DynamicArray<T, Alignment>& array, uint32_t count)
    {
        array.ResizeWithValue(count, T{}, false);
        return array.size() == count;
    }

    // A string or vector while an image is active: the count and offset are consumed and checked,
    // the container stays as it was.
    void SkipArrayInResourceImage(uint64_t elementSize);

    // The stream holds (count, offset into the active image). Plain elements are used in place
    // when they are aligned for their type; others are read from the image bytes.
    template <class T, size_t Alignment>
    void ReadArrayFromResourceImage(DynamicArray<T, Alignment>& array)
    {
        uint32_t count = 0;
        uint32_t offset = 0;
        m_Cache.ReadValue(count);
        m_Cache.ReadValue(offset);
        ResourceImage* image = m_Cache.GetActiveResourceImage();
        const uint64_t elementSize = SerializeTraits<T>::kMinimumStreamSize;
        uint8_t* data = m_Cache.GetResourceImageData(offset, static_cast<uint64_t>(count) * elementSize);
        m_Cache.ClearActiveResourceImage();
        if (data == nullptr)
        {
            array.Clear();
            return;
        }
        if constexpr (SerializeTraits<T>::kIsBulkData)
        {
            if (reinterpret_cast<uintptr_t>(data) % alignof(T) == 0)
                array.AttachExternal(reinterpret_cast<T*>(data), reinterpret_cast<T*>(data) + count);
            else
            {
                // Copied as bytes: the image's data is not aligned for T here.
                array.Clear();
                array.ResizeUninitialized(count, false);
                if (array.size() == count && count != 0)
                    CopyArrayBytes(array.data(), data, static_cast<size_t>(count) * sizeof(T));
            }
            (void)image;
        }
        else
            ReadImageElements(array, *image, offset, count);
    }

    template <class T, size_t Alignment>
    void ReadImageElements(DynamicArray<T, Alignment>& array, ResourceImage& image, uint32_t offset, uint32_t count)
    {
        // The image is one block of a memory source, and the element reader's window runs from
        // the offset to the image's end, so damaged elements are caught like damaged object data.
        uint8_t* block = image.GetData();
        MemoryCacherReadBlocks cacher(&block, static_cast<int32_t>(image.GetSize()),
                                      (static_cast<uint64_t>(image.GetSize()) + 4) & ~uint64_t(3));
        BinaryReadTransfer elements(m_Flags);
        elements.GetCache().InitRead(cacher, offset, image.GetSize() - offset);
        if (!ResizeArray(array, count))
            array.Clear();
        else
            for (uint32_t i = 0; i < count; ++i)
                elements.Transfer(array[i], "data");
        elements.GetCache().End();
    }

    uint32_t m_Flags;
    void* m_UserData = nullptr;
    BlockCacheReader m_Cache;
};
