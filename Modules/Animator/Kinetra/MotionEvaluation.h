#pragma once
// The motion evaluation of one animator update: after the controller step, every layer's
// playing states are sampled into clip slots, the slots blended into the layer's values, root
// motion and human pose, and the layers mixed into the output by weight, mask and blending
// mode; for a human the feet's speeds move the pivot. Runs on the animator's job, reads only
// shared constants besides the animator's own records and allocates nothing.

#include "Modules/Animator/Kinetra/AnimatorMemory.h"
#include "Modules/Animator/Kinetra/EvaluationBindings.h"

#include <cstdint>

namespace kinetra
{
void EvaluateAnimationSet(const EvaluationBindings& bindings, const AvatarInput& input, AvatarOutput& output,
                          AvatarMemory& memory, AvatarWorkspace& workspace, AnimationSetMemory& setMemory);

// Fills the layer's slots from its state machine output and blends them into the layer's values
// (and the layer motion and pose); output is given for layer 0 only, whose lone full-weight clip
// and overriding blend are written straight into the output values (direct). layerResult, when
// given, is told where the layer's values are: the output, a lone slot's values or layerValues.
// Answers the number of slots used.
uint32_t EvaluateLayerMotion(const EvaluationBindings& bindings, const AvatarInput& input, uint32_t layerIndex,
                             ValueArray& layerValues, AvatarMemory& memory, AvatarWorkspace& workspace,
                             AvatarOutput* output, AnimationSetMemory& setMemory, bool& direct,
                             const ValueArray** layerResult = nullptr);

// blending is the layer's kept blend, given while a transition runs; outputValues for layer 0.
// Answers where the layer's values are: for one slot at full weight its values as they are (the
// output's for layer 0), for an overriding layer 0's blend the output, else layerValues. direct
// tells whether they are the output.
const ValueArray* BlendSlotValues(const ValueArray& defaults, const ValueArrayMask& layerMask, const ClipSlotSet& slots,
                                  uint32_t count, ValueArray& layerValues, BlendingState* blending,
                                  ValueArray* outputValues, bool additive, bool& direct);
void BlendSlotMotions(const ClipSlotSet& slots, uint32_t count, MotionOutput& layerMotion, BlendingState* blending,
                      uint32_t rootMotion, bool human, const HumanPoseMask& mask);
void BlendSlotHumanPoses(const ClipSlotSet& slots, uint32_t count, HumanPose& layerPose, BlendingState* blending);

void MixLayerMotion(const MotionOutput& layerMotion, uint32_t layerIndex, bool additive, MotionOutput& output,
                    bool rootMotion, bool human, const HumanPoseMask& mask, float weight);
// poseB takes the layer; poseA (the pose without goals' influence) only when the mask selects
// the root.
void MixLayerHumanPose(const Human& human, const HumanPose& layerPose, const HumanPoseMask& mask, uint32_t layerIndex,
                       bool additive, HumanPose& poseB, HumanPose& poseA, float weight);
} // namespace kinetra
