#pragma once
// The mesh the navigation benchmarks run on: square tiles of 4 x 4 cells, about one cell in
// eight blocked, three areas and a gentle slope; and a count of the allocations made while a
// benchmark watches.

#include "Runtime/Foundation/Memory/MemoryHub.h"
#include "Tools/NavMeshBuilder/NavMeshGrid.h"

#include <atomic>
#include <cstdint>

namespace navbench
{
constexpr int kCellsPerTile = 4;
constexpr float kTileSize = 8.0f;

inline uint32_t CellHash(int32_t x, int32_t y)
{
    uint32_t h = static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return h ^ (h >> 15);
}

inline float SurfaceHeight(float x, float z)
{
    return 0.02f * x + 0.01f * z;
}

inline navbuilder::GridDescription ScatteredGrid(int32_t tiles)
{
    navbuilder::GridDescription grid = navbuilder::Grid(tiles, tiles, kCellsPerTile, kTileSize);
    grid.cellArea = [](int32_t x, int32_t y) {
        const uint32_t h = CellHash(x, y);
        if (h % 8 == 0)
            return -1;
        return static_cast<int>((h >> 8) % 3);
    };
    grid.heightAt = SurfaceHeight;
    return grid;
}

// Counts allocations on every thread between start() and stop().
class AllocationWatch
{
public:
    void start() { SetAllocationObserver(&Count); }
    void stop() { SetAllocationObserver(nullptr); }
    static void reset() { s_count = 0; }
    static int64_t count() { return s_count.load(); }

private:
    static void Count(size_t, MemoryLabel) { ++s_count; }
    static inline std::atomic<int64_t> s_count{0};
};
} // namespace navbench
