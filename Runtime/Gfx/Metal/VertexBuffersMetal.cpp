#include "Runtime/Gfx/Metal/VertexBuffersMetal.h"

#include "Runtime/Gfx/VertexData.h"

bool DynamicVBOMetal::AcquireBlock(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int,
                                   void** outVertices, void** outIndices)
{
    if (m_BlockOpen)
        return false;
    const uint32_t stride = GetDefaultVertexStride(channelMask);
    m_Vertices.resize(static_cast<size_t>(maxVertices) * stride);
    m_Indices.resize(maxIndices);
    m_LastChannelMask = channelMask;
    m_LastStride = stride;
    m_BlockOpen = true;
    *outVertices = m_Vertices.data();
    *outIndices = m_Indices.data();
    return true;
}

void DynamicVBOMetal::ReleaseBlock(uint32_t vertexCount, uint32_t indexCount)
{
    m_LastVertexCount = vertexCount;
    m_LastIndexCount = indexCount;
    m_BlockOpen = false;
}
