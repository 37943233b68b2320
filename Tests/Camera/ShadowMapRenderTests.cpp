// A light's map rendered through culling on a recording device: the spot light's projection and
// shader values, and every path that leaves a light without a map (and says nothing).
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/ShadowMaps.h"
#include "Runtime/Foundation/Log/LogSink.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/QualitySettings.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Tests/Camera/CullingFixture.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
// What the fake texture library saw.
struct TextureLog
{
    Object* texture = nullptr;
    bool failAcquire = false;
    int acquired = 0;
    int released = 0;
    bool lastCube = false;
    int32_t lastFormat = -1;
};
TextureLog* g_Textures = nullptr;
int g_Messages = 0;

void CountLog(std::string&, std::string&, std::string&, int, std::string&, int&, int, int)
{
    ++g_Messages;
}

class ShadowMapRenderTest : public CameraCullingTest
{
protected:
    void SetUp() override
    {
        CameraCullingTest::SetUp();
        m_PreviousDevice = GetCurrentGfxDevice();
        SetCurrentGfxDevice(&m_Device);
        m_Quality.Reset();
        m_Quality.GetLevels().resize(1);
        m_Quality.SetCurrentIndexForLoading(0);
        m_Quality.GetLevels()[0].shadows = 1;
        m_Quality.GetLevels()[0].shadowDistance = 20.0f;
        m_Quality.GetLevels()[0].shadowResolution = 2;
        SetGlobalManager(kQualitySettingsSlot, &m_Quality);
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.videoMemoryMB = 512.0f;
        caps.maxRenderTextureSize = 4096;
        caps.maxCubeMapSize = 4096;
        caps.hasRenderToCubemap = true;
        caps.hasNativeShadowMap = false;

        m_SavedTextures = GetRenderTextureQueries();
        RenderTextureQueries textures = m_SavedTextures;
        m_Log.texture = m_Made.Make<Material>();
        g_Textures = &m_Log;
        textures.acquireShadowMap = [](int32_t, int32_t, int32_t format, bool cube, bool) -> Object* {
            g_Textures->lastCube = cube;
            g_Textures->lastFormat = format;
            if (g_Textures->failAcquire)
                return nullptr;
            ++g_Textures->acquired;
            return g_Textures->texture;
        };
        textures.releaseTemporary = [](Object&) { ++g_Textures->released; };
        textures.estimateMemory = [](int32_t width, int32_t height, int32_t, bool cube) {
            return width * height * 4 * (cube ? 6 : 1);
        };
        textures.getSize = [](Object&, int32_t& width, int32_t& height) {
            width = height = 64;
            return true;
        };
        textures.bindTargets = [](Object*, int32_t, RenderSurfaceHandle*, RenderSurfaceHandle, int32_t, int32_t) {};
        textures.setGlobalTexture = [](const char*, Object*) {};
        SetRenderTextureQueries(textures);

        Shader* shader = m_Made.Make<Shader>();
        EXPECT_TRUE(shader->ParseText("Shader \"Caster\" { SubShader { Pass { Tags { \"LightMode\" = \"ShadowCaster\" } "
                                      "Color (1, 0, 0, 1) } } }"));
        // What the recording device says of the pass's fixed-function state is said here, once.
        shader->PrepareForDevice(m_Device);
        m_CasterMaterial = m_Made.Make<Material>();
        m_CasterMaterial->SetShader(shader);
        m_Camera = MakeCamera("Camera", 0.0f, true, [](Camera& c) { c.SetFar(100.0f); });
        g_Messages = 0;
        SetLogPreprocessor(CountLog);
    }
    void TearDown() override
    {
        SetLogPreprocessor(nullptr);
        SetRenderTextureQueries(m_SavedTextures);
        g_Textures = nullptr;
        SetGlobalManager(kQualitySettingsSlot, nullptr);
        SetCurrentGfxDevice(m_PreviousDevice);
        CameraCullingTest::TearDown();
    }

    // A light at a position shining along its +z turned by the Euler angles.
    Light* MakeLight(int32_t type, const Vector3f& position, const Vector3f& eulerDegrees, float range)
    {
        return MakeLightObject(m_Made, "", type, position, eulerDegrees, [range](Light& light) {
            light.SetRange(range);
            light.GetShadows().m_Type = kShadowHard;
        });
    }

    CullTestRenderer& AddCaster(const Vector3f& position)
    {
        CullTestRenderer& renderer = AddRenderer("Caster", position);
        renderer.m_Material = PPtr<Material>(m_CasterMaterial);
        return renderer;
    }

    Object* Render(Light& light, const MinMaxAABB& receivers, Matrix4x4f matrices[4])
    {
        m_Results = std::make_unique<CullResults>();
        m_Camera->StandardCull(*m_Results);
        if (m_Results->shadowCullContext == nullptr)
            return nullptr;
        ActiveLight active;
        active.light = &light;
        active.type = light.GetType();
        active.screenRect = Rectf(0.0f, 0.0f, 0.5f, 0.5f);
        return RenderShadowMapForLight(*m_Results->shadowCullContext, active, receivers, true, matrices);
    }

    RecordingGfxDevice m_Device;
    GfxDevice* m_PreviousDevice = nullptr;
    QualitySettings m_Quality{kMemManager, ObjectCreationMode::FromLoadingThread};
    RenderTextureQueries m_SavedTextures;
    TextureLog m_Log;
    Material* m_CasterMaterial = nullptr;
    Camera* m_Camera = nullptr;
    std::unique_ptr<CullResults> m_Results;
    const MinMaxAABB m_Receivers{Vector3f(-5, -2, 0), Vector3f(5, 2, 15)};
};
} // namespace

TEST_F(ShadowMapRenderTest, ASpotLightRendersWithItsRangesPlanes)
{
    AddCaster(Vector3f(0.0f, 0.0f, 8.0f));
    // Range 5, shining down from above the caster.
    Light* spot = MakeLight(kLightSpot, Vector3f(0.0f, 3.0f, 8.0f), Vector3f(90.0f, 0.0f, 0.0f), 5.0f);
    Matrix4x4f matrices[4];
    ASSERT_EQ(Render(*spot, m_Receivers, matrices), m_Log.texture);
    EXPECT_FALSE(m_Log.lastCube);
    EXPECT_EQ(m_Log.lastFormat, kShadowMapDepthFormat);

    Matrix4x4f expected;
    expected.SetPerspectiveCotan(spot->GetCotanHalfSpotAngle(), 0.2f, 5.0f);
    EXPECT_TRUE(CompareApproximately(m_Device.projection, expected, 1e-5f));
    const float* params =
        GetGlobalShaderProperties().FindVector(FastPropertyName::FromString("_ShadowProjectionParams"));
    ASSERT_NE(params, nullptr);
    EXPECT_FLOAT_EQ(params[0], 0.0f);
    EXPECT_FLOAT_EQ(params[1], 0.2f);
    EXPECT_FLOAT_EQ(params[2], 5.0f);
    EXPECT_FLOAT_EQ(params[3], 0.0f);
    // The caster's centre lands in the middle of the map, nearer than the far plane.
    Vector3f projected;
    matrices[0].PerspectiveMultiplyPoint3(Vector3f(0.0f, 0.0f, 8.0f), projected);
    EXPECT_NEAR(projected.x, 0.5f, 1e-4f);
    EXPECT_NEAR(projected.y, 0.5f, 1e-4f);
    EXPECT_GT(projected.z, 0.5f);
    EXPECT_LT(projected.z, 1.0f);
    // A spot light fills only the first matrix.
    for (int i = 1; i < 4; ++i)
        for (int element = 0; element < 16; ++element)
            EXPECT_EQ(matrices[i][element], 0.0f);
    EXPECT_EQ(m_Device.GetFrameStats().shadowCasters, 1u);
    EXPECT_EQ(g_Messages, 0);
}

TEST_F(ShadowMapRenderTest, LightsWithoutAMapAreLeftUnshadowedWithoutAMessage)
{
    const struct
    {
        const char* name;
        int32_t type;
        bool castsShadows;
        bool emptyReceivers;
        bool cubeTargets;
        float videoMemory;
        bool failAcquire;
        int releases;
    } rows[] = {
        {"empty receivers", kLightSpot, true, true, true, 512.0f, false, 0},
        {"no cube render textures", kLightPoint, true, false, false, 512.0f, false, 0},
        {"no memory left", kLightSpot, true, false, true, 0.001f, false, 0},
        {"the texture cannot be made", kLightSpot, true, false, true, 512.0f, true, 0},
        {"no caster", kLightSpot, false, false, true, 512.0f, false, 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        m_Log.released = 0;
        m_Log.failAcquire = row.failAcquire;
        GetGraphicsCaps().hasRenderToCubemap = row.cubeTargets;
        GetGraphicsCaps().videoMemoryMB = row.videoMemory;
        CullTestRenderer& caster = AddCaster(Vector3f(0.0f, 0.0f, 8.0f));
        caster.SetCastShadows(row.castsShadows);
        Light* light = MakeLight(row.type, Vector3f(0.0f, 3.0f, 8.0f), Vector3f(90.0f, 0.0f, 0.0f), 5.0f);
        Matrix4x4f matrices[4];
        EXPECT_EQ(Render(*light, row.emptyReceivers ? MinMaxAABB() : m_Receivers, matrices), nullptr);
        EXPECT_EQ(m_Log.released, row.releases);
        EXPECT_EQ(g_Messages, 0);
        caster.SetCastShadows(false);
    }
}

TEST_F(ShadowMapRenderTest, APointLightDrawsSixFacesIntoAColourCube)
{
    AddCaster(Vector3f(0.0f, 0.0f, 8.0f));
    Light* point = MakeLight(kLightPoint, Vector3f(0.0f, 2.0f, 8.0f), Vector3f(0.0f, 0.0f, 0.0f), 4.0f);
    Matrix4x4f matrices[4];
    ASSERT_EQ(Render(*point, m_Receivers, matrices), m_Log.texture);
    EXPECT_TRUE(m_Log.lastCube);
    EXPECT_EQ(m_Log.lastFormat, kShadowMapColorFormat);
    int clears = 0;
    for (const std::string& call : m_Device.calls)
        clears += call.rfind("Clear", 0) == 0 ? 1 : 0;
    EXPECT_EQ(clears, 6);
    // Only the face looking down (-Y) sees the caster below the light.
    EXPECT_EQ(m_Device.GetFrameStats().shadowCasters, 1u);
    const float* params =
        GetGlobalShaderProperties().FindVector(FastPropertyName::FromString("_ShadowProjectionParams"));
    ASSERT_NE(params, nullptr);
    EXPECT_FLOAT_EQ(params[1], 0.01f);
    EXPECT_FLOAT_EQ(params[2], 4.04f);
}

// The directional map is cleared whole, then its casters are drawn inside a one-texel border, so
// that samples clamped to the map's edge read the cleared (farthest) depth and shadow nothing.
TEST_F(ShadowMapRenderTest, ADirectionalMapDrawsItsCastersInsideAOneTexelBorder)
{
    AddCaster(Vector3f(0.0f, 0.0f, 8.0f));
    Light* sun = MakeLight(kLightDirectional, Vector3f(0.0f, 10.0f, 0.0f), Vector3f(60.0f, 0.0f, 0.0f), 10.0f);
    Matrix4x4f matrices[4];
    ASSERT_EQ(Render(*sun, m_Receivers, matrices), m_Log.texture);
    const std::string clearAll = "Clear " + std::to_string(kGfxClearColor | kGfxClearDepth | kGfxClearStencil);
    EXPECT_NE(std::find(m_Device.calls.begin(), m_Device.calls.end(), clearAll), m_Device.calls.end());
    // The fake texture library makes every map 64 x 64.
    EXPECT_EQ(m_Device.viewport[0], 1);
    EXPECT_EQ(m_Device.viewport[1], 1);
    EXPECT_EQ(m_Device.viewport[2], 62);
    EXPECT_EQ(m_Device.viewport[3], 62);
    EXPECT_EQ(m_Device.GetFrameStats().shadowCasters, 1u);
    EXPECT_EQ(g_Messages, 0);
}
