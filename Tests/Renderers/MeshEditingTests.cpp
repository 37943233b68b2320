#include "Runtime/Renderers/MeshScripting.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tools/Fixtures/MeshFixtures.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// Counts the bounds notifications: only NotifyBoundsChanged reaches intermediate users.
class BoundsListener : public AssetUser
{
public:
    explicit BoundsListener(Mesh& mesh) : m_Node(this) { m_Node.InsertAfter(mesh.GetIntermediateUsers()); }
    void OnAssetDataChanged() override { ++changed; }
    void OnAssetCleanedUp() override {}
    int changed = 0;

private:
    AssetUserNode m_Node;
};

std::vector<Vector3f> Positions(uint32_t count)
{
    std::vector<Vector3f> positions(count);
    for (uint32_t i = 0; i < count; ++i)
        positions[i] = Vector3f(float(i), float(i % 3) - 1.0f, 0.5f * float(i % 2));
    return positions;
}

template <class T>
T ChannelValue(const Mesh& mesh, ShaderChannel channel, uint32_t vertex)
{
    return mesh.GetVertexData().ChannelBegin<T>(static_cast<int>(channel))[vertex];
}

bool SameBox(const AABB& a, const AABB& b)
{
    return a.m_Center == b.m_Center && a.m_Extent == b.m_Extent;
}

// A call that must fail, the message it must log, and the mesh it runs on.
struct FailingCall
{
    const char* name;
    std::function<void(Mesh&)> call;
    std::string message;
    bool readable = true;
};

TEST(MeshEditing, FailingCallsLogTheFirstFailedCheckAndLeaveTheMeshByteForByteUnchanged)
{
    const std::vector<Vector3f> five = Positions(5);
    const std::vector<Vector3f> three = Positions(3);
    const std::vector<Vector4f> tangents(5);
    const std::vector<Vector2f> uv(5);
    const std::vector<ColorRGBAf> colors(5);
    const std::vector<ColorRGBA> colors32(5);
    const std::vector<int32_t> seven = {0, 1, 2, 0, 2, 3, 99};
    const std::vector<int32_t> pastVertices = {0, 1, 8};
    const std::vector<int32_t> negative = {0, 1, -1};
    const std::vector<uint16_t> sixteen = {0, 1, 8};
    const std::string tooLarge = "Mesh.vertices is too large. A mesh may not have more than 65000 vertices.";
    const std::string outOfBounds = " is out of bounds. The supplied array needs to be the same size as the Mesh.vertices array.";
    const std::vector<FailingCall> calls = {
        {"65536 vertices", [](Mesh& m) { std::vector<Vector3f> many(65536); m.SetVertices(many.data(), 65536); }, tooLarge},
        {"fewer vertices than indexed",
         [&](Mesh& m) { m.SetVertices(three.data(), 3); },
         "Mesh.vertices is too small. The supplied vertex array has less vertices than are referenced by the triangles array."},
        {"normals", [&](Mesh& m) { m.SetNormals(five.data(), 5); }, "Mesh.normals" + outOfBounds},
        {"tangents", [&](Mesh& m) { m.SetTangents(tangents.data(), 5); }, "Mesh.tangents" + outOfBounds},
        {"uv", [&](Mesh& m) { m.SetUV(0, uv.data(), 5); }, "Mesh.uv" + outOfBounds},
        {"uv2", [&](Mesh& m) { m.SetUV(1, uv.data(), 5); }, "Mesh.uv2" + outOfBounds},
        {"colors", [&](Mesh& m) { m.SetColors(colors.data(), 5); }, "Mesh.colors" + outOfBounds},
        {"colors32", [&](Mesh& m) { m.SetColors32(colors32.data(), 5); }, "Mesh.colors" + outOfBounds},
        // Each of these also fails every later check: the first one is the one reported.
        {"null indices", [&](Mesh& m) { m.SetSubMeshIndices(nullptr, 7, 9, MeshTopology::Triangles, 0); },
         "failed setting triangles. triangles is NULL"},
        {"sub-mesh past the list", [&](Mesh& m) { m.SetTriangles(seven.data(), 7, 2, MeshTopology::Triangles); },
         "Failed setting triangles. Submesh index is out of bounds."},
        {"not whole triangles", [&](Mesh& m) { m.SetTriangles(seven.data(), 7, 0, MeshTopology::Triangles); },
         "Failed setting triangles. The number of supplied triangle indices must be a multiple of 3."},
        {"index past the vertices", [&](Mesh& m) { m.SetTriangles(pastVertices.data(), 3, 1, MeshTopology::Triangles); },
         "Failed setting triangles. Some indices are referencing out of bounds vertices."},
        {"negative index", [&](Mesh& m) { m.SetTriangles(negative.data(), 3, 1, MeshTopology::Triangles); },
         "Failed setting triangles. Some indices are referencing out of bounds vertices."},
        {"16-bit index past the vertices",
         [&](Mesh& m) { m.SetSubMeshIndices(sixteen.data(), 3, 0, MeshTopology::Triangles, Mesh::kIndices16Bit); },
         "Failed setting triangles. Some indices are referencing out of bounds vertices."},
        {"negative sub-mesh count", [](Mesh& m) { MeshScriptingSetSubMeshCount(m, -1); },
         "subMeshCount can't be set to negative value"},
        {"script sub-mesh -1", [&](Mesh& m) { MeshScriptingSetTriangles(m, negative.data(), 3, -1); },
         "Failed setting triangles. Submesh index is out of bounds."},
        {"triangles of lines",
         [](Mesh& m) {
             m.GetSubMeshes()[1].topology = static_cast<int32_t>(MeshTopology::Lines);
             std::vector<int32_t> out = {7};
             m.AppendTriangles(out, 1);
             EXPECT_EQ(out, std::vector<int32_t>{7});
             m.GetSubMeshes()[1].topology = 0;
         },
         "Failed getting triangles. Submesh topology is lines or points."},
        {"triangles of a missing sub-mesh", [](Mesh& m) { std::vector<int32_t> out; m.AppendTriangles(out, 5); },
         "Failed getting triangles. Submesh index is out of bounds."},
        // The readable-only members on a mesh that is not readable.
        {"script vertices", [&](Mesh& m) { MeshScriptingSetVertices(m, five.data(), 5); },
         "Not allowed to access vertices on mesh 'Two Quads'", false},
        {"script normals", [&](Mesh& m) { MeshScriptingSetNormals(m, nullptr, 0); },
         "Not allowed to access normals on mesh 'Two Quads'", false},
        {"script tangents", [&](Mesh& m) { MeshScriptingSetTangents(m, nullptr, 0); },
         "Not allowed to access tangents on mesh 'Two Quads'", false},
        {"script uv", [&](Mesh& m) { MeshScriptingSetUV(m, nullptr, 0); }, "Not allowed to access uv on mesh 'Two Quads'", false},
        {"script colors", [&](Mesh& m) { MeshScriptingSetColors(m, nullptr, 0); },
         "Not allowed to access colors on mesh 'Two Quads'", false},
        {"script colors32", [&](Mesh& m) { MeshScriptingSetColors32(m, nullptr, 0); },
         "Not allowed to access colors on mesh 'Two Quads'", false},
        {"script triangles", [&](Mesh& m) { MeshScriptingSetTriangleList(m, nullptr, 0); },
         "Not allowed to access triangles on mesh 'Two Quads'", false},
        {"script SetTriangles", [&](Mesh& m) { MeshScriptingSetTriangles(m, nullptr, 0, 0); },
         "Not allowed to call SetTriangles() on mesh 'Two Quads'", false},
    };
    for (const FailingCall& row : calls)
    {
        SCOPED_TRACE(row.name);
        MeshPointer mesh = NewTwoQuadMesh();
        mesh->SetIsReadable(row.readable);
        const std::vector<uint8_t> before = WriteObjectBytes(*mesh);
        ConsoleCapture console;
        row.call(*mesh);
        ASSERT_EQ(console.Prints().size(), 1u) << console.Text();
        EXPECT_NE(console.Text().find(row.message), std::string::npos) << console.Text();
        EXPECT_EQ(WriteObjectBytes(*mesh), before);
    }
}

TEST(MeshEditing, TheLimitOfVerticesIsAccepted)
{
    MeshPointer mesh = NewMesh();
    std::vector<Vector3f> most(Mesh::kMaxVertexCount, Vector3f(1, 2, 3));
    most.back() = Vector3f(-1, 0, 5);
    mesh->SetVertices(most.data(), Mesh::kMaxVertexCount);
    EXPECT_EQ(mesh->GetVertexCount(), 65535u);
    EXPECT_EQ(mesh->GetLocalAABB().GetMin(), Vector3f(-1, 0, 3));
    // No array at all: no vertices and a zero box.
    mesh->SetVertices(nullptr, 0);
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    EXPECT_TRUE(SameBox(mesh->GetLocalAABB(), AABB::zero));
}

TEST(MeshEditing, GrowingGivesNewVerticesDefaultsAndRecomputesTheBoundsOnlyWhenTheCountChanges)
{
    MeshPointer mesh = NewTwoQuadMesh();
    const std::vector<Vector2f> second(8, Vector2f(0.25f, 0.75f));
    mesh->SetUV(1, second.data(), 8);
    BoundsListener listener(*mesh);

    // Same count, new positions: the bounds stay until recomputed.
    const AABB before = mesh->GetLocalAABB();
    std::vector<Vector3f> moved = Positions(8);
    mesh->SetVertices(moved.data(), 8);
    EXPECT_TRUE(SameBox(mesh->GetLocalAABB(), before));
    EXPECT_EQ(listener.changed, 0);

    std::vector<Vector3f> grown = Positions(10);
    mesh->SetVertices(grown.data(), 10);
    ASSERT_EQ(mesh->GetVertexCount(), 10u);
    EXPECT_EQ(listener.changed, 1);
    EXPECT_EQ(mesh->GetLocalAABB().GetMin(), Vector3f(0, -1, 0));
    EXPECT_EQ(mesh->GetLocalAABB().GetMax(), Vector3f(9, 1, 0.5f));
    for (uint32_t v : {8u, 9u})
    {
        EXPECT_EQ(ChannelValue<Vector3f>(*mesh, ShaderChannel::Vertex, v), grown[v]);
        EXPECT_EQ(ChannelValue<Vector3f>(*mesh, ShaderChannel::Normal, v), Vector3f(0, 0, 0));
        EXPECT_EQ(ChannelValue<ColorRGBA>(*mesh, ShaderChannel::Color, v), ColorRGBA(255, 255, 255, 255));
        EXPECT_EQ(ChannelValue<Vector2f>(*mesh, ShaderChannel::TexCoord0, v), Vector2f(0, 0));
        // The second set copies the (new) first set.
        EXPECT_EQ(ChannelValue<Vector2f>(*mesh, ShaderChannel::TexCoord1, v),
                  ChannelValue<Vector2f>(*mesh, ShaderChannel::TexCoord0, v));
    }
    // Old vertices keep their values.
    EXPECT_EQ(ChannelValue<Vector2f>(*mesh, ShaderChannel::TexCoord1, 7), Vector2f(0.25f, 0.75f));
    EXPECT_EQ(ChannelValue<Vector3f>(*mesh, ShaderChannel::Normal, 7), Vector3f(0, 0, -1));

    // Fewer vertices, none of the dropped ones indexed.
    MeshPointer fewer = NewTwoQuadMesh();
    const std::vector<int32_t> firstQuadOnly = {0, 1, 2};
    fewer->SetSubMeshCount(1, false);
    fewer->SetTriangles(firstQuadOnly.data(), 3, 0, MeshTopology::Triangles);
    std::vector<Vector3f> four = Positions(4);
    fewer->SetVertices(four.data(), 4);
    EXPECT_EQ(fewer->GetVertexCount(), 4u);
    EXPECT_EQ(fewer->GetLocalAABB().GetMax(), Vector3f(3, 1, 0.5f));
}

TEST(MeshEditing, ChannelSettersConvertColoursAndRemoveChannelsGivenNothing)
{
    MeshPointer mesh = NewTwoQuadMesh();
    std::vector<ColorRGBAf> colors(8, ColorRGBAf(1.5f, -0.2f, 0.5f, 1.0f));
    mesh->SetColors(colors.data(), 8);
    EXPECT_EQ(ChannelValue<ColorRGBA>(*mesh, ShaderChannel::Color, 3), ColorRGBA(255, 0, 128, 255));

    mesh->SetNormals(nullptr, 0);
    EXPECT_EQ(mesh->GetChannelMask() & kNormalBit, 0u);
    std::vector<Vector4f> tangents(8, Vector4f(1, 0, 0, -1));
    mesh->SetTangents(tangents.data(), 8);
    EXPECT_EQ(ChannelValue<Vector4f>(*mesh, ShaderChannel::Tangent, 5).w, -1.0f);
    // The first UV set gets its channel; positions are untouched.
    const Vector3f kept = ChannelValue<Vector3f>(*mesh, ShaderChannel::Vertex, 5);
    std::vector<Vector2f> uv2(8, Vector2f(2, 3));
    mesh->SetUV(1, uv2.data(), 8);
    EXPECT_EQ(ChannelValue<Vector2f>(*mesh, ShaderChannel::TexCoord1, 6), Vector2f(2, 3));
    EXPECT_EQ(ChannelValue<Vector3f>(*mesh, ShaderChannel::Vertex, 5), kept);

    // Stream compression turns every array setter into nothing, silently.
    mesh->SetStreamCompression(1);
    const std::vector<uint8_t> before = WriteObjectBytes(*mesh);
    ConsoleCapture console;
    mesh->SetColors(nullptr, 0);
    std::vector<Vector3f> many(70000);
    mesh->SetVertices(many.data(), 70000);
    EXPECT_TRUE(console.Prints().empty());
    EXPECT_EQ(WriteObjectBytes(*mesh), before);
}

TEST(MeshEditing, ReplacingASubMeshMovesTheOnesAfterIt)
{
    MeshPointer mesh = NewMesh();
    std::vector<Vector3f> positions = Positions(12);
    mesh->SetVertices(positions.data(), 12);
    mesh->SetSubMeshCount(3, true);
    const std::vector<int32_t> six = {0, 1, 2, 2, 1, 3}, three = {4, 5, 6}, nine = {7, 8, 9, 9, 8, 10, 10, 11, 7};
    ASSERT_TRUE(mesh->SetTriangles(six.data(), 6, 0, MeshTopology::Triangles));
    ASSERT_TRUE(mesh->SetTriangles(three.data(), 3, 1, MeshTopology::Triangles));
    ASSERT_TRUE(mesh->SetTriangles(nine.data(), 9, 2, MeshTopology::Triangles));
    EXPECT_EQ(mesh->GetSubMesh(2).firstByte, 18u);
    const std::vector<int32_t> twelve = {4, 5, 6, 6, 5, 4, 1, 2, 3, 3, 2, 1};
    ASSERT_TRUE(mesh->SetTriangles(twelve.data(), 12, 1, MeshTopology::Triangles));
    EXPECT_EQ(mesh->GetSubMesh(2).firstByte, 36u);
    EXPECT_EQ(mesh->GetIndexCount(), 27u);
    EXPECT_EQ(mesh->GetSubMesh(1).firstVertex, 1u);
    EXPECT_EQ(mesh->GetSubMesh(1).vertexCount, 6u);
    std::vector<int32_t> all;
    mesh->GetAllTriangles(all);
    std::vector<int32_t> expected = six;
    expected.insert(expected.end(), twelve.begin(), twelve.end());
    expected.insert(expected.end(), nine.begin(), nine.end());
    EXPECT_EQ(all, expected);
    // Four indices make a quad; the sub-mesh box covers just its vertices.
    const std::vector<int32_t> quad = {0, 1, 2, 3};
    ASSERT_TRUE(mesh->SetTriangles(quad.data(), 4, 2, MeshTopology::Quads));
    EXPECT_EQ(mesh->GetSubMesh(2).localAABB.GetMax(), Vector3f(3, 1, 0.5f));
    EXPECT_EQ(mesh->GetSubMesh(2).localAABB.GetMin(), Vector3f(0, -1, 0));
}

TEST(MeshEditing, CanvasFlagsMakeRoomWithoutReadingAndTreeFlagsTakeTheWholeRange)
{
    MeshPointer mesh = NewTwoQuadMesh();
    BoundsListener listener(*mesh);
    const uint32_t canvas = Mesh::kIndices16Bit | Mesh::kIndicesOnlyMakeRoom | Mesh::kIndicesNoBounds;
    ASSERT_EQ(canvas, 41u);
    ASSERT_TRUE(mesh->SetSubMeshIndices(nullptr, 9, 0, MeshTopology::Triangles, canvas));
    EXPECT_EQ(listener.changed, 0);
    EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 9u);
    EXPECT_EQ(mesh->GetSubMesh(1).firstByte, 18u);
    uint16_t* room = mesh->GetSubMeshIndexPointer(0);
    ASSERT_NE(room, nullptr);
    // The old six indices stay; the new room is zero.
    const std::vector<uint16_t> kept(room, room + 9);
    EXPECT_EQ(kept, (std::vector<uint16_t>{0, 2, 1, 0, 3, 2, 0, 0, 0}));
    const uint16_t written[9] = {4, 5, 6, 4, 6, 7, 0, 1, 2};
    std::copy(written, written + 9, room);
    std::vector<int32_t> all;
    mesh->GetAllTriangles(all);
    EXPECT_EQ(all.size(), 15u);
    EXPECT_EQ(all[0], 4);

    const uint32_t trees = Mesh::kIndices16Bit | Mesh::kIndicesWholeVertexRange;
    ASSERT_EQ(trees, 17u);
    mesh->SetBounds(AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6)));
    listener.changed = 0;
    const uint16_t one[3] = {5, 6, 7};
    ASSERT_TRUE(mesh->SetSubMeshIndices(one, 3, 0, MeshTopology::Triangles, trees));
    const SubMesh& first = mesh->GetSubMesh(0);
    EXPECT_EQ(first.firstVertex, 0u);
    EXPECT_EQ(first.vertexCount, 8u);
    EXPECT_TRUE(SameBox(first.localAABB, mesh->GetLocalAABB()));
    EXPECT_EQ(listener.changed, 0);
    // Plain scripting triangles compute the range and send the bounds.
    const int32_t later[3] = {5, 6, 7};
    ASSERT_TRUE(mesh->SetTriangles(later, 3, 1, MeshTopology::Triangles));
    EXPECT_EQ(mesh->GetSubMesh(1).firstVertex, 5u);
    EXPECT_EQ(mesh->GetSubMesh(1).vertexCount, 3u);
    EXPECT_EQ(listener.changed, 1);
}

TEST(MeshEditing, SubMeshCountAndClear)
{
    MeshPointer mesh = NewTwoQuadMesh();
    mesh->SetSubMeshCount(4, true);
    EXPECT_EQ(mesh->GetSubMesh(3).firstByte, 24u);
    EXPECT_EQ(mesh->GetSubMesh(3).indexCount, 0u);
    mesh->SetSubMeshCount(1, true);
    EXPECT_EQ(mesh->GetIndexCount(), 6u);
    mesh->SetSubMeshCount(0, true);
    EXPECT_EQ(mesh->GetIndexCount(), 0u);
    EXPECT_EQ(mesh->GetSubMeshCount(), 0u);

    for (bool keep : {true, false})
    {
        SCOPED_TRACE(keep);
        MeshPointer cleared = NewTwoQuadMesh();
        cleared->GetSkin().resize(8);
        cleared->GetBindPoses().resize(2);
        const uint32_t channels = cleared->GetChannelMask();
        cleared->Clear(keep);
        EXPECT_EQ(cleared->GetVertexCount(), 0u);
        EXPECT_EQ(cleared->GetChannelMask(), keep ? channels : 0u);
        EXPECT_EQ(cleared->GetSubMeshCount(), 1u);
        EXPECT_EQ(cleared->GetSubMesh(0).indexCount, 0u);
        EXPECT_TRUE(cleared->GetSkin().empty());
        EXPECT_EQ(cleared->GetBindPoses().size(), 2u);
        EXPECT_EQ(cleared->GetIndexCount(), 0u);
    }
}

TEST(MeshScripting, MembersRunTheirStepsAndTheGuardKeepsNonReadableMeshesUnchanged)
{
    MeshPointer mesh(MeshScriptingCreate(nullptr));
    ASSERT_NE(mesh, nullptr);
    EXPECT_NE(mesh->GetInstanceID(), 0);
    EXPECT_NE(mesh->GetMeshID(), 0u); // awakened as made from code

    std::vector<Vector3f> positions = Positions(6);
    MeshScriptingSetVertices(*mesh, positions.data(), 6);
    std::vector<Vector2f> uv(6, Vector2f(0.5f, 0.5f));
    MeshScriptingSetUV(*mesh, uv.data(), 6);
    MeshScriptingSetSubMeshCount(*mesh, 3);
    const int32_t triangles[6] = {0, 1, 2, 3, 4, 5};
    MeshScriptingSetTriangles(*mesh, triangles, 3, 2);
    // The triangles property leaves one sub-mesh holding them.
    MeshScriptingSetTriangleList(*mesh, triangles, 6);
    ASSERT_EQ(mesh->GetSubMeshCount(), 1u);
    EXPECT_EQ(mesh->GetIndexCount(), 6u);
    EXPECT_FALSE(mesh->IsDynamic());
    MeshScriptingMarkDynamic(*mesh);
    EXPECT_TRUE(mesh->IsDynamic());
    // Clear() from script keeps the layout.
    MeshScriptingClear(*mesh, true);
    EXPECT_EQ(mesh->GetChannelMask(), 1u | kUV0Bit);

    MeshPointer locked = NewTwoQuadMesh();
    locked->SetIsReadable(false);
    const std::vector<uint8_t> before = WriteObjectBytes(*locked);
    ConsoleCapture console;
    MeshScriptingMarkDynamic(*locked);
    EXPECT_TRUE(console.Prints().empty());
    EXPECT_FALSE(locked->IsDynamic());
    EXPECT_EQ(WriteObjectBytes(*locked), before);
    (void)kColorBit;
    (void)kUV1Bit;
}
} // namespace
