#pragma once

#include "Modules/Particles/LegacyParticle.h"
#include "Modules/Particles/Rand.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

// Ages the legacy particles of the emitter on its game object: energy, colour over the remaining
// life, damping, forces, rotation of the velocity, growth, removal of the dead, the emitter's
// bounds, and destruction of the game object once the particles are gone. The emitter's frame
// calls it.
class ParticleAnimator : public Component
{
public:
    using Base = Component;
    static constexpr int32_t kClassID = 12;
    static constexpr int32_t kBaseClassID = 2;
    static constexpr const char* kClassName = "ParticleAnimator";
    static constexpr bool kIsAbstract = false;
    static constexpr int32_t kVersion = 2;
    static constexpr int kColorKeys = 5;

    enum AutodestructState : int32_t
    {
        kAutodestructOff = 0,
        kAutodestructWaiting = 1,
        kAutodestructParticlesSeen = 2,
    };

    ParticleAnimator(MemoryLabel label, ObjectCreationMode mode);

    int32_t GetClassID() const override { return kClassID; }
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();
    static Rand& GetRand();

    bool ShouldAutodestruct(const ParticleEmitterInfo& info) const;
    void UpdateAnimator(ParticleArray& particles, ParticleEmitterInfo& info, float deltaTime);
    void AnimateParticles(ParticleArray& particles, ParticleEmitterInfo& info, float deltaTime);

    void SetAutodestruct(bool on) { m_Autodestruct = on ? (m_Autodestruct == kAutodestructOff ? kAutodestructWaiting : m_Autodestruct) : kAutodestructOff; }
    int32_t GetAutodestructState() const { return m_Autodestruct; }

    bool m_DoesAnimateColor = true;
    ColorRGBA m_ColorAnimation[kColorKeys];
    Vector3f m_WorldRotationAxis;
    Vector3f m_LocalRotationAxis;
    float m_SizeGrow = 0.0f;
    Vector3f m_RndForce;
    Vector3f m_Force;
    float m_Damping = 1.0f;
    bool m_StopSimulation = false;

private:
    int32_t m_Autodestruct = kAutodestructOff;
};

template <class TransferFunction>
void ParticleAnimator::Transfer(TransferFunction& transfer)
{
    constexpr uint32_t kHideInEditor = 0x800;
    Base::Transfer(transfer);
    transfer.SetVersion(kVersion);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_DoesAnimateColor, "Does Animate Color?");
        transfer.Align();
        static constexpr const char* kKeyNames[kColorKeys] = {"colorAnimation[0]", "colorAnimation[1]",
                                                               "colorAnimation[2]", "colorAnimation[3]",
                                                               "colorAnimation[4]"};
        for (int i = 0; i < kColorKeys; ++i)
            transfer.Transfer(m_ColorAnimation[i], kKeyNames[i], kHideInEditor);
        transfer.Transfer(m_WorldRotationAxis, "worldRotationAxis");
        transfer.Transfer(m_LocalRotationAxis, "localRotationAxis");
        transfer.Transfer(m_SizeGrow, "sizeGrow", kHideInEditor);
        transfer.Transfer(m_RndForce, "rndForce", kHideInEditor);
        transfer.Transfer(m_Force, "force", kHideInEditor);
        transfer.Transfer(m_Damping, "damping", kHideInEditor);
        transfer.Transfer(m_StopSimulation, "stopSimulation", 1);
        bool autodestruct = m_Autodestruct != kAutodestructOff;
        transfer.Transfer(autodestruct, "autodestruct");
        if constexpr (TransferFunction::kIsReading)
            SetAutodestruct(autodestruct);
    }
    // Written so that a value that is not a number becomes 0 as well.
    m_Damping = m_Damping > 0.0f ? (m_Damping < 1.0f ? m_Damping : 1.0f) : 0.0f;
}
