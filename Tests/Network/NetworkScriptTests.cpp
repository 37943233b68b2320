// Views and scripts: which script runs an arriving remote call and with what arguments; over
// loopback the server's relay, its buffer for later players, removing from it and the group
// masks; and a script that packs a view's state itself.
#include "Tests/Network/NetworkViewFixture.h"
#include "Tests/Network/NetworkTestScripts.h"
#include "Tests/Support/ScriptManagerSetup.h"

#include "Modules/Network/RPCInvocation.h"

#include "Kits/NetKit/StringCompressor.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"

#include <algorithm>

namespace
{
const NetworkViewID kSceneView = NetworkViewID::Scene(4, 0);

class NetworkScriptTest : public NetworkViewTest
{
protected:
    void SetUp() override
    {
        CreateRootScriptingDomain();
        EnsureScriptManagerOverTestAssemblies();
        NetworkViewTest::SetUp();
        rpctests::CallLog().clear();
    }
    void TearDown() override
    {
        NetworkViewTest::TearDown();
        for (MonoScript* script : scripts)
            DeleteObject(script);
    }

    MonoBehaviour& AddScript(GameObject& gameObject, const char* className)
    {
        ScriptingClass klass = FindScriptingClassInAssemblies("Assembly-CSharp.dll", "", className);
        EXPECT_NE(klass, nullptr) << className;
        MonoScript* script = FindScriptForClass(klass);
        if (script == nullptr)
        {
            script = CreateMonoScriptForClass(klass);
            scripts.push_back(script);
        }
        auto* behaviour = static_cast<MonoBehaviour*>(
            ClassRegistry::CreateObject(MonoBehaviour::kClassID, 0, kMemBaseObject, ObjectCreationMode::Default));
        gameObject.AddComponentEntry(behaviour);
        behaviour->SetScript(PPtr<MonoScript>(script->GetInstanceID()));
        behaviour->Awaken(AwakeMode::LoadedOnDemand);
        return *behaviour;
    }
    // A view on a game object named after its host, with the receiving script (and the second
    // one when asked).
    NetworkView& MakeScriptedView(NetworkManager& manager, const char* host, bool second = false)
    {
        NetworkView& view = MakeView(manager, kSceneView, NetworkView::kOff);
        view.GetGameObject()->SetName(host);
        AddScript(*view.GetGameObject(), "RPCReceiver");
        if (second)
            AddScript(*view.GetGameObject(), "RPCSecond");
        return view;
    }
    // A client with its scripted view made before it joins, as a scene's are.
    NetworkManager& JoinWithScriptedView(NetworkManager& server, const char* host, NetworkView** made = nullptr)
    {
        NetworkManager& client = MakeManager();
        NetworkView& view = MakeScriptedView(client, host);
        if (made != nullptr)
            *made = &view;
        EXPECT_EQ(client.ConnectToServer("127.0.0.1", server.GetPort(), ""), 0);
        EXPECT_TRUE(PumpUntil([&] { return client.IsClient(); }));
        return client;
    }
    std::vector<MonoScript*> scripts;

    static BitStream IntArgument(int32_t value)
    {
        BitStream stream;
        stream.Write(value);
        return stream;
    }
    static int Logged(const std::string& entry)
    {
        const auto& log = rpctests::CallLog();
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
};

struct ArrivingCall
{
    const char* name;
    const char* method;
    std::function<void(BitStream&)> write;
    std::vector<std::string> ran;
    const char* logged;
};

TEST_F(NetworkScriptTest, AnArrivingCallRunsTheFirstMarkedScriptWithItsDeclaredParameters)
{
    NetworkManager& server = MakeServer();
    NetworkView& view = MakeScriptedView(server, "Host", true);
    const std::string kMismatch = "Failed to invoke arriving RPC method because the parameters didn't match the "
                                  "function declaration.";
    const ArrivingCall cases[] = {
        {"int and info: the first script alone", "Hit", [](BitStream& s) { s.Write(int32_t{7}); },
         {"Hit 7 12.500 3"}, nullptr},
        {"a throwing first script lets the second run", "Throws", [](BitStream&) {},
         {"Throws first", "Throws second"}, "the first script failed"},
        {"no attribute: nothing runs, the second is not tried", "Unmarked", [](BitStream& s) { s.Write(int32_t{1}); },
         {}, "does not have the RPC attribute"},
        {"no script has it", "Missing", [](BitStream&) {}, {}, "does not exist in any script attached to'Host'"},
        {"an array of vectors", "Points",
         [](BitStream& s) {
             s.Write(int32_t{2});
             // Elements go as their memory image, unlike single values.
             const float points[] = {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f};
             s.WriteBytes(points, sizeof(points));
         },
         {"Points 1,2,3 4,5,6"}, nullptr},
        {"a negative count", "Points", [](BitStream& s) { s.Write(int32_t{-1}); }, {}, kMismatch.c_str()},
        {"a count beyond the bits left", "Points",
         [](BitStream& s) {
             s.Write(int32_t{1000000});
             s.Write(1.0f);
         },
         {}, kMismatch.c_str()},
        {"a string and a bit", "Greet",
         [](BitStream& s) {
             StringCompressor::EncodeString("hello", 4096, s);
             s.Write1();
         },
         {"Greet hello!"}, nullptr},
        {"too few bits for the int", "Hit", [](BitStream& s) { s.Write(int16_t{7}); }, {}, kMismatch.c_str()},
        {"a parameter type no call carries", "Odd", [](BitStream& s) { s.Write(1.0); }, {}, kMismatch.c_str()},
    };
    for (const ArrivingCall& call : cases)
    {
        SCOPED_TRACE(call.name);
        rpctests::CallLog().clear();
        BitStream parameters;
        call.write(parameters);
        ConsoleCapture console;
        InvokeRPCOnGameObject(*view.GetGameObject(), call.method, parameters, 3, kSceneView, 12.5, view);
        EXPECT_EQ(rpctests::CallLog(), call.ran);
        if (call.logged != nullptr)
            EXPECT_TRUE(console.Contains(call.logged)) << console.Text();
        else
            EXPECT_EQ(console.Text(), "");
    }
    // The int and the info take exactly the int's 32 bits.
    BitStream parameters;
    parameters.Write(int32_t{9});
    parameters.Write(int32_t{-1});
    InvokeRPCOnGameObject(*view.GetGameObject(), "Hit", parameters, 0, kSceneView, 0.0, view);
    EXPECT_EQ(parameters.GetReadOffset(), 32u);
}

// The server greets each player that joins; what it kept must reach the player first.
struct Greeter
{
    NetworkScriptTest* test;
    NetworkView* view;
};

TEST_F(NetworkScriptTest, ABufferedCallFromAClientIsRelayedKeptAndReachesALaterPlayerFirst)
{
    NetworkManager& server = MakeServer();
    NetworkView& served = MakeScriptedView(server, "Server");
    NetworkView* first = nullptr;
    JoinWithScriptedView(server, "A", &first);
    ASSERT_TRUE(first->RPC("Hit", 1 | 4, IntArgument(5)));
    ASSERT_TRUE(PumpUntil([&] { return server.GetRPCBuffer().size() == 1; }));
    PumpFrames(10);
    // The sender does not run its call to the others; the server does.
    EXPECT_EQ(rpctests::CallLog().size(), 1u);
    EXPECT_EQ(server.GetRPCBuffer()[0].playerID, 1);

    static Greeter greeter;
    greeter = {this, &served};
    server.SetMessageObserver(
        [](const MessageDefinition& message, const MessagePayload& payload, void*) {
            if (std::string(message.name) == "OnPlayerConnected")
            {
                BitStream text;
                StringCompressor::EncodeString("welcome", 4096, text);
                text.Write0();
                greeter.view->RPC("Greet", 3, text, payload.value.intValue);
            }
        },
        nullptr);
    rpctests::CallLog().clear();
    JoinWithScriptedView(server, "B");
    ASSERT_TRUE(PumpUntil([&] { return rpctests::CallLog().size() == 2; }));
    EXPECT_EQ(rpctests::CallLog()[0].rfind("Hit 5 ", 0), 0u) << rpctests::CallLog()[0];
    EXPECT_EQ(rpctests::CallLog()[1], "Greet welcome");
}

TEST_F(NetworkScriptTest, ACallToAllOthersReachesEveryOtherHostAndOneForAPlayerOnlyThatPlayer)
{
    NetworkManager& server = MakeServer();
    MakeScriptedView(server, "Server");
    NetworkView* first = nullptr;
    NetworkView* second = nullptr;
    JoinWithScriptedView(server, "A", &first);
    NetworkManager& secondClient = JoinWithScriptedView(server, "B", &second);
    // Player 1 names player 2: the server passes it on and does not run it.
    ASSERT_TRUE(first->RPC("Hit", 3, IntArgument(8), secondClient.GetOwnPlayerID()));
    ASSERT_TRUE(PumpUntil([&] { return !rpctests::CallLog().empty(); }));
    PumpFrames(10);
    ASSERT_EQ(rpctests::CallLog().size(), 1u);
    // Sent by the server on the caller's behalf.
    EXPECT_EQ(rpctests::CallLog()[0].substr(rpctests::CallLog()[0].size() - 2), " 0");

    rpctests::CallLog().clear();
    ASSERT_TRUE(second->RPC("Hit", 2, IntArgument(6)));
    ASSERT_TRUE(PumpUntil([&] { return rpctests::CallLog().size() == 3; }));
    PumpFrames(10);
    EXPECT_EQ(rpctests::CallLog().size(), 3u);
    EXPECT_TRUE(server.GetRPCBuffer().empty());
}

TEST_F(NetworkScriptTest, ACallInAGroupTheSenderMayNotSendIsNeitherRelayedBufferedNorRun)
{
    NetworkManager& server = MakeServer();
    NetworkView& served = MakeScriptedView(server, "Server");
    NetworkView* first = nullptr;
    NetworkView* second = nullptr;
    JoinWithScriptedView(server, "A", &first);
    JoinWithScriptedView(server, "B", &second);
    for (NetworkView* view : {&served, first, second})
        view->SetGroup(3);
    server.SetReceivingEnabled(1, 3, false);
    server.SetDebugLevel(1);
    ConsoleCapture console;
    ASSERT_TRUE(first->RPC("Hit", 1 | 4, IntArgument(5)));
    ASSERT_TRUE(PumpUntil([&] { return console.Contains("RPC Hit is ignored since the group of the network view is "
                                                        "disabled."); }));
    PumpFrames(20);
    EXPECT_TRUE(rpctests::CallLog().empty());
    EXPECT_TRUE(server.GetRPCBuffer().empty());
}

TEST_F(NetworkScriptTest, RemovingBufferedCallsTakesTheMaskedGroupsOnlyFromConnectedPlayers)
{
    NetworkManager& server = MakeServer();
    NetworkManager& client = MakeClient(server);
    BitStream block;
    kSceneView.Write(block);
    const NetworkViewID other = NetworkViewID::Scene(9, 0);
    for (int32_t group : {0, 1, 2, 1})
        server.AddRPCToBuffer("Hit", group, group == 2 ? other : kSceneView, group, block);

    // A peer without a player record may not clear anything.
    BitStream request;
    request.Write(NetworkManager::kRemoveRPCs);
    request.Write(int32_t{-1});
    NetworkViewID().Write(request);
    request.Write(uint32_t{0xFFFFFFFF});
    {
        ConsoleCapture console;
        CraftedPacket forged(PeerAddress(0x7F000001u, 1), request);
        server.HandlePacket(forged.packet);
        EXPECT_TRUE(console.Contains("Unhandled message 130 from 127.0.0.1:1")) << console.Text();
        EXPECT_EQ(server.GetRPCBuffer().size(), 4u);
    }
    // Player -1 and the zero view: every entry of groups 0 and 2.
    client.RemoveRPCs(-1, NetworkViewID(), 0b101);
    ASSERT_TRUE(PumpUntil([&] { return server.GetRPCBuffer().size() == 2; }));
    for (const BufferedRPC& entry : server.GetRPCBuffer())
        EXPECT_EQ(entry.group, 1);
    // A view and a player narrow it.
    server.RemoveRPCs(1, other, 0b10);
    EXPECT_EQ(server.GetRPCBuffer().size(), 2u);
    server.RemoveRPCs(1, kSceneView, 0b10);
    EXPECT_TRUE(server.GetRPCBuffer().empty());
}
TEST_F(NetworkScriptTest, AnObservedScriptPacksItsOwnStateAndHearsWhoSentItWhen)
{
    NetworkManager& server = MakeServer();
    NetworkView& served = MakeView(server, kSceneView, NetworkView::kReliableDeltaCompressed);
    MonoBehaviour& source = AddScript(*served.GetGameObject(), "StateScript");
    served.SetObserved(&source);
    auto& state = *static_cast<rpctests::StateScript*>(source.GetInstance());
    state.count = 3;
    state.level = 1.0f;

    NetworkManager& client = MakeManager();
    NetworkView& seen = MakeView(client, kSceneView, NetworkView::kReliableDeltaCompressed);
    seen.SetObserved(&AddScript(*seen.GetGameObject(), "StateScript"));
    ASSERT_EQ(client.ConnectToServer("127.0.0.1", server.GetPort(), ""), 0);
    ASSERT_TRUE(PumpUntil([&] { return Logged("State 3 1 from 0, timestamp set 1") == 1; }));

    // Within the script's maximum delta: no update goes out, so the client's script is not asked.
    rpctests::CallLog().clear();
    state.level = 1.3f;
    for (int pass = 0; pass < 3; ++pass)
        SendPass();
    EXPECT_TRUE(rpctests::CallLog().empty());
    state.count = 4;
    state.level = 2.0f;
    SendPass();
    ASSERT_TRUE(PumpUntil([&] { return Logged("State 4 2 from 0, timestamp set 1") == 1; }));
}
TEST_F(NetworkScriptTest, ANetworkClonesScriptsHearWhoMadeItWhen)
{
    NetworkManager& server = MakeServer();
    GameObject* prefab = CreateGameObjectWithComponents("Probe", "Transform", "NetworkView", nullptr);
    gameObjects.push_back(prefab);
    AddScript(*prefab, "StateScript");
    server.AddNetworkPrefab(NetworkAssetGUID{{5, 6, 7, 8}}, *prefab);
    GameObject* clone = server.NetworkInstantiate(*prefab, Vector3f(), Quaternionf::identity(), 0);
    ASSERT_NE(clone, nullptr);
    gameObjects.push_back(clone);
    EXPECT_EQ(rpctests::CallLog(), (std::vector<std::string>{"Instantiated by 0, timestamp set 1"}));
    // Kept for players joining later.
    EXPECT_EQ(server.GetRPCBuffer().size(), 1u);
}
} // namespace
