#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/LODGroupRegistry.h"
#include "Runtime/Camera/SceneCulling.h"
#include "Runtime/Camera/SceneRendererRegistry.h"
#include "Runtime/Foundation/Geometry/ProjectionPlanes.h"
#include "Runtime/Gfx/GraphicsCaps.h"
#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Player/ModuleInterfaces.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/Shader.h"
#include "Tests/Camera/CullingFixture.h"
#include "Tests/Shaders/ShaderTestShaders.h"
#include "Tests/Support/ConsoleCapture.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace camera_culling_tests
{
TEST_F(CameraCullingTest, StandardCullSeesTheRenderersInFrontAndTheRegistryRecordsThem)
{
    Camera* camera = MakeCamera("Main", 0.0f);
    AddRenderer("ahead", Vector3f(0.0f, 0.0f, 10.0f));
    AddRenderer("behind", Vector3f(0.0f, 0.0f, -10.0f));
    AddRenderer("beyond far", Vector3f(0.0f, 0.0f, 2000.0f));
    CullResults results;
    camera->StandardCull(results);
    ASSERT_TRUE(results.valid);
    EXPECT_EQ(VisibleNames(results), std::vector<std::string>({"ahead"}));
    EXPECT_EQ(m_Log, std::vector<std::string>({"OnBecameVisible ahead"}));
    EXPECT_TRUE(m_Renderers[0]->IsVisible());
    EXPECT_FALSE(camera->IsCulling());
}

TEST_F(CameraCullingTest, VisibleNodesComeInListOrderWithTheirMatricesAndBoundsBroughtUpToDate)
{
    Camera* camera = MakeCamera("Main", 0.0f);
    CullTestRenderer& dynamicRenderer = AddRenderer("dynamic", Vector3f(1.0f, 0.0f, 10.0f));
    GetSceneRendererRegistry().RefreshDirtyBounds();
    // Moved after its node's box was taken: the node box still sees it, the snapshot must show
    // where it is now.
    dynamicRenderer.MoveTo(Vector3f(1.5f, 0.0f, 10.0f));
    struct Queued : IntermediateRenderer
    {
        void Render(int32_t, const ShaderChannelMap&) override {}
        void Destroy() override { delete this; }
    };
    Matrix4x4f at;
    at.SetTranslate(Vector3f(0.0f, 0.0f, 20.0f));
    const AABB unit(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.5f, 0.5f, 0.5f));
    auto* sceneWide = new Queued();
    sceneWide->Initialize(at, unit, PPtr<Material>(), 0, false, false);
    GetSceneRendererRegistry().GetIntermediateRenderers().Add(*sceneWide, 0);
    auto* own = new Queued();
    own->Initialize(at, unit, PPtr<Material>(), 0, false, false);
    camera->GetIntermediateRenderers().Add(*own, 0);
    CountingTerrain terrain;
    CullTestRenderer terrainRenderer("terrain");
    terrain.node.renderer = &terrainRenderer;
    SetITerrainManager(&terrain);

    CullResults results;
    camera->StandardCull(results);
    ASSERT_TRUE(results.valid);
    const std::vector<BaseRenderer*> expected = {&dynamicRenderer, sceneWide, own, &terrainRenderer};
    std::vector<BaseRenderer*> seen;
    for (const VisibleNode& node : results.GetVisibleNodes())
        seen.push_back(node.renderer);
    EXPECT_EQ(seen, expected);
    const VisibleNode& first = results.GetVisibleNodes()[0];
    EXPECT_EQ(first.worldAABB.m_Center.x, 1.5f);
    EXPECT_EQ(first.worldMatrix.Get(0, 3), 1.5f);
    EXPECT_EQ(first.localAABB.m_Extent.x, 0.5f);
    EXPECT_EQ(first.extraWord, 0);
    EXPECT_EQ(terrain.masks, std::vector<uint32_t>({0xFFFFFFFFu}));
    camera->GetIntermediateRenderers().Clear(0);
}

TEST_F(CameraCullingTest, OnPreCullIsSentFirstAndACameraThatDisablesItselfThereCullsNothing)
{
    for (bool disable : {false, true})
    {
        SCOPED_TRACE(disable);
        Camera* camera = MakeCamera(disable ? "Disabling" : "Plain", 0.0f);
        Object* listener = PreCullListener::AddTo(*camera->GetGameObject());
        m_Made.Adopt(listener);
        AddRenderer("ahead", Vector3f(0.0f, 0.0f, 10.0f));
        PreCullListener::OnHear() = [&](Object*) {
            // Nothing has been culled yet when the camera's scripts hear it.
            EXPECT_FALSE(m_Renderers.back()->IsVisible());
            if (disable)
                camera->SetEnabled(false);
        };
        CullResults results;
        camera->StandardCull(results);
        EXPECT_EQ(PreCullListener::Heard().size(), 1u);
        EXPECT_EQ(results.valid, !disable);
        EXPECT_EQ(results.GetVisibleNodeCount(), disable ? 0u : 1u);
        PreCullListener::Reset();
        GetSceneRendererRegistry().UnregisterRenderer(m_Renderers.back()->GetSceneHandle());
        m_Renderers.back()->SetSceneHandle(-1);
    }
}

TEST_F(CameraCullingTest, CullingMaskZeroSkipsTheTerrainAndSeesNoLayer)
{
    Camera* camera = MakeCamera("Main", 0.0f);
    AddRenderer("ahead", Vector3f(0.0f, 0.0f, 10.0f));
    CountingTerrain terrain;
    CullTestRenderer terrainRenderer("terrain");
    terrain.node.renderer = &terrainRenderer;
    SetITerrainManager(&terrain);
    camera->SetCullingMask(0);
    CullResults results;
    camera->StandardCull(results);
    EXPECT_TRUE(results.valid);
    EXPECT_TRUE(terrain.masks.empty());
    EXPECT_EQ(results.GetVisibleNodeCount(), 0u);
}

TEST_F(CameraCullingTest, CullingAgainWhileCullingIsRefusedWithAnError)
{
    Camera* camera = MakeCamera("Main", 0.0f);
    CullTestRenderer& renderer = AddRenderer("ahead", Vector3f(0.0f, 0.0f, 10.0f));
    GetSceneRendererRegistry().SetNodeWillRender(renderer.GetSceneHandle(), true);
    bool innerValid = true;
    renderer.onWillRender = [&](CullTestRenderer&) {
        CullResults inner;
        camera->StandardCull(inner);
        innerValid = inner.valid;
    };
    ConsoleCapture console;
    CullResults results;
    camera->StandardCull(results);
    EXPECT_TRUE(results.valid);
    EXPECT_FALSE(innerValid);
    EXPECT_TRUE(console.Contains("Recursive culling with the same camera is not possible."));
}

TEST_F(CameraCullingTest, OnWillRenderObjectGoesOutWhileRemovalsAreDeferred)
{
    Camera* camera = MakeCamera("Main", 0.0f);
    CullTestRenderer& leaving = AddRenderer("leaving", Vector3f(0.0f, 0.0f, 10.0f));
    CullTestRenderer& quiet = AddRenderer("quiet", Vector3f(0.0f, 0.0f, 12.0f));
    SceneRendererRegistry& registry = GetSceneRendererRegistry();
    registry.SetNodeWillRender(leaving.GetSceneHandle(), true);
    bool deferred = false;
    int quietCalls = 0;
    quiet.onWillRender = [&](CullTestRenderer&) { ++quietCalls; };
    leaving.onWillRender = [&](CullTestRenderer& self) {
        deferred = registry.AreRemovalsDeferred();
        registry.UnregisterRenderer(self.GetSceneHandle());
    };
    CullResults results;
    camera->StandardCull(results);
    EXPECT_TRUE(deferred);
    EXPECT_EQ(quietCalls, 0);
    EXPECT_EQ(registry.GetDeferredRemovalCount(), 1u);
    EXPECT_EQ(results.GetVisibleNodeCount(), 2u);
    registry.ApplyDeferredRemovals();
    leaving.SetSceneHandle(-1);
    EXPECT_EQ(registry.GetDynamicNodeCount(), 1u);
}

TEST_F(CameraCullingTest, TheEffectiveRenderingPathFallsBackByDeviceAndCamera)
{
    struct Row
    {
        int32_t setting;
        bool orthographic;
        bool prePass;
        bool renderTextures;
        int32_t shaderLevel;
        int32_t expected;
    };
    const Row rows[] = {
        {2, false, true, true, 30, 2},  {2, true, true, true, 30, 1},  {2, false, false, true, 30, 1},
        {2, false, true, false, 30, 1}, {2, false, false, true, 10, 0}, {1, false, true, true, 20, 1},
        {1, false, true, true, 10, 0},  {0, false, true, true, 30, 0},
    };
    Camera* camera = MakeCamera("Main", 0.0f);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.setting << " ortho " << row.orthographic << " prepass "
                                        << row.prePass << " rt " << row.renderTextures << " level " << row.shaderLevel);
        GraphicsCaps& caps = GetGraphicsCaps();
        caps.hasPrePassRenderLoop = row.prePass;
        caps.hasRenderToTexture = row.renderTextures;
        caps.shaderCaps = row.shaderLevel;
        camera->SetRenderingPath(row.setting);
        camera->SetOrthographic(row.orthographic);
        EXPECT_EQ(camera->GetRenderingPath(), row.expected);
        CullResults results;
        camera->StandardCull(results);
        EXPECT_EQ(results.renderingPath, row.expected);
    }
}

TEST_F(CameraCullingTest, TheDeferredPathFlagsRenderersWhoseShaderHasNoDeferredSubshader)
{
    GraphicsCaps& caps = GetGraphicsCaps();
    caps.hasPrePassRenderLoop = true;
    caps.hasRenderToTexture = true;
    caps.shaderCaps = 30;
    Camera* camera = MakeCamera("Main", 0.0f);
    camera->SetRenderingPath(kRenderPathDeferredLighting);

    Shader* forwardOnly = m_Made.Make<Shader>();
    forwardOnly->SetDefinition(ShaderTestShaders::TintedTexture());
    ShaderDefinition deferredDefinition = ShaderTestShaders::TintedTexture();
    deferredDefinition.subShaders[0].passes[0].tags = {{"LightMode", "PrePassBase"}};
    Shader* deferred = m_Made.Make<Shader>();
    deferred->SetDefinition(deferredDefinition);
    Material* forwardMaterial = m_Made.Make<Material>();
    forwardMaterial->SetShader(forwardOnly);
    Material* deferredMaterial = m_Made.Make<Material>();
    deferredMaterial->SetShader(deferred);

    CullTestRenderer& lit = AddRenderer("deferred", Vector3f(0.0f, 0.0f, 10.0f));
    lit.m_Material = PPtr<Material>(deferredMaterial);
    lit.SetNeedsForward(true);
    {
        CullResults results;
        camera->StandardCull(results);
        EXPECT_FALSE(lit.GetNeedsForward());
        EXPECT_FALSE(results.forwardObjectsPresent);
    }
    CullTestRenderer& forward = AddRenderer("forward", Vector3f(0.0f, 0.0f, 12.0f));
    forward.m_Material = PPtr<Material>(forwardMaterial);
    CullTestRenderer& bare = AddRenderer("no material", Vector3f(0.0f, 0.0f, 14.0f));
    CullResults results;
    camera->StandardCull(results);
    EXPECT_FALSE(lit.GetNeedsForward());
    EXPECT_TRUE(forward.GetNeedsForward());
    EXPECT_FALSE(bare.GetNeedsForward());
    EXPECT_TRUE(results.forwardObjectsPresent);

    camera->SetRenderingPath(kRenderPathForward);
    CullResults forwardResults;
    camera->StandardCull(forwardResults);
    EXPECT_TRUE(forwardResults.forwardObjectsPresent);
    EXPECT_TRUE(forwardResults.realtimeLightForLightmapped);
}

TEST_F(CameraCullingTest, InvalidCamerasCullNothingWithoutAMessage)
{
    Camera* camera = MakeCamera("Main", 0.0f);
    AddRenderer("ahead", Vector3f(0.0f, 0.0f, 10.0f));
    camera->SetFar(0.1f);
    ConsoleCapture console;
    CullResults results;
    camera->StandardCull(results);
    EXPECT_FALSE(results.valid);
    EXPECT_EQ(results.GetVisibleNodeCount(), 0u);
    EXPECT_TRUE(PreCullListener::Heard().empty());
    EXPECT_EQ(console.Text(), "");

    Camera* inactive = MakeCamera("Inactive", 0.0f, false);
    CullResults inactiveResults;
    inactive->StandardCull(inactiveResults);
    EXPECT_FALSE(inactiveResults.valid);
    // A replacement cull works for an inactive camera too.
    Shader* replacement = m_Made.Make<Shader>();
    inactive->ReplacementCull(replacement, "RenderType", inactiveResults);
    EXPECT_TRUE(inactiveResults.valid);
    EXPECT_EQ(inactiveResults.replacementShader, replacement);
    EXPECT_TRUE(inactiveResults.replacementTagSet);
}

TEST_F(CameraCullingTest, AnExplicitWorldToCameraMatrixKeepsTheProjectionsOwnNearAndFarPlanes)
{
    Camera* camera = MakeCamera("Main", 0.0f);
    camera->GetGameObject()->GetTransform()->SetPosition(Vector3f(0.0f, 0.0f, 5.0f));
    SceneCullingParameters implicitView;
    camera->CalculateSceneCullingParameters(implicitView);
    // The implicit planes are built from the position and the forward axis.
    EXPECT_FLOAT_EQ(implicitView.cullingPlanes[kPlaneNear].normal.z, 1.0f);
    EXPECT_FLOAT_EQ(implicitView.cullingPlanes[kPlaneNear].distance, -(5.0f + camera->GetNear()));
    EXPECT_FLOAT_EQ(implicitView.cullingPlanes[kPlaneFar].distance, 5.0f + camera->GetFar());
    EXPECT_FLOAT_EQ(implicitView.layerCullDistances[3], 5.0f + camera->GetFar());
    EXPECT_EQ(implicitView.layerCullMode, kLayerCullPlanar);
    EXPECT_EQ(implicitView.cullingPlaneCount, 6);

    Matrix4x4f view;
    view.SetTranslate(Vector3f(0.0f, 0.0f, -7.0f));
    camera->SetWorldToCameraMatrix(view);
    SceneCullingParameters explicitView;
    camera->CalculateSceneCullingParameters(explicitView);
    Plane extracted[kPlaneCount];
    ExtractProjectionPlanes(camera->GetWorldToClipMatrix(), extracted);
    for (int plane : {kPlaneNear, kPlaneFar})
    {
        EXPECT_EQ(explicitView.cullingPlanes[plane].distance, extracted[plane].distance);
        EXPECT_EQ(explicitView.cullingPlanes[plane].normal.z, extracted[plane].normal.z);
    }
    EXPECT_FLOAT_EQ(explicitView.layerCullDistances[0], extracted[kPlaneFar].distance);
}

// The walk over hand-made node lists: each row one node of the dynamic list.
TEST_F(CameraCullingTest, TheWalkRejectsByLayerRendererLODAndCullDistance)
{
    Camera* camera = MakeCamera("Main", 0.0f);
    CullTestRenderer renderer("r");
    struct Row
    {
        const char* what;
        int32_t layer;
        bool hasRenderer;
        bool pending;
        int32_t lodGroup;
        uint32_t lodMask;
        float z;
        int32_t mode;
        float layerDistance;
        bool visible;
    };
    // Camera LOD masks: group 1 selects LOD 0, group 2 cross-fades LODs 0 and 1.
    const Row rows[] = {
        {"plain", 0, true, false, 0, 0, 10.0f, kLayerCullPlanar, 0.0f, true},
        {"layer outside the mask", 5, true, false, 0, 0, 10.0f, kLayerCullNone, 0.0f, false},
        {"empty static slot", 0, false, false, 0, 0, 10.0f, kLayerCullNone, 0.0f, false},
        {"pending removal", 0, true, true, 0, 0, 10.0f, kLayerCullNone, 0.0f, false},
        {"LOD 1 while the camera draws LOD 0", 0, true, false, 1, 2, 10.0f, kLayerCullNone, 0.0f, false},
        {"LOD 0 while the camera draws LOD 0", 0, true, false, 1, 1, 10.0f, kLayerCullNone, 0.0f, true},
        {"LOD 1 in a cross-fade", 0, true, false, 2, 2, 10.0f, kLayerCullNone, 0.0f, true},
        {"disabled group", 0, true, false, 0, 1, 10.0f, kLayerCullNone, 0.0f, false},
        {"group past the masks", 0, true, false, 9, 1, 10.0f, kLayerCullNone, 0.0f, false},
        {"spherical, inside", 0, true, false, 0, 0, 10.0f, kLayerCullSpherical, 11.0f, true},
        {"spherical, outside", 0, true, false, 0, 0, 10.0f, kLayerCullSpherical, 9.0f, false},
        {"spherical 0 is no limit", 0, true, false, 0, 0, 900.0f, kLayerCullSpherical, 0.0f, true},
        {"planar, inside", 0, true, false, 0, 0, 10.0f, kLayerCullPlanar, 10.6f, true},
        {"planar, beyond", 0, true, false, 0, 0, 20.0f, kLayerCullPlanar, 10.0f, false},
        {"planar 0 is the far plane", 0, true, false, 0, 0, 900.0f, kLayerCullPlanar, 0.0f, true},
        {"outside the frustum", 0, true, false, 0, 0, -10.0f, kLayerCullNone, 0.0f, false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        float distances[32] = {};
        distances[row.layer] = row.layerDistance;
        camera->SetLayerCullDistances(distances);
        camera->SetLayerCullSpherical(row.mode == kLayerCullSpherical);
        camera->SetCullingMask(~(1u << 5));
        CullResults results;
        results.GetArrays();
        camera->CalculateSceneCullingParameters(results.sceneCullParameters);
        if (row.mode == kLayerCullNone)
            results.sceneCullParameters.layerCullMode = kLayerCullNone;
        results.GetLODMasks().ResizeWithValue(3, 0);
        results.GetLODMasks()[1] = 1;
        results.GetLODMasks()[2] = 3;
        RendererNode node;
        node.renderer = row.hasRenderer ? &renderer : nullptr;
        node.layer = row.layer;
        node.pendingRemoval = row.pending ? 1 : 0;
        node.lodGroupIndex = row.lodGroup;
        node.lodMask = row.lodMask;
        const AABB box(Vector3f(0.0f, 0.0f, row.z), Vector3f(0.5f, 0.5f, 0.5f));
        results.nodeLists[kCullDynamicRenderers] = {&box, &node, 1};
        CullNodeListsByFrustum(results.sceneCullParameters, results);
        EXPECT_EQ(results.GetVisibleIndices(kCullDynamicRenderers).size(), row.visible ? 1u : 0u);
    }
}

TEST_F(CameraCullingTest, ASteadyFrameTakesItsArraysFromThePool)
{
    Camera* camera = MakeCamera("Main", 0.0f);
    for (int i = 0; i < 8; ++i)
        AddRenderer("r" + std::to_string(i), Vector3f(static_cast<float>(i), 0.0f, 10.0f));
    const DynamicArray<VisibleNode>* first = nullptr;
    {
        CullResults results;
        camera->StandardCull(results);
        first = &results.GetVisibleNodes();
    }
    const size_t pooled = GetCullingArrayPoolSize();
    EXPECT_GE(pooled, 1u);
    CullResults again;
    camera->StandardCull(again);
    EXPECT_EQ(&again.GetVisibleNodes(), first);
    EXPECT_EQ(again.GetVisibleNodeCount(), 8u);
    EXPECT_EQ(GetCullingArrayPoolSize(), pooled - 1);
}
} // namespace camera_culling_tests
