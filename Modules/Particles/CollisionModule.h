#pragma once

#include "Modules/Particles/CollisionPlaneCache.h"
#include "Modules/Particles/ParticleSystemModule.h"
#include "Runtime/Foundation/Utilities/BitField.h"
#include "Runtime/Objects/PPtr.h"

#include <cmath>

class ParticleBuffer;
class ParticleSystem;
class Transform;
struct ParticleSystemMainState;
struct ParticleSystemRuntimeState;

// A plane of the planes type in simulation space: p lies on it when normal . p + distance = 0.
struct alignas(16) ParticleCollisionPlane
{
    Vector3f normal;
    float distance;
};
static_assert(sizeof(ParticleCollisionPlane) == 16);

// The plane a particle hit in one step.
struct ParticleHit
{
    static constexpr float kNoHit = 3.4028235e38f;
    Vector3f normal;
    float distance = kNoHit;
    uint8_t direct = 0;
    int32_t colliderInstanceID = 0;
    int32_t otherInstanceID = 0;

    bool HasPlane() const { return distance != kNoHit; }
};
static_assert(sizeof(ParticleHit) == 28);

// Collisions of particles with up to six planes or with the physics world.
class CollisionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxPlanes = 6;
    static constexpr float kMinParticleRadius = 0.01f;
    static constexpr float kDefaultVoxelSize = CollisionPlaneCache::kDefaultVoxelSize;

    CollisionModule() : ParticleSystemModule(false) { collidesWith.m_Bits = ~0u; }
    static const char* GetTypeString() { return "CollisionModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static constexpr const char* kPlaneNames[kMaxPlanes] = {"plane0", "plane1", "plane2",
                                                                "plane3", "plane4", "plane5"};
        TransferEnabled(transfer);
        transfer.Transfer(type, "type");
        for (int i = 0; i < kMaxPlanes; ++i)
            transfer.Transfer(planes[i], kPlaneNames[i]);
        transfer.Transfer(dampen, "dampen");
        transfer.Transfer(bounce, "bounce");
        transfer.Transfer(energyLossOnCollision, "energyLossOnCollision");
        transfer.Transfer(minKillSpeed, "minKillSpeed");
        transfer.Transfer(particleRadius, "particleRadius");
        transfer.Align();
        transfer.Transfer(collidesWith, "collidesWith");
        transfer.Transfer(quality, "quality");
        transfer.Align();
        transfer.Transfer(voxelSize, "voxelSize");
        transfer.Transfer(collisionMessages, "collisionMessages");
    }

    void CheckConsistency()
    {
        dampen = std::clamp(dampen, 0.0f, 1.0f);
        bounce = std::clamp(bounce, 0.0f, 2.0f);
        energyLossOnCollision = std::clamp(energyLossOnCollision, 0.0f, 1.0f);
        if (!(particleRadius >= kMinParticleRadius))
            particleRadius = kMinParticleRadius;
        // The plane cache divides positions by the cell size: one that is not positive would
        // make every cell meaningless, so it takes the default.
        if (!(voxelSize > 0.0f) || !std::isfinite(voxelSize))
            voxelSize = kDefaultVoxelSize;
    }

    static constexpr int32_t kTypePlanes = 0;
    static constexpr int32_t kTypeWorld = 1;

    // Main thread, around the job: the planes of this frame in simulation space.
    void BeginUpdate(const ParticleSystemMainState& mainState, ParticleSystemRuntimeState& runtimeState) const;
    static void EndUpdate(ParticleSystemRuntimeState& runtimeState);
    // One step's collisions of the particles from `first` on: hits found, particles reflected,
    // aged, killed, the collision sub-emitters fired and the events recorded.
    void Update(ParticleSystem& system, ParticleBuffer& particles, size_t first, float dt);
    CollisionPlaneCache& GetPlaneCache() { return m_PlaneCache; }

    int32_t type = 0;
    PPtr<Transform> planes[kMaxPlanes];
    float dampen = 0.0f;
    float bounce = 1.0f;
    float energyLossOnCollision = 0.0f;
    float minKillSpeed = 0.0f;
    float particleRadius = kMinParticleRadius;
    BitField collidesWith;
    int32_t quality = 0;
    float voxelSize = kDefaultVoxelSize;
    bool collisionMessages = false;

private:
    // Each particle's hit from `first` on; true when any ray was cast, cache entry asked or
    // plane hit.
    bool FindPlaneHits(const ParticleSystemRuntimeState& runtimeState, const ParticleBuffer& particles, size_t first,
                       ParticleHit* hits) const;
    bool FindWorldHits(const ParticleSystemMainState& mainState, ParticleSystemRuntimeState& runtimeState,
                       const ParticleBuffer& particles, size_t first, float dt, ParticleHit* hits);

    CollisionPlaneCache m_PlaneCache;
};
