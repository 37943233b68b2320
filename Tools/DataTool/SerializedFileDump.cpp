#include "Tools/DataTool/SerializedFileDump.h"

#include "Runtime/Foundation/Log/FormatString.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/GenerateTypeTree.h"
#include "Runtime/Serialize/ObjectFile.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"

#include <algorithm>
#include <cstring>
#include <type_traits>
#include <vector>

namespace
{
// Elements shown per array; the rest are counted.
constexpr uint32_t kShownElements = 16;

// The bytes of one object, read field by field; a read past the end stops the dump.
class FieldReader
{
public:
    explicit FieldReader(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes)) {}

    template <class T>
    bool Read(T& value)
    {
        if (m_Bytes.size() - m_Position < sizeof(T))
        {
            m_Failed = true;
            return false;
        }
        std::memcpy(&value, m_Bytes.data() + m_Position, sizeof(T));
        m_Position += sizeof(T);
        return true;
    }
    bool ReadText(uint32_t length, std::string& text)
    {
        if (m_Bytes.size() - m_Position < length)
        {
            m_Failed = true;
            return false;
        }
        text.assign(reinterpret_cast<const char*>(m_Bytes.data() + m_Position), length);
        m_Position += length;
        return true;
    }
    void Align() { m_Position = std::min(m_Bytes.size(), (m_Position + 3) & ~size_t(3)); }
    bool Failed() const { return m_Failed; }
    size_t Position() const { return m_Position; }
    size_t Size() const { return m_Bytes.size(); }

private:
    std::vector<uint8_t> m_Bytes;
    size_t m_Position = 0;
    bool m_Failed = false;
};

std::string Indent(int depth)
{
    return std::string(static_cast<size_t>(depth) * 2, ' ');
}

template <class T>
std::string ReadNumber(FieldReader& reader, const char* format)
{
    T value{};
    if (!reader.Read(value))
        return "<past the end>";
    if constexpr (std::is_floating_point_v<T>)
        return FormatString(format, static_cast<double>(value));
    else if constexpr (std::is_signed_v<T>)
        return FormatString(format, static_cast<long long>(value));
    else
        return FormatString(format, static_cast<unsigned long long>(value));
}

std::string ReadBasicValue(const TypeTree& node, FieldReader& reader)
{
    const std::string type(node.m_Type.c_str());
    if (type == "float")
        return ReadNumber<float>(reader, "%.9g");
    if (type == "double")
        return ReadNumber<double>(reader, "%.17g");
    if (type == "bool")
    {
        uint8_t value = 0;
        return !reader.Read(value) ? "<past the end>" : (value != 0 ? "true" : "false");
    }
    if (type == "SInt8" || type == "char")
        return ReadNumber<int8_t>(reader, "%lld");
    if (type == "UInt8")
        return ReadNumber<uint8_t>(reader, "%llu");
    if (type == "SInt16")
        return ReadNumber<int16_t>(reader, "%lld");
    if (type == "UInt16")
        return ReadNumber<uint16_t>(reader, "%llu");
    if (type == "int")
        return ReadNumber<int32_t>(reader, "%lld");
    if (type == "unsigned int")
        return ReadNumber<uint32_t>(reader, "%llu");
    if (type == "SInt64")
        return ReadNumber<int64_t>(reader, "%lld");
    if (type == "UInt64")
        return ReadNumber<uint64_t>(reader, "%llu");
    // A leaf of another type: show its bytes.
    std::string text;
    for (int32_t i = 0; i < std::max(node.m_ByteSize, 0); ++i)
    {
        uint8_t byte = 0;
        if (!reader.Read(byte))
            return "<past the end>";
        text += FormatString("%02x", byte);
    }
    return text;
}

void AlignAfter(const TypeTree& node, FieldReader& reader)
{
    if ((node.m_MetaFlags & kMetaAlignAfter) != 0)
        reader.Align();
}

void DumpNode(const TypeTree& node, FieldReader& reader, int depth, std::string& text)
{
    if (reader.Failed())
        return;
    const std::string label = Indent(depth) + node.m_Name.c_str() + " (" + node.m_Type.c_str() + ")";
    if (node.m_Type == "string" && node.m_Children.size() == 1)
    {
        uint32_t length = 0;
        std::string value;
        if (!reader.Read(length) || !reader.ReadText(length, value))
        {
            text += label + " <past the end>\n";
            return;
        }
        text += label + " \"" + value + "\"\n";
        AlignAfter(node.m_Children.front(), reader);
    }
    else if (node.m_IsArray != 0 && node.m_Children.size() == 2)
    {
        uint32_t count = 0;
        if (!reader.Read(count))
        {
            text += label + " <past the end>\n";
            return;
        }
        text += label + FormatString(" size %u\n", count);
        const TypeTree& element = node.m_Children.back();
        for (uint32_t i = 0; i < count && !reader.Failed(); ++i)
        {
            if (i == kShownElements)
            {
                // Still read the rest, so that the fields after the array line up.
                std::string skipped;
                for (uint32_t j = i; j < count && !reader.Failed(); ++j)
                    DumpNode(element, reader, depth + 1, skipped);
                text += Indent(depth + 1) + FormatString("... %u more\n", count - kShownElements);
                break;
            }
            text += Indent(depth + 1) + FormatString("[%u]\n", i);
            DumpNode(element, reader, depth + 2, text);
        }
        AlignAfter(node.m_Children.front(), reader);
    }
    else if (node.m_Children.empty())
        text += label + " " + ReadBasicValue(node, reader) + "\n";
    else
    {
        text += label + "\n";
        for (const TypeTree& child : node.m_Children)
            DumpNode(child, reader, depth + 1, text);
    }
    AlignAfter(node, reader);
}

void DumpObject(ObjectFile& file, const ObjectTableEntry& entry, std::string& text)
{
    text += FormatString("\nObject %d (%s)\n", entry.pathID, ClassRegistry::GetClassName(entry.classID));
    if (entry.destroyed != 0)
    {
        text += "  destroyed\n";
        return;
    }
    Object* prototype = ClassRegistry::CreateObject(entry.classID, 0, kMemBaseObject, ObjectCreationMode::Default);
    if (prototype == nullptr)
    {
        text += "  class cannot be created; fields unknown\n";
        return;
    }
    TypeTree tree;
    GenerateTypeTree(*prototype, tree, 0);
    DeleteObject(prototype);

    std::vector<uint8_t> bytes(static_cast<size_t>(entry.byteSize));
    if (!bytes.empty())
        file.GetReader()->DirectRead(bytes.data(), static_cast<uint64_t>(file.GetStartOffset()) + entry.byteStart,
                                     bytes.size());
    if (file.IsBigEndian())
    {
        text += FormatString("  %d bytes of big-endian data, not read\n", entry.byteSize);
        return;
    }
    FieldReader reader(std::move(bytes));
    for (const TypeTree& field : tree.m_Children)
        DumpNode(field, reader, 1, text);
    if (reader.Failed())
        text += "  <the data ends inside the fields above>\n";
    else if (reader.Position() != reader.Size())
        text += FormatString("  <%zu bytes not read by the class's fields>\n", reader.Size() - reader.Position());
}
} // namespace

bool DumpSerializedFile(const std::string& path, std::string& text)
{
    ObjectFile file;
    text += "File: " + path + "\n";
    if (!file.OpenFromPath(path, ResourceImageGroup{}, kSerializedFileDiskBlockSize, 2, 0, 0))
    {
        text += "The file is not a serialized file this engine can open.\n";
        return false;
    }
    const ObjectFile::HeaderInfo& header = file.GetHeaderInfo();
    text += FormatString("Header: version %d, file size %u, metadata size %u, data offset %u, %s\n", header.version,
                         header.fileSize, header.metadataSize, header.dataOffset,
                         file.IsBigEndian() ? "big-endian" : "little-endian");
    text += FormatString("Metadata: engine version \"%s\", build target %d, type trees %d, long path IDs %s\n",
                         header.engineVersion.c_str(), file.GetBuildTarget(), header.typeTreeCount,
                         header.longPathIDs ? "yes" : "no");
    text += FormatString("Objects: %zu\n", file.GetObjectTable().size());
    for (const ObjectTableEntry& entry : file.GetObjectTable())
        text += FormatString("  path ID %d: class %d %s, type %d, start %u, size %d%s\n", entry.pathID, entry.classID,
                             ClassRegistry::GetClassName(entry.classID), entry.typeID, entry.byteStart,
                             entry.byteSize, entry.destroyed != 0 ? ", destroyed" : "");
    text += FormatString("Externals: %zu\n", file.GetExternals().size());
    int32_t fileID = 0;
    for (const ExternalReference& external : file.GetExternals())
        text += FormatString("  file ID %d: \"%s\", type %d\n", ++fileID, external.path.c_str(), external.type);
    for (const ObjectTableEntry& entry : file.GetObjectTable())
        DumpObject(file, entry, text);
    return true;
}
