#include "Game/Shell/FaceBookBirdManager.h"

#include "Game/Shell/GameLog.h"
#include "Game/Shell/GameManager.h"
#include "Game/Shell/WorldAudio.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(FaceBookBirdManager, "Assembly-CSharp.dll", "", "FaceBookBirdManager", KestoEngine::MonoBehaviour, lintra::kClassPublic)
    LINTRA_CTOR(ctor)
LINTRA_END()
// clang-format on

void FaceBookBirdManager::ctor()
{
    MonoBehaviour::ctor();
    DelayTime = kFirstCallSeconds;
}

void FaceBookBirdManager::Start()
{
    gameManager = GameManager::instance;
    KestoEngine::GameObject* audio = KestoEngine::GameObject::Find(GameText("AudioController"));
    audioContoller = audio != nullptr ? audio->GetComponent<WorldAudio>() : nullptr;
    if (skinnedMeshRenderer == nullptr)
        skinnedMeshRenderer = GetComponentInChildren<KestoEngine::Renderer>();
}

void FaceBookBirdManager::Update()
{
    GameManager* game = gameManager != nullptr ? gameManager : GameManager::instance;
    const bool rewarded = game != nullptr && game->GotTheBird;
    if (skinnedMeshRenderer != nullptr)
        skinnedMeshRenderer->set_enabled(rewarded);
    if (!rewarded)
        return;
    DelayTime -= KestoEngine::Time::get_deltaTime();
    if (DelayTime >= 0.0f)
        return;
    if (audioContoller != nullptr)
        audioContoller->PlayBirdCall();
    if (callRandom == nullptr)
        callRandom = System::Random::New();
    DelayTime = kShortestGapSeconds +
                static_cast<float>(callRandom->NextDouble()) * (kLongestGapSeconds - kShortestGapSeconds);
}
} // namespace Game
