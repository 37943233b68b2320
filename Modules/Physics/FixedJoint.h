#pragma once

#include "Modules/Physics/Joint.h"

// Holds the two bodies rigidly together: the kit's six-axis joint with every motion locked. Its
// anchor, axis and connected anchor are not stored and keep their construction values.
class FixedJoint : public Joint
{
public:
    using Base = Joint;
    static constexpr int32_t kClassID = 138;
    static constexpr int32_t kBaseClassID = 57;
    static constexpr const char* kClassName = "FixedJoint";
    static constexpr bool kIsAbstract = false;

    FixedJoint(MemoryLabel label, ObjectCreationMode mode) : Joint(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Component::Transfer(transfer);
        transfer.Transfer(ConnectedBodyField(), "m_ConnectedBody", 0x800);
        TransferSecondGroup(transfer);
    }

    static void RegisterClassCallbacks();

    void SetEnableCollision(bool enable) override;
    void Create() override;
    void ApplyAnchorsAndAxes(int32_t flags) override;

    static void FillDesc(NxD6JointDesc& desc);
};
