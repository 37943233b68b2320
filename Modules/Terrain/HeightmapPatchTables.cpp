// The patch tables: each marked patch's geometric error and height bounds. Every level compares
// all of the heightmap's samples with their patch's coarse grid, so the comparison runs four
// samples along x at a time over a copy of the heights as world heights with x running fastest;
// each lane does the same single-precision steps the one-sample formula does, so the results are
// those of the formula exactly.
#include "Modules/Terrain/Heightmap.h"

#include "Runtime/Foundation/Math/SimdMath.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace
{
constexpr int32_t kGrid = Heightmap::kPatchSamples;

// Where each full-resolution sample of a patch at one level falls in the patch's coarse grid:
// the coarse sample before it, the one after (the last one at the far border) and the
// interpolation weights of the two.
struct PatchInterpolationTable
{
    explicit PatchInterpolationTable(int32_t level)
        : cell(kMemTempAlloc), next(kMemTempAlloc), fraction(kMemTempAlloc), rest(kMemTempAlloc)
    {
        const int32_t spacing = 1 << level;
        sampleCount = Heightmap::kPatchCells * spacing + 1;
        cell.ResizeUninitialized(size_t(sampleCount), false);
        next.ResizeUninitialized(size_t(sampleCount), false);
        fraction.ResizeUninitialized(size_t(sampleCount), false);
        rest.ResizeUninitialized(size_t(sampleCount), false);
        const float step = 1.0f / float(kGrid * spacing);
        for (int32_t t = 0; t < sampleCount; ++t)
        {
            const float along = float(kGrid) * (float(t) * step);
            const int32_t index = std::min(static_cast<int32_t>(along), kGrid - 1);
            cell[size_t(t)] = index;
            next[size_t(t)] = index > kGrid - 2 ? kGrid - 1 : index + 1;
            fraction[size_t(t)] = along - float(index);
            rest[size_t(t)] = 1.0f - fraction[size_t(t)];
        }
    }

    bool IsComplete() const { return rest.size() == size_t(sampleCount); }

    int32_t sampleCount = 0;
    DynamicArray<int32_t> cell;
    DynamicArray<int32_t> next;
    DynamicArray<float> fraction;
    DynamicArray<float> rest;
};

// A patch's 17 × 17 coarse grid, [x][z], from its heights (sample (i, j) at j × rowStride + i).
void GatherCoarseGrid(const float* heights, size_t rowStride, int32_t level, float grid[kGrid][kGrid])
{
    const size_t spacing = size_t(1) << level;
    for (int32_t i = 0; i < kGrid; ++i)
        for (int32_t j = 0; j < kGrid; ++j)
            grid[i][j] = heights[size_t(j) * spacing * rowStride + size_t(i) * spacing];
}

// The largest |height - interpolated height| over the patch's full-resolution samples.
float PatchError(const float* heights, size_t rowStride, const PatchInterpolationTable& table,
                 const float grid[kGrid][kGrid])
{
    const int32_t count = table.sampleCount;
    float4 bestLanes = Splat(0.0f);
    float4 alongX[kGrid];
    int32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        // The coarse grid interpolated along x at the four samples' x, for every coarse z.
        const int32_t* c = &table.cell[size_t(i)];
        const int32_t* n = &table.next[size_t(i)];
        const float4 fraction = Load4(&table.fraction[size_t(i)]);
        const float4 rest = Load4(&table.rest[size_t(i)]);
        for (int32_t z = 0; z < kGrid; ++z)
        {
            const float4 before = Set4(grid[c[0]][z], grid[c[1]][z], grid[c[2]][z], grid[c[3]][z]);
            const float4 after = Set4(grid[n[0]][z], grid[n[1]][z], grid[n[2]][z], grid[n[3]][z]);
            alongX[z] = Add(Mul(rest, before), Mul(fraction, after));
        }
        const float* row = heights + i;
        for (int32_t j = 0; j < count; ++j, row += rowStride)
        {
            const float4 interpolated = Add(Mul(Splat(table.rest[size_t(j)]), alongX[table.cell[size_t(j)]]),
                                            Mul(Splat(table.fraction[size_t(j)]), alongX[table.next[size_t(j)]]));
            bestLanes = Max4(bestLanes, AbsValue(Sub(Load4(row), interpolated)));
        }
    }
    alignas(16) float lanes[4];
    Store4(lanes, bestLanes);
    float best = std::max({lanes[0], lanes[1], lanes[2], lanes[3]});
    for (; i < count; ++i)
    {
        float line[kGrid];
        const float fraction = table.fraction[size_t(i)];
        const float rest = table.rest[size_t(i)];
        for (int32_t z = 0; z < kGrid; ++z)
            line[z] = rest * grid[table.cell[size_t(i)]][z] + fraction * grid[table.next[size_t(i)]][z];
        for (int32_t j = 0; j < count; ++j)
        {
            const float interpolated = table.rest[size_t(j)] * line[table.cell[size_t(j)]] +
                                       table.fraction[size_t(j)] * line[table.next[size_t(j)]];
            const float difference = std::fabs(heights[size_t(j) * rowStride + size_t(i)] - interpolated);
            if (difference > best)
                best = difference;
        }
    }
    return best;
}
} // namespace

void Heightmap::RecomputeInvalidPatches(DynamicArray<int32_t>& out)
{
    out.Clear();
    if (!HasSamples())
        return;
    const float infinity = std::numeric_limits<float>::infinity();
    if (std::find(m_PrecomputedError.begin(), m_PrecomputedError.end(), infinity) == m_PrecomputedError.end())
        return;
    // The heights as world heights, x running fastest, in tiles that keep reads and writes close.
    const size_t width = size_t(m_Width);
    const size_t length = size_t(m_Height);
    DynamicArray<float> alongX(kMemTempAlloc);
    alongX.ResizeUninitialized(width * length, false);
    if (alongX.size() != width * length)
        return;
    const float heightScale = m_Scale.y / kMaxRawHeight;
    constexpr size_t kTile = 32;
    for (size_t x0 = 0; x0 < width; x0 += kTile)
        for (size_t z0 = 0; z0 < length; z0 += kTile)
            for (size_t x = x0; x < std::min(x0 + kTile, width); ++x)
            {
                const int16_t* column = &m_Heights[x * length];
                for (size_t z = z0; z < std::min(z0 + kTile, length); ++z)
                    alongX[z * width + x] = float(column[z]) * heightScale;
            }
    for (int32_t level = 0; level <= m_Levels; ++level)
        RecomputeMarkedPatchesOfLevel(level, alongX.data(), out);
}

void Heightmap::RecomputeMarkedPatchesOfLevel(int32_t level, const float* heightsAlongX, DynamicArray<int32_t>& out)
{
    const float infinity = std::numeric_limits<float>::infinity();
    const int32_t perSide = 1 << (m_Levels - level);
    const int32_t firstIndex = GetPatchIndex(0, 0, level);
    const size_t width = size_t(m_Width);
    const size_t patchSpan = size_t(kPatchCells) << level;
    // Built on the level's first marked patch: levels without one cost nothing.
    std::optional<PatchInterpolationTable> table;
    for (int32_t pz = 0; pz < perSide; ++pz)
        for (int32_t px = 0; px < perSide; ++px)
        {
            const int32_t k = firstIndex + px + pz * perSide;
            if (m_PrecomputedError[size_t(k)] != infinity)
                continue;
            const float* patch = heightsAlongX + size_t(pz) * patchSpan * width + size_t(px) * patchSpan;
            float grid[kGrid][kGrid];
            GatherCoarseGrid(patch, width, level, grid);
            float error = 0.0f;
            if (level > 0)
            {
                if (!table)
                    table.emplace(level);
                error = table->IsComplete() ? PatchError(patch, width, *table, grid) : infinity;
            }
            float low = grid[0][0];
            float high = grid[0][0];
            for (const auto& line : grid)
                for (float height : line)
                {
                    low = std::min(low, height);
                    high = std::max(high, height);
                }
            m_PrecomputedError[size_t(k)] = error;
            m_MinMaxPatchHeights[2 * size_t(k)] = low / m_Scale.y;
            m_MinMaxPatchHeights[2 * size_t(k) + 1] = high / m_Scale.y;
            out.push_back(k);
        }
}
