#include "Modules/Physics/PhysicsMeshCooking.h"

#include "Kits/PhysicsKit/NxCooking.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Foundation/Math/HalfToFloat.h"
#include "Runtime/Foundation/Math/Matrix4x4.h"
#include "Runtime/Renderers/Mesh.h"

#include <cstring>
#include <vector>

namespace
{
constexpr int kPositionChannel = 0;
} // namespace

bool GatherMeshPositions(const Mesh& mesh, const Matrix4x4f* transform, std::vector<NxVec3>& out)
{
    const VertexData& data = mesh.GetVertexData();
    const uint32_t count = data.GetVertexCount();
    if (data.GetDataPtr() == nullptr || !data.HasChannel(kPositionChannel) || count == 0)
        return false;
    const ChannelInfo& info = data.GetChannels()[kPositionChannel];
    const auto format = static_cast<VertexChannelFormat>(info.format);
    if (info.dimension < 3 || (format != VertexChannelFormat::Float && format != VertexChannelFormat::Float16))
        return false;
    const StridedChannel<const uint8_t> channel = data.ChannelBegin<const uint8_t>(kPositionChannel);
    out.resize(count);
    for (uint32_t v = 0; v < count; ++v)
    {
        const uint8_t* source = &channel[v];
        Vector3f position;
        if (format == VertexChannelFormat::Float)
            std::memcpy(&position, source, sizeof(Vector3f));
        else
        {
            uint16_t halves[3];
            std::memcpy(halves, source, sizeof(halves));
            position = Vector3f(HalfToFloat(halves[0]), HalfToFloat(halves[1]), HalfToFloat(halves[2]));
        }
        if (transform != nullptr)
            position = transform->MultiplyPoint3(position);
        out[v] = NxVec3{position.x, position.y, position.z};
    }
    return true;
}

namespace
{
// Every sub-mesh's faces as triangles (the mesh converts quads and strips); sub-meshes of lines
// and points have none, and are not asked, so as not to log what is no fault here.
std::vector<uint32_t> GatherMeshTriangles(const Mesh& mesh)
{
    std::vector<int32_t> triangles;
    for (uint32_t s = 0; s < mesh.GetSubMeshCount(); ++s)
    {
        const auto topology = static_cast<MeshTopology>(mesh.GetSubMesh(s).topology);
        if (topology == MeshTopology::Triangles || topology == MeshTopology::TriangleStrip ||
            topology == MeshTopology::Quads)
            mesh.AppendTriangles(triangles, s);
    }
    return std::vector<uint32_t>(triangles.begin(), triangles.end());
}
} // namespace

bool CookMeshGeometry(const Mesh& mesh, PhysicsMeshKind kind, const Matrix4x4f* transform, NxMemoryStream& out)
{
    std::vector<NxVec3> points;
    if (!GatherMeshPositions(mesh, transform, points))
    {
        ReportLogMessage("CollisionMeshData couldn't be created because the mesh has been marked as non-accessible", 0,
                         __FILE__, __LINE__, kLogModeError, mesh.GetInstanceID());
        return false;
    }
    if (kind == PhysicsMeshKind::Convex)
    {
        NxConvexMeshDesc desc;
        desc.numVertices = static_cast<uint32_t>(points.size());
        desc.points = points.data();
        return NxCookConvexMesh(desc, out);
    }
    const std::vector<uint32_t> triangles = GatherMeshTriangles(mesh);
    NxTriangleMeshDesc desc;
    desc.numVertices = static_cast<uint32_t>(points.size());
    desc.points = points.data();
    desc.numTriangles = static_cast<uint32_t>(triangles.size() / 3);
    desc.triangles = triangles.data();
    return NxCookTriangleMesh(desc, out);
}
