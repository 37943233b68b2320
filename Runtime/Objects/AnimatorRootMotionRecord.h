#pragma once

#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Foundation/Math/Vector3.h"

// What the animator hands with "OnAnimatorMoveBuiltin": the frame's root motion. The first
// component that applies it sets `handled`; when none does, the animator moves the transform
// itself. Plain data shared by the animator and both physics modules.
struct AnimatorRootMotionRecord
{
    Vector3f deltaPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf rootRotation = Quaternionf::identity();
    float gravityWeight = 0.0f;
    bool handled = false;
};
