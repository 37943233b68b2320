#pragma once
// One side (current or next state) of a layer's state machine output sampled into clip slots:
// per clip leaf the clip's time, its sampled values through the clip's curve maps with the mask
// of what it drives, the additive and loop-blend corrections, its root motion and human pose,
// the slot weight and an event record. Also how a root-motion bone gives up the motion the
// root carries. Nothing here allocates.

#include "Modules/Animator/Kinetra/AnimatorMemory.h"
#include "Modules/Animator/Kinetra/EvaluationBindings.h"

#include <cstdint>

namespace kinetra
{
// What sampling one layer's states reads, resolved once for both sides of the layer.
struct StateClipSampling
{
    const EvaluationBindings* bindings = nullptr;
    const AvatarInput* input = nullptr;
    const AnimationSet* set = nullptr;
    const AnimationSetClip* setClips = nullptr;
    const ValueArray* defaults = nullptr;
    AvatarWorkspace* workspace = nullptr;
    ControllerWorkspace* cw = nullptr;
    ClipSlotSet* slots = nullptr;
    ClipOutput* clipOutput = nullptr;
    AnimationSetMemory* setMemory = nullptr;
    ValueArray* outputValues = nullptr;
    uint32_t layerIndex = 0;
    bool additive = false;
    bool human = false;
    bool rootMotionBone = false;
};

// False when a record sampling needs is missing.
bool ResolveStateClipSampling(const EvaluationBindings& bindings, const AvatarInput& input, uint32_t layerIndex,
                              bool additive, AvatarWorkspace& workspace, ValueArray* outputValues,
                              AnimationSetMemory& setMemory, StateClipSampling& sampling);
// One side's leaves of the layer's motion set into slots, as EvaluateStateClips does.
void SampleStateClips(const StateClipSampling& sampling, const StateOutput& side, uint32_t motionSet, float weight,
                      uint32_t& slotCount);

// outputValues (layer 0 only, else null) takes slot 0's values in place of the slot's own, so a
// lone full-weight clip needs no copy. slotCount is the next free slot and grows by one per
// evaluated leaf.
void EvaluateStateClips(const EvaluationBindings& bindings, const AvatarInput& input, uint32_t layerIndex,
                        bool additive, bool isCurrent, uint32_t& slotCount, AvatarWorkspace& workspace,
                        ValueArray* outputValues, AnimationSetMemory& setMemory, float weight);

// The sampled curves into values through the clip's curve maps; what the clip does not drive
// takes its default and is left out of the mask. An int takes the clip's object-table entry
// only when the sampled index lies inside the table. A given layer mask also takes the clip's
// flags (or-ed in). Answers the mask of what the clip drove: clipMask, or for a clip with a
// value plan the plan's flags (clipMask then gets only the ints' flags, which the plan leaves
// clear).
const ValueArrayMask& ValuesFromClip(const ValueArray& defaults, const ClipOutput& clipOutput,
                                     const AnimationSetClip& clip, uint32_t objectTableStride, ValueArray& values,
                                     ValueArrayMask& clipMask, ValueArrayMask* layerMask = nullptr);

// The masked values at the clip's first and last frame (ints untouched).
void ClipStartStopValues(const ClipMuscleConstant& constant, const AnimationSetClip& clip, const ValueArrayMask& clipMask,
                         ValueArray& startValues, ValueArray& stopValues);

// The values of the root-motion bone chain re-based under the motion transform, so the root
// carries the motion and the bone keeps only what is left; done for the motion, start and stop
// references with the matching values.
void RootMotionFromBone(const EvaluationBindings& bindings, MotionOutput& motion, ValueArray& values,
                        ValueArray& startValues, ValueArray& stopValues, AvatarWorkspace& workspace);
void RemoveBoneMotion(const EvaluationBindings& bindings, const xform& motionX, ValueArray& values,
                      AvatarWorkspace& workspace);
} // namespace kinetra
