#pragma once

#include "Modules/Physics/Collider.h"

#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"

#include <cstdint>

// A kit capsule of the stored radius and height about the centre along its direction (0 X,
// 1 Y, 2 Z). Whatever the direction, the radius scales by the larger of the Transform's X and Z
// scale and the height by its Y scale.
class CapsuleCollider : public Collider
{
public:
    using Base = Collider;
    static constexpr int32_t kClassID = 136;
    static constexpr int32_t kBaseClassID = 56;
    static constexpr const char* kClassName = "CapsuleCollider";
    static constexpr bool kIsAbstract = false;

    CapsuleCollider(MemoryLabel label, ObjectCreationMode mode);

    int32_t GetClassID() const override { return kClassID; }
    void Awaken(AwakeMode mode) override;
    void Reset() override;
    void SmartReset() override;
    KESTO_DECLARE_OBJECT_TRANSFERS

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Base::Transfer(transfer);
        transfer.Transfer(m_Radius, "m_Radius", 0x800);
        transfer.Transfer(m_Height, "m_Height", 0x800);
        transfer.Transfer(m_Direction, "m_Direction");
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
    float GetHeight() const { return m_Height; }
    void SetHeight(float height);
    int32_t GetDirection() const { return m_Direction; }
    void SetDirection(int32_t direction);
    Vector3f GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);

    // The kit's radius and core segment, each at least 1e-5.
    float GetKitRadius();
    float GetKitHeight();
    // The turn that lays the kit capsule, which lies along its Y axis, along the direction.
    static Quaternionf DirectionRotation(int32_t direction);

private:
    NxPose GetShapeWorldPose() { return ShapeWorldPose(m_Center, DirectionRotation(m_Direction)); }
    void ResizeShape();

    float m_Radius = 0.0f;
    float m_Height = 0.0f;
    int32_t m_Direction = 0;
    Vector3f m_Center = Vector3f(0.0f, 0.0f, 0.0f);
};
