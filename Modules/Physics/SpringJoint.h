#pragma once

#include "Modules/Physics/Joint.h"

// Keeps the two anchors within a distance range with a spring, on the kit's distance joint.
class SpringJoint : public Joint
{
public:
    using Base = Joint;
    static constexpr int32_t kClassID = 145;
    static constexpr int32_t kBaseClassID = 57;
    static constexpr const char* kClassName = "SpringJoint";
    static constexpr bool kIsAbstract = false;

    SpringJoint(MemoryLabel label, ObjectCreationMode mode) : Joint(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Component::Transfer(transfer);
        TransferFirstGroup(transfer, false);
        transfer.Transfer(m_Spring, "m_Spring", 0x800);
        transfer.Transfer(m_Damper, "m_Damper", 0x800);
        transfer.Transfer(m_MinDistance, "m_MinDistance", 0x800);
        transfer.Transfer(m_MaxDistance, "m_MaxDistance", 0x800);
        TransferSecondGroup(transfer);
    }

    static void RegisterClassCallbacks();

    void SetEnableCollision(bool enable) override;
    void Create() override;
    void ApplyAnchorsAndAxes(int32_t flags) override;

    void FillDesc(NxDistanceJointDesc& desc) const;

    float GetMinDistance() const { return m_MinDistance; }
    void SetMinDistance(float distance) { m_MinDistance = distance; }
    float GetMaxDistance() const { return m_MaxDistance; }
    void SetMaxDistance(float distance) { m_MaxDistance = distance; }
    float GetSpring() const { return m_Spring; }
    void SetSpring(float spring) { m_Spring = spring; }
    float GetDamper() const { return m_Damper; }
    void SetDamper(float damper) { m_Damper = damper; }

private:
    float m_MinDistance = 0.0f;
    float m_MaxDistance = 0.0f;
    float m_Spring = 0.0f;
    float m_Damper = 0.0f;
};
