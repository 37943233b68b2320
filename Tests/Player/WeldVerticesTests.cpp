#include "Runtime/Player/WeldVertices.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{
// A unit cube with 4 vertices per face and 2 triangles per face.
void MakeCube(std::vector<Vector3f>& vertices, std::vector<uint16_t>& indices)
{
    const int faces[6][4][3] = {
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},
        {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}}, {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}},
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, {{0, 1, 0}, {1, 1, 0}, {1, 1, 1}, {0, 1, 1}}};
    for (int f = 0; f < 6; ++f)
    {
        const uint16_t base = static_cast<uint16_t>(vertices.size());
        for (const auto& corner : faces[f])
            vertices.emplace_back(static_cast<float>(corner[0]), static_cast<float>(corner[1]),
                                  static_cast<float>(corner[2]));
        for (const uint16_t i : {0, 1, 2, 0, 2, 3})
            indices.push_back(static_cast<uint16_t>(base + i));
    }
}
} // namespace

TEST(WeldVertices, ACubeOfFacesWeldsToItsEightCorners)
{
    std::vector<Vector3f> vertices;
    std::vector<uint16_t> indices;
    MakeCube(vertices, indices);
    const std::vector<Vector3f> original = vertices;
    const std::vector<uint16_t> originalIndices = indices;
    std::vector<int32_t> remap;
    ASSERT_TRUE(WeldVertices(vertices, indices, remap));
    ASSERT_EQ(vertices.size(), 8u);
    ASSERT_EQ(indices.size(), 36u);
    ASSERT_EQ(remap.size(), 24u);
    // Every triangle corner still sits where it did.
    for (size_t i = 0; i < indices.size(); ++i)
    {
        ASSERT_LT(indices[i], 8u);
        const Vector3f& now = vertices[indices[i]];
        const Vector3f& before = original[originalIndices[i]];
        EXPECT_TRUE(now.x == before.x && now.y == before.y && now.z == before.z) << i;
    }
    std::set<std::tuple<float, float, float>> distinct;
    for (const Vector3f& v : vertices)
        distinct.insert({v.x, v.y, v.z});
    EXPECT_EQ(distinct.size(), 8u);
}

TEST(WeldVertices, NothingToMergeLeavesTheMeshAndGivesTheIdentity)
{
    std::vector<Vector3f> vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    std::vector<uint16_t> indices = {2, 1, 0};
    std::vector<int32_t> remap;
    EXPECT_FALSE(WeldVertices(vertices, indices, remap));
    EXPECT_EQ(vertices.size(), 3u);
    EXPECT_EQ(indices, (std::vector<uint16_t>{2, 1, 0}));
    EXPECT_EQ(remap, (std::vector<int32_t>{0, 1, 2}));

    std::vector<Vector3f> none;
    std::vector<uint16_t> noIndices;
    EXPECT_FALSE(WeldVertices(none, noIndices, remap));
    EXPECT_TRUE(remap.empty());
}

TEST(WeldVertices, AnIndexPastTheVerticesIsRefusedAndChangesNothing)
{
    std::vector<Vector3f> vertices = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}};
    std::vector<uint16_t> indices = {0, 1, 3};
    std::vector<int32_t> remap;
    ConsoleCapture console;
    EXPECT_FALSE(WeldVertices(vertices, indices, remap));
    EXPECT_TRUE(console.Contains("WeldVertices"));
    EXPECT_EQ(vertices.size(), 3u);
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 3}));
}
