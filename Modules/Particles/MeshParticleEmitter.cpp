#include "Modules/Particles/MeshParticleEmitter.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/FullPrecisionVertices.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshChannels.h"
#include "Runtime/Renderers/MeshFilter.h"

KESTO_IMPLEMENT_OBJECT_TRANSFERS(MeshParticleEmitter)

// The parts of a usable mesh the emitter reads: positions, normals (may be absent) and the first
// sub-mesh's indices.
struct LegacyMeshSource
{
    StridedChannel<const Vector3f> positions;
    StridedChannel<const Vector3f> normals;
    uint32_t vertexCount = 0;
    const uint16_t* indices = nullptr;
    uint32_t indexCount = 0;
    MeshTopology topology = MeshTopology::Triangles;

    // An index past the vertices (a damaged mesh) reads as the origin with no normal.
    Vector3f Position(uint32_t vertex) const { return vertex < vertexCount ? positions[vertex] : Vector3f(); }
    Vector3f Normal(uint32_t vertex) const
    {
        return normals && vertex < vertexCount ? normals[vertex] : Vector3f();
    }
};

// What every particle of one emission shares.
struct MeshParticleEmitter::Frame
{
    Vector3f baseVelocity;
    Matrix3x3f matrix;
    Matrix3x3f scale;
    Matrix3x3f normalMatrix;
};

namespace
{
constexpr uint32_t kMeshSeed = 4;

Rand s_MeshRand(kMeshSeed);

void ReseedMeshRand()
{
    s_MeshRand.SetSeed(kMeshSeed);
}

void SetEmitterMesh(Object& emitter, PPtr<Mesh> mesh)
{
    if (auto* meshEmitter = dynamic_cast<MeshParticleEmitter*>(&emitter))
        meshEmitter->SetMesh(mesh);
}

void InitializeMeshEmitterClass()
{
    ReseedMeshRand();
    GetGlobalCallbacks()[GlobalCallbacks::kDidActivateLevel].Register(&ReseedMeshRand);
    SetMeshParticleEmitterMeshFunction(&SetEmitterMesh);
}

void CleanupMeshEmitterClass()
{
    GetGlobalCallbacks()[GlobalCallbacks::kDidActivateLevel].Unregister(&ReseedMeshRand);
    SetMeshParticleEmitterMeshFunction(nullptr);
}

bool IsDegenerate(uint16_t a, uint16_t b, uint16_t c)
{
    return a == b || b == c || a == c;
}

uint32_t DrawIndex(Rand& rand, uint32_t count)
{
    return rand.Get() % count;
}
} // namespace

void MeshParticleEmitter::RegisterClassCallbacks()
{
    ClassRegistration<MeshParticleEmitter>::RegisterClassCallbacks(&InitializeMeshEmitterClass, nullptr,
                                                                   &CleanupMeshEmitterClass);
}

Rand& MeshParticleEmitter::GetRand()
{
    return s_MeshRand;
}

void MeshParticleEmitter::Reset()
{
    Base::Reset();
    m_InterpolateTriangles = false;
    m_Systematic = false;
    m_MinNormalVelocity = 0.0f;
    m_MaxNormalVelocity = 0.0f;
}

void MeshParticleEmitter::SetupParticles(ParticleArray& particles, const Vector3f& baseVelocity,
                                         const Matrix3x3f& matrix, size_t firstIndex)
{
    using namespace MeshChannels;
    Frame frame;
    frame.baseVelocity = baseVelocity;
    frame.matrix = matrix;
    GameObject* gameObject = GetGameObject();
    Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
    if (transform != nullptr)
        frame.scale = transform->GetWorldScale3x3();
    // A singular matrix leaves the normals zero: no normal speed.
    if (!Matrix3x3InvertTranspose(matrix * frame.scale, frame.normalMatrix))
        frame.normalMatrix.SetZero();

    // A reference that resolves to another class (a damaged file) is no mesh.
    Mesh* mesh = dynamic_cast<Mesh*>(DereferenceInstanceID(m_Mesh.GetInstanceID()));
    VertexData scratch;
    LegacyMeshSource source;
    bool usable = mesh != nullptr && mesh->GetSubMeshCount() > 0 && mesh->GetSubMesh(0).indexCount > 0 &&
                  mesh->GetVertexCount() > 0 && mesh->GetSubMeshIndexPointer(0) != nullptr;
    if (usable)
    {
        const VertexData& data = FullPrecisionVertices(mesh->GetVertexData(), scratch);
        source.positions = data.ChannelBegin<const Vector3f>(kVertex);
        source.normals = data.ChannelBegin<const Vector3f>(kNormal);
        source.vertexCount = data.GetVertexCount();
        source.indices = mesh->GetSubMeshIndexPointer(0);
        source.indexCount = mesh->GetSubMesh(0).indexCount;
        source.topology = static_cast<MeshTopology>(mesh->GetSubMesh(0).topology);
        usable = static_cast<bool>(source.positions);
    }

    for (size_t i = firstIndex; i < particles.size(); ++i)
    {
        Particle& particle = particles[i];
        if (!usable)
        {
            SetupParticleAtPoint(particle, frame, Vector3f(), Vector3f());
        }
        else if (m_Systematic)
        {
            if (source.vertexCount == 0)
                continue;
            if (m_VertexCursor < 0 || static_cast<uint32_t>(m_VertexCursor) >= source.vertexCount)
                m_VertexCursor = 0;
            SetupParticleAtVertex(particle, frame, source, static_cast<uint32_t>(m_VertexCursor));
            m_VertexCursor = static_cast<uint32_t>(m_VertexCursor + 1) >= source.vertexCount ? 0 : m_VertexCursor + 1;
        }
        else if (m_InterpolateTriangles)
        {
            if (source.topology == MeshTopology::Triangles)
                SetupParticleOnTriangles(particle, frame, source);
            else if (source.topology == MeshTopology::TriangleStrip)
                SetupParticleOnStrip(particle, frame, source);
            else
                continue;
        }
        else
        {
            SetupParticleAtVertex(particle, frame, source, DrawIndex(s_MeshRand, source.vertexCount));
        }
        m_Info.GrowBounds(particle.position);
    }
}

void MeshParticleEmitter::SetupParticleAtPoint(Particle& particle, const Frame& frame, const Vector3f& point,
                                               const Vector3f& normal)
{
    Rand& rand = s_MeshRand;
    InitParticlePosition(particle, frame.baseVelocity, m_StepTime, rand);
    particle.position += frame.matrix.MultiplyVector3(frame.scale.MultiplyVector3(point));
    const Vector3f n = NormalizeSafe(frame.normalMatrix.MultiplyVector3(normal));
    const float speed = RangedRandom(rand, m_MinNormalVelocity, m_MaxNormalVelocity);
    particle.velocity = frame.baseVelocity + n * speed;
    InitParticleSpin(particle, frame.matrix, rand);
    InitParticleLook(particle, rand);
}

void MeshParticleEmitter::SetupParticleAtVertex(Particle& particle, const Frame& frame, const LegacyMeshSource& mesh,
                                                uint32_t vertex)
{
    InitParticleEnergy(particle, m_StepTime, s_MeshRand);
    SetupParticleAtPoint(particle, frame, mesh.Position(vertex), mesh.Normal(vertex));
}

void MeshParticleEmitter::SetupParticleOnTriangles(Particle& particle, const Frame& frame, const LegacyMeshSource& mesh)
{
    Rand& rand = s_MeshRand;
    InitParticleEnergy(particle, m_StepTime, rand);
    const uint32_t triangles = mesh.indexCount / 3;
    // Fewer than 3 indices hold no triangle: a drawn vertex instead.
    if (triangles == 0)
    {
        const uint32_t vertex = DrawIndex(rand, mesh.vertexCount);
        SetupParticleAtPoint(particle, frame, mesh.Position(vertex), mesh.Normal(vertex));
        return;
    }
    const uint16_t* corner = mesh.indices + 3 * DrawIndex(rand, triangles);
    SetupParticleInTriangle(particle, frame, mesh, corner[0], corner[1], corner[2]);
}

void MeshParticleEmitter::SetupParticleOnStrip(Particle& particle, const Frame& frame, const LegacyMeshSource& mesh)
{
    Rand& rand = s_MeshRand;
    InitParticleEnergy(particle, m_StepTime, rand);
    const uint32_t count = mesh.indexCount;
    const uint16_t* indices = mesh.indices;
    const auto degenerate = [indices](uint32_t k) { return IsDegenerate(indices[k - 2], indices[k - 1], indices[k]); };
    // A strip whose every triangle is degenerate would be redrawn for ever: after as many tries
    // as it has indices the particle takes a drawn vertex instead.
    bool found = false;
    uint32_t k = 2;
    if (count >= 3)
    {
        k = 2 + DrawIndex(rand, count - 2);
        found = !degenerate(k);
        for (uint32_t tries = 1; !found && tries < count; ++tries)
        {
            k = 2 + DrawIndex(rand, count - 2);
            while (degenerate(k) && k + 1 < count)
                ++k;
            found = !degenerate(k);
        }
    }
    if (!found)
    {
        const uint32_t vertex = DrawIndex(rand, mesh.vertexCount);
        SetupParticleAtPoint(particle, frame, mesh.Position(vertex), mesh.Normal(vertex));
        return;
    }
    SetupParticleInTriangle(particle, frame, mesh, indices[k - 2], indices[k - 1], indices[k]);
}

void MeshParticleEmitter::SetupParticleInTriangle(Particle& particle, const Frame& frame, const LegacyMeshSource& mesh,
                                                  uint16_t i0, uint16_t i1, uint16_t i2)
{
    Rand& rand = s_MeshRand;
    float a = rand.GetFloat();
    float b = rand.GetFloat();
    if (a + b > 1.0f)
    {
        a = 1.0f - a;
        b = 1.0f - b;
    }
    const float c = 1.0f - a - b;
    const Vector3f point = mesh.Position(i0) * a + mesh.Position(i1) * b + mesh.Position(i2) * c;
    const Vector3f normal = mesh.Normal(i0) * a + mesh.Normal(i1) * b + mesh.Normal(i2) * c;
    SetupParticleAtPoint(particle, frame, point, normal);
}
