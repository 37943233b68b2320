// A patch's vertices as the vertex buffer receives them: 289 vertices 32 bytes apart with the
// position, normal and one UV pair that both texture coordinate sets read, laid out as the patch's
// level samples the heightmap; border normals taken across into a neighbour through the
// renderer's links; the shared strip and its count in the draw record.
#include "Modules/Terrain/PatchIndexStrips.h"
#include "Modules/Terrain/TerrainNeighborLinks.h"
#include "Modules/Terrain/TerrainPatchDrawRecord.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"
#include "Tests/Terrain/TerrainFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace
{
// Patch tables computed, as drawn terrains have them.
template <class RawHeight>
TerrainData& MakeTerrain(MadeObjects& made, int32_t levels, const Vector3f& scale, RawHeight rawHeight)
{
    TerrainData& terrain = MakeTerrainOfHeights(made, levels, scale, rawHeight);
    DynamicArray<int32_t> recomputed(kMemTempAlloc);
    terrain.GetHeightmap().RecomputeInvalidPatches(recomputed);
    return terrain;
}

struct UploadedVertex
{
    Vector3f position;
    Vector3f normal;
    float u, v;
};

UploadedVertex VertexOf(RecordingVBO& vbo, int index)
{
    UploadedVertex vertex;
    std::memcpy(&vertex, vbo.GetStreamData(0) + size_t(index) * vbo.GetCopyStream(0).stride, sizeof(vertex));
    return vertex;
}
} // namespace

TEST(HeightmapPatchMesh, APatchHands289VerticesOfItsLevelToTheVertexBuffer)
{
    MadeObjects made;
    const Vector3f scale(2.0f, 500.0f, 3.0f);
    Heightmap& heightmap =
        MakeTerrain(made, 2, scale, [](int32_t x, int32_t z) { return int16_t(x * 131 + z * 17); }).GetHeightmap();
    RecordingVBO vbo;
    TerrainPatchDrawRecord record;
    heightmap.UpdatePatchMesh(vbo, record, 1, 0, 1, nullptr);

    EXPECT_EQ(vbo.vertexUploads, 1);
    EXPECT_EQ(vbo.GetCopyVertexCount(), 289u);
    EXPECT_EQ(vbo.GetCopyStream(0).stride, 32);
    const struct
    {
        ShaderChannel channel;
        uint8_t offset, dimension;
    } channels[] = {{ShaderChannel::Vertex, 0, 3}, {ShaderChannel::Normal, 12, 3}, {ShaderChannel::TexCoord0, 24, 2},
                    {ShaderChannel::TexCoord1, 24, 2}};
    for (const auto& c : channels)
    {
        const ChannelInfo& info = vbo.uploadedChannels[int(c.channel)];
        EXPECT_EQ(info.offset, c.offset) << int(c.channel);
        EXPECT_EQ(info.dimension, c.dimension) << int(c.channel);
        EXPECT_EQ(info.format, uint8_t(VertexChannelFormat::Float)) << int(c.channel);
    }
    EXPECT_EQ(vbo.uploadedChannels[int(ShaderChannel::Color)].dimension, 0);
    EXPECT_EQ(record.vertexCount, 289);
    EXPECT_EQ(record.bounds.m_Center, heightmap.GetPatchBounds(1, 0, 1).m_Center);
    EXPECT_EQ(record.bounds.m_Extent, heightmap.GetPatchBounds(1, 0, 1).m_Extent);

    // Vertex (i, j) = 17 i + j stands on sample ((16 + i) × 2, j × 2): level 1 takes every second.
    for (const auto& [i, j] : {std::pair{0, 0}, {3, 5}, {16, 16}, {16, 0}})
    {
        const UploadedVertex vertex = VertexOf(vbo, i * 17 + j);
        const int32_t x = (16 + i) * 2, z = j * 2;
        EXPECT_EQ(vertex.position.x, (scale.x * float(16 + i)) * 2.0f);
        EXPECT_EQ(vertex.position.z, (scale.z * float(j)) * 2.0f);
        EXPECT_FLOAT_EQ(vertex.position.y, heightmap.GetHeight(x, z));
        EXPECT_FLOAT_EQ(vertex.u, float(x) / 64.0f);
        EXPECT_FLOAT_EQ(vertex.v, float(z) / 64.0f);
        const Vector3f normal = heightmap.ComputeNormal(x, z);
        EXPECT_EQ(vertex.normal, normal);
    }

    heightmap.UpdatePatchIndices(vbo, record, kPatchEdgeX0 | kPatchEdgeZ0);
    uint32_t count = 0;
    const uint16_t* strip = GetPatchIndexStrip(kPatchEdgeX0 | kPatchEdgeZ0, count);
    EXPECT_EQ(vbo.uploadedIndices, std::vector<uint16_t>(strip, strip + count));
    EXPECT_EQ(record.indexCount, int32_t(count));
    EXPECT_EQ(record.topology, int32_t(GfxPrimitiveType::TriangleStrip));

    // Outside the level's grid nothing is handed over.
    RecordingVBO untouched;
    heightmap.UpdatePatchMesh(untouched, record, 2, 0, 1, nullptr);
    EXPECT_EQ(untouched.vertexUploads, 0);
}

TEST(HeightmapPatchMesh, BorderNormalsCrossIntoANeighbourThroughTheRenderersLinks)
{
    MadeObjects made;
    const Vector3f scale(1.0f, 327.66f, 1.0f);
    // One slope rising along x across both terrains: the left one ends where the right begins.
    TerrainData& left = MakeTerrain(made, 1, scale, [](int32_t x, int32_t z) { return int16_t(100 * x + 10 * z); });
    TerrainData& right = MakeTerrain(made, 1, scale, [](int32_t x, int32_t z) { return int16_t(100 * (x + 32) + 10 * z); });
    TerrainNeighborLinks leftLinks{PPtr<TerrainData>(&left)};
    TerrainNeighborLinks rightLinks{PPtr<TerrainData>(&right)};
    leftLinks.right = &rightLinks;
    rightLinks.left = &leftLinks;
    const Heightmap& heightmap = right.GetHeightmap();
    const Vector3f inside = heightmap.ComputeNormal(10, 8);

    RecordingVBO linked;
    TerrainPatchDrawRecord record;
    heightmap.UpdatePatchMesh(linked, record, 0, 0, 0, &rightLinks);
    const Vector3f across = VertexOf(linked, 0 * 17 + 8).normal;
    EXPECT_NEAR(across.x, inside.x, 1e-6f);
    EXPECT_NEAR(across.y, inside.y, 1e-6f);
    EXPECT_NEAR(across.z, inside.z, 1e-6f);
    EXPECT_FLOAT_EQ(heightmap.GetHeightAcrossNeighbors(-3, 8, &rightLinks), left.GetHeightmap().GetHeight(29, 8));

    // Without the links the border is clamped, and a neighbour whose data does not resolve is
    // not entered: half the slope either way.
    TerrainNeighborLinks lost{PPtr<TerrainData>(&right)};
    TerrainNeighborLinks missing;
    lost.left = &missing;
    const TerrainNeighborLinks* noLinks = nullptr;
    for (const TerrainNeighborLinks* links : {noLinks, static_cast<const TerrainNeighborLinks*>(&lost)})
    {
        RecordingVBO vbo;
        heightmap.UpdatePatchMesh(vbo, record, 0, 0, 0, links);
        const Vector3f clamped = VertexOf(vbo, 8).normal;
        EXPECT_EQ(clamped, heightmap.ComputeNormal(0, 8));
        EXPECT_GT(clamped.y, inside.y);
    }
}
