#pragma once
// The pieces root motion is computed from, shared by generic and humanoid clips: rotations
// projected onto the ground, the clip's level and orientation offsets with its keep-original
// and loop-blend options, and the delta between two motion frames through a loop's wrap.

#include "Modules/Animation/Kinetra/ClipMuscleConstant.h"

namespace kinetra
{
// Only the turn about the vertical axis, with q's heading.
float4 GroundProjection(const float4& q);
// A turn about y by degrees; beyond +-180 it saturates just short of a half turn.
float4 YawRotation(float degrees);
// B in A's frame, both taken with unit scale.
xform RelativeTransform(const xform& a, const xform& b);

// Motion frames at the current and previous time and the clip's start and stop references.
struct ClipMotionFrames
{
    xform current;
    xform previous;
    xform start;
    xform stop;
};

// The level and orientation offsets and the keep-original re-basing, as they follow from the
// clip's (projected) start frame.
struct ClipMotionOffsets
{
    float4 position;
    float4 rotation{0.0f, 0.0f, 0.0f, 1.0f};
};
ClipMotionOffsets ComputeClipMotionOffsets(const ClipMuscleConstant& constant, const xform& projectedStart);
void ApplyClipMotionOffsets(const ClipMotionOffsets& offsets, xform& frame);
// The loop-blend holds of a frame at the offset start's rotation, height or ground position.
void ApplyClipLoopBlendHolds(const ClipMuscleConstant& constant, const xform& start, xform& frame);
// Offsets on all four frames, then the holds on all but the start.
void ApplyClipMotionOptions(const ClipMuscleConstant& constant, ClipMotionFrames& frames);

// The motion from the previous to the current frame: through the stop and start when a looping
// clip wrapped (normalised times more than half a cycle apart), else their relative transform;
// identity when nothing moved (a clip that does not loop compares the raw times).
xform ComputeClipMotionDelta(bool loop, float mappedTime, float mappedPreviousTime, bool rawTimesDiffer,
                             const ClipMotionFrames& frames);
// The delta's rotation reduced to its turn about y, and the loop-blend holds on it.
void KeepDeltaHeading(const ClipMuscleConstant& constant, xform& delta);
} // namespace kinetra
