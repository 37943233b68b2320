#pragma once

#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/GuiKit/dfLabel.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/GuiKit/dfSprite.h"
#include "ScriptingAPI/Core/EngineObjects.h"
#include "ScriptingAPI/Core/GameObject.h"

#include <cstdint>
#include <string>

// The start screen's controller on "Start Manager": it shows one full-screen panel at a time
// under "UI Root" (the splash once a run, then the start panel with the play button and the
// count of slides analysed), fills in the panel's translated labels and starts play.
namespace Game
{
struct GameManager;

struct StartManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(StartManager, KestoEngine::MonoBehaviour)

    static constexpr const char* kObjectName = "Start Manager";
    // The splash's countdown before its fade, and its step.
    static constexpr float kSplashSeconds = 0.8f;
    static constexpr float kSplashStepSeconds = 0.05f;
    static constexpr float kPlayDelaySeconds = 0.5f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, SHOULDFADESCENES)
    GameManager* gameManager;
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, SlideCounter)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, SplashPrefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, StartPrefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, SplashGO)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, StartGO)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, timer)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, sdfp)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, spinner)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfSprite*, sdfs)

    void ctor();

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, open_splash)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, open_Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, destroyAllGO)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SlideCounterUpdate)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, startgame)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayGame)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ResetPrefs)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, NewDay)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, System::Collections::IEnumerator*, RotateLoadSymbol)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, System::Collections::IEnumerator*, CoroutinePlayGame)

    // Parents a panel under "UI Root" at the screen's width and the root's corner.
    static void setRoot(KestoEngine::GameObject* go);
    static void TranslateLabel(lintra::String* labelName, lintra::String* newText);
    static void TranslateButton(lintra::String* buttonName, lintra::String* newText);

    // One step of the splash: the spin, the countdown and the fade; true once the splash is gone.
    bool SplashStep(float deltaTime);
};

// The slide counter's text: the player's count, else the community's, grouped in thousands in
// the current culture; "…" when neither is known yet.
std::string SlideCounterText(int32_t playerCount, int32_t communityCount);
} // namespace Game
