#pragma once
// The records of the crowd: what a caller asks of a member, the member as the crowd moves it,
// its crossing of an off-mesh link, and the moving obstacles it avoids.

#include "Modules/Navigation/Core/NavStatus.h"
#include "Modules/Navigation/Crowd/dtCorridor.h"
#include "Modules/Navigation/Crowd/dtWallBoundary.h"

#include <cstdint>
#include <limits>

// Update flags of a member.
constexpr uint8_t kCrowdAvoidance = 1; // neighbours, walls, velocity sampling, collision push
constexpr uint8_t kCrowdTraverseOffMesh = 2; // the crowd animates off-mesh links by itself
constexpr uint8_t kCrowdBrakeOnArrival = 4;

// Member states.
constexpr uint8_t kCrowdIdle = 0; // no target; does not move by itself
constexpr uint8_t kCrowdMoving = 1;
constexpr uint8_t kCrowdOnOffMeshLink = 2;
constexpr uint8_t kCrowdWaitingForLink = 3; // at the start of a link another member is using

constexpr int kCrowdMaxNeighbours = 8;
constexpr int kCrowdMaxCorners = 4;
constexpr int kCrowdAvoidanceQualities = 5;
// The remaining distance of a member whose goal lies beyond its corners or across a link.
constexpr float kCrowdUnknownDistance = std::numeric_limits<float>::infinity();

// How much of a push or a yield a member takes from a neighbour by priority: `equal` on equal
// priority, `lower` when the member's priority is the lower one, nothing when it is the higher.
inline float CrowdPriorityShare(int32_t own, int32_t other, float equal, float lower)
{
    if (own == other)
        return equal;
    return own < other ? lower : 0.0f;
}

struct dtCrowdMemberParams
{
    float radius;
    float height;
    float maxAcceleration;
    float maxSpeed;
    // A member ignores neighbours whose priority is lower than its own; on equal priority both yield.
    int32_t priority;
    uint8_t updateFlags;
    uint8_t avoidanceQuality; // 0..4
    uint32_t walkableMask; // include mask of the member's filter
};

struct dtCrowdNeighbour
{
    int32_t gridId; // members: their place in the update's active list; obstacles after them
    float timeToContact;
};

struct dtCrowdMember
{
    dtCorridor corridor;
    dtWallBoundary boundary;
    dtCrowdMemberParams params;
    dtCrowdNeighbour neighbours[kCrowdMaxNeighbours];
    // While the slot is free: the next free slot.
    int32_t neighbourCount;
    PolyRef cornerRefs[kCrowdMaxCorners];
    float cornerPoints[kCrowdMaxCorners * 3];
    uint8_t cornerFlags[kCrowdMaxCorners]; // kNavCornerStart, kNavCornerEnd, kNavCornerOffMesh
    int32_t cornerCount;
    float position[3];
    float displacement[3]; // the last collision push
    float desiredVelocity[3];
    float velocity[3];
    float newVelocity[3]; // the sampler's answer
    // The position before the update moved the member; after the update, the velocity measured over it.
    float measuredVelocity[3];
    float remainingDistance; // -1: not yet computed, +infinity: cannot be told
    float optimizeTimer; // seconds since the path was last re-searched
    float desiredSpeed;
    uint8_t state;
    uint8_t active;
    uint8_t stopped;
    uint8_t braking; // this update
    uint8_t requestPending;
};

// A member's crossing of an off-mesh link, animated by the crowd.
struct dtOffMeshTraversal
{
    float startPosition[3]; // where the member was when it began
    float linkStart[3];
    float linkEnd[3];
    PolyRef link; // 0: none
    float t;
    float tMax; // xz distance from the link's start to its end
};

struct dtCrowdObstacle
{
    float position[3];
    float velocity[3];
    float radius;
    float height;
};
