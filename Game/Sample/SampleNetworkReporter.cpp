#include "Game/Sample/SampleNetworkReporter.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/Transform.h"

#include <cstdio>

namespace Sample
{
// clang-format off
LINTRA_CLASS(NetworkReporter, "Assembly-CSharp.dll", "Sample", "NetworkReporter", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_METHOD(Greet, lintra::kMethodPrivate) LINTRA_ATTR(KestoEngine::RPC)
LINTRA_END()
// clang-format on

void NetworkReporter::Update()
{
    LINTRA_FRAME_AT(&NetworkReporter::Update, "NetworkReporter.cs", 40);
    if (!serving && !following)
        return;
    KestoEngine::Transform* transform = get_transform();
    KestoEngine::Vector3 position = transform->get_position();
    if (serving)
    {
        position.x += kSpeed * KestoEngine::Time::get_deltaTime();
        transform->set_position(position);
    }
    const int32_t reached = static_cast<int32_t>(position.x);
    if (reached > mark)
    {
        mark = reached;
        Report(serving ? "moved to" : "followed to", reached);
    }
}

void NetworkReporter::OnServerInitialized(KestoEngine::NetworkPlayer player)
{
    LINTRA_FRAME_AT(&NetworkReporter::OnServerInitialized, "NetworkReporter.cs", 6);
    serving = true;
    Report("OnServerInitialized", player.get_index());
}

void NetworkReporter::OnPlayerConnected(KestoEngine::NetworkPlayer player)
{
    LINTRA_FRAME_AT(&NetworkReporter::OnPlayerConnected, "NetworkReporter.cs", 11);
    Report("OnPlayerConnected", player.get_index());
}

void NetworkReporter::OnConnectedToServer()
{
    LINTRA_FRAME_AT(&NetworkReporter::OnConnectedToServer, "NetworkReporter.cs", 16);
    following = true;
    KestoEngine::Debug::Log(SampleLine(this, "OnConnectedToServer"));
}

void NetworkReporter::OnPlayerDisconnected(KestoEngine::NetworkPlayer player)
{
    LINTRA_FRAME_AT(&NetworkReporter::OnPlayerDisconnected, "NetworkReporter.cs", 21);
    Report("OnPlayerDisconnected", player.get_index());
}

void NetworkReporter::OnDisconnectedFromServer(int32_t reason)
{
    LINTRA_FRAME_AT(&NetworkReporter::OnDisconnectedFromServer, "NetworkReporter.cs", 26);
    serving = following = false;
    Report("OnDisconnectedFromServer", reason);
}

void NetworkReporter::OnFailedToConnect(int32_t error)
{
    LINTRA_FRAME_AT(&NetworkReporter::OnFailedToConnect, "NetworkReporter.cs", 31);
    Report("OnFailedToConnect", error);
}

void NetworkReporter::Greet(int32_t count, KestoEngine::NetworkMessageInfo info)
{
    LINTRA_FRAME_AT(&NetworkReporter::Greet, "NetworkReporter.cs", 36);
    char line[64];
    std::snprintf(line, sizeof(line), "Greet %d from %d", count, info.get_sender().get_index());
    KestoEngine::Debug::Log(SampleLine(this, line));
}

void NetworkReporter::Report(const char* message, int32_t value)
{
    char line[64];
    std::snprintf(line, sizeof(line), "%s %d", message, value);
    KestoEngine::Debug::Log(SampleLine(this, line));
}

void LinkSampleNetworkReporter()
{
}
} // namespace Sample
