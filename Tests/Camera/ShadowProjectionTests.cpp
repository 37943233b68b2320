// The directional light's fit (close and stable) and the caster sort key.
#include "Runtime/Camera/DirectionalShadowProjection.h"
#include "Runtime/Camera/ShadowCasterDrawing.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/QualitySettings.h"
#include "Tests/Camera/CullingFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int32_t kMapSide = 1024;

class DirectionalFitTest : public CameraCullingTest
{
protected:
    void SetUp() override
    {
        CameraCullingTest::SetUp();
        m_Quality.Reset();
        m_Quality.GetLevels().resize(1);
        m_Quality.SetCurrentIndexForLoading(0);
        m_Quality.GetLevels()[0].shadowDistance = 20.0f;
        SetGlobalManager(kQualitySettingsSlot, &m_Quality);
        // The light shines down and forward at 45 degrees.
        const Vector3f forward = Normalize(Vector3f(0.0f, -1.0f, 1.0f));
        const Vector3f right(1.0f, 0.0f, 0.0f);
        m_LightToWorld.SetPositionAndAxes(Vector3f(0, 10, 0), right, Cross(forward, right), forward);
        m_Camera = MakeCamera("Camera", 0.0f);
    }
    void TearDown() override
    {
        SetGlobalManager(kQualitySettingsSlot, nullptr);
        CameraCullingTest::TearDown();
    }

    ShadowCascadeRecord Fit(int32_t projection, const MinMaxAABB& receivers)
    {
        m_Quality.GetLevels()[0].shadowProjection = projection;
        ShadowCullContext context;
        ShadowCullContext::InitForCamera(*m_Camera, m_Camera->GetPosition(), nullptr, 0, false, m_Results, context);
        const MinMaxAABB casters(Vector3f(-2, 0, 2), Vector3f(2, 3, 6));
        ShadowCascadeRecord cascade;
        ComputeDirectionalShadowCascade(context, m_LightToWorld, projection, kMapSide, kMapSide, receivers, casters,
                                        cascade);
        return cascade;
    }
    // The light-space coordinate of the cascade's position along an axis, in texels.
    static double Texels(const ShadowCascadeRecord& cascade, const Vector3f& axis)
    {
        const double texel = 2.0 * cascade.sphereRadius / kMapSide;
        return static_cast<double>(Dot(axis, cascade.lightMatrix.GetPosition())) / texel;
    }
    Transform& CameraTransform() { return *m_Camera->GetGameObject()->GetTransform(); }

    QualitySettings m_Quality{kMemManager, ObjectCreationMode::FromLoadingThread};
    CullResults m_Results;
    Matrix4x4f m_LightToWorld;
    Camera* m_Camera = nullptr;
    const MinMaxAABB m_Receivers{Vector3f(-30, -1, -30), Vector3f(30, 5, 30)};
};

bool NearWhole(double value)
{
    return std::fabs(value - std::round(value)) < 1e-2;
}
} // namespace

TEST_F(DirectionalFitTest, StableFitDoesNotMoveWhenTheCameraTurnsInPlace)
{
    const ShadowCascadeRecord ahead = Fit(1, m_Receivers);
    ASSERT_TRUE(ahead.valid);
    CameraTransform().SetLocalRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 0.7f));
    const ShadowCascadeRecord turned = Fit(1, m_Receivers);
    ASSERT_TRUE(turned.valid);
    // The same sphere size, so the same projection and texel size...
    EXPECT_FLOAT_EQ(turned.sphereRadius, ahead.sphereRadius);
    EXPECT_TRUE(CompareApproximately(turned.projection, ahead.projection, 1e-5f));
    // ...and the light sits on whole texels across the light's view either way.
    for (const ShadowCascadeRecord* cascade : {&ahead, &turned})
    {
        EXPECT_TRUE(NearWhole(Texels(*cascade, m_LightToWorld.GetAxisX())));
        EXPECT_TRUE(NearWhole(Texels(*cascade, m_LightToWorld.GetAxisY())));
    }
    // The sphere is centred ahead of the camera, inside the range.
    EXPECT_LE(ahead.splitFar, 20.0f);
    EXPECT_GT(ahead.sphereRadius, 0.0f);
}

TEST_F(DirectionalFitTest, StableFitKeepsItsPositionForAMoveOfLessThanATexel)
{
    const ShadowCascadeRecord before = Fit(1, m_Receivers);
    ASSERT_TRUE(before.valid);
    const Vector3f right = m_LightToWorld.GetAxisX();
    const double texel = 2.0 * before.sphereRadius / kMapSide;
    // Move the camera along the light's right axis by half of what is left to the next texel.
    const double centerTexels = static_cast<double>(Dot(right, before.sphereCenter)) / texel;
    const double left = std::ceil(centerTexels) - centerTexels;
    const float step = static_cast<float>(0.5 * (left > 1e-3 ? left : 1.0) * texel);
    CameraTransform().SetLocalPosition(m_Camera->GetPosition() + right * step);
    const ShadowCascadeRecord after = Fit(1, m_Receivers);
    ASSERT_TRUE(after.valid);
    EXPECT_NEAR(Dot(right, after.sphereCenter) - Dot(right, before.sphereCenter), step, 1e-4f);
    EXPECT_NEAR(Texels(after, right), Texels(before, right), 1e-2);
    // A whole texel further on, the snapped position moves by exactly one texel.
    CameraTransform().SetLocalPosition(m_Camera->GetPosition() + right * static_cast<float>(texel));
    const ShadowCascadeRecord next = Fit(1, m_Receivers);
    EXPECT_NEAR(Texels(next, right) - Texels(before, right), 1.0, 1e-2);
}

TEST_F(DirectionalFitTest, CloseFitWithReceiversOutsideTheRangeDrawsNothing)
{
    const ShadowCascadeRecord inside = Fit(0, m_Receivers);
    ASSERT_TRUE(inside.valid);
    EXPECT_FALSE(inside.worldToShadow.IsIdentity());
    // Receivers behind the camera do not meet the view range.
    const ShadowCascadeRecord outside = Fit(0, MinMaxAABB(Vector3f(-5, -5, -40), Vector3f(5, 5, -30)));
    EXPECT_FALSE(outside.valid);
    EXPECT_TRUE(outside.worldToShadow.IsIdentity());
    EXPECT_TRUE(outside.lightMatrix.IsIdentity());
}

TEST(ShadowCasterSortKey, PacksHashBatchKeyTransformTypeAndDepth)
{
    const struct
    {
        const char* name;
        uint32_t hash;
        uintptr_t batchKey;
        int32_t transformType;
        float depth;
        uint64_t expected;
    } rows[] = {
        {"in front", 0xAABBCCDDu, 0x12345u, 2, 0.5f, 0xAABBCCDD00000000ull | (0x2345ull << 16) | (2ull << 14) | 8191u},
        {"behind the camera", 1u, 0, 0, -3.0f, 1ull << 32},
        {"beyond the far plane", 1u, 0, 0, 1.5f, (1ull << 32) | 16383u},
        {"at the far plane", 0u, 0, 0, 1.0f, 16383u},
        {"transform type keeps two bits", 0u, 0, 7, 0.0f, 3ull << 14},
        {"not a number sorts first", 0u, 0, 0, NAN, 0u},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(MakeShadowCasterSortKey(row.hash, row.batchKey, row.transformType, row.depth), row.expected);
    }
    // Equal state draws nearest first.
    EXPECT_LT(MakeShadowCasterSortKey(5u, 1u, 0, 0.2f), MakeShadowCasterSortKey(5u, 1u, 0, 0.3f));
}
