#pragma once

#include "Modules/Particles/LegacyParticle.h"
#include "Runtime/Foundation/Utilities/BitField.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

// Bounces the legacy particles of the emitter on its game object off the physics world: one ray
// along each particle's last move per frame. The emitter's frame calls it after the animator.
class WorldParticleCollider : public Component
{
public:
    using Base = Component;
    static constexpr int32_t kClassID = 76;
    static constexpr int32_t kBaseClassID = 2;
    static constexpr const char* kClassName = "WorldParticleCollider";
    static constexpr bool kIsAbstract = false;
    static constexpr int32_t kVersion = 2;

    WorldParticleCollider(MemoryLabel label, ObjectCreationMode mode) : Component(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static void RegisterClassCallbacks();

    void UpdateParticleCollider(ParticleArray& particles, ParticleEmitterInfo& info, float deltaTime);

    float m_BounceFactor = 0.5f;
    // Seconds of energy taken per collision.
    float m_CollisionEnergyLoss = 0.0f;
    BitField m_CollidesWith{0xFFFFFFFFu};
    bool m_SendCollisionMessage = false;
    float m_MinKillVelocity = 0.0f;
};

template <class TransferFunction>
void WorldParticleCollider::Transfer(TransferFunction& transfer)
{
    Base::Transfer(transfer);
    transfer.SetVersion(kVersion);
    if constexpr (!TransferFunction::kIsRemapping)
    {
        transfer.Transfer(m_BounceFactor, "m_BounceFactor");
        transfer.Transfer(m_CollisionEnergyLoss, "m_CollisionEnergyLoss");
        transfer.Transfer(m_CollidesWith, "m_CollidesWith");
        transfer.Transfer(m_SendCollisionMessage, "m_SendCollisionMessage");
        transfer.Align();
        transfer.Transfer(m_MinKillVelocity, "m_MinKillVelocity");
    }
}
