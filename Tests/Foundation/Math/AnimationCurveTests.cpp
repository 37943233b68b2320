#include "Runtime/Foundation/Math/AnimationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
AnimationCurve MakeCurve(std::vector<Keyframe> keys, CurveWrapMode pre = CurveWrapMode::Clamp, CurveWrapMode post = CurveWrapMode::Clamp)
{
    AnimationCurve curve;
    curve.Assign(keys.data(), keys.data() + keys.size());
    curve.SetPreInfinity(pre);
    curve.SetPostInfinity(post);
    return curve;
}

// An S-shaped curve over [0, 3] with non-zero slopes.
std::vector<Keyframe> WavyKeys()
{
    return {Keyframe(0.0f, 0.0f, 0.0f, 2.0f), Keyframe(1.0f, 1.0f, -1.0f, -1.0f), Keyframe(2.0f, -0.5f, 0.5f, 0.5f), Keyframe(3.0f, 2.0f, 3.0f, 0.0f)};
}
}

TEST(AnimationCurve, EmptyAndSingleKey)
{
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(3.0f), 0.0f);
    EXPECT_EQ(empty.EvaluateClamp(3.0f), 0.0f);
    EXPECT_EQ(empty.EvaluateWithoutCache(3.0f), 0.0f);
    float first, last;
    empty.GetRange(first, last);
    EXPECT_EQ(first, kInfinity);
    EXPECT_EQ(last, -kInfinity);

    AnimationCurve single = MakeCurve({Keyframe(1.0f, 7.0f)}, CurveWrapMode::Repeat, CurveWrapMode::PingPong);
    for (float t : {-100.0f, 1.0f, 5.0f})
    {
        EXPECT_EQ(single.Evaluate(t), 7.0f);
        EXPECT_EQ(single.EvaluateClamp(t), 7.0f);
        EXPECT_EQ(single.EvaluateWithoutCache(t), 7.0f);
    }
}

TEST(AnimationCurve, LinearKeysAndWrapModes)
{
    const std::vector<Keyframe> keys = {Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)};
    AnimationCurve clamp = MakeCurve(keys);
    EXPECT_FLOAT_EQ(clamp.Evaluate(0.5f), 0.5f);
    EXPECT_EQ(clamp.Evaluate(2.0f), 1.0f);
    EXPECT_EQ(clamp.GetEvaluationCache().time, 1.0f);
    EXPECT_EQ(clamp.GetEvaluationCache().timeEnd, kInfinity);

    AnimationCurve repeat = MakeCurve(keys, CurveWrapMode::Repeat, CurveWrapMode::Repeat);
    EXPECT_NEAR(repeat.Evaluate(2.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(repeat.Evaluate(2.25f), 0.25f * 0.25f * (3.0f - 0.5f), 1e-5f);
    EXPECT_NEAR(repeat.Evaluate(-0.75f), repeat.EvaluateWithoutCache(0.25f), 1e-5f);
    // The cache covers the repeated copy of the segment around the time.
    EXPECT_NEAR(repeat.GetEvaluationCache().time, -1.0f, 1e-6f);

    AnimationCurve pingPong = MakeCurve(keys, CurveWrapMode::PingPong, CurveWrapMode::PingPong);
    EXPECT_NEAR(pingPong.Evaluate(2.0f), 0.0f, 1e-6f);
    EXPECT_NEAR(pingPong.Evaluate(1.5f), pingPong.Evaluate(0.5f), 1e-6f);
    EXPECT_NEAR(pingPong.Evaluate(-0.25f), pingPong.Evaluate(0.25f), 1e-6f);
}

TEST(AnimationCurve, CachedAndUncachedEvaluationAgree)
{
    for (CurveWrapMode mode : {CurveWrapMode::PingPong, CurveWrapMode::Repeat, CurveWrapMode::Clamp})
    {
        AnimationCurve curve = MakeCurve(WavyKeys(), mode, mode);
        const AnimationCurve reference = curve;
        // Forward, backward and jumping walks exercise the neighbour search and the binary search.
        std::vector<float> times;
        for (float t = -4.0f; t <= 8.0f; t += 0.07f)
            times.push_back(t);
        for (float t = 7.5f; t >= -3.0f; t -= 0.31f)
            times.push_back(t);
        for (float t : {2.9f, 0.1f, 1.5f, 2.2f, 0.9f})
            times.push_back(t);
        for (float t : times)
        {
            SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(mode) << " t " << t);
            EXPECT_NEAR(curve.Evaluate(t), reference.EvaluateWithoutCache(t), 2e-4f);
        }
    }
}

TEST(AnimationCurve, EvaluateClampIgnoresWrapModes)
{
    AnimationCurve curve = MakeCurve(WavyKeys(), CurveWrapMode::Repeat, CurveWrapMode::PingPong);
    EXPECT_EQ(curve.EvaluateClamp(-5.0f), 0.0f);
    EXPECT_EQ(curve.EvaluateClamp(10.0f), 2.0f);
    EXPECT_NEAR(curve.EvaluateClamp(1.5f), curve.EvaluateWithoutCache(1.5f), 1e-5f);
    // The clamp cache is separate from the evaluation cache.
    EXPECT_NEAR(curve.Evaluate(10.0f), curve.EvaluateWithoutCache(10.0f), 1e-5f);
    EXPECT_EQ(curve.EvaluateClamp(10.0f), 2.0f);
}

TEST(AnimationCurve, PreClampCacheCoversAThousandUnits)
{
    AnimationCurve curve = MakeCurve(WavyKeys());
    EXPECT_EQ(curve.Evaluate(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(curve.GetEvaluationCache().time, -1000.5f);
    EXPECT_EQ(curve.GetEvaluationCache().timeEnd, 0.0f);
    const int indexBefore = curve.GetEvaluationCache().index;
    EXPECT_EQ(curve.Evaluate(-999.5f), 0.0f);
    EXPECT_FLOAT_EQ(curve.GetEvaluationCache().time, -1000.5f);
    EXPECT_EQ(curve.GetEvaluationCache().index, indexBefore);
}

TEST(AnimationCurve, StepKeys)
{
    AnimationCurve curve = MakeCurve({Keyframe(0.0f, 1.0f, 0.0f, kInfinity), Keyframe(1.0f, 5.0f), Keyframe(2.0f, 3.0f, kInfinity, 0.0f)});
    for (float t : {0.0f, 0.5f, 0.999f})
    {
        EXPECT_EQ(curve.Evaluate(t), 1.0f);
        EXPECT_EQ(curve.EvaluateWithoutCache(t), 1.0f);
    }
    EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);
    // The right key's infinite in slope steps the segment before it too.
    EXPECT_EQ(curve.Evaluate(1.7f), 5.0f);
    EXPECT_EQ(curve.EvaluateWithoutCache(1.7f), 5.0f);
    EXPECT_EQ(curve.Evaluate(2.0f), 3.0f);
}

TEST(AnimationCurve, CloseKeysUseAMinimumSegmentLength)
{
    AnimationCurve curve = MakeCurve({Keyframe(0.0f, 0.0f), Keyframe(0.00001f, 1.0f)});
    // Hermite over 0.0001: at 0.000005 the linear-in-s part is tiny, not one half.
    const float s = 0.000005f / 0.0001f;
    EXPECT_NEAR(curve.Evaluate(0.000005f), 3 * s * s - 2 * s * s * s, 1e-4f);
}

TEST(AnimationCurve, RepeatAndPingPongWithoutRangeClamp)
{
    for (CurveWrapMode mode : {CurveWrapMode::PingPong, CurveWrapMode::Repeat})
    {
        AnimationCurve curve = MakeCurve({Keyframe(1.0f, 2.0f), Keyframe(1.0f, 4.0f)}, mode, mode);
        for (float t : {-3.0f, 0.5f, 1.0f, 7.0f})
        {
            const float cached = curve.Evaluate(t);
            const float uncached = curve.EvaluateWithoutCache(t);
            EXPECT_FALSE(std::isnan(cached)) << t;
            EXPECT_FALSE(std::isnan(uncached)) << t;
            EXPECT_FALSE(std::isnan(curve.WrapTime(t))) << t;
        }
        EXPECT_EQ(curve.Evaluate(7.0f), 4.0f);
        EXPECT_EQ(curve.Evaluate(-3.0f), 2.0f);
        EXPECT_EQ(curve.WrapTime(7.0f), 1.0f);
    }
}

TEST(AnimationCurve, WrapTime)
{
    AnimationCurve curve = MakeCurve({Keyframe(1.0f, 0.0f), Keyframe(3.0f, 1.0f)}, CurveWrapMode::PingPong, CurveWrapMode::Repeat);
    EXPECT_FLOAT_EQ(curve.WrapTime(4.5f), 2.5f);
    EXPECT_FLOAT_EQ(curve.WrapTime(0.5f), 1.5f);
    EXPECT_FLOAT_EQ(curve.WrapTime(-2.5f), 1.5f);
    EXPECT_FLOAT_EQ(curve.WrapTime(2.0f), 2.0f);
    curve.SetPreInfinity(CurveWrapMode::Clamp);
    EXPECT_EQ(curve.WrapTime(-10.0f), 1.0f);
}

TEST(AnimationCurve, FindIndexUsesTheHintAndFallsBackToSearch)
{
    const AnimationCurve curve = MakeCurve(WavyKeys());
    AnimationCurve::Cache cache = curve.GetEvaluationCache();
    struct Case
    {
        int hint;
        float time;
        int left;
        int right;
    };
    const Case cases[] = {
        {0, 0.5f, 0, 1}, {0, 2.5f, 2, 3}, {3, 0.2f, 0, 1}, {2, 1.0f, 1, 2}, {-1, 1.5f, 1, 2}, {1, 3.0f, 3, 3}, {7, 2.0f, 2, 3},
    };
    for (const Case& c : cases)
    {
        cache.index = c.hint;
        int left = -5, right = -5;
        curve.FindIndex(cache, c.time, left, right);
        EXPECT_EQ(left, c.left) << c.hint << " " << c.time;
        EXPECT_EQ(right, c.right) << c.hint << " " << c.time;
    }
}

TEST(AnimationCurve, AddKeyKeepsOrderAndRefusesDuplicates)
{
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(Keyframe(1.0f, 1.0f)), 0);
    EXPECT_EQ(curve.AddKey(Keyframe(3.0f, 3.0f)), 1);
    EXPECT_EQ(curve.AddKey(Keyframe(2.0f, 2.0f)), 1);
    EXPECT_EQ(curve.AddKey(Keyframe(0.0f, 0.0f)), 0);
    EXPECT_EQ(curve.Evaluate(1.5f), curve.EvaluateWithoutCache(1.5f));
    EXPECT_EQ(curve.AddKey(Keyframe(2.0f, 99.0f)), -1);
    ASSERT_EQ(curve.GetKeyCount(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(curve.GetKey(i).time, static_cast<float>(i));
        EXPECT_EQ(curve.GetKey(i).value, static_cast<float>(i));
    }
    // Adding a key invalidated the cache: the new key is seen at once.
    EXPECT_EQ(curve.AddKey(Keyframe(1.5f, 10.0f)), 2);
    EXPECT_EQ(curve.Evaluate(1.5f), 10.0f);
}

TEST(AnimationCurve, ScaleTime)
{
    AnimationCurve curve = MakeCurve(WavyKeys());
    const AnimationCurve original = curve;
    EXPECT_NEAR(curve.Evaluate(1.5f), original.EvaluateWithoutCache(1.5f), 1e-5f);
    ASSERT_TRUE(curve.ScaleTime(2.0f));
    EXPECT_EQ(curve.GetKey(1).time, 2.0f);
    EXPECT_EQ(curve.GetKey(1).inSlope, -0.5f);
    for (float t : {0.3f, 1.5f, 2.7f})
        EXPECT_NEAR(curve.Evaluate(2.0f * t), original.EvaluateWithoutCache(t), 1e-4f) << t;

    // Running time backwards mirrors the curve and keeps the keys sorted.
    AnimationCurve mirrored = original;
    ASSERT_TRUE(mirrored.ScaleTime(-1.0f));
    float first, last;
    mirrored.GetRange(first, last);
    EXPECT_EQ(first, -3.0f);
    EXPECT_EQ(last, 0.0f);
    for (float t : {0.3f, 1.5f, 2.7f})
        EXPECT_NEAR(mirrored.Evaluate(-t), original.EvaluateWithoutCache(t), 1e-4f) << t;

    for (float bad : {0.0f, kInfinity, std::nanf("")})
    {
        AnimationCurve refused = original;
        EXPECT_FALSE(refused.ScaleTime(bad));
        EXPECT_EQ(refused.GetKey(1).time, 1.0f);
    }
}

TEST(AnimationCurveVec3, EvaluateClampPerComponent)
{
    using Key = KeyframeTpl<Vector3f>;
    const Key keys[] = {Key(0.0f, Vector3f(0, 0, 0), Vector3f::zero, Vector3f(0, kInfinity, 0)), Key(2.0f, Vector3f(2, 4, -2))};
    AnimationCurveVec3 curve;
    curve.Assign(keys, keys + 2);
    const Vector3f mid = curve.EvaluateClamp(1.0f);
    EXPECT_NEAR(mid.x, 1.0f, 1e-6f);
    EXPECT_EQ(mid.y, 0.0f); // only y steps
    EXPECT_NEAR(mid.z, -1.0f, 1e-6f);
    EXPECT_EQ(curve.EvaluateClamp(5.0f), Vector3f(2, 4, -2));
    EXPECT_EQ(curve.EvaluateClamp(-5.0f), Vector3f(0, 0, 0));
}

TEST(AnimationCurveQuat, EvaluateClampStepsAllComponents)
{
    using Key = KeyframeTpl<Quaternionf>;
    const Quaternionf zero(0, 0, 0, 0);
    const Key keys[] = {Key(0.0f, Quaternionf(0, 0, 0, 1)), Key(1.0f, Quaternionf(0, 1, 0, 0))};
    AnimationCurveQuat curve;
    curve.Assign(keys, keys + 2);
    EXPECT_EQ(keys[0].inSlope, zero);
    const Quaternionf mid = curve.EvaluateClamp(0.5f);
    EXPECT_NEAR(mid.y, 0.5f, 1e-6f);
    EXPECT_NEAR(mid.w, 0.5f, 1e-6f);

    Key stepped[2] = {keys[0], keys[1]};
    stepped[1].inSlope = Quaternionf(0, 0, kInfinity, 0);
    curve.Assign(stepped, stepped + 2);
    EXPECT_EQ(curve.EvaluateClamp(0.5f), Quaternionf(0, 0, 0, 1));
    EXPECT_EQ(curve.EvaluateClamp(1.0f), Quaternionf(0, 1, 0, 0));
}
