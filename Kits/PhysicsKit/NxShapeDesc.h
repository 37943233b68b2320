#pragma once

#include "Kits/PhysicsKit/NxMath.h"

#include <cstdint>

class NxCCDSkeleton;

enum class NxShapeType : uint8_t
{
    Sphere,
    Box,
    Capsule,
    Convex,
    TriangleMesh,
};

// Shape flags: the three trigger bits together, shapes ray casts pass through, and continuous
// collision detection against dynamic shapes.
enum NxShapeFlag : uint32_t
{
    NX_TRIGGER_ON_ENTER = 1,
    NX_TRIGGER_ON_LEAVE = 2,
    NX_TRIGGER_ON_STAY = 4,
    NX_TRIGGER_ENABLE = 7,
    NX_SF_DISABLE_RAYCASTING = 0x40,
    NX_SF_DYNAMIC_DYNAMIC_CCD = 0x2000,
};

constexpr uint16_t kNxCollisionGroupCount = 32;

// One shape of an actor. Which size fields count depends on the type: box half extents,
// sphere radius, capsule radius and height (the segment between the two cap centres).
struct NxShapeDesc
{
    NxShapeType type = NxShapeType::Sphere;
    NxPose localPose;
    uint16_t group = 0;
    uint16_t materialIndex = 0;
    uint32_t shapeFlags = 0;
    NxVec3 dimensions;
    float radius = 1.0f;
    float height = 1.0f;
    // The kit convex or triangle mesh of a mesh shape.
    const void* mesh = nullptr;
    // Mesh shape flags: 1 smooths sphere contacts on the triangles' edges.
    uint32_t meshFlags = 0;
    NxCCDSkeleton* ccdSkeleton = nullptr;
    void* userData = nullptr;

    // What the kit refuses: a non-finite pose or size, a negative box size, a radius or
    // height of 0 or less, a group above 31, a mesh shape without its mesh.
    bool isValid() const;
};
