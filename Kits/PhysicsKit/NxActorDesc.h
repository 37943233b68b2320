#pragma once

#include "Kits/PhysicsKit/NxShapeDesc.h"

#include <cstdint>

// Body flags.
enum NxBodyFlag : uint32_t
{
    NX_BF_DISABLE_GRAVITY = 1,
    NX_BF_FROZEN_POS_X = 2,
    NX_BF_FROZEN_POS_Y = 4,
    NX_BF_FROZEN_POS_Z = 8,
    NX_BF_FROZEN_ROT_X = 16,
    NX_BF_FROZEN_ROT_Y = 32,
    NX_BF_FROZEN_ROT_Z = 64,
    NX_BF_KINEMATIC = 128,
};

enum NxActorFlag : uint32_t
{
    NX_AF_DISABLE_COLLISION = 1,
};

// The moving part of a dynamic actor. A sleep velocity below 0 takes the SDK's.
struct NxBodyDesc
{
    float mass = 1.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    float wakeUpCounter = 0.4f;
    uint32_t flags = 0;
    uint32_t solverIterationCount = 4;
    NxVec3 massSpaceInertia{1.0f, 1.0f, 1.0f};
    NxVec3 linearVelocity;
    NxVec3 angularVelocity;
    float sleepLinearVelocity = -1.0f;
    float sleepAngularVelocity = -1.0f;
};

// An actor: static without a body, dynamic with one. A static actor needs at least one valid
// shape; a dynamic one may start without any and take them later.
struct NxActorDesc
{
    NxPose globalPose;
    float density = 0.0f;
    const NxBodyDesc* body = nullptr;
    const NxShapeDesc* shapes = nullptr;
    uint32_t shapeCount = 0;
    uint16_t group = 0;
    uint32_t flags = 0;
    void* userData = nullptr;
};
