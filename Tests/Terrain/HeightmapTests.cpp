// Heightmap queries as tables: clamped samples, the 32766 divisor taken quotient first, the cell
// split along its diagonal (ties to the second formula), Sobel normals on planes and at clamped
// borders, patch errors against the coarse grid's bilinear interpolation worked out here, only
// marked patches recomputed, and bounds relative to the terrain.
#include "Tests/Terrain/TerrainFixtures.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace
{
template <class RawHeight>
Heightmap& MakeHeightmap(MadeObjects& made, int32_t levels, const Vector3f& scale, RawHeight rawHeight)
{
    return MakeTerrainOfHeights(made, levels, scale, rawHeight).GetHeightmap();
}

int16_t Scattered(int32_t x, int32_t z)
{
    return static_cast<int16_t>((x * 7919 + z * 104729 + x * z * 31) % 30000);
}

float Normalized(int32_t sample, const Heightmap& heightmap)
{
    return float(sample) / float(heightmap.GetWidth() - 1);
}

// The patch error as the formula has it, one sample at a time.
float ExpectedPatchError(const Heightmap& heightmap, int32_t px, int32_t pz, int32_t level)
{
    if (level == 0)
        return 0.0f;
    const int32_t spacing = 1 << level;
    float grid[17][17];
    for (int32_t i = 0; i < 17; ++i)
        for (int32_t j = 0; j < 17; ++j)
            grid[i][j] = heightmap.GetHeight((16 * px + i) * spacing, (16 * pz + j) * spacing);
    const float step = 1.0f / float(17 * spacing);
    float best = 0.0f;
    for (int32_t i = 0; i <= 16 * spacing; ++i)
        for (int32_t j = 0; j <= 16 * spacing; ++j)
        {
            const float a = 17.0f * (float(i) * step);
            const float b = 17.0f * (float(j) * step);
            const int32_t ia = int32_t(a);
            const int32_t ib = int32_t(b);
            const int32_t ia1 = ia > 15 ? 16 : ia + 1;
            const int32_t ib1 = std::min(ib + 1, 16);
            const float fa = a - float(ia);
            const float fb = b - float(ib);
            const float approx = (1.0f - fb) * ((1.0f - fa) * grid[ia][ib] + fa * grid[ia1][ib]) +
                                 fb * ((1.0f - fa) * grid[ia][ib1] + fa * grid[ia1][ib1]);
            const float exact = heightmap.GetHeight(16 * px * spacing + i, 16 * pz * spacing + j);
            best = std::max(best, std::fabs(exact - approx));
        }
    return best;
}

void ExpectNear(const Vector3f& actual, const Vector3f& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-6f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-6f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-6f) << what;
}

Vector3f UnitLength(const Vector3f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return Vector3f(v.x / length, v.y / length, v.z / length);
}
} // namespace

TEST(Heightmap, SamplesAreClampedAndScaledByTheQuotientOf32766)
{
    MadeObjects made;
    const Vector3f scale(2.0f, 600.0f, 3.0f);
    Heightmap& heightmap = MakeHeightmap(made, 1, scale, [](int32_t x, int32_t z) { return int16_t(x * 100 + z); });
    const int32_t last = heightmap.GetLength() - 1;
    struct Case
    {
        int32_t x, z;
        int32_t expectedX, expectedZ;
    };
    for (const Case& c : {Case{-5, last + 3, 0, last}, Case{40, -2, 32, 0}, Case{7, 9, 7, 9}, Case{-2147483647, 2147483647, 0, last}})
        EXPECT_EQ(heightmap.GetHeight(c.x, c.z), float(c.expectedX * 100 + c.expectedZ) * (600.0f / 32766.0f)) << c.x;

    // Raw 32766 is the full height; among raw heights the quotient-first product differs from
    // the product-first one, and the heightmap takes the former.
    Heightmap& full = MakeHeightmap(made, 1, scale, [](int32_t x, int32_t z) { return int16_t(32766 - 977 * x - 13 * z); });
    EXPECT_FLOAT_EQ(full.GetHeight(0, 0), 600.0f);
    int32_t differing = -1;
    for (int32_t x = 0; x < full.GetWidth() && differing < 0; ++x)
        if (const float raw = float(32766 - 977 * x); raw * (600.0f / 32766.0f) != (raw * 600.0f) / 32766.0f)
            differing = x;
    ASSERT_GE(differing, 0);
    EXPECT_EQ(full.GetHeight(differing, 0), float(32766 - 977 * differing) * (600.0f / 32766.0f));
    EXPECT_EQ(full.GetSize(), Vector3f(64.0f, 600.0f, 96.0f));
}

TEST(Heightmap, CellsAreSplitAlongTheirDiagonalWithTiesTakingTheSecondFormula)
{
    MadeObjects made;
    Heightmap& heightmap = MakeHeightmap(made, 1, Vector3f(1.0f, 700.0f, 1.0f), Scattered);
    const auto h = [&heightmap](int32_t x, int32_t z) { return heightmap.GetHeight(x, z); };
    const auto below = [&h](int32_t x, int32_t z, float tx, float tz) {
        return h(x, z) + tx * (h(x + 1, z) - h(x, z)) + tz * (h(x + 1, z + 1) - h(x + 1, z));
    };
    const auto above = [&h](int32_t x, int32_t z, float tx, float tz) {
        return h(x, z) + tz * (h(x, z + 1) - h(x, z)) + tx * (h(x + 1, z + 1) - h(x, z + 1));
    };
    const auto at = [&heightmap](int32_t x, int32_t z, float tx, float tz) {
        return heightmap.GetInterpolatedHeight((float(x) + tx) / 32.0f, (float(z) + tz) / 32.0f);
    };
    EXPECT_EQ(at(5, 9, 0.75f, 0.25f), below(5, 9, 0.75f, 0.25f));
    EXPECT_EQ(at(5, 9, 0.25f, 0.75f), above(5, 9, 0.25f, 0.75f));
    // On the diagonal the two formulas agree but for rounding: a cell where they round apart
    // shows which one is taken.
    int32_t cell = -1;
    for (int32_t x = 0; x < 31 && cell < 0; ++x)
        if (below(x, 3, 0.375f, 0.375f) != above(x, 3, 0.375f, 0.375f))
            cell = x;
    ASSERT_GE(cell, 0);
    EXPECT_EQ(at(cell, 3, 0.375f, 0.375f), above(cell, 3, 0.375f, 0.375f));
    EXPECT_EQ(heightmap.GetInterpolatedHeight(1.0f, 1.0f), h(32, 32));
    EXPECT_EQ(heightmap.GetInterpolatedHeight(0.0f, 0.0f), h(0, 0));
    // Far outside, and not a number: clamped to the grid, never read past it.
    EXPECT_EQ(heightmap.GetInterpolatedHeight(-4.0f, 9.0f), h(0, 32));
    heightmap.GetInterpolatedHeight(std::numeric_limits<float>::quiet_NaN(), 1.0e30f);
}

TEST(Heightmap, SobelNormalsFollowPlanesAndHalveTheSlopeAtClampedBorders)
{
    MadeObjects made;
    const Vector3f scale(2.0f, 327.66f, 4.0f);
    // Raw steps of 100 along x and 50 along z: world rises of 1 and 0.5 per sample.
    Heightmap& plane = MakeHeightmap(made, 1, scale, [](int32_t x, int32_t z) { return int16_t(100 * x + 50 * z); });
    const float rise = 100.0f * (scale.y / 32766.0f);
    const float riseZ = 50.0f * (scale.y / 32766.0f);
    struct Case
    {
        const char* name;
        int32_t x, z;
        float slopeX, slopeZ;
    };
    const Case cases[] = {
        {"inside", 10, 12, rise / scale.x, riseZ / scale.z},
        {"x border", 0, 12, 0.5f * rise / scale.x, riseZ / scale.z},
        {"far corner", 32, 32, 0.5f * rise / scale.x, 0.5f * riseZ / scale.z},
        {"outside", -9, 12, 0.0f, riseZ / scale.z},
    };
    for (const Case& c : cases)
        ExpectNear(plane.ComputeNormal(c.x, c.z), UnitLength(Vector3f(-c.slopeX, 1.0f, -c.slopeZ)), c.name);
    ExpectNear(plane.GetInterpolatedNormal(0.4f, 0.6f), UnitLength(Vector3f(-rise / scale.x, 1.0f, -riseZ / scale.z)),
               "interpolated");

    Heightmap& flat = MakeHeightmap(made, 1, scale, [](int32_t, int32_t) { return int16_t(1234); });
    for (int32_t x : {0, 5, 32})
        EXPECT_EQ(flat.ComputeNormal(x, 7), Vector3f(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(flat.GetInterpolatedNormal(0.3f, 0.9f), Vector3f(0.0f, 1.0f, 0.0f));
}

TEST(Heightmap, PatchErrorsCompareEverySampleWithTheCoarseGridsBilinearInterpolation)
{
    MadeObjects made;
    Heightmap& heightmap = MakeHeightmap(made, 2, Vector3f(1.0f, 500.0f, 1.0f), Scattered);
    DynamicArray<int32_t> recomputed(kMemTempAlloc);
    heightmap.RecomputeInvalidPatches(recomputed);
    ASSERT_EQ(recomputed.size(), size_t(16 + 4 + 1));
    for (int32_t k = 0; k < 21; ++k)
        EXPECT_EQ(recomputed[size_t(k)], k);
    for (int32_t level = 0; level <= 2; ++level)
    {
        const int32_t perSide = 1 << (2 - level);
        for (int32_t pz = 0; pz < perSide; ++pz)
            for (int32_t px = 0; px < perSide; ++px)
            {
                const float expected = ExpectedPatchError(heightmap, px, pz, level);
                EXPECT_EQ(heightmap.GetMaximumHeightError(px, pz, level), expected) << px << "," << pz << " at " << level;
                if (level > 0)
                    EXPECT_GT(expected, 0.0f);
            }
    }

    // Samples on one plane: no error at any level but the rounding of the interpolation weights.
    Heightmap& plane = MakeHeightmap(made, 2, Vector3f(1.0f, 500.0f, 1.0f), [](int32_t x, int32_t z) { return int16_t(60 * x + 20 * z); });
    plane.RecomputeInvalidPatches(recomputed);
    for (float error : plane.GetPrecomputedErrors())
        EXPECT_NEAR(error, 0.0f, 1e-4f);
}

TEST(Heightmap, OnlyMarkedPatchesAreRecomputedAndBoundsStandRelativeToTheTerrain)
{
    MadeObjects made;
    const Vector3f scale(2.0f, 500.0f, 3.0f);
    Heightmap& source = MakeHeightmap(made, 1, scale, Scattered);
    DynamicArray<int32_t> recomputed(kMemTempAlloc);
    source.RecomputeInvalidPatches(recomputed);
    const std::vector<float> errors(source.GetPrecomputedErrors().begin(), source.GetPrecomputedErrors().end());
    source.RecomputeInvalidPatches(recomputed);
    EXPECT_TRUE(recomputed.empty());

    // Read back with patch 2 marked and patch 3 holding a stale value: only 2 is computed.
    std::vector<uint8_t> bytes = WriteObjectBytes(source.GetTerrainData());
    // From the end: scale and three ints (24), the material (8), the bounds table (4 + 8 × 5).
    const size_t errorsStart = bytes.size() - 24 - 8 - 44 - 20;
    const float infinity = std::numeric_limits<float>::infinity();
    const float stale = 7.0f;
    std::memcpy(bytes.data() + errorsStart + 4 * 2, &infinity, 4);
    std::memcpy(bytes.data() + errorsStart + 4 * 3, &stale, 4);
    auto* read = made.Make<TerrainData>();
    ReadObjectBytes(*read, bytes);
    Heightmap& heightmap = read->GetHeightmap();
    heightmap.RecomputeInvalidPatches(recomputed);
    ASSERT_EQ(recomputed.size(), 1u);
    EXPECT_EQ(recomputed[0], 2);
    EXPECT_EQ(heightmap.GetPrecomputedErrors()[2], errors[2]);
    EXPECT_EQ(heightmap.GetPrecomputedErrors()[3], stale);

    // Patch (1, 0) of level 0 spans samples 16..32 along x and 0..16 along z.
    float low = std::numeric_limits<float>::max();
    float high = -low;
    for (int32_t x = 16; x <= 32; ++x)
        for (int32_t z = 0; z <= 16; ++z)
        {
            low = std::min(low, heightmap.GetHeight(x, z));
            high = std::max(high, heightmap.GetHeight(x, z));
        }
    const AABB bounds = heightmap.GetPatchBounds(1, 0, 0);
    EXPECT_EQ(bounds.m_Center.x, 48.0f);
    EXPECT_EQ(bounds.m_Extent.x, 16.0f);
    EXPECT_EQ(bounds.m_Center.z, 24.0f);
    EXPECT_EQ(bounds.m_Extent.z, 24.0f);
    EXPECT_NEAR(bounds.m_Center.y, (low + high) / 2.0f, 1e-3f);
    EXPECT_NEAR(bounds.m_Extent.y, (high - low) / 2.0f, 1e-3f);
    // Level 1's one patch covers the whole terrain.
    EXPECT_EQ(heightmap.GetPatchBounds(0, 0, 1).m_Extent.x, 32.0f);
    EXPECT_EQ(heightmap.GetPatchBounds(2, 0, 0).m_Extent.x, 0.0f);
}
