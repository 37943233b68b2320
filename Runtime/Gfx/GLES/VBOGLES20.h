#pragma once

#include "Runtime/Gfx/VBO.h"

#include <GLES2/gl2.h>

#include <cstdint>

// The buffer behind each mesh on the OpenGL ES 2.0 device. Vertices and indices live in GL
// buffers, or stay in client memory when they are small and change often and the driver
// prefers client arrays. A dynamic stream rotates among three GL buffers so that a write does
// not wait for the GPU to finish the previous frame.
class GLES2VBO : public BufferedVBO
{
public:
    GLES2VBO();
    ~GLES2VBO() override;
    GLES2VBO(const GLES2VBO&) = delete;
    GLES2VBO& operator=(const GLES2VBO&) = delete;

    void UploadVertices(const VertexBufferData& data) override;
    // The buffer keeps the pointer, not a copy: the owner keeps the indices alive.
    void UploadIndices(const uint16_t* indices, int count) override;
    void DrawIndexRange(const ShaderChannelMap& channels, uint32_t firstIndexByte, uint32_t indexCount,
                        GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawWithIndices(const ShaderChannelMap& channels, const uint16_t* indices, uint32_t indexCount,
                         GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexEnd,
                         uint32_t vertexCount) override;
    void RestoreBuffers() override;
    bool MapStream(VertexStreamData& outData, int stream) override;
    void UnmapStream(int stream) override;
    bool IsVertexStorageLost() const override;
    bool IsIndexStorageLost() const override;
    bool NeedsSourceVertices() const override { return m_VertexBuffers[0] == 0; }
    bool NeedsSourceIndices() const override { return m_IndexBuffer == 0; }
    int GetMemoryFootprint() const override { return 0; }
    void ForgetBuffers() override;
    void ReleaseBuffers() override;

    bool AreVerticesInGL() const { return m_VerticesInGL; }
    bool AreIndicesInGL() const { return m_IndicesInGL; }
    GLuint GetVertexBufferName(int index) const { return m_VertexBuffers[index]; }
    int GetCurrentVertexBuffer() const { return m_CurrentVertexBuffer; }
    GLuint GetIndexBufferName() const { return m_IndexBuffer; }
    GLenum GetVertexUsage() const { return m_VertexUsage; }
    GLenum GetIndexUsage() const { return m_IndexUsage; }
    bool HasCpuVertexCopy() const { return m_CopyData != nullptr; }

private:
    bool IsDynamic() const { return HasStreamWithMode(VBOStreamMode::Dynamic); }
    int VertexBufferCount() const { return IsDynamic() ? 3 : 1; }
    bool ShouldUseGLVertexBuffers() const;
    bool ShouldUseGLIndexBuffer() const;
    void UploadVertexBuffers(bool create);
    void UploadIndexBuffer();
    void DeleteVertexBuffers(int first, int count);
    void DeleteIndexBuffer();
    void DrawIndexed(GLuint vertexBuffer, GLuint indexBuffer, const ShaderChannelMap& channels,
                     const void* indices, uint32_t indexCount, GfxPrimitiveType topology, uint32_t vertexCount);

    ChannelInfo m_ChannelFormats[kShaderChannelCount];
    const uint16_t* m_IndexSource = nullptr;
    int32_t m_IndexCount = 0;
    GLuint m_VertexBuffers[3] = {0, 0, 0};
    int32_t m_CurrentVertexBuffer = 0;
    GLuint m_IndexBuffer = 0;
    int32_t m_IndexBufferSize = 0;
    const uint16_t* m_QuadIndexSource = nullptr;
    GLenum m_VertexUsage = GL_STATIC_DRAW;
    GLenum m_IndexUsage = GL_STATIC_DRAW;
    // Bytes of vertex data last uploaded; kept when the CPU copy is dropped.
    uint32_t m_VertexDataSize = 0;
    bool m_VerticesInGL = false;
    bool m_IndicesInGL = false;
    bool m_MappedWholeBuffer = false;
};

// Memory records of GL buffer storage are keyed by the buffer name with the two top bits set.
void RecordGLBufferStorage(GLuint name, size_t size, const void* owner);
void DropGLBufferStorageRecord(GLuint name);

// GL mode of a topology (quads are drawn as expanded triangles).
GLenum GLModeForTopology(GfxPrimitiveType topology);
