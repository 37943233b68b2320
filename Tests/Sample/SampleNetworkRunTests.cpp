// The sample application in two processes on 127.0.0.1: a kesto-player serving, and a client run
// in this test's own child process, whose loop observer does what no script of the sample can
// (remote calls and network instantiation are started natively): it calls the sample network
// script's "Greet" on the server and clones the network prefab "Network/Sample Crate", then calls
// "Open" on the clone's view by its ID. The server's log shows its script running the call and
// the clone there answering under the same view ID. Every wait is capped; the server is ended by
// its process ID.
#include "Modules/Network/NetworkManager.h"
#include "Modules/Network/NetworkView.h"

#include "Kits/NetKit/BitStream.h"
#include "Runtime/Foundation/Log/Console.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Player/ResourceManager.h"
#include "ScriptingAPI/Application/Application.h"
#include "Tests/Sample/BuiltGameRun.h"
#include "Tests/Window/ChildProcess.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <cstdlib>

// Named: the test sources are compiled together, and other files have helpers of these names.
namespace sample_network_run
{
constexpr char kFolderVariable[] = "KESTO_SAMPLE_NETWORK_FOLDER";
constexpr const char* kPortVariable = "KESTO_SAMPLE_NETWORK_PORT";
constexpr int kWaitMilliseconds = 20000;
// The client's frames at most: it waits in them, a few milliseconds each, for the connection,
// and keeps its connection for some frames after sending so that the calls leave before it quits.
constexpr int kClientFrames = 6000;
constexpr int kFramesAfterSending = 100;
constexpr int kFrameWaitMilliseconds = 2;

NetworkView* ViewOf(GameObject& gameObject)
{
    return static_cast<NetworkView*>(gameObject.FindComponentDerivedFrom(NetworkView::kClassID));
}

GameObject* NetworkPrefab()
{
    ResourceManager& resources = GetResourceManager();
    const ResourceManager::Range range = resources.GetPathRange("network/sample crate");
    for (auto entry = range.first; entry != range.second; ++entry)
        if (Object* object = entry->second; object != nullptr && object->GetClassID() == GameObject::kClassID)
            return static_cast<GameObject*>(object);
    return nullptr;
}

int g_FramesLeft = -1;

// Once the client holds view IDs: the calls and the clone, each said in the console.
void SendFromClient()
{
    NetworkManager& manager = *GetNetworkManagerIfExists();
    Transform* reporter = FindGameObjectByPath("Network Reporter");
    GameObject* prefab = NetworkPrefab();
    if (reporter == nullptr || prefab == nullptr)
    {
        ConsolePrintf("Client found no %s\n", reporter == nullptr ? "network reporter" : "network prefab");
        return;
    }
    BitStream greeting;
    greeting.Write(int32_t{7});
    ConsolePrintf("Client greeted: %d\n", ViewOf(*reporter->GetGameObject())->RPC("Greet", 0, greeting));
    GameObject* crate = manager.NetworkInstantiate(*prefab, Vector3f(1.0f, 2.0f, 3.0f), Quaternionf::identity(), 0);
    NetworkView* view = crate != nullptr ? ViewOf(*crate) : nullptr;
    if (view == nullptr)
    {
        ConsolePrintf("Client made no crate\n");
        return;
    }
    ConsolePrintf("Client crate view %u\n", view->GetViewID().m_ID);
    const BitStream none;
    ConsolePrintf("Client opened: %d\n", view->RPC("Open", 0, none));
}

void ObserveClient(PlayerLoopStep step)
{
    if (step != PlayerLoopStep::TimeUpdate || g_FramesLeft == 0)
        return;
    if (g_FramesLeft > 0)
    {
        if (--g_FramesLeft == 0)
            KestoEngine::Application::Quit();
        poll(nullptr, 0, kFrameWaitMilliseconds);
        return;
    }
    // Loopback needs real time to connect; the frames themselves do not wait.
    poll(nullptr, 0, kFrameWaitMilliseconds);
    NetworkManager* manager = GetNetworkManagerIfExists();
    if (manager == nullptr || !manager->IsClient() || manager->GetViewIDAllocator().GetAvailableCount() == 0)
        return;
    SendFromClient();
    g_FramesLeft = kFramesAfterSending;
}

constexpr char kSampleSources[] = "Data/Sample";

class SampleNetworkRun : public BuiltGameSuite<kFolderVariable, kSampleSources>
{
};

TEST_F(SampleNetworkRun, AClientsRemoteCallsAndNetworkPrefabReachTheServingPlayerUnderTheSameViewID)
{
    // The run's own process (started anew by the death test) finds the server's port and goes
    // straight to the client's run.
    ChildProcess server;
    const std::string serverLog = s_Application + "/server.log";
    if (std::getenv(kPortVariable) == nullptr)
    {
        std::string error;
        ASSERT_TRUE(server.Start({KESTO_PLAYER_PROGRAM, "-app", s_Application, "-headless", "-screen", "32x32@1",
                                  "-frames", "100000", "-server", "0"},
                                 WithPlayerSanitizerOptions({"KESTO_DATA_HOME=" + s_Application + "/home0"}), serverLog,
                                 -1, error))
            << error;
        const std::string listening = "Network server listening on port ";
        ASSERT_TRUE(WaitForLogText(serverLog, listening, kWaitMilliseconds)) << TailOfFile(serverLog, 30);
        const std::string text = ReadTextFile(serverLog);
        setenv(kPortVariable, std::to_string(std::atoi(text.c_str() + text.find(listening) + listening.size())).c_str(),
               1);
    }
    const std::string console = s_Application + "/client.txt";
    const std::vector<std::string> arguments = {"-app", s_Application, "-headless", "-screen", "32x32@1", "-frames",
                                                std::to_string(kClientFrames), "-connect",
                                                std::string("127.0.0.1:") + std::getenv(kPortVariable)};
    EXPECT_EXIT(RunPlayerInThisProcess(arguments, console, InProcessPlayerRun{&ObserveClient, true}),
                ::testing::ExitedWithCode(0), "");
    unsetenv(kPortVariable);

    const std::string client = ReadTextFile(console);
    for (const char* line : {"Network Reporter: OnConnectedToServer", "Client greeted: 1", "Client opened: 1",
                             "Sample Crate(Clone): instantiated by 1"})
        EXPECT_NE(client.find(line), std::string::npos) << line << "\n" << TailOfFile(console, 30);
    const std::string made = "Client crate view ";
    ASSERT_NE(client.find(made), std::string::npos);
    const int viewID = std::atoi(client.c_str() + client.find(made) + made.size());
    EXPECT_GT(viewID, 0);
    // The server's script ran the call from player 1, and its clone of the crate took the call
    // aimed at the view ID the client gave it.
    for (const std::string& line :
         {std::string("Network Reporter: Greet 7 from 1"), std::string("Sample Crate(Clone): instantiated by 1"),
          "Sample Crate(Clone): opened by 1 through view " + std::to_string(viewID)})
        EXPECT_TRUE(WaitForLogText(serverLog, line, kWaitMilliseconds)) << line << "\n" << TailOfFile(serverLog, 30);
    if (std::getenv("KESTO_SHOW_CONSOLE") != nullptr)
        std::printf("client:\n%s\nserver:\n%s\n", client.c_str(), ReadTextFile(serverLog).c_str());
    server.Kill();
}
} // namespace sample_network_run
