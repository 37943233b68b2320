// Path corridors on grid meshes (cells 2 x 2): moving the position and the target, corners,
// shortcuts, off-mesh links, validity and staleness, and the three merges.

#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Crowd/dtCorridor.h"
#include "Tests/Navigation/NavTestMeshes.h"

#include <gtest/gtest.h>

using namespace navtest;

namespace
{
PolyRef CellAt(const dtNavMeshQuery& query, int x, int y)
{
    return NearestPoly(query, x * 2.0f + 1.0f, 0.0f, y * 2.0f + 1.0f);
}

std::vector<PolyRef> SearchPath(dtNavMeshQuery& query, PolyRef from, PolyRef to, const float* start, const float* end)
{
    const dtQueryFilter filter;
    NavStatus status = query.beginPathSearch(from, to, start, end, filter);
    while (NavInProgress(status))
        status = query.stepPathSearch(64, nullptr);
    std::vector<PolyRef> path(64);
    int count = 0;
    query.finishPathSearch(path.data(), &count, 64);
    path.resize(static_cast<size_t>(count));
    return path;
}

// A corridor with its path owned by the test.
struct TestCorridor
{
    dtCorridor corridor;

    TestCorridor(const dtNavMesh& mesh, PolyRef ref, const float* position, int capacity = 32)
    {
        corridor.clear();
        EXPECT_TRUE(corridor.init(&mesh, capacity));
        corridor.reset(ref, position);
    }
    ~TestCorridor() { corridor.freePath(); }
    TestCorridor(const TestCorridor&) = delete;
    TestCorridor& operator=(const TestCorridor&) = delete;

    std::vector<PolyRef> path() const
    {
        return std::vector<PolyRef>(corridor.path(), corridor.path() + corridor.pathCount());
    }
};
} // namespace

TEST(Corridor, MovingThePositionSlidesOverTheSurfaceAndLeavesTheSameXzAlone)
{
    MeshPtr mesh = GridMesh(1, 1);
    QueryPtr query(dtNavMeshQuery::create(mesh.get(), 512));
    const float start[3] = {1.0f, 0.0f, 1.0f};
    TestCorridor test(*mesh, CellAt(*query, 0, 0), start);
    dtCorridor& corridor = test.corridor;
    const dtQueryFilter filter;

    const float above[3] = {1.0f, 5.0f, 1.0f};
    corridor.movePosition(above, *query, filter);
    EXPECT_EQ(corridor.position()[1], 0.0f) << "the same xz: nothing happens, the height included";
    EXPECT_EQ(test.path(), std::vector<PolyRef>{CellAt(*query, 0, 0)});

    // Into the next cell: the path now starts there and leads back to the target.
    const float next[3] = {3.0f, 0.7f, 1.5f};
    corridor.movePosition(next, *query, filter);
    EXPECT_FLOAT_EQ(corridor.position()[0], 3.0f);
    EXPECT_EQ(corridor.position()[1], 0.0f) << "the surface's height";
    EXPECT_EQ(test.path(), (std::vector<PolyRef>{CellAt(*query, 1, 0), CellAt(*query, 0, 0)}));

    // Past the mesh's edge: the position stops at the wall.
    const float outside[3] = {3.0f, 0.0f, -4.0f};
    corridor.movePosition(outside, *query, filter);
    EXPECT_FLOAT_EQ(corridor.position()[2], 0.0f);
    EXPECT_TRUE(corridor.isValid());

    // The target follows its point the same way, growing the path at its end.
    const float goal[3] = {5.0f, 0.0f, 1.0f};
    corridor.moveTargetPosition(goal, *query, filter);
    EXPECT_FLOAT_EQ(corridor.target()[0], 5.0f);
    EXPECT_EQ(corridor.lastPoly(), CellAt(*query, 2, 0));
}

TEST(Corridor, CornersNextToThePositionAreSkippedUnlessTheyEnterALink)
{
    // Round a blocked cell: the corner at (4, 4) lies 0.005 from the position.
    MeshPtr mesh = GridMesh(1, 1, {{1, 1}});
    QueryPtr query(dtNavMeshQuery::create(mesh.get(), 512));
    const float position[3] = {3.996f, 0.0f, 4.003f};
    const float target[3] = {5.0f, 0.0f, 3.0f};
    TestCorridor test(*mesh, CellAt(*query, 1, 2), position);
    const std::vector<PolyRef> path = SearchPath(*query, CellAt(*query, 1, 2), CellAt(*query, 2, 1), position, target);
    ASSERT_EQ(path.size(), 3u);
    test.corridor.setPath(target, path.data(), static_cast<int>(path.size()), false, query.get());

    float points[3 * 4];
    uint8_t flags[4];
    PolyRef refs[4];
    int raw = 0;
    query->buildCornerPath(position, target, path.data(), 3, points, flags, refs, &raw, 4);
    ASSERT_EQ(raw, 3) << "start, the block's corner, the goal";
    EXPECT_NEAR(points[3], 4.0f, 1e-5f);
    int count = 0;
    EXPECT_EQ(test.corridor.findCorners(points, flags, refs, &count, 4, *query), kNavSuccess);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(flags[0], kNavCornerEnd);
    EXPECT_FLOAT_EQ(points[0], 5.0f);

    // At a connection's start the corner stays, and nothing after it is listed.
    MeshPtr linked = LinkedGridMesh();
    QueryPtr linkQuery(dtNavMeshQuery::create(linked.get(), 512));
    const float atLink[3] = {3.505f, 0.0f, 3.0f};
    const float across[3] = {7.0f, 0.0f, 3.0f};
    const std::vector<PolyRef> linkPath =
        SearchPath(*linkQuery, CellAt(*linkQuery, 1, 1), CellAt(*linkQuery, 3, 1), atLink, across);
    ASSERT_EQ(linkPath.size(), 3u);
    TestCorridor overLink(*linked, linkPath[0], atLink);
    overLink.corridor.setPath(across, linkPath.data(), 3, false, linkQuery.get());
    EXPECT_EQ(overLink.corridor.findCorners(points, flags, refs, &count, 4, *linkQuery), kNavSuccess);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(flags[0], kNavCornerOffMesh);
    EXPECT_EQ(refs[0], linkPath[1]);
}

TEST(Corridor, TopologyIsReSearchedOnlyFromThreePolygons)
{
    MeshPtr mesh = GridMesh(1, 1);
    QueryPtr query(dtNavMeshQuery::create(mesh.get(), 512));
    const float position[3] = {1.0f, 0.0f, 1.0f};
    const float target[3] = {3.0f, 0.0f, 1.0f};
    TestCorridor test(*mesh, CellAt(*query, 0, 0), position);
    const dtQueryFilter filter;
    const PolyRef direct[2] = {CellAt(*query, 0, 0), CellAt(*query, 1, 0)};
    test.corridor.setPath(target, direct, 2, false, query.get());
    EXPECT_FALSE(test.corridor.optimizeTopology(*query, filter));
    EXPECT_EQ(query->nodePool().usedCount(), 0) << "no search was begun";

    // A detour up and back down is cut to the two cells side by side.
    const PolyRef detour[4] = {CellAt(*query, 0, 0), CellAt(*query, 0, 1), CellAt(*query, 1, 1), CellAt(*query, 1, 0)};
    test.corridor.setPath(target, detour, 4, false, query.get());
    EXPECT_TRUE(test.corridor.optimizeTopology(*query, filter));
    EXPECT_EQ(test.path(), (std::vector<PolyRef>{direct[0], direct[1]}));
}

TEST(Corridor, OffMeshLinksAreCrossedFromThePathBeforeThem)
{
    MeshPtr mesh = LinkedGridMesh();
    QueryPtr query(dtNavMeshQuery::create(mesh.get(), 512));
    const float start[3] = {2.5f, 0.0f, 3.0f};
    const float target[3] = {7.0f, 0.0f, 3.0f};
    const std::vector<PolyRef> path = SearchPath(*query, CellAt(*query, 1, 1), CellAt(*query, 3, 1), start, target);
    ASSERT_EQ(path.size(), 3u);
    const PolyRef link = mesh->bakedOffMeshLinkRef(0, 0);
    ASSERT_EQ(path[1], link);
    TestCorridor test(*mesh, path[0], start);
    float linkStart[3], linkEnd[3];
    test.corridor.setPath(target, path.data(), 2, false, query.get());
    EXPECT_FALSE(test.corridor.moveOverOffMeshLink(link, linkStart, linkEnd, *query)) << "the link is the last polygon";
    EXPECT_FALSE(test.corridor.moveOverOffMeshLink(path[2], linkStart, linkEnd, *query)) << "not in the path";
    test.corridor.setPath(target, path.data(), 3, false, query.get());
    ASSERT_TRUE(test.corridor.moveOverOffMeshLink(link, linkStart, linkEnd, *query));
    EXPECT_EQ(test.path(), std::vector<PolyRef>{path[2]});
    EXPECT_FLOAT_EQ(linkStart[0], 3.5f);
    EXPECT_FLOAT_EQ(linkEnd[0], 6.5f);
    EXPECT_FLOAT_EQ(test.corridor.position()[0], 6.5f);
}

TEST(Corridor, ValidityFollowsFiltersAndRunTimeLinksAndStalenessTheLinkVersion)
{
    MeshPtr mesh = GridMesh(1, 1, {}, [](int32_t x, int32_t) { return x == 1 ? 3 : 0; });
    QueryPtr query(dtNavMeshQuery::create(mesh.get(), 512));
    const float start[3] = {1.0f, 0.0f, 1.0f};
    const float target[3] = {5.0f, 0.0f, 1.0f};
    TestCorridor test(*mesh, CellAt(*query, 0, 0), start);
    dtCorridor& corridor = test.corridor;
    const PolyRef path[3] = {CellAt(*query, 0, 0), CellAt(*query, 1, 0), CellAt(*query, 2, 0)};
    corridor.setPath(target, path, 3, false, query.get());
    EXPECT_FALSE(corridor.isStale());

    dtQueryFilter noArea3;
    noArea3.includeMask = ~(1u << 3);
    corridor.checkValidity(*query, dtQueryFilter(), nullptr, 0);
    EXPECT_TRUE(corridor.isValid());
    corridor.checkValidity(*query, noArea3, nullptr, 0);
    EXPECT_FALSE(corridor.isValid()) << "cell (1, 0) is walked before the look-ahead";
    corridor.checkValidity(*query, dtQueryFilter(), nullptr, 0);
    EXPECT_FALSE(corridor.isValid()) << "an invalid corridor is left alone";

    // A run-time link ahead that goes away breaks the step onto it.
    const float from[3] = {3.0f, 0.0f, 1.0f}, to[3] = {3.0f, 0.0f, 7.0f};
    const PolyRef link = mesh->addDynamicOffMeshLink(from, to, 1, true, 1);
    ASSERT_NE(link, 0u);
    EXPECT_TRUE(corridor.isStale()) << "the mesh's links changed";
    const PolyRef viaLink[3] = {path[0], path[1], link};
    corridor.setPath(target, viaLink, 3, false, query.get());
    corridor.setStale(false);
    EXPECT_FALSE(corridor.isStale());
    const PolyRef ahead[1] = {link};
    corridor.checkValidity(*query, dtQueryFilter(), ahead, 1);
    EXPECT_TRUE(corridor.isValid());
    mesh->removeDynamicOffMeshLink(link);
    corridor.checkValidity(*query, dtQueryFilter(), ahead, 1);
    EXPECT_FALSE(corridor.isValid());
    corridor.setStale(false);
    corridor.setStale(true);
    EXPECT_TRUE(corridor.isStale());
}

TEST(Corridor, SetPathFlagsSayValidAndPartial)
{
    MeshPtr mesh = GridMesh(1, 1);
    QueryPtr query(dtNavMeshQuery::create(mesh.get(), 512));
    const float start[3] = {1.0f, 0.0f, 1.0f};
    TestCorridor test(*mesh, CellAt(*query, 0, 0), start, 2);
    const PolyRef path[3] = {CellAt(*query, 0, 0), CellAt(*query, 1, 0), CellAt(*query, 2, 0)};
    const float target[3] = {3.0f, 9.0f, 1.0f};
    struct Case
    {
        int count;
        bool partial;
        uint8_t flags;
    };
    const Case cases[] = {{2, false, 1}, {2, true, 3}, {0, false, 0}, {0, true, 2}};
    for (const Case& c : cases)
    {
        test.corridor.setPath(target, path, c.count, c.partial, query.get());
        EXPECT_EQ(test.corridor.flags(), c.flags) << c.count << " " << c.partial;
    }
    test.corridor.setPath(target, path, 3, false, query.get());
    EXPECT_EQ(test.corridor.pathCount(), 2) << "cut to the capacity";
    EXPECT_EQ(test.corridor.target()[1], 0.0f) << "the height of the last polygon";
    test.corridor.collapseToTarget();
    EXPECT_EQ(test.path(), std::vector<PolyRef>{path[1]});
    EXPECT_EQ(test.corridor.position()[0], 3.0f);
}

TEST(Corridor, MergesJoinVisitedPolygonsAtTheSharedOne)
{
    using Merge = int (*)(PolyRef*, int, int, const PolyRef*, int);
    struct Case
    {
        const char* name;
        Merge merge;
        std::vector<PolyRef> path;
        std::vector<PolyRef> visited;
        int capacity;
        std::vector<PolyRef> expected;
    };
    const Case cases[] = {
        {"start moved forward", MergeCorridorStartMoved, {1, 2, 3}, {1, 2}, 8, {2, 3}},
        {"start moved aside", MergeCorridorStartMoved, {1, 2, 3, 4}, {1, 5}, 8, {5, 1, 2, 3, 4}},
        {"start moved, cut to the capacity", MergeCorridorStartMoved, {1, 2, 3}, {1, 8, 9}, 4, {9, 8, 1, 2}},
        {"start moved, nothing shared", MergeCorridorStartMoved, {1, 2}, {7}, 8, {1, 2}},
        {"end moved on", MergeCorridorEndMoved, {1, 2, 3}, {3, 4, 5}, 8, {1, 2, 3, 4, 5}},
        {"end moved back", MergeCorridorEndMoved, {1, 2, 3}, {3, 2}, 8, {1, 2}},
        {"end moved, cut to the capacity", MergeCorridorEndMoved, {1, 2, 3}, {3, 4, 5}, 4, {1, 2, 3, 4}},
        {"shortcut", MergeCorridorStartShortcut, {1, 2, 3, 4}, {1, 9, 4}, 8, {1, 9, 4}},
        {"shortcut from the shared polygon itself", MergeCorridorStartShortcut, {1, 2, 3}, {3, 5}, 8, {1, 2, 3}},
        {"shortcut, nothing shared", MergeCorridorStartShortcut, {1, 2}, {7, 8}, 8, {1, 2}},
    };
    for (const Case& c : cases)
    {
        std::vector<PolyRef> path = c.path;
        path.resize(static_cast<size_t>(c.capacity));
        const int count = c.merge(path.data(), static_cast<int>(c.path.size()), c.capacity, c.visited.data(),
                                  static_cast<int>(c.visited.size()));
        path.resize(static_cast<size_t>(count));
        EXPECT_EQ(path, c.expected) << c.name;
    }
}
