#pragma once

#include "Game/Shell/GameManager.h"
#include "Kits/GuiKit/dfPanel.h"
#include "Kits/Lintra/LintraList.h"
#include "Kits/Services/ServiceDelegates.h"
#include "ScriptingAPI/Core/EngineObjects.h"

#include <cstdint>

// The one object that knows the game's 38 achievements ("AchievementsManager", surviving scene
// loads): it records earned ones in the game state's flags (0 not earned, 1 earned, 2 confirmed),
// announces each new one with a popup while the player is signed out of the game-services
// platform, signs in through its plug-in and, after sign-in, reports what was earned.
namespace Game
{
struct AchievementsManager : KestoEngine::MonoBehaviour
{
    LINTRA_OBJECT(AchievementsManager, KestoEngine::MonoBehaviour)

    enum class eManagerState : int32_t
    {
        Idle = 0,
        Login = 1,
        Logout = 2,
        AddAchievement = 3,
    };

    static constexpr const char* kObjectName = "AchievementsManager";
    static constexpr const char* kSignInPanelName = "Achievements Popup";
    static constexpr const char* kSignInLabelPath = "Achievements Popup/popup bg/AchievementTypeTextUSEDONE";
    static constexpr const char* kPopupPrefix = "AchievementType_";
    static constexpr const char* kAutoLoginKey = "GCGPAutoLogin";
    // Seconds between a sign-in and the report of what was earned before it.
    static constexpr float kReportDelaySeconds = 4.0f;
    static constexpr float kReportPercent = 100.0f;

    static AchievementsManager* m_Instance;
    static AchievementsManager* instance;

    static Kits::ServiceAction* LoginSuccessEvent;
    static Kits::ServiceTextHandler* LoginFailEvent;
    static Kits::ServiceAction* LogoutSuccessEvent;
    static Kits::ServiceTextHandler* LogoutFailEvent;
    static Kits::ServiceAction* AddAchievementSuccessEvent;
    static Kits::ServiceTextHandler* AddAchievementFailEvent;

    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, m_bVerbose)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, m_bInitialised)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, bool, m_bIsLoggedIn)
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, eManagerState, m_ManagerState)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, GameManager*, gameManager)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, timesLoaded)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, CheckOnLoad)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, CheckonLoadNumber)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, float, loadTimer)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, bool, DEBUGTESTING)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, AchievementTypePopup)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, KestoEngine::GameObject*, AchievementTypePopupForAnal)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, dfPanel*, SignInToAchievementsPopup)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, TextArray, popupTextConnect)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, TextArray, popupTextDisconect)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, TextArray, AchievementTypes)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, currentAchievementType)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, currentAchievementImageType)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, int32_t, currentAchievementID)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, TextArray, OurRefNames)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, TextArray, OurRefIDs)
    LINTRA_DECLARE_FIELD(lintra::kFieldPublic, lintra::String*, sceneName)
    // The identifiers sent to the plug-in and not answered yet, oldest first: the plug-in answers
    // in the order of its calls without naming the identifier, so each answer is the head's.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::List<lintra::String*>*, sentReports)
    // The identifier of the answer being handled (the head just taken), or null.
    LINTRA_DECLARE_FIELD(lintra::kFieldPrivate, lintra::String*, answeredReport)

    void ctor();

    // Engine messages.
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Awake)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Start)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, Update)

    // Granting and showing.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, ActivateAchievement, lintra::String* title)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ShowAlert, lintra::String* title)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ActivateAchievementForDEBUG)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, genPopUp)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setRoot, KestoEngine::GameObject* popup)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, switchIcon, lintra::String* title)

    // The platform.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, AddAchievement, lintra::String* identifier)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Login)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, Logout)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, bool, IsLoggedIn)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, ShowAchievements)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, DisplayAchievements)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, logInToAchievements)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, logOutOffAchievements)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, bool, checkifLoggedIntoAchievements)

    // The achievements button and the sign-in panel's answers.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, AchievementButtonClicked)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UserWantsToLogIn)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, UserDontWantToLogIn)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, setPopupText)

    // Look-ups.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, getAchievementtext)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, getAchievementImage)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, getAchievementID)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, getAchievementStringtoPost, int32_t index)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, IDToName, lintra::String* identifier)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, lintra::String*, NameToID, lintra::String* title)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, int32_t, NameToInt, lintra::String* title)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, LoadPrefs)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, SavePrefs)

    // The plug-in's events.
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, GCOnPlayerAuthenticated)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, GCOnPlayerFailedToAuthenticate, lintra::String* error)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, GCOnReportAchievementFailed, lintra::String* error)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, GCOnReportAchievementFinished)

    // The manager's own handlers of its static events.
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, AchievmentSetup)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnLoginSuccessEvent)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnLoginFailEvent, lintra::String* text)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnLogoutSuccessEvent)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnLogoutFailEvent, lintra::String* text)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnAddAchievementSuccessEvent)
    LINTRA_DECLARE_METHOD(lintra::kMethodPrivate, void, OnAddAchievementFailEvent, lintra::String* text)

    // The report of what was earned, after sign-in.
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, void, checkAchievementsOnLogginMainLoop)
    LINTRA_DECLARE_METHOD(lintra::kMethodPublic, System::Collections::IEnumerator*, cyclethroughAchievments)

    // The static events' accessors.
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, add_LoginSuccessEvent, Kits::ServiceAction* value)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, remove_LoginSuccessEvent, Kits::ServiceAction* value)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, add_LoginFailEvent, Kits::ServiceTextHandler* value)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, remove_LoginFailEvent, Kits::ServiceTextHandler* value)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, add_LogoutSuccessEvent, Kits::ServiceAction* value)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, remove_LogoutSuccessEvent, Kits::ServiceAction* value)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, add_LogoutFailEvent, Kits::ServiceTextHandler* value)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, remove_LogoutFailEvent, Kits::ServiceTextHandler* value)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, add_AddAchievementSuccessEvent, Kits::ServiceAction* value)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, remove_AddAchievementSuccessEvent, Kits::ServiceAction* value)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, add_AddAchievementFailEvent, Kits::ServiceTextHandler* value)
    LINTRA_DECLARE_STATIC(lintra::kMethodPublic, void, remove_AddAchievementFailEvent, Kits::ServiceTextHandler* value)

private:
    // The game state's earned flags, or an error naming the operation that needed them.
    IntArray EarnedFlags(const char* operation);
    // The index of the first title equal to `title`, or -1.
    int32_t TitleIndex(lintra::String* title);
    void VerboseLog(const char* line);
};
} // namespace Game
