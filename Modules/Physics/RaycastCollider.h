#pragma once

#include "Modules/Physics/Collider.h"

#include "Runtime/Foundation/Math/Vector3.h"

#include <cstdint>

// A thin probe: a kit capsule hanging from its centre point down the game object's -Y axis for
// its length. It collides like any collider but never counts for its body's mass; as a trigger
// it is made thicker at its next rebuild.
class RaycastCollider : public Collider
{
public:
    using Base = Collider;
    static constexpr int32_t kClassID = 140;
    static constexpr int32_t kBaseClassID = 56;
    static constexpr const char* kClassName = "RaycastCollider";
    static constexpr bool kIsAbstract = false;
    static constexpr float kMinHeight = 0.00001f;
    // By the trigger flag: a probe, or a trigger thick enough to be entered.
    static constexpr float kRadii[2] = {0.00001f, 0.05f};

    RaycastCollider(MemoryLabel label, ObjectCreationMode mode);

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Reset() override;
    void SmartReset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        transfer.Transfer(m_Center, "m_Center", 0x800);
        transfer.Transfer(m_Length, "m_Length", 0x800);
    }

    void Create(const Object* ignoreBody) override;
    void ScaleChanged() override;
    bool ComputeRelativePose(Transform& own, Transform& body, NxPose& pose) override;
    void TransformChanged(int32_t mask) override;
    void UpdateStaticPose() override;

    Vector3f GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetLength() const { return m_Length; }
    void SetLength(float length);
    // max(|length * world scale y|, the floor).
    float GetKitHeight();
    NxPose GetWorldPose();

private:
    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    float m_Length = 0.0f;
};
