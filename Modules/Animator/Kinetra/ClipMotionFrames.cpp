#include "Modules/Animator/Kinetra/ClipMotionFrames.h"

#include "Modules/Animator/Kinetra/PoseMath.h"

#include <cmath>

namespace kinetra
{
namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
// Just below a quarter turn, so the tangent of the half angle stays finite.
constexpr float kLargestHalfAngle = 1.5707954f;
// A delta rotation of w 0 (a half turn) is divided by this instead.
constexpr float kSmallestDeltaW = 0.000001f;
// Normalised times further apart than this mean the clip wrapped between two updates.
constexpr float kWrapThreshold = 0.5f;

xform ThroughWrap(const xform& previous, const xform& current, const xform& leftAt, const xform& enteredAt)
{
    // The current frame seen from where the clip re-enters, carried on from where it left.
    const float4 v = leftAt.s * QuaternionRotate(QuaternionConjugate(enteredAt.q), current.t - enteredAt.t);
    const float4 w = leftAt.t + QuaternionRotate(leftAt.q, v) - previous.t;
    const float4 inversePrevious = QuaternionConjugate(previous.q);
    xform delta;
    delta.t = QuaternionRotate(inversePrevious, w);
    delta.q = QuaternionMultiplyNormalized(
        inversePrevious,
        QuaternionMultiplyNormalized(leftAt.q, QuaternionMultiplyNormalized(QuaternionConjugate(enteredAt.q), current.q)));
    return delta;
}
} // namespace

float4 GroundProjection(const float4& q)
{
    const float4 up{0.0f, 1.0f, 0.0f, 0.0f};
    const float4 u = QuaternionRotate(q, up);
    const float4 axis = Cross3(u, up);
    const float4 arc = NormalizeQuaternion({axis.x, axis.y, axis.z, Dot3(u, up) + Length3(u)});
    return QuaternionMultiplyNormalized(arc, q);
}

float4 YawRotation(float degrees)
{
    float half = degrees * kDegreesToRadians * 0.5f;
    half = half < -kLargestHalfAngle ? -kLargestHalfAngle : (half > kLargestHalfAngle ? kLargestHalfAngle : half);
    return NormalizeQuaternion({0.0f, std::tan(half), 0.0f, 1.0f});
}

xform RelativeTransform(const xform& a, const xform& b)
{
    const float4 inverse = QuaternionConjugate(a.q);
    xform result;
    result.t = QuaternionRotate(inverse, b.t - a.t);
    result.q = QuaternionMultiplyNormalized(inverse, b.q);
    return result;
}

ClipMotionOffsets ComputeClipMotionOffsets(const ClipMuscleConstant& constant, const xform& projectedStart)
{
    ClipMotionOffsets offsets;
    offsets.position = {0.0f, constant.m_Level, 0.0f, 0.0f};
    if (constant.m_KeepOriginalPositionY)
        offsets.position.y = constant.m_Level - projectedStart.t.y;
    if (constant.m_KeepOriginalPositionXZ)
    {
        offsets.position.x = -projectedStart.t.x;
        offsets.position.z = -projectedStart.t.z;
    }
    offsets.rotation = YawRotation(constant.m_OrientationOffsetY);
    if (constant.m_KeepOriginalOrientation)
        offsets.rotation = QuaternionMultiplyNormalized(offsets.rotation, QuaternionConjugate(projectedStart.q));
    return offsets;
}

void ApplyClipMotionOffsets(const ClipMotionOffsets& offsets, xform& frame)
{
    // Positions are shifted, never turned: the offset rotation only re-heads the frame.
    frame.t = frame.t + offsets.position;
    frame.q = QuaternionMultiplyNormalized(offsets.rotation, frame.q);
}

void ApplyClipLoopBlendHolds(const ClipMuscleConstant& constant, const xform& start, xform& frame)
{
    if (constant.m_LoopBlendOrientation)
        frame.q = start.q;
    if (constant.m_LoopBlendPositionY)
        frame.t.y = start.t.y;
    if (constant.m_LoopBlendPositionXZ)
    {
        frame.t.x = start.t.x;
        frame.t.z = start.t.z;
    }
}

void ApplyClipMotionOptions(const ClipMuscleConstant& constant, ClipMotionFrames& frames)
{
    const ClipMotionOffsets offsets = ComputeClipMotionOffsets(constant, frames.start);
    for (xform* frame : {&frames.current, &frames.previous, &frames.start, &frames.stop})
        ApplyClipMotionOffsets(offsets, *frame);
    for (xform* frame : {&frames.current, &frames.previous, &frames.stop})
        ApplyClipLoopBlendHolds(constant, frames.start, *frame);
}

xform ComputeClipMotionDelta(bool loop, float mappedTime, float mappedPreviousTime, bool rawTimesDiffer,
                             const ClipMotionFrames& frames)
{
    if (loop && std::fabs(mappedTime - mappedPreviousTime) > kWrapThreshold)
    {
        if (mappedPreviousTime > mappedTime)
            return ThroughWrap(frames.previous, frames.current, frames.stop, frames.start);
        return ThroughWrap(frames.previous, frames.current, frames.start, frames.stop);
    }
    const bool moved = loop ? mappedTime != mappedPreviousTime : rawTimesDiffer;
    return moved ? RelativeTransform(frames.previous, frames.current) : xform();
}

void KeepDeltaHeading(const ClipMuscleConstant& constant, xform& delta)
{
    const float w = delta.q.w != 0.0f ? delta.q.w : kSmallestDeltaW;
    const float y = constant.m_LoopBlendOrientation ? 0.0f : delta.q.y / w;
    delta.q = NormalizeQuaternion({0.0f, y, 0.0f, 1.0f});
    if (constant.m_LoopBlendPositionY)
        delta.t.y = 0.0f;
    if (constant.m_LoopBlendPositionXZ)
    {
        delta.t.x = 0.0f;
        delta.t.z = 0.0f;
    }
    delta.s = {1.0f, 1.0f, 1.0f, 1.0f};
}
} // namespace kinetra
