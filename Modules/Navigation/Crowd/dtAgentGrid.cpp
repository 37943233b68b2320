#include "Modules/Navigation/Crowd/dtAgentGrid.h"

#include "Modules/Navigation/Core/NavGeometry.h"
#include "Modules/Navigation/Core/NavMemory.h"

#include <cmath>

namespace
{
constexpr uint16_t kEndOfBucket = 0xFFFF;
constexpr int kMaxGridItems = 65535;
// The empty occupied range: any box widens it, every query box clamped to it is empty.
constexpr int32_t kEmptyLow = 0xFFFF;
constexpr int32_t kEmptyHigh = -0xFFFF;

bool Contains(const uint16_t* ids, int count, uint16_t id)
{
    for (int i = 0; i < count; ++i)
    {
        if (ids[i] == id)
            return true;
    }
    return false;
}
} // namespace

dtAgentGrid* dtAgentGrid::create()
{
    return NavNew<dtAgentGrid>();
}

void dtAgentGrid::destroy(dtAgentGrid* grid)
{
    NavDelete(grid);
}

dtAgentGrid::~dtAgentGrid()
{
    NavFree(m_items);
    NavFree(m_buckets);
}

bool dtAgentGrid::init(int capacity)
{
    if (capacity < 0)
        capacity = 0;
    if (capacity > kMaxGridItems)
        capacity = kMaxGridItems;
    uint32_t buckets = NavNextPowerOfTwo(static_cast<uint32_t>(capacity));
    if (buckets == 0)
        buckets = 1;
    Item* items = static_cast<Item*>(NavAlloc(sizeof(Item) * static_cast<size_t>(capacity > 0 ? capacity : 1)));
    uint16_t* heads = static_cast<uint16_t*>(NavAlloc(sizeof(uint16_t) * buckets));
    if (items == nullptr || heads == nullptr)
    {
        NavFree(items);
        NavFree(heads);
        return false;
    }
    NavFree(m_items);
    NavFree(m_buckets);
    m_items = items;
    m_itemCapacity = capacity;
    m_buckets = heads;
    m_bucketCount = static_cast<int32_t>(buckets);
    clear(1.0f, 1.0f);
    return true;
}

void dtAgentGrid::clear(float cellWidth, float cellDepth)
{
    for (int32_t i = 0; i < m_bucketCount; ++i)
        m_buckets[i] = kEndOfBucket;
    m_itemCount = 0;
    m_minX = kEmptyLow;
    m_minY = kEmptyLow;
    m_maxX = kEmptyHigh;
    m_maxY = kEmptyHigh;
    m_invCellWidth = 1.0f / cellWidth;
    m_invCellDepth = 1.0f / cellDepth;
}

// Cells are 16-bit; coordinates beyond them (or not numbers) land on the outermost cells.
int32_t dtAgentGrid::cellX(float x) const
{
    return NavClampToInt(std::floor(x * m_invCellWidth), -32768, 32767);
}

int32_t dtAgentGrid::cellY(float z) const
{
    return NavClampToInt(std::floor(z * m_invCellDepth), -32768, 32767);
}

uint32_t dtAgentGrid::bucketOf(int32_t x, int32_t y) const
{
    const uint32_t hx = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(x))) * 73856093u;
    const uint32_t hy = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(y))) * 19349663u;
    return (hx ^ hy) & static_cast<uint32_t>(m_bucketCount - 1);
}

void dtAgentGrid::addItem(uint16_t id, float minX, float minZ, float maxX, float maxZ)
{
    const int32_t x0 = cellX(minX), y0 = cellY(minZ), x1 = cellX(maxX), y1 = cellY(maxZ);
    m_minX = x0 < m_minX ? x0 : m_minX;
    m_minY = y0 < m_minY ? y0 : m_minY;
    m_maxX = x1 > m_maxX ? x1 : m_maxX;
    m_maxY = y1 > m_maxY ? y1 : m_maxY;
    for (int32_t y = y0; y <= y1; ++y)
    {
        for (int32_t x = x0; x <= x1; ++x)
        {
            if (m_itemCount >= m_itemCapacity)
                return;
            const uint32_t bucket = bucketOf(x, y);
            Item& item = m_items[m_itemCount];
            item.id = id;
            item.x = static_cast<int16_t>(x);
            item.y = static_cast<int16_t>(y);
            item.next = m_buckets[bucket];
            m_buckets[bucket] = static_cast<uint16_t>(m_itemCount);
            ++m_itemCount;
        }
    }
}

int dtAgentGrid::queryItems(float minX, float minZ, float maxX, float maxZ, uint16_t* ids, int maxIds,
                            int order) const
{
    if (maxIds < 1)
        return 0;
    int32_t x0 = cellX(minX), y0 = cellY(minZ), x1 = cellX(maxX), y1 = cellY(maxZ);
    x0 = x0 > m_minX ? x0 : m_minX;
    y0 = y0 > m_minY ? y0 : m_minY;
    x1 = x1 < m_maxX ? x1 : m_maxX;
    y1 = y1 < m_maxY ? y1 : m_maxY;
    int count = 0;
    if (x0 == x1 && y0 == y1)
    {
        // One cell holds each id once.
        for (uint16_t i = m_buckets[bucketOf(x0, y0)]; i != kEndOfBucket && count < maxIds; i = m_items[i].next)
        {
            if (m_items[i].x == x0 && m_items[i].y == y0)
                ids[count++] = m_items[i].id;
        }
        return count;
    }
    if (x0 > x1 || y0 > y1)
        return 0;
    const bool descendingX = (order & kGridDescendingX) != 0;
    const bool descendingY = (order & kGridDescendingZ) != 0;
    for (int32_t row = 0; row <= y1 - y0; ++row)
    {
        const int32_t y = descendingY ? y1 - row : y0 + row;
        for (int32_t column = 0; column <= x1 - x0; ++column)
        {
            const int32_t x = descendingX ? x1 - column : x0 + column;
            for (uint16_t i = m_buckets[bucketOf(x, y)]; i != kEndOfBucket; i = m_items[i].next)
            {
                const Item& item = m_items[i];
                if (item.x != x || item.y != y || Contains(ids, count, item.id))
                    continue;
                ids[count++] = item.id;
                if (count >= maxIds)
                    return count;
            }
        }
    }
    return count;
}
