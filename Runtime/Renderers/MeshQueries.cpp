#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Math/Matrix3x3.h"
#include "Runtime/Renderers/FullPrecisionVertices.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshChannels.h"
#include "Runtime/Renderers/TriangleStrip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
using namespace MeshChannels;

// Normals this short after the transform have no direction left.
constexpr float kMinTransformedNormalLength = 1e-5f;

template <class T>
void CopyPacked(const VertexData& data, int channel, T* out)
{
    const StridedChannel<T> values = data.ChannelBegin<T>(channel);
    if (!values)
        return;
    for (uint32_t v = 0; v < data.GetVertexCount(); ++v)
        out[v] = values[v];
}

Vector3f TransformNormal(const Matrix3x3f& inverseTranspose, const Vector3f& normal)
{
    const Vector3f moved = inverseTranspose.MultiplyVector3(normal);
    const float length = Magnitude(moved);
    return length > kMinTransformedNormalLength ? moved / length : Vector3f(0, 0, 0);
}
} // namespace

void Mesh::AppendTriangles(std::vector<int32_t>& triangles, uint32_t subMesh) const
{
    if (subMesh >= m_SubMeshes.size())
    {
        ReportLogMessage("Failed getting triangles. Submesh index is out of bounds.", 0, __FILE__, __LINE__,
                         kLogModeError, GetInstanceID());
        return;
    }
    const SubMesh& source = m_SubMeshes[subMesh];
    const auto topology = static_cast<MeshTopology>(source.topology);
    if (topology != MeshTopology::Triangles && topology != MeshTopology::TriangleStrip && topology != MeshTopology::Quads)
    {
        ReportLogMessage("Failed getting triangles. Submesh topology is lines or points.", 0, __FILE__, __LINE__,
                         kLogModeError, GetInstanceID());
        return;
    }
    const uint16_t* indices = GetSubMeshIndexPointer(subMesh);
    if (indices == nullptr)
        return;
    // A range that runs past the buffer is read only as far as the buffer goes.
    const auto count = static_cast<uint32_t>(
        std::min<size_t>(source.indexCount, (m_IndexBuffer.size() - source.firstByte) / 2));
    if (topology == MeshTopology::Triangles)
        triangles.insert(triangles.end(), indices, indices + count);
    else if (topology == MeshTopology::TriangleStrip)
        AppendStripAsTriangles(indices, count, triangles);
    else
        for (uint32_t q = 0; q + 4 <= count; q += 4)
            triangles.insert(triangles.end(), {indices[q], indices[q + 1], indices[q + 2], indices[q], indices[q + 2],
                                               indices[q + 3]});
}

void Mesh::GetAllTriangles(std::vector<int32_t>& triangles) const
{
    triangles.clear();
    for (uint32_t s = 0; s < m_SubMeshes.size(); ++s)
        AppendTriangles(triangles, s);
}

uint32_t Mesh::GetPrimitiveCount() const
{
    uint32_t total = 0;
    for (const SubMesh& subMesh : m_SubMeshes)
    {
        const uint32_t n = subMesh.indexCount;
        switch (static_cast<MeshTopology>(subMesh.topology))
        {
        case MeshTopology::Triangles: total += n / 3; break;
        // A strip too short for one primitive adds nothing rather than a negative count.
        case MeshTopology::TriangleStrip: total += n >= 2 ? n - 2 : 0; break;
        case MeshTopology::Quads: total += (n / 4) * 2; break;
        case MeshTopology::Lines: total += n / 2; break;
        case MeshTopology::LineStrip: total += n >= 1 ? n - 1 : 0; break;
        case MeshTopology::Points: total += n; break;
        default: break;
        }
    }
    return total;
}

void Mesh::ExtractPositions(Vector3f* out) const
{
    VertexData scratch;
    CopyPacked(FullPrecisionVertices(m_VertexData, scratch), kVertex, out);
}

void Mesh::ExtractUV(int uvSet, Vector2f* out) const
{
    if (uvSet != 0 && uvSet != 1)
        return;
    VertexData scratch;
    CopyPacked(FullPrecisionVertices(m_VertexData, scratch), static_cast<int>(ShaderChannel::TexCoord0) + uvSet, out);
}

void Mesh::ExtractNormals(Vector3f* out) const
{
    VertexData scratch;
    CopyPacked(FullPrecisionVertices(m_VertexData, scratch), kNormal, out);
}

void Mesh::ExtractColors(ColorRGBA* out) const
{
    VertexData scratch;
    CopyPacked(FullPrecisionVertices(m_VertexData, scratch), kColor, out);
}

void Mesh::CopyTransformed(Mesh& destination, const Mesh& source, const Matrix4x4f& matrix)
{
    VertexData scratch;
    const VertexData& from = FullPrecisionVertices(source.m_VertexData, scratch);
    const uint32_t count = from.GetVertexCount();
    const uint32_t channels = from.GetChannelMask();
    destination.WaitOnFence();
    destination.ResizeVertices(count, channels);
    // The transformed values are floats: a destination that chose packed formats stores floats.
    if (!destination.m_VertexData.HasChannelFormats(FullPrecisionFormats))
        destination.ReformatVertices(count, channels, destination.ChooseStreamLayout(), FullPrecisionFormats);
    const VertexData& to = destination.m_VertexData;

    if (const auto in = from.ChannelBegin<Vector3f>(kVertex))
        if (const auto out = to.ChannelBegin<Vector3f>(kVertex))
            for (uint32_t v = 0; v < count; ++v)
                out[v] = matrix.MultiplyPoint3(in[v]);
    Matrix3x3f inverseTranspose;
    Matrix3x3InvertTranspose(Matrix3x3FromMatrix4x4(matrix), inverseTranspose);
    if (const auto in = from.ChannelBegin<Vector3f>(kNormal))
        if (const auto out = to.ChannelBegin<Vector3f>(kNormal))
            for (uint32_t v = 0; v < count; ++v)
                out[v] = TransformNormal(inverseTranspose, in[v]);
    if (const auto in = from.ChannelBegin<Vector4f>(kTangent))
        if (const auto out = to.ChannelBegin<Vector4f>(kTangent))
            for (uint32_t v = 0; v < count; ++v)
            {
                const Vector3f direction = TransformNormal(inverseTranspose, Vector3f(in[v].x, in[v].y, in[v].z));
                out[v] = Vector4f(direction.x, direction.y, direction.z, in[v].w);
            }

    destination.m_IndexBuffer = source.m_IndexBuffer;
    destination.m_SubMeshes = source.m_SubMeshes;
    destination.m_Skin = source.m_Skin;
    for (ShaderChannel channel : {ShaderChannel::TexCoord0, ShaderChannel::TexCoord1})
        if (const auto in = from.ChannelBegin<Vector2f>(static_cast<int>(channel)))
            if (const auto out = to.ChannelBegin<Vector2f>(static_cast<int>(channel)))
                for (uint32_t v = 0; v < count; ++v)
                    out[v] = in[v];
    if (const auto in = from.ChannelBegin<ColorRGBA>(static_cast<int>(ShaderChannel::Color)))
        if (const auto out = to.ChannelBegin<ColorRGBA>(static_cast<int>(ShaderChannel::Color)))
            for (uint32_t v = 0; v < count; ++v)
                out[v] = in[v];
    destination.m_LocalAABB = source.m_LocalAABB;
    destination.MarkModified(channels, true);
    destination.DropSkinCaches();
}
