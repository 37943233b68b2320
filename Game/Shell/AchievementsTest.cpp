#include "Game/Shell/AchievementsTest.h"

#include "Game/Shell/AchievementTable.h"
#include "Game/Shell/AchievementsManager.h"
#include "Game/Shell/GameLog.h"
#include "Kits/Services/GameCenterPlugin.h"
#include "ScriptingAPI/IMGUI/GUI.h"

namespace Game
{
// clang-format off
LINTRA_CLASS(AchievementsTest, "Assembly-CSharp.dll", "", "AchievementsTest", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(FacebookTest, "Assembly-CSharp.dll", "", "FacebookTest", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
LINTRA_CLASS(NOTES, "Assembly-CSharp.dll", "", "NOTES", KestoEngine::MonoBehaviour, lintra::kClassPublic)
LINTRA_END()
// clang-format on

namespace
{
using Self = AchievementsTest;

KestoEngine::Rect ButtonAt(int32_t index)
{
    return KestoEngine::Rect(Self::kButtonX, Self::kButtonX + Self::kButtonStep * static_cast<float>(index),
                             Self::kButtonWidth, Self::kButtonHeight);
}

lintra::String* WithError(const char* event, lintra::String* error)
{
    return GameText(std::string(event) + " " + GameUtf8(error));
}

// Adds or removes the component's handlers of the manager's six static events.
void Subscribe(Self* self, bool add)
{
    using Manager = AchievementsManager;
    const auto change = [add](auto* handler, auto adder, auto remover) { (add ? adder : remover)(handler); };
    change(System::NewDelegate<Kits::ServiceAction, &Self::OnLoginSuccessEvent>(self), &Manager::add_LoginSuccessEvent,
           &Manager::remove_LoginSuccessEvent);
    change(System::NewDelegate<Kits::ServiceTextHandler, &Self::OnLoginFailEvent>(self), &Manager::add_LoginFailEvent,
           &Manager::remove_LoginFailEvent);
    change(System::NewDelegate<Kits::ServiceAction, &Self::OnLogoutSuccessEvent>(self), &Manager::add_LogoutSuccessEvent,
           &Manager::remove_LogoutSuccessEvent);
    change(System::NewDelegate<Kits::ServiceTextHandler, &Self::OnLogoutFailEvent>(self), &Manager::add_LogoutFailEvent,
           &Manager::remove_LogoutFailEvent);
    change(System::NewDelegate<Kits::ServiceAction, &Self::OnAddAchievementSuccessEvent>(self),
           &Manager::add_AddAchievementSuccessEvent, &Manager::remove_AddAchievementSuccessEvent);
    change(System::NewDelegate<Kits::ServiceTextHandler, &Self::OnAddAchievementFailEvent>(self),
           &Manager::add_AddAchievementFailEvent, &Manager::remove_AddAchievementFailEvent);
}
} // namespace

void AchievementsTest::Start()
{
    Subscribe(this, true);
    m_LastMessage = GameText("Null");
}

// The events are static: a handler left behind would keep a destroyed component answering.
void AchievementsTest::OnDestroy()
{
    Subscribe(this, false);
}

void AchievementsTest::OnGUI()
{
    AchievementsManager* manager = AchievementsManager::m_Instance;
    if (KestoEngine::GUI::Button(ButtonAt(0), GameText("GC/GP Login")) && manager != nullptr)
        manager->Login();
    if (KestoEngine::GUI::Button(ButtonAt(1), GameText("GC/GP Logout")) && manager != nullptr)
        manager->Logout();
    if (KestoEngine::GUI::Button(ButtonAt(2), GameText("GC/GP IsLoggedIn")))
        m_LastMessage = GameText(std::string("IsLoggedIn: ") + (manager != nullptr && manager->IsLoggedIn() ? "True" : "False"));
    if (KestoEngine::GUI::Button(ButtonAt(3), GameText("GC/GP Add achievement")) && manager != nullptr)
        manager->AddAchievement(GameText(kAchievementTitles[0]));
    if (KestoEngine::GUI::Button(ButtonAt(4), GameText("GC/GP Display achievements")))
        Kits::GameCenterPlugin::showAchievements();
    KestoEngine::GUI::Label(KestoEngine::Rect(kButtonX, 410.0f, 350.0f, 20.0f), m_LastMessage);
}

void AchievementsTest::OnLoginSuccessEvent()
{
    m_LastMessage = GameText("OnLoginSuccessEvent");
}

void AchievementsTest::OnLoginFailEvent(lintra::String* error)
{
    m_LastMessage = WithError("OnLoginFailEvent", error);
}

void AchievementsTest::OnLogoutSuccessEvent()
{
    m_LastMessage = GameText("OnLogoutSuccessEvent");
}

void AchievementsTest::OnLogoutFailEvent(lintra::String* error)
{
    m_LastMessage = WithError("OnLogoutFailEvent", error);
}

void AchievementsTest::OnAddAchievementSuccessEvent()
{
    m_LastMessage = GameText("OnAddAchievementSuccessEvent");
}

void AchievementsTest::OnAddAchievementFailEvent(lintra::String* error)
{
    m_LastMessage = WithError("OnAddAchievementFailEvent", error);
}

void FacebookTest::Start()
{
}

void FacebookTest::Update()
{
}

void FacebookTest::OnGUI()
{
}
} // namespace Game
