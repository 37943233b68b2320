// The agent grid with cells of 1 x 1: boxes over several cells, queries in the direction of
// travel, the occupied range and the item capacity.

#include "Modules/Navigation/Crowd/dtAgentGrid.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<uint16_t> Query(const dtAgentGrid& grid, float minX, float minZ, float maxX, float maxZ, int order = 0,
                            int maxIds = 16)
{
    std::vector<uint16_t> ids(static_cast<size_t>(maxIds));
    ids.resize(static_cast<size_t>(grid.queryItems(minX, minZ, maxX, maxZ, ids.data(), maxIds, order)));
    return ids;
}
} // namespace

TEST(AgentGrid, BoxesOverSeveralCellsAreFoundOnce)
{
    dtAgentGrid grid;
    ASSERT_TRUE(grid.init(32));
    grid.clear(1.0f, 1.0f);
    grid.addItem(7, 0.5f, 0.5f, 1.5f, 1.5f); // cells (0..1, 0..1)
    EXPECT_EQ(grid.itemCount(), 4);
    EXPECT_EQ(Query(grid, 0.0f, 0.0f, 1.9f, 1.9f), std::vector<uint16_t>{7});
    EXPECT_EQ(Query(grid, 1.2f, 1.2f, 1.3f, 1.3f), std::vector<uint16_t>{7}) << "one cell";
    EXPECT_EQ(Query(grid, 5.0f, 5.0f, 6.0f, 6.0f), std::vector<uint16_t>{}) << "outside the occupied cells";
    EXPECT_EQ(Query(grid, -3.0f, 0.2f, -2.5f, 0.4f), std::vector<uint16_t>{});
    grid.clear(1.0f, 1.0f);
    EXPECT_EQ(Query(grid, 0.0f, 0.0f, 1.9f, 1.9f), std::vector<uint16_t>{}) << "cleared";
}

TEST(AgentGrid, QueriesVisitCellsInTheDirectionOfTravel)
{
    dtAgentGrid grid;
    ASSERT_TRUE(grid.init(32));
    grid.clear(1.0f, 1.0f);
    grid.addItem(1, 0.2f, 0.2f, 0.4f, 0.4f); // cell (0, 0)
    grid.addItem(2, 1.2f, 0.2f, 1.4f, 0.4f); // (1, 0)
    grid.addItem(3, 0.2f, 1.2f, 0.4f, 1.4f); // (0, 1)
    struct Case
    {
        int order;
        std::vector<uint16_t> ids;
    };
    const Case cases[] = {
        {0, {1, 2, 3}},
        {kGridDescendingX, {2, 1, 3}},
        {kGridDescendingZ, {3, 1, 2}},
        {kGridDescendingX | kGridDescendingZ, {3, 2, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Query(grid, 0.0f, 0.0f, 1.9f, 1.9f, c.order), c.ids) << c.order;
    EXPECT_EQ(Query(grid, 0.0f, 0.0f, 1.9f, 1.9f, 0, 2), (std::vector<uint16_t>{1, 2})) << "at most the maximum";
}

TEST(AgentGrid, ItemsBeyondTheCapacityAreLeftOut)
{
    dtAgentGrid grid;
    ASSERT_TRUE(grid.init(3));
    grid.clear(1.0f, 1.0f);
    grid.addItem(1, 0.5f, 0.5f, 1.5f, 1.5f); // four cells, room for three
    grid.addItem(2, 0.2f, 0.2f, 0.4f, 0.4f);
    EXPECT_EQ(grid.itemCount(), 3);
    EXPECT_EQ(Query(grid, 0.0f, 0.0f, 1.9f, 1.9f), std::vector<uint16_t>{1});
    EXPECT_EQ(Query(grid, 1.2f, 1.2f, 1.3f, 1.3f), std::vector<uint16_t>{}) << "the fourth cell was not entered";
}
