#pragma once

#include <cstdint>

class Matrix4x4f;
class VBO;

// One skinned mesh's record on a device that skins on the GPU. The skinned-mesh renderer sets
// the five values before it hands over source data; the device's skinning operations forward
// to the last three operations.
struct GPUSkinningInfo
{
    virtual ~GPUSkinningInfo() = default;

    virtual int32_t GetVertexCount() const { return m_VertexCount; }
    // Bit 0 position, bit 1 normal, bit 5 tangent.
    virtual uint32_t GetChannelMask() const { return m_ChannelMask; }
    // Bytes per source vertex: position, then normal, then tangent, as present.
    virtual int32_t GetStride() const { return m_SourceStride; }
    // The buffer whose stream 0 receives the skinned vertices.
    virtual VBO* GetDestVBO() const { return m_TargetBuffer; }
    virtual int32_t GetBonesPerVertex() const { return m_BonesPerVertex; }

    virtual void SetVertexCount(int32_t count) { m_VertexCount = count; }
    virtual void SetChannelMask(uint32_t mask) { m_ChannelMask = mask; }
    virtual void SetStride(int32_t stride) { m_SourceStride = stride; }
    virtual void SetDestVBO(VBO* buffer) { m_TargetBuffer = buffer; }
    virtual void SetBonesPerVertex(int32_t bones) { m_BonesPerVertex = bones; }

    // The unskinned vertices (vertex count x stride bytes) and one skin record per vertex (a
    // 32-bit index for 1 bone; 2 or 4 float weights followed by as many 32-bit indices).
    virtual void UpdateSourceData(const void* vertices, const void* skin, bool force) = 0;
    // count bone matrices, the ones skinning reads this frame.
    virtual void UpdateBones(int32_t count, const Matrix4x4f* matrices) = 0;
    // Queues the skinning pass; with flush every queued pass runs now.
    virtual void SkinOnGPU(bool flush) = 0;

protected:
    int32_t m_VertexCount = 0;
    uint32_t m_ChannelMask = 0;
    int32_t m_SourceStride = 0;
    VBO* m_TargetBuffer = nullptr;
    int32_t m_BonesPerVertex = 4;
};
