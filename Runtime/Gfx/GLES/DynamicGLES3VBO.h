#pragma once

#include "Runtime/Gfx/GLES/DataBufferGLES30.h"
#include "Runtime/Gfx/GLES/VertexAttributeSetGLES3.h"
#include "Runtime/Gfx/VBO.h"

#include <cstdint>
#include <vector>

// The OpenGL ES 3.0 per-frame buffer: one block of vertices (and 16-bit indices) at a time.
// Blocks below 1,024 bytes are drawn from client memory; larger ones are written straight into
// pooled GL buffers through unsynchronised mappings flushed explicitly. Quads share one pooled
// index buffer.
class DynamicGLES3VBO : public DynamicVBO
{
public:
    static constexpr uint32_t kClientMemoryLimit = 1024;
    static constexpr uint32_t kBlockAlignment = 64;
    // 16-bit indices address this many quads at most.
    static constexpr uint32_t kMaxQuads = 16384;

    DynamicGLES3VBO() = default;
    ~DynamicGLES3VBO() override;
    DynamicGLES3VBO(const DynamicGLES3VBO&) = delete;
    DynamicGLES3VBO& operator=(const DynamicGLES3VBO&) = delete;

    // Block types: 0 and 6 indexed triangles, 1 triangle strip, 2 quads, 3 indexed strip,
    // 4 lines, 5 points. False when a mapping is refused; nothing is drawn from such a block.
    bool AcquireBlock(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int blockType,
                      void** outVertices, void** outIndices) override;
    void ReleaseBlock(uint32_t vertexCount, uint32_t indexCount) override;
    void DrawBlock(const ShaderChannelMap& channels) override;
    // After the context lost its objects: the buffers held forget their names.
    void RestoreBuffers() override;

    // The quad index buffer covering the vertices, made or grown when needed.
    DataBufferGLES30* GetQuadIndexBuffer(uint32_t vertices);

    DataBufferGLES30* GetBlockVertexBuffer() const { return m_VertexBuffer; }
    DataBufferGLES30* GetBlockIndexBuffer() const { return m_IndexBuffer; }
    const std::vector<uint8_t>& GetVertexMemory() const { return m_VertexMemory; }
    const std::vector<uint16_t>& GetIndexMemory() const { return m_IndexMemory; }
    int32_t GetPrimitiveType() const { return m_PrimitiveType; }
    uint32_t GetChannelMask() const { return m_ChannelMask; }
    int32_t GetStride() const { return m_Stride; }
    uint32_t GetVertexCount() const { return m_VertexCount; }

private:
    void ResetBlock();

    std::vector<uint8_t> m_VertexMemory;
    std::vector<uint16_t> m_IndexMemory;
    DataBufferGLES30* m_VertexBuffer = nullptr;
    DataBufferGLES30* m_IndexBuffer = nullptr;
    int32_t m_PrimitiveType = 0;
    uint32_t m_ChannelMask = 0;
    int32_t m_Stride = 0;
    uint32_t m_VertexCount = 0, m_IndexCount = 0;
    // What the open block may hold.
    uint32_t m_VertexCapacity = 0, m_IndexCapacity = 0;
    DataBufferGLES30* m_QuadIndexBuffer = nullptr;
};

void BuildDynamicAttributeSetGLES3(const DynamicGLES3VBO& buffer, VertexAttributeSetGLES3& set,
                                   const ShaderChannelMap& channels);
