#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Network/NetworkMessageInfo.h"
#include "ScriptingAPI/Network/NetworkPlayer.h"

#include <cstdint>

// The sample's network script: logs each multiplayer message the network manager sends with
// its number ("Network Reporter: OnPlayerConnected 1"), so that a run as a server or a client
// shows the session's course. The disconnection and error codes arrive as their numbers.
// Its object carries a network view of its transform: on a server the script moves the object
// along x ("moved to 3" at each whole unit), and on a client it reports where the view's state
// has brought it ("followed to 3"). Its remote call "Greet" logs the count it carries and the
// sending player ("Greet 7 from 1").
namespace Sample
{
struct NetworkReporter : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(NetworkReporter, KestoEngine::MonoBehaviour)

    // Units per second along x while serving.
    static constexpr float kSpeed = 2.0f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, serving)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, following)
    // The last whole unit reported.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, int32_t, mark)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnServerInitialized, KestoEngine::NetworkPlayer player)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnPlayerConnected, KestoEngine::NetworkPlayer player)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnConnectedToServer)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnPlayerDisconnected, KestoEngine::NetworkPlayer player)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnDisconnectedFromServer, int32_t reason)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnFailedToConnect, int32_t error)
    // Marked as a remote call in the class's registration.
    void Greet(int32_t count, KestoEngine::NetworkMessageInfo info);

private:
    void Report(const char* message, int32_t value);
};

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleNetworkReporter();
} // namespace Sample
