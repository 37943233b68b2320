#include "Tools/TerrainWriter/TreeMeshWriter.h"

#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"
#include "Runtime/Renderers/Mesh.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace
{
constexpr int kSides = 6;

struct Builder
{
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uv;

    int32_t Add(const Vector3f& position, const Vector3f& normal, const Vector2f& coordinate)
    {
        positions.push_back(position);
        normals.push_back(normal);
        uv.push_back(coordinate);
        return int32_t(positions.size()) - 1;
    }

    // A ring-to-ring band around the y axis: radius r0 at y0 up to r1 at y1 (0 for a tip).
    void Band(float r0, float y0, float r1, float y1, std::vector<int32_t>& triangles)
    {
        const float slope = (r0 - r1) / (y1 - y0);
        for (int side = 0; side < kSides; ++side)
        {
            const float a0 = 2.0f * std::numbers::pi_v<float> * float(side) / kSides;
            const float a1 = 2.0f * std::numbers::pi_v<float> * float(side + 1) / kSides;
            const float middle = 0.5f * (a0 + a1);
            const Vector3f normal = Normalize(Vector3f(std::cos(middle), slope, std::sin(middle)));
            const float u0 = float(side) / kSides;
            const float u1 = float(side + 1) / kSides;
            const int32_t b0 = Add(Vector3f(r0 * std::cos(a0), y0, r0 * std::sin(a0)), normal, Vector2f(u0, 0));
            const int32_t b1 = Add(Vector3f(r0 * std::cos(a1), y0, r0 * std::sin(a1)), normal, Vector2f(u1, 0));
            const int32_t t0 = Add(Vector3f(r1 * std::cos(a0), y1, r1 * std::sin(a0)), normal, Vector2f(u0, 1));
            const int32_t t1 = Add(Vector3f(r1 * std::cos(a1), y1, r1 * std::sin(a1)), normal, Vector2f(u1, 1));
            triangles.insert(triangles.end(), {b0, t0, b1, b1, t0, t1});
        }
    }

    // A flat ring facing down, closing a band's open bottom.
    void Bottom(float r, float y, std::vector<int32_t>& triangles)
    {
        const int32_t centre = Add(Vector3f(0, y, 0), Vector3f(0, -1, 0), Vector2f(0.5f, 0.5f));
        for (int side = 0; side < kSides; ++side)
        {
            const float a0 = 2.0f * std::numbers::pi_v<float> * float(side) / kSides;
            const float a1 = 2.0f * std::numbers::pi_v<float> * float(side + 1) / kSides;
            const int32_t p0 = Add(Vector3f(r * std::cos(a0), y, r * std::sin(a0)), Vector3f(0, -1, 0), Vector2f(0, 0));
            const int32_t p1 = Add(Vector3f(r * std::cos(a1), y, r * std::sin(a1)), Vector3f(0, -1, 0), Vector2f(1, 0));
            triangles.insert(triangles.end(), {centre, p0, p1});
        }
    }
};
} // namespace

void BuildTreeMesh(Mesh& mesh)
{
    Builder builder;
    std::vector<int32_t> trunk;
    std::vector<int32_t> crown;
    builder.Band(0.16f, 0.0f, 0.12f, 1.2f, trunk);
    builder.Bottom(0.8f, 0.9f, crown);
    builder.Band(0.8f, 0.9f, 0.0f, 2.9f, crown);
    builder.Bottom(0.6f, 2.1f, crown);
    builder.Band(0.6f, 2.1f, 0.0f, 4.0f, crown);
    const auto count = uint32_t(builder.positions.size());
    mesh.SetVertices(builder.positions.data(), count);
    mesh.SetNormals(builder.normals.data(), count);
    mesh.SetUV(0, builder.uv.data(), count);
    mesh.SetSubMeshCount(2, false);
    mesh.SetTriangles(trunk.data(), uint32_t(trunk.size()), 0, MeshTopology::Triangles);
    mesh.SetTriangles(crown.data(), uint32_t(crown.size()), 1, MeshTopology::Triangles);
    mesh.RecalculateBounds();
}
