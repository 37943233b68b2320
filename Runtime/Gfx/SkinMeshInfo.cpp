#include "Runtime/Gfx/SkinMeshInfo.h"

#include "Runtime/Foundation/Math/SkinningKernels.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"

void SkinMeshInfo::FreeBuffer()
{
    if (allocatedBuffer != nullptr)
        MemoryFree(allocatedBuffer, kMemSkinning);
    allocatedBuffer = nullptr;
}

void* SkinMeshJob(void* userData)
{
    SkinMeshInfo& info = *static_cast<SkinMeshInfo*>(userData);
    const SkinVerticesFunction skin = SelectSkinVertices(info.bonesPerVertex, info.skinNormals, info.skinTangents);
    if (skin == nullptr || info.inVertices == nullptr || info.outVertices == nullptr || info.vertexCount <= 0)
        return nullptr;
    const int channelSet = info.skinTangents ? 2 : info.skinNormals ? 1 : 0;
    const uint8_t* begin = static_cast<const uint8_t*>(info.inVertices);
    const uint8_t* end = begin + static_cast<size_t>(info.vertexCount) * SkinVertexRecordSize(channelSet);
    skin(info.cachedPose, begin, end, info.compactSkin, info.outVertices);
    return nullptr;
}
