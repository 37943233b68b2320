#pragma once
// What the motion evaluation reads of an animator's property bindings: the values the clips
// can write with their defaults, where each avatar skeleton node's values sit, which layers move
// the root-motion bone, and the shared constants the animator was bound with.

#include "Modules/Animation/Kinetra/ValueArrayConstant.h"
#include "Modules/Animator/Kinetra/AnimationSet.h"
#include "Modules/Animator/Kinetra/AvatarConstant.h"
#include "Modules/Animator/Kinetra/ControllerConstant.h"
#include "Modules/Animator/Kinetra/ValueArray.h"

#include <cstdint>

namespace kinetra
{
struct EvaluationBindings
{
    // The first entries of the animation set's value constant: kept transform values and all
    // other values.
    ValueArrayConstant* valueConstant = nullptr;
    ValueArray* defaultValues = nullptr;
    // Per avatar skeleton node (position, rotation, scale) value indices, -1 each by default;
    // null without a skeleton.
    uint32_t skeletonNodeCount = 0;
    int32_t* skeletonValueIndices = nullptr;
    // Per controller layer: 1 when its mask lets the root-motion bone move.
    uint32_t layerCount = 0;
    uint8_t* layerRootMotion = nullptr;
    const AvatarConstant* avatar = nullptr;
    const ControllerConstant* controller = nullptr;
    const AnimationSet* animationSet = nullptr;
};
} // namespace kinetra
