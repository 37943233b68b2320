#include "Modules/Particles/WorldParticleCollider.h"

#include "Runtime/Foundation/Geometry/Ray.h"
#include "Runtime/Foundation/Math/Matrix3x3.h"
#include "Runtime/Foundation/Math/Rotation.h"
#include "Runtime/Objects/ClassRegistration.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ModuleInterfaces.h"

KESTO_IMPLEMENT_OBJECT_TRANSFERS(WorldParticleCollider)

namespace
{
GameObject* GameObjectOfCollider(int32_t instanceID)
{
    Object* object = FindObjectByInstanceID(instanceID);
    if (object == nullptr)
        return nullptr;
    if (object->GetClassID() == GameObject::kClassID)
        return static_cast<GameObject*>(object);
    if (IsDerivedFrom(object->GetClassID(), Component::kClassID))
        return static_cast<Component*>(object)->GetGameObject();
    return nullptr;
}

// The collision messages' handlers run inside the pass: they may only schedule destruction, so
// the emitter and its particle array outlive the pass, as during animation events.
class ImmediateDestroyForbiddenScope
{
public:
    ImmediateDestroyForbiddenScope() : m_Was(IsImmediateDestroyForbidden()) { SetImmediateDestroyForbidden(true); }
    ~ImmediateDestroyForbiddenScope() { SetImmediateDestroyForbidden(m_Was); }
    ImmediateDestroyForbiddenScope(const ImmediateDestroyForbiddenScope&) = delete;
    ImmediateDestroyForbiddenScope& operator=(const ImmediateDestroyForbiddenScope&) = delete;

private:
    bool m_Was;
};
} // namespace

void WorldParticleCollider::RegisterClassCallbacks()
{
    ClassRegistration<WorldParticleCollider>::RegisterClassCallbacks();
}

void WorldParticleCollider::Reset()
{
    Base::Reset();
    m_BounceFactor = 0.5f;
    m_CollisionEnergyLoss = 0.0f;
    m_CollidesWith.m_Bits = 0xFFFFFFFFu;
    m_SendCollisionMessage = false;
    m_MinKillVelocity = 0.0f;
}

void WorldParticleCollider::UpdateParticleCollider(ParticleArray& particles, ParticleEmitterInfo& info, float deltaTime)
{
    IRaycast* raycast = GetIRaycast();
    if (raycast == nullptr || particles.empty())
        return;
    // Local-space particles are cast in the world through the emitter's position and rotation.
    Vector3f translation;
    Matrix3x3f rotation;
    const bool local = !info.useWorldSpace;
    if (local)
    {
        Quaternionf orientation;
        GameObject* gameObject = GetGameObject();
        Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
        if (transform != nullptr)
            transform->GetPositionAndRotation(translation, orientation);
        QuaternionToMatrix3x3(orientation, rotation);
    }
    const ImmediateDestroyForbiddenScope forbidden;
    const float minKillSquared = m_MinKillVelocity * m_MinKillVelocity;
    for (size_t i = 0; i < particles.size();)
    {
        Particle& p = particles[i];
        Vector3f position = p.position;
        Vector3f move = p.velocity * deltaTime;
        if (local)
        {
            position = rotation.MultiplyVector3(position) + translation;
            move = rotation.MultiplyVector3(move);
        }
        const float length = Magnitude(move);
        if (length < 1e-5f)
        {
            ++i;
            continue;
        }
        const Ray ray(position - move, move / length);
        RaycastModuleHit hit;
        if (!raycast->Raycast(ray, p.size * 0.5f + length, hit, m_CollidesWith.m_Bits))
        {
            ++i;
            continue;
        }
        const Vector3f v = (local ? rotation.MultiplyVector3(p.velocity) : p.velocity) * m_BounceFactor;
        Vector3f velocity = v - hit.normal * (2.0f * Dot(v, hit.normal));
        Vector3f placed = hit.point + hit.normal * (p.size * 0.51f);
        if (local)
        {
            velocity = rotation.MultiplyVector3Transpose(velocity);
            placed = rotation.MultiplyVector3Transpose(placed - translation);
        }
        p.velocity = velocity;
        p.position = placed;
        if (m_SendCollisionMessage)
        {
            GameObject* self = GetGameObject();
            GameObject* other = GameObjectOfCollider(hit.colliderInstanceID);
            if (self != nullptr && other != nullptr)
            {
                self->SendMessageToComponents(kOnParticleCollision, MessagePayload::ObjectPointer(other, GameObject::kClassID));
                other->SendMessageToComponents(kOnParticleCollision, MessagePayload::ObjectPointer(self, GameObject::kClassID));
            }
        }
        // The handlers may not change this emitter's particles; the array is read again anyway.
        if (i >= particles.size())
            break;
        Particle& q = particles[i];
        q.energy -= m_CollisionEnergyLoss;
        if (!(q.energy > 0.0f) || SqrMagnitude(q.velocity) < minKillSquared)
        {
            KillLegacyParticle(particles, i);
            continue;
        }
        info.GrowBounds(q.position);
        ++i;
    }
}
