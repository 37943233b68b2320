#include "Game/Sample/SampleNetworkCrate.h"

#include "Game/Sample/SampleLog.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Core/Debug.h"

#include <cstdio>

namespace Sample
{
// clang-format off
LINTRA_CLASS(NetworkCrate, "Assembly-CSharp.dll", "Sample", "NetworkCrate", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_METHOD(Open, lintra::kMethodPrivate) LINTRA_ATTR(KestoEngine::RPC)
LINTRA_END()
// clang-format on

void NetworkCrate::OnNetworkInstantiate(KestoEngine::NetworkMessageInfo info)
{
    LINTRA_FRAME_AT(&NetworkCrate::OnNetworkInstantiate, "NetworkCrate.cs", 6);
    char line[64];
    std::snprintf(line, sizeof(line), "instantiated by %d", info.get_sender().get_index());
    KestoEngine::Debug::Log(SampleLine(this, line));
}

void NetworkCrate::Open(KestoEngine::NetworkMessageInfo info)
{
    LINTRA_FRAME_AT(&NetworkCrate::Open, "NetworkCrate.cs", 12);
    char line[64];
    std::snprintf(line, sizeof(line), "opened by %d through view %d", info.get_sender().get_index(),
                  info.get_networkView().get_id());
    KestoEngine::Debug::Log(SampleLine(this, line));
}

void LinkSampleNetworkCrate()
{
}
} // namespace Sample
