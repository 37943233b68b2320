#include "Runtime/Foundation/Math/Quaternion.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "Tests/ScriptingAPI/Math/ScriptMathTestSupport.h"

#include <bit>
#include <cmath>

namespace QuaternionTests
{
using namespace KestoEngine;
// The engine's log sink reports the engine's log types.
using ::LogType;
using scriptmath::Text;

namespace
{
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(const Quaternion& actual, const Quaternion& expected, float tolerance = 1e-5f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

TEST(ScriptMathQuaternion, InequalityComparesTheDotProductWithTheThreshold)
{
    EXPECT_EQ(Quaternion::kEpsilon, 1e-6f);
    EXPECT_FALSE(Quaternion::get_identity() != Quaternion::get_identity());
    // A dot product of exactly 0.999999 (as a float) is not above the threshold.
    const Quaternion scaled(0.0f, 0.0f, 0.0f, 0.999999f);
    ASSERT_EQ(Quaternion::Dot(Quaternion::get_identity(), scaled), 0.999999f);
    EXPECT_TRUE(Quaternion::get_identity() != scaled);
    // q and -q are the same rotation but compare unequal: the dot product is -1.
    EXPECT_TRUE(Quaternion::get_identity() != Quaternion(0, 0, 0, -1));
    // Equals is exact.
    const Quaternion q(0.1f, 0.2f, 0.3f, 0.9f);
    EXPECT_TRUE(q.Equals(lintra::BoxValue(q)));
    EXPECT_FALSE(q.Equals(lintra::BoxValue(Quaternion(0.1f, 0.2f, 0.3f, 0.90000004f))));
    EXPECT_FALSE(q.Equals(lintra::BoxValue(Vector3(0.1f, 0.2f, 0.3f))));
    auto h = [](float v) { return std::bit_cast<int32_t>(v); };
    EXPECT_EQ(q.GetHashCode(), h(0.1f) ^ (h(0.2f) << 2) ^ (h(0.3f) >> 2) ^ (h(0.9f) >> 1));
}

TEST(ScriptMathQuaternion, ProductsMatchTheEngineRotation)
{
    const Quaternion a(0.1f, -0.3f, 0.5f, 0.8f);
    const Quaternion b(-0.6f, 0.2f, 0.1f, 0.7f);
    const Quaternionf native = Quaternionf(a.x, a.y, a.z, a.w) * Quaternionf(b.x, b.y, b.z, b.w);
    const Quaternion product = a * b;
    EXPECT_EQ(product.x, native.x);
    EXPECT_EQ(product.y, native.y);
    EXPECT_EQ(product.z, native.z);
    EXPECT_EQ(product.w, native.w);

    struct Case
    {
        Vector3 euler;
        Vector3 point;
        Vector3 rotated;
    };
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {{0, 0, 0}, {1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        ExpectNear(Quaternion::Euler(c.euler) * c.point, c.rotated);
        const Quaternion unit = Quaternion::Euler(c.euler);
        const Vector3f engine =
            RotateVectorByQuat(Quaternionf(unit.x, unit.y, unit.z, unit.w), Vector3f(c.point.x, c.point.y, c.point.z));
        ExpectNear(unit * c.point, Vector3(engine.x, engine.y, engine.z), 1e-6f);
    }
}

TEST(ScriptMathQuaternion, EulerAnglesConvertDegreesThroughTheNativeRadians)
{
    const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 300}, {0, 0, 0}};
    for (const Vector3& degrees : cases)
    {
        const Quaternion q = Quaternion::Euler(degrees.x, degrees.y, degrees.z);
        ExpectNear(q.get_eulerAngles(), degrees, 2e-3f);
        ExpectNear(q.ToEuler(), degrees * kRadiansPerDegree, 1e-5f);
        EXPECT_TRUE(q.ToEulerAngles().ExactlyEquals(q.ToEuler()));
        // The radians go through the native conversion.
        const Quaternionf native = QuaternionFromEuler(
            Vector3f(degrees.x * kRadiansPerDegree, degrees.y * kRadiansPerDegree, degrees.z * kRadiansPerDegree));
        EXPECT_EQ(q.x, native.x);
        EXPECT_EQ(q.w, native.w);
    }
    // A non-unit quaternion is normalized first; a near-zero one counts as the identity.
    ExpectNear(Quaternion(0, 0, 0, 5).get_eulerAngles(), Vector3(0, 0, 0));
    ExpectNear(Quaternion(0, 1e-6f, 0, 0).get_eulerAngles(), Vector3(0, 0, 0));
    ExpectNear(Quaternion(0, 2 * std::sqrt(0.5f), 0, 2 * std::sqrt(0.5f)).get_eulerAngles(), Vector3(0, 90, 0), 2e-3f);
}

TEST(ScriptMathQuaternion, LookRotationUsesUpAndRefusesAZeroDirection)
{
    ExpectNear(Quaternion::LookRotation(Vector3(0, 0, 1)), Quaternion::get_identity());
    ExpectNear(Quaternion::LookRotation(Vector3(1, 0, 0)), Quaternion::Euler(0, 90, 0));
    // Straight up: up is parallel, the rotation still turns forward onto the direction.
    const Quaternion upwards = Quaternion::LookRotation(Vector3(0, 3, 0));
    ExpectNear(upwards * Vector3(0, 0, 1), Vector3(0, 1, 0));

    scriptmath::LogRecorder log;
    const Quaternion zero = Quaternion::LookRotation(Vector3(0, 0, 0));
    EXPECT_TRUE(zero.Equals(lintra::BoxValue(Quaternion::get_identity())));
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].message, "Look rotation viewing vector is zero");
    EXPECT_EQ(log.Entries()[0].type, LogType::Log);
}

TEST(ScriptMathQuaternion, InterpolationAndInverseAreNative)
{
    const Quaternion a = Quaternion::Euler(0, 0, 0);
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    ExpectNear(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0));
    ExpectNear(Quaternion::Slerp(a, b, 2.0f), b); // t clamped natively
    ExpectNear(Quaternion::Lerp(a, b, -1.0f), a);
    // Lerp of q towards -q stays at q instead of passing through zero.
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    ExpectNear(Quaternion::Lerp(q, Quaternion(-q.x, -q.y, -q.z, -q.w), 0.5f), q);
    // The inverse is the conjugate, even for a non-unit quaternion.
    const Quaternion inverse = Quaternion::Inverse(Quaternion(1, 2, 3, 4));
    EXPECT_TRUE(inverse.Equals(lintra::BoxValue(Quaternion(-1, -2, -3, 4))));
    ExpectNear(q * Quaternion::Inverse(q), Quaternion::get_identity());

    Quaternion from = a;
    Quaternion to = b;
    EXPECT_TRUE(
        Quaternion::INTERNAL_CALL_Slerp(from, to, 0.25f).Equals(lintra::BoxValue(Quaternion::Slerp(a, b, 0.25f))));
}

TEST(ScriptMathQuaternion, TextUsesOneDecimal)
{
    EXPECT_EQ(Text(Quaternion::get_identity().ToString()), "(0.0, 0.0, 0.0, 1.0)");
    EXPECT_EQ(Text(Quaternion(0.25f, -0.75f, 0.04f, 0.5f).ToString()), "(0.3, -0.8, 0.0, 0.5)");
}
} // namespace
} // namespace QuaternionTests
