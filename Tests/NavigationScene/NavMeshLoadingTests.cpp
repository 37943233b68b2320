// The NavMesh asset and the settings that bind the manager's crowd to it: what counts as no
// mesh, damaged sets, a second build, and layers' costs as agents take them.
#include "Tests/NavigationScene/NavigationSceneFixture.h"

#include "Tests/Support/ConsoleCapture.h"

#include <cstring>

TEST_F(NavigationSceneTest, SettingsNamingNoMeshKeepAgentsRegisteredOutOfTheCrowd)
{
    NavMeshSettings& settings = MakeObject<NavMeshSettings>();
    settings.Awaken(AwakeMode::CreatedFromCode);
    ConsoleCapture console;
    NavMeshAgent& agent = MakeAgent(Vector3f(4.0f, 0.0f, 4.0f));
    EXPECT_TRUE(console.Contains("Failed to create agent because there is no valid NavMesh"));
    EXPECT_NE(agent.ManagerIndex(), -1);
    EXPECT_FALSE(agent.IsInCrowd());
    EXPECT_EQ(Manager().GetCrowdQuery(), nullptr);
    Manager().Step(0.1f);
    EXPECT_EQ(Manager().GetCrowd(), nullptr);

    // The mesh named later takes the registered agent in.
    NavMesh& mesh = MakeMesh(FlatSquareSet());
    settings.SetNavMesh(PPtr<NavMesh>(&mesh));
    settings.Awaken(AwakeMode::CreatedFromCode);
    EXPECT_TRUE(agent.IsInCrowd());
}

TEST_F(NavigationSceneTest, AMeshWhoseSlotZeroIsEmptyCountsAsNone)
{
    const navbuilder::GridDescription grid = navbuilder::Grid(2, 1, 4, 8.0f);
    const dtNavMeshParams params = navbuilder::GridParams(grid);
    const std::vector<uint8_t> set = navbuilder::WriteNavMeshSet(
        params, {navbuilder::SetEntry{0, {}},
                 navbuilder::SetEntry{navbuilder::SavedTileRef(params, 1),
                                      navbuilder::WriteTileBlob(navbuilder::GridTile(grid, 1, 0), params)}});
    NavMesh& mesh = MakeMesh(set);
    ASSERT_NE(mesh.GetTileStore(), nullptr);
    Load(mesh);
    EXPECT_EQ(Manager().GetCrowdQuery(), nullptr);
}

TEST_F(NavigationSceneTest, CreatingTwiceEqualsOnceAndMovesTheCrowdOntoTheNewStore)
{
    NavMesh& mesh = MakeMesh(FlatSquareSet());
    const int32_t tiles = mesh.GetTileStore()->tileCount();
    Load(mesh);
    NavMeshAgent& agent = MakeAgent(Vector3f(4.0f, 0.0f, 4.0f));
    ASSERT_TRUE(agent.SetDestination(Vector3f(12.0f, 0.0f, 12.0f)));
    const PolyRef target = agent.GetTargetPolyRef();
    // The asset's own awakening after the settings bound the crowd builds it again.
    mesh.Awaken(AwakeMode::LoadedOnDemand);
    ASSERT_NE(mesh.GetTileStore(), nullptr);
    EXPECT_EQ(mesh.GetTileStore()->tileCount(), tiles);
    EXPECT_NE(mesh.GetQuery(), nullptr);
    EXPECT_EQ(Manager().GetLoadedTileStore(), mesh.GetTileStore());
    EXPECT_TRUE(agent.IsInCrowd());
    // Re-joined with its destination asked for again, on the same polygon of the new store.
    EXPECT_TRUE(agent.HasDestination());
    EXPECT_EQ(agent.GetTargetPolyRef(), target);

    // A mesh the crowd does not run on is rebuilt without touching the crowd.
    NavMesh& other = MakeMesh(FlatSquareSet());
    other.Create();
    EXPECT_EQ(Manager().GetLoadedTileStore(), mesh.GetTileStore());
}

TEST_F(NavigationSceneTest, DamagedOrEmptySetsLeaveNoRunTimeObjects)
{
    std::vector<uint8_t> wrongMagic = FlatSquareSet();
    wrongMagic[0] ^= 0xFF;
    std::vector<uint8_t> cut = FlatSquareSet();
    cut.resize(cut.size() / 2);
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
        bool reported;
    } cases[] = {
        {"wrong magic", wrongMagic, true},
        {"cut short", cut, true},
        {"empty", {}, false},
        {"no entries", navbuilder::WriteNavMeshSet(navbuilder::GridParams(navbuilder::Grid(1, 1, 1)),
                                                   std::vector<std::vector<uint8_t>>{}),
         false},
    };
    for (const auto& c : cases)
    {
        ConsoleCapture console;
        const NavMesh& mesh = MakeMesh(c.bytes);
        EXPECT_EQ(mesh.GetTileStore(), nullptr) << c.name;
        EXPECT_EQ(mesh.GetQuery(), nullptr) << c.name;
        EXPECT_EQ(console.Contains("Creating NavMesh failed"), c.reported) << c.name;
    }
}

TEST_F(NavigationSceneTest, AFreshLayerTableHoldsTheBuiltInLayersWhoseCostsAgentsUse)
{
    NavMeshLayers& layers = MakeObject<NavMeshLayers>();
    EXPECT_EQ(layers.GetLayer(0).name, "Default");
    EXPECT_EQ(layers.GetLayer(1).name, "Not Walkable");
    EXPECT_EQ(layers.GetLayer(2).name, "Jump");
    for (uint32_t i = 0; i < 32; ++i)
    {
        EXPECT_EQ(layers.GetLayerCost(i), i == 2 ? 2.0f : 1.0f) << i;
        if (i > 2)
            EXPECT_EQ(layers.GetLayer(i).name, "") << i;
    }
    ConsoleCapture console;
    EXPECT_EQ(layers.GetLayerCost(32), 0.0f);
    EXPECT_TRUE(console.Contains("Index out of bounds"));

    // An agent joining copies the table's costs into its filter.
    SetGlobalManager(kNavMeshLayersSlot, &layers);
    layers.SetLayerCost(5, 7.5f);
    NavMesh& mesh = MakeMesh(FlatSquareSet());
    Load(mesh);
    NavMeshAgent& agent = MakeAgent(Vector3f(4.0f, 0.0f, 4.0f));
    SetGlobalManager(kNavMeshLayersSlot, nullptr);
    ASSERT_TRUE(agent.IsInCrowd());
    const dtQueryFilter& filter = *Manager().GetCrowd()->memberFilter(agent.GetCrowdHandle());
    EXPECT_EQ(filter.areaCosts[2], 2.0f);
    EXPECT_EQ(filter.areaCosts[5], 7.5f);
    EXPECT_EQ(filter.areaCosts[0], 1.0f);
}
