#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Player/BuiltinResourceTable.h"
#include "Runtime/Shaders/ShaderPassGlobals.h"
#include "Tests/Camera/CameraFixture.h"
#include "Tests/Camera/ObjectBytes.h"
#include "Tests/Player/TypeTreeDescription.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace light_tests
{
constexpr int32_t kTexture2DClassID = 28;
constexpr int32_t kCubemapClassID = 89;

// Texture sizes by instance ID, standing in for the textures library.
std::map<int32_t, std::pair<int32_t, int32_t>>& TextureSizes()
{
    static std::map<int32_t, std::pair<int32_t, int32_t>> sizes;
    return sizes;
}

bool FakeTextureSize(Object& texture, int32_t& width, int32_t& height)
{
    const auto found = TextureSizes().find(texture.GetInstanceID());
    if (found == TextureSizes().end())
        return false;
    width = found->second.first;
    height = found->second.second;
    return true;
}

Object*& AttenuationTexture()
{
    static Object* texture = nullptr;
    return texture;
}

class LightTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        LightTextureQueries queries;
        queries.getTextureSize = &FakeTextureSize;
        SetLightTextureQueries(queries);
        RenderSettingsTextures textures;
        textures.attenuation = [] { return AttenuationTexture(); };
        SetRenderSettingsTextures(textures);
        AttenuationTexture() = MakeTexture(kTexture2DClassID, 1024, 1);
    }
    void TearDown() override
    {
        SetLightTextureQueries(LightTextureQueries());
        SetRenderSettingsTextures(RenderSettingsTextures());
        SetGlobalManager(kRenderSettingsSlot, nullptr);
        SetLinearColorSpace(false);
        TextureSizes().clear();
        AttenuationTexture() = nullptr;
        CameraTest::TearDown();
    }

    Object* MakeTexture(int32_t classID, int32_t width, int32_t height)
    {
        Object* texture = ClassRegistry::CreateObject(classID, 0, kMemBaseObject, ObjectCreationMode::Default);
        m_Made.Adopt(texture);
        TextureSizes()[texture->GetInstanceID()] = {width, height};
        return texture;
    }

    // A light on its own game object, awake and, unless asked otherwise, active.
    Light* MakeLight(const char* name, int32_t type, bool active = true)
    {
        GameObject* gameObject = m_Made.Make<GameObject>();
        gameObject->SetName(name);
        Transform* transform = m_Made.Make<Transform>();
        Light* light = m_Made.Make<Light>();
        light->SetType(type);
        gameObject->AddComponentEntry(transform);
        gameObject->AddComponentEntry(light);
        gameObject->Awaken(AwakeMode::LoadedOnDemand);
        transform->Awaken(AwakeMode::LoadedOnDemand);
        light->Awaken(AwakeMode::LoadedOnDemand);
        if (active)
            gameObject->SetActive(true);
        return light;
    }

    static std::vector<std::string> ManagerNames()
    {
        std::vector<std::string> names;
        for (Light* light = GetLightManager().GetFirst(); light != nullptr; light = LightManager::GetNext(*light))
            names.push_back(light->GetName());
        return names;
    }
};

TEST_F(LightTest, EveryStoredFieldRoundTripsByteForByteInTheStoredLayout)
{
    Light* written = m_Made.Make<Light>();
    written->SetType(kLightSpot);
    written->SetColor(ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    written->SetIntensity(2.5f);
    written->SetRange(17.0f);
    written->SetSpotAngle(45.0f);
    written->SetCookieSize(3.0f);
    written->GetShadows() = ShadowSettings{kShadowSoft, 512, 0.7f, 0.2f, 5.0f, 2.0f};
    written->SetDrawHalo(true);
    written->SetActuallyLightmapped(true);
    written->SetRenderMode(kLightRenderModeImportant);
    written->SetCullingMask(0x00F0F0F0u);
    written->SetLightmapping(kLightmappingBakedOnly);

    const std::vector<uint8_t> bytes = ObjectBytes(*written);
    Light* read = m_Made.Make<Light>();
    EXPECT_EQ(ReadObjectBytes(*read, bytes), bytes.size());
    EXPECT_EQ(ObjectBytes(*read), bytes);
    EXPECT_EQ(read->GetSpotAngle(), 45.0f);
    EXPECT_EQ(read->GetShadows().m_Resolution, 512);
    EXPECT_EQ(read->GetCullingMask(), 0x00F0F0F0u);
    EXPECT_TRUE(read->GetActuallyLightmapped());

    const std::vector<std::string> lines = DescribeTypeTreeChildren(*read);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("Base Light ", 0), 0u);
    EXPECT_EQ(lines[0].substr(lines[0].size() - 3), " v3");
    const std::vector<std::string> own(lines.begin() + 3, lines.end());
    EXPECT_EQ(own, (std::vector<std::string>{"m_Type int 4 0x800 v1", "m_Color ColorRGBA 16 0x200800 v1",
                                             "m_Intensity float 4 0x0 v1", "m_Range float 4 0x800 v1",
                                             "m_SpotAngle float 4 0x800 v1", "m_CookieSize float 4 0x0 v1",
                                             "m_Shadows ShadowSettings 24 0x0 v1", "m_Cookie PPtr<Texture> 8 0x0 v1",
                                             "m_DrawHalo bool 1 0x800 v1",
                                             "m_ActuallyLightmapped bool 1 0x800000 v1 align",
                                             "m_Flare PPtr<Flare> 8 0x0 v1", "m_RenderMode int 4 0x0 v1",
                                             "m_CullingMask BitField 4 0x0 v2", "m_Lightmapping int 4 0x0 v1"}));
}

TEST_F(LightTest, LoadedValuesAreBroughtIntoRange)
{
    struct Case
    {
        float stored, spotAngle, range, bias, softness, softnessFade;
    };
    const Case cases[] = {
        {0.2f, 1.0f, 0.2f, 0.2f, 1.0f, 0.2f},
        {190.0f, 179.0f, 190.0f, 10.0f, 8.0f, 5.0f},
        {-5.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.1f},
        {NAN, 1.0f, 0.0f, 0.0f, 1.0f, 0.1f},
        {4.0f, 4.0f, 4.0f, 4.0f, 4.0f, 4.0f},
    };
    for (const Case& c : cases)
    {
        Light* light = m_Made.Make<Light>();
        light->SetSpotAngle(c.stored);
        light->SetRange(c.stored);
        light->GetShadows().m_Bias = c.stored;
        light->GetShadows().m_Softness = c.stored;
        light->GetShadows().m_SoftnessFade = c.stored;
        light->GetShadows().m_Strength = c.stored;
        light->CheckConsistency();
        EXPECT_EQ(light->GetSpotAngle(), c.spotAngle) << c.stored;
        EXPECT_EQ(light->GetRange(), c.range) << c.stored;
        EXPECT_EQ(light->GetShadows().m_Bias, c.bias) << c.stored;
        EXPECT_EQ(light->GetShadows().m_Softness, c.softness) << c.stored;
        EXPECT_EQ(light->GetShadows().m_SoftnessFade, c.softnessFade) << c.stored;
        // Strength is left as stored.
        EXPECT_TRUE(light->GetShadows().m_Strength == c.stored || std::isnan(c.stored));
    }
}

TEST_F(LightTest, UnsuitableCookiesAreDroppedAndOnlyANonSquareSpotCookieIsReported)
{
    struct Case
    {
        int32_t type, cookieClass, width, height;
        bool kept, reported;
    };
    const Case cases[] = {
        {kLightSpot, kTexture2DClassID, 256, 128, false, true},
        {kLightSpot, kTexture2DClassID, 128, 128, true, false},
        {kLightSpot, kCubemapClassID, 64, 64, false, false},
        {kLightPoint, kTexture2DClassID, 64, 64, false, false},
        {kLightPoint, kCubemapClassID, 64, 64, true, false},
        {kLightDirectional, kTexture2DClassID, 256, 128, true, false},
        {kLightDirectional, kCubemapClassID, 64, 64, false, false},
    };
    for (const Case& c : cases)
    {
        Light* light = m_Made.Make<Light>();
        light->SetType(c.type);
        Object* cookie = MakeTexture(c.cookieClass, c.width, c.height);
        light->SetCookie(PPtr<TextureClassName>(cookie->GetInstanceID()));
        ConsoleCapture console;
        light->CheckConsistency();
        EXPECT_EQ(light->HasCookie(), c.kept) << c.type << " " << c.cookieClass;
        EXPECT_EQ(console.Contains("Spotlight cookies must be square (width and height must be equal)"), c.reported)
            << c.type << " " << c.cookieClass;
    }
}

TEST_F(LightTest, PrecomputePicksTextureKindAndKeywordPerTypeAndTheFinalColour)
{
    RenderSettings* settings = m_Made.Make<RenderSettings>();
    SetGlobalManager(kRenderSettingsSlot, settings);
    Object* soft = GetBuiltinResourceTable().GetResource(kTexture2DClassID, "Soft.psd");
    Object* cookie = MakeTexture(kTexture2DClassID, 32, 32);

    struct Case
    {
        int32_t type;
        bool withCookie;
        int32_t textureID, kind;
        const char* keyword;
    };
    const Case cases[] = {
        {kLightPoint, false, AttenuationTexture()->GetInstanceID(), kLightTexturePoint, "POINT"},
        {kLightPoint, true, cookie->GetInstanceID(), kLightTexturePoint, "POINT_COOKIE"},
        {kLightDirectional, false, 0, kLightTextureNone, "DIRECTIONAL"},
        {kLightDirectional, true, cookie->GetInstanceID(), kLightTextureDirectionalCookie, "DIRECTIONAL_COOKIE"},
        {kLightSpot, false, soft != nullptr ? soft->GetInstanceID() : 0, kLightTextureSpot, "SPOT"},
        {kLightSpot, true, cookie->GetInstanceID(), kLightTextureSpot, "SPOT"},
    };
    for (const Case& c : cases)
    {
        Light* light = m_Made.Make<Light>();
        light->SetType(c.type);
        if (c.withCookie)
            light->SetCookie(PPtr<TextureClassName>(cookie->GetInstanceID()));
        light->Precompute();
        EXPECT_EQ(light->GetLightTextureID(), c.textureID) << c.keyword;
        EXPECT_EQ(light->GetLightTextureKind(), c.kind) << c.keyword;
        EXPECT_STREQ(kLightKeywordNames[light->GetLightKeyword()], c.keyword);
    }

    Light* light = m_Made.Make<Light>();
    light->SetColor(ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f));
    light->SetIntensity(2.0f);
    EXPECT_NEAR(light->GetFinalColor().r, 1.0f, 1e-6f);
    EXPECT_NEAR(light->GetFinalColor().a, 2.0f, 1e-6f);
    SetLinearColorSpace(true);
    light->Precompute();
    EXPECT_NEAR(light->GetFinalColor().r, 0.428f, 5e-4f);
    EXPECT_NEAR(light->GetFinalColor().g, 0.428f, 5e-4f);
    EXPECT_NEAR(light->GetFinalColor().a, 2.0f, 1e-6f);
    // Reset's cone terms are those of 30 degrees; intensity is clamped to [0, 8].
    EXPECT_NEAR(light->GetCotanHalfSpotAngle(), 3.7320507f, 1e-5f);
    EXPECT_NEAR(light->GetInvCosHalfSpotAngle(), 1.0352762f, 1e-6f);
    light->SetIntensity(9.0f);
    EXPECT_EQ(light->GetIntensity(), 8.0f);
    light->SetIntensity(-1.0f);
    EXPECT_EQ(light->GetIntensity(), 0.0f);
}

TEST_F(LightTest, LightsAreInTheManagerExactlyWhileEnabledAndActiveInJoiningOrder)
{
    Light* first = MakeLight("first", kLightPoint);
    Light* second = MakeLight("second", kLightSpot);
    MakeLight("inactive", kLightPoint, false);
    EXPECT_EQ(ManagerNames(), (std::vector<std::string>{"first", "second"}));

    first->SetEnabled(false);
    EXPECT_EQ(ManagerNames(), (std::vector<std::string>{"second"}));
    first->SetEnabled(true);
    EXPECT_EQ(ManagerNames(), (std::vector<std::string>{"second", "first"}));

    std::vector<std::string> directional;
    DynamicArray<Light*> lights(kMemTempAlloc);
    second->SetType(kLightPoint);
    second->SetCullingMask(1u << 3);
    GetLightManager().GetLightsOfType(kLightPoint, 3, lights);
    ASSERT_EQ(lights.size(), 2u);
    lights.ResizeUninitialized(0);
    GetLightManager().GetLightsOfType(kLightPoint, 4, lights);
    ASSERT_EQ(lights.size(), 1u);
    EXPECT_EQ(lights[0], first);

    second->GetGameObject()->SetActive(false);
    EXPECT_EQ(ManagerNames(), (std::vector<std::string>{"first"}));
    m_Made.Forget(first);
    DeleteObject(first);
    EXPECT_TRUE(ManagerNames().empty());
}

TEST_F(LightTest, MovingALightInTheManagerRecachesItsTransform)
{
    Light* light = MakeLight("moving", kLightSpot);
    Transform* transform = light->GetGameObject()->GetTransform();
    transform->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(light->GetWorldPosition(), Vector3f(1.0f, 2.0f, 3.0f));
    const Vector3f local = light->GetWorldToLocalMatrix().MultiplyPoint3(Vector3f(1.0f, 2.0f, 4.0f));
    EXPECT_NEAR(local.z, 1.0f, 1e-6f);
    EXPECT_NEAR(light->GetWorldDirection().z, 1.0f, 1e-6f);

    light->SetEnabled(false);
    transform->SetPosition(Vector3f(5.0f, 5.0f, 5.0f));
    EXPECT_EQ(light->GetWorldPosition(), Vector3f(1.0f, 2.0f, 3.0f));
}

TEST(LightAttenuation, TheCurveFallsFromOneToZeroAtTheRange)
{
    EXPECT_FLOAT_EQ(LightAttenuation(10.0f, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(LightAttenuation(10.0f, 100.0f), 1.0f / 26.0f);
    EXPECT_FLOAT_EQ(LightQuadraticAttenuation(5.0f), 1.0f);
    EXPECT_FLOAT_EQ(AttenuationTextureCurve(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(AttenuationTextureCurve(0.5f), 1.0f / 13.5f);
    EXPECT_NEAR(AttenuationTextureCurve(1.0f), 0.0f, 1e-6f);
    EXPECT_EQ(AttenuationTextureCurve(1.5f), 0.0f);
    EXPECT_NEAR(AttenuationTextureCurve(0.82f), 1.0f / 21.5f * 0.5f, 1e-5f);
}
} // namespace light_tests
