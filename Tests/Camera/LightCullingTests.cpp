#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightCulling.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Foundation/Geometry/ProjectionPlanes.h"
#include "Tests/Camera/CullingFixture.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace light_culling_tests
{
class LightCullingTest : public CameraCullingTest
{
protected:
    void SetUp() override
    {
        CameraCullingTest::SetUp();
        m_Camera = MakeCamera("camera", 0.0f);
        m_Camera->GetGameObject()->GetTransform()->SetPosition(Vector3f(0.0f, 0.0f, -20.0f));
    }

    Light* MakeLight(const char* name, int32_t type, const Vector3f& position,
                     const std::function<void(Light&)>& configure = nullptr)
    {
        return MakeLightObject(m_Made, name, type, position, Vector3f(0.0f, 0.0f, 0.0f), configure);
    }

    // The camera's view with its own frustum planes.
    LightCullingCamera View()
    {
        LightCullingCamera view;
        view.position = m_Camera->GetPosition();
        view.forward = -m_Camera->GetCameraToWorldMatrix().GetAxisZ();
        view.nearClip = m_Camera->GetNear();
        view.farClip = m_Camera->GetFar();
        view.worldToClip = m_Camera->GetWorldToClipMatrix();
        ExtractProjectionPlanes(view.worldToClip, m_Planes);
        view.planes = m_Planes;
        view.planeCount = 6;
        view.cullingMask = m_Camera->GetCullingMask();
        view.shadowDistance = 50.0f;
        return view;
    }

    ActiveLights Cull(const LightCullingCamera& view)
    {
        ActiveLights lights;
        CullLightsForCamera(view, ShadowCullData(), lights);
        return lights;
    }

    static std::vector<std::string> Names(const ActiveLights& lights)
    {
        std::vector<std::string> names;
        for (const ActiveLight& active : lights.lights)
            names.push_back(active.light->GetName());
        return names;
    }

    Camera* m_Camera = nullptr;
    Plane m_Planes[6];
};

TEST_F(LightCullingTest, LightsThatCannotLightTheCameraAreSkipped)
{
    struct Case
    {
        const char* name;
        int32_t type;
        std::function<void(Light&)> configure;
        bool active;
    };
    const Vector3f inFront(0.0f, 0.0f, 0.0f);
    const std::vector<Case> cases = {
        {"plain point", kLightPoint, nullptr, true},
        {"plain spot", kLightSpot, nullptr, true},
        {"area", kLightArea, nullptr, false},
        {"baked only", kLightPoint, [](Light& l) { l.SetActuallyLightmapped(true); l.SetLightmapping(kLightmappingBakedOnly); }, false},
        {"baked only but not baked", kLightPoint, [](Light& l) { l.SetLightmapping(kLightmappingBakedOnly); }, true},
        {"other layers", kLightPoint, [](Light& l) { l.SetCullingMask(1u << 5); }, false},
        {"intensity 0.009", kLightPoint, [](Light& l) { l.SetIntensity(0.009f); }, false},
        {"intensity 0.01", kLightPoint, [](Light& l) { l.SetIntensity(0.01f); }, true},
        {"needle spot", kLightSpot, [](Light& l) { l.SetSpotAngle(0.0005f); }, false},
        {"spot without range", kLightSpot, [](Light& l) { l.SetRange(0.0005f); }, false},
        {"type 7", 7, nullptr, false},
    };
    m_Camera->SetCullingMask(~(1u << 5));
    for (const Case& c : cases)
    {
        Light* light = MakeLight(c.name, c.type, inFront, c.configure);
        ConsoleCapture console;
        const ActiveLights lights = Cull(View());
        EXPECT_EQ(lights.lights.size(), c.active ? 1u : 0u) << c.name;
        EXPECT_EQ(console.Contains("Unsupported light type"), c.type == 7) << c.name;
        light->SetEnabled(false);
    }
}

TEST_F(LightCullingTest, TheMainLightLeadsThenSpotsBeforePointsAndOnScreenBeforeOffScreen)
{
    MakeLight("dim", kLightDirectional, Vector3f());
    MakeLight("shadowed", kLightDirectional, Vector3f(), [](Light& l) {
        l.SetIntensity(0.2f);
        l.GetShadows().m_Type = kShadowHard;
    });
    MakeLight("unimportant", kLightDirectional, Vector3f(), [](Light& l) {
        l.SetIntensity(8.0f);
        l.SetRenderMode(kLightRenderModeNotImportant);
    });
    // 20 ahead of the camera the top plane (normal (0, -cos 30, sin 30) through the camera) lies
    // at y = 11.547: these two are 1.5 of their radii above it, the third 2.5.
    const auto aboveTopPlane = [](float distance) { return Vector3f(0.0f, (10.0f + distance) / 0.8660254f, 0.0f); };
    MakeLight("point above", kLightPoint, aboveTopPlane(1.5f), [](Light& l) { l.SetRange(1.0f); });
    MakeLight("spot above", kLightSpot, aboveTopPlane(1.5f * 1.0352762f), [](Light& l) { l.SetRange(1.0f); });
    MakeLight("point far above", kLightPoint, aboveTopPlane(2.5f), [](Light& l) { l.SetRange(1.0f); });
    MakeLight("point", kLightPoint, Vector3f(1.0f, 0.0f, 0.0f));
    MakeLight("spot", kLightSpot, Vector3f(-1.0f, 0.0f, 0.0f));

    const ActiveLights lights = Cull(View());
    EXPECT_EQ(Names(lights), (std::vector<std::string>{"shadowed", "dim", "unimportant", "spot", "point",
                                                       "spot above", "point above"}));
    EXPECT_TRUE(lights.hasMainLight);
    EXPECT_EQ(lights.counts[ActiveLights::kDirectional], 3u);
    EXPECT_EQ(lights.counts[ActiveLights::kOnScreenSpot], 1u);
    EXPECT_EQ(lights.counts[ActiveLights::kOnScreenPoint], 1u);
    EXPECT_EQ(lights.counts[ActiveLights::kOffScreenSpot], 1u);
    EXPECT_EQ(lights.counts[ActiveLights::kOffScreenPoint], 1u);

    const ActiveLight& main = lights.lights[0];
    EXPECT_TRUE(main.onScreen && main.castsShadowsHere);
    EXPECT_EQ(main.screenRect.width, 1.0f);
    const ActiveLight& spot = lights.lights[3];
    EXPECT_TRUE(spot.onScreen);
    EXPECT_FALSE(spot.offScreen);
    EXPECT_GT(spot.screenRect.width, 0.0f);
    EXPECT_EQ(spot.fade, 1.0f);
    for (size_t i : {5u, 6u})
    {
        const ActiveLight& above = lights.lights[i];
        EXPECT_TRUE(above.offScreen);
        EXPECT_FALSE(above.onScreen);
        EXPECT_EQ(above.screenRect.width, 0.0f);
        EXPECT_NEAR(above.fade, 0.5f, 1e-3f) << above.light->GetName();
    }
    const ActiveLight& point = lights.lights[4];
    EXPECT_EQ(point.bounds.m_Center, Vector3f(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(point.bounds.m_Extent, Vector3f(10.0f, 10.0f, 10.0f));
}

TEST_F(LightCullingTest, WithoutAScoringDirectionalLightThereIsNoMainLight)
{
    MakeLight("unimportant", kLightDirectional, Vector3f(),
              [](Light& l) { l.SetRenderMode(kLightRenderModeNotImportant); });
    const ActiveLights lights = Cull(View());
    ASSERT_EQ(lights.lights.size(), 1u);
    EXPECT_FALSE(lights.hasMainLight);
}

TEST_F(LightCullingTest, AutoLightmappedLightsWithoutShadowsHereHaveNoScreenRectangle)
{
    MakeLight("baked", kLightPoint, Vector3f(), [](Light& l) { l.SetActuallyLightmapped(true); });
    LightCullingCamera view = View();
    ActiveLights lights = Cull(view);
    ASSERT_EQ(lights.lights.size(), 1u);
    EXPECT_TRUE(lights.lights[0].castsShadowsHere);
    EXPECT_TRUE(lights.lights[0].onScreen);
    EXPECT_EQ(lights.lights[0].lightmapping, kLightmappingAuto);

    view.shadowDistance = 0.0f;
    lights = Cull(view);
    ASSERT_EQ(lights.lights.size(), 1u);
    EXPECT_FALSE(lights.lights[0].castsShadowsHere);
    EXPECT_FALSE(lights.lights[0].onScreen);
    EXPECT_EQ(lights.lights[0].screenRect.width, 0.0f);
}

TEST_F(LightCullingTest, ScreenRectanglesCoverTheProjectedVolume)
{
    Light* light = MakeLight("point", kLightPoint, Vector3f(0.0f, 0.0f, 0.0f), [](Light& l) { l.SetRange(1.0f); });
    const LightCullingCamera view = View();
    Rectf rect;
    ASSERT_TRUE(ComputeLightScreenRect(*light, view, rect));
    // Centred, and as wide as the box's front face at distance 19 allows.
    EXPECT_NEAR(rect.x + rect.width * 0.5f, 0.5f, 1e-5f);
    EXPECT_NEAR(rect.y + rect.height * 0.5f, 0.5f, 1e-5f);
    const float halfHeight = 1.0f / (19.0f * std::tan(30.0f * 3.14159265f / 180.0f));
    EXPECT_NEAR(rect.height, halfHeight, 1e-4f);

    // Entirely behind the camera: nothing projects.
    light->GetGameObject()->GetTransform()->SetPosition(Vector3f(0.0f, 0.0f, -30.0f));
    EXPECT_FALSE(ComputeLightScreenRect(*light, view, rect));
}

TEST_F(LightCullingTest, CollectingTheLightsOfAnObject)
{
    MakeLight("directional", kLightDirectional, Vector3f());
    MakeLight("directional layer 3", kLightDirectional, Vector3f(), [](Light& l) { l.SetCullingMask(1u << 3); });
    MakeLight("directional baked", kLightDirectional, Vector3f(), [](Light& l) { l.SetActuallyLightmapped(true); });
    // A 30 degree spot at the origin looking down +z, reaching 10.
    MakeLight("spot", kLightSpot, Vector3f());
    MakeLight("point", kLightPoint, Vector3f(0.0f, 10.0f, 0.0f), [](Light& l) { l.SetRange(2.0f); });
    const ActiveLights lights = Cull(View());

    struct Case
    {
        const char* what;
        Vector3f centre;
        float scale;
        int32_t rendererType;
        uint32_t layer;
        bool skipBakedAuto, dual;
        std::vector<std::string> touched;
    };
    const std::vector<Case> cases = {
        {"inside the cone", {0, 0, 5}, 1.0f, 1, 0, false, false,
         {"directional", "directional baked", "spot"}},
        {"on layer 3", {0, 0, 5}, 1.0f, 1, 3, false, false,
         {"directional", "directional layer 3", "directional baked", "spot"}},
        {"lightmapped", {0, 0, 5}, 1.0f, 1, 0, true, false, {"directional", "spot"}},
        {"lightmapped, dual", {0, 0, 5}, 1.0f, 1, 0, true, true, {"directional", "directional baked", "spot"}},
        {"beside the cone in its box", {2, 0, 2}, 1.0f, 1, 0, false, false, {"directional", "directional baked"}},
        {"beyond the cone", {0, 0, 10.5f}, 1.0f, 1, 0, false, false, {"directional", "directional baked"}},
        {"in the point's sphere", {1, 10, 0}, 1.0f, 1, 0, false, false,
         {"directional", "directional baked", "point"}},
        {"in the point's box but not its sphere", {1.9f, 11.9f, 0}, 1.0f, 1, 0, false, false,
         {"directional", "directional baked"}},
        {"kind 4 in the point's box", {1.9f, 11.9f, 0}, 1.0f, 4, 0, false, false,
         {"directional", "directional baked", "point"}},
        {"scaled up, reaching the sphere", {2.4f, 10.0f, 0.0f}, 2.0f, 1, 0, false, false,
         {"directional", "directional baked", "point"}},
    };
    for (const Case& c : cases)
    {
        const AABB local(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.25f, 0.25f, 0.25f));
        Matrix4x4f world;
        world.SetScale(Vector3f(c.scale, c.scale, c.scale));
        world.SetPosition(c.centre);
        const AABB worldBox = TransformAABB(local, world);
        DynamicArray<int32_t> indices(kMemTempAlloc);
        CollectLightsAffectingBounds(lights, worldBox, local, world, c.rendererType, 1u << c.layer, c.skipBakedAuto,
                                     c.dual, 1.0f / c.scale, indices);
        std::vector<std::string> names;
        for (int32_t index : indices)
            names.push_back(lights.lights[index].light->GetName());
        EXPECT_EQ(names, c.touched) << c.what;
    }
}

TEST_F(LightCullingTest, ACameraCullingFillsItsActiveLightsAndThePerNodeLightLists)
{
    MakeLight("sun", kLightDirectional, Vector3f(), [](Light& l) { l.GetShadows().m_Type = kShadowSoft; });
    MakeLight("lamp", kLightPoint, Vector3f(0.0f, 0.0f, 0.0f), [](Light& l) { l.SetRange(2.0f); });
    AddRenderer("near the lamp", Vector3f(0.5f, 0.0f, 0.0f));
    AddRenderer("far from the lamp", Vector3f(6.0f, 0.0f, 0.0f));

    CullResults results;
    m_Camera->StandardCull(results);
    ASSERT_TRUE(results.valid);
    ActiveLights& lights = results.GetActiveLights();
    ASSERT_EQ(lights.lights.size(), 2u);
    EXPECT_TRUE(lights.hasMainLight);
    ASSERT_EQ(results.GetVisibleNodeCount(), 2u);
    for (size_t node = 0; node < 2; ++node)
    {
        size_t count = 0;
        const int32_t* indices = results.GetNodeLights(node, count);
        const std::string name = static_cast<TestRenderer*>(results.GetVisibleNodes()[node].renderer)->GetName();
        ASSERT_EQ(count, name == "near the lamp" ? 2u : 1u) << name;
        EXPECT_EQ(indices[0], 0);
    }
}
} // namespace light_culling_tests
