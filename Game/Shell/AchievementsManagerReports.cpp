// Signing in and out through the game-services plug-in, the report of earned achievements and
// the handlers of the manager's static events.
#include "Game/Shell/AchievementTable.h"
#include "Game/Shell/AchievementsManager.h"
#include "Game/Shell/GameLog.h"
#include "Kits/ClassLibrary/System/Collections/IteratorBlock.h"
#include "Kits/ClassLibrary/System/String.h"
#include "Kits/Lintra/LintraHeap.h"
#include "Kits/Services/GameCenterPlugin.h"
#include "ScriptingAPI/Application/PlayerPrefs.h"
#include "ScriptingAPI/Application/Time.h"
#include "ScriptingAPI/Core/YieldInstructions.h"

#include <string>

namespace Game
{
Kits::ServiceAction* AchievementsManager::LoginSuccessEvent = nullptr;
Kits::ServiceTextHandler* AchievementsManager::LoginFailEvent = nullptr;
Kits::ServiceAction* AchievementsManager::LogoutSuccessEvent = nullptr;
Kits::ServiceTextHandler* AchievementsManager::LogoutFailEvent = nullptr;
Kits::ServiceAction* AchievementsManager::AddAchievementSuccessEvent = nullptr;
Kits::ServiceTextHandler* AchievementsManager::AddAchievementFailEvent = nullptr;

namespace
{
constexpr const char* kSuccessLine = ">>>>>>>>>>>>>>>OnAddAchievementSuccessEvent";
constexpr float kCycleWaitSeconds = 1.0f;

void Raise(Kits::ServiceAction* event)
{
    if (event != nullptr)
        event->Invoke();
}

void Raise(Kits::ServiceTextHandler* event, const std::string& text)
{
    if (event != nullptr)
        event->Invoke(GameText(text));
}

void SetAutoLogin(int32_t value)
{
    KestoEngine::PlayerPrefs::SetInt(GameText(AchievementsManager::kAutoLoginKey), value);
}

System::Collections::IteratorBlock CycleThroughAchievements(AchievementsManager* self)
{
    auto* wait = lintra::New<KestoEngine::WaitForSeconds>(&lintra::ClassStorage<KestoEngine::WaitForSeconds>());
    wait->ctor(kCycleWaitSeconds);
    co_yield wait;
    GameLog(">>>>>>>>>>>>cyclethroughAchievments>>>>>>>>>>>>>>>>>");
    if (!self->CheckOnLoad)
        co_return;
    if (self->CheckonLoadNumber >= kAchievementCount)
    {
        self->CheckOnLoad = false;
        co_return;
    }
    GameManager* game = GameManager::instance;
    IntArray flags = game != nullptr ? game->AchievementRefBools : nullptr;
    for (int32_t i = std::max(self->CheckonLoadNumber, 0); flags != nullptr && i < kAchievementCount && i < flags->Length(); ++i)
    {
        if (flags->At(i) != kAchievementEarned)
            continue;
        self->currentAchievementType = self->OurRefNames->At(i);
        if (AchievementsManager::m_Instance != nullptr)
            AchievementsManager::m_Instance->AddAchievement(self->OurRefIDs->At(i));
        GameLog(">>>>>>>>>>>>AddAchievement>>>>>>>>>>>>>>>>>" + GameUtf8(self->currentAchievementType));
        co_return;
    }
}
} // namespace

void AchievementsManager::Login()
{
    GameLog("[GooglePlay] AchievementsManager.Login()");
    if (!m_bIsLoggedIn && m_ManagerState == eManagerState::Idle)
    {
        Kits::GameCenterPlugin::authenticateLocalPlayer(true);
        m_ManagerState = eManagerState::Login;
        return;
    }
    Raise(LoginFailEvent, "Error - Already logged in or manager busy");
}

void AchievementsManager::Logout()
{
    GameLog("[GooglePlay] trying Logout() manually.");
    if (!m_bIsLoggedIn || m_ManagerState != eManagerState::Idle)
        return;
    // The plug-in has no sign-out: the game only stops reporting and forgets the automatic sign-in.
    SetAutoLogin(0);
    m_bIsLoggedIn = false;
    m_ManagerState = eManagerState::Idle;
    Raise(LogoutSuccessEvent);
}

bool AchievementsManager::IsLoggedIn()
{
    return m_bIsLoggedIn;
}

void AchievementsManager::AddAchievement(lintra::String* identifier)
{
    if (!m_bIsLoggedIn || m_ManagerState != eManagerState::Idle)
    {
        Raise(AddAchievementFailEvent, "Error - not logged in or manager busy");
        return;
    }
    if (sentReports == nullptr)
        sentReports = lintra::List<lintra::String*>::New();
    sentReports->Add(identifier);
    // The state stays Idle: reports do not wait for each other.
    Kits::GameCenterPlugin::reportAchievement(identifier, kReportPercent);
}

void AchievementsManager::ShowAchievements()
{
    if (checkifLoggedIntoAchievements())
        Kits::GameCenterPlugin::showAchievements();
}

void AchievementsManager::DisplayAchievements()
{
    Kits::GameCenterPlugin::showAchievements();
}

void AchievementsManager::logInToAchievements()
{
    GameLog("logInToAchievements");
    if (m_Instance != nullptr)
        m_Instance->Login();
    else
        GameError("[AchievementsManager] logInToAchievements: no manager has started");
}

void AchievementsManager::logOutOffAchievements()
{
    GameLog("[GooglePlay][iOS] logOutOffAchievements: Calling manual m_Instance.Logout()");
    if (m_Instance != nullptr)
        m_Instance->Logout();
    else
        GameError("[AchievementsManager] logOutOffAchievements: no manager has started");
}

bool AchievementsManager::checkifLoggedIntoAchievements()
{
    return m_Instance != nullptr && m_Instance->m_bIsLoggedIn;
}

void AchievementsManager::GCOnPlayerAuthenticated()
{
    VerboseLog("AchievementsManager: GCOnPlayerAuthenticated");
    m_bIsLoggedIn = true;
    SetAutoLogin(1);
    Raise(LoginSuccessEvent);
    m_ManagerState = eManagerState::Idle;
}

void AchievementsManager::GCOnPlayerFailedToAuthenticate(lintra::String* error)
{
    VerboseLog("AchievementsManager: GCOnPlayerFailedToAuthenticate");
    m_bIsLoggedIn = false;
    Raise(LoginFailEvent, "Error - GC login failed: " + GameUtf8(error));
    m_ManagerState = eManagerState::Idle;
}

void AchievementsManager::GCOnReportAchievementFailed(lintra::String* error)
{
    VerboseLog("AchievementsManager: GCOnReportAchievementFailed");
    // The failed report is the oldest unanswered one; its flag stays 1 for a later report.
    if (sentReports != nullptr && sentReports->get_Count() > 0)
        sentReports->RemoveAt(0);
    Raise(AddAchievementFailEvent, "Error - GC failed to add achievement: " + GameUtf8(error));
    m_ManagerState = eManagerState::Idle;
}

void AchievementsManager::GCOnReportAchievementFinished()
{
    VerboseLog("AchievementsManager: GCOnReportAchievementFinished");
    answeredReport = nullptr;
    if (sentReports != nullptr && sentReports->get_Count() > 0)
    {
        answeredReport = sentReports->get_Item(0);
        sentReports->RemoveAt(0);
    }
    Raise(AddAchievementSuccessEvent);
    answeredReport = nullptr;
    m_ManagerState = eManagerState::Idle;
}

void AchievementsManager::AchievmentSetup()
{
    add_LoginSuccessEvent(System::NewDelegate<Kits::ServiceAction, &AchievementsManager::OnLoginSuccessEvent>(this));
    add_LoginFailEvent(System::NewDelegate<Kits::ServiceTextHandler, &AchievementsManager::OnLoginFailEvent>(this));
    add_LogoutSuccessEvent(System::NewDelegate<Kits::ServiceAction, &AchievementsManager::OnLogoutSuccessEvent>(this));
    add_LogoutFailEvent(System::NewDelegate<Kits::ServiceTextHandler, &AchievementsManager::OnLogoutFailEvent>(this));
    add_AddAchievementSuccessEvent(
        System::NewDelegate<Kits::ServiceAction, &AchievementsManager::OnAddAchievementSuccessEvent>(this));
    add_AddAchievementFailEvent(
        System::NewDelegate<Kits::ServiceTextHandler, &AchievementsManager::OnAddAchievementFailEvent>(this));
}

void AchievementsManager::OnLoginSuccessEvent()
{
    GameLog("[GooglePlay] OnLoginSuccessEvent()");
    setPopupText();
    CheckOnLoad = true;
}

void AchievementsManager::OnLoginFailEvent(lintra::String* text)
{
    GameLog("[GooglePlay] OnLoginFailEvent(): " + GameUtf8(text));
    gameManager = GameManager::instance;
    setPopupText();
}

void AchievementsManager::OnLogoutSuccessEvent()
{
    GameLog("[GooglePlay] OnLogoutSuccessEvent()");
    m_bIsLoggedIn = false;
    m_ManagerState = eManagerState::Idle;
    SetAutoLogin(0);
}

void AchievementsManager::OnLogoutFailEvent(lintra::String* text)
{
    GameLog("[GooglePlay] OnLogoutFailEvent(): " + GameUtf8(text));
}

void AchievementsManager::OnAddAchievementSuccessEvent()
{
    GameLog(kSuccessLine);
    // The confirmation is the answered identifier's, wherever the report cycle stands.
    int32_t index = -1;
    for (int32_t i = 0; answeredReport != nullptr && OurRefIDs != nullptr && i < OurRefIDs->Length() && index < 0; ++i)
        if (System::StringMembers::Equals(OurRefIDs->At(i), answeredReport))
            index = i;
    GameLog(kSuccessLine + std::to_string(index));
    IntArray flags = index >= 0 && index < kAchievementCount ? EarnedFlags("OnAddAchievementSuccessEvent") : nullptr;
    if (flags != nullptr)
    {
        flags->At(index) = kAchievementConfirmed;
        GameLog(kSuccessLine + std::to_string(flags->At(index)));
    }
    ++CheckonLoadNumber;
    StartCoroutine(cyclethroughAchievments());
}

void AchievementsManager::OnAddAchievementFailEvent(lintra::String* text)
{
    GameLog(">>>>>>>>>>>>>>>OnAddAchievementFailEvent " + GameUtf8(text));
    ++CheckonLoadNumber;
    StartCoroutine(cyclethroughAchievments());
}

void AchievementsManager::Update()
{
    if (!CheckOnLoad)
        return;
    loadTimer -= KestoEngine::Time::get_deltaTime();
    if (loadTimer < 0.0f)
    {
        checkAchievementsOnLogginMainLoop();
        CheckOnLoad = false;
    }
}

void AchievementsManager::checkAchievementsOnLogginMainLoop()
{
    IntArray flags = EarnedFlags("checkAchievementsOnLogginMainLoop");
    for (int32_t i = 0; flags != nullptr && i < kAchievementCount; ++i)
    {
        if (flags->At(i) != kAchievementEarned)
            continue;
        currentAchievementType = OurRefNames->At(i);
        if (m_Instance != nullptr)
            m_Instance->AddAchievement(OurRefIDs->At(i));
    }
}

System::Collections::IEnumerator* AchievementsManager::cyclethroughAchievments()
{
    return CycleThroughAchievements(this);
}

void AchievementsManager::add_LoginSuccessEvent(Kits::ServiceAction* value) { Kits::AddHandler(LoginSuccessEvent, value); }
void AchievementsManager::remove_LoginSuccessEvent(Kits::ServiceAction* value) { Kits::RemoveHandler(LoginSuccessEvent, value); }
void AchievementsManager::add_LoginFailEvent(Kits::ServiceTextHandler* value) { Kits::AddHandler(LoginFailEvent, value); }
void AchievementsManager::remove_LoginFailEvent(Kits::ServiceTextHandler* value) { Kits::RemoveHandler(LoginFailEvent, value); }
void AchievementsManager::add_LogoutSuccessEvent(Kits::ServiceAction* value) { Kits::AddHandler(LogoutSuccessEvent, value); }
void AchievementsManager::remove_LogoutSuccessEvent(Kits::ServiceAction* value) { Kits::RemoveHandler(LogoutSuccessEvent, value); }
void AchievementsManager::add_LogoutFailEvent(Kits::ServiceTextHandler* value) { Kits::AddHandler(LogoutFailEvent, value); }
void AchievementsManager::remove_LogoutFailEvent(Kits::ServiceTextHandler* value) { Kits::RemoveHandler(LogoutFailEvent, value); }
void AchievementsManager::add_AddAchievementSuccessEvent(Kits::ServiceAction* value) { Kits::AddHandler(AddAchievementSuccessEvent, value); }
void AchievementsManager::remove_AddAchievementSuccessEvent(Kits::ServiceAction* value) { Kits::RemoveHandler(AddAchievementSuccessEvent, value); }
void AchievementsManager::add_AddAchievementFailEvent(Kits::ServiceTextHandler* value) { Kits::AddHandler(AddAchievementFailEvent, value); }
void AchievementsManager::remove_AddAchievementFailEvent(Kits::ServiceTextHandler* value) { Kits::RemoveHandler(AddAchievementFailEvent, value); }
} // namespace Game
