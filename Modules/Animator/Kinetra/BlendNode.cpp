// The child weights of the four internal node types.
#include "Modules/Animator/Kinetra/BlendTree.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kinetra
{
namespace
{
// Below any dot product of a unit direction with a blend point a tree would use.
constexpr float kNoDirectionDot = -100000.0f;

bool IsBlendPositionAtOrigin(const float2& p)
{
    return p.x == 0.0f && p.y == 0.0f;
}

float BlendPositionLength(const float2& p)
{
    return std::sqrt(p.x * p.x + p.y * p.y);
}

// At most the two children around x carry weight, summing to 1.
void Blend1d(const float* thresholds, uint32_t count, float x, float* weights)
{
    if (count == 0)
        return;
    x = std::min(std::max(x, thresholds[0]), thresholds[count - 1]);
    for (uint32_t i = 0; i < count; ++i)
    {
        const float t = thresholds[i];
        float weight;
        if (t > x)
        {
            if (i == 0)
                weight = 1.0f;
            else
                weight = thresholds[i - 1] > x ? 0.0f : (x - thresholds[i - 1]) / (t - thresholds[i - 1]);
        }
        else if (i > 0 && thresholds[i - 1] == t && t == x)
        {
            // Equal neighbouring thresholds at x: the lower child of the pair takes it all
            // rather than each dividing by their zero difference.
            weight = 0.0f;
        }
        else if (i == count - 1)
            weight = 1.0f;
        else if (thresholds[i + 1] < x)
            weight = 0.0f;
        else if (thresholds[i + 1] == t)
            weight = 1.0f;
        else
            weight = (x - thresholds[i + 1]) / (t - thresholds[i + 1]);
        weights[i] = weight;
    }
}

void Blend2dSimpleDirectional(const float2* positions, uint32_t count, float x, float y, float* weights)
{
    std::fill(weights, weights + count, 0.0f);
    if (count <= 1)
    {
        if (count == 1)
            weights[0] = 1.0f;
        return;
    }
    if (x == 0.0f && y == 0.0f)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            if (IsBlendPositionAtOrigin(positions[i]))
            {
                weights[i] = 1.0f;
                return;
            }
        }
        std::fill(weights, weights + count, 1.0f / static_cast<float>(count));
        return;
    }
    int32_t centre = -1, left = -1, right = -1;
    float leftDot = kNoDirectionDot, rightDot = kNoDirectionDot;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float2& p = positions[i];
        if (IsBlendPositionAtOrigin(p))
        {
            // Two centres leave the blend undefined: nothing plays.
            if (centre >= 0)
            {
                std::fill(weights, weights + count, 0.0f);
                return;
            }
            centre = static_cast<int32_t>(i);
            continue;
        }
        const float length = BlendPositionLength(p);
        const float dx = p.x / length, dy = p.y / length;
        const float dot = dx * x + dy * y;
        const float cross = dx * y - dy * x;
        if (cross > 0.0f)
        {
            if (dot > leftDot)
            {
                leftDot = dot;
                left = static_cast<int32_t>(i);
            }
        }
        else if (dot > rightDot)
        {
            rightDot = dot;
            right = static_cast<int32_t>(i);
        }
    }
    float remainder = 1.0f;
    const float det =
        left >= 0 && right >= 0 ? positions[left].x * positions[right].y - positions[left].y * positions[right].x : 0.0f;
    // Two children in opposite directions span no wedge for a blend point off their line: the
    // remainder stays whole rather than dividing by their zero determinant.
    if (det != 0.0f)
    {
        const float2& a = positions[left];
        const float2& c = positions[right];
        float ua = (c.y * x - c.x * y) / det;
        float uc = (a.x * y - a.y * x) / det;
        remainder = 1.0f - ua - uc;
        if (remainder < 0.0f)
        {
            const float sum = ua + uc;
            ua /= sum;
            uc /= sum;
            remainder = 0.0f;
        }
        else if (remainder > 1.0f)
        {
            remainder = 1.0f;
            ua = 0.0f;
            uc = 0.0f;
        }
        weights[left] = ua;
        weights[right] = uc;
    }
    if (centre >= 0)
        weights[centre] = remainder;
    else
    {
        for (uint32_t i = 0; i < count; ++i)
            weights[i] += remainder / static_cast<float>(count);
    }
}

// Scratch entry i of the freeform directional node: (signed angle from child i to the blend
// point, blend point length minus child length).
struct PolarScratch
{
    float* entries;
    float Angle(uint32_t i) const { return entries[2 * i]; }
    float MagnitudeDifference(uint32_t i) const { return entries[2 * i + 1]; }
};

float PairWeightDirectional(const Blend2dDataConstant& data, const PolarScratch& scratch, uint32_t count, uint32_t i,
                            uint32_t k, bool blendAtOrigin)
{
    const uint32_t pair = i + k * count;
    float e = data.m_ChildPairVectorArray[pair].x;
    const float f = data.m_ChildPairVectorArray[pair].y;
    const float s = data.m_ChildPairAvgMagInvArray[pair];
    float a = scratch.Angle(i);
    if (IsBlendPositionAtOrigin(data.m_ChildPositionArray[i]))
        e = scratch.Angle(k);
    else if (IsBlendPositionAtOrigin(data.m_ChildPositionArray[k]))
        e = scratch.Angle(i);
    else if (e == 0.0f || blendAtOrigin)
        a = e;
    return 1.0f - (e * a + f * s * scratch.MagnitudeDifference(i)) / (e * e + f * f);
}

void Blend2dFreeformDirectional(const Blend2dDataConstant& data, uint32_t count, float* pairScratch, float x, float y,
                                float* weights)
{
    const float2* positions = data.m_ChildPositionArray.Get();
    const float* magnitudes = data.m_ChildMagnitudeArray.Get();
    const bool blendAtOrigin = x == 0.0f && y == 0.0f;
    const float blendLength = std::sqrt(x * x + y * y);
    for (uint32_t i = 0; i < count; ++i)
    {
        const float2& p = positions[i];
        float angle = 0.0f;
        float difference = blendLength - magnitudes[i];
        if (blendAtOrigin)
            difference = -magnitudes[i];
        else if (!IsBlendPositionAtOrigin(p))
        {
            const float cosine = std::clamp((p.x * x + p.y * y) / (blendLength * BlendPositionLength(p)), -1.0f, 1.0f);
            angle = std::acos(cosine);
            if (p.x * y - p.y * x < 0.0f)
                angle = -angle;
        }
        pairScratch[2 * i] = angle;
        pairScratch[2 * i + 1] = difference;
    }
    const PolarScratch scratch{pairScratch};
    float sum = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
    {
        float weight = 1.0f - std::fabs(scratch.Angle(i)) / std::numbers::pi_v<float>;
        const MotionNeighborList& neighbours = data.m_ChildNeighborListArray[i];
        for (uint32_t n = 0; n < neighbours.m_Count; ++n)
        {
            const float h = PairWeightDirectional(data, scratch, count, i, neighbours.m_NeighborArray[n], blendAtOrigin);
            if (h <= 0.0f)
            {
                weight = 0.0f;
                break;
            }
            weight = std::min(weight, h);
        }
        weights[i] = weight;
        sum += weight;
    }
    for (uint32_t i = 0; i < count; ++i)
        weights[i] = sum > 0.0f ? weights[i] / sum : 1.0f / static_cast<float>(count);
}

void Blend2dFreeformCartesian(const Blend2dDataConstant& data, uint32_t count, float* pairScratch, float x, float y,
                              float* weights)
{
    const float2* positions = data.m_ChildPositionArray.Get();
    for (uint32_t i = 0; i < count; ++i)
    {
        pairScratch[2 * i] = x - positions[i].x;
        pairScratch[2 * i + 1] = y - positions[i].y;
    }
    float sum = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
    {
        float weight = 1.0f;
        const MotionNeighborList& neighbours = data.m_ChildNeighborListArray[i];
        for (uint32_t n = 0; n < neighbours.m_Count; ++n)
        {
            const uint32_t k = neighbours.m_NeighborArray[n];
            if (k == i)
                continue;
            const uint32_t pair = i + k * count;
            const float2& vector = data.m_ChildPairVectorArray[pair];
            const float h = 1.0f - data.m_ChildPairAvgMagInvArray[pair] *
                                       (pairScratch[2 * i] * vector.x + pairScratch[2 * i + 1] * vector.y);
            if (h < 0.0f)
            {
                weight = 0.0f;
                break;
            }
            weight = std::min(weight, h);
        }
        weights[i] = weight;
        sum += weight;
    }
    // All children outside every band: share evenly, as the directional node does, rather than
    // dividing by a zero sum.
    for (uint32_t i = 0; i < count; ++i)
        weights[i] = sum > 0.0f ? weights[i] / sum : 1.0f / static_cast<float>(count);
}
} // namespace

void EvaluateBlendNode(const BlendTreeNodeConstant& node, BlendTreeWorkspace& workspace, float* childWeights, float x,
                       float y)
{
    const uint32_t count = node.m_ChildCount;
    if (node.m_BlendType == kBlend1d)
    {
        if (const Blend1dDataConstant* data = node.m_Blend1dData.Get())
            Blend1d(data->m_ChildThresholdArray.Get(), std::min(count, data->m_ChildCount), x, childWeights);
        return;
    }
    const Blend2dDataConstant* data = node.m_Blend2dData.Get();
    if (data == nullptr || node.m_BlendType > kBlend2dFreeformCartesian)
        return;
    float* pairScratch = workspace.m_PairScratch.Get();
    switch (node.m_BlendType)
    {
        case kBlend2dSimpleDirectional:
            Blend2dSimpleDirectional(data->m_ChildPositionArray.Get(), count, x, y, childWeights);
            break;
        case kBlend2dFreeformDirectional: Blend2dFreeformDirectional(*data, count, pairScratch, x, y, childWeights); break;
        case kBlend2dFreeformCartesian: Blend2dFreeformCartesian(*data, count, pairScratch, x, y, childWeights); break;
        default: break;
    }
}
} // namespace kinetra
