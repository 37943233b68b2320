#pragma once

#include "Modules/Particles/ParticleEmitter.h"

// The legacy emitter that spawns inside an ellipsoid shell around its game object.
class EllipsoidParticleEmitter : public ParticleEmitter
{
public:
    using Base = ParticleEmitter;
    static constexpr int32_t kClassID = 15;
    static constexpr int32_t kBaseClassID = 88;
    static constexpr const char* kClassName = "EllipsoidParticleEmitter";
    static constexpr bool kIsAbstract = false;

    EllipsoidParticleEmitter(MemoryLabel label, ObjectCreationMode mode) : ParticleEmitter(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static Rand& GetRand();

    // Half-axes in the emitter's axes, not scaled by the transform.
    Vector3f m_Ellipsoid = Vector3f(1.0f, 1.0f, 1.0f);
    // 0 fills the ellipsoid, 1 uses only its surface.
    float m_MinEmitterRange = 0.0f;

protected:
    void SetupParticles(ParticleArray& particles, const Vector3f& baseVelocity, const Matrix3x3f& matrix,
                        size_t firstIndex) override;
    void SetupParticle(Particle& particle, const Vector3f& baseVelocity, const Matrix3x3f& matrix);
};

template <class TransferFunction>
void EllipsoidParticleEmitter::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.SetVersion(kVersion);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        transfer.Align();
        transfer.Transfer(m_Ellipsoid, "m_Ellipsoid", 0x800);
        transfer.Transfer(m_MinEmitterRange, "m_MinEmitterRange");
    }
}
