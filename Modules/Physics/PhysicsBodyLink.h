#pragma once

#include "Modules/Physics/PhysicsList.h"

#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"

#include <cstdint>

class NxActor;
class Transform;

enum class RigidbodyInterpolation : int32_t
{
    None = 0,
    Interpolate = 1,
    Extrapolate = 2,
};

// What the physics manager reads and writes of a rigidbody: its kit actor, its Transform,
// its place in the depth-ordering lists. The rigidbody owns it and keeps it current.
struct PhysicsBodyLink : PhysicsListNode
{
    NxActor* actor = nullptr;
    Transform* transform = nullptr;
    // A kinematic body that follows its Transform gets no pose written back.
    bool poseDrivenByTransform = false;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
};

// One per interpolated rigidbody, owned by it and linked into the manager's list while its
// actor is in the main scene.
struct InterpolationRecord : PhysicsListNode
{
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf rotation = Quaternionf::identity();
    PhysicsBodyLink* body = nullptr;
    // Set until a fixed step has recorded a pose.
    int32_t skip = 1;
};
