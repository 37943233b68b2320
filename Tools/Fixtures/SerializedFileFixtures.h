#pragma once
// Shared by the serialized-file tests and the data tool: a serialized file held in memory
// blocks as downloaded bundles are, and a sample file of linked objects.
#include "Runtime/Serialize/ObjectFile.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Tools/Fixtures/SampleAsset.h"

#include <cstdint>
#include <vector>

// The bytes split into the blocks that memory files are read in.
class MemoryFileBlocks
{
public:
    explicit MemoryFileBlocks(std::vector<uint8_t> bytes) : m_Bytes(std::move(bytes))
    {
        for (size_t offset = 0; offset < m_Bytes.size(); offset += kSerializedFileMemoryBlockSize)
            m_Blocks.push_back(m_Bytes.data() + offset);
        if (m_Blocks.empty())
            m_Blocks.push_back(m_Bytes.data());
    }
    uint8_t* const* Blocks() const { return m_Blocks.data(); }
    int32_t Size() const { return static_cast<int32_t>(m_Bytes.size()); }

private:
    std::vector<uint8_t> m_Bytes;
    std::vector<uint8_t*> m_Blocks;
};

// A root with two children that name it as their father: path IDs 1 (root), 2 and 3.
inline std::vector<uint8_t> WriteSampleHierarchy(int32_t version = kSerializedFileVersion, bool bigEndian = false)
{
    SampleAsset root(kMemBaseObject, ObjectCreationMode::Default);
    SampleAsset left(kMemBaseObject, ObjectCreationMode::Default);
    SampleAsset right(kMemBaseObject, ObjectCreationMode::Default);
    // Stand-in IDs: the writer only needs them to tell the objects apart.
    root.SetInstanceID(-1001);
    left.SetInstanceID(-1003);
    right.SetInstanceID(-1005);
    root.m_Name = "Root";
    root.m_LocalPosition = Vector3f(1.0f, 2.0f, 3.0f);
    root.m_LocalRotation = Quaternionf(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    root.m_LocalScale = Vector3f(2.0f, 2.0f, 2.0f);
    root.m_Values = {7, 11, 13};
    root.m_Children = {PPtr<Object>(left.GetInstanceID()), PPtr<Object>(right.GetInstanceID())};
    left.m_Name = "Left";
    left.m_LocalPosition = Vector3f(-1.0f, 0.0f, 0.0f);
    left.m_Father = PPtr<Object>(root.GetInstanceID());
    right.m_Name = "Right";
    right.m_LocalPosition = Vector3f(1.0f, 0.0f, 0.0f);
    right.m_Father = PPtr<Object>(root.GetInstanceID());

    SerializedFileWriter writer;
    writer.GetLayout().version = version;
    writer.GetLayout().bigEndian = bigEndian;
    writer.AddObject(1, root);
    writer.AddObject(2, left);
    writer.AddObject(3, right);
    return writer.Write();
}
