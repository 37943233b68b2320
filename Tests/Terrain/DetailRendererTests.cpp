// One camera's detail renderer: patches near the camera get their meshes once and are drawn
// while within the detail distance and the frustum, left-behind patches are collected, every
// patch is built up front when collection is off, the shader properties (vertex-lit details do
// not wave, wave time per camera), billboards skipped when their shader cannot run, the fallback
// shader with its error, and the terrain's settings and cull that reach it.
#include "Tests/Terrain/DetailFixture.h"
#include "Tests/Terrain/TerrainLogCapture.h"

#include "Runtime/Camera/IntermediateRenderer.h"
#include "Runtime/Renderers/MeshIntermediateRenderer.h"
#include "Runtime/Shaders/Assets/Shader.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace
{
class DetailRendererTest : public DetailTest
{
public:
    // Grass billboards in patches (0, 0) and (1, 1), a vertex-lit triangle in (1, 1) too.
    TerrainData& MakeMeadow()
    {
        TerrainData& data = MakeGrassTerrain();
        Texture2D& grass = MakeTexture(4, 4, 90);
        Texture2D& stoneTexture = MakeTexture(2, 2, 120);
        Material& stone = MakeMaterial(&stoneTexture);
        DetailPrototype pebble;
        pebble.usePrototypeMesh = 1;
        pebble.renderMode = kDetailRenderVertexLit;
        pebble.prototype = PPtr<GameObject>(&MakePrefab(&MakeTriangleMesh(), {&stone}));
        data.GetDetailDatabase().GetDetailPrototypes() = {Billboard(&grass), pebble};
        Fill(data, 0, 0, {0}, 1);
        Fill(data, 1, 1, {0, 1}, 1);
        return data;
    }

    // A camera 2 m above the ground at (x, z) of the terrain, looking along +z.
    Camera& CameraAt(float x, float z)
    {
        Camera& camera = MakeCamera("Detail Camera");
        camera.GetGameObject()->GetTransform()->SetPosition(Vector3f(x, 2.0f, z));
        GetCameraRegistry().SetCurrentCamera(&camera);
        return camera;
    }

    static std::set<std::pair<int32_t, int32_t>> Recorded(const DetailRenderer& renderer, int32_t mode)
    {
        std::set<std::pair<int32_t, int32_t>> patches;
        for (const auto& [key, patch] : renderer.GetPatches(mode))
            patches.insert({patch.x, patch.y});
        return patches;
    }

    // The mesh renderers queued on the camera (the terrain's own patch renderers left out).
    static std::vector<MeshIntermediateRenderer*> Queued(Camera& camera)
    {
        std::vector<MeshIntermediateRenderer*> queued;
        IntermediateRendererList& list = camera.GetIntermediateRenderers();
        for (size_t i = 0; i < list.GetCount(); ++i)
            if (auto* mesh = dynamic_cast<MeshIntermediateRenderer*>(list.GetNodes()[i].renderer))
                queued.push_back(mesh);
        return queued;
    }

    static const float* Vector(const MeshIntermediateRenderer& renderer, const char* name)
    {
        const CustomPropertyBlock& block = *renderer.GetCustomProperties();
        const int32_t id = FastPropertyName::FromString(name);
        for (int32_t i = 0; i < block.recordCount; ++i)
            if (block.records[i].nameID == id)
                return block.values + block.records[i].offset;
        return nullptr;
    }
};
} // namespace

// Collecting, only the patches in range get records; a patch the camera left is not drawn and
// loses its record and meshes in that same render.
TEST_F(DetailRendererTest, PatchesLeftBehindAreNotDrawnAndCollected)
{
    TerrainData& data = MakeMeadow();
    DetailRenderer renderer(PPtr<TerrainData>(&data), -1, Vector3f(0, 0, 0));
    Camera& camera = CameraAt(8.0f, 4.0f);
    // 10 m reach: patch half ranges of ceil(2 × 10 / 64) + 1 = 2 patches, so everything is in range.
    renderer.Render(camera, 0, true, 10.0f, 1.0f);
    EXPECT_EQ(Recorded(renderer, kDetailRenderBillboard), (std::set<std::pair<int32_t, int32_t>>{{0, 0}, {1, 1}}));
    std::vector<MeshIntermediateRenderer*> queued = Queued(camera);
    ASSERT_EQ(queued.size(), 1u) << "only patch (0, 0) lies within 10 m";
    EXPECT_EQ(queued[0]->GetMesh(), renderer.GetPatches(0).at(0).mesh);
    camera.GetIntermediateRenderers().Clear(0);

    // Far beyond the terrain's far corner the range keeps only patch (1, 1).
    camera.GetGameObject()->GetTransform()->SetPosition(Vector3f(400.0f, 2.0f, 400.0f));
    renderer.Render(camera, 0, true, 10.0f, 1.0f);
    EXPECT_EQ(Recorded(renderer, kDetailRenderBillboard), (std::set<std::pair<int32_t, int32_t>>{{1, 1}}));
    EXPECT_TRUE(Queued(camera).empty());
}

// Without collection the first render builds every non-empty patch of the terrain, near or far.
TEST_F(DetailRendererTest, WithoutCollectionTheFirstRenderBuildsEveryPatch)
{
    TerrainData& data = MakeMeadow();
    DetailRenderer renderer(PPtr<TerrainData>(&data), -1, Vector3f(0, 0, 0));
    Camera& camera = CameraAt(400.0f, 400.0f);
    renderer.Render(camera, 0, false, 10.0f, 1.0f);
    EXPECT_EQ(Recorded(renderer, kDetailRenderBillboard), (std::set<std::pair<int32_t, int32_t>>{{0, 0}, {1, 1}}));
    EXPECT_EQ(Recorded(renderer, kDetailRenderVertexLit), (std::set<std::pair<int32_t, int32_t>>{{0, 0}, {1, 1}}));
    EXPECT_NE(renderer.GetPatches(kDetailRenderBillboard).at(0).mesh, nullptr);
    EXPECT_TRUE(renderer.GetPatches(kDetailRenderVertexLit).at(0).noMesh) << "patch (0, 0) holds no pebbles";
    EXPECT_NE(renderer.GetPatches(kDetailRenderVertexLit).at(3).mesh, nullptr);
    EXPECT_TRUE(Queued(camera).empty());
}

// The shaders' values: vertex-lit details get no wave amount; the others the grass's, and
// every mode the camera's position in terrain space and the squared distance.
TEST_F(DetailRendererTest, VertexLitDetailsDoNotWave)
{
    TerrainData& data = MakeMeadow();
    data.GetDetailDatabase().SetWavingGrass(ColorRGBAf(0.6f, 0.7f, 0.4f, 0.0f), 0.4f, 0.5f, 0.25f);
    const Vector3f position(-10.0f, 1.0f, -10.0f);
    DetailRenderer renderer(PPtr<TerrainData>(&data), 3, position);
    Camera& camera = CameraAt(20.0f, 10.0f);
    renderer.Render(camera, 0, true, 40.0f, 1.0f);
    std::vector<MeshIntermediateRenderer*> queued = Queued(camera);
    ASSERT_EQ(queued.size(), 3u) << "billboards of both patches and the pebbles";
    for (MeshIntermediateRenderer* node : queued)
    {
        const bool vertexLit = node->GetMaterial(0) == PPtr<Material>(renderer.GetMaterial(kDetailRenderVertexLit));
        const float* wave = Vector(*node, "_WaveAndDistance");
        const float* camera4 = Vector(*node, "_CameraPosition");
        ASSERT_TRUE(wave != nullptr && camera4 != nullptr);
        EXPECT_EQ(wave[2], vertexLit ? 0.0f : 3.0f);
        EXPECT_FLOAT_EQ(wave[1], 0.1f);
        EXPECT_EQ(wave[3], 1600.0f);
        EXPECT_EQ(camera4[0], 30.0f);
        EXPECT_EQ(camera4[1], 1.0f);
        EXPECT_EQ(camera4[2], 20.0f);
        EXPECT_FLOAT_EQ(camera4[3], 1.0f / 1600.0f);
        EXPECT_EQ(node->GetLightmapIndex(), 3);
        const float* right = Vector(*node, "_CameraRight");
        const float* up = Vector(*node, "_CameraUp");
        ASSERT_TRUE(right != nullptr && up != nullptr);
        EXPECT_NEAR(right[0], 1.0f, 1e-5f);
        EXPECT_NEAR(up[1], 1.0f, 1e-5f);
    }
    EXPECT_EQ(renderer.GetMaterial(0)->GetFloat(FastPropertyName::FromString("_Cutoff")), DetailRenderer::kCutoff);
}

// Wave time grows by delta time × strength × 0.05 with each render of its own camera only.
TEST_F(DetailRendererTest, WaveTimeGrowsPerCamera)
{
    TerrainData& data = MakeMeadow();
    data.GetDetailDatabase().SetWavingGrass(ColorRGBAf(0.6f, 0.7f, 0.4f, 0.0f), 0.4f, 0.5f, 0.25f);
    DetailRenderer first(PPtr<TerrainData>(&data), -1, Vector3f(0, 0, 0));
    DetailRenderer second(PPtr<TerrainData>(&data), -1, Vector3f(0, 0, 0));
    Camera& camera = CameraAt(8.0f, 4.0f);
    m_Time->SetTime(0.0);
    m_Time->SetTime(0.25);
    const float delta = m_Time->GetDeltaTime();
    ASSERT_GT(delta, 0.0f);
    first.Render(camera, 0, true, 10.0f, 1.0f);
    first.Render(camera, 0, true, 10.0f, 1.0f);
    second.Render(camera, 0, true, 10.0f, 1.0f);
    EXPECT_FLOAT_EQ(first.GetWaveTime(), 2.0f * delta * 0.4f * 0.05f);
    EXPECT_FLOAT_EQ(second.GetWaveTime(), delta * 0.4f * 0.05f);
}

// A billboard shader the device cannot run leaves the grass unbuilt and undrawn; the meshes of
// the other modes are still made and drawn.
TEST_F(DetailRendererTest, AnUnsupportedBillboardShaderSkipsOnlyTheBillboards)
{
    TerrainData& data = MakeMeadow();
    Shader* billboard = FindShaderByName("Hidden/TerrainEngine/Details/BillboardWavingDoublePass");
    ASSERT_NE(billboard, nullptr);
    billboard->GetRuntime().SwapToErrorShader();
    DetailRenderer renderer(PPtr<TerrainData>(&data), -1, Vector3f(0, 0, 0));
    Camera& camera = CameraAt(30.0f, 20.0f);
    renderer.Render(camera, 0, true, 40.0f, 1.0f);
    EXPECT_TRUE(renderer.GetPatches(kDetailRenderBillboard).empty());
    EXPECT_EQ(Recorded(renderer, kDetailRenderVertexLit), (std::set<std::pair<int32_t, int32_t>>{{0, 0}, {1, 1}}));
    std::vector<MeshIntermediateRenderer*> queued = Queued(camera);
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0]->GetMaterial(0), PPtr<Material>(renderer.GetMaterial(kDetailRenderVertexLit)));
}

// Without its shaders the renderer draws with "Diffuse" and says once what is missing.
TEST_F(DetailRendererTest, MissingShadersFallBackToDiffuseWithAnError)
{
    m_Shaders = std::make_unique<NamedShaders>(std::vector<std::string>{"Diffuse"});
    TerrainData& data = MakeMeadow();
    TerrainLogCapture capture;
    DetailRenderer renderer(PPtr<TerrainData>(&data), -1, Vector3f(0, 0, 0));
    const std::vector<TerrainLogReport> errors =
        capture.Exactly("Unable to find shaders used for the terrain engine. Please include Nature/Terrain/Diffuse shader "
                        "in Graphics settings.");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].instanceID, data.GetInstanceID());
    for (int32_t mode = 0; mode < DetailRenderer::kModeCount; ++mode)
        EXPECT_EQ(renderer.GetMaterial(mode)->GetShader(), FindShaderByName("Diffuse")) << mode;
}

// Through the terrain: its cull draws the details of a camera in reach, none at a detail
// distance of 0.001; a density change and the dirty-details notice drop the meshes.
TEST_F(DetailRendererTest, TheTerrainsCullAndSettingsReachItsDetails)
{
    TerrainData& data = MakeMeadow();
    TerrainInstance& terrain = MakeTerrain("Meadow", &data);
    Camera& camera = CameraAt(30.0f, 20.0f);
    terrain.SetDetailObjectDistance(0.001f);
    Cull(camera);
    TerrainCameraRenderers* set = terrain.GetCurrentRenderers();
    ASSERT_TRUE(set != nullptr && set->details != nullptr);
    EXPECT_TRUE(set->details->GetPatches(kDetailRenderBillboard).empty());

    terrain.SetDetailObjectDistance(40.0f);
    camera.GetIntermediateRenderers().Clear(0);
    Cull(camera);
    EXPECT_EQ(Recorded(*set->details, kDetailRenderBillboard), (std::set<std::pair<int32_t, int32_t>>{{0, 0}, {1, 1}}));
    size_t details = 0;
    for (MeshIntermediateRenderer* node : Queued(camera))
        details += node->GetMaterial(0) == PPtr<Material>(set->details->GetMaterial(kDetailRenderBillboard)) ? 1 : 0;
    EXPECT_EQ(details, 2u);

    data.GetDetailDatabase().GetPatches()[3].dirty = true;
    terrain.OnTerrainChanged(kTerrainRemoveDirtyDetailsImmediately);
    EXPECT_EQ(Recorded(*set->details, kDetailRenderBillboard), (std::set<std::pair<int32_t, int32_t>>{{0, 0}}));

    terrain.SetDetailObjectDensity(0.5f);
    for (int32_t mode = 0; mode < DetailRenderer::kModeCount; ++mode)
        EXPECT_TRUE(set->details->GetPatches(mode).empty()) << mode;
}
