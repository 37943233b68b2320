#include "Runtime/Renderers/TriangleStrip.h"
#include "Tools/Fixtures/MeshFixtures.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
TEST(TriangleStrip, DegenerateJoinsAreSkippedAndParityFollowsThePositionInTheStrip)
{
    struct Case
    {
        std::vector<uint16_t> strip;
        std::vector<int32_t> triangles;
    };
    const std::vector<Case> cases = {
        {{}, {}},
        {{0}, {}},
        {{0, 1}, {}},
        {{0, 1, 2, 3}, {0, 1, 2, 2, 1, 3}},
        {{0, 1, 2, 2, 3, 4, 5}, {0, 1, 2, 3, 2, 4, 3, 4, 5}},
        {{4, 4, 4, 4}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::PrintToString(c.strip));
        const auto count = static_cast<uint32_t>(c.strip.size());
        EXPECT_EQ(CountStripTriangles(c.strip.data(), count) * 3, c.triangles.size());
        std::vector<uint16_t> converted(c.triangles.size() + 1, 0xBEEF);
        ConvertStripToTriangles(c.strip.data(), count, converted.data());
        EXPECT_EQ(std::vector<int32_t>(converted.begin(), converted.end() - 1), c.triangles);
        EXPECT_EQ(converted.back(), 0xBEEF); // nothing past the count
        // Appending keeps what the list held in front.
        std::vector<int32_t> appended = {-7};
        AppendStripAsTriangles(c.strip.data(), count, appended);
        std::vector<int32_t> expected = {-7};
        expected.insert(expected.end(), c.triangles.begin(), c.triangles.end());
        EXPECT_EQ(appended, expected);
    }
}

MeshPointer NewTopologyMesh()
{
    MeshPointer mesh = NewMesh("Topologies");
    std::vector<Vector3f> positions(8);
    for (uint32_t v = 0; v < 8; ++v)
        positions[v] = Vector3f(float(v), 0, 0);
    mesh->SetVertices(positions.data(), 8);
    mesh->SetSubMeshCount(3, false);
    const int32_t triangles[6] = {0, 1, 2, 2, 1, 3};
    const int32_t strip[5] = {4, 5, 6, 7, 0};
    const int32_t quads[10] = {0, 1, 2, 3, 4, 5, 6, 7, 1, 2};
    mesh->SetTriangles(triangles, 6, 0, MeshTopology::Triangles);
    mesh->SetTriangles(strip, 5, 1, MeshTopology::TriangleStrip);
    mesh->SetTriangles(quads, 10, 2, MeshTopology::Quads);
    return mesh;
}

TEST(MeshGeometryQueries, AllTrianglesOfTriangleStripAndQuadSubMeshesInOrder)
{
    MeshPointer mesh = NewTopologyMesh();
    std::vector<int32_t> all = {99};
    mesh->GetAllTriangles(all);
    const std::vector<int32_t> expected = {0, 1, 2, 2, 1, 3,          // triangles
                                           4, 5, 6, 6, 5, 7, 6, 7, 0, // strip
                                           0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}; // two whole quads
    EXPECT_EQ(all, expected);
    EXPECT_EQ(mesh->GetPrimitiveCount(), 2u + 3u + 4u);
}

TEST(MeshGeometryQueries, PrimitiveCountsPerTopologyWithShortStripsAddingNothing)
{
    struct Case
    {
        MeshTopology topology;
        uint32_t indices;
        uint32_t primitives;
    };
    const Case cases[] = {
        {MeshTopology::Triangles, 7, 2}, {MeshTopology::TriangleStrip, 5, 3}, {MeshTopology::TriangleStrip, 1, 0},
        {MeshTopology::TriangleStrip, 0, 0}, {MeshTopology::Quads, 9, 4}, {MeshTopology::Lines, 5, 2},
        {MeshTopology::LineStrip, 4, 3}, {MeshTopology::LineStrip, 0, 0}, {MeshTopology::Points, 5, 5},
        {static_cast<MeshTopology>(9), 6, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.topology));
        MeshPointer mesh = NewMesh();
        SubMesh& subMesh = mesh->GetSubMeshes()[0];
        subMesh.topology = static_cast<int32_t>(c.topology);
        subMesh.indexCount = c.indices;
        EXPECT_EQ(mesh->GetPrimitiveCount(), c.primitives);
    }
}

TEST(MeshGeometryQueries, ExtractPositionsAndUVs)
{
    MeshPointer mesh = NewTwoQuadMesh();
    std::vector<Vector3f> positions(8);
    mesh->ExtractPositions(positions.data());
    EXPECT_EQ(positions[2], Vector3f(0, 0.5f, 0));
    std::vector<Vector2f> uv(8, Vector2f(-1, -1)), none(8, Vector2f(-1, -1));
    mesh->ExtractUV(0, uv.data());
    EXPECT_EQ(uv[2], Vector2f(1, 1));
    mesh->ExtractUV(1, none.data()); // absent: untouched
    EXPECT_EQ(none[0], Vector2f(-1, -1));
}

TEST(MeshGeometryQueries, CopyTransformedMovesPointsAndNormalsButKeepsTheBounds)
{
    MeshPointer source = NewTwoQuadMesh();
    std::vector<Vector3f> normals(8, Normalize(Vector3f(1, 1, 0)));
    normals[1] = Vector3f(0, 0, 0);
    source->SetNormals(normals.data(), 8);
    std::vector<Vector4f> tangents(8, Vector4f(1, 1, 0, -1));
    source->SetTangents(tangents.data(), 8);
    source->GetSkin().resize(8, BoneInfluence{{1, 0, 0, 0}, {3, 0, 0, 0}});
    Matrix4x4f scaleX;
    scaleX.SetScale(Vector3f(2, 1, 1));
    MeshPointer copy = NewMesh("Copy");
    Mesh::CopyTransformed(*copy, *source, scaleX);

    ASSERT_EQ(copy->GetVertexCount(), 8u);
    EXPECT_EQ(copy->GetChannelMask(), source->GetChannelMask());
    const VertexData& data = copy->GetVertexData();
    EXPECT_EQ(data.ChannelBegin<Vector3f>(0)[1], Vector3f(0, -0.5f, 0)); // x 0 stays
    EXPECT_EQ(data.ChannelBegin<Vector3f>(0)[0], Vector3f(-2, -0.5f, 0));
    const Vector3f normal = data.ChannelBegin<Vector3f>(1)[0];
    const Vector3f expected = Normalize(Vector3f(0.5f, 1, 0));
    EXPECT_NEAR(normal.x, expected.x, 1e-6f);
    EXPECT_NEAR(normal.y, expected.y, 1e-6f);
    EXPECT_EQ(data.ChannelBegin<Vector3f>(1)[1], Vector3f(0, 0, 0)); // no direction to keep
    const Vector4f tangent = data.ChannelBegin<Vector4f>(5)[0];
    EXPECT_NEAR(tangent.x, expected.x, 1e-6f);
    EXPECT_EQ(tangent.w, -1.0f);
    EXPECT_EQ(data.ChannelBegin<ColorRGBA>(2)[4], ColorRGBA(0, 0, 255));
    EXPECT_EQ(data.ChannelBegin<Vector2f>(3)[2], Vector2f(1, 1));
    EXPECT_EQ(copy->GetIndexBuffer(), source->GetIndexBuffer());
    EXPECT_EQ(copy->GetSubMeshCount(), 2u);
    EXPECT_EQ(copy->GetSkin().size(), 8u);
    EXPECT_EQ(copy->GetSkin()[5].boneIndex[0], 3);
    EXPECT_EQ(copy->GetLocalAABB().m_Center, source->GetLocalAABB().m_Center);
    EXPECT_EQ(copy->GetLocalAABB().m_Extent, source->GetLocalAABB().m_Extent);
    EXPECT_EQ(copy->GetMaxBoneIndex(), 3); // recomputed from the copied skin
}
} // namespace
