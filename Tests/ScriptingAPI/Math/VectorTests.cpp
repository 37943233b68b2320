#include "ScriptingAPI/Math/ValueTypeSupport.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "Tests/ScriptingAPI/Math/ScriptMathTestSupport.h"

#include <bit>
#include <cmath>
#include <functional>
#include <limits>

namespace VectorTests
{
using namespace KestoEngine;
using scriptmath::RaisedBy;
using scriptmath::Text;

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST(ScriptMathConstants, ThresholdsAreTheSinglePrecisionValues)
{
    EXPECT_EQ(std::bit_cast<uint32_t>(kNormalizeThreshold), std::bit_cast<uint32_t>(9.99999975e-6f));
    EXPECT_EQ(std::bit_cast<uint32_t>(kEqualityThreshold), std::bit_cast<uint32_t>(9.99999944e-11f));
    EXPECT_EQ(std::bit_cast<uint32_t>(kQuaternionEqualityThreshold), std::bit_cast<uint32_t>(0.999998987f));
    EXPECT_EQ(std::bit_cast<uint32_t>(kDegreesPerRadian), std::bit_cast<uint32_t>(57.2957802f));
    EXPECT_EQ(std::bit_cast<uint32_t>(kRadiansPerDegree), std::bit_cast<uint32_t>(0.0174532924f));
    EXPECT_EQ(std::bit_cast<uint32_t>(kSmallestNormalFloat * 8.0f), std::bit_cast<uint32_t>(9.40395481e-38f));
    EXPECT_EQ(Vector2::kEpsilon, 1e-5f);
    EXPECT_EQ(Vector3::kEpsilon, 1e-5f);
    EXPECT_EQ(Vector4::kEpsilon, 1e-5f);
}

TEST(ScriptMathConstants, ValueTypesAreRegisteredWithTheirFieldsInLayoutOrder)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> fields;
    };
    const Case cases[] = {
        {"Vector2", {"x", "y", "kEpsilon"}},
        {"Vector3", {"x", "y", "z", "kEpsilon"}},
        {"Vector4", {"x", "y", "z", "w", "kEpsilon"}},
        {"Quaternion", {"x", "y", "z", "w", "kEpsilon"}},
        {"Color", {"r", "g", "b", "a"}},
        {"Color32", {"r", "g", "b", "a"}},
        {"Rect", {"m_XMin", "m_YMin", "m_Width", "m_Height"}},
        {"Matrix4x4",
         {"m00", "m10", "m20", "m30", "m01", "m11", "m21", "m31", "m02", "m12", "m22", "m32", "m03", "m13", "m23",
          "m33"}},
        {"Bounds", {"m_Center", "m_Extents"}},
        {"Ray", {"m_Origin", "m_Direction"}},
        {"Plane", {"m_Normal", "m_Distance"}},
        {"LayerMask", {"m_Mask"}},
    };
    lintra::Image* image = lintra::FindImage("KestoEngine.dll");
    ASSERT_NE(image, nullptr);
    for (const Case& c : cases)
    {
        lintra::ClassInfo* klass = lintra::ClassFromName(image, "KestoEngine", c.name);
        ASSERT_NE(klass, nullptr) << c.name;
        ASSERT_EQ(klass->fields.size(), c.fields.size()) << c.name;
        int32_t lastOffset = -1;
        for (size_t i = 0; i < c.fields.size(); ++i)
        {
            EXPECT_STREQ(klass->fields[i].name, c.fields[i]) << c.name;
            if (klass->fields[i].staticAddress == nullptr && std::string(c.fields[i]) != "kEpsilon")
            {
                EXPECT_GT(klass->fields[i].offset, lastOffset) << c.name << "." << c.fields[i];
                lastOffset = klass->fields[i].offset;
            }
        }
    }
}

TEST(ScriptMathConstants, AnInternalCallIsBoundOnceAndAMissingOneRaises)
{
    using Function = float (*)(float);
    Function cache = nullptr;
    const scriptmath::Raised raised =
        RaisedBy([&] { BindInternalCall(cache, "KestoEngine.Mathf::NoSuchCall(System.Single)"); });
    EXPECT_EQ(raised.className, "System.MissingMethodException");
    EXPECT_EQ(cache, nullptr);
    const Function bound = BindInternalCall(cache, "KestoEngine.Mathf::GammaToLinearSpace(System.Single)");
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(cache, bound);
    // Later calls keep the cached pointer, whatever the signature says.
    EXPECT_EQ(BindInternalCall(cache, "ignored"), bound);
}

TEST(ScriptMathVectors, NormalizeDividesByTheLengthAboveTheThresholdElseGivesZero)
{
    struct Case
    {
        Vector3 value;
        Vector3 expected;
    };
    const Case cases[] = {
        {{3.0f, 4.0f, 0.0f}, {0.6f, 0.8f, 0.0f}},    {{0.0f, 0.0f, -2.0f}, {0.0f, 0.0f, -1.0f}},
        {{1e-5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},   // exactly the threshold: zero
        {{0.0f, 1.2e-5f, 0.0f}, {0.0f, 1.0f, 0.0f}}, // just above it: a direction
        {{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        const Vector3 v3 = c.value.get_normalized();
        EXPECT_TRUE(v3.ExactlyEquals(Vector3::Normalize(c.value)));
        EXPECT_NEAR(v3.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(v3.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(v3.z, c.expected.z, 1e-6f);
        Vector3 inPlace = c.value;
        inPlace.Normalize();
        EXPECT_TRUE(inPlace.ExactlyEquals(v3));

        const Vector2 v2 = Vector2(c.value.x, c.value.y + c.value.z).get_normalized();
        EXPECT_NEAR(v2.get_magnitude(), c.expected.get_magnitude(), 1e-6f);
        const Vector4 v4 = Vector4(c.value.z, c.value.y, 0.0f, c.value.x).get_normalized();
        EXPECT_NEAR(v4.get_magnitude(), c.expected.get_magnitude(), 1e-6f);
    }
    const Vector2 twoD = Vector2(3.0f, 4.0f).get_normalized();
    EXPECT_EQ(twoD.x, 0.6f);
    EXPECT_EQ(twoD.y, 0.8f);
}

TEST(ScriptMathVectors, OperatorsCompareApproximatelyAndEqualsExactly)
{
    const Vector3 a(1.0f, 0.0f, 0.0f);
    const Vector3 b(1.000001f, 0.0f, 0.0f);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_FALSE(a.Equals(lintra::BoxValue(b)));
    EXPECT_TRUE(a.Equals(lintra::BoxValue(a)));

    // The boundary of the squared difference: just below 9.99999944e-11 is equal.
    const float below = std::sqrt(9.9e-11f);
    const float above = std::sqrt(1.01e-10f);
    EXPECT_TRUE(Vector3(0, 0, 0) == Vector3(below, 0, 0));
    EXPECT_FALSE(Vector3(0, 0, 0) == Vector3(above, 0, 0));
    EXPECT_TRUE(Vector2(0, 0) == Vector2(0, below));
    EXPECT_FALSE(Vector2(0, 0) == Vector2(0, above));
    EXPECT_TRUE(Vector4(0, 0, 0, 0) == Vector4(0, 0, 0, below));
    EXPECT_TRUE(Vector4(0, 0, 0, 0) != Vector4(0, 0, 0, above));

    // Exact equality is the class library's: NaN equals NaN, -0 equals +0, other types differ.
    const Vector3 nan(kNaN, 1.0f, 2.0f);
    EXPECT_TRUE(nan.Equals(lintra::BoxValue(nan)));
    EXPECT_FALSE(nan == nan);
    EXPECT_TRUE(Vector3(-0.0f, 0, 0).Equals(lintra::BoxValue(Vector3(0.0f, 0, 0))));
    EXPECT_FALSE(Vector2(1, 2).Equals(lintra::BoxValue(Vector3(1, 2, 0))));
    EXPECT_FALSE(Vector3(1, 2, 0).Equals(nullptr));
    EXPECT_TRUE(Vector2(1, 2).Equals(lintra::BoxValue(Vector2(1, 2))));
    EXPECT_FALSE(Vector4(1, 2, 3, 4).Equals(lintra::BoxValue(Vector4(1, 2, 3, 4.0000005f))));
}

TEST(ScriptMathVectors, HashesCombineTheFloatBitPatterns)
{
    auto h = [](float v) { return std::bit_cast<int32_t>(v); };
    const float x = 1.5f, y = -2.25f, z = -7.0f, w = 3.0f;
    EXPECT_EQ(Vector2(x, y).GetHashCode(), h(x) ^ (h(y) << 2));
    // -7 has the sign bit: the right shift keeps it.
    EXPECT_EQ(Vector3(x, y, z).GetHashCode(), h(x) ^ (h(y) << 2) ^ (h(z) >> 2));
    EXPECT_EQ(Vector3(0, 0, z).GetHashCode(), static_cast<int32_t>(0xF0000000u | static_cast<uint32_t>(h(z)) >> 2));
    EXPECT_EQ(Vector4(x, y, z, w).GetHashCode(), h(x) ^ (h(y) << 2) ^ (h(z) >> 2) ^ (h(w) >> 1));
    EXPECT_LT(h(z) >> 2, 0);
}

TEST(ScriptMathVectors, IndexersSelectComponentsAndRefuseOthers)
{
    Vector4 v4(1, 2, 3, 4);
    Vector3 v3(1, 2, 3);
    Vector2 v2(1, 2);
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(v4.get_Item(i), static_cast<float>(i + 1));
        v4.set_Item(i, 10.0f * i);
        EXPECT_EQ(v4.get_Item(i), 10.0f * i);
        if (i < 3)
        {
            EXPECT_EQ(v3.get_Item(i), static_cast<float>(i + 1));
        }
        if (i < 2)
        {
            EXPECT_EQ(v2.get_Item(i), static_cast<float>(i + 1));
        }
    }
    struct Case
    {
        std::function<void()> body;
        const char* message;
    };
    const Case cases[] = {
        {[&] { v2.get_Item(2); }, "Invalid Vector2 index!"}, {[&] { v2.set_Item(-1, 0); }, "Invalid Vector2 index!"},
        {[&] { v3.get_Item(3); }, "Invalid Vector3 index!"}, {[&] { v3.set_Item(-1, 0); }, "Invalid Vector3 index!"},
        {[&] { v4.get_Item(4); }, "Invalid Vector4 index!"}, {[&] { v4.set_Item(100, 0); }, "Invalid Vector4 index!"},
    };
    for (const Case& c : cases)
    {
        const scriptmath::Raised raised = RaisedBy(c.body);
        EXPECT_EQ(raised.className, "System.IndexOutOfRangeException");
        EXPECT_EQ(raised.message, c.message);
    }
    EXPECT_TRUE(v3.ExactlyEquals(Vector3(1, 2, 3))); // a refused write changes nothing
}

TEST(ScriptMathVectors, LerpClampsTAndMinMaxFollowTheComparisons)
{
    const Vector3 from(0, 10, -4);
    const Vector3 to(10, 20, 4);
    struct Case
    {
        float t;
        Vector3 expected;
    };
    const Case cases[] = {{-1.0f, from}, {0.0f, from}, {0.25f, {2.5f, 12.5f, -2.0f}},
                          {1.0f, to},    {3.0f, to},   {kNaN, from}};
    for (const Case& c : cases)
    {
        EXPECT_TRUE(Vector3::Lerp(from, to, c.t).ExactlyEquals(c.expected)) << c.t;
        const Vector2 v2 = Vector2::Lerp(Vector2(from.x, from.y), Vector2(to.x, to.y), c.t);
        EXPECT_EQ(v2.x, c.expected.x);
        const Vector4 v4 = Vector4::Lerp(Vector4(from), Vector4(to), c.t);
        EXPECT_EQ(v4.z, c.expected.z);
    }
    // Min takes b when a >= b, Max takes b when a <= b: any comparison with NaN keeps a.
    const Vector3 min = Vector3::Min(Vector3(kNaN, 1, 5), Vector3(0, kNaN, 2));
    EXPECT_TRUE(std::isnan(min.x));
    EXPECT_EQ(min.y, 1.0f);
    EXPECT_EQ(min.z, 2.0f);
    const Vector3 max = Vector3::Max(Vector3(1, 5, -1), Vector3(2, 3, -1));
    EXPECT_TRUE(max.ExactlyEquals(Vector3(2, 5, -1)));
}

TEST(ScriptMathVectors, GeometryOfVector3)
{
    EXPECT_TRUE(Vector3::Cross(Vector3::get_right(), Vector3::get_up()).ExactlyEquals(Vector3::get_forward()));
    EXPECT_TRUE(Vector3::Cross(Vector3(1, 2, 3), Vector3(4, 5, 6)).ExactlyEquals(Vector3(-3, 6, -3)));

    EXPECT_TRUE(Vector3::Project(Vector3(1, 1, 0), Vector3(0, 2, 0)).ExactlyEquals(Vector3(0, 1, 0)));
    // A normal whose squared length is below the smallest normal float projects to zero.
    EXPECT_TRUE(Vector3::Project(Vector3(1, 1, 1), Vector3(1e-20f, 0, 0)).ExactlyEquals(Vector3::get_zero()));

    struct AngleCase
    {
        Vector3 from;
        Vector3 to;
        float degrees;
    };
    const AngleCase angles[] = {
        {{1, 0, 0}, {0, 1, 0}, 90.0f}, {{1, 0, 0}, {5, 0, 0}, 0.0f},  {{1, 0, 0}, {-2, 0, 0}, 180.0f},
        {{1, 0, 0}, {1, 1, 0}, 45.0f}, {{0, 0, 0}, {1, 0, 0}, 90.0f}, // zero normalizes to zero: acos(0)
    };
    for (const AngleCase& c : angles)
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.degrees, 1e-4f);

    EXPECT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(1, 4, 5)), 5.0f);
    EXPECT_EQ(Vector2::Distance(Vector2(0, 0), Vector2(3, 4)), 5.0f);
    EXPECT_EQ(Vector3(1, 2, 2).get_sqrMagnitude(), 9.0f);
    EXPECT_EQ(Vector4::Dot(Vector4(1, 2, 3, 4), Vector4(1, 1, 1, 1)), 10.0f);
    EXPECT_TRUE(Vector3::Scale(Vector3(1, 2, 3), Vector3(2, 2, -1)).ExactlyEquals(Vector3(2, 4, -3)));
}

TEST(ScriptMathVectors, ConversionsDropOrAddComponents)
{
    const Vector3 fromTwo = Vector2(1, 2);
    EXPECT_TRUE(fromTwo.ExactlyEquals(Vector3(1, 2, 0)));
    const Vector2 fromThree = Vector3(1, 2, 3);
    EXPECT_EQ(fromThree.x, 1.0f);
    EXPECT_EQ(fromThree.y, 2.0f);
    const Vector4 fromThreeToFour = Vector3(1, 2, 3);
    EXPECT_TRUE(fromThreeToFour.ExactlyEquals(Vector4(1, 2, 3, 0)));
    EXPECT_TRUE(Vector3(5, 6).ExactlyEquals(Vector3(5, 6, 0)));
}

TEST(ScriptMathVectors, TextsUseTheFixedFormats)
{
    EXPECT_EQ(Text(Vector2(1.25f, -2.0f).ToString()), "(1.3, -2.0)");
    EXPECT_EQ(Text(Vector3(0.05f, -0.04f, 1234.5f).ToString()), "(0.1, 0.0, 1234.5)");
    EXPECT_EQ(Text(Vector4(1, 2, 3, 4).ToString()), "(1.0, 2.0, 3.0, 4.0)");
    EXPECT_EQ(Text(Vector3(1.23456f, 2, -3).ToString(scriptmath::Managed("F3"))), "(1.235, 2.000, -3.000)");
    EXPECT_EQ(Text(Vector3(0.5f, 2, kNaN).ToString(scriptmath::Managed("G"))), "(0.5, 2, NaN)");
}

TEST(ScriptMathVectors, SlerpIsComputedNativelyWithTClamped)
{
    const Vector3 from(1, 0, 0);
    const Vector3 to(0, 2, 0);
    EXPECT_TRUE(Vector3::Slerp(from, to, 1.5f) == to);
    EXPECT_TRUE(Vector3::Slerp(from, to, -1.0f) == from);
    const Vector3 half = Vector3::Slerp(from, to, 0.5f);
    EXPECT_NEAR(half.x, 1.5f * std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(half.y, 1.5f * std::sqrt(0.5f), 1e-5f);
    Vector3 a = from;
    Vector3 b = to;
    EXPECT_TRUE(Vector3::INTERNAL_CALL_Slerp(a, b, 0.5f).ExactlyEquals(half));
}
} // namespace
} // namespace VectorTests
