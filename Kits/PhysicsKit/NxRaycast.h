#pragma once

#include "Kits/PhysicsKit/NxMath.h"

#include <cstdint>

class NxShape;

// A ray from its origin along a unit direction.
struct NxRay
{
    NxVec3 orig;
    NxVec3 dir;
};

// What a caller wants filled of a hit. The kit fills every field whatever is asked; the bits
// are kept so callers say what they rely on.
enum NxRaycastBit : uint32_t
{
    NX_RAYCAST_SHAPE = 1 << 0,
    NX_RAYCAST_IMPACT = 1 << 1,
    NX_RAYCAST_NORMAL = 1 << 2,
    NX_RAYCAST_FACE_INDEX = 1 << 3,
    NX_RAYCAST_DISTANCE = 1 << 4,
    NX_RAYCAST_UV = 1 << 5,
    NX_RAYCAST_FACE_NORMAL = 1 << 6,
    NX_RAYCAST_MATERIAL = 1 << 7,
};

constexpr uint32_t kNxRaycastAllHints = 0xFFu;

// Which actors' shapes a query looks at.
enum NxShapesType : uint32_t
{
    NX_STATIC_SHAPES = 1,
    NX_DYNAMIC_SHAPES = 2,
    NX_ALL_SHAPES = 3,
};

// The largest finite float: the longest ray a query takes.
constexpr float kNxMaxF32 = 3.4028235e38f;

// One hit of a ray: the shape, where and how far along the ray, the surface normal there, the
// triangle of a mesh shape (0 for the others) and the barycentric coordinates in it.
struct NxRaycastHit
{
    NxShape* shape = nullptr;
    NxVec3 worldImpact;
    NxVec3 worldNormal;
    uint32_t faceID = 0;
    float distance = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    uint16_t materialIndex = 0;
    uint32_t flags = 0;
};

// Hears every hit of an all-hits ray cast, in the kit's order; answering false stops the cast.
class NxUserRaycastReport
{
public:
    virtual bool onHit(const NxRaycastHit& hit) = 0;

protected:
    ~NxUserRaycastReport() = default;
};

// An axis-aligned box as its two corners.
struct NxBounds3
{
    NxVec3 min;
    NxVec3 max;
};
