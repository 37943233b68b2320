#include "Runtime/Gfx/GraphicsCaps.h"
#include "Tools/Fixtures/RecordingGfxDevice.h"
#include "Tools/Fixtures/MeshFixtures.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

namespace
{
class MeshVertexBuffer : public ::testing::Test
{
protected:
    void SetUp() override { savedHalf = GetGraphicsCaps().hasHighPrecisionVertexHalf; }
    void TearDown() override { GetGraphicsCaps().hasHighPrecisionVertexHalf = savedHalf; }

    RecordingVBO& BufferOf(Mesh& mesh) { return *static_cast<RecordingVBO*>(mesh.PeekVertexBuffer()); }

    CurrentRecordingDevice current;
    RecordingGfxDevice& device = current.device;
    bool savedHalf = false;
};

TEST_F(MeshVertexBuffer, AnUnchangedMeshUploadsNothing)
{
    MeshPointer mesh = NewTwoQuadMesh();
    mesh->Awaken(AwakeMode::CreatedFromCode);
    VBO* vbo = mesh->GetVertexBuffer(kVertexBit | kNormalBit);
    ASSERT_NE(vbo, nullptr);
    RecordingVBO& recording = BufferOf(*mesh);
    EXPECT_EQ(recording.vertexUploads, 1);
    EXPECT_EQ(recording.indexUploads, 1);
    EXPECT_EQ(recording.uploadedIndices.size(), 12u);
    for (int frame = 0; frame < 3; ++frame)
        EXPECT_EQ(mesh->GetVertexBuffer(kVertexBit | kNormalBit), vbo);
    EXPECT_EQ(recording.vertexUploads, 1);
    EXPECT_EQ(recording.indexUploads, 1);

    // A changed channel refills the vertices only; changed indices the indices only.
    mesh->MarkModified(kVertexBit, false);
    mesh->GetVertexBuffer(kVertexBit);
    EXPECT_EQ(recording.vertexUploads, 2);
    EXPECT_EQ(recording.indexUploads, 1);
    mesh->MarkModified(0, true);
    mesh->GetVertexBuffer(kVertexBit);
    EXPECT_EQ(recording.vertexUploads, 2);
    EXPECT_EQ(recording.indexUploads, 2);
    EXPECT_EQ(device.createdBuffers, 1);
}

TEST_F(MeshVertexBuffer, TheSecondUVSetAskedOfAMeshWithOnlyTheFirstReadsTheFirst)
{
    MeshPointer mesh = NewTwoQuadMesh();
    mesh->GetVertexBuffer(kVertexBit | kUV1Bit);
    const RecordingVBO& recording = BufferOf(*mesh);
    EXPECT_EQ(std::bit_cast<uint32_t>(recording.uploadedChannels[4]), std::bit_cast<uint32_t>(recording.uploadedChannels[3]));
    EXPECT_NE(recording.uploadedChannels[4].dimension, 0);
    EXPECT_NE(recording.GetCopyStream(0).channelMask & kUV1Bit, 0u);
    EXPECT_EQ(mesh->GetChannelMask() & kUV1Bit, 0u); // the mesh itself is unchanged
}

TEST_F(MeshVertexBuffer, ColoursAskedOfAReadableMeshWithoutThemBecomeWhite)
{
    MeshGeometry geometry = TwoQuadGeometry();
    geometry.colors.clear();
    MeshPointer mesh = NewMesh();
    AssignMeshGeometry(*mesh, geometry);
    mesh->GetVertexBuffer(kVertexBit | kColorBit);
    ASSERT_NE(mesh->GetChannelMask() & kColorBit, 0u);
    const StridedChannel<ColorRGBA> colors = mesh->GetVertexData().ChannelBegin<ColorRGBA>(2);
    EXPECT_EQ(colors[7].GetPacked(), 0xFFFFFFFFu);
}

TEST_F(MeshVertexBuffer, ANonReadableMeshFreesItsCPUDataOnlyWhenTheBufferAllows)
{
    for (const bool drawsFromSource : {false, true})
    {
        SCOPED_TRACE(drawsFromSource);
        device.newBuffersDrawFromSource = drawsFromSource;
        MeshGeometry geometry = TwoQuadGeometry();
        geometry.colors.clear();
        MeshPointer mesh = NewMesh();
        AssignMeshGeometry(*mesh, geometry);
        mesh->SetIsReadable(false);
        mesh->Awaken(AwakeMode::LoadedOnDemand);
        RecordingVBO& recording = BufferOf(*mesh);
        // Colours went up before the vertices could go.
        EXPECT_NE(recording.GetCopyStream(0).channelMask & kColorBit, 0u);
        EXPECT_EQ(mesh->GetVertexData().GetDataPtr() == nullptr, !drawsFromSource);
        EXPECT_EQ(mesh->GetIndexBuffer().empty(), !drawsFromSource);
        EXPECT_EQ(recording.cpuCopyDrops, drawsFromSource ? 0 : 1);
        EXPECT_EQ(mesh->GetVertexCount(), 8u);
        // The buffer is answered as it is from then on.
        EXPECT_EQ(mesh->GetVertexBuffer(kVertexBit | kUV1Bit), &recording);
    }
}

TEST_F(MeshVertexBuffer, WithoutHalfFloatSupportEveryMeshIsFullPrecision)
{
    for (const bool halfVertices : {false, true})
    {
        GetGraphicsCaps().hasHighPrecisionVertexHalf = halfVertices;
        for (uint8_t setting : {0, 1, 2})
        {
            MeshPointer mesh = NewTwoQuadMesh();
            mesh->SetStreamCompression(setting);
            const ChannelFormatSet formats = mesh->ChooseChannelFormats();
            const ChannelFormatSet& expected = GetChannelFormatSet(halfVertices ? setting : 0);
            EXPECT_EQ(std::memcmp(&formats, &expected, sizeof(formats)), 0) << int(setting) << " " << halfVertices;
            if (!halfVertices)
            {
                mesh->Awaken(AwakeMode::CreatedFromCode);
                EXPECT_TRUE(mesh->GetVertexData().HasChannelFormats(FullPrecisionFormats));
            }
        }
    }
}

TEST_F(MeshVertexBuffer, AMeshWithoutIndicesHasNoBufferAndLosesTheOneItHad)
{
    MeshPointer mesh = NewTwoQuadMesh();
    ASSERT_NE(mesh->GetVertexBuffer(kVertexBit), nullptr);
    mesh->GetIndexBuffer().clear();
    mesh->MarkModified(0, true);
    EXPECT_EQ(mesh->GetVertexBuffer(kVertexBit), nullptr);
    EXPECT_EQ(device.deletedBuffers, 1);
    MeshPointer empty = NewMesh();
    EXPECT_EQ(empty->GetVertexBuffer(kVertexBit), nullptr);
    EXPECT_EQ(device.createdBuffers, 1);
}

TEST_F(MeshVertexBuffer, SkinOrBlendShapesChooseTheSplitLayoutAndNewVerticesGetZeroWeights)
{
    MeshPointer mesh = NewTwoQuadMesh();
    EXPECT_TRUE(mesh->GetVertexData().FitsStreamLayout(SingleStreamLayout));
    mesh->GetSkin().resize(8, BoneInfluence{{1, 0, 0, 0}, {3, 0, 0, 0}});
    mesh->Awaken(AwakeMode::CreatedFromCode);
    EXPECT_EQ(mesh->GetVertexData().GetStream(1).channelMask, kColorBit | kUV0Bit);
    EXPECT_EQ(mesh->PeekVertexBuffer(), nullptr); // skinned meshes are uploaded by their renderers
    // Values survive the move into two streams.
    EXPECT_EQ(mesh->GetVertexData().ChannelBegin<Vector3f>(0)[6].x, 1.0f);
    EXPECT_EQ(mesh->GetVertexData().ChannelBegin<ColorRGBA>(2)[6].b, 255);
    mesh->ResizeVertices(10, mesh->GetChannelMask());
    ASSERT_EQ(mesh->GetSkin().size(), 10u);
    EXPECT_EQ(mesh->GetSkin()[9].weight[0], 0.0f);
    EXPECT_EQ(mesh->GetSkin()[9].boneIndex[0], 0);
    EXPECT_EQ(mesh->GetSkin()[7].boneIndex[0], 3);

    MeshPointer shaped = NewTwoQuadMesh();
    shaped->GetBlendShapeData().vertices.resize(1);
    const VertexStreamLayout layout = shaped->ChooseStreamLayout();
    EXPECT_EQ(std::memcmp(&layout, &SplitSkinStreamLayout, sizeof(VertexStreamLayout)), 0);
}

TEST_F(MeshVertexBuffer, UploadToABufferSomebodyElseOwns)
{
    MeshPointer mesh = NewTwoQuadMesh();
    RecordingVBO other;
    EXPECT_TRUE(mesh->UploadToVertexBuffer(kVertexBit, other));
    EXPECT_EQ(other.vertexUploads, 1);
    EXPECT_EQ(other.uploadedIndices.size(), 12u);
    MeshPointer empty = NewMesh();
    EXPECT_FALSE(empty->UploadToVertexBuffer(kVertexBit, other));
}
} // namespace
