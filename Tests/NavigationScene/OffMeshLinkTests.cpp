// Off-mesh link components over two islands of a 16 x 8 metre square: run-time links built from
// their ends' transforms, activation, the "Not Walkable" layer, following moved ends, a baked
// connection giving way to a run-time link, and a member crossing a link rebuilt under it.
#include "Tests/NavigationScene/NavigationSceneFixture.h"

#include <cmath>
#include <functional>

namespace
{
// Cells 6..10 of x are blocked: an island on each side, joined only by links.
navbuilder::GridDescription Islands()
{
    navbuilder::GridDescription grid = navbuilder::Grid(2, 1, 8, 8.0f);
    grid.cellArea = [](int32_t x, int32_t) { return x >= 6 && x < 10 ? -1 : 0; };
    return grid;
}

class OffMeshLinkTest : public NavigationSceneWithSettingsTest
{
public:
    void SetUp() override { BindScene(navbuilder::WriteGridSet(Islands())); }

    Transform& MakeEnd(const Vector3f& position) { return *MakeGameObject(position).GetTransform(); }

    // A link between two new ends, added from code; `prepare` sets its fields before it joins.
    OffMeshLink& MakeLink(const Vector3f& from, const Vector3f& to, const std::function<void(OffMeshLink&)>& prepare = {})
    {
        GameObject& holder = MakeGameObject(Vector3f(0.0f, 0.0f, 0.0f), false);
        auto* link = static_cast<OffMeshLink*>(AddComponentByName(holder, "OffMeshLink", nullptr));
        link->SetEnds(PPtr<Transform>(&MakeEnd(from)), PPtr<Transform>(&MakeEnd(to)));
        if (prepare)
            prepare(*link);
        holder.Activate();
        link->Awaken(AwakeMode::CreatedFromCode);
        return *link;
    }
};
} // namespace

TEST_F(OffMeshLinkTest, ARunTimeLinkJoinsItsEndsOnlyWhileActivatedAndNeverOnLayerOne)
{
    OffMeshLink& link = MakeLink(Vector3f(4.0f, 0.0f, 4.0f), Vector3f(12.0f, 0.0f, 4.0f));
    Manager().Step(0.0f);
    const PolyRef built = link.GetDynamicLinkRef();
    ASSERT_NE(built, 0u);
    EXPECT_NE(m_Mesh->GetTileStore()->dynamicOffMeshLink(built), nullptr);

    OffMeshLink& off = MakeLink(Vector3f(4.0f, 0.0f, 2.0f), Vector3f(12.0f, 0.0f, 2.0f),
                                [](OffMeshLink& made) { made.SetActivated(false); });
    Manager().Step(0.1f);
    EXPECT_EQ(off.GetDynamicLinkRef(), 0u);
    // Turned on, it waits for the next rebuild: a mesh change.
    off.SetActivated(true);
    Manager().Step(0.1f);
    EXPECT_EQ(off.GetDynamicLinkRef(), 0u);
    m_Settings->Awaken(AwakeMode::CreatedFromCode);
    Manager().Step(0.1f);
    EXPECT_NE(off.GetDynamicLinkRef(), 0u);

    OffMeshLink& unwalkable = MakeLink(Vector3f(4.0f, 0.0f, 6.0f), Vector3f(12.0f, 0.0f, 6.0f),
                                       [](OffMeshLink& made) { made.SetNavMeshLayer(1); });
    Manager().Step(0.1f);
    unwalkable.RebuildDynamicLink();
    EXPECT_EQ(unwalkable.GetDynamicLinkRef(), 0u);
}

TEST_F(OffMeshLinkTest, AFollowingLinkIsRebuiltOnlyOnceAnEndMovedByTheWalkableRadius)
{
    OffMeshLink& link = MakeLink(Vector3f(4.0f, 0.0f, 4.0f), Vector3f(12.0f, 0.0f, 4.0f),
                                 [](OffMeshLink& made) { made.SetAutoUpdatePositions(true); });
    Manager().Step(0.1f);
    const PolyRef first = link.GetDynamicLinkRef();
    ASSERT_NE(first, 0u);
    ASSERT_EQ(m_Mesh->GetTileStore()->dynamicOffMeshLink(first)->radius, 0.5f);
    Transform& end = *link.GetEnd();
    end.SetPosition(Vector3f(12.0f, 0.0f, 4.45f));
    Manager().Step(0.1f);
    EXPECT_EQ(link.GetDynamicLinkRef(), first);
    EXPECT_EQ(m_Mesh->GetTileStore()->dynamicOffMeshLink(first)->end[2], 4.0f);
    end.SetPosition(Vector3f(12.0f, 0.0f, 4.5f));
    Manager().Step(0.1f);
    const PolyRef second = link.GetDynamicLinkRef();
    ASSERT_NE(second, 0u);
    EXPECT_EQ(m_Mesh->GetTileStore()->dynamicOffMeshLink(second)->end[2], 4.5f);
}

TEST_F(OffMeshLinkTest, ABakedConnectionFollowingItsEndsGivesWayToARunTimeLink)
{
    const navbuilder::GridDescription grid = Islands();
    const dtNavMeshParams params = navbuilder::GridParams(grid);
    navbuilder::TileDescription west = navbuilder::GridTile(grid, 0, 0);
    navbuilder::ConnectionDescription jump;
    jump.start = {4.0f, 0.0f, 4.0f};
    jump.end = {12.0f, 0.0f, 4.0f};
    west.connections.push_back(jump);
    BindScene(navbuilder::WriteNavMeshSet(
        params, {navbuilder::WriteTileBlob(west, params), navbuilder::WriteTileBlob(navbuilder::GridTile(grid, 1, 0), params)}));
    const dtNavMesh& store = *m_Mesh->GetTileStore();
    const PolyRef baked = store.bakedOffMeshLinkRef(0, 0);
    ASSERT_NE(baked, 0u);

    // Without following, the component only names the connection: its instance ID as user id.
    OffMeshLink& named = MakeLink(Vector3f(4.0f, 0.0f, 4.0f), Vector3f(12.0f, 0.0f, 4.0f),
                                  [baked](OffMeshLink& made) { made.SetBakedRef(baked); });
    Manager().Step(0.1f);
    uint32_t userId = 0;
    ASSERT_EQ(store.offMeshLinkUserId(baked, &userId), kNavSuccess);
    EXPECT_EQ(userId, static_cast<uint32_t>(named.GetInstanceID()));
    EXPECT_EQ(named.GetDynamicLinkRef(), 0u);
    EXPECT_EQ(Manager().GetOffMeshLinkCount(), 0u);
    named.SetEnabled(false);

    OffMeshLink& following = MakeLink(Vector3f(4.0f, 0.0f, 4.0f), Vector3f(12.0f, 0.0f, 4.0f), [baked](OffMeshLink& made) {
        made.SetBakedRef(baked);
        made.SetAutoUpdatePositions(true);
    });
    Manager().Step(0.1f);
    EXPECT_NE(following.GetDynamicLinkRef(), 0u);
    const dtBakedOffMeshLink* connection = nullptr;
    const dtTilePoly* poly = nullptr;
    ASSERT_TRUE(store.bakedOffMeshLink(baked, &connection, &poly));
    EXPECT_EQ(poly->flags, 0u);
}

TEST_F(OffMeshLinkTest, AMemberCrossingALinkKeepsCrossingWhenTheLinkIsRebuilt)
{
    OffMeshLink& link = MakeLink(Vector3f(4.0f, 0.0f, 4.0f), Vector3f(12.0f, 0.0f, 4.0f),
                                 [](OffMeshLink& made) { made.SetAutoUpdatePositions(true); });
    Manager().Step(0.1f);
    NavMeshAgent& agent = MakeAgent(Vector3f(1.0f, 0.0f, 4.0f));
    ASSERT_TRUE(agent.SetDestination(Vector3f(15.0f, 0.0f, 4.0f)));
    const dtOffMeshTraversal* crossing = Manager().GetCrowd()->traversal(agent.GetCrowdHandle());
    for (int i = 0; i < 100 && crossing->link == 0; ++i)
        Manager().Step(0.1f);
    ASSERT_EQ(crossing->link, link.GetDynamicLinkRef());
    link.GetEnd()->SetPosition(Vector3f(12.0f, 0.0f, 5.0f));
    Manager().Step(0.05f);
    EXPECT_NE(link.GetDynamicLinkRef(), 0u);
    EXPECT_EQ(crossing->link, link.GetDynamicLinkRef());
    for (int i = 0; i < 100; ++i)
        Manager().Step(0.1f);
    EXPECT_GT(TransformOf(agent).GetPosition().x, 14.0f);
}

TEST_F(OffMeshLinkTest, AMemberCrossingALinkKeepsCrossingWhenCarvingRebuildsTheLinksTile)
{
    struct Case
    {
        const char* name;
        bool baked;
    };
    for (const Case c : {Case{"run-time link", false}, Case{"baked connection", true}})
    {
        navbuilder::GridDescription islands = Islands();
        std::vector<navbuilder::TileDescription> tiles = {navbuilder::GridTile(islands, 0, 0),
                                                          navbuilder::GridTile(islands, 1, 0)};
        if (c.baked)
            tiles[0].connections.push_back({{4.0f, 0.0f, 4.0f}, {12.0f, 0.0f, 4.0f}, 0.5f, true, 0});
        const dtNavMeshParams params = navbuilder::GridParams(islands);
        BindScene(navbuilder::WriteNavMeshSet(params, {navbuilder::WriteTileBlob(tiles[0], params),
                                                       navbuilder::WriteTileBlob(tiles[1], params)}));
        OffMeshLink* link = c.baked ? nullptr : &MakeLink(Vector3f(4.0f, 0.0f, 4.0f), Vector3f(12.0f, 0.0f, 4.0f));
        Manager().Step(0.1f);
        NavMeshAgent& agent = MakeAgent(Vector3f(1.0f, 0.0f, 4.0f));
        ASSERT_TRUE(agent.SetDestination(Vector3f(15.0f, 0.0f, 4.0f))) << c.name;
        const dtOffMeshTraversal* crossing = Manager().GetCrowd()->traversal(agent.GetCrowdHandle());
        for (int i = 0; i < 100 && crossing->link == 0; ++i)
            Manager().Step(0.1f);
        const PolyRef before = crossing->link;
        ASSERT_NE(before, 0u) << c.name;
        // A box carved into the start's tile, away from the link's ends: the tile comes back
        // with a new salt, so the old reference names nothing any more.
        NavMeshObstacle& box = MakeObstacle(Vector3f(2.0f, 0.0f, 1.0f), true, 0.5f, 1.0f);
        Manager().Step(0.05f);
        const dtNavMesh& store = *m_Mesh->GetTileStore();
        const PolyRef after = c.baked ? store.bakedOffMeshLinkRef(0, 0) : link->GetDynamicLinkRef();
        EXPECT_NE(Tile(0).header->polyCount, 32) << c.name;
        EXPECT_NE(after, 0u) << c.name;
        EXPECT_NE(after, before) << c.name;
        EXPECT_FALSE(store.isValidPolyRef(before)) << c.name;
        EXPECT_EQ(crossing->link, after) << c.name;
        for (int i = 0; i < 100; ++i)
            Manager().Step(0.1f);
        EXPECT_GT(TransformOf(agent).GetPosition().x, 14.0f) << c.name;
        agent.SetEnabled(false);
        box.SetEnabled(false);
        if (link != nullptr)
            link->SetEnabled(false);
    }
}
