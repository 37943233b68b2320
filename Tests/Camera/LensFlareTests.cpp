#include "Runtime/Camera/Flare.h"
#include "Runtime/Camera/FlareLayer.h"
#include "Runtime/Camera/FlareManager.h"
#include "Runtime/Camera/LensFlare.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Foundation/Geometry/Ray.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Tests/Camera/ObjectBytes.h"
#include "Tests/Camera/RenderLoopFixture.h"
#include "Tests/Player/TypeTreeDescription.h"

#include <gtest/gtest.h>

#include <cstring>

namespace lens_flare_tests
{
// A ray cast that answers as told and keeps the rays it was asked for.
class ScriptedRaycast : public IRaycast
{
public:
    struct Cast
    {
        Vector3f origin, direction;
        float distance;
        uint32_t mask;
    };
    size_t BatchRaycast(const RaycastSegment*, size_t, RaycastBatchResult*, uint32_t, bool) override { return 0; }
    bool Raycast(const Ray& ray, float maxDistance, RaycastModuleHit&, uint32_t layerMask) override
    {
        casts.push_back({ray.m_Origin, ray.m_Direction, maxDistance, layerMask});
        return hits;
    }
    bool hits = false;
    std::vector<Cast> casts;
};

class LensFlareTest : public RenderLoopTest
{
protected:
    void SetUp() override
    {
        RenderLoopTest::SetUp();
        GetFlareManager().AddCamera(m_Camera);
        GetCameraRegistry().SetCurrentCamera(m_Camera);
    }
    void TearDown() override
    {
        FlareManager& manager = GetFlareManager();
        manager.RemoveCamera(m_Camera);
        for (size_t i = 0; i < manager.GetEntries().size(); ++i)
            manager.RemoveFlare(static_cast<int32_t>(i));
        SetGlobalManager(kRenderSettingsSlot, nullptr);
        RenderLoopTest::TearDown();
    }

    // A source of the given fade speed at a position (a direction when directional).
    int32_t AddSource(const Vector3f& position, float fadeSpeed, bool directional = false, uint32_t layerBit = 1,
                      Flare* flare = nullptr)
    {
        FlareManager& manager = GetFlareManager();
        const int32_t handle = manager.AddFlare();
        manager.UpdateFlare(handle, flare, position, directional, ColorRGBAf(1, 1, 1, 1), layerBit, 6u, 1.0f,
                            fadeSpeed);
        return handle;
    }

    float Brightness(int32_t handle) const { return (*GetFlareManager().GetBrightness(*m_Camera))[handle]; }

    // How many frames of deltaTime the brightness takes to reach the value.
    int FramesToReach(int32_t handle, float value, float deltaTime, IRaycast* raycast = nullptr)
    {
        for (int frame = 1; frame <= 100; ++frame)
        {
            GetFlareManager().UpdateBrightness(*m_Camera, deltaTime, raycast);
            if (Brightness(handle) == value)
                return frame;
        }
        return -1;
    }

    Flare* MakeFlare(int32_t layout, std::vector<FlareElement> elements)
    {
        Flare* flare = m_Made.Make<Flare>();
        flare->Reset();
        flare->SetTextureLayout(layout);
        flare->GetElements() = std::move(elements);
        flare->Awaken(AwakeMode::CreatedFromCode);
        return flare;
    }
};

TEST_F(LensFlareTest, BrightnessFadesInAtTheFadeSpeedAndOutAtHalfOfIt)
{
    struct Case
    {
        float fadeSpeed, deltaTime;
        int framesIn, framesOut;
    };
    for (const Case& c : {Case{4.0f, 0.05f, 5, 10}, Case{2.0f, 0.125f, 4, 8}})
    {
        const int32_t handle = AddSource(Vector3f(0.0f, 0.0f, 10.0f), c.fadeSpeed);
        EXPECT_EQ(Brightness(handle), 0.0f);
        EXPECT_EQ(FramesToReach(handle, 1.0f, c.deltaTime), c.framesIn) << c.fadeSpeed;
        // Behind the camera it fades out (a source there projects through the middle of the view).
        GetFlareManager().UpdateFlare(handle, nullptr, Vector3f(0.0f, 0.0f, -10.0f), false, ColorRGBAf(), 1u, 6u, 1.0f,
                                      c.fadeSpeed);
        EXPECT_EQ(FramesToReach(handle, 0.0f, c.deltaTime), c.framesOut) << c.fadeSpeed;
        GetFlareManager().RemoveFlare(handle);
    }
}

TEST_F(LensFlareTest, OnlyASourceStrictlyInsideTheViewportAndNearerThanTheFarPlaneFadesIn)
{
    GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, 512.0f, 512.0f));
    m_Camera->SetOrthographic(true);
    m_Camera->SetOrthographicSize(2.0f);
    m_Camera->SetFar(100.0f);
    struct Case
    {
        Vector3f position;
        bool fadesIn;
    };
    const Case cases[] = {
        {{0.0f, 0.0f, 10.0f}, true},  {{-2.0f, 0.0f, 10.0f}, false}, {{2.0f, 0.0f, 10.0f}, false},
        {{0.0f, -2.0f, 10.0f}, false}, {{0.0f, 2.0f, 10.0f}, false}, {{1.9f, 1.9f, 10.0f}, true},
        {{0.0f, 0.0f, 100.0f}, false}, {{0.0f, 0.0f, 99.0f}, true},
    };
    for (const Case& c : cases)
    {
        const int32_t handle = AddSource(c.position, 1.0f);
        GetFlareManager().UpdateBrightness(*m_Camera, 0.5f, nullptr);
        EXPECT_EQ(Brightness(handle) > 0.0f, c.fadesIn) << c.position.x << " " << c.position.y << " " << c.position.z;
        GetFlareManager().RemoveFlare(handle);
    }
    // The edge cases above sit exactly on the viewport's edges.
    EXPECT_EQ(m_Camera->WorldToViewportPoint(Vector3f(-2.0f, 0.0f, 10.0f)).x, 0.0f);
    EXPECT_EQ(m_Camera->WorldToViewportPoint(Vector3f(2.0f, 0.0f, 10.0f)).x, 1.0f);
}

TEST_F(LensFlareTest, TheOcclusionRayFadesTheFlareOutAndDirectionalRaysReachTenThousand)
{
    ScriptedRaycast raycast;
    const int32_t point = AddSource(Vector3f(0.0f, 0.0f, 20.0f), 4.0f);
    EXPECT_EQ(FramesToReach(point, 1.0f, 0.05f, &raycast), 5);
    ASSERT_FALSE(raycast.casts.empty());
    EXPECT_EQ(raycast.casts.back().distance, 20.0f);
    EXPECT_EQ(raycast.casts.back().direction, Vector3f(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(raycast.casts.back().mask, ~6u);
    raycast.hits = true;
    EXPECT_EQ(FramesToReach(point, 0.0f, 0.05f, &raycast), 10);
    GetFlareManager().RemoveFlare(point);

    // A directional source toward -z is seen by a camera looking that way, far plane or not.
    raycast = ScriptedRaycast();
    m_Camera->GetGameObject()->GetTransform()->SetRotation(Quaternionf(0.0f, 1.0f, 0.0f, 0.0f));
    m_Camera->SetFar(1.0f);
    const int32_t directional = AddSource(Vector3f(0.0f, 0.0f, -1.0f), 4.0f, true);
    GetFlareManager().UpdateBrightness(*m_Camera, 0.05f, &raycast);
    EXPECT_FLOAT_EQ(Brightness(directional), 0.2f);
    ASSERT_EQ(raycast.casts.size(), 1u);
    EXPECT_EQ(raycast.casts[0].distance, 10000.0f);
    EXPECT_EQ(raycast.casts[0].direction, Vector3f(0.0f, 0.0f, 1.0f));
}

TEST_F(LensFlareTest, AFlareOnAnIgnoredLayerKeepsItsBrightness)
{
    const int32_t handle = AddSource(Vector3f(0.0f, 0.0f, 10.0f), 4.0f, false, 1u << 2);
    GetFlareManager().UpdateBrightness(*m_Camera, 0.05f, nullptr);
    EXPECT_EQ(Brightness(handle), 0.0f);
}

TEST_F(LensFlareTest, ARemovedEntryIsReusedWithItsBrightnessResetForEveryCamera)
{
    Camera* second = MakeCamera("Second", 1.0f);
    GetFlareManager().AddCamera(second);
    const int32_t first = AddSource(Vector3f(0.0f, 0.0f, 10.0f), 100.0f);
    const int32_t kept = AddSource(Vector3f(0.0f, 0.0f, 10.0f), 100.0f);
    for (Camera* camera : {m_Camera, second})
        GetFlareManager().UpdateBrightness(*camera, 1.0f, nullptr);
    GetFlareManager().RemoveFlare(first);
    EXPECT_EQ(GetFlareManager().AddFlare(), first);
    for (Camera* camera : {m_Camera, second})
    {
        EXPECT_EQ((*GetFlareManager().GetBrightness(*camera))[first], 0.0f);
        EXPECT_EQ((*GetFlareManager().GetBrightness(*camera))[kept], 1.0f);
    }
    GetFlareManager().RemoveCamera(second);
    EXPECT_EQ(GetFlareManager().GetBrightness(*second), nullptr);
}

TEST_F(LensFlareTest, TheTextureLayoutsPlaceEachImageInItsCell)
{
    struct Case
    {
        int32_t layout, image;
        FlareImageRect cell;
    };
    const Case cases[] = {
        {0, 0, {0.0f, 0.0f, 1.0f, 0.5f}},         {0, 4, {0.5f, 0.75f, 1.0f, 1.0f}},
        {1, 1, {0.0f, 0.5f, 0.5f, 0.75f}},        {1, 2, {0.0f, 0.75f, 0.5f, 1.0f}},
        {1, 4, {0.75f, 0.5f, 1.0f, 0.625f}},      {2, 0, {0.0f, 0.0f, 1.0f, 1.0f}},
        {3, 3, {0.5f, 0.5f, 1.0f, 1.0f}},         {4, 5, {2.0f / 3.0f, 1.0f / 3.0f, 1.0f, 2.0f / 3.0f}},
        {5, 15, {0.75f, 0.75f, 1.0f, 1.0f}},      {1000, 0, {0.0f, 0.0f, 1.0f / 999.0f, 1.0f / 999.0f}},
        {1, 0, {0.0f, 0.0f, 1.0f, 0.5f}},         {-3, 2, {0.0f, 2.0f, 1.0f, 3.0f}},
        {-2147483647 - 1, 1, {0.0f, 1.0f, 1.0f, 2.0f}},
    };
    for (const Case& c : cases)
    {
        const FlareImageRect rect = FlareImageRectOfLayout(c.layout, c.image, Vector2f(0.0f, 0.0f));
        EXPECT_FLOAT_EQ(rect.u0, c.cell.u0) << c.layout << " " << c.image;
        EXPECT_FLOAT_EQ(rect.v0, c.cell.v0) << c.layout << " " << c.image;
        EXPECT_FLOAT_EQ(rect.u1, c.cell.u1) << c.layout << " " << c.image;
        EXPECT_FLOAT_EQ(rect.v1, c.cell.v1) << c.layout << " " << c.image;
    }
    // The half texel insets every edge, except the left and top edges of layout 1's large images.
    const Vector2f half(0.01f, 0.02f);
    const FlareImageRect grid = FlareImageRectOfLayout(3, 0, half);
    EXPECT_FLOAT_EQ(grid.u0, 0.01f);
    EXPECT_FLOAT_EQ(grid.v0, 0.02f);
    EXPECT_FLOAT_EQ(grid.u1, 0.49f);
    EXPECT_FLOAT_EQ(grid.v1, 0.48f);
    const FlareImageRect medium = FlareImageRectOfLayout(1, 1, half);
    EXPECT_FLOAT_EQ(medium.u0, 0.0f);
    EXPECT_FLOAT_EQ(medium.v0, 0.5f);
    EXPECT_FLOAT_EQ(medium.u1, 0.49f);
    EXPECT_FLOAT_EQ(medium.v1, 0.73f);
}

TEST_F(LensFlareTest, ElementsAreQuadsAlongTheLineThroughTheScreenCentre)
{
    FlareElement element;
    element.m_Position = 0.5f;
    element.m_Size = 10.0f;
    element.m_Zoom = false;
    element.m_Rotate = false;
    element.m_UseLightColor = false;
    element.m_Color = ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f);
    Flare* flare = MakeFlare(2, {element});
    FlareVertex v[4];
    flare->WriteVertices(Vector3f(2.0f, 1.0f, -10.0f), ColorRGBAf(1, 1, 1, 1), 0.5f, v);
    const float expected[4][4] = {{2, 1.5f, 1, 0}, {0, 1.5f, 0, 0}, {0, -0.5f, 0, 1}, {2, -0.5f, 1, 1}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(v[i].x, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(v[i].y, expected[i][1]) << i;
        EXPECT_EQ(v[i].z, -10.0f) << i;
        EXPECT_FLOAT_EQ(v[i].u, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(v[i].v, 1.0f - expected[i][3]) << i;
        // Without the light's colour the element's is scaled by the brightness.
        EXPECT_EQ(v[i].color, ColorRGBA(128, 64, 0, 128).GetPacked()) << i;
    }

    // Zoom halves the size with the brightness; with the light's colour and no fade the colour stays.
    element.m_Zoom = true;
    element.m_UseLightColor = true;
    element.m_Fade = false;
    element.m_Position = 0.0f;
    flare->GetElements() = {element};
    flare->WriteVertices(Vector3f(2.0f, 1.0f, -10.0f), ColorRGBAf(1, 1, 1, 1), 0.5f, v);
    EXPECT_FLOAT_EQ(v[0].x, 2.0f + 0.5f);
    EXPECT_FLOAT_EQ(v[1].x, 2.0f - 0.5f);
    EXPECT_EQ(v[0].color, ColorRGBA(255, 128, 0, 255).GetPacked());
}

TEST_F(LensFlareTest, FlaresAndLensFlaresRoundTripInTheirStoredLayouts)
{
    FlareElement element;
    element.m_ImageIndex = 3;
    element.m_Position = 1.5f;
    element.m_Rotate = true;
    element.m_UseLightColor = false;
    Flare* flare = MakeFlare(4, {element, FlareElement()});
    flare->SetUseFog(false);
    flare->SetTexture(PPtr<TextureClassName>(0));
    const std::vector<uint8_t> flareBytes = ObjectBytes(*flare);
    Flare* readFlare = m_Made.Make<Flare>();
    EXPECT_EQ(ReadObjectBytes(*readFlare, flareBytes), flareBytes.size());
    EXPECT_EQ(ObjectBytes(*readFlare), flareBytes);
    ASSERT_EQ(readFlare->GetElements().size(), 2u);
    EXPECT_EQ(readFlare->GetElements()[0].m_ImageIndex, 3u);
    EXPECT_TRUE(readFlare->GetElements()[0].m_Rotate);
    EXPECT_FALSE(readFlare->GetUseFog());
    EXPECT_EQ(readFlare->GetTextureLayout(), 4);
    const std::vector<std::string> flareLines = DescribeTypeTreeChildren(*readFlare);
    const std::vector<std::string> flareOwn(flareLines.end() - 4, flareLines.end());
    EXPECT_EQ(flareOwn, (std::vector<std::string>{"m_FlareTexture PPtr<Texture> 8 0x800 v1",
                                                  "m_TextureLayout int 4 0x800 v1", "m_Elements vector -1 0x800 v1",
                                                  "m_UseFog bool 1 0x0 v1"}));

    LensFlare* lens = m_Made.Make<LensFlare>();
    lens->Reset();
    lens->SetColor(ColorRGBAf(0.1f, 0.2f, 0.3f, 0.4f));
    lens->SetBrightness(2.0f);
    lens->SetFadeSpeed(7.0f);
    lens->SetIgnoreLayers(0x11u);
    lens->SetDirectional(true);
    const std::vector<uint8_t> lensBytes = ObjectBytes(*lens);
    LensFlare* readLens = m_Made.Make<LensFlare>();
    EXPECT_EQ(ReadObjectBytes(*readLens, lensBytes), lensBytes.size());
    EXPECT_EQ(ObjectBytes(*readLens), lensBytes);
    EXPECT_EQ(readLens->GetIgnoreLayers(), 0x11u);
    EXPECT_TRUE(readLens->GetDirectional());
    EXPECT_EQ(readLens->GetHandle(), -1);
}

TEST_F(LensFlareTest, ALensFlareAndALightsFlareFollowTheirTransformsInTheManager)
{
    Flare* flare = MakeFlare(0, {FlareElement()});
    GameObject* gameObject = m_Made.Make<GameObject>();
    Transform* transform = m_Made.Make<Transform>();
    LensFlare* lens = m_Made.Make<LensFlare>();
    lens->Reset();
    lens->SetFlare(PPtr<Flare>(flare));
    gameObject->AddComponentEntry(transform);
    gameObject->AddComponentEntry(lens);
    gameObject->Awaken(AwakeMode::LoadedOnDemand);
    transform->Awaken(AwakeMode::LoadedOnDemand);
    lens->Awaken(AwakeMode::LoadedOnDemand);
    gameObject->SetActive(true);
    ASSERT_NE(lens->GetHandle(), -1);
    transform->SetPosition(Vector3f(1.0f, 2.0f, 3.0f));
    const FlareEntry& entry = GetFlareManager().GetEntries()[lens->GetHandle()];
    EXPECT_EQ(entry.position, Vector3f(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(entry.flareID, flare->GetInstanceID());
    EXPECT_EQ(entry.ignoreLayers, 6u);
    const int32_t lensHandle = lens->GetHandle();
    gameObject->SetActive(false);
    EXPECT_FALSE(GetFlareManager().GetEntries()[lensHandle].used);

    // A directional light's flare points along its +z and takes the render settings' strengths.
    RenderSettings* settings = m_Made.Make<RenderSettings>();
    settings->Reset();
    settings->SetFlareStrength(0.25f);
    settings->SetFlareFadeSpeed(6.0f);
    SetGlobalManager(kRenderSettingsSlot, settings);
    GameObject* lightObject = m_Made.Make<GameObject>();
    Transform* lightTransform = m_Made.Make<Transform>();
    Light* light = m_Made.Make<Light>();
    light->Reset();
    light->SetType(kLightDirectional);
    light->SetFlare(PPtr<Flare>(flare));
    lightObject->AddComponentEntry(lightTransform);
    lightObject->AddComponentEntry(light);
    lightObject->Awaken(AwakeMode::LoadedOnDemand);
    lightTransform->Awaken(AwakeMode::LoadedOnDemand);
    light->Awaken(AwakeMode::LoadedOnDemand);
    lightObject->SetActive(true);
    ASSERT_NE(light->GetFlareHandle(), -1);
    lightTransform->SetRotation(Quaternionf(0.0f, 1.0f, 0.0f, 0.0f));
    const FlareEntry& lightEntry = GetFlareManager().GetEntries()[light->GetFlareHandle()];
    EXPECT_TRUE(lightEntry.directional);
    EXPECT_NEAR(lightEntry.position.z, -1.0f, 1e-6f);
    EXPECT_EQ(lightEntry.brightness, 0.25f);
    settings->SetFlareStrength(0.75f);
    settings->Awaken(AwakeMode::CreatedFromCode);
    EXPECT_EQ(GetFlareManager().GetEntries()[light->GetFlareHandle()].brightness, 0.75f);
    EXPECT_EQ(GetFlareManager().GetEntries()[light->GetFlareHandle()].fadeSpeed, 6.0f);
}

TEST_F(LensFlareTest, RenderDrawsEachVisibleFlareOnceWithItsTexture)
{
    Shader* shader = MakeShader("", {{"", 4}});
    ASSERT_TRUE(shader->ParseText("Shader \"Hidden/Internal-Flare\" { SubShader { Pass { Color (0.04, 0, 0, 1) } } }"));
    Object* texture = m_Made.Make<GameObject>();
    Flare* textured = MakeFlare(0, {FlareElement(), FlareElement()});
    textured->SetTexture(PPtr<TextureClassName>(texture->GetInstanceID()));
    Flare* bare = MakeFlare(0, {FlareElement()});
    const int32_t seen = AddSource(Vector3f(0.0f, 0.0f, 10.0f), 1000.0f, false, 1, textured);
    const int32_t again = AddSource(Vector3f(1.0f, 0.0f, 10.0f), 1000.0f, false, 1, textured);
    AddSource(Vector3f(0.0f, 0.0f, 10.0f), 1000.0f, false, 1, bare);
    AddSource(Vector3f(0.0f, 0.0f, -10.0f), 1000.0f, false, 1, textured);
    m_Device.calls.clear();
    const int before = m_Device.Dynamic().draws;
    GetFlareManager().Render();
    EXPECT_EQ(Brightness(seen), 1.0f);
    EXPECT_EQ(Brightness(again), 1.0f);
    // One pass for the one texture, one range and draw per flare.
    EXPECT_EQ(Filtered(), std::vector<std::string>{"pass 4"});
    EXPECT_EQ(m_Device.Dynamic().draws - before, 2);
    EXPECT_EQ(m_Device.Dynamic().releasedVertices, 8u);
}
} // namespace lens_flare_tests
