#include "Modules/Animator/Kinetra/MotionOutput.h"

#include "Modules/Animator/Kinetra/HumanModel.h"
#include "Modules/Animator/Kinetra/PoseMath.h"

namespace kinetra
{
namespace
{
constexpr float4 kZero{0.0f, 0.0f, 0.0f, 0.0f};
constexpr float4 kUnitScale{1.0f, 1.0f, 1.0f, 1.0f};

template <class Operation>
void ForEachSelected(const MotionOutputGroups& groups, MotionOutput& a, const MotionOutput& b, Operation operation)
{
    if (groups.delta)
        operation(a.m_DX, b.m_DX);
    if (groups.motion)
    {
        operation(a.m_MotionX, b.m_MotionX);
        operation(a.m_MotionStartX, b.m_MotionStartX);
        operation(a.m_MotionStopX, b.m_MotionStopX);
    }
    if (groups.feet)
    {
        operation(a.m_PrevRootX, b.m_PrevRootX);
        operation(a.m_PrevLeftFootX, b.m_PrevLeftFootX);
        operation(a.m_PrevRightFootX, b.m_PrevRightFootX);
    }
    if (groups.target)
        operation(a.m_TargetX, b.m_TargetX);
}
} // namespace

MotionOutputGroups SelectMotionOutputGroups(uint32_t rootMotion, bool human, const HumanPoseMask& mask)
{
    const bool rootBit = HumanPoseMaskBit(mask, kHumanPoseMaskRootBit);
    MotionOutputGroups groups;
    groups.delta = (rootMotion & 1u) != 0 || (human && rootBit);
    groups.motion = rootMotion != 0;
    groups.feet = human && HumanPoseMaskHasBothLegs(mask);
    groups.target = human && rootBit;
    return groups;
}

void MotionOutputClear(MotionOutput& output)
{
    output = MotionOutput();
}

void MotionOutputCopy(MotionOutput& destination, const MotionOutput& source, uint32_t rootMotion, bool human,
                      const HumanPoseMask& mask)
{
    if (rootMotion == 0 && !human)
        return;
    const MotionOutputGroups groups = SelectMotionOutputGroups(rootMotion, human, mask);
    ForEachSelected(groups, destination, source, [](xform& d, const xform& s) { d = s; });
    if (groups.delta)
        destination.m_GravityWeight = source.m_GravityWeight;
}

void MotionOutputBlend(MotionOutput& output, const MotionOutput* const* sources, const float* weights, uint32_t count,
                       uint32_t rootMotion, bool human, const HumanPoseMask& mask)
{
    const xform zero{kZero, kZero, kUnitScale};
    output.m_DX = output.m_MotionX = output.m_MotionStartX = output.m_MotionStopX = zero;
    output.m_PrevRootX = output.m_PrevLeftFootX = output.m_PrevRightFootX = output.m_TargetX = zero;
    output.m_GravityWeight = 0.0f;
    if ((rootMotion & 1u) == 0 && !human)
        return;
    const MotionOutputGroups groups = SelectMotionOutputGroups(rootMotion, human, mask);
    float sum = 0.0f;
    for (uint32_t i = 0; i < count; ++i)
    {
        const float w = weights[i];
        ForEachSelected(groups, output, *sources[i], [w](xform& a, const xform& s) {
            a.t = a.t + s.t * w;
            // Only a negative dot flips: the empty sum's dot of -0 keeps the first source as it is.
            a.q = a.q + (QuaternionDot(a.q, s.q) < 0.0f ? -s.q : s.q) * w;
        });
        if (groups.delta)
            output.m_GravityWeight += w * sources[i]->m_GravityWeight;
        sum += w;
    }
    // Weight missing from a full 1 pulls each rotation toward the identity.
    const float rest = Clamp01(1.0f - sum);
    ForEachSelected(groups, output, output,
                    [rest](xform& a, const xform&) { a.q = NormalizeQuaternion(a.q + float4{0.0f, 0.0f, 0.0f, rest}); });
    if (groups.delta && sum > 0.0f)
        output.m_GravityWeight /= sum;
}

void MotionOutputLerp(MotionOutput& destination, const MotionOutput& source, uint32_t rootMotion, bool human,
                      const HumanPoseMask& mask, float weight)
{
    if (weight >= 1.0f)
    {
        MotionOutputCopy(destination, source, rootMotion, human, mask);
        return;
    }
    const MotionOutputGroups groups = SelectMotionOutputGroups(rootMotion, human, mask);
    ForEachSelected(groups, destination, source, [weight](xform& d, const xform& s) { d = XformLerp(d, s, weight); });
    if (groups.delta)
        destination.m_GravityWeight += weight * (source.m_GravityWeight - destination.m_GravityWeight);
}
} // namespace kinetra
