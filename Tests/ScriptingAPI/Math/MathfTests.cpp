#include "Kits/Lintra/LintraHeap.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "Tests/ScriptingAPI/Math/ScriptMathTestSupport.h"

#include <cmath>
#include <limits>
#include <vector>

namespace MathfTests
{
using KestoEngine::Mathf;

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

lintra::ArrayOf<float>* Floats(const std::vector<float>& values)
{
    auto* array = lintra::NewArrayOf<float>(lintra::ClassOf<float>(), static_cast<intptr_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i)
        array->Elements()[i] = values[i];
    return array;
}

TEST(ScriptMathMathf, RoundingGoesAwayFromZeroAndSaturates)
{
    struct Case
    {
        float value;
        float ceil, floor, round;
        int32_t ceilInt, floorInt, roundInt;
    };
    const Case cases[] = {
        {2.5f, 3, 2, 3, 3, 2, 3},
        {-2.5f, -2, -3, -3, -2, -3, -3},
        {0.49f, 1, 0, 0, 1, 0, 0},
        {-0.5f, -0.0f, -1, -1, 0, -1, -1},
        {3e9f, 3e9f, 3e9f, 3e9f, INT32_MAX, INT32_MAX, INT32_MAX},
        {-3e9f, -3e9f, -3e9f, -3e9f, INT32_MIN, INT32_MIN, INT32_MIN},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Mathf::Ceil(c.value), c.ceil) << c.value;
        EXPECT_EQ(Mathf::Floor(c.value), c.floor) << c.value;
        EXPECT_EQ(Mathf::Round(c.value), c.round) << c.value;
        EXPECT_EQ(Mathf::CeilToInt(c.value), c.ceilInt) << c.value;
        EXPECT_EQ(Mathf::FloorToInt(c.value), c.floorInt) << c.value;
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.roundInt) << c.value;
    }
}

TEST(ScriptMathMathf, ApproximatelyScalesWithTheOperandsAboveAFloor)
{
    struct Case
    {
        float a, b;
        bool expected;
    };
    const Case cases[] = {
        {0.0f, 1e-38f, true},       {1.0f, 1.0000011f, false}, {1.0f, 1.0000005f, true}, {1e6f, 1e6f + 0.5f, true},
        {1e6f, 1e6f + 1.5f, false}, {0.0f, 9.5e-38f, false},   {kNaN, kNaN, false},      {-1.0f, -1.0f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " " << c.b;
}

TEST(ScriptMathMathf, ClampsMinMaxAndTheNaNRules)
{
    EXPECT_EQ(Mathf::Clamp(kNaN, -1.0f, 1.0f), -1.0f);
    EXPECT_EQ(Mathf::Clamp(5.0f, -1.0f, 1.0f), 1.0f);
    EXPECT_EQ(Mathf::Clamp(-5, -1, 1), -1);
    EXPECT_EQ(Mathf::Clamp01(kNaN), 0.0f);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Clamp01(0.25f), 0.25f);
    // Min answers b when a >= b, Max b when a <= b: a NaN a is kept, a NaN b never taken.
    EXPECT_TRUE(std::isnan(Mathf::Min(kNaN, 1.0f)));
    EXPECT_EQ(Mathf::Min(1.0f, kNaN), 1.0f);
    EXPECT_EQ(Mathf::Max(1.0f, kNaN), 1.0f);
    EXPECT_EQ(Mathf::Min(3, -4), -4);
    EXPECT_EQ(Mathf::Max(3, -4), 3);

    EXPECT_EQ(Mathf::Max(Floats({})), 0.0f);
    EXPECT_EQ(Mathf::Max(Floats({-3.0f, kNaN, -1.0f, -2.0f})), -1.0f);
    EXPECT_TRUE(std::isnan(Mathf::Max(Floats({kNaN, 5.0f}))));
    EXPECT_EQ(scriptmath::RaisedBy([] { Mathf::Max(static_cast<lintra::ArrayOf<float>*>(nullptr)); }).className,
              "System.NullReferenceException");

    EXPECT_EQ(Mathf::Abs(INT32_MIN), INT32_MIN);
    EXPECT_EQ(Mathf::Abs(-7), 7);
    EXPECT_EQ(Mathf::Abs(-0.5f), 0.5f);
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(kNaN), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.1f), -1.0f);
}

TEST(ScriptMathMathf, InterpolationAndAngles)
{
    struct InverseCase
    {
        float from, to, value, expected;
    };
    const InverseCase inverse[] = {
        {0, 10, 5, 0.5f}, {0, 10, -1, 0}, {0, 10, 11, 1}, {10, 0, 2, 0.8f},
        {10, 0, -1, 1},   {10, 0, 11, 0}, {3, 3, 3, 0},
    };
    for (const InverseCase& c : inverse)
        EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.from, c.to, c.value), c.expected)
            << c.from << " " << c.to << " " << c.value;

    EXPECT_EQ(Mathf::Lerp(0, 10, 2), 10.0f);
    EXPECT_EQ(Mathf::Lerp(0, 10, kNaN), 0.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
    EXPECT_EQ(Mathf::MoveTowards(9, 10, 3), 10.0f);
    EXPECT_EQ(Mathf::Repeat(7, 3), 1.0f);
    EXPECT_EQ(Mathf::Repeat(-1, 3), 2.0f);
    EXPECT_EQ(Mathf::DeltaAngle(350, 10), 20.0f);
    EXPECT_EQ(Mathf::DeltaAngle(10, 350), -20.0f);
    EXPECT_EQ(Mathf::DeltaAngle(0, 180), 180.0f);
    EXPECT_EQ(Mathf::DeltaAngle(0, 540), 180.0f);
}

TEST(ScriptMathMathf, TranscendentalsGoThroughDoublePrecision)
{
    EXPECT_EQ(Mathf::Sin(1.0f), static_cast<float>(std::sin(1.0)));
    EXPECT_EQ(Mathf::Atan2(1.0f, -1.0f), static_cast<float>(std::atan2(1.0, -1.0)));
    EXPECT_EQ(Mathf::Pow(2.0f, 0.5f), static_cast<float>(std::sqrt(2.0)));
    EXPECT_EQ(Mathf::Log(8.0f, 2.0f), 3.0f);
    EXPECT_TRUE(std::isnan(Mathf::Log(8.0f, 1.0f)));
    EXPECT_EQ(Mathf::Log(1.0f, 0.0f), 0.0f);
    EXPECT_EQ(Mathf::Sqrt(9.0f), 3.0f);
}

TEST(ScriptMathMathf, SmoothDampMovesTowardsTheTargetWithoutOvershooting)
{
    float velocity = 0.0f;
    float zeroVelocity = 0.0f;
    // A smoothing time below 0.0001 counts as 0.0001.
    EXPECT_EQ(Mathf::SmoothDamp(0, 10, velocity, 0.0f, 1000.0f, 0.00001f),
              Mathf::SmoothDamp(0, 10, zeroVelocity, 0.0001f, 1000.0f, 0.00001f));
    EXPECT_EQ(velocity, zeroVelocity);

    // Against the algorithm step by step, one ordinary frame.
    velocity = 1.0f;
    const float output = Mathf::SmoothDamp(0.0f, 10.0f, velocity, 0.5f, 100.0f, 0.1f);
    const float omega = 2.0f / 0.5f;
    const float x = omega * 0.1f;
    const float k = 1.0f / (((x + 1.0f) + x * (x * 0.48f)) + x * (x * (x * 0.235f)));
    const float temp = (1.0f + omega * -10.0f) * 0.1f;
    EXPECT_EQ(velocity, (1.0f - omega * temp) * k);
    EXPECT_EQ(output, 10.0f + (-10.0f + temp) * k);

    // The change is limited by maxSpeed * smoothTime.
    velocity = 0.0f;
    const float limited = Mathf::SmoothDamp(0.0f, 100.0f, velocity, 1.0f, 1.0f, 0.01f);
    EXPECT_LT(limited, 0.02f);

    // Reached target, no time: the target with a NaN velocity.
    velocity = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, velocity, 1.0f, 10.0f, 0.0f), 5.0f);
    EXPECT_TRUE(std::isnan(velocity));

    // A fast approach lands on the target instead of passing it.
    velocity = 100.0f;
    EXPECT_EQ(Mathf::SmoothDamp(0.0f, 1.0f, velocity, 0.1f, 1e6f, 0.1f), 1.0f);
    EXPECT_EQ(velocity, 0.0f);
}
} // namespace
} // namespace MathfTests
