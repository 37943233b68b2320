// The queries: nearest points and heights, the sliced path search, corner paths, sliding, ray
// casts, local polygons and walls, on grids of square cells (2 x 2 units, 4 x 4 per tile).

#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Core/dtHeightQuery.h"
#include "Tests/Navigation/NavTestMeshes.h"

#include <gtest/gtest.h>

#include <set>

using namespace navtest;

namespace
{
QueryPtr MakeQuery(const dtNavMesh& mesh, int nodes = 2048)
{
    return QueryPtr(dtNavMeshQuery::create(&mesh, nodes));
}

// The polygon under the centre of global cell (x, y).
PolyRef Cell(const dtNavMeshQuery& query, int x, int y)
{
    return NearestPoly(query, x * 2.0f + 1.0f, 0.0f, y * 2.0f + 1.0f);
}

struct PathResult
{
    NavStatus status = 0;
    std::vector<PolyRef> path;
};

PathResult FindPath(dtNavMeshQuery& query, PolyRef start, PolyRef end, const float* startPos, const float* endPos,
                    int maxPath = 256, const dtQueryFilter& filter = dtQueryFilter())
{
    PathResult result;
    NavStatus status = query.beginPathSearch(start, end, startPos, endPos, filter);
    while (NavInProgress(status))
        status = query.stepPathSearch(16, nullptr);
    result.path.resize(static_cast<size_t>(maxPath));
    int count = 0;
    result.status = query.finishPathSearch(result.path.data(), &count, maxPath);
    result.path.resize(static_cast<size_t>(count));
    return result;
}

struct Corners
{
    NavStatus status = 0;
    std::vector<std::array<float, 3>> points;
    std::vector<uint8_t> flags;
    std::vector<PolyRef> refs;
};

Corners CornerPath(const dtNavMeshQuery& query, const float* start, const float* end, const std::vector<PolyRef>& path,
                   int maxPoints = 16)
{
    Corners corners;
    corners.points.resize(static_cast<size_t>(maxPoints));
    corners.flags.resize(static_cast<size_t>(maxPoints));
    corners.refs.resize(static_cast<size_t>(maxPoints));
    int count = 0;
    corners.status = query.buildCornerPath(start, end, path.data(), static_cast<int>(path.size()),
                                           corners.points[0].data(), corners.flags.data(), corners.refs.data(), &count,
                                           maxPoints);
    corners.points.resize(static_cast<size_t>(count));
    corners.flags.resize(static_cast<size_t>(count));
    corners.refs.resize(static_cast<size_t>(count));
    return corners;
}

void ExpectPoint(const std::array<float, 3>& point, float x, float z, const char* what)
{
    EXPECT_NEAR(point[0], x, 1e-4f) << what;
    EXPECT_NEAR(point[2], z, 1e-4f) << what;
}

class FixedHeight : public dtHeightQuery
{
public:
    NavStatus getHeight(const dtMeshTile*, const dtTilePoly*, const float*, float* height) const override
    {
        *height = 4.5f;
        return kNavSuccess | kNavPartialResult;
    }
};

} // namespace

TEST(NavMeshQuery, NodePoolsOfOneToThreeNodesAreRefused)
{
    MeshPtr mesh = GridMesh(1, 1);
    struct Case
    {
        int nodes;
        NavStatus status;
    };
    const Case cases[] = {{-1, 0x80000008u}, {0, kNavSuccess}, {1, 0x80000008u}, {3, 0x80000008u},
                          {4, kNavSuccess},  {2048, kNavSuccess}, {65535, kNavSuccess}, {65536, 0x80000008u}};
    for (const Case& c : cases)
    {
        dtNavMeshQuery query;
        EXPECT_EQ(query.init(mesh.get(), c.nodes), c.status) << c.nodes;
    }
    EXPECT_EQ(dtNavMeshQuery::create(mesh.get(), 2), nullptr);
    dtNavMeshQuery poolless;
    ASSERT_EQ(poolless.init(mesh.get(), 0), kNavSuccess);
    const float a[3] = {1, 0, 1}, b[3] = {7, 0, 7};
    EXPECT_TRUE(NavFailed(poolless.beginPathSearch(Cell(poolless, 0, 0), Cell(poolless, 3, 3), a, b, dtQueryFilter())));
}

TEST(NavMeshQuery, NearestPolygonsAndPointsFollowTheFilter)
{
    MeshPtr mesh = GridMesh(1, 1, {}, [](int32_t x, int32_t) { return x == 1 ? 3 : 0; });
    QueryPtr query = MakeQuery(*mesh);
    float point[3];
    const PolyRef ref = NearestPoly(*query, 3.0f, 0.7f, 1.0f, point);
    EXPECT_EQ(ref, Cell(*query, 1, 0));
    EXPECT_FLOAT_EQ(point[1], 0.0f) << "the surface height replaces the query's";
    dtQueryFilter noArea3;
    noArea3.includeMask = ~(1u << 3);
    const float centre[3] = {3.0f, 0.0f, 1.0f};
    const float extents[3] = {1.5f, 1.0f, 0.5f};
    PolyRef filtered = 0;
    query->findNearestPoly(centre, extents, noArea3, &filtered, point);
    EXPECT_EQ(filtered, Cell(*query, 0, 0)) << "cells of area 3 are skipped";
    const float far[3] = {50.0f, 0.0f, 50.0f};
    query->findNearestPoly(far, extents, dtQueryFilter(), &filtered, point);
    EXPECT_EQ(filtered, 0u);

    float closest[3];
    const float outside[3] = {-1.0f, 3.0f, 1.0f};
    ASSERT_EQ(query->nearestPointOnPoly(Cell(*query, 0, 0), outside, closest), kNavSuccess);
    EXPECT_FLOAT_EQ(closest[0], 0.0f);
    EXPECT_FLOAT_EQ(closest[1], 0.0f);
    const float above[3] = {1.5f, 3.0f, 1.0f};
    ASSERT_EQ(query->nearestPointOnPolyBoundary(Cell(*query, 0, 0), above, closest), kNavSuccess);
    EXPECT_FLOAT_EQ(closest[1], 3.0f) << "the boundary projection keeps the height";
    ASSERT_EQ(query->nearestPointOnPoly(Cell(*query, 0, 0), above, closest), kNavSuccess);
    EXPECT_FLOAT_EQ(closest[1], 0.0f);
    EXPECT_EQ(query->nearestPointOnPoly(0, outside, closest), 0x80000008u);
}

TEST(NavMeshQuery, HeightsComeFromDetailProviderOrConnection)
{
    // A 4 x 4 square whose detail raises its centre to 1.
    navbuilder::TileDescription tile = RectangleTile(0, 0, 0.0f, 0.0f, 4.0f, 4.0f);
    navbuilder::PolygonDescription& square = tile.polygons[0];
    square.detailVerts = {{2.0f, 1.0f, 2.0f}};
    square.detailTris = {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}};
    tile.connections.push_back({{1.0f, 0.0f, 1.0f}, {3.0f, 2.0f, 1.0f}});
    MeshPtr mesh(dtNavMesh::create());
    ASSERT_EQ(mesh->initFromSet(navbuilder::WriteNavMeshSet(SmallParams(), {navbuilder::WriteTileBlob(tile, SmallParams())}).data(), 0), 0x80000008u);
    mesh = LoadSet(navbuilder::WriteNavMeshSet(SmallParams(), {navbuilder::WriteTileBlob(tile, SmallParams())}));
    QueryPtr query = MakeQuery(*mesh);
    const PolyRef ground = mesh->tileRefOf(mesh->tileAt(0));
    float height = -1.0f;
    const float centre[3] = {2.0f, 0.0f, 2.0f}, edge[3] = {1.0f, 0.0f, 2.0f}, beyond[3] = {9.0f, 0.0f, 9.0f};
    EXPECT_EQ(query->polyHeight(ground, centre, &height), kNavSuccess);
    EXPECT_FLOAT_EQ(height, 1.0f);
    EXPECT_EQ(query->polyHeight(ground, edge, &height), kNavSuccess);
    EXPECT_FLOAT_EQ(height, 0.5f);
    EXPECT_EQ(query->polyHeight(ground, beyond, &height), 0x80000008u);
    // The connection's height runs between its ends (its start snapped onto the surface) by
    // distance.
    const dtMeshTile* meshTile = mesh->tileAt(0);
    const float* v0 = &meshTile->verts[meshTile->polys[1].verts[0] * 3];
    const float* v1 = &meshTile->verts[meshTile->polys[1].verts[1] * 3];
    EXPECT_GT(v0[1], 0.0f) << "snapped onto the raised detail surface";
    const float between[3] = {2.0f, 1.0f, 1.0f};
    const float d0 = NavDist(between, v0), d1 = NavDist(between, v1);
    EXPECT_EQ(query->polyHeight(ground | 1, between, &height), kNavSuccess);
    EXPECT_NEAR(height, v0[1] + d0 / (d0 + d1) * (v1[1] - v0[1]), 1e-5f);

    FixedHeight provider;
    query->setHeightProvider(&provider);
    EXPECT_EQ(query->polyHeight(ground, centre, &height), kNavSuccess | kNavPartialResult);
    EXPECT_FLOAT_EQ(height, 4.5f);

    // A tile that leaves heights to a provider fails without one and falls back to its fan.
    navbuilder::TileDescription slope = RectangleTile(0, 0, 0.0f, 0.0f, 4.0f, 4.0f);
    slope.vertices[2][1] = 2.0f;
    slope.vertices[3][1] = 2.0f;
    slope.heightsFromProvider = true;
    MeshPtr sloped = LoadSet(navbuilder::WriteNavMeshSet(SmallParams(), {navbuilder::WriteTileBlob(slope, SmallParams())}));
    QueryPtr slopeQuery = MakeQuery(*sloped);
    const PolyRef slopeRef = sloped->tileRefOf(sloped->tileAt(0));
    EXPECT_EQ(slopeQuery->polyHeight(slopeRef, centre, &height), 0x80000000u);
    float closest[3];
    ASSERT_EQ(slopeQuery->nearestPointOnPoly(slopeRef, centre, closest), kNavSuccess);
    EXPECT_NEAR(closest[1], 1.0f, 1e-5f);
}

TEST(NavMeshQuery, StartEqualToEndIsAOneElementPathThatLeavesThePoolsAlone)
{
    MeshPtr mesh = GridMesh(1, 1);
    QueryPtr query = MakeQuery(*mesh);
    const float a[3] = {1, 0, 1}, b[3] = {7, 0, 7};
    ASSERT_EQ(FindPath(*query, Cell(*query, 0, 0), Cell(*query, 3, 3), a, b).status, kNavSuccess);
    const int used = query->nodePool().usedCount();
    ASSERT_GT(used, 1);
    const PathResult same = FindPath(*query, Cell(*query, 2, 2), Cell(*query, 2, 2), a, b);
    EXPECT_EQ(same.status, kNavSuccess);
    EXPECT_EQ(same.path, std::vector<PolyRef>{Cell(*query, 2, 2)});
    EXPECT_EQ(query->nodePool().usedCount(), used);
}

TEST(NavMeshQuery, PathsCrossTilesAlongLinkedPolygons)
{
    MeshPtr mesh = GridMesh(2, 2);
    QueryPtr query = MakeQuery(*mesh);
    const float a[3] = {1, 0, 1}, b[3] = {15, 0, 15};
    const PathResult result = FindPath(*query, Cell(*query, 0, 0), Cell(*query, 7, 7), a, b);
    ASSERT_EQ(result.status, kNavSuccess);
    ASSERT_GE(result.path.size(), 8u);
    EXPECT_LE(result.path.size(), 15u);
    EXPECT_EQ(result.path.front(), Cell(*query, 0, 0));
    EXPECT_EQ(result.path.back(), Cell(*query, 7, 7));
    for (size_t i = 0; i + 1 < result.path.size(); ++i)
    {
        float left[3], right[3];
        EXPECT_EQ(query->portalBetweenRefs(result.path[i], result.path[i + 1], left, right, nullptr, nullptr), kNavSuccess);
    }
}

TEST(NavMeshQuery, AnUnreachableGoalEndsPartialAtThePolygonNearestIt)
{
    // Column 4 is blocked: the two halves of the 2 x 1 tile mesh never meet.
    std::set<std::pair<int, int>> wall;
    for (int y = 0; y < 4; ++y)
        wall.insert({4, y});
    MeshPtr mesh = GridMesh(2, 1, wall);
    QueryPtr query = MakeQuery(*mesh);
    const float a[3] = {1, 0, 7}, b[3] = {13, 0, 3};
    const PathResult result = FindPath(*query, Cell(*query, 0, 3), Cell(*query, 6, 1), a, b);
    EXPECT_EQ(result.status, kNavSuccess | kNavPartialResult);
    ASSERT_FALSE(result.path.empty());
    EXPECT_EQ(result.path.front(), Cell(*query, 0, 3));
    EXPECT_EQ(result.path.back(), Cell(*query, 3, 1));
}

TEST(NavMeshQuery, APathOfExactlyTheCapacityIsWholeButSaysTheBufferIsFull)
{
    MeshPtr mesh = GridMesh(2, 1);
    QueryPtr query = MakeQuery(*mesh);
    const float a[3] = {1, 0, 1}, b[3] = {15, 0, 1};
    const PathResult whole = FindPath(*query, Cell(*query, 0, 0), Cell(*query, 7, 0), a, b);
    ASSERT_EQ(whole.status, kNavSuccess);
    ASSERT_EQ(whole.path.size(), 8u);
    const PathResult exact = FindPath(*query, Cell(*query, 0, 0), Cell(*query, 7, 0), a, b, 8);
    EXPECT_EQ(exact.status, kNavSuccess | kNavBufferTooSmall);
    EXPECT_EQ(exact.path, whole.path);
    const PathResult cut = FindPath(*query, Cell(*query, 0, 0), Cell(*query, 7, 0), a, b, 3);
    EXPECT_EQ(cut.status, kNavSuccess | kNavBufferTooSmall);
    EXPECT_EQ(cut.path, std::vector<PolyRef>(whole.path.begin(), whole.path.begin() + 3)) << "from the start";
}

TEST(NavMeshQuery, SlicedSearchesStepUnderABudgetAndFailWhenTheirTileGoes)
{
    MeshPtr mesh = GridMesh(2, 1);
    QueryPtr query = MakeQuery(*mesh);
    const float a[3] = {1, 0, 1}, b[3] = {15, 0, 7};
    // A sliced search reads its filter at every step: it lives as long as the search.
    const dtQueryFilter filter;
    const PolyRef end = Cell(*query, 7, 3);
    EXPECT_EQ(query->beginPathSearch(Cell(*query, 0, 0), end, a, b, filter), kNavInProgress);
    int done = 0;
    EXPECT_EQ(query->stepPathSearch(2, &done), kNavInProgress);
    EXPECT_EQ(done, 2);
    ASSERT_EQ(mesh->detachTile(mesh->tileRefOf(mesh->tileFromRef(end)), nullptr, nullptr), kNavSuccess);
    EXPECT_EQ(query->stepPathSearch(2, &done), kNavFailure);
    PolyRef path[4];
    int count = -1;
    EXPECT_EQ(query->finishPathSearch(path, &count, 4), kNavFailure);
    EXPECT_EQ(count, 0);

    // Too few nodes: the search goes on without them and says so.
    QueryPtr small = MakeQuery(*mesh, 4);
    const PathResult starved = FindPath(*small, Cell(*small, 0, 0), Cell(*small, 3, 3), a, b);
    EXPECT_TRUE(NavHasDetail(starved.status, kNavOutOfNodes));
    EXPECT_TRUE(NavHasDetail(starved.status, kNavPartialResult));

    // A begin refused for a filter that excludes the start.
    dtQueryFilter none;
    none.includeMask = 0;
    EXPECT_EQ(query->beginPathSearch(Cell(*query, 0, 0), Cell(*query, 1, 0), a, b, none), kNavFailure);
    EXPECT_EQ(query->beginPathSearch(0, Cell(*query, 1, 0), a, b, dtQueryFilter()), 0x80000008u);
}

TEST(NavMeshQuery, PartialSearchesEndAtTheFurthestPolygonOfAnExistingPath)
{
    MeshPtr mesh = GridMesh(2, 1);
    QueryPtr query = MakeQuery(*mesh);
    const float a[3] = {1, 0, 1}, b[3] = {15, 0, 1};
    const PathResult whole = FindPath(*query, Cell(*query, 0, 0), Cell(*query, 7, 0), a, b);
    ASSERT_EQ(whole.path.size(), 8u);
    const dtQueryFilter filter;
    ASSERT_EQ(query->beginPathSearch(Cell(*query, 0, 0), Cell(*query, 7, 0), a, b, filter), kNavInProgress);
    query->stepPathSearch(3, nullptr);
    PolyRef path[16];
    int count = 0;
    const NavStatus status = query->finishPartialPathSearch(whole.path.data(), 8, path, &count, 16);
    EXPECT_EQ(status, kNavSuccess | kNavPartialResult);
    ASSERT_GE(count, 2);
    EXPECT_EQ(path[0], whole.path[0]);
    EXPECT_EQ(std::vector<PolyRef>(path, path + count), std::vector<PolyRef>(whole.path.begin(), whole.path.begin() + count));
    EXPECT_EQ(query->finishPartialPathSearch(whole.path.data(), 0, path, &count, 16), kNavFailure);
}

TEST(NavMeshQuery, CornerPathsTurnAtObstacleCornersAndEndAtTheGoal)
{
    // Cell (1, 0) is blocked: from (0, 0) to (2, 0) the way goes over it.
    MeshPtr mesh = GridMesh(1, 1, {{1, 0}});
    QueryPtr query = MakeQuery(*mesh);
    const float start[3] = {1.0f, 0.0f, 1.0f}, goal[3] = {5.0f, 0.0f, 1.0f};
    const PathResult path = FindPath(*query, Cell(*query, 0, 0), Cell(*query, 2, 0), start, goal);
    ASSERT_EQ(path.status, kNavSuccess);
    const Corners corners = CornerPath(*query, start, goal, path.path);
    EXPECT_EQ(corners.status, kNavSuccess);
    ASSERT_EQ(corners.points.size(), 4u);
    ExpectPoint(corners.points[0], 1.0f, 1.0f, "start");
    ExpectPoint(corners.points[1], 2.0f, 2.0f, "first corner of the blocked cell");
    ExpectPoint(corners.points[2], 4.0f, 2.0f, "second corner");
    ExpectPoint(corners.points[3], 5.0f, 1.0f, "goal");
    EXPECT_EQ(corners.flags, (std::vector<uint8_t>{kNavCornerStart, 0, 0, kNavCornerEnd}));
    EXPECT_EQ(corners.refs.front(), path.path.front());
    EXPECT_EQ(corners.refs.back(), 0u);

    // A goal on the last corner takes that corner's place.
    const float onCorner[3] = {4.0f, 0.0f, 2.0f};
    const Corners merged = CornerPath(*query, start, onCorner, path.path);
    ASSERT_EQ(merged.points.size(), 3u);
    EXPECT_EQ(merged.flags.back(), kNavCornerEnd);

    // Two points of room: the start and the first corner.
    const Corners cut = CornerPath(*query, start, goal, path.path, 2);
    EXPECT_EQ(cut.status, kNavSuccess | kNavBufferTooSmall);
    EXPECT_EQ(cut.points.size(), 2u);

    // A path that breaks ends partial on the boundary of its last good polygon.
    const std::vector<PolyRef> broken = {Cell(*query, 0, 0), Cell(*query, 3, 3)};
    const Corners partial = CornerPath(*query, start, goal, broken);
    EXPECT_EQ(partial.status, kNavSuccess | kNavPartialResult);
    ASSERT_EQ(partial.points.size(), 2u);
    ExpectPoint(partial.points[1], 2.0f, 1.0f, "goal projected onto the first cell");
    EXPECT_EQ(CornerPath(*query, start, goal, {0}).status, 0x80000008u);
}

TEST(NavMeshQuery, ACornerPathStartingOnItsFirstPortalSkipsIt)
{
    MeshPtr mesh = GridMesh(1, 1, {{1, 1}});
    QueryPtr query = MakeQuery(*mesh);
    // The start lies on the portal between cells (0, 0) and (1, 0); the goal is round the
    // blocked cell (1, 1), beyond the portal's upper end.
    const float onPortal[3] = {2.0f, 0.0f, 1.5f}, goal[3] = {3.0f, 0.0f, 5.0f};
    const std::vector<PolyRef> path = {Cell(*query, 0, 0), Cell(*query, 1, 0), Cell(*query, 2, 0), Cell(*query, 2, 1),
                                       Cell(*query, 2, 2), Cell(*query, 1, 2)};
    const Corners fromPortal = CornerPath(*query, onPortal, goal, path);
    const Corners fromInside = CornerPath(*query, onPortal, goal, std::vector<PolyRef>(path.begin() + 1, path.end()));
    ASSERT_EQ(fromPortal.points.size(), fromInside.points.size());
    for (size_t i = 0; i < fromPortal.points.size(); ++i)
        ExpectPoint(fromPortal.points[i], fromInside.points[i][0], fromInside.points[i][2], "same corners");
    ASSERT_EQ(fromPortal.points.size(), 4u);
    ExpectPoint(fromPortal.points[1], 4.0f, 2.0f, "round the blocked cell");
    ExpectPoint(fromPortal.points[2], 4.0f, 4.0f, "round the blocked cell");
}

TEST(NavMeshQuery, SlidingStopsAtTheNearestWallInsideTheSearchCircle)
{
    MeshPtr mesh = GridMesh(1, 1);
    QueryPtr query = MakeQuery(*mesh);
    struct Case
    {
        const char* name;
        float start[3];
        float end[3];
        float result[3];
        int visited;
    };
    const Case cases[] = {
        {"to a point on the mesh", {1, 0, 1}, {7, 0, 1}, {7, 0, 1}, 4},
        {"off the south side", {5, 0, 1}, {5, 0, -3}, {5, 0, 0}, 1},
        {"off the west side, across a cell", {3, 0, 1}, {-2, 0, 1.5f}, {0, 0, 1.5f}, 2},
    };
    for (const Case& c : cases)
    {
        PolyRef startRef = NearestPoly(*query, c.start[0], c.start[1], c.start[2]);
        float result[3];
        PolyRef visited[8];
        int count = 0;
        ASSERT_EQ(query->slideAlongSurface(startRef, c.start, c.end, dtQueryFilter(), result, visited, &count, 8),
                  kNavSuccess)
            << c.name;
        EXPECT_NEAR(result[0], c.result[0], 1e-4f) << c.name;
        EXPECT_NEAR(result[2], c.result[2], 1e-4f) << c.name;
        EXPECT_EQ(count, c.visited) << c.name;
        EXPECT_EQ(visited[0], startRef) << c.name;
    }
    PolyRef visited[2];
    int count = 0;
    float result[3];
    const float start[3] = {1, 0, 1}, end[3] = {7, 0, 1};
    EXPECT_EQ(query->slideAlongSurface(Cell(*query, 0, 0), start, end, dtQueryFilter(), result, visited, &count, 2),
              kNavSuccess | kNavBufferTooSmall);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(visited[0], Cell(*query, 0, 0));
}

TEST(NavMeshQuery, RaysEndInsideAPolygonOrOnTheWallTheyHit)
{
    MeshPtr mesh = GridMesh(2, 1);
    QueryPtr query = MakeQuery(*mesh);
    float t = 0, hit[3], normal[3];
    PolyRef visited[16];
    int count = 0;
    const float start[3] = {1, 0, 1};
    const float inside[3] = {1.5f, 0, 1.5f};
    ASSERT_EQ(query->castRay(Cell(*query, 0, 0), start, inside, dtQueryFilter(), &t, hit, normal, visited, &count, 16), kNavSuccess);
    EXPECT_EQ(t, 3.4028235e38f);
    EXPECT_EQ(count, 1);

    const float across[3] = {15, 0, 1};
    ASSERT_EQ(query->castRay(Cell(*query, 0, 0), start, across, dtQueryFilter(), &t, hit, normal, visited, &count, 16), kNavSuccess);
    EXPECT_EQ(t, 3.4028235e38f) << "over the tile border to the last cell";
    EXPECT_EQ(count, 8);
    EXPECT_EQ(visited[7], Cell(*query, 7, 0));

    const float south[3] = {1, 0, -3};
    ASSERT_EQ(query->castRay(Cell(*query, 0, 0), start, south, dtQueryFilter(), &t, hit, normal, visited, &count, 16), kNavSuccess);
    EXPECT_FLOAT_EQ(t, 0.25f);
    EXPECT_NEAR(hit[2], 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(normal[2], 1.0f) << "facing back into the mesh";

    EXPECT_EQ(query->castRay(Cell(*query, 0, 0), start, across, dtQueryFilter(), &t, hit, normal, visited, &count, 3),
              kNavSuccess | kNavBufferTooSmall);
    EXPECT_EQ(count, 3);
}

TEST(NavMeshQuery, CostRaysSumLengthTimesAreaCost)
{
    MeshPtr mesh = GridMesh(1, 1, {}, [](int32_t x, int32_t) { return x; });
    QueryPtr query = MakeQuery(*mesh);
    dtQueryFilter filter;
    filter.areaCosts[0] = 1.0f;
    filter.areaCosts[1] = 2.0f;
    filter.areaCosts[2] = 3.0f;
    filter.areaCosts[3] = 4.0f;
    const float start[3] = {1, 0, 1}, end[3] = {7, 0, 1};
    float t = 0, cost = 0, height = -1, normal[3];
    uint32_t flags = 0;
    ASSERT_EQ(query->castCostRay(Cell(*query, 0, 0), start, end, filter, &t, normal, &flags, &cost, &height), kNavSuccess);
    EXPECT_FLOAT_EQ(t, 1.0f);
    EXPECT_NEAR(cost, 1 * 1 + 2 * 2 + 2 * 3 + 1 * 4, 1e-4f);
    EXPECT_EQ(flags, 1u << 3);
    EXPECT_FLOAT_EQ(normal[0], 0.0f);

    filter.includeMask = ~(1u << 2);
    ASSERT_EQ(query->castCostRay(Cell(*query, 0, 0), start, end, filter, &t, normal, &flags, &cost, &height), kNavSuccess);
    EXPECT_EQ(cost, 3.4028235e38f);
    EXPECT_FLOAT_EQ(t, 0.5f) << "stopped entering the excluded cell";
    EXPECT_EQ(flags, 1u << 2);

    const float wall[3] = {1, 0, -1};
    ASSERT_EQ(query->castCostRay(Cell(*query, 0, 0), start, wall, dtQueryFilter(), &t, normal, &flags, &cost, &height), kNavSuccess);
    EXPECT_FLOAT_EQ(t, 0.5f);
    EXPECT_EQ(flags, 0u);
    EXPECT_FLOAT_EQ(normal[2], 1.0f);
}

TEST(NavMeshQuery, LocalPolygonsStayWithinTheRadius)
{
    MeshPtr mesh = GridMesh(1, 1);
    QueryPtr query = MakeQuery(*mesh);
    const float centre[3] = {1, 0, 1};
    PolyRef refs[16], parents[16];
    int count = 0;
    ASSERT_EQ(query->collectLocalPolys(Cell(*query, 0, 0), centre, dtQueryFilter(), refs, parents, &count, 16, 1.5f), kNavSuccess);
    const std::set<PolyRef> found(refs, refs + count);
    EXPECT_EQ(found, (std::set<PolyRef>{Cell(*query, 0, 0), Cell(*query, 1, 0), Cell(*query, 0, 1), Cell(*query, 1, 1)}));
    EXPECT_EQ(refs[0], Cell(*query, 0, 0));
    EXPECT_EQ(parents[0], 0u);
    EXPECT_EQ(query->collectLocalPolys(Cell(*query, 0, 0), centre, dtQueryFilter(), refs, parents, &count, 0, 1.5f), kNavSuccess | kNavBufferTooSmall);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(query->collectLocalPolys(Cell(*query, 0, 0), centre, dtQueryFilter(), refs, nullptr, &count, 2, 1.5f), kNavSuccess | kNavBufferTooSmall);
    EXPECT_EQ(count, 2);
}

TEST(NavMeshQuery, WallSegmentsSplitBorderEdgesAtTheirPortals)
{
    // The east tile covers only the south half of the shared side.
    navbuilder::TileDescription east = RectangleTile(1, 0, 8.0f, 0.0f, 16.0f, 4.0f);
    MeshPtr mesh = LoadSet(navbuilder::WriteNavMeshSet(SmallParams(), {navbuilder::WriteTileBlob(SquareTile(0, 0), SmallParams()),
                                                                      navbuilder::WriteTileBlob(east, SmallParams())}));
    QueryPtr query = MakeQuery(*mesh);
    const PolyRef west = mesh->tileRefOf(mesh->tileAt(0));
    float segments[6 * 8];
    PolyRef refs[8];
    int count = 0;
    ASSERT_EQ(query->collectWallSegments(west, dtQueryFilter(), segments, refs, &count, 8), kNavSuccess);
    ASSERT_EQ(count, 5) << "three plain walls, and the east side as a wall and a portal";
    int portals = 0;
    for (int i = 0; i < count; ++i)
    {
        if (refs[i] == 0)
            continue;
        ++portals;
        EXPECT_EQ(refs[i], mesh->tileRefOf(mesh->tileAt(1)));
        EXPECT_NEAR(segments[i * 6 + 2], 4.0f, 0.05f);
        EXPECT_NEAR(segments[i * 6 + 5], 0.0f, 0.05f);
    }
    EXPECT_EQ(portals, 1);
    ASSERT_EQ(query->collectWallSegments(west, dtQueryFilter(), segments, nullptr, &count, 8), kNavSuccess);
    EXPECT_EQ(count, 4) << "walls only";
    EXPECT_EQ(query->collectWallSegments(west, dtQueryFilter(), segments, nullptr, &count, 2), kNavSuccess | kNavBufferTooSmall);
    EXPECT_EQ(count, 2);
}

TEST(NavMeshQuery, OffMeshLinksCarryPathsAndFiltersDecideWhetherTheyPass)
{
    // Column 2 is blocked; a baked connection and, later, a run-time link cross it.
    navbuilder::GridDescription grid = navbuilder::Grid(1, 1, 4);
    grid.cellArea = [](int32_t x, int32_t) { return x == 2 ? -1 : 0; };
    navbuilder::TileDescription tile = navbuilder::GridTile(grid, 0, 0);
    tile.connections.push_back({{3.5f, 0.0f, 1.0f}, {6.5f, 0.0f, 1.0f}, 0.6f, true, 2});
    const dtNavMeshParams params = navbuilder::GridParams(grid);
    MeshPtr mesh = LoadSet(navbuilder::WriteNavMeshSet(params, {navbuilder::WriteTileBlob(tile, params)}));
    QueryPtr query = MakeQuery(*mesh);
    const float start[3] = {1, 0, 1}, goal[3] = {7, 0, 1};
    const PolyRef startRef = Cell(*query, 0, 0), goalRef = Cell(*query, 3, 0);
    const PathResult baked = FindPath(*query, startRef, goalRef, start, goal);
    ASSERT_EQ(baked.status, kNavSuccess);
    const PolyRef connection = mesh->bakedOffMeshLinkRef(0, 0);
    EXPECT_NE(std::find(baked.path.begin(), baked.path.end(), connection), baked.path.end());
    const Corners corners = CornerPath(*query, start, goal, baked.path);
    ASSERT_GE(corners.points.size(), 3u);
    EXPECT_EQ(corners.flags[1], kNavCornerOffMesh);
    ExpectPoint(corners.points[1], 3.5f, 1.0f, "the connection's start");

    ASSERT_EQ(mesh->setOffMeshLinkActive(connection, false), kNavSuccess);
    EXPECT_FALSE(query->passesFilter(connection, dtQueryFilter()));
    EXPECT_TRUE(NavHasDetail(FindPath(*query, startRef, goalRef, start, goal).status, kNavPartialResult));
    ASSERT_EQ(mesh->setOffMeshLinkActive(connection, true), kNavSuccess);
    EXPECT_TRUE(query->passesFilter(connection, dtQueryFilter()));
    EXPECT_FLOAT_EQ(query->traversalCost(dtQueryFilter(), connection), 1.0f);
    ASSERT_EQ(mesh->setOffMeshLinkCost(connection, 9.0f), kNavSuccess);
    EXPECT_FLOAT_EQ(query->traversalCost(dtQueryFilter(), connection), 9.0f);
    ASSERT_EQ(mesh->setOffMeshLinkActive(connection, false), kNavSuccess);

    // A run-time link across the blocked column takes over.
    const float from[3] = {3.5f, 0.0f, 7.0f}, to[3] = {6.5f, 0.0f, 7.0f};
    const PolyRef link = mesh->addDynamicOffMeshLink(from, to, 11, false, 4);
    ASSERT_NE(link, 0u);
    const PathResult dynamic = FindPath(*query, startRef, goalRef, start, goal);
    ASSERT_EQ(dynamic.status, kNavSuccess);
    EXPECT_NE(std::find(dynamic.path.begin(), dynamic.path.end(), link), dynamic.path.end());
    const Corners linked = CornerPath(*query, start, goal, dynamic.path);
    bool entersLink = false;
    for (size_t i = 0; i < linked.points.size(); ++i)
        entersLink = entersLink || (linked.flags[i] == kNavCornerOffMesh && linked.refs[i] == link);
    EXPECT_TRUE(entersLink);
    dtQueryFilter noArea4;
    noArea4.includeMask = ~(1u << 4);
    EXPECT_FALSE(query->passesFilter(link, noArea4));
    // One way only: from the goal side there is no way back.
    const PathResult back = FindPath(*query, goalRef, startRef, goal, start);
    EXPECT_TRUE(NavHasDetail(back.status, kNavPartialResult));
}

TEST(NavMeshQuery, QueriesAllocateNothingAfterInit)
{
    MeshPtr mesh = GridMesh(2, 2, {{3, 3}, {4, 4}});
    QueryPtr query = MakeQuery(*mesh);
    const float start[3] = {1, 0, 1}, goal[3] = {15, 0, 15};
    const PolyRef startRef = Cell(*query, 0, 0), goalRef = Cell(*query, 7, 7);
    const dtQueryFilter filter;
    AllocationCount allocations;
    PolyRef path[64];
    int count = 0;
    query->beginPathSearch(startRef, goalRef, start, goal, filter);
    query->stepPathSearch(1000, nullptr);
    query->finishPathSearch(path, &count, 64);
    float points[3 * 16];
    int corners = 0;
    query->buildCornerPath(start, goal, path, count, points, nullptr, nullptr, &corners, 16);
    float result[3], t, hit[3], normal[3];
    PolyRef visited[16];
    int visitedCount = 0;
    query->slideAlongSurface(startRef, start, goal, dtQueryFilter(), result, visited, &visitedCount, 16);
    query->castRay(startRef, start, goal, dtQueryFilter(), &t, hit, normal, visited, &visitedCount, 16);
    PolyRef near = 0;
    const float extents[3] = {2, 2, 2};
    query->findNearestPoly(goal, extents, dtQueryFilter(), &near, result);
    EXPECT_EQ(allocations.count(), 0);
    EXPECT_GT(count, 8);
    EXPECT_GE(corners, 3);
}
