#include "Game/World/InternetChecker.h"

#include "Game/Analysis/CelRequest.h"
#include "Game/Shell/GameAudio.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/World/WorldManager.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/Services/ClassificationSettings.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(InternetChecker, "Assembly-CSharp.dll", "", "InternetChecker", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
System::Collections::IteratorBlock Probe(InternetChecker* self)
{
    // Any page of the web host serves; a missing setting fails at once, as offline.
    CelRequest* request = CelRequest::Start(Kits::ClassificationSettings::get_probeURL(), nullptr, CelAddressRule::Web,
                                            Kits::ClassificationSettings::get_requestTimeoutSeconds());
    while (!request->IsDone())
        co_yield nullptr;
    // An empty error text is an error too: only a request without one is an answer.
    const bool online = request->get_error() == nullptr;
    request->Dispose();
    GameLog(online ? "Internet is available! ;)" : "No Internet :(");
    if (GameManager::instance != nullptr)
        GameManager::instance->isOnline = online;
    self->refreshDroplets();
    co_yield AudioDelay(InternetChecker::kProbeInterval);
    self->StartCoroutine(self->CheckInternet());
}
} // namespace

void InternetChecker::Start()
{
    StartCoroutine(CheckInternet());
}

System::Collections::IEnumerator* InternetChecker::CheckInternet()
{
    return Probe(this);
}

void InternetChecker::refreshDroplets()
{
    if (WorldManager* world = GetComponent<WorldManager>())
        world->RefreshDroplets();
}
} // namespace Game
