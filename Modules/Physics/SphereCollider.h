#pragma once

#include "Modules/Physics/Collider.h"

#include "Runtime/Foundation/Math/Vector3.h"

#include <cstdint>

// A kit sphere of the stored radius about the centre, scaled by the largest axis of the
// Transform's world (lossy) scale.
class SphereCollider : public Collider
{
public:
    using Base = Collider;
    static constexpr int32_t kClassID = 135;
    static constexpr int32_t kBaseClassID = 56;
    static constexpr const char* kClassName = "SphereCollider";
    static constexpr bool kIsAbstract = false;
    static constexpr int32_t kVersion = 2;

    SphereCollider(MemoryLabel label, ObjectCreationMode mode);

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Reset() override;
    void SmartReset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        transfer.SetVersion(kVersion);
        transfer.Transfer(m_Radius, "m_Radius", 0x800);
        transfer.Transfer(m_Center, "m_Center");
    }

    AABB GetBounds() override;
    void Create(const Object* ignoreBody) override;
    void ScaleChanged() override;
    bool ComputeRelativePose(Transform& own, Transform& body, NxPose& pose) override;
    void TransformChanged(int32_t mask) override;
    void UpdateStaticPose() override;
    NxCCDSkeleton* CreateCCDSkeleton(float scale) override;

    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    Vector3f GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    // |radius * the largest |scale| axis|, at least 1e-5.
    float GetKitRadius();

private:
    float m_Radius = 0.0f;
    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
};
