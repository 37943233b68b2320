#pragma once

#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Network/NetworkMessageInfo.h"

#include <cstdint>

// The script of the sample's network prefab "Network/Sample Crate", which a host clones on every
// host with Network.Instantiate. It says who made the clone ("instantiated by 1"), and its
// remote call "Open", aimed at the clone's view by its ID, says who called and through which view
// ("opened by 1 through view 50"): a host that shows it holds the clone under that ID.
namespace Sample
{
struct NetworkCrate : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(NetworkCrate, KestoEngine::MonoBehaviour)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnNetworkInstantiate, KestoEngine::NetworkMessageInfo info)
    // Marked as a remote call in the class's registration.
    void Open(KestoEngine::NetworkMessageInfo info);
};

// Named by RegisterSample so that this file's registrations are linked in.
void LinkSampleNetworkCrate();
} // namespace Sample
