#include "Runtime/Objects/MessageDefinition.h"
#include "Runtime/Objects/MessageTables.h"
#include "Runtime/Renderers/MeshIDPool.h"
#include "Tools/Fixtures/ObjectTransferHelpers.h"
#include "Tools/Fixtures/MeshFixtures.h"
#include "Tests/Support/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace
{
MeshPointer NewSkinnedMesh()
{
    MeshPointer mesh = NewTwoQuadMesh("Skinned");
    std::vector<BoneInfluence>& skin = mesh->GetSkin();
    skin.resize(mesh->GetVertexCount());
    for (size_t v = 0; v < skin.size(); ++v)
    {
        skin[v].weight[0] = 0.75f;
        skin[v].weight[1] = 0.25f;
        skin[v].boneIndex[0] = static_cast<int32_t>(v % 2);
        skin[v].boneIndex[1] = 1 - static_cast<int32_t>(v % 2);
    }
    Matrix4x4f pose;
    for (int i = 0; i < 16; ++i)
        pose[i] = static_cast<float>(i + 1); // column-major: Get(0, 1) is 5
    mesh->GetBindPoses() = {pose, Matrix4x4f()};
    mesh->GetBoneNameHashes() = {0xAAAA0001u, 0xAAAA0002u};
    mesh->SetRootBoneNameHash(0xBEEF);
    BlendShapeData& shapes = mesh->GetBlendShapeData();
    shapes.vertices.push_back({Vector3f(0, 0, 1), Vector3f(0, 1, 0), Vector3f(1, 0, 0), 2});
    shapes.shapes.push_back({0, 1, true, false});
    shapes.channels.push_back({"Smile", 0x1234, 0, 1});
    shapes.fullWeights.push_back(100.0f);
    return mesh;
}

TEST(Mesh, ANewMeshHasOneEmptySubMeshAndIsReadableWithBothChangeFlags)
{
    MeshPointer mesh = NewMesh();
    ASSERT_EQ(mesh->GetSubMeshCount(), 1u);
    const SubMesh& subMesh = mesh->GetSubMesh(0);
    EXPECT_EQ(subMesh.firstByte | subMesh.indexCount | subMesh.firstVertex | subMesh.vertexCount, 0u);
    EXPECT_EQ(subMesh.topology, 0);
    EXPECT_TRUE(mesh->GetIsReadable());
    EXPECT_TRUE(mesh->GetVerticesChanged());
    EXPECT_TRUE(mesh->GetIndicesChanged());
    EXPECT_EQ(mesh->GetMeshID(), 0u);
    EXPECT_TRUE(mesh->FirstClassQuery());
    EXPECT_EQ(mesh->GetSubMeshIndexPointer(0), nullptr);
    // Without skin: no influences, and the largest bone index is 0.
    EXPECT_EQ(mesh->GetSkinInfluences(4), nullptr);
    EXPECT_EQ(mesh->GetSkinInfluences(2), nullptr);
    EXPECT_EQ(mesh->GetMaxBoneIndex(), 0);
}

TEST(MeshSerialization, WrittenAndReadBackGivesIdenticalBytes)
{
    MeshPointer mesh = NewSkinnedMesh();
    mesh->SetName("Odd"); // three bytes of name, so the alignment after it shows
    const std::vector<uint8_t> bytes = WriteObjectBytes(*mesh);

    MeshPointer copy = NewMesh();
    ConsoleCapture console;
    EXPECT_EQ(ReadObjectBytes(*copy, bytes), bytes.size());
    EXPECT_EQ(console.Text(), "");
    EXPECT_EQ(WriteObjectBytes(*copy), bytes);
    EXPECT_EQ(copy->GetName(), "Odd");
    ASSERT_EQ(copy->GetSubMeshCount(), 2u);
    EXPECT_EQ(copy->GetSubMesh(1).firstByte, 12u);
    EXPECT_EQ(copy->GetVertexCount(), 8u);
    EXPECT_EQ(copy->GetChannelMask(), 1u | 2u | 4u | 8u);
    EXPECT_EQ(copy->GetBindPoses()[0].Get(0, 1), 5.0f);
    EXPECT_EQ(copy->GetBlendShapeData().channels[0].name, "Smile");
    EXPECT_EQ(copy->GetSkin()[3].boneIndex[0], 1);

    // Bind poses are stored row by row: e00, e01 ... so 1, 5, 9, 13 lead the first matrix.
    const float rowStart[4] = {1, 5, 9, 13};
    std::vector<uint8_t> pattern(sizeof(rowStart));
    std::memcpy(pattern.data(), rowStart, sizeof(rowStart));
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end()), bytes.end());
}

TEST(MeshSerialization, ACompressionLevelIsWrittenCompressedAndReadBack)
{
    MeshPointer mesh = NewTwoQuadMesh();
    mesh->SetMeshCompression(2);
    const std::vector<uint8_t> bytes = WriteObjectBytes(*mesh);
    MeshPointer copy = NewMesh();
    ReadObjectBytes(*copy, bytes);
    EXPECT_EQ(copy->GetMeshCompression(), 2);
    EXPECT_EQ(copy->GetVertexCount(), 8u);
    EXPECT_EQ(copy->GetIndexCount(), 12u);
}

// Vertex data bytes: header words, records, then the block.
std::vector<uint8_t> VertexDataBytes(uint32_t mask, uint32_t vertexCount, const std::vector<ChannelInfo>& channels,
                                     const std::vector<StreamInfo>& streams, uint32_t dataSize)
{
    std::vector<uint8_t> bytes;
    AppendWord(bytes, mask);
    AppendWord(bytes, vertexCount);
    AppendWord(bytes, static_cast<uint32_t>(channels.size()));
    for (const ChannelInfo& channel : channels)
        bytes.insert(bytes.end(), {channel.stream, channel.offset, channel.format, channel.dimension});
    AppendWord(bytes, static_cast<uint32_t>(streams.size()));
    for (const StreamInfo& stream : streams)
    {
        const size_t at = bytes.size();
        bytes.resize(at + sizeof(StreamInfo));
        std::memcpy(bytes.data() + at, &stream, sizeof(StreamInfo));
    }
    AppendWord(bytes, dataSize);
    for (uint32_t i = 0; i < dataSize; ++i)
        bytes.push_back(static_cast<uint8_t>(i));
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
    return bytes;
}

VertexDataReadResult ReadVertexDataBytes(VertexData& data, std::vector<uint8_t> bytes, uint64_t* end = nullptr)
{
    const uint64_t size = bytes.size();
    bytes.resize(size + 4);
    uint8_t* block = bytes.data();
    MemoryCacherReadBlocks cacher(&block, static_cast<int32_t>(size), bytes.size());
    BinaryReadTransfer reader(0);
    reader.GetCache().InitRead(cacher, 0, size);
    const VertexDataReadResult result = ReadVertexData(data, reader);
    const uint64_t position = reader.GetCache().End();
    if (end != nullptr)
        *end = position;
    return result;
}

TEST(VertexDataReading, AFileWithoutStreamRecordsLoadsSingleStreamAtFullPrecision)
{
    VertexData data;
    const std::vector<uint8_t> bytes = VertexDataBytes(9, 2, std::vector<ChannelInfo>(6), {}, 40);
    uint64_t end = 0;
    EXPECT_EQ(ReadVertexDataBytes(data, bytes, &end), VertexDataReadResult::Ok);
    EXPECT_EQ(end, bytes.size());
    EXPECT_EQ(data.GetChannelMask(), 9u);
    EXPECT_EQ(data.GetStream(0).stride, 20);
    EXPECT_EQ(data.GetChannel(0).offset, 0);
    EXPECT_EQ(data.GetChannel(3).offset, 12);
    EXPECT_EQ(data.GetChannel(3).format, 0);
    ASSERT_NE(data.GetDataPtr(), nullptr);
    EXPECT_EQ(data.GetDataPtr()[39], 39);
}

TEST(VertexDataReading, OffsetsAndStridesAreRecomputedWhateverTheFileHolds)
{
    std::vector<ChannelInfo> channels(6);
    channels[0] = {0, 0, 0, 3};
    channels[1] = {0, 12, 1, 4};
    std::vector<StreamInfo> streams(4);
    streams[0].channelMask = 3;
    streams[0].stride = 99; // wrong, but every channel lies inside it
    VertexData data;
    EXPECT_EQ(ReadVertexDataBytes(data, VertexDataBytes(0, 3, channels, streams, 60)), VertexDataReadResult::Ok);
    EXPECT_EQ(data.GetStream(0).stride, 20);
    EXPECT_EQ(data.GetChannelMask(), 3u);
    EXPECT_EQ(data.GetDataSize(), 60u); // the stored size wins
    EXPECT_TRUE(data.HasChannelFormats(HalfPrecisionFormats));
}

TEST(VertexDataReading, RecordsOutOfRangeOrAShortBlockLeaveNoVertexData)
{
    struct Case
    {
        const char* name;
        ChannelInfo normal;
        uint32_t dataSize;
        VertexDataReadResult expected;
    };
    const Case cases[] = {
        {"stream above 3", {4, 12, 0, 3}, 72, VertexDataReadResult::BadRecords},
        {"format above 3", {0, 12, 4, 3}, 72, VertexDataReadResult::BadRecords},
        {"dimension above 4", {0, 12, 0, 5}, 72, VertexDataReadResult::BadRecords},
        {"offset outside its stride", {0, 20, 0, 3}, 72, VertexDataReadResult::BadRecords},
        {"block shorter than the layout", {0, 12, 0, 3}, 71, VertexDataReadResult::ShortData},
        {"block as long as the layout", {0, 12, 0, 3}, 72, VertexDataReadResult::Ok},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<ChannelInfo> channels(6);
        channels[0] = {0, 0, 0, 3};
        channels[1] = c.normal;
        std::vector<StreamInfo> streams(4);
        streams[0].channelMask = 3;
        streams[0].stride = 24;
        const std::vector<uint8_t> bytes = VertexDataBytes(3, 3, channels, streams, c.dataSize);
        VertexData data;
        uint64_t end = 0;
        EXPECT_EQ(ReadVertexDataBytes(data, bytes, &end), c.expected);
        EXPECT_EQ(end, bytes.size());
        const bool ok = c.expected == VertexDataReadResult::Ok;
        EXPECT_EQ(data.GetDataPtr() != nullptr, ok);
        EXPECT_EQ(data.GetVertexCount(), ok ? 3u : 0u);
    }
}

TEST(MeshSerialization, BadVertexRecordsAreReportedNamingTheMesh)
{
    MeshPointer mesh = NewTwoQuadMesh("Broken Quads");
    ChannelInfo channels[kShaderChannelCount];
    std::memcpy(channels, mesh->GetVertexData().GetChannels(), sizeof(channels));
    channels[1].dimension = 7;
    mesh->GetVertexData().SetRecords(channels, mesh->GetVertexData().GetStreams());
    const std::vector<uint8_t> bytes = WriteObjectBytes(*mesh);
    MeshPointer copy = NewMesh();
    ConsoleCapture console;
    EXPECT_EQ(ReadObjectBytes(*copy, bytes), bytes.size());
    EXPECT_TRUE(console.Contains("Mesh 'Broken Quads'")) << console.Text();
    EXPECT_EQ(copy->GetVertexCount(), 0u);
    EXPECT_EQ(copy->GetVertexData().GetDataPtr(), nullptr);
    // Every sub-mesh's indices now reach past the (absent) vertices.
    EXPECT_EQ(copy->GetSubMesh(0).indexCount, 0u);
}

TEST(MeshSerialization, SubMeshRangesAreKeptInsideTheIndexBufferWithOneErrorEach)
{
    MeshPointer mesh = NewTwoQuadMesh("Ranges");
    std::vector<SubMesh>& subMeshes = mesh->GetSubMeshes();
    subMeshes[0].indexCount = 40;           // runs past the end
    subMeshes[1].firstByte = 1000;          // starts past the end
    subMeshes.push_back(subMeshes[0]);
    subMeshes[2].firstByte = 0;
    subMeshes[2].indexCount = 3;
    uint16_t* indices = reinterpret_cast<uint16_t*>(mesh->GetIndexBuffer().data());
    indices[1] = 99; // the third sub-mesh reaches past the 8 vertices
    MeshPointer copy = NewMesh();
    ConsoleCapture console;
    ReadObjectBytes(*copy, WriteObjectBytes(*mesh));
    EXPECT_EQ(copy->GetSubMesh(0).indexCount, 0u); // clamped to 12, then emptied: it uses index 99 too
    EXPECT_EQ(copy->GetSubMesh(1).firstByte, 24u);
    EXPECT_EQ(copy->GetSubMesh(1).indexCount, 0u);
    EXPECT_EQ(copy->GetSubMeshIndexPointer(1), nullptr);
    EXPECT_EQ(copy->GetSubMesh(2).indexCount, 0u);
    const std::string text = console.Text();
    EXPECT_NE(text.find("Mesh 'Ranges': a sub-mesh's index range lies outside"), std::string::npos) << text;
    EXPECT_NE(text.find("Mesh 'Ranges': a sub-mesh's indices reach past the vertex count"), std::string::npos);
    size_t errors = 0;
    for (size_t at = text.find("Mesh 'Ranges'"); at != std::string::npos; at = text.find("Mesh 'Ranges'", at + 1))
        ++errors;
    EXPECT_EQ(errors, 2u);
}

// A vertex count without any channel is bounded by no bytes of the file: a skin is not grown to
// it (a file could ask for gigabytes), it is dropped with an error.
TEST(MeshSerialization, ASkinIsNotGrownToTheCountOfVerticesWithoutChannels)
{
    MeshPointer mesh = NewMesh("Countless");
    mesh->GetSkin().resize(4, BoneInfluence{{1, 0, 0, 0}, {0, 0, 0, 0}});
    mesh->GetVertexData().SetStoredHeader(0, 50000000);
    MeshPointer copy = NewMesh();
    ConsoleCapture console;
    ReadObjectBytes(*copy, WriteObjectBytes(*mesh));
    EXPECT_TRUE(copy->GetSkin().empty());
    EXPECT_TRUE(console.Contains("Mesh 'Countless': its skin has no vertex data to match; it was dropped")) << console.Text();
}

TEST(MeshIDPool, NeverHandsOutZeroAndReusesTheLastReleasedFirst)
{
    MeshIDPool pool;
    EXPECT_EQ(pool.Allocate(), 1u);
    EXPECT_EQ(pool.Allocate(), 2u);
    EXPECT_EQ(pool.Allocate(), 3u);
    pool.Release(2);
    EXPECT_EQ(pool.Allocate(), 2u);
    pool.Release(1);
    pool.Release(3);
    EXPECT_EQ(pool.Allocate(), 3u);
    EXPECT_EQ(pool.Allocate(), 1u);
    EXPECT_EQ(pool.Allocate(), 4u);
    pool.Release(0); // nothing
    EXPECT_EQ(pool.Allocate(), 5u);
}

TEST(MeshIDPool, AMeshTakesAnIDWhenAwakenedAndGivesItBackWhenItGoes)
{
    MeshPointer a = NewTwoQuadMesh();
    a->Awaken(AwakeMode::CreatedFromCode);
    const uint32_t id = a->GetMeshID();
    EXPECT_NE(id, 0u);
    a.reset();
    MeshPointer b = NewTwoQuadMesh();
    b->Awaken(AwakeMode::CreatedFromCode);
    EXPECT_EQ(b->GetMeshID(), id);
}

TEST(MeshSkin, ReducedInfluences)
{
    MeshPointer mesh = NewSkinnedMesh();
    mesh->GetSkin()[0] = {{0.5f, 0.3f, 0.2f, 0.0f}, {4, 7, 2, 0}};
    const auto* two = static_cast<const BoneInfluence2*>(mesh->GetSkinInfluences(2));
    ASSERT_NE(two, nullptr);
    EXPECT_FLOAT_EQ(two[0].weight[0], 0.625f);
    EXPECT_FLOAT_EQ(two[0].weight[1], 0.375f);
    EXPECT_EQ(two[0].boneIndex[1], 7);
    const auto* one = static_cast<const int32_t*>(mesh->GetSkinInfluences(1));
    EXPECT_EQ(one[0], 4);
    EXPECT_EQ(mesh->GetSkinInfluences(4), mesh->GetSkin().data());
    EXPECT_EQ(mesh->GetSkinInfluences(3), nullptr);
    EXPECT_EQ(mesh->GetMaxBoneIndex(), 7);
}

TEST(MeshSkin, BoneBoundsWidenByBlendShapeOffsetsAndSkipBonesWithoutAPose)
{
    MeshPointer mesh = NewSkinnedMesh();
    mesh->GetBindPoses() = {Matrix4x4f(), Matrix4x4f(), Matrix4x4f()};
    for (BoneInfluence& influence : mesh->GetSkin())
        influence = {{1, 0, 0, 0}, {0, 0, 0, 0}};
    mesh->GetSkin()[5] = {{0.5f, 0.5f, 0, 0}, {-1, 9, 0, 0}}; // neither bone has a pose
    // Vertex 2 is (0, 0.5, 0); its blend shape moves it by (0, 0, 1).
    const std::vector<MinMaxAABB>& bounds = mesh->GetBoneBounds();
    ASSERT_EQ(bounds.size(), 3u);
    EXPECT_EQ(bounds[0].m_Min.z, 0.0f);
    EXPECT_EQ(bounds[0].m_Max.z, 1.0f);
    EXPECT_EQ(bounds[0].m_Min.x, -1.0f);
    EXPECT_EQ(bounds[0].m_Max.x, 1.0f);
    // Bones 1 and 2 move nothing and stay empty.
    EXPECT_TRUE(std::isinf(bounds[1].m_Min.x) && bounds[1].m_Min.x > 0);
    EXPECT_TRUE(std::isinf(bounds[2].m_Max.y) && bounds[2].m_Max.y < 0);
}

// Users -----------------------------------------------------------------------------------------

std::vector<std::pair<int32_t, int32_t>> g_Heard; // (receiver, message ID)

void RecordMeshMessage(Object* receiver, int32_t messageID, const MessagePayload& payload)
{
    EXPECT_EQ(payload.kind, Mesh::kClassID);
    g_Heard.emplace_back(receiver->GetInstanceID(), messageID);
}

class MeshUsers : public ::testing::Test
{
protected:
    static constexpr int32_t kMeshFilterID = 33;
    void SetUp() override
    {
        g_Heard.clear();
        CreateMessageTables();
        for (const MessageDefinition* message : {&kOnDidModifyMesh, &kOnDidModifyMeshBounds, &kOnDidModifyMeshDelete})
            RegisterMessageHandler(kMeshFilterID, *message, &RecordMeshMessage, 0);
        BuildMessageTables();
    }
    void TearDown() override
    {
        for (Object* user : users)
            DeleteObject(user);
        DestroyMessageTables();
    }
    Object* NewUser()
    {
        users.push_back(ClassRegistry::CreateObject(kMeshFilterID, 0, kMemBaseObject, ObjectCreationMode::Default));
        return users.back();
    }
    std::vector<Object*> users;
};

TEST_F(MeshUsers, HearTheMessagesInTheOrderTheyJoined)
{
    MeshPointer mesh = NewTwoQuadMesh();
    Object* first = NewUser();
    Object* second = NewUser();
    Object* third = NewUser();
    MeshUserNode firstNode(first), secondNode(second), thirdNode(third);
    mesh->AddUser(firstNode);
    mesh->AddUser(secondNode);
    mesh->AddUser(thirdNode);
    mesh->MarkModified(1, false);
    mesh->NotifyBoundsChanged();
    secondNode.Unlink();
    mesh.reset();
    const int32_t modify = kOnDidModifyMesh.messageID;
    const int32_t bounds = kOnDidModifyMeshBounds.messageID;
    const int32_t gone = kOnDidModifyMeshDelete.messageID;
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {first->GetInstanceID(), modify}, {second->GetInstanceID(), modify}, {third->GetInstanceID(), modify},
        {first->GetInstanceID(), bounds}, {second->GetInstanceID(), bounds}, {third->GetInstanceID(), bounds},
        {first->GetInstanceID(), gone},   {third->GetInstanceID(), gone}};
    EXPECT_EQ(g_Heard, expected);
    EXPECT_FALSE(firstNode.IsLinked()); // the dying mesh cut its users loose
}

class CountingAssetUser : public AssetUser
{
public:
    void OnAssetDataChanged() override { ++changed; }
    void OnAssetCleanedUp() override { ++cleanedUp; }
    int changed = 0, cleanedUp = 0;
};

TEST(MeshIntermediateUsers, AreToldOfBoundsChangesAndOfCleanUp)
{
    MeshPointer mesh = NewTwoQuadMesh();
    CountingAssetUser user;
    AssetUserNode node(&user);
    node.InsertAfter(mesh->GetIntermediateUsers());
    mesh->NotifyBoundsChanged();
    mesh.reset();
    EXPECT_EQ(user.changed, 1);
    EXPECT_EQ(user.cleanedUp, 1);
}
} // namespace
