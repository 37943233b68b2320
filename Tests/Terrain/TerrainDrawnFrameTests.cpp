// The writer's terrain asset (129 samples a side, grass and rock layers over their alphamap),
// loaded as the player loads it, drawn twice side by side as neighbouring terrains by a camera's
// own render on the headless OpenGL ES device: the camera culls the terrains through the terrain
// manager, which queues the patches its level of detail picks, stitched across the terrains'
// border. Read back and compared with golden frames, from the first camera position and from a
// second whose patch levels differ; no background shows through between patches.
#include "Modules/Terrain/TerrainData.h"
#include "Tests/Support/GoldenFrame.h"
#include "Tests/Support/HeadlessGLES.h"
#include "Tests/Terrain/TerrainSceneFixture.h"
#include "Tools/Fixtures/NamedShaders.h"
#include "Tools/Fixtures/MemoryFileLoading.h"
#include "Tools/TerrainWriter/TreeMeshWriter.h"

#include "Kits/Host/HostGLContext.h"
#include "Runtime/Camera/CameraRenderLoop.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/BuiltinTextures.h"
#include "Runtime/Textures/TempBufferPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace
{
constexpr int kWidth = 160;
constexpr int kHeight = 120;
// The background, which no pixel below the horizon may show.
constexpr int kBackground[3] = {255, 0, 255};

class TerrainDrawnFrameTest : public TerrainSceneTest
{
public:
    void SetUp() override
    {
        TerrainSceneTest::SetUp();
        GetCameraFrameHooks().renderCamera = nullptr;
        if (!OpenHeadlessGLDisplay(kWidth, kHeight))
            GTEST_SKIP() << "No EGL display can be had: " << HostGLLastError();
        m_Device = CreatePlainDeviceGLES20();
        ASSERT_NE(m_Device, nullptr);
        GetCameraRegistry().SetWindowRect(Rectf(0.0f, 0.0f, kWidth, kHeight));
        if (GetTempBufferPoolIfExists() == nullptr)
            CreateTempBufferPool();
        m_Shaders = std::make_unique<NamedShaders>();
        // A grey sky's ambient and a sun from the south-west, low enough to shade the hills.
        m_RenderSettings = static_cast<RenderSettings*>(
            ClassRegistry::CreateObject(RenderSettings::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        m_RenderSettings->Reset();
        m_RenderSettings->SetAmbientLight(ColorRGBAf(0.35f, 0.35f, 0.38f, 1.0f));
        SetGlobalManager(kRenderSettingsSlot, m_RenderSettings);
        GameObject& sun = MakeGameObject("Sun", Vector3f(0.0f, 100.0f, 0.0f), "Light");
        sun.GetTransform()->SetRotation(QuaternionFromEuler(Vector3f(0.7f, 0.6f, 0.0f)));
        auto* light = static_cast<Light*>(sun.FindComponentExact(Light::kClassID));
        light->SetType(kLightDirectional);
        light->SetColor(ColorRGBAf(1.0f, 0.96f, 0.88f, 1.0f));
        light->SetIntensity(0.6f);
    }
    void TearDown() override
    {
        if (m_Device != nullptr)
        {
            for (TerrainInstance* terrain : m_Terrains)
                terrain->Flush();
            m_Shaders.reset();
            if (!m_Loaded.empty())
                memory_file_loading::Unload(m_Path, m_Loaded);
            DestroyTempBufferPool();
        }
        SetGlobalManager(kRenderSettingsSlot, nullptr);
        if (m_RenderSettings != nullptr)
            DeleteObject(m_RenderSettings);
        TerrainSceneTest::TearDown();
        if (m_Device != nullptr)
            DestroyPlainDeviceGLES20(m_Device);
    }

    TerrainData* LoadHills()
    {
        TerrainAssetOptions options;
        options.name = "Drawn Hills";
        m_Loaded = memory_file_loading::Load(m_Path, MemoryFileBlocks(WriteTerrainAsset(options).file));
        for (int32_t instanceID : m_Loaded)
            if (Object* object = FindObjectByInstanceID(instanceID); object->GetClassID() == TerrainData::kClassID)
                return static_cast<TerrainData*>(object);
        return nullptr;
    }

    // The east neighbour of the hills: their heights mirrored across their east border, so that
    // the two share that column of samples, over the same layers and alphamap.
    TerrainData& MakeMirroredNeighbor(const TerrainData& west)
    {
        const Heightmap& source = west.GetHeightmap();
        TerrainData& east = MakeHills(source.GetLevels(), source.GetScale());
        east.SetName("Drawn Hills East");
        const int32_t samples = source.GetWidth();
        std::vector<int16_t> heights(source.GetRawHeights().size());
        for (int32_t x = 0; x < samples; ++x)
            for (int32_t z = 0; z < samples; ++z)
                heights[size_t(z + x * samples)] = source.GetRawHeights()[size_t(z + (samples - 1 - x) * samples)];
        east.GetHeightmap().SetRawHeights(heights.data(), heights.size());
        const SplatDatabase& splats = west.GetSplatDatabase();
        east.GetSplatDatabase().GetSplatPrototypes() = splats.GetSplatPrototypes();
        east.GetSplatDatabase().GetAlphaTextures() = splats.GetAlphaTextures();
        east.GetSplatDatabase().SetAlphamapResolution(splats.GetAlphamapResolution());
        east.Awaken(AwakeMode::CreatedFromCode);
        return east;
    }

    std::vector<uint8_t> DrawFrame()
    {
        m_Device->BeginFrame();
        GetCameraRegistry().RenderScreenCameras();
        m_Device->EndFrame();
        std::vector<uint8_t> frame(4 * kWidth * kHeight);
        EXPECT_TRUE(m_Device->CaptureScreenshot(0, 0, kWidth, kHeight, frame.data()));
        m_Device->PresentFrame();
        // The device reads rows from the bottom up; the frame is kept top down, as it is seen, and
        // opaque, as the window shows it (the base map carries no alpha).
        std::vector<uint8_t> upright(frame.size());
        for (int y = 0; y < kHeight; ++y)
            std::copy_n(frame.begin() + size_t(kHeight - 1 - y) * kWidth * 4, kWidth * 4,
                        upright.begin() + size_t(y) * kWidth * 4);
        for (size_t i = 3; i < upright.size(); i += 4)
            upright[i] = 255;
        return upright;
    }

    // The levels of the patches the terrain drew for the camera.
    static std::set<int32_t> DrawnLevels(TerrainInstance& terrain, const Camera& camera)
    {
        std::set<int32_t> levels;
        TerrainRenderer* renderer = terrain.FindTerrainRenderer(camera.GetInstanceID());
        for (int32_t level = 0; renderer != nullptr && level <= renderer->GetLevels(); ++level)
            for (int32_t y = 0; y < (1 << (renderer->GetLevels() - level)); ++y)
                for (int32_t x = 0; x < (1 << (renderer->GetLevels() - level)); ++x)
                    if (renderer->GetPatch(x, y, level)->state == kPatchDrawn)
                        levels.insert(level);
        return levels;
    }

    // Rows from the bottom up to `rows` hold terrain only.
    static int CountBackgroundPixels(const std::vector<uint8_t>& frame, int rows)
    {
        int count = 0;
        for (int y = kHeight - rows; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
            {
                const RGBAPixel pixel = FramePixel(frame, kWidth, x, y);
                if (std::abs(pixel[0] - kBackground[0]) < 24 && std::abs(pixel[1] - kBackground[1]) < 24 &&
                    std::abs(pixel[2] - kBackground[2]) < 24)
                    ++count;
            }
        return count;
    }

    static std::string Golden(const char* name)
    {
        return (std::filesystem::path(KESTO_TERRAIN_GOLDEN) / name).string();
    }

    GfxDeviceGLES20* m_Device = nullptr;
    RenderSettings* m_RenderSettings = nullptr;
    std::unique_ptr<NamedShaders> m_Shaders;
    std::string m_Path = "memory/drawn-terrain.assets";
    std::vector<int32_t> m_Loaded;
};
} // namespace

TEST_F(TerrainDrawnFrameTest, TwoNeighbouringTerrainsDrawStitchedFromTwoCameraPositions)
{
    TerrainData* hills = LoadHills();
    ASSERT_NE(hills, nullptr);
    ASSERT_EQ(hills->GetHeightmap().GetWidth(), 129);
    ASSERT_NE(hills->GetSplatDatabase().GetBasemap(), nullptr);
    TerrainInstance& west = MakeTerrain("West", hills, Vector3f(0.0f, 0.0f, 0.0f));
    TerrainInstance& east = MakeTerrain("East", &MakeMirroredNeighbor(*hills), Vector3f(256.0f, 0.0f, 0.0f));
    west.SetNeighbors(nullptr, nullptr, &east, nullptr);
    east.SetNeighbors(&west, nullptr, nullptr, nullptr);
    // The east terrain shows the pre-blended base map beyond 200 m.
    east.SetBasemapDistance(200.0f);
    for (TerrainInstance* terrain : {&west, &east})
        terrain->SetHeightmapPixelError(0.3f);

    Camera& camera = MakeCamera("Eye");
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(kBackground[0] / 255.0f, kBackground[1] / 255.0f, kBackground[2] / 255.0f, 1.0f));
    camera.SetFar(2000.0f);
    Transform& eye = *camera.GetGameObject()->GetTransform();

    struct View
    {
        Vector3f position;
        Vector3f angles;
        const char* golden;
    };
    const View views[2] = {
        {Vector3f(250.0f, 120.0f, 10.0f), Vector3f(0.45f, 0.0f, 0.0f), "two_terrains_far.png"},
        {Vector3f(246.0f, 8.0f + hills->GetHeightmap().GetInterpolatedHeight(246.0f / 256.0f, 30.0f / 256.0f), 30.0f),
         Vector3f(0.3f, 0.6f, 0.0f), "two_terrains_near_border.png"},
    };
    std::vector<std::set<int32_t>> levels;
    for (const View& view : views)
    {
        eye.SetPosition(view.position);
        eye.SetRotation(QuaternionFromEuler(view.angles));
        const std::vector<uint8_t> frame = DrawFrame();
        levels.push_back(DrawnLevels(west, camera));
        EXPECT_EQ(CountBackgroundPixels(frame, kHeight / 2), 0) << view.golden << ": background between patches";
        // Grass covers most of the hills: the centre of the lower half is green above red and blue.
        const RGBAPixel ground = FramePixel(frame, kWidth, kWidth / 2, kHeight * 3 / 4);
        EXPECT_GT(ground[1], ground[0]) << view.golden;
        EXPECT_GT(ground[1], ground[2]) << view.golden;
        ExpectMatchesGoldenFrame(Golden(view.golden), kWidth, kHeight, frame);
    }
    EXPECT_NE(levels[0], levels[1]) << "the second position draws other patch levels";
}

// Autumn trees on the hills: the near ones drawn as their meshes, the far ones as billboards cut
// from the imposter atlas, both reddish over the green grass and the magenta sky.
TEST_F(TerrainDrawnFrameTest, NearTreesAreMeshesAndFarTreesBillboards)
{
    // The grey texture the tree materials are drawn with.
    CreateBuiltinTextures();
    TerrainData* hills = LoadHills();
    ASSERT_NE(hills, nullptr);
    NamedShaders treeShaders({"Nature/Soft Occlusion", "Hidden/Nature/Soft Occlusion Imposter",
                              "Hidden/TerrainEngine/BillboardTree"});
    Mesh* mesh = NewEngineObject<Mesh>(AwakeMode::CreatedFromCode, kMemBaseObject);
    BuildTreeMesh(*mesh);
    std::vector<Material*> materials;
    for (const ColorRGBAf& color : {ColorRGBAf(0.45f, 0.3f, 0.2f, 1.0f), ColorRGBAf(0.95f, 0.35f, 0.1f, 1.0f)})
    {
        materials.push_back(Material::CreateWithShader(FindShaderByName("Nature/Soft Occlusion"), 0));
        materials.back()->SetColor(FastPropertyName::FromString("_Color"), color);
        materials.back()->SetTexture(FastPropertyName::FromString("_MainTex"), GetBuiltinGreyTexture());
    }
    GameObject& prefab = *CreateGameObjectWithComponents("Maple", "Transform", "MeshFilter", "MeshRenderer", nullptr);
    m_GameObjects.push_back(&prefab);
    static_cast<MeshFilter*>(prefab.FindComponentExact(MeshFilter::kClassID))->SetSharedMesh(PPtr<Mesh>(mesh));
    auto* renderer = static_cast<MeshRenderer*>(prefab.FindComponentExact(MeshRenderer::kClassID));
    renderer->SetMaterialCount(2);
    for (int32_t i = 0; i < 2; ++i)
        renderer->SetMaterialPPtr(i, PPtr<Material>(materials[size_t(i)]));
    TreePrototype prototype;
    prototype.prefab = PPtr<GameObject>(&prefab);
    hills->GetTreeDatabase().GetTreePrototypes() = {prototype};
    hills->GetTreeDatabase().RefreshPrototypes();

    TerrainInstance& terrain = MakeTerrain("Forest", hills);
    const auto plant = [&](float x, float z) {
        TreeInstance tree;
        tree.position = Vector3f(x / 256.0f, 0.0f, z / 256.0f);
        tree.widthScale = tree.heightScale = 1.5f;
        tree.color = tree.lightmapColor = ColorRGBA{255, 255, 255, 255};
        return terrain.AddTreeInstance(tree);
    };
    // A near tree left of the view's middle and a far one right of it, then a few rows around.
    ASSERT_TRUE(plant(120.0f, 45.0f));
    ASSERT_TRUE(plant(140.0f, 95.0f));
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 5; ++column)
            ASSERT_TRUE(plant(60.0f + 30.0f * float(column) + 7.0f * float(row), 80.0f + 28.0f * float(row)));

    Camera& camera = MakeCamera("Eye");
    camera.SetClearFlags(kCameraClearSolidColor);
    camera.SetBackgroundColor(ColorRGBAf(kBackground[0] / 255.0f, kBackground[1] / 255.0f, kBackground[2] / 255.0f, 1.0f));
    camera.SetFar(2000.0f);
    const Heightmap& heightmap = hills->GetHeightmap();
    Transform& eye = *camera.GetGameObject()->GetTransform();
    eye.SetPosition(Vector3f(128.0f, 6.0f + heightmap.GetInterpolatedHeight(0.5f, 20.0f / 256.0f), 20.0f));
    eye.SetRotation(QuaternionFromEuler(Vector3f(0.12f, 0.0f, 0.0f)));
    std::vector<uint8_t> frame = DrawFrame();
    // The first frame rendered the atlas during the culling; the second draws from it as every
    // later frame does.
    frame = DrawFrame();

    TreeRenderer* trees = terrain.FindTreeRenderer(camera.GetInstanceID());
    ASSERT_NE(trees, nullptr);
    EXPECT_EQ(std::count(trees->GetMeshTrees().begin(), trees->GetMeshTrees().end(), 0), 1);
    EXPECT_EQ(std::count(trees->GetMeshTrees().begin(), trees->GetMeshTrees().end(), 1), 0);
    EXPECT_FALSE(trees->GetDynamicBillboards().empty() && trees->GetVisibleCells().empty());
    for (const auto& [x, z, what] : {std::tuple{120.0f, 45.0f, "the near mesh tree"},
                                     std::tuple{140.0f, 95.0f, "the far billboard"}})
    {
        const float ground = heightmap.GetInterpolatedHeight(x / 256.0f, z / 256.0f);
        const Vector3f crown = camera.WorldToScreenPoint(Vector3f(x, ground + 1.5f * 2.2f, z));
        // A crown pixel near the projected point: redder than green, unlike grass, and far from
        // the magenta sky's blue.
        int crownPixels = 0;
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
            {
                const RGBAPixel pixel = FramePixel(frame, kWidth, std::clamp(int(crown.x) + dx, 0, kWidth - 1),
                                                   std::clamp(kHeight - 1 - int(crown.y) + dy, 0, kHeight - 1));
                if (pixel[0] > pixel[1] + 20 && pixel[2] < pixel[0] - 20)
                    ++crownPixels;
            }
        EXPECT_GT(crownPixels, 0) << what;
    }
    ExpectMatchesGoldenFrame(Golden("trees_near_and_far.png"), kWidth, kHeight, frame);
    terrain.Flush();
    for (Material* material : materials)
        DestroyObjectChecked(material, true);
    DestroyObjectChecked(mesh, true);
    DestroyBuiltinTextures();
}
