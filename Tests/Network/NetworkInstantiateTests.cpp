// Network instantiation and destruction: the payload a host reads, the order in which a clone's
// views take their IDs, and over loopback the same clone on every host.
#include "Tests/Network/NetworkViewFixture.h"

#include "Modules/Network/StatePacker.h"

#include <functional>

namespace
{
const NetworkAssetGUID kGuid{{1, 2, 3, 4}};

class NetworkInstantiateTest : public NetworkViewTest
{
protected:
    // A root with a transform, a flare layer and a view after them, and two children with a
    // view each; the views join no manager.
    GameObject& MakePrefab()
    {
        GameObject* root = CreateGameObjectWithComponents("Crate", "Transform", "FlareLayer", "NetworkView", nullptr);
        gameObjects.push_back(root);
        for (const char* name : {"Lid", "Base"})
        {
            GameObject* child = CreateGameObjectWithComponents(name, "Transform", "NetworkView", nullptr);
            child->GetTransform()->SetParent(root->GetTransform());
        }
        return *root;
    }
    static std::vector<NetworkViewID> ViewIDsOf(GameObject& gameObject)
    {
        std::vector<NetworkViewID> ids;
        Transform& root = *gameObject.GetTransform();
        auto add = [&](GameObject& object) {
            ids.push_back(static_cast<NetworkView*>(object.FindComponentDerivedFrom(NetworkView::kClassID))->GetViewID());
        };
        add(gameObject);
        for (size_t i = 0; i < root.GetChildCount(); ++i)
            add(*root.ChildAt(i)->GetGameObject());
        return ids;
    }
    static BitStream Payload(const NetworkAssetGUID& guid, uint8_t componentIndex, int32_t count,
                             const std::vector<NetworkViewID>& ids)
    {
        BitStream stream;
        StatePacker packer(stream, false);
        int32_t group = 0;
        packer.SerializeInt(group);
        for (uint32_t word : guid.data)
        {
            int32_t value = static_cast<int32_t>(word);
            packer.SerializeInt(value);
        }
        packer.SerializeByte(componentIndex);
        Vector3f position(1.0f, 2.0f, 3.0f);
        Quaternionf rotation(0.0f, 0.0f, 0.0f, 1.0f);
        packer.SerializeVector3(position, 0.0f);
        packer.SerializeQuaternion(rotation, 0.0f);
        packer.SerializeInt(count);
        for (NetworkViewID id : ids)
            packer.SerializeViewID(id);
        return stream;
    }
    GameObject* Keep(Object* clone)
    {
        if (clone == nullptr)
            return nullptr;
        GameObject* gameObject = clone->GetClassID() == GameObject::kClassID
                                     ? static_cast<GameObject*>(clone)
                                     : static_cast<Component*>(clone)->GetGameObject();
        gameObjects.push_back(gameObject);
        return gameObject;
    }
};

const std::vector<NetworkViewID> kThree = {NetworkViewID::Allocated(7), NetworkViewID::Allocated(8),
                                           NetworkViewID::Allocated(9)};

struct PayloadCase
{
    const char* name;
    NetworkAssetGUID guid;
    uint8_t componentIndex;
    int32_t count;
    std::vector<NetworkViewID> ids;
    bool cloned;
    const char* logged;
};

TEST_F(NetworkInstantiateTest, APayloadClonesItsPrefabAndNumbersTheViewsRootFirst)
{
    NetworkManager& server = MakeServer();
    GameObject& prefab = MakePrefab();
    server.AddNetworkPrefab(kGuid, prefab);
    const auto pastTheEnd = static_cast<uint8_t>(prefab.GetComponentCount());
    const PayloadCase cases[] = {
        {"three IDs for three views", kGuid, 255, 3, kThree, true, nullptr},
        {"two IDs for three views", kGuid, 255, 2, {kThree[0], kThree[1]}, true,
         "Network.Instantiate received non-matching number of view id's as contained in prefab"},
        {"an unknown asset", NetworkAssetGUID{{9, 9, 9, 9}}, 255, 3, kThree, false,
         "the asset couldn't be found in the project"},
        {"a component index past the prefab's components", kGuid, pastTheEnd, 3, kThree, false,
         "Network.Instantiate component index is out of bounds."},
        {"a count the bits left cannot hold", kGuid, 255, 1000000, kThree, false,
         "Network.Instantiate received a malformed payload"},
        {"a negative count", kGuid, 255, -1, {}, false, "Network.Instantiate received a malformed payload"},
    };
    for (const PayloadCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        BitStream payload = Payload(test.guid, test.componentIndex, test.count, test.ids);
        ConsoleCapture console;
        GameObject* clone = Keep(server.InstantiateFromPayload(payload, 1, 2.0));
        EXPECT_EQ(clone != nullptr, test.cloned);
        if (test.logged != nullptr)
            EXPECT_TRUE(console.Contains(test.logged)) << console.Text();
        else
            EXPECT_EQ(console.Text(), "");
        if (clone == nullptr)
            continue;
        EXPECT_EQ(clone->GetTransform()->GetLocalPosition(), Vector3f(1.0f, 2.0f, 3.0f));
        std::vector<NetworkViewID> expected = test.ids;
        expected.resize(3);
        EXPECT_EQ(ViewIDsOf(*clone), expected);
    }
}

TEST_F(NetworkInstantiateTest, AnInstantiationReachesEveryHostWithTheSameViewIDsAndLaterPlayersFromTheBuffer)
{
    NetworkManager& server = MakeServer();
    NetworkManager& client = MakeClient(server);
    GameObject& prefab = MakePrefab();
    for (NetworkManager* manager : {&server, &client})
        manager->AddNetworkPrefab(kGuid, prefab);
    GameObject* made = Keep(client.NetworkInstantiate(prefab, Vector3f(4.0f, 0.0f, 0.0f), Quaternionf::identity(), 0));
    ASSERT_NE(made, nullptr);
    const std::vector<NetworkViewID> ids = ViewIDsOf(*made);
    for (const NetworkViewID& id : ids)
        EXPECT_EQ(client.GetViewIDOwner(id), client.GetOwnPlayerID());
    ASSERT_TRUE(PumpUntil([&] { return server.GetRPCBuffer().size() == 1; }));
    NetworkViewEntry* onServer = server.ViewIDToNetworkView(ids[2]);
    ASSERT_NE(onServer, nullptr);
    GameObject* served = onServer->view->GetGameObject()->GetTransform()->GetParent()->GetGameObject();
    gameObjects.push_back(served);
    EXPECT_EQ(ViewIDsOf(*served), ids);
    EXPECT_EQ(served->GetTransform()->GetLocalPosition().x, 4.0f);

    NetworkManager& late = MakeManager();
    late.AddNetworkPrefab(kGuid, prefab);
    ASSERT_EQ(late.ConnectToServer("127.0.0.1", server.GetPort(), ""), 0);
    ASSERT_TRUE(PumpUntil([&] { return late.IsClient() && late.GetConnectionCount() > 0; }));
    NetworkViewEntry* onLate = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        ConsoleCapture quiet;
        onLate = late.ViewIDToNetworkView(ids[0]);
        return onLate != nullptr;
    }));
    gameObjects.push_back(onLate->view->GetGameObject());
    EXPECT_EQ(ViewIDsOf(*onLate->view->GetGameObject()), ids);
}

// A client may clone with its own view IDs only: one naming another player's, the server's or
// nobody's is refused by the server, which clones nothing and passes nothing on, while the same
// client's next well-formed call still reaches everyone.
TEST_F(NetworkInstantiateTest, TheServerRefusesAPayloadNamingViewIDsTheClientDoesNotOwn)
{
    NetworkManager& server = MakeServer();
    NetworkManager& sender = MakeClient(server);
    NetworkManager& other = MakeClient(server);
    GameObject& prefab = MakePrefab();
    for (NetworkManager* manager : {&server, &sender, &other})
        manager->AddNetworkPrefab(kGuid, prefab);
    const uint32_t batchSize = server.GetViewIDAllocator().GetBatchSize();
    const auto firstOf = [&](NetworkManager& client) {
        return NetworkViewID::Allocated(client.GetViewIDAllocator().GetOwnBatches().front() * batchSize);
    };
    const NetworkViewID own = firstOf(sender), others = firstOf(other);
    const NetworkViewID nobodys = NetworkViewID::Allocated(1000 * batchSize);
    const NetworkViewID scene = NetworkViewID::Scene(5, 0);
    struct Case
    {
        const char* name;
        NetworkViewID foreign;
    };
    for (const Case& test : {Case{"another client's", others}, Case{"a scene view's", scene},
                             Case{"an unallocated batch's", nobodys}})
    {
        SCOPED_TRACE(test.name);
        ConsoleCapture console;
        BitStream payload = Payload(kGuid, 255, 3, {own, test.foreign, own});
        const uint64_t stamp = 0;
        ASSERT_TRUE(sender.GetPeer()->CallRpc("__RPCNetworkInstantiate", &payload, HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                                              sender.GetServerAddress(), false, &stamp));
        const char* refused = "which it does not own; nothing was cloned or relayed.";
        ASSERT_TRUE(PumpUntil([&] { return console.Contains(refused); })) << console.Text();
        EXPECT_TRUE(console.Contains("names view ID '" + test.foreign.ToString() + "'")) << console.Text();
        EXPECT_TRUE(server.GetRPCBuffer().empty());
    }
    // A malformed payload from a client is refused the same way.
    {
        ConsoleCapture console;
        BitStream payload = Payload(kGuid, 255, 1000000, {own});
        const uint64_t stamp = 0;
        ASSERT_TRUE(sender.GetPeer()->CallRpc("__RPCNetworkInstantiate", &payload, HIGH_PRIORITY, RELIABLE_ORDERED, 0,
                                              sender.GetServerAddress(), false, &stamp));
        ASSERT_TRUE(PumpUntil([&] { return console.Contains("Network.Instantiate received a malformed payload"); }));
        EXPECT_TRUE(server.GetRPCBuffer().empty());
    }
    // Calls arrive in order: when the well-formed one has reached the other client, none of the
    // refused ones came before it.
    ConsoleCapture console;
    GameObject* made = Keep(sender.NetworkInstantiate(prefab, Vector3f(0.0f, 0.0f, 0.0f), Quaternionf::identity(), 0));
    ASSERT_NE(made, nullptr);
    const std::vector<NetworkViewID> ids = ViewIDsOf(*made);
    NetworkViewEntry* onOther = nullptr;
    ASSERT_TRUE(PumpUntil([&] {
        ConsoleCapture quiet;
        onOther = other.ViewIDToNetworkView(ids[0]);
        return onOther != nullptr;
    }));
    gameObjects.push_back(onOther->view->GetGameObject());
    EXPECT_EQ(server.GetRPCBuffer().size(), 1u);
    EXPECT_FALSE(console.Contains("does not own")) << console.Text();
    for (NetworkManager* host : {&server, &other})
    {
        ConsoleCapture quiet;
        EXPECT_EQ(host->ViewIDToNetworkView(others), nullptr);
        EXPECT_EQ(host->ViewIDToNetworkView(nobodys), nullptr);
    }
    NetworkViewEntry* onServer = server.ViewIDToNetworkView(ids[0]);
    ASSERT_NE(onServer, nullptr);
    gameObjects.push_back(onServer->view->GetGameObject());
}

TEST_F(NetworkInstantiateTest, DestroyingAViewNoHostHasIsStillPassedOnByTheServer)
{
    NetworkManager& server = MakeServer();
    NetworkManager& first = MakeClient(server);
    MakeClient(server);
    ConsoleCapture console;
    first.NetworkDestroy(NetworkViewID::Allocated(999));
    const std::string refused =
        "Couldn't perform remote Network.Destroy because the network view 'AllocatedID: 999' could not be located.";
    // The server and the other client each say so; the sender only found no view of its own.
    ASSERT_TRUE(PumpUntil([&] {
        int count = 0;
        for (const ConsoleCapture::Print& print : console.Prints())
            count += print.text.find(refused) != std::string::npos ? 1 : 0;
        return count == 2;
    })) << console.Text();
}
} // namespace
