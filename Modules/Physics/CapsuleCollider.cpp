#include "Modules/Physics/CapsuleCollider.h"

#include "Modules/Physics/CCDSkeletonHulls.h"

#include "Kits/PhysicsKit/NxShape.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/GameObjectBounds.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kHalfSqrt2 = 0.70710678f;

Vector3f LossyScaleOf(Transform* transform)
{
    return transform != nullptr ? transform->GetLossyWorldScale() : Vector3f(1.0f, 1.0f, 1.0f);
}

// The radius before its floor: what the core segment leaves out at both ends.
float ScaledRadius(float radius, const Vector3f& s)
{
    return radius * std::max(std::fabs(s.x), std::fabs(s.z));
}
} // namespace

CapsuleCollider::CapsuleCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode)
{
}

void CapsuleCollider::Reset()
{
    Base::Reset();
    m_Radius = 0.5f;
    m_Height = 1.0f;
    m_Direction = 1;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

void CapsuleCollider::SmartReset()
{
    Base::SmartReset();
    AABB bounds;
    GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && GetGameObjectLocalAABB(*gameObject, bounds))
    {
        SetRadius(std::max(bounds.m_Extent.x, bounds.m_Extent.z));
        SetHeight(bounds.m_Extent.y * 2.0f);
        SetCenter(bounds.m_Center);
    }
    else
    {
        SetRadius(0.5f);
        SetHeight(1.0f);
        SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
    }
}

void CapsuleCollider::Awaken(AwakeMode mode)
{
    if (m_Shape != nullptr)
    {
        ResizeShape();
        TransformChanged(kSetterPoseChange);
        TransformChanged(kSetterChange);
    }
    Base::Awaken(mode);
}

Quaternionf CapsuleCollider::DirectionRotation(int32_t direction)
{
    switch (direction)
    {
    case 0:
        return Quaternionf(0.0f, 0.0f, kHalfSqrt2, kHalfSqrt2);
    case 2:
        return Quaternionf(kHalfSqrt2, 0.0f, 0.0f, kHalfSqrt2);
    default:
        // A half turn about X: the capsule stays where it lies.
        return Quaternionf(1.0f, 0.0f, 0.0f, -4.371139e-8f);
    }
}

float CapsuleCollider::GetKitRadius()
{
    return std::max(ScaledRadius(m_Radius, LossyScaleOf(GetOwnTransform())), Collider::kMinKitSize);
}

float CapsuleCollider::GetKitHeight()
{
    const Vector3f s = LossyScaleOf(GetOwnTransform());
    const float segment = std::max(std::fabs(m_Height * s.y), Collider::kMinKitSize) - 2.0f * ScaledRadius(m_Radius, s);
    return std::max(segment, Collider::kMinKitSize);
}

void CapsuleCollider::ResizeShape()
{
    m_Shape->setRadius(GetKitRadius());
    m_Shape->setHeight(GetKitHeight());
}

AABB CapsuleCollider::GetBounds()
{
    if (m_Shape == nullptr)
        return Base::GetBounds();
    const NxPose pose = GetShapeWorldPose();
    const Quaternionf rotation(pose.orientation.x, pose.orientation.y, pose.orientation.z, pose.orientation.w);
    const Vector3f axis = RotateVectorByQuat(rotation, Vector3f(0.0f, m_Shape->getHeight() * 0.5f, 0.0f));
    const float radius = m_Shape->getRadius();
    const Vector3f extent(std::fabs(axis.x) + radius, std::fabs(axis.y) + radius, std::fabs(axis.z) + radius);
    return AABB(Vector3f(pose.position.x, pose.position.y, pose.position.z), extent);
}

void CapsuleCollider::Create(const Object* ignoreBody)
{
    Cleanup();
    NxShapeDesc desc;
    desc.type = NxShapeType::Capsule;
    desc.radius = GetKitRadius();
    desc.height = GetKitHeight();
    FinalizeCreate(desc, true, ignoreBody);
}

void CapsuleCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    ResizeShape();
    UpdateCCDSkeleton();
}

bool CapsuleCollider::ComputeRelativePose(Transform&, Transform& body, NxPose& pose)
{
    return RelativePoseOf(GetShapeWorldPose(), body, pose);
}

void CapsuleCollider::TransformChanged(int32_t mask)
{
    PrimitiveTransformChanged(mask, GetShapeWorldPose());
}

void CapsuleCollider::UpdateStaticPose()
{
    PlaceStaticShape(GetShapeWorldPose());
}

NxCCDSkeleton* CapsuleCollider::CreateCCDSkeleton(float scale)
{
    return CreateCapsuleCCDSkeleton(GetKitRadius() * scale, GetKitHeight() * scale);
}

void CapsuleCollider::SetRadius(float radius)
{
    if (radius == m_Radius)
        return;
    m_Radius = radius;
    if (m_Shape == nullptr)
        return;
    ResizeShape();
    UpdateMassOfBody();
    UpdateCCDSkeleton();
}

void CapsuleCollider::SetHeight(float height)
{
    if (height == m_Height)
        return;
    m_Height = height;
    if (m_Shape == nullptr)
        return;
    ResizeShape();
    UpdateMassOfBody();
    UpdateCCDSkeleton();
}

void CapsuleCollider::SetDirection(int32_t direction)
{
    if (direction == m_Direction)
        return;
    m_Direction = direction;
    if (m_Shape != nullptr)
        TransformChanged(kSetterPoseChange);
}

void CapsuleCollider::SetCenter(const Vector3f& center)
{
    if (center == m_Center)
        return;
    m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kSetterPoseChange);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(CapsuleCollider)
