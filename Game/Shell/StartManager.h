#pragma once

#include "Game/Shell/FBManager.h"
#include "Game/Shell/PopUpManager.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/GuiKit/dfButton.h"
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
    static constexpr float kRatePopupDelaySeconds = 3.0f;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, SHOULDFADESCENES)
    GameManager* gameManager;
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfButton*, facebookLoginButton)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfButton*, facebookLogoutButton)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, FBManager*, fbManager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfLabel*, SlideCounter)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, PopUpManager*, popUpManager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, AchievementsManagerPrefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, FaceBookManagerPrefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, ScreeShotFadePrefab)
    // The panel prefabs and the live instance of each (none when closed).
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, AccessibilityPrefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, AchievementsPrefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, CreditsPrefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, GameInfoPrefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, OptionsPrefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, PrivacyPrefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, StartPrefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, MOXAPrefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, TermsAndConditionsPrefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, SplashPrefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, RatePrefab)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, AccessibilityGO)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, RateGO)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, AchievementsGO)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, CreditsGO)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, GameInfoGO)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, OptionsGO)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, PrivacyGO)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, StartGO)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, MOXAGO)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, TermsAndConditionsGO)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, SplashGO)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, timer)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, sdfp)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, spinner)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, creditspanel)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfSprite*, sdfs)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfSprite*, cdfs)

    void ctor();

    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnApplicationPause, bool paused)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, open_splash)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, open_Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, open_Accessibility)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, open_Credits)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, open_Options)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, open_Privacy)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, open_TermsAndConditions)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, open_GameInfo)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, open_MOXA)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, open_Achievements)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, open_RatePopup)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ShowRatePopupAfterDelay)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, destroyAllGO)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SlideCounterUpdate)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, CheckFacebookStatus)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, startgame)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, PlayGame)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ResetPrefs)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, NewDay)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, MaxOutWorld)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, System::Collections::IEnumerator*, RotateLoadSymbol)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, System::Collections::IEnumerator*, CoroutinePlayGame)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, System::Collections::IEnumerator*, LateUpdateGILinkButton)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, System::Collections::IEnumerator*, LateUpdateMOXALinkButton)

    // Parents a panel under "UI Root" at the screen's width and the root's corner.
    static void setRoot(KestoEngine::GameObject* go);
    static void TranslateLabel(lintra::String* labelName, lintra::String* newText);
    static void TranslateButton(lintra::String* buttonName, lintra::String* newText);
    // An information page's controls in the player's language, by the page (a clone of its prefab).
    static void TranslateInfoPage(KestoEngine::GameObject* page);

    // One step of the splash: the spin, the countdown and the fade; true once the splash is gone.
    bool SplashStep(float deltaTime);

private:
    // The prefab's instance under "UI Root" in place of the panel open now.
    KestoEngine::GameObject* ReplacePanel(KestoEngine::GameObject* prefab, const char* field);
    bool LocalisationOn() const;
    // The open panel's rich text; false (logged) when the panel has no such label.
    bool FillRichText(const std::string& text);
};

// The slide counter's text: the player's count, else the community's, grouped in thousands in
// the current culture; "…" when neither is known yet.
std::string SlideCounterText(int32_t playerCount, int32_t communityCount);
} // namespace Game
