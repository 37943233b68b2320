// A terrain instance at the cull: one renderer set per camera that sees its layer, kept while
// it is used and dropped once more than 100 frames have passed without use, when its camera goes,
// when the terrain moves and when its terrain data goes; the terrain data's notices; the settings
// that reach every set; heights under a point; and the patch renderers wired to their
// neighbours' for the same camera.
#include "Tests/Terrain/TerrainSceneFixture.h"

#include "Modules/Terrain/TerrainChangedFlags.h"

#include <cmath>

namespace
{
using TerrainInstanceTest = TerrainSceneTest;

const TerrainCameraRenderers* SetOf(const TerrainInstance& terrain, const Camera& camera)
{
    for (const TerrainCameraRenderers& set : terrain.GetCameraRenderers())
        if (set.cameraID == camera.GetInstanceID())
            return &set;
    return nullptr;
}
} // namespace

TEST_F(TerrainInstanceTest, TwoCamerasOwnSeparateSetsMadeWhereTheTerrainStood)
{
    TerrainData& hills = MakeHills();
    TerrainInstance& terrain = MakeTerrain("Terrain", &hills, Vector3f(4, 5, 6));
    Camera& first = MakeCamera("First");
    Camera& second = MakeCamera("Second");
    Cull(first);
    Cull(second);
    Cull(first);
    ASSERT_EQ(terrain.GetCameraRenderers().size(), 2u);
    const TerrainCameraRenderers* a = SetOf(terrain, first);
    const TerrainCameraRenderers* b = SetOf(terrain, second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->terrain.get(), b->terrain.get());
    EXPECT_EQ(a->terrain->GetTerrainData(), &hills);
    EXPECT_EQ(a->trees->GetDatabase(), &hills.GetTreeDatabase());
    EXPECT_EQ(a->details->GetTerrainDataReference(), PPtr<TerrainData>(&hills));
    for (const Vector3f& position : {a->terrain->GetPosition(), a->trees->GetPosition(), a->details->GetPosition()})
        EXPECT_EQ(position, Vector3f(4, 5, 6));
}

TEST_F(TerrainInstanceTest, ACameraThatDoesNotSeeTheLayerGetsNoSetAndAMaskOfNoneCullsNothing)
{
    TerrainInstance& terrain = MakeTerrain("Terrain", &MakeHills());
    terrain.GetGameObject()->SetLayer(9);
    Camera& camera = MakeCamera("Blind");
    camera.SetCullingMask(~(1u << 9));
    Cull(camera);
    EXPECT_TRUE(terrain.GetCameraRenderers().empty());
    EXPECT_TRUE(Manager().GetCulledTerrains().empty());
    camera.SetCullingMask(1u << 9);
    Cull(camera);
    EXPECT_EQ(terrain.GetCameraRenderers().size(), 1u);
}

// The set of a camera unused for 100 frames survives the cull of another; after 101 it goes at
// the next cull by any camera, and its camera gets a fresh one when it draws the terrain again.
TEST_F(TerrainInstanceTest, ASetUnusedForMoreThanAHundredFramesGoesAtTheNextCull)
{
    TerrainInstance& terrain = MakeTerrain("Terrain", &MakeHills());
    Camera& idle = MakeCamera("Idle");
    Camera& busy = MakeCamera("Busy");
    AdvanceFrames(7);
    Cull(idle);
    const TerrainRenderer* first = SetOf(terrain, idle)->terrain.get();
    AdvanceFrames(100);
    Cull(busy);
    ASSERT_NE(SetOf(terrain, idle), nullptr);
    EXPECT_EQ(SetOf(terrain, idle)->terrain.get(), first);
    AdvanceFrames(1);
    Cull(busy);
    EXPECT_EQ(SetOf(terrain, idle), nullptr);
    EXPECT_NE(SetOf(terrain, busy), nullptr);
    Cull(idle);
    EXPECT_NE(SetOf(terrain, idle), nullptr);
}

TEST_F(TerrainInstanceTest, TheSetOfACameraThatIsGoneIsDropped)
{
    TerrainInstance& terrain = MakeTerrain("Terrain", &MakeHills());
    Camera& gone = MakeCamera("Gone");
    Camera& stays = MakeCamera("Stays");
    Cull(gone);
    Cull(stays);
    GameObject* gameObject = gone.GetGameObject();
    std::erase(m_GameObjects, gameObject);
    DestroyObjectChecked(gameObject, true);
    Cull(stays);
    ASSERT_EQ(terrain.GetCameraRenderers().size(), 1u);
    EXPECT_EQ(terrain.GetCameraRenderers()[0].cameraID, stays.GetInstanceID());
}

TEST_F(TerrainInstanceTest, MovingTheTerrainByAnyAmountRebuildsEverySet)
{
    TerrainInstance& terrain = MakeTerrain("Terrain", &MakeHills(), Vector3f(1, 2, 3));
    Camera& first = MakeCamera("First");
    Camera& second = MakeCamera("Second");
    Cull(first);
    Cull(second);
    const TerrainRenderer* before = SetOf(terrain, second)->terrain.get();
    terrain.GetGameObject()->GetTransform()->SetPosition(Vector3f(1, 2, std::nextafter(3.0f, 4.0f)));
    Cull(first);
    ASSERT_EQ(terrain.GetCameraRenderers().size(), 1u);
    EXPECT_EQ(terrain.GetCameraRenderers()[0].terrain->GetPosition().z, std::nextafter(3.0f, 4.0f));
    Cull(second);
    EXPECT_NE(SetOf(terrain, second)->terrain.get(), before);
}

TEST_F(TerrainInstanceTest, ATerrainDataThatNoLongerResolvesTakesEverySetAndMakesNone)
{
    TerrainData& hills = MakeHills();
    TerrainInstance& terrain = MakeTerrain("Terrain", &hills);
    Camera& camera = MakeCamera("Camera");
    Cull(camera);
    ASSERT_EQ(terrain.GetCameraRenderers().size(), 1u);
    std::erase(m_Assets, &hills);
    DestroyObjectChecked(&hills, true);
    Cull(camera);
    EXPECT_TRUE(terrain.GetCameraRenderers().empty());
    // Sets already made keep the data they were made with; a new one takes the current data.
    TerrainData& other = MakeHills();
    terrain.SetTerrainData(PPtr<TerrainData>(&other));
    Cull(camera);
    ASSERT_EQ(terrain.GetCameraRenderers().size(), 1u);
    EXPECT_EQ(terrain.GetCameraRenderers()[0].terrain->GetTerrainData(), &other);
}

// Flag 8 takes every set and is not kept, nor is 16 beside it; other flags wait for the next
// cull, which applies and clears them.
TEST_F(TerrainInstanceTest, NoticesFlushAtOnceOrWaitForTheNextCull)
{
    TerrainInstance& terrain = MakeTerrain("Terrain", &MakeHills());
    Camera& camera = MakeCamera("Camera");
    Cull(camera);
    terrain.OnTerrainChanged(kTerrainDelayedHeightmapUpdate);
    terrain.OnTerrainChanged(kTerrainFlushEverythingImmediately | kTerrainRemoveDirtyDetailsImmediately);
    EXPECT_TRUE(terrain.GetCameraRenderers().empty());
    EXPECT_EQ(terrain.GetPendingChanges(), kTerrainDelayedHeightmapUpdate);
    Cull(camera);
    terrain.OnTerrainChanged(kTerrainHeightmap);
    terrain.OnTerrainChanged(kTerrainTreeInstances);
    EXPECT_EQ(terrain.GetCameraRenderers().size(), 1u);
    EXPECT_EQ(terrain.GetPendingChanges(), kTerrainHeightmap | kTerrainTreeInstances);
    Cull(camera);
    EXPECT_EQ(terrain.GetPendingChanges(), 0);
    EXPECT_EQ(terrain.GetCameraRenderers().size(), 1u);
}

// Every renderer of every set takes a new lightmap index; the density is kept within 0..1.
TEST_F(TerrainInstanceTest, SettingsReachEverySetAndTheDensityIsClamped)
{
    TerrainInstance& terrain = MakeTerrain("Terrain", &MakeHills());
    Cull(MakeCamera("First"));
    Cull(MakeCamera("Second"));
    terrain.SetLightmapIndex(3);
    for (const TerrainCameraRenderers& set : terrain.GetCameraRenderers())
    {
        EXPECT_EQ(set.terrain->GetLightmapIndex(), 3);
        EXPECT_EQ(set.trees->GetLightmapIndex(), 3);
        EXPECT_EQ(set.details->GetLightmapIndex(), 3);
    }
    for (const auto& [value, stored] : {std::pair{1.5f, 1.0f}, {-2.0f, 0.0f}, {0.25f, 0.25f}, {0.25f, 0.25f}})
    {
        terrain.SetDetailObjectDensity(value);
        EXPECT_EQ(terrain.GetDetailObjectDensity(), stored) << value;
    }
}

TEST_F(TerrainInstanceTest, SampleHeightReadsTheHeightmapUnderThePointAboveTheTerrain)
{
    TerrainData& hills = MakeHills(1, Vector3f(2.0f, 40.0f, 3.0f));
    TerrainInstance& terrain = MakeTerrain("Terrain", &hills, Vector3f(-10, 50, 20));
    const Heightmap& heightmap = hills.GetHeightmap();
    ASSERT_EQ(heightmap.GetSize(), Vector3f(64.0f, 40.0f, 96.0f));
    // A sample point, a point between samples, and one beyond the terrain, which clamps.
    EXPECT_FLOAT_EQ(terrain.SampleHeight(Vector3f(-10 + 2 * 5, 999, 20 + 3 * 7)), heightmap.GetHeight(5, 7));
    EXPECT_FLOAT_EQ(terrain.SampleHeight(Vector3f(-10 + 16.5f, 0, 20 + 48.25f)),
                    heightmap.GetInterpolatedHeight(16.5f / 64.0f, 48.25f / 96.0f));
    EXPECT_FLOAT_EQ(terrain.SampleHeight(Vector3f(-500, 0, 20)), heightmap.GetHeight(0, 0));
    // The writer's hills stay between 2 % and 98 % of the full height.
    EXPECT_GT(heightmap.GetHeight(5, 7), 0.02f * 40.0f - 0.01f);
}

// Without terrain data the height is 0 and a delayed heightmap change does nothing.
TEST_F(TerrainInstanceTest, WithoutTerrainDataHeightsAreZeroAndNothingHappens)
{
    TerrainInstance& terrain = MakeTerrain("Terrain", nullptr);
    EXPECT_EQ(terrain.SampleHeight(Vector3f(1, 2, 3)), 0.0f);
    terrain.ApplyDelayedHeightmapModification();
    Cull(MakeCamera("Camera"));
    EXPECT_TRUE(terrain.GetCameraRenderers().empty());
}

TEST_F(TerrainInstanceTest, ADelayedHeightmapChangeComputesTheMarkedPatches)
{
    TerrainData& hills = MakeHills();
    TerrainInstance& terrain = MakeTerrain("Terrain", &hills);
    Heightmap& heightmap = hills.GetHeightmap();
    std::vector<int16_t> raw(heightmap.GetRawHeights().begin(), heightmap.GetRawHeights().end());
    raw[40] = 20000;
    heightmap.SetRawHeights(raw.data(), raw.size());
    ASSERT_TRUE(std::isinf(heightmap.GetMaximumHeightError(0, 0, 1)));
    terrain.ApplyDelayedHeightmapModification();
    EXPECT_FALSE(std::isinf(heightmap.GetMaximumHeightError(0, 0, 1)));
    EXPECT_GT(heightmap.GetMaximumHeightError(0, 0, 1), 0.0f);
}

// The patch renderers learn their neighbours' for the same camera; a neighbour that is not
// enabled, or has no set for that camera, leaves its side empty.
TEST_F(TerrainInstanceTest, TheCullWiresEachPatchRendererToItsNeighboursForTheSameCamera)
{
    TerrainData& hills = MakeHills();
    TerrainInstance& west = MakeTerrain("West", &hills, Vector3f(-64, 0, 0));
    TerrainInstance& east = MakeTerrain("East", &hills, Vector3f(0, 0, 0));
    TerrainInstance& north = MakeTerrain("North", &hills, Vector3f(0, 0, 64));
    east.SetNeighbors(&west, &north, nullptr, nullptr);
    west.SetNeighbors(nullptr, nullptr, &east, nullptr);
    north.OnDisable();
    Camera& camera = MakeCamera("Camera");
    Cull(camera);
    const TerrainNeighborLinks& eastLinks = SetOf(east, camera)->terrain->GetNeighborLinks();
    const TerrainNeighborLinks& westLinks = SetOf(west, camera)->terrain->GetNeighborLinks();
    EXPECT_EQ(eastLinks.left, &westLinks);
    EXPECT_EQ(westLinks.right, &eastLinks);
    EXPECT_EQ(eastLinks.top, nullptr);
    EXPECT_EQ(eastLinks.right, nullptr);
    EXPECT_EQ(westLinks.left, nullptr);
    // Without the heightmap flag a terrain's renderer is left as it was.
    east.SetNeighbors(nullptr, nullptr, nullptr, nullptr);
    east.SetEditorRenderFlags(kTerrainDrawTrees | kTerrainDrawDetails);
    Cull(camera);
    EXPECT_EQ(SetOf(east, camera)->terrain->GetNeighborLinks().left, &SetOf(west, camera)->terrain->GetNeighborLinks());
}
