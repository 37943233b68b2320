// View IDs: the compact wire form and its reading, the batch allocator, scene IDs and lookups.
#include "Tests/Network/NetworkTestFixture.h"

#include "Kits/NetKit/BitStream.h"
#include "Tests/NetKit/BitText.h"
#include "Modules/Network/ViewIDAllocator.h"

namespace
{

BitStream FromBits(const std::string& bits)
{
    BitStream stream;
    for (char bit : bits)
        stream.WriteBit(bit == '1');
    return stream;
}

struct WireCase
{
    NetworkViewID id;
    uint32_t bits;
};

TEST(NetworkViewID, EachFormTakesItsWidthAndReadsBack)
{
    const WireCase cases[] = {
        {NetworkViewID::Scene(5, 2), 16},         {NetworkViewID::Scene(1000, 3), 16},
        {NetworkViewID::Scene(1024, 3), 32},      {NetworkViewID::Scene(7, 16), 32},
        {NetworkViewID::Scene(20000, 0), 0},      {NetworkViewID::Allocated(16383), 16},
        {NetworkViewID::Allocated(16384), 32},    {NetworkViewID::Allocated(20000), 32},
        {NetworkViewID::Allocated((1u << 29) - 1), 32}, {NetworkViewID::Allocated(1u << 29), 0},
    };
    for (const WireCase& wire : cases)
    {
        SCOPED_TRACE(wire.id.ToString());
        BitStream stream;
        EXPECT_EQ(wire.id.Write(stream), wire.bits != 0);
        ASSERT_EQ(stream.GetNumberOfBitsUsed(), wire.bits);
        if (wire.bits == 0)
            continue;
        // Reading needs 16 bits at least, so a short form is padded.
        stream.WriteValueBits(0, 16);
        NetworkViewID back;
        ASSERT_TRUE(back.Read(stream));
        EXPECT_EQ(back, wire.id);
    }
}

TEST(NetworkViewID, FieldsGoLowestByteFirst)
{
    BitStream stream;
    ASSERT_TRUE(NetworkViewID::Scene(0x155, 2).Write(stream));
    // 0 0, the prefix 2 in 4 bits, then 0x155 as 01010101 and 01.
    EXPECT_EQ(BitsOf(stream), "00" "0010" "01010101" "01");
    EXPECT_EQ(NetworkViewID::Scene(0x155, 2).ToString(), "SceneID: 341 Level Prefix: 2");
    EXPECT_EQ(NetworkViewID::Allocated(20000).ToString(), "AllocatedID: 20000");
}

TEST(NetworkViewID, ShortAndReservedFormsRead)
{
    struct ReadCase
    {
        const char* bits;
        bool read;
        NetworkViewID expected;
    };
    const std::string pad62(62, '1');
    const ReadCase cases[] = {
        {"000000000000000", false, {}},
        {"10" "0000000000000000000000000000", false, {}},
        {"11", false, {}},
        {"111", true, NetworkViewID::Allocated(0)},
        {"110", true, NetworkViewID::Scene(0, 0)},
    };
    for (const ReadCase& read : cases)
    {
        SCOPED_TRACE(read.bits);
        std::string bits = read.bits;
        // The reserved form is checked against 62 bits after its two leading ones.
        if (bits.size() == 3)
            bits += pad62.substr(1);
        BitStream stream = FromBits(bits);
        NetworkViewID id = NetworkViewID::Allocated(9);
        EXPECT_EQ(id.Read(stream), read.read);
        EXPECT_EQ(id, read.expected);
        if (read.read)
        {
            EXPECT_EQ(stream.GetReadOffset(), 3u);
        }
    }
}

TEST(ViewIDAllocator, BatchesFollowTheMinimumAndOwnersAreFound)
{
    ViewIDAllocator server;
    server.Reset(50, 120, 0, 0);
    EXPECT_EQ(server.InitialBatchCount(), 3u);
    server.Reset(0, 100, 0, 0);
    EXPECT_EQ(server.InitialBatchCount(), 1u);
    server.Reset(50, 100, 0, 0);
    EXPECT_EQ(server.InitialBatchCount(), 2u);
    for (int32_t player : {1, 1, 2})
        server.AllocateBatch(player);
    EXPECT_EQ(server.FindOwner(NetworkViewID::Allocated(120)), 2);
    EXPECT_EQ(server.FindOwner(NetworkViewID::Allocated(150)), -1);
    EXPECT_EQ(server.FindOwner(NetworkViewID::Scene(120, 0)), 0);

    ViewIDAllocator client;
    client.Reset(50, 60, 0, 3);
    client.AddBatch(4);
    EXPECT_EQ(client.FindOwner(NetworkViewID::Allocated(4 * 50)), 3);
    EXPECT_EQ(client.FindOwner(NetworkViewID::Allocated(5 * 50)), 0);
    EXPECT_EQ(client.AllocateViewID(), NetworkViewID::Allocated(200));
    // 49 left of 60: one batch to ask for, counted until its answer.
    EXPECT_EQ(client.RequestBatchesNeeded(), 1u);
    EXPECT_EQ(client.RequestBatchesNeeded(), 0u);
    client.BatchRequestAnswered();
    EXPECT_EQ(client.GetOutstandingRequests(), 0u);
}

TEST_F(NetworkTest, AClientWithALargerMinimumGetsMoreBatches)
{
    NetworkManager& server = MakeManager();
    server.SetMinimumAllocatableViewIDs(120);
    ASSERT_EQ(server.InitializeServer(4, 0), 0);
    NetworkManager& client = MakeClient(server);
    EXPECT_EQ(client.GetViewIDAllocator().GetOwnBatches().size(), 3u);
}

TEST_F(NetworkTest, ABatchRequestIsAnsweredToTheAskingClient)
{
    NetworkManager& server = MakeServer();
    NetworkManager& client = MakeManager();
    client.SetMinimumAllocatableViewIDs(140);
    ASSERT_EQ(client.ConnectToServer("127.0.0.1", server.GetPort(), ""), 0);
    ASSERT_TRUE(PumpUntil([&] { return client.IsClient(); }));
    // 100 given; the first allocation asks for the batch that keeps 140 in reach.
    EXPECT_EQ(client.AllocateViewID(), NetworkViewID::Allocated(100));
    EXPECT_EQ(client.GetViewIDAllocator().GetOutstandingRequests(), 1u);
    ASSERT_TRUE(PumpUntil([&] { return client.GetViewIDAllocator().GetOwnBatches().size() == 3; }));
    EXPECT_EQ(client.GetViewIDAllocator().GetOwnBatches().back(), 4u);
    EXPECT_EQ(client.GetViewIDAllocator().GetOutstandingRequests(), 0u);
    EXPECT_EQ(server.GetViewIDOwner(NetworkViewID::Allocated(4 * 50)), 1);
}

TEST_F(NetworkTest, ASecondSceneViewWithTheSameIDIsGivenANewOne)
{
    NetworkManager& manager = MakeManager();
    NetworkViewEntry first;
    NetworkViewEntry second;
    first.viewID = second.viewID = NetworkViewID::Scene(4, 0);
    first.synchronized = true;
    manager.AddView(first);
    EXPECT_EQ(manager.ValidateSceneViewID(first, first.viewID), first.viewID);
    manager.AddView(second);
    ConsoleCapture console;
    EXPECT_EQ(manager.ValidateSceneViewID(second, second.viewID), NetworkViewID::Scene(5, 0));
    EXPECT_TRUE(console.Contains("Fixing invalid scene view ID SceneID: 4 Level Prefix: 0"));
    EXPECT_EQ(manager.ValidateSceneViewID(first, NetworkViewID::Allocated(4)), NetworkViewID::Scene(5, 0));

    EXPECT_EQ(manager.ViewIDToNetworkView(NetworkViewID::Scene(4, 0)), &first);
    EXPECT_EQ(manager.ViewIDToNetworkView(NetworkViewID::Allocated(77)), nullptr);
    EXPECT_TRUE(console.Contains("View ID AllocatedID: 77 not found during lookup. Strange behaviour may occur"));
    manager.RemoveView(first);
    manager.RemoveView(second);
}
} // namespace
