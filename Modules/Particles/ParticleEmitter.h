#pragma once

#include "Modules/Particles/LegacyParticle.h"
#include "Modules/Particles/Rand.h"
#include "Runtime/Foundation/Math/Matrix3x3.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

// The older particle emitter: owns its particle array and runs its game object's whole legacy
// particle frame (emit, then the animator, the collider and the renderer it finds there). The
// concrete emitters place the new particles.
class ParticleEmitter : public Component
{
public:
    using Base = Component;
    static constexpr int32_t kClassID = 88;
    static constexpr int32_t kBaseClassID = 2;
    static constexpr const char* kClassName = "ParticleEmitter";
    static constexpr bool kIsAbstract = true;
    static constexpr int32_t kVersion = 2;

    ParticleEmitter(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleEmitter() override;

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Deactivate(int32_t mode) override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    // The player loop's entry: every linked emitter's frame, skipped for frames below 0.1 ms.
    static void StepAllLegacy();
    // The same with the frame's time given.
    static void StepAllLegacy(float deltaTime);
    // The emitter base's generator, for tests that replay it.
    static Rand& GetEmissionRand();
    // Every legacy generator back at its seed, as each level starts them.
    static void ReseedAllGenerators();

    void UpdateParticleSystem(float deltaTime);
    void TimedEmit(float deltaTime);
    void Emit(uint32_t count, float invDeltaTime);
    void ClearParticles();
    void ResetEmitterPosition();
    void CalcOffsets(float invDeltaTime, Vector3f& baseVelocity, Matrix3x3f& matrix);
    // The cap of TimedEmit: how many particles the array is reserved for.
    uint32_t CalculateMaxParticleCount() const;
    void SetInEmitterList(bool linked);
    bool IsInEmitterList() const { return m_Linked; }

    ParticleArray& GetParticles() { return m_Particles; }
    const ParticleArray& GetParticles() const { return m_Particles; }
    ParticleEmitterInfo& GetInfo() { return m_Info; }
    float GetEmissionFraction() const { return m_EmissionFraction; }

    // Settings -------------------------------------------------------------------------------
    bool m_Enabled = true;
    bool m_Emit = true;
    float m_MinSize = 0.1f;
    float m_MaxSize = 0.1f;
    float m_MinEnergy = 3.0f;
    float m_MaxEnergy = 3.0f;
    float m_MinEmission = 50.0f;
    float m_MaxEmission = 50.0f;
    Vector3f m_WorldVelocity;
    Vector3f m_LocalVelocity;
    Vector3f m_RndVelocity;
    float m_EmitterVelocityScale = 0.05f;
    Vector3f m_TangentVelocity;
    float m_AngularVelocity = 0.0f;
    float m_RndAngularVelocity = 0.0f;
    bool m_RndRotation = false;
    bool m_UseWorldSpace = true;
    bool m_OneShot = false;

protected:
    // Sets up particles [firstIndex, size) of the array.
    virtual void SetupParticles(ParticleArray& particles, const Vector3f& baseVelocity, const Matrix3x3f& matrix,
                                size_t firstIndex) = 0;

    // The birth steps the concrete emitters share, each drawing from the emitter's generator.
    void InitParticleEnergy(Particle& particle, float deltaTime, Rand& rand) const;
    void InitParticlePosition(Particle& particle, const Vector3f& baseVelocity, float deltaTime, Rand& rand) const;
    // Random velocity, rotation and angular velocity (birth steps 4 to 6), added to the velocity set.
    void InitParticleSpin(Particle& particle, const Matrix3x3f& matrix, Rand& rand) const;
    // Colour and size (birth steps 8 and 9).
    void InitParticleLook(Particle& particle, Rand& rand) const;

    Vector3f m_EmitterPosition;
    Vector3f m_PreviousEmitterPosition;
    ParticleArray m_Particles{kMemParticles};
    ParticleEmitterInfo m_Info;
    float m_EmissionFraction = 0.0f;
    // The time step of the frame that emits: the births' share of it.
    float m_StepTime = 0.0f;
    bool m_FirstFrame = true;

private:
    bool m_Linked = false;
    ParticleEmitter* m_PreviousLink = nullptr;
    ParticleEmitter* m_NextLink = nullptr;
};

// A value drawn between a and b with one draw r: a·r + b·(1 − r).
inline float RangedRandom(Rand& rand, float a, float b)
{
    const float r = rand.GetFloat();
    return a * r + b * (1.0f - r);
}

// The emitter's time step inverse: 1 for steps too short to divide by.
inline float CalcInvDeltaTime(float deltaTime)
{
    return deltaTime > 1e-5f ? 1.0f / deltaTime : 1.0f;
}

template <class TransferFunction>
void ParticleEmitter::Transfer(TransferFunction& transfer)
{
    constexpr uint32_t kHideInEditor = 0x800;
    Base::Transfer(transfer);
    transfer.SetVersion(kVersion);
    if constexpr (TransferFunction::kIsRemapping)
        return;
    else
    {
        transfer.Transfer(m_Enabled, "m_Enabled", 1);
        transfer.Transfer(m_Emit, "m_Emit", kHideInEditor);
        transfer.Align();
        transfer.Transfer(m_MinSize, "minSize", kHideInEditor);
        transfer.Transfer(m_MaxSize, "maxSize", kHideInEditor);
        transfer.Transfer(m_MinEnergy, "minEnergy", kHideInEditor);
        transfer.Transfer(m_MaxEnergy, "maxEnergy", kHideInEditor);
        transfer.Transfer(m_MinEmission, "minEmission", kHideInEditor);
        transfer.Transfer(m_MaxEmission, "maxEmission", kHideInEditor);
        transfer.Transfer(m_WorldVelocity, "worldVelocity", kHideInEditor);
        transfer.Transfer(m_LocalVelocity, "localVelocity", kHideInEditor);
        transfer.Transfer(m_RndVelocity, "rndVelocity", kHideInEditor);
        transfer.Transfer(m_EmitterVelocityScale, "emitterVelocityScale");
        transfer.Transfer(m_TangentVelocity, "tangentVelocity");
        transfer.Transfer(m_AngularVelocity, "angularVelocity", kHideInEditor);
        transfer.Transfer(m_RndAngularVelocity, "rndAngularVelocity", kHideInEditor);
        transfer.Transfer(m_RndRotation, "rndRotation", kHideInEditor);
        transfer.Transfer(m_UseWorldSpace, "Simulate in Worldspace?");
        transfer.Transfer(m_OneShot, "m_OneShot");
    }
}
