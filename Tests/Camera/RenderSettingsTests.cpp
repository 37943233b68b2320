#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Camera/Skybox.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/BuiltinResourceTable.h"
#include "Runtime/Serialize/FormerFieldNameRegistry.h"
#include "Runtime/Shaders/BuiltinShaderParamNames.h"
#include "Tests/Camera/CameraRenderFixture.h"
#include "Tests/Camera/ObjectBytes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace render_settings_tests
{
const float* DeviceVector(GfxDevice& device, const char* name)
{
    int index = -1;
    EXPECT_TRUE(FindBuiltinVectorParam(name, index)) << name;
    return device.GetBuiltinParamValues().vectors[index < 0 ? 0 : index];
}

void ExpectAll(const float* vector, float value, const char* what)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(vector[i], value) << what << "[" << i << "]";
}

TEST(RenderSettings, EveryStoredFieldSurvivesWriteAndReadAndTheFormerAmbientNameIsKnown)
{
    RenderSettings written(kMemManager, ObjectCreationMode::Default);
    written.Reset();
    written.SetFog(true);
    written.SetFogColor(ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    written.SetFogMode(RenderSettings::kFogLinear);
    written.SetFogDensity(0.25f);
    written.SetLinearFogStart(5.0f);
    written.SetLinearFogEnd(40.0f);
    written.SetAmbientLight(ColorRGBAf(0.4f, 0.2f, 0.8f, 1.0f));
    written.SetHaloStrength(0.75f);
    written.SetFlareStrength(0.5f);
    written.SetFlareFadeSpeed(7.0f);
    written.SetHaloTexture(PPtr<Texture2DClassName>(0));
    written.SetSpotCookie(PPtr<Texture2DClassName>(0));

    RenderSettings read(kMemManager, ObjectCreationMode::Default);
    const std::vector<uint8_t> bytes = ObjectBytes(written);
    EXPECT_EQ(ReadObjectBytes(read, bytes), bytes.size());
    EXPECT_TRUE(read.GetFog());
    EXPECT_EQ(read.GetFogColor(), written.GetFogColor());
    EXPECT_EQ(read.GetFogMode(), RenderSettings::kFogLinear);
    EXPECT_EQ(read.GetFogDensity(), 0.25f);
    EXPECT_EQ(read.GetLinearFogStart(), 5.0f);
    EXPECT_EQ(read.GetLinearFogEnd(), 40.0f);
    EXPECT_EQ(read.GetAmbientLight(), written.GetAmbientLight());
    EXPECT_EQ(read.GetSkyboxMaterial(), nullptr);
    EXPECT_EQ(read.GetHaloStrength(), 0.75f);
    EXPECT_EQ(read.GetFlareStrength(), 0.5f);
    EXPECT_EQ(read.GetFlareFadeSpeed(), 7.0f);
    // The bool and its alignment, the fog colour, four fog numbers, the ambient colour, the
    // skybox reference, three strengths and two texture references: 13 fields in order.
    EXPECT_EQ(bytes.size(), 4u + 16u + 16u + 16u + 8u + 12u + 16u);

    const FormerFieldNameRegistry::Map& renames = GetFormerFieldNameRegistry()->GetMap();
    const auto rename = renames.find({"RenderSettings", "m_AmbientLight"});
    ASSERT_NE(rename, renames.end());
    EXPECT_STREQ(*rename->second.begin(), "m_Ambient");
}

TEST(RenderSettings, StoredDensityAndHaloStrengthAreClampedOnLoad)
{
    struct Case
    {
        float stored, kept;
    };
    for (const Case c : {Case{3.0f, 1.0f}, Case{-1.0f, 0.0f}, Case{0.5f, 0.5f}, Case{NAN, 0.0f}})
    {
        RenderSettings settings(kMemManager, ObjectCreationMode::Default);
        settings.SetFogDensity(c.stored);
        settings.SetHaloStrength(c.stored);
        settings.CheckConsistency();
        EXPECT_EQ(settings.GetFogDensity(), c.kept) << c.stored;
        EXPECT_EQ(settings.GetHaloStrength(), c.kept) << c.stored;
    }
}

TEST(RenderSettings, TheFogFactorIgnoresTheFogMode)
{
    RenderSettings settings(kMemManager, ObjectCreationMode::Default);
    settings.SetFogDensity(0.1f);
    EXPECT_EQ(settings.GetFogFactor(20.0f), 0.0f) << "fog off";
    settings.SetFog(true);
    for (int32_t mode : {RenderSettings::kFogLinear, RenderSettings::kFogExponential,
                         RenderSettings::kFogExponentialSquared})
    {
        settings.SetFogMode(mode);
        EXPECT_NEAR(settings.GetFogFactor(20.0f), 1.0f - std::exp(-4.0f), 1e-6f) << mode;
    }
}

using RenderSettingsDeviceTest = CameraRenderTest;

TEST_F(RenderSettingsDeviceTest, FogAndAmbientReachTheDeviceInEitherColourSpace)
{
    RenderSettings* settings = m_Made.Make<RenderSettings>();
    settings->SetFog(true);
    settings->SetFogMode(RenderSettings::kFogLinear);
    settings->SetLinearFogStart(5.0f);
    settings->SetLinearFogEnd(40.0f);
    settings->SetFogDensity(0.3f);
    settings->ApplyFog();
    ExpectAll(DeviceVector(*m_Device, "kesto_FogStart"), 5.0f, "kesto_FogStart");
    ExpectAll(DeviceVector(*m_Device, "kesto_FogEnd"), 40.0f, "kesto_FogEnd");
    ExpectAll(DeviceVector(*m_Device, "kesto_FogDensity"), 0.3f, "kesto_FogDensity");
    EXPECT_EQ(GetGlobalFogMode(), FogMode::Linear);
    settings->SetFog(false);
    settings->ApplyFog();
    ExpectAll(DeviceVector(*m_Device, "kesto_FogStart"), 10000.0f, "fog off start");
    ExpectAll(DeviceVector(*m_Device, "kesto_FogEnd"), 20000.0f, "fog off end");
    ExpectAll(DeviceVector(*m_Device, "kesto_FogDensity"), 0.0f, "fog off density");
    EXPECT_EQ(GetGlobalFogMode(), FogMode::Disabled);

    struct Case
    {
        bool linear;
        std::array<float, 4> ambient;
    };
    const Case cases[] = {{false, {0.2f, 0.1f, 0.4f, 0.5f}},
                          {true, {0.0666f, 0.0166f, 0.3021f, 0.5f}}};
    settings->SetAmbientLight(ColorRGBAf(0.4f, 0.2f, 0.8f, 1.0f));
    for (const Case& c : cases)
    {
        SetLinearColorSpace(c.linear);
        settings->ApplyAmbient();
        const float* ambient = DeviceVector(*m_Device, "glstate_lightmodel_ambient");
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(ambient[i], c.ambient[i], 1e-3f) << c.linear << " " << i;
    }
}

TEST_F(RenderSettingsDeviceTest, TheDefaultSpotCookieFallsBackToTheBuiltinSoftTexture)
{
    RenderSettings* settings = m_Made.Make<RenderSettings>();
    Object* builtin = GetBuiltinResourceTable().GetResource(28, "Soft.psd");
    if (builtin == nullptr)
        GTEST_SKIP() << "no default resources here";
    EXPECT_EQ(settings->GetDefaultSpotCookie(), builtin);
    Object* own = ClassRegistry::CreateObject(28, 0, kMemBaseObject, ObjectCreationMode::Default);
    m_Made.Adopt(own);
    settings->SetSpotCookie(PPtr<Texture2DClassName>(own->GetInstanceID()));
    EXPECT_EQ(settings->GetDefaultSpotCookie(), own);
}

TEST_F(RenderSettingsDeviceTest, ADisabledOrEmptySkyboxLeavesTheCameraWithTheRenderSettingsMaterial)
{
    RenderSettings* settings = m_Made.Make<RenderSettings>();
    SetGlobalManager(kRenderSettingsSlot, settings);
    Shader* shader = MakeColorShader("Test/Sky", "", {"1,1,1,1"});
    Material* sceneSky = MakeMaterial(shader);
    Material* ownSky = MakeMaterial(shader);
    settings->SetSkyboxMaterial(sceneSky);
    Camera* camera = MakeCamera("camera", 0.0f);
    EXPECT_EQ(camera->GetSkyboxMaterial(), sceneSky) << "no skybox component";
    auto* skybox = m_Made.Make<Skybox>();
    camera->GetGameObject()->AddComponentEntry(skybox);
    skybox->SetEnabled(true);
    EXPECT_EQ(camera->GetSkyboxMaterial(), sceneSky) << "a skybox without a material";
    skybox->SetMaterial(ownSky);
    EXPECT_EQ(camera->GetSkyboxMaterial(), ownSky);
    skybox->SetEnabled(false);
    EXPECT_EQ(camera->GetSkyboxMaterial(), sceneSky) << "a disabled skybox";
    SetGlobalManager(kRenderSettingsSlot, nullptr);
}

TEST_F(RenderSettingsDeviceTest, TheSkyboxKeepsEveryCubeVertexJustInsideTheFarPlane)
{
    for (bool orthographic : {false, true})
    {
        Camera* camera = MakeCamera("camera", 0.0f, true, [&](Camera& c) {
            c.SetNear(0.3f);
            c.SetFar(1000.0f);
            c.SetOrthographic(orthographic);
        });
        const Matrix4x4f projection = SkyboxProjection(*camera);
        EXPECT_FLOAT_EQ(projection.Get(2, 2), -0.999999f);
        EXPECT_FLOAT_EQ(projection.Get(3, 2), -1.0f);
        EXPECT_FLOAT_EQ(projection.Get(2, 3), -1.999999f * 0.003f);
        Matrix4x4f world;
        world.SetScale(Vector3f(10000.0f, 10000.0f, 10000.0f));
        world.SetPosition(camera->GetPosition());
        const Matrix4x4f& view = camera->GetWorldToCameraMatrix();
        int inFront = 0;
        for (const float* vertex : kSkyboxCubeVertices)
        {
            const Vector3f v = view.MultiplyPoint3(world.MultiplyPoint3(Vector3f(vertex[0], vertex[1], vertex[2])));
            const float clipZ = projection.Get(2, 0) * v.x + projection.Get(2, 1) * v.y + projection.Get(2, 2) * v.z +
                                projection.Get(2, 3);
            const float clipW = projection.Get(3, 0) * v.x + projection.Get(3, 1) * v.y + projection.Get(3, 2) * v.z +
                                projection.Get(3, 3);
            if (clipW <= 0.0f)
                continue;
            ++inFront;
            EXPECT_LT(clipZ / clipW, 1.0f) << orthographic;
            EXPECT_GT(clipZ / clipW, 0.99f) << "far out, near the far plane";
        }
        EXPECT_GT(inFront, 0);
        camera->GetGameObject()->SetActive(false);
    }
}

TEST_F(RenderSettingsDeviceTest, ASixPassSkyboxDrawsAFacePerPassAndOtherCountsDrawTheCubePerPass)
{
    Camera* camera = MakeCamera("camera", 0.0f);
    struct Case
    {
        int passes;
        int drawCalls;
    };
    for (const Case c : {Case{6, 6}, Case{1, 1}, Case{2, 2}})
    {
        Material* material = MakeMaterial(
            MakeColorShader("Test/Sky", "", std::vector<std::string>(static_cast<size_t>(c.passes), "1,1,1,1")));
        m_Device->BeginFrame();
        m_Device->GetFrameStats().ResetFrame();
        DrawSkyboxMaterial(material, *camera);
        EXPECT_EQ(m_Device->GetFrameStats().drawCalls, c.drawCalls) << c.passes;
        m_Device->EndFrame();
    }
    DrawSkyboxMaterial(nullptr, *camera);
}
} // namespace render_settings_tests
