#include "Runtime/Serialize/ObjectFile.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/ByteOrder.h"
#include "Runtime/Serialize/FileCacherRead.h"
#include "Runtime/Serialize/MemoryCacherReadBlocks.h"
#include "Runtime/Serialize/TransferFlags.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace
{
constexpr int32_t kMonoBehaviourClassID = 114;
constexpr int32_t kGlobalGameManagerClassID = 6;
// The type and class ID that files store in place of 1012.
constexpr int32_t kReplacedClassID = 1012;
constexpr int32_t kReplacementClassID = 1011;
constexpr int kAllHideFlags = 0xF;

void ReportError(const std::string& message)
{
    ReportLogMessage(message.c_str(), 0, "", __LINE__, kLogModeError, 0);
}

template <class T, class... Arguments>
T* NewReader(Arguments&&... arguments)
{
    void* storage = MemoryAllocate(sizeof(T), alignof(T), kMemFile, kAllocateOptionNone, "", __LINE__);
    return new (storage) T(static_cast<Arguments&&>(arguments)...);
}

void DeleteReader(CacheReaderBase*& reader)
{
    if (reader == nullptr)
        return;
    reader->~CacheReaderBase();
    MemoryFree(reader, kMemFile);
    reader = nullptr;
}

// Reads the fields of the metadata in the file's byte order and fails, instead of reading
// past the end, on any field, count or string that does not fit.
template <bool Swapped>
class MetadataCursor
{
public:
    MetadataCursor(const uint8_t* data, uint64_t size) : m_Data(data), m_Size(size) {}

    template <class T>
    T Read()
    {
        T value{};
        if (m_Size - m_Position < sizeof(T))
        {
            m_Failed = true;
            m_Position = m_Size;
            return value;
        }
        std::memcpy(&value, m_Data + m_Position, sizeof(T));
        m_Position += sizeof(T);
        if constexpr (Swapped)
            value = SwapBytes(value);
        return value;
    }

    // To the zero byte, or to the end of the metadata when none comes.
    std::string ReadString()
    {
        const uint8_t* start = m_Data + m_Position;
        const uint8_t* end = m_Data + m_Size;
        const uint8_t* terminator = std::find(start, end, uint8_t(0));
        std::string text(reinterpret_cast<const char*>(start), static_cast<size_t>(terminator - start));
        m_Position = terminator == end ? m_Size : static_cast<uint64_t>(terminator - m_Data) + 1;
        return text;
    }

    void ReadBytes(uint8_t* destination, uint64_t count)
    {
        if (m_Size - m_Position < count)
        {
            m_Failed = true;
            m_Position = m_Size;
            return;
        }
        std::memcpy(destination, m_Data + m_Position, count);
        m_Position += count;
    }

    // Whether count records of at least recordSize bytes can still follow.
    bool CanHold(int64_t count, uint64_t recordSize)
    {
        if (count < 0 || static_cast<uint64_t>(count) > (m_Size - m_Position) / recordSize)
            m_Failed = true;
        return !m_Failed;
    }

    bool Failed() const { return m_Failed; }

private:
    const uint8_t* m_Data;
    uint64_t m_Size;
    uint64_t m_Position = 0;
    bool m_Failed = false;
};

bool PassesVersionCheck(const std::string& version)
{
    const size_t lineBreak = version.find('\n');
    if (lineBreak != std::string::npos)
        return version.compare(lineBreak + 1, std::string::npos, "1") == 0;
    return version == kSerializedFileEngineVersion;
}

struct PathIDLess
{
    bool operator()(const ObjectTableEntry& entry, int32_t pathID) const { return entry.pathID < pathID; }
    bool operator()(const ObjectTableEntry& a, const ObjectTableEntry& b) const { return a.pathID < b.pathID; }
};
} // namespace

ObjectFile::~ObjectFile()
{
    DeleteReader(m_Reader);
    ReleaseResourceImages();
}

void ObjectFile::ReleaseResourceImages()
{
    for (ResourceImage*& image : m_ResourceImages)
    {
        if (image == nullptr)
            continue;
        image->~ResourceImage();
        MemoryFree(image, kMemFile);
        image = nullptr;
    }
}

bool ObjectFile::OpenFromPath(const std::string& path, const ResourceImageGroup& images, uint64_t cacheBlockSize,
                              uint64_t cachedBlockCount, uint32_t options, uint32_t startOffset)
{
    assert(m_Reader == nullptr);
    m_StartOffset = startOffset;
    m_Reader = NewReader<FileCacherRead>(path, cacheBlockSize, cachedBlockCount);
    m_ResourceImages = images;
    m_Options = options | kSerializedFileReading;
    m_BigEndian = (m_Options & kSerializedFileBigEndian) != 0;
    return ReadHeader();
}

bool ObjectFile::OpenFromMemory(uint8_t* const* blocks, int32_t totalSize, uint32_t startOffset, uint32_t options,
                                const std::string& pathName)
{
    assert(m_Reader == nullptr);
    m_FromMemory = true;
    m_StartOffset = startOffset;
    auto* reader = NewReader<MemoryCacherReadBlocks>(blocks, totalSize, kSerializedFileMemoryBlockSize);
    reader->SetPathName(pathName);
    m_Reader = reader;
    m_Options = options | kSerializedFileReading;
    m_BigEndian = (m_Options & kSerializedFileBigEndian) != 0;
    return ReadHeader();
}

void ObjectFile::ReportCorrupted() const
{
    ReportError(FormatString("Failed to read file '%s' because it is corrupted.", m_Reader->GetPathName().c_str()));
}

bool ObjectFile::ReadHeader()
{
    const uint64_t readerSize = m_Reader->GetFileLength();
    const uint64_t start = m_StartOffset;
    if (readerSize < start || readerSize - start < kSerializedFileHeaderSize)
        return false;

    uint8_t header[kSerializedFileHeaderSize];
    m_Reader->DirectRead(header, start, sizeof(header));
    const uint32_t metadataSize = ReadBigEndian<uint32_t>(header + 0);
    const uint32_t fileSize = ReadBigEndian<uint32_t>(header + 4);
    const int32_t version = ReadBigEndian<int32_t>(header + 8);
    const uint32_t headerDataOffset = ReadBigEndian<uint32_t>(header + 12);

    if (metadataSize == 0xFFFFFFFFu || !IsReadableSerializedFileVersion(version))
        return false;
    if (start + fileSize > readerSize)
        return false;

    uint64_t metadataStart = 0;
    uint64_t metadataLength = 0;
    uint64_t dataOffset = 0;
    uint64_t dataEnd = 0;
    if (version == kSerializedFileVersion)
    {
        if (headerDataOffset > fileSize)
            return false;
        m_BigEndian = header[16] != 0;
        if (header[16] > 1)
            return false;
        // A damaged size must not allocate: the metadata has to lie inside the file.
        if (fileSize < kSerializedFileHeaderSize || metadataSize > fileSize - kSerializedFileHeaderSize)
        {
            ReportCorrupted();
            return false;
        }
        metadataStart = start + kSerializedFileHeaderSize;
        metadataLength = metadataSize;
        dataOffset = headerDataOffset;
        dataEnd = fileSize;
    }
    else
    {
        if (metadataSize == 0 || metadataSize > fileSize)
            return false;
        uint8_t byteOrder = 0;
        m_Reader->DirectRead(&byteOrder, start + fileSize - metadataSize, 1);
        if (byteOrder > 1)
            return false;
        m_BigEndian = byteOrder != 0;
        metadataStart = start + fileSize - metadataSize + 1;
        metadataLength = metadataSize - 1;
        dataOffset = 0;
        dataEnd = fileSize - metadataSize;
    }
    m_Header = HeaderInfo{};
    m_Header.metadataSize = metadataSize;
    m_Header.fileSize = fileSize;
    m_Header.version = version;
    m_Header.dataOffset = static_cast<uint32_t>(dataOffset);

    std::unique_ptr<uint8_t, void (*)(uint8_t*)> metadata(
        static_cast<uint8_t*>(MemoryAllocate(std::max<uint64_t>(metadataLength, 1), 16, kMemSerialization,
                                             kAllocateOptionNone, "", __LINE__)),
        [](uint8_t* pointer) { MemoryFree(pointer, kMemSerialization); });
    if (metadata == nullptr)
    {
        ReportCorrupted();
        return false;
    }
    if (metadataLength != 0)
        m_Reader->DirectRead(metadata.get(), metadataStart, metadataLength);

    const bool parsed = m_BigEndian ? ReadMetadata<true>(metadata.get(), metadataLength, dataEnd)
                                    : ReadMetadata<false>(metadata.get(), metadataLength, dataEnd);
    if (!parsed)
    {
        ReportCorrupted();
        return false;
    }
    return true;
}

template <bool Swapped>
bool ObjectFile::ReadMetadata(const uint8_t* metadata, uint64_t size, uint64_t dataEnd)
{
    MetadataCursor<Swapped> cursor(metadata, size);
    const int32_t version = m_Header.version;
    const int64_t dataOffset = m_Header.dataOffset;

    std::string engineVersion;
    if (version >= kSerializedFileVersionNamingEngine)
        engineVersion = cursor.ReadString();
    m_Header.engineVersion = engineVersion;

    if (version >= 8)
    {
        m_BuildTarget = cursor.template Read<int32_t>();
        if (cursor.Failed())
            return false;
        if (m_BuildTarget != kSerializedFileBuildTarget)
        {
            ReportError(FormatString(
                "The file can not be loaded because it was created for another build target that is not compatible "
                "with this platform.\nPlease make sure to build asset bundles using the build target platform that "
                "it is used by.\nFile's Build target is: %d\n",
                m_BuildTarget));
            return false;
        }
    }

    const int32_t typeTreeCount = cursor.template Read<int32_t>();
    if (cursor.Failed())
        return false;
    m_Header.typeTreeCount = typeTreeCount;
    if (typeTreeCount != 0)
        ReportError("Serialized file contains typetrees but the target can't use them. Will ignore typetrees.");

    const bool longPathIDs = version >= 7 && cursor.template Read<int32_t>() != 0;
    m_Header.longPathIDs = longPathIDs;

    const int32_t objectCount = cursor.template Read<int32_t>();
    const uint64_t entrySize = 16 + (longPathIDs ? 8 : 4);
    if (!cursor.CanHold(objectCount, entrySize))
        return false;
    m_Objects.clear();
    m_Objects.reserve(static_cast<size_t>(objectCount));
    for (int32_t i = 0; i < objectCount; ++i)
    {
        ObjectTableEntry entry;
        if (longPathIDs)
        {
            // Only the low word is kept; in a big-endian file it is the second one.
            const uint32_t first = cursor.template Read<uint32_t>();
            const uint32_t second = cursor.template Read<uint32_t>();
            entry.pathID = static_cast<int32_t>(Swapped ? second : first);
        }
        else
            entry.pathID = cursor.template Read<int32_t>();
        const int64_t byteStart = dataOffset + cursor.template Read<int32_t>();
        entry.byteSize = cursor.template Read<int32_t>();
        entry.typeID = cursor.template Read<int32_t>();
        entry.classID = cursor.template Read<int16_t>();
        entry.destroyed = cursor.template Read<int16_t>();
        if (byteStart < 0 || entry.byteSize < 0 || byteStart + entry.byteSize > static_cast<int64_t>(dataEnd))
            return false;
        entry.byteStart = static_cast<uint32_t>(byteStart);
        if (entry.typeID == kReplacedClassID)
            entry.typeID = kReplacementClassID;
        if (entry.classID == kReplacedClassID)
            entry.classID = kReplacementClassID;
        m_Objects.push_back(entry);
    }
    // Lookups search the table by path ID. A written table is in ascending order; a second
    // object under one path ID would be read beside the first and never be unloaded.
    if (!std::is_sorted(m_Objects.begin(), m_Objects.end(), PathIDLess{}))
        std::stable_sort(m_Objects.begin(), m_Objects.end(), PathIDLess{});
    const auto duplicate = std::adjacent_find(m_Objects.begin(), m_Objects.end(),
                                              [](const ObjectTableEntry& a, const ObjectTableEntry& b) {
                                                  return a.pathID == b.pathID;
                                              });
    if (duplicate != m_Objects.end())
    {
        ReportError(FormatString("The file '%s' lists path ID %d more than once in its object table.",
                                 m_Reader->GetPathName().c_str(), duplicate->pathID));
        m_Objects.clear();
        return false;
    }

    if (typeTreeCount == 0 && !m_Objects.empty() && (m_Options & kSerializedFileBuiltinResources) == 0 &&
        !PassesVersionCheck(engineVersion))
    {
        ReportError(FormatString("Invalid serialized file version. File: \"%s\". Expected version: %s. Actual "
                                 "version: %s.",
                                 m_Reader->GetPathName().c_str(), kSerializedFileEngineVersion,
                                 engineVersion.c_str()));
        return false;
    }

    const int32_t externalCount = cursor.template Read<int32_t>();
    const uint64_t externalSize = version >= 6 ? 22 : (version == 5 ? 21 : 1);
    if (!cursor.CanHold(externalCount, externalSize))
        return false;
    m_Externals.clear();
    for (int32_t i = 0; i < externalCount; ++i)
    {
        ExternalReference reference;
        if (version >= 6)
            cursor.ReadString();
        if (version >= 5)
        {
            for (int word = 0; word < 4; ++word)
            {
                const uint32_t value = cursor.template Read<uint32_t>();
                std::memcpy(reference.guid + word * 4, &value, 4);
            }
            reference.type = cursor.template Read<int32_t>();
        }
        reference.path = cursor.ReadString();
        if (cursor.Failed())
            return false;
        m_Externals.push_back(std::move(reference));
    }
    if (version >= 5)
        cursor.ReadString();
    return !cursor.Failed();
}

const ObjectTableEntry* ObjectFile::FindEntry(int32_t pathID) const
{
    const auto found = std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID, PathIDLess{});
    if (found == m_Objects.end() || found->pathID != pathID)
        return nullptr;
    return &*found;
}

bool ObjectFile::HasObject(int32_t pathID) const
{
    const ObjectTableEntry* entry = FindEntry(pathID);
    return entry != nullptr && entry->destroyed == 0;
}

int32_t ObjectFile::GetClassID(int32_t pathID) const
{
    const ObjectTableEntry* entry = FindEntry(pathID);
    assert(entry != nullptr);
    return entry != nullptr ? entry->classID : -1;
}

void ObjectFile::CollectObjectIDs(std::vector<int32_t>& pathIDs) const
{
    pathIDs.reserve(pathIDs.size() + m_Objects.size());
    for (const ObjectTableEntry& entry : m_Objects)
    {
        if (entry.destroyed != 0)
            continue;
        const ClassRecord* record = ClassRegistry::FindClass(entry.classID);
        if (record != nullptr && record->factory != nullptr)
            pathIDs.push_back(entry.pathID);
    }
}

int32_t ObjectFile::GetHighestPathID() const
{
    return m_Objects.empty() ? 0 : m_Objects.back().pathID;
}

bool ObjectFile::MarkObjectDestroyed(int32_t pathID)
{
    m_Modified = true;
    const auto found = std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID, PathIDLess{});
    if (found != m_Objects.end() && found->pathID == pathID)
    {
        found->destroyed = 1;
        return true;
    }
    ObjectTableEntry entry;
    entry.pathID = pathID;
    entry.destroyed = 1;
    m_Objects.insert(found, entry);
    return false;
}

void ObjectFile::ReadObject(int32_t pathID, int32_t instanceID, ObjectCreationMode creationMode, bool persistent,
                            bool* layoutChanged, Object*& object)
{
    if (layoutChanged != nullptr)
        *layoutChanged = false;
    const ObjectTableEntry* entry = FindEntry(pathID);
    if (entry == nullptr || entry->destroyed != 0)
        return;

    if (object == nullptr)
    {
        if (!m_AllowsGlobalManagers && IsDerivedFromChecked(entry->classID, kGlobalGameManagerClassID))
        {
            ReportError(FormatString("The file '%s' holds a %s at path ID %d; global managers are only loaded from "
                                     "the main data file, so it is not created",
                                     m_Reader->GetPathName().c_str(), ClassRegistry::GetClassName(entry->classID),
                                     pathID));
            return;
        }
        object = ClassRegistry::CreateObject(entry->classID, instanceID, kMemBaseObject, creationMode);
        if (object == nullptr)
        {
            ReportError("Could not produce class with ID " + std::to_string(entry->classID));
            return;
        }
    }
    object->SetPersistent(persistent);

    if (!m_BigEndian)
    {
        uint32_t flags = m_Options | kTransferFileReferences;
        if (creationMode == ObjectCreationMode::FromLoadingThread)
            flags |= kTransferLoadingThread;
        const uint64_t position = static_cast<uint64_t>(m_StartOffset) + entry->byteStart;
        BinaryReadTransfer transfer(flags);
        transfer.GetCache().SetResourceImages(m_ResourceImages);
        transfer.GetCache().InitRead(*m_Reader, position, static_cast<uint64_t>(entry->byteSize));
        object->VirtualTransferRead(transfer);
        const int64_t bytesRead = static_cast<int64_t>(transfer.GetCache().End() - position);
        if (bytesRead != entry->byteSize)
        {
            if (entry->classID == kMonoBehaviourClassID)
                ReportError(FormatString("A script behaviour has a different serialization layout when loading. "
                                         "(Read %d bytes but expected %d bytes)\nDid you #ifdef KESTO_EDITOR a "
                                         "section of your serialized properties in any of your scripts?",
                                         static_cast<int>(bytesRead), entry->byteSize));
            else
                ReportError(FormatString("Mismatched serialization in the builtin class '%s'. (Read %d bytes but "
                                         "expected %d bytes)",
                                         ClassRegistry::GetClassName(entry->classID), static_cast<int>(bytesRead),
                                         entry->byteSize));
        }
    }
    else if (!m_ReportedUnreadObjects)
    {
        // The object keeps its constructed state; say so once rather than pass it off as read.
        m_ReportedUnreadObjects = true;
        ReportError(FormatString("The objects of the big-endian file '%s' are not read; they keep their default "
                                 "values.",
                                 m_Reader->GetPathName().c_str()));
    }

    if ((m_Options & kSerializedFileBuiltinResources) != 0)
        object->SetHideFlags(kAllHideFlags);
}
