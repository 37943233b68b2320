#include "Modules/Physics/SphereCollider.h"

#include "Modules/Physics/CCDSkeletonHulls.h"

#include "Kits/PhysicsKit/NxShape.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/GameObjectBounds.h"

#include <algorithm>
#include <cmath>

SphereCollider::SphereCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode)
{
}

void SphereCollider::Reset()
{
    Base::Reset();
    m_Radius = 0.5f;
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
}

void SphereCollider::SmartReset()
{
    Base::SmartReset();
    AABB bounds;
    GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && GetGameObjectLocalAABB(*gameObject, bounds))
    {
        SetRadius(std::max({bounds.m_Extent.x, bounds.m_Extent.y, bounds.m_Extent.z}));
        SetCenter(bounds.m_Center);
    }
    else
    {
        SetRadius(0.5f);
        SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
    }
}

void SphereCollider::Awaken(AwakeMode mode)
{
    if (m_Shape != nullptr)
    {
        m_Shape->setRadius(GetKitRadius());
        TransformChanged(kSetterPoseChange);
    }
    Base::Awaken(mode);
}

float SphereCollider::GetKitRadius()
{
    Transform* transform = GetOwnTransform();
    const Vector3f s = transform != nullptr ? transform->GetLossyWorldScale() : Vector3f(1.0f, 1.0f, 1.0f);
    const float largest = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    // A NaN radius stays NaN, for the kit to refuse.
    return std::max(std::fabs(m_Radius * largest), Collider::kMinKitSize);
}

AABB SphereCollider::GetBounds()
{
    if (m_Shape == nullptr)
        return Base::GetBounds();
    const NxPose pose = ShapeWorldPose(m_Center);
    const float radius = m_Shape->getRadius();
    return AABB(Vector3f(pose.position.x, pose.position.y, pose.position.z), Vector3f(radius, radius, radius));
}

void SphereCollider::Create(const Object* ignoreBody)
{
    Cleanup();
    NxShapeDesc desc;
    desc.type = NxShapeType::Sphere;
    desc.radius = GetKitRadius();
    FinalizeCreate(desc, true, ignoreBody);
}

void SphereCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    m_Shape->setRadius(GetKitRadius());
    UpdateCCDSkeleton();
}

bool SphereCollider::ComputeRelativePose(Transform&, Transform& body, NxPose& pose)
{
    return RelativePoseOf(ShapeWorldPose(m_Center), body, pose);
}

void SphereCollider::TransformChanged(int32_t mask)
{
    PrimitiveTransformChanged(mask, ShapeWorldPose(m_Center));
}

void SphereCollider::UpdateStaticPose()
{
    PlaceStaticShape(ShapeWorldPose(m_Center));
}

NxCCDSkeleton* SphereCollider::CreateCCDSkeleton(float scale)
{
    return CreateSphereCCDSkeleton(GetKitRadius() * scale);
}

void SphereCollider::SetRadius(float radius)
{
    if (radius == m_Radius)
        return;
    m_Radius = radius;
    if (m_Shape == nullptr)
        return;
    m_Shape->setRadius(GetKitRadius());
    UpdateMassOfBody();
    UpdateCCDSkeleton();
}

void SphereCollider::SetCenter(const Vector3f& center)
{
    if (center == m_Center)
        return;
    m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kSetterPoseChange);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(SphereCollider)
