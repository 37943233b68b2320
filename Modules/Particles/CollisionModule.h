#pragma once

#include "Modules/Particles/ParticleSystemModule.h"
#include "Runtime/Foundation/Utilities/BitField.h"
#include "Runtime/Objects/PPtr.h"

#include <cmath>

class Transform;

// Collisions of particles with up to six planes or with the physics world.
class CollisionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxPlanes = 6;
    static constexpr float kMinParticleRadius = 0.01f;
    static constexpr float kDefaultVoxelSize = 0.5f;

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
};
