// libFuzzer driver for the binary read of meshes: any bytes read as a mesh must end within the
// input with at most logged errors (records out of range, short vertex blocks, sub-mesh ranges
// outside the index buffer), never a fault or a huge allocation; whatever was read must write
// and read back to the same bytes, and its sub-meshes must lie inside its buffers.

#include "Tools/Fuzz/FuzzEngineStart.h"
#include "Runtime/Renderers/Mesh.h"
#include "Tools/Fuzz/ObjectReadWriteRead.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_object_read::ReadWriteRead<Mesh>(data, size);
    std::vector<uint8_t> bytes(data, data + size);
    bytes.resize((size + 4) & ~size_t(3));
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks source(&block, static_cast<int32_t>(size), bytes.size());
    Mesh mesh(kMemBaseObject, ObjectCreationMode::Default);
    ReadFromSource(mesh, source, size);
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
    return 0;
}
