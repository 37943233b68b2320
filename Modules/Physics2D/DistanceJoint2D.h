#pragma once

#include "Modules/Physics2D/AnchoredJoint2D.h"

// Keeps the anchors `m_Distance` apart (a rigid rod), or with `m_MaxDistanceOnly` at most that
// far (a rope). The distance is used as stored, never scaled.
class DistanceJoint2D : public AnchoredJoint2D
{
public:
    using Base = AnchoredJoint2D;
    static constexpr int32_t kClassID = 232;
    static constexpr int32_t kBaseClassID = 229;
    static constexpr const char* kClassName = "DistanceJoint2D";
    static constexpr bool kIsAbstract = false;

    DistanceJoint2D(MemoryLabel label, ObjectCreationMode mode) : AnchoredJoint2D(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        transfer.Transfer(m_Distance, "m_Distance");
        transfer.Transfer(m_MaxDistanceOnly, "m_MaxDistanceOnly");
        transfer.Align();
    }

    float GetDistance() const { return m_Distance; }
    void SetDistance(float distance) { m_Distance = distance; }
    bool GetMaxDistanceOnly() const { return m_MaxDistanceOnly; }
    void SetMaxDistanceOnly(bool only) { m_MaxDistanceOnly = only; }

protected:
    void Create() override;

private:
    float m_Distance = 1.0f;
    bool m_MaxDistanceOnly = false;
};
