#include "Runtime/Renderers/WindZone.h"

#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"

#include <cmath>

namespace
{
constexpr float kPi = 3.1415927f;

float PulseFactor(float magnitude, float phase)
{
    return magnitude * ((std::cos(phase) + std::cos(0.375f * phase) + std::cos(0.05f * phase)) * 0.333f) + 1.0f;
}
} // namespace

WindZone::~WindZone()
{
    m_ZoneNode.Unlink();
}

void WindZone::AddToManager()
{
    WindZoneList& list = GetWindZoneList();
    m_ZoneNode.InsertAfter(*list.previous);
}

void WindZone::RemoveFromManager()
{
    m_ZoneNode.Unlink();
}

Vector3f WindZone::GetWorldPosition() const
{
    const GameObject* gameObject = GetGameObject();
    const Transform* transform = gameObject != nullptr ? const_cast<GameObject*>(gameObject)->GetTransform() : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f::zero;
}

Vector3f WindZone::GetForward() const
{
    const GameObject* gameObject = GetGameObject();
    const Transform* transform = gameObject != nullptr ? const_cast<GameObject*>(gameObject)->GetTransform() : nullptr;
    const Vector3f forward =
        transform != nullptr ? transform->TransformDirection(Vector3f(0.0f, 0.0f, 1.0f)) : Vector3f(0.0f, 0.0f, 1.0f);
    return NormalizeSafe(forward);
}

float WindZone::GetPulsedWindMain(float time) const
{
    return m_WindMain * PulseFactor(m_WindPulseMagnitude, time * kPi * m_WindPulseFrequency);
}

Vector4f WindZone::ComputeWindForce(const AABB& bounds, float time) const
{
    const Vector3f& center = bounds.m_Center;
    const float phase = time * kPi * m_WindPulseFrequency + 0.1f * center.x + 0.1f * center.z;
    float strength = PulseFactor(m_WindPulseMagnitude, phase);
    Vector3f direction;
    if (m_Mode != 0)
    {
        const Vector3f position = GetWorldPosition();
        const float reach = 1.0f - AABBSqrDistance(position, bounds) / (m_Radius * m_Radius);
        // Also refuses a NaN reach, such as a zero radius over a box that holds the zone gives.
        if (!(reach > 0.0f))
            return Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
        // Towards halfway between the box's centre and its top, where a tree's crown sits.
        direction = NormalizeSafe(Vector3f(center.x, center.y + bounds.m_Extent.y * 0.5f, center.z) - position);
        strength *= reach;
    }
    else
    {
        direction = GetForward();
    }
    const float main = strength * m_WindMain;
    return Vector4f(main * direction.x, main * direction.y, main * direction.z, strength * m_WindTurbulence);
}

void WindZone::VirtualTransferWrite(BinaryWriteTransfer& transfer)
{
    Transfer(transfer);
}

void WindZone::VirtualTransferRead(BinaryReadTransfer& transfer)
{
    Transfer(transfer);
}

void WindZone::VirtualTransferRemap(PPtrRemapper& transfer)
{
    Transfer(transfer);
}

void WindZone::VirtualTransferTypeTree(TypeTreeBuilder& builder)
{
    TransferObjectTypeTree(*this, builder);
}

void WindZone::RegisterClassCallbacks()
{
    ClassRegistration<WindZone>::RegisterClassCallbacks();
}

WindZoneList& GetWindZoneList()
{
    static WindZoneList list;
    return list;
}

Vector4f GetWindForceAt(WindZoneList& list, const AABB& bounds)
{
    const auto time = static_cast<float>(GetTimeManager().GetTimeSinceLevelLoad());
    Vector4f sum(0.0f, 0.0f, 0.0f, 0.0f);
    for (UserListNode<WindZone>* node = list.next; node != &list; node = node->next)
    {
        const Vector4f force = node->owner->ComputeWindForce(bounds, time);
        sum.x += force.x;
        sum.y += force.y;
        sum.z += force.z;
        sum.w += force.w;
    }
    return sum;
}
