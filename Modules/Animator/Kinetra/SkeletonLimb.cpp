#include "Modules/Animator/Kinetra/SkeletonLimb.h"

#include "Modules/Animator/Kinetra/PoseMath.h"
#include "Modules/Animator/Kinetra/Skeleton.h"
#include "Modules/Animator/Kinetra/SkeletonAxes.h"

#include <cmath>

namespace kinetra
{
namespace
{
// The middle joint keeps a tenth of its side bend in reserve while the solver bends it.
constexpr float kMiddleSideBendKept = 0.9f;

float ClampUnit(float value)
{
    return value < -1.0f ? -1.0f : (value > 1.0f ? 1.0f : value);
}

// The inner angle at the middle joint of a triangle of sides upper, lower and span.
float InnerAngle(float upper, float lower, float span)
{
    const float denominator = 2.0f * upper * lower;
    if (!(denominator > 0.0f))
        return 0.0f;
    return std::acos(ClampUnit((upper * upper + lower * lower - span * span) / denominator));
}

// kept toward solved by w, solved taken on kept's side.
float4 BlendRotation(const float4& kept, const float4& solved, float w)
{
    return NormalizeQuaternion(kept + (QuaternionAligned(kept, solved) - kept) * w);
}

float4 ParentRotation(const Skeleton& skeleton, const SkeletonPose& global, int32_t node)
{
    const int32_t parent = SkeletonParent(skeleton, node);
    return parent >= 0 ? global.m_X.Get()[parent].q : float4{0.0f, 0.0f, 0.0f, 1.0f};
}
} // namespace

void SkeletonStretchLimb(int32_t top, int32_t middle, int32_t end, const float4& target, float stretch,
                         SkeletonPose& local, const SkeletonPose& global)
{
    if (!(stretch > 0.0f))
        return;
    const xform* g = global.m_X.Get();
    const float length = Length3(g[middle].t - g[top].t) + Length3(g[end].t - g[middle].t);
    if (!(length > 0.0f))
        return;
    const float ratio = Length3(target - g[top].t) / length;
    if (ratio <= 1.0f - stretch)
        return;
    const float x = Clamp01((ratio - (1.0f - stretch)) / (2.0f * stretch));
    const float factor = 1.0f + stretch * x * x;
    xform* l = local.m_X.Get();
    l[middle].t = l[middle].t * factor;
    l[end].t = l[end].t * factor;
}

void SkeletonTwoBoneIK(const Skeleton& skeleton, int32_t top, int32_t middle, int32_t end, const float4& target,
                       SkeletonPose& local, SkeletonPose& global, float weight)
{
    xform* l = local.m_X.Get();
    xform* g = global.m_X.Get();
    const float4 keptTop = l[top].q;
    const float4 keptMiddle = l[middle].q;

    const float4 values = SkeletonGetDoF(skeleton, local, middle);
    SkeletonSetDoF(skeleton, local, {values.x, 0.0f, kMiddleSideBendKept * values.z, 0.0f}, middle);
    SkeletonPoseLocalToGlobalChain(skeleton, local, global, end, middle);

    const float4 upper = g[middle].t - g[top].t;
    const float4 lower = g[end].t - g[middle].t;
    const float upperLength = Length3(upper);
    const float lowerLength = Length3(lower);
    const float current = InnerAngle(upperLength, lowerLength, Length3(g[end].t - g[top].t));
    const float wanted = InnerAngle(upperLength, lowerLength, Length3(target - g[top].t));
    // Turning the lower bone about upper x lower opens the inner angle's complement, so the
    // difference current - wanted turns the span from its length now to the target's distance.
    const float4 axis = Normalize3(Cross3(upper, lower));
    if (Dot3(axis, axis) > 0.0f)
    {
        g[middle].q = QuaternionMultiplyNormalized(QuaternionAxisAngle(axis, current - wanted), g[middle].q);
        l[middle].q = QuaternionMultiplyNormalized(QuaternionConjugate(ParentRotation(skeleton, global, middle)),
                                                   g[middle].q);
    }
    l[middle].q = BlendRotation(keptMiddle, l[middle].q, weight);
    SkeletonPoseLocalToGlobalChain(skeleton, local, global, end, middle);

    const float4 arc = QuaternionArc(g[end].t - g[top].t, target - g[top].t);
    g[top].q = QuaternionMultiplyNormalized(arc, g[top].q);
    const float4 solvedTop =
        QuaternionMultiplyNormalized(QuaternionConjugate(ParentRotation(skeleton, global, top)), g[top].q);
    const float rest = 1.0f - Clamp01(weight);
    l[top].q = BlendRotation(solvedTop, keptTop, rest * rest * rest * rest);
}
} // namespace kinetra
