#include "Game/Sample/SampleNetworkReporter.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Core/Debug.h"

#include <cstdio>

namespace Sample
{
// clang-format off
LINTRA_CLASS(NetworkReporter, "Assembly-CSharp.dll", "Sample", "NetworkReporter", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

void NetworkReporter::OnServerInitialized(KestoEngine::NetworkPlayer player)
{
    LINTRA_FRAME_AT(&NetworkReporter::OnServerInitialized, "NetworkReporter.cs", 6);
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
    Report("OnDisconnectedFromServer", reason);
}

void NetworkReporter::OnFailedToConnect(int32_t error)
{
    LINTRA_FRAME_AT(&NetworkReporter::OnFailedToConnect, "NetworkReporter.cs", 31);
    Report("OnFailedToConnect", error);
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
