#pragma once

#include "Runtime/Gfx/VBO.h"

#include <cstdint>

class GfxDeviceMetal;
class MTLBuffer;

// The Metal device's buffer for transient geometry: segments are appended to one large vertex
// buffer and one index buffer, each segment starting on a 64-byte boundary. A full buffer is
// replaced by a new one (the command buffers that read the old one keep it alive), never
// rewound, so nothing the GPU may still read is rewritten.
class DynamicMetalVBO final : public DynamicVBO
{
public:
    static constexpr uint32_t kInitialVertexCapacity = 0x400000;
    static constexpr uint32_t kInitialIndexCapacity = 0x10000;
    static constexpr uint32_t kSegmentAlignment = 64;
    // A segment asking for no vertices still gets room for this many.
    static constexpr uint32_t kMinSegmentVertices = 8;
    static constexpr uint32_t kQuadIndexBufferQuads = 16380;
    static constexpr uint32_t kImmediateStride = 76;

    DynamicMetalVBO(GfxDeviceMetal& device, uint32_t vertexCapacity, uint32_t indexCapacity);
    ~DynamicMetalVBO() override;

    // blockType is the render mode: 0 and 6 indexed triangles, 1 triangle strip, 2 quads
    // through the quad index buffer, 3 indexed strip, 4 indexed lines, 5 indexed points.
    bool AcquireBlock(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int blockType,
                      void** outVertices, void** outIndices) override;
    void ReleaseBlock(uint32_t vertexCount, uint32_t indexCount) override;
    void DrawBlock(const ShaderChannelMap& channels) override;

    // The draw behind immediate mode: count vertices of 76 bytes (position, normal, colour,
    // four three-float texture coordinates) appended to the vertex buffer and drawn at once.
    void DrawImmediateVertices(GfxPrimitiveType topology, int texCoordCount, uint32_t channelMask,
                               const ShaderChannelMap& channels, uint32_t vertexCount, const void* vertices);

    MTLBuffer* GetVertexBuffer() const { return m_VertexBuffer; }
    MTLBuffer* GetIndexBuffer() const { return m_IndexBuffer; }
    MTLBuffer* GetQuadIndexBuffer() const { return m_QuadIndexBuffer; }
    uint32_t GetVertexCapacity() const { return m_VertexCapacity; }
    uint32_t GetVertexWriteOffset() const { return m_VertexWriteOffset; }
    uint32_t GetIndexWriteOffset() const { return m_IndexWriteOffset; }
    uint32_t GetSegmentVertexOffset() const { return m_SegmentVertexOffset; }
    uint32_t GetSegmentIndexOffset() const { return m_SegmentIndexOffset; }

private:
    // Room for need bytes at offset in the buffer, replacing the buffer (with twice the need
    // when the need alone exceeds the capacity) when it does not fit; null when no buffer can
    // be made.
    uint8_t* Reserve(MTLBuffer*& buffer, uint32_t& capacity, uint32_t& offset, uint64_t need);
    MTLBuffer* QuadIndexBuffer();

    GfxDeviceMetal& m_Device;
    uint32_t m_VertexCapacity;
    uint32_t m_VertexWriteOffset = 0;
    uint32_t m_IndexCapacity;
    uint32_t m_IndexWriteOffset = 0;
    MTLBuffer* m_VertexBuffer = nullptr;
    MTLBuffer* m_IndexBuffer = nullptr;
    uint32_t m_SegmentVertexOffset = 0;
    uint32_t m_SegmentIndexOffset = 0;
    MTLBuffer* m_QuadIndexBuffer = nullptr;
    int m_RenderMode = 0;
};
