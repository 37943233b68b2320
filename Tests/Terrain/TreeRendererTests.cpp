// The tree renderer over a flat terrain 128 units a side: which trees a camera draws as meshes,
// fading or as billboards for its tree, billboard and cross-fade distances, the properties the
// mesh trees draw with, the lights fed to the tree shaders, one renderer per drawn submesh, the
// cells over the trees; and the imposter texture's atlas, its re-rendering only when the camera
// turns, and its pitch factors.
#include "Modules/Terrain/TerrainClasses.h"
#include "Modules/Terrain/TreeBillboardImposter.h"
#include "Modules/Terrain/TreeDatabase.h"
#include "Modules/Terrain/TreeMeshIntermediateRenderer.h"
#include "Modules/Terrain/TreeRenderer.h"
#include "Tests/Support/HeadlessGLES.h"
#include "Tests/Terrain/TerrainLogCapture.h"
#include "Tests/Terrain/TerrainSceneFixture.h"
#include "Tools/Fixtures/NamedShaders.h"

#include "Kits/Host/HostGLContext.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/LightManager.h"
#include "Runtime/Camera/RenderSettings.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Gfx/GLES/GfxDeviceGLES20.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TempBufferPool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace
{
constexpr float kTerrainSide = 128.0f;
// The camera stands on the terrain's middle line at its south edge, looking north along it.
const Vector3f kCameraPosition(64.0f, 2.0f, 0.0f);

class TreeRendererTest : public TerrainSceneTest
{
public:
    void SetUp() override
    {
        TerrainSceneTest::SetUp();
        GetCameraFrameHooks().renderCamera = nullptr;
        if (OpenHeadlessGLDisplay(64, 64))
            m_Device = CreatePlainDeviceGLES20();
        if (m_Device != nullptr && GetTempBufferPoolIfExists() == nullptr)
            CreateTempBufferPool();
        m_Shaders = std::make_unique<NamedShaders>(
            std::vector<std::string>{"Diffuse", "Hidden/TerrainEngine/BillboardTree"});
        if (!HasLightManager())
        {
            CreateLightManager();
            m_MadeLightManager = true;
        }
    }
    void TearDown() override
    {
        for (TerrainInstance* terrain : m_Terrains)
            terrain->Flush();
        m_Renderer.reset();
        for (Object* object : m_Made)
            DestroyObjectChecked(object, true);
        m_Shaders.reset();
        TerrainSceneTest::TearDown();
        if (m_MadeLightManager)
            DestroyLightManager();
        if (m_Device != nullptr)
        {
            DestroyTempBufferPool();
            DestroyPlainDeviceGLES20(m_Device);
        }
    }

    bool HasDevice() const { return m_Device != nullptr; }

    // Bounds centred at (0, 2, 0) with extents (1, 2, 0.5): four high, 1.9 wide.
    Mesh& MakeTreeMesh(uint32_t submeshes)
    {
        auto* mesh = static_cast<Mesh*>(
            ClassRegistry::CreateObject(Mesh::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        const Vector3f corners[4] = {{-1, 0, -0.5f}, {1, 0, -0.5f}, {-1, 4, 0.5f}, {1, 4, 0.5f}};
        mesh->SetVertices(corners, 4);
        mesh->SetSubMeshCount(submeshes, false);
        const int32_t triangle[3] = {0, 2, 1};
        for (uint32_t i = 0; i < submeshes; ++i)
            mesh->SetTriangles(triangle, 3, i, MeshTopology::Triangles);
        mesh->SetBounds(AABB(Vector3f(0, 2, 0), Vector3f(1, 2, 0.5f)));
        m_Made.push_back(mesh);
        return *mesh;
    }

    // A flat terrain whose one prototype is a tree of that many submeshes and materials.
    TerrainData& MakeForest(uint32_t submeshes = 1, int32_t materials = 1)
    {
        TerrainData& data = MakeHills(1, Vector3f(4.0f, 40.0f, 4.0f));
        Heightmap& heightmap = data.GetHeightmap();
        std::vector<int16_t> flat(size_t(heightmap.GetWidth()) * size_t(heightmap.GetLength()), 0);
        heightmap.SetRawHeights(flat.data(), flat.size());
        GameObject& prefab = *CreateGameObjectWithComponents("Pine", "Transform", "MeshFilter", "MeshRenderer", nullptr);
        m_GameObjects.push_back(&prefab);
        static_cast<MeshFilter*>(prefab.FindComponentExact(MeshFilter::kClassID))
            ->SetSharedMesh(PPtr<Mesh>(&MakeTreeMesh(submeshes)));
        auto* renderer = static_cast<MeshRenderer*>(prefab.FindComponentExact(MeshRenderer::kClassID));
        renderer->SetMaterialCount(materials);
        for (int32_t i = 0; i < materials; ++i)
        {
            Material* material = Material::CreateWithShader(FindShaderByName("Diffuse"), 0);
            m_Made.push_back(material);
            renderer->SetMaterialPPtr(i, PPtr<Material>(material));
        }
        TreePrototype prototype;
        prototype.prefab = PPtr<GameObject>(&prefab);
        data.GetTreeDatabase().GetTreePrototypes() = {prototype};
        TerrainLogCapture quiet;
        data.GetTreeDatabase().RefreshPrototypes();
        return data;
    }

    // A tree straight ahead of the camera at that distance.
    static TreeInstance Ahead(float distance)
    {
        TreeInstance tree;
        tree.position = Vector3f(0.5f, 0.0f, distance / kTerrainSide);
        tree.widthScale = tree.heightScale = 1.0f;
        tree.color = tree.lightmapColor = ColorRGBA{255, 255, 255, 255};
        return tree;
    }

    TreeRenderer& MakeRenderer(TerrainData& data, const std::vector<TreeInstance>& trees)
    {
        data.GetTreeDatabase().GetInstances() = trees;
        m_Renderer = std::make_unique<TreeRenderer>(PPtr<TerrainData>(&data), Vector3f(0, 0, 0), -1);
        return *m_Renderer;
    }

    Camera& MakeViewer()
    {
        Camera& camera = MakeCamera("Viewer");
        camera.GetGameObject()->GetTransform()->SetPosition(kCameraPosition);
        GetCameraRegistry().SetCurrentCamera(&camera);
        return camera;
    }

    void Render(TreeRenderer& renderer, Camera& camera, float billboard, float distance, float fade)
    {
        renderer.Render(camera, m_Lights, 0, billboard, distance, fade);
    }

    // The value of a renderer's property (its first float for a float).
    static std::vector<float> Property(const BaseRenderer& renderer, const char* name)
    {
        const CustomPropertyBlock* block = renderer.GetCustomProperties();
        const int32_t id = FastPropertyName::FromString(name);
        for (int32_t i = 0; block != nullptr && i < block->recordCount; ++i)
        {
            const CustomPropertyRecord& record = block->records[i];
            if (record.nameID == id)
                return std::vector<float>(block->values + record.offset,
                                          block->values + record.offset + record.rows * record.columns);
        }
        return {};
    }

    GfxDeviceGLES20* m_Device = nullptr;
    std::unique_ptr<NamedShaders> m_Shaders;
    std::unique_ptr<TreeRenderer> m_Renderer;
    std::vector<Object*> m_Made;
    DynamicArray<Light*> m_Lights{kMemRenderer};
    bool m_MadeLightManager = false;
};

// Within the full-mesh distance every tree is a mesh; across the cross-fade it squashes towards a
// billboard and casts no shadow; beyond it a tree in view is a billboard; beyond the tree
// distance nothing is drawn. A billboard distance beyond the tree distance leaves no fade at all.
TEST_F(TreeRendererTest, DistancesPickMeshesFadingMeshesBillboardsOrNothing)
{
    if (!HasDevice())
        GTEST_SKIP() << "No EGL display: " << HostGLLastError();
    enum Drawn { kNothing, kMesh, kBillboard };
    struct Case
    {
        float billboard, distance, fade;
        float treeAt;
        Drawn drawn;
        float squashAmount;
        bool casts;
    };
    const Case cases[] = {
        {50, 40, 5, 10, kMesh, 1.0f, true},      {50, 40, 5, 39.5f, kMesh, 1.0f, true},
        {50, 40, 5, 41, kNothing, 0, false},     {50, 40, 5, 60, kNothing, 0, false},
        {50, 5000, 5, 50, kMesh, 1.0f, true},    {50, 5000, 5, 52.5f, kMesh, 0.52f, false},
        {50, 5000, 5, 56, kBillboard, 0, false}, {50, 5000, -5, 50.5f, kBillboard, 0, false},
    };
    TerrainData& data = MakeForest();
    Camera& camera = MakeViewer();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.billboard << "/" << c.distance << "/" << c.fade << " at " << c.treeAt);
        TreeRenderer& renderer = MakeRenderer(data, {Ahead(c.treeAt)});
        Render(renderer, camera, c.billboard, c.distance, c.fade);
        EXPECT_EQ(renderer.GetMeshTrees().size(), c.drawn == kMesh ? 1u : 0u);
        EXPECT_EQ(renderer.GetDynamicBillboards().size() + renderer.GetVisibleCells().size(),
                  c.drawn == kBillboard ? 1u : 0u);
        if (c.drawn != kMesh)
            continue;
        const TreeMeshIntermediateRenderer& mesh = *renderer.GetTreeRenderers(0).at(0);
        ASSERT_EQ(Property(mesh, "_SquashAmount").size(), 1u);
        EXPECT_NEAR(Property(mesh, "_SquashAmount")[0], c.squashAmount, 1e-5f);
        EXPECT_EQ(mesh.GetCastShadows(), c.casts);
        EXPECT_EQ(mesh.GetReceiveShadows(), c.casts);
        EXPECT_EQ(Property(mesh, "_Scale"), (std::vector<float>{1, 1, 1, 1}));
        DynamicArray<RendererNode> nodes{kMemRenderer};
        DynamicArray<AABB> bounds{kMemRenderer};
        renderer.CollectVisibleTrees(nodes, bounds);
        ASSERT_EQ(nodes.size(), 1u);
        EXPECT_EQ(nodes[0].renderer, &mesh);
        EXPECT_FLOAT_EQ(bounds[0].m_Center.z, c.treeAt + 0.0f);
    }
}

// Without render textures there is no imposter: the billboard distance is where trees end.
TEST_F(TreeRendererTest, WithoutRenderTexturesNoBillboardIsDrawn)
{
    if (HasDevice())
    {
        DestroyTempBufferPool();
        DestroyPlainDeviceGLES20(m_Device);
        m_Device = nullptr;
    }
    ASSERT_FALSE(RenderTexture::IsUsable());
    TerrainData& data = MakeForest();
    Camera& camera = MakeViewer();
    TreeRenderer& renderer = MakeRenderer(data, {Ahead(20), Ahead(60), Ahead(100)});
    Render(renderer, camera, 50, 5000, 5);
    EXPECT_FALSE(renderer.GetImposter()->IsSupported());
    EXPECT_EQ(renderer.GetImposter()->GetTexture(), nullptr);
    EXPECT_EQ(renderer.GetMeshTrees(), std::vector<int32_t>{0});
    EXPECT_TRUE(renderer.GetDynamicBillboards().empty());
    EXPECT_TRUE(renderer.GetVisibleCells().empty());
    EXPECT_EQ(renderer.GetCrossFadeLength(), 0.0f);
}

// The billboards draw with "Hidden/TerrainEngine/BillboardTree"; without it the renderer says
// what to include, once, and draws them with "Diffuse".
TEST_F(TreeRendererTest, AMissingBillboardShaderFallsBackToDiffuseWithAnError)
{
    const std::string missing = "Unable to find shaders used for the terrain engine. Please include "
                                "Nature/Terrain/Diffuse shader in Graphics settings.";
    struct Case
    {
        std::vector<std::string> shaders;
        const char* drawnWith;
        size_t errors;
    };
    const char* billboard = "Hidden/TerrainEngine/BillboardTree";
    for (const Case& test : {Case{{"Diffuse", billboard}, billboard, 0}, Case{{"Diffuse"}, "Diffuse", 1}})
    {
        SCOPED_TRACE(test.drawnWith);
        m_Renderer.reset();
        m_Shaders.reset();
        m_Shaders = std::make_unique<NamedShaders>(test.shaders);
        TerrainData& data = MakeForest();
        TerrainLogCapture capture;
        TreeRenderer& renderer = MakeRenderer(data, {Ahead(20)});
        const std::vector<TerrainLogReport> errors = capture.Exactly(missing);
        ASSERT_EQ(errors.size(), test.errors);
        for (const TerrainLogReport& error : errors)
            EXPECT_EQ(error.mode & kLogModeError, kLogModeError);
        ASSERT_NE(renderer.GetBillboardMaterial(), nullptr);
        ASSERT_NE(renderer.GetBillboardMaterial()->GetShader(), nullptr);
        EXPECT_EQ(renderer.GetBillboardMaterial()->GetShader()->GetName(), test.drawnWith);
    }
}

// Four lights reach the tree shaders in the light list's order, pointing against the lights'
// forward directions; slots beyond the lights given have no colour.
TEST_F(TreeRendererTest, TheFirstFourLightsFeedTheTreeShadersAndUnusedSlotsHaveNoColour)
{
    TerrainData& data = MakeForest();
    Camera& camera = MakeViewer();
    TreeRenderer& renderer = MakeRenderer(data, {Ahead(10)});
    std::vector<Light*> lights;
    for (int i = 0; i < 5; ++i)
    {
        GameObject& sun = MakeGameObject("Sun", Vector3f(0, 50, 0), "Light");
        sun.GetTransform()->SetRotation(QuaternionFromEuler(Vector3f(0.0f, 0.3f * float(i), 0.0f)));
        auto* light = static_cast<Light*>(sun.FindComponentExact(Light::kClassID));
        light->SetType(kLightDirectional);
        light->SetColor(ColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f));
        light->SetIntensity(float(i + 1));
        lights.push_back(light);
    }
    ShaderPropertySheet& globals = GetGlobalShaderProperties();
    const auto vector = [&](const std::string& name) {
        const float* value = globals.FindVector(FastPropertyName::FromString(name.c_str()));
        return value != nullptr ? std::vector<float>(value, value + 4) : std::vector<float>{};
    };
    for (size_t count : {size_t(5), size_t(2)})
    {
        SCOPED_TRACE(count);
        m_Lights.ResizeUninitialized(0);
        for (size_t i = 0; i < count; ++i)
            m_Lights.push_back(lights[i]);
        Render(renderer, camera, 50, 5000, 5);
        for (size_t j = 0; j < 4; ++j)
        {
            const std::vector<float> color = vector("_TerrainTreeLightColors" + std::to_string(j));
            ASSERT_EQ(color.size(), 4u);
            const float intensity = j < count ? float(j + 1) : 0.0f;
            EXPECT_EQ(color, (std::vector<float>{0.5f * intensity, 0.25f * intensity, intensity, intensity}));
            if (j >= count)
                continue;
            const std::vector<float> direction = vector("_TerrainTreeLightDirections" + std::to_string(j));
            const float yaw = 0.3f * float(j);
            ASSERT_EQ(direction.size(), 4u);
            EXPECT_NEAR(direction[0], -std::sin(yaw), 1e-5f);
            EXPECT_NEAR(direction[1], 0.0f, 1e-5f);
            EXPECT_NEAR(direction[2], -std::cos(yaw), 1e-5f);
        }
        // The fifth light's intensity appears nowhere.
        EXPECT_NE(vector("_TerrainTreeLightColors3")[2], 5.0f);
    }
}

// A tree gets one renderer per submesh its prototype has a material for.
TEST_F(TreeRendererTest, ATreeGetsARendererPerSubmeshWithAMaterial)
{
    struct Case
    {
        uint32_t submeshes;
        int32_t materials;
        size_t renderers;
    };
    for (const Case& c : {Case{3, 2, 2}, Case{1, 2, 1}, Case{2, 2, 2}})
    {
        SCOPED_TRACE(testing::Message() << c.submeshes << " submeshes, " << c.materials << " materials");
        TreeRenderer& renderer = MakeRenderer(MakeForest(c.submeshes, c.materials), {Ahead(10), Ahead(20)});
        for (int32_t tree : {0, 1})
        {
            const std::vector<TreeMeshIntermediateRenderer*> renderers = renderer.GetTreeRenderers(tree);
            ASSERT_EQ(renderers.size(), c.renderers);
            for (size_t i = 0; i < renderers.size(); ++i)
            {
                EXPECT_EQ(renderers[i]->GetSubMeshIndex(0), int32_t(i));
                EXPECT_EQ(renderers[i]->GetWorldAABB().m_Center.z, tree == 0 ? 10.0f : 20.0f);
            }
        }
    }
}

// Trees on one spot share a leaf however many there are; a leaf that would pass a thousand trees
// makes the cells be built anew, one below that takes the tree in place. Spread trees split into
// leaves of at most five hundred.
TEST_F(TreeRendererTest, PlantedTreesJoinTheirLeafUntilItHoldsAThousand)
{
    TerrainData& data = MakeForest();
    TreeDatabase& database = data.GetTreeDatabase();
    TreeRenderer& renderer = MakeRenderer(data, std::vector<TreeInstance>(999, Ahead(30)));
    const TreeCell* root = renderer.GetRootCell();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsLeaf());
    EXPECT_EQ(root->trees.size(), 999u);

    database.GetInstances().push_back(Ahead(30));
    renderer.InjectTree();
    EXPECT_EQ(renderer.GetRootCell(), root);
    EXPECT_EQ(root->trees.size(), 1000u);

    database.GetInstances().push_back(Ahead(30));
    renderer.InjectTree();
    EXPECT_NE(renderer.GetRootCell(), root);
    EXPECT_TRUE(renderer.GetRootCell()->IsLeaf());
    EXPECT_EQ(renderer.GetRootCell()->trees.size(), 1001u);
    EXPECT_EQ(renderer.GetTreeRenderers(1000).size(), 1u);

    std::vector<TreeInstance> spread;
    for (int i = 0; i < 1200; ++i)
        spread.push_back(Ahead(float(i % 100) + 5.0f));
    for (int i = 0; i < 1200; ++i)
        spread[size_t(i)].position.x = float(i / 100) / 12.0f;
    database.GetInstances() = spread;
    renderer.ReloadTrees();
    size_t leaves = 0;
    size_t trees = 0;
    std::vector<const TreeCell*> open = {renderer.GetRootCell()};
    while (!open.empty())
    {
        const TreeCell* cell = open.back();
        open.pop_back();
        if (!cell->IsLeaf())
        {
            open.push_back(cell->positive.get());
            open.push_back(cell->negative.get());
            continue;
        }
        ++leaves;
        trees += cell->trees.size();
        EXPECT_LE(cell->trees.size(), 500u);
    }
    EXPECT_GE(leaves, 3u);
    EXPECT_EQ(trees, 1200u);
}

// A leaf wholly beyond the mesh range is one prebuilt billboard mesh, four corners a tree at the
// tree's foot, with the atlas strip's u and the quads sorted back to front.
TEST_F(TreeRendererTest, AFarLeafIsOneSortedBillboardMesh)
{
    if (!HasDevice())
        GTEST_SKIP() << "No EGL display: " << HostGLLastError();
    TerrainData& data = MakeForest();
    Camera& camera = MakeViewer();
    TreeRenderer& renderer = MakeRenderer(data, {Ahead(100), Ahead(80), Ahead(120)});
    Render(renderer, camera, 30, 5000, 5);
    ASSERT_EQ(renderer.GetVisibleCells().size(), 1u);
    const Mesh* mesh = renderer.GetVisibleCells()[0]->billboardMesh;
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->GetVertexCount(), 12u);
    std::vector<Vector3f> positions(12);
    mesh->ExtractPositions(positions.data());
    EXPECT_EQ(positions[0], Vector3f(64, 0, 100));
    EXPECT_EQ(positions[7], Vector3f(64, 0, 80));
    std::vector<Vector2f> uv(12);
    mesh->ExtractUV(0, uv.data());
    const Rectf area = renderer.GetImposter()->GetAreas().at(0);
    EXPECT_FLOAT_EQ(uv[1].x, area.x + area.width);
    // s = half the larger of height 4 and width 1.9.
    EXPECT_FLOAT_EQ(uv[2].y, 2.0f);
    // From the south the farthest (largest z) comes first.
    std::vector<int32_t> triangles;
    mesh->AppendTriangles(triangles, 0);
    ASSERT_EQ(triangles.size(), 18u);
    EXPECT_EQ(triangles[0] / 4, 2);
    EXPECT_EQ(triangles[6] / 4, 0);
    EXPECT_EQ(triangles[12] / 4, 1);
}
} // namespace

// Strips as wide as the prototypes' clamped aspect ratios demand, with a texel of margin on both
// sides, in a texture of the nearest power of two, at most 2048 wide.
TEST(TreeImposterAtlas, StripsFollowTheAspectRatiosInANearPowerOfTwo)
{
    EXPECT_EQ(TreeImposterAtlasWidth({0.5f, 2.0f}), 512);
    const std::vector<Rectf> areas = TreeImposterAtlasAreas({0.5f, 2.0f}, 512);
    ASSERT_EQ(areas.size(), 2u);
    const float texel = 1.0f / 512.0f;
    EXPECT_FLOAT_EQ(areas[0].x, texel);
    EXPECT_FLOAT_EQ(areas[0].width, 128.0f / 386.0f - 2 * texel);
    EXPECT_FLOAT_EQ(areas[1].x, 128.0f / 386.0f + texel);
    EXPECT_FLOAT_EQ(areas[1].width, 256.0f / 386.0f - 2 * texel);
    EXPECT_EQ(areas[1].height, 1.0f);
    EXPECT_EQ(TreeImposterAtlasWidth(std::vector<float>(16, 1.0f)), 2048);
    EXPECT_EQ(TreeImposterAtlasWidth({1.0f}), 256);
}

TEST(TreeImposterAtlas, PitchFactorsOffsetAndSquashSteepViews)
{
    struct Case
    {
        float degrees, offset, squash;
    };
    for (const Case& c : {Case{0, 0, 0.1f}, Case{90, 1, 1}, Case{65, 1 - std::cos(65 * std::numbers::pi_v<float> / 180), 0.5f},
                          Case{350, 1 - std::cos(10 * std::numbers::pi_v<float> / 180), 0.1f}})
    {
        float offset = 0;
        float squash = 0;
        TreeImposterPitchFactors(c.degrees * std::numbers::pi_v<float> / 180, offset, squash);
        EXPECT_NEAR(offset, c.offset, 1e-5f) << c.degrees;
        EXPECT_NEAR(squash, c.squash, 1e-5f) << c.degrees;
    }
}

namespace
{
// The atlas is rendered again only when the camera turns by a tenth of a degree or more.
TEST_F(TreeRendererTest, TheImposterIsRenderedAgainOnlyWhenTheCameraTurns)
{
    if (!HasDevice())
        GTEST_SKIP() << "No EGL display: " << HostGLLastError();
    TerrainData& data = MakeForest();
    Camera& camera = MakeViewer();
    TreeRenderer& renderer = MakeRenderer(data, {Ahead(10), Ahead(100)});
    TreeBillboardImposter& imposter = *renderer.GetImposter();
    ASSERT_TRUE(imposter.IsSupported());
    ASSERT_NE(imposter.GetTexture(), nullptr);
    EXPECT_EQ(imposter.GetTexture()->GetName(), std::string("Tree Imposter Texture"));
    EXPECT_FALSE(imposter.GetTexture()->HasMipMap());
    EXPECT_EQ(imposter.GetCamera()->GetCullingMask(), 0u);
    EXPECT_FALSE(imposter.GetCamera()->GetEnabled());
    Transform& transform = *camera.GetGameObject()->GetTransform();
    struct Step
    {
        Vector3f position;
        float yawDegrees;
        int32_t renders;
    };
    const Step steps[] = {
        {kCameraPosition, 359.95f, 1},
        {kCameraPosition + Vector3f(5, 0, 3), 359.95f, 1},
        {kCameraPosition + Vector3f(5, 0, 9), 0.02f, 1},
        {kCameraPosition, 0.5f, 2},
    };
    for (const Step& step : steps)
    {
        transform.SetPosition(step.position);
        transform.SetRotation(QuaternionFromEuler(Vector3f(0.0f, step.yawDegrees * std::numbers::pi_v<float> / 180, 0.0f)));
        Render(renderer, camera, 50, 5000, 5);
        EXPECT_EQ(imposter.GetRenderCount(), step.renders) << step.yawDegrees;
        EXPECT_EQ(GetCameraRegistry().GetCurrentCamera(), &camera);
    }
    // The camera looks down its own -z: the third column is the turned view's back.
    EXPECT_NEAR(imposter.GetCameraFront().x, -std::sin(0.5f * std::numbers::pi_v<float> / 180), 1e-4f);
}
} // namespace

namespace
{
// The terrain manager's tree pass draws what a script plants through the terrain at the next cull,
// and hands culling its renderers with their boxes.
TEST_F(TreeRendererTest, ATreePlantedThroughTheTerrainIsDrawnAtTheNextCull)
{
    TerrainData& data = MakeForest();
    data.GetTreeDatabase().GetInstances() = {Ahead(100)};
    TerrainInstance& terrain = MakeTerrain("Forest", &data);
    Camera& camera = MakeViewer();
    Cull(camera);
    TreeRenderer* trees = terrain.FindTreeRenderer(camera.GetInstanceID());
    ASSERT_NE(trees, nullptr);
    EXPECT_TRUE(trees->GetMeshTrees().empty());

    ASSERT_TRUE(terrain.AddTreeInstance(Ahead(20)));
    Cull(camera);
    EXPECT_EQ(terrain.FindTreeRenderer(camera.GetInstanceID()), trees);
    EXPECT_EQ(trees->GetMeshTrees(), std::vector<int32_t>{1});
    const RendererNode* nodes = nullptr;
    const AABB* bounds = nullptr;
    size_t count = 0;
    Manager().CollectTerrainRenderers(nodes, bounds, count);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(nodes[0].renderer, trees->GetTreeRenderers(1).at(0));
    EXPECT_FLOAT_EQ(bounds[0].m_Center.z, 20.0f);
    EXPECT_FLOAT_EQ(bounds[0].m_Center.y, 2.0f);

    // Drawing trees switched off: nothing reaches culling.
    terrain.SetDrawTreesAndFoliage(false);
    Manager().CollectTerrainRenderers(nodes, bounds, count);
    EXPECT_EQ(count, 0u);
}
} // namespace
