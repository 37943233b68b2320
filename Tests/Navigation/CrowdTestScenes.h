#pragma once
// Crowds on small grid meshes for the crowd tests: members of a usual size and speed, targets by
// point, and steps of a fixed delta time.

#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Crowd/dtCrowdSim.h"
#include "Tests/Navigation/NavTestMeshes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace crowdtest
{
using navtest::CellGrid;
using navtest::GridMesh;

constexpr float kStep = 0.1f;
constexpr uint8_t kAllFlags = kCrowdAvoidance | kCrowdTraverseOffMesh | kCrowdBrakeOnArrival;

inline dtCrowdMemberParams Walker(int32_t priority = 0, uint8_t flags = kAllFlags, float radius = 0.4f)
{
    dtCrowdMemberParams params{};
    params.radius = radius;
    params.height = 2.0f;
    params.maxAcceleration = 8.0f;
    params.maxSpeed = 2.0f;
    params.priority = priority;
    params.updateFlags = flags;
    params.avoidanceQuality = 4;
    params.walkableMask = 0xFFFFFFFFu;
    return params;
}

struct Scene
{
    navtest::MeshPtr mesh;
    std::unique_ptr<dtCrowdSim> crowd;

    explicit Scene(navtest::MeshPtr meshToUse, int capacity = 8, JobScheduler* scheduler = nullptr)
        : mesh(std::move(meshToUse)), crowd(std::make_unique<dtCrowdSim>())
    {
        EXPECT_TRUE(crowd->init(capacity, 100));
        // The largest agent radius gives search extents of (2, 1.5, 2).
        EXPECT_TRUE(crowd->setNavMesh(mesh.get(), 1.0f));
        crowd->setJobScheduler(scheduler);
    }

    int add(float x, float z, const dtCrowdMemberParams& params = Walker())
    {
        const float position[3] = {x, 0.0f, z};
        int index = -1;
        EXPECT_TRUE(crowd->addMember(index, position, params)) << x << ", " << z;
        return index;
    }

    // The nearest polygon to the point with the member's filter, as an agent asks for its destination.
    bool moveTo(int index, float x, float z)
    {
        const float point[3] = {x, 0.0f, z};
        PolyRef ref = 0;
        float nearest[3];
        crowd->query()->findNearestPoly(point, crowd->searchExtents(), *crowd->memberFilter(index), &ref, nearest);
        return ref != 0 && crowd->requestMoveTarget(index, ref, nearest);
    }

    void step(int updates = 1, float dt = kStep)
    {
        for (int i = 0; i < updates; ++i)
            crowd->update(nullptr, dt);
    }

    const dtCrowdMember& member(int index) const { return *crowd->member(index); }

    float distanceTo(int index, float x, float z) const
    {
        const float point[3] = {x, member(index).position[1], z};
        return std::sqrt(NavDist2DSqr(member(index).position, point));
    }
};
} // namespace crowdtest
