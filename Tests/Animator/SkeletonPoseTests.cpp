#include "Modules/Animator/Kinetra/PoseMath.h"
#include "Modules/Animator/Kinetra/Skeleton.h"
#include "Modules/Animator/Kinetra/SkeletonAxes.h"
#include "Modules/Animator/Kinetra/SkeletonLimb.h"
#include "Tests/Animator/HumanFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace skeletonposetests
{
using namespace kinetra;
using namespace humanfixture;

// A chain of count nodes, each one below the last, along x.
std::vector<NodeDescription> ChainNodes(int count)
{
    static const char* const kNames[] = {"A", "B", "C", "D", "E", "F", "G", "H"};
    std::vector<NodeDescription> nodes;
    for (int i = 0; i < count; ++i)
        nodes.push_back({kNames[i], i - 1, {i == 0 ? 0.0f : 0.5f, 0.0f, 0.0f, 0.0f}, -1});
    return nodes;
}

void ExpectXformNear(const xform& a, const xform& b, float tolerance)
{
    EXPECT_LE(Distance(a.t, b.t), tolerance);
    EXPECT_LE(RotationDistance(a.q, b.q), tolerance);
    EXPECT_LE(Distance(a.s, b.s), tolerance);
}

// A pose with every node turned, moved and scaled differently.
void FillVariedPose(SkeletonPose& pose)
{
    for (uint32_t i = 0; i < pose.m_Count; ++i)
    {
        const float f = static_cast<float>(i + 1);
        xform& x = pose.m_X[i];
        x.t = {0.1f * f, -0.2f + 0.05f * f, 0.3f, 0.0f};
        x.q = NormalizeQuaternion({0.1f * f, 0.3f - 0.05f * f, 0.2f, 1.0f});
        x.s = {1.0f + 0.01f * f, 0.97f, 1.03f - 0.002f * f, 1.0f};
    }
}

TEST(SkeletonPose, CopiesTheNodesBothPosesHaveAndCopiesByIndex)
{
    SkeletonFixture small(ChainNodes(3));
    SkeletonFixture large(ChainNodes(5));
    SkeletonPose* source = small.MakePose();
    FillVariedPose(*source);
    SkeletonPose* destination = large.MakePose();
    CopySkeletonPose(*source, *destination);
    for (uint32_t i = 0; i < 3; ++i)
        ExpectXformNear(destination->m_X[i], source->m_X[i], 1e-7f);
    ExpectXformNear(destination->m_X[3], xform{}, 0.0f);

    // The other way round copies 3 as well and writes nothing past the smaller pose.
    SkeletonPose* big = large.MakePose();
    FillVariedPose(*big);
    CopySkeletonPose(*big, *source);
    ExpectXformNear(source->m_X[2], big->m_X[2], 1e-7f);

    SkeletonPose* scattered = large.MakePose();
    const int32_t indices[] = {4, -1, 0};
    CopySkeletonPoseByIndex(*source, *scattered, 3, indices);
    ExpectXformNear(scattered->m_X[4], source->m_X[0], 1e-7f);
    ExpectXformNear(scattered->m_X[0], source->m_X[2], 1e-7f);
    ExpectXformNear(scattered->m_X[1], xform{}, 0.0f);
}

TEST(SkeletonPose, FindsNodesByIDAndMapsOneSkeletonOntoAnother)
{
    // "B" twice: the lower index answers.
    SkeletonFixture first({{"A", -1, {}, -1}, {"B", 0, {}, -1}, {"C", 1, {}, -1}, {"B", 0, {}, -1}});
    SkeletonFixture second({{"C", -1, {}, -1}, {"X", 0, {}, -1}, {"B", 0, {}, -1}});
    EXPECT_EQ(Skeleton::FindNodeIndex(*first.skeleton, builder::NameID("B")), 1);
    EXPECT_EQ(Skeleton::FindNodeIndex(*first.skeleton, builder::NameID("Z")), -1);

    int32_t* map = BuildSkeletonIndexMap(*first.skeleton, *second.skeleton, first.allocator);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(std::vector<int32_t>(map, map + 4), (std::vector<int32_t>{-1, 2, 0, 2}));
    // Two nodes of the first reach node 2 of the second: the later one stays.
    int32_t* reverse = BuildSkeletonReverseIndexMap(map, *first.skeleton, *second.skeleton, first.allocator);
    ASSERT_NE(reverse, nullptr);
    EXPECT_EQ(std::vector<int32_t>(reverse, reverse + 3), (std::vector<int32_t>{2, -1, 3}));
    DestroySkeletonIndexMap(reverse, first.allocator);
    DestroySkeletonIndexMap(map, first.allocator);
}

TEST(SkeletonPose, LocalToGlobalAndBackReturnsThePoseAndChainsAgreeWithWholePoses)
{
    HumanFixture fixture;
    FillVariedPose(*fixture.local);
    SkeletonPoseLocalToGlobal(*fixture.skeleton, *fixture.local, *fixture.global);

    // Each global is its parent's composed with the local, written out by hand for one node.
    const int32_t hand = fixture.Node("LeftHand");
    const int32_t lowerArm = fixture.Node("LeftLowerArm");
    const xform& parent = fixture.Global(lowerArm);
    const xform& child = fixture.Local(hand);
    const float4 expected = parent.t + QuaternionRotate(parent.q, parent.s * child.t);
    EXPECT_LT(Distance(fixture.Global(hand).t, expected), 1e-6f);

    SkeletonPose* back = fixture.MakePose();
    SkeletonPoseGlobalToLocal(*fixture.skeleton, *fixture.global, *back);
    for (uint32_t i = 0; i < fixture.skeleton->m_Count; ++i)
        ExpectXformNear(back->m_X[i], fixture.local->m_X[i], 1e-5f);

    // A chain from the chest down to the hand, from a global pose whose other nodes are stale.
    SkeletonPose* chained = fixture.MakePose();
    CopySkeletonPose(*fixture.global, *chained);
    const int32_t chest = fixture.Node("Chest");
    for (int32_t node = hand; node >= chest; node = SkeletonParent(*fixture.skeleton, node))
        chained->m_X[static_cast<size_t>(node)] = xform{};
    SkeletonPoseLocalToGlobalChain(*fixture.skeleton, *fixture.local, *chained, hand, chest);
    for (uint32_t i = 0; i < fixture.skeleton->m_Count; ++i)
        ExpectXformNear(chained->m_X[i], fixture.global->m_X[i], 1e-6f);

    // Back up the same chain into a local pose that starts as the default.
    SkeletonPose* chainLocal = fixture.MakePose();
    SkeletonPoseGlobalToLocalChain(*fixture.skeleton, *fixture.global, *chainLocal, hand, chest);
    for (int32_t node = hand; node >= chest; node = SkeletonParent(*fixture.skeleton, node))
        ExpectXformNear(chainLocal->m_X[static_cast<size_t>(node)], fixture.Local(node), 1e-5f);
    ExpectXformNear(chainLocal->m_X[static_cast<size_t>(fixture.Node("Spine"))], xform{}, 0.0f);
}

TEST(SkeletonPose, RotationChainsTouchRotationsAlone)
{
    HumanFixture fixture;
    FillVariedPose(*fixture.local);
    SkeletonPoseLocalToGlobal(*fixture.skeleton, *fixture.local, *fixture.global);
    const int32_t foot = fixture.Node("LeftFoot");
    const int32_t hips = fixture.Node("Hips");

    SkeletonPose* rotations = fixture.MakePose();
    CopySkeletonPose(*fixture.global, *rotations);
    const float4 marker{7.0f, 8.0f, 9.0f, 0.0f};
    for (int32_t node = foot; node > hips; node = SkeletonParent(*fixture.skeleton, node))
    {
        rotations->m_X[static_cast<size_t>(node)].q = Identity();
        rotations->m_X[static_cast<size_t>(node)].t = marker;
    }
    SkeletonPoseLocalToGlobalRotationChain(*fixture.skeleton, *fixture.local, *rotations, foot, hips);
    for (int32_t node = foot; node > hips; node = SkeletonParent(*fixture.skeleton, node))
    {
        EXPECT_LT(RotationDistance(rotations->m_X[static_cast<size_t>(node)].q, fixture.Global(node).q), 1e-6f);
        EXPECT_EQ(Distance(rotations->m_X[static_cast<size_t>(node)].t, marker), 0.0f);
    }

    SkeletonPose* locals = fixture.MakePose();
    SkeletonPoseGlobalToLocalRotationChain(*fixture.skeleton, *fixture.global, *locals, foot, hips);
    for (int32_t node = foot; node > hips; node = SkeletonParent(*fixture.skeleton, node))
    {
        EXPECT_LT(RotationDistance(locals->m_X[static_cast<size_t>(node)].q, fixture.Local(node).q), 1e-5f);
        EXPECT_EQ(Distance(locals->m_X[static_cast<size_t>(node)].t, float4{}), 0.0f);
    }
}

// Axes of one type with the given limits, signs and pre and post rotations on a one-node skeleton.
struct AxesCase
{
    uint32_t type;
    float4 minimum;
    float4 maximum;
    float4 sign;
    float4 pre;
    float4 post;
};

struct AxesFixture : SkeletonFixture
{
    explicit AxesFixture(const AxesCase& c) : SkeletonFixture({{"A", -1, {}, -1}})
    {
        Axes& axes = AxesOf(0);
        axes.m_Type = c.type;
        axes.m_Limit.m_Min = c.minimum;
        axes.m_Limit.m_Max = c.maximum;
        axes.m_Sgn = c.sign;
        axes.m_PreQ = NormalizeQuaternion(c.pre);
        axes.m_PostQ = NormalizeQuaternion(c.post);
    }
    float4 Set(const float4& values)
    {
        SkeletonSetDoF(*skeleton, *local, values, 0);
        return Local(0).q;
    }
    float4 Get() { return SkeletonGetDoF(*skeleton, *local, 0); }
};

constexpr float4 kUnitLimitMin{-1.0f, -1.0f, -1.0f, 0.0f};
constexpr float4 kUnitLimitMax{1.0f, 1.0f, 1.0f, 0.0f};
constexpr float4 kPositive{1.0f, 1.0f, 1.0f, 1.0f};
constexpr float4 kNoRotation{0.0f, 0.0f, 0.0f, 1.0f};

TEST(SkeletonAxes, ValuesBecomeHalfAngleTangentsAndReadBack)
{
    AxesFixture fixture({0, kUnitLimitMin, kUnitLimitMax, kPositive, kNoRotation, kNoRotation});
    const float4 q = fixture.Set({0.5f, -0.5f, 0.0f, 0.0f});
    const float4 expected = NormalizeQuaternion({std::tan(0.25f), -std::tan(0.25f), 0.0f, 1.0f});
    EXPECT_NEAR(q.x, expected.x, 1e-6f);
    EXPECT_NEAR(q.y, expected.y, 1e-6f);
    EXPECT_NEAR(q.z, expected.z, 1e-6f);
    EXPECT_NEAR(q.w, expected.w, 1e-6f);
    const float4 values = fixture.Get();
    EXPECT_NEAR(values.x, 0.5f, 1e-5f);
    EXPECT_NEAR(values.y, -0.5f, 1e-5f);
    EXPECT_NEAR(values.z, 0.0f, 1e-6f);
    EXPECT_EQ(values.w, 0.0f);
}

TEST(SkeletonAxes, LimitsScaleClampAndCutValues)
{
    struct Case
    {
        const char* what;
        float4 minimum;
        float4 maximum;
        float value;
        float readBack;
        float tolerance;
    };
    const Case cases[] = {
        // Half angle 2.5 is clamped just below pi/2; the angle reads back near pi.
        {"a value of 5 with a maximum of 1", kUnitLimitMin, kUnitLimitMax, 5.0f, 3.1411f, 2e-4f},
        {"a minimum of 0 cuts negative values", {0.0f, 0.0f, 0.0f, 0.0f}, kUnitLimitMax, -0.7f, 0.0f, 1e-6f},
        {"a positive minimum passes negatives unscaled", {0.5f, 0.5f, 0.5f, 0.0f}, kUnitLimitMax, -0.7f, -0.7f, 1e-5f},
        {"a negative maximum passes positives unscaled", kUnitLimitMin, {-0.5f, -0.5f, -0.5f, 0.0f}, 0.7f, 0.7f, 1e-5f},
        {"a maximum of 0.5 doubles the angle", kUnitLimitMin, {0.5f, 0.5f, 0.5f, 0.0f}, 0.8f, 0.8f, 1e-5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        AxesFixture fixture({0, c.minimum, c.maximum, kPositive, kNoRotation, kNoRotation});
        fixture.Set({c.value, 0.0f, c.value, 0.0f});
        const float4 values = fixture.Get();
        EXPECT_NEAR(values.x, c.readBack, c.tolerance);
        EXPECT_NEAR(values.z, c.readBack, c.tolerance);
    }
    // Where the minimum cuts, the rotation is the identity.
    AxesFixture cut({0, {0.0f, 0.0f, 0.0f, 0.0f}, kUnitLimitMax, kPositive, kNoRotation, kNoRotation});
    EXPECT_LT(RotationDistance(cut.Set({-0.7f, -0.3f, -1.0f, 0.0f}), Identity()), 1e-7f);
}

TEST(SkeletonAxes, EveryTypeWithSignsAndFrameRotationsReadsBackItsValues)
{
    const float4 pre{0.2f, -0.1f, 0.3f, 0.9f};
    const float4 post{-0.3f, 0.2f, 0.1f, 0.8f};
    const float4 signs{-1.0f, 1.0f, -1.0f, 1.0f};
    const float4 minimum{-1.2f, -0.6f, -0.9f, 0.0f};
    const float4 maximum{0.8f, 1.1f, 0.7f, 0.0f};
    const float4 samples[] = {{0.3f, -0.4f, 0.5f, 0.0f}, {-0.9f, 0.7f, -0.2f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}};
    for (uint32_t type : {0u, 1u, 2u})
    {
        AxesFixture fixture({type, minimum, maximum, signs, pre, post});
        for (const float4& sample : samples)
        {
            SCOPED_TRACE(testing::Message() << "type " << type << " sample " << sample.x << "," << sample.y);
            fixture.Set(sample);
            const float4 values = fixture.Get();
            EXPECT_NEAR(values.x, sample.x, 1e-4f);
            EXPECT_NEAR(values.y, sample.y, 1e-4f);
            EXPECT_NEAR(values.z, sample.z, 1e-4f);
        }
    }
}

TEST(SkeletonAxes, TypeThreeSetsRadiansButReadsThroughTheLimits)
{
    AxesFixture fixture({3, {-2.0f, -2.0f, -2.0f, 0.0f}, {2.0f, 2.0f, 2.0f, 0.0f}, kPositive, kNoRotation, kNoRotation});
    const float4 q = fixture.Set({0.2f, 0.3f, 0.4f, 0.0f});
    // z, then y, then x: the x rotation applies first.
    const float4 expected = QuaternionMultiplyNormalized(
        QuaternionMultiply(QuaternionAxisAngle({0, 0, 1, 0}, 0.4f), QuaternionAxisAngle({0, 1, 0, 0}, 0.3f)),
        QuaternionAxisAngle({1, 0, 0, 0}, 0.2f));
    EXPECT_LT(RotationDistance(q, expected), 1e-6f);
    const float4 values = fixture.Get();
    EXPECT_NEAR(values.x, 0.1f, 1e-5f);
    EXPECT_NEAR(values.y, 0.15f, 1e-5f);
    EXPECT_NEAR(values.z, 0.2f, 1e-5f);

    // At the pole the pitch is a quarter turn and nothing is NaN.
    fixture.Set({0.3f, 1.5707964f, 0.0f, 0.0f});
    const float4 pole = fixture.Get();
    EXPECT_NEAR(pole.y, 1.5707964f / 2.0f, 1e-3f);
    EXPECT_FALSE(std::isnan(pole.x) || std::isnan(pole.z));
}

TEST(SkeletonAxes, ANodeWithoutAxesTakesTheValuesAsTheRotationsVectorPart)
{
    SkeletonFixture fixture({{"A", -1, {}, -1}});
    fixture.skeleton->m_Node[0].m_AxesId = -1;
    SkeletonSetDoF(*fixture.skeleton, *fixture.local, {0.2f, -0.1f, 0.3f, 0.0f}, 0);
    EXPECT_LT(RotationDistance(fixture.Local(0).q, NormalizeQuaternion({0.2f, -0.1f, 0.3f, 1.0f})), 1e-7f);
    const float4 values = SkeletonGetDoF(*fixture.skeleton, *fixture.local, 0);
    EXPECT_NEAR(values.x, 0.2f, 1e-6f);
    EXPECT_NEAR(values.z, 0.3f, 1e-6f);
    // A half turn has w 0: the read stays finite.
    fixture.Local(0).q = {1.0f, 0.0f, 0.0f, 0.0f};
    EXPECT_TRUE(std::isfinite(SkeletonGetDoF(*fixture.skeleton, *fixture.local, 0).x));
}

TEST(SkeletonAxes, AligningABoneAxisTakesTheReferenceDirection)
{
    AxesFixture fixture({1, kUnitLimitMin, kUnitLimitMax, kPositive, kNoRotation, {0.1f, 0.2f, 0.0f, 1.0f}});
    const Axes& axes = fixture.AxesOf(0);
    const float4 reference = AxesDoFToRotation(axes, {0.0f, 0.5f, -0.3f, 0.0f});
    float4 rotation = AxesDoFToRotation(axes, {0.4f, -0.2f, 0.6f, 0.0f});
    SkeletonAlignBoneAxis(*fixture.skeleton, reference, rotation, 0);
    const float4 axis = QuaternionXAxis(QuaternionMultiply(rotation, axes.m_PostQ));
    const float4 wanted = QuaternionXAxis(QuaternionMultiply(reference, axes.m_PostQ));
    EXPECT_LT(Distance(axis, wanted), 1e-5f);

    // A rotation with the reference's swing and a twist of its own already points there: it
    // keeps its twist untouched.
    float4 twisted = AxesDoFToRotation(axes, {0.4f, 0.5f, -0.3f, 0.0f});
    const float4 before = twisted;
    SkeletonAlignBoneAxis(*fixture.skeleton, reference, twisted, 0);
    EXPECT_LT(RotationDistance(twisted, before), 1e-6f);
    fixture.Local(0).q = twisted;
    EXPECT_NEAR(fixture.Get().x, 0.4f, 1e-4f);
}

TEST(SkeletonLimb, StretchesOnlyTowardTargetsNearOrBeyondReach)
{
    struct Case
    {
        float reach;
        float stretch;
        float factor;
    };
    // Reach is the target's distance over the limb's length.
    const Case cases[] = {{1.05f, 0.05f, 1.05f}, {1.0f, 0.05f, 1.0125f}, {0.9f, 0.05f, 1.0f}, {2.0f, 0.05f, 1.05f},
                          {1.5f, 0.0f, 1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "reach " << c.reach << " stretch " << c.stretch);
        SkeletonFixture fixture(ChainNodes(4));
        SkeletonPoseLocalToGlobal(*fixture.skeleton, *fixture.local, *fixture.global);
        const float4 target{c.reach * 1.0f, 0.0f, 0.0f, 0.0f};
        // Top at x 0.5, limb 1.0 long: the target's distance is measured from the top.
        SkeletonStretchLimb(1, 2, 3, {0.5f + target.x, 0.0f, 0.0f, 0.0f}, c.stretch, *fixture.local, *fixture.global);
        EXPECT_NEAR(fixture.Local(2).t.x, 0.5f * c.factor, 1e-6f);
        EXPECT_NEAR(fixture.Local(3).t.x, 0.5f * c.factor, 1e-6f);
        EXPECT_NEAR(fixture.Local(1).t.x, 0.5f, 0.0f);
    }
}

struct LimbFixture : SkeletonFixture
{
    LimbFixture() : SkeletonFixture(ChainNodes(4))
    {
        // The middle joint bent and the top turned a little, as a limb at rest would be.
        SkeletonSetDoF(*skeleton, *local, {0.2f, 0.1f, 0.6f, 0.0f}, 2);
        SkeletonSetDoF(*skeleton, *local, {0.1f, -0.2f, 0.1f, 0.0f}, 1);
        SkeletonPoseLocalToGlobal(*skeleton, *local, *global);
    }
};

TEST(SkeletonLimb, TwoBoneSolverReachesReachableTargetsAtFullWeightAndChangesNothingAtZero)
{
    const float4 targets[] = {{1.0f, 0.4f, 0.1f, 0.0f}, {0.6f, -0.5f, 0.3f, 0.0f}, {1.2f, 0.0f, -0.4f, 0.0f}};
    for (const float4& target : targets)
    {
        SCOPED_TRACE(testing::Message() << "target " << target.x << "," << target.y << "," << target.z);
        LimbFixture fixture;
        SkeletonTwoBoneIK(*fixture.skeleton, 1, 2, 3, target, *fixture.local, *fixture.global, 1.0f);
        SkeletonPoseLocalToGlobal(*fixture.skeleton, *fixture.local, *fixture.global);
        EXPECT_LT(Distance(fixture.Global(3).t, target), 1e-4f);

        LimbFixture still;
        const float4 top = still.Local(1).q;
        const float4 middle = still.Local(2).q;
        SkeletonTwoBoneIK(*still.skeleton, 1, 2, 3, target, *still.local, *still.global, 0.0f);
        EXPECT_LT(RotationDistance(still.Local(1).q, top), 1e-6f);
        EXPECT_LT(RotationDistance(still.Local(2).q, middle), 1e-6f);
    }
}

TEST(SkeletonLimb, TwoBoneSolverAtHalfWeightEndsBetween)
{
    LimbFixture fixture;
    SkeletonPoseLocalToGlobal(*fixture.skeleton, *fixture.local, *fixture.global);
    const float4 start = fixture.Global(3).t;
    const float4 target{0.6f, -0.5f, 0.3f, 0.0f};
    SkeletonTwoBoneIK(*fixture.skeleton, 1, 2, 3, target, *fixture.local, *fixture.global, 0.5f);
    SkeletonPoseLocalToGlobal(*fixture.skeleton, *fixture.local, *fixture.global);
    const float moved = Distance(fixture.Global(3).t, target);
    EXPECT_GT(moved, 1e-3f);
    EXPECT_LT(moved, Distance(start, target));
}
} // namespace skeletonposetests

namespace skeletonposetests
{
bool IsFinite(const xform& x)
{
    for (float v : {x.t.x, x.t.y, x.t.z, x.q.x, x.q.y, x.q.z, x.q.w, x.s.x, x.s.y, x.s.z})
    {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

TEST(SkeletonLimb, DegenerateLimbsAndTargetsStayFinite)
{
    struct Case
    {
        const char* what;
        bool straight;
        float4 target;
    };
    // A straight limb has no bending plane; a target on the top has no direction.
    const Case cases[] = {
        {"a straight limb toward a near target", true, {0.8f, 0.0f, 0.0f, 0.0f}},
        {"a target on the top node", false, {0.5f, 0.0f, 0.0f, 0.0f}},
        {"a straight limb with its target on the top", true, {0.5f, 0.0f, 0.0f, 0.0f}},
        {"a target straight behind the limb", true, {-3.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        SkeletonFixture fixture(ChainNodes(4));
        if (!c.straight)
            SkeletonSetDoF(*fixture.skeleton, *fixture.local, {0.0f, 0.0f, 0.6f, 0.0f}, 2);
        SkeletonPoseLocalToGlobal(*fixture.skeleton, *fixture.local, *fixture.global);
        SkeletonStretchLimb(1, 2, 3, c.target, 0.05f, *fixture.local, *fixture.global);
        SkeletonTwoBoneIK(*fixture.skeleton, 1, 2, 3, c.target, *fixture.local, *fixture.global, 1.0f);
        SkeletonPoseLocalToGlobal(*fixture.skeleton, *fixture.local, *fixture.global);
        for (uint32_t i = 0; i < fixture.skeleton->m_Count; ++i)
            EXPECT_TRUE(IsFinite(fixture.global->m_X[i])) << "node " << i;
    }

    // A limb of zero length is not stretched; a parent of zero scale divides to a finite value.
    SkeletonFixture collapsed({{"A", -1, {}, -1}, {"B", 0, {}, -1}, {"C", 1, {}, -1}, {"D", 2, {}, -1}});
    SkeletonPoseLocalToGlobal(*collapsed.skeleton, *collapsed.local, *collapsed.global);
    SkeletonStretchLimb(1, 2, 3, {1.0f, 0.0f, 0.0f, 0.0f}, 0.05f, *collapsed.local, *collapsed.global);
    EXPECT_EQ(collapsed.Local(2).t.x, 0.0f);
    collapsed.Global(1).s = {0.0f, 0.0f, 0.0f, 1.0f};
    collapsed.Global(2).t = {1.0f, 1.0f, 1.0f, 0.0f};
    SkeletonPoseGlobalToLocalChain(*collapsed.skeleton, *collapsed.global, *collapsed.local, 2, 2);
    EXPECT_TRUE(IsFinite(collapsed.Local(2)));

    // Opposite bone directions have no shortest arc: the rotation stays a unit rotation.
    AxesFixture axes({1, kUnitLimitMin, kUnitLimitMax, kPositive, kNoRotation, kNoRotation});
    float4 rotation = Identity();
    SkeletonAlignBoneAxis(*axes.skeleton, {0.0f, 1.0f, 0.0f, 0.0f}, rotation, 0);
    EXPECT_NEAR(QuaternionDot(rotation, rotation), 1.0f, 1e-6f);
}
} // namespace skeletonposetests
