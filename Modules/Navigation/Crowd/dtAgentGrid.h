#pragma once
// The crowd's spatial hash: emptied and filled every update with one box per member and
// obstacle, then asked by each member for the ids near the box it sweeps next. Cells are as large
// as the largest box, so most boxes touch one to four cells.

#include <cstdint>

// Query order: cells by descending x, rows by descending z (the direction of travel first).
constexpr int kGridDescendingX = 1;
constexpr int kGridDescendingZ = 2;

class dtAgentGrid
{
public:
    static dtAgentGrid* create();
    static void destroy(dtAgentGrid* grid);

    dtAgentGrid() = default;
    ~dtAgentGrid();
    dtAgentGrid(const dtAgentGrid&) = delete;
    dtAgentGrid& operator=(const dtAgentGrid&) = delete;

    // Room for min(capacity, 65535) items; false when memory runs out (the grid then as it was).
    bool init(int capacity);
    void clear(float cellWidth, float cellDepth);
    // Boxes are (minimum x, minimum z, maximum x, maximum z). Items beyond the capacity are left
    // out without a word.
    void addItem(uint16_t id, float minX, float minZ, float maxX, float maxZ);
    int queryItems(float minX, float minZ, float maxX, float maxZ, uint16_t* ids, int maxIds, int order) const;

    int itemCount() const { return m_itemCount; }
    int itemCapacity() const { return m_itemCapacity; }

private:
    struct Item
    {
        uint16_t id;
        uint16_t next; // in the bucket, 0xFFFF ends
        int16_t x;
        int16_t y; // along world z
    };

    int32_t cellX(float x) const;
    int32_t cellY(float z) const;
    uint32_t bucketOf(int32_t x, int32_t y) const;

    float m_invCellWidth = 1.0f;
    float m_invCellDepth = 1.0f;
    Item* m_items = nullptr;
    int32_t m_itemCount = 0;
    int32_t m_itemCapacity = 0;
    uint16_t* m_buckets = nullptr;
    int32_t m_bucketCount = 0;
    int32_t m_minX = 0xFFFF;
    int32_t m_minY = 0xFFFF;
    int32_t m_maxX = -0xFFFF;
    int32_t m_maxY = -0xFFFF;
};
