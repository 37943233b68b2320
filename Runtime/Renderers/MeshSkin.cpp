#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Renderers/Mesh.h"

#include <algorithm>

void Mesh::DropSkinCaches()
{
    m_BoneBounds.clear();
    m_Skin2.clear();
    m_Skin1.clear();
    m_MaxBoneIndex = -1;
}

int32_t Mesh::GetMaxBoneIndex()
{
    if (m_MaxBoneIndex == -1)
    {
        m_MaxBoneIndex = 0;
        m_NegativeBoneIndex = false;
        for (const BoneInfluence& influence : m_Skin)
            for (int32_t bone : influence.boneIndex)
            {
                m_MaxBoneIndex = std::max(m_MaxBoneIndex, bone);
                m_NegativeBoneIndex = m_NegativeBoneIndex || bone < 0;
            }
    }
    return m_MaxBoneIndex;
}

bool Mesh::HasNegativeBoneIndex()
{
    GetMaxBoneIndex();
    return m_NegativeBoneIndex;
}

const void* Mesh::GetSkinInfluences(int bonesPerVertex)
{
    if (m_Skin.empty())
        return nullptr;
    switch (bonesPerVertex)
    {
    case 4: return m_Skin.data();
    case 2:
        if (m_Skin2.size() != m_Skin.size())
        {
            m_Skin2.resize(m_Skin.size());
            for (size_t v = 0; v < m_Skin.size(); ++v)
            {
                const BoneInfluence& in = m_Skin[v];
                const float sum = in.weight[0] + in.weight[1];
                // Two zero weights give the first bone everything rather than a division by zero.
                const float scale = sum > 0.0f ? 1.0f / sum : 0.0f;
                m_Skin2[v].weight[0] = sum > 0.0f ? in.weight[0] * scale : 1.0f;
                m_Skin2[v].weight[1] = in.weight[1] * scale;
                m_Skin2[v].boneIndex[0] = in.boneIndex[0];
                m_Skin2[v].boneIndex[1] = in.boneIndex[1];
            }
        }
        return m_Skin2.data();
    case 1:
        if (m_Skin1.size() != m_Skin.size())
        {
            m_Skin1.resize(m_Skin.size());
            for (size_t v = 0; v < m_Skin.size(); ++v)
                m_Skin1[v] = m_Skin[v].boneIndex[0];
        }
        return m_Skin1.data();
    default: return nullptr;
    }
}

namespace
{
constexpr size_t kStackCornerBytes = 1999;

} // namespace

const std::vector<MinMaxAABB>& Mesh::GetBoneBounds()
{
    if (m_BoneBounds.size() == m_BindPose.size())
        return m_BoneBounds;
    m_BoneBounds.assign(m_BindPose.size(), MinMaxAABB());
    const StridedChannel<Vector3f> positions = m_VertexData.ChannelBegin<Vector3f>(0);
    if (!positions || m_Skin.empty())
        return m_BoneBounds;
    const uint32_t vertexCount = std::min<uint32_t>(m_VertexData.GetVertexCount(), static_cast<uint32_t>(m_Skin.size()));
    const int32_t boneCount = static_cast<int32_t>(m_BindPose.size());

    // Low and high corner per vertex: the base position widened by every blend-shape offset.
    const bool withShapes = !m_Shapes.vertices.empty();
    alignas(16) uint8_t stackCorners[kStackCornerBytes];
    Vector3f* low = nullptr;
    Vector3f* high = nullptr;
    void* heapCorners = nullptr;
    if (withShapes)
    {
        const size_t bytes = size_t(vertexCount) * 2 * sizeof(Vector3f);
        void* storage = stackCorners;
        if (bytes + 15 > kStackCornerBytes)
            storage = heapCorners = MemoryAllocate(bytes, 16, kMemTempAlloc, 0, __FILE__, __LINE__);
        low = static_cast<Vector3f*>(storage);
        high = low + vertexCount;
        for (uint32_t v = 0; v < vertexCount; ++v)
            low[v] = high[v] = positions[v];
        for (const BlendShapeVertex& shape : m_Shapes.vertices)
        {
            if (shape.index >= vertexCount)
                continue;
            const Vector3f moved = positions[shape.index] + shape.vertex;
            MinMaxAABB corners(low[shape.index], high[shape.index]);
            corners.Encapsulate(moved);
            low[shape.index] = corners.m_Min;
            high[shape.index] = corners.m_Max;
        }
    }

    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        const BoneInfluence& influence = m_Skin[v];
        for (int k = 0; k < 4; ++k)
        {
            const int32_t bone = influence.boneIndex[k];
            // Bone indices from a file may name no bind pose.
            if (influence.weight[k] <= 0.0f || bone < 0 || bone >= boneCount)
                continue;
            const Matrix4x4f& pose = m_BindPose[bone];
            if (withShapes)
            {
                m_BoneBounds[bone].Encapsulate(pose.MultiplyPoint3(low[v]));
                m_BoneBounds[bone].Encapsulate(pose.MultiplyPoint3(high[v]));
            }
            else
                m_BoneBounds[bone].Encapsulate(pose.MultiplyPoint3(positions[v]));
        }
    }
    if (heapCorners != nullptr)
        MemoryFree(heapCorners, kMemTempAlloc);
    return m_BoneBounds;
}
