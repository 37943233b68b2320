#pragma once

#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/ObjectTransfer.h"

#include <cstdint>

// Friction and bounciness of the fixtures a collider builds; read when fixtures are made, so a
// change reaches them only when a collider rebuilds.
class PhysicsMaterial2D : public NamedObject
{
public:
    using Base = NamedObject;
    static constexpr int32_t kClassID = 62;
    static constexpr int32_t kBaseClassID = 130;
    static constexpr const char* kClassName = "PhysicsMaterial2D";
    static constexpr bool kIsAbstract = false;

    static constexpr float kDefaultFriction = 0.4f;
    static constexpr float kDefaultBounciness = 0.0f;
    static constexpr float kMaxValue = 100000.0f;
    static constexpr uint32_t kSettingMetaFlags = 0x800;

    PhysicsMaterial2D(MemoryLabel label, ObjectCreationMode mode);

    int32_t GetClassID() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        transfer.Transfer(m_Friction, "friction", kSettingMetaFlags);
        transfer.Transfer(m_Bounciness, "bounciness", kSettingMetaFlags);
    }

    float GetFriction() const { return m_Friction; }
    void SetFriction(float friction) { m_Friction = friction; }
    float GetBounciness() const { return m_Bounciness; }
    void SetBounciness(float bounciness) { m_Bounciness = bounciness; }

private:
    float m_Friction = kDefaultFriction;
    float m_Bounciness = kDefaultBounciness;
};
