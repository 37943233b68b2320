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

// The largest |height - interpolated height| over the patch's full-resolution samples. The coarse
// grid is first interpolated along x at every sample's x (alongX, a row of pitch floats per coarse
// z), so that each row of samples along x is then one pass of four-wide steps over three rows.
float PatchError(const float* heights, size_t rowStride, const PatchInterpolationTable& table,
                 const float grid[kGrid][kGrid], float* alongX, size_t pitch)
{
    const int32_t count = table.sampleCount;
    const auto along = [&](int32_t i, int32_t z) {
        return table.rest[size_t(i)] * grid[table.cell[size_t(i)]][z] +
               table.fraction[size_t(i)] * grid[table.next[size_t(i)]][z];
    };
    // Four samples along x by four coarse z at a time: rows of the coarse grid are read four z
    // wide, and the block is turned so that each z row is written four x wide.
    int32_t i = 0;
    for (; i + 4 <= count; i += 4)
    {
        for (int32_t z = 0; z + 4 <= kGrid; z += 4)
        {
            float4 block[4];
            for (int32_t lane = 0; lane < 4; ++lane)
            {
                const size_t at = size_t(i + lane);
                block[lane] = Add(Mul(Splat(table.rest[at]), Load4(&grid[table.cell[at]][z])),
                                  Mul(Splat(table.fraction[at]), Load4(&grid[table.next[at]][z])));
            }
            Transpose4(block[0], block[1], block[2], block[3]);
            for (int32_t row = 0; row < 4; ++row)
                Store4(alongX + size_t(z + row) * pitch + size_t(i), block[row]);
        }
        for (int32_t lane = 0; lane < 4; ++lane)
            alongX[size_t(kGrid - 1) * pitch + size_t(i + lane)] = along(i + lane, kGrid - 1);
    }
    for (; i < count; ++i)
        for (int32_t z = 0; z < kGrid; ++z)
            alongX[size_t(z) * pitch + size_t(i)] = along(i, z);
    // Two running maxima, so that no comparison waits for the one before it.
    float4 best0 = Splat(0.0f), best1 = best0;
    float best = 0.0f;
    const int32_t wide = count & ~3;
    for (int32_t j = 0; j < count; ++j)
    {
        const float* exact = heights + size_t(j) * rowStride;
        const float* before = alongX + size_t(table.cell[size_t(j)]) * pitch;
        const float* after = alongX + size_t(table.next[size_t(j)]) * pitch;
        const float rest = table.rest[size_t(j)];
        const float fraction = table.fraction[size_t(j)];
        const float4 rest4 = Splat(rest);
        const float4 fraction4 = Splat(fraction);
        const auto difference = [&](int32_t i) {
            const float4 interpolated = Add(Mul(rest4, Load4(before + i)), Mul(fraction4, Load4(after + i)));
            return AbsValue(Sub(Load4(exact + i), interpolated));
        };
        i = 0;
        for (; i + 8 <= wide; i += 8)
        {
            best0 = Max4(best0, difference(i));
            best1 = Max4(best1, difference(i + 4));
        }
        for (; i < wide; i += 4)
            best0 = Max4(best0, difference(i));
        for (; i < count; ++i)
        {
            const float difference1 = std::fabs(exact[i] - (rest * before[i] + fraction * after[i]));
            if (difference1 > best)
                best = difference1;
        }
    }
    alignas(16) float lanes[4];
    Store4(lanes, Max4(best0, best1));
    return std::max({best, lanes[0], lanes[1], lanes[2], lanes[3]});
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
    DynamicArray<float> alongX(kMemTempAlloc);
    const size_t pitch = (patchSpan + 1 + 3) & ~size_t(3);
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
                {
                    table.emplace(level);
                    alongX.ResizeUninitialized(size_t(kGrid) * pitch, false);
                }
                error = table->IsComplete() && alongX.size() == size_t(kGrid) * pitch
                            ? PatchError(patch, width, *table, grid, alongX.data(), pitch)
                            : infinity;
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
