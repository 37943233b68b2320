#pragma once

#include "Runtime/Foundation/Math/Vector2.h"
#include "Runtime/Foundation/Math/Vector3.h"

#include <cstdint>

class Collider;

// One hit of a 3D ray cast, laid out as scripts read it: the collider slot holds the engine's
// collider here and its managed wrapper once a binding hands the record to a script.
struct RaycastHit
{
    Vector3f point;
    Vector3f normal;
    // The kit's face of a mesh collider; 0 for the primitives.
    uint32_t faceID = 0;
    float distance = 0.0f;
    // Barycentric coordinates in the face.
    Vector2f uv;
    Collider* collider = nullptr;
};
static_assert(sizeof(RaycastHit) == 48, "scripts read the record at fixed offsets");
