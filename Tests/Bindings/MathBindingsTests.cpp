#include "Kits/Lintra/LintraInternalCalls.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "ScriptingAPI/Math/Matrix4x4.h"
#include "ScriptingAPI/Math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace MathBindingsTests
{
using namespace KestoEngine;
// The engine's log sink reports the engine's log types.
using ::LogType;
using KestoEngine::Ray;

namespace
{
// Every call of the family resolves under the full signature translated callers use.
TEST(MathBindings, EveryCallResolvesByItsFullSignature)
{
    const char* signatures[] = {
        "KestoEngine.Vector3::INTERNAL_CALL_Slerp(KestoEngine.Vector3&,KestoEngine.Vector3&,System.Single)",
        "KestoEngine.Quaternion::INTERNAL_CALL_LookRotation(KestoEngine.Vector3&,KestoEngine.Vector3&)",
        "KestoEngine.Quaternion::INTERNAL_CALL_Slerp(KestoEngine.Quaternion&,KestoEngine.Quaternion&,System.Single)",
        "KestoEngine.Quaternion::INTERNAL_CALL_Lerp(KestoEngine.Quaternion&,KestoEngine.Quaternion&,System.Single)",
        "KestoEngine.Quaternion::INTERNAL_CALL_Inverse(KestoEngine.Quaternion&)",
        "KestoEngine.Quaternion::INTERNAL_CALL_Internal_ToEulerRad(KestoEngine.Quaternion&)",
        "KestoEngine.Quaternion::INTERNAL_CALL_Internal_FromEulerRad(KestoEngine.Vector3&)",
        "KestoEngine.Matrix4x4::INTERNAL_CALL_Inverse(KestoEngine.Matrix4x4&)",
        "KestoEngine.Matrix4x4::INTERNAL_CALL_Invert(KestoEngine.Matrix4x4&,KestoEngine.Matrix4x4&)",
        "KestoEngine.Matrix4x4::INTERNAL_CALL_Transpose(KestoEngine.Matrix4x4&)",
        "KestoEngine.Matrix4x4::get_isIdentity()",
        "KestoEngine.Matrix4x4::INTERNAL_CALL_TRS(KestoEngine.Vector3&,KestoEngine.Quaternion&,KestoEngine.Vector3&)",
        // clang-format off
        "KestoEngine.Matrix4x4::Ortho(System.Single,System.Single,System.Single,System.Single,System.Single,System.Single)",
        // clang-format on
        "KestoEngine.Matrix4x4::Perspective(System.Single,System.Single,System.Single,System.Single)",
        "KestoEngine.Bounds::INTERNAL_CALL_Internal_Contains(KestoEngine.Bounds&,KestoEngine.Vector3&)",
        "KestoEngine.Bounds::INTERNAL_CALL_Internal_SqrDistance(KestoEngine.Bounds&,KestoEngine.Vector3&)",
        "KestoEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay(KestoEngine.Ray&,KestoEngine.Bounds&,System.Single&)",
        "KestoEngine.Mathf::GammaToLinearSpace(System.Single)",
        "KestoEngine.Mathf::LinearToGammaSpace(System.Single)",
        "KestoEngine.LayerMask::LayerToName(System.Int32)",
        "KestoEngine.LayerMask::NameToLayer(System.String)",
    };
    for (const char* signature : signatures)
        EXPECT_NE(lintra::runtime_resolve_internal_call(signature), nullptr) << signature;
}

using Curve = float (*)(float);

Curve ResolveCurve(const char* signature)
{
    return lintra::resolve_internal_call_as<Curve>(signature);
}

TEST(MathBindings, GammaCurves)
{
    const Curve gammaToLinear = ResolveCurve("KestoEngine.Mathf::GammaToLinearSpace(System.Single)");
    const Curve linearToGamma = ResolveCurve("KestoEngine.Mathf::LinearToGammaSpace(System.Single)");
    ASSERT_NE(gammaToLinear, nullptr);
    ASSERT_NE(linearToGamma, nullptr);
    struct Case
    {
        float value;
        float linear;
    };
    const Case toLinear[] = {
        {-1.0f, -1.0f / 12.92f},
        {0.04045f, 0.04045f / 12.92f},
        {0.5f, std::pow((0.5f + 0.055f) / 1.055f, 2.4f)},
        {1.0f, 1.0f},
        {2.0f, std::pow(2.0f, 2.4f)},
    };
    for (const Case& c : toLinear)
        EXPECT_FLOAT_EQ(gammaToLinear(c.value), c.linear) << c.value;

    const Case toGamma[] = {
        {-1.0f, 0.0f},
        {0.0f, 0.0f},
        {0.0031308f, 0.0031308f * 12.92f},
        {0.5f, 1.055f * std::pow(0.5f, 0.41666f) - 0.055f},
        {4.0f, std::pow(4.0f, 0.41666f)},
    };
    for (const Case& c : toGamma)
        EXPECT_FLOAT_EQ(linearToGamma(c.value), c.linear) << c.value;
    EXPECT_NEAR(linearToGamma(1.0f), 1.0f, 1e-6f);
    // 0.41666 rather than 1/2.4: the two differ visibly above 1.
    EXPECT_NE(linearToGamma(4.0f), std::pow(4.0f, 1.0f / 2.4f));
}

TEST(MathBindings, LookRotationLogsAZeroDirectionAsAPlainMessage)
{
    static std::vector<std::pair<std::string, LogType>> s_Entries;
    s_Entries.clear();
    SetLogCallback(
        +[](const std::string& message, const std::string&, LogType type) {
            s_Entries.push_back({message, type});
        },
        true);
    using Function = Quaternion (*)(Vector3&, Vector3&);
    auto lookRotation = lintra::resolve_internal_call_as<Function>(
        "KestoEngine.Quaternion::INTERNAL_CALL_LookRotation(KestoEngine.Vector3&,KestoEngine.Vector3&)");
    Vector3 zero(0, 0, 0);
    Vector3 up(0, 1, 0);
    const Quaternion answer = lookRotation(zero, up);
    Vector3 tiny(0, 0, 1e-6f);
    const Quaternion tinyAnswer = lookRotation(tiny, up);
    SetLogCallback(nullptr, false);
    EXPECT_EQ(answer.w, 1.0f);
    EXPECT_EQ(tinyAnswer.w, 1.0f);
    ASSERT_EQ(s_Entries.size(), 2u);
    EXPECT_EQ(s_Entries[0].first, "Look rotation viewing vector is zero");
    EXPECT_EQ(s_Entries[0].second, LogType::Log);
}

TEST(MathBindings, BoxesTravelAsCentreAndExtents)
{
    using Contains = int32_t (*)(Bounds&, Vector3&);
    auto contains = lintra::resolve_internal_call_as<Contains>(
        "KestoEngine.Bounds::INTERNAL_CALL_Internal_Contains(KestoEngine.Bounds&,KestoEngine.Vector3&)");
    Bounds box(Vector3(10, 0, 0), Vector3(2, 2, 2));
    Vector3 onFace(11, 0, 0);
    Vector3 outside(9, 1.5f, 0);
    EXPECT_EQ(contains(box, onFace), 1);
    EXPECT_EQ(contains(box, outside), 0);

    using IntersectRay = int32_t (*)(Ray&, Bounds&, float&);
    auto intersect = lintra::resolve_internal_call_as<IntersectRay>(
        "KestoEngine.Bounds::INTERNAL_CALL_Internal_IntersectRay(KestoEngine.Ray&,KestoEngine.Bounds&,System.Single&)");
    Ray inside(Vector3(10, 0, 0), Vector3(0, 1, 0));
    float distance = 0.0f;
    EXPECT_EQ(intersect(inside, box, distance), 1);
    EXPECT_EQ(distance, -1.0f); // the origin is inside: the entry lies behind it
}
} // namespace
} // namespace MathBindingsTests
