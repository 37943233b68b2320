// The tree database: trees planted on the ground and kept inside the terrain, removed by circle
// and prototype, trees of missing prototypes dropped with one error per index; prototypes made
// ready to draw from their prefabs (sizes from the mesh bounds, material copies with their colours
// and cutoffs, the imposter copies on the billboard shader) with the failure messages of unusable
// prefabs; and the placed Tree component's wind in its own frame.
#include "Modules/Terrain/TerrainClasses.h"
#include "Tests/Terrain/TerrainLogCapture.h"
#include "Tests/Terrain/TerrainMessageListener.h"
#include "Tests/Terrain/TerrainSceneFixture.h"
#include "Tools/Fixtures/NamedShaders.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Foundation/Math/Quaternion.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Renderers/Mesh.h"
#include "Runtime/Renderers/MeshFilter.h"
#include "Runtime/Renderers/MeshRenderer.h"
#include "Runtime/Renderers/WindZone.h"
#include "Runtime/Shaders/Assets/Material.h"
#include "Runtime/Shaders/Assets/ScriptMapper.h"
#include "Runtime/Shaders/FastPropertyName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
class TreeDatabaseTest : public TerrainSceneTest
{
public:
    void SetUp() override
    {
        TerrainSceneTest::SetUp();
        HeardTerrainNotices().clear();
        m_Shaders = std::make_unique<NamedShaders>(
            std::vector<std::string>{"Diffuse", "Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass",
                                     "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass",
                                     "Hidden/TerrainEngine/BillboardTree"});
    }
    void TearDown() override
    {
        for (Object* object : m_Made)
            DestroyObjectChecked(object, true);
        m_Shaders.reset();
        TerrainSceneTest::TearDown();
    }

    // Hills of 33 samples whose heights are all 0 (scale 2 × 40 × 2), with a listening user.
    TerrainData& MakeFlatTerrain(int32_t prototypes)
    {
        TerrainData& data = MakeHills(1);
        Heightmap& heightmap = data.GetHeightmap();
        std::vector<int16_t> flat(size_t(heightmap.GetWidth()) * size_t(heightmap.GetLength()), 0);
        heightmap.SetRawHeights(flat.data(), flat.size());
        data.GetTreeDatabase().GetTreePrototypes().resize(size_t(prototypes));
        GameObject& user = MakeGameObject("User", Vector3f(0, 0, 0), TerrainListener::kClassName);
        data.AddUser(&user);
        return data;
    }

    static TreeInstance Planted(float x, float z, int32_t index)
    {
        TreeInstance tree;
        tree.position = Vector3f(x, 0.5f, z);
        tree.widthScale = tree.heightScale = 1.0f;
        tree.index = index;
        return tree;
    }

    Mesh& MakeMesh(const AABB& bounds)
    {
        auto* mesh = static_cast<Mesh*>(
            ClassRegistry::CreateObject(Mesh::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        mesh->SetLocalAABB(bounds);
        m_Made.push_back(mesh);
        return *mesh;
    }

    Material& MakeMaterial(const char* shader)
    {
        Material* material = Material::CreateWithShader(FindShaderByName(shader), 0);
        m_Made.push_back(material);
        return *material;
    }

    // A prefab of a mesh filter and a mesh renderer with the materials (null: a missing one), and
    // the component when one is named.
    GameObject& MakePrefab(const char* name, Mesh* mesh, const std::vector<Material*>& materials,
                           const char* component = nullptr)
    {
        GameObject& prefab =
            *CreateGameObjectWithComponents(name, "Transform", "MeshFilter", "MeshRenderer", component, nullptr);
        m_GameObjects.push_back(&prefab);
        auto* filter = static_cast<MeshFilter*>(prefab.FindComponentExact(MeshFilter::kClassID));
        filter->SetSharedMesh(PPtr<Mesh>(mesh));
        auto* renderer = static_cast<MeshRenderer*>(prefab.FindComponentExact(MeshRenderer::kClassID));
        renderer->SetMaterialCount(int32_t(materials.size()));
        for (size_t i = 0; i < materials.size(); ++i)
            renderer->SetMaterialPPtr(int32_t(i), PPtr<Material>(materials[i]));
        return prefab;
    }

    static void UsePrefab(TerrainData& data, GameObject* prefab)
    {
        TreePrototype prototype;
        prototype.prefab = PPtr<GameObject>(prefab);
        prototype.bendFactor = 2.5f;
        data.GetTreeDatabase().GetTreePrototypes() = {prototype};
    }

    std::unique_ptr<NamedShaders> m_Shaders;
    std::vector<Object*> m_Made;
};

std::vector<int32_t> Indices(const TreeDatabase& trees)
{
    std::vector<int32_t> indices;
    for (const TreeInstance& tree : trees.GetInstances())
        indices.push_back(tree.index);
    return indices;
}
} // namespace

// A planted tree stands on the ground whatever y it was given, inside the terrain; one of a
// prototype that does not exist is refused with an error and changes nothing.
TEST_F(TreeDatabaseTest, PlantedTreesStandOnTheGroundInsideTheTerrain)
{
    TerrainData& data = MakeFlatTerrain(3);
    TreeDatabase& trees = data.GetTreeDatabase();
    TreeInstance tree = Planted(1.3f, 0.25f, 1);
    tree.position.y = 0.7f;
    TerrainLogCapture capture;
    ASSERT_TRUE(trees.AddTree(tree));
    ASSERT_EQ(trees.GetInstances().size(), 1u);
    EXPECT_EQ(trees.GetInstances()[0].position.x, 1.0f);
    EXPECT_EQ(trees.GetInstances()[0].position.y, 0.0f);
    EXPECT_EQ(trees.GetInstances()[0].position.z, 0.25f);
    ASSERT_EQ(HeardTerrainNotices().size(), 1u);
    EXPECT_EQ(HeardTerrainNotices()[0].second, kTerrainTreeInstances);

    for (const int32_t bad : {3, -1})
    {
        EXPECT_FALSE(trees.AddTree(Planted(0.5f, 0.5f, bad)));
        const auto refused = TerrainLogCapture::Exactly("Cannot add tree instance: invalid prototype index " +
                                                        std::to_string(bad));
        ASSERT_EQ(refused.size(), 1u) << bad;
        EXPECT_EQ(refused[0].mode, kLogModeError);
    }
    EXPECT_EQ(trees.GetInstances().size(), 1u);
    EXPECT_EQ(HeardTerrainNotices().size(), 1u);

    // On the hills a tree stands at their height there, as a fraction of the full height.
    TerrainData& hills = MakeHills(1);
    hills.GetTreeDatabase().GetTreePrototypes().resize(1);
    ASSERT_TRUE(hills.GetTreeDatabase().AddTree(Planted(0.3f, 0.6f, 0)));
    EXPECT_FLOAT_EQ(hills.GetTreeDatabase().GetInstances()[0].position.y,
                    hills.GetHeightmap().GetInterpolatedHeight(0.3f, 0.6f) / 40.0f);
}

// A terrain plants and removes through its data's tree database; without data it plants nothing.
// New heights put every tree back on the ground.
TEST_F(TreeDatabaseTest, ATerrainPlantsAndRemovesThroughItsDataAndNewHeightsReseatTheTrees)
{
    TerrainData& data = MakeFlatTerrain(2);
    TerrainInstance& terrain = MakeTerrain("Terrain", &data);
    ASSERT_TRUE(terrain.AddTreeInstance(Planted(0.25f, 0.75f, 1)));
    ASSERT_TRUE(terrain.AddTreeInstance(Planted(0.5f, 0.5f, 0)));
    EXPECT_EQ(terrain.RemoveTrees(Vector2f(0.25f, 0.75f), 0.01f, -1), 1);
    EXPECT_EQ(Indices(data.GetTreeDatabase()), std::vector<int32_t>{0});

    Heightmap& heightmap = data.GetHeightmap();
    std::vector<int16_t> raised(size_t(heightmap.GetWidth()) * size_t(heightmap.GetLength()),
                                int16_t(Heightmap::kMaxRawHeight / 4));
    heightmap.SetRawHeights(raised.data(), raised.size());
    data.GetTreeDatabase().RecalculateTreePositions();
    EXPECT_NEAR(data.GetTreeDatabase().GetInstances()[0].position.y, 0.25f, 1e-4f);

    TerrainInstance& bare = MakeTerrain("Bare", nullptr);
    TerrainLogCapture capture;
    EXPECT_FALSE(bare.AddTreeInstance(Planted(0.5f, 0.5f, 0)));
    EXPECT_EQ(bare.RemoveTrees(Vector2f(0.5f, 0.5f), 1.0f, -1), 0);
    EXPECT_TRUE(TerrainLogCapture::Reports().empty());
}

// Trees of prototypes that do not exist go, one error per index in ascending order; the others keep
// their order and are clamped into the terrain.
TEST_F(TreeDatabaseTest, ValidationDropsTreesOfMissingPrototypesWithOneErrorPerIndex)
{
    TerrainData& data = MakeFlatTerrain(3);
    TreeDatabase& trees = data.GetTreeDatabase();
    trees.GetInstances() = {Planted(0.1f, 0.1f, 9), Planted(0.2f, 0.2f, 0), Planted(0.3f, 0.3f, 5),
                            Planted(0.4f, -0.5f, 2), Planted(0.5f, 0.5f, 5), Planted(0.6f, 0.6f, 1)};
    TerrainLogCapture capture;
    data.CheckConsistency();
    EXPECT_EQ(Indices(trees), (std::vector<int32_t>{0, 2, 1}));
    EXPECT_EQ(trees.GetInstances()[1].position.z, 0.0f);
    std::vector<std::string> errors;
    for (const TerrainLogReport& report : TerrainLogCapture::Reports())
        if (report.mode == kLogModeError)
            errors.push_back(report.message);
    EXPECT_EQ(errors, (std::vector<std::string>{"Tree removed: invalid prototype index 5",
                                                "Tree removed: invalid prototype index 9"}));
}

// The circle takes the trees of the prototype asked for (-1: of all) within its radius, one exactly
// at the radius too; when it takes none nothing changes and no user hears.
TEST_F(TreeDatabaseTest, RemovingTakesTheTreesOfThePrototypeInTheCircle)
{
    struct Case
    {
        const char* what;
        int32_t prototype;
        float radius;
        std::vector<int32_t> left;
    };
    const std::vector<Case> cases = {
        {"every prototype", -1, 0.1f, {2, 0}},
        {"prototype 2 only, also at the centre", 2, 0.1f, {0, 1, 2, 0}},
        {"prototype 0, one at the radius", 0, 0.25f, {1, 2, 2}},
        {"nothing in a circle away from them", -1, 0.1f, {0, 1, 2, 2, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        TerrainData& data = MakeFlatTerrain(3);
        TreeDatabase& trees = data.GetTreeDatabase();
        // At the centre (0.5, 0.5): prototypes 0 and 1 at 0.05 from it, 2 on it; then a 2 and a 0
        // further out, the last exactly 0.25 away.
        trees.GetInstances() = {Planted(0.55f, 0.5f, 0), Planted(0.5f, 0.45f, 1), Planted(0.5f, 0.5f, 2),
                                Planted(0.7f, 0.5f, 2), Planted(0.5f, 0.75f, 0)};
        HeardTerrainNotices().clear();
        const Vector2f centre = c.left.size() == 5 ? Vector2f(0.9f, 0.1f) : Vector2f(0.5f, 0.5f);
        const int32_t removed = trees.RemoveTrees(centre, c.prototype, c.radius);
        EXPECT_EQ(Indices(trees), c.left);
        EXPECT_EQ(removed, int32_t(5 - c.left.size()));
        EXPECT_EQ(HeardTerrainNotices().size(), removed > 0 ? 1u : 0u);
    }
}

// A prototype's sizes come from its mesh bounds; its materials are copied with their colours and
// cutoffs, the imposter copies on the shader's billboard dependency; the terrain's users flush.
TEST_F(TreeDatabaseTest, PrototypesTakeTheirSizesFromTheMeshAndCopyTheirMaterials)
{
    TerrainData& data = MakeFlatTerrain(0);
    Mesh& mesh = MakeMesh(AABB(Vector3f(0, 2, 0), Vector3f(1, 2, 0.5f)));
    Material& bark = MakeMaterial("Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass");
    bark.SetColor(FastPropertyName::FromString("_Color"), ColorRGBAf(0.5f, 0.25f, 1.0f, 1.0f));
    bark.SetFloat(FastPropertyName::FromString("_Cutoff"), 0.25f);
    // The add pass has neither "_Color" nor a billboard shader.
    Material& leaves = MakeMaterial("Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
    GameObject& prefab = MakePrefab("Fir", &mesh, {&bark, &leaves});
    UsePrefab(data, &prefab);
    TerrainLogCapture capture;
    data.GetTreeDatabase().RefreshPrototypes();

    ASSERT_EQ(data.GetTreeDatabase().GetPrototypes().size(), 1u);
    const TreeDatabase::Prototype& fir = data.GetTreeDatabase().GetPrototypes()[0];
    EXPECT_EQ(fir.prefab, prefab.GetInstanceID());
    EXPECT_EQ(fir.mesh.GetInstanceID(), mesh.GetInstanceID());
    EXPECT_FLOAT_EQ(fir.treeHeight, 4.0f);
    EXPECT_FLOAT_EQ(fir.treeVisibleHeight, 4.0f);
    EXPECT_FLOAT_EQ(fir.treeWidth, 1.9f);
    EXPECT_FLOAT_EQ(fir.treeAspectRatio, 0.475f);
    EXPECT_EQ(fir.bendFactor, 2.5f);
    ASSERT_EQ(fir.materials.size(), 2u);
    ASSERT_EQ(fir.imposterMaterials.size(), 2u);
    EXPECT_EQ(fir.originalMaterialColors[0].g, 0.25f);
    EXPECT_EQ(fir.originalMaterialColors[1].r, 1.0f) << "no _Color: white";
    EXPECT_EQ(fir.inverseAlphaCutoff[0], 2.0f);
    EXPECT_EQ(fir.inverseAlphaCutoff[1], 1.0f) << "no _Cutoff";
    EXPECT_NE(fir.materials[0], &bark) << "a private copy";
    EXPECT_EQ(fir.materials[0]->GetShader(), bark.GetShader());
    EXPECT_EQ(fir.imposterMaterials[0]->GetShader()->GetShaderName(), "Hidden/TerrainEngine/BillboardTree");
    EXPECT_EQ(fir.imposterMaterials[1]->GetShader(), leaves.GetShader()) << "no billboard shader: its own";
    const auto warned = TerrainLogCapture::Exactly("The tree Fir must use the Nature/Soft Occlusion shader. Otherwise "
                                                   "billboarding/lighting will not work correctly.");
    ASSERT_EQ(warned.size(), 1u);
    EXPECT_EQ(warned[0].mode, kLogModeWarning);
    EXPECT_EQ(warned[0].instanceID, prefab.GetInstanceID());
    ASSERT_FALSE(HeardTerrainNotices().empty());
    EXPECT_EQ(HeardTerrainNotices().back().second, kTerrainFlushEverythingImmediately);

    // The copies go with the prototypes when they are made anew.
    const int32_t copy = fir.materials[0]->GetInstanceID();
    data.GetTreeDatabase().GetTreePrototypes().clear();
    data.GetTreeDatabase().RefreshPrototypes();
    EXPECT_EQ(FindObjectByInstanceID(copy), nullptr);
}

// Unusable prefabs: the message of each, with its log type and context, and the prototype keeps
// what was set before it (no mesh or no materials: the renderer skips it).
TEST_F(TreeDatabaseTest, UnusablePrefabsAreReportedAndLeaveThePrototypeWithoutMaterials)
{
    TerrainData& data = MakeFlatTerrain(0);
    Mesh& mesh = MakeMesh(AABB(Vector3f(0, 2, 0), Vector3f(1, 2, 0.5f)));
    Material& bark = MakeMaterial("Diffuse");
    GameObject& missingMaterial = MakePrefab("Birch", &mesh, {&bark, nullptr});
    GameObject& noMesh = MakePrefab("Stump", nullptr, {&bark});
    struct Case
    {
        GameObject* prefab;
        const char* message;
        int mode;
        int32_t context;
        bool meshKept;
    };
    const std::vector<Case> cases = {
        {&missingMaterial, "The tree Birch couldn't be instanced because one of the materials is missing",
         kLogModeWarning, missingMaterial.GetInstanceID(), true},
        {&noMesh, "The tree Stump couldn't be instanced because the prefab contains no valid mesh renderer",
         kLogModeWarning, noMesh.GetInstanceID(), false},
        {nullptr,
         "A tree couldn't be loaded because the prefab is missing.\nPlease select any instance of the Hills asset in "
         "a scene and make it reference only tree prefabs that exist.",
         kLogModeError, data.GetInstanceID(), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        UsePrefab(data, c.prefab);
        TerrainLogCapture capture;
        data.GetTreeDatabase().RefreshPrototypes();
        ASSERT_EQ(TerrainLogCapture::Reports().size(), 1u) << TerrainLogCapture::Reports()[1].message;
        EXPECT_EQ(TerrainLogCapture::Reports()[0].message, c.message);
        EXPECT_EQ(TerrainLogCapture::Reports()[0].mode, c.mode);
        EXPECT_EQ(TerrainLogCapture::Reports()[0].instanceID, c.context);
        const TreeDatabase::Prototype& prototype = data.GetTreeDatabase().GetPrototypes()[0];
        EXPECT_TRUE(prototype.materials.empty());
        EXPECT_EQ(prototype.mesh.GetInstanceID() != 0, c.meshKept);
        EXPECT_EQ(prototype.treeHeight, 1.0f);
    }
}

// A placed tree hands its mesh renderer the wind at its bounds in its own frame: turned 90 degrees
// about y, the wind's x and z change places; whatever the block held before goes. Without a mesh
// renderer it does nothing.
TEST_F(TreeDatabaseTest, APlacedTreeSeesTheWindInItsOwnFrame)
{
    GameObject& windObject = MakeGameObject("Wind", Vector3f(0, 0, 0), "WindZone");
    auto* zone = static_cast<WindZone*>(windObject.FindComponentExact(WindZone::kClassID));
    ASSERT_NE(zone, nullptr);
    zone->SetMode(0);
    zone->SetWindMain(2.0f);
    zone->SetWindTurbulence(0.0f);
    zone->SetWindPulseMagnitude(0.0f);
    // Along (0.5, 0, 0.87): 30 degrees from z towards x.
    windObject.GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 3.14159265f / 6.0f));

    Mesh& mesh = MakeMesh(AABB(Vector3f(0, 1, 0), Vector3f(1, 1, 1)));
    GameObject& placed = MakePrefab("Placed", &mesh, {&MakeMaterial("Diffuse")}, "Tree");
    placed.GetTransform()->SetRotation(AxisAngleToQuaternion(Vector3f(0, 1, 0), 3.14159265f * 0.5f));
    auto* renderer = static_cast<MeshRenderer*>(placed.FindComponentExact(MeshRenderer::kClassID));
    RendererPropertyStorage& earlier = renderer->GetOrCreatePropertyBlock();
    earlier.records = {CustomPropertyRecord{FastPropertyName::FromString("_Tint"), 1, 1, 0}};
    earlier.values = {0.5f};
    renderer->CommitPropertyBlock();

    auto* tree = static_cast<Tree*>(placed.FindComponentExact(Tree::kClassID));
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(placed.GetSupportedMessages() & 16, 16) << "asks for OnWillRenderObject";
    const Vector4f world = GetWindForceAt(GetWindZoneList(), renderer->GetWorldAABB());
    ASSERT_GT(std::abs(world.x), 0.5f);
    ASSERT_GT(std::abs(world.z), 0.5f);
    tree->OnWillRenderObject();
    const CustomPropertyBlock* block = renderer->GetCustomProperties();
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->recordCount, 1);
    EXPECT_EQ(block->records[0].nameID, FastPropertyName::FromString("_Wind"));
    ASSERT_EQ(block->valueCount, 4);
    // The tree's x axis is the world's -z, its z axis the world's x.
    EXPECT_NEAR(block->values[0], -world.z, 1e-5f);
    EXPECT_NEAR(block->values[1], world.y, 1e-5f);
    EXPECT_NEAR(block->values[2], world.x, 1e-5f);
    EXPECT_EQ(block->values[3], world.w);

    GameObject& bare = MakeGameObject("Bare", Vector3f(0, 0, 0), "Tree");
    static_cast<Tree*>(bare.FindComponentExact(Tree::kClassID))->OnWillRenderObject();
}
