#include "Modules/Physics/BoxCollider.h"

#include "Modules/Physics/CCDSkeletonHulls.h"

#include "Kits/PhysicsKit/NxShape.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/GameObjectBounds.h"

#include <cmath>

BoxCollider::BoxCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode)
{
}

void BoxCollider::Reset()
{
    Base::Reset();
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_Size = Vector3f(1.0f, 1.0f, 1.0f);
}

void BoxCollider::SmartReset()
{
    Base::SmartReset();
    AABB bounds;
    GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && GetGameObjectLocalAABB(*gameObject, bounds))
    {
        SetSize(bounds.m_Extent * 2.0f);
        SetCenter(bounds.m_Center);
    }
    else
    {
        SetSize(Vector3f(1.0f, 1.0f, 1.0f));
        SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
    }
}

void BoxCollider::Awaken(AwakeMode mode)
{
    if (m_Shape != nullptr)
    {
        m_Shape->setDimensions(GetKitHalfExtents());
        TransformChanged(kSetterPoseChange);
    }
    Base::Awaken(mode);
}

NxVec3 BoxCollider::GetKitHalfExtents()
{
    Transform* transform = GetOwnTransform();
    const Vector3f s = transform != nullptr ? transform->GetLossyWorldScale() : Vector3f(1.0f, 1.0f, 1.0f);
    // A mirrored scale is no negative size; a negative size stays negative, and the kit refuses it.
    return NxVec3{m_Size.x * std::fabs(s.x) * 0.5f, m_Size.y * std::fabs(s.y) * 0.5f, m_Size.z * std::fabs(s.z) * 0.5f};
}

void BoxCollider::Create(const Object* ignoreBody)
{
    Cleanup();
    NxShapeDesc desc;
    desc.type = NxShapeType::Box;
    desc.dimensions = GetKitHalfExtents();
    FinalizeCreate(desc, true, ignoreBody);
}

void BoxCollider::ScaleChanged()
{
    if (m_Shape == nullptr)
        return;
    m_Shape->setDimensions(GetKitHalfExtents());
    UpdateCCDSkeleton();
}

bool BoxCollider::ComputeRelativePose(Transform&, Transform& body, NxPose& pose)
{
    return RelativePoseOf(ShapeWorldPose(m_Center), body, pose);
}

void BoxCollider::TransformChanged(int32_t mask)
{
    PrimitiveTransformChanged(mask, ShapeWorldPose(m_Center));
}

void BoxCollider::UpdateStaticPose()
{
    PlaceStaticShape(ShapeWorldPose(m_Center));
}

NxCCDSkeleton* BoxCollider::CreateCCDSkeleton(float scale)
{
    const NxVec3 half = GetKitHalfExtents();
    return CreateBoxCCDSkeleton(NxVec3{half.x * scale, half.y * scale, half.z * scale});
}

void BoxCollider::SetSize(const Vector3f& size)
{
    if (size == m_Size)
        return;
    m_Size = size;
    if (m_Shape == nullptr)
        return;
    m_Shape->setDimensions(GetKitHalfExtents());
    UpdateMassOfBody();
    UpdateCCDSkeleton();
}

void BoxCollider::SetCenter(const Vector3f& center)
{
    if (center == m_Center)
        return;
    m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kSetterPoseChange);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(BoxCollider)
