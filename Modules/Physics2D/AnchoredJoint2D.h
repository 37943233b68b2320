#pragma once

#include "Modules/Physics2D/Joint2D.h"
#include "Modules/Physics2D/JointReferenceAngle2D.h"

#include "Runtime/Foundation/Math/Vector2.h"

// A joint through two points: `m_Anchor` on body A in the joint's own unscaled local space and
// `m_ConnectedAnchor` on body B (a world point on the ground body when nothing is connected).
class AnchoredJoint2D : public Joint2D
{
public:
    using Base = Joint2D;
    static constexpr int32_t kClassID = 229;
    static constexpr int32_t kBaseClassID = 230;
    static constexpr const char* kClassName = "AnchoredJoint2D";
    static constexpr bool kIsAbstract = true;
    static constexpr uint32_t kVectorMetaFlags = 0x200000;

    AnchoredJoint2D(MemoryLabel label, ObjectCreationMode mode) : Joint2D(label, mode) {}

    int32_t GetClassID() const override { return kClassID; }
    void CheckConsistency() override;
    void Reset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        transfer.Transfer(m_Anchor, "m_Anchor", kVectorMetaFlags);
        transfer.Transfer(m_ConnectedAnchor, "m_ConnectedAnchor", kVectorMetaFlags);
    }

    const Vector2f& GetAnchor() const { return m_Anchor; }
    void SetAnchor(const Vector2f& anchor);
    const Vector2f& GetConnectedAnchor() const { return m_ConnectedAnchor; }
    void SetConnectedAnchor(const Vector2f& anchor);

protected:
    // Both anchors scaled by the lossy world scales of their transforms (the connected one by 1
    // when it is a world point).
    void FillAnchors(Joint2DDefinition& definition);
    // The kind and the anchors; false while the joint cannot be made.
    bool BeginDefinition(Joint2DDefinition& definition, Joint2DKind kind);
    // For the joints that hold a rest angle: the anchors and the angle `reference` gives for the
    // bodies; false while the joint cannot be made.
    bool FillAnchorsAndRestAngle(Joint2DDefinition& definition, const JointReferenceAngle2D& reference);
    // Non-finite anchors become (0, 0).
    void SanitiseAnchors();

private:
    Vector2f m_Anchor;
    Vector2f m_ConnectedAnchor;
};
