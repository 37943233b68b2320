#pragma once

#include "Runtime/Gfx/VBO.h"

#include <vector>

// The Metal device's mesh buffers until its vertex-buffer code exists: they keep the CPU copy
// of what they were given so the meshes stay whole; their draws are not sent yet.
class VBOMetal final : public BufferedVBO
{
public:
    void UploadVertices(const VertexBufferData& data) override { CopyAllStreams(data); }
    void UploadIndices(const uint16_t* indices, int count) override { m_Indices.assign(indices, indices + count); }
    void DrawIndexRange(const ShaderChannelMap&, uint32_t, uint32_t, GfxPrimitiveType, uint32_t, uint32_t) override {}
    void DrawWithIndices(const ShaderChannelMap&, const uint16_t*, uint32_t, GfxPrimitiveType, uint32_t, uint32_t,
                         uint32_t) override
    {
    }
    bool IsVertexStorageLost() const override { return false; }

private:
    std::vector<uint16_t> m_Indices;
};

// The per-frame buffer over plain memory blocks, on the same terms as VBOMetal.
class DynamicVBOMetal final : public DynamicVBO
{
public:
    bool AcquireBlock(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int blockType,
                      void** outVertices, void** outIndices) override;
    void ReleaseBlock(uint32_t vertexCount, uint32_t indexCount) override;
    void DrawBlock(const ShaderChannelMap&) override {}

private:
    std::vector<uint8_t> m_Vertices;
    std::vector<uint16_t> m_Indices;
};
