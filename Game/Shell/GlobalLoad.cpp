#include "Game/Shell/GlobalLoad.h"

#include "Game/Shell/AdClosedHandler.h"
#include "Game/Shell/ChartboostHandler.h"
#include "Game/Shell/ConfigParams.h"
#include "Game/Shell/GameLog.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraClassInit.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Lintra/LintraStackTrace.h"
#include "ScriptingAPI/Application/Application.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Resources.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(GlobalLoad, "Assembly-CSharp.dll", "", "GlobalLoad", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
System::Collections::IteratorBlock LoadNextLevel(GlobalLoad* self)
{
    if (self->gameManager == nullptr)
    {
        GameWarning("[Scene] The loading scene has no game state to say what to load.");
        co_return;
    }
    KestoEngine::AsyncOperation* operation = KestoEngine::Application::LoadLevelAsync(self->gameManager->nextLevelToLoad);
    // A level missing from the build has been reported by the engine; the loading scene stays.
    if (operation == nullptr)
        co_return;
    while (!operation->get_isDone())
        co_yield nullptr;
    co_yield operation;
}

System::Collections::IteratorBlock SpinSymbol(GlobalLoad* self)
{
    for (;;)
    {
        if (self->go_loadingQuad != nullptr)
            self->go_loadingQuad->get_transform()->Rotate(KestoEngine::Vector3::get_forward(), GlobalLoad::kSymbolStepDegrees);
        auto* wait = lintra::New<KestoEngine::WaitForSeconds>(&lintra::ClassStorage<KestoEngine::WaitForSeconds>());
        wait->ctor(GlobalLoad::kSymbolStepSeconds);
        co_yield wait;
    }
}
} // namespace

void GlobalLoad::Start()
{
    LINTRA_FRAME_AT(&GlobalLoad::Start, "GlobalLoad.cs", 1);
    gameManager = GameManager::instance;
    KestoEngine::Resources::UnloadUnusedAssets();
    lintra::CollectGarbage();
    StartCoroutine(RotateLoadSymbol());
    startLoad();
}

void GlobalLoad::startLoad()
{
    if (ShouldShowAd() && ChartboostHandler::instance != nullptr)
    {
        auto* handler = System::NewDelegate<AdClosedHandler, &GlobalLoad::AdClosed>(this);
        if (ChartboostHandler::instance->TryShowInterstitial(handler))
            return;
    }
    StartCoroutine(Load());
}

bool GlobalLoad::ShouldShowAd()
{
    lintra::String* previous = gameManager != nullptr ? gameManager->get_previousSceneName() : nullptr;
    lintra::String* next = gameManager != nullptr ? gameManager->nextLevelToLoad : nullptr;
    GameLog("[Scene] Previous: " + GameUtf8(previous) + ", Next: " + GameUtf8(next));
    lintra::EnsureClassInitialized(&lintra::ClassStorage<ConfigParams>());
    return !System::StringMembers::Equals(previous, ConfigParams::reversiSceneName) &&
           !System::StringMembers::Equals(next, ConfigParams::reversiSceneName);
}

void GlobalLoad::AdClosed()
{
    GameLog("GlobalLoadAdClosed()");
    StartCoroutine(Load());
}

System::Collections::IEnumerator* GlobalLoad::Load()
{
    return LoadNextLevel(this);
}

System::Collections::IEnumerator* GlobalLoad::RotateLoadSymbol()
{
    return SpinSymbol(this);
}
} // namespace Game
