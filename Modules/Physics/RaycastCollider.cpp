#include "Modules/Physics/RaycastCollider.h"

#include "Modules/Physics/PhysicsKitConversions.h"

#include "Kits/PhysicsKit/NxShape.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Renderers/GameObjectBounds.h"

#include <algorithm>
#include <cmath>

namespace
{
// Half a turn about x: the kit's capsule points down the probe.
const Quaternionf kProbeTurn(1.0f, 0.0f, 0.0f, -4.371139e-8f);
} // namespace

RaycastCollider::RaycastCollider(MemoryLabel label, ObjectCreationMode mode) : Collider(label, mode)
{
}

void RaycastCollider::Reset()
{
    Base::Reset();
    m_Center = Vector3f(0.0f, 0.0f, 0.0f);
    m_Length = 1.0f;
}

void RaycastCollider::SmartReset()
{
    Base::SmartReset();
    AABB bounds;
    GameObject* gameObject = GetGameObject();
    if (gameObject != nullptr && GetGameObjectLocalAABB(*gameObject, bounds))
    {
        SetLength(bounds.m_Extent.y * 2.0f);
        SetCenter(bounds.m_Center);
    }
    else
    {
        SetLength(1.0f);
        SetCenter(Vector3f(0.0f, 0.0f, 0.0f));
    }
}

void RaycastCollider::Awaken(AwakeMode mode)
{
    if (m_Shape != nullptr)
    {
        m_Shape->setHeight(GetKitHeight());
        TransformChanged(kSetterPoseChange);
    }
    Base::Awaken(mode);
}

float RaycastCollider::GetKitHeight()
{
    Transform* transform = GetOwnTransform();
    const float scaleY = transform != nullptr ? transform->GetLossyWorldScale().y : 1.0f;
    return std::max(std::fabs(m_Length * scaleY), kMinHeight);
}

NxPose RaycastCollider::GetWorldPose()
{
    return ShapeWorldPose(Vector3f(m_Center.x, m_Center.y - m_Length * 0.5f, m_Center.z), kProbeTurn);
}

void RaycastCollider::Create(const Object* ignoreBody)
{
    Cleanup();
    NxShapeDesc desc;
    desc.type = NxShapeType::Capsule;
    desc.radius = kRadii[GetIsTrigger() ? 1 : 0];
    desc.height = GetKitHeight();
    FinalizeCreate(desc, true, ignoreBody);
}

void RaycastCollider::ScaleChanged()
{
    if (m_Shape != nullptr)
        m_Shape->setHeight(GetKitHeight());
}

bool RaycastCollider::ComputeRelativePose(Transform&, Transform& body, NxPose& pose)
{
    return RelativePoseOf(GetWorldPose(), body, pose);
}

void RaycastCollider::TransformChanged(int32_t mask)
{
    Collider::TransformChanged(mask);
    if (m_Shape == nullptr)
        return;
    if (Object* body = GetAttachedRigidbody())
    {
        // Never counted for mass: the pose alone changes.
        auto* bodyComponent = static_cast<Component*>(body);
        Transform* bodyTransform =
            bodyComponent->GetGameObject() != nullptr ? bodyComponent->GetGameObject()->GetTransform() : nullptr;
        NxPose local;
        if (bodyTransform != nullptr && RelativePoseOf(GetWorldPose(), *bodyTransform, local))
            m_Shape->setLocalPose(local);
    }
    else
        UpdateStaticPose();
    if ((mask & kScaleChanged) != 0)
        ScaleChanged();
}

void RaycastCollider::UpdateStaticPose()
{
    PlaceStaticShape(GetWorldPose());
}

void RaycastCollider::SetCenter(const Vector3f& center)
{
    m_Center = center;
    if (m_Shape != nullptr)
        TransformChanged(kSetterPoseChange);
}

void RaycastCollider::SetLength(float length)
{
    m_Length = length;
    if (m_Shape == nullptr)
        return;
    m_Shape->setHeight(GetKitHeight());
    // The probe hangs half its length below the centre: a new length moves it too.
    TransformChanged(kSetterPoseChange);
}

KESTO_IMPLEMENT_OBJECT_TRANSFERS(RaycastCollider)
