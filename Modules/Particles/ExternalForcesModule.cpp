// The wind of the scene's zones on a system's particles.
#include "Modules/Particles/VelocityModules.h"

#include "Modules/Particles/ModuleSpace.h"
#include "Modules/Particles/ParticleBuffer.h"
#include "Modules/Particles/ParticleModuleMath.h"
#include "Modules/Particles/ParticleSystemMainState.h"
#include "Modules/Particles/ParticleSystemRuntimeState.h"
#include "Runtime/Foundation/Geometry/AABB.h"
#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Renderers/WindZone.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kPi = 3.1415927f;
// Closer than this to a zone's centre a particle has no direction towards it.
constexpr float kMinPullDistance = 0.00001f;
} // namespace

void ExternalForcesModule::PreUpdate(const ParticleSystemMainState&, ParticleSystemRuntimeState& runtimeState) const
{
    EndUpdate(runtimeState);
    WindZoneList& zones = GetWindZoneList();
    int64_t count = 0;
    for (UserListNode<WindZone>* node = zones.next; node != &zones; node = node->next)
        count += node->owner != nullptr ? 1 : 0;
    if (count == 0)
        return;
    const TimeManager* timeManager = GetTimeManagerIfExists();
    const float time = timeManager != nullptr ? static_cast<float>(timeManager->GetTimeSinceLevelLoad()) : 0.0f;
    auto* records = static_cast<ParticleWindRecord*>(MemoryAllocate(
        static_cast<size_t>(count) * sizeof(ParticleWindRecord), 16, kMemParticles, 0, __FILE__, __LINE__));
    int64_t k = 0;
    for (UserListNode<WindZone>* node = zones.next; node != &zones; node = node->next)
    {
        const WindZone* zone = node->owner;
        if (zone == nullptr)
            continue;
        ParticleWindRecord& record = records[k++];
        GameObject* gameObject = const_cast<GameObject*>(zone->GetGameObject());
        Transform* transform = gameObject != nullptr ? gameObject->GetTransform() : nullptr;
        if (transform != nullptr)
        {
            const Matrix4x4f localToWorld = transform->GetLocalToWorldMatrix();
            record.position = localToWorld.GetPosition();
            record.direction = localToWorld.GetAxisZ();
        }
        else
        {
            record.position = Vector3f(0.0f, 0.0f, 0.0f);
            record.direction = Vector3f(0.0f, 0.0f, 1.0f);
        }
        record.mode = zone->GetMode();
        record.radius = zone->GetRadius();
        const float phase = time * kPi * zone->GetWindPulseFrequency();
        const float pulse = (std::cos(phase) + std::cos(0.375f * phase) + std::cos(0.05f * phase)) * 0.333f;
        record.strength = zone->GetWindMain() * (1.0f + zone->GetWindPulseMagnitude() * pulse);
    }
    runtimeState.windZones = records;
    runtimeState.windZoneCount = k;
}

void ExternalForcesModule::EndUpdate(ParticleSystemRuntimeState& runtimeState)
{
    if (runtimeState.windZones == nullptr && runtimeState.windZoneCount == 0)
        return;
    if (runtimeState.windZones != nullptr)
        MemoryFree(runtimeState.windZones, kMemParticles);
    runtimeState.windZones = nullptr;
    runtimeState.windZoneCount = 0;
}

void ExternalForcesModule::Update(const ParticleSystemMainState& mainState,
                                  const ParticleSystemRuntimeState& runtimeState, ParticleBuffer& particles,
                                  size_t first, size_t end, float dt) const
{
    if (runtimeState.windZoneCount == 0)
        return;
    Matrix4x4f worldToSimulation;
    // A degenerate emitter inverts to zero, which takes the wind away.
    if (mainState.moveWithTransform)
        Matrix4x4f::InvertAffine(runtimeState.localToWorld, worldToSimulation);
    const Vector3f boundsCenter = (runtimeState.minAABB + runtimeState.maxAABB) * 0.5f;
    const AABB bounds(boundsCenter, (runtimeState.maxAABB - runtimeState.minAABB) * 0.5f);
    for (int64_t k = 0; k < runtimeState.windZoneCount; ++k)
    {
        const ParticleWindRecord& record = runtimeState.windZones[k];
        const float strength = record.strength * multiplier;
        if (record.mode == 0)
        {
            const Vector3f push = worldToSimulation.MultiplyVector3(record.direction) * (strength * dt);
            for (size_t i = first; i < end; ++i)
                particles.velocity[i] += push;
        }
        else if (record.mode == 1)
        {
            const Vector3f center = worldToSimulation.MultiplyPoint3(record.position);
            const float radius = record.radius;
            // The whole system is skipped when the zone does not reach its bounds.
            if (!(AABBSqrDistance(center, bounds) < radius * radius))
                continue;
            for (size_t i = first; i < end; ++i)
            {
                const Vector3f toCenter = center - particles.position[i];
                const float distance = Magnitude(toCenter);
                const Vector3f unit = distance > kMinPullDistance ? toCenter / distance : Vector3f(0.0f, 0.0f, 0.0f);
                const float q = std::clamp(distance / radius, 0.0f, 1.0f);
                particles.velocity[i] += unit * (strength * (1.0f - q * q) * dt);
            }
        }
    }
}
