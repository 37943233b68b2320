#pragma once

#include "Modules/Physics2D/AnchoredJoint2D.h"

// Pulls the anchors towards `m_Distance` apart with a damped spring of `m_Frequency` Hz; a
// frequency of 0 is a rigid rod.
class SpringJoint2D : public AnchoredJoint2D
{
public:
    using Base = AnchoredJoint2D;
    static constexpr int32_t kClassID = 231;
    static constexpr int32_t kBaseClassID = 229;
    static constexpr const char* kClassName = "SpringJoint2D";
    static constexpr bool kIsAbstract = false;

    SpringJoint2D(MemoryLabel label, ObjectCreationMode mode) : AnchoredJoint2D(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        transfer.Transfer(m_Distance, "m_Distance");
        transfer.Transfer(m_DampingRatio, "m_DampingRatio");
        transfer.Transfer(m_Frequency, "m_Frequency");
    }

    float GetDistance() const { return m_Distance; }
    void SetDistance(float distance) { m_Distance = distance; }
    float GetDampingRatio() const { return m_DampingRatio; }
    void SetDampingRatio(float ratio) { m_DampingRatio = ratio; }
    float GetFrequency() const { return m_Frequency; }
    void SetFrequency(float frequency) { m_Frequency = frequency; }

protected:
    void Create() override;

private:
    float m_Distance = 1.0f;
    float m_DampingRatio = 0.0f;
    float m_Frequency = 1.0f;
};
