#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Network/NetworkPlayer.h"

#include <cstdint>

// The sample's network script: logs each multiplayer message the network manager sends with
// its number ("Network Reporter: OnPlayerConnected 1"), so that a run as a server or a client
// shows the session's course. The disconnection and error codes arrive as their numbers.
namespace Sample
{
struct NetworkReporter : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(NetworkReporter, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnServerInitialized, KestoEngine::NetworkPlayer player)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnPlayerConnected, KestoEngine::NetworkPlayer player)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnConnectedToServer)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnPlayerDisconnected, KestoEngine::NetworkPlayer player)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnDisconnectedFromServer, int32_t reason)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnFailedToConnect, int32_t error)

private:
    void Report(const char* message, int32_t value);
};

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleNetworkReporter();
} // namespace Sample
