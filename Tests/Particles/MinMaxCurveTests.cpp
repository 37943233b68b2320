#include "Modules/Particles/MinMaxCurve.h"
#include "Modules/Particles/ModuleSpace.h"
#include "Modules/Particles/PolynomialCurve.h"
#include "Modules/Particles/Rand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
AnimationCurve MakeCurve(std::vector<Keyframe> keys)
{
    AnimationCurve curve;
    curve.Assign(keys.data(), keys.data() + keys.size());
    return curve;
}

// A bumpy curve that fits the two-segment form: keys at 0, 0.3 and 1 with slopes.
AnimationCurve BumpyCurve()
{
    return MakeCurve({Keyframe(0.0f, 1.0f, 0.0f, 4.0f), Keyframe(0.3f, 2.5f, -1.0f, -1.0f),
                      Keyframe(1.0f, -0.5f, 2.0f, 0.0f)});
}

// Integral (and double integral) of the curve from 0 by the midpoint rule.
double NumericIntegral(const AnimationCurve& curve, float upTo, float scale, bool twice)
{
    const int steps = 20000;
    const double h = upTo / steps;
    double single = 0.0;
    double doubled = 0.0;
    for (int i = 0; i < steps; ++i)
    {
        const double value = scale * curve.EvaluateWithoutCache(static_cast<float>((i + 0.5) * h));
        doubled += h * (single + 0.5 * value * h);
        single += value * h;
    }
    return twice ? doubled : single;
}
} // namespace

TEST(MinMaxCurve, EvaluatesEachModeAsTheRandomFactorSays)
{
    MinMaxCurve constant;
    for (const float t : {0.0f, 0.5f, 1.0f})
        EXPECT_EQ(constant.Evaluate(t, 0.7f), 1.0f);

    MinMaxCurve twoConstants;
    twoConstants.minMaxState = MinMaxCurveMode::TwoScalars;
    SetCurveConstant(twoConstants.minCurve, 0.0f);
    SetCurveConstant(twoConstants.maxCurve, 10.0f);
    EXPECT_FLOAT_EQ(twoConstants.Evaluate(0.2f, 0.5f), 5.0f);
    SetCurveConstant(twoConstants.minCurve, 2.0f);
    SetCurveConstant(twoConstants.maxCurve, 6.0f);
    EXPECT_FLOAT_EQ(twoConstants.Evaluate(0.9f, 0.25f), 3.0f);

    // Through the polynomial forms and through the curves themselves the values agree.
    MinMaxCurve twoCurves;
    twoCurves.minMaxState = MinMaxCurveMode::TwoCurves;
    twoCurves.scalar = 2.0f;
    twoCurves.maxCurve = BumpyCurve();
    twoCurves.minCurve = MakeCurve({Keyframe(0.0f, -1.0f), Keyframe(1.0f, 1.0f)});
    MinMaxCurve fast = twoCurves;
    ASSERT_FALSE(twoCurves.IsOptimized());
    ASSERT_TRUE(fast.BuildOptimizedCurves());
    for (const float t : {0.0f, 0.1f, 0.3f, 0.65f, 1.0f})
        EXPECT_NEAR(fast.Evaluate(t, 0.3f), twoCurves.Evaluate(t, 0.3f), 1e-5f) << t;
}

TEST(MinMaxCurve, TwoSegmentFormFitsUpToThreeKeysFromZeroToOne)
{
    struct Case
    {
        std::vector<Keyframe> keys;
        bool fits;
        float split;
    };
    const Case cases[] = {
        {{}, true, 1.0f},
        {{Keyframe(0.4f, 3.0f)}, true, 1.0f},
        {{Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)}, true, 1.0f},
        {{Keyframe(0.0f, 0.0f), Keyframe(0.3f, 1.0f), Keyframe(1.0f, 0.0f)}, true, 0.3f},
        {{Keyframe(0.0f, 0.0f), Keyframe(0.5f, 1.0f), Keyframe(1.0f, 0.0f)}, true, 0.5f},
        {{Keyframe(0.1f, 0.0f), Keyframe(1.0f, 1.0f)}, false, 0.0f},
        {{Keyframe(0.0f, 0.0f), Keyframe(0.2f, 1.0f), Keyframe(0.6f, 1.0f), Keyframe(1.0f, 0.0f)}, false, 0.0f},
    };
    for (const Case& c : cases)
    {
        const AnimationCurve curve = MakeCurve(c.keys);
        OptimizedPolyCurve form;
        EXPECT_EQ(form.Build(curve, 1.0f), c.fits) << c.keys.size();
        if (!c.fits)
            continue;
        EXPECT_EQ(form.splitTime, c.split);
        for (const float t : {0.0f, 0.2f, 0.31f, 0.75f, 1.0f})
        {
            const float expected = c.keys.empty() ? 0.0f : curve.EvaluateWithoutCache(t);
            EXPECT_NEAR(form.Evaluate(t), expected, 1e-5f) << t;
        }
    }
}

TEST(MinMaxCurve, IntegralsOfBothFormsMatchNumericalIntegration)
{
    const AnimationCurve curve = BumpyCurve();
    const float scale = 1.5f;
    OptimizedPolyCurve single, twice;
    ASSERT_TRUE(single.Build(curve, scale));
    twice = single;
    single.Integrate();
    twice.DoubleIntegrate();
    PolynomialCurve eightSingle, eightTwice;
    ASSERT_TRUE(eightSingle.Build(curve, scale));
    eightTwice = eightSingle;
    eightSingle.Integrate();
    eightTwice.DoubleIntegrate();
    for (const float t : {0.1f, 0.3f, 0.55f, 0.9f, 1.0f})
    {
        const double integral = NumericIntegral(curve, t, scale, false);
        const double doubleIntegral = NumericIntegral(curve, t, scale, true);
        EXPECT_NEAR(single.EvaluateIntegral(t), integral, 1e-4) << t;
        EXPECT_NEAR(eightSingle.EvaluateIntegral(t), integral, 1e-4) << t;
        EXPECT_NEAR(twice.EvaluateDoubleIntegral(t), doubleIntegral, 1e-4) << t;
        EXPECT_NEAR(eightTwice.EvaluateDoubleIntegral(t), doubleIntegral, 1e-4) << t;
    }

    // Keys inside the span add constant segments before and after them.
    const AnimationCurve inner =
        MakeCurve({Keyframe(0.2f, 1.0f), Keyframe(0.5f, 3.0f, 1.0f, -2.0f), Keyframe(0.8f, 2.0f)});
    PolynomialCurve eight;
    ASSERT_TRUE(eight.Build(inner, 1.0f));
    EXPECT_EQ(eight.segmentCount, 4);
    EXPECT_FLOAT_EQ(eight.endTimes[0], 0.2f);
    EXPECT_FLOAT_EQ(eight.endTimes[3], 1.01f);
    PolynomialCurve innerIntegral = eight;
    innerIntegral.DoubleIntegrate();
    for (const float t : {0.1f, 0.35f, 0.7f, 0.95f})
    {
        EXPECT_NEAR(eight.Evaluate(t), inner.EvaluateWithoutCache(t), 1e-5f) << t;
        EXPECT_NEAR(innerIntegral.EvaluateDoubleIntegral(t), NumericIntegral(inner, t, 1.0f, true), 1e-4) << t;
    }
    std::vector<Keyframe> many;
    // Ten keys from 0 to 1 make nine segments, one too many.
    for (int i = 0; i < 10; ++i)
        many.push_back(Keyframe(static_cast<float>(i) / 9.0f, 0.0f));
    EXPECT_FALSE(PolynomialCurve::Fits(MakeCurve(many)));
    many.clear();
    for (int i = 0; i < 9; ++i)
        many.push_back(Keyframe(static_cast<float>(i) / 8.0f, 0.0f));
    EXPECT_TRUE(PolynomialCurve::Fits(MakeCurve(many)));
}

TEST(MinMaxCurve, RangesCoverValuesAndIntegrals)
{
    MinMaxCurve constantTwo;
    constantTwo.minMaxState = MinMaxCurveMode::Curve;
    SetCurveConstant(constantTwo.maxCurve, 2.0f);
    ASSERT_TRUE(constantTwo.BuildOptimizedCurves());
    float low = -1.0f, high = -1.0f;
    constantTwo.GetIntegralRange(low, high);
    EXPECT_FLOAT_EQ(low, 0.0f);
    EXPECT_FLOAT_EQ(high, 2.0f);
    constantTwo.GetDoubleIntegralRange(low, high);
    EXPECT_FLOAT_EQ(low, 0.0f);
    EXPECT_FLOAT_EQ(high, 1.0f);
    // The eight-segment form runs to 1.01.
    MinMaxCurve unoptimized;
    unoptimized.minMaxState = MinMaxCurveMode::Curve;
    SetCurveConstant(unoptimized.maxCurve, 2.0f);
    unoptimized.GetIntegralRange(low, high);
    EXPECT_FLOAT_EQ(low, 0.0f);
    EXPECT_NEAR(high, 2.02f, 1e-5f);

    MinMaxCurve twoCurves;
    twoCurves.minMaxState = MinMaxCurveMode::TwoCurves;
    twoCurves.scalar = 2.0f;
    twoCurves.maxCurve = MakeCurve({Keyframe(0.0f, 0.0f, 1.0f, 1.0f), Keyframe(1.0f, 1.0f, 1.0f, 1.0f)});
    twoCurves.minCurve = MakeCurve({Keyframe(0.0f, 2.0f, 1.0f, 1.0f), Keyframe(1.0f, 3.0f, 1.0f, 1.0f)});
    twoCurves.GetRange(low, high);
    EXPECT_FLOAT_EQ(low, 0.0f);
    EXPECT_FLOAT_EQ(high, 6.0f);

    // An overshooting segment widens the range by its turning point.
    MinMaxCurve overshoot;
    overshoot.maxCurve = MakeCurve({Keyframe(0.0f, 0.0f, 0.0f, 4.0f), Keyframe(1.0f, 0.0f, -4.0f, 0.0f)});
    overshoot.GetRange(low, high);
    EXPECT_FLOAT_EQ(low, 0.0f);
    EXPECT_NEAR(high, 1.0f, 1e-5f);
}

TEST(MinMaxCurve, SolveCubicFindsTheRealRoots)
{
    struct Case
    {
        float a, b, c, d;
        std::vector<float> roots;
    };
    const Case cases[] = {
        {0, 0, 0, 1, {}},
        {0, 0, 2, -4, {2}},
        {0, 1, 0, -1, {-1, 1}},
        {0, 1, 0, 1, {}},
        {1, 0, 0, -8, {2}},
        {1, -6, 11, -6, {1, 2, 3}},
        {2, -4, -22, 24, {-3, 1, 4}},
    };
    for (const Case& c : cases)
    {
        float roots[3];
        const int count = SolveCubic(c.a, c.b, c.c, c.d, roots);
        std::vector<float> found(roots, roots + count);
        std::sort(found.begin(), found.end());
        ASSERT_EQ(found.size(), c.roots.size()) << c.a << " " << c.b << " " << c.c << " " << c.d;
        for (size_t i = 0; i < found.size(); ++i)
            EXPECT_NEAR(found[i], c.roots[i], 1e-4f);
    }
}

TEST(MinMaxCurve, SpeedRangesAndModuleSpaces)
{
    const RangeScaleOffset wide = CalculateRangeScaleOffset(2.0f, 6.0f);
    EXPECT_FLOAT_EQ(wide.scale, 0.25f);
    EXPECT_FLOAT_EQ(wide.offset, -0.5f);
    const RangeScaleOffset narrow = CalculateRangeScaleOffset(1.0f, 3.0f);
    EXPECT_FLOAT_EQ(narrow.scale, 0.5f);
    EXPECT_FLOAT_EQ(narrow.offset, -0.5f);

    Matrix4x4f localToWorld;
    localToWorld.SetTR(Vector3f(1.0f, 2.0f, 3.0f), Quaternionf::identity());
    Matrix4x4f toSimulation, toModule;
    EXPECT_FALSE(GetModuleSimulationMatrices(true, true, localToWorld, toSimulation, toModule));
    EXPECT_TRUE(toSimulation.IsIdentity());
    EXPECT_TRUE(GetModuleSimulationMatrices(true, false, localToWorld, toSimulation, toModule));
    EXPECT_FLOAT_EQ(toSimulation.MultiplyPoint3(Vector3f(0, 0, 0)).y, 2.0f);
    EXPECT_FLOAT_EQ(toModule.MultiplyPoint3(Vector3f(0, 0, 0)).y, -2.0f);
    EXPECT_TRUE(GetModuleToSimulationMatrix(false, true, localToWorld, toSimulation));
    EXPECT_FLOAT_EQ(toSimulation.MultiplyPoint3(Vector3f(0, 0, 0)).z, -3.0f);
}

TEST(MinMaxCurve, RangeEvaluationGivesEachParticlesOwnValue)
{
    std::vector<float> ages;
    std::vector<uint32_t> seeds;
    for (int i = 0; i <= 40; ++i)
    {
        ages.push_back(static_cast<float>(i) / 40.0f);
        seeds.push_back(0x9E3779B9u * static_cast<uint32_t>(i));
    }
    constexpr uint32_t kConstant = 0x12460F3B;
    MinMaxCurve curves[4];
    curves[1].minMaxState = MinMaxCurveMode::Curve;
    curves[1].maxCurve = BumpyCurve();
    // Lower and upper curves split at different times.
    curves[2].minMaxState = MinMaxCurveMode::TwoCurves;
    curves[2].maxCurve = BumpyCurve();
    curves[2].minCurve = MakeCurve({Keyframe(0.0f, -1.0f), Keyframe(0.7f, 2.0f), Keyframe(1.0f, 1.0f)});
    curves[2].scalar = 0.5f;
    curves[3].minMaxState = MinMaxCurveMode::TwoScalars;
    SetCurveConstant(curves[3].maxCurve, 4.0f);
    for (MinMaxCurve& curve : curves)
    {
        curve.BuildOptimizedCurves();
        std::vector<float> out(ages.size());
        curve.EvaluateParticles(ages.data(), seeds.data(), kConstant, out.data(), ages.size());
        for (size_t i = 0; i < ages.size(); ++i)
        {
            const float r = ParticleRandomValue(seeds[i], kConstant);
            EXPECT_EQ(out[i], curve.Evaluate(ages[i], r)) << static_cast<int>(curve.minMaxState) << " at " << ages[i];
        }
    }
}
