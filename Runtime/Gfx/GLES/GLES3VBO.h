#pragma once

#include "Runtime/Gfx/GLES/DataBufferGLES30.h"
#include "Runtime/Gfx/GLES/VertexAttributeSetGLES3.h"
#include "Runtime/Gfx/VBO.h"

#include <cstdint>
#include <vector>

// The buffer behind each mesh on OpenGL ES 3.0. Every GL buffer comes from the buffer pool and
// goes back to it; CPU copies of every stream and of the indices let it rebuild itself after
// the context lost its objects. A stream written while the GPU may still read it moves on to
// another of its three buffers.
class GLES3VBO : public VBO
{
public:
    static constexpr int kBuffersPerStream = 3;

    struct Stream
    {
        uint32_t channelMask = 0;
        uint32_t stride = 0;
        int32_t current = 0;
        DataBufferGLES30* buffers[kBuffersPerStream] = {};
        uint8_t* copy = nullptr;
    };

    GLES3VBO() = default;
    ~GLES3VBO() override;
    GLES3VBO(const GLES3VBO&) = delete;
    GLES3VBO& operator=(const GLES3VBO&) = delete;

    void UploadVertices(const VertexBufferData& data) override;
    void UploadIndices(const uint16_t* indices, int count) override;
    void DrawIndexRange(const ShaderChannelMap& channels, uint32_t firstIndexByte, uint32_t indexCount,
                        GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount) override;
    void DrawWithIndices(const ShaderChannelMap& channels, const uint16_t* indices, uint32_t indexCount,
                         GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexEnd,
                         uint32_t vertexCount) override;
    // After the context lost its objects (and the pool forgot its buffers): new buffers from
    // the CPU copies. A stream written through a mapping comes back with its last upload.
    void RestoreBuffers() override;
    bool MapStream(VertexStreamData& outData, int stream) override;
    void UnmapStream(int stream) override;
    bool IsVertexStorageLost() const override { return false; }
    bool IsIndexStorageLost() const override { return false; }
    bool NeedsSourceVertices() const override { return false; }
    bool NeedsSourceIndices() const override { return true; }
    int GetMemoryFootprint() const override;
    void ReleaseBuffers() override;

    // The buffer transform feedback writes stream 0 into: a binding-2 buffer with storage,
    // moved on when the GPU may still read the current one.
    GLuint GetFeedbackTargetBuffer();

    const Stream& GetStream(int stream) const { return m_Streams3[stream]; }
    const ChannelInfo& GetChannel(int channel) const { return m_ChannelFormats[channel]; }
    uint32_t GetVertexCount() const { return m_VertexCount; }
    const std::vector<uint16_t>& GetIndexCopy() const { return m_IndexCopy; }
    DataBufferGLES30* GetIndexBuffer() const { return m_IndexBuffer; }

private:
    uint32_t StreamBindingOf(int stream) const;
    uint32_t StreamBytes(int stream) const { return m_Streams3[stream].stride * m_VertexCount; }
    void ReleaseStreamBuffers(Stream& stream);

    Stream m_Streams3[kMaxVertexStreams];
    ChannelInfo m_ChannelFormats[kShaderChannelCount];
    uint32_t m_VertexCount = 0;
    std::vector<uint16_t> m_IndexCopy;
    DataBufferGLES30* m_IndexBuffer = nullptr;
    // Quads expanded to triangles for one draw, kept so that warm frames allocate nothing.
    std::vector<uint16_t> m_ExpandedQuads;
};

// Draws indexCount 16-bit indices of the index buffer from the byte offset with the vertex
// streams of the buffer, counted in the frame statistics.
void DrawIndexedGLES3(GLES3VBO& buffer, DataBufferGLES30& indexBuffer, const ShaderChannelMap& channels,
                      GfxPrimitiveType topology, uint32_t indexCount, uint32_t firstIndexByte, uint32_t vertexCount);
void BuildAttributeSetGLES3(const GLES3VBO& buffer, VertexAttributeSetGLES3& set, const ShaderChannelMap& channels);
// Marks the current buffer of every stream as read by the last draw.
void MarkStreamsUsedByGPU(GLES3VBO& buffer);
