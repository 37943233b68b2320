#pragma once
// Joint axes: a node's local rotation as up to three normalised muscle values (x the twist about
// the bone, y and z the two swings) and back, through the limits, signs and pre and post
// rotations of the node's axes; and the alignment of a bone's axis with a reference.

#include "Modules/Animator/Kinetra/AvatarConstant.h"

namespace kinetra
{
// (x, y, z, 0) from the node's local rotation. A node without axes gives q.xyz / q.w.
float4 SkeletonGetDoF(const Skeleton& skeleton, const SkeletonPose& pose, int32_t node);
// Replaces the node's local rotation from three values; position and scale stay.
void SkeletonSetDoF(const Skeleton& skeleton, SkeletonPose& pose, const float4& values, int32_t node);

// The rotation the values give for the axes (the node's local rotation).
float4 AxesDoFToRotation(const Axes& axes, const float4& values);
float4 AxesRotationToDoF(const Axes& axes, const float4& rotation);

// Turns rotation in place so that the node's bone axis points where reference's does; its twist
// about the axis stays. Nothing happens for a node without axes.
void SkeletonAlignBoneAxis(const Skeleton& skeleton, const float4& reference, float4& rotation, int32_t node);
} // namespace kinetra
