#pragma once

#include "Game/Shell/GameManager.h"
#include "ScriptingAPI/Core/EngineObjects.h"

// The loading scene's controller: frees what nothing refers to, spins the loading symbol, may
// show an interstitial advert (never next to the Reversi scene) and loads the game state's
// next level asynchronously.
namespace Game
{
struct GlobalLoad : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(GlobalLoad, KestoEngine::MonoBehaviour)

    // The symbol's step and the game time between steps.
    static constexpr float kSymbolStepDegrees = -45.0f;
    static constexpr float kSymbolStepSeconds = 0.05f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, GameManager*, gameManager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, go_loadingQuad)

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, startLoad)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, ShouldShowAd)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, AdClosed)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, Load)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, RotateLoadSymbol)
};
} // namespace Game
