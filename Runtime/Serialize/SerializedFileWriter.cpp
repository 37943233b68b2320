#include "Runtime/Serialize/SerializedFileWriter.h"

#include "Runtime/Foundation/Files/FileUtilities.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/BlockMemoryCacheWriter.h"
#include "Runtime/Serialize/ByteOrder.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TransferFlags.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr size_t kObjectDataAlignment = 8;
constexpr size_t kDataAlignment = 16;

// Appends values in the file's byte order.
class MetadataBuffer
{
public:
    explicit MetadataBuffer(bool bigEndian) : m_BigEndian(bigEndian) {}

    template <class T>
    void Write(T value)
    {
        if (m_BigEndian)
            value = SwapBytes(value);
        const size_t at = m_Bytes.size();
        m_Bytes.resize(at + sizeof(T));
        std::memcpy(m_Bytes.data() + at, &value, sizeof(T));
    }
    void WriteString(const std::string& text)
    {
        m_Bytes.insert(m_Bytes.end(), text.begin(), text.end());
        m_Bytes.push_back(0);
    }
    const std::vector<uint8_t>& Bytes() const { return m_Bytes; }

private:
    bool m_BigEndian;
    std::vector<uint8_t> m_Bytes;
};

size_t AlignUp(size_t value, size_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

std::vector<uint8_t> BuildMetadata(const SerializedFileLayout& layout, const std::vector<size_t>& starts)
{
    MetadataBuffer metadata(layout.bigEndian);
    const int32_t version = layout.version;
    if (version >= 7)
        metadata.WriteString(layout.engineVersion);
    if (version >= 8)
        metadata.Write<int32_t>(layout.buildTarget);
    metadata.Write<int32_t>(layout.typeTreeCount);
    if (version >= 7)
        metadata.Write<int32_t>(layout.longPathIDs ? 1 : 0);
    metadata.Write<int32_t>(static_cast<int32_t>(layout.objects.size()));
    for (size_t i = 0; i < layout.objects.size(); ++i)
    {
        const SerializedFileLayout::Object& object = layout.objects[i];
        if (layout.longPathIDs)
            metadata.Write<int64_t>(object.pathID);
        else
            metadata.Write<int32_t>(static_cast<int32_t>(object.pathID));
        metadata.Write<int32_t>(static_cast<int32_t>(starts[i]));
        metadata.Write<int32_t>(static_cast<int32_t>(object.data.size()));
        metadata.Write<int32_t>(object.typeID);
        metadata.Write<int16_t>(object.classID);
        metadata.Write<int16_t>(object.destroyed);
    }
    metadata.Write<int32_t>(static_cast<int32_t>(layout.externals.size()));
    for (const ExternalReference& external : layout.externals)
    {
        if (version >= 6)
            metadata.WriteString("");
        if (version >= 5)
        {
            for (int word = 0; word < 4; ++word)
            {
                uint32_t value = 0;
                std::memcpy(&value, external.guid + word * 4, 4);
                metadata.Write<uint32_t>(value);
            }
            metadata.Write<int32_t>(external.type);
        }
        metadata.WriteString(external.path);
    }
    if (version >= 5)
        metadata.WriteString("");
    return metadata.Bytes();
}
} // namespace

std::vector<uint8_t> BuildSerializedFile(const SerializedFileLayout& layout)
{
    // Object data positions: relative to the data offset in the current layout, from the
    // file's start (after the header) in the older ones.
    std::vector<size_t> starts;
    size_t dataSize = 0;
    const size_t firstData = layout.version >= kSerializedFileVersion ? 0 : AlignUp(kSerializedFileHeaderSize, kObjectDataAlignment);
    for (const SerializedFileLayout::Object& object : layout.objects)
    {
        dataSize = AlignUp(dataSize, kObjectDataAlignment);
        starts.push_back(firstData + dataSize);
        dataSize += object.data.size();
    }
    const std::vector<uint8_t> metadata = BuildMetadata(layout, starts);

    std::vector<uint8_t> file;
    uint32_t metadataSize = 0;
    uint32_t dataOffset = 0;
    if (layout.version >= kSerializedFileVersion)
    {
        metadataSize = static_cast<uint32_t>(metadata.size());
        dataOffset = static_cast<uint32_t>(AlignUp(kSerializedFileHeaderSize + metadata.size(), kDataAlignment));
        file.resize(dataOffset + dataSize);
        std::memcpy(file.data() + kSerializedFileHeaderSize, metadata.data(), metadata.size());
        for (size_t i = 0; i < layout.objects.size(); ++i)
            std::copy(layout.objects[i].data.begin(), layout.objects[i].data.end(), file.begin() + dataOffset + starts[i]);
        file[16] = layout.bigEndian ? 1 : 0;
    }
    else
    {
        // The byte-order byte leads the metadata at the file's end.
        metadataSize = static_cast<uint32_t>(metadata.size() + 1);
        const size_t dataEnd = firstData + dataSize;
        file.resize(dataEnd + metadataSize);
        for (size_t i = 0; i < layout.objects.size(); ++i)
            std::copy(layout.objects[i].data.begin(), layout.objects[i].data.end(), file.begin() + starts[i]);
        file[dataEnd] = layout.bigEndian ? 1 : 0;
        std::memcpy(file.data() + dataEnd + 1, metadata.data(), metadata.size());
    }
    WriteBigEndian<uint32_t>(file.data() + 0, metadataSize);
    WriteBigEndian<uint32_t>(file.data() + 4, static_cast<uint32_t>(file.size()));
    WriteBigEndian<int32_t>(file.data() + 8, layout.version);
    WriteBigEndian<uint32_t>(file.data() + 12, dataOffset);
    return file;
}

void SerializedFileWriter::AddObject(int32_t pathID, Object& object)
{
    m_Objects[pathID] = &object;
    m_PathIDOfInstance[object.GetInstanceID()] = pathID;
}

void SerializedFileWriter::AddExternalObject(int32_t instanceID, const std::string& filePath, int32_t pathID)
{
    m_ExternalObjects[instanceID] = Target{filePath, pathID};
}

int32_t SerializedFileWriter::ExternalFileID(const std::string& path)
{
    for (size_t i = 0; i < m_Layout.externals.size(); ++i)
    {
        if (m_Layout.externals[i].path == path)
            return static_cast<int32_t>(i + 1);
    }
    ExternalReference reference;
    reference.path = path;
    m_Layout.externals.push_back(reference);
    return static_cast<int32_t>(m_Layout.externals.size());
}

FileReference SerializedFileWriter::ConvertReference(void* context, int32_t instanceID)
{
    SerializedFileWriter& writer = *static_cast<SerializedFileWriter*>(context);
    const auto local = writer.m_PathIDOfInstance.find(instanceID);
    if (local != writer.m_PathIDOfInstance.end())
        return FileReference{0, local->second};
    const auto external = writer.m_ExternalObjects.find(instanceID);
    if (external != writer.m_ExternalObjects.end())
        return FileReference{writer.ExternalFileID(external->second.path), external->second.pathID};
    std::string path;
    int32_t localID = 0;
    if (PersistentManager* manager = GetPersistentManagerPtr();
        manager != nullptr && manager->InstanceIDToPathAndLocalID(instanceID, path, localID))
        return FileReference{writer.ExternalFileID(path), localID};
    return FileReference{};
}

std::vector<uint8_t> SerializedFileWriter::Write()
{
    m_Layout.objects.clear();
    m_Layout.externals.clear();
    for (const auto& [pathID, object] : m_Objects)
    {
        BlockMemoryCacheWriter memory(kMemTempAlloc);
        BinaryWriteTransfer transfer(kTransferFileReferences);
        transfer.SetReferenceConverter(&ConvertReference, this);
        transfer.GetCache().InitWrite(memory);
        object->VirtualTransferWrite(transfer);
        transfer.GetCache().CompleteWriting();

        SerializedFileLayout::Object entry;
        entry.pathID = pathID;
        entry.classID = static_cast<int16_t>(object->GetClassID());
        entry.typeID = object->GetClassID();
        entry.data.resize(memory.GetFileLength());
        for (uint64_t offset = 0; offset < memory.GetFileLength(); offset += BlockMemoryCacheWriter::kBlockSize)
        {
            const uint64_t count = std::min<uint64_t>(BlockMemoryCacheWriter::kBlockSize, memory.GetFileLength() - offset);
            std::memcpy(entry.data.data() + offset, memory.GetBlocks()[offset / BlockMemoryCacheWriter::kBlockSize], count);
        }
        m_Layout.objects.push_back(std::move(entry));
    }
    return BuildSerializedFile(m_Layout);
}

bool SerializedFileWriter::WriteToFile(const std::string& path)
{
    const std::vector<uint8_t> bytes = Write();
    return WriteBytesToFile(bytes.data(), static_cast<int32_t>(bytes.size()), path);
}
