#pragma once

#include "Modules/Particles/ParticleEmitter.h"
#include "Runtime/Objects/PPtr.h"

class Mesh;
struct LegacyMeshSource;

// The legacy emitter that spawns on the vertices or triangles of a mesh, which a MeshFilter on
// the same game object hands over.
class MeshParticleEmitter : public ParticleEmitter
{
public:
    using Base = ParticleEmitter;
    static constexpr int32_t kClassID = 87;
    static constexpr int32_t kBaseClassID = 88;
    static constexpr const char* kClassName = "MeshParticleEmitter";
    static constexpr bool kIsAbstract = false;

    MeshParticleEmitter(MemoryLabel label, ObjectCreationMode mode) : ParticleEmitter(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static Rand& GetRand();

    void SetMesh(PPtr<Mesh> mesh) { m_Mesh = mesh; }
    PPtr<Mesh> GetMesh() const { return m_Mesh; }
    int32_t GetSystematicCursor() const { return m_VertexCursor; }

    bool m_InterpolateTriangles = false;
    // Spawns at the vertices in order; wins over m_InterpolateTriangles.
    bool m_Systematic = false;
    float m_MinNormalVelocity = 0.0f;
    float m_MaxNormalVelocity = 0.0f;

protected:
    void SetupParticles(ParticleArray& particles, const Vector3f& baseVelocity, const Matrix3x3f& matrix,
                        size_t firstIndex) override;

private:
    struct Frame;
    void SetupParticleAtPoint(Particle& particle, const Frame& frame, const Vector3f& point, const Vector3f& normal);
    void SetupParticleAtVertex(Particle& particle, const Frame& frame, const LegacyMeshSource& mesh, uint32_t vertex);
    void SetupParticleOnTriangles(Particle& particle, const Frame& frame, const LegacyMeshSource& mesh);
    void SetupParticleOnStrip(Particle& particle, const Frame& frame, const LegacyMeshSource& mesh);
    // A random point of the triangle (i0, i1, i2), after the particle's energy.
    void SetupParticleInTriangle(Particle& particle, const Frame& frame, const LegacyMeshSource& mesh, uint16_t i0,
                                 uint16_t i1, uint16_t i2);

    PPtr<Mesh> m_Mesh;
    int32_t m_VertexCursor = 0;
};

template <class TransferFunction>
void MeshParticleEmitter::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.SetVersion(kVersion);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_InterpolateTriangles, "m_InterpolateTriangles");
        transfer.Transfer(m_Systematic, "m_Systematic");
        transfer.Align();
        transfer.Transfer(m_MinNormalVelocity, "m_MinNormalVelocity");
        transfer.Transfer(m_MaxNormalVelocity, "m_MaxNormalVelocity");
    }
    transfer.Transfer(m_Mesh, "m_Mesh");
}
