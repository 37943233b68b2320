// The triangle-strip builder and the patch strips: the small cases by their exact strips, meshes
// it refuses, random manifold meshes whose strips decode to their triangles with their winding,
// the radix sorter's composed and signed orders, and the 16 patch lists, each tiling the 16 × 16
// cells once with one winding, stitched sides on even vertices only, and each shared strip
// decoding to exactly its list.
#include "Modules/Terrain/PatchIndexStrips.h"
#include "Modules/Terrain/RadixSorter.h"
#include "Modules/Terrain/TriangleStripBuilder.h"

#include "Runtime/Renderers/TriangleStrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <random>
#include <vector>

namespace
{
using Triangle = std::array<uint32_t, 3>;

std::vector<uint32_t> Strip(const std::vector<uint32_t>& indices, bool* succeeded = nullptr)
{
    DynamicArray<uint32_t> out(kMemTempAlloc);
    const bool done = Stripify(indices.data(), uint32_t(indices.size()), out);
    if (succeeded != nullptr)
        *succeeded = done;
    return std::vector<uint32_t>(out.begin(), out.end());
}

// A triangle turned so its smallest index comes first: the same triangle with the same winding
// compares equal.
Triangle Turned(Triangle t)
{
    while (t[0] > t[1] || t[0] > t[2])
        t = {t[1], t[2], t[0]};
    return t;
}

std::vector<Triangle> SortedTriangles(const std::vector<uint32_t>& list)
{
    std::vector<Triangle> triangles;
    for (size_t i = 0; i + 2 < list.size(); i += 3)
        triangles.push_back(Turned({list[i], list[i + 1], list[i + 2]}));
    std::sort(triangles.begin(), triangles.end());
    return triangles;
}

std::vector<Triangle> DecodedTriangles(const std::vector<uint32_t>& strip)
{
    std::vector<uint16_t> narrow(strip.begin(), strip.end());
    std::vector<int32_t> triangles;
    AppendStripAsTriangles(narrow.data(), uint32_t(narrow.size()), triangles);
    return SortedTriangles(std::vector<uint32_t>(triangles.begin(), triangles.end()));
}

// Part of a grid of quads, each cut along one of its diagonals at random, its triangles shuffled
// and turned: a manifold mesh of one winding.
std::vector<uint32_t> RandomGridMesh(std::mt19937& random, uint32_t side)
{
    std::vector<Triangle> triangles;
    for (uint32_t x = 0; x < side; ++x)
        for (uint32_t z = 0; z < side; ++z)
        {
            if (random() % 5 == 0)
                continue;
            const uint32_t a = x * (side + 1) + z, b = a + 1, c = a + side + 1, d = c + 1;
            if (random() % 2 == 0)
                triangles.insert(triangles.end(), {Triangle{a, b, d}, Triangle{a, d, c}});
            else
                triangles.insert(triangles.end(), {Triangle{a, b, c}, Triangle{b, d, c}});
        }
    std::shuffle(triangles.begin(), triangles.end(), random);
    std::vector<uint32_t> list;
    for (Triangle t : triangles)
    {
        for (uint32_t turn = random() % 3; turn > 0; --turn)
            t = {t[1], t[2], t[0]};
        list.insert(list.end(), t.begin(), t.end());
    }
    return list;
}

// The triangle's signed area in the (x, z) plane of the patch's vertex grid.
float SignedArea(const Triangle& t)
{
    const auto x = [](uint32_t v) { return float(v / kPatchSide); };
    const auto z = [](uint32_t v) { return float(v % kPatchSide); };
    return 0.5f * ((x(t[1]) - x(t[0])) * (z(t[2]) - z(t[0])) - (x(t[2]) - x(t[0])) * (z(t[1]) - z(t[0])));
}

// Whether a point lies strictly inside the triangle of grid vertices.
bool Covers(const Triangle& t, float px, float pz)
{
    const auto x = [](uint32_t v) { return float(v / kPatchSide); };
    const auto z = [](uint32_t v) { return float(v % kPatchSide); };
    const auto side = [&](uint32_t a, uint32_t b) {
        return (x(b) - x(a)) * (pz - z(a)) - (z(b) - z(a)) * (px - x(a));
    };
    const float s0 = side(t[0], t[1]), s1 = side(t[1], t[2]), s2 = side(t[2], t[0]);
    return (s0 > 0 && s1 > 0 && s2 > 0) || (s0 < 0 && s1 < 0 && s2 < 0);
}
} // namespace

TEST(Stripify, SmallCasesGiveTheirExactStrips)
{
    struct Case
    {
        const char* name;
        std::vector<uint32_t> triangles;
        std::vector<uint32_t> strip;
    };
    const Case cases[] = {
        {"one triangle", {4, 9, 2}, {2, 4, 9}},
        {"two sharing an edge", {0, 1, 2, 2, 1, 3}, {3, 2, 1, 0}},
        {"two apart", {0, 1, 2, 3, 4, 5}, {2, 0, 1, 1, 5, 5, 5, 3, 4}},
    };
    for (const Case& c : cases)
    {
        bool succeeded = false;
        EXPECT_EQ(Strip(c.triangles, &succeeded), c.strip) << c.name;
        EXPECT_TRUE(succeeded) << c.name;
        EXPECT_EQ(DecodedTriangles(c.strip), SortedTriangles(c.triangles)) << c.name;
    }
}

TEST(Stripify, RefusesMeshesWithoutTrianglesOrWithAnEdgeOfThreeAndLeavesNothing)
{
    for (const std::vector<uint32_t>& refused :
         {std::vector<uint32_t>{}, std::vector<uint32_t>{1, 2}, std::vector<uint32_t>{0, 1, 2, 1, 0, 3, 0, 1, 4}})
    {
        DynamicArray<uint32_t> out(kMemTempAlloc);
        out.push_back(99);
        EXPECT_FALSE(Stripify(refused.data(), uint32_t(refused.size()), out)) << refused.size();
        EXPECT_TRUE(out.empty());
    }
}

TEST(Stripify, RandomManifoldMeshesDecodeToTheirTrianglesWithTheirWinding)
{
    std::mt19937 random(175);
    for (int round = 0; round < 40; ++round)
    {
        const std::vector<uint32_t> mesh = RandomGridMesh(random, 2 + uint32_t(round % 7));
        bool succeeded = false;
        const std::vector<uint32_t> strip = Strip(mesh, &succeeded);
        ASSERT_TRUE(succeeded) << round;
        EXPECT_EQ(DecodedTriangles(strip), SortedTriangles(mesh)) << round;
        // The 16-bit entry builds the same strip.
        const std::vector<uint16_t> narrow(mesh.begin(), mesh.end());
        TriangleStripBuilder builder(kMemTempAlloc);
        StripResult result;
        ASSERT_TRUE(builder.Init(narrow.data(), uint32_t(narrow.size() / 3)) && builder.Compute(result));
        ASSERT_EQ(result.stripCount, 1u);
        EXPECT_EQ(std::vector<uint32_t>(result.indices, result.indices + result.lengths[0]), strip) << round;
    }
}

TEST(RadixSorter, SuccessiveSortsComposeAndSignedKeysPutNegativesFirst)
{
    RadixSorter sorter(kMemTempAlloc);
    const std::vector<uint32_t> minor = {3, 1, 2, 1, 3, 2};
    const std::vector<uint32_t> major = {0x300, 0x100, 0x300, 0x100, 0x100, 0x300};
    sorter.Sort(minor.data(), 6, false);
    const uint32_t* ranks = sorter.Sort(major.data(), 6, false);
    EXPECT_EQ(std::vector<uint32_t>(ranks, ranks + 6), (std::vector<uint32_t>{1, 3, 4, 2, 5, 0}));
    // Keys already in order in the current ranks keep them.
    const uint32_t* again = sorter.Sort(major.data(), 6, false);
    EXPECT_EQ(std::vector<uint32_t>(again, again + 6), (std::vector<uint32_t>{1, 3, 4, 2, 5, 0}));

    RadixSorter fresh(kMemTempAlloc);
    const std::vector<uint32_t> keys = {std::bit_cast<uint32_t>(int32_t(-5)), 7, std::bit_cast<uint32_t>(int32_t(-70000)), 0,
                                        0x7FFFFFFF, 7};
    const uint32_t* signedRanks = fresh.Sort(keys.data(), 6, true);
    EXPECT_EQ(std::vector<uint32_t>(signedRanks, signedRanks + 6), (std::vector<uint32_t>{2, 0, 3, 1, 5, 4}));
    // Another count starts from the identity.
    const uint32_t* unsignedRanks = fresh.Sort(keys.data(), 4, false);
    EXPECT_EQ(std::vector<uint32_t>(unsignedRanks, unsignedRanks + 4), (std::vector<uint32_t>{3, 1, 2, 0}));
}

TEST(PatchIndexStrips, EachListTilesTheCellsOnceWithOneWindingAndStitchesOnEvenVertices)
{
    for (uint32_t mask = 0; mask < 16; ++mask)
    {
        SCOPED_TRACE(mask);
        DynamicArray<uint32_t> list(kMemTempAlloc);
        BuildPatchTriangleList(mask, list);
        const auto clearBits = 4 - std::popcount(mask);
        ASSERT_EQ(list.size(), size_t(3 * (512 - 8 * clearBits)));
        std::vector<Triangle> triangles;
        for (size_t i = 0; i < list.size(); i += 3)
            triangles.push_back({list[i], list[i + 1], list[i + 2]});
        float area = 0.0f;
        for (const Triangle& t : triangles)
        {
            // One winding: every triangle turns the way the first interior cell's do.
            ASSERT_LT(SignedArea(t), 0.0f);
            area -= SignedArea(t);
            for (uint32_t vertex : t)
            {
                const uint32_t x = vertex / kPatchSide, z = vertex % kPatchSide;
                const bool odd = [&] {
                    if ((mask & kPatchEdgeX0) == 0 && x == 0)
                        return z % 2 == 1;
                    if ((mask & kPatchEdgeX16) == 0 && x == 16)
                        return z % 2 == 1;
                    if ((mask & kPatchEdgeZ16) == 0 && z == 16)
                        return x % 2 == 1;
                    if ((mask & kPatchEdgeZ0) == 0 && z == 0)
                        return x % 2 == 1;
                    return false;
                }();
                EXPECT_FALSE(odd) << vertex;
            }
        }
        EXPECT_EQ(area, 256.0f);
        // Every spot of every cell is covered by exactly one triangle (no spot lies on any edge:
        // edges run along x, z, x + z and x - z at whole values).
        for (uint32_t x = 0; x < 16; ++x)
            for (uint32_t z = 0; z < 16; ++z)
                for (const auto& offset : {std::pair{0.13f, 0.37f}, {0.37f, 0.13f}, {0.63f, 0.87f}, {0.87f, 0.63f}})
                {
                    const float px = float(x) + offset.first;
                    const float pz = float(z) + offset.second;
                    const auto covering = std::count_if(triangles.begin(), triangles.end(),
                                                        [px, pz](const Triangle& t) { return Covers(t, px, pz); });
                    ASSERT_EQ(covering, 1) << x << "," << z;
                }

        uint32_t count = 0;
        const uint16_t* strip = GetPatchIndexStrip(mask, count);
        ASSERT_NE(strip, nullptr);
        std::vector<uint16_t> decoded(3 * CountStripTriangles(strip, count));
        ConvertStripToTriangles(strip, count, decoded.data());
        EXPECT_EQ(SortedTriangles(std::vector<uint32_t>(decoded.begin(), decoded.end())),
                  SortedTriangles(std::vector<uint32_t>(list.begin(), list.end())));
        uint32_t highCount = 0;
        EXPECT_EQ(GetPatchIndexStrip(mask | 16, highCount), strip);
        EXPECT_EQ(highCount, count);
    }
}
