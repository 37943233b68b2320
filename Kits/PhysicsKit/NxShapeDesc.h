#pragma once

#include "Kits/PhysicsKit/NxMath.h"

#include <cstdint>

class NxCCDSkeleton;
class NxHeightField;

enum class NxShapeType : uint8_t
{
    Sphere,
    Box,
    Capsule,
    Convex,
    TriangleMesh,
    // A ray-cast wheel: it touches the ground through its suspension ray, not by contact.
    Wheel,
    HeightField,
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
// A height field's hole material that names no material: the field has no holes.
constexpr uint16_t kNxNoHoleMaterial = 0xFFFF;

// A tire's force over its slip: rising to the extremum, falling to the asymptote, then flat;
// the stiffness scales it.
struct NxTireFunctionDesc
{
    float extremumSlip = 1.0f;
    float extremumValue = 0.02f;
    float asymptoteSlip = 2.0f;
    float asymptoteValue = 0.01f;
    float stiffnessFactor = 1000000.0f;

    // Slips ordered above 0, values above 0, stiffness not negative.
    bool isValid() const;
    float hermiteEval(float slip) const;
};

// The suspension spring of a wheel, its target a fraction of the travel.
struct NxWheelSpringDesc
{
    float spring = 0.0f;
    float damper = 0.0f;
    float targetValue = 0.0f;
};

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
    // A wheel's: the radius above, these below.
    float suspensionTravel = 1.0f;
    NxWheelSpringDesc suspension;
    NxTireFunctionDesc longitudalTireForceFunction;
    NxTireFunctionDesc lateralTireForceFunction;
    float inverseWheelMass = 1.0f;
    uint32_t wheelFlags = 0;
    // Torques on the wheel's axle (the brake's only against its turning, not below 0) and the
    // steering angle about the wheel's up axis, in radians.
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;
    float steerAngle = 0.0f;
    // A height field's: the kit height field, the size of one raw height unit along y, of a row
    // step along x and of a column step along z. A triangle's material is its 7-bit index with
    // the high bits above it; triangles whose 7-bit index is the hole material are left out of
    // contacts and ray casts.
    const NxHeightField* heightField = nullptr;
    float heightScale = 1.0f;
    float rowScale = 1.0f;
    float columnScale = 1.0f;
    uint16_t materialIndexHighBits = 0;
    uint16_t holeMaterial = kNxNoHoleMaterial;

    // What the kit refuses: a non-finite pose or size, a negative box size, a radius or
    // height of 0 or less, a group above 31, a mesh shape without its mesh, a wheel with a
    // travel not above 0, a negative spring or damper or a tire function it refuses, a torque or
    // steering angle not finite or a negative brake torque, a height
    // field shape without its field, with a scale of 0 or not finite, high bits above nine or
    // a hole material above 127.
    bool isValid() const;
};

// A height field's description over the kit's defaults.
struct NxHeightFieldShapeDesc : NxShapeDesc
{
    NxHeightFieldShapeDesc() { type = NxShapeType::HeightField; }
};

// A wheel's description over the kit's defaults.
struct NxWheelShapeDesc : NxShapeDesc
{
    NxWheelShapeDesc()
    {
        type = NxShapeType::Wheel;
        shapeFlags = 0x120008;
    }
};
