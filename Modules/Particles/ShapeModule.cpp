#include "Modules/Particles/ShapeModule.h"

#include "Modules/Particles/ParticleBuffer.h"
#include "Modules/Particles/ParticleModuleMath.h"
#include "Modules/Particles/ParticleSystemMainState.h"
#include "Modules/Particles/ParticleSystemRuntimeState.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Gfx/VertexData.h"
#include "Runtime/Renderers/FullPrecisionVertices.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshChannels.h"
#include "Runtime/Renderers/TriangleStrip.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kTwoPi = 6.2831855f;
// Directions this short have none left and leave the particle at rest.
constexpr float kMinDirectionLength = 1e-5f;
// Rotation axes this short (squared) are not trusted.
constexpr float kMinAxisSquaredLength = 0.01f;

Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = Magnitude(v);
    return length > kMinDirectionLength ? v / length : Vector3f(0.0f, 0.0f, 0.0f);
}

// z = 1 - 2 r1 and the angle 2 pi (1 - r2) give a point on the unit sphere.
Vector3f UnitSpherePoint(float r1, float r2)
{
    const float z = 1.0f - 2.0f * r1;
    const float s = std::sqrt(std::max(1.0f - z * z, 0.0f));
    const float phi = kTwoPi * (1.0f - r2);
    return Vector3f(s * std::cos(phi), s * std::sin(phi), z);
}

Mesh* ResolveShapeMesh(PPtr<Mesh> reference)
{
    if (reference.IsNull())
        return nullptr;
    Object* object = DereferenceInstanceID(reference.GetInstanceID());
    return object != nullptr && object->GetClassID() == Mesh::kClassID ? static_cast<Mesh*>(object) : nullptr;
}

uint8_t ToColorByte(float value)
{
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}
} // namespace

void ShapeModule::ResetSeed(const ParticleSystemMainState& mainState)
{
    m_Random.SetSeed(mainState.randomSeed != 0 ? mainState.randomSeed : GetParticleSeed());
}

void ShapeModule::Awaken(Object& system, const ParticleSystemMainState& mainState)
{
    m_MeshNode.Unlink();
    m_MeshNode.owner = &system;
    m_LinkedMesh = ResolveShapeMesh(m_Mesh);
    if (m_LinkedMesh != nullptr)
        m_LinkedMesh->AddUser(m_MeshNode);
    BuildMeshTables();
    ResetSeed(mainState);
}

void ShapeModule::ForgetMesh()
{
    m_MeshNode.Unlink();
    m_LinkedMesh = nullptr;
    m_ResolvedMesh = nullptr;
}

void ShapeModule::ClearMeshTables()
{
    m_Vertices.ResizeUninitialized(0);
    m_Triangles.ResizeUninitialized(0);
    m_TotalArea = 0.0f;
}

void ShapeModule::BuildMeshTables()
{
    using namespace MeshChannels;
    ClearMeshTables();
    m_ResolvedMesh = m_LinkedMesh;
    Mesh* mesh = m_ResolvedMesh;
    if (mesh == nullptr || mesh->GetSubMeshCount() == 0)
        return;
    const SubMesh& subMesh = mesh->GetSubMesh(0);
    const auto topology = static_cast<MeshTopology>(subMesh.topology);
    if (topology != MeshTopology::Triangles && topology != MeshTopology::TriangleStrip)
    {
        m_ResolvedMesh = nullptr;
        return;
    }

    VertexData scratch;
    const VertexData& data = FullPrecisionVertices(mesh->GetVertexData(), scratch);
    const uint32_t vertexCount = data.GetVertexCount();
    const StridedChannel<const Vector3f> positions = data.ChannelBegin<const Vector3f>(kVertex);
    const StridedChannel<const Vector3f> normals = data.ChannelBegin<const Vector3f>(kNormal);
    const StridedChannel<const ColorRGBA> colors = data.ChannelBegin<const ColorRGBA>(kColor);
    const bool colorsAreBytes =
        colors && data.GetChannel(kColor).format == static_cast<uint8_t>(VertexChannelFormat::Color);
    m_Vertices.ResizeUninitialized(vertexCount);
    for (uint32_t v = 0; v < vertexCount; ++v)
    {
        ShapeMeshVertex& vertex = m_Vertices[v];
        vertex.position = positions ? positions[v] : Vector3f(0.0f, 0.0f, 0.0f);
        vertex.normal = normals ? normals[v] : Vector3f(0.0f, 0.0f, 0.0f);
        vertex.color = colorsAreBytes ? colors[v] : ColorRGBA(255, 255, 255, 255);
    }

    const uint16_t* indices = mesh->GetSubMeshIndexPointer(0);
    if (indices == nullptr)
        return;
    const uint16_t* triangles = indices;
    uint32_t triangleCount = subMesh.indexCount / 3;
    uint16_t* converted = nullptr;
    if (topology == MeshTopology::TriangleStrip)
    {
        triangleCount = CountStripTriangles(indices, subMesh.indexCount);
        if (triangleCount > 0)
        {
            converted = static_cast<uint16_t*>(MemoryAllocate(static_cast<size_t>(triangleCount) * 3 * sizeof(uint16_t),
                                                              16, kMemTempAlloc, 0, __FILE__, __LINE__));
            ConvertStripToTriangles(indices, subMesh.indexCount, converted);
        }
        triangles = converted;
    }
    m_Triangles.Reserve(triangleCount);
    for (uint32_t t = 0; t < triangleCount; ++t)
    {
        const uint16_t* corner = triangles + 3 * t;
        // A damaged file may index past the vertices; such triangles are not emitted from.
        if (corner[0] >= vertexCount || corner[1] >= vertexCount || corner[2] >= vertexCount)
            continue;
        const Vector3f& a = m_Vertices[corner[0]].position;
        const Vector3f& b = m_Vertices[corner[1]].position;
        const Vector3f& c = m_Vertices[corner[2]].position;
        ShapeMeshTriangle triangle;
        triangle.area = 0.5f * Magnitude(Cross(b - a, c - a));
        triangle.indices[0] = corner[0];
        triangle.indices[1] = corner[1];
        triangle.indices[2] = corner[2];
        m_Triangles.push_back(triangle);
        m_TotalArea += triangle.area;
    }
    if (converted != nullptr)
        MemoryFree(converted, kMemTempAlloc);
    std::stable_sort(m_Triangles.begin(), m_Triangles.end(),
                     [](const ShapeMeshTriangle& x, const ShapeMeshTriangle& y) { return x.area > y.area; });
}

void ShapeModule::StartAnalytic(Vector3f& offset, Vector3f& direction)
{
    const float alpha = angle / 360.0f * kTwoPi;
    const float sinAlpha = std::sin(alpha);
    const float cosAlpha = std::cos(alpha);
    const float r = radius;
    // The cone's direction for a point at angle phi and distance rho (0..1) from the axis.
    const auto coneDirection = [&](float phi, float rho) {
        return Vector3f(sinAlpha * rho * std::cos(phi), sinAlpha * rho * std::sin(phi), cosAlpha);
    };
    const auto alongUnit = [](const Vector3f& d) {
        const float length = Magnitude(d);
        return length > kMinDirectionLength ? d / length : Vector3f(0.0f, 0.0f, 0.0f);
    };
    switch (type)
    {
    case kSphere:
    case kSphereShell:
    case kHemisphere:
    case kHemisphereShell:
    {
        const float r1 = m_Random.GetFloat();
        const float r2 = m_Random.GetFloat();
        const bool filled = type == kSphere || type == kHemisphere;
        const float k = filled ? r * std::pow(m_Random.GetFloat(), 0.33333334f) : r;
        offset = UnitSpherePoint(r1, r2) * k;
        if (type == kHemisphere || type == kHemisphereShell)
            offset.z = std::fabs(offset.z);
        direction = offset;
        break;
    }
    case kCone:
    {
        const float phi = kTwoPi * (1.0f - m_Random.GetFloat());
        const float rho = std::sqrt(1.0f - m_Random.GetFloat());
        offset = Vector3f(rho * std::cos(phi), rho * std::sin(phi), 0.0f) * r;
        direction = coneDirection(phi, rho);
        if (randomDirection)
        {
            const float phi2 = kTwoPi * (1.0f - m_Random.GetFloat());
            const float rho2 = std::sqrt(1.0f - m_Random.GetFloat());
            direction = coneDirection(phi2, rho2);
        }
        break;
    }
    case kBox:
    {
        const float r1 = m_Random.GetFloat();
        const float r2 = m_Random.GetFloat();
        const float r3 = m_Random.GetFloat();
        offset = Vector3f(boxX * (0.5f - r1), boxY * (0.5f - r2), boxZ * (0.5f - r3));
        direction = Vector3f(0.0f, 0.0f, 1.0f);
        break;
    }
    case kConeShell:
    {
        const float phi = kTwoPi * (1.0f - m_Random.GetFloat());
        offset = Vector3f(std::cos(phi), std::sin(phi), 0.0f) * r;
        direction = coneDirection(phi, 1.0f);
        if (randomDirection)
        {
            const float phi2 = kTwoPi * (1.0f - m_Random.GetFloat());
            const float rho2 = std::sqrt(1.0f - m_Random.GetFloat());
            direction = coneDirection(phi2, rho2);
        }
        break;
    }
    case kConeVolume:
    {
        const float phi = kTwoPi * (1.0f - m_Random.GetFloat());
        const float rho = std::sqrt(1.0f - m_Random.GetFloat());
        direction = coneDirection(phi, rho);
        const float travel = length * m_Random.GetFloat();
        offset = Vector3f(rho * std::cos(phi), rho * std::sin(phi), 0.0f) * r + alongUnit(direction) * travel;
        break;
    }
    default: // kConeVolumeShell; the mesh shape has its own path
    {
        const float phi = kTwoPi * (1.0f - m_Random.GetFloat());
        direction = coneDirection(phi, 1.0f);
        const float travel = length * m_Random.GetFloat();
        offset = Vector3f(std::cos(phi), std::sin(phi), 0.0f) * r + alongUnit(direction) * travel;
        break;
    }
    }
}

bool ShapeModule::StartOnMesh(Vector3f& offset, Vector3f& direction, ColorRGBA& color)
{
    if (m_ResolvedMesh == nullptr || m_Vertices.size() == 0 || m_Triangles.size() == 0)
        return false;
    if (placementMode == 0)
    {
        const ShapeMeshVertex& vertex = m_Vertices[m_Random.Get() % m_Vertices.size()];
        offset = vertex.position;
        direction = vertex.normal;
        color = vertex.color;
        return true;
    }
    const float wanted = (1.0f - m_Random.GetFloat()) * m_TotalArea;
    const ShapeMeshTriangle* picked = &m_Triangles[0];
    float sum = 0.0f;
    for (const ShapeMeshTriangle& triangle : m_Triangles)
    {
        sum += triangle.area;
        if (sum >= wanted)
        {
            picked = &triangle;
            break;
        }
    }
    float m = m_Random.GetFloat();
    float o = m_Random.GetFloat();
    if (m + o > 1.0f)
    {
        m = 1.0f - m;
        o = 1.0f - o;
    }
    float weights[3] = {m, o, 1.0f - m - o};
    if (placementMode == 1)
    {
        // The corner whose weight is dropped shares it out to the other two: the point lands on
        // the edge opposite it.
        if ((m_Random.Get() & 1u) != 0)
        {
            weights[0] = m + o * 0.5f;
            weights[1] = 0.0f;
            weights[2] = (1.0f - m - o) + o * 0.5f;
        }
        else
        {
            weights[0] = 0.0f;
            weights[1] = o + m * 0.5f;
            weights[2] = (1.0f - m - o) + m * 0.5f;
        }
    }
    offset = Vector3f(0.0f, 0.0f, 0.0f);
    direction = Vector3f(0.0f, 0.0f, 0.0f);
    float channels[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    for (int k = 0; k < 3; ++k)
    {
        const ShapeMeshVertex& vertex = m_Vertices[picked->indices[k]];
        offset += vertex.position * weights[k];
        direction += vertex.normal * weights[k];
        channels[0] += weights[k] * (vertex.color.r / 255.0f);
        channels[1] += weights[k] * (vertex.color.g / 255.0f);
        channels[2] += weights[k] * (vertex.color.b / 255.0f);
        channels[3] += weights[k] * (vertex.color.a / 255.0f);
    }
    color = ColorRGBA(ToColorByte(channels[0]), ToColorByte(channels[1]), ToColorByte(channels[2]),
                      ToColorByte(channels[3]));
    return true;
}

void ShapeModule::Start(const ParticleSystemRuntimeState& runtimeState, ParticleBuffer& particles,
                        const Matrix4x4f& emissionMatrix, size_t first)
{
    const size_t count = particles.GetParticleCount();
    const bool axes = particles.GetUsesAxisOfRotation();
    const bool generalRandomDirection = randomDirection && type != kCone && type != kConeShell;
    for (size_t i = first; i < count; ++i)
    {
        Vector3f offset;
        Vector3f direction;
        ColorRGBA tint(255, 255, 255, 255);
        if (type == kMesh)
        {
            if (!StartOnMesh(offset, direction, tint))
                return;
        }
        else
        {
            StartAnalytic(offset, direction);
        }
        if (generalRandomDirection)
        {
            const float ra = m_Random.GetFloat();
            const float rb = m_Random.GetFloat();
            direction = UnitSpherePoint(ra, rb);
        }
        direction = NormalizeOrZero(direction);
        const Vector3f moved = emissionMatrix.MultiplyVector3(Scale(offset, runtimeState.emitterScale));
        particles.position[i] += moved;
        const float speed = Magnitude(particles.velocity[i]);
        particles.velocity[i] = emissionMatrix.MultiplyVector3(direction * speed);
        if (axes)
        {
            Vector3f axis(-direction.y, direction.x, 0.0f);
            if (SqrMagnitude(axis) <= kMinAxisSquaredLength)
                axis = Cross(Vector3f(0.0f, 0.0f, 1.0f), moved);
            particles.axisOfRotation[i] =
                SqrMagnitude(axis) <= kMinAxisSquaredLength ? Vector3f(0.0f, 1.0f, 0.0f) : Normalize(axis);
        }
        if (type == kMesh)
            particles.color[i] = TintColor(particles.color[i], tint);
    }
}

void ShapeModule::GetBounds(Vector3f& minimum, Vector3f& maximum, const Vector3f& emitterScale, float minTravel,
                            float maxTravel) const
{
    const float r = radius;
    const float alpha = angle / 360.0f * kTwoPi;
    const float sinAlpha = std::sin(alpha);
    Vector3f low(0.0f, 0.0f, 0.0f);
    Vector3f high(0.0f, 0.0f, 0.0f);
    // Direction ranges: x and y share one, z has its own.
    float sideLow = -1.0f, sideHigh = 1.0f, upLow = -1.0f, upHigh = 1.0f;
    switch (type)
    {
    case kSphere:
    case kSphereShell:
        low = Vector3f(-r, -r, -r);
        high = Vector3f(r, r, r);
        break;
    case kHemisphere:
    case kHemisphereShell:
        low = Vector3f(-r, -r, 0.0f);
        high = Vector3f(r, r, r);
        upLow = 0.0f;
        break;
    case kCone:
    case kConeShell:
        low = Vector3f(-r, -r, 0.0f);
        high = Vector3f(r, r, 0.0f);
        sideLow = -sinAlpha;
        sideHigh = sinAlpha;
        upLow = 0.0f;
        break;
    case kBox:
        high = Vector3f(boxX * 0.5f, boxY * 0.5f, boxZ * 0.5f);
        low = -high;
        sideLow = sideHigh = 0.0f;
        upLow = 0.0f;
        break;
    case kMesh:
        if (m_ResolvedMesh != nullptr && m_ResolvedMesh->GetSubMeshCount() > 0)
        {
            const AABB& box = m_ResolvedMesh->GetSubMesh(0).localAABB;
            low = box.GetMin();
            high = box.GetMax();
        }
        break;
    default: // the cone volumes
    {
        const float reach = r + length * sinAlpha;
        low = Vector3f(-reach, -reach, 0.0f);
        high = Vector3f(reach, reach, length * std::cos(alpha));
        sideLow = -sinAlpha;
        sideHigh = sinAlpha;
        upLow = 0.0f;
        break;
    }
    }
    if (randomDirection)
    {
        if (type != kCone && type != kConeShell)
        {
            sideLow = upLow = -1.0f;
            sideHigh = upHigh = 1.0f;
        }
        minTravel = std::fabs(minTravel);
        maxTravel = std::fabs(maxTravel);
    }
    low = Scale(low, emitterScale);
    high = Scale(high, emitterScale);
    const float a = minTravel;
    const float b = maxTravel;
    const auto axis = [a, b](float& lowest, float& highest, float lo, float hi) {
        const float newLow = std::min({a * hi, a * lo, lowest + b * lo, lowest});
        const float newHigh = std::max({highest, highest + b * hi, a * hi, a * lo});
        lowest = newLow;
        highest = newHigh;
    };
    axis(low.x, high.x, sideLow, sideHigh);
    axis(low.y, high.y, sideLow, sideHigh);
    axis(low.z, high.z, upLow, upHigh);
    minimum = low;
    maximum = high;
}
