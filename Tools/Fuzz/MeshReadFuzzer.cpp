// libFuzzer driver for the binary read of meshes: any bytes read as a mesh must end within the
// input with at most logged errors (records out of range, short vertex blocks, sub-mesh ranges
// outside the index buffer, damaged compressed streams), never a fault or a huge allocation;
// its sub-meshes must lie inside its buffers. A plain mesh must write and read back to the same
// bytes; a compressed one is quantised again when written, so its copy is held to the same
// bounds instead.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Renderers/Mesh.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

namespace
{
void CheckInsideBuffers(Mesh& mesh)
{
    const uint32_t vertexCount = mesh.GetVertexCount();
    for (uint32_t s = 0; s < mesh.GetSubMeshCount(); ++s)
    {
        const SubMesh& subMesh = mesh.GetSubMesh(s);
        if (uint64_t(subMesh.firstByte) + uint64_t(subMesh.indexCount) * 2 > mesh.GetIndexBuffer().size())
            __builtin_trap();
        const uint16_t* indices = mesh.GetSubMeshIndexPointer(s);
        for (uint32_t i = 0; i < subMesh.indexCount; ++i)
            if (indices[i] >= vertexCount)
                __builtin_trap();
    }
    const VertexData& vertices = mesh.GetVertexData();
    if (vertices.GetDataPtr() != nullptr)
        for (int c = 0; c < kShaderChannelCount; ++c)
            if (vertices.HasChannel(c))
            {
                // The last byte of every channel of the last vertex lies inside the block.
                const StridedChannel<uint8_t> channel = vertices.ChannelBegin<uint8_t>(c);
                const ChannelInfo& info = vertices.GetChannel(c);
                const uint64_t end = uint64_t(channel.pointer - vertices.GetDataPtr()) +
                                     uint64_t(vertexCount - 1) * channel.stride +
                                     uint64_t(GetVertexFormatSize(info.format)) * info.dimension;
                if (vertexCount != 0 && end > vertices.GetDataSize())
                    __builtin_trap();
            }
    if (!mesh.GetSkin().empty() && mesh.GetSkin().size() != vertexCount)
        __builtin_trap();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize((size + 4) & ~size_t(3));
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), bytes.size());
    Mesh mesh(kMemBaseObject, ObjectCreationMode::Default);
    if (ReadFromSource(mesh, source, size) > size + 4)
        __builtin_trap();
    CheckInsideBuffers(mesh);
    if (mesh.GetMeshCompression() == 0)
    {
        fuzz_object_read::ReadWriteRead<Mesh>(data, size);
        return 0;
    }
    BlockMemoryCacheWriter memory(kMemTempAlloc);
    WriteToMemory(mesh, memory);
    MemoryCacherReadBlocks copy(memory.GetBlocks(), static_cast<int32_t>(memory.GetFileLength()),
                                BlockMemoryCacheWriter::kBlockSize);
    Mesh again(kMemBaseObject, ObjectCreationMode::Default);
    if (ReadFromSource(again, copy, memory.GetFileLength()) != memory.GetFileLength())
        __builtin_trap();
    CheckInsideBuffers(again);
    if (again.GetVertexCount() > mesh.GetVertexCount())
        __builtin_trap();
    return 0;
}
