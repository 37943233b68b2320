#include "Runtime/Renderers/MeshGeometry.h"

#include "Runtime/Foundation/Geometry/MinMaxAABB.h"
#include "Runtime/Renderers/Mesh.h"

#include <algorithm>
#include <cstring>

namespace
{
template <class T>
void CopyChannel(const VertexData& data, int channel, const std::vector<T>& values)
{
    const StridedChannel<T> target = data.ChannelBegin<T>(channel);
    if (!target)
        return;
    for (size_t v = 0; v < values.size(); ++v)
        target[v] = values[v];
}

AABB BoundsOf(const MinMaxAABB& box)
{
    if (box.m_Min.x > box.m_Max.x)
        return AABB();
    const Vector3f center = (box.m_Min + box.m_Max) * 0.5f;
    return AABB(center, box.m_Max - center);
}

} // namespace

void AssignMeshGeometry(Mesh& mesh, const MeshGeometry& geometry)
{
    const uint32_t count = static_cast<uint32_t>(geometry.positions.size());
    uint32_t mask = count != 0 ? 1u : 0u;
    if (geometry.normals.size() == count && count != 0)
        mask |= 1u << static_cast<int>(ShaderChannel::Normal);
    if (geometry.colors.size() == count && count != 0)
        mask |= 1u << static_cast<int>(ShaderChannel::Color);
    if (geometry.uv.size() == count && count != 0)
        mask |= 1u << static_cast<int>(ShaderChannel::TexCoord0);
    mesh.ReformatVertices(count, mask, mesh.ChooseStreamLayout(), FullPrecisionFormats);
    const VertexData& data = mesh.GetVertexData();
    CopyChannel(data, 0, geometry.positions);
    if (mask & 2u)
        CopyChannel(data, 1, geometry.normals);
    if (mask & 4u)
        CopyChannel(data, 2, geometry.colors);
    if (mask & 8u)
        CopyChannel(data, 3, geometry.uv);

    std::vector<uint8_t>& indexBuffer = mesh.GetIndexBuffer();
    std::vector<SubMesh>& subMeshes = mesh.GetSubMeshes();
    indexBuffer.clear();
    subMeshes.clear();
    MinMaxAABB all;
    for (const Vector3f& p : geometry.positions)
        all.Encapsulate(p);
    for (const std::vector<uint16_t>& indices : geometry.subMeshes)
    {
        SubMesh subMesh;
        subMesh.firstByte = static_cast<uint32_t>(indexBuffer.size());
        subMesh.indexCount = static_cast<uint32_t>(indices.size());
        subMesh.topology = static_cast<int32_t>(MeshTopology::Triangles);
        MinMaxAABB box;
        uint32_t low = UINT32_MAX, high = 0;
        for (uint16_t index : indices)
        {
            low = std::min<uint32_t>(low, index);
            high = std::max<uint32_t>(high, index);
            if (index < count)
                box.Encapsulate(geometry.positions[index]);
        }
        subMesh.firstVertex = indices.empty() ? 0 : low;
        subMesh.vertexCount = indices.empty() ? 0 : high - low + 1;
        subMesh.localAABB = BoundsOf(box);
        indexBuffer.resize(indexBuffer.size() + indices.size() * 2);
        if (!indices.empty())
            std::memcpy(indexBuffer.data() + subMesh.firstByte, indices.data(), indices.size() * 2);
        subMeshes.push_back(subMesh);
    }
    if (subMeshes.empty())
        subMeshes.resize(1);
    mesh.SetLocalAABB(BoundsOf(all));
    mesh.MarkModified(mask, true);
}
