#include "Modules/Animator/Kinetra/HumanModel.h"
#include "Modules/Animator/Kinetra/MotionOutput.h"
#include "Modules/Animator/Kinetra/PoseMath.h"

#include <gtest/gtest.h>

namespace motionoutputtests
{
using namespace kinetra;

void ExpectNear(const float4& a, const float4& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
    EXPECT_NEAR(a.w, b.w, 1e-5f) << what;
}

// Every transform of a distinct value, so a group copied into the wrong place shows.
MotionOutput Distinct(float base)
{
    MotionOutput output;
    xform* transforms[] = {&output.m_DX,        &output.m_MotionX,      &output.m_MotionStartX,
                           &output.m_MotionStopX, &output.m_PrevRootX,  &output.m_PrevLeftFootX,
                           &output.m_PrevRightFootX, &output.m_TargetX};
    for (int i = 0; i < 8; ++i)
    {
        transforms[i]->t = {base + i, base - i, 0.5f * i, 0.0f};
        transforms[i]->q = QuaternionAxisAngle({0.0f, 1.0f, 0.0f, 0.0f}, 0.1f * (i + 1) + base);
        transforms[i]->s = {1.0f, 2.0f, 1.0f, 1.0f};
    }
    output.m_GravityWeight = 0.2f + 0.1f * base;
    return output;
}

TEST(MotionOutput, BlendSumsWeightedAndPullsMissingWeightTowardTheIdentity)
{
    MotionOutput a = Distinct(1.0f);
    MotionOutput b = Distinct(2.0f);
    // On the far side of a: taken negated.
    b.m_DX.q = -b.m_DX.q;
    const MotionOutput* sources[] = {&a, &b};
    const float weights[] = {0.25f, 0.5f};
    MotionOutput blended;
    MotionOutputBlend(blended, sources, weights, 2, 1, false, HumanPoseMask());
    ExpectNear(blended.m_DX.t, a.m_DX.t * 0.25f + b.m_DX.t * 0.5f, "delta position");
    ExpectNear(blended.m_DX.q,
               NormalizeQuaternion(a.m_DX.q * 0.25f - b.m_DX.q * 0.5f + float4{0.0f, 0.0f, 0.0f, 0.25f}),
               "delta rotation");
    EXPECT_NEAR(blended.m_GravityWeight, (0.25f * a.m_GravityWeight + 0.5f * b.m_GravityWeight) / 0.75f, 1e-6f);
    ExpectNear(blended.m_MotionStopX.t, a.m_MotionStopX.t * 0.25f + b.m_MotionStopX.t * 0.5f, "motion group");
    EXPECT_EQ(blended.m_DX.s.y, 1.0f);
    // Root motion without a human: feet and target stay zero.
    ExpectNear(blended.m_PrevLeftFootX.q, {}, "feet");
    ExpectNear(blended.m_TargetX.t, {}, "target");

    const float none[] = {0.0f, 0.0f};
    MotionOutputBlend(blended, sources, none, 2, 1, true, HumanPoseMaskFull());
    for (const xform* x : {&blended.m_DX, &blended.m_MotionX, &blended.m_PrevRightFootX, &blended.m_TargetX})
        ExpectNear(x->q, {0.0f, 0.0f, 0.0f, 1.0f}, "zero weight");
    EXPECT_EQ(blended.m_GravityWeight, 0.0f);
}

TEST(MotionOutput, GroupsFollowTheRootMotionAndHumanFlagsAndTheMask)
{
    HumanPoseMask oneLegShort = HumanPoseMaskFull();
    // A left leg muscle (the first muscle of the upper leg) missing.
    for (int k = 0; k < kHumanDoFCount; ++k)
        if (kHumanMuscleAxis[k].bone == kLeftUpperLeg)
        {
            HumanPoseMaskSetBit(oneLegShort, kHumanPoseMaskFirstMuscleBit + k, false);
            break;
        }
    HumanPoseMask noRoot = HumanPoseMaskFull();
    HumanPoseMaskSetBit(noRoot, kHumanPoseMaskRootBit, false);
    struct Case
    {
        const char* name;
        uint32_t rootMotion;
        bool human;
        HumanPoseMask mask;
        bool delta, motion, feet, target;
    };
    const Case cases[] = {
        {"nothing", 0, false, HumanPoseMaskFull(), false, false, false, false},
        {"generic root motion", 1, false, HumanPoseMask(), true, true, false, false},
        {"only the flag's higher bits", 2, false, HumanPoseMask(), false, true, false, false},
        {"human with a full mask", 0, true, HumanPoseMaskFull(), true, false, true, true},
        {"human lacking a leg muscle", 0, true, oneLegShort, true, false, false, true},
        {"human without the root", 0, true, noRoot, false, false, true, false},
    };
    const MotionOutput source = Distinct(3.0f);
    for (const Case& c : cases)
    {
        for (float weight : {1.0f, 1.5f})
        {
            MotionOutput copy = Distinct(0.0f);
            const MotionOutput before = copy;
            MotionOutputLerp(copy, source, c.rootMotion, c.human, c.mask, weight);
            auto took = [](const xform& x, const xform& from) { return x.t.x == from.t.x && x.q.y == from.q.y; };
            EXPECT_EQ(took(copy.m_DX, source.m_DX), c.delta) << c.name;
            EXPECT_EQ(copy.m_GravityWeight == source.m_GravityWeight, c.delta) << c.name;
            EXPECT_EQ(took(copy.m_MotionStartX, source.m_MotionStartX), c.motion) << c.name;
            EXPECT_EQ(took(copy.m_PrevRootX, source.m_PrevRootX), c.feet) << c.name;
            EXPECT_EQ(took(copy.m_PrevRightFootX, source.m_PrevRightFootX), c.feet) << c.name;
            EXPECT_EQ(took(copy.m_TargetX, source.m_TargetX), c.target) << c.name;
            if (!c.motion)
            {
                EXPECT_TRUE(took(copy.m_MotionX, before.m_MotionX)) << c.name;
            }
        }
    }
}

TEST(MotionOutput, LerpMovesPartWayAndClearResets)
{
    MotionOutput destination = Distinct(0.0f);
    const MotionOutput source = Distinct(1.0f);
    const MotionOutput before = destination;
    MotionOutputLerp(destination, source, 1, false, HumanPoseMask(), 0.25f);
    ExpectNear(destination.m_DX.t, before.m_DX.t + (source.m_DX.t - before.m_DX.t) * 0.25f, "position");
    ExpectNear(destination.m_DX.q, NormalizeQuaternion(before.m_DX.q + (source.m_DX.q - before.m_DX.q) * 0.25f),
               "rotation");
    EXPECT_NEAR(destination.m_GravityWeight, before.m_GravityWeight + 0.25f * 0.1f, 1e-6f);

    MotionOutputClear(destination);
    ExpectNear(destination.m_TargetX.q, {0.0f, 0.0f, 0.0f, 1.0f}, "cleared");
    ExpectNear(destination.m_PrevRootX.s, {1.0f, 1.0f, 1.0f, 1.0f}, "cleared scale");
    EXPECT_EQ(destination.m_GravityWeight, 0.0f);
}
} // namespace motionoutputtests
