#pragma once

#include "Runtime/Gfx/GfxDeviceTypes.h"
#include "Runtime/Gfx/VertexData.h"

#include <cstdint>

class ShaderChannelMap;
class VBO;

// A node of the device's circular list of live vertex buffers.
struct VBOListNode
{
    VBOListNode* previous = this;
    VBOListNode* next = this;
    VBO* owner = nullptr;

    bool IsLinked() const { return next != this; }
    void InsertBefore(VBOListNode& position)
    {
        previous = position.previous;
        next = &position;
        position.previous->next = this;
        position.previous = this;
    }
    void Unlink()
    {
        previous->next = next;
        next->previous = previous;
        previous = next = this;
    }
};

// Stream modes of a vertex buffer.
enum class VBOStreamMode : uint8_t
{
    Static = 0,
    Writable = 1,
    Dynamic = 2,
};

// A mapped stream for the caller to write vertices into.
struct VertexStreamData
{
    uint8_t* buffer = nullptr;
    uint32_t channelMask = 0;
    uint32_t stride = 0;
    uint32_t vertexCount = 0;
};

// A static vertex buffer owned by one mesh: the owner uploads vertex streams and 16-bit
// indices and draws index ranges. Each device implements it.
class VBO
{
public:
    VBO();
    virtual ~VBO();

    virtual void UploadVertices(const VertexBufferData& data) = 0;
    virtual void UploadIndices(const uint16_t* indices, int count) = 0;
    virtual void DrawIndexRange(const ShaderChannelMap& channels, uint32_t firstIndexByte, uint32_t indexCount,
                                GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexCount) = 0;
    virtual void DrawWithIndices(const ShaderChannelMap& channels, const uint16_t* indices, uint32_t indexCount,
                                 GfxPrimitiveType topology, uint32_t firstVertex, uint32_t vertexEnd,
                                 uint32_t vertexCount) = 0;
    virtual void RestoreBuffers() {}
    virtual bool MapStream(VertexStreamData& outData, int stream) = 0;
    virtual void UnmapStream(int stream) = 0;
    virtual bool IsStreamMapped(int stream) const { return m_StreamMapped[stream] != 0; }
    virtual bool IsVertexStorageLost() const = 0;
    virtual bool IsIndexStorageLost() const { return false; }
    virtual bool NeedsSourceVertices() const { return false; }
    virtual bool NeedsSourceIndices() const { return false; }
    virtual void DropCpuVertexCopy() {}
    virtual void SetStreamMode(int stream, VBOStreamMode mode) { m_StreamModes[stream] = static_cast<uint8_t>(mode); }
    virtual void SetIndicesDynamic(bool dynamic) { m_IndicesDynamic = dynamic; }
    virtual int GetMemoryFootprint() const = 0;
    virtual void ForgetBuffers() {}
    virtual void PrepareAsFeedbackTarget() {}
    virtual void ReleaseBuffers() {}

    VBOStreamMode GetStreamMode(int stream) const { return static_cast<VBOStreamMode>(m_StreamModes[stream]); }
    bool AreIndicesDynamic() const { return m_IndicesDynamic; }
    VBOListNode& GetListNode() { return m_ListNode; }

protected:
    VBOListNode m_ListNode;
    StreamInfo m_Streams[kMaxVertexStreams];
    uint8_t m_StreamModes[kMaxVertexStreams] = {};
    uint8_t m_StreamMapped[kMaxVertexStreams] = {};
    bool m_IndicesDynamic = false;
};

// A vertex buffer that keeps a CPU copy of the streams it was asked to copy; each stream
// starts on a 16-byte boundary of the 32-byte aligned copy.
class BufferedVBO : public VBO
{
public:
    ~BufferedVBO() override;

    bool MapStream(VertexStreamData& outData, int stream) override;
    void UnmapStream(int stream) override;
    void DropCpuVertexCopy() override;
    int GetMemoryFootprint() const override;

    // Copies the streams whose mode the table allows (indexed by stream mode).
    void CopyVertexData(const VertexBufferData& data, const bool modeAllowed[3]);
    void CopyAllStreams(const VertexBufferData& data);
    void CopyNonStaticStreams(const VertexBufferData& data);

    uint8_t* GetStreamData(int stream) { return m_CopyData + m_CopyStreams[stream].offset; }
    // Per channel: the address of its first element in the copy and its stream's stride;
    // null and 0 for an absent channel.
    void GetChannelPointers(const void* outPointers[kShaderChannelCount], int outStrides[kShaderChannelCount]) const;
    // Per channel: stream offset in the copy plus channel offset, and the stride.
    void GetChannelOffsets(uint32_t outOffsets[kShaderChannelCount], int outStrides[kShaderChannelCount]) const;
    bool HasStreamWithMode(VBOStreamMode mode) const;
    void FreeCpuCopy();

    uint32_t GetCopyUsedSize() const { return m_CopyUsedSize; }
    uint32_t GetCopyAllocatedSize() const { return m_CopyAllocatedSize; }
    uint32_t GetCopyVertexCount() const { return m_CopyVertexCount; }
    const StreamInfo& GetCopyStream(int stream) const { return m_CopyStreams[stream]; }

protected:
    ChannelInfo m_Channels[kShaderChannelCount];
    StreamInfo m_CopyStreams[kMaxVertexStreams];
    uint8_t* m_CopyData = nullptr;
    uint32_t m_CopyUsedSize = 0;
    uint32_t m_CopyVertexCount = 0;
    uint32_t m_CopyAllocatedSize = 0;
};

// The device's single per-frame buffer: reserve a block, write vertices and indices,
// release it and draw it once.
class DynamicVBO
{
public:
    virtual ~DynamicVBO() = default;
    virtual bool AcquireBlock(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int blockType,
                              void** outVertices, void** outIndices) = 0;
    virtual void ReleaseBlock(uint32_t vertexCount, uint32_t indexCount) = 0;
    virtual void DrawBlock(const ShaderChannelMap& channels) = 0;
    virtual void RestoreBuffers() {}

protected:
    uint32_t m_LastChannelMask = 0;
    uint32_t m_LastStride = 0;
    uint32_t m_LastVertexCount = 0;
    uint32_t m_LastIndexCount = 0;
    bool m_BlockOpen = false;
};

// Block types of the dynamic buffer, chosen by batching from the primitive type.
int DynamicBlockTypeForTopology(GfxPrimitiveType topology);
