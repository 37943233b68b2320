#pragma once
// A vertex buffer that draws nothing and records what it is handed: how many uploads and draws,
// and the last upload's sizes, for tests and fuzz drivers of the code that fills buffers.
#include "Runtime/Gfx/VBO.h"

#include <algorithm>
#include <cstdint>

class CountingVBO final : public VBO
{
public:
    void UploadVertices(const VertexBufferData& data) override
    {
        ++vertexUploads;
        lastVertexCount = data.vertexCount;
        lastVertexBytes = data.bufferSize;
        lastStride = data.streams[0].stride;
    }
    void UploadIndices(const uint16_t* indices, int count) override
    {
        ++indexUploads;
        lastIndexCount = count;
        for (int i = 0; i < count; ++i)
            largestIndex = std::max<int>(largestIndex, indices[i]);
    }
    void DrawIndexRange(const ShaderChannelMap&, uint32_t, uint32_t, GfxPrimitiveType, uint32_t, uint32_t) override
    {
        ++draws;
    }
    void DrawWithIndices(const ShaderChannelMap&, const uint16_t*, uint32_t, GfxPrimitiveType, uint32_t, uint32_t,
                         uint32_t) override
    {
        ++draws;
    }
    bool MapStream(VertexStreamData&, int) override { return false; }
    void UnmapStream(int) override {}
    bool IsVertexStorageLost() const override { return false; }
    int GetMemoryFootprint() const override { return 0; }

    int vertexUploads = 0;
    int indexUploads = 0;
    int draws = 0;
    uint32_t lastVertexCount = 0;
    uint32_t lastVertexBytes = 0;
    uint32_t lastStride = 0;
    int lastIndexCount = 0;
    // Of every index uploaded; -1 before any.
    int largestIndex = -1;
};
