// The terrain manager: enabled terrains in the order they were first enabled, the active one the
// last enabled (none once it is disabled, whoever stays listed), and the height navigation asks
// for under a point, on the terrain's far borders and not a step beyond them.
#include "Tests/Terrain/TerrainSceneFixture.h"

#include <cmath>
#include <vector>

namespace
{
using TerrainManagerTest = TerrainSceneTest;

std::vector<TerrainInstance*> Listed()
{
    const DynamicArray<TerrainInstance*>& list = TerrainSceneTest::Manager().GetTerrainList();
    return std::vector<TerrainInstance*>(list.begin(), list.end());
}
} // namespace

TEST_F(TerrainManagerTest, TheLastEnabledIsActiveAndDisablingItLeavesNoneActive)
{
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(Manager().GetActiveTerrain(), nullptr);
    TerrainData& hills = MakeHills();
    TerrainInstance& a = MakeTerrain("A", &hills);
    TerrainInstance& b = MakeTerrain("B", &hills);
    EXPECT_EQ(Manager().GetActiveTerrain(), &b);
    b.OnDisable();
    EXPECT_EQ(Manager().GetActiveTerrain(), nullptr);
    EXPECT_EQ(Listed(), std::vector<TerrainInstance*>{&a});
    // Enabling a listed terrain again makes it active without listing it twice.
    b.OnEnable();
    a.OnEnable();
    EXPECT_EQ(Manager().GetActiveTerrain(), &a);
    EXPECT_EQ(Listed(), (std::vector<TerrainInstance*>{&a, &b}));
}

TEST_F(TerrainManagerTest, EnablingMakesTheGameObjectAUserOfItsDataAndDisablingForgetsIt)
{
    TerrainData& hills = MakeHills();
    TerrainInstance& terrain = MakeTerrain("Terrain", &hills);
    EXPECT_TRUE(hills.HasUser(terrain.GetGameObject()));
    terrain.OnDisable();
    EXPECT_FALSE(hills.HasUser(terrain.GetGameObject()));
    // Without data only the manager hears of it.
    TerrainInstance& bare = MakeTerrain("Bare", nullptr);
    EXPECT_EQ(Manager().GetActiveTerrain(), &bare);
}

// A terrain that ends without being disabled first leaves the list all the same.
TEST_F(TerrainManagerTest, AnEndedTerrainIsNoLongerListed)
{
    TerrainInstance* terrain = CreateTerrainInstance(&MakeGameObject("Terrain", Vector3f(0, 0, 0)));
    terrain->OnEnable();
    ASSERT_EQ(Manager().GetActiveTerrain(), terrain);
    DestroyTerrainInstance(terrain);
    EXPECT_EQ(Manager().GetActiveTerrain(), nullptr);
    EXPECT_TRUE(Listed().empty());
}

TEST_F(TerrainManagerTest, TheHeightAtAPointIsAnsweredOnTheFarBordersAndRefusedJustOutside)
{
    TerrainData& hills = MakeHills(1, Vector3f(2.0f, 40.0f, 3.0f));
    const Heightmap& heightmap = hills.GetHeightmap();
    const Vector3f origin(100.0f, -20.0f, 50.0f);
    struct Case
    {
        Vector3f point;
        bool answered;
    };
    const float farX = origin.x + 64.0f;
    const float farZ = origin.z + 96.0f;
    const Case cases[] = {
        {Vector3f(origin.x, 7, origin.z), true},
        {Vector3f(farX, 7, farZ), true},
        {Vector3f(farX, 7, origin.z + 10.0f), true},
        {Vector3f(std::nextafter(farX, 1e9f), 7, origin.z), false},
        {Vector3f(origin.x, 7, std::nextafter(farZ, 1e9f)), false},
        {Vector3f(std::nextafter(origin.x, -1e9f), 7, origin.z), false},
        {Vector3f(origin.x, 7, std::nextafter(origin.z, -1e9f)), false},
        {Vector3f(NAN, 7, origin.z), false},
    };
    for (const Case& c : cases)
    {
        float height = -1.0f;
        EXPECT_EQ(Manager().GetHeightAtPoint(&hills, origin, c.point, height), c.answered) << c.point.x << " " << c.point.z;
        if (c.answered)
            EXPECT_FLOAT_EQ(height, origin.y + heightmap.GetInterpolatedHeight((c.point.x - origin.x) / 64.0f,
                                                                              (c.point.z - origin.z) / 96.0f));
    }
    EXPECT_FLOAT_EQ(
        [&] {
            float height = 0.0f;
            Manager().GetHeightAtPoint(&hills, origin, Vector3f(farX, 0, farZ), height);
            return height;
        }(),
        origin.y + heightmap.GetHeight(32, 32));
    // Any other object, and none, answers nothing.
    float height = 0.0f;
    EXPECT_FALSE(Manager().GetHeightAtPoint(nullptr, origin, origin, height));
    EXPECT_FALSE(Manager().GetHeightAtPoint(m_Time, origin, origin, height));
}
