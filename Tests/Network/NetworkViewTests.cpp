// Network views over loopback: a server's view and a client's view of the same ID, the state
// they exchange (initial 128, updates 127), scope and who may send what.
#include "Tests/Network/NetworkViewFixture.h"

#include "Runtime/Objects/AddComponent.h"

#include <memory>

namespace
{
const NetworkViewID kSceneView = NetworkViewID::Scene(3, 0);

TEST_F(NetworkViewTest, ADeltaViewSendsOnlyRealMovesYetANewPlayerGetsItsWholeState)
{
    NetworkManager& server = MakeServer();
    NetworkView& served = MakeView(server, kSceneView, NetworkView::kReliableDeltaCompressed);
    TransformOf(served).SetLocalPosition(Vector3f(2.0f, 0.0f, 0.0f));
    NetworkManager* client = nullptr;
    NetworkView& seen = JoinWithView(server, kSceneView, NetworkView::kReliableDeltaCompressed, &client);
    ASSERT_TRUE(FollowsTo(seen, 2.0f));
    EXPECT_TRUE(seen.HasReceivedInitialState());

    // Under the tolerance on every axis: nothing goes out.
    TransformOf(served).SetLocalPosition(Vector3f(2.000005f, 0.000005f, -0.000005f));
    client->SetDebugLevel(2);
    {
        ConsoleCapture console;
        for (int pass = 0; pass < 3; ++pass)
            SendPass();
        EXPECT_EQ(Count(console, "Received state update for view ID"), 0);
    }
    EXPECT_EQ(TransformOf(seen).GetLocalPosition().x, 2.0f);

    // A player joining now gets all of it.
    NetworkView& lateView = JoinWithView(server, kSceneView, NetworkView::kReliableDeltaCompressed);
    ASSERT_TRUE(FollowsTo(lateView, 2.000005f));

    // A real move reaches both.
    TransformOf(served).SetLocalPosition(Vector3f(3.0f, 0.0f, 0.0f));
    EXPECT_TRUE(FollowsTo(seen, 3.0f));
    EXPECT_TRUE(FollowsTo(lateView, 3.0f));
}

TEST_F(NetworkViewTest, AnUnreliableViewSendsEveryPass)
{
    NetworkManager& server = MakeServer();
    MakeView(server, kSceneView, NetworkView::kUnreliable);
    NetworkManager* client = nullptr;
    NetworkView& seen = JoinWithView(server, kSceneView, NetworkView::kUnreliable, &client);
    SendPass();
    client->SetDebugLevel(2);
    ConsoleCapture console;
    for (int pass = 0; pass < 4; ++pass)
        SendPass();
    EXPECT_EQ(Count(console, "Received state update for view ID"), 4);
    EXPECT_TRUE(seen.HasReceivedInitialState());
}

TEST_F(NetworkViewTest, AnUpdateBeforeAnyInitialStateIsIgnored)
{
    NetworkManager& server = MakeServer();
    NetworkManager& client = MakeClient(server);
    NetworkView& seen = MakeView(client, kSceneView, NetworkView::kReliableDeltaCompressed);
    NetworkView& served = MakeView(server, kSceneView, NetworkView::kReliableDeltaCompressed);
    // The server believes the client has the initial state, so its first message is a 127.
    served.SetInitialStateSent(server.GetPlayers()[0].initIndex, true);
    TransformOf(served).SetLocalPosition(Vector3f(5.0f, 0.0f, 0.0f));
    ConsoleCapture console;
    SendPass();
    SendPass();
    EXPECT_TRUE(console.Contains("Received state update for view ID SceneID: 3 Level Prefix: 0 but no initial state "
                                 "has ever been sent. Ignoring message."))
        << console.Text();
    EXPECT_EQ(TransformOf(seen).GetLocalPosition().x, 0.0f);
}

TEST_F(NetworkViewTest, APlayerOutOfScopeHearsNothingAndBackInScopeGetsTheInitialStateFirst)
{
    NetworkManager& server = MakeServer();
    NetworkManager& client = MakeClient(server);
    NetworkView& served = MakeView(server, kSceneView, NetworkView::kReliableDeltaCompressed);
    NetworkView& seen = MakeView(client, kSceneView, NetworkView::kReliableDeltaCompressed);
    const int32_t index = server.GetPlayers()[0].initIndex;
    served.SetScope(index, false);
    TransformOf(served).SetLocalPosition(Vector3f(4.0f, 0.0f, 0.0f));
    for (int pass = 0; pass < 3; ++pass)
        SendPass();
    EXPECT_FALSE(seen.HasReceivedInitialState());
    EXPECT_EQ(TransformOf(seen).GetLocalPosition().x, 0.0f);

    served.SetScope(index, true);
    ConsoleCapture console;
    EXPECT_TRUE(FollowsTo(seen, 4.0f));
    EXPECT_TRUE(seen.HasReceivedInitialState());
    EXPECT_FALSE(console.Contains("no initial state has ever been sent"));
}

TEST_F(NetworkViewTest, AServerTakesAViewsStateOnlyFromItsOwner)
{
    NetworkManager& server = MakeServer();
    NetworkManager& client = MakeClient(server);
    // A scene view belongs to the server; a client that sends its state anyway is refused.
    NetworkView& served = MakeView(server, kSceneView, NetworkView::kReliableDeltaCompressed);
    NetworkView& forged = MakeView(client, kSceneView, NetworkView::kReliableDeltaCompressed);
    TransformOf(forged).SetLocalPosition(Vector3f(9.0f, 0.0f, 0.0f));
    served.SetScope(server.GetPlayers()[0].initIndex, false);
    ConsoleCapture console;
    forged.SendState(client.GetServerAddress(), false);
    PumpFrames(20);
    EXPECT_TRUE(console.Contains("who does not own it. Packet was ignored.")) << console.Text();
    EXPECT_EQ(TransformOf(served).GetLocalPosition().x, 0.0f);

    // A view of the client's own batch is taken.
    const NetworkViewID own = client.AllocateViewID();
    ASSERT_FALSE(own.IsZero());
    NetworkView& ownServed = MakeView(server, own, NetworkView::kReliableDeltaCompressed);
    NetworkView& ownClient = MakeView(client, own, NetworkView::kReliableDeltaCompressed);
    TransformOf(ownClient).SetLocalPosition(Vector3f(6.0f, 0.0f, 0.0f));
    EXPECT_TRUE(FollowsTo(ownServed, 6.0f));
}
TEST_F(NetworkViewTest, AnObservedComponentOfAnotherKindIsReportedOnBothSides)
{
    NetworkManager& server = MakeServer();
    NetworkView& served = MakeView(server, kSceneView, NetworkView::kReliableDeltaCompressed);
    served.SetObserved(static_cast<Component*>(AddComponentByName(*served.GetGameObject(), "FlareLayer", nullptr)));
    ConsoleCapture console;
    NetworkManager* client = nullptr;
    NetworkView& seen = JoinWithView(server, kSceneView, NetworkView::kReliableDeltaCompressed, &client);
    seen.SetObserved(static_cast<Component*>(AddComponentByName(*seen.GetGameObject(), "FlareLayer", nullptr)));
    // The initial state again, now that the client observes the same kind.
    served.SetInitialStateSent(server.GetPlayers()[0].initIndex, false);
    for (int pass = 0; pass < 3; ++pass)
        SendPass();
    // The new player still had an initial state, without values.
    EXPECT_TRUE(seen.HasReceivedInitialState());
    EXPECT_TRUE(console.Contains("Network View synchronization of  FlareLayer is not supported. Pack the state "
                                 "manually from a script."));
    EXPECT_TRUE(console.Contains("Network View synchronization error. Received packet but the observed class is not "
                                 "supported as a synchronization type"));

    // A view whose observed object is gone packs nothing and says so on receipt.
    seen.SetObserved(nullptr);
    seen.ReceiveState(*std::make_unique<BitStream>(), -1.0, NetworkManager::kInitialState);
    EXPECT_TRUE(console.Contains("Receiving state for an object whose network view exists but the observed object no "
                                 "longer exists"));
}
} // namespace
