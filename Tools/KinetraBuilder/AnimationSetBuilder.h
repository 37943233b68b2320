#pragma once
// Builds the records an animator binds when no clip asset stands behind the clips: a value
// constant of plain counts per storage type, the animation set whose clip entries map each value
// to a clip curve, and the evaluation bindings over them. Tests and benchmarks of the motion
// evaluation use it.

#include "Modules/Animator/Kinetra/EvaluationBindings.h"

#include <cstdint>
#include <vector>

namespace kinetra::builder
{
// Values ordered positions, quaternions, scales, floats, ints; entry IDs are the entry indices.
struct ValueLayout
{
    uint32_t positions = 0;
    uint32_t quaternions = 0;
    uint32_t scales = 0;
    uint32_t floats = 0;
    uint32_t ints = 0;
};

// What one clip drives: per value of each type the clip's first curve for it, or -1 (missing
// entries count as -1), and the clip's object table.
struct ClipCurveMaps
{
    std::vector<int16_t> positions;
    std::vector<int16_t> quaternions;
    std::vector<int16_t> scales;
    std::vector<int16_t> floats;
    std::vector<int16_t> ints;
    std::vector<int32_t> objects;
};

ValueArrayConstant* BuildValueConstant(const ValueLayout& layout, memory::Allocator& allocator);

// Clip i is the controller's clip at position i (null leaves the entry unbound). Every layer's
// mask takes every value; no parameter is driven by a curve and there is no gravity weight.
AnimationSet* BuildAnimationSet(const ControllerConstant& controller, const ValueLayout& layout,
                                const std::vector<const ClipMuscleConstant*>& clips,
                                const std::vector<ClipCurveMaps>& maps, memory::Allocator& allocator);

// Defaults as a fresh value array has them, no skeleton node bound to a value, every layer
// moving the root-motion bone.
EvaluationBindings BuildEvaluationBindings(const AvatarConstant& avatar, const ControllerConstant& controller,
                                           const AnimationSet& set, memory::Allocator& allocator);
} // namespace kinetra::builder
