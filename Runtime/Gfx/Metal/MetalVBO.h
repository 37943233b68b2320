#pragma once

#include "Runtime/Gfx/VBO.h"

#include <cstdint>

class GfxDeviceMetal;
class MTLBuffer;
struct VertexDescriptorEntryMetal;

// A mesh's vertex buffer on the Metal device: up to four vertex streams and one 16-bit index
// buffer, each a shared-storage Metal buffer written by the CPU; a buffer of unchanged size is
// rewritten in place unless a frame that drew from it is still on the GPU, when a new buffer
// takes its place. Quads are drawn as triangles through the device's shared index ring.
class MetalVBO final : public VBO
{
public:
    // A draw never takes more indices from the ring than this: 64,000 indices, or 10,666 quads
    // turned into 63,996; larger draws go in several parts.
    static constexpr uint32_t kMaxRingIndices = 64000;
    static constexpr uint32_t kMaxRingQuads = kMaxRingIndices / 6;

    explicit MetalVBO(GfxDeviceMetal& device) : m_Device(device) {}
    ~MetalVBO() override;

    void UploadVertices(const VertexBufferData& data) override;
    void UploadIndices(const uint16_t* indices, int count) override;
    void DrawIndexRange(const ShaderChannelMap& channels, uint32_t firstIndexByte, uint32_t indexCount,
                        GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawWithIndices(const ShaderChannelMap& channels, const uint16_t* indices, uint32_t indexCount,
                         GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexEnd,
                         uint32_t vertexCount) override;
    bool MapStream(VertexStreamData& outData, int stream) override;
    void UnmapStream(int) override {}
    bool IsVertexStorageLost() const override { return false; }
    int GetMemoryFootprint() const override;

    MTLBuffer* GetStreamBuffer(int stream) const { return m_StreamBuffers[stream]; }
    MTLBuffer* GetIndexBuffer() const { return m_IndexBuffer; }
    uint32_t GetPackedStrides() const { return m_PackedStrides; }

private:
    // True while a frame that drew from the buffers may still be read by the GPU.
    bool MayBeInFlight() const;
    // Binds the streams, finds the vertex descriptor and prepares the device; false when the
    // draw must be skipped.
    bool BindForDraw(const ShaderChannelMap& channels);
    // Copies the indices into the ring (quads turned into triangles) and draws them, in parts
    // that fit the ring; the primitives drawn.
    uint32_t DrawFromRing(const uint16_t* indices, uint32_t indexCount, GfxPrimitiveType topology,
                          uint32_t& outDrawCalls);

    GfxDeviceMetal& m_Device;
    MTLBuffer* m_StreamBuffers[kMaxVertexStreams] = {};
    MTLBuffer* m_IndexBuffer = nullptr;
    ChannelInfo m_Channels[kShaderChannelCount];
    uint64_t m_IndexBytes = 0;
    uint32_t m_VertexCount = 0;
    uint32_t m_PackedStrides = 0;
    // The frame of the last draw, and whether there was one.
    uint64_t m_LastDrawFrame = 0;
    bool m_Drawn = false;
};
