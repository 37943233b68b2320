#include "Runtime/Renderers/BuiltinMeshes.h"

#include "Runtime/Player/BuiltinResourceFile.h"
#include "Runtime/Renderers/Mesh.h"

#include <array>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <numbers>
#include <utility>

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kSegments = 24;
constexpr int kSphereRings = 16;

struct ProfilePoint
{
    float radius;
    float y;
    Vector3f normal; // in the x-y plane at angle 0
    float v;
};

// Turns a profile around the y axis: one ring of kSegments + 1 vertices per profile point
// (the seam is doubled for the UVs) and two triangles per segment between rings.
void Lathe(MeshGeometry& g, const std::vector<ProfilePoint>& profile)
{
    const auto base = static_cast<uint16_t>(g.positions.size());
    for (const ProfilePoint& point : profile)
    {
        for (int s = 0; s <= kSegments; ++s)
        {
            const float angle = 2.0f * kPi * static_cast<float>(s) / kSegments;
            const float c = std::cos(angle);
            const float sn = std::sin(angle);
            g.positions.emplace_back(point.radius * c, point.y, point.radius * sn);
            g.normals.emplace_back(point.normal.x * c, point.normal.y, point.normal.x * sn);
            g.uv.emplace_back(static_cast<float>(s) / kSegments, point.v);
        }
    }
    std::vector<uint16_t>& indices = g.subMeshes.back();
    const int row = kSegments + 1;
    for (size_t r = 0; r + 1 < profile.size(); ++r)
    {
        for (int s = 0; s < kSegments; ++s)
        {
            const auto a = static_cast<uint16_t>(base + r * row + s);
            const auto b = static_cast<uint16_t>(a + 1);
            const auto c = static_cast<uint16_t>(a + row);
            const auto d = static_cast<uint16_t>(c + 1);
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    }
}

std::vector<ProfilePoint> SphereProfile(float radius, float topShift, float bottomShift, bool splitEquator)
{
    std::vector<ProfilePoint> profile;
    for (int r = 0; r <= kSphereRings; ++r)
    {
        const float polar = kPi * static_cast<float>(r) / kSphereRings;
        const float y = std::cos(polar);
        const float ringRadius = std::sin(polar);
        const Vector3f normal(ringRadius, y, 0);
        const bool top = r <= kSphereRings / 2;
        if (splitEquator && r == kSphereRings / 2)
        {
            profile.push_back({ringRadius * radius, y * radius + topShift, normal, 0.5f});
            profile.push_back({ringRadius * radius, y * radius + bottomShift, normal, 0.5f});
            continue;
        }
        profile.push_back({ringRadius * radius, y * radius + (top ? topShift : bottomShift), normal,
                           1.0f - static_cast<float>(r) / kSphereRings});
    }
    return profile;
}

void AddQuad(MeshGeometry& g, const Vector3f& corner, const Vector3f& right, const Vector3f& up, const Vector3f& normal)
{
    const auto base = static_cast<uint16_t>(g.positions.size());
    const Vector3f points[4] = {corner, corner + right, corner + right + up, corner + up};
    const Vector2f uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i)
    {
        g.positions.push_back(points[i]);
        g.normals.push_back(normal);
        g.uv.push_back(uvs[i]);
    }
    // The triangles face along the normal, whichever way right and up turn around it.
    if (Dot(Cross(right, up), normal) > 0.0f)
        g.subMeshes.back().insert(g.subMeshes.back().end(), {base, uint16_t(base + 1), uint16_t(base + 2), base,
                                                             uint16_t(base + 2), uint16_t(base + 3)});
    else
        g.subMeshes.back().insert(g.subMeshes.back().end(), {base, uint16_t(base + 2), uint16_t(base + 1), base,
                                                             uint16_t(base + 3), uint16_t(base + 2)});
}

void AddTriangle(MeshGeometry& g, const Vector3f& a, const Vector3f& b, const Vector3f& c)
{
    const Vector3f normal = Normalize(Cross(b - a, c - a));
    const auto base = static_cast<uint16_t>(g.positions.size());
    const Vector3f points[3] = {a, b, c};
    const Vector2f uvs[3] = {{0, 0}, {1, 0}, {0.5f, 1}};
    for (int i = 0; i < 3; ++i)
    {
        g.positions.push_back(points[i]);
        g.normals.push_back(normal);
        g.uv.push_back(uvs[i]);
    }
    g.subMeshes.back().insert(g.subMeshes.back().end(), {base, uint16_t(base + 1), uint16_t(base + 2)});
}

MeshGeometry Cube()
{
    MeshGeometry g;
    g.subMeshes.emplace_back();
    const float h = 0.5f;
    AddQuad(g, {-h, -h, h}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    AddQuad(g, {h, -h, -h}, {-1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    AddQuad(g, {h, -h, h}, {0, 0, -1}, {0, 1, 0}, {1, 0, 0});
    AddQuad(g, {-h, -h, -h}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0});
    AddQuad(g, {-h, h, h}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0});
    AddQuad(g, {-h, -h, -h}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});
    return g;
}

MeshGeometry Sphere()
{
    MeshGeometry g;
    g.subMeshes.emplace_back();
    Lathe(g, SphereProfile(0.5f, 0.0f, 0.0f, false));
    return g;
}

MeshGeometry Capsule()
{
    MeshGeometry g;
    g.subMeshes.emplace_back();
    Lathe(g, SphereProfile(0.5f, 0.5f, -0.5f, true));
    return g;
}

MeshGeometry Cylinder()
{
    MeshGeometry g;
    g.subMeshes.emplace_back();
    const Vector3f up(0, 1, 0), down(0, -1, 0), out(1, 0, 0);
    Lathe(g, {{0.0f, 1.0f, up, 0.0f}, {0.5f, 1.0f, up, 1.0f}});
    Lathe(g, {{0.5f, 1.0f, out, 1.0f}, {0.5f, -1.0f, out, 0.0f}});
    Lathe(g, {{0.5f, -1.0f, down, 1.0f}, {0.0f, -1.0f, down, 0.0f}});
    return g;
}

MeshGeometry Plane()
{
    MeshGeometry g;
    g.subMeshes.emplace_back();
    constexpr int kCells = 10;
    for (int z = 0; z <= kCells; ++z)
        for (int x = 0; x <= kCells; ++x)
        {
            g.positions.emplace_back(5.0f - x, 0.0f, 5.0f - z);
            g.normals.emplace_back(0.0f, 1.0f, 0.0f);
            g.uv.emplace_back(static_cast<float>(x) / kCells, static_cast<float>(z) / kCells);
        }
    for (int z = 0; z < kCells; ++z)
        for (int x = 0; x < kCells; ++x)
        {
            const auto a = static_cast<uint16_t>(z * (kCells + 1) + x);
            const auto b = static_cast<uint16_t>(a + 1);
            const auto c = static_cast<uint16_t>(a + kCells + 1);
            const auto d = static_cast<uint16_t>(c + 1);
            // Wound like every other shape: the triangles face along their normals (up).
            g.subMeshes.back().insert(g.subMeshes.back().end(), {a, c, b, b, c, d});
        }
    return g;
}

MeshGeometry Quad()
{
    MeshGeometry g;
    g.subMeshes.emplace_back();
    AddQuad(g, {-0.5f, -0.5f, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    return g;
}

// The twelve corners of an icosahedron on the unit sphere and its twenty faces.
void Icosahedron(std::vector<Vector3f>& corners, std::vector<std::array<uint16_t, 3>>& faces)
{
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    corners = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
               {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (Vector3f& corner : corners)
        corner = Normalize(corner);
    faces = {{0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
             {11, 10, 2}, {10, 7, 6}, {7, 1, 8}, {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8},
             {3, 8, 9}, {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1}};
}

// The light meshes bound a light of range 1: the deferred path scales them by the light's range,
// so their faces must lie outside the unit sphere (the icosahedron's inradius is 0.7947 of its
// circumradius; the twice subdivided sphere's faces come within 0.98 of its corners).
constexpr float kIcosahedronLightRadius = 1.2584f;
constexpr float kIcosphereLightRadius = 1.03f;

MeshGeometry FlatIcosahedron()
{
    std::vector<Vector3f> corners;
    std::vector<std::array<uint16_t, 3>> faces;
    Icosahedron(corners, faces);
    MeshGeometry g;
    g.subMeshes.emplace_back();
    for (const auto& face : faces)
        AddTriangle(g, corners[face[0]] * kIcosahedronLightRadius, corners[face[1]] * kIcosahedronLightRadius,
                    corners[face[2]] * kIcosahedronLightRadius);
    return g;
}

// Two subdivisions of the icosahedron with shared corners: 162 vertices, 320 triangles.
MeshGeometry Icosphere()
{
    std::vector<Vector3f> corners;
    std::vector<std::array<uint16_t, 3>> faces;
    Icosahedron(corners, faces);
    for (int level = 0; level < 2; ++level)
    {
        std::map<std::pair<uint16_t, uint16_t>, uint16_t> middles;
        const auto middle = [&](uint16_t a, uint16_t b) {
            const auto key = std::minmax(a, b);
            const auto found = middles.find(key);
            if (found != middles.end())
                return found->second;
            corners.push_back(Normalize(corners[a] + corners[b]));
            const auto index = static_cast<uint16_t>(corners.size() - 1);
            middles.emplace(key, index);
            return index;
        };
        std::vector<std::array<uint16_t, 3>> finer;
        for (const auto& f : faces)
        {
            const uint16_t ab = middle(f[0], f[1]), bc = middle(f[1], f[2]), ca = middle(f[2], f[0]);
            finer.push_back({f[0], ab, ca});
            finer.push_back({f[1], bc, ab});
            finer.push_back({f[2], ca, bc});
            finer.push_back({ab, bc, ca});
        }
        faces = std::move(finer);
    }
    MeshGeometry g;
    g.subMeshes.emplace_back();
    for (const Vector3f& corner : corners)
    {
        g.positions.push_back(corner * kIcosphereLightRadius);
        g.normals.push_back(corner);
        g.uv.emplace_back(0.5f + std::atan2(corner.z, corner.x) / (2.0f * kPi), 0.5f + std::asin(corner.y) / kPi);
    }
    for (const auto& f : faces)
        g.subMeshes.back().insert(g.subMeshes.back().end(), {f[0], f[1], f[2]});
    return g;
}

MeshGeometry Pyramid()
{
    MeshGeometry g;
    g.subMeshes.emplace_back();
    const float h = 0.5f;
    AddQuad(g, {-h, -h, -h}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0});
    const Vector3f apex(0, h, 0);
    const Vector3f base[4] = {{-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}};
    for (int i = 0; i < 4; ++i)
        AddTriangle(g, base[i], base[(i + 1) % 4], apex);
    // A spot light's volume: the apex at the light, the base one unit ahead spanning [-1, 1]
    // (the deferred path scales it by the range and the cone's width); the turn keeps the winding.
    for (Vector3f& p : g.positions)
        p = Vector3f(2.0f * p.x, 2.0f * p.z, h - p.y);
    for (Vector3f& n : g.normals)
        n = Normalize(Vector3f(n.x, n.z, -n.y));
    return g;
}

using ShapeMaker = MeshGeometry (*)();

struct ShapeEntry
{
    BuiltinMeshShape shape;
    ShapeMaker make;
};

constexpr uint32_t kLatheVertices = (kSphereRings + 1) * (kSegments + 1);
constexpr uint32_t kLatheTriangles = kSphereRings * kSegments * 2;

const ShapeEntry kShapes[] = {
    {{"Cube.fbx", 24, 12}, &Cube},
    {{"Sphere.fbx", kLatheVertices, kLatheTriangles}, &Sphere},
    {{"New-Sphere.fbx", kLatheVertices, kLatheTriangles}, &Sphere},
    {{"Capsule.fbx", kLatheVertices + kSegments + 1, kLatheTriangles + 2 * kSegments}, &Capsule},
    {{"New-Capsule.fbx", kLatheVertices + kSegments + 1, kLatheTriangles + 2 * kSegments}, &Capsule},
    {{"Cylinder.fbx", 6 * (kSegments + 1), 6 * kSegments}, &Cylinder},
    {{"New-Cylinder.fbx", 6 * (kSegments + 1), 6 * kSegments}, &Cylinder},
    {{"Plane.fbx", 121, 200}, &Plane},
    {{"New-Plane.fbx", 121, 200}, &Plane},
    {{"Quad.fbx", 4, 2}, &Quad},
    {{"icosphere.fbx", 162, 320}, &Icosphere},
    {{"icosahedron.fbx", 60, 20}, &FlatIcosahedron},
    {{"pyramid.fbx", 16, 6}, &Pyramid},
};

const ShapeEntry* FindEntry(const char* name)
{
    for (const ShapeEntry& entry : kShapes)
        if (name != nullptr && std::strcmp(entry.shape.resourceName, name) == 0)
            return &entry;
    return nullptr;
}

void FillBuiltinMesh(Object& object, const char* name)
{
    MeshGeometry geometry;
    if (object.GetClassID() != Mesh::kClassID || !MakeBuiltinMeshGeometry(name, geometry))
        return;
    AssignMeshGeometry(static_cast<Mesh&>(object), geometry);
}
} // namespace

const BuiltinMeshShape* FindBuiltinMeshShape(const char* resourceName)
{
    const ShapeEntry* entry = FindEntry(resourceName);
    return entry != nullptr ? &entry->shape : nullptr;
}

bool MakeBuiltinMeshGeometry(const char* resourceName, MeshGeometry& out)
{
    const ShapeEntry* entry = FindEntry(resourceName);
    if (entry == nullptr)
        return false;
    out = entry->make();
    return true;
}

void InstallBuiltinMeshContent()
{
    SetBuiltinResourceContent(Mesh::kClassID, &FillBuiltinMesh);
}
