// Heights of a surface from its detail triangles and the terrains under it: the nearer to the
// raised point wins, a tie goes to the terrain, and with neither the input height comes back.
#include "Tests/NavigationScene/NavigationSceneFixture.h"

#include "Modules/Navigation/Core/dtNavMesh.h"
#include "Modules/Terrain/TerrainData.h"
#include "Tools/TerrainWriter/TerrainAssetWriter.h"

namespace
{
// One square polygon over (0..8, 0..8) at `height`, without a climb allowance, so the raised
// reference point is the asked point itself.
std::vector<uint8_t> RaisedSquareSet(float height)
{
    const navbuilder::GridDescription grid = navbuilder::Grid(1, 1, 1, 8.0f);
    const dtNavMeshParams params = navbuilder::GridParams(grid);
    navbuilder::TileDescription tile = navbuilder::GridTile(grid, 0, 0);
    for (navbuilder::Point& vertex : tile.vertices)
        vertex[1] = height;
    tile.walkableClimb = 0.0f;
    return navbuilder::WriteNavMeshSet(params, {navbuilder::WriteTileBlob(tile, params)});
}
} // namespace

TEST_F(NavigationSceneTest, HeightsComeFromTheNearerOfDetailSurfaceAndTerrain)
{
    // A flat terrain at world height 10 under the square.
    TerrainData& terrain = MakeObject<TerrainData>();
    FillHillHeights(terrain.GetHeightmap(), 1, Vector3f(1.0f, 0.0f, 1.0f));
    const Vector3f corner(-4.0f, 10.0f, -4.0f);
    const struct
    {
        const char* name;
        float surface;
        float asked;
        float expected;
    } cases[] = {
        // 0.125 above the point and the terrain 0.125 below: a tie, the terrain's.
        {"tie", 10.25f, 10.125f, 10.0f},
        {"surface nearer", 10.25f, 10.2f, 10.25f},
        {"terrain nearer", 12.0f, 10.5f, 10.0f},
    };
    for (const auto& c : cases)
    {
        NavMesh& mesh = MakeObject<NavMesh>();
        const std::vector<uint8_t> set = RaisedSquareSet(c.surface);
        mesh.SetMeshData(set.data(), set.size());
        HeightmapData heights;
        heights.position = corner;
        heights.terrainData = PPtr<Object>(terrain.GetInstanceID());
        mesh.GetHeightmaps().push_back(heights);
        mesh.Create();
        ASSERT_NE(mesh.GetHeightMeshQuery(), nullptr) << c.name;
        const dtMeshTile& tile = *mesh.GetTileStore()->tileAt(0);
        const float point[3] = {4.0f, c.asked, 4.0f};
        float height = 0.0f;
        EXPECT_EQ(mesh.GetHeightMeshQuery()->getHeight(&tile, &tile.polys[0], point, &height), kNavSuccess) << c.name;
        EXPECT_EQ(height, c.expected) << c.name;
    }
}

TEST_F(NavigationSceneTest, WithNeitherSurfaceNorTerrainTheInputHeightFails)
{
    NavMesh& mesh = MakeObject<NavMesh>();
    const std::vector<uint8_t> set = RaisedSquareSet(1.0f);
    mesh.SetMeshData(set.data(), set.size());
    HeightmapData nothing;
    mesh.GetHeightmaps().push_back(nothing);
    mesh.Create();
    ASSERT_NE(mesh.GetHeightMeshQuery(), nullptr);
    const dtMeshTile& tile = *mesh.GetTileStore()->tileAt(0);
    const float outside[3] = {40.0f, 3.5f, 40.0f};
    float height = 0.0f;
    EXPECT_EQ(mesh.GetHeightMeshQuery()->getHeight(&tile, &tile.polys[0], outside, &height), kNavFailure);
    EXPECT_EQ(height, 3.5f);

    // Without terrains and with tiles that carry their own detail no provider is made at all.
    NavMesh& plain = MakeMesh(RaisedSquareSet(1.0f));
    EXPECT_EQ(plain.GetHeightMeshQuery(), nullptr);
}
