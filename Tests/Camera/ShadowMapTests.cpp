// Shadow-map sizes and the memory budget, the fade values receivers read and the keywords that
// pick their variants.
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ShadowCulling.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Tests/Camera/CameraFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// A quality manager of one level for the test's duration.
class ShadowQualityTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        m_Quality.Reset();
        m_Quality.GetLevels().resize(1);
        m_Quality.SetCurrentIndexForLoading(0);
        SetGlobalManager(kQualitySettingsSlot, &m_Quality);
        m_SavedCaps = GetGraphicsCaps();
    }
    void TearDown() override
    {
        GetGraphicsCaps() = m_SavedCaps;
        ResetShadowKeywords();
        SetGlobalManager(kQualitySettingsSlot, nullptr);
        CameraTest::TearDown();
    }
    QualitySetting& Level() { return m_Quality.GetLevels()[0]; }

    QualitySettings m_Quality{kMemManager, ObjectCreationMode::FromLoadingThread};
    GraphicsCaps m_SavedCaps;
};

std::string EnabledShadowKeywords()
{
    std::string names;
    for (const char* name : {"SHADOWS_OFF", "SHADOWS_DEPTH", "SHADOWS_SCREEN", "SHADOWS_CUBE", "SHADOWS_SOFT",
                             "SHADOWS_SPLIT_SPHERES", "SHADOWS_NATIVE"})
    {
        if (GetGlobalShaderKeywords().IsEnabled(FindShaderKeyword(name)))
            names += std::string(names.empty() ? "" : " ") + name;
    }
    return names;
}

int32_t FourBytesPerTexelKB(int32_t width, int32_t height, void*)
{
    return width * height * 4 / 1024;
}
} // namespace

TEST(ShadowMapSize, FollowsTheCameraTheLightAndTheDeviceLimits)
{
    const struct
    {
        const char* name;
        int32_t type;
        float pixelWidth, pixelHeight, rectWidth, rectHeight;
        int32_t resolution;
        float videoMemory;
        int32_t maxRenderBuffer, maxCube;
        int32_t expected;
    } rows[] = {
        // 640 x 360: NextPow2(2432) = 4096, shifted by 3 - resolution.
        {"directional high", kLightDirectional, 640, 360, 1, 1, 2, 480, 4096, 4096, 2048},
        {"directional medium", kLightDirectional, 640, 360, 1, 1, 1, 480, 4096, 4096, 1024},
        {"directional very high, large memory", kLightDirectional, 1024, 768, 1, 1, 3, 512, 4096, 4096, 4096},
        {"directional very high, small memory", kLightDirectional, 1024, 768, 1, 1, 3, 256, 4096, 4096, 2048},
        {"directional very high, small device", kLightDirectional, 1024, 768, 1, 1, 3, 512, 1024, 4096, 1024},
        {"directional low", kLightDirectional, 1024, 768, 1, 1, 0, 512, 4096, 4096, 512},
        {"directional tiny view", kLightDirectional, 4, 4, 1, 1, 0, 512, 4096, 4096, 32},
        // Spot: twice the larger side of the light's rectangle on screen, 2 x 180 -> 512.
        {"spot", kLightSpot, 640, 360, 0.25f, 0.5f, 2, 512, 4096, 4096, 256},
        {"spot tiny", kLightSpot, 640, 360, 0.001f, 0.001f, 2, 512, 4096, 4096, 16},
        {"spot capped", kLightSpot, 4000, 4000, 1, 1, 3, 512, 4096, 4096, 2048},
        {"spot capped, small memory", kLightSpot, 4000, 4000, 1, 1, 3, 256, 4096, 4096, 1024},
        // Point: the larger side itself, 180 -> 256.
        {"point", kLightPoint, 640, 360, 0.25f, 0.5f, 2, 512, 4096, 4096, 128},
        {"point tiny", kLightPoint, 640, 360, 0.001f, 0.001f, 2, 512, 4096, 4096, 16},
        {"point capped", kLightPoint, 4000, 4000, 1, 1, 3, 512, 4096, 4096, 1024},
        {"point capped by cube size", kLightPoint, 4000, 4000, 1, 1, 3, 512, 4096, 256, 256},
        {"another type", 3, 640, 360, 1, 1, 2, 512, 4096, 4096, 128},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ShadowMapSizeInput input;
        input.lightType = row.type;
        input.pixelWidth = row.pixelWidth;
        input.pixelHeight = row.pixelHeight;
        input.lightRectWidth = row.rectWidth;
        input.lightRectHeight = row.rectHeight;
        input.resolutionShift = 3 - row.resolution;
        input.videoMemoryMB = row.videoMemory;
        input.maxRenderBufferSize = row.maxRenderBuffer;
        input.maxCubeMapSize = row.maxCube;
        EXPECT_EQ(ComputeShadowMapSize(input), row.expected);
    }
}

TEST(ShadowMapSize, SidesHalveUntilTheMapFitsTheBudget)
{
    const struct
    {
        int32_t side, budgetKB, expected;
    } rows[] = {
        {2048, 20000, 2048}, // 16384 KB fits
        {2048, 5000, 1024},  // 16384, then 4096 KB
        {2048, 16384, 1024}, // equal to the budget does not fit
        {16, 0, 4},          // halved to 8, then once more since 8 was too small to go on
    };
    for (const auto& row : rows)
    {
        int32_t width = row.side, height = row.side;
        FitShadowMapToBudget(width, height, row.budgetKB, &FourBytesPerTexelKB, nullptr);
        EXPECT_EQ(width, row.expected) << row.side << " in " << row.budgetKB << " KB";
        EXPECT_EQ(height, row.expected);
    }
}

TEST_F(ShadowQualityTest, FadeValuesFollowTheShadowDistance)
{
    Camera* camera = MakeCamera("Camera", 0.0f, true, [](Camera& c) { c.SetFar(50.0f); });
    Level().shadowProjection = 0;
    Level().shadowDistance = 25.0f;
    Vector4f data, fade;
    EXPECT_FALSE(ShadowCullContext::GetShadowFadeParams(*camera, data, fade, 0.5f));
    EXPECT_FLOAT_EQ(data.x, 0.5f);
    EXPECT_FLOAT_EQ(data.y, 2.0f);
    EXPECT_FLOAT_EQ(data.z, 0.2f);
    EXPECT_FLOAT_EQ(data.w, -4.0f);
    EXPECT_EQ(fade.w, 0.0f);

    // Far 100 and distance 40, strength 0.8: the fade runs from 32 to 40.
    camera->SetFar(100.0f);
    Level().shadowDistance = 40.0f;
    ShadowCullContext::GetShadowFadeParams(*camera, data, fade, 0.8f);
    EXPECT_NEAR(data.x, 0.2f, 1e-6f);
    EXPECT_FLOAT_EQ(data.y, 2.5f);
    EXPECT_FLOAT_EQ(data.z, 0.125f);
    EXPECT_FLOAT_EQ(data.w, -4.0f);

    // Stable fit fades within the sphere ahead of the camera.
    Level().shadowProjection = 1;
    EXPECT_TRUE(ShadowCullContext::GetShadowFadeParams(*camera, data, fade, 1.0f));
    EXPECT_EQ(fade.w, 1.0f);
    const float k = ShadowFadeSphereOffset(*camera);
    EXPECT_NEAR(Magnitude(Vector3f(fade.x, fade.y, fade.z) - camera->GetPosition()), k * 40.0f, 1e-4f);

    // Nothing in range: no fade at all.
    Level().shadowDistance = 0.0f;
    ShadowCullContext::GetShadowFadeParams(*camera, data, fade, 1.0f);
    EXPECT_EQ(data.z, 0.0f);
    EXPECT_EQ(data.w, 1.0f);
}

TEST_F(ShadowQualityTest, KeywordsFollowTheLightTheFitAndTheDevice)
{
    InitializeShadowKeywords();
    const struct
    {
        const char* name;
        int32_t type, shadows;
        bool screen, soft, native;
        int32_t projection;
        const char* expected;
    } rows[] = {
        {"main directional, stable", kLightDirectional, kShadowHard, true, true, true, 1,
         "SHADOWS_SCREEN SHADOWS_SPLIT_SPHERES SHADOWS_NATIVE"},
        {"main directional, close, soft", kLightDirectional, kShadowSoft, true, true, false, 0,
         "SHADOWS_SCREEN SHADOWS_SOFT"},
        {"soft not allowed", kLightDirectional, kShadowSoft, true, false, false, 0, "SHADOWS_SCREEN"},
        {"point", kLightPoint, kShadowHard, false, true, true, 1, "SHADOWS_CUBE"},
        {"spot, native", kLightSpot, kShadowHard, false, true, true, 1, "SHADOWS_DEPTH SHADOWS_NATIVE"},
        {"spot", kLightSpot, kShadowSoft, false, true, false, 1, "SHADOWS_DEPTH SHADOWS_SOFT"},
        {"additive directional", kLightDirectional, kShadowHard, false, true, true, 1,
         "SHADOWS_DEPTH SHADOWS_SPLIT_SPHERES SHADOWS_NATIVE"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        GetGraphicsCaps().hasNativeShadowMap = row.native;
        Level().shadowProjection = row.projection;
        ResetShadowKeywords();
        EXPECT_EQ(EnabledShadowKeywords(), "SHADOWS_OFF");
        SetShadowKeywords(row.type, row.shadows, row.screen, row.soft);
        EXPECT_EQ(EnabledShadowKeywords(), row.expected);
    }
    ResetShadowKeywords();
    EXPECT_EQ(EnabledShadowKeywords(), "SHADOWS_OFF");
}

TEST_F(ShadowQualityTest, SoftShadowsNeedTheDeviceTheLevelAndADistance)
{
    Level().shadows = 2;
    Level().shadowDistance = 10.0f;
    GetGraphicsCaps().disableSoftShadows = false;
    EXPECT_TRUE(SoftShadowsEnabled());
    // The OpenGL ES 2.0 device reports no soft shadows.
    GetGraphicsCaps().disableSoftShadows = true;
    EXPECT_FALSE(SoftShadowsEnabled());
    GetGraphicsCaps().disableSoftShadows = false;
    Level().shadows = 1;
    EXPECT_FALSE(SoftShadowsEnabled());
    Level().shadows = 2;
    Level().shadowDistance = 0.0f;
    EXPECT_FALSE(SoftShadowsEnabled());
}

TEST(ShadowMapProjection, PointFacesLookAlongTheSixAxes)
{
    const Vector3f light(1.0f, 2.0f, 3.0f);
    const Vector3f looks[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int face = 0; face < 6; ++face)
    {
        Matrix4x4f view;
        PointLightFaceView(face, light, view);
        // The light sits at the view's origin and the face's axis lies straight ahead (-z).
        const Vector3f origin = view.MultiplyPoint3(light);
        EXPECT_NEAR(Magnitude(origin), 0.0f, 1e-5f) << face;
        const Vector3f ahead = view.MultiplyPoint3(light + looks[face]);
        EXPECT_NEAR(ahead.z, -1.0f, 1e-5f) << face;
        EXPECT_NEAR(ahead.x, 0.0f, 1e-5f) << face;
        EXPECT_NEAR(ahead.y, 0.0f, 1e-5f) << face;
    }
}
