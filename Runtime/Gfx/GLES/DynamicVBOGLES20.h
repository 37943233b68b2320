#pragma once

#include "Runtime/Gfx/GLES/GLBufferRing.h"
#include "Runtime/Gfx/VBO.h"

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstdint>
#include <memory>

// The OpenGL ES 2.0 device's per-frame buffer: one block of vertices (and 16-bit indices) at a
// time, written by the caller and drawn at once. Small data stays in client memory when the
// driver prefers client arrays; otherwise it goes through rings of GL buffers. Quads share
// one static index buffer.
class DynamicGLES2VBO : public DynamicVBO
{
public:
    static constexpr int kQuadIndexBufferQuads = 16380;

    DynamicGLES2VBO();
    ~DynamicGLES2VBO() override;
    DynamicGLES2VBO(const DynamicGLES2VBO&) = delete;
    DynamicGLES2VBO& operator=(const DynamicGLES2VBO&) = delete;

    // Block types: 0 and 6 indexed triangles, 1 triangle strip, 2 quads, 3 indexed strip,
    // 4 lines, 5 points.
    bool AcquireBlock(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int blockType,
                      void** outVertices, void** outIndices) override;
    void ReleaseBlock(uint32_t vertexCount, uint32_t indexCount) override;
    void DrawBlock(const ShaderChannelMap& channels) override;
    // After the context lost its objects: new ring names, the quad index buffer made again on
    // the next quads draw.
    void RestoreBuffers() override;

    // Memory lent for one draw (see BorrowTransientGLMemory).
    void* BorrowTransient(GLenum target, size_t size, bool mustBeGLBuffer);
    GLuint ReturnTransient(size_t used, bool mustBeGLBuffer);

    // Client memory of blocks and borrows; null when the rings are used.
    uint8_t* GetScratchVertices() const { return m_ScratchVertices; }
    size_t GetScratchVertexCapacity() const { return m_ScratchVertexCapacity; }
    size_t GetScratchIndexCapacity() const { return m_ScratchIndexCapacity; }
    GLuint GetQuadIndexBuffer() const { return m_QuadIndexBuffer; }
    GLBufferRing* GetVertexRing(bool large) const { return large ? m_LargeVertexRing.get() : m_SmallVertexRing.get(); }
    GLBufferRing* GetIndexRing(bool large) const { return large ? m_LargeIndexRing.get() : m_SmallIndexRing.get(); }
    // Bytes the last AcquireBlock reserved for vertices.
    size_t GetReservedVertexBytes() const { return m_ReservedVertexBytes; }

private:
    GLBufferRing* ChooseVertexRing(size_t size) const;
    GLBufferRing* ChooseIndexRing(size_t size) const;
    static void* GrowScratch(uint8_t*& area, size_t& capacity, size_t bytes);
    void MakeQuadIndexBuffer();
    void DrawQuads(const ShaderChannelMap& channels, GLuint vertexBuffer, const int dimensions[], const GLenum types[],
                   uint32_t missing);

    const void* m_ChannelPointers[kShaderChannelCount] = {};
    int32_t m_PrimitiveType = 0;
    std::unique_ptr<GLBufferRing> m_SmallVertexRing, m_LargeVertexRing;
    GLBufferRing* m_VertexRingInUse = nullptr;
    std::unique_ptr<GLBufferRing> m_SmallIndexRing, m_LargeIndexRing;
    GLBufferRing* m_IndexRingInUse = nullptr;
    GLBufferRing* m_BorrowingRing = nullptr;
    uint16_t* m_QuadIndices = nullptr;
    GLuint m_QuadIndexBuffer = 0;
    uint8_t* m_ScratchVertices = nullptr;
    size_t m_ScratchVertexCapacity = 0;
    uint8_t* m_ScratchIndices = nullptr;
    size_t m_ScratchIndexCapacity = 0;
    size_t m_ReservedVertexBytes = 0;
};

// Memory to write size bytes of the target's data for one draw: client memory of the device's
// dynamic buffer when client arrays are preferred and no GL buffer is required, else a part of
// one of its rings. Only one borrow may be open at a time.
void* BorrowTransientGLMemory(GLenum target, size_t size, bool mustBeGLBuffer);
// Ends the borrow; the GL buffer to draw from (0: client memory).
GLuint ReturnTransientGLMemory(size_t used, bool mustBeGLBuffer);
