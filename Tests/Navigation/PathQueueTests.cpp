// The path queue on a long grid (cells 2 x 2): slots and handles, the rotating budget, results
// that wait to be taken, stale requests and search snapshots.

#include "Modules/Navigation/Crowd/dtPathRequestQueue.h"
#include "Modules/Navigation/Crowd/dtSearchSnapshot.h"
#include "Tests/Navigation/NavTestMeshes.h"

#include <gtest/gtest.h>

using namespace navtest;

namespace
{
struct QueueFixture
{
    MeshPtr mesh = GridMesh(4, 1);
    QueryPtr query{dtNavMeshQuery::create(mesh.get(), 512)};
    dtPathRequestQueue queue;

    QueueFixture() { EXPECT_TRUE(queue.init(256, 4096, mesh.get())); }

    PolyRef cell(int x, int y) const { return NearestPoly(*query, x * 2.0f + 1.0f, 0.0f, y * 2.0f + 1.0f); }

    // From the first cell to cell x of row y: 16 cells across is many iterations.
    PathRequestHandle request(int x, int y, bool snapshot = false)
    {
        const float start[3] = {1.0f, 0.0f, 1.0f};
        const float end[3] = {x * 2.0f + 1.0f, 0.0f, y * 2.0f + 1.0f};
        return queue.request(cell(0, 0), cell(x, y), start, end, dtQueryFilter(), snapshot);
    }

    struct Result
    {
        NavStatus status = 0;
        std::vector<PolyRef> path;
        uint32_t linkVersion = 7;
    };
    Result take(PathRequestHandle handle, dtSearchSnapshot** snapshot = nullptr)
    {
        Result result;
        result.path.resize(64);
        int count = 0;
        result.status = queue.takeResult(handle, result.path.data(), &count, &result.linkVersion, snapshot, 64);
        result.path.resize(static_cast<size_t>(count));
        return result;
    }
};
} // namespace

TEST(PathQueue, EightSlotsAndNoHandleZero)
{
    QueueFixture fixture;
    std::vector<PathRequestHandle> handles;
    for (int i = 0; i < 8; ++i)
        handles.push_back(fixture.request(15, 3));
    for (size_t i = 0; i < handles.size(); ++i)
        EXPECT_EQ(handles[i], static_cast<PathRequestHandle>(i + 1));
    EXPECT_EQ(fixture.request(15, 3), 0u) << "a ninth request while eight wait";
    EXPECT_EQ(fixture.queue.requestStatus(0), kNavFailure);
    EXPECT_EQ(fixture.queue.requestStatus(handles[3]), 0u) << "not started";
    EXPECT_EQ(fixture.take(handles[3]).status, kNavSuccess);
    EXPECT_EQ(fixture.request(15, 3), 9u) << "a freed slot takes the next handle";
}

TEST(PathQueue, TheBudgetStaysWithTheSearchThatSpentIt)
{
    QueueFixture fixture;
    const PathRequestHandle first = fixture.request(15, 3);
    const PathRequestHandle second = fixture.request(15, 0);
    fixture.queue.update(10);
    EXPECT_EQ(fixture.queue.requestStatus(first), kNavInProgress);
    EXPECT_EQ(fixture.queue.requestStatus(second), 0u) << "the first took the whole budget";
    int updates = 1;
    while (NavInProgress(fixture.queue.requestStatus(first)) && updates < 100)
    {
        EXPECT_EQ(fixture.queue.requestStatus(second), 0u);
        fixture.queue.update(10);
        ++updates;
    }
    EXPECT_EQ(fixture.queue.requestStatus(first), kNavSuccess);
    EXPECT_GT(updates, 3);

    const QueueFixture::Result result = fixture.take(first);
    EXPECT_EQ(result.status, kNavSuccess);
    ASSERT_FALSE(result.path.empty());
    EXPECT_EQ(result.path.front(), fixture.cell(0, 0));
    EXPECT_EQ(result.path.back(), fixture.cell(15, 3));
    EXPECT_EQ(result.linkVersion, fixture.mesh->linkVersion());
    EXPECT_EQ(fixture.queue.requestStatus(first), kNavFailure) << "taken";
}

TEST(PathQueue, ASearchWithinOnePolygonCostsNoBudget)
{
    QueueFixture fixture;
    const PathRequestHandle here = fixture.request(0, 0);
    const PathRequestHandle far = fixture.request(15, 3);
    fixture.queue.update(1);
    EXPECT_EQ(fixture.queue.requestStatus(here), kNavSuccess);
    EXPECT_EQ(fixture.queue.requestStatus(far), kNavInProgress) << "the one iteration went to the next search";
    EXPECT_EQ(fixture.take(here).path, std::vector<PolyRef>{fixture.cell(0, 0)});
}

TEST(PathQueue, AnUncollectedResultIsDroppedAtTheThirdUpdateAfterIt)
{
    QueueFixture fixture;
    const PathRequestHandle handle = fixture.request(3, 0);
    fixture.queue.update(1000);
    ASSERT_EQ(fixture.queue.requestStatus(handle), kNavSuccess);
    fixture.queue.update(1000);
    fixture.queue.update(1000);
    EXPECT_EQ(fixture.queue.requestStatus(handle), kNavSuccess) << "two updates later it still waits";
    fixture.queue.update(1000);
    EXPECT_EQ(fixture.queue.requestStatus(handle), kNavFailure);
}

TEST(PathQueue, StaleRequestsGivePathsOfLinkVersionZero)
{
    QueueFixture fixture;
    const PathRequestHandle started = fixture.request(15, 3);
    const PathRequestHandle waiting = fixture.request(15, 2);
    fixture.queue.update(5);
    fixture.queue.markStale(started);
    fixture.queue.markStale(waiting);
    for (int i = 0; i < 40 && fixture.queue.requestStatus(waiting) != kNavSuccess; ++i)
        fixture.queue.update(1000);
    ASSERT_EQ(fixture.queue.requestStatus(started), kNavSuccess);
    EXPECT_EQ(fixture.take(started).linkVersion, 0u);
    EXPECT_EQ(fixture.take(waiting).linkVersion, 0u) << "marked before its search began";

    const PathRequestHandle done = fixture.request(2, 0);
    fixture.queue.update(1000);
    fixture.queue.markStale(done);
    EXPECT_EQ(fixture.take(done).linkVersion, fixture.mesh->linkVersion()) << "a finished search keeps its version";
}

TEST(PathQueue, SnapshotsHoldTheExploredTree)
{
    QueueFixture fixture;
    const PathRequestHandle handle = fixture.request(6, 2, true);
    fixture.queue.update(1000);
    dtSearchSnapshot* snapshot = nullptr;
    const QueueFixture::Result result = fixture.take(handle, &snapshot);
    ASSERT_EQ(result.status, kNavSuccess);
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->startRef, fixture.cell(0, 0));
    EXPECT_EQ(snapshot->endRef, fixture.cell(6, 2));
    ASSERT_GE(snapshot->nodeCount, static_cast<int32_t>(result.path.size()));
    int roots = 0;
    for (int i = 0; i < snapshot->nodeCount; ++i)
    {
        EXPECT_LT(snapshot->parents[i], snapshot->nodeCount);
        EXPECT_NE(snapshot->parents[i], i);
        roots += snapshot->parents[i] == -1 ? 1 : 0;
    }
    EXPECT_EQ(roots, 1) << "the start";
    dtSearchSnapshot* copy = nullptr;
    ASSERT_TRUE(dtSearchSnapshot::copy(copy, snapshot));
    dtSearchSnapshot::setMember(copy, 4);
    EXPECT_EQ(copy->member, 4);
    EXPECT_EQ(copy->nodeCount, snapshot->nodeCount);
    EXPECT_EQ(copy->nodePositions[3], snapshot->nodePositions[3]);
    dtSearchSnapshot::release(copy);
    dtSearchSnapshot::release(snapshot);
    EXPECT_EQ(snapshot, nullptr);
}
